#pragma once
// Pages of a PDF as pictures, for PDFs whose text cannot be read back: what a print queue wrote, where the
// fonts came back from PostScript as glyph drawings. Errors come back as empty results.

#include <QImage>
#include <QSizeF>
#include <QString>

#include <vector>

// The size of each page in millimetres (pdfinfo); empty when the file cannot be read.
std::vector<QSizeF> PdfPageSizes(const QString& pdf);

// The top-left sizeMm of page `page` (from 1), drawn by poppler at 150 dpi in grey; null on failure.
QImage RenderPdfPage(const QString& pdf, int page, const QSizeF& sizeMm);

// How much ink (dark pixels) one picture has where the other has none within a pixel, as a share of
// `expected`'s ink, at the best of the offsets up to two pixels (a third of a millimetre) either way. Two
// drawings of the same page by different font programs differ only at the glyphs' edges; a page scaled or
// moved by a millimetre differs wholesale. `ink` receives the amount of `expected`'s ink.
double PdfInkMismatch(const QImage& expected, const QImage& actual, int* ink);

// Whether `actual` holds `expected`'s pages: as many, each of its size (within half a millimetre) and
// drawing. Says what differs on standard error.
bool SamePdfPages(const QString& expected, const QString& actual);
