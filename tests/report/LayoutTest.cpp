// The page model: geometry in both faces' units, how boxes follow their text, stretching, frames, system
// values, masks and expressions. No data set is involved, so no server either.

#include "platform/report/QRCtrls.h"
#include "platform/report/RLReport.h"
#include "platform/report/TextMetrics.h"
#include "platform/sys/Regional.h"
#include "tests/report/ArialWidths.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFontInfo>
#include <QTime>

namespace {

// 0.001 mm; used where positions are sums and products of designed values, not font measurements.
constexpr double kMm = 1e-3; // model geometry is exact arithmetic; allow for rounding only

// The report is named QuickRep1 because error messages name a control as report.control (see the
// expression-error test).
class QuickLayoutTest : public ::testing::Test {
protected:
    QuickLayoutTest() { report.setObjectName(QStringLiteral("QuickRep1")); }

    // Makes a band whose parent is the report. Its kind, not the order in which it was made,
    // decides where it prints.
    TQRBand* AddBand(TQRBandType type, double height, const char* name) {
        auto* band = new TQRBand(&report);
        band->setObjectName(QString::fromLatin1(name));
        band->BandType = type;
        band->Size.Height = height;
        return band;
    }

    // Bounds are in millimetres and relative to the band; Layout adds the page margins and the
    // band's position on the page.
    template <class T>
    T* AddControl(TQRBand* band, const char* name, double left, double top, double width, double height) {
        auto* control = new T(band);
        control->setObjectName(QString::fromLatin1(name));
        control->SetBounds(left, top, width, height);
        return control;
    }

    // Built with no parent and declared last, so it is destroyed first, together with the fixture.
    TQuickRep report{nullptr};
};

// Worked example for "0000" at 10 pt: 4 × 1139 = 4556 units, 4556 / 2048 × 10 = 22.25 pt, which is
// 7.85 mm. A fallback font with other digit widths would miss the 0.01 mm tolerance.
TEST(TextMetrics, ArialIsMeasuredWithArialWidths) {
    // "Arial" must come out as a font with Arial's widths, not whatever the system's default sans is.
    const PageFont font{QStringLiteral("Arial"), 10};
    EXPECT_NEAR(TextWidthMm(font, QStringLiteral("0000")), FontUnitsToMm(4 * kDigitAdvance, 10), 0.01);
    EXPECT_NEAR(TextWidthMm(font, QStringLiteral("12 34")),
                FontUnitsToMm(4 * kDigitAdvance + kSpaceAdvance, 10), 0.01);
    // 1854 + 434 = 2288 units, which at 10 pt is 3.94 mm. The looser 0.02 mm tolerance allows for
    // rounding of the line metrics.
    EXPECT_NEAR(LineHeightMm(font), FontUnitsToMm(kArialAscent + kArialDescent, 10), 0.02);
    // The third member set to true still gives digits 4556 units wide, scaled to 14 pt: 31.14 pt,
    // which is 10.99 mm.
    const PageFont big{QStringLiteral("Arial"), 14, true};
    EXPECT_NEAR(TextWidthMm(big, QStringLiteral("2019")), FontUnitsToMm(4 * kDigitAdvance, 14), 0.01);
}

// One alignment and AutoSize combination, and the box it must produce for a caption of `digits`
// zeros.
struct GrowthCase {
    const char* name;
    TAlignment alignment;
    bool autoSize;
    int digits;
    // Expected box: left edge and width, in mm; the designed box is 50 mm from the left, 30 mm wide.
    double left;
    double width;
};

class GrowthTest : public QuickLayoutTest, public ::testing::WithParamInterface<GrowthCase> {};

// The label is designed at 40 mm in the band, and the 10 mm left margin puts it at 50 mm on the
// page. Its right edge is at 80 mm and its centre at 65 mm; the expected boxes are worked out from
// these.
TEST_P(GrowthTest, BoxFollowsItsTextOnlyWhenSizedToIt) {
    const GrowthCase& c = GetParam();
    report.Page.LeftMargin = 10;
    report.Page.TopMargin = 10;
    TQRBand* band = AddBand(rbDetail, 8, "QRBand1");
    auto* label = AddControl<TQRLabel>(band, "QRLabel1", 40, 1.5, 30, 5);
    // Every digit has the same advance, so the caption's width is `digits` × 1139 units.
    label->Caption = QString(c.digits, u'0');
    label->Alignment = c.alignment;
    label->AutoSize = c.autoSize;

    const PageModel model = report.Layout();
    ASSERT_EQ(model.PageCount(), 1);
    const PageText* text = model.pages[0].FindText(QStringLiteral("QRLabel1"));
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->box.left(), c.left, 0.01);
    EXPECT_NEAR(text->box.width(), c.width, 0.01);
    // Height and top stay as designed, below the top margin.
    EXPECT_NEAR(text->box.top(), 11.5, kMm);
    EXPECT_NEAR(text->box.height(), 5, kMm);
}

