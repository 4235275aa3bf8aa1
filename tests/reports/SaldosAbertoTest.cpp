// The open balances on a date, reached from the menu: which customers are listed, with what, in which
// order, the totals and the balance by age, on the preview's pages and on the PDF saved from it.

#include "tests/reports/DetailLines.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/PdfText.h"

#include "reports/UOpSaldosAberto.h"
#include "reports/URptSaldosAberto.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The day the balances are taken on in these tests.
const QDate kDia(2019, 6, 30);

// Fixture for the open-balances report. Row seeds `vales` rows, PrintOn drives the dialog from the
// FrmVales menu, and the tests check the captured preview pages. gtest builds a fresh fixture
// object for each test, so the voucher counter nota_ starts again in each one.
class SaldosAbertoTest : public ReportsTest {
protected:
    // One `vales` row: `baixado` "N" or "S"; an empty optional is NULL.
    void Row(double cliente, const QString& nome, QDate data, std::optional<double> credito,
             std::optional<double> debito, const char* baixado = "N") {
        // The pre-increment numbers the vouchers 1, 2, 3… in call order. Rows inserted by hand in
        // this file use 2–3, 100–159 and 900–901, which stay clear of the numbers Row has already
        // used in the same test.
        db.exec("INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, debito, baixado) "
                "VALUES (" +
                std::to_string(++nota_) + ", " + Number(cliente) + ", " + Text(nome) + ", " + Day(data) +
                ", " + Number(credito) + ", " + Number(debito) + ", '" + baixado + "')");
    }
    // An open voucher of `amount` issued `age` days before the day of the balances.
    void OpenVoucher(double cliente, const QString& nome, int age, double amount) {
        // Age counts back from kDia, so age 0 dates the voucher on the day of the balances and age
        // 31 gives 30/05/2019.
        Row(cliente, nome, kDia.addDays(-age), amount, std::nullopt);
    }

    // Clears the captured previews first, so the one-preview check only sees this print. On any
    // other count it records a failure and returns an empty PageModel, so later assertions fail
    // rather than read some other report.
    PageModel PrintOn(QDate day) {
        previews.clear();
        OpenFromMenu<TOpSaldosAberto>(FrmVales->SaldosemAberto1, [&](TOpSaldosAberto& d) {
            d.DTSaldo->Date = DateTimeFromQDate(day);
            d.BitBtn1->Click();
        });
        // Zero previews means the dialog printed nothing; two or more means an earlier preview was
        // not cleared.
        if (previews.size() != 1) {
            ADD_FAILURE() << previews.size() << " previews";
            return {};
        }
        return previews.front();
    }

