#!/usr/bin/env bash
# Builds the release zips twice, here and in a copy of the sources at
# another path (as a second clone would be), and compares them byte for
# byte. On a difference, names the members that differ.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"

bash scripts/release.sh
copy="$root/build/reproduce/second-clone"
rm -rf "$copy"
mkdir -p "$copy"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
(cd "$copy" && bash scripts/release.sh >/dev/null)

status=0
for zip in build/dist/*.zip; do
  other="$copy/$zip"
  if cmp -s "$zip" "$other"; then
    echo "$(basename "$zip"): the same $(stat -c %s "$zip") bytes from both builds"
  else
    status=1
    echo "FAIL: $(basename "$zip") differs between the two builds"
    python3 - "$zip" "$other" <<'PY'
import sys, zipfile
a, b = (zipfile.ZipFile(p) for p in sys.argv[1:3])
for info in a.infolist():
    if info.filename not in b.namelist() or a.read(info) != b.read(info.filename):
        print("  differs:", info.filename)
PY
  fi
done
exit $status
