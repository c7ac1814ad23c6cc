#!/usr/bin/env bash
# Waits up to ten seconds for the "listening on ADDRESS" line that
# rotulix-server writes to LOG when it serves, and prints ADDRESS. When the
# line does not come, prints the log to standard error and fails.
# Usage: scripts/server-address.sh LOG
set -euo pipefail
log=$1
for _ in $(seq 1 100); do
  grep -q "listening on" "$log" 2> /dev/null && break
  sleep 0.1
done
address=$(sed -n 's/.*listening on \([^ ]*\).*/\1/p' "$log" 2> /dev/null | head -n 1)
if [ -z "$address" ]; then
  echo "the server did not start:" >&2
  cat "$log" >&2 2> /dev/null || true
  exit 1
fi
echo "$address"
