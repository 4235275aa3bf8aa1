// Forms: the modal loop and how it ends, the title bar, the border, the position and the menu.

#include "platform/ui/Forms.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include "tests/ui/WidgetHelpers.h"

#include <QAction>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

namespace {

// A dialog laid out like the report options: an edit, an OK-kind and a Cancel-kind glyph button.
class TDialog : public TForm {
public:
    // Lays out an edit, an OK-kind button captioned "&Imprime" that has a click handler, and a
    // Cancel-kind button that has none. It also links OnClose so that closes are counted.
    explicit TDialog(TComponent* AOwner)
        : TForm(AOwner) {
        ClientWidth = 483;
        ClientHeight = 103;
        Edit1 = new TEdit(this);
        Edit1->SetBounds(8, 24, 273, 22);
        BitBtn1 = new TBitBtn(this);
        BitBtn1->SetBounds(296, 64, 75, 25);
        BitBtn1->Kind = bkOK;
        BitBtn1->Caption = "&Imprime";
        BitBtn1->OnClick = Bind(this, &TDialog::BitBtn1Click);
        BitBtn2 = new TBitBtn(this);
        BitBtn2->SetBounds(400, 64, 75, 25);
        BitBtn2->Kind = bkCancel;
        OnClose = Bind(this, &TDialog::FormClose);
    }

    // Counts clicks and records ModalResult at click time. The tests expect mrOk here, meaning the
    // button sets the result before its handler runs.
    void BitBtn1Click(TObject*) {
        ++clicks;
        resultDuringClick = ModalResult;
    }
    // Counts each OnClose. When refuseClose is set, the first call clears it and answers caNone,
    // so exactly one close is refused and the next one goes through.
    void FormClose(TObject*, TCloseAction& Action) {
        ++closes;
        if (refuseClose) {
            refuseClose = false;
            Action = caNone;
        }
    }

