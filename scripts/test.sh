#!/usr/bin/env bash
# Installs what is missing, builds the native and the Windows targets, and
# runs every test: the unit suite natively (under ASan and UBSan) and under
# Wine, the end-to-end runs of both executables, the kill test, and each
# fuzz target for a short while.
set -euo pipefail
HWSDUP_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$HWSDUP_ROOT"

bash scripts/install-deps.sh
jobs=$(nproc)

cmake --preset native -DHWSDUP_TESTS=ON >/dev/null
cmake --build --preset native -j "$jobs"
cmake --preset windows -DHWSDUP_TESTS=ON >/dev/null
cmake --build --preset windows -j "$jobs"

echo "== native tests"
ctest --preset native -j "$jobs"

echo "== Windows tests under Wine"
source scripts/wine-env.sh
wine_prefix_up
trap wine_prefix_down EXIT
ctest --preset windows -j "$jobs"

echo "== fuzz targets"
bash scripts/fuzz.sh "${HWSDUP_FUZZ_SECONDS:-20}"
