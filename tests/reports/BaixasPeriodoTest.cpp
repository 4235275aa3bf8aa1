// The settlements of a period checked against the cash book, reached from the menu: each settlement's
// check, the cash rows and marked vouchers that belong to no settlement, the totals per day and for the
// period, and the count of divergences, on the preview's pages and on the PDF saved from it.

#include "tests/reports/DetailLines.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/PdfText.h"

#include "reports/UOpBaixasPeriodo.h"
#include "reports/URptBaixasPeriodo.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds `vales` and `caixa` rows in the shapes the program writes, opens the report from the menu
// for a chosen period and hands back the preview's page model for the tests to read.
class BaixasPeriodoTest : public ReportsTest {
protected:
    // The defaults make a clean settlement at 10:00:00 by MARIA with both cash rows; clearing
    // `entrada` or `saida` leaves that cash row out, which is how the tests make each kind of
    // missing-cash line.
    struct Baixa {
        double cliente;
        double nota;
        QDate dia;
        double valor;
        const char* hora = "10:00:00";
        bool entrada = true;
        bool saida = true;
        const char* operador = "MARIA";
        // The cash rows' amount where it differs from the settlement's.
        std::optional<double> valorCaixa = std::nullopt;
    };

    // A settlement as the program writes it: the debit row of `vales` and, unless left out, its two
    // cash rows.
    void Settle(const Baixa& b) {
        // The same name text goes into `vales.nomecliente` here and into `caixa.Descricao` in
        // Cash, so a settlement and its cash rows carry one name; for cliente 1 it reads "CLIENTE
        // 1".
        const std::string nome = Text(QStringLiteral("CLIENTE %1").arg(b.cliente));
        // The debit row has `debito` and `valor` both set to the amount, `credito` NULL, `baixado`
        // 'S', and `data` and `datapago` both on the settlement's day; the time goes in as given,
        // quoted.
        db.exec("INSERT INTO vales (codigonota, codigocliente, nomecliente, data, datapago, credito, debito, "
                "valor, baixado, hora) VALUES (" +
                Number(b.nota) + ", " + Number(b.cliente) + ", " + nome + ", " + Day(b.dia) + ", " +
                Day(b.dia) + ", NULL, " + Number(b.valor) + ", " + Number(b.valor) + ", 'S', '" + b.hora +
                "')");
        // Entry and exit are separate rows, so each can be dropped on its own: AddShop drops only
        // the entry, only the exit, or both.
        if (b.entrada)
            Cash(b, "D.VALE TROCA ENTRADA");
        if (b.saida)
            Cash(b, "D.VALE TROCA SAIDA");
    }
    // Writes one cash row of the given kind. `CodigoNota` goes in as quoted text (10 becomes
    // '10'), while the customer code goes in as a number.
    void Cash(const Baixa& b, const char* especie) {
        // Cash rows normally carry the settlement's amount. For cliente 9, 9.99 against 9.98 means
        // no cash row matches, so the report lists the settlement as missing both rows and each
        // cash row as "Caixa sem baixa".
        const double valor = b.valorCaixa.value_or(b.valor);
        db.exec(
            "INSERT INTO caixa (CodigoNota, CodigoCliente, Descricao, Data, valor, Usuario, Hora, especie) "
            "VALUES ('" +
            QString::number(b.nota).toStdString() + "', " + Number(b.cliente) + ", " +
            Text(QStringLiteral("CLIENTE %1").arg(b.cliente)) + ", " + Day(b.dia) + ", " + Number(valor) +
            ", '" + b.operador + "', '" + b.hora + "', '" + especie + "')");
    }
    // A credit voucher marked settled on `pago`.
    void Marked(double cliente, double nota, QDate pago) {
        // The voucher has a credit of 40 and no debit or `valor`, is dated 2019-01-10 and is paid
        // on `pago`. The expected lines show it on the `pago` day at 40,00.
        db.exec(
            "INSERT INTO vales (codigonota, codigocliente, nomecliente, data, datapago, credito, baixado) "
            "VALUES (" +
            Number(nota) + ", " + Number(cliente) + ", 'MARCADO', '2019-01-10', " + Day(pago) + ", 40, 'S')");
    }

