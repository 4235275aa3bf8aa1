# The three-node Galera cluster of "scripts/dbserver cluster ...": sourced by scripts/dbserver, whose
# helpers (die, password, sql_quote, port_in_use, OS_USER, build_dir) it uses.

CLUSTER_DIR="$build_dir/dbcluster"
CLUSTER_PORTS="$CLUSTER_DIR/ports" # one line a node: SQL port, group port, state-transfer port
CLUSTER_NODES=(1 2 3)
CLUSTER_WAIT=300 # seconds for the whole cluster to be synced
GALERA_PROVIDER=/usr/lib/galera/libgalera_smm.so
# The state transfer's rsync daemon runs as the server's user, and a daemon started by root writes as
# "nobody": run as root, the nodes run as mysql and their folders belong to it.
NODE_USER="$OS_USER"
if [ "$(id -u)" -eq 0 ] && id mysql >/dev/null 2>&1; then NODE_USER=mysql; fi
# A build tree that user cannot reach (a clone in root's home, say) keeps the cluster in a folder under
# /tmp instead, which DIR/dbcluster then links to.
if [ "$NODE_USER" != "$OS_USER" ] && ! runuser -u "$NODE_USER" -- test -x "$build_dir" 2>/dev/null; then
    real_dir="${TMPDIR:-/tmp}/vales-cluster-$(printf '%s' "$CLUSTER_DIR" | md5sum | cut -c1-12)"
    mkdir -p "$real_dir"
    if [ "$(readlink "$CLUSTER_DIR" 2>/dev/null)" != "$real_dir" ]; then
        rm -rf "$CLUSTER_DIR"
        ln -s "$real_dir" "$CLUSTER_DIR"
    fi
    CLUSTER_DIR="$real_dir"
    CLUSTER_PORTS="$CLUSTER_DIR/ports"
fi

