#!/usr/bin/env python3
"""Types into the dumb-terminal probe on a pseudo-terminal; a pyte screen
renders what it draws. Checks the lines read, the screen, and that the
terminal's modes are as they were once the probe has ended."""
import fcntl
import os
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time

import pyte

PROBE = sys.argv[1]
failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def pump(master, stream, seconds):
    end = time.time() + seconds
    while time.time() < end:
        r, _, _ = select.select([master], [], [], 0.05)
        if r:
            try:
                data = os.read(master, 4096)
            except OSError:
                return
            if not data:
                return
            stream.feed(data.decode("utf-8", "replace"))


def session(keys, cols=80, rows=24, resize=None):
    """Runs the probe, typing each chunk of keys in turn; returns the lines
    it read, the screen and whether the modes came back."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
    before = termios.tcgetattr(slave)
    screen = pyte.Screen(cols, rows)
    stream = pyte.Stream(screen)
    with tempfile.NamedTemporaryFile("r", delete=False) as f:
        result = f.name
    env = dict(os.environ, TERM="dumb", LC_ALL="C.UTF-8")

    def child_setup():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    p = subprocess.Popen([PROBE, result], stdin=slave, stdout=slave, stderr=slave, env=env,
                         preexec_fn=child_setup)
    pump(master, stream, 0.3)
    for chunk in keys:
        if chunk == "RESIZE":
            cols, rows = resize
            fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
            screen.resize(rows, cols)
            os.killpg(p.pid, 28)  # SIGWINCH
        else:
            os.write(master, chunk.encode())
        pump(master, stream, 0.15)
    try:
        p.wait(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        failures.append(f"probe did not end for {keys!r}")
    pump(master, stream, 0.1)
    after = termios.tcgetattr(slave)
    os.close(slave)
    os.close(master)
    with open(result) as f:
        lines = f.read().splitlines()
    os.unlink(result)
    return lines, screen, before == after, p.returncode


# Typing, moving and inserting, deleting, the end of input on an empty line.
lines, screen, modes, code = session(["hello\r", "world", "\x1b[D\x1b[D", "X", "\x7f\b", "Y\r", "\x04"])
check("lines", lines, ["hello", "woYld"])
check("modes restored", modes, True)
check("exit status", code, 0)
check("first row", screen.display[0].rstrip(), "> hello")
check("second row", screen.display[1].rstrip(), "> woYld")

# A line wider than the screen scrolls sideways and is read whole.
long = "".join(chr(ord("a") + i % 26) for i in range(100))
lines, screen, modes, code = session([long, "\r", "\x04"])
check("long line", lines, [long])
check("modes restored (long)", modes, True)
row = screen.display[0]
check("last column unused", row[79], " ")
check("visible tail", long[-10:] in row, True)

# A resize while reading: the line is redrawn at the new width.
lines, screen, modes, code = session(["abc", "RESIZE", "d\r", "\x04"], resize=(40, 24))
check("after resize", lines, ["abcd"])
check("modes restored (resize)", modes, True)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
