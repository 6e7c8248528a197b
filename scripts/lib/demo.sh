# The demo's data set in its database (sourced after common.sh by scripts/demo.sh).
#
# The demo data counts its dates back from the day it is loaded (pending weighings of today, an
# open weighing of 14 days that still blocks its truck, one of 16 days that no longer does, the
# register's default range of the last 7 days). db/demo/demo.sql notes that day in
# valmo.demo_carga; on any later day the data no longer shows those cases and is loaded again.

# demo_data_state DATABASE: prints "none" (the module is not loaded), "current" (demo data of
# today), or "stale DD/MM/YYYY" (loaded on that earlier day; "stale ?" when the day is unknown).
demo_data_state() {
  local db=$1
  local q=(psql -X -tAq -v ON_ERROR_STOP=1 -d "$db")
  if [ -z "$("${q[@]}" -c "select to_regnamespace('valmo_pec')")" ]; then
    echo none
  elif [ -z "$("${q[@]}" -c "select to_regclass('valmo.demo_carga')")" ]; then
    echo "stale ?"
  else
    "${q[@]}" -c "select case when max(dia) >= current_date then 'current'
                              else 'stale ' || coalesce(to_char(max(dia), 'DD/MM/YYYY'), '?') end
                    from valmo.demo_carga"
  fi
}

# demo_prepare_data DATABASE SETTINGS [RELOAD]: loads the demo data when the database has none,
# when it was loaded on an earlier day, or when RELOAD is 1; otherwise keeps it as it is (with
# whatever was done in the demo today, its module objects upgraded in place). Loading again
# replaces the demo database's schemas (the loader does that only to a database the demo data was
# loaded into).
demo_prepare_data() {
  local db=$1 settings=$2 reload=${3:-0} state
  state=$(demo_data_state "$db")
  if [ "$reload" = 1 ]; then
    echo "demo: loading the demo data again (changes made in the demo are discarded)"
  elif [ "$state" = none ]; then
    echo "demo: loading the demo data"
  elif [ "${state%% *}" = stale ]; then
    echo "demo: the demo data was loaded on ${state#stale }; loading it again so that its dates start today"
    echo "      (changes made in the demo are discarded)"
  else
    # today's data stays; the module's objects are brought up to this version in place
    "$ROOT/scripts/db-load.sh" --settings "$settings" "$db"
    return 0
  fi
  "$ROOT/scripts/db-load.sh" --demo --settings "$settings" "$db"
}

# demo_lock STATE: holds the demo's lock of the state folder on file descriptor 9 for the rest of
# the calling shell's life. A demo already running there keeps it: this one then says so in one
# line and fails, before it touches that demo's cluster, simulators, logs or serial links.
# Programs that outlive their command (the server, the simulators, the host) must be started
# with 9>&- so that they do not keep the lock after the demo ends.
demo_lock() {
  local state=$1 lock=$1/demo.lock holder
  exec 9>>"$lock"
  if ! flock -n 9; then
    holder=$(cat "$lock" 2>/dev/null || true)
    echo "demo: another demo is already running with the state folder $state${holder:+ (process $holder)}; close its window first, or give this one its own folder with BALANCA_STATE_DIR" >&2
    return 1
  fi
  echo "$$" > "$lock"
}
