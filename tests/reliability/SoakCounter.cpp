// One counter of a busy shop, as a process of its own: for SECONDS it lists a random customer's vouchers
// by code, stands on an open credit voucher, presses "&Baixa" and, in the dialog, "&Baixar" (once more
// after an error, as an operator would; then "X"). It runs the program's own start-up from the Admin.ini
// beside it and the program's own settlement. It prints one line per try:
//
//   TRY <customer> <outcome> <amount shown or -> <error boxes>
//
// where the outcome is PAID (the dialog closed after "&Baixar"), REFUSED (a refusal of the program),
// CUT (an error box and nothing paid that the counter knows of) or NONE (no open voucher listed), and
// DONE when the time is up.
//
//   soak_counter OPERATOR SEED SECONDS CUSTOMERS

#include "app/EntryPoints.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportHooks.h"
#include "platform/sys/CommandLine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Handlers.h"
#include "settlement/UBaixaVales.h"
#include "shell/UDm.h"
#include "vouchers/UVales.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Seconds a connection attempt, or a wait for the server, lasts: a cut is noticed quickly.
constexpr int kTimeout = 2;

// Moves through the list as the operator's arrow keys do, so that a move that fails (the item list
// follows each one) is shown in the error box like any other.
bool StandOnOpenCredit() {
    TMyQuery& v = *FrmVales->MyVales;
    bool found = false;
    CallHandler([&] {
        for (v.First(); v.Active() && !v.Eof(); v.Next())
            if (FrmVales->MyValesbaixado->AsString() == QStringLiteral("N") &&
                FrmVales->MyValescredito->AsFloat() != 0) {
                found = true;
                return;
            }
    });
    return found;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: soak_counter OPERATOR SEED SECONDS CUSTOMERS\n");
        return 2;
    }
    const QString operatorName = QString::fromLocal8Bit(argv[1]);
    std::mt19937 random(static_cast<unsigned>(std::stoul(argv[2])));
    const int seconds = std::stoi(argv[3]);
    const int customers = std::stoi(argv[4]);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string program = argv[0], suite = "SUITE", name = operatorName.toStdString();
    char* suiteArgs[] = {program.data(), suite.data(), name.data()};
    InitCommandLine(3, suiteArgs);
    int qtArgc = 1;
    QApplication app(qtArgc, suiteArgs);
    Application->Initialize(qtArgc, suiteArgs);

    ScopedMessageBoxRecorder boxes;
    const ReportHooks::ScopedPreviewShownHook receipts([](ReportPreviewWindow& window) { window.close(); });
    DM = new TDM(Application);
    DM->MyConnection1->ConnectionTimeout = kTimeout;
    DM->DoCreate();
    Application->CreateForm(FrmVales);
    BindEntryPoints(FrmVales);
    FrmVales->Show();

    std::uniform_int_distribution<int> customer(1, customers);
    const QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        const int code = customer(random);
        const std::size_t boxesBefore = boxes.Calls().size();
        FrmVales->edtLocalizar->Text = QString::number(code);
        FrmVales->SpeedButton1->Click();
        QString outcome = QStringLiteral("NONE");
        QString shown = QStringLiteral("-");
        if (StandOnOpenCredit()) {
            bool paid = false;
            {
                const ScopedModalHook hook([&](TForm& form) {
                    auto& dialog = dynamic_cast<TFrmBaixaVales&>(form);
                    // Rounded as the settlement rounds it; a sum that comes to -0.00 is 0.00.
                    shown = QString::number(Round2(dialog.CurrencyEdit1->Value, 2) + 0.0, 'f', 2);
                    for (int press = 0; press < 2 && dialog.ModalResult() == mrNone; ++press) {
                        dialog.SpeedButton2->Click();
                        paid = dialog.ModalResult() != mrNone;
                    }
                    if (dialog.ModalResult() == mrNone)
                        QTest::mouseClick(dialog.Panel2, Qt::LeftButton);
                });
                FrmVales->ToolButton2->Click();
            }
            outcome = paid ? QStringLiteral("PAID") : QStringLiteral("REFUSED");
        }
        int errors = 0;
        bool refused = false;
        for (std::size_t i = boxesBefore; i < boxes.Calls().size(); ++i) {
            if (boxes.Calls()[i].isErrorBox)
                ++errors;
            else
                refused = true;
        }
        if (outcome != QStringLiteral("PAID")) {
            if (errors > 0 && !refused)
                outcome = QStringLiteral("CUT");
            else if (refused)
                outcome = QStringLiteral("REFUSED");
        }
        std::printf("TRY %d %s %s %d\n", code, qPrintable(outcome), qPrintable(shown), errors);
        std::fflush(stdout);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("DONE\n");
    std::fflush(stdout);
    Application->DestroyComponents();
    return 0;
}
