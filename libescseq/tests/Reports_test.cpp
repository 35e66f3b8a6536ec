// A terminal query's modes around a signal that stops or continues the
// process, on a real pseudo-terminal as standard input, each in a child.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <System/Console/ANSI.hpp>
#include <System/Signals/TerminalRestore.hpp>

#include "ForkChild.hpp"
#include "PtyStop.hpp"

namespace {

namespace A = System::Console::ANSI;
using System::IO::Handle;

// A pseudo-terminal, its slave to become a child's standard input.
struct Pty {
  int master = -1, slave = -1;
  Pty() { EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0); }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  ~Pty() {
    ::close(slave);
    ::close(master);
  }
  [[nodiscard]] termios attrs() const {
    termios t{};
    (void)::tcgetattr(slave, &t);
    return t;
  }
  [[nodiscard]] tcflag_t lflag() const { return attrs().c_lflag; }
  void becomeStdin() const { ::dup2(slave, 0); }
};

bool sameModes(const termios& a, const termios& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A signal as the query puts its modes back: echo is back, and putting back
// the buffering waits for a thread whose write to the full terminal holds
// standard input's output side (the query sends to /dev/null and gets no
// reply, so the write is well under way by then). The signal sets none of
// the query's modes again, and the terminal ends as it was found.
int signalDuringThePutBack(const Pty& pty, int signal) {
  pty.becomeStdin();
  const termios before = pty.attrs();
  KernTest::fillOutput(pty.master);
  const Handle& in = System::IO::stdinHandle();
  std::atomic<bool> raised{false}, ended{false}, kept{false};
  std::thread writer([&] {
    while ((pty.lflag() & ECHO) != 0) {
    }
    System::IO::hPutStr(in, std::string(1 << 16, 'w'));
  });
  std::thread watcher([&] {
    while ((pty.lflag() & ECHO) != 0) {
    }
    while ((pty.lflag() & ECHO) == 0) {
    }
    ::raise(signal);
    kept.store((pty.lflag() & ECHO) != 0);
    raised.store(true);
  });
  std::thread reader([&] {
    for (int wait = 0; wait < 2000 && !raised.load(); ++wait) ::usleep(1000);
    char buf[4096];
    while (!ended.load())
      if (System::IO::awaitFdFor(pty.master, POLLIN, 10)) (void)!::read(pty.master, buf, sizeof buf);
  });
  const Handle nowhere = Handle::fromFd(::open("/dev/null", O_WRONLY), "nowhere");
  const bool answered = A::hGetCursorPosition(nowhere).has_value();
  ended.store(true);
  writer.join();
  watcher.join();
  reader.join();
  return !answered && kept.load() && sameModes(pty.attrs(), before) ? 0 : 1;
}

TEST(Reports, ASigcontAsTheQueryPutsItsModesBackSetsNoneOfThem) {
  const Pty pty;
  EXPECT_EQ(KernTest::runInChild([&] { return signalDuringThePutBack(pty, SIGCONT); }, std::chrono::seconds(20)), "");
}

TEST(Reports, AStopAsTheQueryPutsItsModesBackGoesOnWithTheModesOfItsStart) {
  const Pty pty;
  const termios before = pty.attrs();
  KernTest::stopAndContinue(
      "stopped", [&] { return signalDuringThePutBack(pty, SIGTSTP); },
      [&] { EXPECT_TRUE(sameModes(pty.attrs(), before)); });
}

// A stop before the query is armed: a restorer of another terminal, armed
// already, holds the restorers' lock in its continuing work, which waits
// here, so that the query's own restorer waits for it. Once the first of
// the query's modes is set, or after a while, a thread raises SIGTSTP, with
// no mode change under way. The terminal is cooked while stopped, and once
// the lock is let go the query goes on and reads the reply a thread sends,
// leaving the terminal as it was found.
TEST(Reports, AStopBeforeTheQueryIsArmedIsCookedWhileStopped) {
  for (int round = 0; round < 3; ++round) {
    const Pty pty, other;
    const termios before = pty.attrs();
    const std::string what = "round " + std::to_string(round);
    KernTest::stopAndContinue(
        what,
        [&] {
          pty.becomeStdin();
          std::atomic<bool> held{false}, letGo{false};
          System::Signals::TerminalRestore busy(other.slave, -1, {}, {}, [&] {
            held.store(true);
            while (!letGo.load()) std::this_thread::yield();
          });
          busy.arm();
          ::raise(SIGCONT);
          while (!held.load()) std::this_thread::yield();
          std::thread([&] {
            const auto raw = [&] { return (pty.lflag() & ICANON) == 0; };
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            while (!raw() && std::chrono::steady_clock::now() < until) {
            }
            ::raise(SIGTSTP);
            letGo.store(true);
          }).detach();
          std::thread([&] {
            std::string seen;
            char buf[256];
            while (seen.find("\x1b[6n") == std::string::npos) {
              const auto n = ::read(pty.master, buf, sizeof buf);
              if (n <= 0) return;
              seen.append(buf, static_cast<std::size_t>(n));
            }
            while (!letGo.load()) std::this_thread::yield();
            (void)!::write(pty.master, "\x1b[3;4R", 6);
          }).detach();
          const Handle out = Handle::fromFd(::dup(pty.slave), "pty-out");
          // The reply may miss its deadline where the stop came late.
          const auto p = A::hGetCursorPosition(out);
          return (!p || *p == std::pair<std::int64_t, std::int64_t>{2, 3}) && sameModes(pty.attrs(), before) ? 0 : 1;
        },
        [&] { EXPECT_TRUE(sameModes(pty.attrs(), before)) << what; });
    EXPECT_TRUE(sameModes(pty.attrs(), before)) << what;
  }
}

}  // namespace
