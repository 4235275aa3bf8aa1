#pragma once
// The banded report engine under both report faces (TRLReport, TQuickRep). A report is a list of bands
// (page header, column header, detail, summary, page footer) holding controls; Layout() runs the bands
// once over the report's data and gives the pages as a PageModel. All geometry here is in millimetres;
// each face converts from its own design units.

#include "platform/data/Fields.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportError.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Handlers.h"

#include <QMarginsF>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TDataSet;
class TMyDataSource;
class ReportBand;
class ReportControl;
class BandedReport;

// A font as a report or a control designs it: what is not set comes from the report's default font,
// and a report's own unset members from "Arial" 10 pt black.
struct TReportFont {
    std::optional<QString> Name;
    std::optional<double> Size; // points
    std::optional<TFontStyles> Style;
    std::optional<TColor> Color;

    PageFont ResolvedOver(const PageFont& parent) const;
};

// The colour a platform colour prints in: system text and frame colours print black, window and face
// colours white; clNone gives an invalid colour (nothing drawn).
QColor PrintColor(TColor color);

enum TPrinterOrientation { poPortrait, poLandscape };

enum class BandKind { Title, PageHeader, ColumnHeader, Detail, Summary, PageFooter };

// Lines drawn along the edges of a band or a control: thin solid lines of `Width` design pixels
// (1/96 inch), whatever units the report is designed in.
struct TReportFrame {
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    int Width = 1;
    TColor Color = clBlack;

    bool Any() const { return DrawTop || DrawBottom || DrawLeft || DrawRight; }
    // The lines for a box, named after its control or band.
    void AddLines(Page& out, const QRectF& box, const QString& name) const;
};

// What a control may ask while it is laid out.
struct RenderContext {
    int pageNumber = 1;   // counting from 1
    int recordNumber = 0; // the detail record being printed, from 1; 0 outside the detail band
    int recordCount = 0;  // records of the report's data set (0 without one)
    TDateTime preparedAt = 0;
};

class ReportControl : public QObject {
public:
    explicit ReportControl(ReportBand* band);
    ReportBand* Band() const;

    // The designed box, relative to the band's top-left corner.
    virtual QRectF DesignRectMm() const = 0;
    // Adds what the control prints to `out`, in the band's coordinates.
    virtual void Render(const RenderContext& context, Page& out) const = 0;
    // Called before the first band of a run is laid out, and after each detail record has printed.
    virtual void BeginRun() {}
    virtual void RecordPrinted() {}
};

// A control that prints one text: a label, a data text, a system value, an expression.
class ReportTextControl : public ReportControl {
public:
    explicit ReportTextControl(ReportBand* band);

    TAlignment Alignment = TAlignment::taLeftJustify;
    // The box takes the width of its text: a left-aligned text keeps its left edge, a right-aligned one
    // its right edge, a centred one its centre. Otherwise the designed width stays.
    bool AutoSize = true;
    // A text wider than its box breaks into lines and the box grows downwards (the band with it).
    bool AutoStretch = false;
    TReportFont Font;
    // Background; clNone or Transparent leaves the band's colour.
    TColor Color = clWhite;
    bool Transparent = true;
    TReportFrame Frame;
    // Called with the text about to print; the handler may change it, or clear PrintIt to print nothing.
    std::function<void(TObject* Sender, QString& Text, bool& PrintIt)> BeforePrint;

    // The text printed for the current state of the run.
    virtual QString PrintedText(const RenderContext& context) const = 0;
    void Render(const RenderContext& context, Page& out) const override;

protected:
    // Whether the box follows the text's width; a face may pin the width (a control aligned to its band).
    virtual bool WidthFollowsText() const { return AutoSize; }
};

enum class ShapeKind { Rectangle, HorizontalLine, VerticalLine };

// A rule or rectangle. A rectangle is filled with BrushColor (unless BrushClear) and outlined with the
// pen (unless PenClear); a line is drawn with the pen through the middle of the box.
class ReportShapeControl : public ReportControl {
public:
    explicit ReportShapeControl(ReportBand* band);

    ShapeKind Figure = ShapeKind::Rectangle;
    TColor BrushColor = clWhite;
    bool BrushClear = false;
    TColor PenColor = clBlack;
    double PenWidthMm = UnitsToMm(1);
    bool PenClear = false;

    void Render(const RenderContext& context, Page& out) const override;

protected:
    // The figure drawn; a face maps its own kinds here.
    virtual ShapeKind CurrentFigure() const { return Figure; }
};

class ReportBand : public QObject {
public:
    explicit ReportBand(BandedReport* report);
    BandedReport* Report() const;

    virtual BandKind Kind() const = 0;
    virtual double HeightMm() const = 0;
    virtual double WidthMm() const = 0;
    // Offset of the band's left edge from the report's left margin.
    virtual double LeftMm() const { return 0; }
    virtual TReportFrame BandFrame() const { return {}; }
    virtual QColor Background() const { return {}; }
    virtual bool IsEnabled() const { return true; }

    // The band's controls, in the order they were created.
    std::vector<ReportControl*> Controls() const;

    // The band laid out at (0, 0), and the height it takes: its designed height, or more where a
    // control grew downwards.
    Page Render(const RenderContext& context, double& heightMm) const;
};

class BandedReport : public QObject {
public:
    explicit BandedReport(QObject* owner);

    // The page and its margins.
    virtual QSizeF PaperSizeMm() const = 0;
    virtual QMarginsF MarginsMm() const = 0;
    virtual PageFont DefaultFont() const;
    // The data set whose records print the detail bands; without one the detail bands print once.
    virtual TDataSet* DetailDataSet() const { return nullptr; }
    // With no records: whether a page is still printed (headers and summary) or none at all.
    virtual bool PrintsWhenEmpty() const { return true; }
    virtual bool PageHeaderOnFirstPage() const { return true; }
    virtual bool PageFooterOnLastPage() const { return true; }
    virtual QString DocumentTitle() const { return objectName(); }

    // The bands, in the order they were created.
    std::vector<ReportBand*> Bands() const;

    // Runs the report over the current data: page headers and column headers open every page, a detail
    // band prints per record (the data set is walked from its first record), the summary once after
    // the last detail, page footers close every page. Time and date are those of this call.
    PageModel Layout() const;

    // Lays the report out and keeps the pages.
    void PreparePages();
    bool Prepared() const { return prepared_; }
    // The pages of the last preparation; empty before the first.
    const PageModel& PreparedPages() const { return pages_; }
    // Writes the prepared pages to a PDF file, preparing them first if that has not been done.
    void SaveToPdf(const QString& path);

private:
    PageModel pages_;
    bool prepared_ = false;
};