// About 7.85 mm, which is narrower than the designed 30 mm box.
const double kFour = FontUnitsToMm(4 * kDigitAdvance, 10);
// About 39.24 mm, which is wider than the designed 30 mm box.
const double kTwenty = FontUnitsToMm(20 * kDigitAdvance, 10);

// Each case is named by its `name` member, so the names must be unique and valid test identifiers.
// RightGrowsLeft expects a left edge of 80 − 39.24 = 40.76 mm, past the designed 50 mm. Both Fixed
// cases keep 50 mm and 30 mm whatever the text's width.
INSTANTIATE_TEST_SUITE_P(
    Alignments, GrowthTest,
    ::testing::Values(
        GrowthCase{"LeftShrinksToText", TAlignment::taLeftJustify, true, 4, 50, kFour},
        GrowthCase{"LeftGrowsRight", TAlignment::taLeftJustify, true, 20, 50, kTwenty},
        GrowthCase{"RightKeepsRightEdge", TAlignment::taRightJustify, true, 4, 80 - kFour, kFour},
        GrowthCase{"RightGrowsLeft", TAlignment::taRightJustify, true, 20, 80 - kTwenty, kTwenty},
        GrowthCase{"CentreKeepsCentre", TAlignment::taCenter, true, 4, 65 - kFour / 2, kFour},
        GrowthCase{"FixedLeft", TAlignment::taLeftJustify, false, 20, 50, 30},
        GrowthCase{"FixedRight", TAlignment::taRightJustify, false, 4, 50, 30}),
    [](const ::testing::TestParamInfo<GrowthCase>& info) { return std::string(info.param.name); });

TEST_F(QuickLayoutTest, StretchedTextBreaksIntoLinesAndPushesTheNextBandDown) {
    report.Page.TopMargin = 10;
    TQRBand* first = AddBand(rbColumnHeader, 6, "QRBand1");
    auto* total = AddControl<TQRLabel>(first, "QRLabel1", 0, 1, 20, 5);
    // The spaces are the only places where the text can break.
    total->Caption = QStringLiteral("0000 0000 0000");
    // Without AutoSize the width stays at 20 mm, so the text has to wrap instead of widening the
    // box.
    total->AutoSize = false;
    total->AutoStretch = true;
    // A summary band prints after the column header, so its position shows how far the first band
    // grew.
    TQRBand* second = AddBand(rbSummary, 6, "QRBand2");
    AddControl<TQRLabel>(second, "QRLabel2", 0, 0, 20, 5)->Caption = QStringLiteral("next");

    const PageModel model = report.Layout();
    const PageText* stretched = model.pages.at(0).FindText(QStringLiteral("QRLabel1"));
    ASSERT_NE(stretched, nullptr);
    // "0000 0000" is 16.7 mm and fits the 20 mm box; the third group goes to a second line.
    EXPECT_TRUE(stretched->wrap);
    // The third group would take the line to 25.5 mm, 14806 units at 10 pt, which is over the 20
    // mm width.
    EXPECT_EQ(WrapText(stretched->font, stretched->text, 20), (QStringList{"0000 0000", "0000"}));
    // About 7.88 mm, taller than both the label's designed 5 mm and its band's 6 mm.
    const double twoLines = 2 * FontUnitsToMm(kArialAscent + kArialDescent, 10);
    EXPECT_NEAR(stretched->box.height(), twoLines, 0.02);
    EXPECT_NEAR(stretched->box.width(), 20, kMm);
    // The band grew to hold it, so the next band starts below the stretched text.
    const PageText* next = model.pages[0].FindText(QStringLiteral("QRLabel2"));
    ASSERT_NE(next, nullptr);
    // The band's height becomes the label's 1 mm top plus its two lines, 18.88 mm from the page
    // top, instead of the designed 6 mm.
    EXPECT_NEAR(next->box.top(), 10 + 1 + twoLines, 0.02);
}

