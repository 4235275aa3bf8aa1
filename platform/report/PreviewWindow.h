#pragma once
// The preview window of a prepared report: one page at a time at a chosen zoom, page navigation,
// printing through the printer dialog and saving as PDF. The window keeps its own copy of the pages, so
// it outlives the report that made it.
//
// Keys: Ctrl+S save as PDF, Ctrl+P print, Ctrl++ / Ctrl+- zoom in and out, PgUp/PgDn previous and next
// page, Home/End first and last page, Esc closes.

#include "platform/report/PageModel.h"

#include <QWidget>

#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class PreviewPageWidget;

class ReportPreviewWindow : public QWidget {
    Q_OBJECT

public:
    enum class ZoomMode { FitWidth, WholePage, Fixed };

    explicit ReportPreviewWindow(PageModel pages, QWidget* parent = nullptr);
    ~ReportPreviewWindow() override;

    const PageModel& Pages() const { return pages_; }

    // The page shown, counting from 0.
    int CurrentPage() const { return current_; }
    void ShowPage(int index);
    void FirstPage() { ShowPage(0); }
    void PriorPage() { ShowPage(current_ - 1); }
    void NextPage() { ShowPage(current_ + 1); }
    void LastPage() { ShowPage(pages_.PageCount() - 1); }

    ZoomMode Mode() const { return mode_; }
    // Screen pixels per millimetre at the current zoom.
    double PixelsPerMm() const;
    // The zoom as a fraction of the page's real size on a 96-dpi screen (1 = 100 %).
    double Zoom() const;
    void ZoomToWidth();
    void ZoomToPage();
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();

    // Asks for a printer and prints; false when the operator cancelled.
    bool Print();
    // Asks for a file name and writes the PDF there; false when the operator cancelled.
    bool SaveAsPdf();

    // The widget that paints the page (for tests: its size follows the zoom).
    QWidget* PageWidget() const;

    // Zoom steps, as fractions of the real size.
    static const std::vector<double>& ZoomSteps();

signals:
    // The window has been closed (it frees itself afterwards when it was opened by a report).
    void Closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildActions();
    void ApplyZoom();
    void UpdateStatus();

    PageModel pages_;
    int current_ = 0;
    ZoomMode mode_ = ZoomMode::WholePage;
    double fixedZoom_ = 1.0;
    QScrollArea* scroll_ = nullptr;
    PreviewPageWidget* pageWidget_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
};
