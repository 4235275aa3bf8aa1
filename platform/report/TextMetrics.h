#pragma once
// Fonts and text extents for report layout. Text is measured at a high resolution with the installed
// font files, without hinting, so that a width in millimetres is the same on the screen, in the PDF and
// on paper. "Arial" resolves to an Arial-metric font (Liberation Sans) where Arial is not installed.

#include "platform/report/PageModel.h"

#include <QFont>
#include <QString>
#include <QStringList>

// The Qt font of a printed font, in points, unhinted.
QFont QFontFor(const PageFont& font);

// The width of one line of text, in millimetres.
double TextWidthMm(const PageFont& font, const QString& text);
// The height of one line (ascent plus descent), in millimetres.
double LineHeightMm(const PageFont& font);
// The distance from a line's top to its baseline, in millimetres.
double AscentMm(const PageFont& font);
// The text broken at blanks (and, for a word longer than the width, inside the word) into lines no
// wider than `widthMm`. Line breaks in the text are kept.
QStringList WrapText(const PageFont& font, const QString& text, double widthMm);
