#!/usr/bin/env python3
"""Types into the terminfo probe on a pseudo-terminal with TERM=xterm; a
pyte screen renders what it draws. Checks the lines read, the screen, the
backend chosen, and that the terminal's modes are as they were once the
probe has ended."""
import fcntl
import os
import signal
import stat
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


def pump(master, stream, seconds, raw):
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
            raw.append(data)
            stream.feed(data.decode("utf-8", "replace"))


def session(keys, args=(), cols=80, rows=24, term="xterm", echo=True, cwd=None):
    """Runs the probe, typing each chunk of keys in turn (("RESIZE", cols,
    rows) resizes, ("WAIT", s) waits); gives the lines read, the screen, the
    output bytes, whether the modes came back and the exit status."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
    if not echo:
        attrs = termios.tcgetattr(slave)
        attrs[3] = (attrs[3] & ~termios.ECHO) | termios.ICANON  # as after "stty -echo"
        termios.tcsetattr(slave, termios.TCSANOW, attrs)
    before = termios.tcgetattr(slave)
    screen = pyte.Screen(cols, rows)
    stream = pyte.Stream(screen)
    raw = []
    with tempfile.NamedTemporaryFile("r", delete=False) as f:
        result = f.name
    env = dict(os.environ, TERM=term, LC_ALL="C.UTF-8", HOME=cwd or tempfile.gettempdir())
    env.pop("ROWS", None)
    env.pop("COLUMNS", None)

    def child_setup():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    p = subprocess.Popen([PROBE, result, *args], stdin=slave, stdout=slave, stderr=slave, env=env,
                         preexec_fn=child_setup, cwd=cwd)
    pump(master, stream, 0.3, raw)
    for chunk in keys:
        if isinstance(chunk, tuple) and chunk[0] == "RESIZE":
            _, cols, rows = chunk
            fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
            screen.resize(rows, cols)
            os.killpg(p.pid, 28)  # SIGWINCH
        elif isinstance(chunk, tuple) and chunk[0] == "WAIT":
            pump(master, stream, chunk[1], raw)
        elif isinstance(chunk, tuple) and chunk[0] == "SIGNAL":
            os.kill(p.pid, chunk[1])
        else:
            os.write(master, chunk.encode())
        pump(master, stream, 0.15, raw)
    try:
        p.wait(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        failures.append(f"probe did not end for {keys!r}")
    pump(master, stream, 0.1, raw)
    after = termios.tcgetattr(slave)
    os.close(slave)
    os.close(master)
    with open(result) as f:
        lines = f.read().splitlines()
    os.unlink(result)
    return lines, screen, b"".join(raw), before == after, p.returncode


def processor_time(blocks, cols, term, gap=None):
    """Runs the probe without a screen, writing each block of keys once the
    answer to the one before has come and settled (each key of the blocks
    here draws something, and each draw is written at once as it ends); with
    a gap, a block goes in pieces of 4 KB that many seconds apart, as a paste
    comes over a network link. Gives the lines read, the probe's processor
    time in seconds, its output, and the output's length once each answer
    had settled."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, cols, 0, 0))
    with tempfile.NamedTemporaryFile("r", delete=False) as f:
        result = f.name
    env = dict(os.environ, TERM=term, LC_ALL="C.UTF-8", HOME=tempfile.gettempdir())
    env.pop("ROWS", None)
    env.pop("COLUMNS", None)

    def child_setup():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    p = subprocess.Popen([PROBE, result], stdin=slave, stdout=slave, stderr=slave, env=env,
                         preexec_fn=child_setup)
    os.close(slave)
    # A write waits for nothing: a blocked write here and the probe's blocked
    # echo would wait for each other.
    os.set_blocking(master, False)
    # Only against a hang: unoptimised and sanitized on a loaded machine, the
    # longest paste takes over a minute.
    deadline = time.time() + 150
    out = bytearray()
    settled = []

    def drain(seconds):
        """Reads until the output has been quiet for that long."""
        while time.time() < deadline and select.select([master], [], [], seconds)[0]:
            try:
                data = os.read(master, 65536)
            except BlockingIOError:
                continue
            except OSError:
                return
            if not data:
                return
            out.extend(data)

    def answer():
        select.select([master], [], [], max(0, deadline - time.time()))
        drain(0.1)
        settled.append(len(out))

    answer()  # the prompt
    for block in blocks:
        data = block.encode()
        while data and time.time() < deadline:
            r, w, _ = select.select([master], [master], [], 0.05)
            if r:
                drain(0)
            if w:
                try:
                    data = data[os.write(master, data[:4096]):]
                except BlockingIOError:
                    continue
                if gap:
                    time.sleep(gap)
        answer()
    while True:
        pid, status, usage = os.wait4(p.pid, os.WNOHANG)
        if pid:
            break
        if time.time() > deadline:
            p.kill()
            failures.append(f"probe did not end after {sum(len(b) for b in blocks)} characters")
            _, status, usage = os.wait4(p.pid, 0)
            break
        drain(0.05)
    p.returncode = os.waitstatus_to_exitcode(status)
    os.close(master)
    with open(result) as f:
        lines = f.read().splitlines()
    os.unlink(result)
    return lines, usage.ru_utime + usage.ru_stime, bytes(out), settled


