// A terminal query's modes around a signal that stops or continues the
// process, on a real pseudo-terminal as standard input, each in a child.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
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

// The terminal taken from the query's process group part way, so that
// setting the buffering throws: a tcsetattr from the background raises
// SIGTTOU and fails with EINTR. The query's SIGTTOU handler takes the
// terminal back at its `takeBackAt`-th call, so that what comes after
// succeeds. Whichever step threw, the query ends with the buffering and
// the modes it found.
struct TakenCase {
  const char* what;
  bool foregroundFirst;  // the query begins in the foreground (else background)
  int takeBackAt;
};

int ttouCalls = 0;
int ttouTakeBackAt = 0;
void onTtou(int) {
  if (++ttouCalls == ttouTakeBackAt) ::tcsetpgrp(0, ::getpgrp());
}

// In a session of its own with the pty as its terminal; the query runs in a
// process group of its own, which this one's process is the parent of.
int queryWithTheTerminalTaken(const Pty& pty, const TakenCase& c) {
  ::setsid();
  if (::ioctl(pty.slave, TIOCSCTTY, 0) != 0) return 3;
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, nullptr);
  const pid_t query = ::fork();
  if (query < 0) return 4;
  if (query == 0) {
    ::setpgid(0, 0);
    pty.becomeStdin();
    ttouTakeBackAt = c.takeBackAt;
    struct sigaction sa {};
    sa.sa_handler = onTtou;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTTOU, &sa, nullptr);
    if (c.foregroundFirst)
      while (::tcgetpgrp(0) != ::getpgrp()) ::usleep(1000);
    ::sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
    const termios before = pty.attrs();
    const Handle& in = System::IO::stdinHandle();
    const System::IO::BufferMode buffering = System::IO::hGetBuffering(in);
    bool threw = false;
    try {
      const Handle out = Handle::fromFd(::dup(pty.slave), "pty-out");
      (void)A::hGetCursorPosition(out);
    } catch (const std::exception&) {
      threw = true;
    }
    const bool same = System::IO::hGetBuffering(in) == buffering && sameModes(pty.attrs(), before);
    std::_Exit(threw && same ? 0 : 1);
  }
  ::setpgid(query, query);
  if (c.foregroundFirst) {
    ::tcsetpgrp(pty.slave, query);
    // Taken back once the query is asked, its modes set.
    std::string seen;
    char buf[256];
    while (seen.find("\x1b[6n") == std::string::npos) {
      const auto n = ::read(pty.master, buf, sizeof buf);
      if (n <= 0) break;
      seen.append(buf, static_cast<std::size_t>(n));
    }
    ::tcsetpgrp(pty.slave, ::getpgrp());
  }
  int status = 0;
  if (::waitpid(query, &status, 0) != query) return 5;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 6;
}

TEST(Reports, SettingTheBufferingThrowsAndTheQueryPutsBackWhatItFound) {
  const TakenCase cases[] = {{"as the query sets its modes", false, 1},
                             {"as the query puts its modes back", true, 2}};
  for (const TakenCase& c : cases) {
    const Pty pty;
    EXPECT_EQ(KernTest::runInChild([&] { return queryWithTheTerminalTaken(pty, c); }, std::chrono::seconds(20)), "")
        << c.what;
  }
}

}  // namespace