    TEdit* Edit1;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    int clicks = 0;
    int closes = 0;
    TModalResult resultDuringClick = mrNone;
    bool refuseClose = false;
};

// With Hook, the ScopedModalHook callback acts on the dialog. With Real, the action is queued so
// that ShowModal's own event loop runs it.
enum class Loop { Hook, Real };

// Lets gtest print this parameter as "hook" or "real loop".
void PrintTo(Loop loop, std::ostream* os) {
    *os << (loop == Loop::Hook ? "hook" : "real loop");
}

// One way of ending the modal loop: the action to take, the result ShowModal must return, and how
// often BitBtn1's OnClick must run.
struct Ending {
    const char* name;
    void (*act)(TDialog& dialog);
    TModalResult result;
    int clicks;
};

void PrintTo(const Ending& c, std::ostream* os) {
    *os << c.name;
}

// Enter in the edit is expected to act like the OK button, including its click, and Esc like
// Cancel. Close and a window-manager close both give mrCancel. Setting ModalResult directly
// returns mrYes with no click.
const Ending endings[] = {
    {"OkButton", [](TDialog& d) { QTest::mouseClick(d.BitBtn1, Qt::LeftButton); }, mrOk, 1},
    {"CancelButton", [](TDialog& d) { QTest::mouseClick(d.BitBtn2, Qt::LeftButton); }, mrCancel, 0},
    {"EnterInTheEdit", [](TDialog& d) { QTest::keyClick(d.Edit1, Qt::Key_Return); }, mrOk, 1},
    {"EscInTheEdit", [](TDialog& d) { QTest::keyClick(d.Edit1, Qt::Key_Escape); }, mrCancel, 0},
    {"Close", [](TDialog& d) { d.Close(); }, mrCancel, 0},
    {"WindowManagerClose", [](TDialog& d) { d.close(); }, mrCancel, 0},
    {"ModalResultSet", [](TDialog& d) { d.ModalResult = mrYes; }, mrYes, 0},
};

class ModalEnding : public testing::TestWithParam<std::tuple<Loop, Ending>> {};

TEST_P(ModalEnding, EndsTheModalLoopWithItsResult) {
    const auto& [loop, ending] = GetParam();
    TDialog dialog(nullptr);
    bool wasShownModal = false;
    // Records whether the dialog is visible and modal at the moment the action runs, which shows
    // the ending happens inside the modal loop.
    const auto act = [&] {
        wasShownModal = dialog.isVisible() && dialog.isModal();
        ending.act(dialog);
    };
    std::optional<ScopedModalHook> hook;
    if (loop == Loop::Hook)
        hook.emplace([&](TForm& form) {
            EXPECT_EQ(&form, &dialog);
            act();
        });
    else
        QMetaObject::invokeMethod(&dialog, act, Qt::QueuedConnection);

    const TModalResult result = dialog.ShowModal();

    EXPECT_TRUE(wasShownModal);
    EXPECT_EQ(result, ending.result);
    EXPECT_EQ(dialog.clicks, ending.clicks);
    if (ending.clicks > 0) {
        EXPECT_EQ(dialog.resultDuringClick, mrOk) << "the button sets ModalResult before its OnClick";
    }
    // Every ending, including a direct ModalResult assignment, must run OnClose exactly once.
    EXPECT_EQ(dialog.closes, 1) << "OnClose runs once as the modal loop ends";
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
}

INSTANTIATE_TEST_SUITE_P(Endings, ModalEnding,
                         testing::Combine(testing::Values(Loop::Hook, Loop::Real),
                                          testing::ValuesIn(endings)),
                         [](const auto& info) {
                             // Produces names such as "Hook_OkButton" or "Real_EscInTheEdit".
                             return std::string(std::get<0>(info.param) == Loop::Hook ? "Hook_" : "Real_") +
                                    std::get<1>(info.param).name;
                         });

TEST(ShowModal, AnOnCloseThatRefusesKeepsTheDialogOpen) {
    TDialog dialog(nullptr);
    dialog.refuseClose = true;
    int attempts = 0;
    // Each call counts and closes. The first call queues one more, so the second close arrives
    // after the first has been refused with caNone. That gives two attempts, two OnClose calls and
    // a final mrCancel.
    std::function<void()> closeAgain = [&] {
        ++attempts;
        dialog.Close();
        if (attempts < 2)
            QMetaObject::invokeMethod(&dialog, closeAgain, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&dialog, closeAgain, Qt::QueuedConnection);

    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(dialog.closes, 2);
}

// The dialog is owned by Application, yet the handler frees it after ShowModal returns. The
// QPointer turns null once the object is destroyed, which proves Free deleted it.
TEST(ShowModal, TheHandlerThatCreatedTheDialogFreesItAfterwards) {
    TForm owner(nullptr);
    auto* Button = new TBitBtn(&owner);
    QPointer<TDialog> dialog;
    TModalResult result = mrNone;
    Button->OnClick = [&](TObject*) {
        auto* Dlg = new TDialog(Application);
        dialog = Dlg;
        result = Dlg->ShowModal();
        Dlg->Free();
    };
    // Clicks OK on whichever form is shown modally; the cast relies on that form being the TDialog
    // created in the handler.
    ScopedModalHook hook(
        [](TForm& form) { QTest::mouseClick(static_cast<TDialog&>(form).BitBtn1, Qt::LeftButton); });
    ShowActive(owner);

    QTest::mouseClick(Button, Qt::LeftButton);

    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(dialog.isNull());
}

TEST(ShowModal, AnErrorInsideTheDialogIsShownAndTheDialogStaysOpen) {
    ScopedMessageBoxRecorder boxes;
    TDialog dialog(nullptr);
    // With mrNone, clicking Cancel only runs OnClick and does not end the loop.
    dialog.BitBtn2->ModalResult = mrNone; // a button that only acts
    dialog.BitBtn2->OnClick = [](TObject*) { throw std::runtime_error("Deadlock found"); };
    // Inside the loop, the exception from OnClick is caught and shown in one message box while the
    // dialog stays visible with ModalResult mrNone. The later OK click then ends the loop with
    // mrOk.
    ScopedModalHook hook([&](TForm&) {
        QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.ModalResult(), mrNone);
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    });

    EXPECT_EQ(dialog.ShowModal(), mrOk);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Deadlock found");
}

struct IconsCase {
    const char* name;
    TBorderIcons icons;
    bool close, minimize, maximize;
};

void PrintTo(const IconsCase& c, std::ostream* os) {
    *os << c.name;
}

class TitleBar : public testing::TestWithParam<IconsCase> {};

// The close button and the system menu follow biSystemMenu. The case without biSystemMenu expects
// no minimize or maximize box either, even though both are set. The title hint is present in every
// case.
TEST_P(TitleBar, ShowsTheBoxesOfTheBorderIcons) {
    TForm form(nullptr);
    form.BorderIcons = GetParam().icons;
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), GetParam().close);
    EXPECT_EQ(flags.testFlag(Qt::WindowSystemMenuHint), GetParam().close);
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), GetParam().minimize);
    EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), GetParam().maximize);
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
}

