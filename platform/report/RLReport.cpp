/*
 * Maps TRLReport, its bands and its controls onto the banded report engine. Band and control
 * geometry is kept in report units and becomes millimetres through UnitsToMm; the control's Align
 * then fits it to the band. Paper size and margins are already in millimetres. Each text control
 * supplies its string from a caption, the current record of a data source or the run's context.
 * Preview prepares the pages before it opens a window that does not block the caller.
 */
#include "platform/report/RLReport.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportHooks.h"
#include "platform/sys/Regional.h"

namespace {

QSizeF PaperOf(TRLPaperSize size, double width, double height) {
    switch (size) {
    case fpA4:
        return {210, 297};
    case fpLetter:
        return {215.9, 279.4};
    case fpLegal:
        return {215.9, 355.6};
    case fpCustom:
        break;
    }
    // Only fpCustom uses the given width and height; each preset ignores them.
    return {width, height};
}

// Aligned boxes keep their own height but take the band's full width. faBottom puts the box's top
// at the band height minus its height, so a 5 mm box in a 20 mm band starts at 15 mm.
QRectF Aligned(QRectF box, TRLControlAlign align, const ReportBand& band) {
    switch (align) {
    case faNone:
        break;
    case faTop:
        box = QRectF(0, 0, band.WidthMm(), box.height());
        break;
    case faBottom:
        box = QRectF(0, band.HeightMm() - box.height(), band.WidthMm(), box.height());
        break;
    case faClient:
        box = QRectF(0, 0, band.WidthMm(), band.HeightMm());
        break;
    }
    return box;
}

QRectF UnitsRect(int left, int top, int width, int height) {
    return {UnitsToMm(left), UnitsToMm(top), UnitsToMm(width), UnitsToMm(height)};
}

} // namespace

// --- the report ---

TRLReport::TRLReport(QObject* owner)
    : BandedReport(owner) {}

QSizeF TRLReport::PaperSizeMm() const {
    const QSizeF size = PaperOf(PageSetup.PaperSize, PageSetup.PaperWidth, PageSetup.PaperHeight);
    return PageSetup.Orientation == poLandscape ? size.transposed() : size;
}

QMarginsF TRLReport::MarginsMm() const {
    // The margins are in millimetres already, so no conversion is needed.
    return {Margins.LeftMargin, Margins.TopMargin, Margins.RightMargin, Margins.BottomMargin};
}

PageFont TRLReport::DefaultFont() const {
    return Font.ResolvedOver(PageFont{});
}

TDataSet* TRLReport::DetailDataSet() const {
    // Without a data source there is no detail data set.
    return DataSource ? DataSource->DataSet() : nullptr;
}

QString TRLReport::DocumentTitle() const {
    return Title.isEmpty() ? objectName() : Title;
}

bool TRLReport::Prepare() {
    PreparePages();
    // Always reports success; errors in laying out the pages are not turned into false here.
    return true;
}

void TRLReport::Preview() {
    PreparePages();
    // The window gets no parent; it frees itself when closed, so nothing here keeps a pointer to
    // it.
    auto* window = new ReportPreviewWindow(PreparedPages());
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Without a Title the window uses a fixed caption rather than the object name.
    window->setWindowTitle(Title.isEmpty() ? QStringLiteral("Pré-visualização") : Title);
    window->resize(700, 800);
    window->ZoomToPage();
    window->show();
    window->raise();
    window->activateWindow();
    ReportHooks::NotifyPreviewShown(*window);
}

// --- bands ---

TRLBand::TRLBand(TRLReport* report)
    : ReportBand(report) {}

BandKind TRLBand::Kind() const {
    switch (BandType) {
    case btHeader:
        return BandKind::PageHeader;
    case btTitle:
        return BandKind::Title;
    case btColumnHeader:
        return BandKind::ColumnHeader;
    case btDetail:
        return BandKind::Detail;
    case btSummary:
        return BandKind::Summary;
    case btFooter:
        return BandKind::PageFooter;
    }
    // Any value outside the enum falls back to a detail band.
    return BandKind::Detail;
}

double TRLBand::HeightMm() const {
    return UnitsToMm(Height);
}

double TRLBand::WidthMm() const {
    if (Width > 0)
        return UnitsToMm(Width);
    const QMarginsF margins = Report()->MarginsMm();
    // A zero width spans the margins, as with TQRBand.
    return Report()->PaperSizeMm().width() - margins.left() - margins.right();
}

double TRLBand::LeftMm() const {
    // A band's own Left never shifts it; bands always start at the left margin.
    return 0;
}

QColor TRLBand::Background() const {
    // A transparent band returns an invalid QColor instead of its Color.
    return Transparent ? QColor() : PrintColor(Color);
}

// --- controls ---

TRLCustomText::TRLCustomText(TRLBand* band)
    : ReportTextControl(band) {}

QRectF TRLCustomText::DesignRectMm() const {
    // The design rectangle is converted to millimetres before alignment, since the band's sizes in
    // Aligned are in millimetres too.
    return Aligned(UnitsRect(Left, Top, Width, Height), Align, *Band());
}

TRLLabel::TRLLabel(TRLBand* band)
    : TRLCustomText(band) {}

QString TRLLabel::PrintedText(const RenderContext&) const {
    return Caption;
}

TRLDBText::TRLDBText(TRLBand* band)
    : TRLCustomText(band) {}

QString TRLDBText::PrintedText(const RenderContext&) const {
    TDataSet* data = DataSource ? DataSource->DataSet() : nullptr;
    if (!data || !data->Active() || data->IsEmpty())
        return {};
    const TField* field = data->FieldByName(DataField);
    // Null values print nothing, even when a DisplayMask is set.
    if (field->IsNull())
        return {};
    if (!DisplayMask.isEmpty() && field->IsNumeric())
        return FormatFloat(DisplayMask, field->AsFloat());
    return field->DisplayText();
}

TRLSystemInfo::TRLSystemInfo(TRLBand* band)
    : TRLCustomText(band) {}

QString TRLSystemInfo::PrintedText(const RenderContext& context) const {
    QString value;
    switch (Info) {
    case itDate:
        value = DateToStr(DateOf(context.preparedAt));
        break;
    case itHour:
        value = TimeToStr(context.preparedAt);
        break;
    case itNow:
        value = DateToStr(DateOf(context.preparedAt)) + u' ' + TimeToStr(context.preparedAt);
        break;
    case itFullDate:
        // The only kind that uses the locale's long date format; it shows the date without the
        // time.
        value = FormatSettings().Locale.toString(QDateFromDateTime(context.preparedAt), QLocale::LongFormat);
        break;
    case itPageNumber:
        value = IntToStr(context.pageNumber);
        break;
    case itDetailCount:
        value = IntToStr(context.recordCount);
        break;
    case itRecNo:
        value = IntToStr(context.recordNumber);
        break;
    case itTitle:
        value = Band()->Report()->DocumentTitle();
        break;
    }
    // Text is a prefix placed before the value, as in TQRSysData.
    return Text + value;
}

TRLDraw::TRLDraw(TRLBand* band)
    : ReportShapeControl(band) {}

QRectF TRLDraw::DesignRectMm() const {
    return Aligned(UnitsRect(Left, Top, Width, Height), Align, *Band());
}

ShapeKind TRLDraw::CurrentFigure() const {
    // Every kind other than dkLine draws a rectangle.
    return DrawKind == dkLine ? ShapeKind::HorizontalLine : ShapeKind::Rectangle;
}
