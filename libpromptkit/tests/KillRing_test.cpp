/*
 * Runs the kill ring and undo commands without a terminal or any keys. Lines are built with the
 * cursor at a chosen place, a small context holds the ring and the undo history, and a loop drives
 * each command to its result. Within a test the context carries over from one command to the next,
 * so the expected contents and counts depend on the order of the steps.
 */
#include <System/Console/Promptly/Command/KillRing.hpp>
#include <System/Console/Promptly/Command/Undo.hpp>
#include <gtest/gtest.h>

namespace {

namespace PK = System::Console::Promptly;
using namespace PK::Command::KillRing;
using namespace PK::Command::Undo;
using PK::LineState::CommandMode;
using PK::LineState::Graphemes;
using PK::LineState::InsertMode;
using Kern::String;

InsertMode at(Kern::StringArg l, Kern::StringArg r) {
  return PK::LineState::insertString(l, PK::LineState::IMode({}, PK::LineState::stringToGraphemes(r)));
}
String shown(const InsertMode& s) {
  return PK::LineState::graphemesToString(PK::LineState::beforeCursor({}, s)) + U"|" +
         PK::LineState::graphemesToString(PK::LineState::afterCursor(s));
}

// Commands are templates over their context, and these two accessors are all that the ones used
// here ask for.
struct Ctx {
  Undo u = initialUndo();
  KillStack ring;
  Undo& undo() { return u; }
  KillStack& killRing() { return ring; }
};

// Runs a step to its result with no keys: effects and actions only.
template <class A>
A run(Ctx& c, PK::Command::CmdM<Ctx, A> m) {
  using M = PK::Command::CmdM<Ctx, A>;
  // Each turn replaces the step with its successor. Only an action receives the context, so
  // changes to the ring or the undo history come from that branch.
  for (;;) {
    if (m.kind() == M::Kind::Result) return m.value();
    if (m.kind() == M::Kind::Act)
      m = m.action()(c);
    else
      m = m.next();
  }
}

TEST(KillRing, RingOperations) {
  Stack<int> s = push(1, push(2, push(3, emptyStack<int>())));  // 1 on top
  EXPECT_EQ(peek(emptyStack<int>()), std::nullopt);
  EXPECT_EQ(peek(s), 1);
  s = rotate(s);
  EXPECT_EQ(peek(s), 2);
  s = rotate(s);
  EXPECT_EQ(peek(s), 3);
  s = rotate(s);  // front empty: the back list turns around
  EXPECT_EQ(peek(s), 1);
  EXPECT_EQ(peek(rotate(push(9, emptyStack<int>()))), 9);
  EXPECT_TRUE(rotate(emptyStack<int>()).front.empty());
  EXPECT_EQ(Kern::show(push(1, emptyStack<int>())), U"Stack [1] []");
}

TEST(KillRing, KillsCopiesAndPastes) {
  // Both arguments are the same line with different cursors; what lies between the cursors is cut.
  // From after "abcde" back to after "ab" that is "cde".
  auto [killed, rest] = deleteFromDiffPrime(at(U"abcde", U""), at(U"ab", U"cde"));
  EXPECT_EQ(PK::LineState::graphemesToString(killed), U"cde");
  EXPECT_EQ(shown(rest), U"ab|");
  Ctx c;
  const KillHelper left3{SimpleMove{[](const InsertMode& s) {
    return PK::LineState::goLeft(PK::LineState::goLeft(PK::LineState::goLeft(s)));
  }}};
  InsertMode s = run(c, killFromHelper<Ctx, InsertMode>(left3, at(U"abcdef", U"")));
  EXPECT_EQ(shown(s), U"abc|");
  // One entry is there from the start, and the kill saved the line as it was before.
  EXPECT_EQ(c.u.pastUndo.size(), 2u);
  s = run(c, killFromHelper<Ctx, InsertMode>(SimpleMove{[](const InsertMode& x) { return PK::LineState::moveToStart(x); }}, at(U"", U"x")));
  EXPECT_TRUE(peek(c.ring)->empty());  // a kill that moves nowhere pushes an empty entry
  s = run(c, killFromHelper<Ctx, InsertMode>(killAll(), at(U"whole", U"")));
  EXPECT_EQ(shown(s), U"|");
  // The entries are "def", the empty one and "whole", which is on top for the pastes below.
  EXPECT_EQ(c.ring.front.size(), 3u);
  auto paste = [](const Graphemes& g, const InsertMode& x) { return PK::LineState::insertGraphemes(g, x); };
  EXPECT_EQ(shown(run(c, pasteCommand<Ctx>(paste, PK::LineState::ArgMode<InsertMode>{3, at(U"", U"!")}))),
            U"wholewholewhole|!");
  // An argument of 0 still pastes once.
  EXPECT_EQ(shown(run(c, pasteCommand<Ctx>(paste, PK::LineState::ArgMode<InsertMode>{0, at(U"", U"")}))), U"whole|");
  const std::size_t undos = c.u.pastUndo.size();
  // Copying pushes the same text as a kill would, but leaves line, cursor and undo history
  // unchanged.
  s = run(c, copyFromArgHelper<Ctx>(left3, PK::LineState::ArgMode<InsertMode>{1, at(U"xyz", U"")}));
  EXPECT_EQ(shown(s), U"xyz|");
  EXPECT_EQ(PK::LineState::graphemesToString(*peek(c.ring)), U"xyz");
  EXPECT_EQ(c.u.pastUndo.size(), undos);
  const KillHelper left1{SimpleMove{[](const InsertMode& x) { return PK::LineState::goLeft(x); }}};
  // The argument repeats the move, not the kill: two steps left from the end of "abc", then one
  // cut of "bc".
  s = run(c, killFromArgHelper<Ctx, InsertMode>(left1, PK::LineState::ArgMode<InsertMode>{2, at(U"abc", U"")}));
  EXPECT_EQ(shown(s), U"a|");
  // With nothing in the ring a paste changes nothing and saves no undo entry, whatever the
  // argument.
  Ctx empty;
  EXPECT_EQ(shown(run(empty, pasteCommand<Ctx>(paste, PK::LineState::ArgMode<InsertMode>{5, at(U"q", U"")}))), U"q|");
  EXPECT_EQ(empty.u.pastUndo.size(), 1u);
}

TEST(Undo, RecordUndoRedo) {
  Undo u = initialUndo();
  auto [back, u1] = undoPast(at(U"x", U""), u);
  EXPECT_EQ(shown(back), U"|");
  // The past is used up by now, so the line stays as it is and the redo entry for "x" survives.
  auto [same, u2] = undoPast(back, u1);
  EXPECT_EQ(shown(same), U"|");
  auto [fwd, u3] = redoFuture(same, u2);
  EXPECT_EQ(shown(fwd), U"x|");
  // Saving a line that differs from the last entry starts a new branch, so the redo list is
  // dropped.
  Undo r = saveToUndo(at(U"a", U""), Undo{{}, {at(U"z", U"")}});
  EXPECT_EQ(r.futureRedo.size(), 0u);
  r = Undo{{at(U"a", U"")}, {at(U"z", U"")}};
  EXPECT_EQ(saveToUndo(at(U"a", U""), r).futureRedo.size(), 1u);  // the same entry: redo kept
  EXPECT_EQ(saveToUndo(at(U"", U"a"), r).pastUndo.size(), 2u);   // the cursor is part of it
  // Entries are kept as insert-mode lines and turned into the caller's mode: "ab" with the cursor
  // at its end comes back in command mode on 'b'.
  auto [cm, u4] = undoPast(PK::LineState::enterCommandMode(at(U"q", U"")), Undo{{at(U"ab", U"")}, {}});
  EXPECT_EQ(PK::LineState::graphemesToString({cm.cur()}), U"b");
  Ctx c;
  InsertMode s = run(c, commandUndo<Ctx>(at(U"typed", U"")));
  EXPECT_EQ(shown(s), U"|");
  s = run(c, commandRedo<Ctx>(s));
  EXPECT_EQ(shown(s), U"typed|");
}

}  // namespace
