#!/usr/bin/env python3
"""Times a whole duplication with the real executable, as a whole process
and phase by phase, and sets it against the same work done by hand.

A workspace is generated with a source project of FILES files and MEGABYTES
in all. The tool is answered through a pipe; the time runs from the last
answer, and each phase is timed from the arrival of its header line to the
arrival of the next one (the closing pause is left out).

By hand is the folder copy (under Wine `cmd /c xcopy`, natively `cp`),
then `LC_ALL=C sed` writing the new project file (the quoted name once in a
line, the folder in any letter case up to a path boundary) and the new
project's line appended to the workspace file. Nothing by hand is put on
the medium; the tool flushes what it copies and writes. The script says
whether sed wrote the bytes the tool wrote.

Whole processes: the tool started with its three answers on the command
line, from start to exit, against one cmd script (xcopy and the line
appended, with sed of the project file beside it) started the same way.
Under Wine an empty exe's start is timed too, so that what the tool does
itself (its start, checks, rewrite and update) is the whole run less the
copy phase and less that start.

Natively the largest memory of a run is taken too, in one more run answered
from the command line: the max RSS that /usr/bin/time gives (its -v prints
it as "Maximum resident set size").

Under Wine the shell opens "copy.bat" in a console window of its own, where
the user sees the copy. For the typical case that window is timed on its
own line: the shell opening an empty batch file as the tool opens
"copy.bat" (`start /wait`, which calls ShellExecuteEx with a normal
window), less a `call` of it in the same console.

Cases:
  typical  30 files, 2 MB, a 200 KB project file with the sections of a real
           one, a workspace of 20 projects
  big-project      30 files, 102 MB, a 100 MB project file of the same
                   short lines
  reference-line   30 files, 7 MB, a project file with one 5 MB line of
                   folder references (an option line of generated sources)
  reference-lines  the same references one a line

usage: whole_run.py EXECUTABLE [--wine] [--empty EMPTY_EXE] [--case CASE] [--runs N]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WINE = "/usr/lib/wine/wine64"
HERE = os.path.dirname(os.path.abspath(__file__))
CASES = {"typical": (30, 2), "big-project": (30, 102), "reference-line": (30, 7),
         "reference-lines": (30, 7)}
# The project file of the cases with the sections of a real one.
PROJECT_FILE_BYTES = {"typical": 200 * 1000, "big-project": 100 * 1000 * 1000}


def message(name):
    """A text of the tool, from the one file that holds them."""
    return subprocess.run([sys.executable, os.path.join(HERE, "..", "tests", "e2e", "msg.py"),
                           name], check=True, capture_output=True).stdout


# The lines whose arrival ends one phase and starts the next.
PHASES = [("checks and confirmation", "kHeaderCopy"), ("folder copy", "kHeaderProjectFile"),
          ("project file rewrite", "kHeaderWorkspace"), ("workspace update", "kFinished")]
MARKERS = [message(name) for _, name in PHASES]


def tool_path(path, wine):
    return "Z:" + path.replace("/", "\\") if wine else path


def project_file(folder, sep, files, size):
    """A project file of about `size` bytes in the sections of a real one:
    the files, per configuration the options of each file (with commas,
    quoted paths in the project folder and folders more than once in a
    line), the dependencies, the debugger sessions."""
    names = [f"src{i:05d}.c" for i in range(files)]
    out = ["[HIMDBVersion]", "2.0", "[PROJECT_NAME]", '"motor"', "[CPU]",
           '"SuperH RISC engine" "SH-2A" "SH7216"', "[FILES]"]
    out += [f'"{folder}{sep}{n}" "C source file" "User"' for n in names]
    out += ["[FOLDERS]", f'"User" "{folder}"', f'"Include" "{folder}{sep}inc"']
    config = 0
    written, counted = 0, 0  # the bytes of out[:counted]
    while True:
        written += sum(len(line) + 2 for line in out[counted:])
        counted = len(out)
        if written >= size:
            break
        name = ["Debug", "Release", "Simulator", "Flash"][config % 4] + str(config // 4 or "")
        out += [f"[CONFIGURATION {name}]", f'"{name}" "{folder}{sep}{name}"',
                f'"-cpu=sh2a", "-include={folder}{sep}inc,{folder}{sep}lib", -debug, '
                f'"-define=MODEL=3,BOARD=\\"{name}\\""',
                f'    "-output={folder}{sep}{name}{sep}motor.abs"',
                f'"-list={folder}{sep}{name}{sep}motor.lst" "-map={folder}{sep}{name}{sep}motor.map"']
        for n in names:
            obj = n[:-2] + ".obj"
            out += [f'[FILE_OPTIONS "{name}" "{folder}{sep}{n}"]',
                    f'"-object={folder}{sep}{name}{sep}{obj}", -optimize=1, -speed, '
                    f'"-include={folder}{sep}inc", -nologo',
                    f'"{folder}{sep}{n}" "{folder}{sep}inc{sep}motor.h" "{folder}{sep}inc{sep}board.h"']
        out += [f"[SESSION {name}]", f'"SimSessionSH2A" "{folder}{sep}SimSessionSH2A.hsf"',
                '"Watch" "motor_speed" "motor_state" "pwm_duty[0]"', "[BUILD_ORDER]", "[A, B]"]
        config += 1
    return ("\r\n".join(out) + "\r\n").encode()


def reference_file(folder, sep, one_line):
    """A project file whose option line lists 5 MB of generated sources,
    each a folder reference; or the same references one a line."""
    refs, size, i = [], 0, 0
    while size < 5 * 1000 * 1000:
        refs.append(f'^"{folder}{sep}src{sep}gen{i:06d}.c^"')
        size += len(refs[-1]) + 1
        i += 1
    joined = (",".join(refs) if one_line else "\r\n".join(refs))
    return ('[HIMDBVersion]\r\n2.0\r\n[PROJECT_NAME]\r\n"motor"\r\n[OPTIONS]\r\n'
            '"OptLinker" "Input" "' + joined + '"\r\n').encode()


def make_workspace(root, files, megabytes, wine, case):
    """The source project "motor" and a workspace of 20 projects (one for the
    reference cases). The project file counts among the files."""
    source = os.path.join(root, "motor")
    os.makedirs(source)
    folder = tool_path(source, wine)
    sep = "\\" if wine else "/"
    total = megabytes * 1000 * 1000
    sectioned = case in PROJECT_FILE_BYTES
    if sectioned:
        hwp = project_file(folder, sep, files - 1, PROJECT_FILE_BYTES[case])
    else:
        hwp = reference_file(folder, sep, case == "reference-line")
    block = os.urandom((total - len(hwp)) // (files - 1))
    for i in range(files - 1):
        with open(os.path.join(source, f"src{i:05d}.c"), "wb") as f:
            f.write(block)
    with open(os.path.join(source, "motor.hwp"), "wb") as f:
        f.write(hwp)
    lines = [b"[HIMDBVersion]", b"2.0", b"[WORKSPACE_NAME]", b"ws", b"[PROJECTS]"]
    others = [f"p{i:02d}" for i in range(1, 20)] if sectioned else []
    for name in ["motor"] + others:
        f = tool_path(os.path.join(root, name), wine)
        lines.append(f'"{name}" "{f}" "{f}{sep}{name}.hwp" 0 '.encode())
    lines += [b"[INFORMATION]", b'"A workspace for the duplication benchmark"']
    workspace = b"\r\n".join(lines) + b"\r\n"
    with open(os.path.join(root, "ws.hws.original"), "wb") as f:
        f.write(workspace)


def reset(root):
    shutil.copyfile(os.path.join(root, "ws.hws.original"), os.path.join(root, "ws.hws"))
    for name in ("drive", "byhand"):
        shutil.rmtree(os.path.join(root, name), ignore_errors=True)
    if os.path.exists(os.path.join(root, "ws.hws.bak")):
        os.remove(os.path.join(root, "ws.hws.bak"))


def wine_env():
    return dict(os.environ, WINEDEBUG="-all", LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8")


def read_until(stream, marker, seen):
    while marker not in seen:
        chunk = os.read(stream.fileno(), 4096)
        if not chunk:
            raise RuntimeError("the tool ended early: " + repr(seen[-200:]))
        seen += chunk
    return seen


def tool_run(exe, root, wine):
    """Seconds from the last answer to each phase's end, in order."""
    reset(root)
    command = [WINE, exe] if wine else [exe]
    tool = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            cwd=root, env=wine_env())
    answers = [tool_path(os.path.join(root, "ws.hws"), wine).encode(), b"1", b"drive"]
    seen = b""
    for answer in answers[:-1]:
        seen = read_until(tool.stdout, b">?", seen)
        tool.stdin.write(answer + b"\r\n")
        tool.stdin.flush()
    seen = read_until(tool.stdout, b">?", seen)
    seen = b""
    start = time.monotonic()
    tool.stdin.write(answers[-1] + b"\r\n")
    tool.stdin.flush()
    ends = []
    for marker in MARKERS:
        seen = read_until(tool.stdout, marker, seen)
        ends.append(time.monotonic() - start)
    tool.kill()
    tool.wait()
    return ends