def rows_of(screen):
    return [r.rstrip() for r in screen.display]


LEFT = "\x1bOD"   # what xterm's keypad sends once smkx is on
ENTER, EOF = "\r", "\x04"

# Typing, moving left with the keypad and the plain arrow, inserting, deleting.
lines, screen, raw, modes, code = session(["hello", ENTER, "world", LEFT, "\x1b[D", "X", "\x7f\x7f", "Y", ENTER, EOF],
                                          args=["--choice"])
check("lines", lines, ["terminal", "hello", "woYld"])
check("modes restored", modes, True)
check("exit status", code, 0)
check("rows", rows_of(screen)[:2], ["> hello", "> woYld"])
check("keypad on and off", (b"\x1b[?1h\x1b=" in raw, b"\x1b[?1l\x1b>" in raw), (True, True))
check("no cursor queries", b"\x1b[6n" in raw, False)

# A line wider than the screen wraps onto the next row; an insertion at its
# start redraws both rows.
long = "".join(chr(ord("a") + i % 26) for i in range(100))
lines, screen, raw, modes, code = session([long, "\x01", "Z", ENTER, EOF])
check("long line", lines, ["Z" + long])
full = "> Z" + long
check("wrapped rows", rows_of(screen)[:2], [full[:80], full[80:]])
check("modes restored (long)", modes, True)

# Exactly 80 columns: the cursor goes to the next row, and typing goes on there.
exact = "x" * 78
lines, screen, raw, modes, code = session([exact, "yz", ENTER, EOF])
check("exact fill", lines, [exact + "yz"])
check("exact rows", rows_of(screen)[:2], ["> " + exact, "yz"])

# A resize while reading: the line is drawn again at the new width.
lines, screen, raw, modes, code = session([long, ("RESIZE", 40, 24), "!", ENTER, EOF])
check("after resize", lines, [long + "!"])
shown = "".join(rows_of(screen))
check("whole line shown after resize", ("> " + long + "!") in shown, True)
check("modes restored (resize)", modes, True)

# A line printed from another thread goes above the line being edited.
lines, screen, raw, modes, code = session(["first", ENTER, "partial", ("WAIT", 0.8), " end", ENTER, EOF],
                                          args=["--external"])
check("external lines", lines, ["first", "partial end"])
check("external rows", rows_of(screen)[:3], ["> first", "from a thread", "> partial end"])

# Vi keys: escape to command mode, to the start, delete a character, insert.
lines, screen, raw, modes, code = session(["abc", "\x1b", "0", "x", "iQ", ENTER, EOF], args=["--vi"])
check("vi", lines, ["Qbc"])
check("modes restored (vi)", modes, True)

# A password is masked; the line read is what was typed.
lines, screen, raw, modes, code = session(["secret", ENTER, EOF], args=["--password"])
check("password", lines, ["secret"])
check("password row", rows_of(screen)[0], "pw: ******")
check("password not shown", b"secret" in raw, False)

# File-name completion: the common prefix, then the list of candidates.
with tempfile.TemporaryDirectory() as d:
    for name in ("alpha1", "alpha2", "beta"):
        open(os.path.join(d, name), "w").close()
    lines, screen, raw, modes, code = session(["al\t", "\t", "1", ENTER, EOF], cwd=d)
    check("completion", lines, ["alpha1"])
    listing = [r for r in rows_of(screen) if "alpha1" in r and "alpha2" in r]
    check("completion listing", len(listing), 1)
    check("modes restored (completion)", modes, True)

# The backend choice: echo off gives the file form; TERM=dumb the dumb
# terminal, which sends no escape sequences.
lines, screen, raw, modes, code = session(["plain\n", EOF], args=["--choice"], echo=False)
check("echo off", lines, ["file", "plain"])
lines, screen, raw, modes, code = session(["abc", "\x1b[D", "X", ENTER, EOF], args=["--choice"], term="dumb")
check("dumb", lines, ["terminal", "abXc"])
check("dumb sends no escapes", b"\x1b" in raw, False)
lines, screen, raw, modes, code = session(["abc", ENTER, EOF], args=["--choice"], term="no-such-terminal")
check("unknown terminal", lines, ["terminal", "abc"])

# A signal that ends the process in the middle of a read: the modes come
# back and the keypad is left (xterm's rmkx after its smkx) before it dies.
lines, screen, raw, modes, code = session(["abc", ("WAIT", 0.3), ("SIGNAL", signal.SIGTERM)])
check("sigterm: killed by it", code, -signal.SIGTERM)
check("sigterm: modes restored", modes, True)
check("sigterm: keypad left last", raw.rfind(b"\x1b[?1l") > raw.rfind(b"\x1b[?1h") >= 0, True)

# The editor's own files are read only when they are regular files: a FIFO
# in place of the preferences and the history does not block the start, a
# link to /dev/zero does not fill memory, a directory is passed over; the
# editor starts, prompts and reads, and none of them is written over.
def odd_file(path, kind):
    if kind == "fifo":
        os.mkfifo(path)
    elif kind == "zero":
        os.symlink("/dev/zero", path)
    else:
        os.mkdir(path)


