// The suite's tables as db/schema.sql makes them, on the private server as scripts/dbserver configures it,
// and the demo data in db/demo.sql.

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// One expected table: the exact column list, plus the single column allowed to be generated.
struct TableShape {
    std::string table;
    // When set, this is the only column that may refuse NULL, carry a default or have an extra
    // attribute, and its extra must be exactly auto_increment.
    std::string generatedKey;         // empty: the table has none
    // Compared as exact text against COLUMN_NAME and COLUMN_TYPE, so the letter case of names and
    // the written type both matter.
    std::vector<std::string> columns; // "Name type", names in the suite's own letter case
};

// Every column the program's data sets declare plus the further columns a shop's tables hold.
const std::vector<TableShape> kTables = {
    {"vales",
     "controle",
     {"controle int(11)",
      "contador double",
      "codigonota double",
      "codigonota01 double",
      "data date",
      "datapago date",
      "codigocliente double",
      "nomecliente varchar(50)",
      "credito double",
      "pago varchar(1)",
      "codigofilial double",
      "filial varchar(50)",
      "hora varchar(15)",
      "InfAdic varchar(1000)",
      "Cancelamento varchar(1)",
      "usuario varchar(50)",
      "CodTipoNotaFiscal int(11)",
      "TipoNotaFiscal varchar(5)",
      "nf int(11)",
      "serienf int(11)",
      "horanf varchar(10)",
      "datanf date",
      "chave varchar(50)",
      "protocolo varchar(15)",
      "debito double",
      "obs text",
      "valor double",
      "baixado varchar(1)",
      "tiposaida varchar(15)",
      "dataproc datetime"}},
    {"itensvales",
     "Contador",
     {"Codigonota double",
      "Data date",
      "Codigoproduto double",
      "Produto varchar(100)",
      "Qt double",
      "Preco double",
      "Contador int(11)",
      "idVale int(11)",
      "CodigoDevolucao double",
      "CodigoFuncionario double",
      "Codigocliente double",
      "codigofornecedor double",
      "codigofilial double",
      "Total double",
      "Cliente varchar(50)",
      "fornecedor varchar(50)",
      "fechada varchar(1)",
      "Turno varchar(1)",
      "filial varchar(30)",
      "protocolo varchar(15)",
      "chave varchar(45)",
      "datanf date",
      "nf int(11)",
      "serienf int(11)",
      "horanf varchar(10)",
      "Usuario varchar(50)",
      "Hora varchar(8)",
      "unidade varchar(6)",
      "Especie varchar(20)"}},
    {"cliente",
     "Contador",
     {"Contador int(11)",
      "CodigoCliente double",
      "Nome varchar(50)",
      "Controle varchar(6)",
      "DtPrimeiraCompra date",
      "Datacompra date",
      "Datanasc date",
      "Cadastro date",
      "iCodTipotCliFor smallint(6)",
      "bCodECtCliFor smallint(6)",
      "DataNascimento smallint(6)",
      "NumeroEmpresa smallint(6)",
      "Cgc varchar(25)",
      "Cpf varchar(14)",
      "CarteiraProfissional varchar(14)",
      "Rg varchar(15)",
      "Tel1 varchar(15)",
      "Tel2 varchar(15)",
      "IEmpresaTempotCliFor varchar(15)",
      "Cargo varchar(15)",
      "strResidenciaTempotclifor varchar(15)",
      "Mae varchar(40)",
      "Pai varchar(40)",
      "Conjuge varchar(40)",
      "Endereco varchar(40)",
      "Empresa varchar(40)",
      "EnderecoEmpresa varchar(40)",
      "Numero varchar(10)",
      "Cep varchar(10)",
      "Complemento varchar(25)",
      "ComplemetoEndEmpresa varchar(25)",
      "Bairro varchar(30)",
      "Cidade varchar(30)",
      "BairroEmpresa varchar(30)",
      "CidadeEmpresa varchar(30)",
      "Estado varchar(2)",
      "EstadoEmpresa varchar(2)",
      "Salario double",
      "TelefoneEmpresa varchar(11)",
      "TelefoneContato varchar(11)",
      "Obs text",
      "dtCartaDebito datetime",
      "Email varchar(50)",
      "Foto longblob",
      "Estcivil varchar(1)",
      "Sexo varchar(1)",
      "Negativado varchar(1)",
      "Dia varchar(2)",
      "Mes varchar(2)",
      "Ano varchar(4)",
      "Tipovenda varchar(20)"}},
    {"configuracao",
     "Controle",
     {"Controle int(11)", "Nome varchar(50)", "Endereco varchar(50)", "Bairro varchar(40)",
      "Numero varchar(4)", "Cidade varchar(40)", "Estado varchar(2)", "Cep varchar(8)", "Tel1 varchar(15)",
      "Tel2 varchar(15)", "Fax varchar(15)", "Email varchar(50)", "Setor varchar(50)", "Cpf varchar(14)",
      "Cnpj varchar(15)", "Insc varchar(15)", "email02 varchar(50)", "NomeResponsavel varchar(50)",
      "NomeFantasia varchar(50)"}},
    {"filial", "", {"Codigofilial int(11)", "Nomefilial varchar(50)"}},
    {"caixa",
     "Controle",
     {"Controle int(11)",
      "CodigoNota varchar(10)",
      "CodigoCliente double",
      "CodigoFuncionario double",
      "Descricao varchar(50)",
      "Data date",
      "Credito double",
      "Debito double",
      "valor double",
      "Opcao varchar(1)",
      "Tipo varchar(10)",
      "Usuario varchar(50)",
      "Tp varchar(1)",
      "Condicao varchar(25)",
      "Hora varchar(10)",
      "Turno varchar(1)",
      "especie varchar(25)",
      "codigofilial double",
      "filial varchar(50)",
      "es varchar(1)",
      "NomeFunciionario varchar(30)",
      "chave varchar(45)",
      "NFCancelada varchar(1)",
      "fechado varchar(1)",
      "Numero varchar(10)",
      "nfce int(11)",
      "obs text",
      "NomeFuncionario varchar(30)",
      "apaga varchar(1)",
      "dataproc datetime",
      "troco double"}},
};

