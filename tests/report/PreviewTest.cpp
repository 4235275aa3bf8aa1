// The preview window through its real widgets: keys, zoom, pages, printing and saving through the dialog
// hooks, and the two ways a report opens it (beside the program, or waiting for it to close).

#include "platform/report/PreviewWindow.h"
#include "platform/report/QRCtrls.h"
#include "platform/report/RLReport.h"
#include "platform/report/ReportHooks.h"
#include "platform/ui/Application.h"
#include "tests/support/PdfText.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPrinter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Three A4 pages, each holding "Página N" in 20 pt bold Arial at (20, 20) mm and a 190 × 277 mm
// rectangle 10 mm in from the edges. The title Teste is what the save dialog is offered as the
// file name.
PageModel ThreePages() {
    PageModel model;
    model.pageSize = QSizeF(210, 297);
    model.title = QStringLiteral("Teste");
    for (int i = 1; i <= 3; ++i) {
        Page page;
        page.texts.push_back({QStringLiteral("n"), QStringLiteral("Página %1").arg(i), QRectF(20, 20, 80, 8),
                              PageFont{QStringLiteral("Arial"), 20, true}, PageTextAlign::Left, false,
                              QColor()});
        page.rects.push_back(
            {QStringLiteral("r"), QRectF(10, 10, 190, 277), QColor(), QColor(Qt::black), 0.5});
        model.pages.push_back(page);
    }
    return model;
}

// Only visible previews count, so a window that has closed but not yet been deleted is left out.
std::vector<ReportPreviewWindow*> OpenPreviews() {
    std::vector<ReportPreviewWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<ReportPreviewWindow*>(w); preview && preview->isVisible())
            found.push_back(preview);
    return found;
}

// Runs deferred deletions first and then any other pending events. A window deleted later on close
// is then really gone, and a QPointer to it reads null.
void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

class PreviewWindowTest : public ::testing::Test {
protected:
    // The window is shown and made active before each test so that key clicks reach it.
    // processEvents lets showing and layout finish, so widget sizes are final before any test
    // reads them.
    PreviewWindowTest() {
        window.resize(900, 700);
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }

    // Sends the key to the focused child, or to the window itself when nothing has focus, as the
    // keyboard would.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, static_cast<Qt::Key>(key),
                        modifiers);
    }

    ReportPreviewWindow window{ThreePages()};
    QTemporaryDir dir;
};

// The current page counts from zero while the label counts from one. PageDown on the last page and
// PageUp on the first leave it unchanged, and the final End lands on index 2, shown as "Página 3
// de 3".
TEST_F(PreviewWindowTest, PageKeysMoveThroughThePagesAndStopAtTheEnds) {
    ASSERT_TRUE(window.isActiveWindow());
    struct Step {
        Qt::Key key;
        int page;
    };
    const Step steps[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 2},
                          {Qt::Key_PageUp, 1},   {Qt::Key_Home, 0},     {Qt::Key_PageUp, 0},
                          {Qt::Key_End, 2}};
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(window.CurrentPage(), s.page) << "after key " << s.key;
    }
    auto* label = window.findChild<QLabel*>(QStringLiteral("previewPageNumber"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().trimmed(), QStringLiteral("Página 3 de 3"));
}

// Starting at 1.0, two Ctrl++ presses give 1.25 and then 1.5. Three Ctrl+- presses go 1.5 → 1.25 →
// 1.0 → 0.75. Ten more must stop at the smallest step rather than going below it.
TEST_F(PreviewWindowTest, ZoomKeysStepThroughTheZoomsAndResizeThePage) {
    window.SetZoom(1.0);
    const QSize atFull = window.PageWidget()->size();
    // 210 mm at 96 dpi.
    EXPECT_NEAR(atFull.width(), 210 / 25.4 * 96, 1.5);
    Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(window.Zoom(), 1.25);
    Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(window.Zoom(), 1.5);
    EXPECT_NEAR(window.PageWidget()->width(), atFull.width() * 1.5, 1.5);
    Key(Qt::Key_Minus, Qt::ControlModifier);
    Key(Qt::Key_Minus, Qt::ControlModifier);
    Key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(window.Zoom(), 0.75);
    for (int i = 0; i < 10; ++i)
        Key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(window.Zoom(), ReportPreviewWindow::ZoomSteps().front());
}

