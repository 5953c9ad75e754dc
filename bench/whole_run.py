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
  session  the typical case with a session file: the project file's
           [SESSIONS] section names motor.hsf in the project folder, an IDE
           session file of about 30 KB (the download modules, 28 editor
           windows and 40 breakpoints naming files of the folder, the
           target's memory map and windows naming none); by hand sed writes it
           too, with the folder replaced (not the name), and the script says
           whether sed wrote the bytes the tool wrote
  subfolders       /s on a tree of 10,000 files of 1 to 5 KB in 200 nested
                   folders, a 200 KB project file at its top; by hand
                   copies with `xcopy /E /I` (natively `cp -R`)

The preview cases set `hwsdup --dry-run WS 1 drive` against `hwsdup WS 1
drive`, both whole processes answered from the command line, and say how
many bytes the preview printed; natively the max RSS of each as well:
  preview  30 files, 52 MB, a 50 MB project file in the sections of a real one
  preview-reference-line   30 files, 5 MB, a project file with one line of
                           80,000 folder references (about 3.5 MB)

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
         "reference-lines": (30, 7), "session": (30, 2), "subfolders": (10000, 30),
         "preview": (30, 52), "preview-reference-line": (30, 5)}
# The project file of the cases with the sections of a real one.
PROJECT_FILE_BYTES = {"typical": 200 * 1000, "big-project": 100 * 1000 * 1000,
                      "session": 200 * 1000, "subfolders": 200 * 1000,
                      "preview": 50 * 1000 * 1000}
# The cases that time the preview against the run.
PREVIEWS = ("preview", "preview-reference-line")
# The options on the tool's command line, and the copy by hand's switches.
TOOL_OPTIONS = {"subfolders": ["/s"]}


def message(name):
    """A text of the tool, from the one file that holds them."""
    return subprocess.run([sys.executable, os.path.join(HERE, "..", "tests", "e2e", "msg.py"),
                           name], check=True, capture_output=True).stdout


# The lines whose arrival ends one phase and starts the next.
PHASES = [("checks and confirmation", "kHeaderCopy"), ("folder copy", "kHeaderProjectFile"),
          ("project file rewrite", "kHeaderWorkspace"), ("workspace update", "kFinished")]
MARKERS = [message(name) for _, name in PHASES]


def tool_path(path, wine):
    """`path` as the tool sees it: under Wine on drive Z: with backslashes."""
    return "Z:" + path.replace("/", "\\") if wine else path


def project_file(folder, sep, names, size, sessions=()):
    """A project file of about `size` bytes in the sections of a real one:
    the files `names` (paths from the folder), the session files
    `sessions`, per configuration the options of each file (with commas,
    quoted paths in the project folder and folders more than once in a
    line), the dependencies, the debugger sessions."""
    out = ["[HIMDBVersion]", "2.0", "[PROJECT_NAME]", '"motor"', "[CPU]",
           '"SuperH RISC engine" "SH-2A" "SH7216"', "[FILES]"]
    out += [f'"{folder}{sep}{n}" "C source file" "User"' for n in names]
    out += ["[FOLDERS]", f'"User" "{folder}"', f'"Include" "{folder}{sep}inc"']
    if sessions:
        out += ["[SESSIONS]"] + list(sessions)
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
            obj = os.path.basename(n.replace("\\", "/"))[:-2] + ".obj"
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


