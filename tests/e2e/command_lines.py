#!/usr/bin/env python3
"""Runs the real executable with the command lines its users give it: a
workspace dropped on it, a batch file's answers, /? and --version. Each
case checks the console output byte for byte, the exit code, and whether
the closing pause came after the last line. Standard input is a pipe that
is never written: a run that reads it would hang.

usage: command_lines.py EXE [RUNNER LAUNCHER]
Natively the arguments go to EXE as they are. For a Windows EXE, RUNNER is
the build tree's wine-run and LAUNCHER the test launcher, which starts EXE
with the exact command line, quotes and all, as Explorer or cmd sends it.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(HERE, ".."))
sys.dont_write_bytecode = True  # nothing written into the source tree
from message_table import texts as read_texts  # noqa: E402
from checks import Checks, hexdump  # noqa: E402

T = read_texts(os.path.join(ROOT, "text", "messages.inc"))
CRLF = b"\r\n"
USAGE = b"".join(T[name] + CRLF for name in (
    "kUsageSynopsis", "kUsageWorkspace", "kUsageProject", "kUsageNewName", "kUsageAsked",
    "kUsageDryRun", "kUsageSubfolders", "kUsageHelp", "kUsageVersion", "kUsageExitCodes"))
TOO_MANY = T["kTooManyArguments"] + CRLF
LISTED = b"1 : motor\r\n2 : sensor\r\n3 : comm\r\n"
SOURCES = {b"1": b"motor", b"2": b"sensor", b"3": b"comm", b"MOTOR": b"motor", b"Comm": b"comm"}
PAUSE = 3.0

exe = os.path.abspath(sys.argv[1])
runner = sys.argv[2] if len(sys.argv) > 2 else ""
launcher = sys.argv[3] if len(sys.argv) > 3 else ""
windows = bool(runner)
sep = b"\\" if windows else b"/"


def tool_path(path):
    """A POSIX path of the scratch folder as the tool names it, in code
    page 932 bytes (Wine shows the Linux file system as drive Z:)."""
    if windows:
        return b"Z:" + os.fsencode(path).decode("utf-8").encode("cp932").replace(b"/", b"\\")
    return os.fsencode(path)


def disk_name(name):
    """A folder name as it lies on the Linux disk: Wine keeps names in
    UTF-8, the native build the tool's bytes."""
    return name.encode("utf-8") if windows else name.encode("cp932")


def lay_out_workspace(place):
    """The example workspace in PLACE/ws01, its project paths made absolute;
    gives the workspace path as the tool names it."""
    target = os.path.join(place, b"ws01")
    shutil.copytree(os.path.join(os.fsencode(ROOT), b"examples", b"ws01"), target)
    folder = tool_path(os.fsdecode(target))
    for name in os.listdir(target):
        for file in os.listdir(os.path.join(target, name)) if name != b"ws01.hws" else [b""]:
            path = os.path.join(target, name, file) if file else os.path.join(target, name)
            if path.endswith((b".hws", b".hwp")):
                # The template's own separators, not the second bytes of the
                # folder's double-byte characters.
                data = open(path, "rb").read()
                if not windows:
                    data = data.replace(b"\\", b"/")
                open(path, "wb").write(data.replace(b"@WS@", folder))
    return folder + sep + b"ws01.hws"