    // The shop of the edge cases: one customer per age bucket edge, null amounts, rows after the day, a
    // customer known only by its vouchers, balances of zero and a negative one.
    void AddShop() {
        // The shop name is what the heading shows in QRDBText6.
        AddStore(QStringLiteral("LOJA CENTRO"));
        AddCliente(1, QStringLiteral("ANA"));
        // Rows after the day are left out; null amounts count as 0; a settled credit still counts.
        Row(1, QStringLiteral("ANA ANTIGA"), kDia, 100, std::nullopt);
        // The row named ANA ANTIGA above is listed as ANA, because customer 1 is in `cliente`.
        // This row is dated the day after kDia, so its credit of 50 stays out of ANA's 105,00.
        Row(1, QStringLiteral("ANA"), kDia.addDays(1), 50, std::nullopt);
        // An open debit-only row counts in ANA's debits (30,00). Per the expected line it is not
        // an open voucher, so ANA shows one open voucher, dated 30/06/2019.
        Row(1, QStringLiteral("ANA"), kDia.addDays(-29), std::nullopt, 30);
        // Both amounts are NULL: it adds 0 to each column and is not counted as an open voucher
        // either.
        Row(1, QStringLiteral("ANA"), kDia.addDays(-10), std::nullopt, std::nullopt);
        // Settled 400 days ago, its 5 still joins the credits (100 + 5 = 105,00). It is the only
        // row left when the balance is taken 367 days earlier.
        Row(1, QStringLiteral("ANA"), kDia.addDays(-400), 5, std::nullopt, "S");
        // Not in `cliente`: the name on its latest row up to the day.
        Row(2, QStringLiteral("BETO VELHO"), kDia.addDays(-200), std::nullopt, std::nullopt);
        // BETO NOVO, 30 days old, is the latest row up to kDia, so it names customer 2 and falls
        // in "Até 30 dias". BETO DEPOIS is later, but after the day, and its debit of 1 is left
        // out too.
        OpenVoucher(2, QStringLiteral("BETO NOVO"), 30, 20);
        Row(2, QStringLiteral("BETO DEPOIS"), kDia.addDays(3), std::nullopt, 1);
        // Pairs of customer code and age in days on each side of the bucket edges 30/31, 90/91,
        // 180/181 and 365/366. Each voucher's amount equals its code, so a bucket total tells
        // which customers fell in it: for example 3 + 4 = 7,00 in "31 a 90 dias".
        const std::pair<int, int> edges[] = {{3, 31},  {4, 90},  {5, 91}, {6, 180},
                                             {7, 181}, {8, 365}, {9, 366}};
        for (const auto& [cliente, age] : edges) {
            // Zero-padded to two digits, so CLIENTE 03…09 sort by name before CLIENTE 10.
            AddCliente(cliente, QStringLiteral("CLIENTE %1").arg(cliente, 2, 10, QLatin1Char('0')));
            OpenVoucher(cliente, QStringLiteral("X"), age, cliente);
        }
        // Settled vouchers only: the balance goes to "Sem vale em aberto"; two customers of one name come
        // in code order.
        AddCliente(11, QStringLiteral("CLIENTE 10"));
        // Added after code 11 under the same name, so listing 10 before 11 follows the code, not
        // the insertion order.
        AddCliente(10, QStringLiteral("CLIENTE 10"));
        Row(10, QStringLiteral("X"), kDia.addDays(-5), 10, std::nullopt, "S");
        Row(11, QStringLiteral("X"), kDia.addDays(-5), 5, std::nullopt, "S");
        // An open debit of 12 against a settled credit of 5 gives -7,00, the only negative
        // balance. With no open voucher it falls in "Sem vale em aberto" together with customer
        // 10: 10 - 7 = 3,00.
        Row(11, QStringLiteral("X"), kDia.addDays(-4), std::nullopt, 12);
        // Balances of 0,00: not listed, an open voucher notwithstanding, nor one that rounds to 0,00.
        AddCliente(12, QStringLiteral("ZERO"));
        // An open credit of 10, three days old, is cancelled by a debit of 10 on the day. The
        // balance is 0, so ZERO is not listed and its amounts reach none of the totals.
        OpenVoucher(12, QStringLiteral("ZERO"), 3, 10);
        Row(12, QStringLiteral("ZERO"), kDia, std::nullopt, 10);
        AddCliente(13, QStringLiteral("QUASE ZERO"));
        // Hand-picked voucher numbers 900 and 901 stay clear of Row's counter. The credit of
        // 10.004 less the debit of 10 leaves 0.004, which shows as 0,00, so QUASE ZERO is left out
        // as well.
        db.exec("INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, debito, baixado) "
                "VALUES (900, 13, 'QUASE ZERO', '2019-06-27', 10.004, NULL, 'N'), "
                "(901, 13, 'QUASE ZERO', '2019-06-30', NULL, 10, 'S')");
    }

private:
    // The last voucher number Row handed out; starting at 0 gives the first row number 1.
    int nota_ = 0;
};

