/*
 * Prepares voucher settlement on a wsrep replication cluster. PrepareClusterSettlement returns
 * false for a session that is not replicated. Otherwise it refuses a node that is not synced in
 * the primary component, refuses vales or caixa on an engine other than InnoDB, and creates the
 * turn table if needed. While a CausalReads object lives, reads wait for the cluster's writes.
 * TakeCustomerTurn writes the customer's row in the turn table, and IsCertificationFailure tells a
 * lost certification from other errors.
 */
#include "settlement/ClusterNode.h"

#include "platform/data/DataError.h"
#include "platform/data/MyConnection.h"
#include "platform/data/MyQuery.h"

#include <map>

namespace {

constexpr unsigned kDeadlock = 1213; // also what a transaction that lost certification gets

// Every row of a two-column result (a name and its value), keyed by the first column in lower case.
std::map<QString, QString> Pairs(TMyConnection& connection, const QString& sql) {
    // Duplicate first columns keep the last row's value; an empty result gives an empty map.
    TMyQuery q(QStringLiteral("FrmBaixaVales"), QStringLiteral("Cluster"), &connection);
    q.SQL.Add(sql);
    q.Open();
    std::map<QString, QString> out;
    for (q.First(); !q.Eof(); q.Next())
        out[q.Fields(0)->AsString().toLower()] = q.Fields(1)->AsString();
    return out;
}

void RefuseNodeNotReady(TMyConnection& connection) {
    std::map<QString, QString> status =
        Pairs(connection, QStringLiteral("SHOW GLOBAL STATUS WHERE Variable_name IN ('wsrep_ready', "
                                         "'wsrep_cluster_status', 'wsrep_local_state_comment')"));
    // operator[] yields an empty string for a variable the server does not report; that counts as
    // not ready and prints as "?".
    const QString state = status[QStringLiteral("wsrep_local_state_comment")];
    const QString component = status[QStringLiteral("wsrep_cluster_status")];
    if (status[QStringLiteral("wsrep_ready")] == QStringLiteral("ON") &&
        component == QStringLiteral("Primary") && state == QStringLiteral("Synced"))
        return;
    throw EDatabaseError(QStringLiteral("O servidor do banco de dados é um nó de cluster que não está pronto "
                                        "(estado: %1, componente: %2). Nada foi gravado. Aguarde a "
                                        "sincronização do nó ou use outro servidor.")
                             .arg(state.isEmpty() ? QStringLiteral("?") : state,
                                  component.isEmpty() ? QStringLiteral("?") : component));
}

} // namespace

bool PrepareClusterSettlement(TMyConnection& connection) {
    const std::map<QString, QString> wsrep =
        Pairs(connection, QStringLiteral("SHOW SESSION VARIABLES LIKE 'wsrep_on'"));
    const auto on = wsrep.find(QStringLiteral("wsrep_on"));
    // A server without wsrep_on, or with it off for this session, gets no checks and no table.
    if (on == wsrep.end() || on->second != QStringLiteral("ON"))
        return false;

    RefuseNodeNotReady(connection);
    // The tables' status, not their rows: nothing is read from them.
    const std::map<QString, QString> engines = Pairs(
        connection,
        QStringLiteral("SHOW TABLE STATUS WHERE LOWER(Name) IN ('vales', 'caixa', '%1')").arg(kTurnTable));
    for (const QString& table : {QStringLiteral("vales"), QStringLiteral("caixa")}) {
        const auto engine = engines.find(table);
        // A table absent from the status is not refused here; only a known engine other than
        // InnoDB is, with the name compared ignoring case.
        if (engine != engines.end() &&
            engine->second.compare(QStringLiteral("InnoDB"), Qt::CaseInsensitive) != 0)
            throw EDatabaseError(
                QStringLiteral("A tabela %1 usa o mecanismo %2, que o cluster não copia para os outros "
                               "servidores: a baixa não foi feita e nada foi gravado. Converta a tabela "
                               "para InnoDB (ALTER TABLE %1 ENGINE=InnoDB).")
                    .arg(table, engine->second));
    }
    // One row per customer, keyed by its code; IF NOT EXISTS covers a table created meanwhile by
    // another session.
    if (engines.find(kTurnTable) == engines.end())
        connection.ExecSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\n"
                                          "    codigocliente DOUBLE NOT NULL PRIMARY KEY,\n"
                                          "    baixas BIGINT UNSIGNED NOT NULL DEFAULT 0,\n"
                                          "    ultima DATETIME NULL\n"
                                          ") ENGINE=InnoDB")
                               .arg(kTurnTable));
    return true;
}

void TakeCustomerTurn(TMyConnection& connection, double codigocliente) {
    // The count changes on every write, so that the row is really written and certified.
    TMyQuery q(QStringLiteral("FrmBaixaVales"), QStringLiteral("VezCliente"), &connection);
    // The first turn inserts 1; each later one adds 1 and stamps the time. Settlements of the same
    // customer on two nodes therefore write the same key, and one of them fails certification.
    q.SQL.Add(QStringLiteral("INSERT INTO %1 (codigocliente, baixas, ultima) VALUES (:cliente, 1, NOW()) ON "
                             "DUPLICATE KEY UPDATE baixas = baixas + 1, ultima = NOW()")
                  .arg(kTurnTable));
    q.ParamByName(QStringLiteral("cliente"))->SetAsFloat(codigocliente);
    q.ExecSQL();
}

bool IsCertificationFailure(const std::exception& error) {
    const auto* mysql = dynamic_cast<const EMySqlError*>(&error);
    // True only for a MySQL error with code 1213; any other exception type gives false.
    return mysql && mysql->ErrorCode() == kDeadlock;
}

CausalReads::CausalReads(TMyConnection& connection, bool onCluster)
    : connection_(connection)
    , on_(onCluster) {
    if (on_)
        connection_.ExecSQL(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
}

CausalReads::~CausalReads() {
    if (!on_ || !connection_.Connected())
        return; // a lost connection took the setting with it
    try {
        // Back to what the server's administrator chose for the other reads.
        connection_.ExecSQL(QStringLiteral("SET SESSION wsrep_sync_wait = DEFAULT"));
    } catch (...) {
        // The error that ended the settlement, if any, is the one the operator sees.
    }
}
