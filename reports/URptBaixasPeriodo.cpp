#include "reports/URptBaixasPeriodo.h"

#include "platform/sys/Regional.h"
#include "shell/UDm.h"

TRptBaixasPeriodo* RptBaixasPeriodo = nullptr;

TRptBaixasPeriodo::TRptBaixasPeriodo(TComponent* AOwner)
    : TForm(AOwner) {
    setObjectName(QStringLiteral("RptBaixasPeriodo"));
    Caption = QStringLiteral("Baixas no Periodo");
    CreateQueries();
    CreateReport();
    OnCreate = Bind(this, &TRptBaixasPeriodo::FormCreate);
}

TRptBaixasPeriodo::~TRptBaixasPeriodo() = default;

void TRptBaixasPeriodo::CreateQueries() {
    TMyConnection* connection = DM ? DM->MyConnection1.get() : nullptr;
    const QString owner = QStringLiteral("RptBaixasPeriodo");

    // The settlements (V), their cash rows (E, S) and the vouchers marked settled (M) of the period in one
    // list. Rows of the same customer, voucher, day and cents are numbered within their kind, so the n-th
    // settlement of such a key owns the n-th entry and the n-th exit: two equal settlements need two pairs.
    // A cash row numbered past the key's settlements is a stray; a marked voucher is one where its
    // customer has no settlement that day. Every comparison is a window over a sorted partition.
    Baixas = std::make_unique<TMyQuery>(owner, QStringLiteral("Baixas"), connection);
    for (const char* line : {
             "WITH m AS (",
             "  SELECT 'V' AS k, codigocliente AS cli, codigonota AS nota, Data AS dia,",
             "    ROUND(debito * 100) AS cents, hora, nomecliente AS nome, debito AS valor,",
             "    CAST(NULL AS CHAR(50)) AS usuario, controle AS ordem",
             "  FROM vales",
             "  WHERE debito IS NOT NULL AND (credito IS NULL OR credito = 0) AND Data BETWEEN :DataI AND "
             ":DataF",
             "  UNION ALL",
             "  SELECT IF(especie = 'D.VALE TROCA ENTRADA', 'E', 'S'), CodigoCliente, CodigoNota + 0, Data,",
             "    ROUND(valor * 100), Hora, Descricao, valor, Usuario, Controle",
             "  FROM caixa",
             "  WHERE especie IN ('D.VALE TROCA ENTRADA', 'D.VALE TROCA SAIDA') AND Data BETWEEN :DataI AND "
             ":DataF",
             "  UNION ALL",
             "  SELECT 'M', codigocliente, codigonota, datapago, NULL, hora, nomecliente, credito, NULL, "
             "controle",
             "  FROM vales",
             "  WHERE baixado = 'S' AND credito <> 0 AND datapago BETWEEN :DataI AND :DataF),",
             // The time as a number: the settlement writes it in the operator's long time format, whose
             // text does not sort ("2:05:09 PM" before "9:00:00 AM"); a 12-hour time's marker may be cut
             // to its first letter by a narrow column.
             "t AS (",
             "  SELECT m.*, IF(hora LIKE '% A%' OR hora LIKE '% P%',",
             "    TIME_TO_SEC(STR_TO_DATE(SUBSTRING_INDEX(hora, ' ', 1), '%H:%i:%s')) MOD 43200 +",
             "      IF(hora LIKE '% P%', 43200, 0),",
             "    TIME_TO_SEC(STR_TO_DATE(hora, '%H:%i:%s'))) AS momento",
             "  FROM m),",
             "n AS (",
             "  SELECT t.*,",
             "    ROW_NUMBER() OVER (PARTITION BY k, cli, nota, dia, cents ORDER BY momento, hora, ordem) AS "
             "rn,",
             "    SUM(k = 'V') OVER (PARTITION BY cli, nota, dia, cents) AS nv,",
             "    SUM(k = 'E') OVER (PARTITION BY cli, nota, dia, cents) AS ne,",
             "    SUM(k = 'S') OVER (PARTITION BY cli, nota, dia, cents) AS ns,",
             "    SUM(k = 'V') OVER (PARTITION BY cli, dia) AS vdia",
             "  FROM t),",
             "p AS (",
             "  SELECT n.*, MAX(usuario) OVER (PARTITION BY cli, nota, dia, cents, rn) AS operador FROM n)",
             "SELECT dia AS data, hora, nota AS codigonota, cli AS codigocliente, nome, valor,",
             "  IF(k = 'M', NULL, operador) AS usuario,",
             "  CASE WHEN k = 'V' AND ne >= rn AND ns >= rn THEN 'OK'",
             "    WHEN k = 'V' AND ns >= rn THEN 'Falta entrada no caixa'",
             "    WHEN k = 'V' AND ne >= rn THEN 'Falta saída no caixa'",
             "    WHEN k = 'V' THEN 'Falta entrada e saída no caixa'",
             "    WHEN k = 'M' THEN 'Vale marcado sem baixa'",
             "    ELSE 'Caixa sem baixa' END AS conferencia,",
             "  0.0 AS linha, IF(k = 'V', valor, 0) AS valorbaixa, IF(k = 'V', 1.0, 0.0) AS baixa,",
             "  IF(k = 'V' AND ne >= rn AND ns >= rn, 0.0, 1.0) AS divergencia, ordem, momento",
             "FROM p",
             "WHERE k = 'V' OR (k IN ('E', 'S') AND rn > nv) OR (k = 'M' AND vdia = 0)",
             "UNION ALL",
             "SELECT Data, NULL, NULL, NULL, 'Total do dia', SUM(debito), NULL, NULL, 1.0, 0, 0.0, 0.0, "
             "NULL, "
             "NULL",
             "FROM vales",
             "WHERE debito IS NOT NULL AND (credito IS NULL OR credito = 0) AND Data BETWEEN :DataI AND "
             ":DataF",
             "GROUP BY Data",
             "ORDER BY data, linha, momento, hora, ordem",
         })
        Baixas->SQL.Add(QString::fromUtf8(line));
    Baixasdata = Baixas->AddField<TDateField>(QStringLiteral("data"));
    Baixashora = Baixas->AddField<TStringField>(QStringLiteral("hora"), 15);
    Baixascodigonota = Baixas->AddField<TFloatField>(QStringLiteral("codigonota"));
    Baixascodigocliente = Baixas->AddField<TFloatField>(QStringLiteral("codigocliente"));
    Baixasnome = Baixas->AddField<TStringField>(QStringLiteral("nome"), 50);
    Baixasvalor = Baixas->AddField<TFloatField>(QStringLiteral("valor"));
    Baixasusuario = Baixas->AddField<TStringField>(QStringLiteral("usuario"), 50);
    Baixasconferencia = Baixas->AddField<TStringField>(QStringLiteral("conferencia"), 40);
    Baixaslinha = Baixas->AddField<TFloatField>(QStringLiteral("linha"));
    Baixasvalorbaixa = Baixas->AddField<TFloatField>(QStringLiteral("valorbaixa"));
    Baixasbaixa = Baixas->AddField<TFloatField>(QStringLiteral("baixa"));
    Baixasdivergencia = Baixas->AddField<TFloatField>(QStringLiteral("divergencia"));
    Baixasvalor->DisplayFormat = QStringLiteral("#,##0.00");

    tbConfiguracao = std::make_unique<TMyQuery>(owner, QStringLiteral("tbConfiguracao"), connection);
    tbConfiguracao->SQL.Add(QStringLiteral("SELECT * FROM configuracao"));
    tbConfiguracaoControle = tbConfiguracao->AddField<TIntegerField>(QStringLiteral("Controle"));
    tbConfiguracaoNome = tbConfiguracao->AddField<TStringField>(QStringLiteral("Nome"), 50);
}

// The lines wait for their period; only the store is read now.
void TRptBaixasPeriodo::FormCreate(TObject*) {
    tbConfiguracao->Open();
}

void TRptBaixasPeriodo::SetPeriodo(TDateTime first, TDateTime last) {
    Baixas->Close();
    Baixas->ParamByName(QStringLiteral("DataI"))->SetAsDate(first);
    Baixas->ParamByName(QStringLiteral("DataF"))->SetAsDate(last);
    QRLabel1->Caption = QStringLiteral("BAIXAS DE VALES NO PERÍODO: ") + DateToStr(first) +
                        QStringLiteral(" à ") + DateToStr(last);
}
