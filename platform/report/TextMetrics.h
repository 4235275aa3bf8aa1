#pragma once
// Fonts and text extents for report layout. Text is shaped at one reference size, without hinting, and
// scaled to its point size: a width in millimetres is then the font's own, the same on the screen, in the
// PDF and on paper, free of the rounding a device's pixel grid brings. The reference size is the largest
// at which the font engine keeps the metrics of the glyphs it loaded (64 pixels); advances there are kept
// to 1/64 pixel, a 4096th of the em, far below what paper shows. "Arial" resolves to an Arial-metric font
// (Liberation Sans) where Arial is not installed.

#include "platform/report/PageModel.h"

#include <QFont>
#include <QString>
#include <QStringList>

inline constexpr int kReferencePixelSize = 64;

// Drops the text widths kept so far (fonts stay loaded): the next report measures every text anew, as
// the first report of new rows does. For measurements.
void ForgetTextWidths();

// The Qt font of a printed font, in points, unhinted.
QFont QFontFor(const PageFont& font);
// The same font at the reference pixel size; painters draw it scaled by MmPerReferencePixel.
QFont ReferenceFont(const PageFont& font);
// Millimetres per pixel of the reference font, for a font of the printed size.
double MmPerReferencePixel(const PageFont& font);

// The width of one line of text, in millimetres.
double TextWidthMm(const PageFont& font, const QString& text);
// The largest size, in steps of a tenth of a point and never above the font's own, at which one line of
// `text` is no wider than `widthMm`: the font's own size for a text that fits.
double FittingPointSize(const PageFont& font, const QString& text, double widthMm);
// The height of one line (ascent plus descent), in millimetres.
double LineHeightMm(const PageFont& font);
// The distance from a line's top to its baseline, in millimetres.
double AscentMm(const PageFont& font);
// The text broken at blanks (and, for a word longer than the width, inside the word) into lines no
// wider than `widthMm`. Line breaks in the text are kept.
QStringList WrapText(const PageFont& font, const QString& text, double widthMm);
