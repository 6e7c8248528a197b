#!/usr/bin/env bash
# Installs or upgrades the weighing module's database objects in a database, in place: the ERP's
# schemas and tables the module uses (made only where missing), the module's versioned changes
# (db/migracoes/NNN_*.sql, each applied once, its version kept in valmo.balanca_migracao), then
# its routines, the weighings' notice to the other stations, the database's own rules, grants,
# database rights and login roles (all repeatable). Every row is kept, no schema is dropped, and
# a second run changes nothing. With --demo, the demo data too.
#
#   scripts/db-load.sh [--demo] --settings FILE DATABASE
#   balanca-db-load --settings FILE DATABASE     (installed by the package)
#
# The demo data goes only into a new database (no company, no weighing), or into a demo database
# (one the demo data was loaded into before, valmo.demo_carga), which it replaces: the demo owns it.
# libpq finds the server and the superuser through the PG* environment (scripts/pg.sh env).
# FILE is a shell settings file with BALANCA_OPERATOR_USER/_PASSWORD, BALANCA_SUPERVISOR_USER/
# _PASSWORD and BALANCA_ADMIN_USER/_PASSWORD (the demo command writes one).
set -euo pipefail
# the SQL files are in db/ beside this script's folder, in the source tree and as installed
# (share/balanca/scripts/db-load.sh, reached through the bin/balanca-db-load link)
here=$(cd "$(dirname "$(readlink -f "$0")")" && pwd)
root=$(dirname "$here")

# the schemas of the demo data set: a demo database's are replaced when the demo data is loaded again
SCHEMAS=(valmo valmo_pec valmo_ven valmo_fro valmo_fis valmo_mat valmo_rh valmo_pcp
         pkg_valmo pkg_pesagem pkg_erro pkg_inconsistencia_contabil pkg_parametro_balanca_item)

demo=0 settings="" db=""
while [ $# -gt 0 ]; do
  case $1 in
    --demo) demo=1 ;;
    --replace)
      echo "db-load: --replace is gone: the loader upgrades a database in place and keeps its rows" >&2
      exit 2 ;;
    --settings) settings=$2; shift ;;
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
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

# What is there now: the weighings, whether it is a demo database, the versions applied.
weighings=0 companies=0
if [ "$(psql_db -tA -c "select to_regclass('valmo_pec.pesagem') is not null")" = t ]; then
  weighings=$(psql_db -tA -c "select count(*) from valmo_pec.pesagem")
fi
if [ "$(psql_db -tA -c "select to_regclass('valmo_fis.empresa') is not null")" = t ]; then
  companies=$(psql_db -tA -c "select count(*) from valmo_fis.empresa")
fi
demo_db=$(psql_db -tA -c "select to_regclass('valmo.demo_carga') is not null")
applied=""
if [ "$(psql_db -tA -c "select to_regclass('valmo.balanca_migracao') is not null")" = t ]; then
  applied=" $(psql_db -tA -c "select string_agg(versao::text, ' ' order by versao) from valmo.balanca_migracao") "
fi

drop=()
if [ "$demo" = 1 ]; then
  if [ "$demo_db" = t ]; then
    # the demo's own database: its schemas are made anew with the demo data (one transaction: the
    # weighings counted are the ones dropped, and a failed load leaves it as it was)
    echo "db-load: $where is a demo database with $weighings weighing(s); loading the demo data again"
    guard="do \$\$ begin
  lock table valmo_pec.pesagem in access exclusive mode;
  if (select count(*) from valmo_pec.pesagem) > $weighings then
    raise exception 'db-load: weighings were added to % meanwhile; nothing was changed', current_database();
  end if;
end \$\$;"
    drop=(-c "$guard" -c "drop schema if exists $(printf '%s, ' "${SCHEMAS[@]}" | sed 's/, $//') cascade;")
    applied=""
  elif [ "$weighings" -gt 0 ] || [ "$companies" -gt 0 ]; then
    # the demo data set empties the ERP tables it fills: never on a database with data of its own
    {
      echo "db-load: $where holds $weighings weighing(s) and $companies company(ies) and is not a demo database."
      echo "db-load: the demo data goes only into a new database or a demo database; nothing was changed."
    } >&2
    exit 1
  fi
fi

# The versioned changes not applied yet, in order, each followed by its version row. Two loaders at
# once: the second waits for the first (the lock below) and then fails on the version row already
# written, changing nothing.
migrations=() pending=""
for f in "$root"/db/migracoes/[0-9][0-9][0-9]_*.sql; do
  [ -e "$f" ] || continue
  name=$(basename "$f" .sql)
  [[ $name =~ ^[0-9]{3}_[a-z0-9_]+$ ]] || { echo "db-load: $f: a migration is named NNN_words.sql (lower case)" >&2; exit 2; }
  version=$((10#${name%%_*}))
  case "$applied" in *" $version "*) continue ;; esac
  migrations+=(-f "$f" -c "insert into valmo.balanca_migracao (versao, nome) values ($version, '$name')")
  pending="$pending $name"
done
if [ -n "$pending" ]; then
  echo "db-load: $where: installing the module's objects, with the changes$pending"
else
  echo "db-load: $where: the module's versioned changes are all applied; refreshing its routines, rules and grants"
fi

psql_db -1 -c "set client_min_messages = warning" -c "select pg_advisory_xact_lock(hashtext('balanca db-load'))" \
    "${drop[@]}" -f "$root/db/schema.sql" "${migrations[@]}" \
    -f "$root/db/routines.sql" -f "$root/db/notify.sql" -f "$root/db/regras.sql" -f "$root/db/grants.sql" > /dev/null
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
