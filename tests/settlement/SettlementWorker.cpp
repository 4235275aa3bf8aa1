// One counter of the shop, as its own process: it lists one customer's vouchers, stands on the voucher it
// is given, presses "&Baixa", says READY once the dialog is open, waits until the go file exists, presses
// "&Baixar" and prints what came of it: PAID, REFUSED (the balance changed) or ERROR.
//
//   settlement_worker HOST PORT PASSWORD DATABASE NAME CONTROLE GOFILE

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

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: settlement_worker HOST PORT PASSWORD DATABASE NAME CONTROLE GOFILE\n");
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

    const QString goFile = QString::fromLocal8Bit(argv[7]);
    bool opened = false;
    {
        ScopedModalHook hook([&](TForm& form) {
            opened = true;
            std::printf("READY\n");
            std::fflush(stdout);
            const QDeadlineTimer deadline(30000);
            while (!QFile::exists(goFile) && !deadline.hasExpired())
                QThread::msleep(2);
            dynamic_cast<TFrmBaixaVales&>(form).SpeedButton2->Click();
        });
        FrmVales->ToolButton2->Click();
    }

    const char* outcome = opened ? "PAID" : "NOT OPENED";
    for (const MessageBoxCall& call : boxes.Calls()) {
        std::fprintf(stderr, "box: %s\n", qPrintable(call.text));
        outcome = call.isErrorBox ? "ERROR" : "REFUSED";
    }
    std::printf("%s\n", outcome);
    std::fflush(stdout);
    delete FrmVales;
    delete DM;
    return 0;
}
