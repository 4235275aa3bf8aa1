// The currency edit through the real widget, under en_US and pt_BR.

#include "platform/ui/CurrEdit.h"
#include "platform/sys/Regional.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include "tests/ui/WidgetHelpers.h"

#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

// The two locales that every test in the suite runs under. EnUs compares the running parameter
// against the first, and the instantiation at the end names each run after one of them.
const QLocale kEnUs(QLocale::English, QLocale::UnitedStates);
const QLocale kPtBr(QLocale::Portuguese, QLocale::Brazil);

// The settlement's balance field: 121 x 19 beside an edit that takes the focus away from it.
class CurrencyEdit : public testing::TestWithParam<QLocale> {
protected:
    // Before each test this builds a plain edit on the left and the currency edit to its right,
    // then shows and activates the form. The ASSERT stops the test if the form cannot be made
    // active, because the focus and key tests depend on that.
    void SetUp() override {
        form.ClientWidth = 400;
        form.ClientHeight = 100;
        Edit1 = new TEdit(&form);
        Edit1->SetBounds(17, 28, 62, 19);
        CurrencyEdit1 = new TCurrencyEdit(&form);
        CurrencyEdit1->SetBounds(168, 28, 121, 19);
        ASSERT_TRUE(ShowActive(form));
    }

    // True only for the en_US run; any other parameter makes InLocale pick the pt_BR text.
    bool EnUs() const { return GetParam() == kEnUs; }
    // Returns the expected text for the running locale, for example "1,000.50" under en_US and
    // "1.000,50" under pt_BR.
    QString InLocale(const char* enUs, const char* ptBr) const {
        return QString::fromUtf8(EnUs() ? enUs : ptBr);
    }

    // Members are built in declaration order and destroyed in reverse, so these settings are in
    // place before the form exists and remain until after it is gone.
    ScopedFormatSettings settings{GetParam()};
    TForm form{nullptr};
    TEdit* Edit1 = nullptr;
    TCurrencyEdit* CurrencyEdit1 = nullptr;
};

TEST_P(CurrencyEdit, ShowsTheValueWithThousandsAndTwoDecimalsAndKeepsItExactly) {
    // Each case gives a value set from code and the text expected in each locale. The display
    // rounds to two decimals, so 1234.567 shows as "1,234.57", 0.005 as "0.01", and -0.004 as
    // "0.00" with no minus sign.
    const struct {
        double value;
        const char* enUs;
        const char* ptBr;
    } cases[] = {
        {1000.5, "1,000.50", "1.000,50"},
        {0, "0.00", "0,00"},
        {1234.567, "1,234.57", "1.234,57"},
        {-1234.567, "-1,234.57", "-1.234,57"},
        {0.005, "0.01", "0,01"},
        {-0.004, "0.00", "0,00"},
        {1234567.891, "1,234,567.89", "1.234.567,89"},
        {0.1 + 0.2, "0.30", "0,30"},
    };
    // The formatted text is expected to be the same whether the edit is read-only or editable, as
    // long as it does not have the focus.
    for (const bool readOnly : {true, false}) {
        CurrencyEdit1->ReadOnly = readOnly;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.enUs);
            CurrencyEdit1->Value = c.value;
            EXPECT_EQ(CurrencyEdit1->Text(), InLocale(c.enUs, c.ptBr));
            // Exact double equality checks that the edit keeps the value as it was set, not the
            // rounded display. For example, 0.1 + 0.2 shows "0.30" but must read back as the same
            // unrounded sum.
            EXPECT_EQ(CurrencyEdit1->Value(), c.value) << "read back exactly as set";
        }
    }
}

TEST_P(CurrencyEdit, IsRightAligned) {
    CurrencyEdit1->ReadOnly = true;
    CurrencyEdit1->Value = 1.5;
    EXPECT_TRUE(CurrencyEdit1->alignment() & Qt::AlignRight);
    // The ink of "1.50" lies in the right part of the 121-pixel box.
    const QImage image = CurrencyEdit1->grab().toImage();
    // The pixel at the centre of the box is taken as the background colour, since right-aligned
    // "1.50" leaves the middle of a 121-pixel box blank.
    const QColor base = image.pixelColor(image.width() / 2, image.height() / 2);
    int left = -1;
    int right = -1;
    // Columns are scanned from left to right, 3 pixels in from each edge to stay off the frame.
    // The first column holding any non-background pixel sets left, and each later such column
    // moves right. The break stops the column scan at its first differing pixel.
    for (int x = 3; x < image.width() - 3; ++x)
        for (int y = 3; y < image.height() - 3; ++y)
            if (image.pixelColor(x, y) != base) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    ASSERT_NE(left, -1);
    // For the 121-pixel box, the text must start past x = 60 and reach past x = 109.
    EXPECT_GT(left, image.width() / 2);
    EXPECT_GT(right, image.width() - 12);
}

