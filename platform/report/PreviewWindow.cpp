/*
 * Shows one page of the model at a time: PreviewPageWidget paints the window's current page with
 * PaintPage at the window's PixelsPerMm, while the window keeps the pages, the page index and the
 * zoom mode. A page change goes through ShowPage and a zoom change through ApplyZoom, which
 * repaint or resize the page widget and then call UpdateStatus to bring the page label and the
 * zoom box into line.
 */
#include "platform/report/PreviewWindow.h"

#include "platform/report/PagePainter.h"
#include "platform/report/ReportHooks.h"
#include "platform/ui/Handlers.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Room left around the page inside the scroll area, in pixels.
constexpr int kPageMargin = 12;
// The screen resolution at which 100 % shows the page at its real size.
constexpr double kScreenPixelsPerMm = 96.0 / kMillimetresPerInch;

} // namespace

class PreviewPageWidget : public QWidget {
public:
    explicit PreviewPageWidget(ReportPreviewWindow& window)
        : window_(window) {
        // paintEvent covers every pixel with white first, so Qt need not clear the widget before
        // it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const PageModel& pages = window_.Pages();
        // With no pages, only the blank sheet and its border are drawn.
        if (window_.CurrentPage() < pages.PageCount())
            PaintPage(painter, pages.pages[static_cast<std::size_t>(window_.CurrentPage())],
                      window_.PixelsPerMm());
        painter.setPen(QPen(Qt::darkGray, 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    ReportPreviewWindow& window_;
};

ReportPreviewWindow::ReportPreviewWindow(PageModel pages, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , pages_(std::move(pages)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Two bars on one row. The commands (print, save, close) keep the room they need at any window size;
    // paging and zoom take the rest and fold into the bar's overflow button when it is too narrow, as in a
    // receipt's small preview, where they still answer to their keys.
    auto* bars = new QHBoxLayout;
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setSpacing(0);
    layout->addLayout(bars);
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("previewTools"));
    tools->setFocusPolicy(Qt::NoFocus);
    bars->addWidget(tools, 1);
    auto* commands = new QToolBar(this);
    commands->setObjectName(QStringLiteral("previewCommands"));
    commands->setFocusPolicy(Qt::NoFocus);
    commands->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    bars->addWidget(commands);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("previewScroll"));
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    pageWidget_ = new PreviewPageWidget(*this);
    pageWidget_->setObjectName(QStringLiteral("previewPage"));
    scroll_->setWidget(pageWidget_);
    // The page widget keeps the fixed size ApplyZoom gives it: larger than the viewport it brings
    // scroll bars, smaller it is centred.
    scroll_->setWidgetResizable(false);
    layout->addWidget(scroll_, 1);

    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("previewPageNumber"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("previewZoom"));
    zoomBox_->setFocusPolicy(Qt::NoFocus);
    zoomBox_->addItem(QStringLiteral("Largura da página"));
    zoomBox_->addItem(QStringLiteral("Página inteira"));
    // Entries 0 and 1 are the two fitting modes and the steps follow from entry 2 on, an offset
    // both the activated handler and UpdateStatus rely on: the step 1.0 is entry 5, shown as 100%.
    for (double step : ZoomSteps())
        zoomBox_->addItem(QStringLiteral("%1%").arg(std::lround(step * 100)));

    auto add = [this](QToolBar* bar, const QString& text, const QList<QKeySequence>& keys, auto slot) {
        auto* action = new QAction(text, this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // Every action runs through the handler guard: an error (a file that cannot be written, a printer
        // that fails) is shown in the standard error box and the preview stays open.
        connect(action, &QAction::triggered, this, [this, slot] { CallHandler([this, slot] { slot(); }); });
        // Added to the window too, so with the window shortcut context its keys work whatever the
        // bar shows.
        addAction(action);
        bar->addAction(action);
        return action;
    };

    add(tools, QStringLiteral("Primeira"), {QKeySequence(Qt::Key_Home)}, [this] { FirstPage(); });
    add(tools, QStringLiteral("Anterior"), {QKeySequence(Qt::Key_PageUp)}, [this] { PriorPage(); });
    tools->addWidget(pageLabel_);
    add(tools, QStringLiteral("Próxima"), {QKeySequence(Qt::Key_PageDown)}, [this] { NextPage(); });
    add(tools, QStringLiteral("Última"), {QKeySequence(Qt::Key_End)}, [this] { LastPage(); });
    tools->addSeparator();
    add(tools, QStringLiteral("Reduzir"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { ZoomOut(); });
    tools->addWidget(zoomBox_);
    // Three sequences, so zooming in answers to Ctrl with the plus key whether or not Shift is
    // held, and to Ctrl+=.
    add(tools, QStringLiteral("Ampliar"),
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus)},
        [this] { ZoomIn(); });
    add(tools, QStringLiteral("Largura"), {}, [this] { ZoomToWidth(); });
    add(tools, QStringLiteral("Inteira"), {}, [this] { ZoomToPage(); });
    add(commands, QStringLiteral("Imprimir"), {QKeySequence(Qt::CTRL | Qt::Key_P)}, [this] { Print(); });
    add(commands, QStringLiteral("Salvar PDF"), {QKeySequence(Qt::CTRL | Qt::Key_S)},
        [this] { SaveAsPdf(); });
    commands->addSeparator();
    add(commands, QStringLiteral("Fechar"), {QKeySequence(Qt::Key_Escape)}, [this] { close(); });

    // activated fires only on the operator's choice; entry 4, for example, sets the step 0.75.
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) {
        if (index == 0)
            ZoomToWidth();
        else if (index == 1)
            ZoomToPage();
        else
            SetZoom(ZoomSteps()[static_cast<std::size_t>(index - 2)]);
    });