TEST_F(QuickLayoutTest, BandFramesAreLinesAcrossTheBandWidth) {
    report.Page.LeftMargin = 10;
    report.Page.RightMargin = 10;
    report.Page.TopMargin = 10;
    TQRBand* header = AddBand(rbPageHeader, 15.5, "PageHeaderBand1");
    header->Frame.DrawTop = true;
    header->Frame.DrawBottom = true;
    TQRBand* summary = AddBand(rbSummary, 8.3, "QRBand3");
    summary->Frame.DrawTop = true;

    const PageModel model = report.Layout();
    std::vector<PageLine> lines = model.pages.at(0).lines;
    // The header's top and bottom frames and the summary's top frame, in the order they print down
    // the page.
    ASSERT_EQ(lines.size(), 3u);
    // The header starts at the 10 mm top margin and ends at 25.5 mm. The summary follows it
    // directly, so its top frame lies on the header's bottom frame.
    const double tops[] = {10, 25.5, 25.5};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(lines[i].from.x(), 10, kMm);
        EXPECT_NEAR(lines[i].to.x(), 200, kMm); // 190 mm between the margins of A4
        EXPECT_NEAR(lines[i].from.y(), tops[i], kMm);
        EXPECT_NEAR(lines[i].to.y(), tops[i], kMm);
    }
    // The two frames at 25.5 mm are told apart only by their order, so just the first and last are
    // checked by name.
    EXPECT_EQ(lines[0].name, QStringLiteral("PageHeaderBand1"));
    EXPECT_EQ(lines[2].name, QStringLiteral("QRBand3"));
}

TEST_F(QuickLayoutTest, StoredPageValuesAreTenthsOfAMillimetre) {
    // Values are in tenths of a millimetre. The first value becomes the bottom margin, the second
    // the length, the fourth the width and the fifth the left margin.
    report.Page.SetValues({100, 2970, 100, 2100, 100, 100, 0}, MM);
    EXPECT_DOUBLE_EQ(report.Page.BottomMargin, 10);
    EXPECT_DOUBLE_EQ(report.Page.Length, 297);
    EXPECT_DOUBLE_EQ(report.Page.Width, 210);
    EXPECT_EQ(report.PaperSizeMm(), QSizeF(210, 297));
    EXPECT_EQ(report.MarginsMm(), QMarginsF(10, 10, 10, 10));

    // Even with the report in Native units, SetValues with Native still reads tenths of a
    // millimetre: 150 gives a 15 mm left margin.
    report.Units = Native;
    report.Page.SetValues({100, 2970, 100, 2100, 150, 100, 0}, Native);
    EXPECT_DOUBLE_EQ(report.MarginsMm().left(), 15);
}

TEST_F(QuickLayoutTest, WithoutDataSetTheDetailPrintsOnceBetweenHeadersAndSummary) {
    report.Page.TopMargin = 10;
    // The bands are made out of print order. Each holds a label named after its band, so FindText
    // with the band's letter finds it.
    for (auto [type, name] : {std::pair{rbSummary, "S"}, std::pair{rbDetail, "D"},
                              std::pair{rbPageHeader, "H"}, std::pair{rbColumnHeader, "C"}}) {
        TQRBand* band = AddBand(type, 10, name);
        AddControl<TQRLabel>(band, name, 0, 0, 10, 5)->Caption = QString::fromLatin1(name);
    }
    const PageModel model = report.Layout();
    ASSERT_EQ(model.PageCount(), 1);
    // Bands print in their kind's order, whatever order they were made in.
    const std::pair<const char*, double> expected[] = {{"H", 10}, {"C", 20}, {"D", 30}, {"S", 40}};
    for (auto [name, top] : expected) {
        const PageText* t = model.pages[0].FindText(QString::fromLatin1(name));
        ASSERT_NE(t, nullptr) << name;
        EXPECT_NEAR(t->box.top(), top, kMm) << name;
    }
}

struct SysCase {
    const char* locale;
    const char* dateFormat;
};

class SystemValuesTest : public QuickLayoutTest, public ::testing::WithParamInterface<SysCase> {};

