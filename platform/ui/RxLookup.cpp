#include "platform/ui/RxLookup.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QValidator>

#include <algorithm>
#include <vector>

namespace {

// Capitals or small letters as they are typed or pasted.
class CaseValidator : public QValidator {
public:
    explicit CaseValidator(TEditCharCase charCase)
        : charCase_(charCase) {}

    State validate(QString& input, int&) const override {
        input = charCase_ == ecUpperCase ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    TEditCharCase charCase_;
};

constexpr int kButtonWidth = 17;

} // namespace

// The names of the lookup data set, row for row in the data set's order. They are read once, when first
// needed after the data set (re)opened, so that neither the list nor a search walks the data set again:
// the list asks only for the rows it shows, and a search compares texts already at hand.
class TRxLookupEdit::NameModel : public QAbstractListModel {
public:
    void Reset(TDataSet* dataSet, const QString& displayField) {
        beginResetModel();
        dataSet_ = dataSet;
        displayField_ = displayField;
        rows_ = dataSet_ && dataSet_->Active() ? dataSet_->RecordCount() : 0;
        names_.clear();
        names_.shrink_to_fit();
        loaded_ = false;
        endResetModel();
    }

    // A value of the current record changed: the names are read again when next needed.
    void ValuesChanged() {
        loaded_ = false;
        if (rows_ > 0)
            emit dataChanged(index(0), index(rows_ - 1), {Qt::DisplayRole});
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_)
            return {};
        return Names()[static_cast<std::size_t>(index.row())];
    }

    int Rows() const { return rows_; }

    // The first row whose name begins with `prefix` (letter case aside); -1 if none.
    int FindFirst(const QString& prefix) const {
        const std::vector<QString>& names = Names();
        for (int row = 0; row < rows_; ++row)
            if (names[static_cast<std::size_t>(row)].startsWith(prefix, Qt::CaseInsensitive))
                return row;
        return -1;
    }

    QString Name(int row) const {
        return row >= 0 && row < rows_ ? Names()[static_cast<std::size_t>(row)] : QString();
    }

private:
    const std::vector<QString>& Names() const {
        if (!loaded_) {
            names_.assign(static_cast<std::size_t>(rows_), QString());
            if (TField* field =
                    dataSet_ && dataSet_->Active() ? dataSet_->FindField(displayField_) : nullptr) {
                for (int row = 0; row < rows_; ++row) {
                    const TDataSet::RowView view(*dataSet_, row + 1);
                    names_[static_cast<std::size_t>(row)] = field->AsString();
                }
            }
            loaded_ = true;
        }
        return names_;
    }

    TDataSet* dataSet_ = nullptr;
    QString displayField_;
    int rows_ = 0;
    mutable std::vector<QString> names_;
    mutable bool loaded_ = false;
};

TRxLookupEdit::TRxLookupEdit(QWidget* AParent)
    : TWinControl<QLineEdit>(AParent)
    , model_(std::make_unique<NameModel>())
    , button_(new QToolButton(this))
    , list_(new QListView(this)) {
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    button_->setAutoRaise(false);
    connect(button_, &QToolButton::clicked, this, [this] {
        CallHandler([this] {
            if (ListVisible)
                CloseUp(false);
            else
                DropDown();
            setFocus(Qt::MouseFocusReason);
        });
    });
    setTextMargins(0, 0, kButtonWidth, 0);

    // A pop-up window of its own; the edit keeps the focus and its caret, the list only shows.
    list_->setWindowFlags(Qt::Popup);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->viewport()->setFocusPolicy(Qt::NoFocus);
    list_->setModel(model_.get());
    list_->setUniformItemSizes(true); // a hundred thousand names cost no more than the rows shown
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { CallHandler([&] { PickRow(index.row()); }); });
    list_->hide();

    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { CallHandler([&] { TextEdited(text); }); });
    connect(this, &QLineEdit::textChanged, this, [this] { Fire(OnChange, this); });
    PlaceButton();
}

TRxLookupEdit::~TRxLookupEdit() {
    if (source_)
        source_->Unsubscribe(token_);
}

void TRxLookupEdit::SetLookupSource(TMyDataSource* const& source) {
    if (source == source_)
        return;
    if (source_)
        source_->Unsubscribe(token_);
    source_ = source;
    // A source destroyed before the edit is forgotten, not unsubscribed from.
    token_ = source_ ? source_->Subscribe([this](TDataEvent e) { DataEvent(e); },
                                          [this] {
                                              source_ = nullptr;
                                              token_ = 0;
                                              list_->hide();
                                              model_->Reset(nullptr, lookupDisplay_);
                                          })
                     : 0;
    DataEvent(TDataEvent::DataSetChange);
}