def file_kind(path):
    return "link" if os.path.islink(path) else "fifo" if stat.S_ISFIFO(os.stat(path).st_mode) else \
        "dir" if os.path.isdir(path) else "file"


for kind in ("fifo", "zero", "dir"):
    with tempfile.TemporaryDirectory() as d:
        odd_file(os.path.join(d, ".promptly"), kind)
        odd_file(os.path.join(d, "hist"), kind)
        lines, screen, raw, modes, code = session(["abc", ENTER, "\x1b[A", ENTER, EOF],
                                                  args=["--home", "--history", "hist"], cwd=d)
        check(f"{kind} files: lines", lines, ["abc", "abc"])
        check(f"{kind} files: prompt", rows_of(screen)[0], "> abc")
        check(f"{kind} files: modes restored", modes, True)
        check(f"{kind} files: exit status", code, 0)
        want = "link" if kind == "zero" else kind
        check(f"{kind} files: left as they were",
              (file_kind(os.path.join(d, ".promptly")), file_kind(os.path.join(d, "hist"))), (want, want))

# Drawing costs time linear in the text: a paste of wide characters on a
# narrow screen, then three times Home, a character (the terminfo backend
# draws the whole line again) and End (the dumb terminal finds the line's
# last frame) take about 4 times as long for a text 4 times as long, on
# both backends.
for term in ("xterm", "dumb"):
    times = []
    for n in (12500, 50000):
        text = "\u4e2d" * n
        lines, seconds, _, _ = processor_time([text] + ["\x01", "a", "\x05"] * 3 + [ENTER, EOF], 20, term)
        check(f"{term}: long paste read", lines == ["aaa" + text], True)
        times.append(seconds)
    check(f"{term}: 4 times the paste takes {times[1] / max(times[0], 1e-3):.1f} times as long, under 8",
          times[1] < 8 * max(times[0], 0.01), True)

# A paste that arrives in blocks with gaps (4 KB each, 1 ms apart, as over a
# network link) is drawn once the blocks stop coming, not once a block,
# which cost the text's length squared over the block's: on both backends 4
# times the text takes about 4 times the processor time (the least of three
# runs of each, which leaves out most of a loaded machine's noise: 3.5 to 5
# times now, 8 to 12 when each block was drawn), and the screen ends as it
# did then: the last rows of the wrapped line, or the dumb terminal's last
# frame.
def width(text):
    return sum(2 if ord(c) > 0x7F else 1 for c in text)


def wrapped_rows(text, cols):
    """The rows of a line at that width, the last a fresh one after a full row."""
    rows, row = [], ""
    for c in text:
        if width(row + c) > cols:
            rows.append(row)
            row = ""
        row += c
    return rows + [row] if width(row) < cols else rows + [row, ""]


def pasted_screen(term, text, cols, out):
    """The screen and cursor that the output gives, and the ones it should."""
    screen = pyte.Screen(cols, 24)
    pyte.Stream(screen).feed(out.decode("utf-8", "replace"))
    got = rows_of(screen), (screen.cursor.x, screen.cursor.y)
    if term == "dumb":
        # Frames of at most one column less than the screen; the last is shown.
        frames = wrapped_rows("> " + text, cols - 1)
        frame = frames[-1] or frames[-2]
        return got, ([frame] + [""] * 23, (width(frame), 0))
    rows = wrapped_rows("> " + text, cols)[-24:]
    return got, ((rows + [""] * 24)[:24], (width(rows[-1]), len(rows) - 1))


# The sanitizer's build runs some 40 times slower: a tenth of the text there.
small = 10000 if subprocess.run([PROBE, "--sanitized"], capture_output=True).stdout == b"1\n" else 100000
for term in ("xterm", "dumb"):
    least = {}
    for n in (small, 4 * small):
        text = "\u4e2d" * n
        for _ in range(3):
            lines, seconds, out, settled = processor_time([text, ENTER, EOF], 20, term, gap=0.001)
            check(f"{term}: paste of {n} in blocks read", lines == [text], True)
            least[n] = min(least.get(n, seconds), seconds)
        got, want = pasted_screen(term, text, 20, out[:settled[1]])
        check(f"{term}: screen after a paste of {n} in blocks", got, want)
    ratio = least[4 * small] / max(least[small], 1e-3)
    check(f"{term}: 4 times the paste in blocks takes {ratio:.1f} times as long, under 6.5",
          least[4 * small] < 6.5 * max(least[small], 0.01), True)

# On a pipe the lines are read in the file form.
with tempfile.NamedTemporaryFile("r", delete=False) as f:
    result = f.name
p = subprocess.run([PROBE, result, "--choice"], input=b"one\ntwo\n", capture_output=True, timeout=10,
                   env=dict(os.environ, TERM="xterm"))
with open(result) as f:
    check("pipe", f.read().splitlines(), ["file", "one", "two"])
os.unlink(result)
check("pipe exit status", p.returncode, 0)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
