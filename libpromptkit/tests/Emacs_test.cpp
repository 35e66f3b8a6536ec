/*
 * Feeds key sequences to a line reader under Emacs key bindings and compares the line returned,
 * the screen drawn and the bells rung with what those keys should give. The fixture keeps the kill
 * ring, the history cell and the settings outside a single reading, so a test can fill them first
 * and then start several readings from them. Most sequences end with Enter; those that end the
 * input with control-d do not need it. The last test calls the word functions directly, without a
 * terminal.
 */
#include <System/Console/Promptly/Emacs.hpp>
#include <gtest/gtest.h>

#include <Kern/Unicode.hpp>
#include <System/Console/Promptly.hpp>

#include "support/KeyReading.hpp"

namespace {

namespace PK = System::Console::Promptly;
namespace L = PK::LineState;
using namespace promptkit_test;
using PK::Key::BaseKey;
using PK::Key::Backspace;
using PK::Key::Delete;
using PK::Key::LeftKey;
using PK::Key::RightKey;

struct EmacsLines : KeyLines {
  // Pushes from the last name to the first, because the latest push ends up on top: {"a", "b",
  // "c"} leaves "a" as the entry control-y takes.
  void ringOf(std::initializer_list<const char*> topFirst) {
    for (auto it = std::rbegin(topFirst); it != std::rend(topFirst); ++it)
      ring = PK::Command::KillRing::push(L::stringToGraphemes(Kern::fromUtf8(*it)), ring);
  }
};

// One row of the table. In the screen text the bar marks the cursor, so "foo| bar" means it stands
// just after foo.
struct Case {
  const char* name;
  KeySeq keys;    // Enter follows
  std::string screen;  // as drawn before Enter
  int bells = 0;
};

// The rows run one after another on the same fixture. Small words stop at punctuation and at the
// underscore, while control-w goes back to white space: on "foo bar-baz" meta-backspace leaves
// "foo bar-" and control-w leaves "foo ".
TEST_F(EmacsLines, EditingTable) {
  const KeySeq bs = K(Backspace), del = K(Delete), left = K(LeftKey), right = K(RightKey);
  const KeySeq mbs = {PKK::metaKey(PKK::simpleKey(Backspace))};
  const KeySeq cleft = {PKK::ctrlKey(PKK::simpleKey(LeftKey))};
  const std::vector<Case> cases = {
      {"left and backspace at the start, right and delete at the end", Tx("ab") + Ctl('a') + left + bs + Ctl('e') + right + del, "ab|"},
      {"meta-f stops after foo", Tx("foo bar") + Ctl('a') + M('f'), "foo| bar"},
      {"meta-f twice: after bar", Tx("foo bar") + Ctl('a') + M('f') + M('f'), "foo bar|"},
      {"meta-f over two spaces and a word", Tx("a  word x") + Ctl('a') + right + M('f'), "a  word| x"},
      {"meta-b at the end of foo_bar stops before bar", Tx("foo_bar") + M('b'), "foo_|bar"},
      {"control-left as meta-b", Tx("foo_bar") + cleft, "foo_|bar"},
      {"control-w kills all of foo_bar", Tx("foo_bar") + Ctl('w'), "|"},
      {"meta-backspace kills baz", Tx("foo bar-baz") + mbs, "foo bar-|"},
      {"control-w kills bar-baz", Tx("foo bar-baz") + Ctl('w'), "foo |"},
      {"meta-d kills to the word's end", Tx("ab cd") + Ctl('a') + M('d'), "| cd"},
      {"meta-c capitalises only the first letter", Tx("hELLO world") + Ctl('a') + M('c'), "HELLO| world"},
      {"meta-u after two spaces", Tx("  ab cd") + Ctl('a') + M('u'), "  AB| cd"},
      {"meta-l on spaces only moves to the end", Tx("   ") + Ctl('a') + M('l'), "   |"},
      {"meta-l lowers the next word", Tx("AB CD") + Ctl('a') + M('l'), "ab| CD"},
      {"control-t at the start changes nothing", Tx("ab") + Ctl('a') + Ctl('t'), "|ab"},
      {"control-t swaps around the cursor", Tx("abc") + left + Ctl('t'), "acb|"},
      {"control-k kills to the end", Tx("abcd") + left + left + Ctl('k'), "ab|"},
      {"kill-line kills to the start", Tx("abcd") + left + K(PK::Key::KillLine), "|d"},
      {"control-x, a inserts a", Tx("b") + Ctl('x') + Tx("a"), "ba|"},
      {"control-x, control-u undoes", Tx("abc") + Ctl('k') + Ctl('a') + Ctl('k') + Ctl('x') + Ctl('u'), "|abc"},
      {"undo after typing gives the empty line", Tx("abc") + Ctl('_'), "|"},
      {"undo after control-a, control-k", Tx("abc") + Ctl('a') + Ctl('k') + Ctl('_'), "|abc"},
      {"meta-a, code 21 and meta-y alone ring", Tx("x") + M('a') + Tx("\x15") + M('y'), "x|", 3},
      {"Home and End", Tx("ab") + K(PK::Key::Home) + Tx("x") + K(PK::Key::End) + Tx("y"), "xaby|"},
      {"control-b, control-f", Tx("ab") + Ctl('b') + Ctl('b') + Ctl('f') + Tx("x"), "ax|b"},
      {"a combining character joins the grapheme left", Tx("e") + KeySeq{PKK::simpleChar(0x301)} + left, "|e\xcc\x81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (void)term.takeLog();
    ASSERT_TRUE(read(c.keys + enter).has_value());
    EXPECT_EQ(term.screen, c.screen);
    // Rows that name no count expect 0, so a command with nothing to do, such as left at the start
    // of the line, must stay silent.
    EXPECT_EQ(bells(), c.bells);
  }
}

TEST_F(EmacsLines, EnterGivesTheWholeLineWhereverTheCursorIs) {
  EXPECT_EQ(read(Tx("abc") + Ctl('a') + K(RightKey) + enter), "abc");
}

TEST_F(EmacsLines, ControlDEndsOnlyOnAnEmptyLineOutsideADeletionRun) {
  // Control-d on an empty line ends the reading by itself, so no Enter follows, and the result is
  // nullopt rather than an empty string.
  EXPECT_EQ(read(Tx("\x04")), std::nullopt);
  // a|b: deletes b, then deletes nothing, and does not end the reading.
  EXPECT_EQ(read(Tx("ab") + K(LeftKey) + Tx("\x04\x04") + enter), "a");
  // a run that empties the line never ends it ...
  EXPECT_EQ(read(Tx("ab") + Ctl('a') + Tx("\x04\x04\x04") + Tx("x") + enter), "x");
  // ... but after another key control-d on an empty line ends it again.
  EXPECT_EQ(read(Tx("a") + Ctl('a') + Tx("\x04") + K(RightKey) + Tx("\x04")), std::nullopt);
  // at the end of a non-empty line it deletes nothing.
  EXPECT_EQ(read(Tx("ab\x04") + enter), "ab");
}

// Meta-y replaces the text just yanked with the next entry. The rotation lasts only for that
// reading, so the next one starts with "a" on top again.
TEST_F(EmacsLines, YankRotatesWithoutChangingTheRing) {
  ringOf({"a", "b", "c"});
  (void)term.takeLog();
  ASSERT_TRUE(read(Tx("x") + Ctl('y') + M('y') + enter).has_value());
  EXPECT_EQ(term.screen, "xb|");
  // Three rotations of a ring of three go from a to b to c and back to a. Left and z then give
  // "xz|a", which shows that the yanked text is ordinary text to later keys.
  ASSERT_TRUE(read(Tx("x") + Ctl('y') + M('y') + M('y') + M('y') + K(LeftKey) + Tx("z") + enter).has_value());
  EXPECT_EQ(term.screen, "xz|a");
  ASSERT_TRUE(read(Ctl('y') + M('y') + M('y') + enter).has_value());
  EXPECT_EQ(term.screen, "c|");
  EXPECT_EQ(read(Ctl('y') + enter), "a");
  // The ring keeps its entries in two parts, so its size is the sum of both. The yanks above must
  // neither drop an entry nor add one.
  ASSERT_EQ(ring.front.size() + ring.back.size(), 3u);
  EXPECT_EQ(PK::Command::KillRing::peek(ring), L::stringToGraphemes(U"a"));
}

TEST_F(EmacsLines, YankFromAnEmptyRingChangesNothingAndMetaYRings) {
  (void)term.takeLog();
  EXPECT_EQ(read(Tx("q") + Ctl('y') + M('y') + enter), "q");
  // The single bell belongs to meta-y, which has no yank to replace. Control-y on the empty ring
  // is silent.
  EXPECT_EQ(bells(), 1);
}

// Whatever a kill removes, a yank at the same place must put back. With the cursor at the end,
// control-k and meta-d find nothing to their right, and the line must still come out as typed.
TEST_F(EmacsLines, KillThenYankRestoresTheText) {
  const std::string line = "one two-three  four";
  for (const KeySeq& kill : {Ctl('w'), KeySeq{PKK::metaKey(PKK::simpleKey(Backspace))}, Ctl('k'),
                             K(PK::Key::KillLine), M('d')}) {
    // The line has 19 characters, so back runs 0, 3, ... 18 and the cursor stands after 19, 16,
    // ... 1 of them: inside words, at their edges and among spaces.
    for (int back = 0; back <= static_cast<int>(line.size()); back += 3) {
      KeySeq ks = Tx(line);
      for (int i = 0; i < back; ++i) ks = ks + K(LeftKey);
      EXPECT_EQ(read(ks + kill + Ctl('y') + enter), line) << back;
    }
  }
}

TEST_F(EmacsLines, HistoryKeysWalkTheHistory) {
  for (const char* l : {"old", "new"}) cell = PK::History::addHistory(Kern::fromUtf8(l), cell);
  // "new" was added last and is therefore the newest: control-p gives "new", then "old", and
  // control-n comes back to "new".
  EXPECT_EQ(read(Ctl('p') + Ctl('p') + Ctl('n') + enter), "new");
  EXPECT_EQ(read(M('<') + enter), "old");
  EXPECT_EQ(read(Tx("o") + KeySeq{PKK::simpleKey(PK::Key::SearchReverse)} + enter), "old");
}

TEST_F(EmacsLines, TabGoesToCompletion) {
  // The empty first part of the result means that nothing typed is kept before the completion, so
  // "d" is replaced, not extended. The space in "done " is added after the only match.
  settings.complete = [](const PK::Completion::LinePair&) {
    return PK::Completion::CompletionResult{U"", {PK::Completion::simpleCompletion("done")}};
  };
  EXPECT_EQ(read(Tx("d\t") + enter), "done ");
}

// A reader that went one call deeper for each key would use up the stack on a sequence of this
// length.
TEST_F(EmacsLines, ALongPasteRunsInBoundedStack) {
  KeySeq ks;
  const KeySeq word = Tx("abc "), moves = M('b') + M('f') + Ctl('t') + Ctl('t');
  for (int i = 0; i < 25000; ++i) ks.insert(ks.end(), word.begin(), word.end());
  for (int i = 0; i < 10000; ++i) ks.insert(ks.end(), moves.begin(), moves.end());
  const std::optional<std::string> r = read(ks + enter, "", true);
  ASSERT_TRUE(r.has_value());
  // 25000 times the four characters of "abc " make 100000. The word moves and swaps that follow
  // neither add nor remove a character.
  EXPECT_EQ(r->size(), 100000u);
}

TEST(EmacsWords, ClassesAndCaseOnBaseCharacters) {
  using PK::Emacs::capitalize;
  EXPECT_TRUE(capitalize({}).empty());
  // The first grapheme is an accented letter with a combining mark. Only its base character is
  // raised, the mark stays, and the x after it keeps its case.
  const L::Graphemes g = capitalize(L::stringToGraphemes(U"\u00e9\u0301x"));
  EXPECT_EQ(L::graphemesToString(g), U"\u00c9\u0301x");
  // A no-break space ends a big word; a letter of another script is alphanumeric.
  EXPECT_EQ(L::graphemesToString(L::beforeCursor({}, PK::Emacs::bigWordLeft(L::insertString(U"a\u00a0bc", L::emptyIM())))),
            U"a\u00a0");
  // Starting at the end, the move passes both Cyrillic letters and stops at the hyphen, so "a-" is
  // left before the cursor.
  EXPECT_EQ(L::graphemesToString(L::beforeCursor({}, PK::Emacs::wordLeft(L::insertString(U"a-\u0436\u0436", L::emptyIM())))),
            U"a-");
}

}  // namespace
