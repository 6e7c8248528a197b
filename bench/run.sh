#!/usr/bin/env bash
# Runs the benchmarks of the scale readers:
#   bench/run.sh            readers (throughput, instructions per frame) and a 3-minute lag run
#   bench/run.sh --quick    the same with fewer frames and a 20-second lag run
# Instructions per frame come from the CPU counter when the kernel offers it, otherwise from
# callgrind (valgrind), which counts only the measured loops.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BALANCA_BUILD_DIR:-$here/../build}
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
