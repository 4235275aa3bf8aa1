// The options dialog's lookup edit as the operator uses it: typing completes to a customer and makes it the
// current record of MyCliente; the drop-down list is worked with the arrows and Enter, or the mouse. Keys go
// where the window system sends them: to the open list while there is one, else to the edit.

#include "tests/reports/ReportsFixture.h"

#include <QListView>
#include <QTest>
#include <QToolButton>

namespace {

// Six customers whose table order, codes and letter case differ from their name order, so
// completion and the list order can be told apart.
class LookupEditTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // In the server's name order (letter case aside): ANA, JOÃO, MARCOS, maria clara, Mariana, ZÉ.
        AddCliente(1, QStringLiteral("MARCOS"));
        AddCliente(2, QStringLiteral("maria clara"));
        AddCliente(3, QStringLiteral("Mariana"));
        AddCliente(4, QStringLiteral("JOÃO"));
        AddCliente(5, QStringLiteral("ANA"));
        AddCliente(6, QStringLiteral("ZÉ"));
    }

    // Runs `act` in the open dialog, then leaves it with Cancel.
    void InDialog(const std::function<void(TOpOpContasReceberInd&)>& act) {
        bool ran = false;
        OpenDialog([&](TOpOpContasReceberInd& d) {
            ran = true;
            act(d);
            // Cancel is pressed only when `act` left the dialog open, so a dialog already closed
            // by Esc is not clicked again.
            if (d.ModalResult() == mrNone)
                d.BitBtn2->Click();
        });
        // Fails when the dialog never opened, which would otherwise pass silently.
        ASSERT_TRUE(ran);
    }

    // Sends keys where the window system would: the open list popup when there is one, else the
    // lookup edit.
    static QWidget* KeyTarget(TOpOpContasReceberInd& d) {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        return d.RxLookupEdit1;
    }
    static void Key(TOpOpContasReceberInd& d, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(KeyTarget(d), key, modifiers);
    }
    static void Type(TOpOpContasReceberInd& d, const QString& text) {
        // Key and text as a keyboard gives them, accented letters included.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, KeyTarget(d), Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }

    static int Code(const TOpOpContasReceberInd& d) {
        // The customer code is a floating-point field; it is cut to int for comparison.
        return static_cast<int>(d.MyClienteCodigoCliente->AsFloat());
    }
    static QString Highlighted(const TOpOpContasReceberInd& d) {
        // Reads the list's highlighted row as stored, so "maria clara" keeps its lower case,
        // unlike the edit's text.
        return d.RxLookupEdit1->List()->currentIndex().data().toString();
    }
};

TEST_F(LookupEditTest, TypingCompletesToTheFirstNameInNameOrderWithoutRegardToCaseAndMakesItCurrent) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* completion; // the selected part, which the next key replaces
        int code;
    };
    // The edit shows names in upper case. For "mari", both "maria clara" and "Mariana" match, and
    // the first in name order wins, so code 2. An exact name ("ANA") leaves nothing selected.
    for (const Case& c : std::vector<Case>{{"m", "MARCOS", "ARCOS", 1},
                                           {"mari", "MARIA CLARA", "A CLARA", 2},
                                           {"MARIAN", "MARIANA", "A", 3},
                                           {"jo", "JOÃO", "ÃO", 4},
                                           {"z", "ZÉ", "É", 6},
                                           {"ANA", "ANA", "", 5}}) {
        SCOPED_TRACE(c.typed);
        InDialog([&](TOpOpContasReceberInd& d) {
            Type(d, QString::fromLatin1(c.typed));
            EXPECT_EQ(d.RxLookupEdit1->Text(), QString::fromUtf8(c.shown));
            EXPECT_EQ(d.RxLookupEdit1->selectedText(), QString::fromUtf8(c.completion));
            EXPECT_EQ(Code(d), c.code);
            EXPECT_FALSE(d.RxLookupEdit1->ListVisible()) << "typing alone opens no list";
        });
    }
}

TEST_F(LookupEditTest, AKeyNoNameFollowsIsRefusedAndBackspaceDoesNotCompleteAgain) {
    InDialog([&](TOpOpContasReceberInd& d) {
        // The X follows no name and is dropped, so "MARCOS" stays with "ARCOS" still selected.
        Type(d, QStringLiteral("MX"));
        EXPECT_EQ(d.RxLookupEdit1->Text(), "MARCOS");
        EXPECT_EQ(d.RxLookupEdit1->selectedText(), "ARCOS");
        EXPECT_EQ(Code(d), 1);

        // "ARI" replaces the selected "ARCOS", giving "MARI", which completes to MARIA CLARA.
        Type(d, QStringLiteral("ARI"));
        EXPECT_EQ(d.RxLookupEdit1->Text(), "MARIA CLARA");
        EXPECT_EQ(Code(d), 2);
        Key(d, Qt::Key_Backspace);
        EXPECT_EQ(d.RxLookupEdit1->Text(), "MARI") << "the completion goes, and is not put back";
        EXPECT_EQ(Code(d), 2);
        // "MAR" now matches MARCOS first, making code 1 current without completing the text.
        Key(d, Qt::Key_Backspace);
        EXPECT_EQ(d.RxLookupEdit1->Text(), "MAR");
        EXPECT_EQ(Code(d), 1);

        // Emptied, the edit leaves the first customer in name order current.
        d.RxLookupEdit1->selectAll();
        Key(d, Qt::Key_Delete);
        EXPECT_TRUE(d.RxLookupEdit1->Text().isEmpty());
        // Code 5 is ANA, the first name in order.
        EXPECT_EQ(Code(d), 5);
    });
}

