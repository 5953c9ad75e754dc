#!/usr/bin/env python3
"""Checks a release zip as a user on Windows XP in Japan would meet it: it
holds exactly hwsdup.exe (the given build), the documents of release/,
LICENSE.txt and CHANGELOG.txt (from LICENSE and CHANGELOG.md); every text reads as Shift-JIS with CR LF line ends
only and says what its source says; every name is Shift-JIS bytes, with its
UTF-8 form in a Unicode Path field when it is not plain ASCII.

usage: check_zip.py ZIP EXE
"""
import os
import struct
import sys
import zipfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def unicode_path(extra):
    while len(extra) >= 4:
        tag, size = struct.unpack("<HH", extra[:4])
        if tag == 0x7075:
            return extra[4:4 + size]
        extra = extra[4 + size:]
    return None


def main():
    zip_path, exe = sys.argv[1:3]
    sources = {"hwsdup.exe": exe,
               "LICENSE.txt": os.path.join(ROOT, "LICENSE"),
               "CHANGELOG.txt": os.path.join(ROOT, "CHANGELOG.md")}
    for name in os.listdir(os.path.join(ROOT, "release")):
        sources[name] = os.path.join(ROOT, "release", name)
    problems = []
    archive = zipfile.ZipFile(zip_path)
    if archive.testzip() is not None:
        problems.append("a member's CRC does not match")
    found = {}
    for info in archive.infolist():
        # Without the UTF-8 flag zipfile decodes names as code page 437.
        if info.flag_bits & 0x800:
            problems.append(f"{info.filename}: flagged UTF-8, which XP's Explorer garbles")
            continue
        raw = info.filename.encode("cp437")
        name = raw.decode("cp932")
        found[name] = info
        field = unicode_path(info.extra)
        if name.isascii():
            continue
        if field is None or field[1:5] != struct.pack("<I", zlib.crc32(raw)) \
                or field[5:].decode("utf-8") != name:
            problems.append(f"{name}: no matching Unicode Path field")
    if sorted(found) != sorted(sources):
        problems.append(f"members {sorted(found)}, expected {sorted(sources)}")
    for name, info in found.items():
        if name not in sources:
            continue
        data = archive.read(info)
        source = open(sources[name], "rb").read()
        if name == "hwsdup.exe":
            if data != source:
                problems.append("hwsdup.exe is not the exe given")
            continue
        if data.replace(b"\r\n", b"").find(b"\n") >= 0 or b"\r\n" not in data:
            problems.append(f"{name}: line ends are not all CR LF")
        text = data.decode("cp932").replace("\r\n", "\n")
        if text.rstrip("\n") != source.decode("utf-8").replace("\r\n", "\n").rstrip("\n"):
            problems.append(f"{name}: says something other than its source")
    if len({info.date_time for info in archive.infolist()}) != 1:
        problems.append("members carry different dates")
    for problem in problems:
        print(f"FAIL: {zip_path}: {problem}")
    print(f"{os.path.basename(zip_path)}: {len(found)} members, "
          f"{'clean' if not problems else 'FAILED'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
