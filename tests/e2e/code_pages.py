#!/usr/bin/env python3
"""A whole duplication under Wine at the ANSI code pages 932, 1252 and 65001,
each in a Wine prefix of its own: the workspace lies in a Japanese folder
(with the 0x5C second byte of "hyou"), the run starts in a Japanese current
folder, and the new name is Japanese, given on the command line. At every
code page the run must find the workspace, make the new project under its
own name, register it, and write nothing anywhere else.

usage: code_pages.py EXE WINE WINESERVER WINEARCH CODE_PAGE_EXE BUILD_DIR

CODE_PAGE_EXE prints the code pages a prefix reports. Code page 65001 comes
from a Unix locale whose Windows locale has no ANSI code page of its own
(hi_IN); it is made into BUILD_DIR with localedef."""
import os
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "..", "..")
exe, wine, wineserver, arch, code_page_exe, build = sys.argv[1:7]
exe, code_page_exe, build = (os.path.abspath(p) for p in (exe, code_page_exe, build))
sys.path.insert(0, here)

# "shinkihyou", whose last character (0x95 0x5C) ends in a backslash byte.
NEW_NAME = "\u65b0\u898f\u8868"
# "hyouji.c"
SJIS_FILE = "\u8868\u793a.c"
# The folder that holds ws01, and where the run starts (copy.bat goes
# there): Japanese ones ("nihongohyou", "sagyou"), and plain ones, where
# only the new name is Japanese.
LAYOUTS = [("\u65e5\u672c\u8a9e\u8868", "\u4f5c\u696d"), ("projects", "work")]


def message(name):
    return subprocess.run([sys.executable, os.path.join(here, "msg.py"), name],
                          check=True, capture_output=True).stdout


def locale_for_65001():
    folder = os.path.join(build, "locale")
    if not os.path.isdir(os.path.join(folder, "hi_IN.UTF-8")):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["localedef", "-i", "hi_IN", "-f", "UTF-8",
                        os.path.join(folder, "hi_IN.UTF-8")],
                       check=False, capture_output=True)
    return folder


def environment(code_page):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "LANG", "LOCPATH"))}
    env.update(WINEDEBUG="-all", WINEARCH=arch,
               WINEPREFIX=os.path.join(build, "wineprefix-cp%d" % code_page))
    if code_page == 932:
        env.update(LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8")
    elif code_page == 1252:
        env.update(LANG="C.UTF-8", LC_ALL="C.UTF-8")
    else:
        env.update(LOCPATH=locale_for_65001(), LANG="hi_IN.UTF-8", LC_ALL="hi_IN.UTF-8")
    return env


def run_wine(args, env, cwd=None):
    """Runs a program under Wine; starts it again when Wine did not start it
    at all (exit code 1 and not a byte of output, as Wine now and then ends
    a program when many start at once). A program that ran printed its
    first line."""
    for _ in range(3):
        run = subprocess.run([wine] + args, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=120)
        if run.returncode == 0 or run.stdout or run.stderr:
            break
        print("Wine did not start %s; again" % os.path.basename(args[0]))
    return run


def snapshot(folder):
    files = {}
    for parent, folders, names in os.walk(folder):
        for name in folders:
            files[os.path.relpath(os.path.join(parent, name), folder) + "/"] = None
        for name in names:
            path = os.path.join(parent, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def run_layout(code_page, env, layout, fail):
    """One duplication of motor under the new name, in `layout`."""
    scratch = tempfile.mkdtemp(prefix="hwsdup-cp%d-" % code_page)
    try:
        parent = os.path.join(scratch, layout[0])
        current = os.path.join(scratch, layout[1])
        os.makedirs(parent)
        os.makedirs(current)
        workspace = subprocess.run(
            [sys.executable, os.path.join(root, "scripts", "make-example.py"), parent,
             "windows"], check=True, capture_output=True, text=True).stdout.strip()
        # The IDE writes its files in Shift-JIS.
        for folder, _, names in os.walk(os.path.join(parent, "ws01")):
            for name in names:
                if name.endswith((".hws", ".hwp")):
                    path = os.path.join(folder, name)
                    with open(path, "rb") as f:
                        text = f.read().decode("utf-8")
                    with open(path, "wb") as f:
                        f.write(text.encode("cp932"))
        with open(os.path.join(parent, "ws01", "motor", SJIS_FILE), "wb") as f:
            f.write(b"int hyouji;\n")
        before = snapshot(scratch)
        run = run_wine([exe, workspace, "motor", NEW_NAME], env, cwd=current)
        after = snapshot(scratch)
        print("code page %d, %s: exit %d, output ends %r" % (code_page, layout[0],
                                                            run.returncode, run.stdout[-60:]))
        if run.returncode != 0:
            fail("exit code %d" % run.returncode)
        if not run.stdout.endswith(message("kFinished") + b"\r\n"):
            fail("the run did not finish")
        ws = os.path.join(layout[0], "ws01")
        new_folder = os.path.join(ws, NEW_NAME)
        for name in ("main.c", "motor.c", "motor.h", SJIS_FILE, "motor.hwp"):
            if os.path.join(new_folder, name) not in after:
                fail("missing in the new project: " + name)
        # The new line names the new folder in Shift-JIS, as the IDE writes it.
        folder = windows_path(os.path.join(parent, "ws01", NEW_NAME)).encode("cp932")
        # The row ends with the source row's own value.
        line = (b'"' + NEW_NAME.encode("cp932") + b'" "' + folder + b'" "' + folder +
                b'\\motor.hwp" 1 \r\n')
        old = before[os.path.join(ws, "ws01.hws")]
        want = old.replace(b"[INFORMATION]", line + b"[INFORMATION]", 1)
        if after.get(os.path.join(ws, "ws01.hws")) != want:
            fail("workspace: %r" % after.get(os.path.join(ws, "ws01.hws")))
        # Nothing changes but the claimed folder, the workspace and its backup.
        allowed = {os.path.join(ws, "ws01.hws"), os.path.join(ws, "ws01.hws.bak")}
        for path in sorted(set(before) | set(after)):
            if before.get(path, b"missing") == after.get(path, b"missing"):
                continue
            if path in allowed or path.startswith(new_folder + "/") or path == new_folder + "/":
                continue
            fail("written outside the claimed folder: " + path)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def run_at(code_page, failures):
    env = environment(code_page)
    def fail(text):
        failures.append("code page %d: %s" % (code_page, text))
        print("FAIL: " + failures[-1])
    os.makedirs(env["WINEPREFIX"], exist_ok=True)
    # One process makes the prefix before any other starts in it.
    subprocess.run([wine, "cmd", "/c", "exit"], env=env, stdin=subprocess.DEVNULL,
                   capture_output=True, timeout=300)
    try:
        reported = run_wine([code_page_exe], env).stdout.split()
        if not reported or int(reported[0]) != code_page:
            fail("the prefix reports the ANSI code page %r" % reported)
            return
        for layout in LAYOUTS:
            run_layout(code_page, env, layout, fail)
    finally:
        subprocess.run([wineserver, "-k"], env=env, capture_output=True)


def main():
    failures = []
    for code_page in (932, 1252, 65001):
        run_at(code_page, failures)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
