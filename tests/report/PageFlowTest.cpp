// Bands over real records: page breaks with the page and column headers on every page, the summary once
// after the last line, sums and counts, null values, and a page printed when there is nothing to print.

#include "platform/data/MyConnection.h"
#include "platform/data/MyQuery.h"
#include "platform/report/QRCtrls.h"
#include "platform/sys/Regional.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <string>

namespace {

// A4 with 10 mm margins: 277 mm of height; the two headers take 22.7 mm, leaving 254.3 mm, which holds
// 42 lines of 6 mm with 2.3 mm to spare. The summary needs 8.3 mm.
class PageFlowTest : public ::testing::Test {
protected:
    // The connection points at the test server and at the database that `db` created for this
    // fixture.
    PageFlowTest() {
        const ServerAddress server = TestServer();
        connection.Server = QString::fromStdString(server.host);
        connection.Port = static_cast<int>(server.port);
        connection.Database = QString::fromStdString(db.name());
        connection.Password = QString::fromStdString(server.password);

        // The second name is the data set's name as expressions use it, as in
        // SUM(CobrancaGeral.credito).
        rows = std::make_unique<TMyQuery>(QStringLiteral("RptTeste"), QStringLiteral("CobrancaGeral"),
                                          &connection);
        // Rows come back ordered by controle; the page-break test expects codigonota 1, 2, 3… in
        // that order.
        rows->SQL.SetText(QStringLiteral("SELECT * FROM vales ORDER BY controle"));
        codigonota = rows->AddField<TFloatField>("codigonota");
        credito = rows->AddField<TFloatField>("credito");
        // credito gets a display format on the field, while debito gets a mask on its control
        // below. The nulls test shows how the two differ.
        credito->DisplayFormat = QStringLiteral("#,##0.00");
        debito = rows->AddField<TFloatField>("debito");

        report.setObjectName(QStringLiteral("QuickRep1"));
        report.DataSet = rows.get();
        // A4 in tenths of a millimetre, with 10 mm margins; the class comment's arithmetic rests
        // on it.
        report.Page.SetValues({100, 2970, 100, 2100, 100, 100, 0}, MM);

        auto* header = Band(rbPageHeader, 15.5, "PageHeaderBand1");
        header->Frame.DrawTop = header->Frame.DrawBottom = true;
        auto* page = Control<TQRSysData>(header, "QRSysData3", 154.2, 7.2, 28.0, 5.3);
        page->Data = qrsPageNumber;
        page->Text = QStringLiteral("Página: ");
        // 15.5 + 7.2 = 22.7 mm of headers, repeated on every page.
        auto* columns = Band(rbColumnHeader, 7.2, "QRBand1");
        Control<TQRLabel>(columns, "QRLabel3", 96.8, 1.1, 13.2, 4.9)->Caption = QStringLiteral("Nº Nota");
        auto* detail = Band(rbDetail, 6.0, "QRBand2");
        auto* nota = Control<TQRDBText>(detail, "QRDBText2", 96.8, 0.4, 16.3, 4.5);
        nota->DataSet = rows.get();
        nota->DataField = QStringLiteral("codigonota");
        auto* credit = Control<TQRDBText>(detail, "QRDBText7", 151.9, 0.8, 10.2, 4.5);
        credit->DataSet = rows.get();
        credit->DataField = QStringLiteral("credito");
        credit->Alignment = TAlignment::taRightJustify;
        auto* debit = Control<TQRDBText>(detail, "QRDBText5", 179.2, 0.8, 9.4, 4.5);
        debit->DataSet = rows.get();
        debit->DataField = QStringLiteral("debito");
        debit->Mask = QStringLiteral("#,##0.00");
        auto* summary = Band(rbSummary, 8.3, "QRBand3");
        summary->Frame.DrawTop = true;
        // Prints the number of detail records after its prefix.
        auto* count = Control<TQRSysData>(summary, "QRSysData1", 3.0, 0.8, 79.8, 5.3);
        count->Data = qrsDetailCount;
        count->Text = QStringLiteral("Quantidade de Lançamentos => ");
        auto* total = Control<TQRExpr>(summary, "QRExpr2", 141.7, 0.8, 20.4, 5.3);
        total->Expression = QStringLiteral("SUM(CobrancaGeral.credito)");
        total->Mask = QStringLiteral("#,##0.00");
        total->Alignment = TAlignment::taRightJustify;
        // With AutoSize off, the box stays 20.4 mm wide, so the right-aligned totals keep their
        // designed right edge.
        total->AutoSize = false;
        auto* debits = Control<TQRExpr>(summary, "QRExpr3", 169.0, 0.8, 20.4, 5.3);
        debits->Expression = QStringLiteral("SUM(CobrancaGeral.debito)");
        debits->Mask = QStringLiteral("#,##0.00");
        debits->Alignment = TAlignment::taRightJustify;
        debits->AutoSize = false;
    }

