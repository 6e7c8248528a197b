# Private PostgreSQL clusters for the demo and the tests (sourced by the scripts).
#
# A cluster lives in one folder: data/ (the cluster), sock/ (its socket), server.log, port
# (its TCP port) and pgpass (the superuser's password, for libpq's PGPASSFILE). TCP on
# 127.0.0.1 uses scram-sha-256; local socket connections use peer authentication.
# As root, the server programs run as the "postgres" user; as anyone else, directly.

PGBIN=${PGBIN:-$(pg_config --bindir 2>/dev/null || echo /usr/lib/postgresql/15/bin)}
[ -x "$PGBIN/initdb" ] || PGBIN=/usr/lib/postgresql/15/bin

pg_owner() {
  if [ "$(id -u)" -eq 0 ]; then echo postgres; else id -un; fi
}

# Runs a server program as the cluster's owner.
pg_run() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# pg_port_taken PORT: true when something already listens on 127.0.0.1:PORT.
pg_port_taken() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

pg_free_port() {
  local p
  for _ in $(seq 1 200); do
    p=$(( 20000 + RANDOM % 40000 ))
    if ! pg_port_taken "$p"; then echo "$p"; return 0; fi
  done
  echo "no free TCP port found" >&2
  return 1
}

pg_random_secret() {
  head -c 18 /dev/urandom | base64 | tr -d '/+=' | head -c 24
}

# pg_init DIR [PORT]: creates the cluster (superuser "postgres" with a random password).
pg_init() {
  local dir=$1 port=${2:-} owner pw
  owner=$(pg_owner)
  [ -n "$port" ] || port=$(pg_free_port)
  mkdir -p "$dir/sock"
  if [ "$(id -u)" -eq 0 ]; then chown "$owner" "$dir" "$dir/sock"; fi
  chmod 700 "$dir/sock"
  if [ "$(id -u)" -eq 0 ]; then chmod 711 "$dir"; fi
  pw=$(pg_random_secret)
  rm -f "$dir/superuser.pw"
  ( umask 077; printf '%s\n' "$pw" > "$dir/superuser.pw" )
  if [ "$(id -u)" -eq 0 ]; then chown "$owner" "$dir/superuser.pw"; fi
  pg_run "$PGBIN/initdb" -D "$dir/data" -U postgres --pwfile="$dir/superuser.pw" -E UTF8 \
      --locale=C.UTF-8 --auth-local=peer --auth-host=scram-sha-256 -N >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; return 1; }
  rm -f "$dir/superuser.pw"
  echo "$port" > "$dir/port"
  rm -f "$dir/pgpass"
  ( umask 077; printf '127.0.0.1:%s:*:postgres:%s\n' "$port" "$pw" > "$dir/pgpass" )
}

# pg_add_login DIR USER PASSWORD: lets libpq find USER's password through the cluster's pgpass.
# The new file is private from the moment it exists (mktemp makes it 0600 whatever the umask) and
# then takes the old one's place.
pg_add_login() {
  local dir=$1 user=$2 pw=$3 port new
  port=$(cat "$dir/port")
  new=$(umask 077; mktemp "$dir/pgpass.XXXXXX")
  { grep -v "^127\.0\.0\.1:$port:\*:$user:" "$dir/pgpass" || true
    printf '127.0.0.1:%s:*:%s:%s\n' "$port" "$user" "$pw"
  } > "$new"
  mv "$new" "$dir/pgpass"
}

# pg_test_logins DIR SETTINGS: the operator, supervisor and technician logins of a throwaway
# cluster, with random passwords written to the private SETTINGS file (BALANCA_<ROLE>_USER and
# _PASSWORD lines, as db-load.sh reads them) and to the cluster's pgpass.
pg_test_logins() {
  local dir=$1 settings=$2 who var user pw
  ( umask 077; : > "$settings" )
  for who in OPERATOR:operador SUPERVISOR:supervisor ADMIN:tecnico; do
    var=${who%%:*} user=${who#*:} pw=$(pg_random_secret)
    printf 'BALANCA_%s_USER=%s\nBALANCA_%s_PASSWORD=%s\n' "$var" "$user" "$var" "$pw" >> "$settings"
    pg_add_login "$dir" "$user" "$pw"
  done
}

# pg_set_port DIR PORT: moves the cluster (stopped) to another port; its pgpass follows.
pg_set_port() {
  local dir=$1 port=$2 old new
  old=$(cat "$dir/port")
  new=$(umask 077; mktemp "$dir/pgpass.XXXXXX")
  sed -e "s/^127\.0\.0\.1:$old:/127.0.0.1:$port:/" "$dir/pgpass" > "$new"
  mv "$new" "$dir/pgpass"
  echo "$port" > "$dir/port"
}

# pg_start DIR [extra server options]. A port that another program holds is told in one line
# (which port, the file that keeps it, how to choose another) instead of the server's log.
pg_start() {
  local dir=$1; shift
  local port; port=$(cat "$dir/port")
  if pg_run "$PGBIN/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then return 0; fi
  if pg_port_taken "$port"; then
    local how="scripts/pg.sh port NEW_PORT"
    [ "$dir" = "$(demo_state_dir)/pg" ] || how="scripts/pg.sh port --dir $dir NEW_PORT"
    echo "PostgreSQL port $port on 127.0.0.1 is taken by another program; this cluster's port is kept in $dir/port; choose another with: $how" >&2
    return 1
  fi
  touch "$dir/server.log"
  if [ "$(id -u)" -eq 0 ]; then chown "$(pg_owner)" "$dir/server.log"; fi
  pg_run "$PGBIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-p $port -k $dir/sock -c listen_addresses=127.0.0.1 -c lc_messages=C $*" start >/dev/null \
    || { tail -n 30 "$dir/server.log" >&2; return 1; }
}

pg_stop() {
  local dir=$1
  [ -d "$dir/data" ] || return 0
  pg_run "$PGBIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
}

pg_status() {
  pg_run "$PGBIN/pg_ctl" -D "$1/data" status
}

# pg_env DIR [DATABASE]: points libpq (psql, the programs, the tests) at the cluster as superuser.
pg_env() {
  export PGHOST=127.0.0.1
  PGPORT=$(cat "$1/port"); export PGPORT
  export PGUSER=postgres
  export PGPASSFILE="$1/pgpass"
  export PGDATABASE=${2:-postgres}
  export PGCONNECT_TIMEOUT=10
}