TEST_F(SaldosAbertoTest, ListsEveryBalanceNotZeroOnTheDayWithItsVouchersAndTotalsByAge) {
    AddShop();
    const PageModel report = PrintOn(kDia);
    ASSERT_EQ(report.PageCount(), 1);
    const Page& page = report.pages[0];
    EXPECT_EQ(TextOf(page, "QRDBText6"), "LOJA CENTRO");
    EXPECT_EQ(TextOf(page, "QRLabel1"), "SALDOS DE VALES EM ABERTO EM 30/06/2019");
    EXPECT_EQ(TextOf(page, "QRSysData3"), "Página: 1");
    // Column captions of the heading band, compared as UTF-8 because of the accents.
    for (const auto& [control, caption] :
         std::vector<std::pair<const char*, const char*>>{{"LabelCodigo", "Código"},
                                                          {"LabelNome", "Nome"},
                                                          {"LabelAbertos", "Vales em aberto"},
                                                          {"LabelMaisAntigo", "Mais antigo"},
                                                          {"LabelCreditos", "Créditos"},
                                                          {"LabelDebitos", "Débitos"},
                                                          {"LabelSaldo", "Saldo"}})
        EXPECT_EQ(TextOf(page, control), QString::fromUtf8(caption)) << control;

    // Code | name | open vouchers | oldest | credits | debits | balance.
    const std::vector<QStringList> expected = {
        {"1", "ANA", "1", "30/06/2019", "105,00", "30,00", "75,00"},
        {"2", "BETO NOVO", "1", "31/05/2019", "20,00", "0,00", "20,00"},
        {"3", "CLIENTE 03", "1", "30/05/2019", "3,00", "0,00", "3,00"},
        {"4", "CLIENTE 04", "1", "01/04/2019", "4,00", "0,00", "4,00"},
        {"5", "CLIENTE 05", "1", "31/03/2019", "5,00", "0,00", "5,00"},
        {"6", "CLIENTE 06", "1", "01/01/2019", "6,00", "0,00", "6,00"},
        {"7", "CLIENTE 07", "1", "31/12/2018", "7,00", "0,00", "7,00"},
        {"8", "CLIENTE 08", "1", "30/06/2018", "8,00", "0,00", "8,00"},
        {"9", "CLIENTE 09", "1", "29/06/2018", "9,00", "0,00", "9,00"},
        {"10", "CLIENTE 10", "0", "", "10,00", "0,00", "10,00"},
        {"11", "CLIENTE 10", "0", "", "5,00", "12,00", "-7,00"},
    };
    // One entry per listed customer in print order: sorted by name (ANA, BETO NOVO, CLIENTE 03…)
    // and, within one name, by code.
    const std::vector<DetailLine> lines = DetailLines(report, QStringLiteral("Text"));
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DetailLine line = lines[i];
        const QStringList got = {line["TextCodigo"],     line["TextNome"],     line["TextAbertos"],
                                 line["TextMaisAntigo"], line["TextCreditos"], line["TextDebitos"],
                                 line["TextSaldo"]};
        EXPECT_EQ(got, expected[i]) << "line " << i + 1;
    }

    // The 11 listed customers; ZERO and QUASE ZERO are not counted.
    EXPECT_EQ(TextOf(page, "QRSysData1"), "Quantidade de Clientes => 11");
    // Totals cover the listed lines only. Credits: 105 + 20 + (3 through 9 = 42) + 10 + 5 =
    // 182,00. Debits: 30 + 12 = 42,00. Balance: 182 - 42 = 140,00. ZERO's 10 and 10 appear in
    // neither.
    EXPECT_EQ(TextOf(page, "SumCreditos"), "182,00");
    EXPECT_EQ(TextOf(page, "SumDebitos"), "42,00");
    EXPECT_EQ(TextOf(page, "SumSaldo"), "140,00");
    // Each balance goes to the bucket of its customer's oldest open voucher. Up to 30 days holds
    // ANA 75 + BETO 20 = 95,00; 91 to 180 holds 5 + 6; 181 to 365 holds 7 + 8; over 365 holds 9;
    // customers with no open voucher give 10 - 7.
    for (const auto& [label, sum, caption, amount] :
         std::vector<std::tuple<const char*, const char*, const char*, const char*>>{
             {"LabelAte30", "SumAte30", "Até 30 dias", "95,00"},
             {"LabelAte90", "SumAte90", "31 a 90 dias", "7,00"},
             {"LabelAte180", "SumAte180", "91 a 180 dias", "11,00"},
             {"LabelAte365", "SumAte365", "181 a 365 dias", "15,00"},
             {"LabelMais365", "SumMais365", "Mais de 365 dias", "9,00"},
             {"LabelSemAberto", "SumSemAberto", "Sem vale em aberto", "3,00"}}) {
        EXPECT_EQ(TextOf(page, label), QString::fromUtf8(caption));
        EXPECT_EQ(TextOf(page, sum), amount) << caption;
    }
    EXPECT_EQ(TextOf(page, "LabelNegativos"), "Saldos negativos");
    // Only customer 11's -7,00 is below zero.
    EXPECT_EQ(TextOf(page, "CountNegativos"), "1");
    EXPECT_EQ(TextOf(page, "SumNegativos"), "-7,00");
}

