// The controls through real widgets: alignment, mnemonics, edits, colours, shapes, pickers, tool bars.

#include "platform/sys/Regional.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/StdCtrls.h"

#include "tests/ui/WidgetHelpers.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Packs the control's Left, Top, Width and Height into a QRect, so whole bounds compare in one
// expectation.
QRect BoundsOf(const TControl& control) {
    return {control.Left, control.Top, control.Width, control.Height};
}

// A control's name, its alignment and the bounds it was designed with.
struct Placement {
    const char* name;
    TAlign align;
    QRect designed;
};

// The strips of the voucher window, plus a left, a right and a client control.
const Placement placements[] = {
    {"Panel1", alTop, {0, 0, 975, 36}},          {"GroupBox1", alTop, {0, 36, 975, 100}},
    {"GroupBox2", alBottom, {0, 481, 975, 130}}, {"Panel3", alBottom, {0, 611, 975, 30}},
    {"left", alLeft, {0, 136, 50, 10}},          {"right", alRight, {915, 136, 60, 10}},
    {"client", alClient, {0, 0, 10, 10}},        {"GroupBox3", alNone, {0, 98, 974, 391}},
};

using Layout = std::map<std::string, QRect>;

// Whether the form code sets the bounds before the alignment or after it must not matter.
class Alignment : public testing::TestWithParam<bool> {};

// The parameter is true to set bounds before Align, false to set them after.
TEST_P(Alignment, AlignedControlsShareTheParentAndFollowItsSize) {
    const bool boundsFirst = GetParam();
    TForm form(nullptr);
    // At 975 by 641 the top strips take rows 0 to 136 and the bottom ones 481 to 641. That leaves
    // 345 rows between them for left (50 wide), right (60 wide, at 975-60 = 915) and client
    // (975-50-60 = 865 wide).
    form.ClientWidth = 975;
    form.ClientHeight = 641;
    std::map<std::string, TPanel*> p;
    for (const Placement& placement : placements) {
        auto* panel = new TPanel(&form);
        const QRect& r = placement.designed;
        if (boundsFirst)
            panel->SetBounds(r.x(), r.y(), r.width(), r.height());
        panel->Align = placement.align;
        if (!boundsFirst)
            panel->SetBounds(r.x(), r.y(), r.width(), r.height());
        p[placement.name] = panel;
    }
    // Checks only the names listed, so later steps can name just the controls that move.
    const auto expectLayout = [&](const Layout& expected) {
        for (const auto& [name, rect] : expected)
            EXPECT_EQ(BoundsOf(*p.at(name)), rect) << name;
    };

    // Panel3 was designed below GroupBox2, so it stays at the very bottom although created later.
    expectLayout({{"Panel1", {0, 0, 975, 36}},
                  {"GroupBox1", {0, 36, 975, 100}},
                  {"GroupBox2", {0, 481, 975, 130}},
                  {"Panel3", {0, 611, 975, 30}},
                  {"left", {0, 136, 50, 345}},
                  {"right", {915, 136, 60, 345}},
                  {"client", {50, 136, 865, 345}},
                  {"GroupBox3", {0, 98, 974, 391}}});

    // At 1200 by 700 Panel3 moves to 700-30 = 670 and GroupBox2 to 670-130 = 540. The side and
    // client controls fill 136 to 540, 404 high, with right at 1140 and client 1090 wide.
    // GroupBox3 is alNone and keeps its designed bounds.
    form.ClientWidth = 1200;
    form.ClientHeight = 700;
    expectLayout({{"Panel1", {0, 0, 1200, 36}},
                  {"GroupBox1", {0, 36, 1200, 100}},
                  {"GroupBox2", {0, 540, 1200, 130}},
                  {"Panel3", {0, 670, 1200, 30}},
                  {"left", {0, 136, 50, 404}},
                  {"right", {1140, 136, 60, 404}},
                  {"client", {50, 136, 1090, 404}},
                  {"GroupBox3", {0, 98, 974, 391}}});

    // A hidden aligned control gives its room to the others; a new height is kept.
    p["GroupBox1"]->Visible = false;
    // With GroupBox1 hidden the top strips take only 50 rows, so left and client start at 50 and
    // run to 540, 490 high.
    p["Panel1"]->Height = 50;
    expectLayout({{"Panel1", {0, 0, 1200, 50}}, {"left", {0, 50, 50, 490}}, {"client", {50, 50, 1090, 490}}});

    // A resize coming from the window system realigns as well.
    ShowActive(form);
    // A widget resize, not ClientWidth. processEvents delivers the resize event, after which right
    // sits at 1000-60 = 940.
    form.resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(BoundsOf(*p["Panel3"]), QRect(0, 670, 1000, 30));
    EXPECT_EQ(BoundsOf(*p["right"]), QRect(940, 50, 60, 490));
}

