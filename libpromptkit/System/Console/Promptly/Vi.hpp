// The Vi edit mode: an insert-mode map and a command-mode map with counts,
// the repeat key, movements, the operators d, y and c, and history search.
//
// ViCmd is the command context of one line read in Vi mode: the line's
// InputCmd with the ViState on top, made fresh for every line. The stored
// command is a function, replayed on the count and line current at replay.
//
// Every map is a shared constant built on first use; maps that name each
// other do so through functions called when a key arrives.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include <System/Console/Promptly/Command.hpp>
#include <System/Console/Promptly/Command/History.hpp>
#include <System/Console/Promptly/Command/KillRing.hpp>
#include <System/Console/Promptly/InputT.hpp>
#include <System/Console/Promptly/LineState.hpp>

namespace System::Console::Promptly::Vi {

using InputT::InputCmd;
using LineState::ArgMode;
using LineState::CommandMode;
using LineState::Grapheme;
using LineState::Graphemes;
using LineState::InsertMode;

class ViCmd;

// The mode to go on in: command mode (first) or insert mode.
struct ModeChoice {
  std::variant<CommandMode, InsertMode> choice;
};
using DotCommand = Command::Command<ViCmd, ArgMode<CommandMode>, ModeChoice>;

struct ViState {
  DotCommand lastCommand;
  Graphemes lastSearch;
};
// The repeat key does nothing yet; no search text.
[[nodiscard]] ViState emptyViState();

class ViCmd : public InputCmd {
 public:
  explicit ViCmd(InputCmd line) : InputCmd(std::move(line)), vi_(emptyViState()) {}
  [[nodiscard]] ViState& viState() noexcept { return vi_; }