void TRxLookupEdit::SetLookupDisplay(const QString& name) {
    lookupDisplay_ = name;
    DataEvent(TDataEvent::DataSetChange);
}

void TRxLookupEdit::DataEvent(TDataEvent event) {
    switch (event) {
    case TDataEvent::DataSetChange:
        model_->Reset(source_ ? source_->DataSet() : nullptr, lookupDisplay_);
        if (ListVisible)
            HighlightCurrent();
        break;
    case TDataEvent::RecordChange:
        model_->ValuesChanged();
        break;
    case TDataEvent::DataSetScroll:
        if (ListVisible)
            HighlightCurrent();
        break;
    case TDataEvent::StateChange:
        break;
    }
}

void TRxLookupEdit::SetText(const QString& text) {
    applying_ = true;
    setText(Cased(text));
    applying_ = false;
    const QString shown = this->text();
    if (shown.isEmpty())
        MoveTo(0);
    else if (const int row = model_->FindFirst(shown); row >= 0)
        MoveTo(row);
    Snapshot();
}

void TRxLookupEdit::SetCharCase(const TEditCharCase& charCase) {
    charCase_ = charCase;
    std::unique_ptr<QValidator> validator;
    if (charCase != ecNormal)
        validator = std::make_unique<CaseValidator>(charCase);
    setValidator(validator.get());
    validator_ = std::move(validator);
    if (charCase != ecNormal)
        setText(Cased(text()));
    Snapshot();
}

QString TRxLookupEdit::Cased(const QString& text) const {
    switch (charCase_) {
    case ecUpperCase:
        return text.toUpper();
    case ecLowerCase:
        return text.toLower();
    case ecNormal:
        break;
    }
    return text;
}

bool TRxLookupEdit::GetListVisible() const {
    return list_->isVisible();
}

QString TRxLookupEdit::GetLookupValue() const {
    TDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    if (text().isEmpty() || !dataSet || !dataSet->Active() || dataSet->IsEmpty())
        return {};
    const TField* field = dataSet->FindField(lookupField_);
    return field ? field->AsString() : QString();
}

void TRxLookupEdit::MoveTo(int row) {
    TDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty())
        return;
    if (dataSet->RecNo() != row + 1)
        dataSet->SetRecNo(row + 1);
}

// What the edit looked like before the operator's next change: the text and the part of it that a
// typed character would replace. Every way of changing the text passes here first.
void TRxLookupEdit::Snapshot() {
    before_.text = text();
    before_.cursor = cursorPosition();
    before_.selectionStart = selectionStart();
    before_.selectionLength = static_cast<int>(selectedText().size());
}

void TRxLookupEdit::TextEdited(const QString& newText) {
    if (applying_)
        return;
    if (!source_ || !source_->DataSet()) {
        Snapshot(); // nothing to look up in: an ordinary edit
        return;
    }
    // A closed lookup data set has no names, so no text is a name of it.
    if (newText.isEmpty()) {
        MoveTo(0);
        if (ListVisible)
            HighlightCurrent();
        Snapshot();
        return;
    }
    // Something was added when the text is longer than what the change kept of the text before.
    const int kept = static_cast<int>(before_.text.size()) - before_.selectionLength;
    const bool added = newText.size() > kept;
    const int row = model_->FindFirst(newText);
    if (row < 0) {
        Refuse();
        return;
    }
    if (added && cursorPosition() == newText.size()) {
        // Completes the name; the completion stays selected, so the next key typed replaces it.
        const QString name = model_->Name(row);
        applying_ = true;
        setText(Cased(newText + name.mid(newText.size())));
        setSelection(static_cast<int>(text().size()), static_cast<int>(newText.size() - text().size()));
        applying_ = false;
    }
    MoveTo(row);
    if (ListVisible)
        HighlightCurrent();
    Snapshot();
}

// The change leaves a text that no name begins with: the edit goes back to what it showed before.
void TRxLookupEdit::Refuse() {
    applying_ = true;
    setText(before_.text);
    if (before_.selectionLength > 0) {
        // The caret goes back to the end of the selection it had been at.
        if (before_.cursor == before_.selectionStart)
            setSelection(before_.selectionStart + before_.selectionLength, -before_.selectionLength);
        else
            setSelection(before_.selectionStart, before_.selectionLength);
    } else {
        setCursorPosition(before_.cursor);
    }
    applying_ = false;
    QApplication::beep();
}

void TRxLookupEdit::DropDown() {
    if (ListVisible)
        return;
    list_->setFont(font());
    PlaceList();
    list_->show();
    HighlightCurrent();
}

void TRxLookupEdit::CloseUp(bool Accept) {
    if (!ListVisible)
        return;
    const QModelIndex highlighted = list_->currentIndex();
    list_->hide();
    if (Accept && highlighted.isValid())
        PickRow(highlighted.row());
}

