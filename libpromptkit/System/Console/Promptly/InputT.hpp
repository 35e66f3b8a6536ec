// Input contexts: the open terminal backend, the history cell, the kill
// ring, the preferences and the application's settings, held by reference in
// one object for the life of the context; and the command context of one
// line read (layout, undo record and history log as its states).
//
// Start order: backend opened, preferences (read from the home directory only
// for a terminal), kill ring, history loaded; end: history written, then the
// backend closed, also when the action raises.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Conc.hpp>
#include <System/Console/Promptly/Command/History.hpp>
#include <System/Console/Promptly/Command/KillRing.hpp>
#include <System/Console/Promptly/Command/Undo.hpp>
#include <System/Console/Promptly/Completion.hpp>
#include <System/Console/Promptly/History.hpp>
#include <System/Console/Promptly/Monads.hpp>
#include <System/Console/Promptly/Prefs.hpp>
#include <System/Console/Promptly/Term.hpp>
#include <System/IO.hpp>

namespace System::Console::Promptly::InputT {

using History::History;
using Prefs::Prefs;
using Term::RunTerm;

struct Settings {
  Completion::CompletionFunc complete = Completion::completeFilename;
  std::optional<Kern::String> historyFile;
  bool autoAddHistory = true;
};
[[nodiscard]] inline Settings defaultSettings() { return {}; }
[[nodiscard]] inline Settings setComplete(Completion::CompletionFunc f, Settings s) {
  s.complete = std::move(f);
  return s;
}

// How an input context opens its backend; run when the context starts. A
// backend that reads the preferences at each read is opened by
// openReadingPrefs, given where to find the ones the context settles on.
struct Behavior {
  std::function<RunTerm()> open;
  std::function<RunTerm(std::function<Prefs()>)> openReadingPrefs;
  Behavior() = default;
  Behavior(std::function<RunTerm()> o, std::function<RunTerm(std::function<Prefs()>)> reading = nullptr)
      : open(std::move(o)), openReadingPrefs(std::move(reading)) {}
};
// Standard input: a drawing backend when it is a terminal with echo on.
[[nodiscard]] Behavior defaultBehavior();
// The controlling terminal, else standard input as a file.
[[nodiscard]] Behavior preferTerm();
// The file backend on the handle, which stays open.
[[nodiscard]] Behavior useFileHandle(System::IO::Handle h);
// The file opened for reading in binary mode when the context starts, and
// closed after the backend's own close.
[[nodiscard]] Behavior useFile(Kern::String path);

class InputT {
 public:
  InputT(RunTerm& rt, History& history, Command::KillRing::KillStack& ring, const Prefs& prefs,
         const Settings& settings) noexcept
      : rt_(rt), history_(history), ring_(ring), prefs_(prefs), settings_(settings) {}
  [[nodiscard]] RunTerm& runTerm() const noexcept { return rt_; }
  [[nodiscard]] History& historyCell() const noexcept { return history_; }
  [[nodiscard]] Command::KillRing::KillStack& killRing() const noexcept { return ring_; }
  [[nodiscard]] const Prefs& prefs() const noexcept { return prefs_; }
  [[nodiscard]] const Settings& settings() const noexcept { return settings_; }

 private:
  RunTerm& rt_;
  History& history_;
  Command::KillRing::KillStack& ring_;
  const Prefs& prefs_;
  const Settings& settings_;
};

[[nodiscard]] inline History getHistory(const InputT& in) { return in.historyCell(); }
inline void putHistory(const InputT& in, History h) { in.historyCell() = std::move(h); }
template <class F>
void modifyHistory(const InputT& in, F&& f) {
  History h = in.historyCell();
  in.historyCell() = f(h);
}
[[nodiscard]] inline bool haveTerminalUI(const InputT& in) { return Term::isTerminalStyle(in.runTerm()); }

using Command::History::HistLog;
using Command::History::histLog;

// The command context of one line read.
class InputCmd {
 public:
  InputCmd(Term::Layout layout, HistLog log, Command::KillRing::KillStack& ring, const Prefs& prefs,
           const Settings& settings)
      : layout_(layout), undo_(Command::Undo::initialUndo()), histLog_(std::move(log)), ring_(ring), prefs_(prefs),
        settings_(settings) {}
  [[nodiscard]] Term::Layout& layout() noexcept { return layout_; }
  [[nodiscard]] Command::Undo::Undo& undo() noexcept { return undo_; }
  [[nodiscard]] HistLog& histLog() noexcept { return histLog_; }
  [[nodiscard]] Command::KillRing::KillStack& killRing() const noexcept { return ring_; }
  [[nodiscard]] const Prefs& prefs() const noexcept { return prefs_; }
  [[nodiscard]] const Settings& settings() const noexcept { return settings_; }
  [[nodiscard]] Completion::CompletionResult runCompletion(const Completion::LinePair& line) const {
    return settings_.complete(line);
  }

 private:
  Term::Layout layout_;
  Command::Undo::Undo undo_;
  HistLog histLog_;
  Command::KillRing::KillStack& ring_;
  const Prefs& prefs_;
  const Settings& settings_;
};

}  // namespace System::Console::Promptly::InputT