    // Returns an empty model when the count of previews is wrong. ADD_FAILURE does not stop the
    // test, so callers still assert on the page count or the number of lines.
    PageModel PrintPeriod(QDate from, QDate to) {
        // Only the previews this run opens are counted.
        previews.clear();
        OpenFromMenu<TOpBaixasPeriodo>(FrmVales->BaixasnoPeriodo1, [&](TOpBaixasPeriodo& d) {
            d.DTI->Date = DateTimeFromQDate(from);
            d.DTF->Date = DateTimeFromQDate(to);
            d.BitBtn1->Click();
        });
        if (previews.size() != 1) {
            ADD_FAILURE() << previews.size() << " previews";
            return {};
        }
        return previews.front();
    }

    // Every kind of line: a clean settlement, each missing cash row, two equal settlements with two pairs
    // and with one, a settlement of 0,00, a stray cash row, cash rows a cent off, a voucher marked and
    // never paid beside one marked on its settlement's day, and rows outside the period.
    void AddShop() {
        // The store name is what the report shows in QRDBText6.
        AddStore(QStringLiteral("LOJA CENTRO"));
        Settle({.cliente = 1, .nota = 10, .dia = QDate(2019, 3, 1), .valor = 10, .hora = "09:00:00"});
        // Customer 1's voucher is marked on the same day as customer 1's clean settlement, and no
        // line for voucher 11 appears in the expected report. Voucher 100 below has no settlement
        // on its day and is listed.
        Marked(1, 11, QDate(2019, 3, 1));
        // Only the exit row is written, so the operator shown, JOAO, comes from that cash row and
        // the check reads "Falta entrada no caixa".
        Settle({.cliente = 2,
                .nota = 20,
                .dia = QDate(2019, 3, 1),
                .valor = 25.5,
                .hora = "09:30:00",
                .entrada = false,
                .operador = "JOAO"});
        // 1234.56 checks the thousands separator ("1.234,56"). The day's total is 10 + 25.5 +
        // 1234.56 = 1.270,06.
        Settle({.cliente = 3,
                .nota = 30,
                .dia = QDate(2019, 3, 1),
                .valor = 1234.56,
                .hora = "10:00:00",
                .saida = false});
        // With no cash row at all, the operator column is empty and the check reads "Falta entrada
        // e saída no caixa".
        Settle({.cliente = 4,
                .nota = 40,
                .dia = QDate(2019, 3, 2),
                .valor = 5,
                .hora = "08:00:00",
                .entrada = false,
                .saida = false});
        // Two identical settlements, each with its own pair of cash rows, both come out OK: each
        // pair is used by one settlement only.
        Settle({.cliente = 5, .nota = 50, .dia = QDate(2019, 3, 2), .valor = 7, .hora = "11:00:00"});
        Settle({.cliente = 5, .nota = 50, .dia = QDate(2019, 3, 2), .valor = 7, .hora = "11:00:00"});
        // Here the two identical settlements share a single pair of cash rows: the first is OK and
        // the second lacks both. The 2 March total is 5 + 7 + 7 + 8 + 8 = 35,00.
        Settle({.cliente = 6, .nota = 60, .dia = QDate(2019, 3, 2), .valor = 8, .hora = "12:00:00"});
        Settle({.cliente = 6,
                .nota = 60,
                .dia = QDate(2019, 3, 2),
                .valor = 8,
                .hora = "12:00:00",
                .entrada = false,
                .saida = false});
        // A settlement of zero that has its cash rows is still OK and is counted as a settlement.
        Settle({.cliente = 7, .nota = 70, .dia = QDate(2019, 3, 3), .valor = 0, .hora = "13:00:00"});
        // An entry cash row with no `vales` row is listed as "Caixa sem baixa" at 12,00 but is
        // left out of the day's total.
        Cash({.cliente = 8, .nota = 80, .dia = QDate(2019, 3, 3), .valor = 12, .hora = "14:00:00"},
             "D.VALE TROCA ENTRADA");
        Settle({.cliente = 9,
                .nota = 90,
                .dia = QDate(2019, 3, 3),
                .valor = 9.99,
                .hora = "15:00:00",
                .valorCaixa = 9.98});
        // Customer 10 has no settlement on 3 March, so this voucher is listed, as the day's first
        // line with no time.
        Marked(10, 100, QDate(2019, 3, 3));
        // Outside the period, before and after.
        Settle({.cliente = 1, .nota = 12, .dia = QDate(2019, 2, 28), .valor = 3, .entrada = false});
        Settle({.cliente = 1, .nota = 13, .dia = QDate(2019, 4, 1), .valor = 3, .saida = false});
        // This voucher's payment day is after the period, and no line for it is expected.
        Marked(10, 101, QDate(2019, 4, 1));
    }
};

