/*
 * The main window's menu item opens this period dialog through RunOwnedForm and trims the
 * application's memory once the modal dialog has closed. The dialog builds its controls in code,
 * and FormCreate, bound as OnCreate, sets both date pickers to today. Its print button passes the
 * two dates to the report form's SetPeriodo, opens the report's query and shows the preview.
 * printing_ is set for the length of that run, so a second press while the preview is open does
 * nothing.
 */
#include "reports/UOpBaixasPeriodo.h"

#include "platform/sys/DateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/OwnedForm.h"
#include "reports/URptBaixasPeriodo.h"
#include "shell/UDm.h"
#include "vouchers/UVales.h"

#include <QScopeGuard>

TOpBaixasPeriodo* OpBaixasPeriodo = nullptr;

// The main window's "Baixas no Periodo", defined beside the dialog it opens.
void TFrmVales::BaixasnoPeriodo1Click(TObject*) {
    RunOwnedForm(OpBaixasPeriodo, [](TOpBaixasPeriodo& dialog) {
        dialog.ShowModal();
        TrimAppMemorySize();
    });
}

TOpBaixasPeriodo::TOpBaixasPeriodo(TComponent* AOwner)
    : TForm(AOwner) {
    setObjectName(QStringLiteral("OpBaixasPeriodo"));
    CreateComponents();
    // FormCreate writes to DTI and DTF, so it is bound only after CreateComponents has made them.
    OnCreate = Bind(this, &TOpBaixasPeriodo::FormCreate);
}

void TOpBaixasPeriodo::CreateComponents() {
    Caption = QStringLiteral("Opção de Relatorio de Baixas no Periodo");
    ClientWidth = 265;
    ClientHeight = 103;
    Position = poScreenCenter;
    Color = clWindow;
    Ctl3D = false;
    Font->Name = QStringLiteral("MS Sans Serif");
    Font->Size = 8;

    // Every heading shares the same top (8), height (16) and bold 10-point font; only the caption,
    // left edge and width change between them.
    auto heading = [this](const QString& caption, int left, int width) {
        auto* label = new TLabel(this);
        label->Caption = caption;
        label->Font->Size = 10;
        label->Font->Style = TFontStyles{fsBold};
        label->SetBounds(left, 8, width, 16);
        return label;
    };
    Label2 = heading(QStringLiteral("Data Inicial"), 16, 79);
    Label3 = heading(QStringLiteral("Data Final"), 120, 72);

    DTI = new TDateTimePicker(this);
    DTI->SetBounds(8, 24, 89, 21);
    DTI->TabOrder = 0;
    DTF = new TDateTimePicker(this);
    DTF->SetBounds(112, 24, 89, 21);
    DTF->TabOrder = 1;

    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetBounds(80, 64, 75, 25);
    BitBtn1->TabOrder = 2;
    BitBtn1->Kind = bkOK;
    BitBtn1->Caption = QStringLiteral("&Imprime");
    BitBtn1->OnClick = Bind(this, &TOpBaixasPeriodo::BitBtn1Click);
    BitBtn2 = new TBitBtn(this);
    BitBtn2->SetBounds(182, 64, 75, 25);
    BitBtn2->TabOrder = 3;
    BitBtn2->Kind = bkCancel;
}

void TOpBaixasPeriodo::FormCreate(TObject*) {
    DTI->Date = Date();
    DTF->Date = Date();
}

void TOpBaixasPeriodo::BitBtn1Click(TObject*) {
    // One report per opening of the dialog: a second press while the preview is open is ignored.
    if (printing_)
        return;
    printing_ = true;
    // The guard clears the flag on every way out, including an exception from the report, so a
    // failed run does not leave the print button dead for the rest of the dialog's life.
    const auto done = qScopeGuard([this] { printing_ = false; });
    // The form this run made is freed however the run ends, and only that one.
    RunOwnedForm(RptBaixasPeriodo, [this](TRptBaixasPeriodo& report) {
        // The order matters: SetPeriodo closes Baixas before it sets DataI, DataF and the title,
        // so the Open that follows reads the new period.
        report.SetPeriodo(DTI->Date, DTF->Date);
        report.Baixas->Open();
        report.QuickRep1->Preview();
    });
}