// Names the two instances after the setting order.
INSTANTIATE_TEST_SUITE_P(SettingOrder, Alignment, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "BoundsFirst" : "AlignFirst");
});

TEST(Alignment, ABorderedPanelAlignsInsideItsBorderAndBevel) {
    // The title strip of the voucher window: a red "X" box aligned right in a bordered strip.
    TForm form(nullptr);
    form.ClientWidth = 975;
    form.ClientHeight = 641;
    auto* Panel1 = new TPanel(&form);
    Panel1->Height = 36;
    Panel1->Align = alTop;
    Panel1->BorderStyle = bsSingle;
    Panel1->BorderWidth = 2;
    auto* Panel2 = new TPanel(Panel1);
    Panel2->Width = 41;
    Panel2->Align = alRight;

    // The strip keeps its 36 rows. Panel2 starts 3 pixels down and ends 5 short of the strip's
    // right and bottom edges: 929+41 = 970 of 975, and 3+28 = 31 of 36.
    EXPECT_EQ(BoundsOf(*Panel1), QRect(0, 0, 975, 36));
    EXPECT_EQ(BoundsOf(*Panel2), QRect(929, 3, 41, 28));
    form.ClientWidth = 1200;
    // Widening the form moves Panel2 with the strip's right edge: 1200-5-41 = 1154.
    EXPECT_EQ(BoundsOf(*Panel2), QRect(1154, 3, 41, 28));

    // A group box keeps a one-pixel frame and the caption line free.
    auto* GroupBox2 = new TGroupBox(&form);
    GroupBox2->SetBounds(0, 481, 975, 130);
    auto* grp1 = new TGroupBox(GroupBox2);
    grp1->Height = 30;
    grp1->Align = alTop;
    // Inside the 975-wide box: left 1 and width 975-2 = 973.
    EXPECT_EQ(grp1->Left(), 1);
    EXPECT_EQ(grp1->Width(), 973);
    EXPECT_EQ(grp1->Top(), GroupBox2->fontMetrics().height() + 1);
}

class Mnemonics : public testing::Test {
protected:
    // Builds a tool bar of three captioned buttons, a speed button and a label, with the letters
    // F, P, P again, N and A. Every OnClick counts into clicks under its sender. The form is shown
    // active because the key presses go to it.
    void SetUp() override {
        form.ClientWidth = 600;
        form.ClientHeight = 200;
        auto* ToolBar1 = new TToolBar(&form);
        ToolBar1->ButtonWidth = 58;
        ToolBar1->ButtonHeight = 60;
        ToolBar1->ShowCaptions = true;
        ToolButton6 = new TToolButton(ToolBar1);
        ToolButton6->Caption = "   &Fechar   ";
        ToolButton9 = new TToolButton(ToolBar1);
        ToolButton9->Caption = "&Primeiro";
        ToolButton11 = new TToolButton(ToolBar1);
        ToolButton11->Caption = QString::fromUtf8("&Próximo");
        SpeedButton3 = new TSpeedButton(&form);
        SpeedButton3->SetBounds(300, 50, 100, 34);
        SpeedButton3->Caption = "Por &Nome";
        Label3 = new TLabel(&form);
        Label3->SetBounds(8, 150, 0, 0);
        Label3->Caption = "&A";
        // Zero entries for every control, so loops over clicks check each one, not only those
        // pressed.
        for (TObject* sender : {static_cast<TObject*>(ToolButton6), static_cast<TObject*>(ToolButton9),
                                static_cast<TObject*>(ToolButton11), static_cast<TObject*>(SpeedButton3),
                                static_cast<TObject*>(Label3)})
            clicks[sender] = 0;
        const TNotifyEvent count = [this](TObject* Sender) { ++clicks[Sender]; };
        ToolButton6->OnClick = ToolButton9->OnClick = ToolButton11->OnClick = count;
        SpeedButton3->OnClick = Label3->OnClick = count;
        ASSERT_TRUE(ShowActive(form));
    }