// Runs the whole shop over March and checks the headers, every detail line in order and the three
// summary totals.
TEST_F(BaixasPeriodoTest, ChecksEachSettlementAgainstItsCashRowsAndListsWhatBelongsToNone) {
    AddShop();
    const PageModel report = PrintPeriod(QDate(2019, 3, 1), QDate(2019, 3, 31));
    ASSERT_EQ(report.PageCount(), 1);
    const Page& page = report.pages[0];
    EXPECT_EQ(TextOf(page, "QRDBText6"), "LOJA CENTRO");
    EXPECT_EQ(TextOf(page, "QRLabel1"), "BAIXAS DE VALES NO PERÍODO: 01/03/2019 à 31/03/2019");
    for (const auto& [control, caption] :
         std::vector<std::pair<const char*, const char*>>{{"LabelData", "Data"},
                                                          {"LabelHora", "Hora"},
                                                          {"LabelNota", "Nº Vale"},
                                                          {"LabelCodigo", "Código"},
                                                          {"LabelNome", "Nome"},
                                                          {"LabelValor", "Valor"},
                                                          {"LabelOperador", "Operador"},
                                                          {"LabelConferencia", "Conferência"}})
        EXPECT_EQ(TextOf(page, control), QString::fromUtf8(caption)) << control;

    // Date | time | voucher | code | name | amount | operator | check.
    const std::vector<QStringList> expected = {
        {"01/03/2019", "09:00:00", "10", "1", "CLIENTE 1", "10,00", "MARIA", "OK"},
        {"01/03/2019", "09:30:00", "20", "2", "CLIENTE 2", "25,50", "JOAO", "Falta entrada no caixa"},
        {"01/03/2019", "10:00:00", "30", "3", "CLIENTE 3", "1.234,56", "MARIA", "Falta saída no caixa"},
        {"01/03/2019", "", "", "", "Total do dia", "1.270,06", "", ""},
        {"02/03/2019", "08:00:00", "40", "4", "CLIENTE 4", "5,00", "", "Falta entrada e saída no caixa"},
        {"02/03/2019", "11:00:00", "50", "5", "CLIENTE 5", "7,00", "MARIA", "OK"},
        {"02/03/2019", "11:00:00", "50", "5", "CLIENTE 5", "7,00", "MARIA", "OK"},
        {"02/03/2019", "12:00:00", "60", "6", "CLIENTE 6", "8,00", "MARIA", "OK"},
        {"02/03/2019", "12:00:00", "60", "6", "CLIENTE 6", "8,00", "", "Falta entrada e saída no caixa"},
        {"02/03/2019", "", "", "", "Total do dia", "35,00", "", ""},
        {"03/03/2019", "", "100", "10", "MARCADO", "40,00", "", "Vale marcado sem baixa"},
        {"03/03/2019", "13:00:00", "70", "7", "CLIENTE 7", "0,00", "MARIA", "OK"},
        {"03/03/2019", "14:00:00", "80", "8", "CLIENTE 8", "12,00", "MARIA", "Caixa sem baixa"},
        {"03/03/2019", "15:00:00", "90", "9", "CLIENTE 9", "9,99", "", "Falta entrada e saída no caixa"},
        {"03/03/2019", "15:00:00", "90", "9", "CLIENTE 9", "9,98", "MARIA", "Caixa sem baixa"},
        {"03/03/2019", "15:00:00", "90", "9", "CLIENTE 9", "9,98", "MARIA", "Caixa sem baixa"},
        {"03/03/2019", "", "", "", "Total do dia", "9,99", "", ""},
    };
    // DetailLines groups the controls named Text… by their top edge, so each element is one
    // printed line, day totals included.
    const std::vector<DetailLine> lines = DetailLines(report, QStringLiteral("Text"));
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DetailLine line = lines[i];
        const QStringList got = {line["TextData"],     line["TextHora"],       line["TextNota"],
                                 line["TextCodigo"],   line["TextNome"],       line["TextValor"],
                                 line["TextOperador"], line["TextConferencia"]};
        // The message gives the 1-based line to find a mismatch.
        EXPECT_EQ(got, expected[i]) << "line " << i + 1;
    }
    // There are ten settlements in the period: 10, 20, 30, 40, 50 twice, 60 twice, 70 and 90; the
    // stray cash row and the marked voucher are not counted.
    EXPECT_EQ(TextOf(page, "CountBaixas"), "10");
    // The sum of the day totals is 1.270,06 + 35,00 + 9,99 = 1.315,05, so marked vouchers and
    // stray cash rows stay out of the sum.
    EXPECT_EQ(TextOf(page, "SumValor"), "1.315,05");
    // Nine lines are not OK: 20, 30, 40, the second 60, 100, 80, 90 and both 9,98 cash rows.
    EXPECT_EQ(TextOf(page, "CountDivergencias"), "Divergências: 9");
}

