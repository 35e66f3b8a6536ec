// The seam between the editing core and the terminal backends: the records a
// backend fills (RunTerm with TermOps or FileOps, and Term, its drawing
// operations), the terminal size, the events that reach the command loop,
// the interrupt exception, and the routines shared by the backends and the
// loop (the event wait with its key-reader thread, re-queued keys, line
// differences, handle helpers).
//
// The records are plain structs of callables in their fields' order; every
// operation runs its effect when called.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <Control/Concurrent/STM/TChan.hpp>
#include <Kern/Conc.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/Show.hpp>
#include <System/Console/Promptly/Key.hpp>
#include <System/Console/Promptly/LineState.hpp>
#include <System/IO.hpp>

namespace System::Console::Promptly::Term {

using Key::Key;
using LineState::LineChars;

struct Layout {
  std::int64_t width = 0;
  std::int64_t height = 0;
  friend bool operator==(const Layout&, const Layout&) = default;
};

class Event {
 public:
  // Redraw: the screen may have been written by others (the process was
  // stopped and goes on): the line is drawn afresh where the cursor is.
  enum class Kind : std::uint8_t { WindowResize, KeyInput, ErrorEvent, ExternalPrint, Redraw };
  [[nodiscard]] static Event WindowResize() { return Event(Kind::WindowResize); }
  [[nodiscard]] static Event Redraw() { return Event(Kind::Redraw); }
  [[nodiscard]] static Event KeyInput(std::vector<Key> ks) {
    Event e(Kind::KeyInput);
    e.keys_ = std::move(ks);
    return e;
  }
  [[nodiscard]] static Event ErrorEvent(std::exception_ptr x) {
    Event e(Kind::ErrorEvent);
    e.error_ = std::move(x);
    return e;
  }
  [[nodiscard]] static Event ExternalPrint(Kern::String s) {
    Event e(Kind::ExternalPrint);
    e.text_ = std::move(s);
    return e;
  }
  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] const std::vector<Key>& keys() const noexcept { return keys_; }
  [[nodiscard]] const std::exception_ptr& error() const noexcept { return error_; }
  [[nodiscard]] const Kern::String& text() const noexcept { return text_; }

 private:
  explicit Event(Kind k) : kind_(k) {}
  Kind kind_;
  std::vector<Key> keys_;
  std::exception_ptr error_;
  Kern::String text_;
};

// Raised in the thread running an input context when the user interrupts.
class Interrupt : public Kern::SomeException {
 public:
  Interrupt() : SomeException("Interrupt") {}
  friend bool operator==(const Interrupt&, const Interrupt&) noexcept { return true; }
};

// The drawing operations of a backend.
struct Term {
  std::function<void(const Layout& old, const LineChars&)> reposition;
  std::function<void(const LineChars&)> moveToNextLine;
  std::function<void(const std::vector<Kern::String>&)> printLines;
  std::function<void(const LineChars& from, const LineChars& to)> drawLineDiff;
  std::function<void()> clearLayout;
  std::function<void(bool audible)> ringBell;
};

using EventWait = std::function<Event()>;

struct TermOps {
  std::function<Layout()> getLayout;
  // Runs the body with the event wait, the terminal set up for reading events.
  std::function<void(const std::function<void(const EventWait&)>&)> withGetEvent;
  Term evalTerm;
  std::function<void(const std::vector<Key>&)> saveUnusedKeys;
  // Callable from any thread.
  std::function<void(const Kern::String&)> externalPrint;
  // Within the body of withGetEvent: whether the next wait has an event or
  // input there, waiting up to the milliseconds given for input to come (an
  // interruptible wait). The loop draws a change once none is, so that a
  // paste arriving in blocks is drawn when they stop coming. Empty: never
  // (every change is drawn before the next wait).
  std::function<bool(int milliseconds)> eventReady;
};

struct FileOps {
  std::function<void(const std::function<void()>&)> withoutInputEcho;
  std::function<void(const std::function<void()>&)> wrapFileInput;
  std::function<std::optional<Kern::String>()> getLocaleLine;
  std::function<std::optional<Kern::Char>()> getLocaleChar;
  std::function<void()> maybeReadNewline;
};

struct RunTerm {
  std::function<void(const Kern::String&)> putStrOut;
  std::variant<TermOps, FileOps> termOps;
  std::function<void(const std::function<void()>&)> wrapInterrupt;
  std::function<void()> closeTerm;
};

[[nodiscard]] inline bool isTerminalStyle(const RunTerm& r) noexcept { return r.termOps.index() == 0; }

void drawLine(const Term& t, const LineChars& to);
void clearLine(const Term& t, const LineChars& from);

