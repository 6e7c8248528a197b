#!/usr/bin/env bash
# The demo: installs what is missing, builds, brings up the demo's PostgreSQL cluster (loading
# the demo data the first time, and again on any later day, since its dates count back from the
# day of loading) and opens the weighing register as the demo operator.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/common.sh"
. "$here/lib/pg.sh"
. "$here/lib/demo.sh"

usage() {
  cat <<USAGE
usage: scripts/demo.sh [--reload] [--help] [balanca-host options]

Installs what is missing, builds the demo's programs, starts the demo's PostgreSQL cluster with
its demo data and a simulated scale, and opens the weighing register as the demo operator.

  --reload        load the demo data again (changes made in the demo are discarded)
  -h, --help      show this text and do nothing else
  --non-modal     (balanca-host) open the register non-modally
  --language N    (balanca-host) 1 Portuguese, 2 Spanish, 3 English

State folder: $(demo_state_dir) (BALANCA_STATE_DIR chooses another)
Stop the cluster with: scripts/pg.sh stop
USAGE
}

reload=0 host_args=()
while [ $# -gt 0 ]; do
  case $1 in
    -h|--help) usage; exit 0 ;;
    --reload) reload=1 ;;
    *) host_args+=("$1") ;;
  esac
  shift
done

state=$(demo_state_dir)
mkdir -p "$state"
[ "$(id -u)" -eq 0 ] && chmod 755 "$state"
demo_lock "$state"

"$here/deps.sh" 9>&-
build_project balanca-host balanca balanca-scale sendmail
settings=$state/demo.conf

# The demo's logins: random passwords, made once and kept in the demo settings file.
if [ ! -f "$settings" ]; then
  ( umask 077
    {
      echo "# Demo logins of the weighing module (made by scripts/demo.sh)."
      echo "BALANCA_OPERATOR_USER=operador"
      echo "BALANCA_OPERATOR_PASSWORD=$(pg_random_secret)"
      echo "BALANCA_SUPERVISOR_USER=supervisor"
      echo "BALANCA_SUPERVISOR_PASSWORD=$(pg_random_secret)"
      echo "BALANCA_ADMIN_USER=tecnico"
      echo "BALANCA_ADMIN_PASSWORD=$(pg_random_secret)"
      echo "BALANCA_STATION=$(uname -n | cut -c1-15 | tr a-z A-Z)"
      echo "BALANCA_SCALE_TCP_PORT=$(pg_free_port)"
      echo "BALANCA_SCALE_SERIAL=COM3"
      echo "BALANCA_SMTP_PORT=$(pg_free_port)"
    } > "$settings" )
fi
# settings files of earlier demos: the mail sink's port
grep -q '^BALANCA_SMTP_PORT=' "$settings" || echo "BALANCA_SMTP_PORT=$(pg_free_port)" >> "$settings"
set -a; . "$settings"; set +a

# the simulator's port, checked now rather than found in its log later
if pg_port_taken "$BALANCA_SCALE_TCP_PORT"; then
  echo "demo: the scale simulator's TCP port $BALANCA_SCALE_TCP_PORT on 127.0.0.1 is taken by another program; it is set by BALANCA_SCALE_TCP_PORT in $settings; put a free port there" >&2
  exit 1
fi
if pg_port_taken "$BALANCA_SMTP_PORT"; then
  echo "demo: the mail sink's port $BALANCA_SMTP_PORT on 127.0.0.1 is taken by another program; it is set by BALANCA_SMTP_PORT in $settings; put a free port there" >&2
  exit 1
fi

pg=$state/pg
[ -d "$pg/data" ] || pg_init "$pg"
pg_start "$pg" 9>&-
pg_env "$pg"
pg_add_login "$pg" "$BALANCA_OPERATOR_USER" "$BALANCA_OPERATOR_PASSWORD"
pg_add_login "$pg" "$BALANCA_SUPERVISOR_USER" "$BALANCA_SUPERVISOR_PASSWORD"
pg_add_login "$pg" "$BALANCA_ADMIN_USER" "$BALANCA_ADMIN_PASSWORD"