def session_file(folder, sep, names, size=30 * 1000):
    """An IDE session file of about `size` bytes: the download modules, an
    editor window per source file and 40 breakpoints in them, each naming a
    file of the folder; then the watch, register and memory windows and
    the memory map of the target, which name none."""
    out = ["[HIMDBVersion]", "2.0", "[SESSION_NAME]", '"SimSessionSH2A"', "[TARGET]",
           '"SH-2A Simulator" "SH7216" 0x00000000 1', "[DOWNLOAD_MODULES]",
           f'"{folder}{sep}Debug{sep}motor.x"',
           f'"{folder}{sep}Debug{sep}motor.x" "Elf/Dwarf2" 0x00000000 1 1 0',
           f'"{folder}{sep}Debug{sep}boot.mot" "S-Record" 0x00000000 0 1 0',
           "[EDITOR_WINDOWS]"]
    for i, n in enumerate(names):
        out.append(f'"{folder}{sep}{n}" {40 + 12 * i} {30 + 9 * i} 820 640 {i % 3} {1 + 17 * i}')
    out += [f'"{folder}{sep}inc{sep}motor.h" 80 60 820 640 0 1', "[BREAKPOINTS]"]
    for i in range(40):
        n = names[(i * 7) % len(names)]
        out.append(f'"{folder}{sep}{n}" {20 + 37 * i} 1 "" 0 "Software" 0x{i * 36:08X}')
    out += ["[WATCH]", '"motor_speed" 0 "Decimal"', '"motor_state" 0 "Hex"',
            '"pwm_duty[0]" 1 "Decimal"', "[REGISTERS]"]
    out += [f'"R{r}" 1 "Hex" 0x00000000' for r in range(16)]
    out += [f'"{r}" 1 "Hex" 0x00000000' for r in ("PC", "SR", "GBR", "VBR", "MACH", "MACL", "PR")]
    out += ["[MEMORY_WINDOWS]", '"0xFFFF8000" 16 "Byte"', '"0x0C000000" 8 "Long"',
            "[MEMORY_MAP]"]
    block = 0
    while sum(len(text) + 2 for text in out) < size - 100:
        start = 0x0C000000 + block * 0x1000
        out.append(f'0x{start:08X} 0x{start + 0xFFF:08X} "RAM" "Read/Write" 32 0 '
                   f'"Area {block}"')
        block += 1
    out += ["[EVENTS]", '"Event 1" "Execution" 0', "[WINDOW_STATE]", '"Output" 1 0 0 1024 200']
    return ("\r\n".join(out) + "\r\n").encode()


def preview_reference_line(folder, sep, count=80000):
    """A project file with one option line of `count` references to the
    folder, comma after comma."""
    refs = ",".join(f"{folder}{sep}g{i:05d}.c" for i in range(count))
    return ('[HIMDBVersion]\r\n2.0\r\n[PROJECT_NAME]\r\n"motor"\r\n[OPTIONS]\r\n'
            '"OptLinker" "Input" "' + refs + '"\r\n').encode()


def tree_names(files, sep):
    """The paths of `files` files spread evenly over 200 nested folders: 20
    modules, each with src, inc and test, each of those with core and
    port."""
    folders = []
    for m in range(20):
        top = f"mod{m:02d}"
        folders.append(top)
        for part in ("src", "inc", "test"):
            folders.append(top + sep + part)
            folders += [top + sep + part + sep + leaf for leaf in ("core", "port")]
    return folders, [folders[i % len(folders)] + sep + f"f{i:05d}.c" for i in range(files)]


def make_tree(source, files, sep):
    """The subfolder case's files, 1 to 5 KB each; returns the paths of
    the first 29 from the folder, for the project file."""
    folders, names = tree_names(files, sep)
    for folder in folders:
        os.makedirs(os.path.join(source, folder.replace(sep, "/")))
    block = os.urandom(5000)
    for i, name in enumerate(names):
        with open(os.path.join(source, name.replace(sep, "/")), "wb") as f:
            f.write(block[:1000 + (i * 397) % 4000])
    return names[:29]


