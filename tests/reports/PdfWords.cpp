/*
 * Reads a PDF back as positioned words for report tests. ReadPdf runs pdftotext -bbox on the file,
 * scans its output line by line for page and word tags, and converts every size and box from
 * points to millimetres. PdfPage then looks words up by their exact text. LineFrom rebuilds a run
 * of text from the word boxes: it groups the words that share a line and splits at wide gaps.
 */
#include "tests/reports/PdfWords.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// pdftotext gives its boxes in points of 1/72 inch, so one point is 25.4 / 72 ≈ 0.353 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr double kWordGapMm = 3.0;

// &amp; is replaced last so that an escaped entity such as &amp;lt; becomes the text &lt; rather
// than <.
QString Unescape(QString text) {
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

QString PdfPage::LineFrom(const QString& first) const {
    const PdfWord* start = Find(first);
    if (!start)
        return {};
    std::vector<const PdfWord*> row;
    // A word counts as on the start word's line when its centre lies within 1 mm vertically. The
    // start word itself always qualifies, so row.front() below exists.
    for (const PdfWord& w : words)
        if (std::abs(w.box.center().y() - start->box.center().y()) < 1.0 && w.box.left() >= start->box.left())
            row.push_back(&w);
    std::sort(row.begin(), row.end(),
              [](const PdfWord* a, const PdfWord* b) { return a->box.left() < b->box.left(); });
    // Words of one text stand a blank apart; a wider gap begins another text.
    QStringList line{row.front()->text};
    for (std::size_t i = 1; i < row.size() && row[i]->box.left() - row[i - 1]->box.right() < kWordGapMm; ++i)
        line << row[i]->text;
    return line.join(u' ');
}

std::vector<const PdfWord*> PdfPage::All(const QString& text) const {
    std::vector<const PdfWord*> found;
    for (const PdfWord& w : words)
        if (w.text == text)
            found.push_back(&w);
    return found;
}

const PdfWord* PdfPage::Find(const QString& text) const {
    const auto all = All(text);
    return all.empty() ? nullptr : all.front();
}

std::vector<PdfPage> ReadPdf(const QString& path) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // Waits up to 60 s. A timeout or a nonzero exit fails the calling test and yields no pages.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << pdftotext.readAllStandardError().toStdString();
        return {};
    }
    static const QRegularExpression pageRe(
        QString::fromLatin1(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordRe(QString::fromLatin1(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfPage> pages;
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Each tag is matched on its own output line, and words seen before any page tag are dropped.
    for (const QString& line : html.split(u'\n')) {
        if (const auto p = pageRe.match(line); p.hasMatch()) {
            pages.push_back({QSizeF(p.captured(1).toDouble(), p.captured(2).toDouble()) * kMmPerPoint, {}});
        } else if (const auto w = wordRe.match(line); w.hasMatch() && !pages.empty()) {
            const QPointF topLeft(w.captured(1).toDouble(), w.captured(2).toDouble());
            const QPointF bottomRight(w.captured(3).toDouble(), w.captured(4).toDouble());
            pages.back().words.push_back(
                {Unescape(w.captured(5)), QRectF(topLeft * kMmPerPoint, bottomRight * kMmPerPoint)});
        }
    }
    return pages;
}
