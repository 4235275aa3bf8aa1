/*
 * Runs against a live server through the fixture's connection and query objects, checking what a
 * connection keeps across connects: the session settings it applies, connecting again after the
 * server drops it, handing back a pooled connection only for the same password, the server's own
 * text in its errors, giving up on a peer that never answers, and a password never held in plain
 * bytes. Tests that turn pooling on end by closing the connection and clearing the pool, so later
 * tests start on a fresh physical connection.
 */
#include "tests/data/DataFixture.h"

#include "platform/data/DataError.h"

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class ConnectionTest : public DataTest {};

TEST_F(ConnectionTest, SessionSettingsHoldOnEveryConnect) {
    // Even on a server whose own mode has strict grouping and no backslash escapes, the session
    // runs the grouped balance statement and reads backslashes as escapes.
    db.exec("SET GLOBAL sql_mode = 'ONLY_FULL_GROUP_BY,NO_BACKSLASH_ESCAPES,STRICT_TRANS_TABLES'");
    // Puts the server's global mode back when the test leaves, even after a failed assertion or an
    // exception, since the global mode outlives this connection and would reach every later test.
    struct Restore {
        TestDatabase& db;
        ~Restore() { db.exec("SET GLOBAL sql_mode = DEFAULT"); }
    } restore{db};
    // Balance for client 4 is (10 + 5) - (0 + 3) = 12; the statement lists credito and debito
    // without grouping them, which strict grouping would refuse.
    db.exec("INSERT INTO vales (codigocliente, credito, debito) VALUES (4, 10, 0), (4, 5, 3)");
    // The first pass closes the connection, so the second runs on a new one: the settings must be
    // applied on each connect, not only on the first.
    for (int connect = 0; connect < 2; ++connect) {
        auto q = Query("SELECT codigocliente,credito,debito, Sum(credito)-Sum(debito) as saldo from Vales "
                       "WHERE codigocliente=:Mcodcliente Group by codigocliente");
        q->ParamByName("Mcodcliente")->SetAsFloat(4);
        q->Open();
        EXPECT_DOUBLE_EQ(q->FieldByName("saldo")->AsFloat(), 12.0);
        auto mode = Query("SELECT @@SESSION.sql_mode AS m, @@character_set_connection AS cs");
        mode->Open();
        // Of the global mode set above, only STRICT_TRANS_TABLES is left in the session.
        EXPECT_EQ(mode->FieldByName("m")->AsString(), "STRICT_TRANS_TABLES");
        EXPECT_EQ(mode->FieldByName("cs")->AsString(), "utf8mb4");
        connection.Close();
    }
}

TEST_F(ConnectionTest, ADataSetOpenedWhileClosedConnectsAgain) {
    auto q = Query("SELECT CONNECTION_ID() AS id");
    q->Open();
    const std::string first = q->FieldByName("id")->AsString().toStdString();
    q->Close();
    // The kill goes through the fixture's own database handle, so the data set's connection finds
    // out only on its next statement.
    db.exec("KILL CONNECTION " + first);
    // The first statement learns that the connection is gone; the next one connects again.
    EXPECT_THROW(q->Open(), EMySqlError);
    // The failed Open leaves the connection marked closed, and that is what lets the next Open
    // connect again.
    EXPECT_FALSE(connection.Connected());
    q->Open();
    EXPECT_NE(q->FieldByName("id")->AsString().toStdString(), first);
}

TEST_F(ConnectionTest, PoolingHandsBackTheSamePhysicalConnection) {
    connection.Pooling = true;
    auto q = Query("SELECT CONNECTION_ID() AS id");
    q->Open();
    const QString first = q->FieldByName("id")->AsString();
    q->Close();
    // With pooling on, closing keeps the physical connection, so the reopened query sees the same
    // server id.
    connection.Close();
    q->Open();
    EXPECT_EQ(q->FieldByName("id")->AsString(), first);
    connection.Pooling = false;
    connection.Close();
    TMyConnection::ClearPool();
}

