// The period report on its pages: what it lists, how each value prints, where it stands, and how the pages
// flow. Every run goes through the options dialog and the preview, as the operator's does.

#include "tests/reports/ReportsFixture.h"
#include "tests/support/PdfText.h"

#include "platform/report/ReportHooks.h"

#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace {

// One design pixel of the report: 96 dpi at the designer's 70 % zoom.
constexpr double Px(double pixels) {
    // One pixel is 25.4 / 67.2 ≈ 0.378 mm. For example, Px(41) ≈ 15.50 mm is the page header and
    // Px(16) ≈ 6.05 mm is one detail line.
    return pixels * 25.4 / (96.0 * 0.70);
}
// The margins are in millimetres; the checks below add them to band offsets to get page positions.
constexpr double kLeftMargin = 10;
constexpr double kTopMargin = 10;
// The credit column and its total end here, measured from the band's (the margin's) left edge.
constexpr double kCreditRightEdge = 162.15;

// The texts of the detail line whose number (QRDBText2) is `nota`, by control; a control that printed
// nothing on that line is absent or empty.
std::map<QString, QString> Line(const Page& page, const QString& nota) {
    std::map<QString, QString> line;
    const PageText* number = nullptr;
    // Scans every number text on the page; if the same number printed twice, the last one found is
    // used.
    for (const PageText* t : page.TextsOf(QStringLiteral("QRDBText2")))
        if (t->text == nota)
            number = t;
    if (!number)
        return line;
    // Controls of one band line up within the band's height.
    const double top = number->box.top() - Px(1);
    // The number sits Px(1) ≈ 0.38 mm below its band's top, so `top` is the band's top. A text
    // belongs to the line when its top lies within the next Px(16) ≈ 6.05 mm, with 0.01 mm of
    // slack at both ends for rounding.
    for (const PageText& t : page.texts)
        if (t.name.startsWith(QLatin1String("QRDBText")) && t.box.top() >= top - 0.01 &&
            t.box.top() < top + Px(16) - 0.01)
            line[t.name] = t.text;
    return line;
}

// The detail numbers come in the order page.TextsOf returns them, and the date-order check
// compares that order directly.
std::vector<QString> Numbers(const Page& page) {
    std::vector<QString> out;
    for (const PageText* t : page.TextsOf(QStringLiteral("QRDBText2")))
        out.push_back(t->text);
    return out;
}

// These are the expected texts of one locale for the same data; each field is the printed form of
// the value noted beside it.
struct LocaleCase {
    QLocale locale;
    QString from;   // 1 March 2019 in the short date format
    QString to;     // 31 March 2019
    QString paid;   // 5 March 2019
    QString credit; // 1234.56
    QString half;   // 0.5
    QString total;  // 1235.06
    QString fifty;  // 50
    QString zero;   // 0
};

// Each case builds the fixture under its own locale, which ReportsTest applies in its constructor,
// before SetUp.
class PeriodReportLocaleTest : public ReportsTest, public ::testing::WithParamInterface<LocaleCase> {
protected:
    PeriodReportLocaleTest()
        : ReportsTest(GetParam().locale) {}
};

// Runs are named by QLocale::name, so each case is named after its locale, such as pt_BR.
INSTANTIATE_TEST_SUITE_P(Locales, PeriodReportLocaleTest,
                         ::testing::Values(LocaleCase{kPtBr, "01/03/2019", "31/03/2019", "05/03/2019",
                                                      "1.234,56", "0,50", "1.235,06", "50,00", "0,00"},
                                           LocaleCase{kEnUs, "3/1/2019", "3/31/2019", "3/5/2019", "1,234.56",
                                                      "0.50", "1,235.06", "50.00", "0.00"}),
                         [](const auto& info) { return info.param.locale.name().toStdString(); });

