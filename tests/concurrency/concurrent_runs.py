#!/usr/bin/env python3
"""Starts 8 duplications of one workspace at once, in four cases (one
current folder for all or one each; different new names or the same one),
each case repeated, and checks every round:

- no run hangs;
- every run that printed the final line ended with exit code 0 and its
  project is registered exactly once; every other run changed nothing;
- the workspace, read again and again while the runs go on, always holds
  the old workspace plus some of the new project lines, each at most once;
- no working file ("copy.bat", "tmp.txt") is left behind.

usage: concurrent_runs.py EXECUTABLE [RUNNER] [ROUNDS]
RUNNER is Wine's loader for a Windows executable, or empty."""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "..", "..")
exe = os.path.abspath(sys.argv[1])
runner = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else ""
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 10
mode = "windows" if runner else "native"
if runner:
    os.environ.setdefault("WINEPREFIX", os.path.join(root, "build", "windows", "wineprefix"))
    os.environ.update(WINEDEBUG="-all", LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8")
runs_per_round = 8
timeout = 180 if runner else 60


def message(name):
    return subprocess.run([sys.executable, os.path.join(root, "tests", "e2e", "msg.py"), name],
                          check=True, capture_output=True).stdout


finished = message("kFinished") + b"\r\n"
name_in_use = message("kNameInUse") + b"\r\n"


def lay_out(scratch):
    workspace = subprocess.run(
        [sys.executable, os.path.join(root, "scripts", "make-example.py"), scratch, mode],
        check=True, capture_output=True, text=True).stdout.strip()
    return workspace, os.path.join(scratch, "ws01")


def without_lines(data, names):
    """The workspace with one project line of each name taken out; None when
    a name's line is there more than once."""
    lines = data.split(b"\r\n")
    for name in names:
        prefix = b'"' + name.encode() + b'" '
        found = [i for i, line in enumerate(lines) if line.startswith(prefix)]
        if len(found) > 1:
            return None
        if found:
            del lines[found[0]]
    return b"\r\n".join(lines)


def run_together(names, workspace, folders):
    """Starts one run per name at once; their exit codes (None: hung) and
    console output."""
    command = ([runner] if runner else []) + [exe]
    procs = [subprocess.Popen(command, cwd=folders[i], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
             for i in range(len(names))]
    # Every run gets its answers first, so that all of them go on at once.
    for i, proc in enumerate(procs):
        # A run that ended before its answers arrived is judged by its
        # output and exit code like any other.
        try:
            proc.stdin.write(("%s\r\n1\r\n%s\r\n" % (workspace, names[i])).encode())
            proc.stdin.close()
        except BrokenPipeError:
            pass
        proc.stdin = None
    outputs = []
    deadline = time.monotonic() + timeout
    for proc in procs:
        try:
            out, _ = proc.communicate(timeout=max(1, deadline - time.monotonic()))
            outputs.append((proc.returncode, out))
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.communicate()
            outputs.append((None, b""))
    return outputs


def one_round(case, number, problems, counts):
    same_folder, same_name = case
    scratch = tempfile.mkdtemp(prefix="hwsdup-concurrent.")
    try:
        workspace, ws_folder = lay_out(scratch)
        ws_file = os.path.join(ws_folder, "ws01.hws")
        original = open(ws_file, "rb").read()
        names = ["drive"] * runs_per_round if same_name else \
            ["drv%d" % i for i in range(runs_per_round)]
        folders = []
        for i in range(runs_per_round):
            folder = os.path.join(scratch, "work" if same_folder else "work%d" % i)
            os.makedirs(folder, exist_ok=True)
            folders.append(folder)
        label = "%s folder, %s name, round %d" % (
            "one" if same_folder else "own", "same" if same_name else "own", number)

        stop = threading.Event()
        torn = []

        def watch():
            while not stop.is_set():
                try:
                    data = open(ws_file, "rb").read()
                except OSError:
                    continue
                if without_lines(data, set(names)) != original:
                    torn.append(data)
                time.sleep(0.002)

        watcher = threading.Thread(target=watch)
        watcher.start()
        try:
            outputs = run_together(names, workspace, folders)
        finally:
            stop.set()
            watcher.join()

        final = open(ws_file, "rb").read()
        done = [names[i] for i, (code, out) in enumerate(outputs) if out.endswith(finished)]
        for i, (code, out) in enumerate(outputs):
            if code is None:
                problems.append("%s: run %d hung" % (label, i))
                counts["hung"] += 1
            elif out.endswith(finished):
                counts["registered"] += 1
                if code != 0:
                    problems.append("%s: run %d finished with exit code %d" % (label, i, code))
            elif out.endswith(name_in_use):
                counts["refused"] += 1
                if code != 0:
                    problems.append("%s: run %d refused with exit code %d" % (label, i, code))
            else:
                counts["failed"] += 1
                # The path named before the reason and the message: which
                # file the run could not have, and why.
                lines = out.split(b"\r\n")
                named = lines[-4] if len(lines) >= 4 else b""
                why = lines[-3].decode("cp932", "replace") if len(lines) >= 3 else ""
                reason = "%s (%s)" % (
                    os.path.basename(named.replace(b"\\", b"/")).decode("cp932", "replace"), why)
                counts["waited"][reason] = counts["waited"].get(reason, 0) + 1
                if code != 1:
                    problems.append("%s: run %d failed with exit code %s" % (label, i, code))
        if len(done) != len(set(done)):
            problems.append("%s: one name finished twice: %s" % (label, done))
        if without_lines(final, set(done)) != original:
            problems.append("%s: the workspace is not the old one plus the %d finished runs"
                            % (label, len(done)))
        for name in set(done):
            if final.count(b'"' + name.encode() + b'" ') != 1:
                problems.append("%s: %s registered %d times" % (
                    label, name, final.count(b'"' + name.encode() + b'" ')))
        for name in set(names) - set(done):
            if os.path.exists(os.path.join(ws_folder, name)):
                problems.append("%s: %s was not finished but its folder is there" % (label, name))
        if same_name and len(done) != 1:
            problems.append("%s: %d runs finished with the same name" % (label, len(done)))
        if not same_name and not done:
            problems.append("%s: no run finished" % label)
        if torn:
            problems.append("%s: the workspace was seen in %d incomplete states" % (label, len(torn)))
        for folder in set(folders):
            if os.path.exists(os.path.join(folder, "copy.bat")):
                problems.append("%s: copy.bat left in %s" % (label, folder))
        if os.path.exists(os.path.join(ws_folder, "tmp.txt")):
            problems.append("%s: tmp.txt left behind" % label)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    cases = [(True, False), (False, False), (True, True), (False, True)]
    problems = []
    counts = {"registered": 0, "refused": 0, "failed": 0, "hung": 0, "waited": {}}

    def run_case(case):
        for number in range(1, rounds + 1):
            try:
                one_round(case, number, problems, counts)
            except Exception as error:  # a broken round is a failed check
                problems.append("case %s, round %d: %r" % (case, number, error))

    threads = [threading.Thread(target=run_case, args=(case,)) for case in cases]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for problem in problems:
        print("FAIL: " + problem)
    total = len(cases) * rounds * runs_per_round
    print("concurrent runs (%s): %d runs in %d rounds of %d: %d registered, "
          "%d refused as already used, %d failed, %d hung"
          % (mode, total, len(cases) * rounds, runs_per_round, counts["registered"],
             counts["refused"], counts["failed"], counts["hung"]))
    if counts["waited"]:
        print("failed runs, by the path they named: " + ", ".join(
            "%s %d" % item for item in sorted(counts["waited"].items())))
    checks = len(cases) * rounds
    print("%d passed, %d failed" % (checks - min(checks, len(problems)), min(checks, len(problems))))
    return 1 if problems else 0


sys.exit(main())