def make_workspace(root, files, megabytes, wine, case):
    """The source project "motor" and a workspace of 20 projects (one for the
    reference cases). The project file counts among the files."""
    source = os.path.join(root, "motor")
    os.makedirs(source)
    folder = tool_path(source, wine)
    sep = "\\" if wine else "/"
    total = megabytes * 1000 * 1000
    sectioned = case in PROJECT_FILE_BYTES
    names = [f"src{i:05d}.c" for i in range(files - 1 - (case == "session"))]
    if case == "subfolders":
        names = make_tree(source, files, sep)
        hwp = project_file(folder, sep, names, PROJECT_FILE_BYTES[case])
    elif case == "session":
        hsf = session_file(folder, sep, names)
        with open(os.path.join(source, "motor.hsf"), "wb") as f:
            f.write(hsf)
        hwp = project_file(folder, sep, names, PROJECT_FILE_BYTES[case], ["motor.hsf"])
        total -= len(hsf)
    elif sectioned:
        hwp = project_file(folder, sep, names, PROJECT_FILE_BYTES[case])
    elif case == "preview-reference-line":
        hwp = preview_reference_line(folder, sep)
    else:
        hwp = reference_file(folder, sep, case == "reference-line")
    if case != "subfolders":
        block = os.urandom(max(0, total - len(hwp)) // len(names))
        for name in names:
            with open(os.path.join(source, name), "wb") as f:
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
    """The workspace as it was made, no copy, no backup."""
    shutil.copyfile(os.path.join(root, "ws.hws.original"), os.path.join(root, "ws.hws"))
    for name in ("drive", "byhand"):
        shutil.rmtree(os.path.join(root, name), ignore_errors=True)
    if os.path.exists(os.path.join(root, "ws.hws.bak")):
        os.remove(os.path.join(root, "ws.hws.bak"))


def wine_env():
    """The environment of a run: Wine quiet, code page 932."""
    return dict(os.environ, WINEDEBUG="-all", LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8")


def read_until(stream, marker, seen):
    """`seen` with what the tool prints added up to `marker`."""
    while marker not in seen:
        chunk = os.read(stream.fileno(), 4096)
        if not chunk:
            raise RuntimeError("the tool ended early: " + repr(seen[-200:]))
        seen += chunk
    return seen


def tool_run(exe, root, wine, options=()):
    """Seconds from the last answer to each phase's end, in order; the tool
    started with `options` on its command line."""
    reset(root)
    command = ([WINE, exe] if wine else [exe]) + list(options)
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


def tool_command(exe, root, wine, options=()):
    """The tool's command line with `options` and its three answers."""
    return (([WINE, exe] if wine else [exe]) + list(options) +
            [tool_path(os.path.join(root, "ws.hws"), wine), "1", "drive"])


def tool_whole(exe, root, wine, options=()):
    """Seconds from the tool's start to its exit, answered from its command
    line (its output goes to a pipe: no closing pause)."""
    reset(root)
    start = time.monotonic()
    subprocess.run(tool_command(exe, root, wine, options), cwd=root, env=wine_env(), check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def preview_output(exe, root, wine):
    """What `hwsdup --dry-run WS 1 drive` prints, and whether it left the
    new folder and the workspace as they were."""
    reset(root)
    out = subprocess.run(tool_command(exe, root, wine, ["--dry-run"]), cwd=root, env=wine_env(),
                         check=True, stdin=subprocess.DEVNULL, capture_output=True).stdout
    with open(os.path.join(root, "ws.hws"), "rb") as f, \
            open(os.path.join(root, "ws.hws.original"), "rb") as g:
        untouched = f.read() == g.read() and not os.path.exists(os.path.join(root, "drive"))
    return out, untouched


def sed_by_hand(root, wine, sessions):
    """sed of the project file into the copy by hand, and of each of the
    `sessions` (names in the project folder) with the folder replaced but
    not the name."""
    source, target = os.path.join(root, "motor"), os.path.join(root, "byhand")
    folder, new_folder = tool_path(source, wine), tool_path(os.path.join(root, "drive"), wine)
    for name, replace_name in [("motor.hwp", True)] + [(s, False) for s in sessions]:
        with open(os.path.join(target, name), "wb") as out:
            subprocess.run(sed_command(folder, new_folder, os.path.join(source, name),
                                       replace_name),
                           stdout=out, check=True, env=dict(os.environ, LC_ALL="C"))


def by_hand_whole(root, wine, new_line, subfolders=False, sessions=()):
    """The work by hand as one script started as the tool is: under Wine a
    cmd script with xcopy (/E /I with `subfolders`) and the line appended,
    natively a shell script with cp (-R); sed of the project file and the
    `sessions` beside it."""
    reset(root)
    source, target = os.path.join(root, "motor"), os.path.join(root, "byhand")
    with open(os.path.join(root, "newline.txt"), "wb") as f:
        f.write(new_line)
    if wine:
        switches = " /E /I" if subfolders else ""
        script = (f'@xcopy "{tool_path(source, True)}" "{tool_path(target, True)}\\"{switches} '
                  f'>nul\r\n@type newline.txt >> ws.hws\r\n').encode("cp932")
        with open(os.path.join(root, "byhand.cmd"), "wb") as f:
            f.write(script)
        command = [WINE, "cmd", "/c", "byhand.cmd"]
    elif subfolders:
        command = ["sh", "-c", f'cp -R "{source}" "{target}" && cat newline.txt >> ws.hws']
    else:
        command = ["sh", "-c", f'mkdir "{target}" && cp "{source}"/* "{target}" && '
                               'cat newline.txt >> ws.hws']
    start = time.monotonic()
    subprocess.run(command, cwd=root, env=wine_env(), check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL)
    sed_by_hand(root, wine, sessions)
    return time.monotonic() - start


def empty_start(empty):
    """Seconds to start and end an exe that does nothing, under Wine."""
    start = time.monotonic()
    subprocess.run([WINE, empty], env=wine_env(), check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def max_rss(exe, root, options=()):
    """The max RSS in bytes of a native run answered from its command line,
    as /usr/bin/time gives it: of the tool, or of the copy process it
    starts when that is larger. (Taken from a process that this script
    starts itself, it would count this script's memory: a child started
    by vfork inherits its parent's high-water mark.)"""
    reset(root)
    report = os.path.join(root, "rss.txt")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] +
                   tool_command(exe, root, False, options), cwd=root, env=wine_env(), check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    with open(report) as f:
        return int(f.read().split()[-1]) * 1024


def longest_line(path):
    """The bytes of the longest line of the file `path`, its line end left
    out."""
    with open(path, "rb") as f:
        return max(len(line.rstrip(b"\r")) for line in f)


def sed_regex(folder):
    """The folder as an extended regular expression: each separator either
    one, every other byte as itself (sed's I flag takes any letter case)."""
    out = ""
    for c in folder:
        out += "[\\/]" if c in "/\\" else ("\\" + c if c in ".[]()*+?{}|^$#" else c)
    return out


def sed_command(folder, new_folder, source, replace_name=True):
    """`LC_ALL=C sed` with the quoted name replaced once in a line (unless
    not `replace_name`, as in a session file) and the folder everywhere it
    ends at a path boundary: a separator, a double quote or ^", a blank, a
    comma, a semicolon or the line's end."""
    replacement = "".join("\\" + c if c in "\\&#" else c for c in new_folder)
    name = ["-e", 's/"motor"/"drive"/'] if replace_name else []
    return (["sed", "-E"] + name +
            ["-e", "s#" + sed_regex(folder) + r'(\^"|[\\/" ,;\t\r]|$)#' + replacement + r"\1#Ig",
             source])


def by_hand(root, wine, new_line, subfolders=False, sessions=()):
    """The folder copy (with `subfolders`, the whole tree: xcopy /E /I or
    cp -R), sed of the project file and the `sessions` and the new
    project's line appended to the workspace, one after another."""
    reset(root)
    source, target = os.path.join(root, "motor"), os.path.join(root, "byhand")
    start = time.monotonic()
    if wine:
        subprocess.run([WINE, "cmd", "/c", "xcopy", tool_path(source, True),
                        tool_path(target, True) + "\\"] + (["/E", "/I"] if subfolders else []),
                       env=wine_env(), check=True,
                       stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    elif subfolders:
        subprocess.run(["cp", "-R", source, target], check=True)
    else:
        os.makedirs(target)
        subprocess.run("cp " + source + "/* " + target, shell=True, check=True)
    sed_by_hand(root, wine, sessions)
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
    """Seconds as milliseconds, or as seconds from 10 s."""
    return f"{seconds * 1000:.1f} ms" if seconds < 10 else f"{seconds:.2f} s"


def preview_report(exe, root, wine, case, runs):
    """Prints the preview against the run, each a whole process answered
    from the command line, with the preview's output size and natively the
    max RSS of each."""
    preview, real = [], []
    for _ in range(runs):
        preview.append(tool_whole(exe, root, wine, ["--dry-run"]))
        real.append(tool_whole(exe, root, wine))
    out, untouched = preview_output(exe, root, wine)
    files, megabytes = CASES[case]
    kind = "hwsdup.exe under Wine" if wine else "native hwsdup"
    print(f"{kind}, {case}: {files} files, {megabytes} MB, "
          f"project file {os.path.getsize(os.path.join(root, 'motor', 'motor.hwp')):,} B, "
          f"{runs} runs, medians")
    ratios = sorted(p / r for p, r in zip(preview, real))
    print(f"  whole processes: the preview (--dry-run) {ms(statistics.median(preview))}, the run "
          f"{ms(statistics.median(real))}; ratio {statistics.median(ratios):.2f} "
          f"(least to most {ratios[0]:.2f} to {ratios[-1]:.2f})")
    print(f"  the preview's output: {len(out):,} B; it left the workspace and the new folder "
          f"as they were: {'yes' if untouched else 'no'}")
    if not wine:
        print(f"  max RSS (/usr/bin/time of the native exe): the preview "
              f"{max_rss(exe, root, ['--dry-run']) / 1e6:.1f} MB, the run "
              f"{max_rss(exe, root) / 1e6:.1f} MB")


def duplication_report(exe, root, wine, case, runs, empty_exe):
    """Prints the duplication against the same work by hand, phase by phase
    and as whole processes (see the module's text)."""
    files, megabytes = CASES[case]
    options = TOOL_OPTIONS.get(case, [])
    subfolders = "/s" in options
    sessions = ["motor.hsf"] if case == "session" else []
    # One run first, for the line the tool adds to the workspace, which
    # by hand appends, and the project and session files it writes, which
    # sed should write too.
    tool_run(exe, root, wine, options)
    with open(os.path.join(root, "ws.hws.original"), "rb") as f:
        old = f.read().split(b"\r\n")
    with open(os.path.join(root, "ws.hws"), "rb") as f:
        new_line = b"".join(line + b"\r\n" for line in f.read().split(b"\r\n")
                            if line not in old)
    rewritten = {}
    for name in ["motor.hwp"] + sessions:
        with open(os.path.join(root, "drive", name), "rb") as f:
            rewritten[name] = f.read()
    timed, hand, window, whole, hand_whole, empty = [], [], [], [], [], []
    for _ in range(runs):
        hand.append(by_hand(root, wine, new_line, subfolders, sessions))
        timed.append(tool_run(exe, root, wine, options))
        hand_whole.append(by_hand_whole(root, wine, new_line, subfolders, sessions))
        whole.append(tool_whole(exe, root, wine, options))
        if wine and empty_exe:
            empty.append(empty_start(empty_exe))
        if wine and case == "typical":
            window.append(new_window(root))
    by_hand(root, wine, new_line, subfolders, sessions)
    same = {}
    for name in rewritten:
        with open(os.path.join(root, "byhand", name), "rb") as f:
            same[name] = f.read() == rewritten[name]
    total = statistics.median(r[-1] for r in timed)
    phases = [statistics.median(r[i] - (r[i - 1] if i else 0) for r in timed)
              for i in range(len(PHASES))]
    kind = "hwsdup.exe under Wine" if wine else "native hwsdup"
    copy = ("xcopy" if wine else "cp") + ((" /E /I" if wine else " -R") if subfolders else "")
    sizes = "".join(f", session file {os.path.getsize(os.path.join(root, 'motor', s)):,} B"
                    for s in sessions)
    print(f"{kind}{' ' + ' '.join(options) if options else ''}, {case}: {files} files, "
          f"{megabytes} MB, "
          f"project file {os.path.getsize(os.path.join(root, 'motor', 'motor.hwp')):,} B{sizes}, "
          f"{runs} runs, medians")
    print(f"  duplication, last answer to the final line: {ms(total)}")
    for (label, _), t in zip(PHASES, phases):
        print(f"    {label}: {ms(t)}")
    if window:
        print(f"  new console window for copy.bat (shell open of an empty batch file): "
              f"{ms(statistics.median(window))}")
    h = statistics.median(hand)
    print(f"  by hand ({copy}, sed, the line appended): {ms(h)}; "
          f"sed wrote the tool's project file: {'yes' if same['motor.hwp'] else 'no'}"
          + "".join(f"; sed wrote the tool's session file {s}: {'yes' if same[s] else 'no'}"
                    for s in sessions))
    # Each run's duplication over the work by hand just before it.
    ratios = sorted(r[-1] / t for r, t in zip(timed, hand))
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
    if not wine:
        print(f"  max RSS (/usr/bin/time -f %M of the native exe): "
              f"{max_rss(exe, root, options) / 1e6:.1f} MB; the project file's longest line "
              f"{longest_line(os.path.join(root, 'motor', 'motor.hwp')):,} B")


def main():
    """Makes the case's workspace and prints its figures."""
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
        if args.case in PREVIEWS:
            preview_report(exe, root, args.wine, args.case, args.runs)
        else:
            duplication_report(exe, root, args.wine, args.case, args.runs,
                               args.empty and os.path.abspath(args.empty))
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