TEST_P(PeriodReportLocaleTest, ListsTheCustomersRowsOfThePeriodInDateOrderWithTheirTexts) {
    const LocaleCase& c = GetParam();
    // The heading is expected to name LOJA CENTRO, the first of the two stores added.
    AddStore(QStringLiteral("LOJA CENTRO"));
    AddStore(QStringLiteral("LOJA FILIAL"));
    AddCliente(7, QStringLiteral("ANA PAULA"));
    AddCliente(8, QStringLiteral("BRUNO"));
    const QString ana = QStringLiteral("ANA PAULA");
    // Some rows sit just outside the period: 100 falls a day before it, 103 a day after, and 200
    // belongs to BRUNO. The notas are inserted out of date order, so only the report's sort can
    // produce 101, 150, 102.
    AddVale({.nota = 100, .cliente = 7, .nome = ana, .data = QDate(2019, 2, 28)});
    AddVale({.nota = 102,
             .cliente = 7,
             .nome = ana,
             .data = QDate(2019, 3, 31),
             .credito = std::nullopt,
             .debito = 50});
    AddVale({.nota = 150, .cliente = 7, .nome = ana, .data = QDate(2019, 3, 15), .credito = 0.5});
    AddVale({.nota = 101,
             .cliente = 7,
             .nome = ana,
             .data = QDate(2019, 3, 1),
             .pago = QDate(2019, 3, 5),
             .credito = 1234.56});
    AddVale({.nota = 103, .cliente = 7, .nome = ana, .data = QDate(2019, 4, 1)});
    AddVale({.nota = 200,
             .cliente = 8,
             .nome = QStringLiteral("BRUNO"),
             .data = QDate(2019, 3, 15),
             .credito = 99});

    // Print picks the customer first in name order, ANA PAULA ahead of BRUNO, so 200 stays out
    // even though its date lies inside the period.
    const PageModel report = Print(QDate(2019, 3, 1), QDate(2019, 3, 31));
    ASSERT_EQ(report.PageCount(), 1);
    const Page& page = report.pages[0];

    EXPECT_EQ(TextOf(page, "QRDBText6"), "LOJA CENTRO");
    EXPECT_EQ(TextOf(page, "QRLabel1"),
              "Relatório de Vales Por Cliente no Período: " + c.from + " à " + c.to);
    EXPECT_EQ(TextOf(page, "QRSysData2"), "Data: " + DateToStr(Date()));
    EXPECT_EQ(TextOf(page, "QRSysData3"), "Página: 1");
    // The column captions are fixed text, trailing blanks included, and do not change with the
    // locale.
    for (const auto& [control, caption] :
         std::vector<std::pair<const char*, const char*>>{{"QRLabel2", "Nome do Cliente "},
                                                          {"QRLabel3", "Nº Nota"},
                                                          {"QRLabel5", "Emissão "},
                                                          {"QRLabel4", "Credito R$"},
                                                          {"QRLabel7", "Debito R$"}})
        EXPECT_EQ(TextOf(page, control), QString::fromUtf8(caption)) << control;

    // First and last day included, the days around and the other customer left out, ordered by date.
    EXPECT_EQ(Numbers(page), (std::vector<QString>{"101", "150", "102"}));
    // QRDBText1 repeats the customer name on each of the three lines.
    EXPECT_EQ(TextsOf(page, "QRDBText1"), QStringList({ana, ana, ana}));

    // Row 101 has no debit, 150 no payment date and 102 no credit, so each one checks how a NULL
    // column prints.
    auto first = Line(page, QStringLiteral("101"));
    EXPECT_EQ(first["QRDBText3"], c.paid);
    EXPECT_EQ(first["QRDBText7"], c.credit);
    EXPECT_EQ(first["QRDBText5"], c.zero) << "a null debit prints as zero";
    auto middle = Line(page, QStringLiteral("150"));
    EXPECT_EQ(middle["QRDBText3"], "") << "a null payment date prints nothing";
    EXPECT_EQ(middle["QRDBText7"], c.half);
    auto last = Line(page, QStringLiteral("102"));
    EXPECT_EQ(last["QRDBText7"], "") << "a null credit prints nothing";
    EXPECT_EQ(last["QRDBText5"], c.fifty);

    EXPECT_EQ(TextOf(page, "QRSysData1"), "Quantidade de Lançamentos => 3");
    // The credit total is 1234.56 + 0.5 = 1235.06, since 102's NULL credit adds nothing. The debit
    // total is 102's 50 alone.
    EXPECT_EQ(TextOf(page, "QRExpr2"), c.total);
    EXPECT_EQ(TextOf(page, "QRExpr3"), c.fifty);
}

