#include <System/Console/Promptly/Backend/Posix.hpp>

#include <poll.h>
#include <termios.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <Kern/Conc.hpp>
#include <Kern/STM.hpp>
#include <System/Signals/TerminalRestore.hpp>

namespace System::Console::Promptly::Backend::Posix {

namespace IO = System::IO;
namespace STM = Control::Concurrent::STM;

namespace {

// Reads the keys typed so far as one block. The wait for the first
// character is the only place a stop lands: the rest of the block is read
// and decoded uninterruptibly, and the reader posts what this returns
// masked, so no key that was read is lost.
class KeyBlocks {
 public:
  KeyBlocks(const IO::Handle& in, const TreeMap& tree) : in_(in), tree_(tree) {}

  std::vector<Term::Event> operator()() {
    Kern::Char first = 0;
    try {
      first = IO::hGetChar(in_);
    } catch (const Kern::IOError& e) {
      if (std::exchange(readyAfterNothing_, false)) throw;
      return events(Kern::String(1, keyOfNothing(e)));
    }
    readyAfterNothing_ = false;
    Kern::String block(1, first);
    return Kern::Conc::uninterruptibleMask_([&] {
      try {
        while (IO::hWaitForInput(in_, 0)) block += IO::hGetChar(in_);
      } catch (const Kern::IOError& e) {
        block += keyOfNothing(e);
      }
      return events(block);
    });
  }

 private:
  [[nodiscard]] std::vector<Term::Event> events(const Kern::String& block) const {
    return {Term::Event::KeyInput(decodeKeys(tree_, block))};
  }

  // Inside the handler of e: the key a read of nothing from a terminal that
  // is still there stands for, or e raised again. A stop puts the found modes
  // back before the process stops, and a key the line discipline has not
  // taken yet is taken in them: the end-of-file key is then one read of
  // nothing (the reading modes never read nothing from a terminal that is
  // there). A terminal hung up or gone reads nothing for good, and so does a
  // file at its end.
  Kern::Char keyOfNothing(const Kern::IOError& e) {
    const int fd = in_.isFd() ? in_.fd() : -1;
    pollfd p{fd, POLLIN, 0};
    int polled = -1;
    termios t{};
    if (e.kind() == Kern::IOError::Kind::EOF_ && fd >= 0) {
      do polled = ::poll(&p, 1, 0);
      while (polled < 0 && errno == EINTR);
    }
    if (polled < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || ::tcgetattr(fd, &t) != 0 ||
        t.c_cc[VEOF] == _POSIX_VDISABLE)
      throw;
    readyAfterNothing_ = (p.revents & POLLIN) != 0;
    return static_cast<Kern::Char>(t.c_cc[VEOF]);
  }

  const IO::Handle& in_;
  const TreeMap& tree_;
  // Readable at once after a read of nothing taken as the key: a terminal
  // that then reads nothing again, with no byte between, would answer so
  // over and over, and is taken as at its end (end-of-file keys typed
  // together end it so too).
  bool readyAfterNothing_ = false;
};

void appendEvent(const Term::EventChan& chan, const Term::Event& e) {
  Kern::STM::atomically([&](Kern::STM::Tx& tx) { STM::writeTChan(tx, chan, e); });
}

// The scope whose handler is in force, and the one that was when SIGINT was
// last caught. An action runs with the handler in force when the dispatcher
// gets to it, which may be a later scope's: the note taken in the signal
// handler itself tells whose Ctrl-C it is.
std::atomic<std::uint64_t> scopeInForce{0};
std::atomic<std::uint64_t> caughtInScope{0};
std::atomic<std::uint64_t> scopesMade{0};

void noteCtrlC(int) noexcept { caughtInScope.store(scopeInForce.load()); }

// The Ctrl-C of one scope. A signal's action runs on a thread of its own,
// which may throw only after the scope's last delivery point, or even after
// the scope has put the old handler back: a throw that lands then would
// escape the scope that was to catch it. So the actions throw only while
// the scope is open, and its end withdraws each throw still on its way.
// Only a Ctrl-C caught while its handler was in force throws, once.
class InterruptGate {
 public:
  explicit InterruptGate(Kern::Conc::ThreadId target) : target_(std::move(target)) {}

  [[nodiscard]] std::uint64_t id() const noexcept { return id_; }

