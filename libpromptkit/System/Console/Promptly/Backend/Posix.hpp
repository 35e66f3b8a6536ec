// The POSIX terminal: decoding of input characters into keys through a
// prefix tree of known sequences, and the window size of the session.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Conc.hpp>
#include <System/Console/Promptly/Backend/Posix/Encoder.hpp>
#include <System/Console/Promptly/Key.hpp>
#include <System/Console/Promptly/Prefs.hpp>
#include <System/Console/Promptly/Term.hpp>
#include <System/IO.hpp>
#include <System/Signals.hpp>

namespace System::Console::Promptly::Backend::Posix {

// A prefix tree keyed by characters. A value: insertion shares the untouched
// branches of the old tree and changes nothing in it.
class TreeMap {
 public:
  struct Entry {
    std::optional<Key::Key> key;            // bound to the sequence ending here
    std::shared_ptr<const TreeMap> child;   // never null
  };
  TreeMap() = default;
  [[nodiscard]] bool empty() const noexcept { return entries_.empty(); }
  [[nodiscard]] const std::map<Kern::Char, Entry>& entries() const noexcept { return entries_; }
  [[nodiscard]] const Entry* find(Kern::Char c) const {
    const auto it = entries_.find(c);
    return it == entries_.end() ? nullptr : &it->second;
  }

