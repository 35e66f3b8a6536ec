#include <System/Signals.hpp>
#include <System/Signals/TerminalRestore.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <System/IO.hpp>

#include "ForkChild.hpp"
#include "PtyStop.hpp"

namespace {

namespace Sig = System::Signals;

// A pseudo-terminal whose slave side the code under test changes.
struct Pty {
  int master = -1, slave = -1;
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  ~Pty() {
    ::close(slave);
    ::close(master);
  }
  [[nodiscard]] tcflag_t lflag() const {
    termios t{};
    EXPECT_EQ(::tcgetattr(slave, &t), 0);
    return t.c_lflag;
  }
  void setRaw(tcflag_t off = ECHO | ICANON) const {
    termios t{};
    EXPECT_EQ(::tcgetattr(slave, &t), 0);
    t.c_lflag &= ~off;
    EXPECT_EQ(::tcsetattr(slave, TCSANOW, &t), 0);
  }
  // What was written to the slave, until nothing comes for quietMs (with
  // 0: what is there now).
  [[nodiscard]] std::string drain(int quietMs = 50) const {
    std::string s;
    char buf[256];
    while (System::IO::awaitFdFor(master, POLLIN, quietMs)) {
      const auto n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, static_cast<std::size_t>(n));
    }
    return s;
  }
};

constexpr tcflag_t cooked = ECHO | ICANON;

// The child's next stop or end, waited for until the limit: its status, or
// -1 when none came (the child is killed then).
int nextStatus(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WUNTRACED | WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    ::usleep(1000);
  }
  return status;
}

// Each signal that ends a process, raised in a child while its terminal is
// raw: it ends by that signal, after the leave string and the modes found.
TEST(TerminalRestoreDeathTest, EndingSignalsPutTheModesBackFirst) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
    Pty pty;
    const tcflag_t before = pty.lflag();
    ASSERT_EQ(before & cooked, cooked);
    const auto child = [&] {
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      Sig::TerminalRestore r(pty.slave, pty.slave, "<leave>");
      pty.setRaw();
      r.arm();
      ::raise(signal);
      std::_Exit(0);
    };
    EXPECT_EXIT(child(), testing::KilledBySignal(signal), "") << ::strsignal(signal);
    EXPECT_EQ(pty.lflag(), before) << ::strsignal(signal);
    EXPECT_NE(pty.drain().find("<leave>"), std::string::npos) << ::strsignal(signal);
  }
}

