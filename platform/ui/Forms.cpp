/*
 * Implements TForm: a top-level QWidget whose window holds an optional QMenuBar at the top and a
 * client widget below it, where the controls live. Size changes go through ResizeWindow, which
 * lifts old size locks, resizes, re-locks single and dialog borders, and lays out the bar and
 * client. Border style and icons become Qt window flags, and Color plus the font's colour become
 * the palette. ShowModal runs a nested QEventLoop that SetModalResult exits and OnClose may veto
 * through CloseModal. Close, closeEvent, Enter and Escape all lead into that close path or into
 * dialog buttons.
 */
#include "platform/ui/Forms.h"

#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

// The font callback first runs when the body below sets Name, so every member it touches exists by
// then. It reapplies Color too, because SetColor takes the palette's text colours from this font.
TForm::TForm(TComponent* AOwner)
    : QWidget(nullptr, Qt::Window)
    , font_(std::make_unique<TFont>(*this,
                                    [this] {
                                        setFont(font_->ExplicitFont());
                                        SetColor(color_);
                                    }))
    , Font(font_.get())
    , client_(new QWidget(this)) {
    Font->Name = QStringLiteral("Tahoma");
    Font->Size = 8;
    // Flags are applied before the first resize, so ApplySizeConstraints sees the default sizeable
    // border and locks nothing.
    ApplyWindowFlags();
    ResizeWindow(320, 240);
    AttachToOwner(*this, AOwner);
}

TForm::~TForm() {
    // The menu may go before the form's widgets do; it must not reach back into them.
    disconnect(menuConnection_);
}

void TForm::DoCreate() {
    CallHandler([this] {
        if (OnCreate)
            OnCreate(this);
    });
}

int TForm::GetClientWidth() const {
    return client_->width();
}
void TForm::SetClientWidth(const int& width) {
    ResizeWindow(width, height());
}
int TForm::GetClientHeight() const {
    return client_->height();
}
void TForm::SetClientHeight(const int& height) {
    // The bar sits above the client, so a client height of 200 with a 22-pixel bar makes the
    // window 222 high.
    ResizeWindow(width(), height + MenuBarHeight());
}
void TForm::SetWidth(const int& width) {
    ResizeWindow(width, height());
}
void TForm::SetHeight(const int& height) {
    ResizeWindow(width(), height);
}

void TForm::ResizeWindow(int width, int height) {
    // Limits are lifted first because a bsSingle or bsDialog form was locked by setFixedSize, and
    // resize would otherwise be clamped to the old size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(std::max(0, width), std::max(0, height));
    ApplySizeConstraints();
    LayoutClient();
}

void TForm::ApplySizeConstraints() {
    if (borderStyle_ == bsSingle || borderStyle_ == bsDialog)
        setFixedSize(size());
}

int TForm::MenuBarHeight() const {
    // Zero when there is no bar yet or no menu, including a destroyed menu, which the QPointer
    // turns to null.
    return menuBar_ && menu_ ? menuBar_->sizeHint().height() : 0;
}

void TForm::LayoutClient() {
    const int menuHeight = MenuBarHeight();
    if (menuBar_) {
        menuBar_->setGeometry(0, 0, width(), menuHeight);
        menuBar_->setVisible(menuHeight > 0);
    }
    client_->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight));
    // A hidden window gets its resize events only when shown; the controls must be in place before.
    RealignChildren(*client_);
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutClient();
}

void TForm::SetBorderIcons(const TBorderIcons& icons) {
    borderIcons_ = icons;
    ApplyWindowFlags();
}

void TForm::SetBorderStyle(const TFormBorderStyle& style) {
    borderStyle_ = style;
    ApplyWindowFlags();
    ResizeWindow(width(), height());
}

