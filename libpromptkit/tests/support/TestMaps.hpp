// A small key map for line reads until the edit modes exist: printable keys
// insert, Return finishes, Backspace deletes left, Left moves, Ctrl-D fails,
// ctrl-k kills the whole line into the ring and ctrl-y pastes it, ctrl-_
// undoes, Up and Down walk the history, and the history search keys (meta-j,
// meta-k, ctrl-r, ctrl-s) search it; Tab completes. It names itself lazily through
// testLineMap().
#pragma once

#include <System/Console/Promptly.hpp>
#include <System/Console/Promptly/Command/Completion.hpp>
#include <System/Console/Promptly/Command/History.hpp>
#include <System/Console/Promptly/Command/KillRing.hpp>
#include <System/Console/Promptly/Command/Undo.hpp>

namespace promptkit_test {

namespace PK = System::Console::Promptly;
using PK::InputCmd;
using PK::LineKeyMap;
using PK::LineState::InsertMode;
using LineCmd = PK::Command::Command<InputCmd, InsertMode, std::optional<Kern::String>>;

// Declared ahead because againLine and the map refer to each other: the map's entries continue
// with againLine, which reads its next key from the map.
inline const LineKeyMap& testLineMap();
// The map is fetched when this command runs, not while the map is being built. Calling
// testLineMap() during the set-up of its own static would enter that initialization again, which
// is undefined.
inline PK::Command::CmdM<InputCmd, std::optional<Kern::String>> againLine(const InsertMode& s) {
  return PK::Command::keyCommand(testLineMap(), s);
}
// Turns a plain state change into a key's command: f makes the new state, then againLine waits for
// the next key with it.
template <class F>
LineCmd editing(F f) {
  return [f](const InsertMode& s) { return PK::Command::bindCmd(PK::Command::change<InputCmd>(f, s), againLine); };
}
inline const LineKeyMap& testLineMap() {
  namespace C = PK::Command;
  using PK::Key::simpleChar;
  using PK::Key::simpleKey;
  // Built once, on the first call, and shared by later reads. Entries that pass through againLine
  // keep the read going; those for 10 and 4 do not, so they end it with a line or with a failure.
  // Control keys are given by the letter's place in the alphabet: k is the 11th letter, so ctrl-k
  // is 11, and ctrl-y is 25.
  static const LineKeyMap m = C::choiceCmd<LineCmd>({
      C::useChar([](Kern::Char c) -> LineCmd {
        // The character is captured by value, since the command runs after this function has
        // returned.
        return editing([c](const InsertMode& s) { return PK::LineState::insertChar(c, s); });
      }),
      C::bindKey(simpleChar(10), LineCmd([](const InsertMode& s) { return C::finish<InputCmd>(s); })),
      C::bindKey(simpleKey(PK::Key::Backspace), editing(PK::LineState::deletePrev)),
      C::bindKey(simpleKey(PK::Key::LeftKey), editing([](const InsertMode& s) { return PK::LineState::goLeft(s); })),
      C::bindKey(simpleChar(4), LineCmd([](const InsertMode&) { return C::failCmd<InputCmd, Kern::String>(); })),
      C::bindKey(simpleChar(11), LineCmd([](const InsertMode& s) {
                   return C::bindCmd(C::KillRing::killFromHelper<InputCmd, InsertMode>(C::KillRing::killAll(), s),
                                     againLine);
                 })),
      C::bindKey(simpleChar(25), LineCmd([](const InsertMode& s) {
                   // The paste command works on a state paired with a numeric argument, so the
                   // plain state is wrapped with 0 and the insertion is passed in as a function.
                   return C::bindCmd(C::KillRing::pasteCommand<InputCmd>(
                                         [](const PK::LineState::Graphemes& g, const InsertMode& x) {
                                           return PK::LineState::insertGraphemes(g, x);
                                         },
                                         PK::LineState::ArgMode<InsertMode>{0, s}),
                                     againLine);
                 })),
      C::bindKey(simpleChar(31), LineCmd([](const InsertMode& s) {
                   return C::bindCmd(C::Undo::commandUndo<InputCmd>(s), againLine);
                 })),
      C::bindKey(simpleKey(PK::Key::UpKey), LineCmd([](const InsertMode& s) {
                   return C::bindCmd(C::History::historyBack<InputCmd>(s), againLine);
                 })),
      C::bindKey(simpleKey(PK::Key::DownKey), LineCmd([](const InsertMode& s) {
                   return C::bindCmd(C::History::historyForward<InputCmd>(s), againLine);
                 })),
      C::bindKey(simpleKey(PK::Key::Home), LineCmd([](const InsertMode& s) {
                   // Home and End are bound to history commands here, not to cursor moves within
                   // the line.
                   return C::bindCmd(C::History::historyStart<InputCmd>(s), againLine);
                 })),
      C::bindKey(simpleKey(PK::Key::End), LineCmd([](const InsertMode& s) {
                   return C::bindCmd(C::History::historyEnd<InputCmd>(s), againLine);
                 })),
      C::thenCmd(C::Completion::completionCmd<InputCmd>(simpleChar(9)),
                 PK::Command::Command<InputCmd, InsertMode, std::optional<Kern::String>>(againLine)),
      C::thenCmd(C::History::searchHistory<InputCmd>(), PK::Command::Command<InputCmd, InsertMode, std::optional<Kern::String>>(againLine)),
  });
  // The reference stays valid because the map is a static, which lets commands look it up again at
  // each key.
  return m;
}

// Both slots get the same function, passed without calling it, so the keys are the same whichever
// slot is used.
inline PK::EditModeMaps testMaps() { return {testLineMap, testLineMap}; }

}  // namespace promptkit_test
