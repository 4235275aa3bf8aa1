#pragma once
// The open balances on a date: one line per customer whose balance on that date is not zero to the cent,
// with the customer's open vouchers, the oldest of them, the credits, the debits and the balance; at the
// end the totals and the balance by the age of each customer's oldest open voucher. The server does the
// grouping: the form reads one line per customer. The form is never shown; it carries the report and its
// queries for one run.

#include "platform/data/MyQuery.h"
#include "platform/report/QRCtrls.h"
#include "platform/report/QuickRpt.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/Forms.h"

#include <memory>

class TRptSaldosAberto : public TForm {
public:
    explicit TRptSaldosAberto(TComponent* AOwner);
    ~TRptSaldosAberto() override;

    // One line per customer: parameter DataSaldo, the day the balances are taken on.
    std::unique_ptr<TMyQuery> Saldos;
    TFloatField* Saldoscodigocliente;
    TStringField* Saldosnome;
    TFloatField* Saldosabertos;
    TDateField* Saldosmaisantigo;
    TFloatField* Saldoscreditos;
    TFloatField* Saldosdebitos;
    TFloatField* Saldossaldo;
    // The balance again in the column of its age (the others hold 0), and the negative ones apart: the
    // summary adds them up.
    TFloatField* Saldosate30;
    TFloatField* Saldosate90;
    TFloatField* Saldosate180;
    TFloatField* Saldosate365;
    TFloatField* Saldosmais365;
    TFloatField* Saldossemaberto;
    TFloatField* Saldosnegativo;
    TFloatField* Saldossaldonegativo;

    // The store; its first row names it in the page header.
    std::unique_ptr<TMyQuery> tbConfiguracao;
    TIntegerField* tbConfiguracaoControle;
    TStringField* tbConfiguracaoNome;

    TQuickRep* QuickRep1;
    TQRBand* PageHeaderBand1;
    TQRDBText* QRDBText6;
    TQRLabel* QRLabel1;
    TQRSysData* QRSysData2;
    TQRSysData* QRSysData3;
    TQRBand* QRBand1;
    TQRLabel* LabelCodigo;
    TQRLabel* LabelNome;
    TQRLabel* LabelAbertos;
    TQRLabel* LabelMaisAntigo;
    TQRLabel* LabelCreditos;
    TQRLabel* LabelDebitos;
    TQRLabel* LabelSaldo;
    TQRBand* QRBand2;
    TQRDBText* TextCodigo;
    TQRDBText* TextNome;
    TQRDBText* TextAbertos;
    TQRDBText* TextMaisAntigo;
    TQRDBText* TextCreditos;
    TQRDBText* TextDebitos;
    TQRDBText* TextSaldo;
    TQRBand* QRBand3;
    TQRSysData* QRSysData1;
    TQRExpr* SumCreditos;
    TQRExpr* SumDebitos;
    TQRExpr* SumSaldo;
    TQRLabel* LabelIdade;
    TQRLabel* LabelAte30;
    TQRExpr* SumAte30;
    TQRLabel* LabelAte90;
    TQRExpr* SumAte90;
    TQRLabel* LabelAte180;
    TQRExpr* SumAte180;
    TQRLabel* LabelAte365;
    TQRExpr* SumAte365;
    TQRLabel* LabelMais365;
    TQRExpr* SumMais365;
    TQRLabel* LabelSemAberto;
    TQRExpr* SumSemAberto;
    TQRLabel* LabelNegativos;
    TQRExpr* CountNegativos;
    TQRExpr* SumNegativos;

    void FormCreate(TObject* Sender);
    // The day of the balances: the query's parameter and the title. Opening the query is the caller's.
    void SetDataSaldo(TDateTime day);

private:
    void CreateQueries();
    // The report's page, bands and controls (URptSaldosAbertoDesign.cpp).
    void CreateReport();
};

extern TRptSaldosAberto* RptSaldosAberto;
