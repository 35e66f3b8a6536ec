#!/usr/bin/env python3
"""Stops the repl example just as a read ends, on a pseudo-terminal: a small
job-control shell inside the terminal starts it as the foreground job, notes
the terminal's modes before it starts, when it stops and when it ends, and
continues it as `fg` would. SIGTSTP comes 0 to 0.5 ms after the read of
Ctrl-D on an empty prompt ends (the repl then says "bye"), or 0 to 1 ms
after a Ctrl-C key. Or Ctrl-D is typed 0 to 0.25 ms before or after SIGTSTP,
before the repl has read it, so that the terminal discipline may take it in
the cooked modes of the stop: on a character it deletes the character, and
on the empty prompt it ends the session.
While stopped the terminal is cooked and the keypad left; after its end the
terminal is as it was found, the history written, and the repl exits 0.
REPL_STOP_RUNS sets the runs of each case (40; a quarter of them for the
last, whose runs stop 31 times each)."""
import io
import json
import os
import signal
import sys
import tempfile
import termios
import time

REPL = os.path.abspath(sys.argv[-1])
RUNS = int(os.environ.get("REPL_STOP_RUNS", "40"))
ENTER, LEAVE = b"\x1b[?1h\x1b=", b"\x1b[?1l\x1b>"  # xterm's smkx and rmkx
MARK = b"[stopped]"
# Written once the job is continued: a stop sent before that would be
# dropped by the SIGCONT that follows it.
CONTINUED = b"[continued]"


def job_shell(report, argv):
    """The shell side, inside the terminal: one line of JSON a happening."""
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)

    def note(what, **more):
        with open(report, "a") as f:
            f.write(json.dumps(dict(what=what, modes=termios.tcgetattr(0)[:4], **more)) + "\n")

    note("start")
    pid = os.fork()
    if pid == 0:
        os.setpgid(0, 0)
        os.tcsetpgrp(0, os.getpid())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        os.execv(argv[0], argv)
    try:
        os.setpgid(pid, pid)
    except OSError:
        pass
    os.tcsetpgrp(0, pid)
    note("pid", pid=pid)
    while True:
        _, status = os.waitpid(pid, os.WUNTRACED)
        os.tcsetpgrp(0, os.getpgrp())
        if os.WIFSTOPPED(status):
            note("stopped")
            os.write(1, MARK)
            os.tcsetpgrp(0, pid)
            os.killpg(pid, signal.SIGCONT)
            os.write(1, CONTINUED)
            continue
        note("end", code=os.waitstatus_to_exitcode(status))
        return


if sys.argv[1] == "--job":
    job_shell(sys.argv[2], sys.argv[3:])
    sys.exit(0)

import pexpect  # noqa: E402  (the shell side needs it not)

COOKED = termios.ICANON | termios.ECHO


