/*
 * Reads PDFs through the poppler command-line tools and compares two of them page by page.
 * PdfPageSizes turns pdfinfo's per-page sizes into millimetres, RenderPdfPage draws one page with
 * pdftoppm as a greyscale picture cropped to a given size, and PdfInkMismatch scores how far two
 * such pictures differ in dark pixels, trying small shifts. SamePdfPages chains the three: it
 * first requires equal page counts and sizes, then draws both files at the expected file's page
 * sizes and judges each page. A tool that fails prints its standard error, and the caller gets an
 * empty result.
 */
#include "tests/report/PdfPages.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// One pixel at 150 dpi is 25.4 / 150 ≈ 0.17 mm, so the search over two pixels either way covers
// about a third of a millimetre.
constexpr double kDpi = 150;
// pdfinfo reports page sizes in points, which are 1/72 inch.
constexpr double kMmPerPoint = 25.4 / 72.0;

// Waits up to 60 s. A timeout, crash or nonzero exit prints the program's standard error and
// returns false without touching *output. Standard output is read only after a clean finish.
bool Run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

// Whether the picture has ink at (x, y) or next to it; outside it there is none.
bool InkNear(const QImage& image, int x, int y) {
    // The window is clamped to the picture, so a point more than one pixel outside it finds no
    // ink. The threshold of 160 is looser than the 128 used to count ink, so grey anti-aliased
    // glyph edges still count as a match.
    for (int ny = std::max(0, y - 1); ny <= std::min(image.height() - 1, y + 1); ++ny) {
        const uchar* line = image.constScanLine(ny);
        for (int nx = std::max(0, x - 1); nx <= std::min(image.width() - 1, x + 1); ++nx)
            if (line[nx] < 160)
                return true;
    }
    return false;
}

// Counts dark pixels (below 128) in each picture that have no ink within one pixel at the matching
// place in the other, with actual shifted by (dx, dy). The total is divided by expected's ink:
// 1000 ink pixels with 20 unmatched one way and 30 the other gives 0.05. Because both directions
// are counted, the score can exceed 1. With no expected ink the score is 1.0.
double InkMismatchAt(const QImage& expected, const QImage& actual, int dx, int dy, int* ink) {
    *ink = 0;
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        const uchar* e = expected.constScanLine(y);
        for (int x = 0; x < expected.width(); ++x) {
            const bool inkHere = e[x] < 128;
            *ink += inkHere;
            if (inkHere && !InkNear(actual, x + dx, y + dy))
                ++differing;
        }
    }
    // This second pass catches ink that exists only in actual, such as an extra word, which the
    // first pass cannot see.
    for (int y = 0; y < actual.height(); ++y) {
        const uchar* a = actual.constScanLine(y);
        for (int x = 0; x < actual.width(); ++x)
            if (a[x] < 128 && !InkNear(expected, x - dx, y - dy))
                ++differing;
    }
    return *ink ? double(differing) / *ink : 1.0;
}

} // namespace

// Each "Page N size: W x H pts" line becomes one entry in millimetres, in output order. For
// example, 595.28 x 841.89 pts becomes about 210 x 297 mm.
std::vector<QSizeF> PdfPageSizes(const QString& pdf) {
    QString info;
    if (!Run(QStringLiteral("pdfinfo"), {QStringLiteral("-l"), QStringLiteral("-1"), pdf}, &info))
        return {};
    std::vector<QSizeF> sizes;
    static const QRegularExpression line(QStringLiteral(R"(^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(info); it.hasNext();) {
        const auto match = it.next();
        sizes.emplace_back(match.captured(1).toDouble() * kMmPerPoint,
                           match.captured(2).toDouble() * kMmPerPoint);
    }
    return sizes;
}

QImage RenderPdfPage(const QString& pdf, int page, const QSizeF& sizeMm) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // Rounds a length in millimetres to pixels at kDpi: 74 mm gives about 437 pixels and 95 mm
    // about 561.
    const auto pixels = [](double mm) { return QString::number(qRound(mm / 25.4 * kDpi)); };
    // Draws only the one page, cropped by -x/-y 0 and -W/-H to sizeMm from the top-left corner. A
    // page drawn at its true size on larger paper is therefore compared without the paper's extra
    // area. -singlefile names the output prefix.png with no page suffix.
    if (!Run(QStringLiteral("pdftoppm"),
             {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
              QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), QStringLiteral("-png"),
              QStringLiteral("-singlefile"), QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"),
              QStringLiteral("0"), QStringLiteral("-W"), pixels(sizeMm.width()), QStringLiteral("-H"),
              pixels(sizeMm.height()), pdf, prefix}))
        return {};
    // A missing output file gives a null image, and converting a null image leaves it null. The
    // picture is fully loaded before the temporary directory is removed on return.
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Tries all 25 shifts from -2 to +2 pixels on each axis and keeps the lowest score, never above
// 1.0. A drawing moved by up to two pixels is then judged only by its glyph-edge differences.
double PdfInkMismatch(const QImage& expected, const QImage& actual, int* ink) {
    double best = 1.0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            best = std::min(best, InkMismatchAt(expected, actual, dx, dy, ink));
    return best;
}

// An empty expected list also fails, so an unreadable expected file never counts as matching.
bool SamePdfPages(const QString& expected, const QString& actual) {
    const std::vector<QSizeF> want = PdfPageSizes(expected);
    const std::vector<QSizeF> got = PdfPageSizes(actual);
    if (want.empty() || want.size() != got.size()) {
        std::fprintf(stderr, "pages: %zu expected, %zu printed\n", want.size(), got.size());
        return false;
    }
    bool same = true;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const int page = static_cast<int>(i) + 1;
        // A page whose size is off by more than half a millimetre is reported and not drawn. The
        // loop goes on, so every differing page is reported.
        if (std::abs(want[i].width() - got[i].width()) > 0.5 ||
            std::abs(want[i].height() - got[i].height()) > 0.5) {
            std::fprintf(stderr, "page %d: %.1f x %.1f mm expected, %.1f x %.1f mm printed\n", page,
                         want[i].width(), want[i].height(), got[i].width(), got[i].height());
            same = false;
            continue;
        }
        int ink = 0;
        // Both files are drawn at the expected page's size, so the two pictures have the same
        // crop.
        const double mismatch = PdfInkMismatch(RenderPdfPage(expected, page, want[i]),
                                               RenderPdfPage(actual, page, want[i]), &ink);
        std::printf("page %d: %.1f x %.1f mm, %d ink pixels, %.2f%% differing\n", page, got[i].width(),
                    got[i].height(), ink, mismatch * 100);
        // A page passes only with at least 100 expected ink pixels and a score under 5%, so a
        // blank expected page cannot pass by matching nothing.
        if (ink < 100 || mismatch >= 0.05)
            same = false;
    }
    return same;
}