// A stop puts the modes found back while stopped; once continued the modes
// of arm() and the enter string are back.
TEST(TerminalRestore, AStopPutsTheModesBackUntilContinued) {
  Pty pty;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A group of its own under this process, so the stop is not discarded
    // as one of an orphaned group.
    ::setpgid(0, 0);
    Sig::TerminalRestore r(pty.slave, pty.slave, "<leave>", "<enter>");
    pty.setRaw();
    r.arm();
    ::raise(SIGTSTP);
    termios t{};
    ::tcgetattr(pty.slave, &t);
    std::_Exit((t.c_lflag & cooked) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(pty.lflag() & cooked, cooked);
  EXPECT_NE(pty.drain().find("<leave>"), std::string::npos);
  ::kill(pid, SIGCONT);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(pty.drain().find("<enter>"), std::string::npos);
}

// A stop on a thread that changes no modes, while the owner changes them
// through a handle over and over (guarded, as an owner setting its modes
// is): while stopped the terminal has the modes found and the leave string
// came last, and once continued the owner finds the modes it set, never
// ones it read before the stop put the found ones back.
TEST(TerminalRestore, AStopOnAnotherThreadWaitsForTheChangeUnderWay) {
  Pty pty;
  const tcflag_t found = pty.lflag();
  const std::string wrong = KernTest::stopsAmidWork(
      200,
      [&](std::atomic<bool>& begun, const std::atomic<bool>& done) {
        const System::IO::Handle h = System::IO::Handle::fromFd(pty.slave, "pty");
        Sig::TerminalRestore r(pty.slave, pty.slave, "<leave>", "<enter>");
        r.guard();
        begun.store(true);
        bool echo = true;
        int lost = 0;
        for (unsigned i = 0; !done.load(); ++i) {
          // Echo off, unbuffered, echo on, line-buffered, and again.
          if (i % 2 == 0)
            System::IO::hSetEcho(h, echo = i % 4 == 2);
          else
            System::IO::hSetBuffering(h, i % 4 == 1 ? System::IO::NoBuffering : System::IO::LineBuffering);
          if (System::IO::hGetEcho(h) != echo) ++lost;
        }
        return lost == 0 ? 0 : 1;
      },
      [&](int) -> std::string {
        const std::string out = pty.drain(0);
        if (pty.lflag() != found) return "not the modes found";
        if (out.size() < 7 || out.compare(out.size() - 7, 7, "<leave>") != 0) return "the leave string not last";
        return "";
      });
  EXPECT_EQ(wrong, "");
}

// Stops on a thread of their own while the owner arms and disarms a
// restorer over and over, its handlers installed and taken out each time:
// every stop stops the process, also one that comes as the handler is
// taken out, and its disposition stays the default one after.
TEST(TerminalRestore, EveryStopStopsAsRestorersComeAndGo) {
  Pty pty;
  const tcflag_t found = pty.lflag();
  const std::string wrong = KernTest::stopsAmidWork(
      200,
      [&](std::atomic<bool>& begun, const std::atomic<bool>& done) {
        begun.store(true);
        while (!done.load()) {
          Sig::TerminalRestore r(pty.slave, pty.slave, "<leave>");
          r.arm();
        }
        return Sig::currentHandler(SIGTSTP).kind() == Sig::Handler::Kind::Default ? 0 : 1;
      },
      [&](int) -> std::string {
        (void)pty.drain(0);
        return pty.lflag() == found ? "" : "not the modes found";
      });
  EXPECT_EQ(wrong, "");
}

// A terminal that takes no output now: full (its master reads nothing),
// paused (TCOOFF), or full with another thread's write waiting on it. An
// ending signal still ends the process and a stop still stops it, with the
// modes found; continued, the process goes on.
TEST(TerminalRestore, ASignalWaitsForNoOutput) {
  enum Jam { full, paused, writerWaiting };
  const char* const jams[] = {"full", "paused", "full, a write waiting"};
  for (const Jam jam : {full, paused, writerWaiting}) {
    for (const int signal : {SIGTERM, SIGTSTP}) {
      const std::string what = std::string(jams[jam]) + ", " + ::strsignal(signal);
      Pty pty;
      const tcflag_t found = pty.lflag();
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0) << what;
      if (pid == 0) {
        ::setpgid(0, 0);
        Sig::TerminalRestore r(pty.slave, pty.slave, std::string(512, 'L'), std::string(512, 'E'));
        pty.setRaw();
        r.arm();
        if (jam == paused) {
          ::tcflow(pty.slave, TCOOFF);
        } else {
          KernTest::fillOutput(pty.master);
        }
        if (jam == writerWaiting) {
          std::thread([&] {
            const std::string more(1 << 16, 'w');
            (void)!::write(pty.slave, more.data(), more.size());
          }).detach();
          ::usleep(20000);
        }
        ::raise(signal);
        std::_Exit(0);
      }
      const int status = nextStatus(pid, std::chrono::seconds(5));
      if (status == -1) {
        ADD_FAILURE() << what << ": neither ended nor stopped";
        continue;
      }
      EXPECT_EQ(pty.lflag(), found) << what;
      if (signal == SIGTERM) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << what;
        continue;
      }
      ASSERT_TRUE(WIFSTOPPED(status)) << what;
      ::kill(pid, SIGCONT);
      const int end = nextStatus(pid, std::chrono::seconds(5));
      EXPECT_TRUE(end != -1 && WIFEXITED(end) && WEXITSTATUS(end) == 0) << what << ": did not go on";
    }
  }
}

// A restorer on a handle opened as the controlling terminal's alias writes
// its leave string to that terminal, also once the process has another
// controlling terminal: reopening the alias would give the one of now.
TEST(TerminalRestore, TheLeaveStringGoesToTheTerminalTheAliasOpened) {
  Pty first, second;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A session whose controlling terminal is the first; /dev/tty opened there.
    if (::setsid() < 0 || ::ioctl(first.slave, TIOCSCTTY, 0) != 0) std::_Exit(10);
    const int alias = ::open("/dev/tty", O_RDWR | O_NOCTTY);
    if (alias < 0) std::_Exit(11);
    const pid_t inner = ::fork();
    if (inner == 0) {
      // A new session, whose controlling terminal is the second.
      if (::setsid() < 0 || ::ioctl(second.slave, TIOCSCTTY, 0) != 0) std::_Exit(12);
      Sig::TerminalRestore r(alias, alias, "LEAVE");
      r.arm();
      ::raise(SIGTERM);
      std::_Exit(13);
    }
    int status = 0;
    if (inner < 0 || ::waitpid(inner, &status, 0) != inner) std::_Exit(14);
    std::_Exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM ? 0 : WIFEXITED(status) ? WEXITSTATUS(status) : 15);
  }
  const int status = nextStatus(pid, std::chrono::seconds(10));
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << status;
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(first.drain(), "LEAVE");
  EXPECT_EQ(second.drain(), "");
}