    TQRBand* Band(TQRBandType type, double height, const char* name) {
        auto* band = new TQRBand(&report);
        band->setObjectName(QString::fromLatin1(name));
        band->BandType = type;
        band->Size.Height = height;
        return band;
    }

    template <class T> T* Control(TQRBand* band, const char* name, double l, double t, double w, double h) {
        auto* control = new T(band);
        control->setObjectName(QString::fromLatin1(name));
        control->SetBounds(l, t, w, h);
        return control;
    }

    // Voucher n: number n, credit n * 1234.5, debit n.
    void Insert(int count) {
        // Returns early so no INSERT without rows is sent.
        if (count == 0)
            return;
        std::string sql = "INSERT INTO vales (codigonota, credito, debito) VALUES ";
        for (int n = 1; n <= count; ++n)
            sql += (n > 1 ? "," : "") + std::string("(") + std::to_string(n) + "," +
                   std::to_string(n * 1234.5) + "," + std::to_string(n) + ")";
        db.exec(sql);
    }

    // Declared before connection and rows, so the database exists when the constructor reads its
    // name and is destroyed only after them.
    TestDatabase db;
    TMyConnection connection;
    std::unique_ptr<TMyQuery> rows;
    TFloatField* codigonota;
    TFloatField* credito;
    TFloatField* debito;
    // Declared last, so it is destroyed before the query it points to.
    TQuickRep report{nullptr};
};

// How many records to insert, the pages that must result, and the detail lines on the last page.
struct FlowCase {
    int records;
    int pages;
    int lastPageLines;
};

class PageBreakTest : public PageFlowTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(PageBreakTest, HeadersOnEveryPageLinesInOrderSummaryOnceAfterTheLast) {
    // pt_BR is used so that the totals can be compared with QLocale's pt_BR formatting.
    const ScopedFormatSettings regional{QLocale(QStringLiteral("pt_BR"))};
    const FlowCase& c = GetParam();
    Insert(c.records);
    rows->Open();
    const PageModel model = report.Layout();
    ASSERT_EQ(model.PageCount(), c.pages);

    int expectedNota = 1;
    for (int p = 0; p < c.pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const Page& page = model.pages[static_cast<std::size_t>(p)];
        ASSERT_EQ(page.TextsOf(QStringLiteral("QRSysData3")).size(), 1u);
        // The page header repeats with the page's own number.
        EXPECT_EQ(page.FindText(QStringLiteral("QRSysData3"))->text, QStringLiteral("Página: %1").arg(p + 1));
        ASSERT_EQ(page.TextsOf(QStringLiteral("QRLabel3")).size(), 1u);
        // The column header sits right under the page header, at the top margin plus 15.5 mm.
        EXPECT_NEAR(page.FindText(QStringLiteral("QRLabel3"))->box.top(), 10 + 15.5 + 1.1, 1e-6);

        const auto lines = page.TextsOf(QStringLiteral("QRDBText2"));
        double bottom = 0;
        for (const PageText* line : lines) {
            // expectedNota carries over from page to page, so every record must print once and in
            // order, with nothing repeated after a break.
            EXPECT_EQ(line->text, QString::number(expectedNota++));
            bottom = line->box.bottom();
        }
        // Nothing runs into the bottom margin.
        EXPECT_LE(bottom, 287 + 1e-6);
        const bool last = p == c.pages - 1;
        EXPECT_EQ(static_cast<int>(lines.size()), last ? c.lastPageLines : 42);
        // The summary prints only once, on the last page.
        EXPECT_EQ(page.TextsOf(QStringLiteral("QRSysData1")).size(), last ? 1u : 0u);
        if (last && !lines.empty()) {
            EXPECT_GT(page.FindText(QStringLiteral("QRSysData1"))->box.top(), lines.back()->box.top());
        }
    }
    // Checks that every inserted record was printed exactly once across the pages.
    EXPECT_EQ(expectedNota, c.records + 1);