void TForm::ApplyWindowFlags() {
    Qt::WindowFlags flags = Qt::Window;
    if (borderStyle_ == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        // Without the system menu the title bar has no boxes at all.
        if (borderIcons_.Contains(biSystemMenu)) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            // bsDialog never gets minimise or maximise boxes.
            if (borderStyle_ != bsDialog && borderIcons_.Contains(biMinimize))
                flags |= Qt::WindowMinimizeButtonHint;
            if (borderStyle_ != bsDialog && borderIcons_.Contains(biMaximize))
                flags |= Qt::WindowMaximizeButtonHint;
            if (borderIcons_.Contains(biHelp))
                flags |= Qt::WindowContextHelpButtonHint;
        }
    }
    // setWindowFlags hides a visible widget, so a form that was shown is shown again.
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

void TForm::SetColor(const TColor& color) {
    color_ = color;
    // The palette is built afresh on each call, so colours from an earlier call do not linger. An
    // invalid colour such as clNone leaves the window role at its default.
    QPalette palette;
    if (const QColor background = ColorFromTColor(color); background.isValid())
        palette.setColor(QPalette::Window, background);
    if (const auto text = font_->ExplicitColor(); text && text->isValid()) {
        // Disabled text is left out, so it keeps the palette's greyed colour.
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(group, role, *text);
    }
    setPalette(palette);
}

void TForm::SetMenu(TMainMenu* const& menu) {
    // Read before anything changes, so the client keeps this height whether the bar appears,
    // changes or goes.
    const int clientHeight = GetClientHeight();
    if (menuConnection_)
        disconnect(menuConnection_);
    menu_ = menu;
    if (menu) {
        if (!menuBar_) {
            menuBar_ = new QMenuBar(this);
            menuBar_->setNativeMenuBar(false);
        }
        // When the menu's items change, the bar is rebuilt and the window resized around the same
        // client height.
        menuConnection_ = connect(menu, &TMainMenu::Changed, this, [this] {
            const int height = GetClientHeight();
            RebuildMenuBar();
            ResizeWindow(width(), height + MenuBarHeight());
        });
    }
    RebuildMenuBar();
    ResizeWindow(width(), clientHeight + MenuBarHeight());
}

void TForm::RebuildMenuBar() {
    if (!menuBar_)
        return;
    menuBar_->clear();
    if (!menu_)
        return;
    for (int i = 0; i < menu_->Items->Count(); ++i)
        menuBar_->addAction(menu_->Items->Items(i)->Action());
}

void TForm::SetVisible(const bool& visible) {
    if (visible)
        Show();
    else
        hide();
}

void TForm::Show() {
    show();
    raise();
    activateWindow();
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised. They
    // neither reposition the form nor fire OnShow.
    if (event->spontaneous())
        return;
    // Positioning happens only on the first show, so a form the user moved keeps its place when
    // hidden and shown again.
    if (!positioned_) {
        positioned_ = true;
        ApplyPosition();
    }
    Fire(OnShow, this);
}

