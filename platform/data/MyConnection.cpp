#include "platform/data/MyConnection.h"

#include "platform/data/DataError.h"

#include <mysql.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

constexpr unsigned kMySqlPort = 3306;
constexpr std::size_t kMaxIdlePerKey = 8;
constexpr auto kMaxIdleTime = std::chrono::minutes(5);

// Drops ONLY_FULL_GROUP_BY (the balance statement selects ungrouped columns beside its sum, which a
// MySQL 8 server would refuse) and NO_BACKSLASH_ESCAPES (quoted patterns are written for backslash
// escapes on), keeping whatever else the server is configured with.
constexpr const char* kSessionSqlMode =
    "SET SESSION sql_mode = TRIM(BOTH ',' FROM REPLACE(REPLACE(CONCAT(',', @@SESSION.sql_mode, ','), "
    "',ONLY_FULL_GROUP_BY,', ','), ',NO_BACKSLASH_ESCAPES,', ','))";

void ApplySessionSettings(MYSQL* h) {
    if (mysql_set_character_set(h, "utf8mb4") != 0 || mysql_query(h, kSessionSqlMode) != 0)
        throw EMySqlError(mysql_errno(h), QString::fromUtf8(mysql_error(h)));
}

} // namespace

// Physical connections given back by Close, by settings. Everything runs on the user-interface thread.
struct TMyConnection::Pooled {
    Handle_ handle;
    std::chrono::steady_clock::time_point since;
};

std::multimap<TMyConnection::PoolKey, TMyConnection::Pooled>& TMyConnection::Pool() {
    static std::multimap<PoolKey, Pooled> pool;
    return pool;
}

void TMyConnection::HandleCloser::operator()(MYSQL* handle) const noexcept {
    mysql_close(handle);
}

TMyConnection::~TMyConnection() = default;

TMyConnection::PoolKey TMyConnection::KeyOf() const {
    return {Server, Port, Database, Username, Password.Sealed()};
}

