#include <System/Console/Promptly/Backend/Posix.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <Kern/Conc.hpp>
#include <Kern/STM.hpp>
#include <cstring>
#include <thread>

#include "ForkChild.hpp"
#include "support/Pty.hpp"

namespace {

namespace P = System::Console::Promptly::Backend::Posix;
namespace T = System::Console::Promptly::Term;
namespace IO = System::IO;
using namespace System::Console::Promptly::Key;

using promptkit_test::Pty;

T::Term noDrawing(const P::Handles&) { return {}; }

TEST(PosixSession, FileFormReadsLinesAndClosesNothing) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "one\ntwo", 7), 7);
  ::close(fds[1]);
  const IO::Handle in = IO::Handle::fromFd(fds[0], "pipe");
  T::RunTerm rt = P::fileRunTerm(in);
  auto& ops = std::get<T::FileOps>(rt.termOps);
  EXPECT_EQ(ops.getLocaleLine(), std::optional<Kern::String>(U"one"));
  EXPECT_EQ(ops.getLocaleLine(), std::optional<Kern::String>(U"two"));
  EXPECT_EQ(ops.getLocaleLine(), std::nullopt);
  EXPECT_EQ(ops.getLocaleChar(), std::nullopt);
  rt.closeTerm();
  EXPECT_TRUE(in.isOpen());
}

TEST(PosixSession, EventScopeSetsModesAndRestoresThemOnAnException) {
  Pty pty;
  const termios before = pty.attrs();
  const auto winchBefore = System::Signals::installHandler(SIGWINCH, System::Signals::Handler::ignore());
  bool closed = false;
  T::RunTerm rt = P::posixRunTerm(pty.handles(&closed), {}, {}, [](const std::function<void()>& f) { f(); },
                                  noDrawing, nullptr);
  auto& ops = std::get<T::TermOps>(rt.termOps);
  EXPECT_THROW(ops.withGetEvent([&](const T::EventWait&) {
                 const termios inside = pty.attrs();
                 EXPECT_EQ(inside.c_lflag & (ICANON | ECHO), 0u);
                 EXPECT_NE(inside.c_lflag & ISIG, 0u);
                 throw std::runtime_error("out");
               }),
               std::runtime_error);
  const termios after = pty.attrs();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(System::Signals::installHandler(SIGWINCH, winchBefore).kind(), System::Signals::Handler::Kind::Ignore);

  // Keys, a resize during the read, and prints queued outside reads.
  ops.withGetEvent([&](const T::EventWait& next) {
    ASSERT_EQ(::write(pty.master, "a\x1b[A", 4), 4);
    const T::Event e = next();
    ASSERT_EQ(e.kind(), T::Event::Kind::KeyInput);
    EXPECT_EQ(e.keys(), (std::vector<Key>{simpleChar(U'a'), simpleKey(UpKey)}));
    ::raise(SIGWINCH);
    EXPECT_EQ(next().kind(), T::Event::Kind::WindowResize);
  });
  ops.externalPrint(U"later");
  rt.closeTerm();
  EXPECT_TRUE(closed);
  EXPECT_NE(pty.drain().find("later\r\n"), std::string::npos);
}

TEST(PosixSession, CtrlCInsideWrapInterruptStopsTheWait) {
  Pty pty;
  T::RunTerm rt = P::posixRunTerm(pty.handles(), {}, {}, [](const std::function<void()>& f) { f(); }, noDrawing,
                                  nullptr);
  auto& ops = std::get<T::TermOps>(rt.termOps);
  std::thread([] {
    ::usleep(100000);
    ::kill(::getpid(), SIGINT);
  }).detach();
  EXPECT_THROW(rt.wrapInterrupt([&] { ops.withGetEvent([](const T::EventWait& next) { (void)next(); }); }),
               T::Interrupt);
  // The stopped reader took nothing: the next key arrives in the next read.
  ASSERT_EQ(::write(pty.master, "z", 1), 1);
  ops.withGetEvent([](const T::EventWait& next) {
    EXPECT_EQ(next().keys(), std::vector<Key>{simpleChar(U'z')});
  });
}

