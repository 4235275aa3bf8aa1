#include "settlement/URptRecibo001.h"

#include "platform/sys/Regional.h"
#include "platform/ui/Application.h"
#include "platform/ui/OwnedForm.h"
#include "shell/MakerBanner.h"
#include "shell/UDm.h"
#include "vouchers/UVales.h"

TRptRecibo001* RptRecibo001 = nullptr;

TRptRecibo001::TRptRecibo001(TComponent* AOwner)
    : TForm(AOwner) {
    setObjectName(QStringLiteral("RptRecibo001"));
    Caption = MakerBanner();
    CreateDataSets();
    CreateReport();
    OnCreate = Bind(this, &TRptRecibo001::FormCreate);
}

// The report and its bands go with the form's widgets; the data sets are members and close here.
TRptRecibo001::~TRptRecibo001() = default;

void TRptRecibo001::FormCreate(TObject* Sender) {
    (void)Sender;
    tbConfiguracao->Open();
    tbReceber->Open();
}

// The debit row the settlement writes carries no operator; the receipt then names the operator who is
// paying out, so that the line is never blank.
void TRptRecibo001::rldbtxtusuarioBeforePrint(TObject* Sender, QString& Text, bool& PrintIt) {
    (void)Sender;
    (void)PrintIt;
    if (Text.trimmed().isEmpty() && tbReceber->Active() && !tbReceber->IsEmpty())
        Text = Usuario;
}

void TRptRecibo001::RLLabelSegundaViaBeforePrint(TObject* Sender, QString& Text, bool& PrintIt) {
    (void)Sender;
    (void)Text;
    PrintIt = SegundaVia;
}

void ImprimeRecibo001(const QString& Mnotas, bool segundaVia) {
    RunOwnedForm(RptRecibo001, [&Mnotas, segundaVia](TRptRecibo001& receipt) {
        receipt.SegundaVia = segundaVia;
        receipt.tbReceber->Close();
        receipt.tbReceber->ParamByName(QStringLiteral("MNota"))->SetAsString(Mnotas);
        receipt.tbReceber->Open();
        receipt.RLReport1->Preview();
    });
}

// A settlement's row is a debit without a credit. Reading and printing only: the reprint writes nothing,
// takes no lock and opens no transaction.
void TFrmVales::ReimprimirRecibo1Click(TObject* Sender) {
    (void)Sender;
    const bool settlementRow = MyVales->Active() && !MyVales->IsEmpty() && !MyValesdebito->IsNull() &&
                               MyValescredito->AsFloat() == 0;
    if (!settlementRow) {
        Application->MessageBox(
            QStringLiteral("Selecione uma baixa (lançamento de débito) para reimprimir o recibo."),
            QStringLiteral("Atenção"), MB_ICONEXCLAMATION);
        return;
    }
    ImprimeRecibo001(IntToStr(MyValescontrole->AsInteger()), true);
}
