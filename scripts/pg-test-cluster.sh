#!/usr/bin/env bash
# A private PostgreSQL cluster for the server tests:
#   pg-test-cluster.sh start DIR   initdb in DIR/data, serve on a Unix socket in DIR only
#   pg-test-cluster.sh stop DIR    stop it and remove DIR
#   pg-test-cluster.sh halt DIR    stop it (fast shutdown), keeping DIR
#   pg-test-cluster.sh resume DIR  start a halted cluster again
# The cluster's superuser is "rotulix" with trust authentication on the
# socket, which only the owner of DIR (mode 0700) can reach. Run as root
# (as CI does), the cluster runs as the unprivileged "postgres" user of the
# Debian package, since PostgreSQL refuses to run as root. Tests reach it
# as postgresql://rotulix@<DIR, percent-encoded>/<database>.
set -euo pipefail

action=${1:-}
dir=${2:-}
if [ -z "$action" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop|halt|resume DIR" >&2
  exit 2
fi
case "$dir" in
  /*) ;;
  *) echo "pg-test-cluster: DIR must be an absolute path" >&2; exit 2 ;;
esac

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "pg-test-cluster: PostgreSQL is not installed (run scripts/install-deps.sh)" >&2
  exit 1
fi

# The cluster's user may not enter the folder the tests run from.
cd /

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  if ! id postgres >/dev/null 2>&1; then
    echo "pg-test-cluster: running as root needs the postgres user of the postgresql package" >&2
    exit 1
  fi
  as_owner=(runuser -u postgres --)
fi

stop() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

serve() {
  # Throwaway data: no fsync; only the socket in DIR, no TCP port.
  if ! "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses= -k $dir -c fsync=off -c synchronous_commit=off \
          -c full_page_writes=off -c max_connections=300" start >/dev/null; then
    echo "pg-test-cluster: PostgreSQL did not start:" >&2
    tail -n 20 "$dir/server.log" >&2
    exit 1
  fi
}

case "$action" in
  start)
    stop
    mkdir -m 700 "$dir"
    if [ ${#as_owner[@]} -gt 0 ]; then chown postgres: "$dir"; fi
    if ! "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -U rotulix --auth=trust \
        --encoding=UTF8 --locale=C >"$dir/initdb.log" 2>&1; then
      echo "pg-test-cluster: initdb failed:" >&2
      tail -n 20 "$dir/initdb.log" >&2
      exit 1
    fi
    serve
    echo "pg-test-cluster: PostgreSQL running on $dir"
    ;;
  halt)
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
  resume)
    serve
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start|stop|halt|resume DIR" >&2
    exit 2
    ;;
esac
