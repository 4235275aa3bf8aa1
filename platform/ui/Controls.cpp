/*
 * Implements the control base and the alignment layout that every control shares. Each TControl
 * takes a rising creation index when it is built, and alignment ties, mnemonic ties and the
 * default tab order all fall back on it. Setting Align puts one AlignWatcher on the parent, whose
 * resize events call RealignChildren. SetVisible and SetAlign, and SetBounds for an aligned
 * control, relayout the parent through ParentLayoutChanged, which first tells a parent control
 * through ChildLayoutChanged. Left and Top are kept relative to the parent control's ClientOrigin,
 * so the widget's own position is offset by it.
 */
#include "platform/ui/Controls.h"

#include "platform/ui/Keyboard.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeySequence>
#include <QShortcutEvent>

#include <algorithm>
#include <climits>
#include <initializer_list>

namespace {

// Shared counter behind creation indexes; it is pre-incremented in the TControl constructor, so
// the first control gets 1.
std::uint64_t lastCreationIndex = 0;

// Watches a container for size changes and lays out its aligned children again.
class AlignWatcher : public QObject {
public:
    explicit AlignWatcher(QWidget& container)
        : QObject(&container) {
        container.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the container's own resizes count; returning false lets the resize reach the
        // container as usual.
        if (event->type() == QEvent::Resize && watched == parent())
            RealignChildren(*static_cast<QWidget*>(watched));
        return false;
    }
};

void WatchForAlignment(QWidget& container) {
    // At most one watcher per container, since a second one would lay the children out twice on
    // each resize.
    for (QObject* child : container.children())
        if (dynamic_cast<AlignWatcher*>(child))
            return;
    new AlignWatcher(container); // owned by the container
}

// Plain widgets are left out; the sort by creation index makes creation order the starting point
// for layout and for the default tab order.
std::vector<TControl*> ChildControls(QWidget& container) {
    std::vector<TControl*> controls;
    for (QObject* child : container.children())
        if (child->isWidgetType())
            if (TControl* control = ControlOf(static_cast<QWidget*>(child)))
                controls.push_back(control);
    std::sort(controls.begin(), controls.end(),
              [](const TControl* a, const TControl* b) { return a->CreationIndex() < b->CreationIndex(); });
    return controls;
}

// A container that is not a control offers its whole rect to aligned children.
QRect AlignRectOf(QWidget& container) {
    if (const TControl* control = ControlOf(&container))
        return control->AlignRect();
    return container.rect();
}

} // namespace

TControl* ControlOf(QWidget* widget) {
    return dynamic_cast<TControl*>(widget);
}

QWidget* ClientWidgetOf(QWidget* parent) {
    if (auto* host = dynamic_cast<TClientHost*>(parent))
        return host->ClientWidget();
    return parent;
}

namespace {

// Whether `a` goes before `b` among the controls of one alignment: by their designed position, the one
// nearer the edge they stick to first. A control created later goes after an earlier one at the same
// place, except at the bottom and right edges, where it goes nearer the edge.
bool AlignsBefore(const QWidget& a, const QWidget& b, TAlign align) {
    switch (align) {
    case alTop:
        return a.y() < b.y();
    case alBottom:
        return a.y() + a.height() >= b.y() + b.height();
    case alLeft:
        return a.x() < b.x();
    case alRight:
        return a.x() + a.width() >= b.x() + b.width();
    default:
        return false;
    }
}

// Insertion sort: controls arrive in creation order and each goes before the first placed control
// it aligns before. Hidden controls are left out, so they take no space.
std::vector<TControl*> AlignedInOrder(const std::vector<TControl*>& controls, TAlign align) {
    std::vector<TControl*> ordered;
    for (TControl* control : controls) {
        if (control->Align != align || control->Widget().isHidden())
            continue;
        auto place = ordered.begin();
        while (place != ordered.end() && !AlignsBefore(control->Widget(), (*place)->Widget(), align))
            ++place;
        ordered.insert(place, control);
    }
    return ordered;
}

} // namespace

