#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Metrics objects are dear to build and a report uses a handful of fonts: keep one per font, with the
// widths of the texts measured in it. Shaping a text is the dearest step of a report: each is measured when
// it is laid out and again when it is painted, and a report repeats most of its texts (dates, amounts, the
// customer's name). Widths are kept in reference pixels, which every size of the font shares.
struct FontMeasure {
    explicit FontMeasure(const QFont& reference)
        : metrics(reference) {}
    QFontMetricsF metrics;
    QHash<QString, double> widths;
};

std::vector<std::pair<PageFont, std::unique_ptr<FontMeasure>>>& Measures() {
    static thread_local std::vector<std::pair<PageFont, std::unique_ptr<FontMeasure>>> cache;
    return cache;
}

FontMeasure& MeasureFor(const PageFont& font) {
    auto& cache = Measures();
    PageFont key = font;
    key.pointSize = 0; // every size shares the reference metrics
    key.color = QColor();
    for (const auto& [known, measure] : cache)
        if (known == key)
            return *measure;
    cache.emplace_back(key, std::make_unique<FontMeasure>(ReferenceFont(font)));
    return *cache.back().second;
}

const QFontMetricsF& MetricsFor(const PageFont& font) {
    return MeasureFor(font).metrics;
}

// So many different texts are not kept: the widths start afresh, which costs only time.
constexpr qsizetype kMaxKeptWidths = 1 << 17;

double ToMm(const PageFont& font, double referencePixels) {
    return referencePixels * MmPerReferencePixel(font);
}

} // namespace

void ForgetTextWidths() {
    for (auto& [font, measure] : Measures())
        measure->widths.clear();
}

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
    if (text.isEmpty())
        return 0.0;
    FontMeasure& measure = MeasureFor(font);
    auto known = measure.widths.constFind(text);
    if (known == measure.widths.cend()) {
        if (measure.widths.size() >= kMaxKeptWidths)
            measure.widths.clear();
        known = measure.widths.insert(text, measure.metrics.horizontalAdvance(text));
    }
    return ToMm(font, *known);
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

double FittingPointSize(const PageFont& font, const QString& text, double widthMm) {
    const double width = TextWidthMm(font, text);
    if (width <= widthMm || widthMm <= 0)
        return font.pointSize;
    // Widths grow in proportion to the size (one shaping, scaled): the proportional size fits but for
    // rounding, which the steps down take care of.
    constexpr double kStep = 0.1;
    PageFont fitted = font;
    fitted.pointSize = std::floor(font.pointSize * widthMm / width / kStep) * kStep;
    while (fitted.pointSize > kStep && TextWidthMm(fitted, text) > widthMm)
        fitted.pointSize -= kStep;
    return std::max(kStep, fitted.pointSize);
}