    const Page& last = model.pages.back();
    EXPECT_EQ(last.FindText(QStringLiteral("QRSysData1"))->text,
              QStringLiteral("Quantidade de Lançamentos => %1").arg(c.records));
    // The totals are the server's own sums, in the user's format.
    const std::string credits = db.value("SELECT COALESCE(SUM(credito), 0) FROM vales").value();
    const std::string debits = db.value("SELECT COALESCE(SUM(debito), 0) FROM vales").value();
    const QLocale br(QStringLiteral("pt_BR"));
    // For 100 records the credits come to 1234.5 × 5050 = 6234225, which prints as "6.234.225,00";
    // the debits come to 5050, "5.050,00".
    EXPECT_EQ(last.FindText(QStringLiteral("QRExpr2"))->text, br.toString(std::stod(credits), 'f', 2));
    EXPECT_EQ(last.FindText(QStringLiteral("QRExpr3"))->text, br.toString(std::stod(debits), 'f', 2));
}

// 41 lines and the summary fill the page exactly; one line more sends the summary to a page of its own,
// which still opens with both headers.
INSTANTIATE_TEST_SUITE_P(Records, PageBreakTest,
                         ::testing::Values(FlowCase{0, 1, 0}, FlowCase{1, 1, 1}, FlowCase{41, 1, 41},
                                           FlowCase{42, 2, 0}, FlowCase{84, 3, 0}, FlowCase{100, 3, 16}),
                         [](const auto& info) { return std::to_string(info.param.records) + "records"; });

// The query is opened and closed again for each locale, so each Layout runs over a freshly opened
// empty result.
TEST_F(PageFlowTest, AnEmptyResultStillPrintsHeadersAndZeroTotals) {
    for (const auto& [locale, zero] : {std::pair{"pt_BR", "0,00"}, std::pair{"en_US", "0.00"}}) {
        const ScopedFormatSettings regional{QLocale(QString::fromLatin1(locale))};
        rows->Open();
        const PageModel model = report.Layout();
        ASSERT_EQ(model.PageCount(), 1) << locale;
        const Page& page = model.pages[0];
        EXPECT_NE(page.FindText(QStringLiteral("QRLabel3")), nullptr);
        EXPECT_TRUE(page.TextsOf(QStringLiteral("QRDBText2")).empty());
        EXPECT_EQ(page.FindText(QStringLiteral("QRSysData1"))->text,
                  QStringLiteral("Quantidade de Lançamentos => 0"));
        EXPECT_EQ(page.FindText(QStringLiteral("QRExpr2"))->text, QString::fromLatin1(zero));
        EXPECT_EQ(page.FindText(QStringLiteral("QRExpr3"))->text, QString::fromLatin1(zero));
        rows->Close();
    }
    // A closed data set is no data, too.
    EXPECT_EQ(report.Layout().PageCount(), 1);
    // With PrintIfEmpty cleared, an empty report produces no page at all.
    report.PrintIfEmpty = false;
    EXPECT_EQ(report.Layout().PageCount(), 0);
}

TEST_F(PageFlowTest, NullsPrintNothingThroughADisplayFormatAndZeroThroughAMask) {
    const ScopedFormatSettings regional{QLocale(QStringLiteral("en_US"))};
    // Record 1 has NULL in both money columns; record 2 has values in both.
    db.exec("INSERT INTO vales (codigonota, credito, debito) VALUES (1, NULL, NULL), (2, 1500.5, 2)");
    rows->Open();
    const PageModel model = report.Layout();
    const auto credits = model.pages.at(0).TextsOf(QStringLiteral("QRDBText7"));
    const auto debits = model.pages.at(0).TextsOf(QStringLiteral("QRDBText5"));
    ASSERT_EQ(credits.size(), 2u);
    ASSERT_EQ(debits.size(), 2u);
    // A NULL through the field's DisplayFormat prints as empty text, while a NULL through the
    // control's Mask prints as 0.00.
    EXPECT_EQ(credits[0]->text, QString());
    EXPECT_EQ(debits[0]->text, QStringLiteral("0.00"));
    EXPECT_EQ(credits[1]->text, QStringLiteral("1,500.50"));
    EXPECT_EQ(debits[1]->text, QStringLiteral("2.00"));
    // A right-aligned text keeps its right edge, 162.1 mm from the band's left, empty or not.
    for (const PageText* c : credits)
        EXPECT_NEAR(c->box.right(), 10 + 151.9 + 10.2, 1e-6);
    // The sums leave out the NULLs: 1500.5 and 2, from record 2 alone.
    EXPECT_EQ(model.pages[0].FindText(QStringLiteral("QRExpr2"))->text, QStringLiteral("1,500.50"));
    EXPECT_EQ(model.pages[0].FindText(QStringLiteral("QRExpr3"))->text, QStringLiteral("2.00"));
}

TEST_F(PageFlowTest, AggregatesRestartEachRunAndAfterPrintWhenAsked) {
    // The debits are 1, 2 and 3, so every full sum is 6.
    Insert(3);
    rows->Open();
    auto* total = report.findChild<TQRExpr*>(QStringLiteral("QRExpr3"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(report.Layout().pages.at(0).FindText(QStringLiteral("QRExpr3"))->text,
              FormatFloat("#,##0.00", 6));
    // A second run counts the records afresh instead of adding to the first run's sum.
    EXPECT_EQ(report.Layout().pages.at(0).FindText(QStringLiteral("QRExpr3"))->text,
              FormatFloat("#,##0.00", 6));

    // In the detail band with ResetAfterPrint, the sum covers the records since it last printed.
    auto* detail = report.findChild<TQRBand*>(QStringLiteral("QRBand2"));
    // Added to the fixture's detail band after construction. Without a data set prefix, the field
    // is taken by name alone.
    auto* running = Control<TQRExpr>(detail, "QRExpr9", 0, 0, 20, 4.5);
    running->Expression = QStringLiteral("SUM(debito)");
    running->ResetAfterPrint = true;
    QStringList printed;
    // Kept in a named variable because TextsOf returns pointers into the model; a temporary would
    // be gone before the loop reads them.
    const auto layout = report.Layout(); // the texts point into it
    for (const PageText* t : layout.pages.at(0).TextsOf(QStringLiteral("QRExpr9")))
        printed << t->text;
    // Printed before each record is added: nothing yet, then each previous record alone.
    EXPECT_EQ(printed, (QStringList{"0", "1", "2"}));
}

// Only the field's name is required in the message; any std::exception passes. FAIL() ends the
// test if Layout accepts the missing field.
TEST_F(PageFlowTest, AFieldTheDataSetLacksStopsTheReportWithItsName) {
    auto* detail = report.findChild<TQRBand*>(QStringLiteral("QRBand2"));
    auto* text = Control<TQRDBText>(detail, "QRDBText9", 0, 0, 20, 4.5);
    text->DataSet = rows.get();
    text->DataField = QStringLiteral("nosuchcolumn");
    Insert(1);
    rows->Open();
    try {
        (void)report.Layout();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("nosuchcolumn"), std::string::npos) << e.what();
    }
}

} // namespace