void RealignChildren(QWidget& container) {
    // free shrinks as each pass takes its strip; because top and bottom come first, their strips
    // span the full width, while left and right strips get only the height left between them.
    QRect free = AlignRectOf(container);
    const std::vector<TControl*> controls = ChildControls(container);
    for (const TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* control : AlignedInOrder(controls, pass)) {
            QWidget& w = control->Widget();
            QRect bounds;
            switch (pass) {
            case alTop:
                bounds = QRect(free.left(), free.top(), free.width(), w.height());
                free.setTop(free.top() + w.height());
                break;
            case alBottom:
                // bottom() is inclusive, hence the +1: with free from y 0 to 299 and a 40-pixel
                // control, the bounds start at y 260 and free then ends at 259.
                bounds = QRect(free.left(), free.bottom() + 1 - w.height(), free.width(), w.height());
                free.setBottom(free.bottom() - w.height());
                break;
            case alLeft:
                bounds = QRect(free.left(), free.top(), w.width(), free.height());
                free.setLeft(free.left() + w.width());
                break;
            case alRight:
                bounds = QRect(free.right() + 1 - w.width(), free.top(), w.width(), free.height());
                free.setRight(free.right() - w.width());
                break;
            default:
                bounds = free;
                break;
            }
            // Once free is used up its width or height can turn negative; this clamps the widget's
            // size to zero.
            bounds.setSize(bounds.size().expandedTo(QSize(0, 0)));
            w.setGeometry(bounds);
            // A hidden widget gets its resize event only when shown: lay out its children now.
            RealignChildren(w);
        }
    }
}

bool HandleMnemonic(QAbstractButton& button, QEvent* event) {
    if (event->type() != QEvent::Shortcut)
        return false;
    const auto* shortcut = static_cast<QShortcutEvent*>(event);
    const QKeySequence mnemonic = QKeySequence::mnemonic(button.text());
    // No underlined letter in this button's caption, or a different key: the event is left for
    // others.
    if (mnemonic.isEmpty() || shortcut->key() != mnemonic)
        return false;
    QAbstractButton* pressed = &button;
    // When several widgets hold the same shortcut, the visible, enabled control button with that
    // letter and the lowest creation index is pressed, which may not be this one; if none
    // qualifies, this button is pressed.
    if (shortcut->isAmbiguous()) {
        std::uint64_t first = UINT64_MAX;
        for (QAbstractButton* other : button.window()->findChildren<QAbstractButton*>()) {
            const TControl* control = ControlOf(other);
            if (!control || !other->isVisible() || !other->isEnabled() ||
                QKeySequence::mnemonic(other->text()) != mnemonic)
                continue;
            if (control->CreationIndex() < first) {
                first = control->CreationIndex();
                pressed = other;
            }
        }
    }
    pressed->click();
    return true;
}

// Each construction takes the next creation index and hands InstallAltKeyRule a lookup giving a
// widget's creation index, or nothing for a widget that is not a control.
TControl::TControl(QWidget& self)
    : widget_(self)
    , font_(std::make_unique<TFont>(self, [this] { ApplyFont(); }))
    , Font(font_.get())
    , creationIndex_(++lastCreationIndex) {
    InstallAltKeyRule([](QWidget* widget) -> std::optional<std::uint64_t> {
        const TControl* control = ControlOf(widget);
        return control ? std::optional(control->CreationIndex()) : std::nullopt;
    });
}

TControl::~TControl() = default;

// Example: a parent whose ClientOrigin is (0, 20) and a widget at y 50 give Top 30; a parent that
// is not a control adds no offset.
QPoint TControl::ParentOrigin() const {
    if (QWidget* parent = widget_.parentWidget())
        if (const TControl* control = ControlOf(parent))
            return control->ClientOrigin();
    return {};
}

int TControl::GetLeft() const {
    return widget_.x() - ParentOrigin().x();
}
void TControl::SetLeft(const int& left) {
    SetBounds(left, GetTop(), GetWidth(), GetHeight());
}
int TControl::GetTop() const {
    return widget_.y() - ParentOrigin().y();
}
void TControl::SetTop(const int& top) {
    SetBounds(GetLeft(), top, GetWidth(), GetHeight());
}
int TControl::GetWidth() const {
    return widget_.width();
}
void TControl::SetWidth(const int& width) {
    SetBounds(GetLeft(), GetTop(), width, GetHeight());
}
int TControl::GetHeight() const {
    return widget_.height();
}
void TControl::SetHeight(const int& height) {
    SetBounds(GetLeft(), GetTop(), GetWidth(), height);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const QPoint origin = ParentOrigin();
    // Negative sizes become 0. Own aligned children are laid out at once, and an aligned control
    // then makes its parent lay out again, which may move it off these bounds.
    widget_.setGeometry(ALeft + origin.x(), ATop + origin.y(), std::max(0, AWidth), std::max(0, AHeight));
    RealignChildren(widget_);
    if (align_ != alNone)
        ParentLayoutChanged();
}

void TControl::SetAlign(const TAlign& align) {
    align_ = align;
    // The watcher goes on the parent only for a real alignment; alNone still relays out the
    // siblings so they can take the freed space.
    if (QWidget* parent = widget_.parentWidget(); parent && align != alNone)
        WatchForAlignment(*parent);
    ParentLayoutChanged();
}