TEST_F(ConnectionTest, FailuresCarryTheServersMessage) {
    struct Case {
        const char* what;
        std::function<void(TMyConnection&)> change;
        const char* message; // a part of the error text
    };
    const Case cases[] = {
        {"wrong password", [](TMyConnection& c) { c.Password = "wrong"; }, "Access denied"},
        {"unknown database", [](TMyConnection& c) { c.Database = "no_such_db"; }, "Unknown database"},
        {"closed port", [](TMyConnection& c) { c.Port = 1; }, "Can't connect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh connection copying the fixture's settings, with one field changed per case, so
        // the fixture's own connection is left untouched.
        TMyConnection other;
        other.Server = connection.Server;
        other.Port = connection.Port;
        other.Database = connection.Database;
        other.Password = connection.Password;
        c.change(other);
        try {
            other.Open();
            ADD_FAILURE() << "connected";
        } catch (const EMySqlError& e) {
            // Only a part of the message is checked, so the rest of the server's text may differ.
            EXPECT_TRUE(e.Message().contains(c.message)) << e.what();
        }
        // A refused Open must not leave the connection marked as connected.
        EXPECT_FALSE(other.Connected());
    }
}

TEST_F(ConnectionTest, AServerThatNeverAnswersIsGivenUpAfterTheTimeout) {
    // A listener that accepts the connection but never sends the server's greeting.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The port is left zero so the system picks a free one, read back by getsockname below.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The system completes the handshake for queued connections without accept, so the client
    // connects and then waits for a greeting that never comes.
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);

    TMyConnection silent;
    silent.Server = "127.0.0.1";
    silent.Port = ntohs(addr.sin_port);
    // A short limit keeps the test brief; Open must give up and throw rather than wait on the
    // silent peer.
    silent.ConnectionTimeout = 1;
    EXPECT_THROW(silent.Open(), EMySqlError);
    EXPECT_FALSE(silent.Connected());
    close(listener);
}

TEST_F(ConnectionTest, StatementErrorsLeaveTheDataSetClosed) {
    auto q = Query("SELECT * FROM no_such_table");
    try {
        q->Open();
        FAIL();
    } catch (const EMySqlError& e) {
        EXPECT_TRUE(e.Message().contains("no_such_table")) << e.what();
    }
    EXPECT_FALSE(q->Active());
    EXPECT_TRUE(connection.Connected()); // a refused statement does not lose the connection
}

} // namespace

namespace {

// Tells whether the bytes of memory contain text anywhere. For an empty text std::search returns
// begin, so any nonempty block would match; the password test asserts a nonempty password for that
// reason.
bool Holds(const void* memory, std::size_t size, const std::string& text) {
    const auto* begin = static_cast<const char*>(memory);
    return std::search(begin, begin + size, text.begin(), text.end()) != begin + size;
}

TEST_F(ConnectionTest, ThePasswordIsHeldOnlyEncipheredAndThePoolTellsPasswordsApart) {
    const std::string plain = TestServer().password;
    ASSERT_FALSE(plain.empty());
    connection.Pooling = true;
    connection.Open();
    EXPECT_EQ(connection.Password.Reveal(), plain);
    // Neither the sealed bytes nor the raw bytes of the connection object itself may hold the
    // plain password.
    EXPECT_FALSE(Holds(connection.Password.Sealed().data(), connection.Password.Sealed().size(), plain));
    EXPECT_FALSE(Holds(&connection, sizeof connection, plain));

    // The pooled connection is handed back for the same password only.
    auto id = Query("SELECT CONNECTION_ID() AS id");
    id->Open();
    const QString first = id->FieldByName("id")->AsString();
    id->Close();
    connection.Close();
    TMyConnection other;
    other.Server = connection.Server;
    other.Port = connection.Port;
    other.Database = connection.Database;
    other.Pooling = true;
    other.Password = "not the password";
    // A wrong password is refused even though the pool holds a connection opened with the right
    // one.
    EXPECT_THROW(other.Open(), EMySqlError);
    other.Password = QString::fromStdString(plain);
    other.Open();
    auto again = std::make_unique<TMyQuery>("Owner", "Query2", &other);
    again->SQL.SetText("SELECT CONNECTION_ID() AS id");
    again->Open();
    // The right password is handed the pooled physical connection, seen by the same server id.
    EXPECT_EQ(again->FieldByName("id")->AsString(), first);
    other.Close();
    TMyConnection::ClearPool();
}

} // namespace
