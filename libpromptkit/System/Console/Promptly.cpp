/*
 * Reads lines, characters, passwords and single key waits, and writes output through the context's
 * backend. Each read hands promptedInput two steps, one that runs a command loop over terminal
 * keys and one that reads a plain stream. Line reads pass through getInputLineWithInitial to
 * getInputCmdLine, which picks the key map and then offers the finished line to the history. The
 * character and password maps are built once, on first use, and some of their commands look the
 * map up again to wait for another key.
 */
#include <System/Console/Promptly.hpp>

#include <Kern/Unicode.hpp>
#include <Kern/Once.hpp>

namespace System::Console::Promptly {

using Command::bindCmd;
using Command::bindKey;
using Command::CmdM;
using Key::simpleChar;
using Key::simpleKey;
using LineState::Graphemes;
using LineState::InsertMode;
using LineState::Password;
using Kern::String;

namespace {
// Control characters by code: 10 is line feed, and 4 and 12 are the places of D and L in the
// alphabet.
const Key::Key enterKey = simpleChar(10);
const Key::Key ctrlD = simpleChar(4);
const Key::Key ctrlL = simpleChar(12);
}  // namespace

void outputStr(const InputT::InputT& in, Kern::StringArg s) { in.runTerm().putStrOut(String(s)); }
void outputStrLn(const InputT::InputT& in, Kern::StringArg s) { in.runTerm().putStrOut(String(s) + U"\n"); }

// For example, "a\nb> " gives the printed part "a\n" and the prefix "b> ". Without a line break
// cut stays 0, so nothing is printed ahead and the whole prompt is the prefix. A break that
// carries combining characters does not count.
std::pair<String, Graphemes> splitPrompt(Kern::StringArg prompt) {
  const Graphemes gs = LineState::stringToGraphemes(prompt);
  std::size_t cut = 0;
  for (std::size_t i = 0; i < gs.size(); ++i)
    if ((gs[i].gBaseChar == U'\r' || gs[i].gBaseChar == U'\n') && gs[i].combiningChars.empty()) cut = i + 1;
  return {LineState::graphemesToString(Graphemes(gs.begin(), gs.begin() + static_cast<std::ptrdiff_t>(cut))),
          Graphemes(gs.begin() + static_cast<std::ptrdiff_t>(cut), gs.end())};
}

void maybeAddHistory(const InputT::InputT& in, const std::optional<String>& line) {
  if (!line || !in.settings().autoAddHistory) return;
  // An empty line leaves this true as well, so it is not recorded.
  bool blank = true;
  for (Kern::Char c : *line)
    if (!Kern::isSpace(c)) blank = false;
  if (blank) return;
  // The function maps the old history to the new one; the preference decides what happens to
  // duplicates.
  InputT::modifyHistory(in, [&](const History::History& h) {
    switch (in.prefs().historyDuplicates) {
      case Prefs::HistoryDuplicates::AlwaysAdd:
        return History::addHistory(*line, h);
      case Prefs::HistoryDuplicates::IgnoreConsecutive:
        return History::addHistoryUnlessConsecutiveDupe(*line, h);
      default:
        return History::addHistoryRemovingAllDupes(*line, h);
    }
  });
}

std::optional<String> getInputCmdLine(const InputT::InputT& in, const EditModeMaps& maps, const InsertMode& initial,
                                      const Term::TermOps& ops, const Graphemes& prefix) {
  std::optional<String> line = InputT::runInputCmdT(in, ops, [&](InputCmd& c) {
    if (in.prefs().editMode != Prefs::EditMode::Vi)
      return RunCommand::runCommandLoop(c, ops, prefix, maps.emacs(), initial);
    // The Vi context takes over c by move, so c must not be used after this line.
    Vi::ViCmd vi(std::move(c));
    return RunCommand::runCommandLoop(vi, ops, prefix, maps.vi(), initial);
  });
  // Runs after the command loop has returned. At end of input the line is empty and the call does
  // nothing.
  maybeAddHistory(in, line);
  return line;
}

EditModeMaps editModeMaps() { return {Emacs::emacsCommands, Vi::viKeyCommands}; }

std::optional<String> getInputLine(const InputT::InputT& in, Kern::StringArg prompt) {
  return getInputLineWithInitial(in, editModeMaps(), prompt, {});
}
std::optional<String> getInputLineWithInitial(const InputT::InputT& in, Kern::StringArg prompt,
                                              const std::pair<String, String>& initial) {
  return getInputLineWithInitial(in, editModeMaps(), prompt, initial);
}

std::optional<String> getInputLine(const InputT::InputT& in, const EditModeMaps& maps, Kern::StringArg prompt) {
  return getInputLineWithInitial(in, maps, prompt, {});
}

std::optional<String> getInputLineWithInitial(const InputT::InputT& in, const EditModeMaps& maps,
                                              Kern::StringArg prompt, const std::pair<String, String>& initial) {
  return promptedInput<std::optional<String>>(
      in,
      [&](const Term::TermOps& ops, const Graphemes& prefix) {
        // The first string is inserted before the second, so the cursor starts between them:
        // ("ab", "cd") opens as abcd with the cursor after b.
        const InsertMode im =
            LineState::insertString(initial.first, LineState::IMode({}, LineState::stringToGraphemes(initial.second)));
        return getInputCmdLine(in, maps, im, ops, prefix);
      },
      [](const Term::FileOps& f) { return f.getLocaleLine(); }, prompt);
}

const CharKeyMap& acceptOneChar() {
  using C = CmdM<InputCmd, std::optional<Kern::Char>>;
  using Cmd = Command::Command<InputCmd, InsertMode, std::optional<Kern::Char>>;
  // The commands below name acceptOneChar() but call it only when a key is handled, by which time
  // the map exists. A call while the map is being built would enter this same Once again.
  static constinit Kern::Once<const CharKeyMap> map;
  return map.get([] {
    return Command::choiceCmd<Cmd>({
        Command::useChar([](Kern::Char c) -> Cmd {
          return [c](const InsertMode& s) {
            // The character is put into the line state first, and only then given as the result.
            return bindCmd(Command::setState<InputCmd>(LineState::insertChar(c, s)),
                           [c](const InsertMode&) { return C::Result(c); });
          };
        }),
        bindKey(ctrlL, Cmd([](const InsertMode& s) {
                  // Clearing the screen does not answer the read: the same map waits for another
                  // key, with the state kept.
                  return bindCmd(Command::clearScreenCmd<InputCmd>(s),
                                 [](const InsertMode& s2) { return Command::keyCommand(acceptOneChar(), s2); });
                })),
        bindKey(ctrlD, Cmd([](const InsertMode&) { return C::Result(std::nullopt); })),
    });
  });
}

// Skips characters that do not print, so a line feed followed by x gives x. End of input leaves
// the loop with an empty result.
std::optional<Kern::Char> getPrintableChar(const Term::FileOps& fops) {
  for (;;) {
    std::optional<Kern::Char> c = fops.getLocaleChar();
    if (!c || Kern::isPrint(*c)) return c;
  }
}

std::optional<Kern::Char> getInputChar(const InputT::InputT& in, Kern::StringArg prompt) {
  return promptedInput<std::optional<Kern::Char>>(
      in,
      [&](const Term::TermOps& ops, const Graphemes& prefix) {
        return InputT::runInputCmdT(in, ops, [&](InputCmd& c) {
          return RunCommand::runCommandLoop(c, ops, prefix, acceptOneChar(), LineState::emptyIM());
        });
      },
      [](const Term::FileOps& f) {
        std::optional<Kern::Char> c = getPrintableChar(f);
        f.maybeReadNewline();
        return c;
      },
      prompt);
}

namespace {
using PassCmd = Command::Command<InputCmd, Password, std::optional<String>>;
using PassMap = Command::KeyCommand<InputCmd, Password, std::optional<String>>;
const PassMap& passwordMap() {
  using C = CmdM<InputCmd, std::optional<String>>;
  // Goes back to waiting for a key with the updated password. Being static, it can be used in the
  // commands below without a capture, and it looks the map up only when it runs.
  static const auto again = [](const Password& p) { return Command::keyCommand(passwordMap(), p); };
  static constinit Kern::Once<const PassMap> map;
  return map.get([] {
    return Command::choiceCmd<PassCmd>({
        bindKey(enterKey, PassCmd([](const Password& p) { return Command::finish<InputCmd>(p); })),
        bindKey(simpleKey(Key::Backspace), PassCmd([](const Password& p) {
                  return bindCmd(Command::setState<InputCmd>(LineState::deletePasswordChar(p)), again);
                })),
        Command::useChar([](Kern::Char c) -> PassCmd {
          return [c](const Password& p) {
            return bindCmd(Command::setState<InputCmd>(LineState::addPasswordChar(c, p)), again);
          };
        }),
        bindKey(ctrlD, PassCmd([](const Password& p) {
                  // Ctrl-D means end of input only while nothing has been typed; after that it
                  // finishes the password as Enter does.
                  if (p.passwordState.empty()) return C::Result(std::nullopt);
                  return Command::finish<InputCmd>(p);
                })),
        bindKey(ctrlL, PassCmd([](const Password& p) { return bindCmd(Command::clearScreenCmd<InputCmd>(p), again); })),
    });
  });
}
}  // namespace

std::optional<String> getPassword(const InputT::InputT& in, std::optional<Kern::Char> mask, Kern::StringArg prompt) {
  return promptedInput<std::optional<String>>(
      in,
      [&](const Term::TermOps& ops, const Graphemes& prefix) {
        return InputT::runInputCmdT(in, ops, [&](InputCmd& c) {
          return RunCommand::runCommandLoop(c, ops, prefix, passwordMap(), Password{U"", mask});
        });
      },
      [](const Term::FileOps& f) {
        std::optional<String> line;
        // The read has to happen inside the callback, while echo is off; the line comes out
        // through the captured variable.
        f.withoutInputEcho([&] { line = f.getLocaleLine(); });
        return line;
      },
      prompt);
}

bool waitForAnyKey(const InputT::InputT& in, Kern::StringArg prompt) {
  using C = CmdM<InputCmd, bool>;
  return promptedInput<bool>(
      in,
      [&](const Term::TermOps& ops, const Graphemes& prefix) {
        // The map depends on nothing local to a call, so one copy serves every later wait.
        static constinit Kern::Once<const Command::KeyMap<C>> anyKeyOnce;
        const Command::KeyMap<C>& anyKey = anyKeyOnce.get([] {
          return Command::KeyMap<C>{[](const Key::Key& k) -> std::optional<Command::KeyConsumed<C>> {
            // Accepts whatever key comes, so a single key ends the wait; the answer is false for
            // Ctrl-D alone.
            return Command::Consumed(C::Result(k != ctrlD));
          }};
        });
        return InputT::runInputCmdT(in, ops, [&](InputCmd& c) {
          return RunCommand::runSteps(c, ops, prefix, C::GetKey(anyKey), LineState::lineChars(prefix, LineState::emptyIM()));
        });
      },
      [](const Term::FileOps& f) { return f.getLocaleChar().has_value(); }, prompt);
}

// A terminal context gives the backend's own external printer. A file context has no edited line
// to keep intact, so plain output serves.
std::function<void(const String&)> getExternalPrint(const InputT::InputT& in) {
  const Term::RunTerm& rt = in.runTerm();
  if (const auto* ops = std::get_if<Term::TermOps>(&rt.termOps)) return ops->externalPrint;
  return rt.putStrOut;
}

}  // namespace System::Console::Promptly