TEST_F(SaldosAbertoTest, AnEarlierDayLeavesOutTheRowsAfterIt) {
    AddShop();
    // A day before every row but the oldest: only ANA's settled credit of 400 days ago remains.
    const PageModel report = PrintOn(kDia.addDays(-367));
    // The day is 28/06/2018. CLIENTE 09's voucher of 29/06/2018 falls one day after it, and ANA's
    // settled 5 is both her balance and, with no open voucher, the whole "Sem vale em aberto"
    // total.
    const std::vector<DetailLine> lines = DetailLines(report, QStringLiteral("Text"));
    ASSERT_EQ(lines.size(), 1u);
    DetailLine ana = lines[0];
    EXPECT_EQ(ana["TextNome"], "ANA");
    EXPECT_EQ(ana["TextAbertos"], "0");
    EXPECT_EQ(ana["TextSaldo"], "5,00");
    ASSERT_EQ(report.PageCount(), 1);
    EXPECT_EQ(TextOf(report.pages[0], "SumSemAberto"), "5,00");
    EXPECT_EQ(TextOf(report.pages[0], "SumAte30"), "0,00");
}

TEST_F(SaldosAbertoTest, WithNothingOwedOnePageShowsTheHeadingsAndZeroTotals) {
    AddStore(QStringLiteral("LOJA CENTRO"));
    // Only the shop exists, with no customer or voucher; the report still prints one page with its
    // headings.
    const PageModel report = PrintOn(kDia);
    ASSERT_EQ(report.PageCount(), 1);
    const Page& page = report.pages[0];
    EXPECT_TRUE(DetailLines(report, QStringLiteral("Text")).empty());
    EXPECT_EQ(TextOf(page, "QRSysData1"), "Quantidade de Clientes => 0");
    EXPECT_EQ(TextOf(page, "SumSaldo"), "0,00");
    EXPECT_EQ(TextOf(page, "CountNegativos"), "0");
}

TEST_F(SaldosAbertoTest, ThePdfSavedFromThePreviewHoldsTheReportOnA4) {
    AddShop();
    // Enough customers for a second page.
    std::string values;
    // Customers 100 to 159, each with an open credit of 1 dated 01/06/2019 and a voucher number
    // equal to its code; the first tuple gets no leading comma. That makes 11 + 60 = 71 customers
    // and a balance total of 140 + 60 = 200,00.
    for (int i = 100; i < 160; ++i)
        values += (i > 100 ? ", (" : "(") + std::to_string(i) + ", " + std::to_string(i) +
                  ", 'MUITOS', '2019-06-01', 1, 'N')";
    db.exec("INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, baixado) VALUES " +
            values);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("saldos.pdf"));
    // The hook answers the save dialog with `path`. QTemporaryDir deletes the folder and the PDF
    // when `folder` goes out of scope.
    const ReportHooks::ScopedSaveFileHook save([&](QWidget*, const QString&) { return path; });
    previews.clear();
    // The third callback runs on the preview window and saves it as PDF through the hook above.
    OpenFromMenu<TOpSaldosAberto>(
        FrmVales->SaldosemAberto1,
        [](TOpSaldosAberto& d) {
            d.DTSaldo->Date = DateTimeFromQDate(kDia);
            d.BitBtn1->Click();
        },
        [](ReportPreviewWindow& window) { EXPECT_TRUE(window.SaveAsPdf()); });

    const std::vector<PdfPage> pdf = ReadPdfWords(path);
    // The sixty extra lines push the listing onto a second page.
    ASSERT_EQ(pdf.size(), 2u);
    for (std::size_t p = 0; p < pdf.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        // 210 by 297 millimetres is A4, allowed half a unit either way.
        EXPECT_NEAR(pdf[p].size.width(), 210, 0.5);
        EXPECT_NEAR(pdf[p].size.height(), 297, 0.5);
        EXPECT_EQ(pdf[p].LineFrom(QStringLiteral("SALDOS")), "SALDOS DE VALES EM ABERTO EM 30/06/2019");
        EXPECT_EQ(pdf[p].LineFrom(QStringLiteral("Página:")), "Página: " + QString::number(p + 1));
        EXPECT_EQ(pdf[p].LineFrom(QStringLiteral("Vales")), "Vales em aberto");
        // The customer count, and the summary block with it, prints only on the last page.
        EXPECT_EQ(pdf[p].FindAll(QStringLiteral("Quantidade")).size(), p == 1 ? 1u : 0u);
    }
    EXPECT_EQ(pdf[1].LineFrom(QStringLiteral("Quantidade")), "Quantidade de Clientes => 71");
    EXPECT_EQ(pdf[1].LineFrom(QStringLiteral("Até")), "Até 30 dias");
    EXPECT_EQ(pdf[1].LineFrom(QStringLiteral("Sem")), "Sem vale em aberto");
    EXPECT_EQ(pdf[1].LineFrom(QStringLiteral("Saldos")), "Saldos negativos");
    // The balance column and its total end on the same edge.
    const PdfWord* first = pdf[0].Find(QStringLiteral("75,00"));
    const PdfWord* total = pdf[1].Find(QStringLiteral("200,00"));
    ASSERT_TRUE(first && total);
    EXPECT_NEAR(first->box.right(), total->box.right(), 0.3);
}

