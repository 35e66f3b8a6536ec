#!/usr/bin/env python3
"""Stops the repl example just as a read ends, on a pseudo-terminal: a small
job-control shell inside the terminal starts it as the foreground job, notes
the terminal's modes before it starts, when it stops and when it ends, and
continues it as `fg` would. SIGTSTP comes 0 to 0.5 ms after the read of
Ctrl-D on an empty prompt ends (the repl then says "bye"), or 0 to 1 ms
after a Ctrl-C key.
While stopped the terminal is cooked and the keypad left; after its end the
terminal is as it was found, and the repl exits 0. REPL_STOP_RUNS sets the
runs of each case (40)."""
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
        for attempt in range(40):
            if child.expect([pexpect.EOF, pexpect.TIMEOUT], timeout=0.25) == 0:
                break
            child.send("\x15\x04")
        end = reports(report, "end")[0]
        if end["code"] != 0:
            faults.append(f"ended with {end['code']}")
        if end["modes"] != reports(report, "start")[0]["modes"]:
            faults.append("the modes at the end not those found")
    except (pexpect.TIMEOUT, IndexError) as e:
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

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