template <class T>
[[nodiscard]] std::pair<std::vector<T>, std::vector<T>> matchInit(const std::vector<T>& xs, const std::vector<T>& ys) {
  std::size_t i = 0;
  while (i < xs.size() && i < ys.size() && xs[i] == ys[i]) ++i;
  return {std::vector<T>(xs.begin() + static_cast<std::ptrdiff_t>(i), xs.end()),
          std::vector<T>(ys.begin() + static_cast<std::ptrdiff_t>(i), ys.end())};
}

using EventChan = Control::Concurrent::STM::TChan<Event>;

// Appends KeyInput of the keys at the end of the channel, in one transaction.
void saveKeys(const EventChan& chan, std::vector<Key> keys);
// The next event: one already waiting, or else one that a key-reader thread,
// started for this wait and killed when it ends, reads with `read`.
[[nodiscard]] Event keyEventLoop(const std::function<std::vector<Event>()>& read, const EventChan& chan);

// The event waits of one session, as keyEventLoop, over one key-reader thread
// kept from wait to wait: it reads with `read` only while a wait is on and is
// idle in between, so input is never taken outside a wait and a key costs
// neither a thread start nor a stop. A wait that ends without the reader's
// help (another event, an exception) stops its read at the read's wait;
// `read` must take nothing it could lose there (the events it returns are
// posted masked). The reader is killed with the session.
class KeyReader {
 public:
  KeyReader(std::function<std::vector<Event>()> read, EventChan chan);
  KeyReader(const KeyReader&) = delete;
  KeyReader& operator=(const KeyReader&) = delete;
  ~KeyReader();
  [[nodiscard]] Event next();

  struct Shared;

 private:
  std::shared_ptr<Shared> s_;
};
// Drains the channel, printing each external print and a newline.
void flushEventQueue(const std::function<void(const Kern::String&)>& print, const EventChan& chan);

// The scopes below set and put back as kern's bracket does: masked, so that
// what is thrown to the thread meanwhile waits until the old state is back,
// and a put-back that fails raises (in place of the action's exception).

// Sets a value for the action and puts the old one back afterwards.
template <class T, class Get, class Set, class F>
auto bracketSet(Get get, Set set, T value, F&& action) {
  return Kern::Conc::bracket(
      [&] {
        T old = get();
        set(std::move(value));
        return old;
      },
      [&](T& old) { set(std::move(old)); }, [&](T&) -> decltype(auto) { return std::forward<F>(action)(); });
}

// Runs the action with the handle in binary mode, the encoding put back after.
template <class F>
auto hWithBinaryMode(const System::IO::Handle& h, F&& action) {
  return Kern::Conc::bracket(
      [&] {
        auto enc = System::IO::hGetEncoding(h);
        System::IO::hSetBinaryMode(h, true);
        return enc;
      },
      [&](const std::optional<Kern::TextCodec::TextEncoding>& enc) {
        if (enc) System::IO::hSetEncoding(h, *enc);
      },
      [&](const auto&) -> decltype(auto) { return std::forward<F>(action)(); });
}

// The action's result, or x when it raises the end-of-file IOError.
template <class T, class F>
T returnOnEOF(T x, F&& action) {
  try {
    return std::forward<F>(action)();
  } catch (const Kern::IOError& e) {
    if (e.kind() != Kern::IOError::Kind::EOF_) throw;
    return x;
  }
}

// Drops a line feed that is there without waiting.
void hMaybeReadNewline(const System::IO::Handle& h);
template <class F>
auto guardedEOF(F&& f, const System::IO::Handle& h) -> std::optional<std::invoke_result_t<F, const System::IO::Handle&>> {
  if (System::IO::hIsEOF(h)) return std::nullopt;
  return std::forward<F>(f)(h);
}
// The next line as bytes without its line feed; nothing at end of input.
[[nodiscard]] std::optional<std::string> hGetLocaleLine(const System::IO::Handle& h);
[[nodiscard]] std::optional<std::uint8_t> hGetByte(const System::IO::Handle& h);

std::ostream& operator<<(std::ostream& os, const Layout& l);
std::ostream& operator<<(std::ostream& os, const Event& e);

}  // namespace System::Console::Promptly::Term

template <>
struct Kern::Show<System::Console::Promptly::Term::Layout> : Kern::ShowDefaults<System::Console::Promptly::Term::Layout> {
  static void showsPrec(int d, const System::Console::Promptly::Term::Layout& l, Kern::String& out);
};
template <>
struct Kern::Show<System::Console::Promptly::Term::Event> : Kern::ShowDefaults<System::Console::Promptly::Term::Event> {
  static void showsPrec(int d, const System::Console::Promptly::Term::Event& e, Kern::String& out);
};
KERN_STD_FORMATTER(System::Console::Promptly::Term::Layout);
KERN_STD_FORMATTER(System::Console::Promptly::Term::Event);
