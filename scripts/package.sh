#!/usr/bin/env bash
# Makes the Debian packages rotulix and rotulix-server from the build in
# ./build, or in the folder given, (configured and built there when needed)
# and prints their paths. They land in BUILD/packages/.
# Usage: scripts/package.sh [BUILD]
set -euo pipefail
# Standard output is for the packages' paths alone; the build talks on stderr.
exec 3>&1 1>&2
build=$(realpath -m "${1:-$(dirname "$0")/../build}")
cd "$(dirname "$0")/.."
if [ ! -f "$build"/build.ninja ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# Only what the packages hold; the tests and benchmarks are not needed.
# The desktop program is there when Qt 6 was found.
targets=(rotulix-cli rotulix-server rotulix_package_docs)
if ninja -C "$build" -t query rotulix > /dev/null 2>&1; then
  targets+=(rotulix)
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
rm -f "$build"/packages/*.deb
(cd "$build" && cpack -G DEB > packages.log 2>&1) || { cat "$build"/packages.log >&2; exit 1; }
realpath "$build"/packages/*.deb >&3