TEST_F(LookupEditTest, ArrowsOpenAndMoveTheListAndEnterPicksWithoutPrinting) {
    InDialog([&](TOpOpContasReceberInd& d) {
        EXPECT_FALSE(d.RxLookupEdit1->ListVisible());
        // The list opens on ANA, the current customer. Three steps down pass JOÃO and MARCOS to
        // "maria clara", and one step up comes back to MARCOS.
        Key(d, Qt::Key_Down);
        ASSERT_TRUE(d.RxLookupEdit1->ListVisible());
        EXPECT_EQ(d.RxLookupEdit1->List()->model()->rowCount(), 6);
        EXPECT_EQ(Highlighted(d), "ANA") << "the list opens on the current customer";
        Key(d, Qt::Key_Down);
        Key(d, Qt::Key_Down);
        Key(d, Qt::Key_Down);
        EXPECT_EQ(Highlighted(d), "maria clara");
        EXPECT_EQ(Code(d), 5) << "moving in the list picks nothing yet";
        Key(d, Qt::Key_Up);
        EXPECT_EQ(Highlighted(d), "MARCOS");
        Key(d, Qt::Key_Return);
        EXPECT_FALSE(d.RxLookupEdit1->ListVisible());
        EXPECT_EQ(d.RxLookupEdit1->Text(), "MARCOS");
        EXPECT_EQ(Code(d), 1);
        EXPECT_EQ(d.ModalResult(), mrNone) << "Enter went to the list, not to the print button";

        // Esc drops the open list first; only the next one reaches the cancel button.
        Key(d, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(d.RxLookupEdit1->ListVisible());
        Key(d, Qt::Key_Down);
        Key(d, Qt::Key_Escape);
        EXPECT_FALSE(d.RxLookupEdit1->ListVisible());
        EXPECT_EQ(Code(d), 1) << "a dropped list picks nothing";
        EXPECT_EQ(d.ModalResult(), mrNone);
        Key(d, Qt::Key_Escape);
        EXPECT_EQ(d.ModalResult(), mrCancel);
    });
    EXPECT_TRUE(previews.empty());
}

TEST_F(LookupEditTest, TypingWhileTheListIsOpenSearchesAndHighlights) {
    InDialog([&](TOpOpContasReceberInd& d) {
        // F4 opens the list and a second F4 closes it.
        Key(d, Qt::Key_F4);
        ASSERT_TRUE(d.RxLookupEdit1->ListVisible());
        // With the list open, typed keys go to the popup, which still completes the edit and moves
        // the highlight.
        Type(d, QStringLiteral("zé"));
        EXPECT_TRUE(d.RxLookupEdit1->ListVisible());
        EXPECT_EQ(d.RxLookupEdit1->Text(), "ZÉ");
        EXPECT_EQ(Highlighted(d), "ZÉ");
        EXPECT_EQ(Code(d), 6);
        Key(d, Qt::Key_F4);
        EXPECT_FALSE(d.RxLookupEdit1->ListVisible());
    });
}

TEST_F(LookupEditTest, AMouseClickInTheListPicksThatCustomerForTheReport) {
    const QDate today = QDate::currentDate();
    // Only customer 3's voucher should reach the report, although customer 5 also has one today.
    AddVale({.nota = 31, .cliente = 3, .nome = QStringLiteral("Mariana"), .data = today});
    AddVale({.nota = 51, .cliente = 5, .nome = QStringLiteral("ANA"), .data = today});
    OpenDialog([&](TOpOpContasReceberInd& d) {
        QTest::mouseClick(d.RxLookupEdit1->DropDownButton(), Qt::LeftButton);
        ASSERT_TRUE(d.RxLookupEdit1->ListVisible());
        QListView* list = d.RxLookupEdit1->List();
        // Row 4 in name order: ANA, JOÃO, MARCOS, maria clara, Mariana.
        const QModelIndex mariana = list->model()->index(4, 0);
        ASSERT_EQ(mariana.data().toString(), "Mariana");
        list->scrollTo(mariana);
        // Clicks the row's centre in the viewport after scrolling it into view, as a user would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(mariana).center());
        EXPECT_FALSE(d.RxLookupEdit1->ListVisible());
        EXPECT_EQ(d.RxLookupEdit1->Text(), "MARIANA");
        EXPECT_EQ(Code(d), 3);
        d.BitBtn1->Click();
    });
    ASSERT_EQ(previews.size(), 1u);
    const auto numbers = previews[0].pages[0].TextsOf(QStringLiteral("QRDBText2"));
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->text, "31");
}

} // namespace
