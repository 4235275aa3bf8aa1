// A shop database whose tables are not what the program reads: a table that does not exist, a column of
// another kind. The action that needs it shows the exact error, writes nothing, and the program goes on.

#include "tests/reliability/ReliabilityFixture.h"

#include <QTest>

namespace {

struct BrokenTable {
    const char* name;
    const char* change;
    const char* action; // "Baixar" or "Options"
    const char* error;  // {DB} stands for the test's database

    friend void PrintTo(const BrokenTable& c, std::ostream* os) { *os << c.name; }
};

class BrokenTablesTest : public ReliabilityTest, public ::testing::WithParamInterface<BrokenTable> {};

TEST_P(BrokenTablesTest, TheActionShowsTheExactErrorWritesNothingAndTheProgramGoesOn) {
    const BrokenTable& c = GetParam();
    db.exec(c.change);
    StartUp();
    ASSERT_TRUE(ErrorBoxes().empty()) << ErrorBoxes().front().text.toStdString();

    if (std::string(c.action) == "Baixar") {
        SearchByName(QStringLiteral("CLIENTE 1"));
        FrmVales->MyVales->First();
        bool stayedOpen = false;
        const ScopedModalHook hook([&](TForm& form) {
            auto& dialog = dynamic_cast<TFrmBaixaVales&>(form);
            dialog.SpeedButton2->Click();
            stayedOpen = dialog.ModalResult() == mrNone;
            QTest::mouseClick(dialog.Panel2, Qt::LeftButton);
        });
        FrmVales->ToolButton2->Click();
        EXPECT_TRUE(stayedOpen) << "the dialog closed as if the settlement had been paid";
        EXPECT_EQ(Count("vales", "tiposaida = 'DINHEIRO'"), "0");
    } else {
        bool opened = false;
        const ScopedModalHook hook([&](TForm& form) {
            auto& dialog = dynamic_cast<TOpOpContasReceberInd&>(form);
            opened = true;
            EXPECT_FALSE(dialog.MyCliente->Active());
            dialog.Close();
        });
        FrmVales->ValesIndividualnoPeriodo1->Click();
        EXPECT_TRUE(opened);
    }

    const auto errors = ErrorBoxes();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text.toStdString(),
              QString::fromUtf8(c.error)
                  .replace(QStringLiteral("{DB}"), QString::fromStdString(db.name()))
                  .toStdString());
    EXPECT_EQ(errors[0].flags, MB_OK | MB_ICONSTOP);

    // The program goes on: the next search lists the vouchers without an error.
    SearchByName(QStringLiteral("CLIENTE"));
    EXPECT_EQ(ErrorBoxes().size(), 1u);
    ASSERT_TRUE(FrmVales->MyVales->Active());
    EXPECT_EQ(FrmVales->MyVales->RecordCount(), 6);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BrokenTablesTest,
    ::testing::Values(
        BrokenTable{"NoCashTable", "DROP TABLE caixa", "Baixar", "Table '{DB}.caixa' doesn't exist"},
        BrokenTable{"CashAmountAsText", "ALTER TABLE caixa MODIFY valor VARCHAR(20)", "Baixar",
                    "FrmVales.MyCaixa: Type mismatch for field 'valor', expecting: Float actual: String"},
        BrokenTable{"NoCustomerTable", "DROP TABLE cliente", "Options",
                    "Table '{DB}.cliente' doesn't exist"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
