#!/usr/bin/env bash
# Installs what is missing, builds the native target and the 64-bit and
# 32-bit Windows targets, and runs every test: the unit suite natively (under
# ASan and UBSan) and under 64-bit and 32-bit Wine, the end-to-end runs of
# each executable, the kill test, the header and import check of each shipped
# exe, the release zips built twice and compared, and each fuzz target for a
# short while.
set -euo pipefail
HWSDUP_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$HWSDUP_ROOT"

bash scripts/install-deps.sh
jobs=$(nproc)
windows_trees=(build/windows build/windows-x86)

# End every Wine server of the test trees, however the run ends.
stop_wine() {
  for tree in "${windows_trees[@]}"; do
    [ -x "$tree/wine-stop" ] && "$tree/wine-stop"
  done
  return 0
}
trap stop_wine EXIT

configure() {
  local preset=$1 tree=$2
  # A tree configured before the toolchain files took their thread model
  # names a toolchain file that is gone: configure it afresh.
  local fresh=()
  if [ -f "$tree/CMakeCache.txt" ] && grep -q '^CMAKE_TOOLCHAIN_FILE' "$tree/CMakeCache.txt" \
      && ! grep -q '^HWSDUP_MINGW_THREADS' "$tree/CMakeCache.txt"; then
    fresh=(--fresh)
  fi
  cmake --preset "$preset" "${fresh[@]}" -DHWSDUP_TESTS=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
}
configure native build/native
configure windows build/windows
configure windows-x86 build/windows-x86

echo "== native tests"
ctest --preset native -j "$jobs"

echo "== 64-bit Windows tests under Wine"
ctest --preset windows -j "$jobs"

echo "== 32-bit Windows tests under 32-bit Wine"
ctest --preset windows-x86 -j "$jobs"

echo "== release zips, built twice"
bash tests/release/reproducible.sh

echo "== fuzz targets"
bash scripts/fuzz.sh "${HWSDUP_FUZZ_SECONDS:-20}"
