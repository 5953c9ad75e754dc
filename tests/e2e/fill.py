#!/usr/bin/env python3
"""Writes an expected file with its placeholders filled in, as the example
workspace was laid out: @WS@ is the workspace folder, and for the native
build every backslash becomes a slash.

usage: fill.py TEMPLATE OUTPUT WORKSPACE_FOLDER windows|native"""
import sys

template, output, folder, mode = sys.argv[1:5]
data = open(template, "rb").read()
data = data.replace(b"@WS@", folder.encode())
if mode != "windows":
    data = data.replace(b"\\", b"/")
open(output, "wb").write(data)
