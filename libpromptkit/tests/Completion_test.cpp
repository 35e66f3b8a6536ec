/*
 * Checks the completion functions as plain calls, with no terminal. A line goes in as a pair, the
 * text before the cursor reversed and the text after it; out come the part left of the completed
 * word, still reversed, and the candidates. The word tests plug in a Recorder to see which word
 * was cut out. The file name tests at the end change the process's working directory and HOME
 * while they run.
 */
#include <System/Console/Promptly/Completion.hpp>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "support/TempDir.hpp"

namespace {

using namespace System::Console::Promptly::Completion;
using Kern::String;

String rev(String s) { return String(s.rbegin(), s.rend()); }
// The cursor stands at the end: abc becomes cba with an empty right side.
LinePair line(const String& left) { return {rev(left), U""}; }

// Records the word a candidate function was given and offers fixed candidates.
struct Recorder {
  String word;
  std::vector<Completion> offer;
  // The function holds a pointer to this Recorder, so the Recorder must outlive it and stay where
  // it is.
  CandidateFunc fn() {
    return [this](const String& w) {
      word = w;
      return offer;
    };
  }
};

TEST(Completion, RecordFormAndOrder) {
  EXPECT_EQ(Kern::show(simpleCompletion("abc")),
            U"Completion {replacement = \"abc\", display = \"abc\", isFinished = True}");
  String out;
  Kern::showsPrec(11, Completion{U"a\n", U"b", false}, out);
  EXPECT_EQ(out, U"(Completion {replacement = \"a\\n\", display = \"b\", isFinished = False})");
  // The replacement is compared first: a comes before ab although its display z is the later one.
  // With equal texts, unfinished sorts before finished.
  EXPECT_LT((Completion{U"a", U"z", true}), (Completion{U"ab", U"a", false}));
  EXPECT_LT((Completion{U"a", U"a", false}), (Completion{U"a", U"a", true}));
  std::ostringstream os;
  os << simpleCompletion("x");
  EXPECT_EQ(os.str(), "Completion {replacement = \"x\", display = \"x\", isFinished = True}");
  EXPECT_EQ(noCompletion({U"oof", U"r"}), (CompletionResult{U"oof", {}}));
}

TEST(Completion, WordSplittingAndEscaping) {
  struct Case {
    std::optional<Kern::Char> esc;
    // left and word read forwards, rest is reversed: cutting foo from ls foo leaves a space, then
    // sl.
    String breaks, left, word, rest;
  } cases[] = {
      {std::nullopt, U" ", U"ls foo", U"foo", U" sl"},
      {U'\\', filenameWordBreakChars(), U"cat my\\ fi", U"my fi", U" tac"},
      {U'\\', filenameWordBreakChars(), U"a\\b", U"a\\b", U""},      // escape before an ordinary character stays
      {U'\\', filenameWordBreakChars(), U"x a\\\\b", U"a\\b", U" x"},  // an escaped escape is one
      {U'\\', U" ", U"x\\", U"x\\", U""},                            // a trailing escape is ordinary
  };
  for (const Case& c : cases) {
    Recorder r;
    CompletionResult got = completeWord(c.esc, c.breaks, r.fn())(line(c.left));
    EXPECT_EQ(r.word, c.word) << Kern::toUtf8(c.left);
    EXPECT_EQ(got.first, c.rest) << Kern::toUtf8(c.left);
  }
  Recorder r;
  // The space and the backslash each get an escape in the replacement, while the display of the
  // first stays as offered.
  r.offer = {Completion{U"my file.txt", U"my file.txt", true}, Completion{U"a\\b", U"a\\b", true}};
  CompletionResult got = completeWord(U'\\', filenameWordBreakChars(), r.fn())(line(U"cat my\\ fi"));
  EXPECT_EQ(got.second[0].replacement, U"my\\ file.txt");
  EXPECT_EQ(got.second[0].display, U"my file.txt");
  EXPECT_EQ(got.second[1].replacement, U"a\\\\b");
}

TEST(Completion, WithPrevSeesTheTextBeforeTheWord) {
  String prev, word;
  auto f = completeWordWithPrev(std::nullopt, U" ", [&](const String& p, const String& w) {
    prev = p;
    word = w;
    return std::vector<Completion>{};
  });
  (void)f(line(U"git che"));
  // The text before arrives reversed, with the space next to the word first; the word itself reads
  // forwards.
  EXPECT_EQ(prev, U" tig");
  EXPECT_EQ(word, U"che");
}

TEST(Completion, QuotedWords) {
  const String qs = U"\"'";
  auto alt = [](const LinePair& l) { return CompletionResult{l.first, {simpleCompletion("ALT")}}; };
  struct Case {
    String left;
    bool quoted;
    String word, rest;
  } cases[] = {
      {U"cat \"my fi", true, U"my fi", U" tac"},
      {U"cat 'my fi", true, U"my fi", U" tac"},
      {U"cat \"a\" b", false, U"", U""},       // the nearest quote closes a word
      {U"cat \\\"my", false, U"", U""},         // an escaped quote opens nothing
      {U"cat \"a\\\"b", true, U"a\"b", U" tac"},  // an escaped quote inside stays, unescaped
  };
  for (const Case& c : cases) {
    Recorder r;
    r.offer = {Completion{U"my dir/", U"my dir", false}, Completion{U"my \"f", U"my \"f", true}};
    CompletionResult got = completeQuotedWord(U'\\', qs, r.fn(), alt)(line(c.left));
    if (!c.quoted) {
      EXPECT_EQ(got.second, std::vector<Completion>{simpleCompletion("ALT")}) << Kern::toUtf8(c.left);
      continue;
    }
    EXPECT_EQ(r.word, c.word) << Kern::toUtf8(c.left);
    // The opening quote is gone from the rest, so the replacement has to bring it back. It is the
    // double quote even in the case where a single one was typed.
    EXPECT_EQ(got.first, c.rest);
    EXPECT_EQ(got.second[0].replacement, U"\"my dir/");          // no closing quote on a directory
    EXPECT_EQ(got.second[1].replacement, U"\"my \\\"f\"");        // quotes escaped, closed when finished
  }
  EXPECT_TRUE(isUnquoted(U'\\', qs, rev(U"a \"b\" c")));
  EXPECT_FALSE(isUnquoted(U'\\', qs, rev(U"a \"b")));
  EXPECT_EQ(splitAtQuote(U'\\', qs, rev(U"abc")), std::nullopt);
}

TEST(Completion, FallbackOnlyWhenTheFirstOffersNothing) {
  int secondCalls = 0;
  // Alters the left part yet offers nothing, so orig below proves that the second function got the
  // line as given and not this result.
  CompletionFunc none = [](const LinePair&) { return CompletionResult{U"changed", {}}; };
  CompletionFunc some = [](const LinePair&) { return CompletionResult{U"r", {simpleCompletion("s")}}; };
  CompletionFunc second = [&](const LinePair& l) {
    ++secondCalls;
    return CompletionResult{l.first, {simpleCompletion("b")}};
  };
  EXPECT_EQ(fallbackCompletion(none, second)({U"orig", U""}).first, U"orig");
  EXPECT_EQ(secondCalls, 1);
  EXPECT_EQ(fallbackCompletion(some, second)({U"orig", U""}).first, U"r");
  EXPECT_EQ(secondCalls, 1);
}

// The working directory is the test's own directory and HOME is my dir inside it. Both belong to
// the whole process, so TearDown must put them back before another test runs.
class FileNames : public ::testing::Test {
 protected:
  promptkit_test::TempDir d;
  std::string oldCwd, oldHome;
  void SetUp() override {
    d.write("my file.txt", "");
    d.write(".hidden", "");
    ::mkdir(d.file("my dir").c_str(), 0700);
    d.write("my dir/inner", "");
    char buf[4096];
    oldCwd = ::getcwd(buf, sizeof buf);
    oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ASSERT_EQ(::chdir(d.path.c_str()), 0);
    ::setenv("HOME", d.file("my dir").c_str(), 1);
  }
  void TearDown() override {
    (void)::chdir(oldCwd.c_str());
    ::setenv("HOME", oldHome.c_str(), 1);
  }
  // A directory is read in no fixed order, so a listing of several names is sorted before it is
  // compared.
  static std::vector<Completion> sorted(std::vector<Completion> cs) {
    std::sort(cs.begin(), cs.end());
    return cs;
  }
};

TEST_F(FileNames, ListsTheDirectoryKeepingThePrefixAsTyped) {
  EXPECT_EQ(sorted(listFiles("")), (std::vector<Completion>{{U".hidden", U".hidden", true},
                                                             {U"my dir/", U"my dir", false},
                                                             {U"my file.txt", U"my file.txt", true}}));
  EXPECT_EQ(sorted(listFiles("./my f")), (std::vector<Completion>{{U"./my file.txt", U"my file.txt", true}}));
  // ~/ is looked up through HOME, here my dir, and stays unexpanded in the replacement.
  EXPECT_EQ(listFiles("~/"), (std::vector<Completion>{{U"~/inner", U"inner", true}}));
  EXPECT_TRUE(listFiles("missing/x").empty());
  EXPECT_TRUE(listFiles("~x/").empty());  // only "~/" is the home directory
}

TEST_F(FileNames, CompleteFilenameEscapesOutsideQuotesAndQuotesInside) {
  CompletionResult got = completeFilename(line(U"cat my\\ fi"));
  EXPECT_EQ(got.first, U" tac");
  EXPECT_EQ(got.second, (std::vector<Completion>{{U"my\\ file.txt", U"my file.txt", true}}));
  // Inside the quote the space needs no escape, and the quote stays open since the path may go on
  // into my dir.
  got = completeFilename(line(U"cat \"my d"));
  EXPECT_EQ(got.second, (std::vector<Completion>{{U"\"my dir/", U"my dir", false}}));
}

}  // namespace
