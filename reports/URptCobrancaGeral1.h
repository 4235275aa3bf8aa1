#pragma once
// The per-customer period report: one customer's voucher rows dated within a period, in date order,
// with the number of rows and the credit and debit totals. The form is never shown; it carries the
// report and its two queries for one run.

#include "platform/data/MyQuery.h"
#include "platform/report/QRCtrls.h"
#include "platform/report/QuickRpt.h"
#include "platform/ui/Forms.h"

#include <memory>

class TRptCobrancaGeral : public TForm {
public:
    explicit TRptCobrancaGeral(TComponent* AOwner);
    ~TRptCobrancaGeral() override;

    // The customer's rows: parameters MCliente (customer code), DataI and DataF (first and last day).
    std::unique_ptr<TMyQuery> CobrancaGeral;
    TFloatField* CobrancaGeralcodigonota;
    TDateField* CobrancaGeraldata;
    TFloatField* CobrancaGeralcodigocliente;
    TStringField* CobrancaGeralnomecliente;
    TFloatField* CobrancaGeralcredito;
    TFloatField* CobrancaGeraldebito;
    TDateField* CobrancaGeraldatapago;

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
    TQRLabel* QRLabel2;
    TQRLabel* QRLabel3;
    TQRLabel* QRLabel5;
    TQRLabel* QRLabel4;
    TQRLabel* QRLabel7;
    TQRBand* QRBand2;
    TQRDBText* QRDBText1;
    TQRDBText* QRDBText2;
    TQRDBText* QRDBText3;
    TQRDBText* QRDBText7;
    TQRDBText* QRDBText5;
    TQRBand* QRBand3;
    TQRSysData* QRSysData1;
    TQRExpr* QRExpr2;
    TQRExpr* QRExpr3;

    void FormCreate(TObject* Sender);

private:
    void CreateQueries();
    // The report's page, bands and controls (URptCobrancaGeral1Design.cpp).
    void CreateReport();
};

extern TRptCobrancaGeral* RptCobrancaGeral;