// Which member of the command context answers each state and reader.
namespace System::Console::Promptly::Monads {
template <>
struct StateOf<Term::Layout, InputT::InputCmd> {
  static Term::Layout& of(InputT::InputCmd& c) noexcept { return c.layout(); }
};
template <>
struct StateOf<Command::Undo::Undo, InputT::InputCmd> {
  static Command::Undo::Undo& of(InputT::InputCmd& c) noexcept { return c.undo(); }
};
template <>
struct StateOf<Command::History::HistLog, InputT::InputCmd> {
  static Command::History::HistLog& of(InputT::InputCmd& c) noexcept { return c.histLog(); }
};
template <>
struct StateOf<Command::KillRing::KillStack, InputT::InputCmd> {
  static Command::KillRing::KillStack& of(InputT::InputCmd& c) noexcept { return c.killRing(); }
};
template <>
struct ReaderOf<Prefs::Prefs, InputT::InputCmd> {
  static const Prefs::Prefs& of(const InputT::InputCmd& c) noexcept { return c.prefs(); }
};
template <>
struct ReaderOf<InputT::Settings, InputT::InputCmd> {
  static const InputT::Settings& of(const InputT::InputCmd& c) noexcept { return c.settings(); }
};
}  // namespace System::Console::Promptly::Monads

namespace System::Console::Promptly::InputT {

// Runs action(cmd) in a fresh command context over the input context.
// These runners own what they hand to the action (the command context, the
// history cell, the backend, the kill ring), so each returns the action's
// result as a value: a reference into them would outlive them.
template <class F>
auto runInputCmdT(const InputT& in, const Term::TermOps& ops, F&& action) {
  InputCmd cmd(ops.getLayout(), histLog(in.historyCell()), in.killRing(), in.prefs(), in.settings());
  return std::forward<F>(action)(cmd);
}

// The history of the file, trimmed to the limit, in a cell for the action,
// and the cell written back afterwards, also when the action raises. When
// the file exists but could not be read, it is not written over. The write
// is a bracket's release: masked, what is thrown to the thread meanwhile is
// raised after it.
template <class F>
auto runHistoryFromFile(const std::optional<Kern::String>& file, std::optional<int> limit, F&& action) {
  if (!file) {
    History cell;
    return std::forward<F>(action)(cell);
  }
  std::optional<History> loaded = Promptly::History::readHistoryIfReadable(*file);
  const bool writeBack = loaded.has_value();
  History cell = Promptly::History::stifleHistory(limit, loaded ? std::move(*loaded) : History());
  // A failed write leaves the old file; writeHistory takes those failures.
  return Kern::Conc::finally([&]() -> decltype(auto) { return std::forward<F>(action)(cell); },
                             [&] {
                               if (writeBack) (void)Promptly::History::writeHistory(*file, cell);
                             });
}

// ".promptly" in the home directory; any I/O error gives defaultPrefs, and
// so does an empty home directory (the current directory is nobody's home).
[[nodiscard]] Prefs readPrefsFromHome();

// f(RunTerm&, Prefs& cell): what f puts into the cell is what the backend
// reads at each read. The backend is opened and closed as by kern's
// bracket: masked, so that an exception thrown to the thread meanwhile is
// raised once the terminal is put back; a close that fails raises, in place
// of f's exception.
template <class F>
auto withBehaviorPrefs(const Behavior& b, F&& f) {
  auto cell = std::make_shared<Prefs>(Promptly::Prefs::defaultPrefs());
  return Kern::Conc::bracket(
      [&] { return b.openReadingPrefs ? b.openReadingPrefs([cell] { return *cell; }) : b.open(); },
      [](RunTerm& rt) {
        if (rt.closeTerm) rt.closeTerm();
      },
      [&](RunTerm& rt) -> decltype(auto) { return std::forward<F>(f)(rt, *cell); });
}

template <class F>
auto withBehavior(const Behavior& b, F&& f) {
  return withBehaviorPrefs(b, [&](RunTerm& rt, Prefs&) { return std::forward<F>(f)(rt); });
}

template <class F>
auto execInputT(const Prefs& prefs, const Settings& settings, RunTerm& rt, F&& action) {
  Command::KillRing::KillStack ring;
  return runHistoryFromFile(settings.historyFile, prefs.maxHistorySize, [&](History& cell) {
    InputT in(rt, cell, ring, prefs, settings);
    return action(in);
  });
}

template <class F>
auto runInputTBehaviorWithPrefs(const Behavior& b, const Prefs& prefs, const Settings& settings,
                                          F&& action) {
  return withBehaviorPrefs(b, [&](RunTerm& rt, Prefs& cell) {
    cell = prefs;
    return execInputT(prefs, settings, rt, action);
  });
}

template <class F>
auto runInputTBehavior(const Behavior& b, const Settings& settings, F&& action) {
  return withBehaviorPrefs(b, [&](RunTerm& rt, Prefs& cell) {
    cell = Term::isTerminalStyle(rt) ? readPrefsFromHome() : Promptly::Prefs::defaultPrefs();
    return execInputT(cell, settings, rt, action);
  });
}

template <class F>
auto runInputT(const Settings& settings, F&& action) {
  return runInputTBehavior(defaultBehavior(), settings, std::forward<F>(action));
}

template <class F>
auto runInputTWithPrefs(const Prefs& prefs, const Settings& settings, F&& action) {
  return runInputTBehaviorWithPrefs(defaultBehavior(), prefs, settings, std::forward<F>(action));
}

}  // namespace System::Console::Promptly::InputT
