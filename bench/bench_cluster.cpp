// The settlement on the three-node cluster against the single server, measured in the same run:
//  - one settlement ("&Baixa" entry and "&Baixar", up to the commit), median time on the first node as a
//    ratio to the same on the single server: what taking the customer's turn, the causal read and the
//    cluster's certification cost;
//  - four counters, each a process of its own settling customers of its own, spread over the three nodes
//    against four on the single server: settlements per second, both.
// Needs the single server (scripts/dbserver start) and the cluster (scripts/dbserver cluster start).
//
//   bench_cluster [settlements per counter]

#include "app/EntryPoints.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/Application.h"
#include "settlement/UBaixaVales.h"
#include "shell/UDm.h"
#include "tests/support/TestDatabase.h"
#include "vouchers/UVales.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFirstCustomer = 500001;
constexpr int kCounters = 4;

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::vector<unsigned> ClusterPorts() {
    std::vector<unsigned> ports;
    std::stringstream in(qEnvironmentVariable("VALES_TEST_CLUSTER_PORTS").toStdString());
    for (std::string p; std::getline(in, p, ',');)
        ports.push_back(static_cast<unsigned>(std::stoul(p)));
    return ports;
}

// A database of the bench's own on the server at `port`, with `customers` customers of five vouchers each,
// one of them open.
std::unique_ptr<TestDatabase> MakeShop(unsigned port, int customers) {
    qputenv("VALES_TEST_DB_PORT", QByteArray::number(port));
    auto db = std::make_unique<TestDatabase>();
    db->exec("INSERT INTO filial (Codigofilial, Nomefilial) VALUES (1, 'LOJA')");
    db->exec("INSERT INTO configuracao (Nome) VALUES ('LOJA')");
    for (int c = 0; c < customers; ++c) {
        const std::string code = std::to_string(kFirstCustomer + c);
        db->exec("INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, debito, baixado) "
                 "SELECT seq, " +
                 code + ", 'BENCH " + code +
                 "', CURDATE(), 10 * seq, 0, IF(seq = 1, 'N', 'S') FROM seq_1_to_5");
    }
    return db;
}

// The program's voucher window on one server; settles customers and returns each one's time.
class Counter {
public:
    Counter(unsigned port, const std::string& database) {
        const ServerAddress server = TestServer();
        DM = new TDM(nullptr);
        TMyConnection& c = *DM->MyConnection1;
        c.Server = QString::fromStdString(server.host);
        c.Port = static_cast<int>(port);
        c.Database = QString::fromStdString(database);
        c.Password = QString::fromStdString(server.password);
        c.Open();
        c.SetStatementObserver([this](const QString& sql) {
            ++statements_;
            if (sql.startsWith(QStringLiteral("SELECT RELEASE_LOCK")))
                end_ = NowMs();
        });
        FrmVales = new TFrmVales(nullptr);
        FrmVales->DoCreate();
        BindEntryPoints(FrmVales);
        Usuario = QStringLiteral("BENCH");
    }
    ~Counter() {
        delete FrmVales;
        FrmVales = nullptr;
        delete DM;
        DM = nullptr;
        TMyConnection::ClearPool();
    }

    double Settle(int customer) {
        ScopedMessageBoxRecorder boxes;
        ScopedModalHook hook([](TForm& form) { dynamic_cast<TFrmBaixaVales&>(form).SpeedButton2->Click(); });
        FrmVales->edtLocalizar->Text = QStringLiteral("BENCH %1").arg(kFirstCustomer + customer);
        FrmVales->SpeedButton3->Click();
        FrmVales->MyVales->First();
        while (FrmVales->MyValesbaixado->AsString() != QStringLiteral("N"))
            FrmVales->MyVales->Next();
        end_ = 0;
        statements_ = 0;
        const double start = NowMs();
        FrmVales->ToolButton2->Click();
        if (end_ == 0 || !boxes.Calls().empty()) {
            for (const MessageBoxCall& c : boxes.Calls())
                std::fprintf(stderr, "%s\n", qPrintable(c.text));
            std::fprintf(stderr, "settlement of customer %d did not complete\n", customer);
            std::exit(1);
        }
        std::vector<QPointer<QWidget>> previews;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreviewWindow*>(w))
                previews.emplace_back(w);
        for (const QPointer<QWidget>& w : previews)
            delete w.data();
        QApplication::processEvents();
        return end_ - start;
    }
    // Statements the last settlement sent, from the entry to the receipt.
    int Statements() const { return statements_; }

