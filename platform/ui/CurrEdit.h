#pragma once
// The currency edit of the Rx units: an edit that holds a number, `Value`, and shows it in the user's
// format for amounts, right-aligned.

#include "platform/ui/Controls.h"

#include <QLineEdit>
#include <QString>

#include <memory>

class QValidator;

// Value is kept as it was set: it reads back exactly, whatever the display rounds. While the operator
// types into an editable one, it shows the value with DecimalPlaces decimals and no thousands separator,
// takes only digits, a leading minus and the decimal separator, and what was typed becomes the Value when
// the focus leaves (an empty text is 0). A read-only one always shows DisplayFormat.
class TCurrencyEdit : public TWinControl<QLineEdit> {
    double GetValue() const;
    void SetValue(const double& value);
    QString GetDisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& format);
    int GetDecimalPlaces() const { return decimalPlaces_; }
    void SetDecimalPlaces(const int& places);
    bool GetReadOnly() const { return isReadOnly(); }
    void SetReadOnly(const bool& readOnly);
    QString GetText() const { return text(); }

public:
    explicit TCurrencyEdit(QWidget* AParent);
    ~TCurrencyEdit() override;

    Property<TCurrencyEdit, double, &TCurrencyEdit::GetValue, &TCurrencyEdit::SetValue> Value{this};
    // A FormatFloat mask; "#,##0.00" unless set: thousands separator and exactly two decimals.
    Property<TCurrencyEdit, QString, &TCurrencyEdit::GetDisplayFormat, &TCurrencyEdit::SetDisplayFormat>
        DisplayFormat{this};
    // Decimals while typing; 2 unless set.
    Property<TCurrencyEdit, int, &TCurrencyEdit::GetDecimalPlaces, &TCurrencyEdit::SetDecimalPlaces>
        DecimalPlaces{this};
    Property<TCurrencyEdit, bool, &TCurrencyEdit::GetReadOnly, &TCurrencyEdit::SetReadOnly> ReadOnly{this};
    // What the edit shows.
    ReadOnlyProperty<TCurrencyEdit, QString, &TCurrencyEdit::GetText> Text{this};
    TNotifyEvent OnChange; // the Value changed

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    bool FillsBackground() const override { return false; }

private:
    bool Typing() const { return hasFocus() && !isReadOnly(); }
    // The typed text, read as a number; 0 for an empty one.
    double TypedValue() const;
    // Takes what was typed as the Value.
    void AcceptTyped();
    // Shows the Value as the present state asks: the display format, or the text to type over.
    void ShowValue();

    double value_ = 0;
    QString displayFormat_ = QStringLiteral("#,##0.00");
    int decimalPlaces_ = 2;
    std::unique_ptr<QValidator> validator_;
};
