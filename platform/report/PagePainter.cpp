#include "platform/report/PagePainter.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/TextMetrics.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace {

// The resolution PDFs are drawn at; text and lines are placed to 1/1200 inch.
constexpr int kPdfDpi = 1200;

QPageLayout LayoutFor(const QSizeF& sizeMm) {
    const bool landscape = sizeMm.width() > sizeMm.height();
    const QSizeF portrait = landscape ? sizeMm.transposed() : sizeMm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void PaintText(QPainter& painter, const PageText& text, double scale) {
    const QRectF box(text.box.x() * scale, text.box.y() * scale, text.box.width() * scale,
                     text.box.height() * scale);
    if (text.background.isValid())
        painter.fillRect(box, text.background);
    if (text.text.isEmpty())
        return;

    // Text is drawn with the reference font under a scale, so that glyphs stand exactly where the layout
    // measured them, whatever the device's resolution.
    const QFont font = ReferenceFont(text.font);
    const double glyphScale = MmPerReferencePixel(text.font) * scale;
    painter.setFont(font);
    painter.setPen(text.font.color);

    const QStringList lines =
        text.wrap ? WrapText(text.font, text.text, text.box.width()) : QStringList{text.text};
    const double lineHeight = LineHeightMm(text.font) * scale;
    double baseline = box.top() + AscentMm(text.font) * scale;
    bool clipped = false;
    for (const QString& line : lines) {
        const double width = TextWidthMm(text.font, line) * scale;
        double x = box.left();
        if (text.align == PageTextAlign::Right)
            x = box.right() - width;
        else if (text.align == PageTextAlign::Center)
            x = box.left() + (box.width() - width) / 2;
        // A text longer than its fixed box is cut at the box's sides, as on the designed form.
        if (!clipped && width > box.width() + 0.5) {
            painter.save();
            painter.setClipRect(
                QRectF(box.left(), box.top() - lineHeight, box.width(), box.height() + 2 * lineHeight));
            clipped = true;
        }
        const QTransform saved = painter.transform();
        painter.translate(x, baseline);
        painter.scale(glyphScale, glyphScale);
        painter.drawText(QPointF(0, 0), line);
        painter.setTransform(saved);
        baseline += lineHeight;
    }
    if (clipped)
        painter.restore();
}

} // namespace

void PaintPage(QPainter& painter, const Page& page, double pixelsPerMm) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double s = pixelsPerMm;
    for (const PageRect& r : page.rects) {
        const QRectF rect(r.rect.x() * s, r.rect.y() * s, r.rect.width() * s, r.rect.height() * s);
        if (r.fill.isValid())
            painter.fillRect(rect, r.fill);
        if (r.pen.isValid()) {
            QPen pen(r.pen, r.penWidth * s);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
    }
    for (const PageLine& l : page.lines) {
        painter.setPen(QPen(l.color, l.width * s, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(l.from.x() * s, l.from.y() * s), QPointF(l.to.x() * s, l.to.y() * s));
    }
    for (const PageText& t : page.texts)
        PaintText(painter, t, s);
    painter.restore();
}

void WritePdf(const PageModel& model, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(kPdfDpi);
    writer.setTitle(model.title);
    writer.setCreator(QStringLiteral("Vales"));
    writer.setPageLayout(LayoutFor(model.pageSize));
    QPainter painter;
    if (!painter.begin(&writer))
        throw EReportError(QStringLiteral("Cannot write the file \"%1\".").arg(path));
    const double pixelsPerMm = kPdfDpi / kMillimetresPerInch;
    for (std::size_t i = 0; i < model.pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        PaintPage(painter, model.pages[i], pixelsPerMm);
    }
    if (!painter.end())
        throw EReportError(QStringLiteral("Cannot write the file \"%1\".").arg(path));
}

void PrintPages(const PageModel& model, QPrinter& printer) {
    printer.setFullPage(true);
    printer.setPageLayout(LayoutFor(model.pageSize));
    if (printer.docName().isEmpty())
        printer.setDocName(model.title);
    int first = 1;
    int last = model.PageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    if (first > last)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw EReportError(QStringLiteral("The printer \"%1\" cannot be used.").arg(printer.printerName()));
    const double pixelsPerMm = printer.resolution() / kMillimetresPerInch;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            printer.newPage();
        PaintPage(painter, model.pages[static_cast<std::size_t>(i - 1)], pixelsPerMm);
    }
    painter.end();
}
