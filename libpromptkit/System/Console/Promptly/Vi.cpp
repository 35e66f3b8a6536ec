/*
 * Runs vi-style line editing as a chain of key-driven commands, where a key map turns each key
 * into a command that yields the next editing state. Two top loops, one for insert mode and one
 * for command mode, hand the line to each other until Enter or ctrl-D gives a result. In command
 * mode a count is gathered first and travels with the line as an ArgCM, then the operator or
 * motion uses it. The session state shared between commands is the last repeatable command and the
 * last search term. The key maps that need no run-time text are built once, on first use, and
 * refer to the looping commands by function name so that they can be recursive.
 */
#include <System/Console/Promptly/Vi.hpp>

#include <Data/Sequence.hpp>
#include <Kern/Unicode.hpp>
#include <System/Console/Promptly/Command/Completion.hpp>
#include <System/Console/Promptly/Command/Undo.hpp>
#include <Kern/Once.hpp>

namespace System::Console::Promptly::Vi {

namespace C = Command;
namespace L = LineState;
namespace KR = Command::KillRing;
namespace H = Command::History;
using C::bindCmd;
using C::bindKey;
using C::CmdM;
using C::setState;
using C::withoutConsuming;
using Key::ctrlChar;
using Key::simpleChar;
using Key::simpleKey;
using CM = CommandMode;
using IM = InsertMode;

namespace {

// Ends a command with a value and asks for no effect, unlike setState, which the other helpers use
// when the line changes.
template <class T>
CmdM<ViCmd, T> done(T x) {
  return CmdM<ViCmd, T>::Result(std::move(x));
}
CmdM<ViCmd, ModeChoice> inCommandMode(const CM& s) { return done(ModeChoice{s}); }
CmdM<ViCmd, ModeChoice> inInsertMode(const IM& s) { return done(ModeChoice{s}); }
// Gives up the count and keeps the line as it was, which is how an unfinished operator or motion
// ends.
CmdM<ViCmd, CM> dropArg(const ArgCM& a) { return setState<ViCmd>(a.argState); }
template <class S, class F>
ViCommand<S, decltype(std::declval<F>()(std::declval<const S&>()))> changing(F f) {
  return [f](const S& s) { return setState<ViCmd>(f(s)); };
}
const Key::Key escKey = simpleChar(27);

// The keys of the listed characters; each runs f on its digit's value.
template <class S, class T, class F>
ViKeyCommand<S, T> foreachDigit(F f, const char* digits) {
  // The value is the character's distance from '0', so the string may hold only decimal digits:
  // '7' gives 7. Leaving '0' out of the string leaves that key free for another binding.
  std::vector<ViKeyCommand<S, T>> ms;
  for (const char* p = digits; *p; ++p) {
    const int v = *p - '0';
    ms.push_back(bindKey(simpleChar(static_cast<Kern::Char>(*p)), ViCommand<S, T>([f, v](const S& s) {
                           return setState<ViCmd>(f(v, s));
                         })));
  }
  return C::choiceCmd(std::move(ms));
}

}  // namespace

ViState emptyViState() {
  // Before any change has been made, the repeat key finds this command, which drops the count and
  // stays in command mode, so lastCommand is callable from the start.
  return ViState{[](const ArgCM& a) { return inCommandMode(a.argState); }, {}};
}

Graphemes beforeCursor(const Graphemes& prefix, const SearchEntry& e) {
  // The search character is shown as part of the prompt. With "ab" typed left of the cursor after
  // '/', the result is the prefix followed by "/ab".
  Graphemes out = prefix;
  for (const Grapheme& g : L::stringToGraphemes(Kern::String(1, e.searchChar))) out.push_back(g);
  for (const Grapheme& g : L::beforeCursor({}, e.entryState)) out.push_back(g);
  return out;
}
Graphemes afterCursor(const SearchEntry& e) { return L::afterCursor(e.entryState); }
Graphemes searchText(const SearchEntry& e) { return L::listSave(e.entryState); }

// ---- character classes and movements -------------------------------------------

bool isWordChar(Kern::Char c) noexcept { return Kern::isAlphaNum(c) || c == U'_'; }
// Together with blanks and word characters this splits all characters into three classes, so in
// "foo.bar" the dot is a run of its own.
bool isOtherChar(Kern::Char c) noexcept { return !Kern::isSpace(c) && !isWordChar(c); }
bool isBigWordChar(Kern::Char c) noexcept { return !Kern::isSpace(c); }

namespace {
// The negated tests are written out as named functions because either() takes plain function
// pointers of type Class.
bool notWordChar(Kern::Char c) noexcept { return !isWordChar(c); }
bool notOtherChar(Kern::Char c) noexcept { return !isOtherChar(c); }
bool notBigWordChar(Kern::Char c) noexcept { return !isBigWordChar(c); }
using Test = bool (*)(const L::CharPred&, const IM&);
using Class = bool (*)(Kern::Char) noexcept;
// t of f, or else t of g.
L::StatePred either(Test t, Class f, Class g) {
  // Testing the two classes one at a time makes the border between a word and punctuation count as
  // a stop. A single test for non-blank characters would see "foo.bar" as one run, which is what
  // the big-word motions do.
  return [t, f, g](const IM& s) { return t(f, s) || t(g, s); };
}
// From the f of "foo.bar baz" repeated moves stop at the dot, at the b of bar and at the b of baz.
IM wordRightV(const IM& s) { return L::goRightUntil(either(L::atStart, isWordChar, isOtherChar), s); }
IM wordLeftV(const IM& s) { return L::goLeftUntil(either(L::atStart, isWordChar, isOtherChar), s); }
IM wordEndV(const IM& s) { return L::goRightUntil(either(L::atEnd, isWordChar, isOtherChar), s); }
IM bigWordRight(const IM& s) { return L::goRightUntil([](const IM& x) { return L::atStart(isBigWordChar, x); }, s); }
IM bigWordLeftV(const IM& s) { return L::goLeftUntil([](const IM& x) { return L::atStart(isBigWordChar, x); }, s); }
IM bigWordEnd(const IM& s) { return L::goRightUntil([](const IM& x) { return L::atEnd(isBigWordChar, x); }, s); }
IM firstNonBlank(const IM& s) { return L::skipRight(Kern::isSpace, L::moveToStart(s)); }
L::CharPred is(Kern::Char c) {
  return [c](Kern::Char x) { return x == c; };
}
}  // namespace

// Stops just past the end of the current run, which is where the next class begins. From the f of
// "foo bar" it halts on the blank, whereas wordRightV goes on to the b. Operators need this
// because their range ends before the cursor's new place.
IM goToWordDelEnd(const IM& s) {
  return L::goRightUntil(either(L::atStart, notWordChar, notOtherChar), s);
}
// The same stop for blank-separated words: from the f of "foo.x bar" it passes the dot and halts
// on the blank.
IM goToBigWordDelEnd(const IM& s) {
  return L::goRightUntil([](const IM& x) { return L::atStart(notBigWordChar, x); }, s);
}
// Erases back to the start of a blank-separated word, so punctuation goes along with it. Both
// modes use it for ctrl-W.
KR::KillHelper wordErase() { return KR::SimpleMove{bigWordLeftV}; }

const std::vector<std::pair<Key::Key, Movement>>& movements() {
  static constinit Kern::Once<const std::vector<std::pair<Key::Key, Movement>>> table;
  // The plain motions and the operators both read this table, so a key added here also becomes a
  // range for d, y and c. An operator that needs a different range must bind the key ahead of the
  // table.
  return table.get([] {
    return std::vector<std::pair<Key::Key, Movement>>{
        {simpleChar(U'h'), [](const IM& s) { return L::goLeft(s); }},
        {simpleChar(U'l'), [](const IM& s) { return L::goRight(s); }},
        {simpleChar(U' '), [](const IM& s) { return L::goRight(s); }},
        {simpleKey(Key::LeftKey), [](const IM& s) { return L::goLeft(s); }},
        {simpleKey(Key::RightKey), [](const IM& s) { return L::goRight(s); }},
        {simpleChar(U'0'), [](const IM& s) { return L::moveToStart(s); }},
        {simpleChar(U'$'), [](const IM& s) { return L::moveToEnd(s); }},
        {simpleChar(U'^'), firstNonBlank},
        {simpleChar(U'%'), findMatchingBrace},
        {simpleChar(U'w'), wordRightV},
        {simpleChar(U'W'), bigWordRight},
        {simpleChar(U'b'), wordLeftV},
        {simpleChar(U'B'), bigWordLeftV},
        {simpleChar(U'e'), wordEndV},
        {simpleChar(U'E'), bigWordEnd},
    };
  });
}

namespace {
// f F t T: the motion for the searched character.
struct CharSearch {
  Kern::Char key;
  // Builds the motion once the searched character is known, since that takes a second key press.
  Movement (*motion)(Kern::Char);
};
// Stops with the found character under the cursor. As an operator range this leaves the character
// out, so the operators use it for t.
Movement fMove(Kern::Char c) {
  return [c](const IM& s) { return L::goRightUntil([c](const IM& x) { return L::overChar(is(c), x); }, s); };
}
// Going left, the cursor ends on the found character, and the range between there and the old
// place includes it. The same function therefore serves both the plain F and the operator F.
Movement bigFMove(Kern::Char c) {
  return [c](const IM& s) { return L::goLeftUntil([c](const IM& x) { return L::overChar(is(c), x); }, s); };
}
// Stops one character short of the match: in "abcd" with the cursor on a, searching for c lands on
// b.
Movement tMove(Kern::Char c) {
  return [c](const IM& s) { return L::goRightUntil([c](const IM& x) { return L::beforeChar(is(c), x); }, s); };
}
// Stops just to the right of the match, so neither the motion nor an operator range touches the
// found character.
Movement bigTMove(Kern::Char c) {
  return [c](const IM& s) { return L::goLeftUntil([c](const IM& x) { return L::afterChar(is(c), x); }, s); };
}
// The operators' f covers the found character too.
Movement fKill(Kern::Char c) {
  // Going one past the match is what brings it into the range: in "abcd" from a, a search for c
  // yields "abc".
  return [c](const IM& s) { return L::goRightUntil([c](const IM& x) { return L::afterChar(is(c), x); }, s); };
}
}  // namespace

const ViKeyCommand<ArgCM, CM>& pureMovements() {
  static constinit Kern::Once<const ViKeyCommand<ArgCM, CM>> m;
  return m.get([] {
    using Cmd = ViCommand<ArgCM, CM>;
    std::vector<ViKeyCommand<ArgCM, CM>> ms;
    for (const CharSearch& cs : {CharSearch{U'f', fMove}, CharSearch{U'F', bigFMove}, CharSearch{U't', tMove},
                                 CharSearch{U'T', bigTMove}}) {
      // The second key picks the target. A key that useChar does not take drops the count and
      // stays unread, so the command-mode loop handles it next.
      const ViKeyCommand<ArgCM, CM> then = C::choiceCmd<Cmd>({
          C::useChar([motion = cs.motion](Kern::Char c) -> Cmd {
            // The motion works on insert-mode positions while the state is a command-mode line,
            // and applyCmdArg bridges the two as well as applying the count.
            return [motion, c](const ArgCM& a) { return setState<ViCmd>(L::applyCmdArg(motion(c), a)); };
          }),
          withoutConsuming(Cmd(dropArg)),
      });
      ms.push_back(bindKey(simpleChar(cs.key), Cmd([then](const ArgCM& a) { return C::keyCommand(then, a); })));
    }
    // These motions are bound without storing them, so moving about leaves the last repeatable
    // command as it was.
    for (const auto& [k, mv] : movements())
      ms.push_back(bindKey(k, Cmd([mv = mv](const ArgCM& a) { return setState<ViCmd>(L::applyCmdArg(mv, a)); })));
    return C::choiceCmd(std::move(ms));
  });
}

// ---- braces ---------------------------------------------------------------------

const std::vector<std::pair<Kern::Char, Kern::Char>>& braceList() {
  // The two characters of a pair must differ, because the scan raises the depth on one and lowers
  // it on the other.
  static constinit Kern::Once<const std::vector<std::pair<Kern::Char, Kern::Char>>> l;
  return l.get([] { return std::vector<std::pair<Kern::Char, Kern::Char>>{{U'(', U')'}, {U'[', U']'}, {U'{', U'}'}}; });
}
std::optional<Kern::Char> matchingRightBrace(Kern::Char c) {
  for (const auto& [l, r] : braceList())
    if (l == c) return r;
  return std::nullopt;
}
std::optional<Kern::Char> matchingLeftBrace(Kern::Char c) {
  for (const auto& [l, r] : braceList())
    if (r == c) return l;
  return std::nullopt;
}

namespace {
// The graphemes visited, in visiting order (the match last), and the rest.
std::optional<std::pair<Graphemes, L::GSeq>> scanVisit(Kern::Char c, Kern::Char d, L::GSeq xs) {
  Graphemes visited;
  // The brace under the cursor is already counted, so callers pass only what lies beyond it. For
  // "(a(b)c)" the input is "a(b)c)": the depth goes to 2 at the inner opener, back to 1 at its
  // closer and to 0 at the last character, which ends the scan.
  int depth = 1;
  while (!xs.empty()) {
    const Grapheme x = xs.front();
    xs = std::move(xs).dropFront();
    visited.push_back(x);
    if (x.gBaseChar == c)
      ++depth;
    else if (x.gBaseChar == d)
      --depth;
    if (depth == 0) return std::pair{std::move(visited), std::move(xs)};
  }
  // The text ran out with the depth still above zero, so the brace has no partner.
  return std::nullopt;
}
// Which way the brace under the cursor matches, and the scan.
struct BraceMatch {
  bool rightward;
  // Kept in scan order: for a leftward match it starts with the character next to the cursor and
  // ends with the opener.
  Graphemes visited;
  // What lies beyond the match on the scanned side. For a leftward match it keeps the order of the
  // left side, nearest character first, so it can be used as a new left side directly.
  L::GSeq rest;
};
std::optional<BraceMatch> matchBrace(const IM& s) {
  // At the end of the line there is no character under the cursor to match.
  if (s.right.empty()) return std::nullopt;
  const Kern::Char g = s.right.front().gBaseChar;
  // An opener scans the text after itself and a closer scans the left side, which does not hold
  // the cursor's character. An unmatched opener falls through to the second test, fails there too
  // and gives nothing.
  if (auto d = matchingRightBrace(g))
    if (auto r = scanVisit(g, *d, s.right.dropFront())) return BraceMatch{true, std::move(r->first), std::move(r->second)};
  if (auto d = matchingLeftBrace(g))
    if (auto r = scanVisit(g, *d, s.left)) return BraceMatch{false, std::move(r->first), std::move(r->second)};
  return std::nullopt;
}
}  // namespace

std::optional<std::pair<Graphemes, L::GSeq>> scanBraces(Kern::Char c, Kern::Char d, L::GSeq xs) {
  auto r = scanVisit(c, d, std::move(xs));
  // Callers get the match first: scanning "a)b" for the closer visits "a)" and returns ")a" with
  // "b" as the rest.
  if (r) std::reverse(r->first.begin(), r->first.end());
  return r;
}

IM findMatchingBrace(const IM& s) {
  const std::optional<BraceMatch> m = matchBrace(s);
  // With no brace or no partner the line and cursor stay put, so the key does nothing.
  if (!m) return s;
  const Grapheme& g = s.right.front();
  if (m->rightward) {
    // All from the opener up to but not including the match moves to the left side. With "(ab)c"
    // and the cursor on the opener, the left side gains "(ab" and the right side becomes ")c".
    // Taking end() - 1 is valid because visited holds at least the match.
    Graphemes before{g};
    before.insert(before.end(), m->visited.begin(), m->visited.end() - 1);
    return IM{L::insertGraphemes(before, IM{s.left, {}}).left, m->rest.cons(m->visited.back())};
  }
  L::GSeq right = s.right;
  // Visited characters come nearest first, so pushing them one by one restores reading order. For
  // "(ab)" with the cursor on the closer, the right side grows from ")" to "b)", "ab)" and "(ab)",
  // leaving the cursor on the opener.
  for (const Grapheme& x : m->visited) right = std::move(right).cons(x);
  return IM{m->rest, std::move(right)};
}

std::pair<Graphemes, IM> deleteMatchingBrace(const IM& s) {
  const std::optional<BraceMatch> m = matchBrace(s);
  // Nothing deleted and the same line back when there is no partner.
  if (!m) return {{}, s};
  const Grapheme& g = s.right.front();
  if (m->rightward) {
    // The deleted text includes both braces in reading order: "x(ab)c" from the opener gives
    // "(ab)" and leaves x and c on either side of the cursor.
    Graphemes deleted{g};
    deleted.insert(deleted.end(), m->visited.begin(), m->visited.end());
    return {std::move(deleted), IM{s.left, m->rest}};
  }
  // The leftward scan ran backwards, so it is reversed before the closer under the cursor is added
  // at the end.
  Graphemes deleted(m->visited.rbegin(), m->visited.rend());
  deleted.push_back(g);
  return {std::move(deleted), IM{m->rest, s.right.dropFront()}};
}

// ---- stored commands -------------------------------------------------------------

namespace {
template <class S>
CmdM<ViCmd, S> storeLastCmd(const DotCommand& act, const S& s) {
  // The write waits inside an Act until the command is run, because only then is there a ViCmd
  // whose state can be changed. The line passes through untouched.
  return CmdM<ViCmd, S>::Act([act, s](ViCmd& c) {
    c.viState().lastCommand = act;
    return done(s);
  });
}
}  // namespace

DotCommand storedAction(DotCommand act) {
  // What is stored is the bare action, not this wrapper, so a repeat runs the change without
  // storing it again. The count is not stored either: after 3x, a plain repeat deletes one
  // character and a repeat with count 2 deletes two.
  return [act](const ArgCM& a) { return bindCmd(storeLastCmd(act, a), act); };
}
ViCommand<ArgCM, CM> storedCmdAction(ViCommand<ArgCM, CM> act) {
  // A stored command has to say which mode it ends in, so the repeat version wraps the result
  // while the direct version keeps its plain type.
  const DotCommand dot = [act](const ArgCM& a) { return bindCmd(act(a), inCommandMode); };
  return [act, dot](const ArgCM& a) { return bindCmd(storeLastCmd(dot, a), act); };
}
ViCommand<ArgCM, IM> storedIAction(ViCommand<ArgCM, IM> act) {
  // Repeating this one ends in insert mode, just as the first run did.
  const DotCommand dot = [act](const ArgCM& a) { return bindCmd(act(a), inInsertMode); };
  return [act, dot](const ArgCM& a) { return bindCmd(storeLastCmd(dot, a), act); };
}
ViCommand<ArgCM, CM> killAndStoreCmd(KR::KillHelper k) {
  return storedCmdAction([k](const ArgCM& a) { return KR::killFromArgHelper<ViCmd, CM>(k, a); });
}
ViCommand<ArgCM, IM> killAndStoreI(KR::KillHelper k) {
  return storedIAction([k](const ArgCM& a) { return KR::killFromArgHelper<ViCmd, IM>(k, a); });
}
// For key maps where another branch may stay in command mode: the result is already a ModeChoice,
// so all branches share one type.
DotCommand killAndStoreIE(KR::KillHelper k) {
  return storedAction([k](const ArgCM& a) { return bindCmd(KR::killFromArgHelper<ViCmd, IM>(k, a), inInsertMode); });
}

// Commands that expect a count see 1 when none was typed.
CmdM<ViCmd, ArgCM> noArg(const CM& s) { return done(ArgCM{1, s}); }

// ---- counts and the repeatable commands -------------------------------------------

namespace {
CmdM<ViCmd, ArgCM> argLoop(const ArgCM& a);
const ViKeyCommand<ArgCM, ArgCM>& argDigits() {
  static constinit Kern::Once<const ViKeyCommand<ArgCM, ArgCM>> m;
  return m.get([] {
    return C::choiceCmd<ViCommand<ArgCM, ArgCM>>({
        C::thenCmd(foreachDigit<ArgCM, ArgCM>([](int v, const ArgCM& a) { return L::addNum(v, a); }, "0123456789"),
                   ViCommand<ArgCM, ArgCM>(argLoop)),
        withoutConsuming(ViCommand<ArgCM, ArgCM>(done<ArgCM>)),
    });
  });
}
// Reads further digits until another key comes, and leaves that key unread for the caller's map.
// In d12w the 1 is already taken, the 2 makes the count 12, and w is then looked up by the
// operator.
CmdM<ViCmd, ArgCM> argLoop(const ArgCM& a) { return C::keyCommand(argDigits(), a); }

CmdM<ViCmd, ModeChoice> countLoop(const ArgCM& a);
const ViKeyCommand<ArgCM, ModeChoice>& countKeys() {
  using Cmd = ViCommand<ArgCM, ModeChoice>;
  static constinit Kern::Once<const ViKeyCommand<ArgCM, ModeChoice>> m;
  return m.get([] {
    // Once a count has begun, 0 is a digit and not the move to the line start, so 10l moves by
    // ten. The repeatable map is fetched at lookup, not while this map is being built. A key that
    // fits neither drops the count and is left for the command-mode loop.
    return C::choiceCmd<Cmd>({
        C::thenCmd(foreachDigit<ArgCM, ArgCM>([](int v, const ArgCM& a) { return L::addNum(v, a); }, "0123456789"),
                   Cmd(countLoop)),
        ViKeyCommand<ArgCM, ModeChoice>{[](const Key::Key& k) { return repeatableCommands().lookupKM(k); }},
        withoutConsuming(Cmd([](const ArgCM& a) { return bindCmd(dropArg(a), inCommandMode); })),
    });
  });
}
CmdM<ViCmd, ModeChoice> countLoop(const ArgCM& a) { return C::keyCommand(countKeys(), a); }

CmdM<ViCmd, ModeChoice> repeatLast(const ArgCM& a) {
  // The line is saved for undo before the repeat, since a stored run of typed text does no saving
  // of its own. The last command is read when the Act runs, and it gets the count typed for the
  // repeat.
  return bindCmd(C::Undo::saveForUndo<ViCmd>(a), [](const ArgCM& x) {
    return CmdM<ViCmd, ModeChoice>::Act([x](ViCmd& c) { return c.viState().lastCommand(x); });
  });
}

template <class F>
ViCommand<ArgCM, CM> savedChange(F f) {
  return storedCmdAction([f](const ArgCM& a) {
    // Saving once, ahead of the counted change, makes 5x a single undo step.
    return bindCmd(C::Undo::saveForUndo<ViCmd>(a),
                   [f](const ArgCM& x) { return setState<ViCmd>(L::applyArg(f, x)); });
  });
}
CM deleteLeftOf(const CM& s) {
  // Nothing to delete on an empty line or at its start.
  if (s.isEmpty() || s.left().empty()) return s;
  // The front of the left side is the character next to the cursor: with the cursor on the c of
  // "abc", b goes and the cursor stays on c.
  return L::CMode(s.left().dropFront(), s.cur(), s.right());
}
}  // namespace

const ViKeyCommand<ArgCM, ArgCM>& reinputArg() {
  static constinit Kern::Once<const ViKeyCommand<ArgCM, ArgCM>> m;
  return m.get([] {
    // A count typed after the operator starts afresh from the bare line and replaces an earlier
    // one, so 2d3w works on three words, not six. 0 cannot start a count here, which keeps d0 as a
    // delete to the line start.
    return C::thenCmd(
        foreachDigit<ArgCM, ArgCM>([](int v, const ArgCM& a) { return L::startArg(v, a.argState); }, "123456789"),
        ViCommand<ArgCM, ArgCM>(argLoop));
  });
}

const ViKeyCommand<ArgCM, CM>& repeatableCmdMode() {
  using Cmd = ViCommand<ArgCM, CM>;
  static constinit Kern::Once<const ViKeyCommand<ArgCM, CM>> m;
  return m.get([] {
    // The single-key changes store themselves here, while d and y store only once their range is
    // known. The motions come without storing, so the repeat key still replays the last stored
    // command after them.
    return C::choiceCmd<Cmd>({
        bindKey(simpleChar(U'x'), savedChange([](const CM& s) { return L::deleteChar(s); })),
        bindKey(simpleChar(U'X'), savedChange(deleteLeftOf)),
        bindKey(simpleChar(U'~'), savedChange([](const CM& s) { return L::goRight(flipCase(s)); })),
        bindKey(simpleChar(U'p'),
                storedCmdAction([](const ArgCM& a) { return KR::pasteCommand<ViCmd>(L::pasteGraphemesAfter, a); })),
        bindKey(simpleChar(U'P'),
                storedCmdAction([](const ArgCM& a) { return KR::pasteCommand<ViCmd>(L::pasteGraphemesBefore, a); })),
        bindKey(simpleChar(U'd'), Cmd(deletionCmd)),
        bindKey(simpleChar(U'y'), Cmd(yankCommand)),
        bindKey(ctrlChar(U'w'), killAndStoreCmd(wordErase())),
        pureMovements(),
    });
  });
}

const ViKeyCommand<ArgCM, ModeChoice>& repeatableCmdToIMode() {
  static constinit Kern::Once<const ViKeyCommand<ArgCM, ModeChoice>> m;
  // Kept apart from the other repeatable commands because it may end in insert mode or, when given
  // up, in command mode.
  return m.get([] { return bindKey(simpleChar(U'c'), ViCommand<ArgCM, ModeChoice>(deletionToInsertCmd)); });
}

const ViKeyCommand<ArgCM, ModeChoice>& repeatableCommands() {
  using Cmd = ViCommand<ArgCM, ModeChoice>;
  static constinit Kern::Once<const ViKeyCommand<ArgCM, ModeChoice>> m;
  return m.get([] {
    // All branches must end in a ModeChoice, so those that stay in command mode are wrapped to say
    // so.
    return C::choiceCmd<Cmd>({
        repeatableCmdToIMode(),
        C::thenCmd(repeatableCmdMode(), ViCommand<CM, ModeChoice>(inCommandMode)),
        bindKey(simpleChar(U'.'), Cmd(repeatLast)),
    });
  });
}

const ViKeyCommand<CM, ModeChoice>& repeatedCommands() {
  using Cmd = ViCommand<CM, ModeChoice>;
  static constinit Kern::Once<const ViKeyCommand<CM, ModeChoice>> m;
  return m.get([] {
    // Only 1 to 9 start a count, so a lone 0 falls to the second branch and runs as a motion with
    // count 1.
    return C::choiceCmd<Cmd>({
        C::thenCmd(foreachDigit<CM, ArgCM>([](int v, const CM& s) { return L::startArg(v, s); }, "123456789"),
                   ViCommand<ArgCM, ModeChoice>(countLoop)),
        C::doBefore(ViCommand<CM, ArgCM>(noArg), repeatableCommands()),
    });
  });
}

// ---- typed runs, replace, case -------------------------------------------------------

namespace {
using Run = Data::Sequence::Seq<Kern::Char>;
CmdM<ViCmd, IM> insertRun(const Run& run, const IM& s) {
  using Cmd = ViCommand<IM, IM>;
  // This map is built anew for each key because it carries the text typed so far.
  const ViKeyCommand<IM, IM> next = C::choiceCmd<Cmd>({
      C::useChar([run](Kern::Char d) -> Cmd {
        return [run, d](const IM& s) {
          // Inserts the character, then goes on with a run longer by one: after "a", typing b
          // continues with "ab".
          return bindCmd(setState<ViCmd>(L::insertChar(d, s)),
                         [r = run.snoc(d)](const IM& x) { return insertRun(r, x); });
        };
      }),
      withoutConsuming(Cmd([run](const IM& s) {
        // Any other key, an arrow or Backspace included, ends the run and is left unread. Only the
        // characters typed since the last such key are stored.
        const std::vector<Kern::Char> cs = run.toList();
        const Kern::String text(cs.begin(), cs.end());
        // A repeat begins in command mode, so the text is inserted through withCommandMode and the
        // line stays in that mode. A count of 3 inserts the run three times.
        const DotCommand again = [text](const ArgCM& a) {
          return bindCmd(setState<ViCmd>(L::applyArg(
                             [&text](const CM& x) {
                               return L::withCommandMode([&text](const IM& im) { return L::insertString(text, im); }, x);
                             },
                             a)),
                         inCommandMode);
        };
        // This replaces what was stored before, including the change that opened insert mode, so
        // the repeat key then inserts the typed text alone.
        return storeLastCmd(again, s);
      })),
  });
  return C::keyCommand(next, s);
}
}  // namespace

const ViKeyCommand<IM, IM>& insertChars() {
  static constinit Kern::Once<const ViKeyCommand<IM, IM>> m;
  return m.get([] {
    // The first character opens a new run, and the following ones are gathered by insertRun until
    // the typing stops.
    return C::useChar([](Kern::Char c) -> ViCommand<IM, IM> {
      return [c](const IM& s) {
        return bindCmd(setState<ViCmd>(L::insertChar(c, s)), [c](const IM& x) { return insertRun(Run().snoc(c), x); });
      };
    });
  });
}

// Takes no count and is not stored, so the repeat key still refers to the command before it.
CmdM<ViCmd, CM> replaceOnce(const CM& s) {
  return C::try_(C::useChar([](Kern::Char c) -> ViCommand<CM, CM> {
                   return [c](const CM& x) { return setState<ViCmd>(L::replaceChar(c, x)); };
                 }),
                 s);
}

namespace {
CmdM<ViCmd, CM> overwrite(const IM& s);
const ViKeyCommand<IM, CM>& overwriteKeys() {
  using Cmd = ViCommand<IM, CM>;
  // Wraps an edit so that overwriting goes on after it. The loop is named as a function, which
  // lets the map refer to it before the map is complete.
  auto step = [](auto f) {
    return Cmd([f](const IM& s) { return bindCmd(setState<ViCmd>(f(s)), overwrite); });
  };
  static constinit Kern::Once<const ViKeyCommand<IM, CM>> m;
  return m.get([&] {
    // Arrow keys move without leaving the overwrite loop. A key that fits no other branch returns
    // to command mode and stays unread, so Escape ends here and is then read once more by the
    // command-mode map.
    return C::choiceCmd<Cmd>({
        bindKey(simpleKey(Key::LeftKey), step([](const IM& s) { return L::goLeft(s); })),
        bindKey(simpleKey(Key::RightKey), step([](const IM& s) { return L::goRight(s); })),
        C::useChar([](Kern::Char c) -> Cmd {
          return [c](const IM& s) { return bindCmd(setState<ViCmd>(L::replaceCharIM(c, s)), overwrite); };
        }),
        withoutConsuming(Cmd([](const IM& s) { return setState<ViCmd>(L::enterCommandModeRight(s)); })),
    });
  });
}
CmdM<ViCmd, CM> overwrite(const IM& s) { return C::keyCommand(overwriteKeys(), s); }
}  // namespace

CmdM<ViCmd, CM> replaceLoop(const CM& s) {
  // The undo point is set once before the loop, so one undo takes back the whole overwrite. The
  // line becomes an insert-mode line because the loop works on positions between characters.
  return bindCmd(C::Undo::saveForUndo<ViCmd>(s),
                 [](const CM& x) { return bindCmd(setState<ViCmd>(L::insertFromCommandMode(x)), overwrite); });
}

CM flipCase(const CM& s) {
  // On an empty line there is no current character to change.
  if (s.isEmpty()) return s;
  // Lower case goes up and the rest goes through toLower, so characters without case stay as they
  // are. Only the base character of the grapheme is altered.
  const L::Grapheme g = L::modifyBaseChar(
      [](Kern::Char c) { return Kern::isLower(c) ? Kern::toUpper(c) : Kern::toLower(c); }, s.cur());
  return L::CMode(s.left(), g, s.right());
}

// ---- operators --------------------------------------------------------------------------

namespace {
// The range keys after an operator: alt when a search key gets no character.
template <class T>
ViKeyCommand<ArgCM, T> useMovementsForKill(ViCommand<ArgCM, T> alt,
                                            std::function<ViCommand<ArgCM, T>(KR::KillHelper)> use) {
  using Cmd = ViCommand<ArgCM, T>;
  // These three come first because the movement table binds the same keys. The plain e stops on
  // the last letter and would leave it behind: on "foo bar" the range must reach the blank to
  // cover "foo". For % the kill has to take in both braces.
  std::vector<ViKeyCommand<ArgCM, T>> ms = {
      bindKey(simpleChar(U'e'), use(KR::SimpleMove{goToWordDelEnd})),
      bindKey(simpleChar(U'E'), use(KR::SimpleMove{goToBigWordDelEnd})),
      bindKey(simpleChar(U'%'), use(KR::GenericKill{deleteMatchingBrace})),
  };
  // An operator's range ends just before the target position, so f and t each go one step further
  // than the plain motions. In "abcd" from a, df with c removes "abc" and dt with c removes "ab".
  for (const CharSearch& cs : {CharSearch{U'f', fKill}, CharSearch{U'F', bigFMove}, CharSearch{U't', fMove},
                               CharSearch{U'T', bigTMove}}) {
    // The kill is made only when the searched character arrives. If it does not, alt decides the
    // result, which may be a different type for each operator.
    const ViKeyCommand<ArgCM, T> then = C::choiceCmd<Cmd>({
        C::useChar([use, motion = cs.motion](Kern::Char c) -> Cmd { return use(KR::SimpleMove{motion(c)}); }),
        withoutConsuming(alt),
    });
    ms.push_back(bindKey(simpleChar(cs.key), Cmd([then](const ArgCM& a) { return C::keyCommand(then, a); })));
  }
  for (const auto& [k, mv] : movements()) ms.push_back(bindKey(k, use(KR::SimpleMove{mv})));
  return C::choiceCmd(std::move(ms));
}

const ViKeyCommand<ArgCM, CM>& deletionKeys() {
  using Cmd = ViCommand<ArgCM, CM>;
  static constinit Kern::Once<const ViKeyCommand<ArgCM, CM>> m;
  return m.get([] {
    // A count leads back to deletionCmd, so the range key is read again with the new number. A
    // second d takes the whole line, and a key that names no range abandons the deletion and is
    // left unread.
    return C::choiceCmd<Cmd>({
        C::thenCmd(reinputArg(), Cmd(deletionCmd)),
        bindKey(simpleChar(U'd'), killAndStoreCmd(KR::killAll())),
        useMovementsForKill<CM>(dropArg, killAndStoreCmd),
        withoutConsuming(Cmd(dropArg)),
    });
  });
}
ViCommand<ArgCM, CM> copying(KR::KillHelper h) {
  // A yank is stored like a change, so the repeat key can run it again with a new count.
  return storedCmdAction([h](const ArgCM& a) { return KR::copyFromArgHelper<ViCmd>(h, a); });
}
const ViKeyCommand<ArgCM, CM>& yankKeys() {
  using Cmd = ViCommand<ArgCM, CM>;
  static constinit Kern::Once<const ViKeyCommand<ArgCM, CM>> m;
  return m.get([] {
    return C::choiceCmd<Cmd>({
        C::thenCmd(reinputArg(), Cmd(yankCommand)),
        bindKey(simpleChar(U'y'), copying(KR::killAll())),
        useMovementsForKill<CM>(dropArg, copying),
        withoutConsuming(Cmd(dropArg)),
    });
  });
}
const ViKeyCommand<ArgCM, ModeChoice>& changeKeys() {
  using Cmd = ViCommand<ArgCM, ModeChoice>;
  static constinit Kern::Once<const ViKeyCommand<ArgCM, ModeChoice>> m;
  return m.get([] {
    // The w and W entries must precede the shared ranges, which bind them to the start of the next
    // word. On "foo bar" cw removes "foo" and keeps the blank, while dw removes the blank too. A
    // change that is given up stays in command mode.
    return C::choiceCmd<Cmd>({
        C::thenCmd(reinputArg(), Cmd(deletionToInsertCmd)),
        bindKey(simpleChar(U'c'), killAndStoreIE(KR::killAll())),
        bindKey(simpleChar(U'w'), killAndStoreIE(KR::SimpleMove{goToWordDelEnd})),
        bindKey(simpleChar(U'W'), killAndStoreIE(KR::SimpleMove{goToBigWordDelEnd})),
        useMovementsForKill<ModeChoice>([](const ArgCM& a) { return bindCmd(dropArg(a), inCommandMode); },
                                        killAndStoreIE),
        withoutConsuming(Cmd([](const ArgCM& a) { return inCommandMode(a.argState); })),
    });
  });
}
}  // namespace

// The key map holds this function, not itself, so the map is fetched again only when a key is
// read. Asking for the map while it is being built would re-enter its own initialisation.
CmdM<ViCmd, CM> deletionCmd(const ArgCM& s) { return C::keyCommand(deletionKeys(), s); }
CmdM<ViCmd, CM> yankCommand(const ArgCM& s) { return C::keyCommand(yankKeys(), s); }
CmdM<ViCmd, ModeChoice> deletionToInsertCmd(const ArgCM& s) { return C::keyCommand(changeKeys(), s); }

// ---- search ----------------------------------------------------------------------------------

CmdM<ViCmd, CM> viSearchHist(H::Direction d, const Graphemes& text, const CM& s) {
  return CmdM<ViCmd, CM>::Act([d, text, s](ViCmd& c) {
    // An empty term means the last one, which serves n, N and a search confirmed with nothing
    // typed.
    const Graphemes term = text.empty() ? c.viState().lastSearch : text;
    auto r = H::doSearch(c, false, H::SearchMode{term, L::insertFromCommandMode(s), d});
    // A search that yields an effect instead of a match performs that effect and puts the original
    // line back. The remembered term is not touched in this case.
    if (auto* e = std::get_if<C::Effect>(&r)) return CmdM<ViCmd, CM>::DoEffect(*e, setState<ViCmd>(s));
    // Remembered only after a match, so a failed search leaves n and N on the earlier term.
    c.viState().lastSearch = term;
    return setState<ViCmd>(L::enterCommandModeRight(std::get<H::SearchMode>(r).foundHistory));
  });
}

namespace {
CmdM<ViCmd, CM> searchEntry(H::Direction d, const CM& before, const SearchEntry& e) {
  using Cmd = ViCommand<SearchEntry, CM>;
  // Applies an edit to the typed pattern and reads the next key. The search character, the
  // direction and the line from before the search are carried along unchanged.
  auto editing = [d, before](auto f) {
    return Cmd([d, before, f](const SearchEntry& x) {
      const SearchEntry y{f(x.entryState), x.searchChar};
      return bindCmd(setState<ViCmd>(y), [d, before](const SearchEntry& z) { return searchEntry(d, before, z); });
    });
  };
  // Enter runs the search from the line that was there before the prompt. A key that fits no other
  // branch cancels, restores that line and is left for the command-mode loop.
  const ViKeyCommand<SearchEntry, CM> keys = C::choiceCmd<Cmd>({
      C::useChar([editing](Kern::Char ch) -> Cmd {
        return editing([ch](const IM& s) { return L::insertChar(ch, s); });
      }),
      bindKey(simpleKey(Key::LeftKey), editing([](const IM& s) { return L::goLeft(s); })),
      bindKey(simpleKey(Key::RightKey), editing([](const IM& s) { return L::goRight(s); })),
      bindKey(simpleKey(Key::Backspace), editing(L::deletePrev)),
      bindKey(simpleKey(Key::Delete), editing(L::deleteNext)),
      bindKey(simpleChar(10), Cmd([d, before](const SearchEntry& x) { return viSearchHist(d, searchText(x), before); })),
      withoutConsuming(Cmd([before](const SearchEntry&) { return setState<ViCmd>(before); })),
  });
  return C::keyCommand(keys, e);
}
}  // namespace

CmdM<ViCmd, CM> viEnterSearch(Kern::Char c, H::Direction d, const CM& s) {
  // The prompt replaces the line as the current state, so the line is captured here for a cancel
  // or a failed search.
  return bindCmd(setState<ViCmd>(SearchEntry{L::emptyIM(), c}),
                 [d, s](const SearchEntry& e) { return searchEntry(d, s, e); });
}

// ---- simple actions, insert-mode keys -----------------------------------------------------------

namespace {
template <class F>
ViCommand<CM, CM> thenToStart(F hist) {
  return [hist](const CM& s) {
    // A history line is entered with the cursor at its start, however far along the previous line
    // it was.
    return bindCmd(hist(s), [](const CM& x) { return setState<ViCmd>(L::moveToStart(x)); });
  };
}
ViCommand<CM, CM> withCountOne(ViCommand<ArgCM, CM> f) {
  // For kills bound in a map that carries no count: they expect an ArgCM and get one with count 1.
  return [f](const CM& s) { return f(L::startArg(1, s)); };
}
}  // namespace

const ViKeyCommand<CM, CM>& simpleCmdActions() {
  using Cmd = ViCommand<CM, CM>;
  const Cmd newer = thenToStart(H::historyForward<ViCmd, CM>);
  const Cmd older = thenToStart(H::historyBack<ViCmd, CM>);
  static constinit Kern::Once<const ViKeyCommand<CM, CM>> m;
  return m.get([&] {
    // Escape is bound to no change because it often arrives here unread, after ending an overwrite
    // or abandoning an operator. The directions of n and N are fixed, Reverse and Forward,
    // whichever of / and ? began the search.
    return C::choiceCmd<Cmd>({
        bindKey(escKey, changing<CM>([](const CM& s) { return s; })),
        bindKey(simpleChar(U'r'), Cmd(replaceOnce)),
        bindKey(simpleChar(U'R'), Cmd(replaceLoop)),
        bindKey(simpleChar(U'D'),
                withCountOne(killAndStoreCmd(KR::SimpleMove{[](const IM& s) { return L::moveToEnd(s); }}))),
        bindKey(ctrlChar(U'l'), Cmd(C::clearScreenCmd<ViCmd, CM>)),
        bindKey(simpleChar(U'u'), Cmd(C::Undo::commandUndo<ViCmd, CM>)),
        bindKey(ctrlChar(U'r'), Cmd(C::Undo::commandRedo<ViCmd, CM>)),
        bindKey(simpleChar(U'j'), newer),
        bindKey(simpleChar(U'k'), older),
        bindKey(simpleKey(Key::DownKey), newer),
        bindKey(simpleKey(Key::UpKey), older),
        bindKey(simpleChar(U'/'), Cmd([](const CM& s) { return viEnterSearch(U'/', H::Direction::Reverse, s); })),
        bindKey(simpleChar(U'?'), Cmd([](const CM& s) { return viEnterSearch(U'?', H::Direction::Forward, s); })),
        bindKey(simpleChar(U'n'), Cmd([](const CM& s) { return viSearchHist(H::Direction::Reverse, {}, s); })),
        bindKey(simpleChar(U'N'), Cmd([](const CM& s) { return viSearchHist(H::Direction::Forward, {}, s); })),
        bindKey(simpleKey(Key::KillLine),
                withCountOne(killAndStoreCmd(KR::SimpleMove{[](const IM& s) { return L::moveToStart(s); }}))),
    });
  });
}

const ViKeyCommand<CM, IM>& exitingCommands() {
  using Cmd = ViCommand<CM, IM>;
  // The line is turned into an insert-mode line first and then moved, so the cursor ends before
  // the first character.
  const Cmd atStart = changing<CM>([](const CM& s) { return L::moveToStart(L::insertFromCommandMode(s)); });
  const Cmd atEnd = changing<CM>([](const CM& s) { return L::moveToEnd(L::appendFromCommandMode(s)); });
  static constinit Kern::Once<const ViKeyCommand<CM, IM>> m;
  return m.get([&] {
    // Only S and C store themselves for repeating. After the others the repeat key changes its
    // meaning once text is typed, as insertRun stores that text.
    return C::choiceCmd<Cmd>({
        bindKey(simpleChar(U'i'), changing<CM>(L::insertFromCommandMode)),
        bindKey(simpleChar(U'I'), atStart),
        bindKey(simpleKey(Key::Home), atStart),
        bindKey(simpleChar(U'a'), changing<CM>(L::appendFromCommandMode)),
        bindKey(simpleChar(U'A'), atEnd),
        bindKey(simpleKey(Key::End), atEnd),
        bindKey(simpleChar(U's'), changing<CM>([](const CM& s) { return L::insertFromCommandMode(L::deleteChar(s)); })),
        bindKey(simpleChar(U'S'), Cmd([](const CM& s) { return killAndStoreI(KR::killAll())(L::startArg(1, s)); })),
        bindKey(simpleChar(U'C'), Cmd([](const CM& s) {
                  return killAndStoreI(KR::SimpleMove{[](const IM& x) { return L::moveToEnd(x); }})(L::startArg(1, s));
                })),
    });
  });
}

const ViKeyCommand<IM, IM>& simpleInsertions() {
  using Cmd = ViCommand<IM, IM>;
  static constinit Kern::Once<const ViKeyCommand<IM, IM>> m;
  return m.get([] {
    // Of these keys only plain typing is stored for the repeat key. The kills here use
    // killFromHelper, which takes the bare line, as insert mode has no counts.
    return C::choiceCmd<Cmd>({
        bindKey(simpleKey(Key::LeftKey), changing<IM>([](const IM& s) { return L::goLeft(s); })),
        bindKey(simpleKey(Key::RightKey), changing<IM>([](const IM& s) { return L::goRight(s); })),
        bindKey(simpleKey(Key::Backspace), changing<IM>(L::deletePrev)),
        bindKey(simpleKey(Key::Delete), changing<IM>(L::deleteNext)),
        bindKey(simpleKey(Key::Home), changing<IM>([](const IM& s) { return L::moveToStart(s); })),
        bindKey(simpleKey(Key::End), changing<IM>([](const IM& s) { return L::moveToEnd(s); })),
        insertChars(),
        bindKey(ctrlChar(U'l'), Cmd(C::clearScreenCmd<ViCmd, IM>)),
        bindKey(simpleKey(Key::UpKey), Cmd(H::historyBack<ViCmd, IM>)),
        bindKey(simpleKey(Key::DownKey), Cmd(H::historyForward<ViCmd, IM>)),
        bindKey(simpleKey(Key::SearchReverse),
                Cmd([](const IM& s) { return H::searchForPrefix<ViCmd>(H::Direction::Reverse, s); })),
        bindKey(simpleKey(Key::SearchForward),
                Cmd([](const IM& s) { return H::searchForPrefix<ViCmd>(H::Direction::Forward, s); })),
        H::searchHistory<ViCmd>(),
        bindKey(simpleKey(Key::KillLine), Cmd([](const IM& s) {
                  return KR::killFromHelper<ViCmd, IM>(KR::SimpleMove{[](const IM& x) { return L::moveToStart(x); }},
                                                       s);
                })),
        bindKey(ctrlChar(U'w'), Cmd([](const IM& s) { return KR::killFromHelper<ViCmd, IM>(wordErase(), s); })),
        C::Completion::completionCmd<ViCmd>(simpleChar(9)),
    });
  });
}

// ---- the top maps ----------------------------------------------------------------------------------

namespace {
CmdM<ViCmd, Line> goOn(const ModeChoice& m) {
  // The result of a counted command decides which top loop reads the next key.
  if (const auto* cm = std::get_if<CM>(&m.choice)) return viCommandActions(*cm);
  return viCommands(std::get<IM>(m.choice));
}
const ViKeyCommand<CM, Line>& commandModeMap() {
  using Cmd = ViCommand<CM, Line>;
  static constinit Kern::Once<const ViKeyCommand<CM, Line>> m;
  return m.get([] {
    // Only Enter and ctrl-D can end the loop with a result. The other groups differ in what they
    // leave behind: a command-mode line, an insert-mode line, or a choice that goOn resolves.
    return C::choiceCmd<Cmd>({
        bindKey(simpleChar(10), Cmd(C::finish<ViCmd, CM>)),
        bindKey(ctrlChar(U'd'), Cmd(eofIfEmpty<CM>)),
        C::thenCmd(simpleCmdActions(), Cmd(viCommandActions)),
        C::thenCmd(exitingCommands(), ViCommand<IM, Line>(viCommands)),
        C::thenCmd(repeatedCommands(), ViCommand<ModeChoice, Line>(goOn)),
    });
  });
}
}  // namespace

const ViKeyMap& viKeyCommands() {
  using Cmd = ViCommand<IM, Line>;
  static constinit Kern::Once<const ViKeyMap> m;
  return m.get([] {
    // Insert-mode edits come back to this loop, and Escape turns the line into a command-mode line
    // and moves to the other one.
    return C::choiceCmd<Cmd>({
        bindKey(simpleChar(10), Cmd(C::finish<ViCmd, IM>)),
        bindKey(ctrlChar(U'd'), Cmd(eofIfEmpty<IM>)),
        C::thenCmd(simpleInsertions(), Cmd(viCommands)),
        bindKey(escKey,
                Cmd([](const IM& s) { return bindCmd(setState<ViCmd>(L::enterCommandMode(s)), viCommandActions); })),
    });
  });
}
// Entry point for insert mode. The map is fetched on each key, so the loop and the map can refer
// to each other.
CmdM<ViCmd, Line> viCommands(const IM& s) { return C::keyCommand(viKeyCommands(), s); }
CmdM<ViCmd, Line> viCommandActions(const CM& s) { return C::keyCommand(commandModeMap(), s); }

}  // namespace System::Console::Promptly::Vi
