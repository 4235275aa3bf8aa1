/*
 * Runs the poppler command-line tools on a PDF and turns their output into pages of words and a
 * list of fonts, with every coordinate converted from points to millimetres. ReadPdfWords parses
 * the bbox output of pdftotext one line at a time: a page line opens a new PdfPage, and each word
 * line after it goes to the latest page, while word lines before any page are dropped. The PdfPage
 * methods then search those words in the order the tool wrote them. When a tool cannot run, Run
 * fails the calling test and returns empty text, so the readers give empty lists.
 */
#include "tests/support/PdfText.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so 595.28 points, an A4 width, come to about 210
// mm.
constexpr double kMmPerPoint = 25.4 / 72.0;
// LineFrom keeps two neighbouring words in one text only while the space from one's right edge to
// the next one's left edge is less than this.
constexpr double kWordGapMm = 3.0;

// A timeout after 60 seconds, a crash or a non-zero exit code adds a test failure that shows the
// tool's error output. The empty string returned then matches no page, word or font line.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// "&amp;" is replaced last, so text written as "&amp;lt;" comes back as "&lt;" and not as "<".
QString Unescape(QString text) {
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

} // namespace

// Joins the words in the order the list holds them, which is the order pdftotext wrote them.
QString PdfPage::Text() const {
    QStringList parts;
    for (const PdfWord& w : words)
        parts << w.text;
    return parts.join(u' ');
}

// Gives empty text when no word equals `first`. A word belongs to the line when its vertical
// centre is less than 1 mm from the start word's centre and its left edge is not left of the start
// word's. The start word passes both tests, so row is never empty when front() is read.
QString PdfPage::LineFrom(const QString& first) const {
    const PdfWord* start = Find(first);
    if (!start)
        return {};
    std::vector<const PdfWord*> row;
    for (const PdfWord& w : words)
        if (std::abs(w.box.center().y() - start->box.center().y()) < 1.0 && w.box.left() >= start->box.left())
            row.push_back(&w);
    std::sort(row.begin(), row.end(),
              [](const PdfWord* a, const PdfWord* b) { return a->box.left() < b->box.left(); });
    // Words of one text stand a blank apart; a wider gap begins another text.
    QStringList line{row.front()->text};
    // The loop stops at the first gap of 3 mm or more. For example, a word ending at 50.0 mm joins
    // a next word that starts at 51.5 mm, but a word starting at 54.0 mm ends the text.
    for (std::size_t i = 1; i < row.size() && row[i]->box.left() - row[i - 1]->box.right() < kWordGapMm; ++i)
        line << row[i]->text;
    return line.join(u' ');
}

// The pointer points into `words` and stays valid only while that vector is left unchanged.
const PdfWord* PdfPage::Find(const QString& text) const {
    for (const PdfWord& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

std::vector<const PdfWord*> PdfPage::FindAll(const QString& text) const {
    std::vector<const PdfWord*> found;
    for (const PdfWord& w : words)
        if (w.text == text)
            found.push_back(&w);
    return found;
}

// The patterns need the attributes in the order pdftotext writes them. A word's box uses xMin/yMin
// as the corner nearest the top-left and xMax/yMax as the opposite corner.
std::vector<PdfPage> ReadPdfWords(const QString& path) {
    const QString html =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression pageRe(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordRe(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfPage> pages;
    for (const QString& line : html.split(u'\n')) {
        if (const auto m = pageRe.match(line); m.hasMatch()) {
            // Only the size is known at this point; the words that follow are added to this page.
            pages.push_back(
                {QSizeF(m.captured(1).toDouble() * kMmPerPoint, m.captured(2).toDouble() * kMmPerPoint), {}});
        } else if (const auto w = wordRe.match(line); w.hasMatch() && !pages.empty()) {
            const double x0 = w.captured(1).toDouble() * kMmPerPoint;
            const double y0 = w.captured(2).toDouble() * kMmPerPoint;
            const double x1 = w.captured(3).toDouble() * kMmPerPoint;
            const double y1 = w.captured(4).toDouble() * kMmPerPoint;
            pages.back().words.push_back({Unescape(w.captured(5)), QRectF(QPointF(x0, y0), QPointF(x1, y1))});
        }
    }
    return pages;
}

// The pattern anchors on the three yes/no columns (emb, sub, uni) and the two numbers of the
// object ID. ".*" swallows the type and encoding columns, blanks included, so only the first run
// of non-blanks is taken as the name. Lines that do not match are skipped.
std::vector<PdfFont> ReadPdfFonts(const QString& path) {
    const QString out = Run(QStringLiteral("pdffonts"), {path});
    std::vector<PdfFont> fonts;
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    // Two heading lines, then one line per font: name, type (may hold blanks), encoding, emb, sub, uni, ...
    static const QRegularExpression row(
        QStringLiteral(R"re(^(\S+)\s+.*\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)re"));
    for (qsizetype i = 2; i < lines.size(); ++i)
        if (const auto m = row.match(lines[i]); m.hasMatch())
            fonts.push_back({m.captured(1), m.captured(2) == u"yes"});
    return fonts;
}
