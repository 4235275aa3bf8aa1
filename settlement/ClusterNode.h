#pragma once
// What a settlement does on a node of a MariaDB Galera cluster. A server lock is held only on the node that
// granted it, and two nodes' transactions that write different rows both commit: so every settlement of a
// customer also writes that customer's turn row (vales_baixa_vez), and the cluster's certification lets only
// one of two overlapping settlements of the customer commit. On a single server none of this runs.

#include <QString>

#include <exception>

class TMyConnection;

// The module's own table of turns: one row per customer, counting that customer's settlements. It holds no
// money; it exists so that two settlements of one customer write the same row.
inline const QString kTurnTable = QStringLiteral("vales_baixa_vez");

// Whether the connection's server is a cluster node. On a node it also makes sure that a settlement may be
// written there, before anything is: the node is synced with the primary component, `vales` and `caixa`
// are InnoDB (a cluster copies nothing else) and the turn table exists (it is created when missing, which
// commits, so this is never called inside a transaction). Throws EDatabaseError with the reason otherwise.
bool PrepareClusterSettlement(TMyConnection& connection);

// Writes the customer's turn row in the open transaction.
void TakeCustomerTurn(TMyConnection& connection, double codigocliente);

// A transaction rolled back because it lost the cluster's certification (or an ordinary deadlock): the
// server undid all of it, and the connection stays usable.
bool IsCertificationFailure(const std::exception& error);

// While it lives, reads on the connection first wait until the node has applied everything the cluster
// committed before them; nothing on a single server.
class CausalReads {
public:
    CausalReads(TMyConnection& connection, bool onCluster);
    CausalReads(const CausalReads&) = delete;
    CausalReads& operator=(const CausalReads&) = delete;
    ~CausalReads();

private:
    TMyConnection& connection_;
    bool on_;
};
