/*
 * Checks the calls a program makes to read lines, single characters, passwords and key presses,
 * against a scripted terminal in memory. A test queues keys with term.type, makes one of these
 * calls, and compares the result with the log of draws that takeLog hands over and empties. After
 * terminal(false) the same calls take their input from fileLines and fileChars, and prompts go to
 * term.out. Entered lines collect in cell, the history shared by the reads of one test. The last
 * test runs the key debugger through behaviors of its own.
 */
#include <System/Console/Promptly.hpp>
#include <System/Console/Promptly/Internal.hpp>
#include <gtest/gtest.h>

#include "support/Reading.hpp"
#include "support/TempDir.hpp"

namespace {

namespace PK = System::Console::Promptly;
using PK::Key::simpleChar;
using PK::Key::simpleKey;
using promptkit_test::MemoryTerm;
using Line = std::optional<Kern::String>;

using promptkit_test::keys;

// The fixture for these tests; history() reads the shared cell, newest line first.
struct Reading : promptkit_test::ReadingFixture {
  std::vector<Kern::String> history() { return PK::History::historyLines(cell); }
  // A second name for line(), needed where a test has a local variable called line that hides the
  // fixture's method.
  Line line_() { return line(); }
};

TEST_F(Reading, PromptSplitTable) {
  // A prompt is cut after its last newline or carriage return: "a\rb\nc\rd" gives "a\rb\nc\r" to
  // print once and "d" to redraw with the line. In the last case the combining accent has no base
  // character before it and is dropped from the prefix.
  struct Case {
    Kern::String prompt, printed, prefix;
  } cases[] = {
      {U"> ", U"", U"> "},
      {U"a\nb", U"a\n", U"b"},
      {U"a\n", U"a\n", U""},
      {U"a\rb\nc\rd", U"a\rb\nc\r", U"d"},
      {U"\u0301x", U"", U"x"},
  };
  for (const Case& c : cases) {
    auto [printed, prefix] = PK::splitPrompt(c.prompt);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(PK::LineState::graphemesToString(prefix), c.prefix);
  }
  term.type(keys("x\n"));
  EXPECT_EQ(line("top\n> "), Line(U"x"));
  // The first row of the prompt is written once to out; just the "> " behind it takes part in
  // drawing.
  EXPECT_EQ(term.out, std::vector<std::string>{"top\n"});
  EXPECT_EQ(term.takeLog().front(), "draw > |");
}

TEST_F(Reading, AutomaticHistoryByPolicy) {
  struct Case {
    PK::Prefs::HistoryDuplicates policy;
    std::vector<Kern::String> after;
  } cases[] = {
      {PK::Prefs::HistoryDuplicates::AlwaysAdd, {U"b", U"a", U"a"}},
      {PK::Prefs::HistoryDuplicates::IgnoreConsecutive, {U"b", U"a"}},
      {PK::Prefs::HistoryDuplicates::IgnoreAll, {U"a", U"b"}},
  };
  for (const Case& c : cases) {
    // Each policy must start from an empty history, or the lines of the case before would count as
    // duplicates.
    cell = PK::History::History();
    prefs.historyDuplicates = c.policy;
    // The empty line and the one of two blanks are never added, whatever the policy.
    for (const char* l : {"a\n", "a\n", "b\n", "\n", "  \n"}) {
      term.type(keys(l));
      (void)line();
    }
    // So far IgnoreAll holds b, a, the same as IgnoreConsecutive. Entering a once more tells them
    // apart: the older a is removed and the new one goes to the front, giving a, b.
    if (c.policy == PK::Prefs::HistoryDuplicates::IgnoreAll) {
      term.type(keys("a\n"));
      (void)line();
    }
    EXPECT_EQ(history(), c.after);
  }
  cell = PK::History::History();
  // A line with more than blanks in it is stored as typed, with its outer blanks.
  term.type(keys(" x \n"));
  (void)line();
  EXPECT_EQ(history(), std::vector<Kern::String>{U" x "});
  settings.autoAddHistory = false;
  term.type(keys("y\n"));
  (void)line();
  // The count stays at 1, as y was entered with automatic adding switched off.
  EXPECT_EQ(history().size(), 1u);
}

TEST_F(Reading, FileFormWritesThePromptWholeAndAddsNothing) {
  terminal(false);
  term.fileLines = {U"first", U"second"};
  EXPECT_EQ(line("a\nb> "), Line(U"first"));
  EXPECT_EQ(term.out, std::vector<std::string>{"a\nb> "});
  // Initial text has no meaning without an editor, so in file form it is ignored and the next line
  // comes back as it is.
  EXPECT_EQ(PK::getInputLineWithInitial(in, promptkit_test::testMaps(), U"", {U"ig", U"nored"}), Line(U"second"));
  // Both lines are used up, and the end of the input is reported as no value.
  EXPECT_EQ(line(), std::nullopt);
  EXPECT_TRUE(history().empty());
  // getInputChar passes over characters that are not printable: the first call skips the newline
  // and the tab to reach x, the second skips a newline to reach y, and the third finds the end.
  term.fileChars = {U'\n', U'\t', U'x', U'\n', U'y'};
  EXPECT_EQ(PK::getInputChar(in, U""), std::optional<Kern::Char>(U'x'));
  EXPECT_EQ(PK::getInputChar(in, U""), std::optional<Kern::Char>(U'y'));
  EXPECT_EQ(PK::getInputChar(in, U""), std::nullopt);
  term.fileChars = {U'\n'};
  // Here a newline does count: waitForAnyKey takes whatever character comes next and returns false
  // just when there is none.
  EXPECT_TRUE(PK::waitForAnyKey(in, U""));
  EXPECT_FALSE(PK::waitForAnyKey(in, U""));
  term.fileLines = {U"secret"};
  // In file form the password is read like a plain line; the mask character plays no part, and
  // echoOff stays at 0.
  EXPECT_EQ(PK::getPassword(in, U'*', U"pw: "), Line(U"secret"));
  EXPECT_EQ(term.echoOff, 0);
}

TEST_F(Reading, InitialTextPutsTheCursorBetween) {
  // Enter alone accepts the initial text. The pair holds what stands left and right of the cursor,
  // so "ab" and "cd" draw as ab|cd and return as abcd.
  term.type(keys("\n"));
  EXPECT_EQ(PK::getInputLineWithInitial(in, promptkit_test::testMaps(), U"", {U"ab", U"cd"}), Line(U"abcd"));
  EXPECT_EQ(term.takeLog().front(), "draw ab|cd");
}

TEST_F(Reading, CharactersPasswordsAndKeyWaitsOnATerminal) {
  // Ctrl-L, code 12, clears the screen and draws the prompt again, and the up key, which is no
  // character, rings the bell. Neither ends the read, so q is the answer.
  term.type({simpleChar(12), simpleKey(PK::Key::UpKey)});
  term.type(keys("q"));
  EXPECT_EQ(PK::getInputChar(in, U"? "), std::optional<Kern::Char>(U'q'));
  EXPECT_EQ(term.takeLog(), (std::vector<std::string>{"draw ? |", "clear", "draw ? |", "bell", "draw ? q|", "next"}));
  term.type(keys("\x04"));
  // Ctrl-D in place of a character means the end of input, hence no value.
  EXPECT_EQ(PK::getInputChar(in, U""), std::nullopt);
  (void)term.takeLog();
  // The burst types three characters and deletes one, and is drawn once, with two mask characters.
  // Ctrl-D with text present then ends the password as Enter would.
  term.type({simpleChar(U'a'), simpleChar(U'b'), simpleChar(U'c'), simpleKey(PK::Key::Backspace)});
  term.type(keys("\x04"));
  EXPECT_EQ(PK::getPassword(in, U'*', U"pw: "), Line(U"ab"));
  const auto log = term.takeLog();
  EXPECT_EQ(log[1], "draw pw: **|");
  // With nothing typed Backspace changes nothing, and Ctrl-D means the end of input instead of an
  // empty password.
  term.type({simpleKey(PK::Key::Backspace), simpleChar(4)});
  EXPECT_EQ(PK::getPassword(in, std::nullopt, U"pw: "), std::nullopt);
  term.type(keys("zz\n"));
  EXPECT_EQ(PK::getPassword(in, std::nullopt, U"pw: "), Line(U"zz"));
  // Without a mask the drawn line stays the bare prompt, so not even the length of the password
  // shows.
  EXPECT_EQ(term.takeLog()[1], "draw pw: |");
  EXPECT_TRUE(history().empty());
  // A key that is no character also counts here; Ctrl-D is taken as the end of input.
  term.type({simpleKey(PK::Key::UpKey)});
  EXPECT_TRUE(PK::waitForAnyKey(in, U""));
  term.type(keys("\x04"));
  EXPECT_FALSE(PK::waitForAnyKey(in, U""));
}

TEST_F(Reading, KillRingAndUndoThroughTheCommandContext) {
  term.type(keys("abc\x0bxy\x19\n"));  // kill the line, type, paste it back
  EXPECT_EQ(line(), Line(U"xyabc"));
  // Ctrl-Y on a fresh line still pastes abc, the text killed while the line before was edited.
  term.type(keys("\x19\n"));  // the ring outlives the line
  EXPECT_EQ(line(), Line(U"abc"));
  term.type(keys("q\x0b\x1f\n"));  // undo brings back the killed line
  EXPECT_EQ(line(), Line(U"q"));
}

TEST_F(Reading, InterruptsAndExternalPrints) {
  EXPECT_EQ(PK::handleInterrupt([] { return 1; }, []() -> int { throw PK::Term::Interrupt(); }), 1);
  // The handler answers an Interrupt alone; other exceptions pass through it unchanged.
  EXPECT_THROW(PK::handleInterrupt([] { return 1; }, []() -> int { throw std::runtime_error("x"); }), std::runtime_error);
  EXPECT_EQ(PK::withInterrupt(in, [] { return 7; }), 7);
  // The text is handed over before a line is being read, and appears in the log once the next read
  // runs.
  PK::getExternalPrint(in)(U"from afar");
  term.type(keys("\n"));
  (void)line();
  const auto log = term.takeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "print from afar"), log.end());
  // In file form there is no edited line to protect, so the text goes straight to out.
  terminal(false);
  PK::getExternalPrint(in)(U"plain");
  EXPECT_EQ(term.out.back(), "plain");
}

