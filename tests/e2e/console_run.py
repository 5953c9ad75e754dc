#!/usr/bin/env python3
"""Runs the whole dialogue of a Windows hwsdup.exe on a real Wine console,
as a user at a terminal does: in a pseudo-terminal, after `chcp CODEPAGE`,
typing each answer once its prompt shows. Checks that the screen shows the
tool's texts readable and that the Japanese name typed reaches the workspace
as its Shift-JIS bytes.

At code page 932 it also starts the tool with arguments, as a workspace
dropped on the exe (a console of its own) and as a batch line in cmd (a
console shared with cmd) start it, and checks where the closing pause
stays.

usage: console_run.py RUNNER EXE CODEPAGE
RUNNER is the build tree's wine-run.
"""
import fcntl
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import tty

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(HERE, ".."))
sys.dont_write_bytecode = True  # nothing written into the source tree
from message_table import texts as read_texts  # noqa: E402

# The project name U+99C6 U+52D5 U+90E8 ("drive unit") in code page 932.
NAME_BYTES = b"\x8b\xec\x93\xae\x95\x94"
# Terminal controls that Wine's console writes around the text; a cursor
# move forward stands for blanks, and blanks are not compared.
CONTROLS = re.compile(r"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b\][^\x07]*\x07|\x1b[()][0-9A-Za-z]|\x1b[=>]")


def screen_text(raw):
    return re.sub(r"\s", "", CONTROLS.sub("", raw.decode("utf-8", "replace")))


def readable(data):
    return re.sub(r"\s", "", data.decode("cp932"))


class Terminal:
    def __init__(self, command, folder):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 200, 0, 0))
        tty.setraw(slave)
        # The terminal must be the controlling one, as a shell's is; only
        # then does Wine's console take it over (raw mode, its own echo).
        self.process = subprocess.Popen(
            command, stdin=slave, stdout=slave, stderr=slave, cwd=folder,
            start_new_session=True, preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.raw = b""

    def read(self, seconds):
        ready, _, _ = select.select([self.master], [], [], seconds)
        if not ready:
            return False
        try:
            chunk = os.read(self.master, 65536)
        except OSError:  # the other side is closed
            return False
        self.raw += chunk
        return bool(chunk)

    def wait_for(self, text, after, seconds=30):
        """Reads until `text` shows after the first `after` characters."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            shown = screen_text(self.raw)
            found = shown.find(text, after)
            if found >= 0:
                return found + len(text)
            self.read(0.2)
        raise TimeoutError(f"{text!r} did not show")

    def type(self, text):
        os.write(self.master, (text + "\r").encode("utf-8"))

    def finish(self, seconds=30):
        deadline = time.time() + seconds
        while self.process.poll() is None and time.time() < deadline:
            self.read(0.2)
        while self.read(0.2):
            pass
        if self.process.poll() is None:
            # The tool and Wine's cmd are in the terminal's process group.
            os.killpg(self.process.pid, signal.SIGKILL)
        return self.process.wait()


def main():
    scratch = tempfile.mkdtemp(prefix="hwsdup-console.")
    try:
        return run(scratch, *sys.argv[1:4])
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def run(scratch, runner, exe, code_page):
    runner = os.path.abspath(runner)
    texts = read_texts(os.path.join(ROOT, "text", "messages.inc"))
    workspace = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "make-example.py"),
                                scratch, "windows"], check=True, capture_output=True,
                               text=True).stdout.strip()
    exe_path = "Z:" + os.path.abspath(exe).replace("/", "\\")
    terminal = Terminal([runner, "cmd", "/c", f"chcp {code_page} >nul & {exe_path}"], scratch)
    name = NAME_BYTES.decode("cp932")
    problems = []
    try:
        seen = terminal.wait_for(readable(texts["kTitle"]), 0)
        for prompt, answer in (("kAskWorkspace", workspace), ("kAskSourceNumber", "1"),
                               ("kAskNewName", name)):
            seen = terminal.wait_for(readable(texts[prompt]), seen)
            terminal.type(answer)
        confirmation = readable(b"motor" + texts["kCopyJoin"] + NAME_BYTES + texts["kCopySuffix"])
        seen = terminal.wait_for(confirmation, seen)
        terminal.wait_for(readable(texts["kFinished"]), seen)
    except TimeoutError as error:
        problems.append(str(error))
    code = terminal.finish()
    if code != 0:
        problems.append(f"exit code {code}")
    registered = open(os.path.join(scratch, "ws01", "ws01.hws"), "rb").read()
    if b'"' + NAME_BYTES + b'" "' not in registered:
        problems.append("the workspace does not list the name as Shift-JIS bytes:\n" +
                        registered.hex(" "))
    for problem in problems:
        print("FAIL: " + problem)
    if problems:
        print("screen:\n" + CONTROLS.sub("", terminal.raw.decode("utf-8", "replace")))
    print(f"console at code page {code_page}: {'clean' if not problems else 'FAILED'}")
    if code_page == "932":
        problems += run_with_arguments(scratch, runner, exe_path, workspace, texts)
    return 1 if problems else 0


PAUSE = 3.0


def run_with_arguments(scratch, runner, exe_path, workspace, texts):
    """A dropped workspace goes straight to the project list and keeps the
    pause on its own console; a batch line with all three answers in cmd's
    console ends without it."""
    problems = []
    listed = readable(texts["kAskWorkspace"] + workspace.encode("cp932") + b"1 : motor")
    starts = (
        ("a dropped workspace", [runner, exe_path, workspace], ["1", "dropped"], True),
        ("a batch line in cmd", [runner, "cmd", "/c", f"{exe_path} {workspace} 2 batched"],
         [], False),
    )
    for label, command, typed, paused in starts:
        terminal = Terminal(command, scratch)
        try:
            seen = terminal.wait_for(listed, 0)
            for prompt, answer in zip(("kAskSourceNumber", "kAskNewName"), typed):
                seen = terminal.wait_for(readable(texts[prompt]), seen)
                terminal.type(answer)
            terminal.wait_for(readable(texts["kFinished"]), seen)
        except TimeoutError as error:
            problems.append(f"{label}: {error}")
        finished = time.monotonic()
        code = terminal.finish()
        after = time.monotonic() - finished
        if code != 0:
            problems.append(f"{label}: exit code {code}")
        if paused and after < PAUSE - 0.2:
            problems.append(f"{label}: ended {after:.2f} s after the last line, without the pause")
        if not paused and after >= PAUSE - 0.5:
            problems.append(f"{label}: ended {after:.2f} s after the last line, with the pause")
        print(f"{label}: ended {after:.2f} s after the last line")
    for problem in problems:
        print("FAIL: " + problem)
    return problems


if __name__ == "__main__":
    sys.exit(main())
