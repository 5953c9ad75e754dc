#!/usr/bin/env python3
r"""Runs the examples of the user documents on the shipped Windows exe under
Wine's cmd, at the paths the documents name: the example workspace in
C:\HEW\ws01 and the exe in C:\tools\hwsdup, inside the build tree's Wine
prefix.

An example is found by its form, so that no example goes unrun:
- a command line is a line that starts with a cmd prompt ("C:\HEW\ws01>").
  It runs from that folder in a fresh workspace; EXPECTED says its exit
  code and the project it makes, if any;
- the batch file runs from its "@echo off" line to its "pause" line. It
  runs twice on one workspace: first it makes every copy and says so, then
  its first name is taken and it says the exit code. Both times it ends in
  its pause;
- a run is the transcript from the title line to the last line. The
  answers after its prompts go to the exe as arguments, and the console
  output must be the transcript, byte for byte. The workspace line shown
  for the new project must be in the workspace, in front of
  [INFORMATION].

usage: doc_examples.py EXE RUNNER PREFIX
RUNNER is the build tree's wine-run, PREFIX its Wine prefix.
"""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.dont_write_bytecode = True  # nothing written into the source tree
from checks import Checks, hexdump  # noqa: E402
DOCUMENTS = ("README.md", os.path.join("release", "使い方.txt"))

# Each command line the documents show: its exit code, and the new project
# with its source project, or None when it writes nothing.
EXPECTED = {
    r"C:\tools\hwsdup\hwsdup.exe ws01.hws motor drive": (0, ("drive", "motor")),
    r'C:\tools\hwsdup\hwsdup.exe "C:\HEW\ws01\ws01.hws" 2 sensor2': (0, ("sensor2", "sensor")),
    r"C:\tools\hwsdup\hwsdup.exe --dry-run ws01.hws motor drive": (0, None),
    # The preview meets the refusal a real run would: sensor is taken.
    r"C:\tools\hwsdup\hwsdup.exe /n ws01.hws motor sensor": (2, None),
    r"hwsdup.exe /?": (0, None),
    r"hwsdup.exe --version": (0, None),
    r"echo drive2| C:\tools\hwsdup\hwsdup.exe ws01.hws motor": (0, ("drive2", "motor")),
    # cmd's echo keeps the blank before the pipe: "drive2 " is refused.
    r"echo drive2 | C:\tools\hwsdup\hwsdup.exe ws01.hws motor": (2, None),
}
# What each document must show at least, so that a lost example is noticed.
REQUIRED = {"README.md": {"command line": 8, "batch file": 1, "run": 1},
            os.path.join("release", "使い方.txt"): {"command line": 4, "batch file": 1}}

TITLE = "ZYK関連プロジェクト複製ツール Ver.2.00"
LAST_LINE = "処理完了"
PROMPT = re.compile(r"^(C:\\[^>]*)>(.+)$")
HWSDUP_LINE = re.compile(r"hwsdup\.exe (\S+) (\S+) (\S+)$")
CRLF = b"\r\n"

exe, runner, prefix = sys.argv[1:4]
drive_c = os.path.join(prefix, "drive_c")
check = Checks()


def on_disk(windows_path):
    """The Linux path of a path on the prefix's drive C:."""
    assert windows_path.startswith("C:\\")
    return os.path.join(drive_c, *windows_path[3:].split("\\"))


def examples(text):
    """The examples of one document, (kind, lines), and the document's
    lines without their indentation. A batch file or a run without its last
    line is one of no lines. The blanks at the end of a line are kept,
    except in a batch file and a run."""
    lines = [line.lstrip(" ") for line in text.split("\n")]
    found = []
    for line in lines:
        if PROMPT.match(line):
            found.append(("command line", [line]))
    for kind, first, last in (("batch file", "@echo off", "pause"), ("run", TITLE, LAST_LINE)):
        for start, line in enumerate(lines):
            if line.rstrip() == first:
                end = next((i for i in range(start, len(lines)) if lines[i].rstrip() == last), None)
                found.append((kind, [l.rstrip() for l in lines[start:end + 1]] if end is not None else []))
    return found, lines


def lay_out_workspace():
    """A fresh copy of the example workspace in C:\\HEW\\ws01, its paths
    made absolute for that place; gives its files' bytes."""
    hew = on_disk("C:\\HEW")
    shutil.rmtree(hew, ignore_errors=True)
    target = os.path.join(hew, "ws01")
    shutil.copytree(os.path.join(ROOT, "examples", "ws01"), target)
    for folder, _, files in os.walk(target):
        for name in files:
            if name.endswith((".hws", ".hwp")):
                path = os.path.join(folder, name)
                data = open(path, "rb").read().replace(b"@WS@", b"C:\\HEW\\ws01")
                open(path, "wb").write(data)
    return tree()


