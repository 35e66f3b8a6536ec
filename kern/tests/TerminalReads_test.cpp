// A handle on a terminal reads its own open file description: its end after
// a hang-up, its own terminal after the process takes another one, and with
// no other description opened for a read.
#include <System/IO.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>

#include <Kern/Exception.hpp>

#include "ForkChild.hpp"

namespace {

using namespace System::IO;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A pseudo-terminal in its first state (canonical, echoing); the master
// stays open throughout.
struct Pty {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  std::string slave;
  Pty() {
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) slave = ::ptsname(master);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  ~Pty() {
    if (master >= 0) ::close(master);
  }
  bool type(const char* keys) const {
    const auto n = static_cast<ssize_t>(std::char_traits<char>::length(keys));
    return ::write(master, keys, static_cast<std::size_t>(n)) == n;
  }
};

std::string lineOf(const Handle& h) { return Kern::toUtf8(hGetLine(h)); }

bool raisesEndOfFile(const std::function<void()>& f) {
  try {
    f();
  } catch (const Kern::IOError& e) {
    return e.kind() == Kern::IOError::Kind::EOF_;
  }
  return false;
}

// The exit status of a child that could not hang up its terminal (without
// the right to).
constexpr int kNoHangUp = 77;

// After a hang-up the handle's description is at its end, whatever its
// terminal is given afterwards: every read answers so at once.
TEST(TerminalReads, AfterAHangUpEveryReadIsAtTheEndAtOnce) {
  struct Case {
    const char* name;
    std::function<bool(const Handle&)> atEnd;
  };
  const Case cases[] = {
      {"hGetLine", [](const Handle& h) { return raisesEndOfFile([&] { (void)hGetLine(h); }); }},
      {"hGetChar", [](const Handle& h) { return raisesEndOfFile([&] { (void)hGetChar(h); }); }},
      {"hIsEOF", [](const Handle& h) { return hIsEOF(h); }},
      {"hWaitForInput(500)", [](const Handle& h) { return raisesEndOfFile([&] { (void)hWaitForInput(h, 500); }); }},
      {"hWaitForInput(-1)", [](const Handle& h) { return raisesEndOfFile([&] { (void)hWaitForInput(h, -1); }); }},
  };
  for (const Case& c : cases) {
    const std::string ended = KernTest::runInChild(
        [&] {
          // A program that ignores SIGHUP, as one whose terminal drops may.
          ::signal(SIGHUP, SIG_IGN);
          Pty t;
          if (t.slave.empty()) return 2;
          const Handle h = openFile(t.slave, IOMode::ReadMode);
          // A line read first settles how the handle reads.
          if (!t.type("before\n") || lineOf(h) != "before") return 3;
          if (::ioctl(h.fd(), TIOCVHANGUP) != 0) return errno == EPERM ? kNoHangUp : 4;
          // Typed on the terminal after the hang-up: not the handle's.
          if (!t.type("after\n")) return 5;
          const auto t0 = Clock::now();
          if (!c.atEnd(h)) return 6;
          return Clock::now() - t0 < 250ms ? 0 : 7;
        },
        5s);
    if (ended == "the child exited with " + std::to_string(kNoHangUp)) GTEST_SKIP() << "no right to hang up";
    EXPECT_EQ(ended, "") << c.name;
  }
}

// A handle opened on the controlling terminal reads that terminal after the
// process has begun a session with another one.
TEST(TerminalReads, AHandleOnTheControllingTerminalKeepsItsTerminalInANewSession) {
  const std::string ended = KernTest::runInChild(
      [] {
        // The terminal's master closed at the end hangs it up.
        ::signal(SIGHUP, SIG_IGN);
        Pty a, b;
        if (a.slave.empty() || b.slave.empty() || ::setsid() < 0) return 2;
        const int own = ::open(a.slave.c_str(), O_RDWR | O_CLOEXEC);
        if (own < 0 || ::ioctl(own, TIOCSCTTY, 0) != 0) return 3;
        const Handle h = openFile("/dev/tty", IOMode::ReadMode);
        if (!a.type("a1\n") || lineOf(h) != "a1") return 4;
        // A session leader cannot take another terminal: its child can.
        return KernTest::runInChild(
                   [&] {
                     const int other = ::open(b.slave.c_str(), O_RDWR | O_CLOEXEC);
                     if (::setsid() < 0 || other < 0 || ::ioctl(other, TIOCSCTTY, 0) != 0) return 5;
                     if (!b.type("b1\n") || !a.type("a2\n")) return 6;
                     return lineOf(h) == "a2" ? 0 : 7;
                   },
                   3s)
                       .empty()
                   ? 0
                   : 8;
      },
      5s);
  EXPECT_EQ(ended, "");
}

// Reading lines from a terminal opens no description of it.
TEST(TerminalReads, ReadingLinesOpensNothing) {
  Pty t;
  ASSERT_FALSE(t.slave.empty());
  const Handle h = openFile(t.slave, IOMode::ReadMode);
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, t.slave.c_str(), IN_OPEN), 0);
  for (const char* line : {"one", "two", "three"}) {
    ASSERT_TRUE(t.type((std::string(line) + "\n").c_str()));
    EXPECT_EQ(lineOf(h), line);
  }
  alignas(inotify_event) char events[4096];
  EXPECT_EQ(::read(watch, events, sizeof events), -1);
  EXPECT_EQ(errno, EAGAIN);
  ::close(watch);
}