    // Sends the key to the form itself, with Alt unless told otherwise.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier) {
        QTest::keyClick(&form, key, modifiers);
    }

    TForm form{nullptr};
    TToolButton* ToolButton6 = nullptr;
    TToolButton* ToolButton9 = nullptr;
    TToolButton* ToolButton11 = nullptr;
    TSpeedButton* SpeedButton3 = nullptr;
    TLabel* Label3 = nullptr;
    std::map<TObject*, int> clicks;
};

TEST_F(Mnemonics, AltWithTheUnderlinedLetterPressesToolAndSpeedButtons) {
    Press(Qt::Key_F);
    Press(Qt::Key_N);
    EXPECT_EQ(clicks[ToolButton6], 1);
    EXPECT_EQ(clicks[SpeedButton3], 1);
    // The letter alone presses nothing.
    Press(Qt::Key_F, Qt::NoModifier);
    EXPECT_EQ(clicks[ToolButton6], 1);
}

TEST_F(Mnemonics, ALabelsLetterIsOnlyUnderlined) {
    Press(Qt::Key_A);
    EXPECT_EQ(clicks[Label3], 0);
    // The marker is not drawn: the label is as wide as its letter.
    EXPECT_EQ(Label3->Width(), Label3->fontMetrics().size(Qt::TextShowMnemonic, "A").width());
    // Only a mouse click runs the label's OnClick.
    QTest::mouseClick(Label3, Qt::LeftButton);
    EXPECT_EQ(clicks[Label3], 1);
}

TEST_F(Mnemonics, ALetterSharedByTwoButtonsPressesTheOneCreatedFirst) {
    // ToolButton9 and ToolButton11 share P. Pressing it twice shows the key does not move on to
    // the second button.
    Press(Qt::Key_P);
    Press(Qt::Key_P);
    EXPECT_EQ(clicks[ToolButton9], 2);
    EXPECT_EQ(clicks[ToolButton11], 0);
}

TEST_F(Mnemonics, ADisabledButtonIsNotPressed) {
    // The disabled button still has the letter, but its click does not run.
    ToolButton6->Enabled = false;
    Press(Qt::Key_F);
    EXPECT_EQ(clicks[ToolButton6], 0);
}

