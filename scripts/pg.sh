#!/usr/bin/env bash
# The demo's private PostgreSQL cluster (or any cluster folder given with --dir).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/common.sh"
. "$here/lib/pg.sh"

usage() {
  cat <<USAGE
usage: scripts/pg.sh COMMAND [--dir DIR] [arguments]

  init       create the cluster (random superuser password kept in DIR/pgpass)
  start      start it on 127.0.0.1 (port in DIR/port), socket in DIR/sock
  stop       stop it
  status     tell whether it runs
  port N     move the (stopped) cluster to TCP port N
  psql       open a psql shell as the superuser (database "balanca" unless -d is given)
  env        print the export lines that point libpq and the scale tools at the demo
             (eval "\$(scripts/pg.sh env)")

DIR is the demo's cluster unless given: $(demo_state_dir)/pg
USAGE
}

cmd=${1:-}; [ $# -gt 0 ] && shift
dir=$(demo_state_dir)/pg own_dir=0
if [ "${1:-}" = "--dir" ]; then
  [ $# -ge 2 ] || { echo "pg.sh: --dir needs a folder" >&2; usage >&2; exit 2; }
  dir=$2 own_dir=1; shift 2
fi

case $cmd in
  psql|env|port)
    [ -f "$dir/port" ] || { echo "no cluster in $dir (scripts/demo.sh or scripts/pg.sh init makes it)" >&2; exit 1; } ;;
esac
case $cmd in
  init)
    if [ -d "$dir/data" ]; then echo "cluster already exists in $dir"; exit 0; fi
    mkdir -p "$(dirname "$dir")"
    [ "$(id -u)" -eq 0 ] && chmod 755 "$(dirname "$dir")"
    pg_init "$dir" && echo "cluster created in $dir (port $(cat "$dir/port"))" ;;
  start) pg_start "$dir" && echo "cluster running on 127.0.0.1:$(cat "$dir/port")" ;;
  stop)
    if [ -d "$dir/data" ] && pg_run "$PGBIN/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
      pg_stop "$dir" && echo "cluster stopped"
    else
      echo "no cluster was running in $dir"
    fi ;;
  status) pg_status "$dir" ;;
  port)
    case ${1:-} in
      ''|*[!0-9]*) echo "pg.sh: port needs a port number" >&2; usage >&2; exit 2 ;;
    esac
    if pg_run "$PGBIN/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
      echo "the cluster in $dir is running: stop it first (scripts/pg.sh stop)" >&2; exit 1
    fi
    pg_set_port "$dir" "$1" && echo "cluster in $dir moved to port $1" ;;
  psql) pg_env "$dir" balanca; exec psql "$@" ;;
  env)
    pg_env "$dir" balanca
    printf 'export PGHOST=%q PGPORT=%q PGUSER=%q PGPASSFILE=%q PGDATABASE=%q\n' \
      "$PGHOST" "$PGPORT" "$PGUSER" "$PGPASSFILE" "$PGDATABASE"
    # the demo's serial device folder, where the scale link finds the simulator's COM3
    [ "$own_dir" = 1 ] || printf 'export BALANCA_SERIAL_DIR=%q\n' "$(demo_serial_dir)" ;;
  -h|--help|help) usage ;;
  '') echo "pg.sh: a command is needed" >&2; usage >&2; exit 2 ;;
  *) echo "pg.sh: unknown command '$cmd'" >&2; usage >&2; exit 2 ;;
esac