def tree():
    """Every file under C:\\HEW\\ws01, by its path there, with its bytes."""
    top = on_disk("C:\\HEW\\ws01")
    files = {}
    for folder, _, names in os.walk(top):
        for name in names:
            path = os.path.join(folder, name)
            files[os.path.relpath(path, top)] = open(path, "rb").read()
    return files


def run_batch(lines):
    """Runs the lines as a batch file saved as Shift-JIS with CR LF, as the
    documents advise; gives its output and exit code."""
    batch = on_disk("C:\\hwsdup-doc-examples\\example.bat")
    os.makedirs(os.path.dirname(batch), exist_ok=True)
    open(batch, "wb").write(CRLF.join(line.encode("cp932") for line in lines) + CRLF)
    try:
        result = subprocess.run([runner, "cmd", "/c", "C:\\hwsdup-doc-examples\\example.bat"],
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        return b"", "hung"
    return result.stdout, result.returncode


def project_line(name, source):
    folder = f"C:\\HEW\\ws01\\{name}"
    # The new row ends with the source row's value: 1 in the example.
    return f'"{name}" "{folder}" "{folder}\\{source}.hwp" 1 '.encode("cp932") + CRLF


def check_made(label, before, name, source, last=True):
    """The new project is complete and registered once in the project list.
    When it is the last one made since BEFORE, its line stands right in
    front of [INFORMATION] and the backup holds the workspace of BEFORE."""
    after = tree()
    workspace = after.get("ws01.hws", b"")
    line = project_line(name, source)
    section = workspace.partition(b"[PROJECTS]" + CRLF)[2].partition(b"[INFORMATION]" + CRLF)[0]
    check(f"{label}: {name} registered once, in the project list",
          workspace.count(line) == 1 and line in section, workspace.decode("cp932", "replace"))
    if last:
        check(f"{label}: {name} right in front of [INFORMATION]", section.endswith(line))
        check(f"{label}: the backup is the workspace as it was",
              after.get("ws01.hws.bak") == before.get("ws01.hws"))
    copied = {path[len(source) + 1:]: data for path, data in before.items()
              if path.startswith(source + os.sep) and os.sep not in path[len(source) + 1:]}
    made = {path[len(name) + 1:]: data for path, data in after.items()
            if path.startswith(name + os.sep)}
    check(f"{label}: {name} holds {source}'s files", sorted(made) == sorted(copied),
          f"{sorted(made)} against {sorted(copied)}")
    for file, data in copied.items():
        if not file.endswith(".hwp"):
            check(f"{label}: {name}\\{file} as its source", made.get(file) == data)
    hwp = made.get(source + ".hwp", b"")
    check(f"{label}: {name}\\{source}.hwp names the new project and folder",
          f'"{name}"'.encode() in hwp and f"C:\\HEW\\ws01\\{name}".encode() in hwp
          and f"C:\\HEW\\ws01\\{source}\\".encode() not in hwp)


def run_command_line(label, line):
    folder, command = PROMPT.match(line).groups()
    if command not in EXPECTED:
        check(f"{label}: no expectation for this command line: add it to EXPECTED", False)
        return
    code, made = EXPECTED[command]
    before = lay_out_workspace()
    output, got = run_batch(["@echo off", f"cd /d {folder}", command, "exit /b %errorlevel%"])
    check(f"{label}: exit code {got}, not {code}", got == code,
          output.decode("cp932", "replace"))
    if made:
        check_made(label, before, *made)
    else:
        check(f"{label}: nothing written", tree() == before)


def run_batch_file(label, lines, pause_prompt):
    check(f"{label}: a :failed label", ":failed" in lines)
    if ":failed" not in lines:
        return
    failed = lines.index(":failed")
    said = [l[5:] for l in lines if l.startswith("echo ")]
    success = [l[5:] for l in lines[:failed] if l.startswith("echo ")]
    failure = [l[5:] for l in lines[failed:] if l.startswith("echo ")]
    check(f"{label}: one message for each way out", len(success) == 1 and len(failure) == 1,
          f"{said}")
    if len(success) != 1 or len(failure) != 1:
        return
    made = [HWSDUP_LINE.search(l).groups() for l in lines if HWSDUP_LINE.search(l)]
    before = lay_out_workspace()
    output, code = run_batch(lines)
    check(f"{label}: says {success[0]!r} and nothing of a failure",
          success[0].encode("cp932") + CRLF in output
          and failure[0].split("%")[0].encode("cp932") not in output,
          output.decode("cp932", "replace"))
    check(f"{label}: its first run ends in its pause", output.endswith(pause_prompt),
          f"expected end: {hexdump(pause_prompt)}\nactual:       {hexdump(output[-60:])}")
    names = [name for _, _, name in made]
    for workspace, source, name in made:
        check(f"{label}: {workspace} {source} {name}", workspace == "ws01.hws")
        check_made(f"{label}: {name}", before, name, source, last=False)
    _, source, name = made[-1]
    check(f"{label}: {name} right in front of [INFORMATION]",
          project_line(name, source) + b"[INFORMATION]" + CRLF in tree().get("ws01.hws", b""))
    between = tree()
    output, code = run_batch(lines)
    refused = failure[0].replace("%errorlevel%", "2").encode("cp932") + CRLF
    check(f"{label}: run again, says {refused!r}", refused in output,
          output.decode("cp932", "replace"))
    check(f"{label}: run again, ends in its pause", output.endswith(pause_prompt),
          f"expected end: {hexdump(pause_prompt)}\nactual:       {hexdump(output[-60:])}")
    check(f"{label}: run again, nothing written ({', '.join(names)} are taken)",
          tree() == between)


def run_transcript(label, lines, document_lines):
    answers = [line.split(">?", 1)[1] for line in lines if ">?" in line]
    check(f"{label}: three answers", len(answers) == 3, f"{answers}")
    if len(answers) != 3:
        return
    before = lay_out_workspace()
    command = '"C:\\tools\\hwsdup\\hwsdup.exe" ' + " ".join(f'"{a}"' for a in answers)
    output, code = run_batch(["@echo off", "cd /d C:\\HEW\\ws01", command,
                              "exit /b %errorlevel%"])
    expected = CRLF.join(line.encode("cp932") for line in lines) + CRLF
    check(f"{label}: exit code {code}", code == 0)
    check(f"{label}: the console output", output == expected,
          f"expected: {hexdump(expected)}\nactual:   {hexdump(output)}")
    name = answers[2]
    shown = [line for line in document_lines if line.startswith(f'"{name}" "')]
    check(f"{label}: the workspace line for {name} is shown", len(shown) == 1, f"{shown}")
    workspace = tree().get("ws01.hws", b"")
    for line in shown:
        written = [l for l in workspace.split(CRLF) if l.startswith(f'"{name}" '.encode())]
        check(f"{label}: the workspace line as shown",
              line.encode("cp932") + CRLF + b"[INFORMATION]" + CRLF in workspace,
              f"shown:   {hexdump(line.encode('cp932'))}\n"
              f"written: {' / '.join(hexdump(l) for l in written)}")
    source = next(row.split(" : ")[1] for row in lines if row.startswith(answers[1] + " : "))
    check_made(label, before, name, source)


def clear():
    for place in ("C:\\HEW", "C:\\tools\\hwsdup", "C:\\hwsdup-doc-examples"):
        shutil.rmtree(on_disk(place), ignore_errors=True)


clear()
try:
    os.makedirs(on_disk("C:\\tools\\hwsdup"))
    shutil.copy(exe, on_disk("C:\\tools\\hwsdup\\hwsdup.exe"))
    pause_prompt, _ = run_batch(["@echo off", "pause"])
    used = set()
    for document in DOCUMENTS:
        text = open(os.path.join(ROOT, document), encoding="utf-8").read()
        found, document_lines = examples(text)
        counts = {}
        for kind, lines in found:
            counts[kind] = counts.get(kind, 0) + 1
            if not lines:
                check(f"{document}: a {kind} without its last line", False)
                continue
            label = f"{document}, {kind}: {lines[0]}"
            if kind == "command line":
                used.add(PROMPT.match(lines[0]).group(2))
                run_command_line(label, lines[0])
            elif kind == "batch file":
                run_batch_file(label, lines, pause_prompt)
            else:
                run_transcript(label, lines, document_lines)
        for kind, least in REQUIRED[document].items():
            check(f"{document}: {counts.get(kind, 0)} examples of a {kind}, not {least}",
                  counts.get(kind, 0) >= least)
        print(f"{document}: " + ", ".join(f"{n} {kind}" for kind, n in sorted(counts.items())))
    for command in sorted(set(EXPECTED) - used):
        check(f"EXPECTED names a command line no document shows: {command}", False)
finally:
    clear()
check.finish()
