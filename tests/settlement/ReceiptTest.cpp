// The return receipt against the test server: the page and every element where it was designed, the
// voucher row's values in the user's formats, the operator's name for a row without one, a missing row or
// store, and the form freed whatever happens.

#include "platform/report/ReportHooks.h"
#include "platform/report/TextMetrics.h"
#include "platform/sys/Regional.h"
#include "settlement/URptRecibo001.h"
#include "shell/MakerBanner.h"
#include "tests/settlement/SettlementFixture.h"
#include "tests/support/PdfText.h"

#include <QDate>
#include <QImage>
#include <QLineF>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

// Allowed gap between where a word is printed in the PDF and its designed edge; half a millimetre
// is just under two report units (0.5 × 96 / 25.4 ≈ 1.9).
constexpr double kTolerance = 0.5; // millimetres

// Converts report units, 96 to the inch, to millimetres: 280 units, the paper's width, give 280 ×
// 25.4 / 96 ≈ 74.08 mm, and the first band's 91 units give about 24.08 mm.
double Units(double u) {
    return u * 25.4 / 96;
}

// How an element places its text in its designed box.
enum class Fit { Left, Centre, FixedLeft, FixedCentre, FixedRight };

// One element of the design: its name as the page model knows it, how its text sits, and its box.
struct Designed {
    const char* name;
    Fit fit;
    int left, top, width, height; // report units, from the page's top (the column-header band starts at 91)
};

// The receipt as designed; the second band's elements are offset by the first band's 91 units.
const Designed kDesign[] = {
    {"rldbtxtNome", Fit::Centre, 0, 3, 280, 22},
    {"rldbtxtEndereco", Fit::Centre, 0, 28, 280, 16},
    {"rldbtxtCidade", Fit::FixedCentre, 0, 47, 86, 16},
    {"rldbtxtBairro", Fit::FixedCentre, 92, 47, 86, 16},
    {"rldbtxtEstado", Fit::FixedCentre, 179, 47, 32, 16},
    {"rldbtxtCep", Fit::FixedCentre, 216, 47, 60, 16},
    {"rldbtxtTel1", Fit::FixedCentre, 3, 68, 135, 16},
    {"rldbtxtTel2", Fit::FixedCentre, 143, 68, 135, 16},
    {"RLLabel3", Fit::FixedCentre, 0, 91 + 0, 280, 19},
    {"RLLabel11", Fit::Left, 0, 91 + 23, 54, 15},
    {"rldbtxtcodigonota", Fit::FixedLeft, 56, 91 + 23, 76, 15},
    {"RLLabel1", Fit::Left, 142, 91 + 23, 38, 15},
    {"rldbtxtcodigonota3", Fit::Left, 199, 91 + 23, 55, 15},
    {"RLLabel4", Fit::Left, 0, 91 + 41, 54, 15},
    {"rldbtxttiposaida", Fit::FixedLeft, 56, 91 + 41, 221, 16},
    {"RLLabel12", Fit::FixedLeft, 1, 91 + 60, 121, 16},
    {"rldbtxtusuario", Fit::FixedLeft, 125, 91 + 59, 152, 15},
    {"RLLabel6", Fit::Left, 0, 91 + 82, 39, 15},
    {"RLSystemInfo1", Fit::Left, 43, 91 + 82, 39, 16},
    {"RLLabel7", Fit::Left, 128, 91 + 82, 38, 15},
    {"RLSystemInfo2", Fit::Left, 171, 91 + 82, 39, 16},
    {"RLLabel24", Fit::Left, 0, 91 + 105, 52, 15},
    {"rldbtxtcodigocliente", Fit::FixedLeft, 57, 91 + 105, 48, 15},
    {"RLLabel2", Fit::Left, 128, 91 + 105, 46, 15},
    {"rldbtxtcodigonota4", Fit::FixedLeft, 1, 91 + 124, 277, 15},
    {"RLLabel5", Fit::FixedLeft, 0, 91 + 159, 138, 16},
    {"rldbtxtvalor", Fit::FixedRight, 144, 91 + 159, 113, 15},
    {"RLLabel8", Fit::Centre, 82, 91 + 183, 122, 16},
    {"RLLabel9", Fit::Centre, 60, 91 + 199, 166, 16},
    {"RLLabel10", Fit::FixedCentre, 0, 91 + 249, 280, 16},
};

// Turns a designed box into millimetres, keeping its origin at the page's top left; the name band
// 0, 3, 280, 22 becomes about 0, 0.79, 74.08, 5.82.
QRectF BoxOf(const Designed& d) {
    return {Units(d.left), Units(d.top), Units(d.width), Units(d.height)};
}