void TRxLookupEdit::PickRow(int row) {
    list_->hide();
    if (row < 0 || row >= model_->Rows())
        return;
    applying_ = true;
    setText(Cased(model_->Name(row)));
    applying_ = false;
    MoveTo(row);
    Snapshot();
}

void TRxLookupEdit::HighlightCurrent() {
    TDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    const int row = dataSet && dataSet->Active() ? dataSet->RecNo() - 1 : -1;
    if (row < 0 || row >= model_->Rows()) {
        list_->setCurrentIndex({});
        return;
    }
    const QModelIndex index = model_->index(row);
    list_->setCurrentIndex(index);
    list_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TRxLookupEdit::PlaceList() {
    const int rowHeight = std::max(list_->sizeHintForRow(0), list_->fontMetrics().height());
    const int shown = std::clamp(model_->Rows(), 1, dropDownCount_);
    const int frame = 2 * list_->frameWidth();
    const QSize size(width(), shown * rowHeight + frame);
    QPoint at = mapToGlobal(QPoint(0, height()));
    // Above the edit where the screen has no room below it.
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        if (at.y() + size.height() > available.bottom() &&
            at.y() - height() - size.height() >= available.top())
            at.setY(at.y() - height() - size.height());
    }
    list_->setGeometry(QRect(at, size));
}

void TRxLookupEdit::PlaceButton() {
    const int frame = 2;
    button_->setGeometry(width() - kButtonWidth - frame, frame, kButtonWidth,
                         std::max(0, height() - 2 * frame));
}

bool TRxLookupEdit::ListKey(QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool alt = modifiers == Qt::AltModifier;
    if (key == Qt::Key_F4 || (alt && (key == Qt::Key_Down || key == Qt::Key_Up))) {
        if (ListVisible)
            CloseUp(false);
        else
            DropDown();
        return true;
    }
    if (!ListVisible) {
        if (modifiers == Qt::NoModifier && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            DropDown();
            return true;
        }
        return false;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CloseUp(true);
        return true;
    case Qt::Key_Escape:
        CloseUp(false);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (model_->Rows() == 0)
            return true;
        const int page = std::max(1, list_->viewport()->height() / std::max(1, list_->sizeHintForRow(0)) - 1);
        const int step = key == Qt::Key_Up       ? -1
                         : key == Qt::Key_Down   ? 1
                         : key == Qt::Key_PageUp ? -page
                                                 : page;
        const QModelIndex current = list_->currentIndex();
        const int row = current.isValid() ? std::clamp(current.row() + step, 0, model_->Rows() - 1)
                                          : (step > 0 ? 0 : model_->Rows() - 1);
        list_->setCurrentIndex(model_->index(row));
        list_->scrollTo(model_->index(row));
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        CloseUp(false);
        return false; // the focus moves on as usual
    default:
        return false;
    }
}

void TRxLookupEdit::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    CallHandler([&] { handled = ListKey(*event); });
    if (handled) {
        event->accept();
        return;
    }
    Snapshot();
    QLineEdit::keyPressEvent(event);
}

void TRxLookupEdit::inputMethodEvent(QInputMethodEvent* event) {
    Snapshot();
    QLineEdit::inputMethodEvent(event);
}

void TRxLookupEdit::contextMenuEvent(QContextMenuEvent* event) {
    Snapshot(); // the menu's Paste and Delete change the text while it runs
    QLineEdit::contextMenuEvent(event);
}

void TRxLookupEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    Snapshot();
}

void TRxLookupEdit::mouseReleaseEvent(QMouseEvent* event) {
    Snapshot(); // the middle button pastes the selection
    QLineEdit::mouseReleaseEvent(event);
}

void TRxLookupEdit::dropEvent(QDropEvent* event) {
    Snapshot();
    QLineEdit::dropEvent(event);
}

void TRxLookupEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void TRxLookupEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        list_->setFont(font());
}

bool TRxLookupEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_ && watched != list_->viewport())
        return QLineEdit::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The open list gets the keyboard: its own keys move it, the rest go on to the edit.
        auto& key = static_cast<QKeyEvent&>(*event);
        bool handled = false;
        CallHandler([&] { handled = ListKey(key); });
        if (!handled)
            QApplication::sendEvent(this, event);
        return true;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease:
        return true;
    case QEvent::MouseButtonPress: {
        // A press on the button while the list is open closes the list and must not open it again.
        const auto& mouse = static_cast<QMouseEvent&>(*event);
        const QPoint global = mouse.globalPosition().toPoint();
        if (!list_->rect().contains(list_->mapFromGlobal(global)) &&
            button_->rect().contains(button_->mapFromGlobal(global)))
            list_->setAttribute(Qt::WA_NoMouseReplay);
        return false;
    }
    default:
        return false;
    }
}
