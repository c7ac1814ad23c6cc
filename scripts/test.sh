#!/usr/bin/env bash
# Builds Rotulix and runs the whole test suite, or with --fast only the
# tests labelled "fast" (the PDF library, platform and quick rotulix-cli
# tests, under a minute); other arguments go to ctest (-L server, -LE slow,
# -R Merge...). The server tests start a private PostgreSQL cluster through
# a ctest fixture (scripts/pg-test-cluster.sh) and stop it when they are
# done; should ctest itself be cut short, the cluster is stopped and removed
# here all the same.
set -euo pipefail
cd "$(dirname "$0")/.."
ctest_args=()
for arg in "$@"; do
  if [ "$arg" = --fast ]; then
    ctest_args+=(-L fast)
  else
    ctest_args+=("$arg")
  fi
done
scripts/build.sh
pg_dir="/tmp/rotulix-pg-$(printf '%s' "$PWD/build" | md5sum | cut -c1-10)"
trap 'scripts/pg-test-cluster.sh stop "$pg_dir" >/dev/null 2>&1 || true' EXIT
ctest --test-dir build --output-on-failure --parallel "$(nproc)" "${ctest_args[@]}"
# CTest names the tests the machine could not run; each said why.
grep -h '^SKIPPED: ' build/Testing/Temporary/LastTest.log 2> /dev/null || true