// A Ctrl-C whose Interrupt is on its way to the thread as the scope ends:
// it is raised inside the scope where the scope's end can deliver it, and
// withdrawn where it cannot (the caller masked uninterruptibly); either way
// nothing is left to raise after the scope, where no handleInterrupt would
// catch it.
TEST(PosixSession, ACtrlCAtTheScopesEndStaysInsideTheScope) {
  const Kern::Conc::ThreadId self = Kern::Conc::myThreadId();
  const auto ctrlCAtTheEnd = [&] {
    P::withInterruptSignal([&] {
      ::kill(::getpid(), SIGINT);
      // No delivery point here: the throw waits, queued.
      while (Kern::Conc::detail::pendingExceptions(self) == 0) std::this_thread::yield();
    });
  };
  for (int round = 0; round < 10; ++round) {
    EXPECT_THROW(ctrlCAtTheEnd(), T::Interrupt);
    EXPECT_EQ(Kern::Conc::detail::pendingExceptions(self), 0U) << "round " << round;
    Kern::Conc::uninterruptibleMask_([&] {
      EXPECT_NO_THROW(ctrlCAtTheEnd());
      EXPECT_EQ(Kern::Conc::detail::pendingExceptions(self), 0U) << "round " << round;
    });
    EXPECT_NO_THROW(Kern::Conc::checkInterrupts()) << "round " << round;
  }
}

// A Ctrl-C caught in one scope whose action cannot start until a later
// scope is open (no thread to be had meanwhile: the dispatcher tries again
// and then runs the handler in force) interrupts neither scope.
TEST(PosixSession, ACtrlCCaughtInOneScopeNeverInterruptsALaterOne) {
  const std::string how = KernTest::runInChild(
      [] {
        // Unprivileged, so that the limit of processes binds.
        if (::geteuid() == 0 && ::setuid(65534) != 0) return 2;
        rlimit threads{};
        ::getrlimit(RLIMIT_NPROC, &threads);
        const rlimit none{1, threads.rlim_max};
        P::withInterruptSignal([] {});  // the dispatcher, started now
        ::setrlimit(RLIMIT_NPROC, &none);
        // Long enough for the dispatcher to find no thread; it says so.
        ::dup2(::open("/dev/null", O_WRONLY), 2);
        P::withInterruptSignal([] {
          ::raise(SIGINT);
          ::usleep(50000);
        });
        try {
          P::withInterruptSignal([&] {
            ::setrlimit(RLIMIT_NPROC, &threads);
            Kern::Conc::threadDelay(300000);
          });
        } catch (const T::Interrupt&) {
          return 1;
        }
        return 0;
      },
      std::chrono::seconds(10));
  EXPECT_EQ(how, "");
}

}  // namespace

