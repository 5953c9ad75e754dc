#!/usr/bin/env bash
# Runs one end-to-end case against the real executable.
#
# usage: run_case.sh CASE_FILE EXECUTABLE [RUNNER]
# RUNNER is the emulator for Windows programs (the build tree's wine-run,
# which sets Wine's prefix and locale), empty for the native executable.
# The case file is sourced in a scratch folder that is also the working
# folder of the tool; it calls the helpers below.
set -uo pipefail
case_file=$1
exe=$2
runner=${3:-}
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/hwsdup-e2e.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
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

# Lays out the example workspace in the scratch folder; sets $workspace.
make_example() {
  workspace=$(python3 "$root/scripts/make-example.py" "$scratch" "$mode")
}

# Runs the tool with the given answers (bytes, as printf takes them).
# Sets $out (file with the console output), $code and $elapsed (seconds).
run_tool() {
  out="$scratch/.out.$RANDOM"
  local start end
  start=$(date +%s.%N)
  if [ -n "$runner" ]; then
    printf "$1" | timeout 120 "$runner" "$exe" >"$out" 2>/dev/null
  else
    printf "$1" | timeout 120 "$exe" >"$out" 2>/dev/null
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
