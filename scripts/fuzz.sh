#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for SECONDS (default 60), all at
# once, starting from the seed corpus in fuzz/corpus. Prints the executions
# of each; fails if any target finds a crash, a leak or undefined behaviour.
set -euo pipefail
HWSDUP_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$HWSDUP_ROOT"
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

work=build/fuzz/runs
rm -rf "$work"
mkdir -p "$work"
pids=()
targets=(text_to_number number_to_text project_line line_rewrite)
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/artifacts"
  build/fuzz/${t}_fuzz -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$work/$t/artifacts/" "$work/$t/corpus" "fuzz/corpus/$t" \
    >"$work/$t/log" 2>&1 &
  pids+=($!)
done
status=0
clean=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'number_of_executed_units: [0-9]*' "$work/$t/log" | grep -o '[0-9]*$' || echo 0)
    echo "fuzz $t: $runs executions in ${seconds} s, clean"
    clean=$((clean + 1))
  else
    echo "fuzz $t: FAILED"
    tail -40 "$work/$t/log"
    status=1
  fi
done
echo "fuzz: $clean passed, $(( ${#targets[@]} - clean )) failed"
exit $status
