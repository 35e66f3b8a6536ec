// A session on a pseudo-terminal whose thread is thrown an exception as it
// ends: the terminal is put back, queued prints are written, the handles
// closed and the history written first, and the exception is raised after
// all of it, in the thread's own handler. A session whose terminal hangs up
// as it ends: the history is written and the terminal's error raised. The
// keypad's leave string drops no exception thrown while it waits.
#include <System/Console/Promptly.hpp>
#include <System/Console/Promptly/Backend/DumbTerm.hpp>
#include <System/Console/Promptly/Backend/Terminfo.hpp>
#include <System/Console/Promptly/InputT.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include <Kern/Conc.hpp>

#include "ConcTest.hpp"
#include "support/Pty.hpp"
#include "support/TempDir.hpp"

namespace {

namespace PK = System::Console::Promptly;
namespace Conc = Kern::Conc;

struct Stop {};

// A session on the dumb terminal of a pty, with a history file: "one" is
// typed for its first read; atClose runs first when it closes its terminal.
struct PtySession {
  promptkit_test::Pty pty;
  promptkit_test::TempDir dir;
  const Conc::ThreadId thread = Conc::myThreadId();
  bool closed = false;

  void run(std::function<void()> atClose, const std::function<void(PK::InputT::InputT&)>& action) {
    const PK::InputT::Behavior behavior{[this, atClose] {
      PK::Term::RunTerm rt = PK::Backend::DumbTerm::runDumbTerm(pty.handles(&closed), nullptr);
      if (atClose)
        rt.closeTerm = [atClose, close = rt.closeTerm] {
          atClose();
          close();
        };
      return rt;
    }};
    PK::InputT::Settings settings;
    settings.historyFile = Kern::fromUtf8(dir.file("history"));
    ASSERT_EQ(::write(pty.master, "one\r", 4), 4);
    PK::InputT::runInputTBehaviorWithPrefs(behavior, PK::Prefs::defaultPrefs(), settings, action);
  }
};

// Where the session is when the exception comes: its action returning or
// raising, or its terminal closing.
enum class Moment { ActionReturns, ActionRaises, TerminalCloses };

TEST(SessionEnd, AnExceptionThrownAsTheSessionEndsIsRaisedAfterItsCleanUp) {
  for (const Moment moment : {Moment::ActionReturns, Moment::ActionRaises, Moment::TerminalCloses}) {
    SCOPED_TRACE(static_cast<int>(moment));
    PtySession session;
    const unsigned modesBefore = session.pty.attrs().c_lflag;
    std::atomic<bool> armed{false};
    std::thread thrower([&] {
      EXPECT_TRUE(ConcTest::eventually([&] { return armed.load(); }));
      Conc::throwTo(session.thread, Stop{});
    });
    // Plain code: the exception stays pending here.
    const auto thrown = [&] {
      armed = true;
      EXPECT_TRUE(ConcTest::eventually([&] { return Conc::detail::pendingExceptions(session.thread) == 1; }));
    };
    std::string raised;
    try {
      session.run(moment == Moment::TerminalCloses ? std::function<void()>(thrown) : nullptr,
                  [&](PK::InputT::InputT& in) {
                    EXPECT_EQ(PK::getInputLine(in, U"> "), std::optional<Kern::String>(U"one"));
                    PK::getExternalPrint(in)(U"printed at the end");
                    if (moment != Moment::TerminalCloses) thrown();
                    if (moment == Moment::ActionRaises) throw std::runtime_error("the action's");
                  });
    } catch (const Stop&) {
      raised = "Stop";
    } catch (const std::runtime_error&) {
      raised = "the action's";
    }
    // The action's exception goes on; the one thrown waits for the next
    // delivery point.
    if (moment == Moment::ActionRaises) {
      EXPECT_EQ(raised, "the action's");
      EXPECT_THROW(Conc::checkInterrupts(), Stop);
    } else {
      EXPECT_EQ(raised, "Stop");
    }
    thrower.join();
    EXPECT_EQ(session.pty.attrs().c_lflag, modesBefore);
    EXPECT_TRUE(session.closed);
    EXPECT_EQ(session.dir.read("history"), "one\n");
    EXPECT_NE(session.pty.drain().find("printed at the end"), std::string::npos);
  }
}

// Where the session is when the pty's master closes after a line: before
// the next read, during it, or as the session closes its terminal (a print
// still queued for it).
enum class HangUp { BeforeARead, DuringARead, AtTheClose };

TEST(SessionEnd, AHangupAsTheSessionEndsRaisesTheTerminalsErrorWithTheHistoryWritten) {
  for (const HangUp when : {HangUp::BeforeARead, HangUp::DuringARead, HangUp::AtTheClose}) {
    SCOPED_TRACE(static_cast<int>(when));
    PtySession session;
    const auto hangUp = [&session] { ::close(std::exchange(session.pty.master, -1)); };
    std::thread closer;
    std::string ended = "normally";
    try {
      session.run(when == HangUp::AtTheClose ? std::function<void()>(hangUp) : nullptr, [&](PK::InputT::InputT& in) {
        EXPECT_EQ(PK::getInputLine(in, U"> "), std::optional<Kern::String>(U"one"));
        if (when == HangUp::AtTheClose) {
          PK::getExternalPrint(in)(U"for a terminal gone");
          return;
        }
        if (when == HangUp::BeforeARead) hangUp();
        if (when == HangUp::DuringARead)
          closer = std::thread([&] {
            EXPECT_TRUE(ConcTest::eventually([&] { return Conc::detail::isBlocked(session.thread); }));
            hangUp();
          });
        // A hung-up terminal reads as its end.
        EXPECT_EQ(PK::getInputLine(in, U"> "), std::nullopt);
        PK::outputStrLn(in, U"bye");
      });
    } catch (const Kern::IOError&) {
      ended = "by the terminal's error";
    }
    if (closer.joinable()) closer.join();
    EXPECT_EQ(ended, "by the terminal's error");
    EXPECT_TRUE(session.closed);
    EXPECT_EQ(session.dir.read("history"), "one\n");
  }
}

// The keypad's leave string after a failed read goes out masked, and an
// exception thrown while it waits for a full terminal (its output not
// blocking, so that the write waits in the thread layer) is raised, not
// dropped for the read's own.
TEST(SessionEnd, AnExceptionThrownWhileTheKeypadIsLeftIsRaised) {
  promptkit_test::Pty pty;
  const int out = pty.out.fd();
  ASSERT_EQ(::fcntl(out, F_SETFL, ::fcntl(out, F_GETFL) | O_NONBLOCK), 0);
  const auto keypad = PK::Backend::Terminfo::keypadScope(PK::Backend::TermCaps::setupTerm("xterm"), pty.handles());
  // Full once the master's side has taken in all it takes: its line
  // discipline goes on making room for a while after a write is refused.
  const auto fill = [out] {
    const std::string block(4096, 'x');
    for (int quiet = 0; quiet < 3;) {
      bool wrote = false;
      while (::write(out, block.data(), block.size()) > 0 || ::write(out, "x", 1) > 0) wrote = true;
      quiet = wrote ? 0 : quiet + 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  const Conc::ThreadId self = Conc::myThreadId();
  std::atomic<bool> thrown{false};
  std::thread thrower([&] {
    EXPECT_TRUE(ConcTest::eventually([&] { return Conc::detail::isBlocked(self); }));
    Conc::throwTo(self, Stop{});
    thrown = true;
  });
  EXPECT_THROW(keypad([&] {
                 fill();
                 throw std::runtime_error("the read's");
               }),
               Stop);
  // Should the exception not have come where it was meant to, it is taken
  // here, so that the thrower ends.
  while (!thrown) try {
      Conc::threadDelay(1000);
    } catch (const Stop&) {
      ADD_FAILURE() << "raised after the keypad scope";
    }
  thrower.join();
  (void)pty.drain();
}

}  // namespace
