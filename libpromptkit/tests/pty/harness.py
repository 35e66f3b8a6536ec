#!/usr/bin/env python3
"""Drives the line-editor probe on a pseudo-terminal (pexpect) and reads what
it draws on a pyte screen. Between the two stands a small job-control shell,
run by this script inside the terminal: it starts the probe as the
foreground job, notes the terminal's modes (`stty -a`) before the probe
starts, when it stops and when it ends, and continues a stopped probe as
`fg` would. Checks the lines read, the screen, the modes, and how the probe
ended."""
import json
import re
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PROBE = os.path.abspath(sys.argv[-1])


def job_shell(report, argv):
    """The shell side, inside the terminal: one line of JSON a happening."""
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)

    def note(what, **more):
        modes = subprocess.run(["stty", "-a"], stdin=0, capture_output=True, text=True).stdout
        with open(report, "a") as f:
            f.write(json.dumps(dict(what=what, modes=modes, **more)) + "\n")

    note("start")
    pid = os.fork()
    if pid == 0:
        os.setpgid(0, 0)
        os.tcsetpgrp(0, os.getpid())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        os.execv(argv[0], argv)
    try:
        os.setpgid(pid, pid)
    except OSError:
        pass
    os.tcsetpgrp(0, pid)
    with open(report, "a") as f:
        f.write(json.dumps(dict(what="pid", pid=pid)) + "\n")
    while True:
        _, status = os.waitpid(pid, os.WUNTRACED)
        os.tcsetpgrp(0, os.getpgrp())
        if os.WIFSTOPPED(status):
            note("stopped", signal=os.WSTOPSIG(status))
            os.write(1, b"\r\n[stopped]\r\n")
            os.tcsetpgrp(0, pid)
            os.killpg(pid, signal.SIGCONT)
            time.sleep(0.3)
            note("continued")
            continue
        note("end", code=os.waitstatus_to_exitcode(status))
        return


if sys.argv[1] == "--job":
    job_shell(sys.argv[2], sys.argv[3:])
    sys.exit(0)

import pexpect  # noqa: E402  (the shell side needs neither)
import pyte  # noqa: E402

failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def modes(event):
    """The modes of a report, without the window size."""
    return re.sub(r"rows \d+; columns \d+; ", "", event["modes"])


class Session:
    """One run of the probe: keys in, screen out."""

    def __init__(self, *words, cols=80, rows=24, cwd=None):
        self.dir = tempfile.mkdtemp()
        self.result = os.path.join(self.dir, "lines")
        self.report = os.path.join(self.dir, "report")
        self.screen = pyte.Screen(cols, rows)
        self.stream = pyte.ByteStream(self.screen)
        env = dict(os.environ, TERM="dumb", LC_ALL="C.UTF-8")
        self.child = pexpect.spawn(sys.executable, [__file__, "--job", self.report, PROBE, self.result, *words],
                                   env=env, dimensions=(rows, cols), cwd=cwd or self.dir)
        self.pid = self.wait_report("pid")["pid"]

    def events(self):
        try:
            with open(self.report) as f:
                return [json.loads(line) for line in f]
        except FileNotFoundError:
            return []

    def wait_report(self, what, seconds=10):
        end = time.time() + seconds
        while time.time() < end:
            self.pump(0.02)
            found = [e for e in self.events() if e["what"] == what]
            if found:
                return found[-1]
        raise AssertionError(f"no {what} in {self.events()!r}")

    def pump(self, seconds):
        end = time.time() + seconds
        while True:
            try:
                self.stream.feed(self.child.read_nonblocking(4096, timeout=max(0, end - time.time())))
            except pexpect.TIMEOUT:
                return
            except pexpect.EOF:
                time.sleep(max(0, end - time.time()))
                return

    def rows(self):
        return [r.rstrip() for r in self.screen.display]

    def wait_screen(self, pred, seconds=5):
        end = time.time() + seconds
        while time.time() < end:
            self.pump(0.03)
            if pred(self.rows()):
                return True
        return False

    def type(self, keys, settle=0.1):
        self.child.send(keys)
        self.pump(settle)

    def finish(self, name, code=0):
        """Waits for the end; checks the exit and the modes before and after."""
        end = self.wait_report("end")
        check(f"{name}: exit", end["code"], code)
        check(f"{name}: modes after", modes(end), modes(self.wait_report("start")))
        self.pump(0.05)
        self.child.close()
        try:
            with open(self.result) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []
        finally:
            shutil.rmtree(self.dir, ignore_errors=True)


def expect(s, what, f, want, seconds=5):
    """Checks f(rows) once the screen shows want, or after the time is up."""
    s.wait_screen(lambda rows: f(rows) == want, seconds)
    check(what, f(s.rows()), want)


def prompt_shown(text="> "):
    return lambda rows: any(r.startswith(text.rstrip()) for r in rows)


# Typing, moving and inserting, deleting, the end of input on an empty line.
s = Session()
s.wait_screen(prompt_shown())
for keys in ["hello\r", "world", "\x1b[D\x1b[D", "X", "\x7f\b", "Y\r", "\x04"]:
    s.type(keys)
expect(s, "emacs: rows", lambda rows: rows[:2], ["> hello", "> woYld"])
check("emacs: lines", s.finish("emacs"), ["hello", "woYld"])

