/*
 * Maps TQuickRep and TQRBand settings onto the banded report engine. Lengths in the report's Units
 * become millimetres through ToMm; paper presets and orientation give the page size; band types
 * map to engine band kinds. Prepare, Preview and Print each lay out the pages with PreparePages
 * first. Preview then waits in a local event loop until its window closes, and Print sends the
 * prepared pages to the printer the operator confirms.
 */
#include "platform/report/QuickRpt.h"

#include "platform/report/PagePainter.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportHooks.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QPrinter>

void TQRPage::SetValues(const std::array<double, 7>& tenthsOfMm, TQRUnit units) {
    // Converts from tenths of a millimetre into the target units: 100 tenths is 10 for MM and
    // 100/254, about 0.39, for Inches. Native keeps the value, since Native already counts tenths.
    auto in = [units](double tenths) {
        switch (units) {
        case MM:
            return tenths / 10;
        case Inches:
            return tenths / 254;
        case Native:
            break;
        }
        return tenths;
    };
    BottomMargin = in(tenthsOfMm[0]);
    Length = in(tenthsOfMm[1]);
    TopMargin = in(tenthsOfMm[2]);
    Width = in(tenthsOfMm[3]);
    LeftMargin = in(tenthsOfMm[4]);
    RightMargin = in(tenthsOfMm[5]);
    ColumnSpace = in(tenthsOfMm[6]);
}

TQuickRep::TQuickRep(QObject* owner)
    : BandedReport(owner) {}

double TQuickRep::ToMm(double value) const {
    switch (Units) {
    case MM:
        return value;
    case Inches:
        return value * kMillimetresPerInch;
    case Native:
        break;
    }
    // Native units are tenths of a millimetre, so 150 gives 15 mm.
    return value / 10;
}

QSizeF TQuickRep::PaperSizeMm() const {
    QSizeF size;
    switch (Page.PaperSize) {
    case A4:
        size = {210, 297};
        break;
    case Letter:
        size = {215.9, 279.4};
        break;
    case Legal:
        size = {215.9, 355.6};
        break;
    case Custom:
        size = {ToMm(Page.Width), ToMm(Page.Length)};
        break;
    }
    // Landscape swaps the sides, so A4 becomes 297 by 210 mm.
    return Page.Orientation == poLandscape ? size.transposed() : size;
}

QMarginsF TQuickRep::MarginsMm() const {
    return {ToMm(Page.LeftMargin), ToMm(Page.TopMargin), ToMm(Page.RightMargin), ToMm(Page.BottomMargin)};
}

PageFont TQuickRep::DefaultFont() const {
    return Font.ResolvedOver(PageFont{});
}

QString TQuickRep::DocumentTitle() const {
    // Without a ReportTitle, the object name serves as the title.
    return ReportTitle.isEmpty() ? objectName() : ReportTitle;
}

void TQuickRep::Prepare() {
    PreparePages();
}

void TQuickRep::Preview() {
    PreparePages();
    // Asked for from a modal dialog (a report's options), the preview is a window of that dialog's, so that
    // the dialog's modality does not keep the operator out of it.
    auto* window = new ReportPreviewWindow(PreparedPages(), QApplication::activeModalWidget());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Print Preview"));
    if (PreviewStayOnTop)
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->setGeometry(PreviewLeft, PreviewTop, PreviewWidth, PreviewHeight);
    // qrZoomOther has no zoom of its own and opens zoomed to the width.
    switch (PrevInitialZoom) {
    case qrZoomToFit:
        window->ZoomToPage();
        break;
    case qrZoomToWidth:
    case qrZoomOther:
        window->ZoomToWidth();
        break;
    }
    // The window may be closed or deleted while it is shown or during the hook; the guard and the
    // closed flag keep the loop from starting then, since nothing would ever end it.
    QPointer<ReportPreviewWindow> guard(window);
    QEventLoop loop;
    bool closed = false;
    // The loop is the context object, so both connections go away with it when Preview returns.
    QObject::connect(window, &ReportPreviewWindow::Closed, &loop, [&] {
        closed = true;
        loop.quit();
    });
    QObject::connect(window, &QObject::destroyed, &loop, [&] {
        closed = true;
        loop.quit();
    });
    if (PreviewInitialState == wsMaximized)
        window->showMaximized();
    else if (PreviewInitialState == wsMinimized)
        window->showMinimized();
    else
        window->show();
    window->raise();
    window->activateWindow();
    ReportHooks::NotifyPreviewShown(*window);
    // The caller waits here, while the window goes on handling its messages, until it is closed.
    if (!closed && guard)
        loop.exec();
}

void TQuickRep::Print() {
    PreparePages();
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(PrinterSettings.Copies);
    printer.setDuplex(PrinterSettings.Duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    // A page range is set only when it is valid: 0 and 0, or a last page before the first (3 to
    // 2), prints all pages.
    if (PrinterSettings.FirstPage > 0 && PrinterSettings.LastPage >= PrinterSettings.FirstPage) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(PrinterSettings.FirstPage, PrinterSettings.LastPage);
    }
    // When the printer is not confirmed, nothing prints, though the pages are already prepared.
    if (ReportHooks::AskPrinter(nullptr, printer))
        PrintPages(PreparedPages(), printer);
}

TQRBand::TQRBand(TQuickRep* report)
    : ReportBand(report) {}

TQuickRep* TQRBand::QuickRep() const {
    return static_cast<TQuickRep*>(Report());
}

BandKind TQRBand::Kind() const {
    switch (BandType) {
    case rbTitle:
        return BandKind::Title;
    case rbPageHeader:
        return BandKind::PageHeader;
    case rbColumnHeader:
        return BandKind::ColumnHeader;
    case rbDetail:
        return BandKind::Detail;
    case rbSummary:
        return BandKind::Summary;
    case rbPageFooter:
        return BandKind::PageFooter;
    }
    // Any value outside the enum falls back to a detail band.
    return BandKind::Detail;
}

double TQRBand::HeightMm() const {
    return QuickRep()->ToMm(Size.Height);
}

double TQRBand::WidthMm() const {
    if (Size.Width > 0)
        return QuickRep()->ToMm(Size.Width);
    const QMarginsF margins = Report()->MarginsMm();
    // A zero width spans the margins: A4 portrait with 10 mm margins gives 210 − 10 − 10 = 190 mm.
    return Report()->PaperSizeMm().width() - margins.left() - margins.right();
}

QColor TQRBand::Background() const {
    return PrintColor(Color);
}
