#pragma once
// The prepared report: pages of positioned texts, rules and rectangles. Every length is in millimetres
// from the page's top-left corner. The preview, the PDF writer and the printer all paint this model, so
// what a test reads here is what the operator sees and what the paper gets.

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

enum class PageTextAlign { Left, Center, Right };

// A font as it is printed: family, size in points, weight and slant, colour.
struct PageFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;

    bool operator==(const PageFont&) const = default;
};

// One text in its box. The text is drawn from the box's top edge; `align` places it across the box.
// With `wrap`, it breaks at blanks into lines of the box's width.
struct PageText {
    QString name; // the control that printed it, for tests and diagnostics
    QString text;
    QRectF box;
    PageFont font;
    PageTextAlign align = PageTextAlign::Left;
    bool wrap = false;
    QColor background; // invalid: transparent
};

// A straight line; `width` in millimetres.
struct PageLine {
    QString name;
    QPointF from;
    QPointF to;
    double width = 0.2;
    QColor color = Qt::black;
};

// A rectangle: filled with `fill` (invalid: not filled), outlined with `pen` (invalid: no outline).
struct PageRect {
    QString name;
    QRectF rect;
    QColor fill;
    QColor pen;
    double penWidth = 0.2;
};

struct Page {
    // Painted in this order: rectangles, lines, texts.
    std::vector<PageRect> rects;
    std::vector<PageLine> lines;
    std::vector<PageText> texts;

    // The first text printed by the control `name`; null when there is none.
    const PageText* FindText(const QString& name) const;
    // Every text printed by the control `name`, top to bottom.
    std::vector<const PageText*> TextsOf(const QString& name) const;
    const PageRect* FindRect(const QString& name) const;
};

struct PageModel {
    QSizeF pageSize; // millimetres
    QString title;   // the document title the PDF carries
    std::vector<Page> pages;

    int PageCount() const { return static_cast<int>(pages.size()); }
};

// Report units: one report unit of the banded report designer is 1/96 inch.
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double UnitsToMm(double units) {
    return units * kMillimetresPerInch / 96.0;
}
inline constexpr double MmToUnits(double mm) {
    return mm * 96.0 / kMillimetresPerInch;
}
inline constexpr double PointsToMm(double points) {
    return points * kMillimetresPerInch / 72.0;
}
inline constexpr double MmToPoints(double mm) {
    return mm * 72.0 / kMillimetresPerInch;
}
