-- The voucher module's table of settlement turns, for a shop whose database runs on a MariaDB Galera
-- cluster. The program creates it itself, the first time it settles on a cluster node, when it is missing;
-- a DBA who would rather not let the program create tables runs this once instead.
--
-- One row per customer, counting that customer's settlements. It holds no money: every settlement writes
-- its customer's row inside its transaction, so that two settlements of one customer on two nodes write the
-- same row and the cluster lets only the first to be certified commit. The program never reads it.
CREATE TABLE IF NOT EXISTS vales_baixa_vez (
    codigocliente DOUBLE NOT NULL PRIMARY KEY,
    baixas BIGINT UNSIGNED NOT NULL DEFAULT 0,
    ultima DATETIME NULL
) ENGINE=InnoDB;