// Google Test uses this overload when it prints a parameter in a failure message, so failures name
// only the table, not every column.
void PrintTo(const TableShape& shape, std::ostream* out) {
    *out << shape.table;
}

// A result with no row or a NULL cell counts as 0. std::stol throws if the cell is not a number.
long Count(TestDatabase& db, const std::string& sql) {
    return std::stol(db.value(sql).value_or("0"));
}

// One instance per entry of kTables, named after the table by the generator below.
class TableShapeTest : public ::testing::TestWithParam<TableShape> {};

TEST_P(TableShapeTest, HoldsExactlyItsColumns) {
    const TableShape& shape = GetParam();
    // A fresh database per table; the fixture test at the end checks that each one is separate and
    // gets dropped.
    TestDatabase db;
    const std::string where = " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '" + db.name() +
                              "' AND TABLE_NAME = '" + shape.table + "'";

    // A multiset ignores column order, but a column missing, extra or of a different type makes it
    // unequal.
    std::multiset<std::string> actual;
    for (const auto& row : db.rows("SELECT CONCAT(COLUMN_NAME, ' ', COLUMN_TYPE)" + where))
        actual.insert(row.at(0).value());
    const std::multiset<std::string> expected(shape.columns.begin(), shape.columns.end());
    EXPECT_EQ(actual, expected);

    // Texts in the suite's code page; no column but the generated key refuses NULL or brings a default.
    EXPECT_EQ(Count(db, "SELECT COUNT(*)" + where +
                            " AND DATA_TYPE IN ('varchar', 'text') AND CHARACTER_SET_NAME <> 'latin1'"),
              0);
    // A column counts as constrained if it refuses NULL, has a real default, or has any EXTRA such
    // as auto_increment. Some servers report a NULL default as the text 'NULL', so that text is
    // not counted as a default.
    const auto constrained = db.rows("SELECT COLUMN_NAME" + where +
                                     " AND (IS_NULLABLE = 'NO' OR (COLUMN_DEFAULT IS NOT NULL AND "
                                     "COLUMN_DEFAULT <> 'NULL') OR EXTRA <> '')");
    // A table without a generated key must have no constrained column at all. A table with one
    // must have exactly that one, so a second NOT NULL column fails the size check.
    if (shape.generatedKey.empty()) {
        EXPECT_TRUE(constrained.empty());
    } else {
        ASSERT_EQ(constrained.size(), 1u);
        EXPECT_EQ(constrained[0][0], shape.generatedKey);
        EXPECT_EQ(db.value("SELECT EXTRA" + where + " AND COLUMN_NAME = '" + shape.generatedKey + "'"),
                  "auto_increment");
    }
}

