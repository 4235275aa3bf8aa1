// The application's style: the pictures it draws itself, and the group box's groove.

#include "platform/ui/Style.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include "tests/ui/WidgetHelpers.h"

#include <QFile>
#include <QFontMetrics>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Whether an image format plug-in (JPEG, GIF, ...) is loaded in this process.
bool ImageFormatPluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

TEST(Style, TheMainWindowShowsWithoutLoadingImageFormats) {
    if (ImageFormatPluginLoaded())
        GTEST_SKIP() << "an earlier test in this process loaded them";
    InstallPlatformStyle();
    TForm form(nullptr);
    auto* menu = new TMainMenu(&form);
    auto* reports = new TMenuItem(&form);
    reports->Caption = QStringLiteral("Relatorios");
    menu->Items->Add(reports);
    form.Menu = menu;
    auto* box = new TGroupBox(&form);
    box->SetBounds(0, 0, 400, 100);
    box->Caption = QStringLiteral("Digite os Dados");
    new TGroupBox(box);
    form.grab();

    // The first picture read from a file makes Qt load every image format plug-in to ask each whether
    // it reads that file: several libraries, a millisecond or two of the start.
    EXPECT_FALSE(ImageFormatPluginLoaded());
    const auto* overflow = form.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(overflow->icon().isNull()) << "the menu bar's overflow button keeps its picture";
}

TEST(Style, AGroupBoxIsAFaintGrooveThroughTheMiddleOfItsCaptionLine) {
    TForm form(nullptr);
    form.Color = clWhite;
    auto* box = new TGroupBox(&form);
    box->SetBounds(0, 0, 300, 120);
    box->Caption = QStringLiteral("&Dados");
    const QImage image = box->grab().toImage();
    const auto at = [&image](int x, int y) { return QColor(image.pixel(x, y)).name(); };
    const int top = QFontMetrics(box->font()).height() / 2;
    const QString groove = QColor(Qt::white).darker(112).name(); // faint on the white window
    const QString white = QColor(Qt::white).name();

    // Right of the caption the top edge, then the left, right and bottom edges; inside is the parent's
    // colour.
    EXPECT_EQ(at(250, top), groove);
    EXPECT_EQ(at(0, 60), groove);
    EXPECT_EQ(at(299, 60), groove);
    EXPECT_EQ(at(150, 119), groove);
    for (const QPoint inside : {QPoint(250, top + 1), QPoint(1, 60), QPoint(298, 60), QPoint(150, 118)})
        EXPECT_EQ(at(inside.x(), inside.y()), white) << inside.x() << "," << inside.y();
    EXPECT_EQ(at(150, top - 1), white) << "nothing above the groove";

    // The caption stands over the groove from x = 8: text is drawn there and the line does not run
    // through it.
    const QRect caption(8, 0, QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("Dados")),
                        QFontMetrics(box->font()).height());
    int textPixels = 0;
    for (int x = caption.left(); x <= caption.right(); ++x)
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            textPixels += at(x, y) != white ? 1 : 0;
    EXPECT_GT(textPixels, 20);
    EXPECT_EQ(at(5, top), groove);
    EXPECT_EQ(at(7, top), white) << "the caption's margin hides the line";

    // The controls inside stand within the groove.
    const QRect inside = box->AlignRect();
    EXPECT_GT(inside.top(), top + 1);
    EXPECT_GE(inside.left(), 1);
}

} // namespace