void TForm::ApplyPosition() {
    QRect area;
    // poMainFormCenter centres over the main form only when that is another form. Otherwise, like
    // poScreenCenter and poDesktopCenter, it uses the available area of the form's screen, or of
    // the primary screen. poDesigned and poDefault leave area null and the position unchanged.
    if (position_ == poMainFormCenter && Application->MainForm() && Application->MainForm() != this)
        area = Application->MainForm()->frameGeometry();
    else if (position_ == poScreenCenter || position_ == poDesktopCenter || position_ == poMainFormCenter) {
        if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
            area = s->availableGeometry();
    }
    if (area.isNull())
        return;
    // The window manager's frame counts: it is the whole window that sits in the middle.
    const QSize outer = size().grownBy(windowHandle() ? windowHandle()->frameMargins() : QMargins());
    // For example, an area at x 0 and 1920 wide with an outer width of 400 puts the left edge at
    // (1920 - 400) / 2 = 760.
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

TModalResult TForm::ShowModal() {
    // modal_ stays set until the guard runs, so a nested ShowModal of the same form is rejected
    // too.
    if (modal_ || isVisible())
        throw EInvalidOperation("Cannot make a visible window modal");
    modal_ = true;
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    // Ending the application's run ends the modal loop too.
    const QMetaObject::Connection terminating =
        connect(Application, &TApplication::Terminating, this, [this] { ModalResult = mrCancel; });
    // Runs on every way out, whether a return or an exception from the hook or a handler.
    const auto done = qScopeGuard([this, terminating] {
        disconnect(terminating);
        modalLoop_ = nullptr;
        modal_ = false;
        hide();
        setWindowModality(Qt::NonModal);
    });
    Show();
    if (const auto hook = Application->ModalHook()) {
        // A test acts inside the dialog instead of a user; whatever it left in ModalResult ends the loop.
        hook(*this);
        // No loop runs here and modalLoop_ is null, so SetModalResult only records the result.
        if (modalResult_ != mrNone)
            CloseModal();
        return modalResult_;
    }
    QEventLoop loop;
    modalLoop_ = &loop;
    // exec returns after SetModalResult exits the loop. If OnClose vetoes, CloseModal resets the
    // result to mrNone and the loop runs again. Termination overrides a veto and ends the loop
    // with mrCancel.
    for (;;) {
        // A result set during Show or OnShow, or a termination already begun, is handled without
        // entering exec.
        if (modalResult_ == mrNone && !Application->Terminated)
            loop.exec(QEventLoop::DialogExec);
        if (Application->Terminated)
            modalResult_ = mrCancel;
        if (modalResult_ != mrNone) {
            CloseModal();
            if (modalResult_ != mrNone || Application->Terminated)
                break;
        }
    }
    return modalResult_;
}

bool TForm::InModalLoop() const {
    return modal_;
}

void TForm::SetModalResult(const TModalResult& result) {
    modalResult_ = result;
    // The loop returns once the event in progress (the click that set the result) has been handled.
    if (result != mrNone && modalLoop_)
        modalLoop_->exit();
}

void TForm::DoClose(TCloseAction& action) {
    CallHandler([&] {
        if (OnClose)
            OnClose(this, action);
    });
}

void TForm::CloseModal() {
    // caHide and caMinimize leave hiding to ShowModal's guard. With caFree, Release defers
    // deletion, so the form still exists while ShowModal returns.
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        modalResult_ = mrNone;
    else if (action == caFree)
        Release();
}

void TForm::Close() {
    // OnClose is not run here; CloseModal runs it once the loop has returned.
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    // Closing the main form ends the run whatever OnClose chose, except caNone, and the form is
    // not hidden here.
    if (Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caMinimize:
        showMinimized();
        break;
    case caFree:
        Release();
        break;
    default:
        hide();
        break;
    }
}

void TForm::closeEvent(QCloseEvent* event) {
    // The window manager's close request (even on a form whose title bar shows no close box) is a Close;
    // Close itself decides whether the window goes.
    event->ignore();
    Close();
}

namespace {

// Returns the first visible, enabled TDialogButton among all descendants, in findChildren's order,
// for which the member returns true. Plain QPushButtons are skipped.
QPushButton* ActiveButton(QWidget& form, bool (TDialogButton::*wanted)() const) {
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
        auto* dialogButton = dynamic_cast<TDialogButton*>(button);
        if (dialogButton && button->isVisible() && button->isEnabled() && (dialogButton->*wanted)())
            return button;
    }
    return nullptr;
}

} // namespace

void TForm::keyPressEvent(QKeyEvent* event) {
    // Shift still counts as plain; Ctrl or Alt combinations go straight to the base class.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Enter presses the focused button, else the default one.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QPushButton* button = focused && dynamic_cast<TDialogButton*>(focused) && isAncestorOf(focused)
                                  ? focused
                                  : ActiveButton(*this, &TDialogButton::IsDefaultButton);
        if (button) {
            button->click();
            event->accept();
            return;
        }
    } else if (plain && event->key() == Qt::Key_Escape) {
        if (QPushButton* button = ActiveButton(*this, &TDialogButton::IsCancelButton)) {
            button->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
