#pragma once
// The lookup edit of the Rx units: an edit with a drop-down list of one column (LookupDisplay) of a
// lookup data set, in that data set's own order. Whatever the operator chooses, by picking a name in
// the list or by typing the beginning of one, becomes the data set's current record; a form reads the
// chosen row there, not in the edit's text.
//
// Typing searches incrementally, with the list open or closed: the text is completed to the first
// name, in the data set's order and without regard to letter case, that begins with it, and that row
// becomes current. A key that would leave a text no name begins with is refused with a beep, so the
// edit never shows a name other than the current record's. With the edit emptied, the first record
// becomes current.
//
// Keys: Alt+Down, F4 or an arrow key opens the list on the current record; in the open list the arrows,
// PgUp and PgDn move, Enter picks and closes, Esc closes without picking. With the list closed, Enter
// and Esc go on to the form (its default and cancel buttons).

#include "platform/ui/Controls.h"
#include "platform/ui/StdCtrls.h"

#include <QLineEdit>
#include <QString>

#include <memory>

class QListView;
class QToolButton;
class TDataSet;
class TField;
class TMyDataSource;
enum class TDataEvent;

class TRxLookupEdit : public TWinControl<QLineEdit> {
    TMyDataSource* GetLookupSource() const { return source_; }
    void SetLookupSource(TMyDataSource* const& source);
    QString GetLookupField() const { return lookupField_; }
    void SetLookupField(const QString& name) { lookupField_ = name; }
    QString GetLookupDisplay() const { return lookupDisplay_; }
    void SetLookupDisplay(const QString& name);
    QString GetText() const { return text(); }
    void SetText(const QString& text);
    TEditCharCase GetCharCase() const { return charCase_; }
    void SetCharCase(const TEditCharCase& charCase);
    int GetDropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(const int& count) { dropDownCount_ = count < 1 ? 1 : count; }
    bool GetListVisible() const;
    QString GetLookupValue() const;

public:
    explicit TRxLookupEdit(QWidget* AParent);
    ~TRxLookupEdit() override;

    // The data source of the lookup data set; a source destroyed before the edit leaves it without one.
    Property<TRxLookupEdit, TMyDataSource*, &TRxLookupEdit::GetLookupSource, &TRxLookupEdit::SetLookupSource>
        LookupSource{this};
    // The field whose value LookupValue gives.
    Property<TRxLookupEdit, QString, &TRxLookupEdit::GetLookupField, &TRxLookupEdit::SetLookupField>
        LookupField{this};
    // The field the list shows and the search looks in.
    Property<TRxLookupEdit, QString, &TRxLookupEdit::GetLookupDisplay, &TRxLookupEdit::SetLookupDisplay>
        LookupDisplay{this};
    // Assigning a text makes the first record whose name begins with it current, as typing does, but
    // neither completes nor refuses it.
    Property<TRxLookupEdit, QString, &TRxLookupEdit::GetText, &TRxLookupEdit::SetText> Text{this};
    // ecUpperCase: letters typed, pasted, assigned or completed become capitals.
    Property<TRxLookupEdit, TEditCharCase, &TRxLookupEdit::GetCharCase, &TRxLookupEdit::SetCharCase> CharCase{
        this};
    // Rows the open list shows at once.
    Property<TRxLookupEdit, int, &TRxLookupEdit::GetDropDownCount, &TRxLookupEdit::SetDropDownCount>
        DropDownCount{this};
    ReadOnlyProperty<TRxLookupEdit, bool, &TRxLookupEdit::GetListVisible> ListVisible{this};
    // LookupField of the current record while the edit holds a name; empty while it is empty.
    ReadOnlyProperty<TRxLookupEdit, QString, &TRxLookupEdit::GetLookupValue> LookupValue{this};
    TNotifyEvent OnChange;

    // Opens the list with the current record highlighted.
    void DropDown();
    // Closes the list; with Accept, the highlighted name is picked first.
    void CloseUp(bool Accept);

    // The list and the button that opens it, as the operator meets them.
    QListView* List() const { return list_; }
    QToolButton* DropDownButton() const { return button_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    bool FillsBackground() const override { return false; }

private:
    class NameModel;
    struct EditState {
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };

    void DataEvent(TDataEvent event);
    void Snapshot();
    void TextEdited(const QString& newText);
    void Refuse();
    // Makes record `row` (from 0, in the data set's order) current.
    void MoveTo(int row);
    // True when a key was handled as a key of the open list.
    bool ListKey(QKeyEvent& event);
    void PickRow(int row);
    void HighlightCurrent();
    void PlaceList();
    void PlaceButton();
    QString Cased(const QString& text) const;

    TMyDataSource* source_ = nullptr;
    int token_ = 0;
    QString lookupField_;
    QString lookupDisplay_;
    TEditCharCase charCase_ = ecNormal;
    int dropDownCount_ = 8;
    std::unique_ptr<QValidator> validator_;
    std::unique_ptr<NameModel> model_;
    QToolButton* button_;
    QListView* list_;
    EditState before_;
    bool applying_ = false;
};
