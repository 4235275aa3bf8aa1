#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace {

// Two counters, each a process of its own running the program's settlement, settle the same customer at
// the same moment: the balance is paid out once.
class BaixaRaceTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BaixaRaceTest, TwoCountersSettlingOneCustomerAtOncePayOnce) {
    TestDatabase db;
    const std::string engine = GetParam();
    db.exec("ALTER TABLE vales ENGINE = " + engine);
    db.exec("ALTER TABLE caixa ENGINE = " + engine);
    db.exec("INSERT INTO filial (Codigofilial, Nomefilial) VALUES (1, 'LOJA')");
    db.exec("INSERT INTO configuracao (Nome) VALUES ('LOJA')");
    // A customer never settled before: credit rows as the suite issues them, with a null debito.
    db.exec("INSERT INTO vales (codigonota, codigocliente, nomecliente, credito, debito, baixado) VALUES "
            "(1, 7, 'ANA', 30, NULL, 'N')");
    const auto first = db.lastInsertId();
    db.exec("INSERT INTO vales (codigonota, codigocliente, nomecliente, credito, debito, baixado) VALUES "
            "(2, 7, 'ANA', 12.5, NULL, 'N')");
    const auto second = db.lastInsertId();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString go = dir.filePath(QStringLiteral("go"));
    const ServerAddress server = TestServer();
    std::vector<std::unique_ptr<QProcess>> counters;
    for (const auto key : {first, second}) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(VALES_SETTLEMENT_WORKER),
                 {QString::fromStdString(server.host), QString::number(server.port),
                  QString::fromStdString(server.password), QString::fromStdString(db.name()),
                  QStringLiteral("ANA"), QString::number(key), go});
        ASSERT_TRUE(p->waitForStarted(10000));
        counters.push_back(std::move(p));
    }
    // Both dialogs open, both showing the same balance; then both press "&Baixar" together.
    for (auto& p : counters) {
        while (!p->canReadLine())
            ASSERT_TRUE(p->waitForReadyRead(30000)) << p->readAllStandardError().toStdString();
        ASSERT_EQ(p->readLine().trimmed(), "READY");
    }
    QFile(go).open(QIODevice::WriteOnly);
    QStringList outcomes;
    for (auto& p : counters) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        outcomes << QString::fromUtf8(p->readAllStandardOutput()).trimmed();
    }
    outcomes.sort();
    EXPECT_EQ(outcomes, (QStringList{QStringLiteral("PAID"), QStringLiteral("REFUSED")}));

    EXPECT_EQ(*db.value("SELECT COUNT(*) FROM caixa"), "2");
    EXPECT_EQ(*db.value("SELECT COUNT(*) FROM vales WHERE tiposaida = 'DINHEIRO' AND debito = 42.5"), "1");
    EXPECT_EQ(*db.value("SELECT SUM(IFNULL(credito, 0)) - SUM(IFNULL(debito, 0)) FROM vales WHERE "
                        "codigocliente = 7"),
              "0");
    // The paying counter's voucher and its debit row are marked; the refused counter's dialog closed
    // without a settlement, so its voucher is open again.
    EXPECT_EQ(*db.value("SELECT COUNT(*) FROM vales WHERE baixado = 'S'"), "2");
    EXPECT_EQ(*db.value("SELECT COUNT(*) FROM vales WHERE baixado = 'N' AND datapago IS NULL"), "1");
}

INSTANTIATE_TEST_SUITE_P(Engines, BaixaRaceTest, ::testing::Values("InnoDB", "MyISAM"));

} // namespace
