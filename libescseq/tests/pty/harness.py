#!/usr/bin/env python3
"""Drives the probe on a pseudo-terminal: a pyte screen renders what it
writes and answers cursor queries; scripted replies answer the rest."""
import fcntl
import os
import resource
import select
import signal as signals
import struct
import subprocess
import sys
import tempfile
import termios
import time

import pyte

PROBE = sys.argv[1]
ESC = "\x1b"
failures = []


class Screen(pyte.Screen):
    """A screen that sends its reports back to the program."""

    def __init__(self, cols, rows, master):
        super().__init__(cols, rows)
        self.master = master
        self.answer = True

    def write_process_input(self, data):
        if self.answer:
            os.write(self.master, data.encode())


def no_core():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def run(mode, reply=None, rows=24, cols=80, typed=None, stdin_pipe=None, signal=None, ended=None):
    """Runs the probe; reply(screen, data) answers what it writes (default:
    the screen's own reports). With a signal, it is sent once the probe has
    asked the terminal, and ended gets the exit status and the pty's local
    modes afterwards. Returns (result text, screen, bytes seen)."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
    screen = Screen(cols, rows, master)
    screen.answer = reply is None
    stream = pyte.ByteStream(screen)
    with tempfile.NamedTemporaryFile("r", delete=False) as f:
        result = f.name
    env = dict(os.environ, TERM="xterm-256color")
    env.pop("INSIDE_EMACS", None)
    stdin = subprocess.PIPE if stdin_pipe is not None else slave
    if typed:
        # Typed ahead of the program: pending in the terminal (a line not yet
        # ended) and echoed before the program starts.
        os.write(master, typed.encode())
    p = subprocess.Popen([PROBE, mode, result], stdin=stdin, stdout=slave, stderr=slave, env=env,
                         start_new_session=True, preexec_fn=no_core)
    os.close(slave)
    if stdin_pipe is not None:
        p.stdin.write(stdin_pipe.encode())
        p.stdin.close()
    seen = b""
    deadline = time.time() + 20
    while time.time() < deadline:
        r, _, _ = select.select([master], [], [], 0.05)
        if r:
            try:
                data = os.read(master, 4096)
            except OSError:
                break
            if not data:
                break
            seen += data
            stream.feed(data)
            if reply is not None:
                reply(screen, data)
            if signal is not None and b"\x1b[6n" in seen:
                p.send_signal(signal)
                signal = None
        elif p.poll() is not None:
            break
    p.wait(timeout=10)
    if ended is not None:
        ended["status"] = p.returncode
        ended["lflag"] = termios.tcgetattr(master)[3]
    os.close(master)
    with open(result) as f:
        text = f.read()
    os.unlink(result)
    return text, screen, seen


def check(name, got, want):
    if got != want:
        failures.append(f"{name}: got {got!r}, want {want!r}")


def starts(name, got, want):
    if not got.startswith(want):
        failures.append(f"{name}: got {got!r}, want it to start with {want!r}")


def ms(text):
    return int(text.rsplit("; ", 1)[1].split()[0])


def scripted(answer, delay=0.0):
    """Answers the first query seen with the given bytes."""
    state = {"done": False}

    def reply(screen, data):
        if not state["done"] and (b"\x1b[6n" in data or b"?\x1b\\" in data):
            state["done"] = True
            time.sleep(delay)
            os.write(screen.master, answer.encode("latin-1"))

    return reply


def pieces(*parts):
    """Answers the first query seen with (delay, bytes) parts, one write each."""
    state = {"done": False}

    def reply(screen, data):
        if not state["done"] and (b"\x1b[6n" in data or b"?\x1b\\" in data):
            state["done"] = True
            for delay, answer in parts:
                time.sleep(delay)
                os.write(screen.master, answer.encode("latin-1"))

    return reply


# Rendering: cursor moves, erasing, SGR with true colour, titles.
_, screen, seen = run("draw")
check("draw text", screen.display[2][4:7], "red")
check("draw bold", screen.buffer[2][4].bold, True)
check("draw true colour", screen.buffer[2][4].fg, "ff0000")
check("draw reset", screen.buffer[2][7].bold, False)
check("draw moves", screen.display[4][5], "x")
check("draw erase", screen.display[10].rstrip(), "erase")
check("draw background", screen.buffer[12][0].bg, "blue")
check("draw reverse", screen.buffer[12][0].reverse, True)
check("draw title", screen.title, "title")
check("draw cursor", (screen.cursor.y, screen.cursor.x), (3, 1))
check("draw bytes", b"\x1b[1;38;2;255;0;0m" in seen and b"\x1b]0;title\x1b\\" in seen, True)

# Cursor reports: the screen's own, and scripted ones.
text, _, _ = run("cursor")
starts("cursor from screen", text, "0 0; restored")
text, _, _ = run("cursor", scripted(ESC + "[12;40R"))
starts("cursor 12;40", text, "11 39; restored")
text, _, _ = run("cursor", scripted("x" + ESC + "[12;40R"))
starts("cursor other start", text, "11 39; restored")
text, _, _ = run("cursor", scripted(ESC + "[5;7" + ESC + "[5;7R"))
starts("cursor restarted", text, "4 6; restored")
text, _, _ = run("cursor", scripted(ESC + "[12;40R", delay=0.7))
starts("cursor late", text, "none; restored")
check("cursor late limit", 450 <= ms(text) < 1500, True)
text, _, _ = run("typed", typed="typed ahead")
# The terminal echoed the typed text before the query turned echo off; the
# query discarded it, so the reply alone was parsed.
starts("typed before the query", text, "0 11; restored")

# Keys typed while the query waits stay for the next reads, in order, and
# the reply is never read as keys: before it, around it in one write, a key
# that starts as the reply does, an Escape key, and no reply at all (or only
# its start) by the deadline.
REPLY = ESC + "[5;7R"
for name, parts, want in (
        ("keys before and after", [(0, "ab"), (0.1, REPLY), (0.1, "cd")], "4 6; rest abcd"),
        ("keys around in one write", [(0, "ab" + REPLY + "cd")], "4 6; rest abcd"),
        ("key like the reply's start", [(0, ESC + "[1;5C"), (0.05, REPLY + "x")], "4 6; rest ^[[1;5Cx"),
        ("Escape key before", [(0, ESC + "a" + ESC), (0.05, REPLY)], "4 6; rest ^[a^["),
        ("keys and no reply", [(0, "ab")], "none; rest ab"),
        ("only the reply's start", [(0, "k" + ESC + "[5")], "none; rest k^[[5"),
):
    text, _, _ = run("keys", pieces(*parts))
    starts(name, text, want + "; restored")
text, _, _ = run("fgkeys", pieces((0, "q" + ESC + "]10;rgb:ffff/0000/8080\x07z")))
starts("colour with keys around", text, "65535 0 32896; rest qz; restored")
text, _, _ = run("fgkeys", pieces((0, ESC + "]10;rgb:ff" + ESC + "x" + ESC + "]10;rgb:ff/00/80" + ESC + "\\")))
starts("colour broken off", text, "65280 0 32768; rest ^[]10;rgb:ff^[x; restored")

# The terminal's own modes come back exactly, whatever the program set.
for kind in ("raw", "cbreak", "cooked"):
    text, _, _ = run("modes-" + kind)
    starts(f"modes {kind}", text, "0 0; restored")

# Colour reports: both terminators, 1 to 4 digits, mismatched counts.
for mode, layer in (("fg", "10"), ("bg", "11")):
    for body, want in (("ffff/0000/8080\x07", "65535 0 32896"), ("ff/00/80\x1b\\", "65280 0 32768"),
                       ("f/0/8\x07", "61440 0 32768"), ("fff/000/888\x1b\\", "65520 0 34944"),
                       ("ffff/ff/ffff\x07", "none"), ("fffff/fffff/fffff\x07", "none")):
        text, _, _ = run(mode, scripted(ESC + "]" + layer + ";rgb:" + body))
        starts(f"{mode} {body!r}", text, want + "; restored")
text, _, _ = run("fg", scripted(ESC + "]11;rgb:ffff/0000/8080\x07"))
starts("fg answered as bg", text, "none; restored")
text, _, _ = run("underline")
starts("underline", text, "getReportedLayerColor does not support underlining.; restored")

# The size by the far cursor move, and the cursor back where it was.
for rows, cols in ((24, 80), (50, 132)):
    text, screen, _ = run("size", rows=rows, cols=cols)
    starts(f"size {rows}x{cols}", text, f"{rows} {cols}; restored")
    check(f"size {rows}x{cols} cursor back", screen.display[0][:3], "abc")

# A query killed while it waits restores echo and buffering.
text, _, _ = run("kill", scripted("", delay=0))
starts("kill", text, "killed; during noecho raw; ; restored")

# A signal that ends the process during a query, with its default action:
# the process ends by it, and the terminal has echo and line editing back.
for sig in (signals.SIGINT, signals.SIGTERM, signals.SIGHUP, signals.SIGQUIT):
    ended = {}
    run("cursor", lambda screen, data: None, signal=sig, ended=ended)
    check(f"{sig.name} ends the query", ended["status"], -sig)
    check(f"{sig.name} puts the modes back", (bool(ended["lflag"] & termios.ECHO), bool(ended["lflag"] & termios.ICANON)),
          (True, True))

# Standard input a pipe: no query, nothing read, nothing lost.
text, _, seen = run("pipe", stdin_pipe="caller data\n")
starts("pipe", text, "none; caller data")
check("pipe sends no query", b"\x1b[6n" in seen, False)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("all pseudo-terminal cases pass")
