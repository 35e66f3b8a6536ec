#include <System/Console/Promptly/Term.hpp>

#include <ostream>

#include <Kern/Conc.hpp>
#include <Kern/STM.hpp>

namespace System::Console::Promptly::Term {

namespace STM = Control::Concurrent::STM;

void drawLine(const Term& t, const LineChars& to) { t.drawLineDiff(LineChars{}, to); }
void clearLine(const Term& t, const LineChars& from) { t.drawLineDiff(from, LineChars{}); }

void saveKeys(const EventChan& chan, std::vector<Key> keys) {
  Kern::STM::atomically([&](Kern::STM::Tx& tx) { STM::writeTChan(tx, chan, Event::KeyInput(keys)); });
}

namespace {
// Thrown to a reader whose wait has ended without it.
struct StopReading {};
}  // namespace

struct KeyReader::Shared {
  Shared(std::function<std::vector<Event>()> r, EventChan c) : read(std::move(r)), chan(std::move(c)) {}
  std::function<std::vector<Event>()> read;
  EventChan chan;
  // Set by a wait that wants keys, cleared by the post that answers it.
  Kern::STM::TVar<bool> reading = Kern::STM::newTVarIO(false);
  // Cleared when the reader ends on an error.
  Kern::STM::TVar<bool> running = Kern::STM::newTVarIO(false);
  std::optional<Kern::Conc::ThreadId> thread;
};

namespace {
// The thread starts masked, so that a stop or a kill thrown before it has
// run lands in the wait below, inside the loop's handlers, instead of ending
// it before it can tell that it has ended. Each step sets its own state.
void readLoop(const std::shared_ptr<KeyReader::Shared>& s) {
  const Kern::Conc::Restore unmasked(Kern::Conc::MaskingState::Unmasked);
  const Kern::Conc::Restore masked(Kern::Conc::MaskingState::MaskedInterruptible);
  for (;;) {
    try {
      // Waits raise nothing: a reader waits once a key.
      unmasked([&] {
        (void)Kern::STM::atomicallyWhen([&](Kern::STM::Tx& tx) {
          return Kern::STM::readTVar(tx, s->reading) ? std::optional<bool>(true) : std::nullopt;
        });
      });
      masked([&] {
        const std::vector<Event> es = s->read();
        if (es.empty()) return;
        Kern::Conc::uninterruptibleMask_([&] {
          Kern::STM::atomically([&](Kern::STM::Tx& tx) {
            for (const Event& e : es) STM::writeTChan(tx, s->chan, e);  // copied: the transaction may run again
            Kern::STM::writeTVar(tx, s->reading, false);
          });
        });
      });
    } catch (const StopReading&) {
    } catch (const Kern::ThreadKilled&) {
      throw;
    } catch (...) {
      const std::exception_ptr e = std::current_exception();
      Kern::STM::atomically([&](Kern::STM::Tx& tx) {
        STM::writeTChan(tx, s->chan, Event::ErrorEvent(e));
        Kern::STM::writeTVar(tx, s->reading, false);
        Kern::STM::writeTVar(tx, s->running, false);
      });
      return;
    }
  }
}
}  // namespace

KeyReader::KeyReader(std::function<std::vector<Event>()> read, EventChan chan)
    : s_(std::make_shared<Shared>(std::move(read), std::move(chan))) {}

// The stops below wait for the reader masked, and what is thrown to this
// thread meanwhile stays pending: a destructor must not raise it.
KeyReader::~KeyReader() {
  if (!s_->thread) return;
  const Kern::Conc::UninterruptibleScope held;
  Kern::Conc::killThread(*s_->thread);
}

Event KeyReader::next() {
  Shared& s = *s_;
  if (std::optional<Event> e = Kern::STM::atomically([&](Kern::STM::Tx& tx) { return STM::tryReadTChan(tx, s.chan); }))
    return std::move(*e);
  if (!s.thread || !Kern::STM::readTVarIO(s.running)) {
    // Started masked (see readLoop), in a scope that delivers nothing as it
    // ends. Running once started: a start that fails leaves it to the next
    // wait (the thread reads nothing before this wait is on).
    const Kern::Conc::UninterruptibleScope held;
    s.thread = Kern::Conc::forkIO([shared = s_] { readLoop(shared); });
    Kern::STM::atomically([&](Kern::STM::Tx& tx) { Kern::STM::writeTVar(tx, s.running, true); });
  }
  Kern::STM::atomically([&](Kern::STM::Tx& tx) { Kern::STM::writeTVar(tx, s.reading, true); });
  // However the wait ends, the reader is idle again after it.
  struct Settle {
    Shared& s;
    ~Settle() {
      // Cleared before the stop, so that the stopped reader idles at once.
      const bool wasReading = Kern::STM::atomically([&](Kern::STM::Tx& tx) {
        const bool on = Kern::STM::readTVar(tx, s.reading);
        if (on) Kern::STM::writeTVar(tx, s.reading, false);
        return on;
      });
      if (!wasReading) return;
      const Kern::Conc::UninterruptibleScope held;
      Kern::Conc::throwTo(*s.thread, StopReading{});
    }
  } settle{s};
  return Kern::STM::atomicallyWhen([&](Kern::STM::Tx& tx) { return STM::tryReadTChan(tx, s.chan); });
}

Event keyEventLoop(const std::function<std::vector<Event>()>& read, const EventChan& chan) {
  KeyReader reader(read, chan);
  return reader.next();
}

void flushEventQueue(const std::function<void(const Kern::String&)>& print, const EventChan& chan) {
  Kern::Conc::yield();
  for (;;) {
    std::optional<Event> e = Kern::STM::atomically([&](Kern::STM::Tx& tx) { return STM::tryReadTChan(tx, chan); });
    if (!e) return;
    if (e->kind() == Event::Kind::ExternalPrint) print(e->text() + U"\n");
  }
}

void hMaybeReadNewline(const System::IO::Handle& h) {
  try {
    if (System::IO::hWaitForInput(h, 0) && System::IO::hLookAhead(h) == U'\n') (void)System::IO::hGetChar(h);
  } catch (const Kern::IOError& e) {
    if (e.kind() != Kern::IOError::Kind::EOF_) throw;
  }
}

std::optional<std::string> hGetLocaleLine(const System::IO::Handle& h) {
  return guardedEOF(
      [](const System::IO::Handle& x) {
        if (System::IO::hGetBuffering(x) == System::IO::NoBuffering) {
          std::string bytes;
          for (Kern::Char c : System::IO::hGetLine(x)) bytes.push_back(static_cast<char>(c));
          return bytes;
        }
        return hWithBinaryMode(x, [&] {
          std::string bytes;
          for (Kern::Char c : System::IO::hGetLine(x)) bytes.push_back(static_cast<char>(c));
          return bytes;
        });
      },
      h);
}

std::optional<std::uint8_t> hGetByte(const System::IO::Handle& h) {
  return guardedEOF([](const System::IO::Handle& x) { return static_cast<std::uint8_t>(System::IO::hGetChar(x)); }, h);
}

std::ostream& operator<<(std::ostream& os, const Layout& l) { return Kern::showTo(os, l); }
std::ostream& operator<<(std::ostream& os, const Event& e) { return Kern::showTo(os, e); }

}  // namespace System::Console::Promptly::Term

