#!/usr/bin/env bash
# Builds Rotulix and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"
# CTest names the tests the machine could not run; each said why.
grep -h '^SKIPPED: ' build/Testing/Temporary/LastTest.log 2> /dev/null || true