TEST_P(PeriodReportLocaleTest, StartAfterEndGivesOnePageWithHeadingsACountOfNoneAndZeroTotals) {
    const LocaleCase& c = GetParam();
    AddStore(QStringLiteral("LOJA CENTRO"));
    AddCliente(7, QStringLiteral("ANA PAULA"));
    AddVale({.nota = 101, .cliente = 7, .data = QDate(2019, 3, 1)});
    AddVale({.nota = 102, .cliente = 7, .data = QDate(2019, 3, 31)});

    // From 31 March to 1 March no date can fall between the two, yet the heading prints both dates
    // in the order given.
    const PageModel report = Print(QDate(2019, 3, 31), QDate(2019, 3, 1));
    ASSERT_EQ(report.PageCount(), 1);
    const Page& page = report.pages[0];
    EXPECT_EQ(TextOf(page, "QRLabel1"),
              "Relatório de Vales Por Cliente no Período: " + c.to + " à " + c.from);
    EXPECT_EQ(TextOf(page, "QRDBText6"), "LOJA CENTRO");
    EXPECT_EQ(TextOf(page, "QRLabel2"), "Nome do Cliente ");
    EXPECT_EQ(TextOf(page, "QRLabel7"), "Debito R$");
    EXPECT_TRUE(Numbers(page).empty());
    EXPECT_EQ(TextOf(page, "QRSysData1"), "Quantidade de Lançamentos => 0");
    // Totals over no rows print as zero in the locale's format, not as blanks.
    EXPECT_EQ(TextOf(page, "QRExpr2"), c.zero);
    EXPECT_EQ(TextOf(page, "QRExpr3"), c.zero);
}

TEST_P(PeriodReportLocaleTest, TotalsAreTheSumsOfTheRowsPrinted) {
    const LocaleCase& c = GetParam();
    AddCliente(7, QStringLiteral("ANA PAULA"));
    // Amounts whose binary sums are not exact; the totals print the rounded sums.
    const std::vector<std::pair<std::optional<double>, std::optional<double>>> amounts{
        {0.1, std::nullopt}, {0.2, 0.05}, {1000.35, std::nullopt}, {std::nullopt, 0.7}, {234.01, 0.3}};
    // The rows take notas 1 to 5 and the default date of 10 March, so all five fall in the period.
    int nota = 1;
    for (const auto& [credito, debito] : amounts)
        AddVale({.nota = double(nota++), .cliente = 7, .credito = credito, .debito = debito});

    const PageModel report = Print(QDate(2019, 3, 1), QDate(2019, 3, 31));
    ASSERT_EQ(report.PageCount(), 1);
    // 0.1 + 0.2 + 1000.35 + 234.01 and 0.05 + 0.7 + 0.3.
    EXPECT_EQ(TextOf(report.pages[0], "QRExpr2"), c.locale == kPtBr ? "1.234,66" : "1,234.66");
    EXPECT_EQ(TextOf(report.pages[0], "QRExpr3"), c.locale == kPtBr ? "1,05" : "1.05");
    EXPECT_EQ(TextOf(report.pages[0], "QRSysData1"), "Quantidade de Lançamentos => 5");
}

class PeriodReportTest : public ReportsTest {};

