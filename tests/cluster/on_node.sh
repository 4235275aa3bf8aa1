#!/usr/bin/env bash
# Runs a test program with its databases on the first node of the private cluster.
#   on_node.sh BUILD_DIR PROGRAM [ARG...]
# Exits 77 (skipped) when no cluster is known, or fails when VALES_TEST_CLUSTER_REQUIRED is set.
set -euo pipefail
build_dir="$1"
shift
ports="${VALES_TEST_CLUSTER_PORTS:-}"
if [ -z "$ports" ] && [ -f "$build_dir/dbcluster/ports" ]; then
    ports="$(cut -d' ' -f1 "$build_dir/dbcluster/ports" | paste -sd,)"
fi
if [ -z "$ports" ]; then
    echo "no cluster (scripts/dbserver cluster start)" >&2
    [ -z "${VALES_TEST_CLUSTER_REQUIRED:-}" ] || exit 1
    exit 77
fi
export VALES_TEST_DB_PORT="${ports%%,*}"
exec "$@"
