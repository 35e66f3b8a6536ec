/*
 * Checks the commands that recall history entries: stepping, prefix search and incremental search.
 * The tests queue keys on the memory terminal, run a reading with line(), then compare the result
 * and the draws logged on the way. Taking the log empties it, so a later check sees only what came
 * after. The search helpers are also called on their own at the end.
 */
#include <System/Console/Promptly/Command/History.hpp>
#include <gtest/gtest.h>

#include <System/Console/Promptly.hpp>

#include "support/Reading.hpp"

namespace {

namespace PK = System::Console::Promptly;
namespace CH = PK::Command::History;
using PK::Key::simpleChar;
using PK::Key::simpleKey;
using promptkit_test::MemoryTerm;
using Line = std::optional<Kern::String>;

using promptkit_test::keys;

struct Walking : promptkit_test::ReadingFixture {
  // Adds from the oldest to the newest, since addHistory puts its line in front. Lines that are
  // read are not added by themselves, so the cell holds just these entries through several
  // readings.
  void history(std::vector<const char*> newestFirst) {
    cell = PK::History::History();
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) cell = PK::History::addHistory(*it, cell);
    settings.autoAddHistory = false;
  }
  // The screens drawn, without the prompt's first draw and the final move.
  std::vector<std::string> screens() {
    std::vector<std::string> out;
    // Keeps the entries that begin with "draw " and cuts off those five characters, leaving the
    // prompt, the text and the bar for the cursor.
    for (const std::string& l : term.takeLog())
      if (l.rfind("draw ", 0) == 0) out.push_back(l.substr(5));
    return out;
  }
};

// The walk goes abc, one, two, then stays on two, the oldest, and redraws it. After the step down
// "one" becomes "one!", and this edit is still there when the walk comes back from two. Past the
// newest entry the typed "abc" returns, and one more down stays on it.
TEST_F(Walking, StepsBackAndForwardKeepEditsAndStopAtTheEnds) {
  history({"one", "two"});
  const auto up = simpleKey(PK::Key::UpKey), down = simpleKey(PK::Key::DownKey);
  term.type(keys("abc"));
  for (auto k : {up, up, up, down}) term.type({k});
  term.type(keys("!"));
  term.type({up, down, down, down});
  term.type(keys("\n"));
  EXPECT_EQ(line(), Line(U"abc"));
  EXPECT_EQ(screens(), (std::vector<std::string>{"> |", "> abc|", "> one|", "> two|", "> two|", "> one|", "> one!|",
                                                  "> two|", "> one!|", "> abc|", "> abc|"}));
  // The edit to "one!" lived only in that reading; the stored entries are unchanged.
  EXPECT_EQ(PK::History::historyLines(cell), (std::vector<Kern::String>{U"one", U"two"}));
  term.type({simpleKey(PK::Key::Home)});
  term.type({simpleKey(PK::Key::End)});
  term.type(keys("\n"));
  (void)line();
  // With these key maps Home jumps to the oldest entry and End returns to the line being typed,
  // here an empty one.
  EXPECT_EQ(screens(), (std::vector<std::string>{"> |", "> two|", "> |"}));
}

// An entry with control characters is drawn in caret form, and read back as
// it was; the prompt's own escape sequence goes out as it is.
TEST_F(Walking, RecalledEntriesAreDrawnInCaretForm) {
  history({"a\x1b[31mb\x7f"});
  term.type({simpleKey(PK::Key::UpKey)});
  term.type(keys("\n"));
  EXPECT_EQ(line("\x1b[1m\x02> "), Line(U"a\x1b[31mb\x7f"));
  const std::vector<std::string> shown = screens();
  ASSERT_GE(shown.size(), 2U);
  // Escape is shown as ^[ and delete as ^?, so an entry cannot change the terminal's colours. The
  // \x02 that closes the prompt's escape sequence is not drawn.
  EXPECT_EQ(shown[1], "\x1b[1m> a^[[31mb^?|");
}

TEST_F(Walking, PrefixSearch) {
  history({"other", "git status"});
  term.type(keys("gi"));
  term.type({PK::Key::metaChar(U'k')});
  term.type(keys("\n"));
  EXPECT_EQ(line(), Line(U"git status"));
  // The search passes over "other", which does not begin with "gi", and leaves the cursor where
  // the prefix ends.
  EXPECT_EQ(screens().back(), "> gi|t status");
  term.type(keys("zz"));
  term.type({PK::Key::metaChar(U'k')});  // no match: nothing, no bell
  term.type(keys("\n"));
  EXPECT_EQ(line(), Line(U"zz"));
  const auto log = term.takeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "bell"), 0);
  term.type({PK::Key::metaChar(U'k')});  // empty prefix: the next entry, cursor at its start
  term.type(keys("\n"));
  (void)line();
  EXPECT_EQ(screens().back(), "> |other");
}

// Code 18 is control-r. After "make" is typed, the next control-r skips "git log" and finds the
// older "make". One more finds nothing and rings, and so does the x, which is not taken into the
// search text. Backspace shortens the text to "mak" but stays on the entry found.
TEST_F(Walking, IncrementalSearch) {
  history({"make test", "git log", "make"});
  term.type({simpleChar(18)});
  term.type(keys("m"));
  term.type(keys("ake"));
  term.type({simpleChar(18)});
  term.type({simpleChar(18)});
  term.type(keys("x"));
  term.type({simpleKey(PK::Key::Backspace)});
  term.type(keys("\n"));
  EXPECT_EQ(line(), Line(U"make"));
  std::vector<std::string> log = term.takeLog();
  std::vector<std::string> draws;
  // Bells are kept among the draws, so that their place in the order is checked too.
  for (const auto& l : log)
    if (l.rfind("draw ", 0) == 0 || l == "bell") draws.push_back(l);
  EXPECT_EQ(draws, (std::vector<std::string>{"draw > |", "draw (reverse-i-search)`': |", "draw (reverse-i-search)`m': |make test",
                                              "draw (reverse-i-search)`ma': |make test", "draw (reverse-i-search)`mak': |make test",
                                              "draw (reverse-i-search)`make': |make test", "draw (reverse-i-search)`make': |make",
                                              "bell", "bell", "draw (reverse-i-search)`mak': |make", "draw > |make"}));
}

TEST(SearchParts, FindInLineAndNames) {
  auto g = [](const char32_t* s) { return PK::LineState::stringToGraphemes(s); };
  auto found = CH::findInLine(g(U"b"), g(U"abcb"));
  ASSERT_TRUE(found);
  // Three graphemes from the cursor to the end of "abcb" mean that the match is the first b, not
  // the last.
  EXPECT_EQ(PK::LineState::lengthToEnd(*found), 3u);
  EXPECT_EQ(PK::LineState::lengthToEnd(*CH::findInLine(g(U""), g(U"abc"))), 3u);
  // An empty text is found at the start of "abc", but an empty line has no place for a match.
  EXPECT_FALSE(CH::findInLine(g(U""), g(U"")));
  EXPECT_STREQ(CH::directionName(CH::Direction::Forward), "i-search");
  EXPECT_STREQ(CH::directionName(CH::Direction::Reverse), "reverse-i-search");
  const CH::SearchMode fwd{g(U"ab"), PK::LineState::emptyIM(), CH::Direction::Forward};
  // While searching, the search prompt takes the place of the usual "> ".
  EXPECT_EQ(PK::LineState::graphemesToString(CH::beforeCursor(g(U"> "), fwd)), U"(i-search)`ab': ");
}

}  // namespace