// The first restorer armed in a process starts the signal machinery's
// dispatcher: the actions it runs (SIGCONT's, here) have the program's
// mask, none of the restorers' signals blocked. In a process of its own, so
// that no dispatcher is there before.
TEST(TerminalRestore, TheFirstRestorersActionsHaveTheProgramsMask) {
  constexpr const char* fresh = "TERMINAL_RESTORE_FRESH";
  if (std::getenv(fresh) == nullptr) {
    EXPECT_EQ(KernTest::runTestAfresh("TerminalRestore.TheFirstRestorersActionsHaveTheProgramsMask", fresh,
                                      std::chrono::seconds(20)),
              "");
    return;
  }
  Pty pty;
  std::atomic<int> blocked{-1};
  Sig::TerminalRestore r(pty.slave, -1, {}, {}, [&] {
    sigset_t mask;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    blocked.store(sigismember(&mask, SIGTERM) + sigismember(&mask, SIGTSTP));
  });
  r.arm();
  ::raise(SIGCONT);
  for (int wait = 0; wait < 5000 && blocked.load() < 0; ++wait) ::usleep(1000);
  EXPECT_EQ(blocked.load(), 0);
}

// Guarding while the owner sets its modes, and released as it puts them
// back: a stop leaves the terminal cooked while stopped and goes on with the
// modes in force as it began (not arm()'s); a SIGCONT alone sets nothing.
TEST(TerminalRestore, GuardedOrReleasedAStopGoesOnWithTheModesOfItsStart) {
  struct Case {
    const char* what;
    bool arm, release;
    tcflag_t offAtStop;  // what the owner has turned off as the stop comes
  };
  const Case cases[] = {{"guarded, modes being set", false, false, ECHO},
                        {"released, modes being put back", true, true, ICANON},
                        {"released, modes put back", true, true, 0}};
  for (const Case& c : cases) {
    Pty pty;
    const tcflag_t before = pty.lflag();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << c.what;
    if (pid == 0) {
      ::setpgid(0, 0);
      Sig::TerminalRestore r(pty.slave, pty.slave, "<leave>", "<enter>");
      r.guard();
      if (c.arm) {
        pty.setRaw(ECHO | ICANON);
        r.arm();
      }
      if (c.release) r.release();
      termios t{};
      ::tcgetattr(pty.slave, &t);
      t.c_lflag = (before & ~c.offAtStop);
      ::tcsetattr(pty.slave, TCSANOW, &t);
      ::raise(SIGCONT);
      const bool untouched = pty.lflag() == t.c_lflag;
      ::raise(SIGTSTP);
      std::_Exit(untouched && pty.lflag() == t.c_lflag ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid) << c.what;
    ASSERT_TRUE(WIFSTOPPED(status)) << c.what;
    EXPECT_EQ(pty.lflag(), before) << c.what;
    EXPECT_NE(pty.drain().find("<leave>"), std::string::npos) << c.what;
    ::kill(pid, SIGCONT);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid) << c.what;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
  }
}

// Objects armed inside one another, as a terminal query inside a line
// editor: each found the modes the one before it set. The modes of each
// level, and the local flags each level turns off on top of the one before.
constexpr tcflag_t levelOff[] = {ECHO | ICANON, ISIG, IEXTEN};

// Builds `depth` levels on the pty, each setting its modes and arming. With
// `reuse`, an object armed first and gone before the levels start leaves the
// first slot free for the second level, so slot order is not arming order.
struct Nested {
  std::unique_ptr<Sig::TerminalRestore> levels[3];
  Nested(const Pty& pty, std::size_t depth, bool reuse) {
    std::unique_ptr<Sig::TerminalRestore> early;
    for (std::size_t i = 0; i < depth; ++i) {
      if (reuse && i == 0) {
        early = std::make_unique<Sig::TerminalRestore>(pty.slave);
        early->arm();
      }
      levels[i] = std::make_unique<Sig::TerminalRestore>(pty.slave, pty.slave, "<leave>", "<enter>");
      pty.setRaw(levelOff[i]);
      levels[i]->arm();
      if (reuse && i == 0) early.reset();
    }
  }
};

