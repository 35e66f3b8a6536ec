/*
 * Reads whole lines from typed keys over a terminal in memory and checks the Tab key: what it puts
 * into the line, and what it prints, draws or rings. Tests set candidates and preferences, queue
 * keys, call line() to read, then look through the log for exact entries. The last test calls the
 * listing functions directly.
 */
#include <System/Console/Promptly/Command/Completion.hpp>
#include <gtest/gtest.h>

#include <System/Console/Promptly.hpp>

#include "support/Reading.hpp"

namespace {

namespace PK = System::Console::Promptly;
namespace CC = PK::Command::Completion;
using PK::Completion::Completion;
using PK::Key::simpleChar;
using promptkit_test::MemoryTerm;
using Line = std::optional<Kern::String>;

using promptkit_test::keys;

struct Completing : promptkit_test::ReadingFixture {
  // Read through this when a completion is asked for, so a test can change the offer between
  // lines.
  std::vector<Completion> offer;
  void SetUp() override {
    settings.autoAddHistory = false;
    // The last word is completed from `offer`.
    settings.complete = PK::Completion::completeWord(std::nullopt, U" ", [this](const Kern::String&) { return offer; });
  }
  std::vector<std::string> log() { return term.takeLog(); }
  bool saw(const std::vector<std::string>& l, const std::string& s) { return std::find(l.begin(), l.end(), s) != l.end(); }
};

TEST_F(Completing, OneCandidateNoneAndTheCommonPrefix) {
  // A finished candidate gets a space after it, an unfinished one does not.
  offer = {{U"foo", U"foo", true}};
  term.type(keys("cat fo\t\n"));
  EXPECT_EQ(line(), Line(U"cat foo "));
  offer = {{U"foo", U"foo", false}};
  term.type(keys("cat fo\t\n"));
  EXPECT_EQ(line(), Line(U"cat foo"));
  // The undo key uses up the step the Tab recorded, so the typed letters stay.
  offer = {};
  term.type(keys("cat fo\t"));
  term.type(keys("\x1f\n"));  // one undo step was recorded all the same
  EXPECT_EQ(line(), Line(U"cat fo"));
  offer = {{U"foobar", U"foobar", true}, {U"foobaz", U"foobaz", true}};
  term.type(keys("x fo\t"));
  term.type(keys("\t"));
  term.type(keys("\n"));
  EXPECT_EQ(line(), Line(U"x fooba"));
  const auto l = log();
  EXPECT_TRUE(saw(l, "print foobar  foobaz"));
  // F and f differ, so the common prefix is empty and replaces fo.
  offer = {{U"Foo", U"Foo", true}, {U"fob", U"fob", true}};  // the prefix cuts the typed word
  term.type(keys("x fo\t\n"));
  EXPECT_EQ(line(), Line(U"x "));
}

TEST_F(Completing, ListingOnTheSecondKeyAndTheQuestion) {
  prefs.listCompletionsImmediately = false;
  offer = {{U"ab", U"ab", true}, {U"ac", U"ac", true}};
  term.type(keys("a\t"));
  term.type(keys("x\n"));  // another key after the bell: nothing listed
  EXPECT_EQ(line(), Line(U"ax"));
  auto l = log();
  EXPECT_TRUE(saw(l, "bell"));
  EXPECT_FALSE(saw(l, "print ab  ac"));
  prefs.listCompletionsImmediately = true;
  prefs.completionPaging = false;
  offer.clear();
  // 101 candidates bring the question, the 100 left after pop_back do not.
  for (int i = 0; i < 101; ++i) offer.push_back({Kern::fromUtf8("w" + std::to_string(i)), U"w", true});
  term.type(keys("w\t"));
  term.type(keys("Y"));  // only the lower-case letters answer
  term.type(keys("n\n"));
  (void)line();
  l = log();
  EXPECT_TRUE(saw(l, "draw Display all 101 possibilities? (y or n)|"));
  EXPECT_TRUE(saw(l, "bell"));
  offer.pop_back();
  term.type(keys("w\t\n"));
  (void)line();
  EXPECT_FALSE(saw(log(), "draw Display all 100 possibilities? (y or n)|"));
}

TEST_F(Completing, ThePagerAndMenuCompletion) {
  term.size = {80, 25};
  offer.clear();
  for (int i = 0; i < 60; ++i) offer.push_back({Kern::fromUtf8("p" + std::to_string(100 + i)), U"", true});
  // Displays as wide as the screen: one a line.
  for (auto& o : offer) o.display = Kern::String(79, U'x');
  term.type(keys("p1\t"));
  term.type(keys(" "));
  term.type(keys("\n"));
  term.type(keys("q"));
  term.type(keys("\n"));
  EXPECT_EQ(line(), Line(U"p1"));
  const auto l = log();
  const std::string printed = "print " + std::string(79, 'x');
  // The first page has 24 lines, the space brings 24 more and the return one more; q stops with 11
  // of the 60 unprinted. The prompt is drawn after each of these three steps.
  EXPECT_EQ(std::count(l.begin(), l.end(), printed), 24 + 24 + 1);
  EXPECT_EQ(std::count(l.begin(), l.end(), "draw ----More----|"), 3);
  prefs.completionType = PK::Prefs::CompletionType::MenuCompletion;
  offer = {{U"a1", U"a1", false}, {U"a2", U"a2", false}, {U"a3", U"a3", false}};
  // Four Tabs over three candidates: the fourth stays on a3 and does not wrap round to a1.
  term.type(keys("a\t\t\t\t\n"));
  EXPECT_EQ(line(), Line(U"a3"));
  term.type(keys("a\tx\n"));
  EXPECT_EQ(line(), Line(U"a1x"));
}

TEST(CompletionListing, ColumnsAndCaretForm) {
  std::vector<Kern::String> ten;
  // Each entry is 8 wide with a gap of 2, so 8 fit in 80 columns and ten need 2 rows, filled
  // downwards: 1 above 2, then 3 above 4.
  for (int i = 1; i <= 10; ++i) {
    Kern::String d(7, U'a');
    d.push_back(U'0' + static_cast<Kern::Char>(i % 10));
    ten.push_back(d);
  }
  const auto lines = CC::listingLines(ten, 80);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], U"aaaaaaa1  aaaaaaa3  aaaaaaa5  aaaaaaa7  aaaaaaa9");
  EXPECT_EQ(lines[1], U"aaaaaaa2  aaaaaaa4  aaaaaaa6  aaaaaaa8  aaaaaaa0");
  const std::vector<Kern::String> wide{Kern::String(79, U'x'), U"y"};
  EXPECT_EQ(CC::listingLines(wide, 80), wide);
  // A file name carrying an escape sequence is listed visibly.
  EXPECT_EQ(CC::listingLines({U"evil\x1b[2J", U"ok"}, 80), (std::vector<Kern::String>{U"evil^[[2J  ok"}));
  // 0x9b is 0x1b with the high bit set, hence M- before ^[.
  EXPECT_EQ(CC::visibleText(U"a\x7f\x9b"), U"a^?M-^[");
}

}  // namespace
