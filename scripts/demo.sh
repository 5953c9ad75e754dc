#!/usr/bin/env bash
# Builds hwsdup.exe and starts it under Wine in a fresh scratch copy of the
# example workspace. Type the workspace path it prints at the first prompt.
set -euo pipefail
HWSDUP_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$HWSDUP_ROOT"

bash scripts/install-deps.sh
cmake --preset windows-exe >/dev/null
cmake --build --preset windows-exe --target hwsdup

scratch=$(mktemp -d "${TMPDIR:-/tmp}/hwsdup-demo.XXXXXX")
workspace=$(python3 scripts/make-example.py "$scratch" windows)
source scripts/wine-env.sh build/windows-exe
wine_prefix_up
trap wine_prefix_down EXIT

echo "Example workspace copied to $scratch/ws01"
echo "At the first prompt, type:  $workspace"
echo
cd "$scratch"
"$WINE" "$HWSDUP_ROOT/build/windows-exe/hwsdup.exe"
