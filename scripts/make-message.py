#!/usr/bin/env python3
"""Prints the two lines of a text/messages.inc entry for a readable text:
the comment with the text, and HWSDUP_MESSAGE with its Shift-JIS bytes
escaped (a literal is split after a hex escape that a hex digit follows).

usage: make-message.py NAME TEXT
"""
import sys

name, text = sys.argv[1], sys.argv[2]
data = text.encode("cp932")
parts, after_hex = [], False
for byte in data:
    c = chr(byte)
    if 0x20 <= byte <= 0x7E and c not in '"\\':
        if after_hex and c in "0123456789abcdefABCDEF":
            parts.append('" "')
        parts.append(c)
        after_hex = False
    else:
        parts.append(f"\\x{byte:02x}")
        after_hex = True
print(f"// {text}")
print(f'HWSDUP_MESSAGE({name}, "{"".join(parts)}", {len(data)})')
