#!/usr/bin/env bash
# Loads the ERP database objects into a database: schema, routines, the weighings' notice to the
# other stations, grants, database rights, login roles and, with --demo, the demo data. The
# module's schemas are dropped first and made anew, with everything in them.
#
#   scripts/db-load.sh [--demo] [--replace] --settings FILE DATABASE
#   balanca-db-load [--replace] --settings FILE DATABASE     (installed by the package)
#
# A database whose weighing table (valmo_pec.pesagem) holds rows is refused unless --replace is
# given; the script says which schemas it drops before it does.
# libpq finds the server and the superuser through the PG* environment (scripts/pg.sh env).
# FILE is a shell settings file with BALANCA_OPERATOR_USER/_PASSWORD, BALANCA_SUPERVISOR_USER/
# _PASSWORD and BALANCA_ADMIN_USER/_PASSWORD (the demo command writes one).
set -euo pipefail
# the SQL files are in db/ beside this script's folder, in the source tree and as installed
# (share/balanca/scripts/db-load.sh, reached through the bin/balanca-db-load link)
here=$(cd "$(dirname "$(readlink -f "$0")")" && pwd)
root=$(dirname "$here")

# the module's schemas (db/schema.sql creates them): every other schema of the database is left alone
SCHEMAS=(valmo valmo_pec valmo_ven valmo_fro valmo_fis valmo_mat valmo_rh valmo_pcp
         pkg_valmo pkg_pesagem pkg_erro pkg_inconsistencia_contabil pkg_parametro_balanca_item)

demo=0 replace=0 settings="" db=""
while [ $# -gt 0 ]; do
  case $1 in
    --demo) demo=1 ;;
    --replace) replace=1 ;;
    --settings) settings=$2; shift ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    -*) echo "db-load: unknown option $1" >&2; exit 2 ;;
    *) db=$1 ;;
  esac
  shift
done
[ -n "$db" ] || { echo "db-load: which database?" >&2; exit 2; }
[ -n "$settings" ] || { echo "db-load: --settings FILE is required" >&2; exit 2; }
[ -f "$root/db/schema.sql" ] || { echo "db-load: the database scripts are not in $root/db" >&2; exit 2; }
if [ "$demo" = 1 ] && [ ! -f "$root/db/demo/demo.sql" ]; then
  echo "db-load: the demo data set is not installed here (it comes with the source tree, for scripts/demo.sh)" >&2
  exit 2
fi

set -a
# shellcheck disable=SC1090
. "$settings"
set +a

psql_db() { psql -X -q -v ON_ERROR_STOP=1 -d "$db" "$@"; }

# the server as the session sees it (whatever PG* variable, service or default libpq took)
where="database $db on $(psql_db -tA -c "select coalesce(host(inet_server_addr()), 'the local socket') || ':' || current_setting('port')")"
list=$(IFS=,; echo "${SCHEMAS[*]}")

# What is there now: the module's schemas present, and the weighings they hold.
present=$(psql_db -tA -v list="$list" <<'SQL'
select coalesce(string_agg(nspname, ' ' order by array_position(string_to_array(:'list', ','), nspname::text)), '')
  from pg_namespace where nspname = any (string_to_array(:'list', ','));
SQL
)
weighings=0
if [ -n "$(psql_db -tA -c "select to_regclass('valmo_pec.pesagem')")" ]; then
  weighings=$(psql_db -tA -c "select count(*) from valmo_pec.pesagem")
fi

if [ "$weighings" -gt 0 ] && [ "$replace" != 1 ]; then
  {
    echo "db-load: $where holds $weighings weighing(s) in valmo_pec.pesagem."
    echo "db-load: loading would drop the schemas $present with all their data; nothing was changed."
    echo "db-load: run again with --replace to drop them."
  } >&2
  exit 1
fi
if [ -n "$present" ]; then
  echo "db-load: dropping the schemas $present of $where, with $weighings weighing(s)"
fi

# One transaction: the weighings counted above are the ones dropped (the weighing table is locked
# first), and a failed load leaves the database as it was.
guard="do \$\$ begin
  if to_regclass('valmo_pec.pesagem') is not null then
    lock table valmo_pec.pesagem in access exclusive mode;
    if (select count(*) from valmo_pec.pesagem) > $weighings then
      raise exception 'db-load: weighings were added to % meanwhile; nothing was changed', current_database();
    end if;
  end if;
end \$\$;"
drop="drop schema if exists $(printf '%s, ' "${SCHEMAS[@]}" | sed 's/, $//') cascade;"
psql_db -1 -c "set client_min_messages = warning" -c "$guard" -c "$drop" \
    -f "$root/db/schema.sql" -f "$root/db/routines.sql" -f "$root/db/notify.sql" -f "$root/db/regras.sql" \
    -f "$root/db/grants.sql"
psql_db -f "$root/db/database.sql"
psql_db -1 -f "$root/db/logins.sql"
if [ "$demo" = 1 ]; then
  logo1=$(base64 -w0 "$root/db/demo/logo1.png")
  logo2=$(base64 -w0 "$root/db/demo/logo2.png")
  psql_db -1 -v logo1="$logo1" -v logo2="$logo2" \
      -v operador="$BALANCA_OPERATOR_USER" -v supervisor="$BALANCA_SUPERVISOR_USER" \
      -v tecnico="$BALANCA_ADMIN_USER" -v estacao="${BALANCA_STATION:-$(uname -n | cut -c1-15 | tr a-z A-Z)}" \
      -v porta_tcp="${BALANCA_SCALE_TCP_PORT:-4001}" -v porta_serial="${BALANCA_SCALE_SERIAL:-COM3}" \
      -v porta_smtp="${BALANCA_SMTP_PORT:-2525}" \
      -f "$root/db/demo/demo.sql" -f "$root/db/demo/capturas.sql" -f "$root/db/demo/contabilizacao.sql"
fi
