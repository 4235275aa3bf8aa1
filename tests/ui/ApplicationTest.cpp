// The application object: form creation, the run, message boxes and their test hook.

#include "platform/ui/Application.h"
#include "platform/ui/DataModule.h"
#include "platform/ui/Forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// A form whose OnCreate handler throws while fail is set. It records what it saw, so the test can
// tell how far CreateForm got before and after the handler.
class TFailingForm : public TForm {
public:
    explicit TFailingForm(TComponent* AOwner)
        : TForm(AOwner) {
        // Bound in the constructor, so the handler is in place before CreateForm fires OnCreate.
        OnCreate = Bind(this, &TFailingForm::FormCreate);
    }
    void FormCreate(TObject* Sender);

    bool fail = true;
    TObject* sender = nullptr;
    bool storedBeforeCreate = false;
    bool restOfCreateRan = false;
};

TFailingForm* FailingForm = nullptr;

void TFailingForm::FormCreate(TObject* Sender) {
    sender = Sender;
    // True only if CreateForm stored the new form in the global reference it was given before
    // running OnCreate.
    storedBeforeCreate = FailingForm == this;
    if (fail)
        throw std::runtime_error("Table 'vales_x.configuracao' doesn't exist");
    // Reached only when fail is false. The test keeps it true, so this staying false shows the
    // throw cut the handler short.
    restOfCreateRan = true;
}

