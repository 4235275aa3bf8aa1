#pragma once
// The return receipt: the 74 x 95 mm slip the customer signs when a voucher balance is paid out in cash.
// The form only carries the report and its data; it is never shown.

#include "platform/data/DataSource.h"
#include "platform/data/MyQuery.h"
#include "platform/report/RLReport.h"
#include "platform/ui/Forms.h"

#include <memory>

class TRptRecibo001 : public TForm {
public:
    explicit TRptRecibo001(TComponent* AOwner);
    ~TRptRecibo001() override;

    // The debit voucher row, by its key.
    std::unique_ptr<TMyQuery> tbReceber;
    TAutoIncField* tbRecebercontrole;
    TFloatField* tbRecebercontador;
    TFloatField* tbRecebercodigonota;
    TFloatField* tbRecebercodigonota01;
    TDateField* tbReceberdata;
    TDateField* tbReceberdatapago;
    TFloatField* tbRecebercodigocliente;
    TStringField* tbRecebernomecliente;
    TFloatField* tbRecebercredito;
    TStringField* tbReceberpago;
    TFloatField* tbRecebercodigofilial;
    TStringField* tbReceberfilial;
    TStringField* tbReceberhora;
    TStringField* tbReceberInfAdic;
    TStringField* tbReceberCancelamento;
    TStringField* tbReceberusuario;
    TIntegerField* tbReceberCodTipoNotaFiscal;
    TStringField* tbReceberTipoNotaFiscal;
    TIntegerField* tbRecebernf;
    TIntegerField* tbReceberserienf;
    TStringField* tbReceberhoranf;
    TDateField* tbReceberdatanf;
    TStringField* tbReceberchave;
    TStringField* tbReceberprotocolo;
    TFloatField* tbReceberdebito;
    TMemoField* tbReceberobs;
    TFloatField* tbRecebervalor;
    TStringField* tbReceberbaixado;
    TStringField* tbRecebertiposaida;
    TDateTimeField* tbReceberdataproc;
    std::unique_ptr<TMyDataSource> dsReceber;

    // The store's own data: the first row of configuracao.
    std::unique_ptr<TMyTable> tbConfiguracao;
    TAutoIncField* tbConfiguracaoControle;
    TStringField* tbConfiguracaoNome;
    TStringField* tbConfiguracaoEndereco;
    TStringField* tbConfiguracaoBairro;
    TStringField* tbConfiguracaoCidade;
    TStringField* tbConfiguracaoEstado;
    TStringField* tbConfiguracaoCep;
    TStringField* tbConfiguracaoTel1;
    TStringField* tbConfiguracaoTel2;
    TStringField* tbConfiguracaoFax;
    TStringField* tbConfiguracaoEmail;
    TStringField* tbConfiguracaoSetor;
    TStringField* tbConfiguracaoCpf;
    TStringField* tbConfiguracaoCnpj;
    TStringField* tbConfiguracaoInsc;
    std::unique_ptr<TMyDataSource> dsConfiguracao;

    TRLReport* RLReport1;

    // Store header.
    TRLBand* RLBand1;
    TRLDBText* rldbtxtNome;
    TRLDBText* rldbtxtEndereco;
    TRLDBText* rldbtxtCidade;
    TRLDBText* rldbtxtBairro;
    TRLDBText* rldbtxtEstado;
    TRLDBText* rldbtxtCep;
    TRLDBText* rldbtxtTel1;
    TRLDBText* rldbtxtTel2;

    // The receipt itself.
    TRLBand* RLBand2;
    TRLLabel* RLLabel3;
    TRLLabel* RLLabel11;
    TRLDBText* rldbtxtcodigonota;
    TRLLabel* RLLabel1;
    TRLDBText* rldbtxtcodigonota3;
    TRLLabel* RLLabel4;
    TRLDBText* rldbtxttiposaida;
    TRLLabel* RLLabel12;
    TRLDBText* rldbtxtusuario;
    TRLDraw* RLDraw2;
    TRLLabel* RLLabel6;
    TRLSystemInfo* RLSystemInfo1;
    TRLLabel* RLLabel7;
    TRLSystemInfo* RLSystemInfo2;
    TRLLabel* RLLabel24;
    TRLDBText* rldbtxtcodigocliente;
    TRLLabel* RLLabel2;
    TRLDBText* rldbtxtcodigonota4;
    TRLLabel* RLLabelSegundaVia;
    TRLDraw* RLDraw1;
    TRLLabel* RLLabel5;
    TRLDBText* rldbtxtvalor;
    TRLDraw* RLDraw3;
    TRLLabel* RLLabel8;
    TRLLabel* RLLabel9;
    TRLDraw* RLDraw4;
    TRLLabel* RLLabel10;

    void FormCreate(TObject* Sender);
    void rldbtxtusuarioBeforePrint(TObject* Sender, QString& Text, bool& PrintIt);
    void RLLabelSegundaViaBeforePrint(TObject* Sender, QString& Text, bool& PrintIt);

    // A receipt printed again says so: it must never pass for a second payment.
    bool SegundaVia = false;

private:
    void CreateDataSets();
    void CreateReport();
};

extern TRptRecibo001* RptRecibo001;

// Prints the return receipt of the debit voucher row whose key is `Mnotas` (its controle as text): the
// receipt form is created, its query opened on that row and the preview window shown, which stays open
// on its own. The form is freed before this returns, also when a step fails; the error then goes on to
// the caller.
void ImprimeRecibo001(const QString& Mnotas, bool segundaVia = false);