// The consecutive words of `phrase` on the page, as one box; where the phrase is printed more than once,
// the one nearest `near`. Empty when it is not there.
QRectF FindPhrase(const PdfPage& page, const QString& phrase, QPointF near = {}) {
    // Empty parts are dropped, so trailing or doubled spaces, as in "Nº Nota : ", still match word
    // by word; a phrase of only spaces yields no parts.
    const QStringList parts = phrase.split(u' ', Qt::SkipEmptyParts);
    QRectF best;
    // Each start i is tried only while all parts still fit before the end of the word list.
    for (std::size_t i = 0; i + static_cast<std::size_t>(parts.size()) <= page.words.size(); ++i) {
        QRectF box;
        // match starts false for an empty phrase, so such a phrase never matches and a null box is
        // returned.
        bool match = !parts.isEmpty();
        for (qsizetype k = 0; k < parts.size() && match; ++k) {
            const PdfWord& w = page.words[i + static_cast<std::size_t>(k)];
            match = w.text == parts[k];
            // The box grows with each word compared, but a mismatch ends the inner loop and that
            // box is then discarded.
            box = box.isNull() ? w.box : box.united(w.box);
        }
        // Among matches, the one whose top-left corner is nearest near wins; the comparison is
        // strict, so at equal distance the earlier match stays. With near at its default, the
        // origin, the match nearest the page's top left is chosen.
        if (match &&
            (best.isNull() || QLineF(box.topLeft(), near).length() < QLineF(best.topLeft(), near).length()))
            best = box;
    }
    // A null QRectF means not found; callers test isNull().
    return best;
}

// Fixture for the receipt: writes the store and voucher rows, prints through ImprimeRecibo001 and
// keeps the preview's page model and window for the checks.
class ReceiptTest : public SettlementTest {
protected:
    void SetUp() override {
        SettlementTest::SetUp();
        // Tests may save a PDF into this directory, so a temporary directory that could not be
        // made stops the test at once.
        ASSERT_TRUE(dir.isValid());
    }

    void Store() {
        // Two store rows are written, the full one first and then one holding only a name, so a
        // header showing OUTRA LOJA would mean the wrong row was read.
        db.exec(
            "INSERT INTO configuracao (Nome, Endereco, Bairro, Cidade, Estado, Cep, Tel1, Tel2) VALUES (" +
            Text(QStringLiteral("LOJA MODELO")) + "," + Text(QStringLiteral("RUA DAS FLORES 123")) + "," +
            Text(QStringLiteral("CENTRO")) + "," + Text(QStringLiteral("FRANCA")) + ",'SP','14400000'," +
            "'(16) 3722-1000','(16) 3722-2000')");
        // Only the first row is the store.
        db.exec("INSERT INTO configuracao (Nome) VALUES ('OUTRA LOJA')");
    }

    // The debit row a settlement writes, with the given user and amount; returns its key.
    std::string DebitRow(const std::optional<QString>& usuario, double valor = 1234.5) {
        // debito and valor get the same amount; std::to_string writes six decimals, so 1234.5 is
        // sent as 1234.500000. codigonota 4711, datapago 2019-03-15 and client 321 are what the
        // locale test expects back.
        db.exec("INSERT INTO vales (codigonota, data, datapago, codigocliente, nomecliente, credito, debito, "
                "valor, "
                "baixado, tiposaida, usuario) VALUES (4711, '2019-03-15', '2019-03-15', 321, " +
                Text(QStringLiteral("JOSÉ DA SILVA")) + ", 0, " + std::to_string(valor) + ", " +
                std::to_string(valor) + ", 'S', 'DINHEIRO', " + Text(usuario) + ")");
        // The new row's generated key, as text, is what Print hands to ImprimeRecibo001.
        return std::to_string(db.lastInsertId());
    }

    // Prints the receipt for `key` as the settlement does and keeps what its preview window shows.
    void Print(const std::string& key) {
        // The hook object lives only for this call; when the preview is shown it copies the pages
        // and remembers the window, replacing whatever an earlier Print kept.
        const ReportHooks::ScopedPreviewShownHook hook([this](ReportPreviewWindow& window) {
            pages = window.Pages();
            shownWindow = &window;
        });
        ImprimeRecibo001(QString::fromStdString(key));
    }

    // Saves the open preview's pages through its Save command and reads them back.
    std::vector<PdfPage> SavedPdf() {
        // A fixed name inside the temporary directory, so each save overwrites the last.
        const QString path = dir.filePath(QStringLiteral("recibo.pdf"));
        // The save dialog is answered with that path instead of asking the user.
        const ReportHooks::ScopedSaveFileHook hook([&](QWidget*, const QString&) { return path; });
        // shownWindow is a QPointer, so it is null once the preview has been destroyed, and the
        // expectation fails instead of the window being used.
        EXPECT_TRUE(shownWindow && shownWindow->SaveAsPdf());
        return ReadPdfWords(path);
    }

