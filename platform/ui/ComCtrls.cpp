/*
 * Implements a tool bar that lays its buttons side by side in creation order, tool buttons that
 * take their icons from the bar's image lists, and a date picker that keeps a time of day next to
 * its date. Any change to a bar's button size, captions, flatness or image lists reruns
 * ArrangeButtons, which refreshes every button's look and places the visible ones from left to
 * right. The date picker converts between TDateTime and Qt dates and holds the time part in a
 * field, since the editor shows only the date.
 */
#include "platform/ui/ComCtrls.h"

#include "platform/sys/Regional.h"

#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

TToolBar::TToolBar(QWidget* AParent)
    : TWinControl<QWidget>(AParent) {}

void TToolBar::SetButtonWidth(const int& width) {
    // Negative sizes are clamped to 0, so a button is never given a negative extent.
    buttonWidth_ = std::max(0, width);
    ArrangeButtons();
}

void TToolBar::SetButtonHeight(const int& height) {
    buttonHeight_ = std::max(0, height);
    ArrangeButtons();
}

void TToolBar::SetShowCaptions(const bool& show) {
    showCaptions_ = show;
    ArrangeButtons();
}

void TToolBar::SetFlat(const bool& flat) {
    flat_ = flat;
    ArrangeButtons();
}

void TToolBar::Watch(TImageList* images, QMetaObject::Connection& connection) {
    // The old list's connection is dropped first, so a replaced list no longer triggers
    // re-layouts; a null list only disconnects.
    disconnect(connection);
    if (images)
        connection = connect(images, &TImageList::Change, this, [this] { ArrangeButtons(); });
    ArrangeButtons();
}

void TToolBar::SetImages(TImageList* const& images) {
    images_ = images;
    Watch(images, imagesConnection_);
}

void TToolBar::SetHotImages(TImageList* const& images) {
    hotImages_ = images;
    Watch(images, hotImagesConnection_);
}

void TToolBar::SetDisabledImages(TImageList* const& images) {
    disabledImages_ = images;
    Watch(images, disabledImagesConnection_);
}

std::vector<TToolButton*> TToolBar::ButtonList() const {
    std::vector<TToolButton*> buttons;
    for (QObject* child : children())
        if (auto* button = dynamic_cast<TToolButton*>(child))
            buttons.push_back(button);
    // Sorting by creation index gives the order in which the buttons were made, whatever order
    // children() reports.
    std::sort(buttons.begin(), buttons.end(), [](const TToolButton* a, const TToolButton* b) {
        return a->CreationIndex() < b->CreationIndex();
    });
    return buttons;
}

TToolButton* TToolBar::Buttons(int index) const {
    const std::vector<TToolButton*> buttons = ButtonList();
    if (index < 0 || index >= static_cast<int>(buttons.size()))
        return nullptr;
    return buttons[static_cast<std::size_t>(index)];
}

void TToolBar::ArrangeButtons() {
    int left = 0;
    // Every visible button gets the same width and sits right after the previous one. With
    // ButtonWidth 23 and three visible buttons, they start at x 0, 23 and 46; hidden buttons take
    // no slot.
    for (TToolButton* button : ButtonList()) {
        button->RefreshLook();
        if (button->isHidden())
            continue;
        button->setGeometry(left, 0, buttonWidth_, buttonHeight_);
        left += buttonWidth_;
    }
}

TToolButton::TToolButton(TToolBar* AParent)
    : TWinControl<QToolButton>(AParent) {
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, [this] { Fire(OnClick, this); });
    // A new button is laid out at once, together with its siblings, so it gets a position and its
    // icon without waiting for a bar setting to change.
    if (TToolBar* bar = ToolBar())
        bar->ArrangeButtons();
}

TToolBar* TToolButton::ToolBar() const {
    return dynamic_cast<TToolBar*>(parentWidget());
}

void TToolButton::SetCaption(const QString& caption) {
    caption_ = caption;
    // caption_ keeps the text exactly as given, while the button shows it without surrounding
    // blanks.
    setText(caption.trimmed());
    RefreshLook();
}

void TToolButton::SetImageIndex(const int& index) {
    imageIndex_ = index;
    RefreshLook();
}

void TToolButton::RefreshLook() {
    const TToolBar* bar = ToolBar();
    if (!bar)
        return;
    // Without a normal Images list no icon is built, even when hot or disabled lists are set, and
    // the icon size follows the normal list only.
    QIcon icon;
    const TImageList* images = bar->Images;
    if (images) {
        const std::pair<const TImageList*, QIcon::Mode> lists[] = {
            {images, QIcon::Normal}, {bar->HotImages, QIcon::Active}, {bar->DisabledImages, QIcon::Disabled}};
        for (const auto& [list, mode] : lists) {
            if (!list)
                continue;
            if (const QPixmap picture = list->GetPixmap(imageIndex_); !picture.isNull())
                icon.addPixmap(picture, mode);
        }
        setIconSize(QSize(images->Width, images->Height));
    }
    setIcon(icon);
    // A button with no picture from any list shows just its caption, whatever ShowCaptions says.
    if (icon.isNull())
        setToolButtonStyle(Qt::ToolButtonTextOnly);
    else
        setToolButtonStyle(bar->ShowCaptions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    setAutoRaise(bar->Flat);
}

bool TToolButton::event(QEvent* event) {
    return HandleMnemonic(*this, event) || QToolButton::event(event);
}

TDateTimePicker::TDateTimePicker(QWidget* AParent)
    : TWinControl<QDateEdit>(AParent) {
    setCalendarPopup(true);
    // The regional settings in force when the picker is made, as DateToStr writes dates.
    setDisplayFormat(FormatSettings().ShortDateFormat);
    // Day 0 of the platform's calendar (30 December 1899) must be shown too.
    setMinimumDate(QDate(1800, 1, 1));
    SetDateTime(Now());
    connect(this, &QDateEdit::dateChanged, this, [this] { Fire(OnChange, this); });
    lineEdit()->installEventFilter(this);
}

bool TDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    // The press has put the cursor in a section; unless the mouse has dragged a selection of its own,
    // the whole section is selected. Left as a bare cursor, the edit would take no digit typed there.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText() &&
        currentSection() != NoSection)
        setSelectedSection(currentSection());
    return TWinControl<QDateEdit>::eventFilter(watched, event);
}

TDateTime TDateTimePicker::GetDate() const {
    return DateTimeFromQDate(date());
}

void TDateTimePicker::SetDate(const TDateTime& date) {
    setDate(QDateFromDateTime(date));
}

TDateTime TDateTimePicker::GetDateTime() const {
    // The editor's date combined with the stored time_, since the editor itself keeps no time of
    // day.
    return DateTimeFromQDateTime(QDateTime(date(), time_));
}

void TDateTimePicker::SetDateTime(const TDateTime& dateTime) {
    time_ = QTimeFromDateTime(dateTime);
    setDate(QDateFromDateTime(dateTime));
}

TDateTime TDateTimePicker::GetTime() const {
    // The time as a fraction of a day: 6:00 is 21600000 ms, and 21600000 / 86400000 = 0.25.
    return time_.msecsSinceStartOfDay() / 86400000.0;
}

void TDateTimePicker::SetTime(const TDateTime& time) {
    // Only the stored time changes; the date shown in the editor stays as it was.
    time_ = QTimeFromDateTime(time);
}
