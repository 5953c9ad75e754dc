"""Reads text/messages.inc as the C++ compiler reads it.

Each entry is one line
    HWSDUP_MESSAGE(name, "literal" "literal" ..., byte count)
with its readable form in a "// " comment on the line above. The literals
are decoded by the C++ rules, not Python's: a hex escape takes every hex
digit that follows it, which is why the file splits a literal after a hex
escape that a letter or digit follows.
"""
import re

ENTRY = re.compile(r'^HWSDUP_MESSAGE\((\w+), (.*), (\d+)\)$')
SIMPLE_ESCAPES = {"'": 0x27, '"': 0x22, "?": 0x3F, "\\": 0x5C, "a": 0x07,
                  "b": 0x08, "f": 0x0C, "n": 0x0A, "r": 0x0D, "t": 0x09,
                  "v": 0x0B}
HEX_DIGITS = "0123456789abcdefABCDEF"
OCTAL_DIGITS = "01234567"


class Entry:
    def __init__(self, line_number, name, data, count, readable):
        self.line_number = line_number
        self.name = name
        self.data = data          # the bytes the compiler makes
        self.count = count        # the byte count written beside them
        self.readable = readable  # the comment above, or None


def decode_literals(text):
    """The bytes of adjacent narrow string literals. Raises ValueError for
    anything else, and for escapes whose value does not fit in a byte."""
    out = bytearray()
    i = 0
    while True:
        while i < len(text) and text[i] in " \t":
            i += 1
        if i == len(text):
            break
        if text[i] != '"':
            raise ValueError(f"not a string literal at {text[i:]!r}")
        i += 1
        while True:
            if i == len(text):
                raise ValueError("unterminated string literal")
            c = text[i]
            if c == '"':
                i += 1
                break
            if ord(c) < 0x20 or ord(c) > 0x7E:
                raise ValueError(f"byte {ord(c):#x} written as itself")
            if c != "\\":
                out.append(ord(c))
                i += 1
                continue
            i += 1
            if i == len(text):
                raise ValueError("escape at the end")
            c = text[i]
            if c in SIMPLE_ESCAPES:
                out.append(SIMPLE_ESCAPES[c])
                i += 1
            elif c == "x":
                j = i + 1
                while j < len(text) and text[j] in HEX_DIGITS:
                    j += 1
                if j == i + 1:
                    raise ValueError("\\x without hex digits")
                value = int(text[i + 1:j], 16)
                if value > 0xFF:
                    raise ValueError(f"hex escape \\x{text[i + 1:j]} does not "
                                     "fit in a byte")
                out.append(value)
                i = j
            elif c in OCTAL_DIGITS:
                j = i
                while j < len(text) and j < i + 3 and text[j] in OCTAL_DIGITS:
                    j += 1
                value = int(text[i:j], 8)
                if value > 0xFF:
                    raise ValueError(f"octal escape \\{text[i:j]} does not "
                                     "fit in a byte")
                out.append(value)
                i = j
            else:
                raise ValueError(f"escape \\{c} is not a byte escape")
    return bytes(out)


def read_entries(path):
    """Every entry of the file, and the problems that keep lines from being
    read as entries."""
    lines = open(path, encoding="utf-8").read().splitlines()
    entries, problems = [], []
    for i, line in enumerate(lines):
        if not line.startswith("HWSDUP_MESSAGE("):
            continue
        m = ENTRY.match(line)
        if not m:
            problems.append(f"line {i + 1}: not one whole entry: {line}")
            continue
        try:
            data = decode_literals(m.group(2))
        except ValueError as error:
            problems.append(f"line {i + 1}: {m.group(1)}: {error}")
            continue
        above = lines[i - 1] if i > 0 else ""
        readable = above[3:] if above.startswith("// ") else None
        entries.append(Entry(i + 1, m.group(1), data, int(m.group(3)),
                             readable))
    return entries, problems


def texts(path):
    """The bytes of every entry, by name."""
    entries, problems = read_entries(path)
    if problems:
        raise ValueError("; ".join(problems))
    return {entry.name: entry.data for entry in entries}