// Fit width leaves 24 pixels of the viewport's width as margin, to within 2. Whole page must fit
// both ways. A taller window must then enlarge it, which shows the mode follows later resizes
// rather than setting a zoom once.
TEST_F(PreviewWindowTest, FitWidthAndWholePageFollowTheWindowSize) {
    auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("previewScroll"));
    ASSERT_NE(scroll, nullptr);
    window.ZoomToWidth();
    EXPECT_EQ(window.Mode(), ReportPreviewWindow::ZoomMode::FitWidth);
    EXPECT_NEAR(window.PageWidget()->width(), scroll->viewport()->width() - 24, 2);

    window.ZoomToPage();
    EXPECT_LE(window.PageWidget()->height(), scroll->viewport()->height());
    EXPECT_LE(window.PageWidget()->width(), scroll->viewport()->width());
    const int before = window.PageWidget()->height();
    window.resize(900, 1100);
    QApplication::processEvents();
    EXPECT_GT(window.PageWidget()->height(), before); // a taller window shows the whole page larger
}

// At zoom 1.0 (96 dpi) a text 20 mm from the top-left corner starts near pixel 20 / 25.4 × 96 ≈ 76
// on each axis. That is why the search box runs 70–110 down and 70–300 across. More than 200
// pixels darker than grey 100 means the glyphs were drawn.
TEST_F(PreviewWindowTest, ThePageIsPaintedOnScreen) {
    window.SetZoom(1.0);
    const QImage image = window.PageWidget()->grab().toImage();
    int dark = 0;
    // The page's text, "Página 1" in 20 pt bold, near its top-left corner.
    for (int y = 70; y < 110; ++y)
        for (int x = 70; x < 300; ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++dark;
    EXPECT_GT(dark, 200);
}

TEST_F(PreviewWindowTest, CtrlSSavesThePdfWhereTheDialogSays) {
    const QString path = dir.filePath(QStringLiteral("saved.pdf"));
    QString suggested;
    // The hook stands in for the save dialog: it records the suggested path and answers with a
    // file in the temporary directory, so Ctrl+S writes with no user input.
    const ReportHooks::ScopedSaveFileHook hook([&](QWidget*, const QString& s) {
        suggested = s;
        return path;
    });
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("Teste.pdf"))) << suggested.toStdString();
    const std::vector<PdfPage> pages = ReadPdfWords(path);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2].Text(), QStringLiteral("Página 3"));
}

TEST_F(PreviewWindowTest, CancellingTheSaveDialogWritesNothing) {
    int asked = 0;
    // An empty answer from the dialog is a cancel. SaveAsPdf asks exactly once, returns false and
    // writes no file.
    const ReportHooks::ScopedSaveFileHook hook([&](QWidget*, const QString&) {
        ++asked;
        return QString();
    });
    EXPECT_FALSE(window.SaveAsPdf());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PreviewWindowTest, ASaveThatFailsIsShownAndThePreviewStaysOpen) {
    ScopedMessageBoxRecorder boxes;
    // The answer points into a folder that does not exist. The failure must appear as exactly one
    // error box naming the path, and the window must stay visible.
    const ReportHooks::ScopedSaveFileHook hook(
        [&](QWidget*, const QString&) { return dir.filePath(QStringLiteral("missing/x.pdf")); });
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(boxes.Calls()[0].isErrorBox);
    EXPECT_TRUE(boxes.Calls()[0].text.contains(QStringLiteral("missing/x.pdf")));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(PreviewWindowTest, CtrlPPrintsEveryPageOnTheChosenPrinter) {
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    // The hook receives the real QPrinter before printing and can aim it anywhere. Returning true
    // lets printing go on.
    const ReportHooks::ScopedPrintDialogHook hook([&](QWidget*, QPrinter& printer) {
        // The printer is a PDF file here, so the paper that comes out can be read back.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    Key(Qt::Key_P, Qt::ControlModifier);
    const std::vector<PdfPage> pages = ReadPdfWords(path);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NEAR(pages[0].size.width(), 210, 0.5);
    EXPECT_NEAR(pages[0].size.height(), 297, 0.5);
    EXPECT_EQ(pages[1].Text(), QStringLiteral("Página 2"));
}

TEST_F(PreviewWindowTest, CancellingThePrintDialogPrintsNothing) {
    bool asked = false;
    // Returning false cancels, so no file is written even though the printer was already aimed at
    // one.
    const ReportHooks::ScopedPrintDialogHook hook([&](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("never.pdf")));
        asked = true;
        return false;
    });
    EXPECT_FALSE(window.Print());
    EXPECT_TRUE(asked);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("never.pdf"))));
}

