#!/usr/bin/env python3
"""Times a whole duplication with the real executable, phase by phase, and
sets it against the same work done by hand.

A workspace is generated with a source project of FILES files and MEGABYTES
in all. The tool is answered through a pipe; the time runs from the last
answer, and each phase is timed from the arrival of its header line to the
arrival of the next one (the closing pause is left out).

By hand, in one process, is the folder copy and then the two writes: under
Wine one `cmd /c` that runs xcopy and copies the new project file and the
new workspace into place; natively `cp`, then the two files written by this
script. The files written are those the tool wrote. Natively it is timed a
second way too, with each file it wrote then flushed to the medium, as the
tool flushes the files it copied and wrote.

Under Wine the shell opens "copy.bat" in a console window of its own, where
the user sees the copy. That window is timed on its own line: the shell
opening an empty batch file as the tool opens "copy.bat" (`start /wait`,
which calls ShellExecuteEx with a normal window), less a `call` of it in
the same console.

Cases:
  typical  30 files, 2 MB, a 200 KB project file with the sections of a real
           one, a workspace of 20 projects
  big      2,000 files, 200 MB, a project file of two lines, one project
  many     10,000 files, 10 MB, the same
  project  30 files, 52 MB, a 50 MB project file with the sections of a
           real one, a workspace of 20 projects
  reference-line   30 files, 7 MB, a project file with one 5 MB line of
                   folder references (an option line of generated sources)
  reference-lines  the same references one a line

With --no-flush (natively), the tool's flushes (fsync) return at once,
through a preloaded library, so that the rest of its work is timed alone.

usage: whole_run.py EXECUTABLE [--wine] [--case CASE]
                    [--files N] [--megabytes N] [--runs N] [--no-flush]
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
CASES = {"typical": (30, 2), "big": (2000, 200), "many": (10000, 10), "project": (30, 52),
         "reference-line": (30, 7), "reference-lines": (30, 7)}
# The project file of the cases with the sections of a real one.
PROJECT_FILE_BYTES = {"typical": 200 * 1000, "project": 50 * 1000 * 1000}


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


def make_workspace(root, files, megabytes, wine, project_bytes, case=""):
    """The source project "motor" and a workspace of 20 projects (one for the
    other cases). The project file counts among the files."""
    source = os.path.join(root, "motor")
    os.makedirs(source)
    folder = tool_path(source, wine)
    sep = "\\" if wine else "/"
    total = megabytes * 1000 * 1000
    typical = project_bytes is not None
    if case.startswith("reference-line"):
        hwp = reference_file(folder, sep, case == "reference-line")
    elif typical:
        hwp = project_file(folder, sep, files - 1, project_bytes)
    else:
        hwp = b'"motor"\r\n"' + folder.encode() + sep.encode() + b'main.c"\r\n'

    block = os.urandom((total - len(hwp)) // (files - 1))
    for i in range(files - 1):
        with open(os.path.join(source, f"src{i:05d}.c"), "wb") as f:
            f.write(block)
    with open(os.path.join(source, "motor.hwp"), "wb") as f:
        f.write(hwp)
    lines = [b"[HIMDBVersion]", b"2.0", b"[WORKSPACE_NAME]", b"ws", b"[PROJECTS]"]
    others = [f"p{i:02d}" for i in range(1, 20)] if typical else []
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
    for name in ("ws.hws.bak", "ws-byhand.hws"):
        if os.path.exists(os.path.join(root, name)):
            os.remove(os.path.join(root, name))


def wine_env():
    return dict(os.environ, WINEDEBUG="-all", LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8")


def read_until(stream, marker, seen):
    while marker not in seen:
        chunk = os.read(stream.fileno(), 4096)
        if not chunk:
            raise RuntimeError("the tool ended early: " + repr(seen[-200:]))
        seen += chunk
    return seen


NO_FLUSH = b"int fsync(int fd) { (void)fd; return 0; }\n" \
           b"int fdatasync(int fd) { (void)fd; return 0; }\n"


def no_flush_library(root):
    """A library that, preloaded, makes every flush of the native tool return
    at once, to time the rest of its work alone."""
    source, library = os.path.join(root, "no_flush.c"), os.path.join(root, "no_flush.so")
    with open(source, "wb") as f:
        f.write(NO_FLUSH)
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", library, source], check=True)
    return library


def tool_run(exe, root, wine, preload=None):
    """Seconds from the last answer to each phase's end, in order."""
    reset(root)
    command = [WINE, exe] if wine else [exe]
    env = wine_env()
    if preload:
        env["LD_PRELOAD"] = preload
    tool = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            cwd=root, env=env)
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


