#pragma once
// The QuickReport face of the report engine: TQuickRep and its bands. Sizes are in the report's Units
// (millimetres unless set otherwise); bands stack from the top margin in the order they print.

#include "platform/report/ReportEngine.h"
#include "platform/ui/Sets.h"

#include <QString>

#include <array>

class TDataSet;
class ReportPreviewWindow;

enum TQRBandType { rbTitle, rbPageHeader, rbColumnHeader, rbDetail, rbSummary, rbPageFooter };
enum TQRUnit { MM, Inches, Native }; // Native: tenths of a millimetre
enum TQRPaperSize { A4, Letter, Legal, Custom };
enum TQuickReportOption { FirstPageHeader, LastPageFooter, Compression };
using TQuickReportOptions = TSet<TQuickReportOption>;
enum TQRZoomState { qrZoomToFit, qrZoomToWidth, qrZoomOther };
enum TQRWindowState { wsNormal, wsMinimized, wsMaximized };
enum TQRSaveType { stPDF, stQRP };

// The page, in the report's Units.
struct TQRPage {
    TQRPaperSize PaperSize = A4;
    TPrinterOrientation Orientation = poPortrait;
    // Used with Custom paper.
    double Width = 210;
    double Length = 297;
    double TopMargin = 10;
    double BottomMargin = 10;
    double LeftMargin = 10;
    double RightMargin = 10;
    int Columns = 1;
    double ColumnSpace = 0;
    bool Ruler = true;

    // The values as the report stores them, in tenths of a millimetre and in this order: bottom margin,
    // length, top margin, width, left margin, right margin, column space.
    void SetValues(const std::array<double, 7>& tenthsOfMm, TQRUnit units);
};

struct TQRPrinterSettings {
    int Copies = 1;
    bool Duplex = false;
    int FirstPage = 0; // 0 and 0: all pages
    int LastPage = 0;
    int OutputBin = 0; // automatic
    int MemoryLimit = 1000000;
};

class TQuickRep : public BandedReport {
public:
    explicit TQuickRep(QObject* owner);

    TDataSet* DataSet = nullptr;
    TQRPage Page;
    TQRUnit Units = MM;
    // The report's default font; controls take what they do not set from it.
    TReportFont Font;
    TQuickReportOptions Options{FirstPageHeader, LastPageFooter};
    // With no records the page is printed all the same, headers and summary.
    bool PrintIfEmpty = true;
    QString ReportTitle;
    // Percent; the designer's zoom, no effect on the printed size.
    int Zoom = 100;
    TQRZoomState PrevInitialZoom = qrZoomToWidth;
    TQRWindowState PreviewInitialState = wsMaximized;
    TQRSaveType PreviewDefaultSaveType = stPDF;
    bool PreviewStayOnTop = false;
    // Size and place of the preview window when it is not maximised, in pixels.
    int PreviewLeft = 0;
    int PreviewTop = 0;
    int PreviewWidth = 500;
    int PreviewHeight = 500;
    TQRPrinterSettings PrinterSettings;

    // A length in the report's Units, in millimetres.
    double ToMm(double value) const;

    // Generates the pages; they are then PreparedPages().
    void Prepare();
    // Generates the pages and shows them in the preview window "Print Preview" (maximised, zoomed to
    // the page width unless set otherwise). Returns when that window has been closed; messages are
    // handled meanwhile.
    void Preview();
    // Generates the pages and prints them through the printer dialog.
    void Print();

    QSizeF PaperSizeMm() const override;
    QMarginsF MarginsMm() const override;
    PageFont DefaultFont() const override;
    TDataSet* DetailDataSet() const override { return DataSet; }
    bool PrintsWhenEmpty() const override { return PrintIfEmpty; }
    bool PageHeaderOnFirstPage() const override { return Options.Contains(FirstPageHeader); }
    bool PageFooterOnLastPage() const override { return Options.Contains(LastPageFooter); }
    QString DocumentTitle() const override;
};

// The band's size, in the report's Units. A width of 0 spans the space between the margins.
struct TQRBandSize {
    double Width = 0;
    double Height = 10;
};

class TQRBand : public ReportBand {
public:
    explicit TQRBand(TQuickRep* report);

    TQRBandType BandType = rbDetail;
    TQRBandSize Size;
    TReportFrame Frame;
    TColor Color = clWhite;
    bool Enabled = true;

    TQuickRep* QuickRep() const;
    BandKind Kind() const override;
    double HeightMm() const override;
    double WidthMm() const override;
    TReportFrame BandFrame() const override { return Frame; }
    QColor Background() const override;
    bool IsEnabled() const override { return Enabled; }
};
