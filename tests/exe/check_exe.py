#!/usr/bin/env python3
"""Checks a Windows executable with objdump -p: it imports exactly the DLL
functions of the list (one "DLL function" a line, # for comments), its
subsystem and OS versions are the oldest Windows it is for, its header
carries no time stamp, and it has a resource section whose version
information carries the copyright line of LICENSE, year and all.

usage: check_exe.py --objdump OBJDUMP --imports LIST --subsystem-version N.NN
                    --license LICENSE EXE
A function the list does not have fails until someone has confirmed that
Windows XP has it and added it; a listed one the exe no longer imports fails
too, so that the list stays exact.
"""
import argparse
import re
import subprocess
import sys


def read_list(path):
    wanted = set()
    for line in open(path, encoding="ascii"):
        line = line.split("#", 1)[0].strip()
        if line:
            dll, function = line.split()
            wanted.add((dll.upper(), function))
    return wanted


def parse(dump):
    imports = set()
    header = {}
    dll = None
    in_table = False
    for line in dump.splitlines():
        m = re.match(r"^(\w+)\s+(\S+)$", line)
        if m and not dll:
            header.setdefault(m.group(1), m.group(2))
        m = re.match(r"^\tDLL Name: (\S+)", line)
        if m:
            dll = m.group(1).upper()
            in_table = False
            continue
        if dll and re.match(r"^\tvma:\s+Hint/Ord", line):
            in_table = True
            continue
        if dll and in_table:
            m = re.match(r"^\t[0-9a-fA-F]+\s+[0-9]+\s+(\S+)$", line)
            if m:
                imports.add((dll, m.group(1)))
            elif not line.strip():
                in_table = False
                dll = None
    return header, imports


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--imports", required=True)
    parser.add_argument("--subsystem-version", required=True)
    parser.add_argument("--license", required=True)
    parser.add_argument("exe")
    args = parser.parse_args()

    dump = subprocess.run([args.objdump, "-p", "-h", args.exe], check=True,
                          capture_output=True, text=True).stdout
    header, imports = parse(dump)
    wanted = read_list(args.imports)
    problems = []
    for dll, function in sorted(imports - wanted):
        problems.append(f"imports {dll} {function}, which {args.imports} does not list")
    for dll, function in sorted(wanted - imports):
        problems.append(f"no longer imports {dll} {function}: take it off {args.imports}")

    major, minor = (int(part) for part in args.subsystem_version.split("."))
    # objdump names the OS version "OSystem".
    for field in ("Subsystem", "OSystem"):
        got = (header.get(f"Major{field}Version"), header.get(f"Minor{field}Version"))
        if got != (str(major), str(minor)):
            problems.append(f"{field} version {got[0]}.{got[1]}, expected {major}.{minor}")
    stamp = re.search(r"^Time/Date\s+(.*)$", dump, re.MULTILINE)
    if not stamp or stamp.group(1) != "Thu Jan  1 00:00:00 1970":
        problems.append("the header carries a time stamp: " + (stamp.group(1) if stamp else "?"))
    if not re.search(r"^\s*\d+\s+\.rsrc\s", dump, re.MULTILINE):
        problems.append("no resource section")
    copyright = next(line.strip() for line in open(args.license, encoding="utf-8")
                     if line.startswith("Copyright"))
    # Version strings are UTF-16 in the resource.
    if (copyright + ". MIT License.").encode("utf-16-le") not in open(args.exe, "rb").read():
        problems.append(f"the version information does not say {copyright!r}")

    print(f"{args.exe}: {len(imports)} imports from "
          f"{len({dll for dll, _ in imports})} DLLs")
    for problem in problems:
        print("FAIL: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