// A Brazilian keyboard types "Ú" only through a dead key, which Alt does not combine with: the plain
// letter presses the button, unless another control underlines the plain letter itself.
TEST_F(Mnemonics, AnAccentedLetterAlsoAnswersToItsPlainLetter) {
    // Added after the form was shown, so it needs show(). Its counter starts at zero for the loops
    // below.
    auto* SpeedButton4 = new TSpeedButton(&form);
    SpeedButton4->SetBounds(300, 100, 100, 34);
    SpeedButton4->Caption = QString::fromUtf8("   &Último   ");
    SpeedButton4->show();
    clicks[SpeedButton4] = 0;
    SpeedButton4->OnClick = [this](TObject* Sender) { ++clicks[Sender]; };

    struct Case {
        const char* name;
        Qt::Key key;
        TObject* pressed;
    };
    const Case before[] = {
        {"U for Ú", Qt::Key_U, SpeedButton4},
        {"Ú itself", Qt::Key_Uacute, SpeedButton4},
        {"a letter no caption has", Qt::Key_E, nullptr},
    };
    for (const Case& c : before) {
        SCOPED_TRACE(c.name);
        // Every counter is reset, so each case checks that only its own control, or none, was
        // pressed.
        for (auto& [sender, count] : clicks)
            count = 0;
        Press(c.key);
        for (const auto& [sender, count] : clicks)
            EXPECT_EQ(count, sender == c.pressed ? 1 : 0);
    }
    // Without Alt, or with Shift as well, the letter presses nothing.
    for (auto& [sender, count] : clicks)
        count = 0;
    Press(Qt::Key_U, Qt::NoModifier);
    Press(Qt::Key_U, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(clicks[SpeedButton4], 0);

    // A button that underlines the plain U has it; Ú keeps its own.
    auto* SpeedButton5 = new TSpeedButton(&form);
    SpeedButton5->SetBounds(420, 100, 100, 34);
    SpeedButton5->Caption = "&Usar";
    SpeedButton5->show();
    clicks[SpeedButton5] = 0;
    // Shares SpeedButton4's counting handler, and each click counts under its own sender.
    SpeedButton5->OnClick = SpeedButton4->OnClick;
    Press(Qt::Key_U);
    Press(Qt::Key_Uacute);
    EXPECT_EQ(clicks[SpeedButton5], 1);
    EXPECT_EQ(clicks[SpeedButton4], 1);

    // A hidden or disabled button with the plain letter leaves it to the accented one again.
    SpeedButton5->Enabled = false;
    Press(Qt::Key_U);
    EXPECT_EQ(clicks[SpeedButton5], 1);
    EXPECT_EQ(clicks[SpeedButton4], 2);
}

// On the operator's desktop Alt with a letter never types: it presses the button whose letter it is, or
// does nothing at all. Key handlers still see the key.
TEST_F(Mnemonics, AltWithALetterTypesNothingIntoEditsOrMemos) {
    auto* edtLocalizar = new TEdit(&form);
    edtLocalizar->SetBounds(4, 100, 200, 22);
    edtLocalizar->CharCase = ecUpperCase;
    auto* Memo1 = new TMemo(&form);
    Memo1->SetBounds(250, 100, 200, 60);
    std::vector<std::pair<quint16, TShiftState>> keysSeen;
    // Records every key the edit's handler gets, except the modifiers themselves.
    edtLocalizar->OnKeyDown = [&](TObject*, quint16& Key, TShiftState Shift) {
        if (Key != VK_MENU && Key != VK_SHIFT && Key != VK_CONTROL) // the modifiers go down first
            keysSeen.emplace_back(Key, Shift);
    };

    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TObject* pressed; // the button it presses, if any
    };
    const Case cases[] = {
        {"a label's letter", Qt::Key_A, Qt::AltModifier, nullptr},
        {"a letter nothing takes", Qt::Key_M, Qt::AltModifier, nullptr},
        {"with Shift", Qt::Key_M, Qt::AltModifier | Qt::ShiftModifier, nullptr},
        {"with Ctrl", Qt::Key_M, Qt::AltModifier | Qt::ControlModifier, nullptr},
        {"a digit", Qt::Key_5, Qt::AltModifier, nullptr},
        {"a button's letter", Qt::Key_N, Qt::AltModifier, SpeedButton3},
    };
    // Each case runs once with the edit focused and once with the memo. Only the edit has a key
    // handler.
    for (QWidget* editor : {static_cast<QWidget*>(edtLocalizar), static_cast<QWidget*>(Memo1)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (editor == Memo1 ? " in the memo" : " in the edit"));
            // Both texts are reset on each pass, so any stray character shows against "JO".
            edtLocalizar->Text = "JO";
            Memo1->Text = "JO";
            editor->setFocus();
            for (auto& [sender, count] : clicks)
                count = 0;
            QTest::keyClick(editor, c.key, c.modifiers);
            EXPECT_EQ(edtLocalizar->Text(), "JO");
            EXPECT_EQ(Memo1->Text(), "JO");
            for (const auto& [sender, count] : clicks)
                EXPECT_EQ(count, sender == c.pressed ? 1 : 0);
        }
    }
    // The handler of the edit heard each of its Alt keys, with Alt.
    ASSERT_EQ(keysSeen.size(), std::size(cases) - 1) << "all but the button's, which the button took";
    // The first key recorded is the first case's, the label's letter, with ssAlt in the shift
    // state.
    EXPECT_EQ(keysSeen[0].first, 'A');
    EXPECT_TRUE(keysSeen[0].second.Contains(ssAlt));

    // Without Alt the letters are typed.
    edtLocalizar->setFocus();
    QTest::keyClick(edtLocalizar, Qt::Key_M);
    // Plain M in the upper-case edit arrives as a capital after the existing text.
    EXPECT_EQ(edtLocalizar->Text(), "JOM");
    Memo1->setFocus();
    QTest::keyClick(Memo1, Qt::Key_M);
    EXPECT_EQ(Memo1->Text(), "mJO"); // typed where the cursor stands, at the start
}

// charCase and maxLength go to the edit, typed is what TypeText sends, and shown is the text the
// edit must end with.
struct CaseTyping {
    const char* name;
    TEditCharCase charCase;
    int maxLength;
    QString typed;
    QString shown;
};

void PrintTo(const CaseTyping& c, std::ostream* os) {
    *os << c.name;
}

class EditTyping : public testing::TestWithParam<CaseTyping> {};

