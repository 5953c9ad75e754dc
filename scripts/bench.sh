#!/usr/bin/env bash
# Builds the optimised native target and the Windows executable and prints
# every performance figure: the file-handling benchmarks, and a whole
# duplication of a 2,000-file, 200 MB project against a bare folder copy,
# natively and under Wine. The normal test command does not run this.
set -euo pipefail
HWSDUP_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$HWSDUP_ROOT"

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
cmake --preset windows-exe >/dev/null
cmake --build --preset windows-exe --target hwsdup >/dev/null

echo "== file handling (Google Benchmark, medians of 5)"
python3 bench/report.py build/release/hwsdup_bench 5
echo
echo "== whole run"
python3 bench/whole_run.py build/release/hwsdup --runs 5
source scripts/wine-env.sh build/windows-exe
trap wine_prefix_down EXIT
python3 bench/whole_run.py build/windows-exe/hwsdup.exe --wine --runs 5
