#include "platform/report/PagePainter.h"

#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Application.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTransform>

#include <algorithm>
#include <cmath>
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
            // The outline lies inside the box, as the report packs draw it: a rectangle 1 unit high is a
            // rule 1 unit thick, not a pen's half-width above and below each of its edges.
            const double width = r.penWidth * s;
            if (rect.width() <= 2 * width || rect.height() <= 2 * width) {
                painter.fillRect(rect, r.pen);
            } else {
                QPen pen(r.pen, width);
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect.adjusted(width / 2, width / 2, -width / 2, -width / 2));
            }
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

namespace {

// What the operator is told when the printer kept a paper other than the page's.
QString PaperRefusedMessage(const QString& printerName, const QSizeF& pageMm, const QPageLayout& taken) {
    const QSizeF paperMm = taken.fullRect(QPageLayout::Millimeter).size();
    const auto mm = [](double v) { return QString::number(qRound(v)); };
    QString paper = taken.pageSize().name();
    if (paper.isEmpty())
        paper = QStringLiteral("de %1 x %2 mm").arg(mm(paperMm.width()), mm(paperMm.height()));
    else
        paper += QStringLiteral(" (%1 x %2 mm)").arg(mm(paperMm.width()), mm(paperMm.height()));
    return QStringLiteral(
               "A impressora \"%1\" não aceita o papel de %2 x %3 mm desta página e usou o papel %4. "
               "A página foi impressa em tamanho real, sem redução nem ampliação.")
        .arg(printerName, mm(pageMm.width()), mm(pageMm.height()), paper);
}

// Whether the system printer takes a page of this size: one of its papers, or any size at all. A page
// sent with a size the printer lacks would be shrunk or moved by the print system to fit its paper.
bool PrinterTakes(const QPrinterInfo& info, const QSizeF& pageMm) {
    if (info.isNull() || info.supportsCustomPageSizes())
        return true;
    const QSizeF portrait = pageMm.width() > pageMm.height() ? pageMm.transposed() : pageMm;
    const auto papers = info.supportedPageSizes();
    return std::any_of(papers.begin(), papers.end(), [&](const QPageSize& paper) {
        const QSizeF size = paper.size(QPageSize::Millimeter);
        return std::abs(size.width() - portrait.width()) <= 0.5 &&
               std::abs(size.height() - portrait.height()) <= 0.5;
    });
}

} // namespace

void PrintPages(const PageModel& model, QPrinter& printer) {
    printer.setFullPage(true);
    // A printer that does not take the page's size prints on the paper it was set to (in the print dialog,
    // or its default). The page is then painted at its true size from the paper's corner, never scaled (a
    // receipt's boxes are measured in millimetres), and the operator is told which paper came out.
    const QPageLayout wanted = LayoutFor(model.pageSize);
    const QPrinterInfo info =
        printer.outputFormat() == QPrinter::NativeFormat ? QPrinterInfo(printer) : QPrinterInfo();
    if (PrinterTakes(info, model.pageSize)) {
        printer.setPageLayout(wanted);
    } else {
        QPageSize paper = printer.pageLayout().pageSize();
        if (!paper.isValid())
            paper = info.defaultPageSize();
        printer.setPageLayout(
            QPageLayout(paper, wanted.orientation(), QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    }
    const QPageLayout taken = printer.pageLayout();
    const QSizeF paperMm = taken.fullRect(QPageLayout::Millimeter).size();
    const bool paperRefused = std::abs(paperMm.width() - model.pageSize.width()) > 0.5 ||
                              std::abs(paperMm.height() - model.pageSize.height()) > 0.5;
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
    if (paperRefused)
        Application->MessageBox(PaperRefusedMessage(printer.printerName(), model.pageSize, taken),
                                Application->Title, MB_OK | MB_ICONINFORMATION);
}