struct NestCase {
  std::size_t depth;
  bool reuse;
};
constexpr NestCase nestCases[] = {{2, false}, {3, false}, {2, true}, {3, true}};

// Whatever the nesting, an ending signal leaves the terminal as the
// outermost object found it: the restores run in the reverse order of arming.
TEST(TerminalRestoreDeathTest, NestedRestoresEndWithTheOutermostModes) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const NestCase c : nestCases) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      Pty pty;
      const tcflag_t before = pty.lflag();
      const auto child = [&] {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        Nested n(pty, c.depth, c.reuse);
        ::raise(signal);
        std::_Exit(0);
      };
      EXPECT_EXIT(child(), testing::KilledBySignal(signal), "")
          << ::strsignal(signal) << ", depth " << c.depth << (c.reuse ? ", slot reused" : "");
      EXPECT_EQ(pty.lflag(), before) << ::strsignal(signal) << ", depth " << c.depth
                                     << (c.reuse ? ", slot reused" : "");
    }
  }
}

// Stopped, the terminal has the outermost modes found; continued, it has the
// innermost level's modes again (the levels set again in arming order).
TEST(TerminalRestore, NestedRestoresAroundAStop) {
  for (const NestCase c : nestCases) {
    Pty pty;
    const tcflag_t before = pty.lflag();
    tcflag_t innermost = before;
    for (std::size_t i = 0; i < c.depth; ++i) innermost &= ~levelOff[i];
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::setpgid(0, 0);
      Nested n(pty, c.depth, c.reuse);
      ::raise(SIGTSTP);
      std::_Exit(pty.lflag() == innermost ? 0 : 1);
    }
    const std::string what = "depth " + std::to_string(c.depth) + (c.reuse ? ", slot reused" : "");
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid) << what;
    ASSERT_TRUE(WIFSTOPPED(status)) << what;
    EXPECT_EQ(pty.lflag(), before) << what;
    ::kill(pid, SIGCONT);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid) << what;
    ASSERT_TRUE(WIFEXITED(status)) << what;
    EXPECT_EQ(WEXITSTATUS(status), 0) << what;
  }
}

// Only default dispositions are taken, only while armed; a program's own
// (here: ignoring SIGHUP) stays, and an ignored signal changes nothing.
TEST(TerminalRestore, OnlyDefaultDispositionsAreTakenAndOnlyWhileArmed) {
  Pty pty;
  const Sig::Handler hupBefore = Sig::installHandler(SIGHUP, Sig::Handler::ignore());
  ASSERT_EQ(Sig::currentHandler(SIGINT).kind(), Sig::Handler::Kind::Default);
  {
    Sig::TerminalRestore r(pty.slave);
    EXPECT_EQ(Sig::currentHandler(SIGINT).kind(), Sig::Handler::Kind::Default);
    pty.setRaw();
    r.arm();
    r.arm();
    EXPECT_EQ(Sig::currentHandler(SIGINT).kind(), Sig::Handler::Kind::Catch);
    EXPECT_EQ(Sig::currentHandler(SIGHUP).kind(), Sig::Handler::Kind::Ignore);
    ::raise(SIGHUP);
    EXPECT_EQ(pty.lflag() & cooked, tcflag_t(0));
    {
      // A second one at once, disarmed first, leaves the first guarding.
      Sig::TerminalRestore inner(pty.slave);
      inner.arm();
    }
    EXPECT_EQ(Sig::currentHandler(SIGINT).kind(), Sig::Handler::Kind::Catch);
  }
  EXPECT_EQ(Sig::currentHandler(SIGINT).kind(), Sig::Handler::Kind::Default);
  EXPECT_EQ(Sig::currentHandler(SIGTERM).kind(), Sig::Handler::Kind::Default);
  EXPECT_EQ(Sig::currentHandler(SIGHUP).kind(), Sig::Handler::Kind::Ignore);
  (void)Sig::installHandler(SIGHUP, hupBefore);
  // No terminal: nothing to put back, nothing taken.
  Sig::TerminalRestore none(-1);
  none.arm();
  EXPECT_EQ(Sig::currentHandler(SIGINT).kind(), Sig::Handler::Kind::Default);
}

}  // namespace