    // Looks up an element on the first page by its design name; null when the page has no element
    // of that name.
    const PageText* Element(const char* name) const {
        return pages.pages.at(0).FindText(QString::fromLatin1(name));
    }

    QTemporaryDir dir;
    // The page model of the last preview shown; each Print replaces it.
    PageModel pages;
    // Does not own the window and becomes null when the window is deleted.
    QPointer<ReportPreviewWindow> shownWindow;
};

// One locale and the texts the receipt must show in it for the 1234.5 amount and the 2019-03-15
// datapago.
struct LocaleCase {
    const char* locale;
    const char* amount;
    const char* datapago;
};

class ReceiptLocaleTest : public ReceiptTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(ReceiptLocaleTest, EveryElementPrintsInItsDesignedBox) {
    // The user's formats are set for the whole test, so the receipt's amount and date follow the
    // chosen locale.
    const ScopedFormatSettings regional{QLocale(QString::fromLatin1(GetParam().locale))};
    Store();
    const std::string key = DebitRow(QStringLiteral("MARIA"));
    // Taken before printing; RLSystemInfo2 must show this date, not the row's 2019 date.
    const QDate today = QDate::currentDate();
    Print(key);

    // The receipt is one page of 74 by 95 millimetres, the design's 280 by 359 report units after
    // Units.
    ASSERT_EQ(pages.PageCount(), 1);
    EXPECT_EQ(pages.pageSize, QSizeF(74, 95));
    struct Value {
        const char* name;
        QString text;
    };
    // Expected texts keep the labels' trailing spaces, which the model holds; the PDF check below
    // drops them through FindPhrase.
    const Value values[] = {
        {"rldbtxtNome", "LOJA MODELO"},
        {"rldbtxtEndereco", "RUA DAS FLORES 123"},
        {"rldbtxtCidade", "FRANCA"},
        {"rldbtxtBairro", "CENTRO"},
        {"rldbtxtEstado", "SP"},
        {"rldbtxtCep", "14400000"},
        {"rldbtxtTel1", "(16) 3722-1000"},
        {"rldbtxtTel2", "(16) 3722-2000"},
        {"RLLabel3", "Recibo de Devolução"},
        {"RLLabel11", "Nº Nota : "},
        {"rldbtxtcodigonota", "4711"},
        {"RLLabel1", "Data : "},
        {"rldbtxtcodigonota3", QString::fromLatin1(GetParam().datapago)},
        {"RLLabel4", "T.Saida : "},
        {"rldbtxttiposaida", "DINHEIRO"},
        {"RLLabel12", "Resp.Recebimento"},
        {"rldbtxtusuario", "MARIA"},
        {"RLLabel24", "Codigo : "},
        {"rldbtxtcodigocliente", "321"},
        {"RLLabel2", "Nome : "},
        {"rldbtxtcodigonota4", "JOSÉ DA SILVA"},
        {"RLLabel5", "Valor Devolução R$"},
        {"rldbtxtvalor", QString::fromLatin1(GetParam().amount)},
        {"RLLabel8", "Cadastre seu Email "},
        {"RLLabel9", "Para receber as Promoções"},
        {"RLLabel10", "Assinarura do Cliente"},
        {"RLLabel6", "Hora : "},
        {"RLLabel7", "Data : "},
    };
    // ASSERT_NE stops the test before a missing element would be read.
    for (const Value& v : values) {
        ASSERT_NE(Element(v.name), nullptr) << v.name;
        EXPECT_EQ(Element(v.name)->text, v.text) << v.name;
    }
    // Time and date of printing, not of the row.
    EXPECT_EQ(Element("RLSystemInfo2")->text, DateToStr(DateTimeFromQDate(today)));
    // The printed time is parsed with the current long time format, so a text in another format
    // gives an invalid QTime and fails the next assertion.
    const QTime printedAt =
        QTime::fromString(Element("RLSystemInfo1")->text, FormatSettings().LongTimeFormat);
    ASSERT_TRUE(printedAt.isValid()) << Element("RLSystemInfo1")->text.toStdString();
    // abs allows either order of the two times; a minute covers the time the printing took.
    EXPECT_LE(std::abs(printedAt.secsTo(QTime::currentTime())), 60);

    // The two bands take 356 of the page's 359 units: the signature label ends there.
    EXPECT_NEAR(Element("RLLabel10")->box.bottom(), Units(356), 1e-6);