TEST_F(PreviewWindowTest, EscapeClosesTheWindow) {
    bool closed = false;
    // Escape must both emit Closed and hide the window.
    QObject::connect(&window, &ReportPreviewWindow::Closed, [&] { closed = true; });
    Key(Qt::Key_Escape);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window.isVisible());
}

// --- how the two faces open it ---

void AddLabel(ReportBand* band, const QString& caption) {
    // A TRLBand gets a TRLLabel named RLLabel1. Any other band is cast to TQRBand without a check,
    // so callers may pass only those two kinds.
    if (auto* rl = dynamic_cast<TRLBand*>(band)) {
        auto* label = new TRLLabel(rl);
        label->setObjectName(QStringLiteral("RLLabel1"));
        label->Caption = caption;
    } else {
        auto* label = new TQRLabel(static_cast<TQRBand*>(band));
        label->setObjectName(QStringLiteral("QRLabel1"));
        label->Caption = caption;
    }
}

// Preview returns at once, leaving a non-modal window that still shows its pages after the report
// is destroyed. Two reports leave two windows, and closing them and flushing deletions frees both.
TEST(ReportPreview, FortesPreviewReturnsAtOnceAndTheWindowOutlivesTheReport) {
    ASSERT_TRUE(OpenPreviews().empty());
    for (const char* text : {"primeiro", "segundo"}) {
        auto report = std::make_unique<TRLReport>(nullptr);
        report->PageSetup.PaperSize = fpCustom;
        report->PageSetup.PaperWidth = 74;
        report->PageSetup.PaperHeight = 95;
        auto* band = new TRLBand(report.get());
        band->BandType = btHeader;
        band->Height = 40;
        AddLabel(band, QString::fromLatin1(text));
        report->Preview(); // returns with the window open: nothing here closes it
        report.reset();    // the report (and the form that held it) goes; the window stays
    }
    std::vector<ReportPreviewWindow*> windows = OpenPreviews();
    ASSERT_EQ(windows.size(), 2u);
    QStringList shown;
    for (ReportPreviewWindow* w : windows) {
        EXPECT_FALSE(w->isModal());
        EXPECT_EQ(w->Pages().pageSize, QSizeF(74, 95));
        // Both windows hold a text named RLLabel1, each with its own caption. The order of
        // top-level widgets is not fixed, hence the sort before comparing.
        shown << w->Pages().pages.at(0).FindText(QStringLiteral("RLLabel1"))->text;
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"primeiro", "segundo"}));

    QPointer<ReportPreviewWindow> first = windows[0];
    for (ReportPreviewWindow* w : windows)
        w->close();
    FlushDeletes();
    EXPECT_TRUE(first.isNull()); // a closed preview frees itself
    EXPECT_TRUE(OpenPreviews().empty());
}

// The hook runs once the window is up and before Preview returns. It queues a close on a
// zero-delay timer, which fires only if Preview runs an event loop while it waits. That close is
// also what lets Preview return. The hook also records that the window opens maximised, in
// fit-width mode and titled "Print Preview".
TEST(ReportPreview, QuickPreviewWaitsForItsWindowWhileMessagesAreHandled) {
    TQuickRep report(nullptr);
    auto* band = new TQRBand(&report);
    band->BandType = rbPageHeader;
    AddLabel(band, QStringLiteral("Relatório"));

    bool returned = false;
    bool timerRan = false;
    QString title;
    bool maximised = false;
    ReportPreviewWindow::ZoomMode mode = ReportPreviewWindow::ZoomMode::Fixed;
    const ReportHooks::ScopedPreviewShownHook hook([&](ReportPreviewWindow& window) {
        title = window.windowTitle();
        maximised = window.windowState().testFlag(Qt::WindowMaximized);
        mode = window.Mode();
        EXPECT_FALSE(returned);
        // Closed by a queued event: only a loop running inside Preview can deliver it.
        QTimer::singleShot(0, &window, [&timerRan, &window, &returned] {
            EXPECT_FALSE(returned);
            timerRan = true;
            window.close();
        });
    });
    report.Preview();
    returned = true;
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(title, QStringLiteral("Print Preview"));
    EXPECT_TRUE(maximised);
    EXPECT_EQ(mode, ReportPreviewWindow::ZoomMode::FitWidth);
    FlushDeletes();
    EXPECT_TRUE(OpenPreviews().empty());
}

