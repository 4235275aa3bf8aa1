/*
 * Menu items wrap a QAction that menus and menu bars show. Each item keeps its sub-items in order
 * and mirrors them into a drop-down QMenu, which is created the first time it has a sub-item.
 * Every change to that list emits Changed. A popup menu and a main menu each hold a hidden root
 * item whose sub-items are the entries. The popup menu copies the root's actions onto its control
 * each time the root changes. The main menu only passes Changed on.
 */
#include "platform/ui/Menus.h"

#include "platform/ui/Application.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include <algorithm>

TMenuItem::TMenuItem(TComponent* AOwner)
    : action_(new QAction(this)) {
    connect(action_, &QAction::triggered, this, [this] { Click(); });
    AttachToOwner(*this, AOwner);
}

TMenuItem::~TMenuItem() {
    // Leaving the parent's list keeps the parent from holding a deleted pointer.
    if (parent_)
        parent_->Remove(this);
    for (TMenuItem* item : items_)
        item->parent_ = nullptr;
    // Detaches the drop-down from the action before menu_ is destroyed along with the other
    // members.
    action_->setMenu(static_cast<QMenu*>(nullptr));
}

QString TMenuItem::GetCaption() const {
    return action_->text();
}
void TMenuItem::SetCaption(const QString& caption) {
    action_->setText(caption);
}
bool TMenuItem::GetEnabled() const {
    return action_->isEnabled();
}
void TMenuItem::SetEnabled(const bool& enabled) {
    action_->setEnabled(enabled);
}
bool TMenuItem::GetVisible() const {
    return action_->isVisible();
}
void TMenuItem::SetVisible(const bool& visible) {
    action_->setVisible(visible);
}

void TMenuItem::Add(TMenuItem* item) {
    // An item sits in one list only; adding it again to the same parent moves it to the end.
    if (item->parent_)
        item->parent_->Remove(item);
    items_.push_back(item);
    item->parent_ = this;
    if (!item->parent())
        item->setParent(this); // an item without an owner goes with its menu
    RebuildMenu();
}

void TMenuItem::Remove(TMenuItem* item) {
    const auto found = std::find(items_.begin(), items_.end(), item);
    if (found == items_.end())
        return;
    items_.erase(found);
    item->parent_ = nullptr;
    RebuildMenu();
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

void TMenuItem::RebuildMenu() {
    if (!items_.empty() && !menu_) {
        menu_ = std::make_unique<QMenu>();
        action_->setMenu(menu_.get());
    }
    if (menu_) {
        // The menu is rebuilt whole, in list order. Once created, it stays even after the last
        // sub-item is removed.
        menu_->clear();
        for (TMenuItem* item : items_)
            menu_->addAction(item->Action());
    }
    emit Changed();
}

void TMenuItem::Click() {
    Fire(OnClick, this);
}

void TMenuItem::SetShortCut(const QString& keys) {
    // An empty string gives an empty sequence, which clears the shortcut.
    action_->setShortcut(QKeySequence(keys, QKeySequence::PortableText));
    action_->setShortcutContext(Qt::WindowShortcut);
}

TPopupMenu::TPopupMenu(TComponent* AOwner)
    : root_(std::make_unique<TMenuItem>())
    , Items(root_.get()) {
    connect(Items, &TMenuItem::Changed, this, &TPopupMenu::Sync);
    AttachToOwner(*this, AOwner);
}

TPopupMenu::~TPopupMenu() {
    // Takes the actions off the control, so it no longer offers items of a menu that is gone.
    if (control_)
        for (const QPointer<QAction>& action : shown_)
            if (action)
                control_->removeAction(action);
}

void TPopupMenu::AttachTo(QWidget* control) {
    control_ = control;
    // `control` must not be null. Qt builds the context menu from the actions the control carries.
    control->setContextMenuPolicy(Qt::ActionsContextMenu);
    Sync();
}

// The control carries the items' actions: Qt shows them as its context menu and serves their shortcuts.
void TPopupMenu::Sync() {
    if (!control_)
        return;
    // Actions of items deleted since the last sync are null here and are skipped.
    for (const QPointer<QAction>& action : shown_)
        if (action)
            control_->removeAction(action);
    shown_.clear();
    for (int i = 0; i < Items->Count(); ++i) {
        shown_.push_back(Items->Items(i)->Action());
        control_->addAction(shown_.back());
    }
}

TMainMenu::TMainMenu(TComponent* AOwner)
    : root_(std::make_unique<TMenuItem>())
    , Items(root_.get()) {
    connect(Items, &TMenuItem::Changed, this, &TMainMenu::Changed);
    AttachToOwner(*this, AOwner);
}

TMainMenu::~TMainMenu() = default;