def tool_whole(exe, root, wine):
    """Seconds from the tool's start to its exit, answered from its command
    line (its output goes to a pipe: no closing pause)."""
    reset(root)
    command = ([WINE, exe] if wine else [exe]) + [tool_path(os.path.join(root, "ws.hws"), wine),
                                                  "1", "drive"]
    start = time.monotonic()
    subprocess.run(command, cwd=root, env=wine_env(), check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def by_hand_whole(root, wine, new_line):
    """The work by hand as one script started as the tool is: under Wine a
    cmd script with xcopy and the line appended, natively a shell script
    with cp; sed of the project file beside it."""
    reset(root)
    source, target = os.path.join(root, "motor"), os.path.join(root, "byhand")
    sed = sed_command(tool_path(source, wine), tool_path(os.path.join(root, "drive"), wine),
                      os.path.join(source, "motor.hwp"))
    with open(os.path.join(root, "newline.txt"), "wb") as f:
        f.write(new_line)
    if wine:
        script = (f'@xcopy "{tool_path(source, True)}" "{tool_path(target, True)}\\" >nul\r\n'
                  f'@type newline.txt >> ws.hws\r\n').encode("cp932")
        with open(os.path.join(root, "byhand.cmd"), "wb") as f:
            f.write(script)
        command = [WINE, "cmd", "/c", "byhand.cmd"]
    else:
        command = ["sh", "-c", f'mkdir "{target}" && cp "{source}"/* "{target}" && '
                               'cat newline.txt >> ws.hws']
    start = time.monotonic()
    subprocess.run(command, cwd=root, env=wine_env(), check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL)
    with open(os.path.join(target, "motor.hwp"), "wb") as out:
        subprocess.run(sed, stdout=out, check=True, env=dict(os.environ, LC_ALL="C"))
    return time.monotonic() - start


def empty_start(empty):
    """Seconds to start and end an exe that does nothing, under Wine."""
    start = time.monotonic()
    subprocess.run([WINE, empty], env=wine_env(), check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def max_rss(exe, root):
    """The max RSS in bytes of a native run answered from its command line,
    as /usr/bin/time gives it: of the tool, or of the copy process it
    starts when that is larger. (Taken from a process that this script
    starts itself, it would count this script's memory: a child started
    by vfork inherits its parent's high-water mark.)"""
    reset(root)
    report = os.path.join(root, "rss.txt")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, exe, os.path.join(root, "ws.hws"),
                    "1", "drive"], cwd=root, env=wine_env(), check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    with open(report) as f:
        return int(f.read().split()[-1]) * 1024


def sed_regex(folder):
    """The folder as an extended regular expression: each separator either
    one, every other byte as itself (sed's I flag takes any letter case)."""
    out = ""
    for c in folder:
        out += "[\\/]" if c in "/\\" else ("\\" + c if c in ".[]()*+?{}|^$#" else c)
    return out


def sed_command(folder, new_folder, source):
    """`LC_ALL=C sed` with the quoted name replaced once in a line and the
    folder everywhere it ends at a path boundary: a separator, a double
    quote or ^", a blank, a comma, a semicolon or the line's end."""
    replacement = "".join("\\" + c if c in "\\&#" else c for c in new_folder)
    return ["sed", "-E", "-e", 's/"motor"/"drive"/',
            "-e", "s#" + sed_regex(folder) + r'(\^"|[\\/" ,;\t\r]|$)#' + replacement + r"\1#Ig",
            source]


def by_hand(root, wine, new_line):
    """The folder copy, sed of the project file and the new project's line
    appended to the workspace, one after another."""
    reset(root)
    source, target = os.path.join(root, "motor"), os.path.join(root, "byhand")
    sed = sed_command(tool_path(source, wine), tool_path(os.path.join(root, "drive"), wine),
                      os.path.join(source, "motor.hwp"))
    start = time.monotonic()
    if wine:
        subprocess.run([WINE, "cmd", "/c", "xcopy", tool_path(source, True),
                        tool_path(target, True) + "\\"], env=wine_env(), check=True,
                       stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    else:
        os.makedirs(target)
        subprocess.run("cp " + source + "/* " + target, shell=True, check=True)
    with open(os.path.join(target, "motor.hwp"), "wb") as out:
        subprocess.run(sed, stdout=out, check=True, env=dict(os.environ, LC_ALL="C"))
    with open(os.path.join(root, "ws.hws"), "ab") as f:
        f.write(new_line)
    return time.monotonic() - start


def new_window(root, opens=10):
    """Seconds the shell takes to open an empty batch file in a window of
    its own, beyond running it in the same console."""
    with open(os.path.join(root, "empty.bat"), "wb") as f:
        f.write(b"@exit\r\n")
    times = {}
    for way, line in (("window", b'@for /L %%i in (1,1,' + str(opens).encode() +
                       b') do @start "" /wait empty.bat\r\n'),
                      ("console", b"@for /L %%i in (1,1," + str(opens).encode() +
                       b") do @call empty.bat\r\n")):
        with open(os.path.join(root, f"in_{way}.bat"), "wb") as f:
            f.write(line)
        start = time.monotonic()
        subprocess.run([WINE, "cmd", "/c", f"in_{way}.bat"], cwd=root, env=wine_env(), check=True,
                       stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        times[way] = time.monotonic() - start
    return (times["window"] - times["console"]) / opens


def ms(seconds):
    return f"{seconds * 1000:.1f} ms" if seconds < 10 else f"{seconds:.2f} s"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--empty", help="an exe that does nothing, for the start's cost")
    parser.add_argument("--case", choices=sorted(CASES), default="typical")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    files, megabytes = CASES[args.case]
    exe = os.path.abspath(args.exe)
    root = tempfile.mkdtemp(prefix="hwsdup-whole-run.")
    try:
        make_workspace(root, files, megabytes, args.wine, args.case)
        if args.wine:
            subprocess.run([WINE, "wineboot", "-i"], env=wine_env(), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        # One run first, for the line the tool adds to the workspace, which
        # by hand appends, and the project file it writes, which sed should
        # write too.
        tool_run(exe, root, args.wine)
        with open(os.path.join(root, "ws.hws.original"), "rb") as f:
            old = f.read().split(b"\r\n")
        with open(os.path.join(root, "ws.hws"), "rb") as f:
            new_line = b"".join(line + b"\r\n" for line in f.read().split(b"\r\n")
                                if line not in old)
        with open(os.path.join(root, "drive", "motor.hwp"), "rb") as f:
            rewritten = f.read()
        runs, hand, window, whole, hand_whole, empty = [], [], [], [], [], []
        for _ in range(args.runs):
            hand.append(by_hand(root, args.wine, new_line))
            runs.append(tool_run(exe, root, args.wine))
            hand_whole.append(by_hand_whole(root, args.wine, new_line))
            whole.append(tool_whole(exe, root, args.wine))
            if args.wine and args.empty:
                empty.append(empty_start(os.path.abspath(args.empty)))
            if args.wine and args.case == "typical":
                window.append(new_window(root))
        by_hand(root, args.wine, new_line)
        with open(os.path.join(root, "byhand", "motor.hwp"), "rb") as f:
            same = f.read() == rewritten
        total = statistics.median(r[-1] for r in runs)
        phases = [statistics.median(r[i] - (r[i - 1] if i else 0) for r in runs)
                  for i in range(len(PHASES))]
        kind = "hwsdup.exe under Wine" if args.wine else "native hwsdup"
        copy = "xcopy" if args.wine else "cp"
        print(f"{kind}, {args.case}: {files} files, {megabytes} MB, "
              f"project file {os.path.getsize(os.path.join(root, 'motor', 'motor.hwp')):,} B, "
              f"{args.runs} runs, medians")
        print(f"  duplication, last answer to the final line: {ms(total)}")
        for (label, _), t in zip(PHASES, phases):
            print(f"    {label}: {ms(t)}")
        if window:
            print(f"  new console window for copy.bat (shell open of an empty batch file): "
                  f"{ms(statistics.median(window))}")
        h = statistics.median(hand)
        print(f"  by hand ({copy}, sed, the line appended): {ms(h)}; "
              f"sed wrote the tool's project file: {'yes' if same else 'no'}")
        # Each run's duplication over the work by hand just before it.
        ratios = sorted(r[-1] / t for r, t in zip(runs, hand))
        print(f"  ratio to by hand: {statistics.median(ratios):.2f} (median of the runs' ratios, "
              f"least to most {ratios[0]:.2f} to {ratios[-1]:.2f})")
        ratios = sorted(w / h for w, h in zip(whole, hand_whole))
        print(f"  whole processes: the tool {ms(statistics.median(whole))}, by hand "
              f"{ms(statistics.median(hand_whole))}; ratio {statistics.median(ratios):.2f} "
              f"(least to most {ratios[0]:.2f} to {ratios[-1]:.2f})")
        if empty:
            start = statistics.median(empty)
            own = statistics.median(whole) - phases[1] - start
            print(f"  an empty exe's start {ms(start)}; the tool's own work beyond it (the whole "
                  f"run less the copy phase and that start): {ms(own)}")
        if not args.wine:
            print(f"  max RSS (/usr/bin/time -v of the native exe): "
                  f"{max_rss(exe, root) / 1e6:.1f} MB")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