# A line wider than the screen scrolls sideways and is read whole.
long = "".join(chr(ord("a") + i % 26) for i in range(100))
s = Session()
s.wait_screen(prompt_shown())
s.type(long)
expect(s, "long: visible tail", lambda rows: long[-10:] in rows[0], True)
check("long: last column unused", s.screen.display[0][79], " ")
s.type("\r\x04")
check("long: lines", s.finish("long"), [long])

# A resize while reading: the line is redrawn at the new width.
s = Session()
s.wait_screen(prompt_shown())
s.type("abc")
s.child.setwinsize(24, 40)
s.screen.resize(24, 40)
s.type("d\r\x04")
check("resize: lines", s.finish("resize"), ["abcd"])

# The Vi mode: escape to command mode, go to the start, delete, insert.
s = Session("vi")
s.wait_screen(prompt_shown())
# Each key once the one before has shown: ESC and 0 in one block would be meta-0.
for keys, x, row in [("abc", 5, "> abc"), ("\x1b", 4, "> abc"), ("0", 2, "> abc"), ("x", 2, "> bc"),
                     ("A", 4, "> bc"), ("d", 5, "> bcd")]:
    s.type(keys, 0)
    expect(s, f"vi: after {keys!r}", lambda rows: (s.screen.cursor.x, rows[0]), (x, row))
s.type("\r\x04")
check("vi: lines", s.finish("vi"), ["bcd"])

# A password is masked on the screen and read whole.
s = Session("password")
s.wait_screen(prompt_shown("pw:"))
s.type("secret\r")
expect(s, "password: row", lambda rows: rows[0], "pw: ******")
check("password: no clear text", any("secret" in r for r in s.rows()), False)
s.type("\x04")
check("password: lines", s.finish("password"), ["secret"])

# File-name completion: the common part, then the list of candidates.
s = Session()
for name in ["alpha.txt", "alpine", "beta"]:
    open(os.path.join(s.dir, name), "w").close()
s.wait_screen(prompt_shown())
s.type("cat al\t")
expect(s, "completion: common part", lambda rows: rows[0], "> cat alp")
s.type("\t")
expect(s, "completion: listed", lambda rows: "alpha.txt" in rows[1] and "alpine" in rows[1], True)
expect(s, "completion: line drawn below the list", lambda rows: rows[2], "> cat alp")
s.type("h\t\r\x04")
check("completion: lines", s.finish("completion"), ["cat alpha.txt "])

# A print from a second thread goes above the line being edited.
s = Session()
s.wait_screen(prompt_shown())
s.type("print\r")
s.type("ab")
expect(s, "print: shown above the line", lambda rows: rows[1:3], ["from a thread", "> ab"])
s.type("c\r\x04")
check("print: lines", s.finish("print"), ["print", "abc"])

# Ctrl-C inside withInterrupt ends the line as an interrupt and reading goes on.
s = Session("interrupt")
s.wait_screen(prompt_shown())
s.type("abc")
s.type("\x03", 0.2)
s.type("x\r\x04")
check("interrupt: lines", s.finish("interrupt"), ["<interrupt>", "x"])

# A key whose command (Ctrl-T) or action (Ctrl-G) raises ends its line: the
# keys that came behind it in the same read make the next line, and each
# prompt is on a row of its own.
s = Session("throw")
s.wait_screen(prompt_shown())
s.type("half")
s.type("\x14after\r")
s.type("ab\x07cd\r")
s.type("xy\x14z\r")
expect(s, "throw: rows", lambda rows: rows[:6], ["> half", "> after", "> ab", "> cd", "> xy", "> z"])
s.type("\x04")
check("throw: lines", s.finish("throw"), ["<thrown>", "after", "<thrown>", "cd", "<thrown>", "z"])

# Outside withInterrupt, Ctrl-C, Ctrl-\ and the signals that end a process
# take their default action, with the terminal's modes put back first.
for name, how, sig in [("ctrl-c", "\x03", signal.SIGINT), ("ctrl-\\", "\x1c", signal.SIGQUIT),
                       ("sigterm", signal.SIGTERM, signal.SIGTERM), ("sighup", signal.SIGHUP, signal.SIGHUP)]:
    s = Session()
    s.wait_screen(prompt_shown())
    s.type("abc")
    if isinstance(how, str):
        s.type(how)
    else:
        try:
            os.kill(s.pid, how)
        except ProcessLookupError:
            print(name, s.events(), s.rows())
            raise
    s.finish(name, -sig)

# Ctrl-Z stops the probe with the modes put back; continued, it sets its
# modes again and draws the line anew, and editing goes on.
s = Session()
s.wait_screen(prompt_shown())
s.type("abc")
s.type("\x1a")
stopped = s.wait_report("stopped")
check("ctrl-z: stop signal", stopped["signal"], signal.SIGTSTP)
check("ctrl-z: modes when stopped", modes(stopped), modes(s.wait_report("start")))
continued = s.wait_report("continued")
check("ctrl-z: reading modes again", "-icanon" in continued["modes"] and "-echo " in continued["modes"], True)
check("ctrl-z: drawn again below the shell's line",
      s.wait_screen(lambda rows: rows[1:3] == ["[stopped]", "> abc"]), True)
s.type("d\r\x04")
check("ctrl-z: lines", s.finish("ctrl-z"), ["abcd"])

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