TEST_F(BaixasPeriodoTest, APeriodOfOneDayTakesBothEndsAndAnEmptyOneGivesZeroTotals) {
    AddShop();
    // A one-day period covers 28 February on both ends: voucher 12's line plus that day's total
    // makes two lines.
    const PageModel day = PrintPeriod(QDate(2019, 2, 28), QDate(2019, 2, 28));
    const std::vector<DetailLine> lines = DetailLines(day, QStringLiteral("Text"));
    ASSERT_EQ(lines.size(), 2u);
    DetailLine first = lines[0];
    EXPECT_EQ(first["TextNota"], "12");
    EXPECT_EQ(first["TextConferencia"], "Falta entrada no caixa");

    // A start date after the end date matches nothing, yet the report still prints one page with
    // zero totals.
    const PageModel empty = PrintPeriod(QDate(2019, 3, 31), QDate(2019, 3, 4));
    ASSERT_EQ(empty.PageCount(), 1);
    EXPECT_TRUE(DetailLines(empty, QStringLiteral("Text")).empty());
    EXPECT_EQ(TextOf(empty.pages[0], "CountBaixas"), "0");
    EXPECT_EQ(TextOf(empty.pages[0], "SumValor"), "0,00");
    EXPECT_EQ(TextOf(empty.pages[0], "CountDivergencias"), "Divergências: 0");
}

// The time is stored in the operator's long time format: under en_US its text does not sort, the time does.
TEST_F(BaixasPeriodoTest, SettlementsOfADayAreInTheOrderOfTheirTimeWhateverItsFormat) {
    AddStore(QStringLiteral("LOJA CENTRO"));
    const QDate day(2019, 3, 1);
    Settle({.cliente = 1, .nota = 10, .dia = day, .valor = 1, .hora = "2:05:09 PM"});
    // Stored as written. Per the expected order, "12:30:00 A" counts as half past midnight and
    // "10:00:00 A" as morning.
    Settle({.cliente = 2, .nota = 20, .dia = day, .valor = 2, .hora = "10:00:00 A"}); // cut by caixa.Hora
    Settle({.cliente = 3, .nota = 30, .dia = day, .valor = 3, .hora = "9:00:00 AM"});
    Settle({.cliente = 4, .nota = 40, .dia = day, .valor = 4, .hora = "13:00:00"});
    Settle({.cliente = 5, .nota = 50, .dia = day, .valor = 5, .hora = "12:30:00 A"});
    Settle({.cliente = 6, .nota = 60, .dia = day, .valor = 6, .hora = "12:00:00"});
    QStringList order;
    for (DetailLine line : DetailLines(PrintPeriod(day, day), QStringLiteral("Text")))
        order << line["TextNota"];
    // As text, "10…" would sort before "2…" and "9…". The order seen here, 00:30, 9:00, 10:00,
    // 12:00, 13:00 and 14:05, follows the times.
    EXPECT_EQ(order, (QStringList{"50", "30", "20", "60", "40", "10", ""})); // the day's total last
}

