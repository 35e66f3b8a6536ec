#include <System/Console/Promptly/Backend/Posix.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <Kern/Conc.hpp>
#include <Kern/STM.hpp>
#include <Kern/Show.hpp>
#include <System/Signals/TerminalRestore.hpp>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ForkChild.hpp"
#include "PtyStop.hpp"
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

// A SIGCONT as a read puts its modes back: the echo is back, and the
// output left in the handle waits to be flushed into a terminal whose
// buffer is full until a thread reads it. The read's modes are not set
// again, and the terminal ends as it was found.
TEST(PosixSession, ASigcontAsTheReadPutsItsModesBackSetsNoneOfThem) {
  Pty pty;
  const termios before = pty.attrs();
  KernTest::fillOutput(pty.master);
  std::atomic<bool> reading{false}, raised{false}, ended{false};
  std::thread watcher([&] {
    while (!reading.load()) std::this_thread::yield();
    while ((pty.attrs().c_lflag & ECHO) == 0) {
    }
    ::raise(SIGCONT);
    raised.store(true);
  });
  // Apart from the watcher, whose handler may write to the terminal too.
  std::thread reader([&] {
    while (!reading.load()) std::this_thread::yield();
    for (int wait = 0; wait < 100 && !raised.load(); ++wait) ::usleep(1000);
    char buf[4096];
    while (!ended.load())
      if (System::IO::awaitFdFor(pty.master, POLLIN, 10)) (void)!::read(pty.master, buf, sizeof buf);
  });
  inScope(pty, [&](const T::EventWait&) {
    IO::hPutStr(pty.out, U"x");
    reading.store(true);
  });
  ended.store(true);
  watcher.join();
  reader.join();
  EXPECT_EQ(pty.attrs().c_lflag, before.c_lflag);
}

// A stop as the read sets its modes (a thread watches for the first of them
// and sends SIGTSTP at once to the reading thread, as the terminal's stop
// reaches a process whose one running thread reads), before its scope is
// armed, which a long table of the terminal's keys puts off: the terminal is
// cooked while stopped and the read goes on with its own modes.
TEST(PosixSession, AStopAsTheReadSetsItsModesIsCookedWhileStopped) {
  std::vector<P::KeySequence> keys;
  for (int k = 0; k < 4000; ++k) keys.emplace_back(U"\x1b[" + Kern::show(std::int64_t{k}) + U"~", simpleChar(U'k'));
  const T::EventChan chan = Kern::STM::atomically([](Kern::STM::Tx& tx) {
    return Control::Concurrent::STM::newTChan<T::Event>(tx);
  });
  for (int round = 0; round < 10; ++round) {
    Pty pty;
    const termios before = pty.attrs();
    const std::string what = "round " + std::to_string(round);
    KernTest::stopAndContinue(
        what,
        [&] {
          const pthread_t readingThread = ::pthread_self();
          std::thread([&, readingThread] {
            while ((pty.attrs().c_lflag & ICANON) != 0) {
            }
            ::pthread_kill(readingThread, SIGTSTP);
          }).detach();
          bool raw = false;
          P::withPosixGetEvent(chan, pty.handles(), keys, {}, [&](const T::EventWait&) {
            raw = (pty.attrs().c_lflag & (ECHO | ICANON)) == 0;
          });
          return raw ? 0 : 1;
        },
        [&] { EXPECT_EQ(pty.attrs().c_lflag, before.c_lflag) << what; });
    EXPECT_EQ(pty.attrs().c_lflag, before.c_lflag) << what;
  }
}

// Stops on a thread that is not reading, over and over while reads set and
// put back their modes: while stopped the terminal is as it was found, and
// inside each read the echo is off, as the read set it.
TEST(PosixSession, StopsOnAnotherThreadAmidReadsAreCookedWhileStopped) {
  Pty pty;
  const termios before = pty.attrs();
  const T::EventChan chan = Kern::STM::atomically([](Kern::STM::Tx& tx) {
    return Control::Concurrent::STM::newTChan<T::Event>(tx);
  });
  const std::string wrong = KernTest::stopsAmidWork(
      100,
      [&](std::atomic<bool>& begun, const std::atomic<bool>& done) {
        // Guarding all along, as the backend's keypad does around its reads,
        // keeps the handlers in place between the reads.
        Sig::TerminalRestore around(pty.in.fd(), pty.out.fd());
        around.guard();
        int lost = 0;
        begun.store(true);
        while (!done.load())
          P::withPosixGetEvent(
              chan, pty.handles(), {}, {}, [&](const T::EventWait&) { lost += IO::hGetEcho(pty.in) ? 1 : 0; },
              P::KeypadStrings{"<enter>", "<leave>"});
        return lost == 0 ? 0 : 1;
      },
      [&](int) -> std::string {
        (void)pty.drain(0);
        return pty.attrs().c_lflag == before.c_lflag ? "" : "not the modes found";
      });
  EXPECT_EQ(wrong, "");
  EXPECT_EQ(pty.attrs().c_lflag, before.c_lflag);
}

// A stop at a read's boundary, where the backend's wrapper has entered the
// keypad but the read's own scope has not begun or has ended: the keypad is
// left and the modes are cooked while stopped, and after the read the
// terminal is as it was found.
TEST(PosixSession, AStopAtAReadsBoundaryLeavesTheKeypad) {
  for (const bool afterTheRead : {false, true}) {
    const char* what = afterTheRead ? "after the read" : "before the read";
    Pty pty;
    const termios before = pty.attrs();
    KernTest::stopAndContinue(
        what,
        [&] {
          const int out = pty.out.fd();
          const auto wrapper = [&](const std::function<void()>& read) {
            (void)!::write(out, "<enter>", 7);
            if (!afterTheRead) ::raise(SIGTSTP);
            read();
            if (afterTheRead) ::raise(SIGTSTP);
            (void)!::write(out, "<leave>", 7);
          };
          T::RunTerm rt = P::posixRunTerm(pty.handles(), {}, {}, wrapper, noDrawing, nullptr,
                                          P::KeypadStrings{"<enter>", "<leave>"});
          std::get<T::TermOps>(rt.termOps).withGetEvent([](const T::EventWait&) {});
          return 0;
        },
        [&] {
          const std::string whileStopped = pty.drain();
          EXPECT_EQ(whileStopped.substr(whileStopped.rfind('<')), "<leave>") << what;
          EXPECT_EQ(pty.attrs().c_lflag, before.c_lflag) << what;
        });
    EXPECT_EQ(pty.attrs().c_lflag, before.c_lflag) << what;
    const std::string after = pty.drain();
    EXPECT_EQ(after.substr(after.rfind('<')), "<leave>") << what;
  }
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
