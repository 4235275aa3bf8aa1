#include "platform/report/PagePainter.h"

#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTransform>

#include <optional>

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

// Paints the texts of a page. Text is drawn with the reference font under a scale, so that glyphs stand
// exactly where the layout measured them, whatever the device's resolution. The scale, font and pen are
// set only when a text needs others than the one before: a report's texts share a few fonts, and each
// change of them costs the PDF writer a state change of its own.
class TextPainter {
public:
    TextPainter(QPainter& painter, double pixelsPerMm)
        : painter_(painter)
        , base_(painter.transform())
        , scale_(pixelsPerMm) {}

    void Paint(const PageText& text) {
        const QRectF box(text.box.x() * scale_, text.box.y() * scale_, text.box.width() * scale_,
                         text.box.height() * scale_);
        if (text.text.isEmpty())
            return;

        const double glyphScale = MmPerReferencePixel(text.font) * scale_;
        UseGlyphScale(glyphScale);
        UseFont(text.font);

        const QStringList lines =
            text.wrap ? WrapText(text.font, text.text, text.box.width()) : QStringList{text.text};
        const double lineHeight = LineHeightMm(text.font) * scale_;
        double baseline = box.top() + AscentMm(text.font) * scale_;
        bool clipped = false;
        for (const QString& line : lines) {
            const double width = TextWidthMm(text.font, line) * scale_;
            double x = box.left();
            if (text.align == PageTextAlign::Right)
                x = box.right() - width;
            else if (text.align == PageTextAlign::Center)
                x = box.left() + (box.width() - width) / 2;
            // A text longer than its fixed box is cut at the box's sides, as on the designed form.
            if (!clipped && width > box.width() + 0.5) {
                painter_.save();
                painter_.setClipRect(QRectF(box.left() / glyphScale, (box.top() - lineHeight) / glyphScale,
                                            box.width() / glyphScale,
                                            (box.height() + 2 * lineHeight) / glyphScale));
                clipped = true;
            }
            painter_.drawText(QPointF(x / glyphScale, baseline / glyphScale), line);
            baseline += lineHeight;
        }
        if (clipped)
            painter_.restore(); // back to this text's scale, font and pen
    }

private:
    void UseGlyphScale(double glyphScale) {
        if (glyphScale == glyphScale_)
            return;
        painter_.setTransform(QTransform::fromScale(glyphScale, glyphScale) * base_);
        glyphScale_ = glyphScale;
    }

    void UseFont(const PageFont& font) {
        if (font_ && *font_ == font)
            return;
        painter_.setFont(ReferenceFont(font));
        painter_.setPen(font.color);
        font_ = font;
    }

    QPainter& painter_;
    QTransform base_;
    double scale_;
    double glyphScale_ = 0; // none set yet
    std::optional<PageFont> font_;
};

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
    // The texts' backgrounds go under every text of the page, each colour set once: a fill of its own
    // for each text cost the PDF writer two state changes a text. Bands place their texts side by side,
    // so no background covers another text.
    painter.setPen(Qt::NoPen);
    QColor brush;
    for (const PageText& t : page.texts) {
        if (!t.background.isValid())
            continue;
        if (t.background != brush) {
            painter.setBrush(t.background);
            brush = t.background;
        }
        painter.drawRect(QRectF(t.box.x() * s, t.box.y() * s, t.box.width() * s, t.box.height() * s));
    }
    TextPainter texts(painter, s);
    for (const PageText& t : page.texts)
        texts.Paint(t);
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