TEST_P(SystemValuesTest, DatePageAndTimeFollowTheRegionalSettings) {
    // The locale is held for the whole test, so the date is formatted with that region's pattern.
    const ScopedFormatSettings regional{QLocale(QString::fromLatin1(GetParam().locale))};
    TQRBand* band = AddBand(rbPageHeader, 15, "PageHeaderBand1");
    auto* date = AddControl<TQRSysData>(band, "QRSysData2", 150, 2, 22, 5);
    date->Data = qrsDate;
    date->Text = QStringLiteral("Data: ");
    auto* page = AddControl<TQRSysData>(band, "QRSysData3", 150, 7, 28, 5);
    page->Data = qrsPageNumber;
    page->Text = QStringLiteral("Página: ");

    // Reading the date before and after Layout lets the test pass when a run crosses midnight; the
    // printed date must match one of the two.
    const QDate before = QDate::currentDate();
    const PageModel model = report.Layout();
    const QDate after = QDate::currentDate();
    const QString printed = model.pages.at(0).FindText(QStringLiteral("QRSysData2"))->text;
    const QString format = QString::fromLatin1(GetParam().dateFormat);
    // The Text is a prefix: pt_BR expects for example "Data: " followed by dd/MM/yyyy, and en_US
    // expects M/d/yyyy without leading zeros.
    EXPECT_TRUE(printed == "Data: " + before.toString(format) || printed == "Data: " + after.toString(format))
        << printed.toStdString();
    // Page numbers count from 1 and carry no separators.
    EXPECT_EQ(model.pages[0].FindText(QStringLiteral("QRSysData3"))->text, QStringLiteral("Página: 1"));
}

INSTANTIATE_TEST_SUITE_P(Locales, SystemValuesTest,
                         ::testing::Values(SysCase{"pt_BR", "dd/MM/yyyy"}, SysCase{"en_US", "M/d/yyyy"}),
                         [](const auto& info) { return std::string(info.param.locale); });

struct MaskCase {
    const char* expression;
    const char* mask;
    const char* enUS;
    const char* ptBR;
};

class ExpressionMaskTest : public QuickLayoutTest, public ::testing::WithParamInterface<MaskCase> {};

// The same report is laid out once per locale. The mask's ',' and '.' mean grouping and decimal
// point, and they print as that locale's separators. For example, 1234567.891 through "#,##0.00"
// rounds to "1,234,567.89" in en_US and to "1.234.567,89" in pt_BR.
TEST_P(ExpressionMaskTest, PrintsThroughTheMaskWithTheUsersSeparators) {
    TQRBand* band = AddBand(rbSummary, 8.3, "QRBand3");
    auto* expr = AddControl<TQRExpr>(band, "QRExpr2", 141.7, 0.8, 20.4, 5.3);
    expr->Expression = QString::fromLatin1(GetParam().expression);
    expr->Mask = QString::fromLatin1(GetParam().mask);
    for (auto [locale, expected] :
         {std::pair{"en_US", GetParam().enUS}, std::pair{"pt_BR", GetParam().ptBR}}) {
        // Declared inside the loop, so each locale is in force only for its own Layout.
        const ScopedFormatSettings regional{QLocale(QString::fromLatin1(locale))};
        const PageModel model = report.Layout();
        EXPECT_EQ(model.pages.at(0).FindText(QStringLiteral("QRExpr2"))->text, QString::fromUtf8(expected))
            << locale;
    }
}

// With an empty mask the plain number prints with the locale's decimal sign. The SUM(7) case
// expects zero, because in this report the summary is the only band.
INSTANTIATE_TEST_SUITE_P(
    Masks, ExpressionMaskTest,
    ::testing::Values(MaskCase{"1234567.891", "#,##0.00", "1,234,567.89", "1.234.567,89"},
                      MaskCase{"0", "#,##0.00", "0.00", "0,00"}, MaskCase{"2.5", "", "2.5", "2,5"},
                      MaskCase{"PAGENUMBER", "", "1", "1"}, MaskCase{"SUM(7)", "#,##0.00", "0.00", "0,00"}));

