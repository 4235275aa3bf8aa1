// The statement trace a shop turns on for support: one line per statement on standard error, with its
// parameters, its rows and its time, and never the password.

#include "platform/data/StatementTrace.h"
#include "platform/data/DataError.h"
#include "platform/data/MyConnection.h"
#include "platform/data/MyQuery.h"
#include "platform/sys/DateTime.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace {

// Everything the process writes to standard error while it lives.
class CapturedStderr {
public:
    CapturedStderr() {
        EXPECT_TRUE(file_.open());
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_.handle(), STDERR_FILENO);
    }
    ~CapturedStderr() { Restore(); }

    QStringList Lines() {
        Restore();
        QFile in(file_.fileName());
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    void Restore() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

    QTemporaryFile file_;
    int saved_ = -1;
};

class StatementTraceTest : public ::testing::Test {
protected:
    // The connection reads the setting when it is made, as the program's data module makes it at start.
    std::unique_ptr<TMyConnection> Connection(const char* traceSetting) {
        if (traceSetting)
            setenv("VALES_TRACE_SQL", traceSetting, 1);
        auto c = std::make_unique<TMyConnection>();
        unsetenv("VALES_TRACE_SQL");
        const ServerAddress server = TestServer();
        c->Server = QString::fromStdString(server.host);
        c->Port = static_cast<int>(server.port);
        c->Database = QString::fromStdString(db.name());
        c->Password = QString::fromStdString(server.password);
        return c;
    }

    // A search with a parameter, an update through the connection, a statement the server refuses.
    static void RunStatements(TMyConnection& c) {
        TMyQuery search("Owner", "Query1", &c);
        search.SQL.SetText("SELECT nome FROM cliente\nWHERE nome LIKE :nome ORDER BY nome");
        search.ParamByName("nome")->SetAsString("MARIA%");
        search.Open();
        EXPECT_EQ(search.RecordCount(), 2);
        c.ExecSQL("UPDATE cliente SET Controle = 'X' WHERE nome LIKE 'MARIA%'");
        EXPECT_THROW(c.ExecSQL("SELECT * FROM no_such_table"), EMySqlError);
    }

    TestDatabase db;
};

TEST_F(StatementTraceTest, EveryStatementIsOneLineWithParametersRowsAndTime) {
    db.exec("INSERT INTO cliente (CodigoCliente, Nome) VALUES (1, 'MARIA DA SILVA'), (2, 'MARIA JOSE'), "
            "(3, 'JOAO')");
    const auto c = Connection("1");
    CapturedStderr captured;
    RunStatements(*c);
    const QStringList lines = captured.Lines();

    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0].section(QStringLiteral(" | "), 0, 2),
              "SQL SELECT nome FROM cliente WHERE nome LIKE ? ORDER BY nome | params: 'MARIA%' | rows: 2");
    EXPECT_EQ(lines[1].section(QStringLiteral(" | "), 0, 1),
              "SQL UPDATE cliente SET Controle = 'X' WHERE nome LIKE 'MARIA%' | affected: 2");
    EXPECT_TRUE(lines[2].startsWith("SQL SELECT * FROM no_such_table | error: ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains("no_such_table' doesn't exist")) << lines[2].toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(line.contains(QRegularExpression(" \\| [0-9]+\\.[0-9] ms$"))) << line.toStdString();
}

TEST_F(StatementTraceTest, ThePasswordNeverReachesTheTrace) {
    // A connect, a lost connection, a connect again and a transaction: the password travels with every
    // login, and none of it is a statement.
    const auto c = Connection("1");
    const std::string password = TestServer().password;
    ASSERT_FALSE(password.empty());
    CapturedStderr captured;
    c->Open();
    c->ExecSQL("SELECT 1");
    c->Close();
    TMyConnection::ClearPool();
    c->StartTransaction();
    c->ExecSQL("DO 1");
    c->Rollback();
    const QStringList lines = captured.Lines();
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.join(u'\n').contains(QString::fromStdString(password)));
}

TEST_F(StatementTraceTest, WithoutTheSettingNothingIsWritten) {
    db.exec("INSERT INTO cliente (CodigoCliente, Nome) VALUES (1, 'MARIA DA SILVA'), (2, 'MARIA JOSE')");
    for (const char* setting : {static_cast<const char*>(nullptr), "0", ""}) {
        const auto c = Connection(setting);
        CapturedStderr captured;
        RunStatements(*c);
        EXPECT_EQ(captured.Lines(), QStringList()) << (setting ? setting : "unset");
    }
}

// How each kind of parameter and outcome is written.
TEST(StatementTraceLineTest, ParametersAndOutcomes) {
    struct Case {
        StatementRun::Outcome outcome;
        std::uint64_t count;
        std::vector<BoundValue> params;
        const char* expected;
    };
    const Case cases[] = {
        {StatementRun::Outcome::Rows, 0, {}, "SQL SELECT 1 | rows: 0 | 2.5 ms"},
        {StatementRun::Outcome::Affected,
         3,
         {{TFieldType::ftInteger, std::int64_t{42}}},
         "SQL SELECT 1 | params: 42 | affected: 3 | 2.5 ms"},
        {StatementRun::Outcome::Rows,
         1,
         {{TFieldType::ftString, QByteArray("D'ÁVILA\nJR")}, {TFieldType::ftString, {}}},
         "SQL SELECT 1 | params: 'D''ÁVILA JR', NULL | rows: 1 | 2.5 ms"},
        {StatementRun::Outcome::Rows,
         1,
         {{TFieldType::ftDate, EncodeDate(2024, 2, 29)},
          {TFieldType::ftFloat, 12.5},
          {TFieldType::ftBlob, QByteArray(5, 'x')}},
         "SQL SELECT 1 | params: 2024-02-29, 12.5, <5 bytes> | rows: 1 | 2.5 ms"},
        {StatementRun::Outcome::Affected,
         1,
         {{TFieldType::ftDateTime, EncodeDate(2024, 1, 2) + 0.5}},
         "SQL SELECT 1 | params: 2024-01-02T12:00:00 | affected: 1 | 2.5 ms"},
    };
    for (const Case& c : cases) {
        StatementRun run;
        run.text = "SELECT\n   1";
        run.params = &c.params;
        run.outcome = c.outcome;
        run.count = c.count;
        run.milliseconds = 2.46;
        EXPECT_EQ(StatementTraceLine(run).toStdString(), c.expected);
    }
    StatementRun failed;
    failed.text = "SELECT 1";
    failed.error = "Lost connection\nto server";
    EXPECT_EQ(StatementTraceLine(failed), "SQL SELECT 1 | error: Lost connection to server | 0.0 ms");
}

} // namespace
