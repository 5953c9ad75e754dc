#!/usr/bin/env python3
"""Lays out a copy of the example workspace in DEST/ws01 with its project
paths made absolute for that place, and prints the workspace path to type.

usage: make-example.py DEST windows|native
  windows: paths as Wine's Windows programs see them (Z:\\...)
  native:  POSIX paths, for the native build
"""
import os
import shutil
import sys

here = os.path.dirname(os.path.abspath(__file__))
source = os.path.join(here, "..", "examples", "ws01")
dest, mode = os.path.abspath(sys.argv[1]), sys.argv[2]
target = os.path.join(dest, "ws01")
if os.path.exists(target):
    shutil.rmtree(target)
shutil.copytree(source, target)

if mode == "windows":
    workspace_folder = "Z:" + target.replace("/", "\\")
else:
    workspace_folder = target

for folder, _, files in os.walk(target):
    for name in files:
        if not name.endswith((".hws", ".hwp")):
            continue
        path = os.path.join(folder, name)
        data = open(path, "rb").read().replace(b"@WS@", workspace_folder.encode())
        if mode != "windows":
            data = data.replace(b"\\", b"/")
        open(path, "wb").write(data)

sep = "\\" if mode == "windows" else "/"
print(workspace_folder + sep + "ws01.hws")