// Each unreadable expression must throw EReportError. The message must hold the control's full
// name "QuickRep1.QRExpr9: ", the reason and the expression itself. "SUM(CobrancaGeral.credito)"
// parses, but this report has no data set by that name. For "credito + debito" only the start of
// the reason is checked.
TEST_F(QuickLayoutTest, ExpressionsItCannotReadStopTheReportNamingControlAndExpression) {
    TQRBand* band = AddBand(rbSummary, 8.3, "QRBand3");
    auto* expr = AddControl<TQRExpr>(band, "QRExpr9", 0, 0, 20, 5);
    const std::pair<const char*, const char*> cases[] = {
        {"FOO(CobrancaGeral.credito)", "unknown function FOO"},
        {"SUM()", "SUM needs a value"},
        {"SUM(CobrancaGeral.credito)", "unknown data set \"CobrancaGeral\""},
        {"credito + debito", "unknown term"},
    };
    for (auto [expression, why] : cases) {
        expr->Expression = QString::fromLatin1(expression);
        try {
            (void)report.Layout();
            // A non-fatal failure, so a case that is wrongly accepted does not stop the other
            // cases.
            ADD_FAILURE() << expression << " was accepted";
        } catch (const EReportError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("QuickRep1.QRExpr9: "), std::string::npos) << message;
            EXPECT_NE(message.find(why), std::string::npos) << message;
            EXPECT_NE(message.find(expression), std::string::npos) << message;
        }
    }
}

// A 74 by 95 mm custom page with no margins. A 91-unit header with a bottom border sits above a
// 265-unit body: 356 units, 94.19 mm, so both fit on the one page.
class FortesLayoutTest : public ::testing::Test {
protected:
    FortesLayoutTest() {
        report.PageSetup.PaperSize = fpCustom;
        report.PageSetup.PaperWidth = 74;
        report.PageSetup.PaperHeight = 95;
        report.Margins = {0, 0, 0, 0};
        header = AddBand(btHeader, 91);
        header->Borders.DrawBottom = true;
        body = AddBand(btColumnHeader, 265);
    }

    TRLBand* AddBand(TRLBandType type, int height) {
        auto* band = new TRLBand(&report);
        band->BandType = type;
        // 280 units is 74.08 mm, about the paper's width.
        band->Width = 280;
        band->Height = height;
        return band;
    }

    // Positions and sizes are whole units of 1/96 inch, relative to the band. Captions are read as
    // UTF-8 because they hold characters such as "º".
    TRLLabel* AddLabel(TRLBand* band, const char* name, const char* caption, int left, int top, int width,
                       int height) {
        auto* label = new TRLLabel(band);
        label->setObjectName(QString::fromLatin1(name));
        label->Caption = QString::fromUtf8(caption);
        label->Left = left;
        label->Top = top;
        label->Width = width;
        label->Height = height;
        return label;
    }

    // Converts units to millimetres: for example, 91 units is 24.08 mm.
    static double Units(double u) { return u * 25.4 / 96; }

    TRLReport report{nullptr};
    TRLBand* header;
    TRLBand* body;
};

TEST_F(FortesLayoutTest, UnitsAreNinetySixthsOfAnInchAndBandsStack) {
    AddLabel(body, "RLLabel11", "Nº Nota : ", 0, 23, 54, 15)->Font.Size = 9;
    auto* fixed = AddLabel(body, "RLLabel12", "Resp.Recebimento", 1, 60, 121, 16);
    fixed->AutoSize = false;

    const PageModel model = report.Layout();
    EXPECT_EQ(model.pageSize, QSizeF(74, 95));
    ASSERT_EQ(model.PageCount(), 1);
    const Page& page = model.pages[0];
    // The second band starts where the first ends, 91 units down.
    const PageText* label = page.FindText(QStringLiteral("RLLabel11"));
    ASSERT_NE(label, nullptr);
    // 91 + 23 = 114 units, 30.16 mm. The label's position inside the body is offset by the
    // header's full height.
    EXPECT_NEAR(label->box.top(), Units(91 + 23), kMm);
    EXPECT_NEAR(label->box.left(), 0, kMm);
    EXPECT_EQ(label->font.pointSize, 9);
    // The size was set to 9 but the family was not, so Arial is what a label gets when no family
    // is given.
    EXPECT_EQ(label->font.family, QStringLiteral("Arial"));
    const PageText* box = page.FindText(QStringLiteral("RLLabel12"));
    // With AutoSize off, the box is exactly the designed 121 by 16 units, converted to
    // millimetres.
    EXPECT_EQ(box->box, QRectF(Units(1), Units(91 + 60), Units(121), Units(16)));
    // The header's bottom rule.
    ASSERT_EQ(page.lines.size(), 1u);
    EXPECT_NEAR(page.lines[0].from.y(), Units(91), kMm);
    EXPECT_NEAR(page.lines[0].to.x(), Units(280), kMm);
}

