#!/usr/bin/env bash
# Builds Rotulix and runs the most useful job rotulix-cli can do today on the
# bundled sample document: list the objects of a PDF with their decoded sizes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
sample="${1:-tests/fixtures/sample.pdf}"
build/cli/rotulix-cli objects "$sample"