  // On a signal action's thread.
  void interrupt() {
    std::uint64_t mine = id_;
    if (!caughtInScope.compare_exchange_strong(mine, 0)) return;
    const Kern::Conc::ThreadId me = Kern::Conc::myThreadId();
    {
      std::lock_guard lk(m_);
      if (closed_) return;
      throwers_.push_back(me);
    }
    try {
      Kern::Conc::throwTo(target_, Term::Interrupt());
    } catch (const Withdrawn&) {
    }
    std::lock_guard lk(m_);
    std::erase(throwers_, me);
  }

  // On the scope's thread, as the scope ends (masked). Held uninterruptibly,
  // it cannot take the throws it withdraws.
  void close() {
    std::vector<Kern::Conc::ThreadId> onTheirWay;
    {
      std::lock_guard lk(m_);
      closed_ = true;
      onTheirWay = throwers_;
    }
    const Kern::Conc::UninterruptibleScope held;
    for (const Kern::Conc::ThreadId& t : onTheirWay) Kern::Conc::throwTo(t, Withdrawn{});
  }

 private:
  struct Withdrawn {};
  const std::uint64_t id_ = scopesMade.fetch_add(1) + 1;
  Kern::Conc::ThreadId target_;
  std::mutex m_;
  bool closed_ = false;
  std::vector<Kern::Conc::ThreadId> throwers_;
};

}  // namespace

void withInterruptSignal(const std::function<void()>& action) {
  const auto gate = std::make_shared<InterruptGate>(Kern::Conc::myThreadId());
  const std::uint64_t outer = scopeInForce.exchange(gate->id());
  Kern::Conc::finally(
      [&] {
        withSignalHandler(SIGINT, System::Signals::Handler::catching([gate] { gate->interrupt(); }, noteCtrlC),
                          action);
      },
      [&] {
        scopeInForce.store(outer);
        gate->close();
      });
}

Term::RunTerm posixFileRunTerm(Handles h) {
  auto hs = std::make_shared<const Handles>(std::move(h));
  Term::FileOps ops;
  ops.withoutInputEcho = [hs](const std::function<void()>& action) {
    const IO::Handle& in = hs->ehIn();
    Term::bracketSet(
        [&] { return IO::hGetEcho(in); }, [&](bool on) { IO::hSetEcho(in, on); }, false, action);
  };
  ops.wrapFileInput = [hs](const std::function<void()>& action) { Encoder::withCodingMode(hs->hIn, action); };
  ops.getLocaleLine = [hs]() -> std::optional<Kern::String> {
    const IO::Handle& in = hs->ehIn();
    if (IO::hIsEOF(in)) return std::nullopt;
    return IO::hGetLine(in);
  };
  ops.getLocaleChar = [hs]() -> std::optional<Kern::Char> {
    if (IO::hIsEOF(hs->ehIn())) return std::nullopt;
    return IO::hGetChar(hs->ehIn());
  };
  ops.maybeReadNewline = [hs] { Term::hMaybeReadNewline(hs->ehIn()); };
  Term::RunTerm rt;
  rt.putStrOut = [hs](const Kern::String& s) {
    Encoder::withCodingMode(hs->hOut, [&] {
      IO::hPutStr(hs->ehOut(), s);
      IO::hFlush(hs->ehOut());
    });
  };
  rt.termOps = std::move(ops);
  rt.wrapInterrupt = withInterruptSignal;
  rt.closeTerm = [hs] {
    if (hs->closeHandles) hs->closeHandles();
  };
  return rt;
}

Term::RunTerm fileRunTerm(const IO::Handle& in) {
  return posixFileRunTerm(Handles{Encoder::externalHandle(in), Encoder::externalHandle(IO::stdoutHandle()), [] {}});
}

void withPosixGetEvent(const Term::EventChan& chan, const Handles& h, const std::vector<KeySequence>& terminalKeys,
                       const Prefs::Prefs& prefs, const std::function<void(const Term::EventWait&)>& body,
                       const KeypadStrings& keypad) {
  const IO::Handle& in = h.ehIn();
  const IO::Handle& out = h.ehOut();
  // The modes to put back are the ones found here, before any step changes them.
  System::Signals::TerminalRestore restore(in.fd(), out.fd(), keypad.leave, keypad.enter,
                                           [chan] { appendEvent(chan, Term::Event::Redraw()); });
  // Guarding before the first change, armed once all are made, released
  // before the first is undone: a stop at any step is left cooked and goes
  // on with the modes of that step.
  restore.guard();
  const auto buffering = [](const IO::Handle& x) {
    return std::pair{[p = &x] { return IO::hGetBuffering(*p); }, [p = &x](IO::BufferMode m) { IO::hSetBuffering(*p, m); }};
  };
  const auto inBuffering = buffering(in);
  const auto outBuffering = buffering(out);
  Term::bracketSet(inBuffering.first, inBuffering.second, IO::NoBuffering, [&] {
    Term::bracketSet(outBuffering.first, outBuffering.second, IO::LineBuffering, [&] {
      Term::bracketSet([&] { return IO::hGetEcho(in); }, [&](bool on) { IO::hSetEcho(in, on); }, false, [&] {
        Encoder::withCodingMode(h.hIn, [&] {
          Encoder::withCodingMode(h.hOut, [&] {
            const TreeMap tree = collectKeySequences(in, terminalKeys, prefs);
            const System::Signals::Handler onResize =
                System::Signals::Handler::catching([chan] { appendEvent(chan, Term::Event::WindowResize()); });
            withSignalHandler(SIGWINCH, onResize, [&] {
              Term::KeyReader reader(KeyBlocks(in, tree), chan);
              const Term::EventWait next = [&reader] { return reader.next(); };
              restore.arm();
              Kern::Conc::finally([&] { body(next); }, [&] { restore.release(); });
            });
          });
        });
      });
    });
  });
}

Term::RunTerm posixRunTerm(Handles h, std::vector<SizeSource> layouts, std::vector<KeySequence> terminalKeys,
                           ScopeWrapper wrapper, const std::function<Term::Term(const Handles&)>& backend,
                           PrefsSource prefs, KeypadStrings keypad) {
  const Term::EventChan chan = Kern::STM::atomically([](Kern::STM::Tx& tx) { return STM::newTChan<Term::Event>(tx); });
  Term::RunTerm file = posixFileRunTerm(h);
  auto hs = std::make_shared<const Handles>(std::move(h));
  Term::TermOps ops;
  ops.getLayout = [layouts = std::move(layouts)] { return tryGetLayouts(layouts); };
  ops.withGetEvent = [chan, hs, keys = std::move(terminalKeys), wrapper = std::move(wrapper),
                      prefs = std::move(prefs),
                      keypad = std::move(keypad)](const std::function<void(const Term::EventWait&)>& body) {
    // The wrapper enters the keypad before the read's own guard and leaves
    // it after: a stop in between leaves it too (and enters nothing again).
    std::optional<System::Signals::TerminalRestore> keypadLeft;
    if (!keypad.leave.empty()) {
      keypadLeft.emplace(hs->ehIn().fd(), hs->ehOut().fd(), keypad.leave);
      keypadLeft->guard();
    }
    wrapper([&] { withPosixGetEvent(chan, *hs, keys, prefs ? prefs() : Prefs::Prefs{}, body, keypad); });
  };
  ops.evalTerm = backend(*hs);
  ops.saveUnusedKeys = [chan](const std::vector<Key::Key>& keys) { Term::saveKeys(chan, keys); };
  ops.externalPrint = [chan](const Kern::String& s) { appendEvent(chan, Term::Event::ExternalPrint(s)); };
  // The input is only looked at: the key reader takes it. A hangup or an
  // error counts as input, so that the wait meets it at once.
  ops.eventReady = [chan, hs](int milliseconds) {
    if (!Kern::STM::atomically([&](Kern::STM::Tx& tx) { return STM::isEmptyTChan(tx, chan); })) return true;
    const IO::Handle& in = hs->ehIn();
    const int fd = in.isFd() ? in.fd() : -1;
    return fd >= 0 && IO::awaitFdFor(fd, POLLIN, milliseconds);
  };
  Term::RunTerm rt;
  rt.putStrOut = file.putStrOut;
  rt.termOps = std::move(ops);
  rt.wrapInterrupt = file.wrapInterrupt;
  // The handles are closed also when the prints fail (a terminal gone).
  rt.closeTerm = [put = file.putStrOut, chan, close = file.closeTerm] {
    Kern::Conc::finally([&] { Term::flushEventQueue(put, chan); }, close);
  };
  return rt;
}

}  // namespace System::Console::Promptly::Backend::Posix