if ! psql -X -tAq -d postgres -c "select 1 from pg_database where datname = 'balanca'" | grep -q 1; then
  createdb balanca
fi
demo_prepare_data balanca "$settings" "$reload"
# the demo companies send their mail to the demo's sink, wherever its port is today
psql -X -q -v ON_ERROR_STOP=1 -d balanca -v porta="$BALANCA_SMTP_PORT" <<'SQL'
update valmo_fis.empresa set porta = :'porta' where smtp = '127.0.0.1' and porta is distinct from :'porta';
SQL

echo
echo "Demo database ready: database balanca on 127.0.0.1:$PGPORT"
echo "Demo settings file: $settings"
sed -e 's/^/    /' "$settings"
echo
echo "Connect as the operator:"
echo "    PGPASSFILE=$PGPASSFILE psql -h 127.0.0.1 -p $PGPORT -U $BALANCA_OPERATOR_USER balanca"
echo "Counts:"
psql -X -d balanca -c "select (select count(*) from valmo_pec.pesagem) as pesagens,
                              (select count(*) from valmo_fro.equipamento) as veiculos,
                              (select count(*) from valmo_ven.romaneio) as romaneios"
echo "Stop the cluster with: scripts/pg.sh stop"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo
  echo "No display: the register window needs one. To look at it without a screen:"
  echo "    xvfb-run -a scripts/demo.sh"
  exit 0
fi

# the simulated scale indicator of the demo station: TCP (the default item) and a serial pty
# at COM3 of the demo's serial device folder (the serial item)
serial_dir=$(demo_serial_dir)
mkdir -p "$serial_dir"
export BALANCA_SERIAL_DIR=$serial_dir
scale_tool=$BUILD_DIR/apps/balanca-scale/balanca-scale
"$scale_tool" simulate --tcp "$BALANCA_SCALE_TCP_PORT" --format generic --duration 0 > "$state/simulate-tcp.log" 2>&1 9>&- &
sim_tcp=$!
"$scale_tool" simulate --serial "$serial_dir/$BALANCA_SCALE_SERIAL" --format generic --duration 0 > "$state/simulate-serial.log" 2>&1 9>&- &
sim_serial=$!
# the mail sink: what the divergence release sends lands in $state/mail as .eml files
mkdir -p "$state/mail"
/usr/bin/python3 "$ROOT/scripts/lib/smtp_sink.py" --dir "$state/mail" --port "$BALANCA_SMTP_PORT" > "$state/smtp-sink.log" 2>&1 9>&- &
sink=$!
trap 'kill "$sim_tcp" "$sim_serial" "$sink" 2>/dev/null || true' EXIT
echo "demo: scale simulator on 127.0.0.1:$BALANCA_SCALE_TCP_PORT and $serial_dir/$BALANCA_SCALE_SERIAL"
echo "demo: mail sink on 127.0.0.1:$BALANCA_SMTP_PORT, messages in $state/mail"

# a workstation of a Brazilian plant: decimal comma, day/month/year (unless this one has its own)
case "${LC_ALL:-${LC_NUMERIC:-${LANG:-C}}}" in
  C|C.*|POSIX|"") export LANG=pt_BR.UTF-8 ;;
esac

# the ERP host, logged in as the demo operator, at this workstation
echo "demo: opening the weighing register as $BALANCA_OPERATOR_USER"
export PGUSER=$BALANCA_OPERATOR_USER PGDATABASE=balanca
export ClientName=$BALANCA_STATION
"$BUILD_DIR/apps/balanca-host/balanca-host" --company 1 --language "${BALANCA_LANGUAGE:-1}" ${host_args[@]+"${host_args[@]}"} 9>&-
