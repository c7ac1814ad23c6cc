#!/usr/bin/env bash
# Builds the fuzzers with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs one for a bounded time.
#   fuzz/run-fuzz.sh [FUZZER] [SECONDS]
# ROTULIX_FUZZ_TIMEOUT sets the seconds one input may take (default 20;
# raise it on a loaded machine, where a starved run looks like a hang).
# Seeds come from the project's fixtures and the shared PDF corpus (read in
# place); new inputs go to a work folder outside the repository. A crashing
# input is written to tests/fixtures/fuzz-regressions/ so the regular test
# suite keeps replaying it.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzzer="${1:-parse_fuzzer}"
seconds="${2:-600}"
build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DROTULIX_FUZZ=ON -DROTULIX_TESTS=OFF -DROTULIX_BENCH=OFF
fi
cmake --build "$build" --target "$fuzzer"
work="${ROTULIX_FUZZ_WORK:-/tmp/rotulix-fuzz/$fuzzer}"
mkdir -p "$work"
if [ -d "fuzz/seeds/${fuzzer%_fuzzer}" ]; then
  seeds=("fuzz/seeds/${fuzzer%_fuzzer}")  # inputs that are not PDF files
else
  seeds=(tests/fixtures)
  [ -d ../shared/corpus/sample-files ] && seeds+=(../shared/corpus/sample-files)
fi
# fontconfig keeps its parsed configuration until the process ends.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec "$build/fuzz/$fuzzer" "$work" "${seeds[@]}" \
  -max_total_time="$seconds" -rss_limit_mb=2048 -timeout="${ROTULIX_FUZZ_TIMEOUT:-20}" -max_len="${ROTULIX_FUZZ_MAX_LEN:-65536}" \
  -artifact_prefix=tests/fixtures/fuzz-regressions/ -print_final_stats=1