def reports(path, what, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(path):
            with open(path) as f:
                found = [json.loads(line) for line in f if line.strip()]
            got = [r for r in found if r["what"] == what]
            if got:
                return got
        time.sleep(0.002)
    return []


def spin(seconds):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        pass


def end_faults(child, report, again):
    """Types `again` until the repl ends: the faults of its end, as text."""
    for attempt in range(40):
        if child.expect([pexpect.EOF, pexpect.TIMEOUT], timeout=0.25) == 0:
            break
        child.send(again)
    faults = []
    end = reports(report, "end")[0]
    if end["code"] != 0:
        faults.append(f"ended with {end['code']}")
    if end["modes"] != reports(report, "start")[0]["modes"]:
        faults.append("the modes at the end not those found")
    return faults


def run_once(home, keys, delay):
    """One run: the faults found, as text."""
    report = os.path.join(home, "report")
    if os.path.exists(report):
        os.unlink(report)
    env = dict(os.environ, HOME=home, TERM="xterm", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    child = pexpect.spawn(sys.executable, [os.path.abspath(__file__), "--job", report, REPL, "--history", ""],
                          env=env, dimensions=(24, 80), timeout=10)
    child.delaybeforesend = None
    faults = []
    try:
        pid = reports(report, "pid")[0]["pid"]
        child.expect_exact("promptkit> ")
        if keys == "\x04":
            # Stopped once the key is read: a stop that finds keys unread
            # meets the terminal discipline's reading of them (left open).
            child.send(keys)
            child.expect_exact("\r\r\n")
        else:
            child.send("abc")
            child.expect_exact("abc")
            child.send(keys)
        spin(delay)
        try:
            os.kill(pid, signal.SIGTSTP)
        except ProcessLookupError:
            pass  # ended already
        seen = b""
        if child.expect_exact([MARK, "bye", pexpect.EOF]) == 0:
            seen = child.before
            stopped = reports(report, "stopped")[0]["modes"]
            if stopped[3] & COOKED != COOKED:
                faults.append("not cooked while stopped")
            if seen.rfind(ENTER) > seen.rfind(LEAVE):
                faults.append("the keypad on while stopped")
        # A stop inside the read may leave keys to type again: the modes
        # changed under unread input.
        faults += end_faults(child, report, "\x15\x04")
    except (pexpect.TIMEOUT, IndexError) as e:
        faults.append(f"stuck: {type(e).__name__}")
    child.close(force=True)
    return faults


def stop_near_key(pid, key, send, delay):
    """Types the key and sends SIGTSTP `delay` seconds after it (before it
    when negative)."""
    try:
        if delay < 0:
            os.kill(pid, signal.SIGTSTP)
            spin(-delay)
            send(key)
        else:
            send(key)
            spin(delay)
            os.kill(pid, signal.SIGTSTP)
    except ProcessLookupError:
        pass  # ended already


def run_typed_eof(home, stops):
    """One run of a session stopped `stops` times as Ctrl-D is typed, each
    time on a character typed for it, and once more at the end: the faults
    found, as text."""
    report = os.path.join(home, "report")
    history = os.path.join(home, "history")
    for path in (report, history):
        if os.path.exists(path):
            os.unlink(path)
    env = dict(os.environ, HOME=home, TERM="xterm", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    child = pexpect.spawn(sys.executable, [os.path.abspath(__file__), "--job", report, REPL, "--history", history],
                          env=env, dimensions=(24, 80), timeout=10)
    child.delaybeforesend = None
    child.logfile_read = io.BytesIO()
    faults = []
    try:
        pid = reports(report, "pid")[0]["pid"]
        child.expect_exact("promptkit> ")
        child.send("first\r")
        child.expect_exact("line 1: first")
        for stop in range(stops + 1):
            if stop < stops:
                child.send("x\x02")
                if child.expect_exact(["x", pexpect.EOF]) == 1:
                    break
            stop_near_key(pid, "\x04", child.send, (stop % 21 - 10) * 0.000025)
            # A stop that never came, seen about once in a few thousand on
            # a loaded machine, is sent again: this case is about the key.
            got = child.expect_exact([CONTINUED, pexpect.EOF, pexpect.TIMEOUT], timeout=5)
            for _ in range(3):
                if got != 2:
                    break
                print(f"a stop sent again, at stop {stop}", flush=True)
                os.kill(pid, signal.SIGTSTP)
                got = child.expect_exact([CONTINUED, pexpect.EOF, pexpect.TIMEOUT], timeout=5)
            if got == 2:
                raise pexpect.TIMEOUT("no stop")
            if got == 1:
                break
        # A Ctrl-D that the discipline took in the cooked modes and the repl
        # read only in its own is a NUL character: the line is cleared and
        # Ctrl-D typed again.
        faults += end_faults(child, report, "\x05\x15\x04")
        if not faults and b"bye" not in child.logfile_read.getvalue():
            faults.append("no bye")
        with open(history) as f:
            if f.read() != "first\n":
                faults.append("the history not written")
    except (pexpect.TIMEOUT, IndexError, OSError) as e:
        faults.append(f"stuck: {type(e).__name__}")
    child.close(force=True)
    return faults


failures = []
with tempfile.TemporaryDirectory() as home:
    for name, keys, step in (("Ctrl-D", "\x04", 0.00005), ("a Ctrl-C key", "\x03", 0.0001)):
        found = {}
        for run in range(RUNS):
            for fault in run_once(home, keys, run % 11 * step):
                found[fault] = found.get(fault, 0) + 1
        if found:
            failures.append(f"SIGTSTP just after {name}, {RUNS} runs: {found}")
    found = {}
    for run in range(max(1, RUNS // 4)):
        for fault in run_typed_eof(home, 30):
            found[fault] = found.get(fault, 0) + 1
    if found:
        failures.append(f"SIGTSTP as Ctrl-D is typed, {max(1, RUNS // 4)} runs: {found}")

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
