#!/usr/bin/env bash
# Runs the benchmarks:
#   bench/run.sh            scale readers (throughput, instructions per frame) and a 3-minute lag run
#   bench/run.sh --quick    the same with fewer frames and a 20-second lag run
#   bench/run.sh registro [--runs N] [--sizes "10000 1000000"] [bench_registro options]
#                           the register's search of one week on databases of each size (below)
#   bench/run.sh gravacao [--runs N] [--sizes 1000000]
#                           the save of a weighing with its record rules against a bare insert,
#                           on a database of that size made the same way
#   bench/run.sh planilhas [--linhas N] [--runs N] [--pasta DIR]
#                           the grid export: 100 000 rows of 12 columns to .xlsx and to .xls,
#                           seconds and peak resident memory of each (one process per run)
# Instructions per frame come from the CPU counter when the kernel offers it, otherwise from
# callgrind (valgrind), which counts only the measured loops.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BALANCA_BUILD_DIR:-$here/../build}

if [ "${1:-}" = "planilhas" ]; then
  shift
  cmake --build "$build" --target bench_planilhas >/dev/null
  LANG=C.UTF-8 "$build/bench/bench_planilhas" "$@"
  exit 0
fi

# The register: builds bench_registro, starts a throwaway PostgreSQL cluster (as scripts/test.sh
# does), loads the ERP schema into one database per size (scripts/db-load.sh), fills each with
# bench/gera_pesagens.sql (same recent weeks, only the history differs), runs bench_registro on
# all of them in one run (medians, p90, ratios to the smallest) and prints the plan of the
# busiest tab on the largest. The cluster and its databases go when the script ends.
if [ "${1:-}" = "registro" ] || [ "${1:-}" = "gravacao" ]; then
  modo=$1
  shift
  sizes="10000 1000000" opts=()
  [ "$modo" = gravacao ] && sizes=1000000
  while [ $# -gt 0 ]; do
    case $1 in
      --sizes) sizes=$2; shift ;;
      *) opts+=("$1") ;;
    esac
    shift
  done
  root=$(dirname "$here")
  export BALANCA_BUILD_DIR=$build
  . "$root/scripts/lib/common.sh"
  . "$root/scripts/lib/pg.sh"
  "$root/scripts/deps.sh"
  build_project "bench_$modo" >/dev/null

  tmp=$(mktemp -d /tmp/balanca-bench.XXXXXX)
  chmod 755 "$tmp"
  cleanup() { pg_stop "$tmp/pg"; rm -rf "$tmp"; }
  trap cleanup EXIT
  trap 'exit 130' INT TERM
  pg_init "$tmp/pg"
  # shared_buffers: the recent weeks fit in it, the history of the large database does not
  pg_start "$tmp/pg" -c fsync=off -c synchronous_commit=off -c full_page_writes=off \
      -c shared_buffers=256MB -c max_wal_size=4GB -c checkpoint_timeout=30min
  pg_env "$tmp/pg"
  settings=$tmp/settings
  pg_test_logins "$tmp/pg" "$settings"

  bases=()
  for n in $sizes; do
    db=registro_$n
    case $n in
      *000000) label=$((n / 1000000))M ;;
      *000) label=$((n / 1000))k ;;
      *) label=$n ;;
    esac
    echo "== database $db: $n weighings"
    createdb "$db"
    "$root/scripts/db-load.sh" --settings "$settings" "$db" >/dev/null
    start=$(date +%s)
    psql -X -q -v ON_ERROR_STOP=1 -v n="$n" -d "$db" -f "$here/gera_pesagens.sql"
    psql -X -q -d "$db" -tA -F ' ' -c "select 'filled in $(( $(date +%s) - start )) s:', count(*), 'weighings from',
        min(data_criacao)::date, 'to', max(data_criacao)::date, '-', pg_size_pretty(pg_database_size(current_database()))
        from valmo_pec.pesagem"
    bases+=(--base "$label=$db")
  done
  export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
  export XDG_RUNTIME_DIR=$tmp/xdg; mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
  if [ "$modo" = gravacao ]; then
    for n in $sizes; do "$build/bench/bench_gravacao" --base "registro_$n" "${opts[@]}"; done
  else
    "$build/bench/bench_registro" "${bases[@]}" --plano "${opts[@]}"
  fi
  exit 0
fi
cmake --build "$build" --target bench_readers bench_lag >/dev/null

frames=200000 seconds=180
if [ "${1:-}" = "--quick" ]; then frames=50000 seconds=20; fi

echo "== readers"
"$build/bench/bench_readers" --frames "$frames"

if command -v valgrind >/dev/null; then
  echo "== instructions per frame (callgrind, measured loops only)"
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  n=20000
  for reader in tbalanca modelo link; do
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$reader.cg" \
      "$build/bench/bench_readers" --frames "$n" --only "$reader" >/dev/null 2>&1
    total=$(callgrind_annotate "$out/$reader.cg" 2>/dev/null | awk '/PROGRAM TOTALS/ && !t { gsub(",", "", $1); t = $1 } END { print t }')
    # the loop runs twice (warm-up and measure)
    awk -v r="$reader" -v t="$total" -v n="$n" 'BEGIN { printf "%-10s %12.0f instructions/frame\n", r, t / (2 * n) }'
  done
else
  echo "(valgrind is not installed: no instruction counts; apt-get install valgrind)"
fi

echo "== displayed weight lag"
"$build/bench/bench_lag" --seconds "$seconds"
