// Counters spread over the three nodes of the cluster, each a process of its own running the program's
// start-up and settlement through a proxy to its node, settle random customers while new credit vouchers
// come in on another node and the proxies now and then cut a counter's connection. Afterwards every node
// holds the same books, and every invariant of the single-server soak holds on each.
//
// VALES_CLUSTER_SOAK_SECONDS sets how long the counters work (default 20).

#include "tests/cluster/ClusterFixture.h"
#include "tests/reliability/SoakTries.h"
#include "tests/support/CutProxy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace {

constexpr int kCountersPerNode = 2;
constexpr int kCustomers = 12;

int SoakSeconds() {
    const QByteArray s = qgetenv("VALES_CLUSTER_SOAK_SECONDS");
    return s.isEmpty() ? 20 : std::max(5, s.toInt());
}

TEST(ClusterSoakTest, CountersOnEveryNodeWhileConnectionsAreCutKeepTheBooksOnEveryNode) {
    SKIP_WITHOUT_CLUSTER();
    TestDatabase db;
    db.exec("INSERT INTO filial (Codigofilial, Nomefilial) VALUES (3, 'LOJA CENTRO')");
    db.exec("INSERT INTO configuracao (Nome) VALUES ('LOJA MODELO')");
    int number = 1000;
    for (int c = 1; c <= kCustomers; ++c) {
        const std::string code = std::to_string(c);
        db.exec("INSERT INTO cliente (CodigoCliente, Nome) VALUES (" + code + ", 'CLIENTE " + code + "')");
        for (int v = 0; v < 3; ++v)
            db.exec(
                "INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, debito, baixado) "
                "VALUES (" +
                std::to_string(number++) + ", " + code + ", 'CLIENTE " + code + "', CURDATE(), " +
                std::to_string(5 + c + v) + ".25, 0, 'N')");
    }
    const int seconds = SoakSeconds();

    // The program finds its server in the Admin.ini beside it: one copy of the counter per node.
    QTemporaryDir dir(QStringLiteral(VALES_TEST_BUILD_DIR "/cluster-soak-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    std::vector<std::unique_ptr<CutProxy>> proxies;
    std::vector<std::unique_ptr<QProcess>> counters;
    for (int node = 1; node <= 3; ++node) {
        proxies.push_back(std::make_unique<CutProxy>(cluster::Node(node).port));
        const QString nodeDir = dir.filePath(QStringLiteral("node%1").arg(node));
        ASSERT_TRUE(QDir().mkpath(nodeDir));
        const QString exe = nodeDir + QStringLiteral("/soak_counter");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VALES_SOAK_COUNTER), exe));
        QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);
        QFile ini(nodeDir + QStringLiteral("/Admin.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[LOCAL]\nPORTA=" + std::to_string(proxies.back()->Port()) +
                   "\nSERVIDOR=127.0.0.1\nBANCO=" + db.name() + "\n")
                      .c_str());
        ini.close();
        for (int k = 0; k < kCountersPerNode; ++k) {
            const int seed = node * 10 + k;
            auto p = std::make_unique<QProcess>();
            p->start(exe, {QStringLiteral("CAIXA %1").arg(seed), QString::number(seed),
                           QString::number(seconds), QString::number(kCustomers)});
            ASSERT_TRUE(p->waitForStarted(10000));
            counters.push_back(std::move(p));
        }
    }

    // New credit vouchers come in on the third node meanwhile; connections are cut on every node.
    std::atomic<bool> stop{false};
    std::atomic<int> issued{0};
    std::string issueError;
    std::thread issuer([&] {
        try {
            cluster::NodeConnection c(3, db.name());
            std::mt19937 random(7);
            std::uniform_int_distribution<int> customer(1, kCustomers);
            for (int n = 100000; !stop; ++n) {
                const int code = customer(random);
                c.exec("INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, debito, "
                       "baixado) VALUES (" +
                       std::to_string(n) + ", " + std::to_string(code) + ", 'CLIENTE " +
                       std::to_string(code) + "', CURDATE(), " + std::to_string(1 + n % 50) + ".5, 0, 'N')");
                ++issued;
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
            }
        } catch (const std::exception& e) {
            issueError = e.what();
        }
    });
    int cuts = 0;
    {
        std::mt19937 random(11);
        std::uniform_int_distribution<int> pause(300, 1500);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            const auto pick = static_cast<unsigned>(random());
            cuts += proxies[pick % 3]->CutOneOpen(pick / 3);
        }
    }
    stop = true;
    issuer.join();
    EXPECT_EQ(issueError, "");
    EXPECT_GT(issued, 0);

    std::vector<Try> tries;
    ReadTries(counters, seconds, tries);
    if (HasFatalFailure())
        return;
    std::map<std::string, int> outcomes;
    for (const Try& t : tries)
        ++outcomes[t.outcome];
    EXPECT_GT(outcomes["PAID"], 0);
    EXPECT_GT(cuts, 0);
    std::printf(
        "%d counters on 3 nodes for %d s: %zu tries, %d paid, %d refused, %d cut, %d none; %d cuts, %d "
        "vouchers issued\n",
        3 * kCountersPerNode, seconds, tries.size(), outcomes["PAID"], outcomes["REFUSED"], outcomes["CUT"],
        outcomes["NONE"], cuts, issued.load());

    // The same books on every node, balanced on each.
    cluster::NodeConnection first(1, db.name());
    const auto books = cluster::Books(first);
    const auto cash = cluster::Cash(first);
    for (int node = 1; node <= 3; ++node) {
        cluster::NodeConnection c(node, db.name());
        const std::string where = "node " + std::to_string(node);
        cluster::ExpectBooksBalanced(c, where);
        EXPECT_EQ(cluster::Books(c), books) << where;
        EXPECT_EQ(cluster::Cash(c), cash) << where;
    }

    // Each amount paid is one a dialog showed to that customer's counter, and every payment a counter saw
    // succeed is stored.
    std::map<int, std::multiset<std::string>> shown, paid;
    for (const Try& t : tries) {
        if (t.shown != "-")
            shown[t.customer].insert(t.shown);
        if (t.outcome == "PAID")
            paid[t.customer].insert(t.shown);
    }
    for (const TestRow& row :
         first.rows("SELECT codigocliente, FORMAT(debito + 0, 2, 'en_US') FROM vales WHERE "
                    "tiposaida = 'DINHEIRO' ORDER BY controle")) {
        const int customer = std::stoi(*row[0]);
        std::string amount = *row[1];
        std::erase(amount, ',');
        auto& showns = shown[customer];
        const auto s = showns.find(amount);
        EXPECT_NE(s, showns.end()) << "customer " << customer << " was paid " << amount
                                   << ", which no dialog showed";
        if (s != showns.end())
            showns.erase(s);
        if (const auto p = paid[customer].find(amount); p != paid[customer].end())
            paid[customer].erase(p);
    }
    for (const auto& [customer, left] : paid)
        EXPECT_TRUE(left.empty()) << "customer " << customer
                                  << ": a payment the counter saw succeed is missing";
}

} // namespace

[[maybe_unused]] static ::testing::Environment* const kCluster =
    ::testing::AddGlobalTestEnvironment(new ClusterEnvironment);
