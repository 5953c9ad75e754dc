#!/usr/bin/env python3
"""Writes the Shift-JIS bytes of the named texts of text/messages.inc to
standard output, so that expected console output is built from the one
place that holds the tool's texts. A name "CRLF" writes CR LF, "LF" an LF,
and any name starting with "=" writes the rest as it is."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, ".."))
sys.dont_write_bytecode = True  # nothing written into the source tree
from message_table import texts as read_texts  # noqa: E402

texts = read_texts(os.path.join(here, "..", "..", "text", "messages.inc"))
texts["CRLF"] = b"\r\n"
texts["LF"] = b"\n"
out = sys.stdout.buffer
for name in sys.argv[1:]:
    out.write(name[1:].encode("latin-1") if name.startswith("=") else texts[name])
