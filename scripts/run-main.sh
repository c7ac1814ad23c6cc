#!/usr/bin/env bash
# Builds Rotulix and runs the most useful job rotulix-cli can do today on the
# bundled sample (or the PDF given): describe it, then load it and write it
# back as a complete, renumbered, Flate-compressed file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
sample="${1:-tests/fixtures/sample.pdf}"
output="build/$(basename "${sample%.pdf}")-resaved.pdf"
build/cli/rotulix-cli info "$sample"
build/cli/rotulix-cli resave "$sample" "$output"
echo "Written: $output"
build/cli/rotulix-cli info "$output"
