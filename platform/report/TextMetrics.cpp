#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QImage>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Text is measured on a 1200-dpi surface: at that size glyph advances are the font's design widths.
constexpr double kMeasureDpi = 1200.0;

const QImage& MeasureSurface() {
    static const QImage surface = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMetre = static_cast<int>(kMeasureDpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return surface;
}

// Metrics objects are dear to build and a report uses a handful of fonts: keep one per font.
const QFontMetricsF& MetricsFor(const PageFont& font) {
    static thread_local std::vector<std::pair<PageFont, std::unique_ptr<QFontMetricsF>>> cache;
    for (const auto& [key, metrics] : cache)
        if (key == font)
            return *metrics;
    cache.emplace_back(font, std::make_unique<QFontMetricsF>(QFontFor(font), &MeasureSurface()));
    return *cache.back().second;
}

double DotsToMm(double dots) {
    return dots * kMillimetresPerInch / kMeasureDpi;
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

double TextWidthMm(const PageFont& font, const QString& text) {
    return text.isEmpty() ? 0.0 : DotsToMm(MetricsFor(font).horizontalAdvance(text));
}

double LineHeightMm(const PageFont& font) {
    const QFontMetricsF& m = MetricsFor(font);
    return DotsToMm(m.ascent() + m.descent());
}

double AscentMm(const PageFont& font) {
    return DotsToMm(MetricsFor(font).ascent());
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
