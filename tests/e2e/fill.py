#!/usr/bin/env python3
"""Writes an expected file with its placeholders filled in, as the example
workspace was laid out: @WS@ is the workspace folder, @NEWSEP@ the
backslash the tool puts before a new project file's name.

usage: fill.py TEMPLATE OUTPUT WORKSPACE_FOLDER windows|native"""
import sys

template, output, folder, mode = sys.argv[1:5]
data = open(template, "rb").read()
data = data.replace(b"@NEWSEP@", b"\x00")
data = data.replace(b"@WS@", folder.encode())
if mode != "windows":
    data = data.replace(b"\\", b"/")
data = data.replace(b"\x00", b"\\")
open(output, "wb").write(data)