TEST_P(EditTyping, TypedTextTakesTheEditsLetterCase) {
    TForm form(nullptr);
    auto* edtLocalizar = new TEdit(&form);
    edtLocalizar->CharCase = GetParam().charCase;
    edtLocalizar->MaxLength = GetParam().maxLength;
    std::vector<QString> changes;
    // Records the text at every OnChange, so no intermediate step can hide a lower-case or
    // overlong text.
    edtLocalizar->OnChange = [&](TObject*) { changes.push_back(edtLocalizar->Text); };

    TypeText(edtLocalizar, GetParam().typed);

    EXPECT_EQ(edtLocalizar->Text(), GetParam().shown);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), GetParam().shown);
    // Each text OnChange saw must be a prefix of the final one, so case and length apply as each
    // character arrives.
    for (const QString& text : changes)
        EXPECT_TRUE(GetParam().shown.startsWith(text)) << "OnChange saw " << text.toStdString();
}

// With MaxLength 2 only the first two typed letters stay: "abç" ends as "AB".
INSTANTIATE_TEST_SUITE_P(
    Cases, EditTyping,
    testing::Values(CaseTyping{"UpperCase", ecUpperCase, 0, QString::fromUtf8("abç d'ávila"),
                               QString::fromUtf8("ABÇ D'ÁVILA")},
                    CaseTyping{"Normal", ecNormal, 0, QString::fromUtf8("abç"), QString::fromUtf8("abç")},
                    CaseTyping{"UpperCaseWithMaxLength", ecUpperCase, 2, QString::fromUtf8("abç"), "AB"}),
    [](const auto& info) { return std::string(info.param.name); });

class TKeyForm : public TForm {
public:
    explicit TKeyForm(TComponent* AOwner)
        : TForm(AOwner) {
        Edit1 = new TEdit(this);
        Edit1->OnKeyDown = Bind(this, &TKeyForm::Edit1KeyDown);
    }
    // The voucher grids' filter: Ctrl+Delete alone is swallowed.
    void Edit1KeyDown(TObject*, quint16& Key, TShiftState Shift) {
        // Compares the whole set, so Ctrl with any further modifier passes. Zeroing Key makes the
        // edit drop the key.
        if (Shift == (TShiftState() << ssCtrl) && Key == VK_DELETE)
            Key = 0;
    }
    TEdit* Edit1;
};

TEST(EditKeyDown, AHandlerThatClearsTheKeyDiscardsIt) {
    TKeyForm form(nullptr);
    auto* unfiltered = new TEdit(&form);
    for (TEdit* edit : {form.Edit1, unfiltered}) {
        edit->Text = "abc def";
        // The cursor is at the start, so an unfiltered Ctrl+Delete removes the first word and its
        // space: "abc def" becomes "def".
        edit->setCursorPosition(0);
        QTest::keyClick(edit, Qt::Key_Delete, Qt::ControlModifier);
    }
    EXPECT_EQ(form.Edit1->Text(), "abc def");
    EXPECT_EQ(unfiltered->Text(), "def") << "Ctrl+Delete deletes a word where nothing filters it";

    // Plain Delete removes only the character after the cursor.
    QTest::keyClick(form.Edit1, Qt::Key_Delete);
    EXPECT_EQ(form.Edit1->Text(), "bc def") << "Delete alone passes the filter";
}

TEST(Colours, PlatformNumbersHoldRedInTheLowByte) {
    // TColor keeps red in the lowest byte, then green, then blue. 11162880 is 0xAA5500, so red is
    // 0x00, green 0x55 = 85 and blue 0xAA = 170.
    const std::pair<TColor, QColor> colours[] = {
        {11162880, QColor(0, 85, 170)},
        {10921727, QColor(255, 166, 166)},
        {clRed, QColor(255, 0, 0)},
        {clBlue, QColor(0, 0, 255)},
        {clWhite, QColor(255, 255, 255)},
        {clBlack, QColor(0, 0, 0)},
        {clWindow, QGuiApplication::palette().color(QPalette::Base)},
        {clBtnFace, QGuiApplication::palette().color(QPalette::Button)},
    };
    for (const auto& [number, colour] : colours)
        EXPECT_EQ(ColorFromTColor(number), colour) << number;
    // clNone converts to an invalid QColor rather than to a colour.
    EXPECT_FALSE(ColorFromTColor(clNone).isValid());
    // The reverse conversion gives the same number back.
    EXPECT_EQ(TColorFromColor(QColor(0, 85, 170)), 11162880);
}