// Table names are plain letters, so they are valid test names.
INSTANTIATE_TEST_SUITE_P(Schema, TableShapeTest, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return info.param.table; });

// STATISTICS has one row per column per index. Requiring exactly one row at SEQ_IN_INDEX = 1 means
// the column leads exactly one index: an index where it only comes second does not count, and a
// second index leading with it fails too.
TEST(Schema, FilteredAndOrderedColumnsAreIndexed) {
    TestDatabase db;
    const std::vector<std::pair<std::string, std::string>> indexed = {
        {"vales", "codigocliente"}, {"vales", "nomecliente"},     {"vales", "codigonota"}, {"vales", "data"},
        {"vales", "datapago"},      {"itensvales", "Codigonota"}, {"cliente", "Nome"}};
    for (const auto& [table, column] : indexed) {
        EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = '" +
                                db.name() + "' AND TABLE_NAME = '" + table + "' AND COLUMN_NAME = '" +
                                column + "' AND SEQ_IN_INDEX = 1"),
                  1)
            << table << "." << column;
    }
}

// The program spells table and column names in whatever case its statements were typed with.
TEST(Schema, NamesResolveInAnyLetterCase) {
    TestDatabase db;
    db.exec("INSERT INTO vales (codigonota, data, datapago, codigocliente, nomecliente, credito, debito) "
            "VALUES (501, '2019-01-10', '2019-01-20', 12, 'O''NEIL SOUZA', 80, 0)");
    db.exec("INSERT INTO itensvales (Codigonota, Produto) VALUES (501, 'CALCA JEANS')");
    db.exec("INSERT INTO cliente (CodigoCliente, Nome) VALUES (12, 'O''NEIL SOUZA')");
    db.exec("INSERT INTO filial (Codigofilial, Nomefilial) VALUES (1, 'MATRIZ')");
    db.exec("INSERT INTO configuracao (Nome) VALUES ('LOJA CENTRO')");

    // Each query spells tables and columns in a different case from the schema. That resolves only
    // when the server compares table names without regard to case. The last query also needs a
    // server that does not enforce ONLY_FULL_GROUP_BY, because credito and debito are neither
    // grouped nor aggregated.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SELECT NOMEcliente FROM Vales", "O'NEIL SOUZA"},
        {"SELECT * FROM Vales WHERE NOMEcliente LIKE('O''NEIL%') ORDER BY NomeCliente", "1"},
        {"SELECT Codigocliente FROM Vales WHERE Codigocliente LIKE('12') ORDER BY CODIGOCLIENTE", "12"},
        {"SELECT Data FROM Vales where data >= '2019-01-10' and DATAPAGO <= '2019-01-20' ORDER BY datapago",
         "2019-01-10"},
        {"SELECT produto FROM Itensvales WHERE codigonota = 501", "CALCA JEANS"},
        {"SELECT nome FROM CLIENTE Order By Nome", "O'NEIL SOUZA"},
        {"SELECT NOMEFILIAL FROM Filial", "MATRIZ"},
        {"SELECT nome FROM Configuracao", "LOJA CENTRO"},
        {"SELECT COUNT(*) FROM CAIXA", "0"},
        // The balance query selects columns beside the grouped sum; the server must accept it.
        {"SELECT codigocliente,credito,debito, Sum(credito)-Sum(debito) as saldo from Vales WHERE "
         "codigocliente=12 Group by codigocliente",
         "12"},
    };
    // Every query must return exactly one row, and its first cell is compared as text. For
    // example, the double 12 reads "12", the date reads "2019-01-10", and SELECT * starts with the
    // generated controle "1".
    for (const auto& [sql, first] : cases) {
        SCOPED_TRACE(sql);
        const auto result = db.rows(sql);
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(result[0][0], first);
    }
}