namespace {

namespace Sig = System::Signals;

// Runs the action inside one read's scope on the pty, keypad strings given.
void inScope(const Pty& pty, const std::function<void(const T::EventWait&)>& body) {
  const T::EventChan chan = Kern::STM::atomically([](Kern::STM::Tx& tx) {
    return Control::Concurrent::STM::newTChan<T::Event>(tx);
  });
  P::withPosixGetEvent(chan, pty.handles(), {}, {}, body, P::KeypadStrings{"<enter>", "<leave>"});
}

TEST(PosixSession, OnlyDefaultDispositionsAreTakenAndOnlyForTheRead) {
  Pty pty;
  struct sigaction own {};
  own.sa_handler = [](int) {};
  sigemptyset(&own.sa_mask);
  struct sigaction hupBefore {};
  ASSERT_EQ(::sigaction(SIGHUP, &own, &hupBefore), 0);
  const Sig::Handler termBefore = Sig::installHandler(SIGTERM, Sig::Handler::ignore());
  const Sig::Handler quitBefore = Sig::installHandler(SIGQUIT, Sig::Handler::defaultAction());
  inScope(pty, [](const T::EventWait&) {
    EXPECT_EQ(Sig::currentHandler(SIGTERM).kind(), Sig::Handler::Kind::Ignore);
    EXPECT_EQ(Sig::currentHandler(SIGHUP).kind(), Sig::Handler::Kind::Foreign);
    EXPECT_EQ(Sig::currentHandler(SIGQUIT).kind(), Sig::Handler::Kind::Catch);
  });
  EXPECT_EQ(Sig::currentHandler(SIGQUIT).kind(), Sig::Handler::Kind::Default);
  EXPECT_EQ(Sig::currentHandler(SIGTERM).kind(), Sig::Handler::Kind::Ignore);
  struct sigaction hupAfter {};
  ASSERT_EQ(::sigaction(SIGHUP, &hupBefore, &hupAfter), 0);
  EXPECT_EQ(hupAfter.sa_handler, own.sa_handler);
  (void)Sig::installHandler(SIGTERM, termBefore);
  (void)Sig::installHandler(SIGQUIT, quitBefore);
}

// The interrupt scope overlapping a hold of SIGINT (a child given Ctrl-C by
// another thread) in either order: the hold keeps SIGINT ignored while it
// lasts, the scope's handler is in force only between the hold's end and the
// scope's, and once both are over SIGINT is as before.
TEST(PosixSession, TheInterruptScopeOverlappingAHoldLeavesSigintAsFound) {
  const auto raw = [] {
    struct sigaction sa {};
    ::sigaction(SIGINT, nullptr, &sa);
    return sa.sa_handler;
  };
  ASSERT_EQ(raw(), SIG_DFL);
  // The hold first, ended inside the scope.
  Sig::beginHold(SIGINT);
  P::withInterruptSignal([&] {
    EXPECT_EQ(raw(), SIG_IGN);
    std::thread([] { Sig::endHold(SIGINT); }).join();
    EXPECT_NE(raw(), SIG_IGN);
    EXPECT_NE(raw(), SIG_DFL);
  });
  EXPECT_EQ(raw(), SIG_DFL);
  // The scope first, the hold ended after it.
  P::withInterruptSignal([] { std::thread([] { Sig::beginHold(SIGINT); }).join(); });
  EXPECT_EQ(raw(), SIG_IGN);
  EXPECT_EQ(Sig::currentHandler(SIGINT).kind(), Sig::Handler::Kind::Default);
  Sig::endHold(SIGINT);
  EXPECT_EQ(raw(), SIG_DFL);
}

TEST(PosixSession, ContinuingSetsTheReadingModesAgainAndAsksForARedraw) {
  Pty pty;
  const termios before = pty.attrs();
  inScope(pty, [&](const T::EventWait& next) {
    const termios reading = pty.attrs();
    ASSERT_EQ(::tcsetattr(pty.in.fd(), TCSANOW, &before), 0);  // as a shell would leave it
    (void)pty.drain();
    ::raise(SIGCONT);
    EXPECT_EQ(next().kind(), T::Event::Kind::Redraw);
    EXPECT_EQ(pty.attrs().c_lflag, reading.c_lflag);
    EXPECT_EQ(pty.drain(), "<enter>");
  });
  EXPECT_EQ(pty.attrs().c_lflag, before.c_lflag);
}

// Each signal that ends a process, in a child that raises it during a read:
// it ends by that signal, after the modes are back and the keypad left.
TEST(PosixSessionDeathTest, EndingSignalsPutTheTerminalBackFirst) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
    Pty pty;
    const termios before = pty.attrs();
    const auto child = [&] {
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      inScope(pty, [&](const T::EventWait&) { ::raise(signal); });
      std::_Exit(0);
    };
    EXPECT_EXIT(child(), testing::KilledBySignal(signal), "") << ::strsignal(signal);
    const termios after = pty.attrs();
    EXPECT_EQ(after.c_lflag, before.c_lflag) << ::strsignal(signal);
    EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc), 0);
    EXPECT_NE(pty.drain().find("<leave>"), std::string::npos) << ::strsignal(signal);
  }
}

}  // namespace