void TControl::ParentLayoutChanged() {
    QWidget* parent = widget_.parentWidget();
    if (!parent)
        return;
    // The parent control hears first (a tool bar rearranges its buttons), then the parent's
    // aligned children are laid out.
    if (TControl* control = ControlOf(parent))
        control->ChildLayoutChanged();
    RealignChildren(*parent);
}

bool TControl::GetVisible() const {
    QWidget* parent = widget_.parentWidget();
    // Measured against the parent: a control not hidden itself reads true even while its window is
    // not shown.
    return parent ? widget_.isVisibleTo(parent) : widget_.isVisible();
}

void TControl::SetVisible(const bool& visible) {
    widget_.setVisible(visible);
    ParentLayoutChanged();
}

bool TControl::GetEnabled() const {
    QWidget* parent = widget_.parentWidget();
    return parent ? widget_.isEnabledTo(parent) : widget_.isEnabled();
}

void TControl::SetEnabled(const bool& enabled) {
    widget_.setEnabled(enabled);
}

void TControl::SetCursor(const TCursor& cursor) {
    cursor_ = cursor;
    if (cursor == crDefault)
        widget_.unsetCursor();
    else
        widget_.setCursor(CursorShapeFromTCursor(cursor));
}

void TControl::SetHint(const QString& hint) {
    hint_ = hint;
    ApplyToolTip();
}

void TControl::SetShowHint(const bool& show) {
    showHint_ = show;
    ApplyToolTip();
}

void TControl::ApplyToolTip() {
    widget_.setToolTip(showHint_ ? hint_ : QString());
}

TColor TControl::GetColor() const {
    if (color_)
        return *color_;
    // Without a colour of its own it reads the palette colour of its role, which comes from the
    // parent.
    return TColorFromColor(widget_.palette().color(ColorRole()));
}

void TControl::SetColor(const TColor& color) {
    color_ = color;
    ApplyPalette();
}

void TControl::ApplyFont() {
    widget_.setFont(font_->ExplicitFont());
    ApplyPalette();
}

void TControl::ApplyPalette() {
    // Only the roles set here are explicit: the rest keeps coming from the parent, so a control without
    // a colour of its own shows its parent's, as on the platform.
    QPalette palette;
    if (color_) {
        const QColor background = ColorFromTColor(*color_);
        if (background.isValid())
            palette.setColor(ColorRole(), background);
    }
    if (const auto text = font_->ExplicitColor(); text && text->isValid()) {
        // Text colour goes only on the Active and Inactive groups, so the Disabled group keeps its
        // own text colour.
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(group, role, *text);
    }
    widget_.setPalette(palette);
    if (color_ && FillsBackground())
        widget_.setAutoFillBackground(true);
}

std::vector<TControl*> TControl::TabSiblings(QWidget& parent) {
    std::vector<TControl*> siblings = ChildControls(parent);
    std::stable_sort(siblings.begin(), siblings.end(), [](const TControl* a, const TControl* b) {
        // A negative order means none was given: it sorts as INT_MAX, and the stable sort keeps
        // such controls in creation order after those with a place. Example: orders 2, -1, 0 give
        // 0, then 2, then the unplaced one.
        const int ka = a->tabOrder_ < 0 ? INT_MAX : a->tabOrder_;
        const int kb = b->tabOrder_ < 0 ? INT_MAX : b->tabOrder_;
        return ka < kb;
    });
    return siblings;
}

int TControl::GetTabOrder() const {
    QWidget* parent = widget_.parentWidget();
    if (!parent)
        return 0;
    const std::vector<TControl*> siblings = TabSiblings(*parent);
    // The result is the index in the sorted list, not the stored value: siblings given 5 and 9
    // read back 0 and 1.
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void TControl::SetTabOrder(const int& order) {
    // Negative input becomes 0. Qt's focus chain is then rebuilt pairwise over all siblings in the
    // sorted order.
    tabOrder_ = std::max(0, order);
    QWidget* parent = widget_.parentWidget();
    if (!parent)
        return;
    const std::vector<TControl*> siblings = TabSiblings(*parent);
    for (std::size_t i = 1; i < siblings.size(); ++i)
        QWidget::setTabOrder(&siblings[i - 1]->Widget(), &siblings[i]->Widget());
}

void TControl::SetFocus() {
    QWidget* window = widget_.window();
    // A window may take the focus before it is shown; any other widget must be enabled and visible
    // within its window, otherwise EInvalidOperation is thrown.
    if (!widget_.isEnabled() || (window != &widget_ && !widget_.isVisibleTo(window)))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    widget_.setFocus(Qt::OtherFocusReason);
}

bool TControl::Focused() const {
    return widget_.hasFocus();
}
