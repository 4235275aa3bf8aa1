// Many counters at once: eight counters, each a process of its own running the program's settlement
// through the proxy, settle random customers of a generated shop while a ninth connection keeps issuing
// new credit vouchers and the proxy now and then cuts one of the counters' connections. Afterwards the
// books must hold for every customer.
//
// VALES_SOAK_SECONDS sets how long the counters work (default 60).

#include "tests/reliability/ReliabilityFixture.h"
#include "tests/reliability/SoakTries.h"

#include <mysql.h>

#include <QFile>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

namespace {

constexpr int kCounters = 8;
constexpr int kCustomers = 40;

int SoakSeconds() {
    const QByteArray s = qgetenv("VALES_SOAK_SECONDS");
    return s.isEmpty() ? 60 : std::max(5, s.toInt());
}

// Prints a line of the soak's figures, and keeps it in $VALES_REPORT_DIR/soak.txt when that is set, for
// the test command to show after a run that passed.
void Report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    const QByteArray dir = qgetenv("VALES_REPORT_DIR");
    if (dir.isEmpty())
        return;
    QFile file(QString::fromLocal8Bit(dir) + QStringLiteral("/soak.txt"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write((line + '\n').c_str());
}

// Issues a new open credit voucher every few milliseconds until stopped, on a connection of its own that
// goes to the server directly.
class VoucherIssuer {
public:
    VoucherIssuer(const std::string& database, int firstNumber)
        : thread_([this, database, firstNumber] { Run(database, firstNumber); }) {}
    ~VoucherIssuer() {
        stop_ = true;
        thread_.join();
    }
    int Issued() const { return issued_; }
    const std::string& Error() const { return error_; }

private:
    void Run(const std::string& database, int number) {
        const ServerAddress server = TestServer();
        MYSQL* m = mysql_init(nullptr);
        if (!mysql_real_connect(m, server.host.c_str(), server.user.c_str(), server.password.c_str(),
                                database.c_str(), server.port, nullptr, 0)) {
            error_ = mysql_error(m);
            mysql_close(m);
            return;
        }
        std::mt19937 random(7);
        std::uniform_int_distribution<int> customer(1, kCustomers);
        std::uniform_int_distribution<int> cents(100, 9999);
        while (!stop_) {
            const int c = customer(random);
            const std::string sql =
                "INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, debito, baixado) "
                "VALUES (" +
                std::to_string(number++) + ", " + std::to_string(c) + ", 'CLIENTE " + std::to_string(c) +
                "', CURDATE(), " + std::to_string(cents(random) / 100.0) + ", 0, 'N')";
            if (mysql_query(m, sql.c_str()) != 0) {
                error_ = mysql_error(m);
                break;
            }
            ++issued_;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        mysql_close(m);
    }

    std::atomic<bool> stop_{false};
    std::atomic<int> issued_{0};
    std::string error_;
    std::thread thread_;
};

class SoakTest : public ReliabilityTest {};

TEST_F(SoakTest, EightCountersSettlingWhileVouchersComeInAndConnectionsAreCutKeepTheBooks) {
    // The fixture's three customers plus more, each with a few open vouchers; voucher numbers are unique.
    int number = 1000;
    for (int c = 1; c <= kCustomers; ++c) {
        if (c > 3)
            db.exec("INSERT INTO cliente (CodigoCliente, Nome) VALUES (" + std::to_string(c) + ", 'CLIENTE " +
                    std::to_string(c) + "')");
        for (int v = 0; v < 3; ++v)
            db.exec("INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, debito, "
                    "baixado) VALUES (" +
                    std::to_string(number++) + ", " + std::to_string(c) + ", 'CLIENTE " + std::to_string(c) +
                    "', CURDATE(), " + std::to_string(5 + c + v) + ".25, 0, 'N')");
    }
    const int seconds = SoakSeconds();

    std::vector<std::unique_ptr<QProcess>> counters;
    for (int k = 0; k < kCounters; ++k) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(VALES_SOAK_COUNTER),
                 {QStringLiteral("CAIXA %1").arg(k + 1), QString::number(k + 1), QString::number(seconds),
                  QString::number(kCustomers)});
        ASSERT_TRUE(p->waitForStarted(10000));
        counters.push_back(std::move(p));
    }

    int cutsMade = 0;
    int issued = 0;
    {
        const VoucherIssuer issuer(db.name(), 100000);
        std::mt19937 random(11);
        std::uniform_int_distribution<int> pause(200, 1200);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            if (proxy.CutOneOpen(static_cast<unsigned>(random())))
                ++cutsMade;
        }
        EXPECT_EQ(issuer.Error(), "");
        EXPECT_GT(issuer.Issued(), 0);
        issued = issuer.Issued();
    }

    std::vector<Try> tries;
    ReadTries(counters, seconds, tries);
    if (HasFatalFailure())
        return;

    std::map<std::string, int> outcomes;
    int errorBoxes = 0;
    for (const Try& t : tries) {
        ++outcomes[t.outcome];
        errorBoxes += t.errors;
    }
    const std::string summary =
        std::to_string(kCounters) + " counters for " + std::to_string(seconds) +
        " s: " + std::to_string(tries.size()) + " settlements tried, " + std::to_string(outcomes["PAID"]) +
        " paid, " + std::to_string(outcomes["REFUSED"]) + " refused, " + std::to_string(outcomes["CUT"]) +
        " cut, " + std::to_string(outcomes["NONE"]) + " with nothing open; " + std::to_string(errorBoxes) +
        " error boxes; " + std::to_string(cutsMade) + " connections cut by the proxy; " +
        std::to_string(issued) + " credit vouchers issued meanwhile";
    EXPECT_GT(outcomes["PAID"], 0);
    EXPECT_GT(cutsMade, 0);

    // Every debit row, cash row and balance is in order; no customer was paid more than the credit held.
    ExpectBooksBalanced();
    const std::string stored = Count("vales", "tiposaida = 'DINHEIRO'");

    // Each amount paid is one a dialog showed to that customer's counter, and each payment a counter saw
    // succeed is stored: the books hold every PAID and nothing that no dialog showed.
    std::map<int, std::multiset<std::string>> shown, paid;
    for (const Try& t : tries) {
        if (t.shown != "-")
            shown[t.customer].insert(t.shown);
        if (t.outcome == "PAID")
            paid[t.customer].insert(t.shown);
    }
    for (const TestRow& row : db.rows("SELECT codigocliente, FORMAT(debito + 0, 2, 'en_US') FROM vales WHERE "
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
        auto& paids = paid[customer];
        if (const auto p = paids.find(amount); p != paids.end())
            paids.erase(p);
    }
    for (const auto& [customer, left] : paid) {
        if (left.empty())
            continue;
        std::string story = "customer " + std::to_string(customer) + ": a payment of " + *left.begin() +
                            " the counter saw succeed is missing; tries:";
        for (const Try& t : tries)
            if (t.customer == customer)
                story += " " + t.outcome + "/" + t.shown;
        ADD_FAILURE() << story;
    }

    Report(summary + "; " + stored + " debit rows stored; " +
           (HasFailure() ? "AN INVARIANT WAS BROKEN" : "every invariant held"));
}

} // namespace
