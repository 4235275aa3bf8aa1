// The PDF as the poppler tools read it: page size, where each word lands, selectable text, embedded fonts.

#include "platform/report/PagePainter.h"
#include "platform/report/RLReport.h"
#include "platform/report/TextMetrics.h"
#include "tests/support/PdfText.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Half a millimetre is the tolerance for every position and width compared with the page model,
// covering rounding between report units, millimetres and PDF points.
constexpr double kHalfMm = 0.5;

// Converts report units to millimetres at 96 units per inch: a left of 10 gives 10 × 25.4 / 96 ≈
// 2.65 mm, and a right edge of 144 + 113 = 257 gives ≈ 68.0 mm.
double Units(double u) {
    return u * 25.4 / 96;
}

class PdfOutputTest : public ::testing::Test {
protected:
    // Each test starts from a 74 × 95 mm custom page with no margins, so label coordinates map
    // straight onto the page, and one column-header band that every label is created on. At 96
    // units per inch the 280 × 265 band is about 74.1 × 70.1 mm, so it spans the page's width.
    PdfOutputTest() {
        report.setObjectName(QStringLiteral("RLReport1"));
        report.PageSetup.PaperSize = fpCustom;
        report.PageSetup.PaperWidth = 74;
        report.PageSetup.PaperHeight = 95;
        report.Margins = {0, 0, 0, 0};
        band = new TRLBand(&report);
        band->BandType = btColumnHeader;
        band->Width = 280;
        band->Height = 265;
    }

    // Creates a label on the fixture's band whose object name and caption are both the UTF-8 text,
    // so a lookup by either one finds it. Position and size are in report units, and the font
    // defaults to 10 pt regular.
    TRLLabel* Label(const char* text, TAlignment alignment, bool autoSize, int left, int top, int width,
                    int height, double points = 10, bool bold = false) {
        auto* label = new TRLLabel(band);
        label->setObjectName(QString::fromUtf8(text));
        label->Caption = QString::fromUtf8(text);
        label->Alignment = alignment;
        label->AutoSize = autoSize;
        label->Left = left;
        label->Top = top;
        label->Width = width;
        label->Height = height;
        label->Font.Size = points;
        // The style set is replaced rather than added to, so a bold label has fsBold as its only
        // style.
        if (bold)
            label->Font.Style = TFontStyles{fsBold};
        return label;
    }

    // The file goes into the fixture's temporary directory, which QTemporaryDir removes along with
    // its contents when the fixture is destroyed.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    TRLReport report{nullptr};
    TRLBand* band;
};

