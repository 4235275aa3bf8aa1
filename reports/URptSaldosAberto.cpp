/*
 * Builds the open-balances report. The constructor creates the balances query and the store query,
 * then the report bound to them, and hooks FormCreate, which opens only the store query.
 * SetDataSaldo gives a run its day before the balances query is opened.
 */
#include "reports/URptSaldosAberto.h"

#include "platform/sys/Regional.h"
#include "shell/UDm.h"

TRptSaldosAberto* RptSaldosAberto = nullptr;

TRptSaldosAberto::TRptSaldosAberto(TComponent* AOwner)
    : TForm(AOwner) {
    setObjectName(QStringLiteral("RptSaldosAberto"));
    Caption = QStringLiteral("Saldos em Aberto");
    // Queries before the report: CreateReport takes Saldos.get() and tbConfiguracao.get() for its
    // controls.
    CreateQueries();
    CreateReport();
    OnCreate = Bind(this, &TRptSaldosAberto::FormCreate);
}

TRptSaldosAberto::~TRptSaldosAberto() = default;

void TRptSaldosAberto::CreateQueries() {
    TMyConnection* connection = DM ? DM->MyConnection1.get() : nullptr;
    const QString owner = QStringLiteral("RptSaldosAberto");

    // One grouped pass over the customer's rows up to the day; a null amount counts as 0. The name is the
    // customer table's, or else the one on the customer's latest row. The age of the oldest open voucher
    // puts the balance into one of the summary's columns.
    Saldos = std::make_unique<TMyQuery>(owner, QStringLiteral("Saldos"), connection);
    // The inner query works per customer. abertos counts rows with baixado 'N' and a non-zero
    // credit; a row with a null credit does not count. maisantigo is the earliest date among those
    // rows, or NULL when there are none. ultimonome writes each row's date as eight digits in
    // front of its name, so MAX picks the latest row, and SUBSTRING from position 9 removes the
    // digits. HAVING drops balances that round to 0.00. Grouping cliente by code keeps a
    // duplicated code from doubling a line.
    for (const char* line : {
             "SELECT s.codigocliente, COALESCE(c.Nome, s.ultimonome) AS nome, s.abertos, s.maisantigo,",
             "  s.creditos, s.debitos, s.saldo,",
             "  IF(DATEDIFF(:DataSaldo, s.maisantigo) <= 30, s.saldo, 0) AS ate30,",
             "  IF(DATEDIFF(:DataSaldo, s.maisantigo) BETWEEN 31 AND 90, s.saldo, 0) AS ate90,",
             "  IF(DATEDIFF(:DataSaldo, s.maisantigo) BETWEEN 91 AND 180, s.saldo, 0) AS ate180,",
             "  IF(DATEDIFF(:DataSaldo, s.maisantigo) BETWEEN 181 AND 365, s.saldo, 0) AS ate365,",
             "  IF(DATEDIFF(:DataSaldo, s.maisantigo) > 365, s.saldo, 0) AS mais365,",
             "  IF(s.maisantigo IS NULL, s.saldo, 0) AS semaberto,",
             "  IF(s.saldo < 0, 1.0, 0.0) AS negativo, IF(s.saldo < 0, s.saldo, 0) AS saldonegativo",
             "FROM (SELECT codigocliente,",
             "    ROUND(SUM(IFNULL(credito, 0)), 2) AS creditos,",
             "    ROUND(SUM(IFNULL(debito, 0)), 2) AS debitos,",
             "    ROUND(SUM(IFNULL(credito, 0)) - SUM(IFNULL(debito, 0)), 2) AS saldo,",
             "    SUM(baixado = 'N' AND credito <> 0) AS abertos,",
             "    MIN(IF(baixado = 'N' AND credito <> 0, Data, NULL)) AS maisantigo,",
             "    SUBSTRING(MAX(CONCAT(DATE_FORMAT(Data, '%Y%m%d'), IFNULL(nomecliente, ''))), 9) AS "
             "ultimonome",
             "  FROM vales WHERE Data <= :DataSaldo",
             "  GROUP BY codigocliente",
             "  HAVING saldo <> 0) s",
             "LEFT JOIN (SELECT CodigoCliente, MIN(Nome) AS Nome FROM cliente GROUP BY CodigoCliente) c",
             "  ON c.CodigoCliente = s.codigocliente",
             "ORDER BY nome, s.codigocliente",
         })
        Saldos->SQL.Add(QString::fromUtf8(line));
    // Every line lands in exactly one age column. Data <= DataSaldo keeps the age at 0 or more, so
    // 30 days go to ate30, 31 to ate90, 365 to ate365 and 366 to mais365. A NULL maisantigo makes
    // every DATEDIFF test fail and leaves the balance to semaberto. negativo is 1.0 or 0.0, so
    // summing it counts the negative balances.
    Saldoscodigocliente = Saldos->AddField<TFloatField>(QStringLiteral("codigocliente"));
    Saldosnome = Saldos->AddField<TStringField>(QStringLiteral("nome"), 50);
    Saldosabertos = Saldos->AddField<TFloatField>(QStringLiteral("abertos"));
    Saldosmaisantigo = Saldos->AddField<TDateField>(QStringLiteral("maisantigo"));
    Saldoscreditos = Saldos->AddField<TFloatField>(QStringLiteral("creditos"));
    Saldosdebitos = Saldos->AddField<TFloatField>(QStringLiteral("debitos"));
    Saldossaldo = Saldos->AddField<TFloatField>(QStringLiteral("saldo"));
    Saldosate30 = Saldos->AddField<TFloatField>(QStringLiteral("ate30"));
    Saldosate90 = Saldos->AddField<TFloatField>(QStringLiteral("ate90"));
    Saldosate180 = Saldos->AddField<TFloatField>(QStringLiteral("ate180"));
    Saldosate365 = Saldos->AddField<TFloatField>(QStringLiteral("ate365"));
    Saldosmais365 = Saldos->AddField<TFloatField>(QStringLiteral("mais365"));
    Saldossemaberto = Saldos->AddField<TFloatField>(QStringLiteral("semaberto"));
    Saldosnegativo = Saldos->AddField<TFloatField>(QStringLiteral("negativo"));
    Saldossaldonegativo = Saldos->AddField<TFloatField>(QStringLiteral("saldonegativo"));
    for (TFloatField* amount : {Saldoscreditos, Saldosdebitos, Saldossaldo})
        amount->DisplayFormat = QStringLiteral("#,##0.00");

    tbConfiguracao = std::make_unique<TMyQuery>(owner, QStringLiteral("tbConfiguracao"), connection);
    tbConfiguracao->SQL.Add(QStringLiteral("SELECT * FROM configuracao"));
    tbConfiguracaoControle = tbConfiguracao->AddField<TIntegerField>(QStringLiteral("Controle"));
    tbConfiguracaoNome = tbConfiguracao->AddField<TStringField>(QStringLiteral("Nome"), 50);
}

// The balances wait for their day; only the store is read now.
void TRptSaldosAberto::FormCreate(TObject*) {
    tbConfiguracao->Open();
}

void TRptSaldosAberto::SetDataSaldo(TDateTime day) {
    // Closed first, so the next Open runs with the new day instead of keeping the last result.
    Saldos->Close();
    Saldos->ParamByName(QStringLiteral("DataSaldo"))->SetAsDate(day);
    // DateToStr writes the day in the regional short date format.
    QRLabel1->Caption = QStringLiteral("SALDOS DE VALES EM ABERTO EM ") + DateToStr(day);
}