INSTANTIATE_TEST_SUITE_P(
    Icons, TitleBar,
    testing::Values(IconsCase{"None", {}, false, false, false},
                    IconsCase{"SystemMenuOnly", {biSystemMenu}, true, false, false},
                    IconsCase{"All", {biSystemMenu, biMinimize, biMaximize}, true, true, true},
                    IconsCase{"BoxesWithoutSystemMenu", {biMinimize, biMaximize}, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Even with no border icons, a window-manager close runs OnClose once with the default caHide and
// hides the form.
TEST(Form, AWindowManagerCloseIsHonouredWithoutBorderIcons) {
    TForm form(nullptr);
    form.BorderIcons = TBorderIcons();
    int closes = 0;
    form.OnClose = [&](TObject* Sender, TCloseAction& Action) {
        ++closes;
        EXPECT_EQ(Sender, &form);
        EXPECT_EQ(Action, caHide);
    };
    form.Show();

    form.close();

    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form.isVisible());
}

// With bsSingle, the minimum size equals the maximum, so resize(900, 400) leaves the 787 x 259
// client size unchanged.
TEST(Form, SingleBorderFixesTheSize) {
    TForm form(nullptr);
    form.BorderStyle = bsSingle;
    form.ClientWidth = 787;
    form.ClientHeight = 259;
    form.resize(900, 400);
    EXPECT_EQ(form.size(), QSize(787, 259));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
}

TEST(Form, ScreenCenterCentresTheWindowWhenShown) {
    TForm form(nullptr);
    form.Position = poScreenCenter;
    form.ClientWidth = 300;
    form.ClientHeight = 200;
    int shows = 0;
    form.OnShow = [&](TObject*) { ++shows; };
    form.Show();
    const QPoint screenCentre = form.screen()->availableGeometry().center();
    // The centre must be within 1 pixel, in Manhattan distance, of the available area's centre,
    // which allows for integer rounding.
    EXPECT_LE((form.frameGeometry().center() - screenCentre).manhattanLength(), 1);
    EXPECT_EQ(shows, 1);
}

TEST(Form, TheMainMenuSitsAboveTheClientAreaAndItsItemsAreGuarded) {
    ScopedMessageBoxRecorder boxes;
    TForm form(nullptr);
    form.ClientWidth = 975;
    form.ClientHeight = 641;
    auto* MainMenu1 = new TMainMenu(&form);
    auto* Relatorios1 = new TMenuItem(&form);
    Relatorios1->Caption = "Relatorios";
    auto* ValesIndividualnoPeriodo1 = new TMenuItem(&form);
    ValesIndividualnoPeriodo1->Caption = "Vales Individual no Periodo";
    int clicks = 0;
    ValesIndividualnoPeriodo1->OnClick = [&](TObject* Sender) {
        ++clicks;
        EXPECT_EQ(Sender, ValesIndividualnoPeriodo1);
        throw std::runtime_error("MySQL server has gone away");
    };
    MainMenu1->Items->Add(Relatorios1);
    Relatorios1->Add(ValesIndividualnoPeriodo1);

    form.Menu = MainMenu1;

    // Adding the menu bar does not change the client size: the bar sits above the client widget,
    // which starts at the bar's height.
    EXPECT_EQ(form.ClientWidth(), 975);
    EXPECT_EQ(form.ClientHeight(), 641);
    auto* bar = form.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->height(), 0);
    EXPECT_EQ(form.ClientWidget()->y(), bar->height());
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), "Relatorios");
    QMenu* drop = bar->actions()[0]->menu();
    ASSERT_NE(drop, nullptr);
    ASSERT_EQ(drop->actions().size(), 1);

    // trigger runs OnClick with the item as sender. The exception it throws is caught and shown as
    // a message box, not passed back to this call.
    drop->actions()[0]->trigger();
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "MySQL server has gone away");

    // Items added later show at once, and the client area still keeps its size.
    auto* Sobre1 = new TMenuItem(&form);
    Sobre1->Caption = "Sobre";
    // An item added after the menu is attached appears on the bar at once, and the client height
    // stays at 641.
    MainMenu1->Items->Add(Sobre1);
    EXPECT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(form.ClientHeight(), 641);
}

