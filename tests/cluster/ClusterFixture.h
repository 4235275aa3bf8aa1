#pragma once
// The cluster tests run on the private three-node cluster of "scripts/dbserver cluster". Every database the
// test fixtures make is made on the first node (VALES_TEST_DB_PORT is pointed there before the first test)
// and reaches the others through the cluster. Without a cluster the tests are skipped, unless
// VALES_TEST_CLUSTER_REQUIRED is set (as the test command sets it), when they fail.

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <mysql.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace cluster {

inline const std::string kClusterDir = std::string(VALES_TEST_BUILD_DIR) + "/dbcluster";

// The SQL ports of the three nodes, in order; empty when no cluster is known.
inline std::vector<unsigned> Ports() {
    std::vector<unsigned> ports;
    if (const char* env = std::getenv("VALES_TEST_CLUSTER_PORTS"); env && *env) {
        std::stringstream in(env);
        for (std::string p; std::getline(in, p, ',');)
            ports.push_back(static_cast<unsigned>(std::stoul(p)));
        return ports;
    }
    std::ifstream in(kClusterDir + "/ports");
    for (unsigned sql, group, sst; in >> sql >> group >> sst;)
        ports.push_back(sql);
    return ports;
}

inline ServerAddress Node(int n) {
    ServerAddress a = TestServer();
    a.port = Ports().at(static_cast<std::size_t>(n - 1));
    return a;
}

// A connection of the test's own to one node and one database.
class NodeConnection {
public:
    NodeConnection(int node, const std::string& database)
        : m_(mysql_init(nullptr)) {
        const ServerAddress a = Node(node);
        unsigned timeout = 30;
        mysql_options(m_, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
        if (!mysql_real_connect(m_, a.host.c_str(), a.user.c_str(), a.password.c_str(), database.c_str(),
                                a.port, nullptr, 0))
            throw std::runtime_error("node " + std::to_string(node) + ": " + mysql_error(m_));
        // What this connection reads includes everything the cluster committed before.
        exec("SET SESSION wsrep_sync_wait = 1");
    }
    ~NodeConnection() { mysql_close(m_); }
    NodeConnection(const NodeConnection&) = delete;
    NodeConnection& operator=(const NodeConnection&) = delete;

    void exec(const std::string& sql) {
        if (mysql_query(m_, sql.c_str()) != 0)
            throw std::runtime_error(sql.substr(0, 120) + ": " + mysql_error(m_));
        if (MYSQL_RES* r = mysql_store_result(m_))
            mysql_free_result(r);
    }
    std::vector<TestRow> rows(const std::string& sql) {
        if (mysql_query(m_, sql.c_str()) != 0)
            throw std::runtime_error(sql.substr(0, 120) + ": " + mysql_error(m_));
        std::vector<TestRow> out;
        MYSQL_RES* r = mysql_store_result(m_);
        if (!r)
            return out;
        const unsigned n = mysql_num_fields(r);
        while (MYSQL_ROW row = mysql_fetch_row(r)) {
            TestRow t;
            for (unsigned i = 0; i < n; ++i)
                t.push_back(row[i] ? std::optional<std::string>(row[i]) : std::nullopt);
            out.push_back(std::move(t));
        }
        mysql_free_result(r);
        return out;
    }
    std::string value(const std::string& sql) {
        const auto r = rows(sql);
        if (r.empty() || r[0].empty())
            throw std::runtime_error("no row: " + sql);
        return r[0][0].value_or("NULL");
    }

private:
    MYSQL* m_;
};

// The mariadbd process of node N, from its pid file.
inline pid_t NodePid(int node) {
    std::ifstream in(kClusterDir + "/node" + std::to_string(node) + "/mariadbd.pid");
    long pid = 0;
    in >> pid;
    return static_cast<pid_t>(pid);
}

// Brings every node that is down back into the cluster and waits until all are synced.
inline void StartCluster() {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"),
            {QStringLiteral(VALES_SOURCE_DIR "/scripts/dbserver"), QStringLiteral("cluster"),
             QStringLiteral("start"), QStringLiteral("--build-dir"),
             QString::fromStdString(std::string(VALES_TEST_BUILD_DIR))});
    if (!p.waitForFinished(400000) || p.exitCode() != 0)
        ADD_FAILURE() << "the cluster did not come back: " << p.readAll().toStdString();
}

// Every invariant of the books, on one node: each debit row has exactly its incoming and outgoing cash
// rows of its amount, no cash row lacks its debit row, nobody was paid more than the credit held.
inline void ExpectBooksBalanced(NodeConnection& c, const std::string& where) {
    EXPECT_EQ(
        c.value("SELECT COUNT(*) FROM vales d WHERE d.tiposaida = 'DINHEIRO' AND (SELECT COUNT(*) FROM "
                "caixa c WHERE c.CodigoCliente = d.codigocliente AND c.CodigoNota = CAST(d.codigonota AS "
                "CHAR) AND c.valor = d.debito AND ((c.Tipo = 'CREDITO' AND c.es = 'E') OR (c.Tipo = "
                "'DEBITO' AND c.es = 'S'))) <> 2"),
        "0")
        << where << ": a debit row without its two cash rows";
    EXPECT_EQ(
        c.value("SELECT COUNT(*) FROM caixa c WHERE NOT EXISTS (SELECT 1 FROM vales d WHERE d.tiposaida = "
                "'DINHEIRO' AND d.codigocliente = c.CodigoCliente AND CAST(d.codigonota AS CHAR) = "
                "c.CodigoNota AND d.debito = c.valor)"),
        "0")
        << where << ": a cash row without its debit row";
    EXPECT_EQ(c.value("SELECT COUNT(*) FROM (SELECT codigocliente FROM vales GROUP BY codigocliente HAVING "
                      "SUM(IFNULL(credito, 0)) - SUM(IFNULL(debito, 0)) < -0.005) x"),
              "0")
        << where << ": a customer paid more than the credit held";
}

// What a node holds of the money rows, to compare the nodes with each other.
inline std::vector<TestRow> Books(NodeConnection& c) {
    return c.rows("SELECT controle, codigocliente, credito, debito, baixado, tiposaida FROM vales ORDER BY "
                  "controle");
}
inline std::vector<TestRow> Cash(NodeConnection& c) {
    return c.rows("SELECT CodigoCliente, CodigoNota, Tipo, es, valor FROM caixa ORDER BY CodigoCliente, "
                  "CodigoNota, Tipo, valor");
}

// Skips (or, when the test command asks for the cluster, fails) a test when no cluster runs.
inline bool Missing() {
    if (!Ports().empty() && Ports().size() == 3)
        return false;
    if (std::getenv("VALES_TEST_CLUSTER_REQUIRED"))
        ADD_FAILURE() << "no cluster: start one with scripts/dbserver cluster start";
    return true;
}

} // namespace cluster

#define SKIP_WITHOUT_CLUSTER()                                                                               \
    do {                                                                                                     \
        if (cluster::Missing())                                                                              \
            GTEST_SKIP() << "no cluster (scripts/dbserver cluster start)";                                   \
    } while (false)

// Points the fixtures' databases at the first node before the first test.
class ClusterEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const std::vector<unsigned> ports = cluster::Ports();
        if (ports.size() == 3)
            setenv("VALES_TEST_DB_PORT", std::to_string(ports[0]).c_str(), 1);
    }
};