node_dir() { echo "$CLUSTER_DIR/node$1"; }
node_conf() { echo "$(node_dir "$1")/my.cnf"; }
node_pid_file() { echo "$(node_dir "$1")/mariadbd.pid"; }
node_log() { echo "$(node_dir "$1")/server.log"; }
node_data() { echo "$(node_dir "$1")/data"; }
node_socket() {
    local s
    s="$(node_dir "$1")/mariadbd.sock"
    if [ ${#s} -gt 100 ]; then
        s="${TMPDIR:-/tmp}/vales-db-$(printf '%s' "$(node_dir "$1")" | md5sum | cut -c1-12).sock"
    fi
    echo "$s"
}
# Field F (1 SQL, 2 group, 3 state transfer) of node N's ports.
node_port() { sed -n "${1}p" "$CLUSTER_PORTS" | cut -d' ' -f"$2"; }

node_pid() {
    local pid state pid_file conf
    pid_file="$(node_pid_file "$1")"
    conf="$(node_conf "$1")"
    [ -f "$pid_file" ] || return 0
    pid="$(tr -dc '0-9' 2>/dev/null <"$pid_file")"
    [ -n "$pid" ] && [ -r "/proc/$pid/stat" ] || return 0
    state="$(sed 's/^.*) //' "/proc/$pid/stat" | cut -d' ' -f1)"
    [ "$state" != "Z" ] || return 0
    tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "--defaults-file=$conf" || return 0
    echo "$pid"
}

node_sql() {
    mariadb --no-defaults --protocol=socket --socket="$(node_socket "$1")" -u "$OS_USER" --batch \
        --skip-column-names "${@:2}"
}

# A port that is free now, not among the ones already taken by this cluster; `pair` also needs the next one
# free (the group port's neighbour takes incremental transfers).
free_port() {
    local candidate taken="$1" pair="$2"
    for _ in $(seq 400); do
        candidate=$((20000 + RANDOM % 30000))
        [[ " $taken " == *" $candidate "* || " $taken " == *" $((candidate + 1)) "* ]] && continue
        [[ " $taken " == *" $((candidate - 1)) "* ]] && continue
        port_in_use "$candidate" && continue
        [ -n "$pair" ] && port_in_use $((candidate + 1)) && continue
        echo "$candidate"
        return
    done
    die "no free TCP port found on 127.0.0.1"
}

# The ports are chosen once and kept, since every node's option file names the others' group ports.
choose_ports() {
    if [ -f "$CLUSTER_PORTS" ] && [ "$(wc -l <"$CLUSTER_PORTS")" -eq 3 ]; then
        return 0
    fi
    local taken="" n sql group sst
    : >"$CLUSTER_PORTS.new"
    for n in "${CLUSTER_NODES[@]}"; do
        sql="$(free_port "$taken" "")"
        taken+=" $sql"
        group="$(free_port "$taken" pair)"
        taken+=" $group $((group + 1))"
        sst="$(free_port "$taken" "")"
        taken+=" $sst"
        echo "$sql $group $sst" >>"$CLUSTER_PORTS.new"
    done
    mv "$CLUSTER_PORTS.new" "$CLUSTER_PORTS"
}

write_node_config() {
    local n="$1" members="" m group
    for m in "${CLUSTER_NODES[@]}"; do
        members+="${members:+,}127.0.0.1:$(node_port "$m" 2)"
    done
    group="$(node_port "$n" 2)"
    cat >"$(node_conf "$n")" <<EOF
# Written by scripts/dbserver on every start; edit the script, not this file.
[mariadbd]
user = $NODE_USER
datadir = $(node_data "$n")
socket = $(node_socket "$n")
pid-file = $(node_pid_file "$n")
log-error = $(node_log "$n")
port = $(node_port "$n" 1)
bind-address = 127.0.0.1
skip-name-resolve
lower_case_table_names = 1
character-set-server = utf8mb4
collation-server = utf8mb4_general_ci
default-storage-engine = InnoDB
max_allowed_packet = 64M
max_connections = 200
# Three throw-away test servers on one machine: small, quick to start.
innodb_buffer_pool_size = 128M
innodb_log_file_size = 48M
innodb_log_buffer_size = 8M
innodb_flush_log_at_trx_commit = 0
innodb_doublewrite = 0
key_buffer_size = 8M
table_open_cache = 1000
performance_schema = OFF
skip-log-bin
# What Galera needs.
binlog_format = ROW
innodb_autoinc_lock_mode = 2
wsrep_on = ON
wsrep_provider = $GALERA_PROVIDER
wsrep_cluster_name = vales-test
wsrep_cluster_address = gcomm://$members
wsrep_node_name = node$n
wsrep_node_address = 127.0.0.1:$group
wsrep_provider_options = "base_port=$group;gcache.size=64M"
wsrep_sst_method = rsync
wsrep_sst_receive_address = 127.0.0.1:$(node_port "$n" 3)
EOF
}

# Node N's data folder as a fresh server's. Only the node that bootstraps needs one; a joiner's folder is
# filled by the state transfer.
initialise_node() {
    local n="$1" data conf_new
    data="$(node_data "$n")"
    [ -d "$data/mysql" ] && return 0
    rm -rf "$data" "$data.new"
    conf_new="$(node_dir "$n")/my-init.cnf"
    # Made without the provider: the install runs no cluster.
    sed -e "s|^datadir = .*|datadir = $data.new|" -e '/^wsrep_/d' "$(node_conf "$n")" >"$conf_new"
    if ! mariadb-install-db --defaults-file="$conf_new" --auth-root-authentication-method=socket \
        --auth-root-socket-user="$OS_USER" --skip-test-db >"$(node_dir "$n")/install.log" 2>&1; then
        tail -n 30 "$(node_dir "$n")/install.log" >&2
        die "mariadb-install-db failed for node $n"
    fi
    rm -f "$conf_new"
    mv "$data.new" "$data"
}

fail_node() {
    echo "dbserver: node $1: $2; last lines of $(node_log "$1"):" >&2
    tail -n 25 "$(node_log "$1")" >&2 || true
    exit 1
}

# The state of node N as the cluster sees it ("Synced", "Joining", ...), empty when it does not answer.
node_state() {
    node_sql "$1" -e "SHOW STATUS LIKE 'wsrep_local_state_comment'" 2>/dev/null | cut -f2
}

cluster_size() {
    node_sql "$1" -e "SHOW STATUS LIKE 'wsrep_cluster_size'" 2>/dev/null | cut -f2
}

launch_node() { # N [--wsrep-new-cluster]
    local n="$1"
    mkdir -p "$(node_data "$n")"
    rm -f "$(node_pid_file "$n")"
    [ "$NODE_USER" = "$OS_USER" ] || chown -R "$NODE_USER:" "$(node_dir "$n")"
    setsid /usr/sbin/mariadbd --defaults-file="$(node_conf "$n")" "${@:2}" </dev/null >>"$(node_log "$n")" 2>&1 &
    launched_pid=$!
}

wait_synced() { # N deadline
    local n="$1"
    until [ "$(node_state "$n")" = Synced ]; do
        if ! kill -0 "$launched_pid" 2>/dev/null ||
            [ "$(sed 's/^.*) //' "/proc/$launched_pid/stat" 2>/dev/null | cut -c1)" = Z ]; then
            fail_node "$n" "the server exited during start-up"
        fi
        [ $SECONDS -lt "$2" ] || fail_node "$n" "not synced within ${CLUSTER_WAIT}s"
        sleep 0.5
    done
}

# The node to bootstrap a stopped cluster from: the one Galera marked safe to, else (after a kill) the one
# with the highest committed position, which is then marked by hand.
bootstrap_node() {
    local n state best="" best_seqno=-2 seqno
    for n in "${CLUSTER_NODES[@]}"; do
        state="$(node_data "$n")/grastate.dat"
        [ -f "$state" ] || continue
        if grep -q '^safe_to_bootstrap: *1' "$state"; then
            echo "$n"
            return
        fi
        seqno="$(sed -n 's/^seqno: *//p' "$state")"
        if [ -n "$seqno" ] && [ "$seqno" -gt "$best_seqno" ]; then
            best="$n"
            best_seqno="$seqno"
        fi
    done
    if [ -z "$best" ]; then
        echo 1
        return
    fi
    sed -i 's/^safe_to_bootstrap: *0/safe_to_bootstrap: 1/' "$(node_data "$best")/grastate.dat"
    echo "$best"
}

set_cluster_password() {
    local pw
    pw="$(sql_quote "$(password)")"
    node_sql "$1" <<EOF
ALTER USER root@localhost IDENTIFIED VIA mysql_native_password USING PASSWORD($pw) OR unix_socket;
CREATE USER IF NOT EXISTS root@'127.0.0.1';
ALTER USER root@'127.0.0.1' IDENTIFIED VIA mysql_native_password USING PASSWORD($pw);
GRANT ALL PRIVILEGES ON *.* TO root@'127.0.0.1' WITH GRANT OPTION;
DROP USER IF EXISTS ''@'localhost';
FLUSH PRIVILEGES;
EOF
}

cluster_start() {
    command -v mariadb-install-db >/dev/null && [ -x /usr/sbin/mariadbd ] ||
        die "MariaDB server not installed (run scripts/setup)"
    [ -f "$GALERA_PROVIDER" ] || die "Galera not installed (run scripts/setup)"
    command -v rsync >/dev/null || die "rsync not installed (run scripts/setup)"
    mkdir -p "$CLUSTER_DIR"
    local n running=() first deadline
    for n in "${CLUSTER_NODES[@]}"; do
        mkdir -p "$(node_dir "$n")"
        [ -z "$(node_pid "$n")" ] || running+=("$n")
    done
    if [ ${#running[@]} -eq 0 ]; then
        # Ports of a cluster that is down may have been taken by anything since: choose them again.
        rm -f "$CLUSTER_PORTS"
    fi
    choose_ports
    for n in "${CLUSTER_NODES[@]}"; do write_node_config "$n"; done
    deadline=$((SECONDS + CLUSTER_WAIT))
    if [ ${#running[@]} -eq 0 ]; then
        first="$(bootstrap_node)"
        initialise_node "$first"
        launch_node "$first" --wsrep-new-cluster
        wait_synced "$first" "$deadline"
        set_cluster_password "$first" >/dev/null || fail_node "$first" "could not set the root password"
        running+=("$first")
    fi
    # Joiners one at a time: each takes its state from a synced node.
    for n in "${CLUSTER_NODES[@]}"; do
        [[ " ${running[*]} " == *" $n "* ]] && continue
        launch_node "$n"
        wait_synced "$n" "$deadline"
        running+=("$n")
    done
    for n in "${CLUSTER_NODES[@]}"; do
        until [ "$(cluster_size "$n")" = 3 ]; do
            [ $SECONDS -lt $deadline ] || fail_node "$n" "the cluster did not reach three nodes"
            sleep 0.5
        done
        MYSQL_PWD="$(password)" mariadb --no-defaults --protocol=tcp -h 127.0.0.1 -P "$(node_port "$n" 1)" \
            -u root -e 'SELECT 1' >/dev/null || fail_node "$n" "root cannot log in over TCP"
    done
    echo "dbserver: cluster running on 127.0.0.1:$(cluster_sql_ports | tr ' ' ',') (data in $CLUSTER_DIR)"
}

cluster_sql_ports() {
    local n out=()
    for n in "${CLUSTER_NODES[@]}"; do out+=("$(node_port "$n" 1)"); done
    echo "${out[*]}"
}

# Stops the nodes one after the other, the first last, so that it is the one marked safe to bootstrap.
cluster_stop() {
    local n pid deadline any=""
    for n in 3 2 1; do
        pid="$(node_pid "$n")"
        [ -n "$pid" ] || continue
        any=1
        kill -TERM "$pid" 2>/dev/null || true
        deadline=$((SECONDS + 60))
        while [ -n "$(node_pid "$n")" ] && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
        if [ -n "$(node_pid "$n")" ]; then
            echo "dbserver: node $n: no clean shutdown within 60s, killing $pid" >&2
            kill -KILL "$pid" 2>/dev/null || true
            while [ -n "$(node_pid "$n")" ]; do sleep 0.1; done
        fi
        rm -f "$(node_pid_file "$n")"
    done
    if [ -n "$any" ]; then echo "dbserver: cluster stopped"; else echo "dbserver: cluster not running"; fi
}

cluster_status() {
    local n down=0
    for n in "${CLUSTER_NODES[@]}"; do
        if [ -n "$(node_pid "$n")" ]; then
            echo "node $n running port $(node_port "$n" 1) state $(node_state "$n") size $(cluster_size "$n")"
        else
            echo "node $n stopped"
            down=1
        fi
    done
    [ $down -eq 0 ] || return 3
}

cluster_env() {
    local n
    for n in "${CLUSTER_NODES[@]}"; do
        [ -n "$(node_pid "$n")" ] || die "cluster node $n is not running (scripts/dbserver cluster start --build-dir $build_dir)"
    done
    echo "export VALES_TEST_CLUSTER_PORTS=$(cluster_sql_ports | tr ' ' ',')"
    echo "export VALES_TEST_CLUSTER_DIR=$CLUSTER_DIR"
}