    // The PDF is saved only now, after the model checks, from the same preview window Print kept.
    const std::vector<PdfPage> pdf = SavedPdf();
    ASSERT_EQ(pdf.size(), 1u);
    EXPECT_NEAR(pdf[0].size.width(), 74, 0.2);
    EXPECT_NEAR(pdf[0].size.height(), 95, 0.2);
    // Each designed element is checked twice: its box in the page model to within 1e-6 mm, then
    // its words in the PDF to within kTolerance.
    for (const Designed& d : kDesign) {
        SCOPED_TRACE(d.name);
        const PageText* element = Element(d.name);
        ASSERT_NE(element, nullptr);
        const QRectF designed = BoxOf(d);
        // The model keeps the designed box, or the designed edge the text grows from.
        EXPECT_NEAR(element->box.top(), designed.top(), 1e-6);
        EXPECT_NEAR(element->box.height(), designed.height(), 1e-6);
        // How much of the box the model keeps depends on the fit: a Left element may grow
        // rightwards and a Centre one both ways, so only the anchored edge or centre is compared;
        // fixed elements keep the whole width.
        switch (d.fit) {
        case Fit::Left:
            EXPECT_NEAR(element->box.left(), designed.left(), 1e-6);
            break;
        case Fit::Centre:
            EXPECT_NEAR(element->box.center().x(), designed.center().x(), 1e-6);
            break;
        case Fit::FixedLeft:
        case Fit::FixedCentre:
        case Fit::FixedRight:
            EXPECT_NEAR(element->box.left(), designed.left(), 1e-6);
            EXPECT_NEAR(element->box.width(), designed.width(), 1e-6);
            break;
        }
        // And the printed words stand where the design puts them.
        const QRectF printed = FindPhrase(pdf[0], element->text, element->box.topLeft());
        ASSERT_FALSE(printed.isNull())
            << element->text.toStdString() << " in " << pdf[0].Text().toStdString();
        // Vertically the words must lie within the designed box widened by half a millimetre at
        // top and bottom.
        EXPECT_GT(printed.top(), designed.top() - kTolerance);
        EXPECT_LT(printed.bottom(), designed.bottom() + kTolerance);
        // Each element is checked at the edge its text is aligned to; for rldbtxtvalor the
        // amount's right edge must sit within 0.5 mm of 144 + 113 = 257 units, about 68.0 mm.
        switch (d.fit) {
        case Fit::Left:
        case Fit::FixedLeft:
            EXPECT_NEAR(printed.left(), designed.left(), kTolerance);
            break;
        case Fit::Centre:
        case Fit::FixedCentre:
            EXPECT_NEAR(printed.center().x(), designed.center().x(), kTolerance);
            break;
        case Fit::FixedRight:
            EXPECT_NEAR(printed.right(), designed.right(), kTolerance);
            break;
        }
        // Labels were designed around their own text, so it fits the box they were given.
        if (QByteArray(d.name).startsWith("RLLabel")) {
            EXPECT_LT(printed.right(), designed.right() + kTolerance);
        }
    }

    // "T.Saida : " is followed on its line by the kind of payment (both hang from the same top; the kind
    // is a point larger).
    const QRectF label = FindPhrase(pdf[0], QStringLiteral("T.Saida :"));
    // The kind's top may differ from the label's by 0.3 mm, and it must start after the label's
    // right edge.
    const QRectF kind = FindPhrase(pdf[0], QStringLiteral("DINHEIRO"));
    EXPECT_NEAR(kind.top(), label.top(), 0.3);
    EXPECT_GT(kind.left(), label.right());
    // And nothing stands between them: the next word printed after the label is the kind.
    const auto& words = pdf[0].words;
    // find_if takes the first word T.Saida in the order the PDF words were read.
    const auto at =
        std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == u"T.Saida"; });
    // Makes sure the label and the two words after it are inside the list before they are read.
    ASSERT_LE(at + 3, words.end());
    EXPECT_EQ((at + 1)->text, QStringLiteral(":"));
    EXPECT_EQ((at + 2)->text, QStringLiteral("DINHEIRO"));
}

// Each case names its test after its locale string; between the two, day and month swap and the
// thousands and decimal separators exchange.
INSTANTIATE_TEST_SUITE_P(Locales, ReceiptLocaleTest,
                         ::testing::Values(LocaleCase{"pt_BR", "1.234,50", "15/03/2019"},
                                           LocaleCase{"en_US", "1,234.50", "3/15/2019"}),
                         [](const auto& info) { return std::string(info.param.locale); });

