#pragma once
// Painting a page of the model: the one drawing routine behind the preview, the PDF and the printer.

#include "platform/report/PageModel.h"

#include <QString>

class QPainter;
class QPrinter;

// Paints `page` with the painter's current transform, taking one millimetre as `pixelsPerMm` device
// pixels of the painter's device. Fonts are sized for that scale, so text keeps its measured width.
void PaintPage(QPainter& painter, const Page& page, double pixelsPerMm);

// Writes every page to a PDF file at the model's exact page size, with selectable text and the fonts
// embedded. Throws std::runtime_error when the file cannot be written.
void WritePdf(const PageModel& model, const QString& path);

// Prints every page (or the printer's chosen range) on `printer`, set to the model's page size.
void PrintPages(const PageModel& model, QPrinter& printer);
