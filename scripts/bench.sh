#!/usr/bin/env bash
# Builds the optimised native target (in build/release, a tree of its own)
# and the Windows executable, and prints every performance figure: the
# machine, the file-handling benchmarks, the flushes of many files natively
# and under Wine, and whole duplications natively and under Wine (a typical
# project, 2,000 files of 200 MB, a project file of one 5 MB line of
# references against the same references one a line, and natively 10,000
# small files and a 50 MB project file), each against the same work by
# hand. The normal test command does not run this.
set -euo pipefail
HWSDUP_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$HWSDUP_ROOT"
runs=${HWSDUP_BENCH_RUNS:-5}

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
cmake --build --preset release --target hwsdup_flush_bench >/dev/null
cmake --preset windows-exe >/dev/null
cmake --build --preset windows-exe --target hwsdup hwsdup_flush_bench >/dev/null

echo "== machine"
echo "nproc: $(nproc); $(grep -m1 'model name' /proc/cpuinfo | sed 's/\s*:\s*/: /');" \
     "memory: $(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)"
echo
echo "== file handling (Google Benchmark, medians of 9, repetitions interleaved)"
python3 bench/report.py build/release/hwsdup_bench 9
echo
echo "== flushes of many files, natively: one after another against flushFiles (medians of 9)"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/hwsdup-flush.XXXXXX")
build/release/hwsdup_flush_bench "$scratch" 9
echo
echo "== whole run, native"
for case in typical big many project reference-line reference-lines; do
  python3 bench/whole_run.py build/release/hwsdup --case "$case" --runs "$runs"
done
# The 10,000 files again with the tool's flushes returning at once.
python3 bench/whole_run.py build/release/hwsdup --case many --runs "$runs" --no-flush
echo
echo "== whole run, under Wine"
source scripts/wine-env.sh build/windows-exe
trap 'wine_prefix_down; rm -rf "$scratch"' EXIT
echo "flushes of many files under Wine (hwsdup_flush_bench.exe, medians of 3):"
"$WINE" build/windows-exe/hwsdup_flush_bench.exe \
  "Z:$(echo "$scratch" | tr / '\\')" 3
for case in typical big reference-line reference-lines; do
  python3 bench/whole_run.py build/windows-exe/hwsdup.exe --wine --case "$case" --runs "$runs"
done
