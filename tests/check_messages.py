#!/usr/bin/env python3
"""Checks every entry of text/messages.inc: its bytes, as the compiler reads
the literals, must be the Shift-JIS (code page 932) form of the readable text
in the comment above it, and the byte count beside them must be their real
length."""
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
from message_table import read_entries  # noqa: E402

entries, problems = read_entries(sys.argv[1])
for problem in problems:
    print(problem)
failed = len(problems)
for entry in entries:
    if entry.readable is None:
        print(f"{entry.name}: no readable form above it")
        failed += 1
        continue
    try:
        expected = entry.readable.encode("cp932")
    except UnicodeEncodeError as error:
        print(f"{entry.name}: the readable form is not code page 932: {error}")
        failed += 1
        continue
    if entry.data != expected or len(entry.data) != entry.count:
        failed += 1
        print(f"{entry.name} (line {entry.line_number}): bytes "
              f"{entry.data.hex(' ')} ({len(entry.data)}, said {entry.count}) "
              f"but {entry.readable!r} is {expected.hex(' ')} ({len(expected)})")
checked = len(entries) + len(problems)
print(f"{checked - failed} passed, {failed} failed")
sys.exit(1 if failed or not entries else 0)