// The four rules are rectangles 1 unit high: on the PDF rendered at 4 pixels a unit, each is 4 pixels
// thick where it was designed, not a pen's width either side of the box.
TEST_F(ReceiptTest, TheRulesAreOneUnitThickWhereTheyWereDesigned) {
    // This test needs a printed receipt but no particular texts, so the default debit row serves.
    Store();
    Print(DebitRow(QStringLiteral("MARIA")));
    ASSERT_EQ(SavedPdf().size(), 1u);
    const QString png = dir.filePath(QStringLiteral("recibo"));
    // pdftoppm renders at 384 dpi; with 96 report units to the inch that is 384 / 96 = 4 pixels
    // per unit. -singlefile makes it write the given name plus .png rather than a page-numbered
    // name.
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("384"), QStringLiteral("-gray"),
                  QStringLiteral("-png"), QStringLiteral("-singlefile"),
                  dir.filePath(QStringLiteral("recibo.pdf")), png});
    // Waits up to 30 seconds; a process that cannot start or does not finish fails here before the
    // exit code is read.
    ASSERT_TRUE(render.waitForFinished(30000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage image(png + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    constexpr int kPixelsPerUnit = 4;
    const struct {
        const char* name;
        int top; // report units from the page's top
    } rules[] = {{"RLDraw2", 91 + 78}, {"RLDraw1", 91 + 153}, {"RLDraw3", 91 + 179}, {"RLDraw4", 91 + 245}};
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.name);
        // A column right of every text near the rules, from 4 units above the rule to 4 below.
        const int x = 270 * kPixelsPerUnit;
        std::vector<int> dark;
        // For RLDraw2 the scan covers rows 660 to 695, units 165 to 173; a pixel darker than
        // mid-grey 128 counts as part of the rule.
        for (int y = (rule.top - 4) * kPixelsPerUnit; y < (rule.top + 5) * kPixelsPerUnit; ++y)
            if (qGray(image.pixel(x, y)) < 128)
                dark.push_back(y);
        ASSERT_FALSE(dark.empty());
        // The dark rows must be consecutive: a count equal to the span from first to last means no
        // gap, so two separate lines would fail.
        EXPECT_EQ(dark.size(), static_cast<std::size_t>(dark.back() - dark.front() + 1)) << "one bar";
        // For RLDraw2 the bar must start at row 676 and end after row 679, each within one pixel,
        // so it is 4 pixels or one unit thick.
        EXPECT_NEAR(dark.front(), rule.top * kPixelsPerUnit, 1);
        EXPECT_NEAR(dark.back() + 1, (rule.top + 1) * kPixelsPerUnit, 1);
    }
}

// A store's name or town longer than the paper is wide is printed whole, in the largest size that fits the
// room its element has (the band for the name, which grows from its centre; the fixed box for the town).
// What fits is printed as designed.
TEST_F(ReceiptTest, ATextWiderThanItsRoomIsPrintedSmallerAndWhole) {
    // Only this store row exists, with no Cep or phones, and its name and town are longer than
    // their rooms.
    db.exec("INSERT INTO configuracao (Nome, Endereco, Bairro, Cidade, Estado) VALUES (" +
            Text(QStringLiteral("PRIMAVERA MODAS E CALÇADOS")) + "," + Text(QStringLiteral("RUA XV, 12")) +
            ",'CENTRO'," + Text(QStringLiteral("SÃO JOSÉ DOS CAMPOS")) + ",'SP')");
    Print(DebitRow(QStringLiteral("MARIA")));
    // About 74.08 mm, the room of the name and address bands.
    const double paperWidth = Units(280);

    struct Case {
        const char* name;
        const char* text;
        double designedSize;
        QRectF room; // on the page
        bool shrunk;
    };
    // Rooms in millimetres: the town's fixed box is 86 units, about 22.75 mm, from the left edge,
    // and the district's is as wide from 92 units, about 24.34 mm.
    const Case cases[] = {
        {"rldbtxtNome", "PRIMAVERA MODAS E CALÇADOS", 14, {0, Units(3), paperWidth, Units(22)}, true},
        {"rldbtxtCidade", "SÃO JOSÉ DOS CAMPOS", 10, {0, Units(47), Units(86), Units(16)}, true},
        {"rldbtxtBairro", "CENTRO", 10, {Units(92), Units(47), Units(86), Units(16)}, false},
        {"rldbtxtEndereco", "RUA XV, 12", 10, {0, Units(28), paperWidth, Units(16)}, false},
    };
    const std::vector<PdfPage> pdf = SavedPdf();
    ASSERT_EQ(pdf.size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageText* element = Element(c.name);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->text, QString::fromUtf8(c.text));
        // Width of the text in the element's own font, which must fit the room whether or not it
        // was shrunk.
        const double width = TextWidthMm(element->font, element->text);
        EXPECT_LE(width, c.room.width());
        if (!c.shrunk) {
            EXPECT_EQ(element->font.pointSize, c.designedSize);
        } else {
            // Shrunk texts must be strictly below their designed 14 or 10 points.
            EXPECT_LT(element->font.pointSize, c.designedSize);
            // The largest that fits: a tenth of a point more would not.
            PageFont larger = element->font;
            larger.pointSize += 0.1;
            EXPECT_GT(TextWidthMm(larger, element->text), c.room.width());
        }
        // Every word on the paper, inside the room, centred as designed.
        const QRectF printed = FindPhrase(pdf[0], element->text, element->box.topLeft());
        ASSERT_FALSE(printed.isNull()) << pdf[0].Text().toStdString();
        EXPECT_GT(printed.left(), c.room.left() - kTolerance);
        EXPECT_LT(printed.right(), c.room.right() + kTolerance);
        // Centres are compared with the room, so the town's text must be centred on 43 units,
        // about 11.38 mm.
        EXPECT_NEAR(printed.center().x(), c.room.center().x(), kTolerance);
        EXPECT_GT(printed.top(), c.room.top() - kTolerance);
    }
}