namespace T = System::Console::Promptly::Term;

void Kern::Show<T::Layout>::showsPrec(int d, const T::Layout& l, Kern::String& out) {
  Kern::showParen(d >= 11, out, [&] {
    Kern::showString("Layout {width = ", out);
    Kern::showString(std::to_string(l.width), out);
    Kern::showString(", height = ", out);
    Kern::showString(std::to_string(l.height), out);
    out.push_back(U'}');
  });
}

void Kern::Show<T::Event>::showsPrec(int d, const T::Event& e, Kern::String& out) {
  using K = T::Event::Kind;
  if (e.kind() == K::WindowResize) return Kern::showString("WindowResize", out);
  if (e.kind() == K::Redraw) return Kern::showString("Redraw", out);
  Kern::showParen(d > 10, out, [&] {
    switch (e.kind()) {
      case K::KeyInput:
        Kern::showString("KeyInput ", out);
        Kern::shows(e.keys(), out);
        break;
      case K::ErrorEvent: {
        Kern::showString("ErrorEvent ", out);
        std::string text = "<exception>";
        try {
          std::rethrow_exception(e.error());
        } catch (const std::exception& x) {
          text = x.what();
        } catch (...) {
        }
        Kern::showString(text, out);
        break;
      }
      default:
        Kern::showString("ExternalPrint ", out);
        Kern::shows(e.text(), out);
    }
  });
}