TEST(Colours, PanelsPaintTheirColourAndChildrenTakeTheParentsFont) {
    TForm form(nullptr);
    form.ClientWidth = 975;
    auto* Panel1 = new TPanel(&form);
    Panel1->SetBounds(0, 0, 975, 36);
    Panel1->Color = 11162880;
    Panel1->Font->Name = "Arial";
    Panel1->Font->Size = 16;
    Panel1->Font->Color = clWhite;
    auto* Panel2 = new TPanel(Panel1);
    Panel2->SetBounds(929, 3, 41, 28);
    Panel2->Caption = "X";
    Panel2->Color = clRed;

    // PixelAt samples the painted widget: (400,2) lies in Panel1's own area and (3,3) inside
    // Panel2.
    EXPECT_EQ(PixelAt(*Panel1, 400, 2), QColor(0, 85, 170));
    EXPECT_EQ(PixelAt(*Panel2, 3, 3), QColor(255, 0, 0));
    // Panel2 sets no font, so it reports what Panel1 set. Its widget font holds the size as 21
    // pixels, while Font->Size keeps the 16 given.
    EXPECT_EQ(Panel2->Font->Name(), "Arial");
    EXPECT_EQ(Panel2->font().pixelSize(), 21);
    EXPECT_EQ(Panel2->Font->Size(), 16);
    EXPECT_EQ(Panel2->Font->Color(), clWhite);
    // A panel without a colour of its own keeps the face colour, not its parent's.
    auto* Panel3 = new TPanel(Panel1);
    EXPECT_EQ(Panel3->Color(), clBtnFace);
}