// A control's context menu: its items show on the control, their shortcuts work wherever the focus is in the
// window, and an error in a handler is shown like any other.
TEST(Form, APopupMenusItemsShowOnTheirControlAndTheirShortcutsWorkAnywhereInTheWindow) {
    ScopedMessageBoxRecorder boxes;
    TForm form(nullptr);
    auto* grid = new TEdit(&form);
    auto* other = new TEdit(&form);
    other->SetBounds(0, 40, 100, 20);
    auto* PopupMenu1 = new TPopupMenu(&form);
    auto* Reimprimir1 = new TMenuItem(&form);
    Reimprimir1->Caption = "Reimprimir Recibo";
    Reimprimir1->SetShortCut("Ctrl+P");
    int clicks = 0;
    Reimprimir1->OnClick = [&](TObject*) {
        if (++clicks == 2)
            throw std::runtime_error("MySQL server has gone away");
    };
    PopupMenu1->Items->Add(Reimprimir1);
    // Attaching puts the menu's items on the grid as actions with the ActionsContextMenu policy;
    // the other edit gets none.
    PopupMenu1->AttachTo(grid);
    form.Show();
    // The form must be the active window, with events processed, before window-wide shortcuts can
    // reach it.
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();

    EXPECT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_EQ(grid->actions().size(), 1);
    EXPECT_EQ(grid->actions()[0]->text(), "Reimprimir Recibo");
    EXPECT_TRUE(other->actions().isEmpty());

    other->setFocus();
    // Ctrl+P with the focus in the other edit still fires the item, and the keystroke is not typed
    // into that edit.
    QTest::keyClick(other, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(other->text().isEmpty()) << "the shortcut typed into the edit";
    grid->setFocus();
    // The second click throws; the error is shown in one box and goes no further.
    QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "MySQL server has gone away");
    // P without Ctrl fires nothing, so the count stays at 2.
    QTest::keyClick(grid, Qt::Key_P);
    EXPECT_EQ(clicks, 2) << "P alone";

    // An item taken out of the menu leaves the control.
    PopupMenu1->Items->Remove(Reimprimir1);
    // Removing the item takes its action off the control, and Ctrl+P no longer fires anywhere in
    // the form.
    EXPECT_TRUE(grid->actions().isEmpty());
    QTest::keyClick(other, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(clicks, 2);
}

TEST(Form, FontsAreTahomaEightPointAtNinetySixDpiUnlessSet) {
    TForm form(nullptr);
    auto* Edit1 = new TEdit(&form);
    EXPECT_EQ(form.Font->Name(), "Tahoma");
    EXPECT_EQ(form.Font->Size(), 8);
    // 8 points at 96 dpi is 8 × 96 / 72 ≈ 10.67, which rounds to 11 pixels; the edit inherits the
    // same font.
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_EQ(Edit1->Font->Name(), "Tahoma");
    EXPECT_EQ(Edit1->font().pixelSize(), 11);
    // Tahoma is not installed; the Arial-metric font stands in for it.
    EXPECT_EQ(QFontInfo(form.font()).family(), "Liberation Sans");
}

} // namespace
