#pragma once
// The program's connection to the MySQL server. Data sets opened while it is closed connect it again
// with the same settings; the session settings are applied on every connect.

#include "platform/data/MyStatement.h"
#include "platform/data/StatementTrace.h"
#include "platform/sys/Cipher.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class TMyConnection final : public StatementLink {
public:
    TMyConnection() = default;
    ~TMyConnection();
    TMyConnection(const TMyConnection&) = delete;
    TMyConnection& operator=(const TMyConnection&) = delete;

    // Settings; changing one takes effect at the next connect.
    QString Server;   // host name or address; empty means this computer
    int Port = 0;     // 0 means MySQL's standard port, 3306
    QString Database; // empty leaves the session without a default database
    QString Username = "root";
    SealedText Password; // held enciphered; plain only while a connection is being made
    // Seconds; covers the TCP connect and the server's greeting, and every wait for the server's answer
    // or for it to take what is sent.
    int ConnectionTimeout = 15;
    bool Pooling = false;     // reuse physical connections closed earlier with the same settings
    bool LoginPrompt = false; // no dialog exists: connecting always uses the stored user and password

    void Open();
    void Close();
    bool Connected() const { return handle_ != nullptr; }

    // The live handle, connecting first when closed. Throws EMySqlError when that fails.
    MYSQL* Handle() override;
    // Called after the server or the client library reported the connection lost.
    void ConnectionLost() override;

    // Runs a statement that returns no rows.
    void ExecSQL(const QString& sql);

    // One database transaction at a time. While it is open a lost connection is not opened again behind
    // its back: every statement fails until Rollback, so no write can land outside the transaction.
    void StartTransaction();
    // Throws if the server did not confirm; the transaction is over either way.
    void Commit();
    // Undoes what the transaction wrote. Never throws: when the server cannot be told, the connection is
    // dropped, and the server undoes the transaction itself.
    void Rollback() noexcept;
    bool InTransaction() const { return inTransaction_; }

    // A named lock of the server, held by this connection until released or until the connection goes.
    // False when another connection held it for the whole timeout (waited in turns shorter than the
    // ConnectionTimeout).
    bool GetLock(const QString& name, int timeoutSeconds);
    void ReleaseLock(const QString& name) noexcept;

    // Sees every statement text as it goes to the server (with ? for bound parameters). The statement
    // trace (VALES_TRACE_SQL=1 when the connection is made) hears the same statements as they end.
    void SetStatementObserver(std::function<void(const QString&)> observer) {
        observer_ = std::move(observer);
    }
    void NotifyStatement(const QString& text) const override {
        if (observer_)
            observer_(text);
    }
    void StatementFinished(const StatementRun& run) const override {
        if (traceStatements_)
            WriteStatementTrace(run);
    }

    // Drops every pooled physical connection (at program end and in tests).
    static void ClearPool();

private:
    struct HandleCloser {
        void operator()(MYSQL* handle) const noexcept;
    };
    using Handle_ = std::unique_ptr<MYSQL, HandleCloser>;
    struct PoolKey {
        QString server;
        int port;
        QString database;
        QString username;
        std::vector<unsigned char> password; // sealed bytes, never the plain text
        bool operator<(const PoolKey& o) const {
            return std::tie(server, port, database, username, password) <
                   std::tie(o.server, o.port, o.database, o.username, o.password);
        }
    };
    struct Pooled;
    static std::multimap<PoolKey, Pooled>& Pool();

    PoolKey KeyOf() const;
    Handle_ Connect() const;

    Handle_ handle_;
    PoolKey handleKey_;
    bool inTransaction_ = false;
    std::function<void(const QString&)> observer_;
    bool traceStatements_ = StatementTraceRequested();
};