// Rows the settlement writes name only some columns; the rest, the key included, is the schema's business.
TEST(Schema, SettlementRowsNeedOnlyTheirOwnColumns) {
    // The cash entry leaves out Controle and every column the schema must fill or leave NULL by
    // itself.
    TestDatabase db;
    const std::string cashEntry =
        "INSERT INTO caixa (CodigoNota, CodigoCliente, CodigoFuncionario, Descricao, Data, Credito, valor, "
        "Opcao, Tipo, Usuario, Tp, Condicao, Hora, especie, codigofilial, filial, es, NomeFunciionario, "
        "NFCancelada, nfce, NomeFuncionario, troco) VALUES ('20501', 12, 999999, 'MARIA', CURDATE(), 10.5, "
        "10.5, '2', 'CREDITO', 'OPERADOR', '1', 'DINHEIRO', '14:00:00', 'D.VALE TROCA ENTRADA', 1, 'MATRIZ', "
        "'E', 'OPERADOR', 'N', 0, 'OPERADOR', 0)";
    // Inserted twice with identical values: the two generated keys must differ, proving Controle
    // is generated rather than defaulted.
    db.exec(cashEntry);
    const auto firstCash = db.lastInsertId();
    db.exec(cashEntry);
    EXPECT_GT(firstCash, 0u);
    EXPECT_NE(db.lastInsertId(), firstCash);

    // The debit row leaves out usuario, credito, contador, dataproc and obs, and sets chave and nf
    // to NULL explicitly.
    db.exec("INSERT INTO vales (codigonota, codigofilial, data, codigocliente, nomecliente, debito, valor, "
            "chave, nf, tiposaida, baixado, datapago, hora) VALUES (20501, 1, CURDATE(), 12, 'MARIA', 10.5, "
            "10.5, NULL, NULL, 'DINHEIRO', 'S', CURDATE(), '14:00:01')");
    const auto debitRow = db.lastInsertId();
    ASSERT_GT(debitRow, 0u);
    const auto row =
        db.rows("SELECT controle, usuario, credito, contador, dataproc, obs FROM vales WHERE controle = " +
                std::to_string(debitRow));
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][0], std::to_string(debitRow));
    // Index 0 is controle, which the server generated. Every other selected column must read back
    // as NULL, since the schema gives none of them a default.
    for (std::size_t i = 1; i < row[0].size(); ++i)
        EXPECT_EQ(row[0][i], std::nullopt) << "column " << i;
}

// The insert succeeds and CHAR_LENGTH reads 50, so nothing was cut at the varchar(50) width, and
// the text reads back unchanged through the connection.
TEST(Schema, AccentedNamesKeepTheirLettersAndFitTheirWidth) {
    TestDatabase db;
    // 50 characters, 58 bytes in UTF-8: a width counts characters.
    const std::string name = "JOÃO D'ÁVILA DA CONCEIÇÃO ARAÚJO BRAGANÇA ASSUNÇÃO";
    ASSERT_NO_THROW(db.exec("INSERT INTO vales (nomecliente) VALUES ('JOÃO D''ÁVILA DA CONCEIÇÃO ARAÚJO "
                            "BRAGANÇA ASSUNÇÃO')"));
    // Counted in characters: 50, where the UTF-8 bytes would number 58.
    EXPECT_EQ(db.value("SELECT CHAR_LENGTH(nomecliente) FROM vales"), "50");
    EXPECT_EQ(db.value("SELECT nomecliente FROM vales"), name);
    // Stored one byte a letter, in the code page: Ã is C3 there.
    EXPECT_EQ(db.value("SELECT HEX(LEFT(nomecliente, 4)) FROM vales"), "4A4FC34F");
}