private:
    double end_ = 0;
    int statements_ = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One of the four counters, in a process of its own: waits for the go file, then settles its customers.
int RunCounter(char** argv) {
    const unsigned port = static_cast<unsigned>(std::atoi(argv[2]));
    const int first = std::atoi(argv[4]), count = std::atoi(argv[5]);
    Counter counter(port, argv[3]);
    std::printf("READY\n");
    std::fflush(stdout);
    const QDeadlineTimer deadline(60000);
    while (!QFile::exists(QString::fromLocal8Bit(argv[6])) && !deadline.hasExpired())
        QThread::msleep(1);
    for (int i = first; i < first + count; ++i)
        counter.Settle(i);
    std::printf("DONE\n");
    std::fflush(stdout);
    return 0;
}

// Four counters on the given ports at once; settlements per second from the go to the last one's end.
double Throughput(const std::vector<unsigned>& ports, const std::string& database, int perCounter) {
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    std::vector<std::unique_ptr<QProcess>> counters;
    for (int k = 0; k < kCounters; ++k) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("counter"),
                  QString::number(ports[static_cast<std::size_t>(k) % ports.size()]),
                  QString::fromStdString(database), QString::number(k * perCounter),
                  QString::number(perCounter), go});
        counters.push_back(std::move(p));
    }
    for (auto& p : counters) {
        p->waitForReadyRead(60000);
        if (p->readLine().trimmed() != "READY") {
            std::fprintf(stderr, "a counter did not start\n");
            std::exit(1);
        }
    }
    const double start = NowMs();
    QFile(go).open(QIODevice::WriteOnly);
    for (auto& p : counters)
        if (!p->waitForFinished(600000) || p->exitCode() != 0) {
            std::fprintf(stderr, "a counter failed: %s\n", p->readAllStandardError().constData());
            std::exit(1);
        }
    return kCounters * perCounter / ((NowMs() - start) / 1000.0);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on every dialog shown would bury the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtWarningMsg || !text.startsWith(QStringLiteral("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    Application->Initialize(argc, argv);
    if (argc == 7 && std::string(argv[1]) == "counter")
        return RunCounter(argv);

    const std::vector<unsigned> nodes = ClusterPorts();
    if (nodes.size() != 3) {
        std::printf("bench_cluster: no cluster (VALES_TEST_CLUSTER_PORTS; scripts/dbserver cluster start)\n");
        return 0;
    }
    const unsigned single = TestServer().port;
    const int perCounter = argc > 1 ? std::atoi(argv[1]) : 30;
    const int customers = kCounters * perCounter;
    {
        const auto s = MakeShop(single, customers);
        const auto c = MakeShop(nodes[0], customers);
        qputenv("VALES_TEST_DB_PORT", QByteArray::number(single));

        // One settlement: the two servers take turns, so that whatever else the machine does weighs alike.
        std::vector<double> onSingle, onCluster;
        int singleStatements = 0, clusterStatements = 0;
        constexpr int kRounds = 3;
        const int perRound = perCounter / kRounds;
        for (int round = 0; round < kRounds; ++round) {
            {
                Counter counter(single, s->name());
                for (int i = 0; i < perRound; ++i)
                    onSingle.push_back(counter.Settle(round * perRound + i));
                singleStatements = counter.Statements();
            }
            {
                Counter counter(nodes[0], c->name());
                for (int i = 0; i < perRound; ++i)
                    onCluster.push_back(counter.Settle(round * perRound + i));
                clusterStatements = counter.Statements();
            }
        }
        const double sm = Median(onSingle), cm = Median(onCluster);
        std::printf(
            "one settlement, entry to commit (median of %zu each): on a cluster node %.1f ms, on a single "
            "server %.1f ms, ratio %.2f; statements sent, entry to receipt: %d on the cluster, %d on the "
            "single server\n",
            onCluster.size(), cm, sm, cm / sm, clusterStatements, singleStatements);
        std::fflush(stdout);
    }
    {
        // Fresh shops: every customer of the four counters still has an open voucher.
        const auto s = MakeShop(single, customers);
        const auto c = MakeShop(nodes[0], customers);
        qputenv("VALES_TEST_DB_PORT", QByteArray::number(single));
        const double one = Throughput({single}, s->name(), perCounter);
        const double three = Throughput(nodes, c->name(), perCounter);
        std::printf(
            "four counters, distinct customers, %d settlements each: spread over three nodes %.1f per "
            "second, on one server %.1f per second, ratio %.2f\n",
            perCounter, three, one, three / one);
    }
    Application->DestroyComponents();
    return 0;
}