TEST_F(BaixasPeriodoTest, ThePdfSavedFromThePreviewHoldsTheCheckAndTheDivergences) {
    AddShop();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("baixas.pdf"));
    // While this hook is in place, the save dialog returns `path` instead of asking.
    const ReportHooks::ScopedSaveFileHook save([&](QWidget*, const QString&) { return path; });
    previews.clear();
    OpenFromMenu<TOpBaixasPeriodo>(
        FrmVales->BaixasnoPeriodo1,
        [](TOpBaixasPeriodo& d) {
            d.DTI->Date = EncodeDate(2019, 3, 1);
            d.DTF->Date = EncodeDate(2019, 3, 31);
            d.BitBtn1->Click();
        },
        [](ReportPreviewWindow& window) { EXPECT_TRUE(window.SaveAsPdf()); });
    const std::vector<PdfPage> pdf = ReadPdfWords(path);
    ASSERT_EQ(pdf.size(), 1u);
    // A4 in millimetres, to within half a millimetre.
    EXPECT_NEAR(pdf[0].size.width(), 210, 0.5);
    EXPECT_NEAR(pdf[0].size.height(), 297, 0.5);
    EXPECT_EQ(pdf[0].LineFrom(QStringLiteral("BAIXAS")),
              "BAIXAS DE VALES NO PERÍODO: 01/03/2019 à 31/03/2019");
    EXPECT_EQ(pdf[0].LineFrom(QStringLiteral("Divergências:")), "Divergências: 9");
    EXPECT_EQ(pdf[0].FindAll(QStringLiteral("sem")).size(), 4u) << "three cash rows and one voucher";
    // LineFrom reads from the given word to the end of its line, so the marked-voucher check shows
    // as "marcado sem baixa".
    EXPECT_EQ(pdf[0].LineFrom(QStringLiteral("marcado")), "marcado sem baixa");
    const PdfWord* line = pdf[0].Find(QStringLiteral("1.234,56"));
    const PdfWord* total = pdf[0].Find(QStringLiteral("1.315,05"));
    ASSERT_TRUE(line && total);
    // A detail amount and the period total share a right edge to within 0.3, so the amount column
    // is right-aligned down to the summary.
    EXPECT_NEAR(line->box.right(), total->box.right(), 0.3);
}

// Each way of leaving must give mrCancel, no preview, a freed dialog and no report form.
TEST_F(BaixasPeriodoTest, TheDialogOpensOnTodayAndCancelEscOrTheCloseBoxPrintNothing) {
    struct Case {
        const char* name;
        std::function<void(TOpBaixasPeriodo&)> close;
    };
    for (const Case& c : std::vector<Case>{
             {"Cancel", [](TOpBaixasPeriodo& d) { QTest::mouseClick(d.BitBtn2, Qt::LeftButton); }},
             {"Esc", [](TOpBaixasPeriodo& d) { QTest::keyClick(d.DTI, Qt::Key_Escape); }},
             {"close box", [](TOpBaixasPeriodo& d) { d.close(); }}}) {
        SCOPED_TRACE(c.name);
        previews.clear();
        QPointer<TOpBaixasPeriodo> dialog;
        OpenFromMenu<TOpBaixasPeriodo>(FrmVales->BaixasnoPeriodo1, [&](TOpBaixasPeriodo& d) {
            dialog = &d;
            EXPECT_EQ(d.Caption(), "Opção de Relatorio de Baixas no Periodo");
            // Both dates start on today's date.
            EXPECT_EQ(d.DTI->Date(), Date());
            EXPECT_EQ(d.DTF->Date(), Date());
            EXPECT_EQ(d.BitBtn1->Caption(), "&Imprime");
            c.close(d);
            EXPECT_EQ(d.ModalResult(), mrCancel);
        });
        EXPECT_TRUE(previews.empty());
        // QPointer turns null once the dialog is deleted.
        EXPECT_TRUE(dialog.isNull()) << "the dialog is freed";
        EXPECT_EQ(RptBaixasPeriodo, nullptr);
    }
}

