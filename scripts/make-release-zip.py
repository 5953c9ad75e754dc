#!/usr/bin/env python3
"""Packs one release zip: the exe, every document of release/ under its own
name, and LICENSE and CHANGELOG.md as LICENSE.txt and CHANGELOG.txt, names
that Notepad opens on a double-click on XP.

usage: make-release-zip.py EXE VERSION OUT.zip

Made for Notepad and Explorer on Windows XP in Japan:
- every text goes in as Shift-JIS (code page 932) with CR LF; the sources
  keep them as UTF-8, and a character that code page 932 lacks is an error;
- a name goes in as Shift-JIS bytes, which Explorer reads in the system's
  code page, with an Info-ZIP Unicode Path field (0x7075) holding its UTF-8
  form for the tools that read that instead;
- the bytes depend on the inputs alone: entries sorted by name, each dated
  with the release date that CHANGELOG.md gives for VERSION, no owner, no
  permissions beyond the archive bit, one compression level.
"""
import os
import re
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ARCHIVE_ATTRIBUTE = 0x20  # FILE_ATTRIBUTE_ARCHIVE, as Windows sets it
# Documents of the source tree, and their names in the zip.
RENAMED_DOCUMENTS = (("LICENSE", "LICENSE.txt"), ("CHANGELOG.md", "CHANGELOG.txt"))


def windows_text(path):
    text = open(path, "rb").read().decode("utf-8")
    text = text.lstrip("\ufeff").replace("\r\n", "\n")
    if not text.endswith("\n"):
        text += "\n"
    try:
        return text.replace("\n", "\r\n").encode("cp932")
    except UnicodeEncodeError as error:
        sys.exit(f"{path}: {error.object[error.start:error.end]!r} has no Shift-JIS form")


def release_date(version):
    changelog = open(os.path.join(ROOT, "CHANGELOG.md"), encoding="utf-8").read()
    m = re.search(r"^## " + re.escape(version) + r" - (\d{4})-(\d\d)-(\d\d)$",
                  changelog, re.MULTILINE)
    if not m:
        sys.exit(f"CHANGELOG.md has no heading '## {version} - YYYY-MM-DD'")
    year, month, day = (int(g) for g in m.groups())
    return (year - 1980) << 9 | month << 5 | day


def unicode_path_field(name_bytes, name):
    utf8 = name.encode("utf-8")
    if utf8 == name_bytes:
        return b""
    body = struct.pack("<BI", 1, zlib.crc32(name_bytes)) + utf8
    return struct.pack("<HH", 0x7075, len(body)) + body


def deflate(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def write_zip(out_path, members, dos_date):
    local, central = bytearray(), bytearray()
    for name, data, is_text in sorted(members, key=lambda m: m[0].encode("cp932")):
        name_bytes = name.encode("cp932")
        extra = unicode_path_field(name_bytes, name)
        packed = deflate(data)
        crc = zlib.crc32(data)
        fields = struct.pack("<HHHHHIIIHH", 20, 0, 8, 0, dos_date, crc, len(packed),
                             len(data), len(name_bytes), len(extra))
        central += (struct.pack("<IH", 0x02014B50, 20) + fields +
                    struct.pack("<HHHII", 0, 0, 1 if is_text else 0, ARCHIVE_ATTRIBUTE,
                                len(local)) + name_bytes + extra)
        local += struct.pack("<I", 0x04034B50) + fields + name_bytes + extra + packed
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(members), len(members),
                      len(central), len(local), 0)
    with open(out_path + ".part", "wb") as out:
        out.write(local + central + end)
    os.replace(out_path + ".part", out_path)


def main():
    exe, version, out_path = sys.argv[1:4]
    members = [("hwsdup.exe", open(exe, "rb").read(), False)]
    documents = os.path.join(ROOT, "release")
    for name in sorted(os.listdir(documents)):
        members.append((name, windows_text(os.path.join(documents, name)), True))
    for source, name in RENAMED_DOCUMENTS:
        members.append((name, windows_text(os.path.join(ROOT, source)), True))
    write_zip(out_path, members, release_date(version))


if __name__ == "__main__":
    main()
