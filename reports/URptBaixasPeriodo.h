#pragma once
// The settlements of a period checked against the cash book: one line per settlement (a debit row of
// `vales`), with the check of its two cash rows; a line of its own for each cash row of a settlement that
// belongs to no settlement, and for each voucher marked settled with no settlement of its customer that
// day; a total after each day and the period's totals and divergences at the end. The server matches the
// rows by grouping them, so the cost grows with the rows, not with their product. The form is never shown.

#include "platform/data/MyQuery.h"
#include "platform/report/QRCtrls.h"
#include "platform/report/QuickRpt.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/Forms.h"

#include <memory>

class TRptBaixasPeriodo : public TForm {
public:
    explicit TRptBaixasPeriodo(TComponent* AOwner);
    ~TRptBaixasPeriodo() override;

    // The lines in date and time order: parameters DataI and DataF, both days included. `linha` is 0 for
    // a line and 1 for the total that closes its day; `valorbaixa`, `baixa` and `divergencia` are what
    // the summary adds up.
    std::unique_ptr<TMyQuery> Baixas;
    TDateField* Baixasdata;
    TStringField* Baixashora;
    TFloatField* Baixascodigonota;
    TFloatField* Baixascodigocliente;
    TStringField* Baixasnome;
    TFloatField* Baixasvalor;
    TStringField* Baixasusuario;
    TStringField* Baixasconferencia;
    TFloatField* Baixaslinha;
    TFloatField* Baixasvalorbaixa;
    TFloatField* Baixasbaixa;
    TFloatField* Baixasdivergencia;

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
    TQRLabel* LabelData;
    TQRLabel* LabelHora;
    TQRLabel* LabelNota;
    TQRLabel* LabelCodigo;
    TQRLabel* LabelNome;
    TQRLabel* LabelValor;
    TQRLabel* LabelOperador;
    TQRLabel* LabelConferencia;
    TQRBand* QRBand2;
    TQRDBText* TextData;
    TQRDBText* TextHora;
    TQRDBText* TextNota;
    TQRDBText* TextCodigo;
    TQRDBText* TextNome;
    TQRDBText* TextValor;
    TQRDBText* TextOperador;
    TQRDBText* TextConferencia;
    TQRBand* QRBand3;
    TQRLabel* LabelQuantidade;
    TQRExpr* CountBaixas;
    TQRLabel* LabelTotal;
    TQRExpr* SumValor;
    TQRExpr* CountDivergencias;

    void FormCreate(TObject* Sender);
    // The period: the query's parameters and the title. Opening the query is the caller's.
    void SetPeriodo(TDateTime first, TDateTime last);

private:
    void CreateQueries();
    // The report's page, bands and controls (URptBaixasPeriodoDesign.cpp).
    void CreateReport();
};

extern TRptBaixasPeriodo* RptBaixasPeriodo;
