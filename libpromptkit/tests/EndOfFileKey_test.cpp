// A terminal read of nothing while the terminal is still there is the
// end-of-file key, taken by a line discipline in canonical modes (as when a
// stop's handler has put the found modes back under a key not yet taken):
// the key reader gives that key. A terminal that was readable at once after
// such a read and reads nothing again, with no byte between, would do so
// over and over: the end. A terminal hung up still ends the reading, at
// once.
#include <System/Console/Promptly/Backend/Posix.hpp>
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/STM.hpp>

#include "support/Keys.hpp"
#include "support/Pty.hpp"
#include "support/Watchdog.hpp"

namespace {

namespace P = System::Console::Promptly::Backend::Posix;
namespace T = System::Console::Promptly::Term;
using promptkit_test::KeySeq;
using promptkit_test::Pty;
using promptkit_test::Tx;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

void inScope(const Pty& pty, const std::function<void(const T::EventWait&)>& body) {
  const T::EventChan chan = Kern::STM::atomically([](Kern::STM::Tx& tx) {
    return Control::Concurrent::STM::newTChan<T::Event>(tx);
  });
  P::withPosixGetEvent(chan, pty.handles(), {}, {}, body, P::KeypadStrings{});
}

// The keys of a key event, or nullopt for an end-of-file error.
std::optional<KeySeq> keysOf(const T::Event& e) {
  if (e.kind() == T::Event::Kind::KeyInput) return e.keys();
  EXPECT_EQ(e.kind(), T::Event::Kind::ErrorEvent);
  if (e.kind() != T::Event::Kind::ErrorEvent) return KeySeq{};
  try {
    std::rethrow_exception(e.error());
  } catch (const Kern::IOError& x) {
    EXPECT_EQ(x.kind(), Kern::IOError::Kind::EOF_) << x.what();
  } catch (...) {
    ADD_FAILURE() << "not an IOError";
  }
  return std::nullopt;
}

// Types `keys` with the terminal in the modes found, and sets the reading
// modes again once the reader has taken all the line discipline made of
// them (a terminal that has nothing to read shows no input).
void typeCooked(const Pty& pty, const termios& found, const std::string& keys) {
  const termios reading = pty.attrs();
  ASSERT_EQ(::tcsetattr(pty.in.fd(), TCSANOW, &found), 0);
  ASSERT_EQ(::write(pty.master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  pollfd p{pty.in.fd(), POLLIN, 0};
  const auto deadline = Clock::now() + 5s;
  while (::poll(&p, 1, 0) == 1 && Clock::now() < deadline) ::usleep(1000);
  EXPECT_LT(Clock::now(), deadline) << "the reader left keys";
  ASSERT_EQ(::tcsetattr(pty.in.fd(), TCSANOW, &reading), 0);
}

TEST(EndOfFileKey, AReadOfNothingFromATerminalStillThereIsTheKey) {
  struct Case {
    const char* name;
    char eof;
    std::string typed;
    std::vector<std::optional<KeySeq>> events;  // nullopt: the end of file
  };
  const Case cases[] = {
      {"the key alone", '\x04', "\x04", {Tx("\x04")}},
      {"another character as the key", '\x01', "\x01", {Tx("\x01")}},
      // The first key pushes the line "a" without itself; the second is a
      // read of nothing in the rest of the block.
      {"a line the key pushes, then the key", '\x04', "a\x04\x04", {Tx("a\x04")}},
      // Readable at once after the first, and nothing again.
      {"the key twice at once", '\x04', "\x04\x04", {Tx("\x04"), std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    termios found = pty.attrs();
    found.c_cc[VEOF] = static_cast<cc_t>(c.eof);
    ASSERT_EQ(::tcsetattr(pty.in.fd(), TCSANOW, &found), 0);
    const promptkit_test::Watchdog limit(10s);
    inScope(pty, [&](const T::EventWait& next) {
      std::thread typist([&] { typeCooked(pty, found, c.typed); });
      std::vector<std::optional<KeySeq>> got;
      for (std::size_t i = 0; i < c.events.size(); ++i) got.push_back(keysOf(next()));
      typist.join();
      EXPECT_EQ(got, c.events);
      if (c.events.back()) {
        // The reader goes on reading what is typed in its own modes.
        ASSERT_EQ(::write(pty.master, "z", 1), 1);
        EXPECT_EQ(keysOf(next()), std::optional<KeySeq>(Tx("z")));
      }
    });
    EXPECT_EQ(pty.attrs().c_lflag, found.c_lflag);
  }
}

// A terminal hung up reads nothing for good: the reading ends at once with
// the end of file, whether it was hung up or its master closed.
TEST(EndOfFileKey, AHungUpTerminalIsTheEndAtOnce) {
  // As a program whose terminal drops may.
  struct IgnoringHangUps {
    sighandler_t before = ::signal(SIGHUP, SIG_IGN);
    ~IgnoringHangUps() { ::signal(SIGHUP, before); }
  } const ignoring;
  for (const bool vhangup : {true, false}) {
    SCOPED_TRACE(vhangup ? "TIOCVHANGUP" : "the master closed");
    Pty pty;
    bool noRight = false;
    const promptkit_test::Watchdog limit(10s);
    try {
      inScope(pty, [&](const T::EventWait& next) {
        if (vhangup) {
          if (::ioctl(pty.in.fd(), TIOCVHANGUP) != 0) {
            noRight = errno == EPERM;
            ASSERT_TRUE(noRight) << std::strerror(errno);
            return;
          }
        } else {
          ::close(std::exchange(pty.master, -1));
        }
        const auto t0 = Clock::now();
        EXPECT_EQ(keysOf(next()), std::nullopt);
        EXPECT_LT(Clock::now() - t0, 250ms);
      });
    } catch (const Kern::IOError&) {
      // The modes cannot be put back on a terminal hung up.
    }
    if (noRight) GTEST_SKIP() << "no right to hang up";
  }
}

}  // namespace
