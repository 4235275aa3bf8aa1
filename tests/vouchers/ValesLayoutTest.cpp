// The voucher window's layout as its design builds it, on the offscreen platform; no database is needed
// to lay the window out.

#include "vouchers/UVales.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height();
}

namespace {

QRect BoundsOf(const TControl& control) {
    return {control.Left, control.Top, control.Width, control.Height};
}

class ValesLayout : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TFrmVales>(nullptr);
        form->Show();
        QApplication::processEvents();
    }

    std::unique_ptr<TFrmVales> form;
};

// The title strip has a one-pixel border, a raised bevel and a border width of 2: the "X" box aligned to
// its right edge stands 3 pixels in from its client area on every side.
TEST_F(ValesLayout, TheCloseBoxStandsInsideTheTitleStripsBorderAndBevel) {
    EXPECT_EQ(BoundsOf(*form->Panel1), QRect(0, 0, 975, 36));
    EXPECT_EQ(BoundsOf(*form->Panel2), QRect(929, 3, 41, 28));
    EXPECT_EQ(BoundsOf(*form->Panel3), QRect(0, 611, 975, 30));
    // The frame is sizeable: the box keeps to the right edge.
    form->ClientWidth = 1100;
    QApplication::processEvents();
    EXPECT_EQ(BoundsOf(*form->Panel2), QRect(1054, 3, 41, 28));
}

TEST_F(ValesLayout, TheDateLabelsKeepTheirDesignedSize) {
    EXPECT_EQ(BoundsOf(*form->Label2), QRect(254, 102, 79, 20));
    EXPECT_EQ(BoundsOf(*form->Label1), QRect(454, 102, 73, 20));
    EXPECT_EQ(form->Label2->Caption(), "Data Inicial");
    // The letter labels still take the width of their letter.
    EXPECT_EQ(form->Label3->Width(), form->Label3->fontMetrics().size(Qt::TextShowMnemonic, "&A").width());
}

} // namespace