// Return in the end date triggers the default print button with both dates on today.
TEST_F(BaixasPeriodoTest, EnterPrintsTodaysSettlements) {
    AddStore(QStringLiteral("LOJA CENTRO"));
    const QDate today = QDate::currentDate();
    Settle({.cliente = 1, .nota = 10, .dia = today, .valor = 10});
    Settle({.cliente = 1, .nota = 11, .dia = today.addDays(-1), .valor = 20});
    previews.clear();
    OpenFromMenu<TOpBaixasPeriodo>(FrmVales->BaixasnoPeriodo1,
                                   [](TOpBaixasPeriodo& d) { QTest::keyClick(d.DTF, Qt::Key_Return); });
    ASSERT_EQ(previews.size(), 1u);
    const std::vector<DetailLine> lines = DetailLines(previews[0], QStringLiteral("Text"));
    // Yesterday's settlement is left out, so the lines are today's settlement and the day total.
    ASSERT_EQ(lines.size(), 2u);
    DetailLine first = lines[0];
    EXPECT_EQ(first["TextNota"], "10");
    EXPECT_EQ(first["TextConferencia"], "OK");
    // The dialog's global is cleared after the run.
    EXPECT_EQ(OpBaixasPeriodo, nullptr);
}

TEST_F(BaixasPeriodoTest, OnAShopsOwnTablesTheCheckIsTheSame) {
    for (const char* table : {"vales", "caixa"})
        db.exec(std::string("DROP TABLE ") + table);
    // MyISAM, other column orders, extra columns, exact decimal money, other keys.
    db.exec(
        "CREATE TABLE vales (hora VARCHAR(15) NULL, debito DECIMAL(12,2) NULL, Extra INT NULL, "
        "baixado CHAR(1) NULL, datapago DATE NULL, NomeCliente VARCHAR(50) NULL, valor DECIMAL(12,2) NULL, "
        "Data DATE NULL, credito DECIMAL(12,2) NULL, codigocliente DOUBLE NULL, codigonota DOUBLE NULL, "
        "controle INT NOT NULL AUTO_INCREMENT, KEY (controle), KEY vales_cliente (codigocliente, Data)) "
        "ENGINE=MyISAM DEFAULT CHARSET=latin1");
    // `Hora` holds at most 10 characters here, and `CodigoNota` is text.
    db.exec("CREATE TABLE caixa (especie VARCHAR(25) NULL, Hora VARCHAR(10) NULL, Usuario VARCHAR(50) NULL, "
            "valor DECIMAL(12,2) NULL, Data DATE NULL, Descricao VARCHAR(50) NULL, Turno CHAR(1) NULL, "
            "CodigoCliente DOUBLE NULL, CodigoNota VARCHAR(10) NULL, Controle INT NOT NULL AUTO_INCREMENT "
            "PRIMARY KEY) ENGINE=MyISAM DEFAULT CHARSET=latin1");
    AddStore(QStringLiteral("LOJA DO BAIRRO"));
    // The same voucher is settled twice on one day, with two entry rows and one exit row. The
    // expected lines show the first as OK and the second as lacking its exit row.
    Settle({.cliente = 1, .nota = 10, .dia = QDate(2019, 3, 1), .valor = 10.1});
    Settle({.cliente = 1, .nota = 10, .dia = QDate(2019, 3, 1), .valor = 10.1, .saida = false});
    // A stray exit row on 2 March. That day has no settlements and, per the expected lines, no day
    // total.
    Cash({.cliente = 2, .nota = 20, .dia = QDate(2019, 3, 2), .valor = 3}, "D.VALE TROCA SAIDA");
    Marked(3, 30, QDate(2019, 3, 2));

    const PageModel report = PrintPeriod(QDate(2019, 3, 1), QDate(2019, 3, 31));
    const std::vector<DetailLine> lines = DetailLines(report, QStringLiteral("Text"));
    QStringList checks;
    for (DetailLine line : lines)
        checks << line["TextNota"] + u' ' + line["TextValor"] + u' ' + line["TextConferencia"];
    // The third entry is the 1 March total (10,10 + 10,10), with an empty voucher and check; the 2
    // March marked voucher is listed before the stray cash row.
    EXPECT_EQ(checks, QStringList({"10 10,10 OK", "10 10,10 Falta saída no caixa", " 20,20 ",
                                   "30 40,00 Vale marcado sem baixa", "20 3,00 Caixa sem baixa"}));
    ASSERT_EQ(report.PageCount(), 1);
    EXPECT_EQ(TextOf(report.pages[0], "SumValor"), "20,20");
    EXPECT_EQ(TextOf(report.pages[0], "CountDivergencias"), "Divergências: 3");
}

} // namespace