// Three labels cover left, right and centred alignment, one of them with accented letters. Each
// word's box in the PDF is checked against the box the page model gave it and, where there is one,
// against its designed position.
TEST_F(PdfOutputTest, PageHasTheReportsExactSizeAndWordsLandInTheirBoxes) {
    Label("Recibo", TAlignment::taLeftJustify, true, 10, 20, 100, 19, 12, true);
    Label("1.234,56", TAlignment::taRightJustify, false, 144, 159, 113, 15, 10, true);
    Label("Promoções", TAlignment::taCenter, true, 60, 199, 166, 16);
    report.SaveToPdf(Path("receipt.pdf"));

    const std::vector<PdfPage> pages = ReadPdfWords(Path("receipt.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    // A point is the PDF's unit; the page is 74 x 95 mm to within a fraction of one.
    EXPECT_NEAR(pages[0].size.width(), 74, 0.2);
    EXPECT_NEAR(pages[0].size.height(), 95, 0.2);

    // The prepared page model is the reference for the box, font and alignment the PDF writer was
    // handed for each text.
    const Page& model = report.PreparedPages().pages.at(0);
    struct Expect {
        const char* word;
        double left;
        double right;
    };
    // A value of -1 means there is no designed edge to check. Recibo is left-justified, so its
    // left edge must be at Units(10) ≈ 2.65 mm. The amount is right-justified in a box ending at
    // 257 units ≈ 68.0 mm. The centred word is checked after the loop.
    for (const Expect& e : {Expect{"Recibo", Units(10), -1}, Expect{"1.234,56", -1, Units(144 + 113)},
                            Expect{"Promoções", -1, -1}}) {
        SCOPED_TRACE(e.word);
        const PdfWord* word = pages[0].Find(QString::fromUtf8(e.word));
        ASSERT_NE(word, nullptr) << pages[0].Text().toStdString();
        const PageText* text = model.FindText(QString::fromUtf8(e.word));
        ASSERT_NE(text, nullptr);
        // The printed word covers the box the model gave it, edge for edge.
        const double width = TextWidthMm(text->font, text->text);
        EXPECT_NEAR(word->box.width(), width, kHalfMm);
        // Only the edge that the alignment anchors is compared. Every alignment other than Right,
        // centred included, is compared at the model box's left edge.
        if (text->align == PageTextAlign::Right) {
            EXPECT_NEAR(word->box.right(), text->box.right(), kHalfMm);
        } else {
            EXPECT_NEAR(word->box.left(), text->box.left(), kHalfMm);
        }
        if (e.left >= 0) {
            EXPECT_NEAR(word->box.left(), e.left, kHalfMm);
        }
        if (e.right >= 0) {
            EXPECT_NEAR(word->box.right(), e.right, kHalfMm);
        }
        // Text hangs from the box's top edge and stays within the box's height.
        EXPECT_GT(word->box.top(), text->box.top() - kHalfMm);
        EXPECT_LT(word->box.bottom(), text->box.top() + text->box.height() + kHalfMm);
    }
    // The centred word keeps the centre of its designed box.
    const PdfWord* centred = pages[0].Find(QStringLiteral("Promoções"));
    // The designed box is centred at 60 + 166 / 2 = 143 units ≈ 37.8 mm. The loop's ASSERT_NE has
    // already ended the test if this word were missing, so the pointer is not null here.
    EXPECT_NEAR(centred->box.center().x(), Units(60 + 166 / 2.0), kHalfMm);
}

// Both labels must read back as one string, in page order with single spaces and the accented
// letters intact. This holds only if the PDF's text maps back to the same characters.
TEST_F(PdfOutputTest, TextIsSelectableAndFontsAreEmbedded) {
    Label("Valor Devolução R$", TAlignment::taLeftJustify, false, 0, 159, 138, 16, 10, true);
    Label("Assinarura do Cliente", TAlignment::taCenter, true, 0, 249, 280, 16);
    report.SaveToPdf(Path("fonts.pdf"));

    const std::vector<PdfPage> pages = ReadPdfWords(Path("fonts.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].Text(), QStringLiteral("Valor Devolução R$ Assinarura do Cliente"));

    // Each font the file lists must be embedded and named Liberation or Arial, and an empty list
    // fails outright.
    const std::vector<PdfFont> fonts = ReadPdfFonts(Path("fonts.pdf"));
    ASSERT_FALSE(fonts.empty());
    for (const PdfFont& font : fonts) {
        EXPECT_TRUE(font.embedded) << font.name.toStdString();
        // "Arial" is printed with the Arial-metric font, regular and bold.
        EXPECT_TRUE(font.name.contains(QStringLiteral("Liberation"), Qt::CaseInsensitive) ||
                    font.name.contains(QStringLiteral("Arial"), Qt::CaseInsensitive))
            << font.name.toStdString();
    }
}

// Writes a page model directly, without a report. There are three A4 pages, each with one text
// whose box moves 20 mm further down per page.
TEST_F(PdfOutputTest, EveryPageOfTheModelBecomesAPdfPage) {
    PageModel model;
    model.pageSize = QSizeF(210, 297);
    model.title = QStringLiteral("Três páginas");
    for (int i = 1; i <= 3; ++i) {
        Page page;
        // Page i's box has its top at 20 × i mm: 20 mm on the first page and 60 mm on the third.
        page.texts.push_back({QStringLiteral("n"), QStringLiteral("Página %1").arg(i),
                              QRectF(20, 20 * i, 60, 6), PageFont{}, PageTextAlign::Left, false, QColor()});
        model.pages.push_back(page);
    }
    WritePdf(model, Path("three.pdf"));
    const std::vector<PdfPage> pages = ReadPdfWords(Path("three.pdf"));
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(pages[i].size.width(), 210, 0.2);
        EXPECT_NEAR(pages[i].size.height(), 297, 0.2);
        EXPECT_EQ(pages[i].Text(), QStringLiteral("Página %1").arg(i + 1));
        // Looks up the word holding just the page number, because "Página 2" is read back as two
        // words.
        const PdfWord* word = pages[i].Find(QString::number(i + 1));
        ASSERT_NE(word, nullptr);
        // This is only a lower bound: the word's top must lie at or below the box top, give or
        // take half a millimetre.
        EXPECT_GT(word->box.top(), 20.0 * (i + 1) - kHalfMm);
    }
}

// Saving into a folder that does not exist must throw EReportError, and its message must contain
// the full path.
TEST_F(PdfOutputTest, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
    Label("x", TAlignment::taLeftJustify, true, 0, 0, 10, 10);
    const QString path = dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
    try {
        report.SaveToPdf(path);
        // Reached only if SaveToPdf returned without throwing.
        FAIL() << "no error";
    } catch (const EReportError& e) {
        EXPECT_NE(std::string(e.what()).find(path.toStdString()), std::string::npos) << e.what();
    }
}

} // namespace
