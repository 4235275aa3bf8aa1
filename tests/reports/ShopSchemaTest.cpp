// The report's amounts read from tables as shops really have them: other column orders, extra columns,
// exact decimal money, other keys, MyISAM, and a voucher table with no more than the report's seven columns.

#include "tests/reports/ReportsFixture.h"

#include <QTest>

namespace {

// One way a shop's tables may look. `name` becomes the test-name suffix, and the other three are
// CREATE TABLE statements run in place of the fixture's tables.
struct Shape {
    const char* name;
    const char* vales;
    const char* cliente;
    const char* configuracao;
};

class ShopSchemaTest : public ReportsTest, public ::testing::WithParamInterface<Shape> {};

// Two shapes: MyISAM with reordered and extra columns, and a seven-column `vales` with no
// `baixado` or `controle`, DECIMAL money, a composite customer key and a keyless shop table. The
// lambda turns each shape's name into its test's name.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShopSchemaTest,
    ::testing::Values(
        Shape{
            "MyIsamReorderedWithExtraColumns",
            "CREATE TABLE vales (Observacao VARCHAR(200) NULL, debito DOUBLE NULL, datapago DATE NULL, "
            "NOMECLIENTE VARCHAR(50) NULL, Data DATE NULL, Vendedor INT NULL, credito DOUBLE NULL, "
            "CodigoCliente DOUBLE NULL, codigonota DOUBLE NULL, baixado CHAR(1) NULL, controle INT NOT NULL "
            "AUTO_INCREMENT PRIMARY KEY) ENGINE=MyISAM DEFAULT CHARSET=latin1",
            "CREATE TABLE cliente (Nome VARCHAR(50) NULL, Foto BLOB NULL, Contador INT NOT NULL "
            "AUTO_INCREMENT, "
            "CodigoCliente DOUBLE NULL, Cidade VARCHAR(30) NULL, PRIMARY KEY (Contador)) ENGINE=MyISAM "
            "DEFAULT CHARSET=latin1",
            "CREATE TABLE configuracao (Cnpj VARCHAR(15) NULL, Nome VARCHAR(50) NULL, Controle INT NOT NULL "
            "AUTO_INCREMENT PRIMARY KEY, Fax VARCHAR(15) NULL) ENGINE=MyISAM DEFAULT CHARSET=latin1"},
        Shape{
            "SevenColumnsDecimalMoneyOtherKeys",
            "CREATE TABLE vales (codigonota DOUBLE NULL, data DATE NULL, codigocliente DOUBLE NULL, "
            "nomecliente CHAR(50) NULL, credito DECIMAL(12,2) NULL, debito DECIMAL(12,2) NULL, datapago DATE "
            "NULL, KEY vales_cliente_data (codigocliente, data)) ENGINE=InnoDB DEFAULT CHARSET=latin1",
            "CREATE TABLE cliente (CodigoCliente DOUBLE NOT NULL, Contador INT NOT NULL, Nome CHAR(50) NULL, "
            "PRIMARY KEY (CodigoCliente, Contador)) ENGINE=InnoDB DEFAULT CHARSET=latin1",
            "CREATE TABLE configuracao (Nome CHAR(50) NULL, Controle INT NULL) ENGINE=MyISAM DEFAULT "
            "CHARSET=latin1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(ShopSchemaTest, TheReportListsAndTotalsTheAmountsOfAShopsOwnTables) {
    const Shape& shape = GetParam();
    // All three tables are dropped before any of the shape's statements runs, so no name is taken
    // when they run.
    for (const char* table : {"vales", "cliente", "configuracao"})
        db.exec(std::string("DROP TABLE ") + table);
    db.exec(shape.vales);
    db.exec(shape.cliente);
    db.exec(shape.configuracao);

    // Two shop rows. The heading is expected to show LOJA DO BAIRRO, the one inserted first, even
    // though its Controle of 7 is the higher.
    db.exec("INSERT INTO configuracao (Nome, Controle) VALUES ('LOJA DO BAIRRO', 7), ('OUTRA LOJA', 3)");
    db.exec("INSERT INTO cliente (CodigoCliente, Contador, Nome) VALUES (41, 1, 'ZILDA'), (42, 2, 'RUTE')");
    // The insert names only columns both shapes have, so it also works on the seven-column table.
    // RUTE's March rows are 501 on the first, 503 on the 15th and 502 on the last day; 505 in
    // April and ZILDA's 504 fall outside.
    db.exec(
        "INSERT INTO vales (codigonota, data, codigocliente, nomecliente, credito, debito, datapago) VALUES "
        "(501, '2019-03-01', 42, 'RUTE', 1999.99, NULL, '2019-03-02'), "
        "(502, '2019-03-31', 42, 'RUTE', NULL, 0.1, NULL), "
        "(503, '2019-03-15', 42, 'RUTE', 0.2, 0.2, NULL), "
        "(504, '2019-03-15', 41, 'ZILDA', 5000, NULL, NULL), "
        "(505, '2019-04-01', 42, 'RUTE', 300, NULL, NULL)");

    previews.clear();
    OpenDialog([](TOpOpContasReceberInd& d) {
        d.DTI->Date = EncodeDate(2019, 3, 1);
        d.DTF->Date = EncodeDate(2019, 3, 31);
        // Typing "R" is expected to complete the lookup to RUTE, the only customer whose name
        // starts with R.
        QTest::keyClicks(d.RxLookupEdit1, QStringLiteral("R"));
        EXPECT_EQ(d.RxLookupEdit1->Text(), "RUTE");
        d.BitBtn1->Click();
    });
    ASSERT_EQ(previews.size(), 1u);
    ASSERT_EQ(previews[0].PageCount(), 1);
    const Page& page = previews[0].pages[0];
    EXPECT_EQ(TextOf(page, "QRDBText6"), "LOJA DO BAIRRO");
    // Listed by date: 501 (01/03), 503 (15/03), 502 (31/03).
    EXPECT_EQ(TextsOf(page, "QRDBText2"), QStringList({"501", "503", "502"}));
    // Only 501 has a datapago; the other two print empty.
    EXPECT_EQ(TextsOf(page, "QRDBText3").join(u'|'), "02/03/2019||");
    EXPECT_EQ(TextsOf(page, "QRDBText7").join(u'|'), "1.999,99|0,20|");
    EXPECT_EQ(TextsOf(page, "QRDBText5").join(u'|'), "0,00|0,20|0,10");
    EXPECT_EQ(TextOf(page, "QRSysData1"), "Quantidade de Lançamentos => 3");
    // Credits: 1999.99 + 0.2 = 2.000,19. Debits: 0.2 + 0.1 = 0,30.
    EXPECT_EQ(TextOf(page, "QRExpr2"), "2.000,19");
    EXPECT_EQ(TextOf(page, "QRExpr3"), "0,30");
}

} // namespace
