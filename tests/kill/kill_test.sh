#!/usr/bin/env bash
# Kills the tool inside each system call of a whole duplication in turn.
# After every kill the workspace must hold its old bytes or its complete new
# bytes, and whenever it changed its backup must hold the old bytes. Then
# the next run (another name: a half-made folder of the killed one may
# stand) either registers its copy or names the lock file the killed run
# left, changing nothing.
#
# usage: kill_test.sh KILL_PROBE
set -uo pipefail
probe=$1
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/hwsdup-kill.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

lay_out() {
  rm -rf "$scratch/run"
  mkdir -p "$scratch/run"
  workspace=$(python3 "$root/scripts/make-example.py" "$scratch/run" native)
  answers="$workspace\r\n1\r\ndrive\r\n"
}

lay_out
python3 "$root/tests/e2e/fill.py" "$root/examples/ws01/ws01.hws" "$scratch/old.hws" \
  "$scratch/run/ws01" native
python3 "$root/tests/e2e/fill.py" "$root/tests/e2e/expected/ws01-after-drive.hws" \
  "$scratch/new.hws" "$scratch/run/ws01" native
python3 "$root/tests/e2e/fill.py" "$root/tests/e2e/expected/drive.hwp" \
  "$scratch/new.hwp" "$scratch/run/ws01" native

total=$(cd "$scratch/run" && printf "$answers" | "$probe" 0 2>&1 >/dev/null)
if ! [ "$total" -gt 20 ] 2>/dev/null; then
  echo "FAIL: a clean run counted '$total' calls"
  exit 1
fi
cmp -s "$scratch/new.hws" "$scratch/run/ws01/ws01.hws" || { echo "FAIL: the clean run did not register"; exit 1; }

failed=0 old=0 new=0 next_done=0 next_named=0
for ((k = 1; k <= total; k++)); do
  lay_out
  (cd "$scratch/run" && printf "$answers" | "$probe" "$k" >/dev/null 2>&1) 2>/dev/null
  ws="$scratch/run/ws01/ws01.hws"
  if cmp -s "$ws" "$scratch/old.hws"; then
    old=$((old + 1))
  elif cmp -s "$ws" "$scratch/new.hws"; then
    new=$((new + 1))
    cmp -s "$scratch/run/ws01/ws01.hws.bak" "$scratch/old.hws" \
      || { echo "FAIL: kill at call $k: workspace changed without its backup"; failed=$((failed + 1)); }
    cmp -s "$scratch/run/ws01/drive/motor.hwp" "$scratch/new.hwp" \
      || { echo "FAIL: kill at call $k: registered project file incomplete"; failed=$((failed + 1)); }
  else
    echo "FAIL: kill at call $k: the workspace holds neither its old nor its new bytes"
    od -An -tx1 "$ws" | head -5
    failed=$((failed + 1))
    continue
  fi
  # The next run.
  cp "$ws" "$scratch/before-next.hws"
  out="$scratch/next.out"
  (cd "$scratch/run" && printf "$workspace\r\n1\r\ndrive2\r\n" | "$probe" 0 >"$out" 2>/dev/null)
  code=$?
  if [ "$code" = 0 ]; then
    python3 - "$scratch/before-next.hws" "$ws" "$scratch/run/ws01/drive2" <<'PY' \
      || { echo "FAIL: kill at call $k: the next run did not register drive2 alone"; failed=$((failed + 1)); }
import sys
before, after, folder = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), sys.argv[3]
line = ('"drive2" "%s" "%s/motor.hwp" 1 \r\n' % (folder, folder)).encode()
at = before.find(b"[INFORMATION]")
sys.exit(0 if after == before[:at] + line + before[at:] else 1)
PY
    next_done=$((next_done + 1))
  else
    named=no
    for lock in "$scratch/run/copy.bat" "$scratch/run/ws01/tmp.txt" "$scratch/run/ws01/ws01.hws.bak.new"; do
      [ -e "$lock" ] && grep -qaF "$lock" "$out" && named=yes
    done
    if [ "$code" = 1 ] && [ "$named" = yes ] && cmp -s "$ws" "$scratch/before-next.hws" \
       && [ ! -e "$scratch/run/ws01/drive2" ]; then
      next_named=$((next_named + 1))
    else
      echo "FAIL: kill at call $k: the next run ended with $code without naming a lock file left behind"
      tr -d '\000' <"$out" | tail -c 300 | od -c | tail -5
      failed=$((failed + 1))
    fi
  fi
done
echo "kill points: $total (workspace old after $old, new after $new;" \
     "the next run registered after $next_done, named the lock file left after $next_named)"
echo "$((total - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
