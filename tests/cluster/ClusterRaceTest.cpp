// Two counters on two nodes of the cluster, each a process of its own running the program's settlement,
// their transactions made to overlap: the first counter's COMMIT is held back in the test proxy while the
// second settles the same customer on another node. A named lock is only its node's, so without the
// customer's turn row both would commit and the balance would leave the till twice.

#include "tests/cluster/ClusterFixture.h"
#include "tests/support/CutProxy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

const QString kBalanceChanged = QStringLiteral(
    "O saldo deste cliente mudou desde a abertura da baixa. Feche esta janela e faça a baixa novamente.");
const QString kNotOpen =
    QStringLiteral("Já foi Gerado Lançamentos no Caixa ou Lançamento Selecionado e Debito !!!");

// A counter process and what it printed.
class Counter {
public:
    Counter(unsigned port, const std::string& database, unsigned long long controle, const QString& go,
            const char* mode, const QString& hold = {}) {
        const ServerAddress server = TestServer();
        QStringList args{QString::fromStdString(server.host),
                         QString::number(port),
                         QString::fromStdString(server.password),
                         QString::fromStdString(database),
                         QStringLiteral("ANA"),
                         QString::number(controle),
                         go,
                         QString::fromLatin1(mode)};
        if (!hold.isEmpty())
            args << hold;
        process_.start(QStringLiteral(VALES_CLUSTER_COUNTER), args);
    }
    ~Counter() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Waits for the next line the counter prints and returns it.
    QString NextLine() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(60000))
                return QStringLiteral("(nothing: ") + QString::fromUtf8(process_.readAllStandardError()) +
                       ')';
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    // Every line up to END, one per line.
    std::string Rest() { return Lines().join(u'\n').toStdString(); }

private:
    QStringList Lines() {
        QStringList lines;
        for (QString line = NextLine(); line != QStringLiteral("END"); line = NextLine()) {
            if (line.startsWith(QStringLiteral("(nothing")))
                return lines << line;
            lines << line;
        }
        process_.waitForFinished(30000);
        return lines;
    }

    QProcess process_;
};

class ClusterRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_CLUSTER();
        db = std::make_unique<TestDatabase>();
        db->exec("INSERT INTO filial (Codigofilial, Nomefilial) VALUES (1, 'LOJA')");
        db->exec("INSERT INTO configuracao (Nome) VALUES ('LOJA')");
        ASSERT_TRUE(dir.isValid());
    }

    unsigned long long AddVoucher(int nota, const char* credito) {
        db->exec(
            "INSERT INTO vales (codigonota, codigocliente, nomecliente, credito, debito, baixado) VALUES (" +
            std::to_string(nota) + ", 7, 'ANA', " + credito + ", 0, 'N')");
        return db->lastInsertId();
    }

    QString File(const QString& name) const { return dir.filePath(name); }

    std::unique_ptr<TestDatabase> db;
    QTemporaryDir dir;
};

TEST_F(ClusterRaceTest, TwoCountersOnTwoNodesSettlingOneCustomerPayOnce) {
    const auto first = AddVoucher(1, "30");
    const auto second = AddVoucher(2, "12.5");
    // The first counter reaches the first node through the proxy; the second talks to the second node.
    CutProxy proxy(cluster::Node(1).port);
    Counter held(proxy.Port(), db->name(), first, File("go1"), "settle", File("release"));
    Counter other(cluster::Node(2).port, db->name(), second, File("go2"), "settle");
    ASSERT_EQ(held.NextLine(), "READY");
    ASSERT_EQ(other.NextLine(), "READY");

    // The first counter writes its settlement; its COMMIT is held in the stalled proxy ...
    QFile(File("go1")).open(QIODevice::WriteOnly);
    ASSERT_EQ(held.NextLine(), "COMMITTING");
    proxy.Stall();
    QFile(File("release")).open(QIODevice::WriteOnly);
    // ... while the second counter settles the same balance on the other node, and its dialog closes.
    QFile(File("go2")).open(QIODevice::WriteOnly);
    EXPECT_EQ(other.Rest(), "OPENED");
    proxy.Resume();

    // The held settlement lost the certification: all of it was undone, the operator was told the balance
    // changed, and the retry read the balance again (nothing left) and refused again.
    const std::string changed = (QStringLiteral("BOX 48|Atenção|") + kBalanceChanged).toStdString();
    EXPECT_EQ(held.Rest(), changed + '\n' + changed + "\nOPENED");

    for (int node = 1; node <= 3; ++node) {
        cluster::NodeConnection c(node, db->name());
        const std::string where = "node " + std::to_string(node);
        EXPECT_EQ(c.value("SELECT COUNT(*) FROM caixa"), "2") << where;
        EXPECT_EQ(c.value("SELECT COUNT(*) FROM vales WHERE tiposaida = 'DINHEIRO' AND debito = 42.5"), "1")
            << where;
        EXPECT_EQ(c.value("SELECT SUM(credito) - SUM(debito) FROM vales WHERE codigocliente = 7"), "0")
            << where;
        // One turn was taken: the one that committed.
        EXPECT_EQ(c.value("SELECT baixas FROM vales_baixa_vez WHERE codigocliente = 7"), "1") << where;
        cluster::ExpectBooksBalanced(c, where);
    }
}

TEST_F(ClusterRaceTest, TheSameVoucherPressedOnTwoNodesIsMarkedOnce) {
    // A few rounds: which node wins, and whether the loser sees the other's marking or loses the
    // certification, varies; the voucher is marked and paid once every time.
    for (int round = 0; round < 4; ++round) {
        const auto voucher = AddVoucher(10 + round, "15");
        const QString go = File(QStringLiteral("go%1").arg(round));
        Counter a(cluster::Node(1).port, db->name(), voucher, go, "mark");
        Counter b(cluster::Node(2).port, db->name(), voucher, go, "mark");
        ASSERT_EQ(a.NextLine(), "READY");
        ASSERT_EQ(b.NextLine(), "READY");
        QFile(go).open(QIODevice::WriteOnly);
        std::vector<std::string> outcomes{a.Rest(), b.Rest()};
        std::sort(outcomes.begin(), outcomes.end());
        EXPECT_EQ(outcomes,
                  (std::vector<std::string>{
                      (QStringLiteral("BOX 48|Zubra Sistemas, Atenção !!!|") + kNotOpen).toStdString() +
                          "\nNOT OPENED",
                      "OPENED"}))
            << "round " << round;

        cluster::NodeConnection c(3, db->name());
        EXPECT_EQ(c.value("SELECT COUNT(*) FROM vales WHERE tiposaida = 'DINHEIRO'"),
                  std::to_string(round + 1));
        EXPECT_EQ(c.value("SELECT COUNT(*) FROM caixa"), std::to_string(2 * (round + 1)));
        EXPECT_EQ(c.value("SELECT SUM(credito) - SUM(debito) FROM vales WHERE codigocliente = 7"), "0");
    }
}

} // namespace

// The fixtures' databases are made on the first node.
[[maybe_unused]] static ::testing::Environment* const kCluster =
    ::testing::AddGlobalTestEnvironment(new ClusterEnvironment);