// Read-only, as in the settlement: focus and keys leave the text and the value as they are.
TEST_P(CurrencyEdit, ReadOnlyTakesNoTypingAndKeepsItsValue) {
    CurrencyEdit1->ReadOnly = true;
    CurrencyEdit1->Value = 1234.567;
    CurrencyEdit1->setFocus();
    // This lets the focus change be delivered before hasFocus is checked.
    QApplication::processEvents();
    ASSERT_TRUE(CurrencyEdit1->hasFocus());
    EXPECT_EQ(CurrencyEdit1->Text(), InLocale("1,234.57", "1.234,57")) << "focused, it keeps the format";
    // Backspace, typing and Delete would each change an editable text, so any of them getting
    // through would alter the text or value checked below.
    QTest::keyClick(CurrencyEdit1, Qt::Key_Backspace);
    QTest::keyClicks(CurrencyEdit1, "99");
    QTest::keyClick(CurrencyEdit1, Qt::Key_Delete);
    Edit1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(CurrencyEdit1->Text(), InLocale("1,234.57", "1.234,57"));
    EXPECT_EQ(CurrencyEdit1->Value(), 1234.567);
}

TEST_P(CurrencyEdit, TypedAmountsBecomeTheValueWhenTheFocusLeaves) {
    CurrencyEdit1->Value = 1234.567;
    std::vector<double> changes;
    // Records Value each time OnChange fires. A pass that only moves the focus through the edit
    // must record nothing.
    CurrencyEdit1->OnChange = [&](TObject*) { changes.push_back(CurrencyEdit1->Value); };

    // Passing through without typing changes nothing.
    QTest::keyClick(Edit1, Qt::Key_Tab);
    // The Tab from Edit1 must land on the currency edit. While it has the focus, the edit shows
    // the value without thousands separators, for example "1234.57".
    ASSERT_TRUE(CurrencyEdit1->hasFocus());
    EXPECT_EQ(CurrencyEdit1->Text(), InLocale("1234.57", "1234,57")) << "while typing: no thousands";
    // Leaving without typing keeps the exact 1234.567, not the displayed 1234.57, and brings back
    // the thousands separator.
    QTest::keyClick(CurrencyEdit1, Qt::Key_Tab);
    EXPECT_EQ(CurrencyEdit1->Value(), 1234.567);
    EXPECT_EQ(CurrencyEdit1->Text(), InLocale("1,234.57", "1.234,57"));
    EXPECT_TRUE(changes.empty());

    struct Case {
        const char* typed; // with "." standing for the user's decimal separator
        double value;
        const char* enUs;
        const char* ptBr;
    };
    // Each case is typed one key at a time into a cleared edit. The expected value covers the keys
    // the edit refuses: "4a5b" gives 45, and "7.999" stops at 7.99.
    const Case cases[] = {
        {"12.5", 12.5, "12.50", "12,50"},
        {"-3", -3, "-3.00", "-3,00"},
        {"1000000.25", 1000000.25, "1,000,000.25", "1.000.000,25"},
        {"7.999", 7.99, "7.99", "7,99"}, // a third decimal is refused as it is typed
        {"4a5b", 45, "45.00", "45,00"},  // so are letters
        {"", 0, "0.00", "0,00"},         // a cleared edit holds 0
        {"1.2.3", 1.23, "1.23", "1,23"}, // and a second separator
        {"--8", -8, "-8.00", "-8,00"},   // and a second minus
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CurrencyEdit1->setFocus();
        // Selecting all and pressing Backspace clears the edit, so each case starts from empty
        // text.
        CurrencyEdit1->selectAll();
        QTest::keyClick(CurrencyEdit1, Qt::Key_Backspace);
        QString typed = QString::fromUtf8(c.typed);
        // Under pt_BR, "12.5" is typed as "12,5".
        typed.replace(u'.', FormatSettings().DecimalSeparator);
        for (const QChar ch : typed)
            QTest::keyClick(CurrencyEdit1, ch.toLatin1());
        // The value already follows the typed text before the focus leaves.
        EXPECT_EQ(CurrencyEdit1->Value(), c.value) << "read while still typing";
        Edit1->setFocus();
        // Lets the focus-out be handled, which is when the text takes on its thousands-separated
        // form.
        QApplication::processEvents();
        EXPECT_EQ(CurrencyEdit1->Value(), c.value);
        EXPECT_EQ(CurrencyEdit1->Text(), InLocale(c.enUs, c.ptBr));
    }
    ASSERT_FALSE(changes.empty());
    // The last case, "--8", is the last change seen, so its -8 is the final recorded value.
    EXPECT_EQ(changes.back(), -8);
}

// Names each run "en_US" or "pt_BR" rather than by index.
INSTANTIATE_TEST_SUITE_P(Locales, CurrencyEdit, testing::Values(kEnUs, kPtBr),
                         [](const auto& info) { return info.param == kEnUs ? "en_US" : "pt_BR"; });

} // namespace
