/*
 * Turns cursor moves and word edits into key-bound commands and joins them into one map. The line
 * functions take a line and return a new one; changing, killing and wordCase wrap such functions
 * as commands. An edit command yields a line, which emacsCommands hands to again to read the next
 * key, while the commands in enders yield the final result or go on through deleting. What paste
 * and delete remember from key to key lives in closures and in the choice of the next map.
 */
#include <System/Console/Promptly/Emacs.hpp>

#include <Kern/Unicode.hpp>
#include <System/Console/Promptly/Command/Completion.hpp>
#include <System/Console/Promptly/Command/History.hpp>
#include <System/Console/Promptly/Command/KillRing.hpp>
#include <System/Console/Promptly/Command/Undo.hpp>
#include <Kern/Once.hpp>

namespace System::Console::Promptly::Emacs {

namespace C = Command;
namespace L = LineState;
using C::bindCmd;
using C::bindKey;
using C::CmdM;
using Key::ctrlChar;
using Key::metaChar;
using Key::simpleKey;
using Line = std::optional<Kern::String>;
using LineCmd = C::Command<InputCmd, InsertMode, Line>;
using EditCmd = C::Command<InputCmd, InsertMode, InsertMode>;

bool isWordAlnum(Kern::Char c) noexcept { return Kern::isAlphaNum(c); }

// Stops where the character before the cursor is alphanumeric and the one under it is not. With
// "ab cd" and the cursor before a, that is between b and the space.
InsertMode wordRight(const InsertMode& s) {
  return L::goRightUntil(
      [](const InsertMode& x) { return L::afterChar(isWordAlnum, x) && !L::overChar(isWordAlnum, x); }, s);
}
InsertMode wordLeft(const InsertMode& s) {
  return L::goLeftUntil([](const InsertMode& x) { return L::atStart(isWordAlnum, x); }, s);
}
// A word here is any run without spaces, so control-w takes "foo-bar" whole, where meta-backspace,
// built on wordLeft, treats the hyphen as a boundary.
InsertMode bigWordLeft(const InsertMode& s) {
  return L::goLeftUntil(
      [](const InsertMode& x) { return L::atStart([](Kern::Char c) { return !Kern::isSpace(c); }, x); }, s);
}

// The skipped graphemes stay in r.left unchanged and the new word goes in after them. For "(foo
// bar" with the cursor at the start and capitalize as f, word is "foo", rest is " bar", and "(Foo"
// ends up left of the cursor. With no word ahead, f is called on an empty list, so it must accept
// one.
InsertMode modifyWord(const std::function<Graphemes(const Graphemes&)>& f, const InsertMode& s) {
  InsertMode r = L::skipRight([](Kern::Char c) { return !isWordAlnum(c); }, s);
  Graphemes word;
  L::GSeq rest = r.right;
  while (!rest.empty() && isWordAlnum(rest.front().gBaseChar)) {
    word.push_back(rest.front());
    rest = rest.dropFront();
  }
  return L::insertGraphemes(f(word), InsertMode{r.left, rest});
}

Graphemes capitalize(const Graphemes& gs) {
  Graphemes out = gs;
  if (!out.empty()) out.front() = L::modifyBaseChar(Kern::toUpper, out.front());
  return out;
}

namespace {

template <class F>
EditCmd changing(F f) {
  return [f](const InsertMode& s) { return C::change<InputCmd>(f, s); };
}
// Takes a plain function pointer, so a lambda given here must capture nothing.
EditCmd killing(InsertMode (*move)(const InsertMode&)) {
  return [move](const InsertMode& s) {
    return C::KillRing::killFromHelper<InputCmd, InsertMode>(C::KillRing::SimpleMove{move}, s);
  };
}
EditCmd wordCase(Kern::Char (*f)(Kern::Char) noexcept) {
  return changing([f](const InsertMode& s) {
    return modifyWord([f](const Graphemes& w) { return L::mapBaseChars(f, w); }, s);
  });
}
CmdM<InputCmd, Line> again(const InsertMode& s) { return C::keyCommand(emacsCommands(), s); }

// Each entry is inserted into before, the line as it was ahead of the paste, not into the line on
// show. With "x" before the cursor and entries a then b, control-y gives "xa" and meta-y gives
// "xb", not "xab". The rotated ring travels in the closure, so each meta-y goes on from the last.
CmdM<InputCmd, InsertMode> rotating(const InsertMode& before, const C::KillRing::KillStack& ring,
                                    const InsertMode& shown) {
  const C::KeyCommand<InputCmd, InsertMode, InsertMode> next =
      bindKey(metaChar(U'y'), EditCmd([before, ring](const InsertMode&) {
                C::KillRing::KillStack r = C::KillRing::rotate(ring);
                const Graphemes t = C::KillRing::peek(r).value_or(Graphemes{});
                return bindCmd(C::setState<InputCmd>(L::insertGraphemes(t, before)),
                               [before, r](const InsertMode& x) { return rotating(before, r, x); });
              }));
  return C::try_(next, shown);
}

// Control-d once the line was not empty: deletes and reads the next key here,
// so that emptying the line with control-d never ends the reading.
CmdM<InputCmd, Line> deleting(const InsertMode& s);
// control-d is listed ahead of the whole map because emacsCommands() binds it too, and that
// binding ends the input on an empty line.
const EmacsMap& afterDelete() {
  static constinit Kern::Once<const EmacsMap> m;
  return m.get([] {
    return C::choiceCmd<LineCmd>({
        bindKey(ctrlChar(U'd'), LineCmd(deleting)),
        EmacsMap{[](const Key::Key& k) { return emacsCommands().lookupKM(k); }},
    });
  });
}
// If one control-d empties "a", the next one comes back here and skips the empty-line test in
// enders. This lasts only while control-d follows control-d: after another editing key, again
// reads with the full map, where control-d on an empty line ends the input.
CmdM<InputCmd, Line> deleting(const InsertMode& s) {
  return bindCmd(C::change<InputCmd>(L::deleteNext, s),
                 [](const InsertMode& x) { return C::keyCommand(afterDelete(), x); });
}

}  // namespace

CmdM<InputCmd, InsertMode> rotatePaste(const InsertMode& s) {
  return CmdM<InputCmd, InsertMode>::Act([s](InputCmd& c) {
    const C::KillRing::KillStack ring = c.killRing();
    const std::optional<Graphemes> top = C::KillRing::peek(ring);
    // With an empty kill ring the line comes back as it was, and no meta-y is waited for.
    if (!top) return CmdM<InputCmd, InsertMode>::Result(s);
    return bindCmd(C::setState<InputCmd>(L::insertGraphemes(*top, s)),
                   [s, ring](const InsertMode& x) { return rotating(s, ring, x); });
  });
}

const EditMap& simpleActions() {
  static constinit Kern::Once<const EditMap> m;
  return m.get([] {
    return C::choiceCmd<EditCmd>({
        bindKey(simpleKey(Key::LeftKey), changing([](const InsertMode& s) { return L::goLeft(s); })),
        bindKey(simpleKey(Key::RightKey), changing([](const InsertMode& s) { return L::goRight(s); })),
        bindKey(simpleKey(Key::Backspace), changing(L::deletePrev)),
        bindKey(simpleKey(Key::Delete), changing(L::deleteNext)),
        C::changeFromChar<InputCmd, InsertMode>(L::insertChar),
        C::Completion::completionCmd<InputCmd>(Key::simpleChar(9)),
        bindKey(simpleKey(Key::UpKey), EditCmd(C::History::historyBack<InputCmd, InsertMode>)),
        bindKey(simpleKey(Key::DownKey), EditCmd(C::History::historyForward<InputCmd, InsertMode>)),
        bindKey(simpleKey(Key::SearchReverse), EditCmd([](const InsertMode& s) {
                  return C::History::searchForPrefix<InputCmd>(C::History::Direction::Reverse, s);
                })),
        bindKey(simpleKey(Key::SearchForward), EditCmd([](const InsertMode& s) {
                  return C::History::searchForPrefix<InputCmd>(C::History::Direction::Forward, s);
                })),
        C::History::searchHistory<InputCmd>(),
    });
  });
}

const EditMap& controlActions() {
  // The builder below captures these commands by reference, which works because get runs it before
  // this function returns.
  const auto toStart = changing([](const InsertMode& s) { return L::moveToStart(s); });
  const auto toEnd = changing([](const InsertMode& s) { return L::moveToEnd(s); });
  const auto left = changing([](const InsertMode& s) { return L::goLeft(s); });
  const auto right = changing([](const InsertMode& s) { return L::goRight(s); });
  // Bound to control-_ and again behind control-x, where try_ looks for control-u as the second
  // key.
  const EditCmd undo = C::Undo::commandUndo<InputCmd, InsertMode>;
  static constinit Kern::Once<const EditMap> m;
  return m.get([&] {
    return C::choiceCmd<EditCmd>({
        bindKey(ctrlChar(U'a'), toStart),
        bindKey(ctrlChar(U'e'), toEnd),
        bindKey(ctrlChar(U'b'), left),
        bindKey(ctrlChar(U'f'), right),
        bindKey(metaChar(U'f'), changing(wordRight)),
        bindKey(metaChar(U'b'), changing(wordLeft)),
        bindKey(Key::ctrlKey(simpleKey(Key::LeftKey)), changing(wordLeft)),
        bindKey(Key::ctrlKey(simpleKey(Key::RightKey)), changing(wordRight)),
        bindKey(metaChar(U'c'), changing([](const InsertMode& s) { return modifyWord(capitalize, s); })),
        bindKey(metaChar(U'l'), wordCase(Kern::toLower)),
        bindKey(metaChar(U'u'), wordCase(Kern::toUpper)),
        bindKey(ctrlChar(U'_'), undo),
        bindKey(ctrlChar(U'x'),
                EditCmd([undo](const InsertMode& s) { return C::try_(bindKey(ctrlChar(U'u'), undo), s); })),
        bindKey(ctrlChar(U't'), changing(L::transposeChars)),
        bindKey(ctrlChar(U'p'), EditCmd(C::History::historyBack<InputCmd, InsertMode>)),
        bindKey(ctrlChar(U'n'), EditCmd(C::History::historyForward<InputCmd, InsertMode>)),
        bindKey(metaChar(U'<'), EditCmd(C::History::historyStart<InputCmd, InsertMode>)),
        bindKey(metaChar(U'>'), EditCmd(C::History::historyEnd<InputCmd, InsertMode>)),
        bindKey(simpleKey(Key::Home), toStart),
        bindKey(simpleKey(Key::End), toEnd),
        bindKey(ctrlChar(U'w'), killing(bigWordLeft)),
        bindKey(Key::metaKey(simpleKey(Key::Backspace)), killing(wordLeft)),
        bindKey(metaChar(U'd'), killing(wordRight)),
        bindKey(ctrlChar(U'k'), killing([](const InsertMode& s) { return L::moveToEnd(s); })),
        bindKey(simpleKey(Key::KillLine), killing([](const InsertMode& s) { return L::moveToStart(s); })),
        bindKey(ctrlChar(U'y'), EditCmd(rotatePaste)),
        bindKey(ctrlChar(U'l'), EditCmd(C::clearScreenCmd<InputCmd, InsertMode>)),
    });
  });
}

const EmacsMap& enders() {
  static constinit Kern::Once<const EmacsMap> m;
  return m.get([] {
    return C::choiceCmd<LineCmd>({
        bindKey(Key::simpleChar(10), LineCmd(C::finish<InputCmd, InsertMode>)),
        bindKey(ctrlChar(U'd'), LineCmd([](const InsertMode& s) {
                  // Both sides must be empty: at the end of a non-empty line only right is, and
                  // control-d then goes to deleting.
                  if (s.left.empty() && s.right.empty()) return C::failCmd<InputCmd, Kern::String>();
                  return deleting(s);
                })),
    });
  });
}

// An editing key gives an InsertMode, which thenCmd passes to again to read another key with this
// same map. The enders stand outside thenCmd because their commands already give the optional
// string that leaves this loop.
const EmacsMap& emacsCommands() {
  static constinit Kern::Once<const EmacsMap> m;
  return m.get([] {
    return C::choiceCmd<LineCmd>({
        C::thenCmd(C::choiceCmd<EditCmd>({simpleActions(), controlActions()}), LineCmd(again)),
        enders(),
    });
  });
}

}  // namespace System::Console::Promptly::Emacs
