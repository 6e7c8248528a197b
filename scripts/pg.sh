#!/usr/bin/env bash
# The demo's private PostgreSQL cluster (or any cluster folder given with --dir).
#
#   scripts/pg.sh init|start|stop|status|psql|env [--dir DIR] [psql arguments]
#
#   init    create the cluster (random superuser password kept in DIR/pgpass)
#   start   start it on 127.0.0.1 (port in DIR/port), socket in DIR/sock
#   stop    stop it
#   status  tell whether it runs
#   psql    open a psql shell as the superuser (database "balanca" unless -d is given)
#   env     print the export lines that point libpq at the cluster (eval "$(scripts/pg.sh env)")
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/common.sh"
. "$here/lib/pg.sh"

cmd=${1:-}; [ $# -gt 0 ] && shift
dir=$(demo_state_dir)/pg
if [ "${1:-}" = "--dir" ]; then dir=$2; shift 2; fi

case $cmd in
  init)
    if [ -d "$dir/data" ]; then echo "cluster already exists in $dir"; exit 0; fi
    mkdir -p "$(dirname "$dir")"
    [ "$(id -u)" -eq 0 ] && chmod 755 "$(dirname "$dir")"
    pg_init "$dir" && echo "cluster created in $dir (port $(cat "$dir/port"))" ;;
  start) pg_start "$dir" && echo "cluster running on 127.0.0.1:$(cat "$dir/port")" ;;
  stop) pg_stop "$dir" && echo "cluster stopped" ;;
  status) pg_status "$dir" ;;
  psql) pg_env "$dir" balanca; exec psql "$@" ;;
  env)
    pg_env "$dir" balanca
    printf 'export PGHOST=%s PGPORT=%s PGUSER=%s PGPASSFILE=%s PGDATABASE=%s\n' \
      "$PGHOST" "$PGPORT" "$PGUSER" "$PGPASSFILE" "$PGDATABASE" ;;
  *) sed -n '2,13p' "$0"; exit 2 ;;
esac