// hWaitForInput's read is bounded by a timer of the thread's. A child
// forked after the parent's thread made one has none: its read makes its
// own and leaves alone the timers the child made itself.
TEST(TerminalReads, AForkedChildsBoundedReadLeavesItsOwnTimersAlone) {
  Pty t;
  ASSERT_FALSE(t.slave.empty());
  const Handle h = openFile(t.slave, IOMode::ReadMode);
  hSetBuffering(h, NoBuffering);
  ASSERT_TRUE(t.type("a"));
  ASSERT_TRUE(hWaitForInput(h, 2000));
  EXPECT_EQ(hGetChar(h), U'a');
  const std::string ended = KernTest::runInChild(
      [&] {
        sigevent ev{};
        ev.sigev_notify = SIGEV_NONE;
        timer_t own{};
        if (::timer_create(CLOCK_MONOTONIC, &ev, &own) != 0) return 2;
        const itimerspec later{{0, 0}, {60, 0}};
        if (::timer_settime(own, 0, &later, nullptr) != 0) return 3;
        if (!t.type("b") || !hWaitForInput(h, 2000) || hGetChar(h) != U'b') return 4;
        itimerspec left{};
        if (::timer_gettime(own, &left) != 0) return 5;
        return left.it_value.tv_sec > 50 ? 0 : 6;
      },
      5s);
  EXPECT_EQ(ended, "");
}

// A program that handles SIGURG itself keeps its handler; its terminal
// reads read as before.
TEST(TerminalReads, AProgramsOwnSigurgHandlerStays) {
  const std::string ended = KernTest::runInChild(
      [] {
        static volatile sig_atomic_t urgent = 0;
        struct sigaction own {};
        own.sa_handler = [](int) { urgent = 1; };
        ::sigemptyset(&own.sa_mask);
        if (::sigaction(SIGURG, &own, nullptr) != 0) return 2;
        Pty t;
        if (t.slave.empty()) return 3;
        const Handle h = openFile(t.slave, IOMode::ReadMode);
        if (!t.type("one\n") || lineOf(h) != "one") return 4;
        struct sigaction now {};
        if (::sigaction(SIGURG, nullptr, &now) != 0 || now.sa_handler != own.sa_handler) return 5;
        return ::raise(SIGURG) == 0 && urgent == 1 ? 0 : 6;
      },
      5s);
  EXPECT_EQ(ended, "");
}

}  // namespace
