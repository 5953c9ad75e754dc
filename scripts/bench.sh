#!/usr/bin/env bash
# Builds the optimised native target (in build/release, a tree of its own)
# and the Windows executable, and prints every performance figure: the
# machine; the project file rewrite against GNU sed making the same edit;
# whole duplications under Wine and natively, each against the same work by
# hand (a typical project, the same with a session file, /s on a tree of
# 10,000 files, one 5 MB line of references against the same references one
# a line, and natively a 100 MB project file, with the max RSS of each native
# run); the preview (--dry-run) against the run on a 50 MB project file and
# on one line of 80,000 references, with the preview's output size; and the
# flushes of many files. The normal test command does not run this.
set -euo pipefail
HWSDUP_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$HWSDUP_ROOT"
runs=${HWSDUP_BENCH_RUNS:-5}

bash scripts/install-deps.sh
# The max RSS of a native run comes from /usr/bin/time.
if [ ! -x /usr/bin/time ]; then
  $([ "$(id -u)" -eq 0 ] || echo sudo) apt-get install -y -qq --no-install-recommends time >/dev/null
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
cmake --build --preset release --target hwsdup_flush_bench >/dev/null
cmake --preset windows-exe >/dev/null
cmake --build --preset windows-exe --target hwsdup hwsdup_flush_bench >/dev/null
# What starting any program costs under Wine.
x86_64-w64-mingw32-gcc -O2 -static -o build/windows-exe/empty.exe bench/empty_main.c

scratch=$(mktemp -d "${TMPDIR:-/tmp}/hwsdup-flush.XXXXXX")
source scripts/wine-env.sh build/windows-exe
trap 'wine_prefix_down; rm -rf "$scratch" "${TMPDIR:-/tmp}/hwsdup-bench"' EXIT

echo "== machine"
echo "nproc: $(nproc); $(grep -m1 'model name' /proc/cpuinfo | sed 's/\s*:\s*/: /');" \
     "memory: $(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)"
echo
echo "== project file rewrite against sed (Google Benchmark, repetitions interleaved)"
python3 bench/report.py build/release/hwsdup_bench 5
echo
echo "== whole run, under Wine"
# The target's ratio is close to its limit: more runs for its medians.
python3 bench/whole_run.py build/windows-exe/hwsdup.exe --wine --empty build/windows-exe/empty.exe \
  --case typical --runs $((runs * 2))
for case in session reference-line reference-lines; do
  python3 bench/whole_run.py build/windows-exe/hwsdup.exe --wine --case "$case" --runs "$runs"
done
# 10,000 files: about 40 s a run under Wine (four timings of 7 to 10 s).
python3 bench/whole_run.py build/windows-exe/hwsdup.exe --wine --case subfolders --runs 3
echo
echo "== whole run, native"
for case in typical session reference-line reference-lines; do
  python3 bench/whole_run.py build/release/hwsdup --case "$case" --runs "$runs"
done
python3 bench/whole_run.py build/release/hwsdup --case big-project --runs 3
echo
echo "== the preview against the run, under Wine and native"
for case in preview preview-reference-line; do
  python3 bench/whole_run.py build/windows-exe/hwsdup.exe --wine --case "$case" --runs "$runs"
  python3 bench/whole_run.py build/release/hwsdup --case "$case" --runs "$runs"
done
echo
echo "== flushes of many files: one after another against flushFiles"
echo "natively (medians of 5):"
build/release/hwsdup_flush_bench "$scratch" 5
echo "under Wine (hwsdup_flush_bench.exe, medians of 3):"
"$WINE" build/windows-exe/hwsdup_flush_bench.exe \
  "Z:$(echo "$scratch" | tr / '\\')" 3
