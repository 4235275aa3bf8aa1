// One counter of the shop on one node of the cluster, as a process of its own. It lists one customer's
// vouchers and stands on the voucher it is given. In "settle" mode it presses "&Baixa", says READY once the
// dialog is open, waits until the go file exists and presses "&Baixar", and once more if a message kept the
// dialog open (the operator's retry). In "mark" mode it says READY, waits for the go file, then presses
// "&Baixa" and, if the dialog opens, "&Baixar".
//
// With a hold file, the first COMMIT waits: the counter says COMMITTING and sends it only once the hold
// file exists. Every message box is printed as BOX <flags>|<caption>|<text>, ERROR <text> for an error box,
// then OPENED or NOT OPENED, and END.
//
//   cluster_counter HOST PORT PASSWORD DATABASE NAME CONTROLE GOFILE settle|mark [HOLDFILE]

#include "app/EntryPoints.h"
#include "platform/ui/Application.h"
#include "settlement/UBaixaVales.h"
#include "shell/UDm.h"
#include "vouchers/UVales.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cstdio>

namespace {

void WaitFor(const QString& file) {
    const QDeadlineTimer deadline(60000);
    while (!QFile::exists(file) && !deadline.hasExpired())
        QThread::msleep(2);
}

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 9 && argc != 10) {
        std::fprintf(stderr, "usage: cluster_counter HOST PORT PASSWORD DATABASE NAME CONTROLE GOFILE "
                             "settle|mark [HOLDFILE]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application->Initialize(argc, argv);

    DM = new TDM(nullptr);
    TMyConnection& c = *DM->MyConnection1;
    c.Server = QString::fromLocal8Bit(argv[1]);
    c.Port = QString::fromLocal8Bit(argv[2]).toInt();
    c.Password = QString::fromLocal8Bit(argv[3]);
    c.Database = QString::fromLocal8Bit(argv[4]);
    const QString goFile = QString::fromLocal8Bit(argv[7]);
    const bool settle = QString::fromLocal8Bit(argv[8]) == QStringLiteral("settle");
    if (argc == 10) {
        const QString holdFile = QString::fromLocal8Bit(argv[9]);
        c.SetStatementObserver([holdFile, held = false](const QString& sql) mutable {
            if (held || sql != QStringLiteral("COMMIT"))
                return;
            held = true;
            Say("COMMITTING");
            WaitFor(holdFile);
        });
    }
    c.Open();
    FrmVales = new TFrmVales(nullptr);
    FrmVales->DoCreate();
    BindEntryPoints(FrmVales);
    Usuario = QStringLiteral("CAIXA");

    ScopedMessageBoxRecorder boxes;
    FrmVales->edtLocalizar->Text = QString::fromLocal8Bit(argv[5]);
    FrmVales->SpeedButton3->Click();
    const int controle = QString::fromLocal8Bit(argv[6]).toInt();
    for (FrmVales->MyVales->First(); !FrmVales->MyVales->Eof(); FrmVales->MyVales->Next())
        if (FrmVales->MyValescontrole->AsInteger() == controle)
            break;

    bool opened = false;
    {
        ScopedModalHook hook([&](TForm& form) {
            opened = true;
            auto& dialog = dynamic_cast<TFrmBaixaVales&>(form);
            if (settle) {
                Say("READY");
                WaitFor(goFile);
            }
            const std::size_t before = boxes.Calls().size();
            dialog.SpeedButton2->Click();
            if (boxes.Calls().size() != before && dialog.ModalResult() == mrNone)
                dialog.SpeedButton2->Click();
        });
        if (!settle) {
            Say("READY");
            WaitFor(goFile);
        }
        FrmVales->ToolButton2->Click();
    }

    for (const MessageBoxCall& call : boxes.Calls()) {
        if (call.isErrorBox)
            std::printf("ERROR %s\n", qPrintable(call.text.simplified()));
        else
            std::printf("BOX %d|%s|%s\n", call.flags, qPrintable(call.caption), qPrintable(call.text));
    }
    Say(opened ? "OPENED" : "NOT OPENED");
    Say("END");
    delete FrmVales;
    delete DM;
    return 0;
}