    setFocusProxy(scroll_);
    resize(800, 900);
    // Sized from the viewport before the window is laid out; showEvent sizes it again once the
    // viewport has its real size.
    ApplyZoom();
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

const std::vector<double>& ReportPreviewWindow::ZoomSteps() {
    // Ascending: SetZoom clamps to the first and last, and ZoomIn and ZoomOut scan in this order.
    static const std::vector<double> steps{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
    return steps;
}

QWidget* ReportPreviewWindow::PageWidget() const {
    return pageWidget_;
}

void ReportPreviewWindow::ShowPage(int index) {
    // With no pages, last is 0 rather than -1, so the clamp's lower bound stays below its upper
    // one.
    const int last = std::max(0, pages_.PageCount() - 1);
    const int page = std::clamp(index, 0, last);
    // An unchanged page keeps its scroll position: Home on the first page does nothing.
    if (page == current_)
        return;
    current_ = page;
    scroll_->verticalScrollBar()->setValue(0);
    pageWidget_->update();
    UpdateStatus();
}

double ReportPreviewWindow::PixelsPerMm() const {
    // An empty page size falls back to 210 x 297 mm, which also keeps the divisions below off
    // zero.
    const QSizeF page = pages_.pageSize.isEmpty() ? QSizeF(210, 297) : pages_.pageSize;
    const QSize room = scroll_->viewport()->size() - QSize(2 * kPageMargin, 2 * kPageMargin);
    // A margin of 12 pixels on each side, and at least 1 pixel of room, so the scale stays
    // positive. A viewport 800 wide leaves 776 pixels, and a 210 mm page gets 776 / 210 ≈ 3.70
    // pixels per millimetre.
    const double byWidth = std::max(1, room.width()) / page.width();
    const double byHeight = std::max(1, room.height()) / page.height();
    switch (mode_) {
    case ZoomMode::FitWidth:
        return byWidth;
    case ZoomMode::WholePage:
        return std::min(byWidth, byHeight);
    case ZoomMode::Fixed:
        break;
    }
    // 96 / 25.4 ≈ 3.78 pixels per millimetre at 1.0, so a 210 mm page is about 794 pixels wide.
    return fixedZoom_ * kScreenPixelsPerMm;
}

double ReportPreviewWindow::Zoom() const {
    // In the fitting modes this is the fitted scale, such as 3.70 / 3.78 ≈ 0.98, and ZoomIn and
    // ZoomOut step from it.
    return PixelsPerMm() / kScreenPixelsPerMm;
}

void ReportPreviewWindow::ZoomToWidth() {
    mode_ = ZoomMode::FitWidth;
    ApplyZoom();
}

void ReportPreviewWindow::ZoomToPage() {
    mode_ = ZoomMode::WholePage;
    ApplyZoom();
}

void ReportPreviewWindow::SetZoom(double zoom) {
    mode_ = ZoomMode::Fixed;
    // Any value between 0.25 and 4 is kept as given, not snapped to a step.
    fixedZoom_ = std::clamp(zoom, ZoomSteps().front(), ZoomSteps().back());
    ApplyZoom();
}

void ReportPreviewWindow::ZoomIn() {
    const double now = Zoom();
    for (double step : ZoomSteps())
        if (step > now + 1e-3) {
            SetZoom(step);
            return;
        }
    // At or above the last step the zoom stays at 4.
    SetZoom(ZoomSteps().back());
}

void ReportPreviewWindow::ZoomOut() {
    const double now = Zoom();
    const auto& steps = ZoomSteps();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (*it < now - 1e-3) {
            SetZoom(*it);
            return;
        }
    SetZoom(steps.front());
}

void ReportPreviewWindow::ApplyZoom() {
    const double ppm = PixelsPerMm();
    const QSizeF page = pages_.pageSize.isEmpty() ? QSizeF(210, 297) : pages_.pageSize;
    pageWidget_->setFixedSize(std::max(1, static_cast<int>(std::lround(page.width() * ppm))),
                              std::max(1, static_cast<int>(std::lround(page.height() * ppm))));
    pageWidget_->update();
    UpdateStatus();
}

void ReportPreviewWindow::UpdateStatus() {
    pageLabel_->setText(
        QStringLiteral(" Página %1 de %2 ").arg(current_ + 1).arg(std::max(1, pages_.PageCount())));
    // Blocks the box's signals while it is brought in line with the zoom, so nothing connected to
    // them runs.
    const QSignalBlocker block(zoomBox_);
    if (mode_ == ZoomMode::FitWidth)
        zoomBox_->setCurrentIndex(0);
    else if (mode_ == ZoomMode::WholePage)
        zoomBox_->setCurrentIndex(1);
    else {
        const auto& steps = ZoomSteps();
        const auto it = std::find_if(steps.begin(), steps.end(),
                                     [this](double s) { return std::abs(s - fixedZoom_) < 1e-6; });
        // A fixed zoom that is no step, such as 0.6 from SetZoom, leaves the box on the entry it
        // showed.
        if (it != steps.end())
            zoomBox_->setCurrentIndex(2 + static_cast<int>(it - steps.begin()));
    }
}

bool ReportPreviewWindow::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(pages_.title);
    // The dialog is offered every page; an empty model still gets the range 1 to 1.
    printer.setFromTo(1, std::max(1, pages_.PageCount()));
    if (!ReportHooks::AskPrinter(this, printer))
        return false;
    PrintPages(pages_, printer);
    return true;
}

bool ReportPreviewWindow::SaveAsPdf() {
    QString name = pages_.title.isEmpty() ? QStringLiteral("relatorio") : pages_.title;
    // Characters not allowed in Windows file names become _, so the title "Contas a/receber"
    // suggests Contas a_receber.pdf.
    name.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("_"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = ReportHooks::AskSaveFileName(this, QDir(folder).filePath(name + QStringLiteral(".pdf")));
    if (path.isEmpty())
        return false;
    // .pdf is added only to a name without any dot: caixa becomes caixa.pdf, and caixa.txt stays
    // as typed.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) &&
        !QFileInfo(path).fileName().contains(u'.'))
        path += QStringLiteral(".pdf");
    WritePdf(pages_, path);
    return true;
}

void ReportPreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A fixed zoom does not depend on the window's size, so only the fitting modes are recomputed.
    if (mode_ != ZoomMode::Fixed)
        ApplyZoom();
}

void ReportPreviewWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ApplyZoom();
    scroll_->setFocus();
}

void ReportPreviewWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit Closed();
}