TEST_F(SaldosAbertoTest, TheDialogOpensOnTodayAndCancelEscOrTheCloseBoxPrintNothing) {
    AddShop();
    struct Case {
        const char* name;
        std::function<void(TOpSaldosAberto&)> close;
    };
    // Three ways to leave the dialog. Each case opens it again from the menu and clears the
    // previews first.
    for (const Case& c : std::vector<Case>{
             {"Cancel", [](TOpSaldosAberto& d) { QTest::mouseClick(d.BitBtn2, Qt::LeftButton); }},
             {"Esc", [](TOpSaldosAberto& d) { QTest::keyClick(d.DTSaldo, Qt::Key_Escape); }},
             {"close box", [](TOpSaldosAberto& d) { d.close(); }}}) {
        SCOPED_TRACE(c.name);
        previews.clear();
        QPointer<TOpSaldosAberto> dialog;
        // The QPointer turns null when the dialog object is deleted, which is how the test sees it
        // freed after OpenFromMenu returns.
        OpenFromMenu<TOpSaldosAberto>(FrmVales->SaldosemAberto1, [&](TOpSaldosAberto& d) {
            dialog = &d;
            EXPECT_EQ(d.Caption(), "Opção de Relatorio de Saldos em Aberto");
            EXPECT_EQ(d.Label1->Caption(), "Saldo em");
            // The dialog starts on today's date, as Date() returns it.
            EXPECT_EQ(d.DTSaldo->Date(), Date());
            EXPECT_EQ(d.BitBtn1->Caption(), "&Imprime");
            c.close(d);
            // All three ways close with mrCancel, so no report is built.
            EXPECT_EQ(d.ModalResult(), mrCancel);
        });
        EXPECT_TRUE(previews.empty());
        EXPECT_TRUE(dialog.isNull()) << "the dialog is freed";
        // The report form's global stays null because nothing was printed.
        EXPECT_EQ(RptSaldosAberto, nullptr);
    }
}

TEST_F(SaldosAbertoTest, EnterPrintsForTodayAndTheReportFormIsFreedAfterThePreview) {
    AddStore(QStringLiteral("LOJA CENTRO"));
    AddCliente(1, QStringLiteral("ANA"));
    // Age 0 dates this voucher on 30/06/2019, which lies before today, so it counts: 10 + today's
    // 7 = 17,00. Tomorrow's 100 is left out.
    OpenVoucher(1, QStringLiteral("ANA"), 0, 10);
    const QDate today = QDate::currentDate();
    db.exec(
        "INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, baixado) VALUES (2, 1, "
        "'ANA', " +
        Day(today) + ", 7, 'N'), (3, 1, 'ANA', " + Day(today.addDays(1)) + ", 100, 'N')");
    previews.clear();
    // Return on the date field prints like the print button, without the date being changed, so
    // the balance is taken on today.
    OpenFromMenu<TOpSaldosAberto>(FrmVales->SaldosemAberto1,
                                  [](TOpSaldosAberto& d) { QTest::keyClick(d.DTSaldo, Qt::Key_Return); });
    ASSERT_EQ(previews.size(), 1u);
    const std::vector<DetailLine> lines = DetailLines(previews[0], QStringLiteral("Text"));
    ASSERT_EQ(lines.size(), 1u);
    DetailLine ana = lines[0];
    EXPECT_EQ(ana["TextSaldo"], "17,00");
    EXPECT_EQ(TextOf(previews[0].pages[0], "QRLabel1"), "SALDOS DE VALES EM ABERTO EM " + DateToStr(Date()));
    // Once the preview is done, both the report form's global and the dialog's global are null
    // again.
    EXPECT_EQ(RptSaldosAberto, nullptr);
    EXPECT_EQ(OpSaldosAberto, nullptr);
}