TEST(TestDatabaseFixture, EachTestGetsADatabaseOfItsOwnThatIsDroppedAfterwards) {
    // observer outlives the inner scope, so it can still look up the schema after first is
    // destroyed.
    TestDatabase observer;
    std::string firstName;
    {
        TestDatabase first, second;
        firstName = first.name();
        EXPECT_NE(first.name(), second.name());
        first.exec("INSERT INTO filial (Codigofilial, Nomefilial) VALUES (1, 'MATRIZ')");
        // The row inserted through first is invisible in second, because each has its own schema.
        EXPECT_EQ(Count(second, "SELECT COUNT(*) FROM filial"), 0);
        EXPECT_EQ(Count(observer, "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '" +
                                      firstName + "'"),
                  1);
    }
    // Leaving the scope destroyed first and second, and first's schema no longer exists on the
    // server.
    EXPECT_EQ(Count(observer, "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '" +
                                  firstName + "'"),
              0);
}

// TestDatabase reports a server error as std::runtime_error, with the server's message in what().
TEST(TestDatabaseFixture, ReportsTheServersMessage) {
    TestDatabase db;
    try {
        db.exec("SELECT * FROM tabela_que_nao_existe");
        // Reached only if exec returned normally.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("doesn't exist"), std::string::npos) << e.what();
    }
}

// The demo file is loaded once for the whole suite, into a database created in SetUpTestSuite and
// deleted in TearDownTestSuite. The tests only read it, so their order does not matter.
class DemoData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db_ = new TestDatabase;
        db_->loadFile(VALES_DEMO_SQL);
    }
    static void TearDownTestSuite() {
        delete db_;
        db_ = nullptr;
    }
    static TestDatabase* db_;
};
TestDatabase* DemoData::db_ = nullptr;

// Every kind of row the voucher window, the settlement and the report must be able to show.
TEST_F(DemoData, HoldsRowsOfEveryKind) {
    // where is a condition over the alias v of vales. atLeast is the lowest count that passes.
    struct Kind {
        const char* what;
        const char* where; // over vales v
        long atLeast;
    };
    // The conditions measured from CURDATE can pass on any day only if the demo rows' dates are
    // set relative to the day the file is loaded. BINARY makes the lower-case 's' check
    // case-sensitive, because a plain comparison would also match 'S'.
    const std::vector<Kind> kinds = {
        {"open credit vouchers", "v.baixado = 'N' AND v.credito > 0", 50},
        {"settled, paid in the past", "v.baixado = 'S' AND v.credito > 0 AND v.datapago < CURDATE()", 50},
        {"settled, paid today", "v.baixado = 'S' AND v.credito > 0 AND v.datapago = CURDATE()", 2},
        {"settled, paid yesterday",
         "v.baixado = 'S' AND v.credito > 0 AND v.datapago = CURDATE() - INTERVAL 1 DAY", 1},
        {"settled, no payment date", "v.baixado = 'S' AND v.datapago IS NULL", 3},
        {"settled, paid tomorrow", "v.baixado = 'S' AND v.datapago > CURDATE()", 1},
        {"lower-case settled mark", "BINARY v.baixado = 's'", 1},
        {"empty settled mark", "v.baixado = ''", 1},
        {"no credit amount", "v.credito IS NULL AND v.debito IS NULL", 1},
        // Both shapes of credit row: the suite leaves debito null, an older till wrote 0.
        {"credits with a null debito", "v.credito > 0 AND v.debito IS NULL", 50},
        {"credits with a 0 debito", "v.credito > 0 AND v.debito = 0", 50},
        {"open vouchers of customers with no debit at all",
         "v.baixado = 'N' AND v.credito > 0 AND NOT EXISTS (SELECT 1 FROM vales d WHERE d.codigocliente = "
         "v.codigocliente AND d.debito IS NOT NULL)",
         10},
        {"debit rows of a settled voucher",
         "v.tiposaida = 'DINHEIRO' AND v.debito > 0 AND v.baixado = 'S' AND EXISTS (SELECT 1 FROM vales c "
         "WHERE c.codigonota = v.codigonota AND c.credito > 0 AND c.baixado = 'S' AND c.datapago = "
         "v.datapago)",
         50},
        {"vouchers with items",
         "v.credito > 0 AND EXISTS (SELECT 1 FROM itensvales i WHERE i.Codigonota = v.codigonota)", 50},
        {"vouchers without items",
         "v.credito > 0 AND NOT EXISTS (SELECT 1 FROM itensvales i WHERE i.Codigonota = v.codigonota)", 20},
        {"vouchers with invoice and key", "v.credito > 0 AND v.nf IS NOT NULL AND v.chave IS NOT NULL", 20},
        {"a credit of 1.000,50", "v.credito = 1000.5", 1},
        {"issued this week", "v.data > CURDATE() - INTERVAL 7 DAY", 3},
        {"issued 17 or more months ago", "v.data <= CURDATE() - INTERVAL 17 MONTH", 1},
        {"customer 12", "v.codigocliente = 12", 1},
        {"customer 123", "v.codigocliente = 123", 1},
    };
    // Each kind is a lower bound only, and a failure names the kind.
    for (const auto& kind : kinds)
        EXPECT_GE(Count(*db_, std::string("SELECT COUNT(*) FROM vales v WHERE ") + kind.where), kind.atLeast)
            << kind.what;

    EXPECT_EQ(Count(*db_, "SELECT COUNT(*) FROM configuracao"), 1);
    EXPECT_EQ(Count(*db_, "SELECT COUNT(*) FROM filial"), 2);
    // At least 20 different first letters among the customer names on vouchers.
    EXPECT_GE(Count(*db_, "SELECT COUNT(DISTINCT LEFT(nomecliente, 1)) FROM vales"), 20);
    // The customer count must fall within a range, not hit an exact figure.
    const long customers = Count(*db_, "SELECT COUNT(*) FROM cliente");
    EXPECT_GE(customers, 140);
    EXPECT_LE(customers, 160);
    const long rows = Count(*db_, "SELECT COUNT(*) FROM vales");
    EXPECT_GE(rows, 250);
    EXPECT_LE(rows, 600);
}

