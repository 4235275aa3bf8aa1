// A whole working session of the program, scripted: started as the suite starts it (Admin.ini beside the
// executable, the operator as second argument), for each NAME it lists the vouchers of the customers whose
// names begin with it, settles the first open one (the dialog, "&Baixar", the return receipt's preview) and
// runs the period report of that customer from the menu; then it closes the window, all inside the
// program's own event loop. Made to run under valgrind, and to show what the settlement and report dialogs
// leave behind.
//
//   vales_session SUITE OPERATOR NAME,NAME
//
// Prints the resident size before and after each dialog, and exits with 1 when any error box was shown or
// a step did not happen.

#include "app/EntryPoints.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportHooks.h"
#include "platform/sys/CommandLine.h"
#include "platform/ui/Application.h"
#include "reports/UOpContasReceberInd.h"
#include "settlement/UBaixaVales.h"
#include "shell/UDm.h"
#include "vouchers/UVales.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The process's resident size now, in KiB.
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int failures = 0;

void Fail(const char* what) {
    std::fprintf(stderr, "session: %s\n", what);
    ++failures;
}

// Lists the vouchers of names beginning with `name` and stands on the first open credit voucher.
bool ListAndStandOnOpenVoucher(const QString& name) {
    FrmVales->edtLocalizar->Text = name;
    FrmVales->SpeedButton3->Click();
    TMyQuery& vales = *FrmVales->MyVales;
    for (vales.First(); vales.Active() && !vales.Eof(); vales.Next())
        if (FrmVales->MyValesbaixado->AsString() == QStringLiteral("N") &&
            FrmVales->MyValescredito->AsFloat() != 0)
            return true;
    return false;
}

// What a closed window left to be freed is freed before the resident size is read.
long ResidentKiBAfterClosing() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ResidentKiB();
}

struct Span {
    long before = 0, after = 0;
};

// Settles the voucher the list stands on: the dialog, "&Baixar" and the receipt's preview.
Span Settle(int& previews) {
    Span span{ResidentKiB(), 0};
    const int previewsBefore = previews;
    bool settled = false;
    {
        const ScopedModalHook hook([&](TForm& form) {
            auto& dialog = dynamic_cast<TFrmBaixaVales&>(form);
            dialog.SpeedButton2->Click();
            settled = dialog.ModalResult() != mrNone;
        });
        FrmVales->ToolButton2->Click();
    }
    if (!settled || previews != previewsBefore + 1)
        Fail("the settlement did not pay and show its receipt");
    span.after = ResidentKiBAfterClosing();
    return span;
}

// Runs the period report of the customer the list stands on, from the menu, through its preview.
Span Report(int& previews) {
    Span span{ResidentKiB(), 0};
    const int previewsBefore = previews;
    const double customer = FrmVales->MyValescodigocliente->AsFloat();
    {
        const ScopedModalHook hook([&](TForm& form) {
            auto& dialog = dynamic_cast<TOpOpContasReceberInd&>(form);
            dialog.RxLookupEdit1->Text = FrmVales->MyValesnomecliente->AsString();
            if (dialog.MyClienteCodigoCliente->AsFloat() != customer)
                Fail("the options dialog did not find the customer");
            dialog.BitBtn1->Click();
            dialog.Close();
        });
        FrmVales->ValesIndividualnoPeriodo1->Click();
    }
    if (previews != previewsBefore + 1)
        Fail("the period report was not previewed");
    span.after = ResidentKiBAfterClosing();
    return span;
}

void Print(const char* what, const Span& first, const Span& again) {
    std::printf("resident KiB, %s: first %ld before, %ld after (%.3f); again %ld before, %ld after (%.3f)\n",
                what, first.before, first.after, double(first.after) / double(first.before), again.before,
                again.after, double(again.after) / double(again.before));
}

// The session: two customers settled and their reports run, so that what the first use of each dialog
// loads for good (fonts, the report engine's caches) shows apart from what each use leaves behind.
void Script(const QStringList& names, int& previews) {
    std::vector<Span> settlements, reports;
    for (const QString& name : names) {
        if (!ListAndStandOnOpenVoucher(name))
            return Fail("no open voucher listed");
        settlements.push_back(Settle(previews));
        reports.push_back(Report(previews));
    }
    if (settlements.size() == 2) {
        Print("settlement dialog", settlements[0], settlements[1]);
        Print("report dialog", reports[0], reports[1]);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vales_session SUITE OPERATOR NAME\n");
        return 2;
    }
    InitCommandLine(argc, argv);
    char* qtArgv[] = {argv[0], nullptr};
    int qtArgc = 1;
    Application->Initialize(qtArgc, qtArgv);
    Application->MainFormOnTaskBar = true;

    ScopedMessageBoxRecorder boxes;
    int previews = 0;
    const ReportHooks::ScopedPreviewShownHook shown([&](ReportPreviewWindow& window) {
        ++previews;
        window.close();
    });
    Application->CreateForm(DM);
    Application->CreateForm(FrmVales);
    BindEntryPoints(FrmVales);

    const QStringList names = QString::fromLocal8Bit(argv[3]).split(u',');
    QTimer::singleShot(0, FrmVales, [&] {
        Script(names, previews);
        FrmVales->Close();
    });
    Application->Run();

    for (const MessageBoxCall& call : boxes.Calls()) {
        std::fprintf(stderr, "session: box \"%s\"\n", qPrintable(call.text));
        ++failures;
    }
    std::printf("session: %s\n", failures == 0 ? "completed" : "FAILED");
    return failures == 0 ? 0 : 1;
}