def by_hand(root, wine, written, durable=False):
    """The folder copy and the two writes, in one process; when `durable`
    (natively), each file then flushed to the medium, as the tool does."""
    reset(root)
    hwp, hws = written
    target = os.path.join(root, "byhand")
    if wine:
        batch = os.path.join(root, "byhand.bat")
        with open(batch, "wb") as f:
            f.write(b"@xcopy \"%s\" \"%s\\\" >NUL\r\n" % (
                tool_path(os.path.join(root, "motor"), True).encode(), tool_path(target, True).encode()))
            f.write(b"@copy /y \"%s\" \"%s\" >NUL\r\n" % (
                tool_path(hwp, True).encode(), tool_path(os.path.join(target, "motor.hwp"), True).encode()))
            f.write(b"@copy /y \"%s\" \"%s\" >NUL\r\n" % (
                tool_path(hws, True).encode(), tool_path(os.path.join(root, "ws-byhand.hws"), True).encode()))
        start = time.monotonic()
        subprocess.run([WINE, "cmd", "/c", tool_path(batch, True)], env=wine_env(), check=True,
                       stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        return time.monotonic() - start
    start = time.monotonic()
    os.makedirs(target)
    subprocess.run("cp " + os.path.join(root, "motor") + "/* " + target, shell=True, check=True)
    for source, to in ((hwp, os.path.join(target, "motor.hwp")),
                       (hws, os.path.join(root, "ws-byhand.hws"))):
        with open(source, "rb") as f:
            data = f.read()
        with open(to, "wb") as f:
            f.write(data)
    if durable:
        for name in os.listdir(target):
            fd = os.open(os.path.join(target, name), os.O_RDONLY)
            os.fsync(fd)
            os.close(fd)
        fd = os.open(os.path.join(root, "ws-byhand.hws"), os.O_RDONLY)
        os.fsync(fd)
        os.close(fd)
    return time.monotonic() - start


def bare_copy(root, wine):
    reset(root)
    target = os.path.join(root, "byhand")
    start = time.monotonic()
    if wine:
        subprocess.run([WINE, "cmd", "/c", "xcopy", tool_path(os.path.join(root, "motor"), True),
                        tool_path(target, True) + "\\"], env=wine_env(), check=True,
                       stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    else:
        os.makedirs(target)
        subprocess.run("cp " + os.path.join(root, "motor") + "/* " + target,
                       shell=True, check=True)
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
    parser.add_argument("--case", choices=sorted(CASES), default="big")
    parser.add_argument("--files", type=int)
    parser.add_argument("--megabytes", type=int)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--no-flush", action="store_true",
                        help="natively: the tool's flushes return at once")
    args = parser.parse_args()
    if args.no_flush and args.wine:
        parser.error("--no-flush is for the native executable")
    files, megabytes = CASES[args.case]
    files = args.files or files
    megabytes = args.megabytes or megabytes
    exe = os.path.abspath(args.exe)
    root = tempfile.mkdtemp(prefix="hwsdup-whole-run.")
    try:
        make_workspace(root, files, megabytes, args.wine, PROJECT_FILE_BYTES.get(args.case),
                       args.case)
        preload = no_flush_library(root) if args.no_flush else None
        if args.wine:
            subprocess.run([WINE, "wineboot", "-i"], env=wine_env(), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        # One run first, for the files the tool writes, which by hand
        # writes too.
        tool_run(exe, root, args.wine, preload)
        written = (os.path.join(root, "written.hwp"), os.path.join(root, "written.hws"))
        shutil.copyfile(os.path.join(root, "drive", "motor.hwp"), written[0])
        shutil.copyfile(os.path.join(root, "ws.hws"), written[1])
        runs, hand, durable, bare, window = [], [], [], [], []
        for _ in range(args.runs):
            bare.append(bare_copy(root, args.wine))
            hand.append(by_hand(root, args.wine, written))
            if not args.wine and not args.no_flush:
                durable.append(by_hand(root, False, written, durable=True))
            runs.append(tool_run(exe, root, args.wine, preload))
            if args.wine:
                window.append(new_window(root))
        total = statistics.median(r[-1] for r in runs)
        phases = [statistics.median(r[i] - (r[i - 1] if i else 0) for r in runs)
                  for i in range(len(PHASES))]
        kind = "hwsdup.exe under Wine" if args.wine else "native hwsdup"
        if args.no_flush:
            kind += " with its flushes skipped"
        copy = "xcopy" if args.wine else "cp"
        print(f"{kind}, {args.case}: {files} files, {megabytes} MB, "
              f"project file {os.path.getsize(os.path.join(root, 'motor', 'motor.hwp')):,} B, "
              f"{args.runs} runs, medians")
        print(f"  duplication, last answer to the final line: {ms(total)}")
        for (label, _), t in zip(PHASES, phases):
            print(f"    {label}: {ms(t)}")
        if args.wine:
            print(f"  new console window for copy.bat (shell open of an empty batch file): "
                  f"{ms(statistics.median(window))}")
        h, b = statistics.median(hand), statistics.median(bare)
        print(f"  by hand in one process ({copy}, then the two writes): {ms(h)}")
        print(f"  bare folder copy ({copy}): {ms(b)}")
        print(f"  ratio to by hand: {total / h:.2f}; to the bare copy: {total / b:.2f}")
        if durable:
            d = statistics.median(durable)
            print(f"  by hand with the tool's flushes (then each file flushed): {ms(d)}; "
                  f"ratio {total / d:.2f}")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