 private:
  friend TreeMap treeInsert(Kern::StringView s, const Key::Key& k, const TreeMap& t);
  std::map<Kern::Char, Entry> entries_;
};

using KeySequence = std::pair<Kern::String, Key::Key>;

// Throws ErrorCall "Can't insert empty list into a treemap!" for an empty s.
[[nodiscard]] TreeMap treeInsert(Kern::StringView s, const Key::Key& k, const TreeMap& t);
[[nodiscard]] TreeMap treeFromSequences(const std::vector<KeySequence>& seqs);
// The key of the sequence at the front of cs and where the rest begins.
// A longer branch that fails does not fall back to a shorter match.
[[nodiscard]] std::optional<std::pair<Key::Key, std::size_t>> matchSequence(const TreeMap& t, Kern::StringView cs);
// ESC before an unknown key gives that key with meta; a lone trailing ESC is ESC.
[[nodiscard]] std::vector<Key::Key> decodeKeys(const TreeMap& t, Kern::StringView cs);
[[nodiscard]] const std::vector<KeySequence>& builtinKeySequences();
// The terminal's erase and kill characters, when defined, erase first.
[[nodiscard]] std::vector<KeySequence> terminalControlKeys(const System::IO::Handle& in);
// The custom sequences for the terminal named by TERM (unset: ""), in the
// order of the preferences file; empty sequences are dropped.
[[nodiscard]] std::vector<KeySequence> termCustomKeySequences(const Prefs::Prefs& p);
// Built-ins, then the terminal's sequences, its erase/kill, the customs:
// later sources win on an equal sequence. Empty sequences are dropped.
[[nodiscard]] TreeMap collectKeySequences(const System::IO::Handle& in, const std::vector<KeySequence>& terminalKeys,
                                          const Prefs::Prefs& p);
// One line per entry, nested levels indented by one more space each.
[[nodiscard]] std::vector<Kern::String> mapLines(const TreeMap& t);
// The characters of one block: one read waiting as long as it takes, then
// every character that is already there.
[[nodiscard]] Kern::String readKeyBlock(const System::IO::Handle& h);

// The streams of one session; closeHandles releases what its builder opened.
struct Handles {
  Encoder::ExternalHandle hIn;
  Encoder::ExternalHandle hOut;
  std::function<void()> closeHandles;
  [[nodiscard]] const System::IO::Handle& ehIn() const noexcept { return hIn.eH; }
  [[nodiscard]] const System::IO::Handle& ehOut() const noexcept { return hOut.eH; }
};
// "/dev/tty" opened twice, for reading and for writing; nothing when it
// cannot be opened.
[[nodiscard]] std::optional<Handles> ttyHandles();
// Standard input, when it is a terminal, and "/dev/tty" for writing; closing
// leaves standard input open.
[[nodiscard]] std::optional<Handles> stdinTTYHandles();

// Window size.
using SizeSource = std::function<std::optional<Term::Layout>()>;
inline constexpr Term::Layout fallbackLayout{80, 24};
// Throws an IllegalOperation IOError for a handle that has no descriptor.
[[nodiscard]] int unsafeHandleToFd(const System::IO::Handle& h);
[[nodiscard]] std::optional<Term::Layout> windowSizeFromDevice(const System::IO::Handle& h);
// ROWS and COLUMNS; either unset or not an integer gives nothing.
[[nodiscard]] std::optional<Term::Layout> windowSizeFromEnvironment();
// The device of the output handle, then ROWS and COLUMNS.
[[nodiscard]] std::vector<SizeSource> posixLayouts(const Handles& h);
// The first answer above 2 by 2, else 80 by 24.
[[nodiscard]] Term::Layout tryGetLayouts(const std::vector<SizeSource>& sources);

// The terminal's keypad strings as bytes (terminfo's smkx and rmkx): the
// backend's scope wrapper sends them around each read, and a signal that
// stops or ends the process during a read sends `leave` (and `enter` when it
// goes on). Empty where the terminal has none.
struct KeypadStrings {
  std::string enter;
  std::string leave;
};

// The session. The terminal modes, encodings, key tree and SIGWINCH handler
// of a read hold only while its event scope runs, and are undone in reverse
// order on every way out.
using ScopeWrapper = std::function<void(const std::function<void()>&)>;
using PrefsSource = std::function<Prefs::Prefs()>;

// Runs the action with the signal's disposition set to h, the one it
// replaced put back on every way out, as kern's bracket releases.
template <class F>
auto withSignalHandler(int signal, const System::Signals::Handler& h, F&& action) {
  return Kern::Conc::bracket(
      [&] { return System::Signals::installHandler(signal, h); },
      [&](const System::Signals::Handler& old) { (void)System::Signals::installHandler(signal, old); },
      [&](const System::Signals::Handler&) -> decltype(auto) { return std::forward<F>(action)(); });
}
// Ctrl-C inside the action raises Term::Interrupt in the calling thread, at
// its next interruptible wait; one still on its way when the action ends is
// raised as the scope ends or dropped, never after it, and one caught while
// another scope's handler was in force is never raised here.
void withInterruptSignal(const std::function<void()>& action);

[[nodiscard]] Term::RunTerm posixFileRunTerm(Handles h);
// The given input, standard output; closing closes nothing.
[[nodiscard]] Term::RunTerm fileRunTerm(const System::IO::Handle& in);
// The event scope of one read: the body gets the event wait. While the body
// runs, a signal that ends or stops the process and whose disposition is the
// default one first puts the terminal back as the scope found it (see
// kern's System/Signals/TerminalRestore.hpp); a SIGCONT queues Redraw.
void withPosixGetEvent(const Term::EventChan& chan, const Handles& h, const std::vector<KeySequence>& terminalKeys,
                       const Prefs::Prefs& prefs, const std::function<void(const Term::EventWait&)>& body,
                       const KeypadStrings& keypad = {});
// An interactive session; the backend's drawing operations are made for the
// handles, and the preferences are read at each read's start.
[[nodiscard]] Term::RunTerm posixRunTerm(Handles h, std::vector<SizeSource> layouts,
                                         std::vector<KeySequence> terminalKeys, ScopeWrapper wrapper,
                                         const std::function<Term::Term(const Handles&)>& backend, PrefsSource prefs,
                                         KeypadStrings keypad = {});

std::ostream& operator<<(std::ostream& os, const TreeMap& t);

}  // namespace System::Console::Promptly::Backend::Posix
