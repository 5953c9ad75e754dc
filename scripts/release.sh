#!/usr/bin/env bash
# Builds the shipped hwsdup.exe for 32-bit and 64-bit Windows, checks each
# exe's header and imports, and packs each into its release zip:
#   build/dist/hwsdup-<version>-win32.zip  (Windows XP SP3 and later)
#   build/dist/hwsdup-<version>-win64.zip  (64-bit Windows)
# Two builds of the same sources give the same bytes.
set -euo pipefail
HWSDUP_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$HWSDUP_ROOT"

bash scripts/install-deps.sh
version=$(sed -n 's/^project(hwsdup VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mkdir -p build/dist

# name, preset (its tree is build/<preset>), objdump, oldest Windows (NT version)
while read -r name preset objdump nt_version; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target hwsdup >/dev/null
  exe="build/$preset/hwsdup.exe"
  python3 tests/exe/check_exe.py --objdump "$objdump" \
    --imports "tests/exe/imports-$name.txt" --subsystem-version "$nt_version" \
    --license LICENSE "$exe"
  zip="build/dist/hwsdup-$version-$name.zip"
  python3 scripts/make-release-zip.py "$exe" "$version" "$zip"
  python3 tests/release/check_zip.py "$zip" "$exe"
  echo "$zip"
done <<'TABLE'
win32 windows-x86-exe i686-w64-mingw32-objdump 5.01
win64 windows-exe x86_64-w64-mingw32-objdump 5.02
TABLE
