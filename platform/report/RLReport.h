#pragma once
// The FortesReport face of the report engine: TRLReport with its bands and controls. Positions and sizes
// are in report units of 1/96 inch; paper size and margins in millimetres. Bands stack from the top
// margin in the order they print; a band's Left and Top are kept as designed but do not move it.

#include "platform/report/ReportEngine.h"

#include <QString>

class TMyDataSource;
class ReportPreviewWindow;

enum TRLBandType { btHeader, btTitle, btColumnHeader, btDetail, btSummary, btFooter };
// A control aligned to its band takes the band's width (faTop, faBottom) or its whole area (faClient)
// and sticks to that edge.
enum TRLControlAlign { faNone, faTop, faBottom, faClient };
enum TRLInfoType { itDate, itHour, itNow, itFullDate, itPageNumber, itDetailCount, itRecNo, itTitle };
// dkLine: a horizontal line through the middle of the box.
enum TRLDrawKind { dkRectangle, dkLine };
enum TRLPaperSize { fpA4, fpLetter, fpLegal, fpCustom };

struct TRLPageSetup {
    TRLPaperSize PaperSize = fpA4;
    TPrinterOrientation Orientation = poPortrait;
    // In millimetres; used with fpCustom.
    double PaperWidth = 210;
    double PaperHeight = 297;
};

// In millimetres.
struct TRLMargins {
    double LeftMargin = 10;
    double TopMargin = 10;
    double RightMargin = 10;
    double BottomMargin = 10;
};

class TRLReport : public BandedReport {
public:
    explicit TRLReport(QObject* owner);

    TRLPageSetup PageSetup;
    TRLMargins Margins;
    // The report's default font; controls take what they do not set from it.
    TReportFont Font;
    // The records the detail bands print; without one they print once.
    TMyDataSource* DataSource = nullptr;
    QString Title;

    // Lays the report out from the current rows of its data sets; the pages are then PreparedPages().
    bool Prepare();
    // Prepares the report and opens a preview window of its own. The window is not modal: the call
    // returns once it is shown. It keeps a copy of the pages, frees itself when closed and may outlive
    // the report and its form; each call opens another window.
    void Preview();

    QSizeF PaperSizeMm() const override;
    QMarginsF MarginsMm() const override;
    PageFont DefaultFont() const override;
    TDataSet* DetailDataSet() const override;
    QString DocumentTitle() const override;
};

class TRLBand : public ReportBand {
public:
    explicit TRLBand(TRLReport* report);

    TRLBandType BandType = btDetail;
    // In report units. A width of 0 spans the space between the margins.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TReportFrame Borders;
    TColor Color = clWhite;
    bool Transparent = true;
    bool Visible = true;

    BandKind Kind() const override;
    double HeightMm() const override;
    double WidthMm() const override;
    double LeftMm() const override;
    TReportFrame BandFrame() const override { return Borders; }
    QColor Background() const override;
    bool IsEnabled() const override { return Visible; }
};

// Geometry and alignment shared by the text controls, in report units.
class TRLCustomText : public ReportTextControl {
public:
    explicit TRLCustomText(TRLBand* band);

    int Left = 0;
    int Top = 0;
    int Width = 65;
    int Height = 17;
    TRLControlAlign Align = faNone;

    QRectF DesignRectMm() const override;

protected:
    bool WidthFollowsText() const override { return AutoSize && Align == faNone; }
};

class TRLLabel : public TRLCustomText {
public:
    explicit TRLLabel(TRLBand* band);
    QString Caption;
    QString PrintedText(const RenderContext& context) const override;
};

// The text of a field of the current record: through DisplayMask when one is given (a number mask such
// as "#,##0.00"), else the field's display text (its display format, dates in the short date format).
// Nothing while the data set is closed or has no record.
class TRLDBText : public TRLCustomText {
public:
    explicit TRLDBText(TRLBand* band);
    TMyDataSource* DataSource = nullptr;
    QString DataField;
    QString DisplayMask;
    QString PrintedText(const RenderContext& context) const override;
};

// A value of the run (date, time, page number, ...) after the prefix `Text`. Date and time are those at
// which the report is prepared, in the regional short date and long time formats.
class TRLSystemInfo : public TRLCustomText {
public:
    explicit TRLSystemInfo(TRLBand* band);
    TRLInfoType Info = itDate;
    QString Text;
    QString PrintedText(const RenderContext& context) const override;
};

class TRLDraw : public ReportShapeControl {
public:
    explicit TRLDraw(TRLBand* band);

    int Left = 0;
    int Top = 0;
    int Width = 100;
    int Height = 100;
    TRLControlAlign Align = faNone;
    TRLDrawKind DrawKind = dkRectangle;

    QRectF DesignRectMm() const override;

protected:
    ShapeKind CurrentFigure() const override;
};
