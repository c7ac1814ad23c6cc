#!/usr/bin/env bash
# Builds Rotulix and runs the whole test suite. The server tests start a
# private PostgreSQL cluster through a ctest fixture (scripts/pg-test-cluster.sh)
# and stop it when they are done; should ctest itself be cut short, the
# cluster is stopped and removed here all the same.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
pg_dir="/tmp/rotulix-pg-$(printf '%s' "$PWD/build" | md5sum | cut -c1-10)"
trap 'scripts/pg-test-cluster.sh stop "$pg_dir" >/dev/null 2>&1 || true' EXIT
ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"
# CTest names the tests the machine could not run; each said why.
grep -h '^SKIPPED: ' build/Testing/Temporary/LastTest.log 2> /dev/null || true