TMyConnection::Handle_ TMyConnection::Connect() const {
    Handle_ h(mysql_init(nullptr));
    if (!h)
        throw EDatabaseError("Out of memory while connecting");
    const unsigned timeout = ConnectionTimeout > 0 ? static_cast<unsigned>(ConnectionTimeout) : 0;
    mysql_optionsv(h.get(), MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    // A server that stops answering in the middle of a statement (a stalled network, a hung host) is
    // given up after the same time, instead of holding the window for ever.
    mysql_optionsv(h.get(), MYSQL_OPT_READ_TIMEOUT, &timeout);
    mysql_optionsv(h.get(), MYSQL_OPT_WRITE_TIMEOUT, &timeout);
    const unsigned protocol = MYSQL_PROTOCOL_TCP;
    mysql_optionsv(h.get(), MYSQL_OPT_PROTOCOL, &protocol);
    mysql_optionsv(h.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const my_bool noReconnect = 0;
    mysql_optionsv(h.get(), MYSQL_OPT_RECONNECT, &noReconnect);

    const QByteArray host = (Server.isEmpty() ? QStringLiteral("localhost") : Server).toUtf8();
    const QByteArray user = Username.toUtf8();
    const QByteArray db = Database.toUtf8();
    const unsigned port = Port == 0 ? kMySqlPort : static_cast<unsigned>(Port);
    // The password is deciphered for this call alone and wiped straight after.
    std::string password = Password.Reveal();
    // Found rows, not changed rows: an update that writes the values a row already holds still counts.
    const bool connected = mysql_real_connect(h.get(), host.constData(), user.constData(), password.c_str(),
                                              db.isEmpty() ? nullptr : db.constData(), port, nullptr,
                                              CLIENT_FOUND_ROWS) != nullptr;
    Wipe(password);
    if (!connected)
        throw EMySqlError(mysql_errno(h.get()), QString::fromUtf8(mysql_error(h.get())));
    ApplySessionSettings(h.get());
    return h;
}

void TMyConnection::Open() {
    if (handle_)
        return;
    PoolKey key = KeyOf();
    if (Pooling) {
        auto& pool = Pool();
        const auto now = std::chrono::steady_clock::now();
        for (auto [it, end] = pool.equal_range(key); it != end;) {
            Handle_ h = std::move(it->second.handle);
            const bool fresh = now - it->second.since < kMaxIdleTime;
            it = pool.erase(it);
            if (fresh && mysql_ping(h.get()) == 0) {
                handle_ = std::move(h);
                handleKey_ = std::move(key);
                return;
            }
        }
    }
    handle_ = Connect();
    handleKey_ = std::move(key);
}

void TMyConnection::Close() {
    if (!handle_)
        return;
    Handle_ h = std::move(handle_);
    auto& pool = Pool();
    if (Pooling && pool.count(handleKey_) < kMaxIdlePerKey)
        pool.emplace(handleKey_, Pooled{std::move(h), std::chrono::steady_clock::now()});
}

void TMyConnection::ClearPool() {
    Pool().clear();
}

MYSQL* TMyConnection::Handle() {
    if (inTransaction_ && !handle_)
        throw EDatabaseError(QStringLiteral(
            "Lost connection to the server during a transaction; nothing of the transaction was stored"));
    Open();
    return handle_.get();
}

void TMyConnection::StartTransaction() {
    if (inTransaction_)
        throw EDatabaseError(QStringLiteral("A transaction is already open"));
    ExecSQL(QStringLiteral("START TRANSACTION"));
    inTransaction_ = true;
}

void TMyConnection::Commit() {
    if (!inTransaction_)
        throw EDatabaseError(QStringLiteral("No transaction is open"));
    try {
        ExecSQL(QStringLiteral("COMMIT"));
    } catch (const EMySqlError& e) {
        inTransaction_ = false;
        // A deadlock (on a cluster, a lost certification) is an answer: the server undid the transaction
        // and the connection goes on. After anything else whether the server stored it is unknown; a new
        // connection starts from what it holds.
        if (e.ErrorCode() != 1213)
            handle_.reset();
        throw;
    } catch (...) {
        inTransaction_ = false;
        handle_.reset();
        throw;
    }
    inTransaction_ = false;
}

void TMyConnection::Rollback() noexcept {
    const bool was = inTransaction_;
    inTransaction_ = false;
    if (!was || !handle_)
        return;
    try {
        RunCommand(*this, QStringLiteral("ROLLBACK"), {});
    } catch (...) {
        handle_.reset(); // closing the connection makes the server undo it
    }
}

namespace {
class FirstInteger : public ResultSink {
public:
    void Columns(const std::vector<ResultColumn>&) override {}
    void Row(const std::vector<CellRef>& cells) override {
        if (!cells.empty() && cells[0].form == CellRef::Form::Int)
            value = cells[0].integer;
        else if (!cells.empty() && cells[0].form == CellRef::Form::Text)
            value =
                QByteArray(cells[0].text.data(), static_cast<qsizetype>(cells[0].text.size())).toLongLong();
    }
    std::optional<std::int64_t> value;
};
} // namespace

bool TMyConnection::GetLock(const QString& name, int timeoutSeconds) {
    // The server answers a lock request only when it got the lock or the wait is over, so the wait goes
    // in turns shorter than the read timeout: a long wait is not taken for a server that stopped answering.
    const int turn = ConnectionTimeout > 2 ? ConnectionTimeout - 1 : 1;
    for (int remaining = timeoutSeconds;;) {
        const int wait = std::clamp(remaining, 0, turn);
        FirstInteger result;
        RunQuery(*this, QStringLiteral("SELECT GET_LOCK(?, ?)"),
                 {{TFieldType::ftString, name.toUtf8()},
                  {TFieldType::ftLargeint, static_cast<std::int64_t>(wait)}},
                 result);
        if (result.value && *result.value == 1)
            return true;
        remaining -= wait;
        if (remaining <= 0)
            return false;
    }
}

void TMyConnection::ReleaseLock(const QString& name) noexcept {
    if (!handle_)
        return; // the lock went with the connection
    try {
        FirstInteger result;
        RunQuery(*this, QStringLiteral("SELECT RELEASE_LOCK(?)"), {{TFieldType::ftString, name.toUtf8()}},
                 result);
    } catch (...) {
        handle_.reset(); // a connection that cannot be told to release is dropped, which releases it
    }
}

void TMyConnection::ConnectionLost() {
    handle_.reset();
}

void TMyConnection::ExecSQL(const QString& sql) {
    RunCommand(*this, sql, {});
}