 private:
  ViState vi_;
};

// The search line: the character that opened it, then the typed text.
struct SearchEntry {
  InsertMode entryState;
  Kern::Char searchChar = U'/';
};
[[nodiscard]] Graphemes beforeCursor(const Graphemes& prefix, const SearchEntry& e);
[[nodiscard]] Graphemes afterCursor(const SearchEntry& e);
[[nodiscard]] Graphemes searchText(const SearchEntry& e);

using Line = std::optional<Kern::String>;
template <class S, class T>
using ViCommand = Command::Command<ViCmd, S, T>;
template <class S, class T>
using ViKeyCommand = Command::KeyCommand<ViCmd, S, T>;
using ViKeyMap = ViKeyCommand<InsertMode, Line>;
using ArgCM = ArgMode<CommandMode>;

// ---- the top maps ----------------------------------------------------------

[[nodiscard]] const ViKeyMap& viKeyCommands();
[[nodiscard]] Command::CmdM<ViCmd, Line> viCommands(const InsertMode& s);
[[nodiscard]] Command::CmdM<ViCmd, Line> viCommandActions(const CommandMode& s);
// No line when the line is empty, else the line.
template <class S>
[[nodiscard]] Command::CmdM<ViCmd, Line> eofIfEmpty(const S& s) {
  const InsertMode im = LineState::save(s);
  if (im.left.empty() && im.right.empty()) return Command::CmdM<ViCmd, Line>::Result(std::nullopt);
  return Command::finish<ViCmd>(s);
}

// ---- counts, stored commands, repeat ---------------------------------------

[[nodiscard]] const ViKeyCommand<CommandMode, ModeChoice>& repeatedCommands();
[[nodiscard]] const ViKeyCommand<ArgCM, ModeChoice>& repeatableCommands();
[[nodiscard]] const ViKeyCommand<ArgCM, CommandMode>& repeatableCmdMode();
[[nodiscard]] const ViKeyCommand<ArgCM, ModeChoice>& repeatableCmdToIMode();
[[nodiscard]] const ViKeyCommand<ArgCM, ArgCM>& reinputArg();
[[nodiscard]] Command::CmdM<ViCmd, ArgCM> noArg(const CommandMode& s);
[[nodiscard]] ViCommand<ArgCM, CommandMode> storedCmdAction(ViCommand<ArgCM, CommandMode> act);
[[nodiscard]] ViCommand<ArgCM, InsertMode> storedIAction(ViCommand<ArgCM, InsertMode> act);
[[nodiscard]] DotCommand storedAction(DotCommand act);
[[nodiscard]] ViCommand<ArgCM, CommandMode> killAndStoreCmd(Command::KillRing::KillHelper k);
[[nodiscard]] ViCommand<ArgCM, InsertMode> killAndStoreI(Command::KillRing::KillHelper k);
[[nodiscard]] DotCommand killAndStoreIE(Command::KillRing::KillHelper k);
[[nodiscard]] const ViKeyCommand<InsertMode, InsertMode>& insertChars();
[[nodiscard]] Command::CmdM<ViCmd, CommandMode> replaceOnce(const CommandMode& s);
[[nodiscard]] Command::CmdM<ViCmd, CommandMode> replaceLoop(const CommandMode& s);
[[nodiscard]] CommandMode flipCase(const CommandMode& s);

// ---- movements ---------------------------------------------------------------

using Movement = std::function<InsertMode(const InsertMode&)>;
[[nodiscard]] const std::vector<std::pair<Key::Key, Movement>>& movements();
[[nodiscard]] bool isWordChar(Kern::Char c) noexcept;
[[nodiscard]] bool isOtherChar(Kern::Char c) noexcept;
[[nodiscard]] bool isBigWordChar(Kern::Char c) noexcept;
[[nodiscard]] InsertMode goToWordDelEnd(const InsertMode& s);
[[nodiscard]] InsertMode goToBigWordDelEnd(const InsertMode& s);
[[nodiscard]] Command::KillRing::KillHelper wordErase();
[[nodiscard]] const ViKeyCommand<ArgCM, CommandMode>& pureMovements();

// ---- operators ----------------------------------------------------------------

[[nodiscard]] Command::CmdM<ViCmd, CommandMode> deletionCmd(const ArgCM& s);
[[nodiscard]] Command::CmdM<ViCmd, CommandMode> yankCommand(const ArgCM& s);
[[nodiscard]] Command::CmdM<ViCmd, ModeChoice> deletionToInsertCmd(const ArgCM& s);

// ---- simple actions, insert-mode keys, braces ---------------------------------

[[nodiscard]] const ViKeyCommand<CommandMode, CommandMode>& simpleCmdActions();
[[nodiscard]] const ViKeyCommand<CommandMode, InsertMode>& exitingCommands();
[[nodiscard]] const ViKeyCommand<InsertMode, InsertMode>& simpleInsertions();
[[nodiscard]] const std::vector<std::pair<Kern::Char, Kern::Char>>& braceList();
[[nodiscard]] std::optional<Kern::Char> matchingRightBrace(Kern::Char c);
[[nodiscard]] std::optional<Kern::Char> matchingLeftBrace(Kern::Char c);
// (the graphemes visited, last visited first; the rest) when d closes c.
[[nodiscard]] std::optional<std::pair<Graphemes, LineState::GSeq>> scanBraces(Kern::Char c, Kern::Char d,
                                                                             LineState::GSeq xs);
[[nodiscard]] InsertMode findMatchingBrace(const InsertMode& s);
[[nodiscard]] std::pair<Graphemes, InsertMode> deleteMatchingBrace(const InsertMode& s);

// ---- search ---------------------------------------------------------------------

[[nodiscard]] Command::CmdM<ViCmd, CommandMode> viSearchHist(Command::History::Direction d, const Graphemes& text,
                                                            const CommandMode& s);
[[nodiscard]] Command::CmdM<ViCmd, CommandMode> viEnterSearch(Kern::Char c, Command::History::Direction d,
                                                             const CommandMode& s);

}  // namespace System::Console::Promptly::Vi
