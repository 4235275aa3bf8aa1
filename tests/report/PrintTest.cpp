// Printing through the system's print path: pages sent to queues of a private CUPS scheduler whose PDF
// printer (cups-pdf) writes what the paper would get. scripts/cups runs this program with CUPS_SERVER
// and VALES_CUPS_OUT set.

#include "platform/report/PagePainter.h"
#include "platform/ui/Application.h"
#include "tests/report/PdfPages.h"
#include "tests/support/PdfText.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr double kHalfMm = 0.5;

PageModel Model(const QSizeF& sizeMm, const QString& title, const QStringList& pageTexts) {
    PageModel model;
    model.pageSize = sizeMm;
    model.title = title;
    for (const QString& text : pageTexts) {
        Page page;
        page.texts.push_back({QStringLiteral("t"), text, QRectF(10, 20, 50, 6), PageFont{},
                              PageTextAlign::Left, false, QColor()});
        page.lines.push_back({QStringLiteral("l"), QPointF(10, 30), QPointF(60, 30), 0.2, Qt::black});
        model.pages.push_back(page);
    }
    return model;
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("VALES_CUPS_OUT"))
            GTEST_SKIP() << "no private CUPS scheduler (run through scripts/cups run)";
        out = QDir(qEnvironmentVariable("VALES_CUPS_OUT"));
        before = Pdfs();
    }

    QSet<QString> Pdfs() const {
        const QStringList names = out.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        return QSet<QString>(names.begin(), names.end());
    }

    static bool QueueEmpty() {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o")});
        lpstat.waitForFinished(10000);
        return lpstat.exitCode() == 0 && lpstat.readAllStandardOutput().trimmed().isEmpty();
    }

    // Prints on the named queue and returns the PDF it wrote, once the queue has finished the job.
    QString PrintOn(const QString& queue, const PageModel& model) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        EXPECT_TRUE(printer.isValid()) << queue.toStdString();
        PrintPages(model, printer);
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            const QSet<QString> now = Pdfs() - before;
            if (!now.isEmpty() && QueueEmpty())
                return out.filePath(*now.begin());
            QThread::msleep(200);
        }
        ADD_FAILURE() << "the queue " << queue.toStdString() << " wrote no PDF within 60s";
        return {};
    }

    QDir out;
    QSet<QString> before;
};

struct Case {
    const char* name;
    const char* queue;
    QSizeF page;       // the page's size, mm
    QSizeF paper;      // the paper that comes out, mm
    QString paperName; // named in the operator's message; empty: no message
    int pageCount;
};

// The queue "PDF" takes any size; "PDF-A4" only its listed papers, so a receipt comes out on A4.
const Case kCases[] = {
    {"receipt", "PDF", {74, 95}, {74, 95}, {}, 1},
    {"report", "PDF", {210, 297}, {210, 297}, {}, 2},
    {"receipt on a printer without custom sizes", "PDF-A4", {74, 95}, {210, 297}, QStringLiteral("A4"), 1},
    {"report on a printer without custom sizes", "PDF-A4", {210, 297}, {210, 297}, {}, 2},
};

TEST_F(PrintTest, EachPageComesOutAtItsTrueSizeOnThePaperThePrinterTook) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        before = Pdfs();
        QStringList texts;
        for (int i = 1; i <= c.pageCount; ++i)
            texts << QStringLiteral("VALE%1").arg(i);
        const PageModel model =
            Model(c.page, QStringLiteral("Teste %1").arg(QString::fromLatin1(c.name)), texts);

        // The same pages written straight to a PDF: what each printed page must look like.
        QTemporaryDir dir;
        const QString directPdf = dir.filePath(QStringLiteral("direct.pdf"));
        WritePdf(model, directPdf);

        ScopedMessageBoxRecorder boxes;
        const QString pdf = PrintOn(QString::fromLatin1(c.queue), model);
        ASSERT_FALSE(pdf.isEmpty());
        const std::vector<PdfPage> pages = ReadPdfWords(pdf);
        ASSERT_EQ(pages.size(), static_cast<std::size_t>(c.pageCount));
        for (int i = 0; i < c.pageCount; ++i) {
            SCOPED_TRACE(i);
            // cups-pdf writes whole points: up to 0.35 mm off.
            EXPECT_NEAR(pages[i].size.width(), c.paper.width(), kHalfMm);
            EXPECT_NEAR(pages[i].size.height(), c.paper.height(), kHalfMm);
            // The page as the PDF writer draws it, at its true place from the paper's top-left corner and
            // at its true size: neither scaled to the paper nor centred on it. (The queue's PDF keeps
            // no readable text: its fonts come back from PostScript as glyph drawings.)
            const QImage expected = RenderPdfPage(directPdf, i + 1, c.page);
            const QImage actual = RenderPdfPage(pdf, i + 1, c.page);
            ASSERT_FALSE(expected.isNull());
            ASSERT_NEAR(actual.width(), expected.width(), 2);
            ASSERT_NEAR(actual.height(), expected.height(), 2);
            int ink = 0;
            EXPECT_LT(PdfInkMismatch(expected, actual, &ink), 0.05);
            EXPECT_GT(ink, 100);
        }

        if (c.paperName.isEmpty()) {
            EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls().front().text.toStdString();
        } else {
            ASSERT_EQ(boxes.Calls().size(), 1u);
            const QString text = boxes.Calls().front().text;
            EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(c.queue))))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("74 x 95 mm"))) << text.toStdString();
            EXPECT_TRUE(text.contains(c.paperName + QStringLiteral(" (210 x 297 mm)"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("tamanho real"))) << text.toStdString();
        }
    }
}

} // namespace