TEST_F(FortesLayoutTest, ControlsAlignedToTheBandTakeItsWidthAndEdge) {
    auto* top = AddLabel(body, "RLLabel3", "Recibo de Devolução", 30, 5, 100, 19);
    top->Align = faTop;
    top->Alignment = TAlignment::taCenter;
    auto* bottom = AddLabel(body, "RLLabel10", "Assinarura do Cliente", 10, 200, 50, 16);
    bottom->Align = faBottom;

    const Page page = report.Layout().pages.at(0);
    // faTop ignores the designed left and width: the label takes the band's full 280 units at the
    // band's top, and keeps its own 19-unit height.
    EXPECT_EQ(page.FindText(QStringLiteral("RLLabel3"))->box, QRectF(0, Units(91), Units(280), Units(19)));
    // faBottom puts the label's 16-unit height at the band's bottom edge: 91 + 265 − 16 = 340
    // units down.
    EXPECT_EQ(page.FindText(QStringLiteral("RLLabel10"))->box,
              QRectF(0, Units(91 + 265 - 16), Units(280), Units(16)));
}

TEST_F(FortesLayoutTest, RuleIsARectangleOfItsDesignedBox) {
    auto* rule = new TRLDraw(body);
    rule->setObjectName(QStringLiteral("RLDraw2"));
    rule->Left = 0;
    rule->Top = 78;
    rule->Width = 280;
    rule->Height = 1;
    const Page page = report.Layout().pages.at(0);
    const PageRect* rect = page.FindRect(QStringLiteral("RLDraw2"));
    ASSERT_NE(rect, nullptr);
    // The rule keeps its designed box, a 1-unit-high strip 78 units into the body, and is drawn
    // with a black pen.
    EXPECT_EQ(rect->rect, QRectF(0, Units(91 + 78), Units(280), Units(1)));
    EXPECT_EQ(rect->pen, QColor(Qt::black));
}

TEST_F(FortesLayoutTest, SystemInfoIsTheTimeAndDateOfPreparation) {
    const ScopedFormatSettings regional{QLocale(QStringLiteral("pt_BR"))};
    auto* hour = new TRLSystemInfo(body);
    hour->setObjectName(QStringLiteral("RLSystemInfo1"));
    // itHour prints the time of day; under pt_BR it is read back as HH:mm:ss.
    hour->Info = itHour;
    const QTime before = QTime::currentTime();
    const PageModel model = report.Layout();
    const QTime after = QTime::currentTime();
    const QString printed = model.pages.at(0).FindText(QStringLiteral("RLSystemInfo1"))->text;
    const QTime time = QTime::fromString(printed, QStringLiteral("HH:mm:ss"));
    ASSERT_TRUE(time.isValid()) << printed.toStdString();
    // The printed time must not be later than `after`, and not more than one second past `before`.
    EXPECT_GE(time.secsTo(after), 0);
    EXPECT_LE(before.addSecs(-1).secsTo(time), 2); // printed at the moment of preparation, to the second
}

TEST_F(FortesLayoutTest, BeforePrintMayReplaceOrSuppressTheText) {
    auto* label = AddLabel(body, "RLLabel1", "original", 0, 0, 50, 15);
    // BeforePrint gets the text by reference and may change what is printed, without changing
    // Caption.
    label->BeforePrint = [](TObject*, QString& text, bool&) { text = QStringLiteral("replaced"); };
    auto* hidden = AddLabel(body, "RLLabel2", "hidden", 0, 20, 50, 15);
    // Clearing printIt removes the text from the page entirely, so FindText finds nothing for it.
    hidden->BeforePrint = [](TObject*, QString&, bool& printIt) { printIt = false; };
    const Page page = report.Layout().pages.at(0);
    EXPECT_EQ(page.FindText(QStringLiteral("RLLabel1"))->text, QStringLiteral("replaced"));
    EXPECT_EQ(page.FindText(QStringLiteral("RLLabel2")), nullptr);
}

} // namespace
