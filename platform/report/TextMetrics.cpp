#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Metrics objects are dear to build and a report uses a handful of fonts: keep one per font.
const QFontMetricsF& MetricsFor(const PageFont& font) {
    static thread_local std::vector<std::pair<PageFont, std::unique_ptr<QFontMetricsF>>> cache;
    PageFont key = font;
    key.pointSize = 0; // every size shares the reference metrics
    key.color = QColor();
    for (const auto& [known, metrics] : cache)
        if (known == key)
            return *metrics;
    cache.emplace_back(key, std::make_unique<QFontMetricsF>(ReferenceFont(font)));
    return *cache.back().second;
}

double ToMm(const PageFont& font, double referencePixels) {
    return referencePixels * MmPerReferencePixel(font);
}

} // namespace

QFont QFontFor(const PageFont& font) {
    QFont f(font.family);
    f.setPointSizeF(font.pointSize);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

QFont ReferenceFont(const PageFont& font) {
    QFont f = QFontFor(font);
    f.setPixelSize(kReferencePixelSize);
    return f;
}

double MmPerReferencePixel(const PageFont& font) {
    return font.pointSize / 72.0 * kMillimetresPerInch / kReferencePixelSize;
}

double TextWidthMm(const PageFont& font, const QString& text) {
    return text.isEmpty() ? 0.0 : ToMm(font, MetricsFor(font).horizontalAdvance(text));
}

double LineHeightMm(const PageFont& font) {
    const QFontMetricsF& m = MetricsFor(font);
    return ToMm(font, m.ascent() + m.descent());
}

double AscentMm(const PageFont& font) {
    return ToMm(font, MetricsFor(font).ascent());
}

QStringList WrapText(const PageFont& font, const QString& text, double widthMm) {
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        for (const QString& word : paragraph.split(u' ')) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (line.isEmpty() || TextWidthMm(font, candidate) <= widthMm) {
                line = candidate;
            } else {
                lines << line;
                line = word;
            }
            // A word wider than the box is broken where it no longer fits.
            while (line.size() > 1 && TextWidthMm(font, line) > widthMm) {
                qsizetype fit = line.size() - 1;
                while (fit > 1 && TextWidthMm(font, line.left(fit)) > widthMm)
                    --fit;
                lines << line.left(fit);
                line = line.mid(fit);
            }
        }
        lines << line;
    }
    return lines;
}
