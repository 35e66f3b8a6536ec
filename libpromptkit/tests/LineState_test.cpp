/*
 * Checks the text model of the line editor: grouping characters into graphemes, editing in insert
 * and command mode, the states for arguments, passwords and messages, and measuring and showing
 * text. Edits take a state and return a new one, so a starting state can be reused across checks.
 * Helpers draw the cursor into the text, as "|" between characters in insert mode and as brackets
 * around the current character in command mode.
 */
#include <System/Console/Promptly/Backend/WCWidth.hpp>
#include <System/Console/Promptly/LineState.hpp>
#include <gtest/gtest.h>

#include <random>

namespace {

using namespace System::Console::Promptly::LineState;
using namespace System::Console::Promptly::Backend::WCWidth;
using Kern::String;

Graphemes gs(Kern::StringArg s) { return stringToGraphemes(s); }
// The line with "|" at the cursor.
String shown(const InsertMode& s) {
  return graphemesToString(beforeCursor({}, s)) + U"|" + graphemesToString(afterCursor(s));
}
String shown(const CommandMode& s) {
  // Tested first because an empty command line has no current character to show.
  if (s.isEmpty()) return U"<empty>";
  return graphemesToString(beforeCursor({}, s)) + U"[" + graphemesToString({s.cur()}) + U"]" +
         graphemesToString(Graphemes(s.right().begin(), s.right().end()));
}
InsertMode at(Kern::StringArg left, Kern::StringArg right) {
  return insertGraphemes(gs(left), IMode({}, gs(right)));
}

TEST(Graphemes, Grouping) {
  // The escape sequence up to U+0002 becomes one grapheme, with ESC as its base and the rest
  // attached to it. The markers U+0001 and U+0002 vanish, which leaves the sequence, '>' and the
  // space.
  const Graphemes prompt = gs(U"\x01\x1b[1m\x02> ");
  ASSERT_EQ(prompt.size(), 3u);
  EXPECT_EQ(prompt[0], (Grapheme{0x1B, U"[1m"}));
  EXPECT_EQ(prompt[1].gBaseChar, U'>');
  // Combining marks with no character before them have nothing to attach to and are dropped.
  EXPECT_EQ(gs(U"\u0301\u0302e\u0301"), (Graphemes{Grapheme{U'e', U"\u0301"}}));
  EXPECT_EQ(gs(U"\x1bx").size(), 2u);  // no U+0002: an ordinary escape
  EXPECT_EQ(gs(U"\x01\u0301a"), (Graphemes{baseGrapheme(U'a')}));
  EXPECT_FALSE(isCombiningChar(0x10FFFE));
  EXPECT_FALSE(isCombiningChar(0x0903));  // Mc
  EXPECT_EQ(Kern::show(gs(U"e\u0301b")), U"[\"e\\769\",\"b\"]");
}

// Text without the special characters comes back whole.
TEST(Graphemes, RoundTripProperty) {
  std::mt19937 g(3);
  // The draw below takes an index modulo 9, the number of entries here, so the two must change
  // together. Neither ESC nor U+0001 is among them, as those do not survive grouping unchanged.
  const Kern::Char alphabet[] = {U'a', U'Z', U' ', 0x301, 0x308, 0x4E2D, 0x1F600, U'\t', 0x0903};
  for (int round = 0; round < 500; ++round) {
    String t;
    for (int n = static_cast<int>(g() % 12); n > 0; --n) t.push_back(alphabet[g() % 9]);
    while (!t.empty() && isCombiningChar(t.front())) t.erase(t.begin());
    // Leading marks were removed above because grouping would drop them and the texts would
    // differ.
    EXPECT_EQ(graphemesToString(gs(t)), t);
  }
}

TEST(InsertModeEdits, Table) {
  EXPECT_EQ(shown(insertChar(0x301, emptyIM())), U"|");
  EXPECT_EQ(gs(toResult(insertChar(0x301, at(U"a", U"")))).size(), 1u);
  EXPECT_EQ(shown(insertString(U"\u0301b", at(U"a", U""))), U"ab|");
  EXPECT_EQ(shown(deleteNext(at(U"ab", U""))), U"ab|");
  EXPECT_EQ(shown(deletePrev(at(U"", U"ab"))), U"|ab");
  EXPECT_EQ(shown(deletePrev(at(U"ab", U"c"))), U"a|c");
  EXPECT_EQ(shown(goLeft(at(U"", U"ab"))), U"|ab");
  EXPECT_EQ(shown(goRight(at(U"ab", U""))), U"ab|");
  EXPECT_EQ(shown(moveToStart(at(U"ab", U"cd"))), U"|abcd");
  EXPECT_EQ(shown(moveToEnd(at(U"ab", U"cd"))), U"abcd|");
  // At the end of the line the last two characters swap. Elsewhere the characters on either side
  // of the cursor swap and the cursor moves past both, and with nothing before the cursor the line
  // is left alone.
  EXPECT_EQ(shown(transposeChars(at(U"ab", U""))), U"ba|");
  EXPECT_EQ(shown(transposeChars(at(U"a", U"bc"))), U"ba|c");
  EXPECT_EQ(shown(transposeChars(at(U"a", U""))), U"a|");
  EXPECT_EQ(shown(transposeChars(at(U"", U"ab"))), U"|ab");
  EXPECT_EQ(shown(replaceCharIM(U'x', at(U"a", U"bc"))), U"ax|c");
  EXPECT_EQ(shown(replaceCharIM(U'x', at(U"a", U""))), U"ax|");
  // A combining mark does not replace the character at the cursor but joins it.
  EXPECT_EQ(toResult(replaceCharIM(0x301, at(U"", U"b"))), U"b\u0301");
  const auto space = [](Kern::Char c) { return c == U' '; };
  EXPECT_EQ(shown(skipLeft(space, at(U"a  ", U""))), U"a|  ");
  EXPECT_EQ(shown(skipRight(space, at(U"", U"x "))), U"|x ");
  const auto atSpace = [&](const InsertMode& s) { return overChar(space, s); };
  EXPECT_EQ(shown(goLeftUntil(atSpace, at(U"a b c", U""))), U"a b| c");
  EXPECT_EQ(shown(goRightUntil(atSpace, at(U"", U"ab c"))), U"ab| c");
  EXPECT_EQ(shown(goRightUntil(atSpace, at(U"", U"abc"))), U"abc|");
  // True when the character at the cursor matches and the one after it does not. With no character
  // after it the answer is false, as the next line shows.
  EXPECT_TRUE(atEnd([](Kern::Char c) { return c != U' '; }, at(U"", U"a b")));
  EXPECT_FALSE(atEnd([](Kern::Char c) { return c != U' '; }, at(U"", U"a")));
  EXPECT_TRUE(atStart([](Kern::Char c) { return c != U' '; }, at(U" ", U"a")));
  EXPECT_EQ(lengthToEnd(at(U"a", U"bcd")), 3u);
  EXPECT_EQ(Kern::show(at(U"a", U"b")), U"IMode [\"a\"] [\"b\"]");
}

TEST(CommandModeEdits, Table) {
  // The cursor lands on the character before the insertion point, or on the first one when there
  // is none before.
  EXPECT_EQ(shown(enterCommandMode(at(U"abc", U""))), U"ab[c]");
  EXPECT_EQ(shown(enterCommandMode(at(U"", U"abc"))), U"[a]bc");
  EXPECT_TRUE(enterCommandMode(emptyIM()).isEmpty());
  const CommandMode onB = enterCommandMode(at(U"ab", U""));
  EXPECT_EQ(shown(goRight(onB)), U"a[b]");
  EXPECT_EQ(shown(moveToEnd(enterCommandMode(at(U"", U"abc")))), U"ab[c]");
  EXPECT_EQ(shown(moveToStart(onB)), U"[a]b");
  // Deleting the last character moves the cursor back to the one before it; elsewhere it lands on
  // the one that follows.
  EXPECT_EQ(shown(deleteChar(onB)), U"[a]");
  EXPECT_TRUE(deleteChar(enterCommandMode(at(U"a", U""))).isEmpty());
  EXPECT_EQ(shown(deleteChar(enterCommandMode(at(U"", U"abc")))), U"[b]c");
  EXPECT_EQ(shown(replaceChar(U'x', onB)), U"a[x]");
  // Either paste leaves the cursor on the last pasted character.
  EXPECT_EQ(shown(pasteGraphemesBefore(gs(U"xy"), onB)), U"ax[y]b");
  EXPECT_EQ(shown(pasteGraphemesAfter(gs(U"xy"), onB)), U"abx[y]");
  EXPECT_EQ(shown(pasteGraphemesAfter(gs(U"xy"), CEmpty())), U"x[y]");
  EXPECT_EQ(shown(insertFromCommandMode(onB)), U"a|b");
  EXPECT_EQ(shown(appendFromCommandMode(onB)), U"ab|");
  EXPECT_EQ(toResult(onB), U"ab");
  EXPECT_EQ(Kern::show(CEmpty()), U"CEmpty");
  EXPECT_EQ(shown(restore<CommandMode>(at(U"ab", U""))), U"a[b]");
}

TEST(OtherStates, ArgPasswordMessage) {
  const ArgMode<InsertMode> a = startArg(12, at(U"x", U""));
  EXPECT_EQ(graphemesToString(beforeCursor(gs(U"prompt> "), a)), U"(arg: 12) x");
  // A digit is appended as 999 * 10 + 9 = 9999. Once the argument has reached 1000 further digits
  // are ignored, which keeps typed values within four digits.
  EXPECT_EQ(addNum(9, startArg(999, emptyIM())).arg, 9999);
  EXPECT_EQ(addNum(9, startArg(1000, emptyIM())).arg, 1000);
  EXPECT_EQ(restore<ArgMode<InsertMode>>(emptyIM()).arg, 0);
  int calls = 0;
  (void)repeatN(0, [&](int x) { return ++calls, x; }, 0);
  // A count of 0 still applies the function once.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(shown(applyArg([](const InsertMode& s) { return goLeft(s); }, startArg(2, at(U"abc", U"")))), U"a|bc");
  Password p{U"", U'*'};
  for (Kern::Char c : String(U"abc")) p = addPasswordChar(c, p);
  EXPECT_EQ(graphemesToString(beforeCursor(gs(U"> "), p)), U"> ***");
  EXPECT_EQ(toResult(p), U"abc");
  EXPECT_EQ(graphemesToString(beforeCursor(gs(U"> "), deletePasswordChar(p))), U"> **");
  // Without a mask character nothing is drawn, so not even the length shows.
  EXPECT_EQ(graphemesToString(beforeCursor(gs(U"> "), Password{U"ab", std::nullopt})), U"> ");
  EXPECT_EQ(deletePasswordChar(Password{}).passwordState, U"");
  EXPECT_EQ(graphemesToString(beforeCursor(gs(U"> "), Message{U"msg"})), U"msg");
}

TEST(DisplayWidth, SplittingAtABudget) {
  const Graphemes w121 = gs(U"a\u4e2db");
  EXPECT_EQ(gsWidth(w121), 4);
  EXPECT_EQ(gsWidth({}), 0);
  // The widths are 1, 2 and 1. A budget of 3 takes the first two and leaves 0; a budget of 2 takes
  // only 'a' and leaves 1, since a wide character is not split.
  auto [t1, l1, r1] = splitAtWidthPrime(3, w121);
  EXPECT_EQ(t1.size(), 2u);
  EXPECT_EQ(l1.size(), 1u);
  EXPECT_EQ(r1, 0);
  auto [t2, l2, r2] = splitAtWidthPrime(2, w121);
  EXPECT_EQ(t2.size(), 1u);
  EXPECT_EQ(r2, 1);
  auto [t3, l3, r3] = splitAtWidthPrime(1, gs(U"\u4e2d"));
  EXPECT_TRUE(t3.empty());
  EXPECT_EQ(r3, 1);
  // This variant reports the width used, not the width left, and a negative budget takes nothing.
  auto [t4, l4, used] = splitAtWidth(-3, w121);
  EXPECT_TRUE(t4.empty());
  EXPECT_EQ(used, 0);
  // The control character has width 0, so it fits even a budget of 0, while 'a' does not.
  auto [t5, l5, r5] = splitAtWidthPrime(0, Graphemes{baseGrapheme(7), baseGrapheme(U'a')});
  EXPECT_EQ(t5.size(), 1u);
  EXPECT_EQ(takeWidth(5, {}).second, 0);
  EXPECT_EQ(gWidth(gs(U"\x01\x1b[1m\x02")[0]), 0);
  EXPECT_EQ(gWidth(Grapheme{U'e', U"\u0301\u0302"}), 1);
  EXPECT_EQ(gWidth(baseGrapheme(U'\t')), 0);
}

TEST(LineStateShown, ControlCharactersAfterThePromptInCaretForm) {
  const Graphemes prompt = gs(U"\x1b[1m\x02> ");
  const auto shown = [&](const char32_t* before, const char32_t* after) {
    const LineChars l = visibleLine(prompt, {gs(before), gs(after)});
    return graphemesToString(l.first) + U"|" + graphemesToString(l.second);
  };
  EXPECT_EQ(shown(U"\x1b[1m\x02> ab", U"c"), U"\x1b[1m> ab|c");
  // The escape inside the prompt stays raw, but control characters typed after it are spelled out:
  // tab as ^I, 0x7f as ^?, and 0x85, which is 0x80 + 5, as M-^E.
  EXPECT_EQ(shown(U"\x1b[1m\x02> a\t", U"\x7f\u0085"), U"\x1b[1m> a^I|^?M-^E");
  EXPECT_EQ(shown(U"(arg: 2) \x03", U""), U"(arg: 2) ^C|");
  // The same kind of sequence counts as input once it stands after the prompt, so its ESC is shown
  // as ^[ and cannot change the terminal's state.
  EXPECT_EQ(shown(U"\x1b[1m\x02> x\x1b[2m\x02", U""), U"\x1b[1m> x^[[2m|");
  EXPECT_EQ(caretForm(U'a'), U"a");
}

}  // namespace