TEST_F(ReceiptTest, TheRowsUserIsPrintedAndTheOperatorWhereItHasNone) {
    Store();
    // A null, an empty and an all-blank user are all printed as OPERADOR; only a real name passes
    // through.
    const std::pair<std::optional<QString>, QString> cases[] = {
        {QStringLiteral("MARIA"), QStringLiteral("MARIA")},
        {std::nullopt, QStringLiteral("OPERADOR")},
        {QString(), QStringLiteral("OPERADOR")},
        {QStringLiteral("   "), QStringLiteral("OPERADOR")},
    };
    for (const auto& [stored, printed] : cases) {
        // Each case writes a new debit row and prints it; Print replaces the kept pages, so the
        // element read belongs to this receipt.
        Print(DebitRow(stored));
        EXPECT_EQ(Element("rldbtxtusuario")->text, printed) << (stored ? stored->toStdString() : "NULL");
    }
}

TEST_F(ReceiptTest, AmountsKeepTwoDecimalsAndThousandsInTheUsersFormat) {
    const ScopedFormatSettings regional{QLocale(QStringLiteral("pt_BR"))};
    Store();
    // 999.995 must round up to 1.000,00, carrying into a thousands group; 1234567.891 gets two
    // thousands separators and rounds down to ,89.
    const std::pair<double, const char*> cases[] = {
        {0.5, "0,50"}, {10, "10,00"}, {999.995, "1.000,00"}, {1234567.891, "1.234.567,89"}};
    for (const auto& [valor, text] : cases) {
        Print(DebitRow(QStringLiteral("MARIA"), valor));
        EXPECT_EQ(Element("rldbtxtvalor")->text, QString::fromLatin1(text)) << valor;
    }
}

