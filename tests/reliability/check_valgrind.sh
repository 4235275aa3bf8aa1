#!/usr/bin/env bash
# The scripted session (vales_session) under valgrind's memcheck, against a database of its own: it must
# complete, valgrind must report no invalid access anywhere, and no definite leak or use of an
# uninitialised value whose stack passes through the program's own code.
#
#   check_valgrind.sh SESSION_PROGRAM SCHEMA_SQL DATA_SQL SOURCE_DIR SUPPRESSIONS
#
# Runs only with VALES_VALGRIND=1 (a few minutes); otherwise it reports itself skipped (exit 77).
set -euo pipefail

[ "${VALES_VALGRIND:-0}" = 1 ] || { echo "valgrind session skipped: set VALES_VALGRIND=1 to run it"; exit 77; }
program="$1" schema="$2" data="$3" source_dir="$4" suppressions="$5"
command -v valgrind >/dev/null || { echo "valgrind is not installed (run scripts/setup)" >&2; exit 1; }
port="${VALES_TEST_DB_PORT:?VALES_TEST_DB_PORT is not set (start the server: scripts/dbserver start)}"
export MYSQL_PWD="${VALES_TEST_DB_PASSWORD:-vales-dev}"
sql() {
    mariadb --no-defaults --protocol=tcp -h 127.0.0.1 -P "$port" -u root --default-character-set=utf8mb4 "$@"
}

work="$(mktemp -d "${TMPDIR:-/tmp}/vales-valgrind.XXXXXX")"
database="vt_valgrind_$$"
cleanup() {
    sql -e "DROP DATABASE IF EXISTS $database" || true
    rm -rf "$work"
}
trap cleanup EXIT

# A fresh copy of the session's shop: each run settles its vouchers.
fresh_database() {
    sql -e "DROP DATABASE IF EXISTS $database; CREATE DATABASE $database"
    sql "$database" <"$schema"
    sql "$database" <"$data"
}
cp "$program" "$work/"
printf '[LOCAL]\r\nPORTA=%s\r\nSERVIDOR=127.0.0.1\r\nBANCO=%s\r\n' "$port" "$database" >"$work/Admin.ini"
mkdir -m 700 "$work/runtime"
run_session() { # [command before the program...]
    (
        cd "$work"
        QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" "$@" "./$(basename "$program")" SUITE \
            "MARIA DA SILVA" "CARLOS,ANA"
    ) >"$work/session.out" 2>&1
}

# First without valgrind, for the resident sizes around each dialog.
fresh_database
run_session || { cat "$work/session.out" >&2; echo "the session failed" >&2; exit 1; }
grep -E '^(resident|session:)' "$work/session.out"
cp "$work/session.out" "$work/native.out"
if grep -qF "$MYSQL_PWD" "$work/session.out"; then
    echo "the session's output holds the database password" >&2
    exit 1
fi

fresh_database
log="$work/memcheck.log"
status=0
run_session valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --num-callers=40 --suppressions="$suppressions" --log-file="$log" || status=$?
if [ $status -ne 0 ] || ! grep -q "session: completed" "$work/session.out"; then
    cat "$work/session.out" >&2
    tail -n 60 "$log" >&2
    echo "the session did not complete under valgrind (status $status)" >&2
    exit 1
fi
echo "under valgrind: $(grep '^session:' "$work/session.out")"

# The program's own source files, by name, as valgrind prints them in a stack: "(UVales.cpp:123)".
own="$(cd "$source_dir" && find platform shell vouchers settlement reports app -name '*.cpp' -printf '%f\n' |
    sed 's/\./\\./g' | paste -sd'|')"

# Splits the log into its reports (a blank "==PID== " line ends one) and keeps those of a given kind.
reports() { # regex of the report's first line
    awk -v kind="$1" '
        { sub(/^==[0-9]+== ?/, "") }
        /^$/ { if (keep) print block "\n----"; block = ""; keep = 0; next }
        { if (block == "" && $0 ~ kind) keep = 1; block = block $0 "\n" }
        END { if (keep) print block "\n----" }' "$log"
}
invalid="$(reports '^(Invalid (read|write|free)|Mismatched free|Source and destination overlap)')"
# The reports of a kind whose first frame past the allocator is the program's own: a block the program
# allocated and lost, a jump the program made on an uninitialised value. A frame is the program's own when
# it names one of its source files or, without debug information, the session's executable (the program's
# libraries are linked into it; Qt and the system's libraries are not).
own_reports() { # regex
    reports "$1" | own_frame="\\((${own}):[0-9]+\\)|\\(in [^)]*/$(basename "$program")\\)" awk '
        /^----$/ { if (hit) printf "%s----\n", block; block = ""; hit = 0; decided = 0; next }
        { block = block $0 "\n" }
        !decided && /^ *(at|by) 0x/ {
            if ($0 ~ /vg_replace_malloc|: (malloc|calloc|realloc|memalign|posix_memalign|aligned_alloc|strn?dup|operator new)/)
                next
            decided = 1
            if ($0 ~ ENVIRON["own_frame"]) hit = 1
        }'
}
leaks="$(own_reports 'definitely lost')"
uninitialised="$(own_reports '^(Conditional jump|Use of uninitialised|Syscall param)')"

echo "memcheck: $(grep -E 'ERROR SUMMARY|definitely lost:|indirectly lost:' "$log" | sed 's/^==[0-9]*== *//' | paste -sd';')"
failed=0
for kind in invalid leaks uninitialised; do
    text="${!kind}"
    if [ -n "$text" ]; then
        echo "---- $kind ----" >&2
        printf '%s\n' "$text" | head -n 120 >&2
        failed=1
    else
        echo "memcheck: no $kind reports of the program's own"
    fi
done
if [ -n "${VALES_REPORT_DIR:-}" ]; then
    {
        grep -E '^resident' "$work/native.out" | sed 's/^/scripted session: /'
        echo "under memcheck: $(grep -E 'definitely lost:|ERROR SUMMARY' "$log" | sed 's/^==[0-9]*== *//' | paste -sd';')"
    } >>"$VALES_REPORT_DIR/valgrind.txt"
fi
exit $failed
