#!/usr/bin/env python3
"""Times a whole duplication with the real executable against a bare copy of
the same folder.

A project folder of FILES files and MEGABYTES in all is generated; the tool
is answered through a pipe, and the time runs from the last answer to the
final line (the closing pause is left out). The bare copy is `cp` of the
folder's files natively, and `xcopy` under Wine. Each is run RUNS times, and
the medians are reported with their ratio.

usage: whole_run.py EXECUTABLE [--wine] [--files N] [--megabytes N] [--runs N]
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
# The final line, from the one file that holds the tool's texts.
FINISHED = subprocess.run([sys.executable, os.path.join(HERE, "..", "tests", "e2e", "msg.py"),
                           "kFinished"], check=True, capture_output=True).stdout


def tool_path(path, wine):
    return "Z:" + path.replace("/", "\\") if wine else path


def make_project(root, files, megabytes):
    source = os.path.join(root, "motor")
    os.makedirs(source)
    size = megabytes * 1000 * 1000 // files
    block = os.urandom(size)
    for i in range(files):
        with open(os.path.join(source, f"src{i:05d}.c"), "wb") as f:
            f.write(block)
    return source


def write_workspace(root, wine):
    folder = tool_path(os.path.join(root, "motor"), wine)
    sep = "\\" if wine else "/"
    with open(os.path.join(root, "motor", "motor.hwp"), "wb") as f:
        f.write(b'"motor"\r\n"' + folder.encode() + sep.encode() + b'main.c"\r\n')
    with open(os.path.join(root, "ws.hws"), "wb") as f:
        f.write(b"[PROJECTS]\r\n\"motor\" \"" + folder.encode() + b"\" \"" + folder.encode() +
                sep.encode() + b"motor.hwp\" 0 \r\n[INFORMATION]\r\n")


def read_until(stream, marker):
    seen = b""
    while marker not in seen:
        chunk = os.read(stream.fileno(), 4096)
        if not chunk:
            raise RuntimeError("the tool ended early: " + repr(seen[-200:]))
        seen += chunk
    return seen


def one_run(exe, root, wine):
    write_workspace(root, wine)
    shutil.rmtree(os.path.join(root, "drive"), ignore_errors=True)
    command = [WINE, exe] if wine else [exe]
    env = dict(os.environ, WINEDEBUG="-all", LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8")
    tool = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            cwd=root, env=env)
    answers = [tool_path(os.path.join(root, "ws.hws"), wine).encode(), b"1", b"drive"]
    for answer in answers[:-1]:
        read_until(tool.stdout, b">?")
        tool.stdin.write(answer + b"\r\n")
        tool.stdin.flush()
    read_until(tool.stdout, b">?")
    start = time.monotonic()
    tool.stdin.write(answers[-1] + b"\r\n")
    tool.stdin.flush()
    read_until(tool.stdout, FINISHED)
    elapsed = time.monotonic() - start
    tool.kill()
    tool.wait()
    return elapsed


def bare_copy(root, wine):
    target = os.path.join(root, "bare")
    shutil.rmtree(target, ignore_errors=True)
    start = time.monotonic()
    if wine:
        env = dict(os.environ, WINEDEBUG="-all")
        subprocess.run([WINE, "cmd", "/c", "xcopy", tool_path(os.path.join(root, "motor"), True),
                        tool_path(target, True) + "\\"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    else:
        os.makedirs(target)
        subprocess.run("cp " + os.path.join(root, "motor") + "/* " + target,
                       shell=True, check=True)
    return time.monotonic() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--files", type=int, default=2000)
    parser.add_argument("--megabytes", type=int, default=200)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    exe = os.path.abspath(args.exe)
    root = tempfile.mkdtemp(prefix="hwsdup-whole-run.")
    try:
        make_project(root, args.files, args.megabytes)
        if args.wine:
            subprocess.run([WINE, "wineboot", "-i"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        tool, bare = [], []
        for _ in range(args.runs):
            bare.append(bare_copy(root, args.wine))
            tool.append(one_run(exe, root, args.wine))
        t, b = statistics.median(tool), statistics.median(bare)
        kind = "hwsdup.exe under Wine" if args.wine else "native"
        print(f"{kind}: {args.files} files, {args.megabytes} MB, {args.runs} runs")
        print(f"  duplication (last answer to final line): median {t:.3f} s")
        print(f"  bare copy ({'xcopy' if args.wine else 'cp'}): median {b:.3f} s")
        print(f"  ratio: {t / b:.2f}")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