def run(arguments, line, cwd, stdin_bytes=None):
    """Runs the tool; gives its output, exit code and the seconds from its
    last output to its end."""
    if windows:
        line_file = os.path.join(cwd, b".command-line")
        # The tool's bytes are code page 932; the launcher reads UTF-8.
        whole = b'"' + tool_path(exe) + b'" ' + line
        open(line_file, "wb").write(whole.decode("cp932").encode("utf-8"))
        command = [runner, launcher, tool_path(os.fsdecode(line_file))]
    else:
        command = [exe] + arguments
    process = subprocess.Popen(command, cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    output, last = [], [time.monotonic()]

    def read():
        for chunk in iter(lambda: process.stdout.read1(65536), b""):
            output.append(chunk)
            last[0] = time.monotonic()
    reader = threading.Thread(target=read)
    reader.start()
    if stdin_bytes is not None:
        process.stdin.write(stdin_bytes)
        process.stdin.flush()
    try:
        code = process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        code = "hung"
    ended = time.monotonic()
    reader.join()
    process.stdin.close()
    return b"".join(output), code, ended - last[0]


def up_to_number(ws):
    return T["kTitle"] + CRLF + T["kAskWorkspace"] + ws + CRLF + LISTED + T["kAskSourceNumber"]


def copied(ws, project, name):
    return (up_to_number(ws) + project + CRLF + T["kAskNewName"] + name + CRLF +
            SOURCES[project] + T["kCopyJoin"] + name + T["kCopySuffix"] + CRLF +
            T["kHeaderCopy"] + CRLF + T["kHeaderProjectFile"] + CRLF +
            T["kHeaderWorkspace"] + CRLF + T["kFinished"] + CRLF)


check = Checks()


with tempfile.TemporaryDirectory(prefix="hwsdup-cmdline.") as scratch:
    scratch = os.fsencode(scratch)

    counter = [0]

    def fresh(name):
        """A new copy of the workspace in a folder called NAME; gives the
        folder (on disk) and the workspace path (as the tool names it)."""
        counter[0] += 1
        folder = os.path.join(scratch, str(counter[0]).encode(), disk_name(name))
        os.makedirs(folder)
        return folder, lay_out_workspace(folder)

    def made(folder, name):
        return os.path.join(folder, b"ws01", name)

    blank, ws_blank = fresh("my projects")
    japanese, ws_japanese = fresh("\u8868\u30dd")
    plain, _ = fresh("plain")
    by_name, ws_by_name = fresh("my projects")
    taken, ws_taken = fresh("plain")
    last, ws_last = fresh("plain")
    relative = b"ws01" + sep + b"ws01.hws"
    missing = tool_path(os.fsdecode(plain)) + sep + b"none.hws"
    # A FAT copy of old media names the workspace in capitals; its backup
    # beside it is no workspace.
    upper, ws_upper = fresh("plain")
    os.rename(os.path.join(upper, b"ws01", b"ws01.hws"), os.path.join(upper, b"ws01", b"WS01.HWS"))
    ws_upper = ws_upper[:-len(b"ws01.hws")] + b"WS01.HWS"
    backup, ws_backup = fresh("plain")
    shutil.copy(os.path.join(backup, b"ws01", b"ws01.hws"),
                os.path.join(backup, b"ws01", b"ws01.hws.bak"))
    ws_backup += b".bak"
    # A blank line after [PROJECTS]: a row without a name, which "" must
    # not choose.
    nameless, ws_nameless = fresh("plain")
    nameless_file = os.path.join(nameless, b"ws01", b"ws01.hws")
    data = open(nameless_file, "rb").read()
    open(nameless_file, "wb").write(data.replace(b"[PROJECTS]\r\n", b"[PROJECTS]\r\n\r\n"))
    # An unquoted path with blanks is two arguments.
    split_path = ws_blank.split(b" ", 1)

    # label, arguments, the command line after the exe's name (Windows),
    # working folder, expected output, exit code, the new project's folder.
    cases = [
        ("a quoted path with blanks", [ws_blank, b"1", b"drive"], b'"' + ws_blank + b'" 1 drive',
         blank, copied(ws_blank, b"1", b"drive"), 0, made(blank, b"drive")),
        ("a Japanese path with 0x5C and 0x7C second bytes", [ws_japanese, b"2", b"drive"],
         ws_japanese + b" 2 drive", plain, copied(ws_japanese, b"2", b"drive"), 0,
         made(japanese, b"drive")),
        ("a relative path", [relative, b"3", b"drive"], relative + b" 3 drive", plain,
         copied(relative, b"3", b"drive"), 0, made(plain, b"drive")),
        ("a project by name in another letter case", [ws_by_name, b"MOTOR", b"drive"],
         b'"' + ws_by_name + b'" MOTOR drive', plain, copied(ws_by_name, b"MOTOR", b"drive"), 0,
         made(by_name, b"drive")),
        # The last listed: a batch file most likely has just made it.
        ("the last project by name", [ws_last, b"Comm", b"drive"], ws_last + b" Comm drive", plain,
         copied(ws_last, b"Comm", b"drive"), 0, made(last, b"drive")),
        ("a taken name", [ws_taken, b"1", b"sensor"], ws_taken + b" 1 sensor", plain,
         up_to_number(ws_taken) + b"1" + CRLF + T["kAskNewName"] + b"sensor" + CRLF +
         T["kNameInUse"] + CRLF, 2, None),
        ("a failure", [missing, b"1", b"drive"], missing + b" 1 drive", plain,
         T["kTitle"] + CRLF + T["kAskWorkspace"] + missing + CRLF + missing + CRLF +
         T["kWorkspaceMissing"] + CRLF, 1, None),
        ("/?", [b"/?"], b"/?", plain, USAGE, 0, None),
        ("--version", [b"--version"], b"--version", plain,
         T["kTitle"] + CRLF + b"hwsdup 2.0.0" + CRLF, 0, None),
        ("four answers", [b"a", b"b", b"c", b"d"], b"a b c d", plain, USAGE + TOO_MANY, 2, None),
        ("an unquoted path with blanks", split_path + [b"1", b"drive"], ws_blank + b" 1 drive",
         plain, USAGE + TOO_MANY, 2, None),
        ("an upper-case workspace", [ws_upper, b"2", b"drive"], ws_upper + b" 2 drive", plain,
         copied(ws_upper, b"2", b"drive"), 0, made(upper, b"drive")),
        ("a backup for the workspace", [ws_backup, b"1", b"drive"], ws_backup + b" 1 drive",
         plain, T["kTitle"] + CRLF + T["kAskWorkspace"] + ws_backup + CRLF +
         T["kRefuseWorkspace"] + CRLF, 2, None),
        ('"" for the project', [ws_nameless, b"", b"drive"], ws_nameless + b' "" drive', plain,
         T["kTitle"] + CRLF + T["kAskWorkspace"] + ws_nameless + CRLF +
         b"1 : \r\n2 : motor\r\n3 : sensor\r\n4 : comm\r\n" + T["kAskSourceNumber"] + CRLF +
         T["kRefuseNumber"] + CRLF, 2, None),
        ("a device name before a blank and a dot", [ws_taken, b"1", b"nul .txt"],
         ws_taken + b' 1 "nul .txt"', plain,
         up_to_number(ws_taken) + b"1" + CRLF + T["kAskNewName"] + b"nul .txt" + CRLF +
         T["kBadCharacters"] + CRLF, 2, None),
    ]
    for label, arguments, line, cwd, expected, code, new_folder in cases:
        output, got, after_last = run(arguments, line, cwd)
        check(f"{label}: exit code {got}, not {code}", got == code)
        check(f"{label}: console output", output == expected,
              f"expected: {hexdump(expected)}\nactual:   {hexdump(output)}")
        # All three answers given and the output in a pipe: nobody reads a
        # window, so the last line is the end.
        check(f"{label}: {after_last:.2f} s after the last line", after_last < PAUSE - 1.0)
        if new_folder:
            check(f"{label}: the new project file", os.path.isdir(new_folder) and any(
                name.endswith(b".hwp") for name in os.listdir(new_folder)))

    check("a backup for the workspace: left alone", not os.path.exists(
        os.path.join(backup, b"ws01", b"ws01.hws.bak.bak")))

    # One answer typed: the closing pause stays.
    typed, ws_typed = fresh("plain")
    output, got, after_last = run([ws_typed], ws_typed, typed, b"1\r\ndrive\r\n")
    check(f"a typed answer: exit code {got}", got == 0)
    check(f"a typed answer: only {after_last:.2f} s after the last line", after_last >= PAUSE - 0.1)


    # The preview of the example: every check, what would be done, and the
    # tree as it was, byte for byte.
    def tree(root):
        found = {}
        for folder, _, files in os.walk(root):
            found[folder] = None
            for name in files:
                path = os.path.join(folder, name)
                found[path] = open(path, "rb").read()
        return found
    preview, ws_preview = fresh("plain")
    # A build's output is there in a subfolder; the others it names are not.
    os.makedirs(os.path.join(preview, b"ws01", b"motor", b"Debug"))
    open(os.path.join(preview, b"ws01", b"motor", b"Debug", b"motor.abs"), "wb").write(b"abs")
    before = tree(preview)
    # Started from another folder: the launcher's own file goes there.
    output, got, after_last = run([b"--dry-run", ws_preview, b"1", b"drive"],
                                  b"--dry-run " + ws_preview + b" 1 drive", plain)
    folder_path = ws_preview[:-len(b"ws01.hws")]
    check(f"the preview: exit code {got}", got == 0)
    check("the preview: the answers and what would be copied",
          output.startswith(up_to_number(ws_preview) + b"1" + CRLF + T["kAskNewName"] + b"drive" +
                            CRLF + b"motor" + T["kCopyJoin"] + b"drive" + T["kCopySuffix"] + CRLF +
                            T["kPreviewNewFolder"] + folder_path + b"drive" + CRLF +
                            T["kPreviewFiles"] + b"4" + T["kPreviewFileCount"]), hexdump(output))
    check("the preview: the subfolders the copy leaves out",
          (CRLF + T["kPreviewNotCopied"] + CRLF + folder_path + b"motor" + sep + b"Debug" + sep +
           b"motor.abs" + CRLF + T["kPreviewDone"]) in output, hexdump(output))
    check("the preview: the last line", output.endswith(CRLF + T["kPreviewDone"] + CRLF))
    check("the preview: nothing written", tree(preview) == before)
    if windows:
        # A batch file as users write one: two copies, then a taken name,
        # each line tested with errorlevel.
        folder, _ = fresh("batch")
        exe_path = tool_path(exe)
        batch = b"\r\n".join([
            b"@echo off",
            b"cd /d " + tool_path(os.fsdecode(folder)),
            b'"' + exe_path + b'" ws01\\ws01.hws motor copy1 >nul',
            b"if errorlevel 1 goto failed",
            b'"' + exe_path + b'" ws01\\ws01.hws motor copy2 >nul',
            b"if errorlevel 1 goto failed",
            b'"' + exe_path + b'" ws01\\ws01.hws motor copy1 >nul',
            b"echo taken %errorlevel%",
            b"exit /b 0",
            b":failed",
            b"echo failed %errorlevel%", b""])
        open(os.path.join(folder, b"two.bat"), "wb").write(batch)
        started = time.monotonic()
        result = subprocess.run([runner, "cmd", "/c", tool_path(os.fsdecode(folder)) + b"\\two.bat"],
                                stdin=subprocess.PIPE, capture_output=True, timeout=120)
        elapsed = time.monotonic() - started
        said = result.stdout.strip()
        check(f"a batch file: said {said!r}", said == b"taken 2")
        for name in (b"copy1", b"copy2"):
            check(f"a batch file: {name.decode()} made", os.path.isdir(made(folder, name)))
        print(f"a batch file of three runs: {elapsed:.2f} s")
check.finish()