TEST(ReportPreview, QuickPreviewClosedWithEscapeAtOnceReturns) {
    TQuickRep report(nullptr);
    auto* band = new TQRBand(&report);
    band->BandType = rbDetail;
    AddLabel(band, QStringLiteral("x"));
    // The window is closed inside the hook, before Preview starts waiting, so Preview must notice
    // it is already closed or the test hangs.
    const ReportHooks::ScopedPreviewShownHook hook([](ReportPreviewWindow& window) {
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    report.Preview(); // must not wait for a window that is already closed
    FlushDeletes();
    EXPECT_TRUE(OpenPreviews().empty());
}

// --- the commands at the size a preview opens ---

// The button of each command the operator needs to leave the preview with a document, shown wholly
// inside the window rather than folded into the tool bar's overflow.
void ExpectCommandsShown(ReportPreviewWindow& window) {
    // Activating the layout and handling pending events first makes each button's visibility and
    // position match the window's current size.
    window.layout()->activate();
    QApplication::processEvents();
    // For each command it takes a visible tool button whose action has that text. The button's
    // whole rectangle, in window coordinates, must lie inside the window.
    for (const char* command : {"Imprimir", "Salvar PDF", "Fechar"}) {
        const QToolButton* shown = nullptr;
        for (const QToolButton* button : window.findChildren<QToolButton*>())
            if (button->isVisible() && button->defaultAction() &&
                button->defaultAction()->text() == QString::fromUtf8(command))
                shown = button;
        ASSERT_NE(shown, nullptr) << command << " at " << window.width() << "x" << window.height();
        EXPECT_TRUE(window.rect().contains(QRect(shown->mapTo(&window, QPoint(0, 0)), shown->size())))
            << command << " at " << window.width() << "x" << window.height();
    }
}

// A TRLReport preview opens at 700 × 800 and must show the three commands at that size. Clicking
// Fechar must close and free the window, which the QPointer then reads as null.
TEST(ReportPreview, TheReceiptsPreviewShowsPrintSaveAndCloseAtItsOpeningSize) {
    TRLReport report(nullptr);
    auto* band = new TRLBand(&report);
    band->BandType = btHeader;
    AddLabel(band, QStringLiteral("Recibo"));
    QPointer<ReportPreviewWindow> shown;
    const ReportHooks::ScopedPreviewShownHook hook([&](ReportPreviewWindow& window) { shown = &window; });
    report.Preview();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown->size(), QSize(700, 800));
    ExpectCommandsShown(*shown);

    // And the one that is shown does its work.
    for (QToolButton* button : shown->findChildren<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->text() == QStringLiteral("Fechar"))
            QTest::mouseClick(button, Qt::LeftButton);
    FlushDeletes();
    EXPECT_TRUE(shown.isNull());
}

TEST(ReportPreview, TheQuickPreviewShowsPrintSaveAndCloseAsItOpensAndAtItsDesignedSize) {
    TQuickRep report(nullptr);
    auto* band = new TQRBand(&report);
    band->BandType = rbPageHeader;
    AddLabel(band, QStringLiteral("Relatório"));
    bool checked = false;
    // The commands are checked twice inside the hook: as the window opens maximised, and again
    // after restoring it to the report's PreviewWidth × PreviewHeight.
    const ReportHooks::ScopedPreviewShownHook hook([&](ReportPreviewWindow& window) {
        ExpectCommandsShown(window);
        // Not maximised, it has the size the report designed for it.
        window.showNormal();
        window.resize(report.PreviewWidth, report.PreviewHeight);
        ExpectCommandsShown(window);
        checked = true;
        window.close();
    });
    report.Preview();
    EXPECT_TRUE(checked);
    FlushDeletes();
}

} // namespace