// Results big enough that a copy out of a dead frame shows: the wrappers
// must hand back values, also when the action gives a reference.
TEST_F(Reading, InterruptWrappersReturnValues) {
  const std::vector<Kern::String> big(64, Kern::String(200, U'x'));
  const auto line = [&] { return Line(U"typed line"); };
  // These checks are made at compile time: the result type of a wrapper must be a plain value,
  // never a reference.
  static_assert(std::is_same_v<decltype(PK::withInterrupt(in, line)), Line>);
  static_assert(std::is_same_v<decltype(PK::withInterrupt(in, [] { return true; })), bool>);
  // Returns a reference, so that a wrapper that passed the action's return type on unchanged would
  // fail the checks below.
  const auto ref = [&]() -> const std::vector<Kern::String>& { return big; };
  static_assert(std::is_same_v<decltype(PK::withInterrupt(in, ref)), std::vector<Kern::String>>);
  static_assert(std::is_same_v<decltype(PK::handleInterrupt(ref, ref)), std::vector<Kern::String>>);
  Line got = PK::withInterrupt(in, line);
  EXPECT_EQ(got, Line(U"typed line"));
  EXPECT_EQ(PK::withInterrupt(in, ref), big);
  EXPECT_EQ(PK::withInterrupt(in, [] { return false; }), false);
  // The usual nesting: a line read, an interrupt answered with no line.
  term.type(keys("abc\n"));
  // line_() is needed here because the local lambda line hides the fixture's method.
  got = PK::handleInterrupt([] { return Line(); }, [&] { return PK::withInterrupt(in, [&] { return line_(); }); });
  EXPECT_EQ(got, Line(U"abc"));
  // The action promises a reference but throws, so the result is the handler's value; the two
  // types differ and still meet in Line.
  got = PK::handleInterrupt([] { return Line(U"none"); },
                            [&]() -> const Line& { throw PK::Term::Interrupt(); });
  EXPECT_EQ(got, Line(U"none"));
  EXPECT_EQ(PK::handleInterrupt([&] { return big; }, ref), big);
}

}  // namespace

namespace {

// Runs the debugger once on file input, which it refuses, and once on a terminal, where it prints
// the name of each key it reads.
TEST(KeyDebugging, PrintsEachKeyAndRefusesFileInput) {
  MemoryTerm term;
  PK::InputT::Behavior file{[&] { return term.runTerm(false); }};
  try {
    PK::Internal::debugTerminalKeysWith(file);
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "debugTerminalKeys: not run in terminal mode");
  }
  // The greeting is written before the kind of input is looked at, so it appears even when the
  // debugger then refuses.
  EXPECT_EQ(term.out, std::vector<std::string>{"Press any keys to debug Promptly's input, or ctrl-c to exit:\n"});
  PK::InputT::Behavior tty{[&] { return term.runTerm(true); }};
  term.type({PK::Key::metaChar(U'x'), simpleKey(PK::Key::LeftKey)});
  // The input runs out: the reader's end of file ends the loop.
  EXPECT_THROW(PK::Internal::debugTerminalKeysWith(tty), Kern::IOError);
  const auto log = term.takeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "print meta-x"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "print Left"), 1);
  // The terminal is closed last, although the loop was left by an exception.
  EXPECT_EQ(log.back(), "closed");
}

}  // namespace
