/*
 * Runs the same two settlements against each table shape listed at the bottom. Each shape's ALTER
 * statements are applied to the fixture's fresh database before any voucher is added. Each test
 * selects a voucher of customer 7 in the voucher window, presses "&Baixa" and "&Baixar", then
 * reads back the cash register and the new DINHEIRO debit row. The values must be the same
 * whatever the key, column order, engine or money type. The shape's name becomes the test's name.
 */
#include "tests/settlement/BaixaFixture.h"

namespace {

// Shops run the suite's tables in shapes of their own: the settlement must pay the same on each.
struct Shape {
    // Used as the generated test name, so it keeps to letters, digits and underscores.
    const char* name;
    // Run in order before the test adds rows; an empty list keeps the tables as the fixture
    // creates them.
    std::vector<std::string> statements;
};

class BaixaShopTablesTest : public BaixaTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(BaixaShopTablesTest, PaysOnceAndWritesTheSameRows) {
    // The shape goes first so that both the inserts and the settlement meet the altered tables.
    for (const std::string& sql : GetParam().statements)
        db.exec(sql);
    // The selected voucher has credit 70.25, debito 0 and invoice 9; with the debit of 20.1 below,
    // the balance is 70.25 - 20.1 = 50.15.
    const int key = Add({.nota = 44, .credito = 70.25, .nf = 9});
    // An earlier settlement row already marked 'S': it counts in the balance but is not the one
    // selected.
    Add({.nota = 45, .credito = 0, .debito = 20.1, .baixado = QStringLiteral("S")});
    Select("ANA", key);
    PressBaixa(Baixar);
    EXPECT_TRUE(dialogOpened);

    // Ordering by Tipo puts CREDITO before DEBITO whether or not the shape keeps Controle as a
    // key.
    const auto cash =
        db.rows("SELECT Tipo, es, Credito, Debito, valor, CodigoNota, nfce, codigofilial FROM caixa "
                "ORDER BY Tipo");
    using Row = std::vector<std::optional<std::string>>;
    ASSERT_EQ(cash.size(), 2u);
    // The credit row enters (E) and the debit row leaves (S) the same 50.15; nfce carries the
    // voucher's nf 9, and codigofilial the fixture's branch 3.
    EXPECT_EQ(cash[0], (Row{"CREDITO", "E", "50.15", std::nullopt, "50.15", "44", "9", "3"}));
    EXPECT_EQ(cash[1], (Row{"DEBITO", "S", std::nullopt, "50.15", "50.15", "44", "9", "3"}));
    const auto debit = db.rows("SELECT codigonota, debito, valor, nf, baixado, codigofilial FROM vales WHERE "
                               "tiposaida = 'DINHEIRO'");
    ASSERT_EQ(debit.size(), 1u);
    EXPECT_EQ(debit[0], (Row{"44", "50.15", "50.15", "9", "S", "3"}));
    // Mnotas must name the key of the new debit row.
    EXPECT_EQ(Mnotas,
              QString::fromStdString(*db.value("SELECT controle FROM vales WHERE tiposaida = 'DINHEIRO'")));
    // The settlement brings customer 7 to zero: 70.25 - 20.1 - 50.15.
    EXPECT_EQ(*db.value("SELECT SUM(credito) - SUM(debito) FROM vales WHERE codigocliente = 7"), "0");
    EXPECT_TRUE(Messages().empty());
}

// A customer never settled before: every row a credit with a null debito, as the suite issues them.
TEST_P(BaixaShopTablesTest, ACustomerNeverSettledIsPaidAllTheirCredits) {
    for (const std::string& sql : GetParam().statements)
        db.exec(sql);
    // Both rows have a null debito, which the balance takes as 0, so 1000.5 + 18 = 1018.5 is paid.
    const int key = Add({.nota = 44, .credito = 1000.5, .debito = std::nullopt});
    Add({.nota = 45, .credito = 18, .debito = std::nullopt});
    Select("ANA", key);
    PressBaixa(Baixar);
    EXPECT_TRUE(dialogOpened);
    // Both the credit and the debit cash rows carry the full 1018.5.
    EXPECT_EQ(Count("caixa", "valor = 1018.5"), "2");
    EXPECT_EQ(Count("vales", "tiposaida = 'DINHEIRO' AND debito = 1018.5 AND valor = 1018.5"), "1");
    EXPECT_EQ(Count("vales", "controle = " + std::to_string(key) + " AND baixado = 'S'"), "1");
    EXPECT_TRUE(Messages().empty());
}

// The lambda names each instance from Shape::name rather than from its index.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BaixaShopTablesTest,
    ::testing::Values(
        Shape{"ControleGeneratedByTheDatabase", {}},
        Shape{"ControlePlainWithoutAnyKeyColumnsReorderedAndExtra",
              {"ALTER TABLE caixa MODIFY Controle INT NULL, DROP PRIMARY KEY",
               "ALTER TABLE caixa MODIFY Controle INT NULL AFTER troco, MODIFY Tipo VARCHAR(10) FIRST",
               "ALTER TABLE caixa ADD COLUMN conferido CHAR(1) NOT NULL DEFAULT 'N' AFTER Descricao"}},
        Shape{"ControleGeneratedWithoutPrimaryKey",
              {"ALTER TABLE caixa MODIFY Controle INT NOT NULL AUTO_INCREMENT, DROP PRIMARY KEY, "
               "ADD KEY caixa_controle (Controle)"}},
        Shape{"MyISAMWithOtherColumnOrderAndDecimalMoney",
              {"ALTER TABLE caixa ENGINE = MyISAM", "ALTER TABLE vales ENGINE = MyISAM",
               "ALTER TABLE vales ADD COLUMN loja INT NOT NULL DEFAULT 1 FIRST",
               "ALTER TABLE vales MODIFY baixado VARCHAR(1) AFTER controle",
               "ALTER TABLE caixa MODIFY valor DECIMAL(12,2) NULL, MODIFY Credito DECIMAL(12,2) NULL, "
               "MODIFY Debito DECIMAL(12,2) NULL"}}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

} // namespace