TEST_F(DemoData, NamesCarryAccentsAndApostrophes) {
    for (const std::string name :
         {"JOÃO BATISTA D'ÁVILA", "MARIA DA CONCEIÇÃO RIBEIRO", "MARCOS ANTÔNIO FERREIRA"}) {
        std::string quoted = name;
        // Doubles each apostrophe for the SQL literal. After inserting at at, the original quote
        // sits at at + 1, so the search resumes at at + 2. For example, D'ÁVILA becomes D''ÁVILA.
        for (auto at = quoted.find('\''); at != std::string::npos; at = quoted.find('\'', at + 2))
            quoted.insert(at, 1, '\'');
        // Matching exactly one row shows the accents and apostrophes survived loading unchanged.
        const auto found = db_->rows("SELECT Nome FROM cliente WHERE Nome = '" + quoted + "'");
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_EQ(found[0][0], name);
    }
}

// A settlement pays out the customer's balance, so no customer can owe the store, and each one left two
// cash entries.
TEST_F(DemoData, SettlementsAreConsistent) {
    // IFNULL turns a missing credit or debit into 0, so a customer with only NULL amounts still
    // gets a balance. The -0.005 margin tolerates rounding in the sums of doubles.
    EXPECT_EQ(Count(*db_, "SELECT COUNT(*) FROM (SELECT codigocliente, SUM(IFNULL(credito, 0)) - "
                          "SUM(IFNULL(debito, 0)) AS saldo FROM vales GROUP BY codigocliente "
                          "HAVING saldo < -0.005) AS owing"),
              0);
    // Each cash-paid debit row of vales must have one incoming credit entry and one outgoing debit
    // entry in caixa.
    const long debits = Count(*db_, "SELECT COUNT(*) FROM vales WHERE tiposaida = 'DINHEIRO'");
    EXPECT_EQ(Count(*db_, "SELECT COUNT(*) FROM caixa WHERE Tipo = 'CREDITO' AND es = 'E'"), debits);
    EXPECT_EQ(Count(*db_, "SELECT COUNT(*) FROM caixa WHERE Tipo = 'DEBITO' AND es = 'S'"), debits);
    // caixa.CodigoNota is text, so the voucher number is cast before comparing. For example, 20501
    // matches '20501'. A debit with two matching cash rows, or none, changes the count.
    EXPECT_EQ(Count(*db_, "SELECT COUNT(*) FROM vales d JOIN caixa c ON c.CodigoNota = CAST(d.codigonota AS "
                          "CHAR) AND c.Data = d.data AND c.Debito = d.debito WHERE d.tiposaida = 'DINHEIRO'"),
              debits);
}

} // namespace
