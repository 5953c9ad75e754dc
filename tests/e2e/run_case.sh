#!/usr/bin/env bash
# Runs one end-to-end case against the real executable.
#
# usage: run_case.sh CASE_FILE EXECUTABLE [RUNNER]
# RUNNER is the emulator for Windows programs (the build tree's wine-run,
# which sets Wine's prefix and locale), empty for the native executable.
# The case file is sourced in a scratch folder that is also the working
# folder of the tool; it calls the helpers below.
set -uo pipefail
# `msg ... | expect_output` must count its failures in this shell, not in a
# subshell of the pipe.
shopt -s lastpipe
case_file=$1
exe=$2
runner=${3:-}
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/hwsdup-e2e.XXXXXX")
# What a case mounted is unmounted before the scratch folder goes.
cleanups=()
trap 'for c in "${cleanups[@]}"; do eval "$c"; done; cd /; rm -rf "$scratch"' EXIT
cd "$scratch"
failures=0
checks=0

if [ -n "$runner" ]; then
  mode=windows
else
  mode=native
fi

msg() { python3 "$here/msg.py" "$@"; }

# The path the tool is to be given for a file in the scratch folder.
tool_path() {
  if [ "$mode" = windows ]; then
    printf 'Z:%s' "$(printf '%s' "$scratch/$1" | tr '/' '\\')"
  else
    printf '%s' "$scratch/$1"
  fi
}

# Lays out the example workspace in the scratch folder, or in its folder
# $1; sets $workspace.
make_example() {
  workspace=$(python3 "$root/scripts/make-example.py" "$scratch/${1:-}" "$mode")
}

# A case that cannot be set up here (it needs root for a mount) ends as
# skipped, with exit code 77.
skip_case() {
  echo "$(basename "$case_file") ($mode): skipped: $*"
  exit 77
}

# mount_read_only FOLDER: the folder becomes read-only for everyone, root
# included, until the case ends. Fails where mounting is not allowed.
mount_read_only() {
  [ "$(id -u)" = 0 ] || return 1
  mount --bind "$1" "$1" 2>/dev/null || return 1
  cleanups+=("umount '$scratch/$1' 2>/dev/null")
  mount -o remount,bind,ro "$1" 2>/dev/null
}

# mount_small FOLDER KIB: an empty file system of that size on the folder,
# until the case ends, so that writes into it run out of room.
mount_small() {
  [ "$(id -u)" = 0 ] || return 1
  mount -t tmpfs -o "size=${2}k" hwsdup-e2e "$1" 2>/dev/null || return 1
  cleanups+=("umount '$scratch/$1' 2>/dev/null")
}

# Runs the tool with the given answers (bytes, as printf takes them), and
# any further arguments as its command line.
# Sets $out (file with the console output), $code and $elapsed (seconds).
run_tool() {
  out="$scratch/.out.$RANDOM"
  local start end
  start=$(date +%s.%N)
  if [ -n "$runner" ]; then
    printf "$1" | timeout 120 "$runner" "$exe" "${@:2}" >"$out" 2>/dev/null
  else
    printf "$1" | timeout 120 "$exe" "${@:2}" >"$out" 2>/dev/null
  fi
  code=$?
  end=$(date +%s.%N)
  elapsed=$(python3 -c "print($end - $start)")
}

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_bytes LABEL EXPECTED_FILE ACTUAL_FILE
expect_bytes() {
  checks=$((checks + 1))
  if ! cmp -s "$2" "$3"; then
    fail "$1: bytes differ"
    echo "expected:"; od -An -tx1 -v "$2" | head -40
    echo "actual:"; od -An -tx1 -v "$3" 2>/dev/null | head -40
  fi
}

# expect_output: compares the console output with standard input's bytes.
expect_output() {
  local want="$scratch/.want.$RANDOM"
  cat >"$want"
  expect_bytes "console output" "$want" "$out"
}

# expect_output_with_reasons: the same, but a line "@REASON@" stands for
# one line of the system's own text (its language is the system's), which
# must not be empty.
expect_output_with_reasons() {
  local want="$scratch/.want.$RANDOM"
  cat >"$want"
  checks=$((checks + 1))
  if ! python3 - "$want" "$out" <<'PY'
import re, sys
want, got = (open(p, "rb").read() for p in sys.argv[1:3])
pattern = b"".join(b"[^\r\n]+" if part == b"@REASON@" else re.escape(part)
                   for part in re.split(b"(@REASON@)", want))
sys.exit(0 if re.fullmatch(pattern, got, re.S) else 1)
PY
  then
    fail "console output differs"
    echo "expected:"; od -An -c -v "$want" | head -40
    echo "actual:"; od -An -c -v "$out" | head -40
  fi
}

expect_code() {
  checks=$((checks + 1))
  [ "$code" = "$1" ] || fail "exit code $code, expected $1"
}

expect_at_least_seconds() {
  checks=$((checks + 1))
  python3 -c "import sys; sys.exit(0 if $elapsed >= $1 else 1)" \
    || fail "ended after $elapsed s, expected at least $1 s"
}

expect_exists() { checks=$((checks + 1)); [ -e "$1" ] || fail "missing: $1"; }
expect_missing() { checks=$((checks + 1)); [ ! -e "$1" ] || fail "should not exist: $1"; }

source "$case_file"

echo "$(basename "$case_file") ($mode): $((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ] && [ "$checks" -gt 0 ]
