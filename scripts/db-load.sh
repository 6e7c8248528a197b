#!/usr/bin/env bash
# Loads the ERP database objects into a database: schema, routines, grants, database rights,
# login roles and, with --demo, the demo data. Re-runnable: the schemas are created anew.
#
#   scripts/db-load.sh [--demo] --settings FILE DATABASE
#
# libpq finds the server and the superuser through the PG* environment (scripts/pg.sh env).
# FILE is a shell settings file with BALANCA_OPERATOR_USER/_PASSWORD, BALANCA_SUPERVISOR_USER/
# _PASSWORD and BALANCA_ADMIN_USER/_PASSWORD (the demo command writes one).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

demo=0 settings="" db=""
while [ $# -gt 0 ]; do
  case $1 in
    --demo) demo=1 ;;
    --settings) settings=$2; shift ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    -*) echo "db-load: unknown option $1" >&2; exit 2 ;;
    *) db=$1 ;;
  esac
  shift
done
[ -n "$db" ] || { echo "db-load: which database?" >&2; exit 2; }
[ -n "$settings" ] || { echo "db-load: --settings FILE is required" >&2; exit 2; }

set -a
# shellcheck disable=SC1090
. "$settings"
set +a

psql_db() { psql -X -q -v ON_ERROR_STOP=1 -d "$db" "$@"; }

psql_db -1 -f "$root/db/schema.sql" -f "$root/db/routines.sql" -f "$root/db/grants.sql"
psql_db -f "$root/db/database.sql"
psql_db -1 -f "$root/db/logins.sql"
if [ "$demo" = 1 ]; then
  logo1=$(base64 -w0 "$root/db/demo/logo1.png")
  logo2=$(base64 -w0 "$root/db/demo/logo2.png")
  psql_db -1 -v logo1="$logo1" -v logo2="$logo2" \
      -v operador="$BALANCA_OPERATOR_USER" -v supervisor="$BALANCA_SUPERVISOR_USER" \
      -v tecnico="$BALANCA_ADMIN_USER" -v estacao="${BALANCA_STATION:-$(uname -n | cut -c1-15 | tr a-z A-Z)}" \
      -v porta_tcp="${BALANCA_SCALE_TCP_PORT:-4001}" -v porta_serial="${BALANCA_SCALE_SERIAL:-COM3}" \
      -f "$root/db/demo/demo.sql"
fi
