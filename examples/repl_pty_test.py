#!/usr/bin/env python3
"""Drives the repl example on a pseudo-terminal (pexpect) and reads its
screen (pyte): lines typed come back whole, Ctrl-C drops the line being typed
and gives a fresh prompt, Ctrl-D on an empty line ends the program, and the
history file is written at every end, SIGTERM and SIGHUP included. With
standard input from /dev/null the prompt's line is ended before "bye"."""
import os
import signal
import subprocess
import sys
import tempfile

import pexpect
import pyte

REPL = os.path.abspath(sys.argv[-1])
failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


class Session:
    def __init__(self, home, history):
        env = dict(os.environ, HOME=home, TERM="xterm", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.screen = pyte.Screen(80, 24)
        self.stream = pyte.ByteStream(self.screen)
        self.child = pexpect.spawn(REPL, ["--history", history], env=env, dimensions=(24, 80), timeout=10)

    def expect(self, text):
        self.child.expect_exact(text)
        self.stream.feed(self.child.before + self.child.after)

    def send(self, text):
        self.child.send(text)

    def rows(self):
        return [r.rstrip() for r in self.screen.display if r.strip()]

    def finish(self):
        self.child.expect(pexpect.EOF)
        self.stream.feed(self.child.before)
        self.child.close()
        return self.child.exitstatus, self.child.signalstatus


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


with tempfile.TemporaryDirectory() as home:
    history = os.path.join(home, "history")

    # Lines, Ctrl-C, Ctrl-D.
    s = Session(home, history)
    s.expect("promptkit> ")
    s.send("hello\r")
    s.expect("line 1: hello")
    s.expect("promptkit> ")
    s.send("dropped")
    s.expect("dropped")
    s.send("\x03")
    s.expect("promptkit> ")
    s.send("next\r")
    s.expect("line 2: next")
    s.expect("promptkit> ")
    s.send("\x04")
    s.expect("bye")
    check("Ctrl-D ends with", s.finish(), (0, None))
    rows = s.rows()
    check("lines read", [r for r in rows if r.startswith("line ")], ["line 1: hello", "line 2: next"])
    check("the dropped line stays above a fresh prompt",
          [r for r in rows if "dropped" in r or "next" in r][:2], ["promptkit> dropped", "promptkit> next"])
    check("history after Ctrl-D", read(history), "next\nhello\n")

    # Signals: the session ends, the history is written, the signal ends the program.
    for sig in (signal.SIGTERM, signal.SIGHUP):
        os.unlink(history)
        s = Session(home, history)
        s.expect("promptkit> ")
        s.send(f"typed before {sig.name}\r")
        s.expect(f"line 1: typed before {sig.name}")
        s.expect("promptkit> ")
        s.child.kill(sig)
        check(f"{sig.name} ends with", s.finish(), (None, sig))
        check(f"history after {sig.name}", read(history) if os.path.exists(history) else None,
              f"typed before {sig.name}\n")

    # No terminal, input at its end at once.
    out = subprocess.run([REPL, "--history", ""], stdin=subprocess.DEVNULL, capture_output=True,
                         env=dict(os.environ, HOME=home), timeout=10).stdout
    check("from /dev/null", out, b"promptkit> \nbye\n")

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
