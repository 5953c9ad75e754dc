#!/usr/bin/env python3
"""Writes the hostile-file corpus: workspace files (.hws), the project files
they name, and for the runs that register a copy the workspace and project
file expected afterwards (.after). @WS@ stands for the workspace folder;
the test fills it in. Run it again after changing a case."""
import os

here = os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    path = os.path.join(here, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def line(name, folder=None, project=None):
    folder = folder if folder is not None else b"@WS@\\" + name
    project = project if project is not None else folder + b"\\" + name + b".hwp"
    return b'"' + name + b'" "' + folder + b'" "' + project + b'" 0 '


# @NEWSEP@: the tool joins the new project file with the separator that
# the new folder uses.
def entry(name, new):
    return line(new, b"@WS@\\" + new, b"@WS@\\" + new + b"@NEWSEP@" + name + b".hwp") + b"\r\n"


# Binary bytes and NULs inside and around the project section.
ws = (b"\x00\x01\xfe\xff binary header\r\n[PROJECTS]\r\n" + line(b"motor") +
      b"\x00\x7f\xff\r\n[INFORMATION]\r\n\x00\x00\xff\xfe\r\n")
write("binary_bytes/ws.hws", ws)
write("binary_bytes/ws.hws.after",
      ws.replace(b"[INFORMATION]", entry(b"motor", b"drive") + b"[INFORMATION]"))
hwp = b'"motor"\r\n\x00"@WS@\\motor\\a.c"\x01\xff\r\n\xff\xfe,\x00\r\n'
write("binary_bytes/motor/motor.hwp", hwp)
write("binary_bytes/motor.hwp.after",
      hwp.replace(b'"motor"', b'"drive"').replace(b"@WS@\\motor", b"@WS@\\drive"))

# A project line whose last value has no closing double quote: its project
# file is empty, so no project file can be written.
write("unmatched_quote/ws.hws",
      b"[PROJECTS]\r\n" + line(b"motor") + b'\r\n"broken "x" ,y\r\n"sensor" "@WS@\\sensor\r\n'
      b"[INFORMATION]\r\n")
write("unmatched_quote/sensor/sensor.hwp", b'"sensor"\r\n')
write("unmatched_quote/motor/motor.hwp", b'"motor"\r\n')

# No line closes the project section, so a copy could not be registered.
write("no_information/ws.hws", b"[PROJECTS]\r\n" + line(b"motor") + b"\r\n")
write("no_information/motor/motor.hwp", b'"motor"\r\n')

# CR-only line ends: the whole file is one line, and no project is listed.
write("cr_only/ws.hws", b"[PROJECTS]\r" + line(b"motor") + b"\r[INFORMATION]\r")
write("cr_only/motor/motor.hwp", b'"motor"\r')

# LF-only line ends, as a git checkout may leave them: written back with
# LF, the new line too.
ws = b"[PROJECTS]\n" + line(b"motor") + b"\n[INFORMATION]\nlast\n"
write("lf_only/ws.hws", ws)
write("lf_only/ws.hws.after",
      b"[PROJECTS]\n" + line(b"motor") + b"\n" + entry(b"motor", b"drive")[:-2] + b"\n" +
      b"[INFORMATION]\nlast\n")
write("lf_only/motor/motor.hwp", b'"motor"\n"@WS@\\motor\\a.c"\n')
write("lf_only/motor.hwp.after", b'"drive"\n"@WS@\\drive\\a.c"\n')

# Mixed line ends, and a last line without one: written back with CR LF.
write("mixed_ends/ws.hws",
      b"[PROJECTS]\n" + line(b"motor") + b"\r\n[INFORMATION]\nlast")
write("mixed_ends/ws.hws.after",
      b"[PROJECTS]\r\n" + line(b"motor") + b"\r\n" + entry(b"motor", b"drive") +
      b"[INFORMATION]\r\nlast\r\n")
write("mixed_ends/motor/motor.hwp", b'"motor"\n"@WS@\\motor\\a.c"\r\n"b.c"\n')
write("mixed_ends/motor.hwp.after", b'"drive"\r\n"@WS@\\drive\\a.c"\r\n"b.c"\r\n')

# Shift-JIS names whose second bytes are backslashes: hyouji (0x95 0x5C ...)
# copied as sofuto (0x83 0x5C ...). The project file is kept outside its
# folder here, as its folder's name is not ASCII; the test lays it out.
hyouji = b"\x95\x5c\x8e\xa6"              # "hyouji"
sofuto = b"\x83\x5c\x83\x74\x83\x67"      # "sofuto"
assert hyouji[1:2] == b"\\" and sofuto[1:2] == b"\\"
ws = b"[PROJECTS]\r\n" + line(hyouji) + b"\r\n[INFORMATION]\r\n"
write("shift_jis/ws.hws", ws)
write("shift_jis/ws.hws.after",
      ws.replace(b"[INFORMATION]", entry(hyouji, sofuto) + b"[INFORMATION]"))
hwp = b'"' + hyouji + b'"\r\n"@WS@\\' + hyouji + b'\\main.c"\r\n'
write("shift_jis/project.hwp", hwp)
write("shift_jis/project.hwp.after",
      b'"' + sofuto + b'"\r\n"@WS@\\' + sofuto + b'\\main.c"\r\n')

# Empty and missing values.
write("empty_values/ws.hws",
      b'[PROJECTS]\r\n"" "" "" 0 \r\n""\r\n\r\n"x"\r\n[INFORMATION]\r\n')
