#!/usr/bin/env python3
"""Drives the repl example on a pseudo-terminal (pexpect) and reads its
screen (pyte): lines typed come back whole, Ctrl-C drops the line being typed
and gives a fresh prompt, Ctrl-D on an empty line ends the program, and the
history file is written at every end, SIGTERM and SIGHUP included, and when
the terminal goes away (its master closed) as the session waits or ends,
with TERM=xterm and dumb, SIGHUP at its default or ignored: the program
then ends by SIGHUP or exits, never by an abort. A Ctrl-C just after the
line that ends the session ends it as usual, by SIGINT or with a fresh
prompt, never by an abort. The Ctrl-C key just after other keys gives a
fresh prompt at once, never one that waits for another key. Ctrl-C keys a
few ms apart, some landing between two reads, each give a fresh prompt and
never end the program, and a SIGINT just as the session ends leaves the
history written. A SIGTERM or SIGHUP just after ":quit" ends the program by
that signal. With standard
input from /dev/null the prompt's line is ended before "bye"."""
import os
import signal
import subprocess
import sys
import tempfile
import time

import pexpect
import pyte

REPL = os.path.abspath(sys.argv[-1])
failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


class Session:
    def __init__(self, home, history, term="xterm", sighup=signal.SIG_DFL, leak_check=True):
        env = dict(os.environ, HOME=home, TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        if not leak_check:
            # A hangup sends SIGCONT with SIGHUP; landing while the sanitizer
            # build's leak check stops the threads at exit, it discards that
            # check's stop signal and leaves the check waiting for good.
            env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        self.screen = pyte.Screen(80, 24)
        self.stream = pyte.ByteStream(self.screen)
        self.child = pexpect.spawn(REPL, ["--history", history], env=env, dimensions=(24, 80), timeout=10,
                                   preexec_fn=lambda: signal.signal(signal.SIGHUP, sighup))
        self.child.delaybeforesend = None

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

    def hang_up(self):
        """Closes the master, as a closed window or a dropped connection
        does, and waits for the program's end: (exit code, signal)."""
        self.child.ptyproc.fileobj.close()
        self.child.ptyproc.closed = self.child.closed = True
        self.child.child_fd = -1
        deadline = time.monotonic() + 30
        while True:
            pid, status = os.waitpid(self.child.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > deadline:
                os.kill(self.child.pid, signal.SIGKILL)
                os.waitpid(self.child.pid, 0)
                return "still running 30 s after the hangup", None
            time.sleep(0.01)
        if os.WIFSIGNALED(status):
            return None, os.WTERMSIG(status)
        return os.WEXITSTATUS(status), None


def spin(seconds):
    """Waits without sleeping, for delays below the scheduler's tick."""
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        pass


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

    # The terminal goes away after a line: with the next one typed, or just
    # as the session ends (":quit", Ctrl-D sent and the master closed at once).
    for term in ("xterm", "dumb"):
        for sighup in (signal.SIG_DFL, signal.SIG_IGN):
            for last in ("two", ":quit\r", "\x04"):
                what = f"hangup after {last!r}, TERM={term}, SIGHUP {sighup.name}"
                if os.path.exists(history):
                    os.unlink(history)
                s = Session(home, history, term, sighup, leak_check=False)
                s.expect("promptkit> ")
                s.send("one\r")
                s.expect("line 1: one")
                s.expect("promptkit> ")
                s.send(last)
                if last == "two":
                    s.expect("two")
                code, sig = s.hang_up()
                if not (sig == signal.SIGHUP or (sig is None and code in (0, 1))):
                    failures.append(f"{what}: ended with exit {code}, signal {sig}")
                lines = read(history).splitlines() if os.path.exists(history) else None
                if lines not in (["one"], [":quit", "one"]):
                    failures.append(f"{what}: history {lines!r}")

    # A Ctrl-C 0 to 4 ms after ":quit" or Ctrl-D, as the session ends: the
    # read's handler may still be in place after its last delivery point.
    # The signal is sent as the terminal's Ctrl-C sends it, without the
    # flush of unread input that the key itself brings, so that the line
    # sent just before is read.
    for last in (":quit\r", "\x04"):
        ends = {}
        for run in range(60):
            if os.path.exists(history):
                os.unlink(history)
            s = Session(home, history)
            s.expect("promptkit> ")
            s.send("one\r")
            s.expect("line 1: one")
            s.expect("promptkit> ")
            s.send(last)
            if run % 5:
                time.sleep(run % 5 / 1000)
            os.kill(s.child.pid, signal.SIGINT)
            if s.child.expect_exact(["promptkit> ", pexpect.EOF]) == 0:
                s.send("\x04")
                then = s.finish()
                end = "fresh prompt" if then == (0, None) else f"fresh prompt, then {then}"
            else:
                s.child.close()
                end = {(0, None): "exit 0", (None, signal.SIGINT): "SIGINT"}.get(
                    (s.child.exitstatus, s.child.signalstatus),
                    f"exit {s.child.exitstatus}, signal {s.child.signalstatus}")
            ends[end] = ends.get(end, 0) + 1
            lines = read(history).splitlines() if os.path.exists(history) else None
            if lines not in (["one"], [":quit", "one"]):
                failures.append(f"SIGINT after {last!r} ({end}): history {lines!r}")
        odd = {e: n for e, n in ends.items() if e not in ("exit 0", "SIGINT", "fresh prompt")}
        check(f"ends of a Ctrl-C just after {last!r}", odd, {})

    # The Ctrl-C key itself, just after other keys: the terminal discards
    # the unread input as it sends SIGINT, maybe between the key reader's
    # poll and its read, and the reader, stopped as the read ends, must not
    # wait for the next key. 1000 runs, the key 0 to 59 us after the rest.
    s = Session(home, history)
    s.expect("promptkit> ")
    stalls = 0
    for run in range(1000):
        s.send("abc")
        spin(run % 60 / 1e6)
        s.send("\x03")
        try:
            s.child.expect_exact("promptkit> ", timeout=2)
        except pexpect.TIMEOUT:
            stalls += 1
            s.send("z")
            s.child.expect_exact("promptkit> ")
            break
    s.send("\x03")
    s.child.expect_exact("promptkit> ")
    s.send("\x04")
    check("Ctrl-D after the Ctrl-C keys ends with", s.finish(), (0, None))
    check("a Ctrl-C key whose prompt waited for another key", stalls, 0)

    # A line accepted, "abc" typed, then 20 Ctrl-C keys 0 to 3 ms apart:
    # some land between one read and the next, where no read catches them.
    # Each key flushes the unread input, so Ctrl-D is sent again until the
    # output settles on a prompt that takes it.
    ends = {}
    for run in range(40):
        path = os.path.join(home, f"history-ctrl-c-{run}")
        s = Session(home, path)
        s.expect("promptkit> ")
        s.send("one\r")
        s.expect("line 1: one")
        s.expect("promptkit> ")
        s.send("abc")
        s.expect("abc")
        for key in range(20):
            s.send("\x03")
            spin((key * 7 + run) % 4 / 1000)
        for attempt in range(40):
            if s.child.expect([pexpect.EOF, pexpect.TIMEOUT], timeout=0.25) == 0:
                break
            s.send("\x04")
        s.child.close()
        end = (s.child.exitstatus, s.child.signalstatus)
        ends[end] = ends.get(end, 0) + 1
        lines = read(path).splitlines() if os.path.exists(path) else None
        if lines != ["one"]:
            failures.append(f"Ctrl-C keys ending with {end}: history {lines!r}")
    check("ends after 20 quick Ctrl-C keys", ends, {(0, None): 40})

    # SIGTERM or SIGHUP 0 to 2 ms after ":quit", as the session ends: its
    # action may throw only after the session's last delivery point, and
    # the signal must end the program all the same. A ":later" keeps the
    # program alive for 2 s after the session, so every signal comes before
    # the end and an exit means that it was lost. The runs end together.
    for sig in (signal.SIGTERM, signal.SIGHUP):
        runs = []
        for run in range(40):
            path = os.path.join(home, f"history-{sig.name}-{run}")
            s = Session(home, path)
            s.expect("promptkit> ")
            s.send(":later x\r")
            s.expect("promptkit> ")
            s.send(":quit\r")
            spin(run / 20000)
            s.child.kill(sig)
            runs.append((s, path))
        ends = {}
        for s, path in runs:
            s.child.expect(pexpect.EOF, timeout=20)
            s.child.close()
            end = (s.child.exitstatus, s.child.signalstatus)
            ends[end] = ends.get(end, 0) + 1
            lines = read(path).splitlines() if os.path.exists(path) else None
            if lines not in (["x"], [":later x"], [":quit", ":later x"]):
                failures.append(f"{sig.name} after ':quit': history {lines!r}")
        check(f"ends of {sig.name} just after ':quit'", ends, {(None, sig): 40})

    # No terminal, input at its end at once.
    out = subprocess.run([REPL, "--history", ""], stdin=subprocess.DEVNULL, capture_output=True,
                         env=dict(os.environ, HOME=home), timeout=10).stdout
    check("from /dev/null", out, b"promptkit> \nbye\n")

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
