#include "reports/UOpSaldosAberto.h"

#include "platform/sys/DateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/OwnedForm.h"
#include "reports/URptSaldosAberto.h"
#include "shell/UDm.h"
#include "vouchers/UVales.h"

#include <QScopeGuard>

TOpSaldosAberto* OpSaldosAberto = nullptr;

// The main window's "Saldos em Aberto", defined beside the dialog it opens.
void TFrmVales::SaldosemAberto1Click(TObject*) {
    RunOwnedForm(OpSaldosAberto, [](TOpSaldosAberto& dialog) {
        dialog.ShowModal();
        TrimAppMemorySize();
    });
}

TOpSaldosAberto::TOpSaldosAberto(TComponent* AOwner)
    : TForm(AOwner) {
    setObjectName(QStringLiteral("OpSaldosAberto"));
    CreateComponents();
    OnCreate = Bind(this, &TOpSaldosAberto::FormCreate);
}

void TOpSaldosAberto::CreateComponents() {
    Caption = QStringLiteral("Opção de Relatorio de Saldos em Aberto");
    ClientWidth = 265;
    ClientHeight = 103;
    Position = poScreenCenter;
    Color = clWindow;
    Ctl3D = false;
    Font->Name = QStringLiteral("MS Sans Serif");
    Font->Size = 8;

    Label1 = new TLabel(this);
    Label1->Caption = QStringLiteral("Saldo em");
    Label1->Font->Size = 10;
    Label1->Font->Style = TFontStyles{fsBold};
    Label1->SetBounds(8, 8, 79, 16);

    DTSaldo = new TDateTimePicker(this);
    DTSaldo->SetBounds(8, 24, 89, 21);
    DTSaldo->TabOrder = 0;

    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetBounds(80, 64, 75, 25);
    BitBtn1->TabOrder = 1;
    BitBtn1->Kind = bkOK;
    BitBtn1->Caption = QStringLiteral("&Imprime");
    BitBtn1->OnClick = Bind(this, &TOpSaldosAberto::BitBtn1Click);
    BitBtn2 = new TBitBtn(this);
    BitBtn2->SetBounds(182, 64, 75, 25);
    BitBtn2->TabOrder = 2;
    BitBtn2->Kind = bkCancel;
}

void TOpSaldosAberto::FormCreate(TObject*) {
    DTSaldo->Date = Date();
}

void TOpSaldosAberto::BitBtn1Click(TObject*) {
    // One report per opening of the dialog: a second press while the preview is open is ignored.
    if (printing_)
        return;
    printing_ = true;
    const auto done = qScopeGuard([this] { printing_ = false; });
    // The form this run made is freed however the run ends, and only that one.
    RunOwnedForm(RptSaldosAberto, [this](TRptSaldosAberto& report) {
        report.SetDataSaldo(DTSaldo->Date);
        report.Saldos->Open();
        report.QuickRep1->Preview();
    });
}
