#include "platform/ui/CurrEdit.h"

#include "platform/sys/Regional.h"

#include <QFocusEvent>
#include <QValidator>

#include <algorithm>

namespace {

// Digits with an optional leading minus and at most one decimal separator followed by at most `places`
// digits, the separator being the user's at the moment of typing.
class AmountValidator : public QValidator {
public:
    explicit AmountValidator(const int& places)
        : places_(places) {}

    State validate(QString& input, int&) const override {
        const QString& separator = FormatSettings().DecimalSeparator;
        qsizetype i = input.startsWith(u'-') ? 1 : 0;
        while (i < input.size() && input.at(i).isDigit() && input.at(i).unicode() < 128)
            ++i;
        if (i < input.size() && !separator.isEmpty() && QStringView(input).mid(i).startsWith(separator)) {
            i += separator.size();
            const qsizetype decimals = i;
            while (i < input.size() && input.at(i).isDigit() && input.at(i).unicode() < 128)
                ++i;
            if (i - decimals > places_)
                return Invalid;
        }
        return i == input.size() ? Acceptable : Invalid;
    }

private:
    const int& places_;
};

} // namespace

TCurrencyEdit::TCurrencyEdit(QWidget* AParent)
    : TWinControl<QLineEdit>(AParent)
    , validator_(std::make_unique<AmountValidator>(decimalPlaces_)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(validator_.get());
    ShowValue();
}

TCurrencyEdit::~TCurrencyEdit() {
    // The validator goes first; the line edit must not keep a pointer to it.
    setValidator(nullptr);
}

double TCurrencyEdit::GetValue() const {
    // Only what the operator typed replaces the Value; focus alone changes nothing.
    return Typing() && isModified() ? TypedValue() : value_;
}

void TCurrencyEdit::SetValue(const double& value) {
    const bool changed = value != value_;
    value_ = value;
    ShowValue();
    if (changed)
        Fire(OnChange, this);
}

void TCurrencyEdit::SetDisplayFormat(const QString& format) {
    displayFormat_ = format;
    ShowValue();
}

void TCurrencyEdit::SetDecimalPlaces(const int& places) {
    decimalPlaces_ = std::clamp(places, 0, 15);
    ShowValue();
}

void TCurrencyEdit::SetReadOnly(const bool& readOnly) {
    if (readOnly && Typing())
        AcceptTyped();
    setReadOnly(readOnly);
    ShowValue();
}

double TCurrencyEdit::TypedValue() const {
    // A text without digits ("", "-", a lone separator) is what is left of a cleared value.
    const QString typed = text().trimmed();
    if (std::none_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); }))
        return 0;
    return StrToFloat(typed);
}

void TCurrencyEdit::AcceptTyped() {
    if (!isModified())
        return;
    const double typed = TypedValue();
    setModified(false);
    SetValue(typed);
}

void TCurrencyEdit::ShowValue() {
    // setText passes no validator: the display text, separators and all, goes in as it is.
    setText(Typing() ? FormatFixed(value_, decimalPlaces_, 0) : FormatFloat(displayFormat_, value_));
    setModified(false);
}

void TCurrencyEdit::focusInEvent(QFocusEvent* event) {
    ShowValue();
    QLineEdit::focusInEvent(event);
}

void TCurrencyEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    CallHandler([this] {
        if (!isReadOnly())
            AcceptTyped();
        ShowValue();
    });
}