TEST_F(ReceiptTest, NoRowForTheKeyLeavesTheLabelsAndTheStoreHeader) {
    Store();
    DebitRow(QStringLiteral("MARIA"));
    // 999999 is taken as a key no row holds; the page must still be produced.
    Print("999999");
    ASSERT_EQ(pages.PageCount(), 1);
    // Every field bound to the voucher row prints empty.
    for (const char* field : {"rldbtxtcodigonota", "rldbtxtcodigonota3", "rldbtxttiposaida", "rldbtxtusuario",
                              "rldbtxtcodigocliente", "rldbtxtcodigonota4", "rldbtxtvalor"})
        EXPECT_EQ(Element(field)->text, QString()) << field;
    EXPECT_EQ(Element("rldbtxtNome")->text, QStringLiteral("LOJA MODELO"));
    const std::vector<PdfPage> pdf = SavedPdf();
    ASSERT_EQ(pdf.size(), 1u);
    // The page's whole text shows that the labels and store header are printed and that none of
    // the row's values appear.
    const QString text = pdf[0].Text();
    for (const char* shown :
         {"LOJA MODELO", "Recibo de Devolução", "T.Saida :", "Valor Devolução R$", "Assinarura do Cliente"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
    for (const char* absent : {"DINHEIRO", "4711", "MARIA", "SILVA"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(absent))) << absent;
}

TEST_F(ReceiptTest, NoStoreRowLeavesTheHeaderEmpty) {
    // Without Store() the store table has no row, so the header is empty while the voucher row is
    // still read.
    Print(DebitRow(QStringLiteral("MARIA")));
    for (const char* field : {"rldbtxtNome", "rldbtxtEndereco", "rldbtxtCidade", "rldbtxtBairro",
                              "rldbtxtEstado", "rldbtxtCep", "rldbtxtTel1", "rldbtxtTel2"})
        EXPECT_EQ(Element(field)->text, QString()) << field;
    EXPECT_EQ(Element("rldbtxttiposaida")->text, QStringLiteral("DINHEIRO"));
    EXPECT_EQ(Element("RLLabel3")->text, QStringLiteral("Recibo de Devolução"));
}

TEST_F(ReceiptTest, StatementIsTheDesignedOneWithTheKeyBoundAsText) {
    Store();
    const std::string key = DebitRow(QStringLiteral("MARIA"));
    // Cleared after the inserts so only the statements of this printing are looked at.
    sent.clear();
    Print(key);
    // Either the positional or the named placeholder is accepted; in both the key is not spliced
    // into the statement's text.
    EXPECT_TRUE(
        sent.contains(QStringLiteral("Select * From Vales\nWhere controle =?\nOrder By Controle")) ||
        sent.contains(QStringLiteral("Select * From Vales\nWhere controle =:MNota\nOrder By Controle")))
        << sent.join(" | ").toStdString();
}

TEST_F(ReceiptTest, PreviewStaysOpenAfterTheFormIsFreedOnePerReceipt) {
    Store();
    // Called directly rather than through Print: the preview windows are found afterwards through
    // OpenPreviews.
    ImprimeRecibo001(QString::fromStdString(DebitRow(QStringLiteral("MARIA"))));
    // Once the call returns the global form pointer is cleared and no form is alive, yet its
    // preview stays open.
    EXPECT_EQ(RptRecibo001, nullptr);
    EXPECT_EQ(LiveForms<TRptRecibo001>(), 0);
    ASSERT_EQ(OpenPreviews().size(), 1u);
    ImprimeRecibo001(QString::fromStdString(DebitRow(QStringLiteral("JOANA"))));
    const std::vector<ReportPreviewWindow*> windows = OpenPreviews();
    ASSERT_EQ(windows.size(), 2u);
    QStringList users;
    // Both windows must be non-modal; their order is not relied on, hence the sort before
    // comparing users.
    for (ReportPreviewWindow* w : windows) {
        EXPECT_FALSE(w->isModal());
        users << w->Pages().pages.at(0).FindText(QStringLiteral("rldbtxtusuario"))->text;
    }
    users.sort();
    EXPECT_EQ(users, (QStringList{"JOANA", "MARIA"}));
}

TEST_F(ReceiptTest, AShopsOwnTableShapeGivesTheSameReceipt) {
    const ScopedFormatSettings regional{QLocale(QStringLiteral("pt_BR"))};
    // Columns in another order, columns the program does not know, an amount kept as DECIMAL, MyISAM, and
    // the key not the primary key.
    db.exec("DROP TABLE vales");
    // The table keeps the columns the receipt reads, in another order, with valor as DECIMAL and
    // controle under a plain KEY.
    db.exec("CREATE TABLE vales (loja_extra VARCHAR(10) NULL, valor DECIMAL(15,2) NULL, tiposaida "
            "VARCHAR(15) NULL,"
            " controle INT NOT NULL AUTO_INCREMENT, usuario VARCHAR(50) NULL, nomecliente VARCHAR(50) NULL,"
            " codigocliente DOUBLE NULL, datapago DATE NULL, codigonota DOUBLE NULL, contador DOUBLE NULL,"
            " codigonota01 DOUBLE NULL, data DATE NULL, credito DOUBLE NULL, pago VARCHAR(1) NULL,"
            " codigofilial DOUBLE NULL, filial VARCHAR(50) NULL, hora VARCHAR(15) NULL, InfAdic "
            "VARCHAR(1000) NULL,"
            " Cancelamento VARCHAR(1) NULL, CodTipoNotaFiscal INT NULL, TipoNotaFiscal VARCHAR(5) NULL, nf "
            "INT NULL,"
            " serienf INT NULL, horanf VARCHAR(10) NULL, datanf DATE NULL, chave VARCHAR(50) NULL,"
            " protocolo VARCHAR(15) NULL, debito DOUBLE NULL, obs TEXT NULL, baixado VARCHAR(1) NULL,"
            " dataproc DATETIME NULL, outra_coisa INT NULL, KEY (controle)) ENGINE=MyISAM DEFAULT "
            "CHARSET=latin1");
    Store();
    db.exec("INSERT INTO vales (valor, tiposaida, usuario, nomecliente, codigocliente, datapago, codigonota) "
            "VALUES (98765.43, 'DINHEIRO', NULL, 'ANA', 77, '2020-02-29', 12)");
    // Nothing in this row fills debito or baixado; the receipt must still print from the columns
    // it reads.
    Print(std::to_string(db.lastInsertId()));
    EXPECT_EQ(Element("rldbtxtvalor")->text, QStringLiteral("98.765,43"));
    EXPECT_EQ(Element("rldbtxtcodigonota")->text, QStringLiteral("12"));
    // pt_BR shows the leap day 2020-02-29 as 29/02/2020; the NULL usuario prints OPERADOR as in
    // the usual table.
    EXPECT_EQ(Element("rldbtxtcodigonota3")->text, QStringLiteral("29/02/2020"));
    EXPECT_EQ(Element("rldbtxtcodigonota4")->text, QStringLiteral("ANA"));
    EXPECT_EQ(Element("rldbtxtusuario")->text, QStringLiteral("OPERADOR"));
    EXPECT_EQ(Element("rldbtxttiposaida")->text, QStringLiteral("DINHEIRO"));
}

TEST_F(ReceiptTest, FormIsFreedAndTheErrorPassedOnWhenTheRowCannotBeRead) {
    Store();
    // With the voucher table gone, both the open in the creation handler and the later reopen
    // fail.
    db.exec("DROP TABLE vales");
    // Creation shows its own error (the query opens in FormCreate); reopening then fails for the caller.
    expectedErrorBoxes = 1;
    try {
        ImprimeRecibo001(QStringLiteral("1"));
        FAIL() << "no error";
    } catch (const std::exception& e) {
        // The exception's text must name the table, so the caller can tell what failed.
        EXPECT_NE(std::string(e.what()).find("vales"), std::string::npos) << e.what();
    }
    // Even on failure the form is freed, its global pointer cleared, and no preview is left open.
    EXPECT_EQ(RptRecibo001, nullptr);
    EXPECT_EQ(LiveForms<TRptRecibo001>(), 0);
    EXPECT_TRUE(OpenPreviews().empty());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // The single box is the creation's error box.
    EXPECT_TRUE(boxes.Calls()[0].isErrorBox);
}

TEST_F(ReceiptTest, FormIsFreedWhenThePreviewFails) {
    Store();
    const std::string key = DebitRow(QStringLiteral("MARIA"));
    // This hook throws while the preview is being shown, so the failure starts inside
    // ImprimeRecibo001 after the form exists.
    const ReportHooks::ScopedPreviewShownHook hook(
        [](ReportPreviewWindow&) { throw std::runtime_error("preview window failed"); });
    EXPECT_THROW(ImprimeRecibo001(QString::fromStdString(key)), std::runtime_error);
    // The form is freed and its pointer cleared although the exception left the call.
    EXPECT_EQ(RptRecibo001, nullptr);
    EXPECT_EQ(LiveForms<TRptRecibo001>(), 0);
}

TEST_F(ReceiptTest, AStoreTableThatCannotBeReadStillGivesTheReceipt) {
    // Dropping the store table makes its open fail; one error box is expected and the receipt
    // still prints.
    db.exec("DROP TABLE configuracao");
    expectedErrorBoxes = 1;
    Print(DebitRow(QStringLiteral("MARIA")));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(boxes.Calls()[0].text.contains(QStringLiteral("configuracao")))
        << boxes.Calls()[0].text.toStdString();
    EXPECT_EQ(Element("rldbtxtNome")->text, QString());
    // The amount is compared with FormatFloat under the same #,##0.00 pattern, so this holds in
    // whatever locale the test runs.
    EXPECT_EQ(Element("rldbtxtvalor")->text, FormatFloat(QStringLiteral("#,##0.00"), 1234.5));
    EXPECT_EQ(RptRecibo001, nullptr);
}

TEST_F(ReceiptTest, TheHostFormIsNeverShownAndCarriesTheMakersBanner) {
    // Creates the form without printing, to inspect its state right after creation.
    Application->CreateForm(RptRecibo001);
    EXPECT_FALSE(RptRecibo001->isVisible());
    EXPECT_EQ(RptRecibo001->Caption(), MakerBanner());
    // The statement is stored with the named parameter :MNota over three lines.
    EXPECT_EQ(RptRecibo001->tbReceber->SQL.Lines(),
              (QStringList{"Select * From Vales", "Where controle =:MNota", "Order By Controle"}));
    // Opened by its creation handler, with no key yet: no row.
    EXPECT_TRUE(RptRecibo001->tbReceber->Active());
    EXPECT_TRUE(RptRecibo001->tbReceber->IsEmpty());
    EXPECT_TRUE(RptRecibo001->tbConfiguracao->Active());
    EXPECT_EQ(RptRecibo001->tbRecebervalor->DisplayFormat, QStringLiteral("#,##0.00"));
    // The form is freed and the global set back to null by hand, as ImprimeRecibo001 does, so
    // later tests start with no form.
    RptRecibo001->Free();
    RptRecibo001 = nullptr;
}

} // namespace
