/*
 * Sets up the per-customer period report. The constructor builds the voucher query and the store
 * query with their fields, then the report whose controls point at them, and finally hooks
 * FormCreate, which opens both queries. Nothing in this form sets the voucher query's three
 * parameters: customer, first day and last day.
 */
#include "reports/URptCobrancaGeral1.h"

#include "shell/UDm.h"

TRptCobrancaGeral* RptCobrancaGeral = nullptr;

TRptCobrancaGeral::TRptCobrancaGeral(TComponent* AOwner)
    : TForm(AOwner) {
    setObjectName(QStringLiteral("RptCobrancaGeral"));
    Caption = QStringLiteral("Relatorio de Inativação do Cliente");
    // Queries first: CreateReport hands the report and its text controls the queries' pointers,
    // which are still null before this call.
    CreateQueries();
    CreateReport();
    OnCreate = Bind(this, &TRptCobrancaGeral::FormCreate);
}

// Releasing the form closes its queries with it.
TRptCobrancaGeral::~TRptCobrancaGeral() = default;

void TRptCobrancaGeral::CreateQueries() {
    // Without the data module the queries are built with no connection.
    TMyConnection* connection = DM ? DM->MyConnection1.get() : nullptr;
    const QString owner = QStringLiteral("RptCobrancaGeral");

    CobrancaGeral = std::make_unique<TMyQuery>(owner, QStringLiteral("CobrancaGeral"), connection);
    CobrancaGeral->SQL.Add(QStringLiteral("SELECT * FROM vales"));
    // Both ends of the period are included, so a row dated on DataI or on DataF is listed.
    CobrancaGeral->SQL.Add(
        QStringLiteral("WHERE (Codigocliente =:MCliente) and (Data >=:DataI)  AND  (Data <=:DataF)"));
    CobrancaGeral->SQL.Add(QStringLiteral("Order By Data"));
    CobrancaGeralcodigonota = CobrancaGeral->AddField<TFloatField>(QStringLiteral("codigonota"));
    CobrancaGeraldata = CobrancaGeral->AddField<TDateField>(QStringLiteral("data"));
    CobrancaGeralcodigocliente = CobrancaGeral->AddField<TFloatField>(QStringLiteral("codigocliente"));
    CobrancaGeralnomecliente = CobrancaGeral->AddField<TStringField>(QStringLiteral("nomecliente"), 50);
    CobrancaGeralcredito = CobrancaGeral->AddField<TFloatField>(QStringLiteral("credito"));
    CobrancaGeraldebito = CobrancaGeral->AddField<TFloatField>(QStringLiteral("debito"));
    CobrancaGeraldatapago = CobrancaGeral->AddField<TDateField>(QStringLiteral("datapago"));
    // Thousands are grouped and there are always two decimals: 1234.5 shows as 1,234.50, with the
    // locale's separators.
    CobrancaGeralcredito->DisplayFormat = QStringLiteral("#,##0.00");
    CobrancaGeraldebito->DisplayFormat = QStringLiteral("#,##0.00");

    tbConfiguracao = std::make_unique<TMyQuery>(owner, QStringLiteral("tbConfiguracao"), connection);
    tbConfiguracao->SQL.Add(QStringLiteral("SELECT * FROM configuracao"));
    tbConfiguracaoControle = tbConfiguracao->AddField<TIntegerField>(QStringLiteral("Controle"));
    tbConfiguracaoNome = tbConfiguracao->AddField<TStringField>(QStringLiteral("Nome"), 50);
}

// The parameters have no values yet: this first result is empty and is replaced before the report runs.
void TRptCobrancaGeral::FormCreate(TObject*) {
    CobrancaGeral->Open();
    tbConfiguracao->Open();
}