TEST(CreateForm, AThrowingCreationHandlerIsShownAndCreationCompletes) {
    ASSERT_EQ(Application->MainForm(), nullptr) << "an earlier test left a main form";
    ScopedMessageBoxRecorder boxes;

    // CreateForm takes the pointer by reference and fills it in. The exception must not escape: it
    // goes to the message box hook instead.
    Application->CreateForm(FailingForm);

    ASSERT_NE(FailingForm, nullptr);
    EXPECT_TRUE(FailingForm->storedBeforeCreate);
    EXPECT_EQ(FailingForm->sender, FailingForm);
    EXPECT_FALSE(FailingForm->restOfCreateRan);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Table 'vales_x.configuracao' doesn't exist");
    EXPECT_TRUE(boxes.Calls()[0].isErrorBox);
    // The first form created becomes the main form even though its handler failed, and it is not
    // shown yet.
    EXPECT_EQ(Application->MainForm(), FailingForm);
    EXPECT_FALSE(FailingForm->isVisible());

    // Freeing the main form clears Application's main form, which the later tests check for at
    // their start.
    FailingForm->Free();
    FailingForm = nullptr;
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(Application, TitleIsTheExecutableNameWithoutExtension) {
    // The test binary is test_ui, so the title is its file name with any extension dropped.
    EXPECT_EQ(Application->Title(), "test_ui");
}

TEST(Application, ProcessMessagesHandlesWaitingEvents) {
    bool handled = false;
    // Queued onto the application object, the lambda runs only when events are pumped, which
    // ProcessMessages does here.
    QMetaObject::invokeMethod(
        qApp, [&] { handled = true; }, Qt::QueuedConnection);
    Application->ProcessMessages();
    EXPECT_TRUE(handled);
}

// One way of ending the run: name labels the test instance and close acts on the main form.
struct RunEnd {
    const char* name;
    void (*close)(TForm& mainForm);
};

void PrintTo(const RunEnd& c, std::ostream* os) {
    *os << c.name;
}

class ApplicationRun : public testing::TestWithParam<RunEnd> {};

// Start-up as the program does it: a data module, then the main form; the run ends with the main form.
TEST_P(ApplicationRun, EndsWhenTheMainFormClosesAndReleasesWhatTheApplicationOwns) {
    // The main form is global state. A leftover one would stop Main below from becoming the main
    // form.
    ASSERT_EQ(Application->MainForm(), nullptr) << "an earlier test left a main form";
    std::vector<QString> destroyed;
    TDataModule* Dm = nullptr;
    TForm* Main = nullptr;
    // Order matters: the data module is no form, so Main, the first form created, becomes
    // MainForm.
    Application->CreateForm(Dm);
    Application->CreateForm(Main);
    ASSERT_EQ(Application->MainForm(), Main);
    QObject::connect(Dm, &QObject::destroyed, [&] { destroyed.push_back("module"); });
    QObject::connect(Main, &QObject::destroyed, [&] { destroyed.push_back("form"); });
    bool shown = false;
    const auto close = GetParam().close;
    // Closing is queued from OnShow, so it happens inside Run's event loop after the form has
    // really been shown.
    Main->OnShow = [&](TObject*) {
        shown = true;
        QMetaObject::invokeMethod(
            Main, [Main, close] { close(*Main); }, Qt::QueuedConnection);
    };

    Application->Run();

    EXPECT_TRUE(shown);
    // Run releases what the application owns, the main form before the data module, and leaves no
    // main form behind.
    EXPECT_EQ(destroyed, (std::vector<QString>{"form", "module"}));
    EXPECT_EQ(Application->MainForm(), nullptr);
}

// Close is the framework's method, while close is the plain widget close that a window manager
// request leads to. Both must end the run.
INSTANTIATE_TEST_SUITE_P(Closing, ApplicationRun,
                         testing::Values(RunEnd{"Close", [](TForm& f) { f.Close(); }},
                                         RunEnd{"WindowManagerClose", [](TForm& f) { f.close(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ApplicationRun, TerminateEndsAnOpenModalDialogAndTheRun) {
    ASSERT_EQ(Application->MainForm(), nullptr) << "an earlier test left a main form";
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    TModalResult dialogResult = mrNone;
    bool terminatedAfterDialog = false;
    Main->OnShow = [&](TObject*) {
        QMetaObject::invokeMethod(
            Main,
            [&] {
                // A local dialog with no owner. Its ShowModal runs a nested loop.
                TForm dialog(nullptr);
                // Queued on the dialog, Terminate runs inside the dialog's own modal loop, and
                // that loop must end because of it.
                QMetaObject::invokeMethod(
                    &dialog, [] { Application->Terminate(); }, Qt::QueuedConnection);
                dialogResult = dialog.ShowModal();
                terminatedAfterDialog = Application->Terminated;
            },
            Qt::QueuedConnection);
    };

    Application->Run();

    // The dialog ended as cancelled, Terminated was already set when ShowModal returned, and Run
    // then stopped as well.
    EXPECT_EQ(dialogResult, mrCancel);
    EXPECT_TRUE(terminatedAfterDialog);
    EXPECT_FALSE(Application->Terminated()) << "a finished run leaves the flag clear for the next";
}

TEST(MessageBoxHook, TakesEveryBoxAndAnswersForTheUser) {
    // The outer recorder is built without an answer. The inner one answers IDNO to every box while
    // it lives.
    ScopedMessageBoxRecorder outer;
    {
        ScopedMessageBoxRecorder inner(IDNO);
        EXPECT_EQ(Application->MessageBox(QString::fromUtf8("Não Existe Saldo para Este Cliente!!!"),
                                          QString::fromUtf8("Atenção"), MB_YESNO | MB_ICONQUESTION),
                  IDNO);
        Application->ShowException(std::runtime_error("falhou"));
        ASSERT_EQ(inner.Calls().size(), 2u);
        EXPECT_EQ(inner.Calls()[0].text, QString::fromUtf8("Não Existe Saldo para Este Cliente!!!"));
        EXPECT_EQ(inner.Calls()[0].caption, QString::fromUtf8("Atenção"));
        // The flags are passed through as given: MB_YESNO (4) plus MB_ICONQUESTION (32) is 36.
        EXPECT_EQ(inner.Calls()[0].flags, 36);
        EXPECT_FALSE(inner.Calls()[0].isErrorBox);
        // ShowException also goes through the hook, as an error box captioned with the
        // application's title.
        EXPECT_EQ(inner.Calls()[1].caption, Application->Title());
        EXPECT_TRUE(inner.Calls()[1].isErrorBox);
    }
    EXPECT_TRUE(outer.Calls().empty());
    // The inner recorder has given the boxes back to the outer one.
    EXPECT_EQ(Application->MessageBox("x", "y", MB_OK), IDOK);
    EXPECT_EQ(outer.Calls().size(), 1u);
}

// What the real box on the screen offered, and the button a user pressed in it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // In the order the box lists them. The test sorts them before comparing.
    std::vector<QMessageBox::StandardButton> buttons;
    // Stays NoButton when the box has no default button.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Presses `button` in the message box that is about to open, once its modal loop runs.
void PressInNextBox(QMessageBox::StandardButton button, SeenBox& seen) {
    // Posted before the box opens. The queued call runs once the box's modal loop processes
    // events, so the box is visible by then.
    QMetaObject::invokeMethod(
        qApp,
        [button, &seen] {
            // Takes the first visible message box among the top-level windows, and returns after
            // it.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                if (!box || !box->isVisible())
                    continue;
                seen.title = box->windowTitle();
                seen.text = box->text();
                seen.icon = box->icon();
                for (QAbstractButton* b : box->buttons())
                    seen.buttons.push_back(box->standardButton(b));
                if (box->defaultButton())
                    seen.defaultButton = box->standardButton(box->defaultButton());
                // If the wanted button is missing, the box is rejected anyway, so its modal loop
                // ends and the test cannot hang.
                if (QAbstractButton* b = box->button(button)) {
                    b->click();
                } else {
                    ADD_FAILURE() << "the box has no such button";
                    box->reject();
                }
                return;
            }
            // Reached when no visible message box existed when the queued call ran.
            ADD_FAILURE() << "no message box is open";
        },
        Qt::QueuedConnection);
}

// flags is what the code passes. icon, buttons and defaultButton are what the screen must show.
// press is the button clicked, and result is what MessageBox must return.
struct BoxCase {
    const char* name;
    int flags;
    QMessageBox::Icon icon;
    std::vector<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton press;
    int result;
    QMessageBox::StandardButton defaultButton;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class RealMessageBox : public testing::TestWithParam<BoxCase> {};

TEST_P(RealMessageBox, ShowsTheFlagsButtonsAndIconAndReturnsThePressedButton) {
    const BoxCase& c = GetParam();
    SeenBox seen;
    PressInNextBox(c.press, seen);

    const int result = Application->MessageBox("Texto", QString::fromUtf8("Atenção"), c.flags);

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(seen.title, QString::fromUtf8("Atenção"));
    EXPECT_EQ(seen.text, "Texto");
    EXPECT_EQ(seen.icon, c.icon);
    // Both lists are sorted, so the test compares which buttons appear, not their order.
    auto buttons = seen.buttons;
    std::sort(buttons.begin(), buttons.end());
    auto expected = c.buttons;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(buttons, expected);
    EXPECT_EQ(seen.defaultButton, c.defaultButton);
}

// In every case without MB_DEFBUTTON2 the default is the first button the flags name.
// MB_DEFBUTTON2 moves it to No.
INSTANTIATE_TEST_SUITE_P(Flags, RealMessageBox,
                         testing::Values(BoxCase{"OkExclamation",
                                                 MB_OK | MB_ICONEXCLAMATION,
                                                 QMessageBox::Warning,
                                                 {QMessageBox::Ok},
                                                 QMessageBox::Ok,
                                                 IDOK,
                                                 QMessageBox::Ok},
                                         BoxCase{"OkCancelPressCancel",
                                                 MB_OKCANCEL | MB_ICONINFORMATION,
                                                 QMessageBox::Information,
                                                 {QMessageBox::Ok, QMessageBox::Cancel},
                                                 QMessageBox::Cancel,
                                                 IDCANCEL,
                                                 QMessageBox::Ok},
                                         BoxCase{"YesNoPressYes",
                                                 MB_YESNO | MB_ICONQUESTION,
                                                 QMessageBox::Question,
                                                 {QMessageBox::Yes, QMessageBox::No},
                                                 QMessageBox::Yes,
                                                 IDYES,
                                                 QMessageBox::Yes},
                                         BoxCase{"YesNoSecondDefaultPressNo",
                                                 MB_YESNO | MB_DEFBUTTON2,
                                                 QMessageBox::NoIcon,
                                                 {QMessageBox::Yes, QMessageBox::No},
                                                 QMessageBox::No,
                                                 IDNO,
                                                 QMessageBox::No},
                                         BoxCase{"Stop",
                                                 MB_OK | MB_ICONSTOP,
                                                 QMessageBox::Critical,
                                                 {QMessageBox::Ok},
                                                 QMessageBox::Ok,
                                                 IDOK,
                                                 QMessageBox::Ok}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StandardErrorBox, ShowsTheMessageUnderTheTitleWithAStopIconAndOk) {
    SeenBox seen;
    // No recorder is installed here, so the real box appears and PressInNextBox closes it with Ok.
    PressInNextBox(QMessageBox::Ok, seen);

    Application->ShowException(std::runtime_error("Can't connect to MySQL server on '10.0.0.9'"));

    EXPECT_EQ(seen.title, Application->Title());
    EXPECT_EQ(seen.text, "Can't connect to MySQL server on '10.0.0.9'");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, std::vector<QMessageBox::StandardButton>{QMessageBox::Ok});
}

} // namespace