TEST_F(PeriodReportTest, StandsOnAnA4PageWithTheDesignedBandsFontsAndEdges) {
    AddStore(QStringLiteral("LOJA CENTRO"));
    AddCliente(7, QStringLiteral("ANA PAULA"));
    // One row carries both a credit and a debit, so the credit and debit columns and both totals
    // print.
    AddVale({.nota = 101, .cliente = 7, .credito = 1234.56, .debito = 3});

    const PageModel report = Print(QDate(2019, 3, 1), QDate(2019, 3, 31));
    ASSERT_EQ(report.PageCount(), 1);
    EXPECT_NEAR(report.pageSize.width(), 210, 0.01);
    EXPECT_NEAR(report.pageSize.height(), 297, 0.01);
    const Page& page = report.pages[0];

    // Bands stack from the top margin: page header 15.5 mm, column header 7.2 mm, then the details.
    struct Placed {
        const char* control;
        double left, top; // millimetres from the band's top-left corner
        double bandTop;   // the band's top, from the top margin
        double points;
        bool bold;
    };
    // Band tops measured from the page top: the header at 10 mm, the column header at 10 + 15.50 =
    // 25.50 mm, and the details at 25.50 + Px(19) ≈ 32.68 mm.
    const double header = kTopMargin, columns = header + Px(41), detail = columns + Px(19);
    for (const Placed& p : std::vector<Placed>{{"QRDBText6", 1.5, 1.1, header, 12, true},
                                               {"QRLabel1", 1.5, 8.3, header, 11, false},
                                               {"QRSysData2", 154.2, 1.9, header, 11, true},
                                               {"QRSysData3", 154.2, 7.2, header, 11, false},
                                               {"QRLabel2", 1.5, 0.8, columns, 11, false},
                                               {"QRLabel3", 96.8, 1.1, columns, 11, false},
                                               {"QRLabel5", 121.0, 1.1, columns, 11, false},
                                               {"QRLabel4", 144.0, 0.8, columns, 11, false},
                                               {"QRLabel7", 170.5, 0.8, columns, 11, false},
                                               {"QRDBText1", 1.5, 0.8, detail, 9, false},
                                               {"QRDBText2", 96.8, 0.4, detail, 9, false},
                                               {"QRDBText5", 179.2, 0.8, detail, 9, false}}) {
        const PageText* t = page.FindText(QLatin1String(p.control));
        ASSERT_NE(t, nullptr) << p.control;
        // Each control's left and top must match its design offset, plus the margin and its band's
        // top, within 0.06 mm.
        EXPECT_NEAR(t->box.left(), kLeftMargin + p.left, 0.06) << p.control;
        EXPECT_NEAR(t->box.top(), p.bandTop + p.top, 0.06) << p.control;
        EXPECT_EQ(t->font.family, "Arial") << p.control;
        EXPECT_DOUBLE_EQ(t->font.pointSize, p.points) << p.control;
        EXPECT_EQ(t->font.bold, p.bold) << p.control;
        EXPECT_EQ(t->align, PageTextAlign::Left) << p.control;
    }

    // Right-aligned amounts keep their right edges; credit and its total end on the same line.
    const PageText* credit = page.FindText(QStringLiteral("QRDBText7"));
    const PageText* creditTotal = page.FindText(QStringLiteral("QRExpr2"));
    const PageText* debitTotal = page.FindText(QStringLiteral("QRExpr3"));
    ASSERT_TRUE(credit && creditTotal && debitTotal);
    EXPECT_EQ(credit->align, PageTextAlign::Right);
    EXPECT_EQ(creditTotal->align, PageTextAlign::Right);
    // kCreditRightEdge is measured from the band's left edge, so the margin is subtracted from the
    // page coordinate first.
    EXPECT_NEAR(credit->box.right() - kLeftMargin, kCreditRightEdge, 0.01);
    EXPECT_NEAR(creditTotal->box.right() - kLeftMargin, kCreditRightEdge, 0.01);
    EXPECT_NEAR(creditTotal->box.width(), 20.4, 0.06) << "the totals keep their designed width";
    // The debit total's right edge is its designed left of 169.0 mm plus the same 20.4 mm width as
    // the credit total.
    EXPECT_NEAR(debitTotal->box.right() - kLeftMargin, 169.0 + 20.4, 0.1);

    // Frame lines across the band width: top and bottom of both headers, top of the summary.
    std::vector<double> rules;
    // Only horizontal lines count as rules, and each must run from the left margin across the
    // 190.1 mm band width.
    for (const PageLine& line : page.lines)
        if (std::abs(line.from.y() - line.to.y()) < 1e-6) {
            EXPECT_NEAR(line.from.x(), kLeftMargin, 0.01);
            EXPECT_NEAR(line.to.x(), kLeftMargin + 190.1, 0.06);
            rules.push_back(line.from.y());
        }
    std::sort(rules.begin(), rules.end());
    // Rules within 0.01 mm of each other, such as the header's bottom and the column header's top,
    // are counted once.
    rules.erase(
        std::unique(rules.begin(), rules.end(), [](double a, double b) { return std::abs(a - b) < 0.01; }),
        rules.end());
    // With one detail line, the summary starts Px(16) ≈ 6.05 mm below the details' top, about
    // 38.73 mm from the page top.
    const double summary = detail + Px(16);
    const std::vector<double> expected{header, columns, detail, summary};
    // That gives four distinct rules: the header top, the edge the two headers share, the column
    // header's bottom and the summary's top.
    ASSERT_EQ(rules.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(rules[i], expected[i], 0.3) << "rule " << i;
}

TEST_F(PeriodReportTest, ThreePagesRepeatBothHeadersWithTheirPageNumbersAndEndWithOneSummary) {
    AddStore(QStringLiteral("LOJA CENTRO"));
    AddCliente(7, QStringLiteral("ANA PAULA"));
    std::string values;
    // Builds one INSERT of 100 rows, notas 1 to 100, each with a credit of 1.25 and a debit of
    // 0.5. The day is i % 28 + 1, zero-padded below 10, so i = 1 gives 2019-03-02, i = 28 gives
    // 2019-03-01, and every row lies inside March.
    for (int i = 1; i <= 100; ++i)
        values += (i > 1 ? ", (" : "(") + std::to_string(i) + ", 7, 'ANA PAULA', '2019-03-" +
                  (i % 28 + 1 < 10 ? "0" : "") + std::to_string(i % 28 + 1) + "', 1.25, 0.5, 'N')";
    db.exec(
        "INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, debito, baixado) VALUES " +
        values);

    const PageModel report = Print(QDate(2019, 3, 1), QDate(2019, 3, 31));
    // By the design sizes, the 277 mm between the margins less both headers (about 22.68 mm)
    // leaves about 254.3 mm. That is room for 42 lines of 6.05 mm, so 100 lines take three pages.
    ASSERT_EQ(report.PageCount(), 3);
    int lines = 0;
    double lastDetailBottom = 0;
    for (int p = 0; p < 3; ++p) {
        const Page& page = report.pages[static_cast<std::size_t>(p)];
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(TextOf(page, "QRSysData3"), "Página: " + QString::number(p + 1));
        EXPECT_EQ(TextOf(page, "QRDBText6"), "LOJA CENTRO");
        EXPECT_EQ(TextOf(page, "QRLabel1"),
                  "Relatório de Vales Por Cliente no Período: 01/03/2019 à 31/03/2019");
        EXPECT_EQ(TextOf(page, "QRLabel2"), "Nome do Cliente ");
        EXPECT_EQ(TextOf(page, "QRLabel7"), "Debito R$");
        const auto details = page.TextsOf(QStringLiteral("QRDBText2"));
        EXPECT_FALSE(details.empty());
        lines += static_cast<int>(details.size());
        for (const PageText* t : details)
            EXPECT_LE(t->box.bottom(), 297 - 10 + 0.01) << "a line stays above the bottom margin";
        if (!details.empty())
            lastDetailBottom = details.back()->box.top() - Px(1) + Px(16);
        // Only the last page carries the summary count.
        EXPECT_EQ(page.TextsOf(QStringLiteral("QRSysData1")).size(), p == 2 ? 1u : 0u);
    }
    EXPECT_EQ(lines, 100);
    const PageText* count = report.pages[2].FindText(QStringLiteral("QRSysData1"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text, "Quantidade de Lançamentos => 100");
    EXPECT_GE(count->box.top(), lastDetailBottom - 0.01) << "the summary follows the last line";
    // 100 × 1.25 = 125 and 100 × 0.5 = 50, printed in the fixture's default pt-BR format.
    EXPECT_EQ(TextOf(report.pages[2], "QRExpr2"), "125,00");
    EXPECT_EQ(TextOf(report.pages[2], "QRExpr3"), "50,00");
}

TEST_F(PeriodReportTest, ThePdfSavedFromThePreviewHoldsTheSamePagesAtA4) {
    AddStore(QStringLiteral("LOJA CENTRO"));
    AddCliente(7, QStringLiteral("ANA PAULA"));
    // Row 101, dated 1 March with a credit of 1234.56, sorts first and so prints on the first
    // page.
    AddVale({.nota = 101, .cliente = 7, .data = QDate(2019, 3, 1), .credito = 1234.56});
    std::string values;
    // Adds 99 more rows, notas 102 to 200, dated 31 March with a credit of 1 each. That makes 100
    // rows in all and a credit total of 1234.56 + 99 = 1333.56.
    for (int i = 2; i <= 100; ++i)
        values += (i > 2 ? ", (" : "(") + std::to_string(100 + i) + ", 7, 'ANA PAULA', '2019-03-31', 1, 'N')";
    db.exec("INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, baixado) VALUES " +
            values);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("periodo.pdf"));
    // The save-file hook returns the temporary path for as long as `save` lives, which spans the
    // dialog run below.
    const ReportHooks::ScopedSaveFileHook save([&](QWidget*, const QString&) { return path; });
    // Uses OpenDialog rather than Print, because Print offers no way into the preview. The preview
    // callback saves the PDF before OpenDialog closes the window.
    OpenDialog(
        [](TOpOpContasReceberInd& d) {
            d.DTI->Date = EncodeDate(2019, 3, 1);
            d.DTF->Date = EncodeDate(2019, 3, 31);
            d.BitBtn1->Click();
        },
        [](ReportPreviewWindow& window) { EXPECT_TRUE(window.SaveAsPdf()); });

    const std::vector<PdfPage> pdf = ReadPdfWords(path);
    ASSERT_EQ(pdf.size(), 3u);
    for (std::size_t p = 0; p < pdf.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_NEAR(pdf[p].size.width(), 210, 0.5);
        EXPECT_NEAR(pdf[p].size.height(), 297, 0.5);
        // LineFrom rebuilds each heading from separate PDF words, joined by blanks up to the next
        // wide gap.
        EXPECT_EQ(pdf[p].LineFrom(QStringLiteral("Relatório")),
                  "Relatório de Vales Por Cliente no Período: 01/03/2019 à 31/03/2019");
        EXPECT_EQ(pdf[p].LineFrom(QStringLiteral("Página:")), "Página: " + QString::number(p + 1));
        EXPECT_EQ(pdf[p].LineFrom(QStringLiteral("LOJA")), "LOJA CENTRO");
        // Only the last page holds the summary's first word.
        EXPECT_EQ(pdf[p].FindAll(QStringLiteral("Quantidade")).size(), p == 2 ? 1u : 0u);
    }
    // The first line's credit and the credit total both end 162.15 mm from the margin.
    const PdfWord* credit = pdf[0].Find(QStringLiteral("1.234,56"));
    // The credit total of 1333.56 prints only with the summary on the third page, in pt-BR format.
    const PdfWord* total = pdf[2].Find(QStringLiteral("1.333,56"));
    ASSERT_TRUE(credit && total);
    // Boxes read from the PDF get 0.3 mm of slack, against 0.01 mm for the preview's own layout.
    EXPECT_NEAR(credit->box.right(), kLeftMargin + kCreditRightEdge, 0.3);
    EXPECT_NEAR(total->box.right(), kLeftMargin + kCreditRightEdge, 0.3);
    EXPECT_EQ(pdf[2].LineFrom(QStringLiteral("Quantidade")), "Quantidade de Lançamentos => 100");
}

} // namespace
