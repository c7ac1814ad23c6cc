#!/usr/bin/env bash
# Builds Rotulix and runs the main job on the embedded default: creates a
# demo school (SQLite), serves it on loopback, labels the bundled sample
# exam (or the PDF given) for every student of a demo class, stops the
# server and says where the labelled PDF is.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
source_pdf="${1:-tests/fixtures/sample.pdf}"
demo=build/demo
rm -rf "$demo"
mkdir -p "$demo"
chmod 700 "$demo"

build/appserver/rotulix-server init-demo "$demo/school.db" > "$demo/users.txt"
password=$(awk '$1 == "secretaria" { print $2 }' "$demo/users.txt")

build/appserver/rotulix-server serve --db "$demo/school.db" --listen 127.0.0.1:0 \
  > "$demo/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
address=$(scripts/server-address.sh "$demo/server.log")

# Class 1 and its first subject, as the demo school has them.
subject=$(ROTULIX_PASSWORD="$password" build/cli/rotulix-cli subjects --server "$address" \
  --user secretaria --class 1 | awk -F'\t' 'NR > 1 && $1 ~ /^[0-9]+$/ { print $1; exit }')
ROTULIX_PASSWORD="$password" build/cli/rotulix-cli label --server "$address" --user secretaria \
  --class 1 --subject "${subject:-1}" --source "$source_pdf" --out "$demo/etiquetado.pdf" \
  --teacher-copy
echo "Labelled PDF: $demo/etiquetado.pdf"