TEST(Fonts, AWindowsFamilyIsDrawnWithTheFaceItStandsForAndKeepsItsName) {
    struct Case {
        const char* named;
        const char* drawn; // the family the widget's font asks for
    };
    // Known Windows families are drawn with Liberation faces. Any other name, installed or
    // unknown, passes through as it is.
    const Case cases[] = {{"Tahoma", "Liberation Sans"},  {"MS Sans Serif", "Liberation Sans"},
                          {"Arial", "Liberation Sans"},   {"Courier New", "Liberation Mono"},
                          {"DejaVu Sans", "DejaVu Sans"}, {"No Such Family", "No Such Family"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        TForm form(nullptr);
        auto* panel = new TPanel(&form);
        auto* label = new TLabel(panel);
        panel->Font->Name = c.named;
        panel->Font->Size = 12;
        EXPECT_EQ(panel->Font->Name(), c.named);
        EXPECT_EQ(label->Font->Name(), c.named) << "a child has its parent's";
        EXPECT_EQ(panel->font().family(), c.drawn);
        // The same face as the name alone gets from the font system.
        QFont named(QString::fromLatin1(c.named));
        named.setPixelSize(panel->font().pixelSize());
        // QFontInfo gives the family really matched. The inheriting label must end with the face
        // the font system picks for the bare name at the same pixel size.
        EXPECT_EQ(QFontInfo(label->font()).family(), QFontInfo(named).family());

        auto* other = new TLabel(&form);
        // Assign copies the name given, not the drawn family, and the copy maps to the same face
        // again.
        other->Font->Assign(*panel->Font);
        EXPECT_EQ(other->Font->Name(), c.named);
        EXPECT_EQ(other->font().family(), c.drawn);
    }
}

struct ShapeCase {
    const char* name;
    QSize size;
    int penWidth;
    TPenStyle penStyle;
    // Points in the shape's own coordinates, each with the colour expected there.
    std::vector<std::pair<QPoint, QColor>> pixels;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapePainting : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapePainting, DrawsThePenInsideTheBoundsAndTheBrushWithin) {
    TForm form(nullptr);
    auto* Shape2 = new TShape(&form);
    Shape2->SetBounds(0, 0, GetParam().size.width(), GetParam().size.height());
    // A red pen on a white brush: red pixels are outline, white ones fill.
    Shape2->Pen->Color = clRed;
    Shape2->Pen->Width = GetParam().penWidth;
    Shape2->Pen->Style = GetParam().penStyle;
    Shape2->Brush->Color = clWhite;
    for (const auto& [point, colour] : GetParam().pixels)
        EXPECT_EQ(PixelAt(*Shape2, point.x(), point.y()), colour) << point.x() << "," << point.y();
}

const QColor red(255, 0, 0);
const QColor white(255, 255, 255);

// The outline is red at 0,0 and at 19,9, the last column and row of a 20 by 10 shape. A 3-wide pen
// covers 0 to 2 from each edge, so 2,2 and 17,7 (20-3, 10-3) are red and 3,3 is white. A 2-high
// shape is all outline, and psClear leaves only the brush.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ShapePainting,
    testing::Values(
        ShapeCase{"Outline", {20, 10}, 1, psSolid, {{{0, 0}, red}, {{19, 9}, red}, {{1, 1}, white}}},
        ShapeCase{"TwoPixelRule", {1164, 2}, 1, psSolid, {{{500, 0}, red}, {{500, 1}, red}}},
        ShapeCase{"WidePen", {20, 10}, 3, psSolid, {{{2, 2}, red}, {{3, 3}, white}, {{17, 7}, red}}},
        ShapeCase{"ClearPen", {20, 10}, 1, psClear, {{{0, 0}, white}, {{10, 5}, white}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTimePicker, DateIsWholeDaysAndKeepsTheTimeOfDay) {
    TForm form(nullptr);
    auto* DTI = new TDateTimePicker(&form);
    // TDateTime counts days, and the fraction is the time of day. Date drops the fraction.
    DTI->DateTime = EncodeDate(2019, 1, 21) + 0.75;
    EXPECT_EQ(DTI->Date(), EncodeDate(2019, 1, 21));
    // Assigning Date changes only the day. The earlier 0.75 stays in DateTime.
    DTI->Date = EncodeDate(2020, 2, 29) + 0.5; // the fraction of a date is not a time of day
    EXPECT_EQ(DTI->Date(), EncodeDate(2020, 2, 29));
    EXPECT_DOUBLE_EQ(DTI->DateTime(), EncodeDate(2020, 2, 29) + 0.75);
    // Zero is a valid date and reads back as zero.
    DTI->Date = 0;
    EXPECT_EQ(DTI->Date(), 0.0);
}

TEST(DateTimePicker, ShowsTheShortDateFormatWithAFourDigitYear) {
    const std::pair<const char*, QString> locales[] = {{"en_US", "1/21/2019"}, {"pt_BR", "21/01/2019"}};
    for (const auto& [name, shown] : locales) {
        // Switches the regional format settings for the lifetime of this loop pass. Both locales
        // show a four-digit year.
        ScopedFormatSettings settings{QLocale(QString::fromLatin1(name))};
        TForm form(nullptr);
        auto* DTF = new TDateTimePicker(&form);
        DTF->Date = EncodeDate(2019, 1, 21);
        EXPECT_EQ(DTF->text(), shown) << name;
    }
}

struct SectionTyping {
    const char* locale;
    int charInSection; // a character of the section clicked, counted in the shown text
    QString section;   // what the click selects
    const char* typed;
    TDateTime date; // the picker's date afterwards
};

// The operator clicks the day, month or year and types: the digits replace that part of the date.
TEST(DateTimePicker, AClickSelectsTheSectionSoThatTypingReplacesIt) {
    // In pt_BR the text is 21/01/2019, so character 0 is in the day, 4 in the month and 8 in the
    // year. In en_US it is 1/21/2019, with the month at 0, the day at 3 and the year at 6. Typing
    // 03 over the day 21 gives 3 January.
    const SectionTyping cases[] = {
        {"pt_BR", 0, "21", "03", EncodeDate(2019, 1, 3)},
        {"pt_BR", 4, "01", "05", EncodeDate(2019, 5, 21)},
        {"pt_BR", 8, "2019", "2020", EncodeDate(2020, 1, 21)},
        {"en_US", 0, "1", "5", EncodeDate(2019, 5, 21)},
        {"en_US", 3, "21", "03", EncodeDate(2019, 1, 3)},
        {"en_US", 6, "2019", "2020", EncodeDate(2020, 1, 21)},
    };
    for (const SectionTyping& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " at " + std::to_string(c.charInSection));
        ScopedFormatSettings settings{QLocale(QString::fromLatin1(c.locale))};
        TForm form(nullptr);
        auto* DTI = new TDateTimePicker(&form);
        DTI->SetBounds(10, 10, 120, 22);
        DTI->Date = EncodeDate(2019, 1, 21);
        ASSERT_TRUE(ShowActive(form));
        DTI->SetFocus();
        auto* edit = DTI->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // A point on the character: just left of where a click would put the cursor after it.
        int x = 0;
        // Scans pixel columns along the middle of the line edit. The assertion below fails if the
        // character lies past the visible width.
        while (x < edit->width() && edit->cursorPositionAt(QPoint(x, edit->height() / 2)) <= c.charInSection)
            ++x;
        ASSERT_LT(x, edit->width());

        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(x - 1, edit->height() / 2));
        EXPECT_EQ(edit->selectedText(), c.section);
        // Each digit is sent as its own key press.
        for (const char* digit = c.typed; *digit; ++digit)
            QTest::keyClick(edit, *digit);

        EXPECT_EQ(DTI->Date(), c.date) << DTI->text().toStdString();
    }
}

TEST(TabOrder, TabFollowsTheOrderGivenToTheControls) {
    TForm form(nullptr);
    auto* edtLocalizar = new TEdit(&form);
    auto* DTI = new TDateTimePicker(&form);
    auto* DTF = new TDateTimePicker(&form);
    // Set out of creation order: DTF was created last but comes first.
    DTF->TabOrder = 0;
    edtLocalizar->TabOrder = 1;
    DTI->TabOrder = 2;
    EXPECT_EQ(DTF->TabOrder(), 0);
    EXPECT_EQ(edtLocalizar->TabOrder(), 1);
    ASSERT_TRUE(ShowActive(form));

    DTF->SetFocus();
    ASSERT_TRUE(DTF->Focused());
    // Keys go to whatever has focus, so each step checks where Tab moved it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(edtLocalizar->Focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(DTI->Focused());
}

TEST(ToolBar, ButtonsSitSideBySideWithTheirPicturesAndCaptions) {
    TForm form(nullptr);
    auto* ImageList3 = new TImageList(&form);
    ImageList3->Width = 40;
    ImageList3->Height = 40;
    // Three 40 by 40 pictures, red, green and blue, at indices 0, 1 and 2.
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QPixmap picture(40, 40);
        picture.fill(colour);
        ImageList3->Add(picture);
    }
    auto* ToolBar3 = new TToolBar(&form);
    ToolBar3->SetBounds(62, 0, 276, 64);
    ToolBar3->ButtonWidth = 54;
    ToolBar3->ButtonHeight = 60;
    ToolBar3->ShowCaptions = true;
    auto* ToolButton9 = new TToolButton(ToolBar3);
    ToolButton9->Caption = "&Primeiro";
    ToolButton9->ImageIndex = 2;
    auto* ToolButton10 = new TToolButton(ToolBar3);
    ToolButton10->Caption = "&Anterior";
    ToolButton10->ImageIndex = 1;
    ToolBar3->Images = ImageList3; // the pictures may come after the buttons

    // Each button is 54 wide, side by side from the left, and 60 high as ButtonHeight sets.
    EXPECT_EQ(BoundsOf(*ToolButton9), QRect(0, 0, 54, 60));
    EXPECT_EQ(BoundsOf(*ToolButton10), QRect(54, 0, 54, 60));
    EXPECT_EQ(ToolButton9->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // ImageIndex 2 picks the third picture added, the blue one.
    EXPECT_EQ(ToolButton9->icon().pixmap(40, 40).toImage().pixelColor(20, 20), QColor(Qt::blue));
    EXPECT_EQ(ToolBar3->ButtonCount(), 2);

    ToolButton9->Visible = false;
    // A hidden button gives up its place: ToolButton10 moves from 54 to 0.
    EXPECT_EQ(ToolButton10->Left(), 0);
}

TEST(Memo, LinesAreTheTextLineByLine) {
    TForm form(nullptr);
    auto* Memo1 = new TMemo(&form);
    EXPECT_EQ(Memo1->Lines->Count(), 0);
    Memo1->Lines->Add("primeira");
    Memo1->Lines->Add(QString::fromUtf8("observação"));
    EXPECT_EQ(Memo1->Lines->Count(), 2);
    EXPECT_EQ(Memo1->Lines->Strings(1), QString::fromUtf8("observação"));
    // Text ends every line with a newline, the last one included.
    EXPECT_EQ(Memo1->Lines->Text(), QString::fromUtf8("primeira\nobservação\n"));
    // Text with \r\n endings splits into lines a and b. The widget joins them with \n and no
    // newline at the end.
    Memo1->Lines->Text = "a\r\nb\r\n";
    EXPECT_EQ(Memo1->Text(), "a\nb");
}

} // namespace
