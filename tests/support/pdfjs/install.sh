#!/usr/bin/env bash
# Installs the pinned pdfjs-dist of this folder's package-lock.json into
# DEST/node_modules for the tests that read PDFs with pdf.js. Where node or
# npm is missing, or the registry cannot be reached, it says so and leaves
# DEST without pdfjs-dist: those tests then skip, naming the reason.
#   install.sh DEST
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dest="$1"
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  echo "pdfjs install: node or npm is missing; the pdf.js tests will skip"
  exit 0
fi
mkdir -p "$dest"
if cmp -s "$here/package-lock.json" "$dest/package-lock.json" &&
   [ -f "$dest/node_modules/pdfjs-dist/package.json" ]; then
  echo "pdfjs install: pdfjs-dist already installed in $dest"
  exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$dest/"
# The optional canvas and path2d packages are for rendering, which the
# tests leave to poppler.
if ! (cd "$dest" && npm ci --omit=optional --no-audit --no-fund --loglevel=error); then
  rm -f "$dest/package-lock.json"
  echo "pdfjs install: npm ci failed; the pdf.js tests will skip"
fi
exit 0
