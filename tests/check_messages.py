#!/usr/bin/env python3
"""Checks every entry of text/messages.inc: its escaped bytes must be the
Shift-JIS (code page 932) form of the readable text in the comment above it,
and its byte count must match."""
import re
import sys

path = sys.argv[1]
lines = open(path, encoding="utf-8").read().splitlines()
entry = re.compile(r'^HWSDUP_MESSAGE\((\w+), (.*), (\d+)\)$')
literal = re.compile(r'"((?:[^"\\]|\\.)*)"')
checked = failed = 0
for i, line in enumerate(lines):
    m = entry.match(line)
    if not m:
        continue
    name, literals, count = m.group(1), m.group(2), int(m.group(3))
    comment = lines[i - 1]
    if not comment.startswith("// "):
        print(f"{name}: no readable form above it")
        failed += 1
        continue
    readable = comment[3:]
    raw = b"".join(
        bytes(s, "latin-1").decode("unicode_escape").encode("latin-1")
        for s in literal.findall(literals))
    expected = readable.encode("cp932")
    checked += 1
    if raw != expected or len(raw) != count:
        failed += 1
        print(f"{name}: bytes {raw.hex(' ')} ({len(raw)}, said {count}) "
              f"but {readable!r} is {expected.hex(' ')}")
print(f"{checked - failed} passed, {failed} failed")
sys.exit(1 if failed or not checked else 0)