TEST_F(SaldosAbertoTest, OnAShopsOwnTablesTheBalancesAreTheSame) {
    for (const char* table : {"vales", "cliente"})
        db.exec(std::string("DROP TABLE ") + table);
    // MyISAM, other column orders, extra columns, exact decimal money, no key on the customer.
    db.exec(
        "CREATE TABLE vales (Observacao VARCHAR(200) NULL, debito DECIMAL(12,2) NULL, baixado CHAR(1) NULL, "
        "NOMECLIENTE VARCHAR(50) NULL, Data DATE NULL, Vendedor INT NULL, credito DECIMAL(12,2) NULL, "
        "CodigoCliente DOUBLE NULL, codigonota DOUBLE NULL, datapago DATE NULL, controle INT NOT NULL "
        "AUTO_INCREMENT PRIMARY KEY) ENGINE=MyISAM DEFAULT CHARSET=latin1");
    // The customer table has no key at all and a BLOB column. Customers are still matched on
    // CodigoCliente.
    db.exec("CREATE TABLE cliente (Nome VARCHAR(50) NULL, Foto BLOB NULL, CodigoCliente DOUBLE NULL) "
            "ENGINE=MyISAM DEFAULT CHARSET=latin1");
    AddStore(QStringLiteral("LOJA DO BAIRRO"));
    db.exec("INSERT INTO cliente (CodigoCliente, Nome) VALUES (41, 'ZILDA'), (42, 'RUTE')");
    // RUTE's open 1999.99 of 01/03/2019 is 121 days old, less the settled 0.10, giving 1.999,89 in
    // 91 to 180 days. ZILDA's 0.20 is 366 days old, over 365, and her 5000 of 01/07/2019 is after
    // the day. Customer 43 has no `cliente` row and only settled amounts: 0.30 - 1.30 = -1,00.
    db.exec(
        "INSERT INTO vales (codigonota, Data, CodigoCliente, NOMECLIENTE, credito, debito, baixado) VALUES "
        "(501, '2019-03-01', 42, 'RUTE', 1999.99, NULL, 'N'), "
        "(502, '2019-06-29', 42, 'RUTE', NULL, 0.10, 'S'), "
        "(503, '2018-06-29', 41, 'ZILDA', 0.20, NULL, 'N'), "
        "(504, '2019-07-01', 41, 'ZILDA', 5000, NULL, 'N'), "
        "(505, '2019-06-01', 43, 'SEM CADASTRO', 0.30, 1.30, 'S')");
    const PageModel report = PrintOn(kDia);
    const std::vector<DetailLine> lines = DetailLines(report, QStringLiteral("Text"));
    ASSERT_EQ(lines.size(), 3u);
    // Sorted by name, so code 42 comes before 43 and 41; amounts of a thousand or more take a dot
    // as the thousands separator.
    const std::vector<QStringList> expected = {
        {"42", "RUTE", "1", "01/03/2019", "1.999,99", "0,10", "1.999,89"},
        {"43", "SEM CADASTRO", "0", "", "0,30", "1,30", "-1,00"},
        {"41", "ZILDA", "1", "29/06/2018", "0,20", "0,00", "0,20"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DetailLine line = lines[i];
        EXPECT_EQ(
            (QStringList{line["TextCodigo"], line["TextNome"], line["TextAbertos"], line["TextMaisAntigo"],
                         line["TextCreditos"], line["TextDebitos"], line["TextSaldo"]}),
            expected[i])
            << "line " << i + 1;
    }
    ASSERT_EQ(report.PageCount(), 1);
    const Page& page = report.pages[0];
    // 1999.89 + 0.20 - 1.00 = 1.999,09.
    EXPECT_EQ(TextOf(page, "SumSaldo"), "1.999,09");
    EXPECT_EQ(TextOf(page, "SumAte180"), "1.999,89");
    EXPECT_EQ(TextOf(page, "SumMais365"), "0,20");
    EXPECT_EQ(TextOf(page, "SumSemAberto"), "-1,00");
    EXPECT_EQ(TextOf(page, "CountNegativos"), "1");
}

} // namespace
