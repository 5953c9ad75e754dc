#!/usr/bin/env python3
"""Writes the Shift-JIS bytes of the named texts of text/messages.inc to
standard output, so that expected console output is built from the one
place that holds the tool's texts. A name "CRLF" writes CR LF, "LF" an LF,
and any name starting with "=" writes the rest as it is."""
import os
import re
import sys

inc = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                   "text", "messages.inc")
entry = re.compile(r'^HWSDUP_MESSAGE\((\w+), (.*), (\d+)\)$')
literal = re.compile(r'"((?:[^"\\]|\\.)*)"')
texts = {}
for line in open(inc, encoding="utf-8"):
    m = entry.match(line.rstrip("\n"))
    if m:
        texts[m.group(1)] = b"".join(
            bytes(s, "latin-1").decode("unicode_escape").encode("latin-1")
            for s in literal.findall(m.group(2)))
texts["CRLF"] = b"\r\n"
texts["LF"] = b"\n"
out = sys.stdout.buffer
for name in sys.argv[1:]:
    out.write(name[1:].encode("latin-1") if name.startswith("=") else texts[name])
