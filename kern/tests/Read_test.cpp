// The parser combinators and the precedence readers.
#include <Kern/Read.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ReadTest.hpp"

using namespace Kern;
using KernTest::utf8;
using ReadTest::parses;

namespace {

// Accepts the ASCII digits alone and takes exactly one character, so longer numbers have to be
// built by sequencing, as pairUp does below.
ReadP<Char> digit() {
  return satisfy([](Char c) { return c >= U'0' && c <= U'9'; });
}

}  // namespace

// ---- the parser -------------------------------------------------------------------

TEST(ReadP, ChoiceKeepsEveryParseOrderedByInputConsumed) {
  // The longer alternative comes first in the choice, the shorter parse first in the results.
  auto p = alt(string(U"ab"), string(U"a"));
  using R = std::vector<std::pair<String, std::string>>;
  EXPECT_EQ(parses(readP_to_S(p, U"abc")), (R{{U"a", "bc"}, {U"ab", "c"}}));
  // At the same position the left alternative's results come first.
  auto same = alt(ReadP<int>::pure(1), ReadP<int>::pure(2));
  EXPECT_EQ(parses(readP_to_S(same, U"x")), (std::vector<std::pair<int, std::string>>{{1, "x"}, {2, "x"}}));
  // choice is the same over a list; no alternatives, no parse.
  EXPECT_EQ(readP_to_S(choice<String>({string(U"a"), string(U"ab"), string(U"b")}), U"ab").size(), 2u);
  // The vector's type is written out because an empty list gives choice nothing to deduce the
  // result type from.
  EXPECT_TRUE(readP_to_S(choice(std::vector<ReadP<String>>{}), U"ab").empty());
  EXPECT_TRUE(readP_to_S(pfail<int>(), U"").empty());
}

TEST(ReadP, LeftBiasedChoiceUsesTheRightOnlyWithoutLeftResults) {
  auto p = altLeft(string(U"a"), string(U"ab"));
  // "ab" matches this text as well; its absence from the results is what separates altLeft from
  // alt.
  EXPECT_EQ(parses(readP_to_S(p, U"abc")), (std::vector<std::pair<String, std::string>>{{U"a", "bc"}}));
  EXPECT_EQ(parses(readP_to_S(p, U"b")), (std::vector<std::pair<String, std::string>>{}));
  auto q = altLeft(string(U"x"), string(U"ab"));
  EXPECT_EQ(parses(readP_to_S(q, U"abc")), (std::vector<std::pair<String, std::string>>{{U"ab", "c"}}));
  // The bias is local: a left result that the continuation rejects still excludes the right side.
  auto seq = altLeft(string(U"a"), string(U"ab")).then(char_(U'b'));
  // On "abb" the left side takes "a" and char_ takes the first "b", leaving "b". Had the right
  // side run too, "ab" followed by "b" would have added a second result with nothing left.
  EXPECT_EQ(parses(readP_to_S(seq, U"abb")), (std::vector<std::pair<Char, std::string>>{{U'b', "b"}}));
}

TEST(ReadP, PrimitivesAndSequencing) {
  EXPECT_EQ(parses(readP_to_S(get(), U"xy")), (std::vector<std::pair<Char, std::string>>{{U'x', "y"}}));
  EXPECT_TRUE(readP_to_S(get(), U"").empty());
  auto lookThenGet = look().bind([](StringView rest) {
    // The view is copied into a String that the inner lambda captures by value, so the parser
    // returned from bind does not depend on the view staying valid.
    String seen(rest);
    return get().map([seen](Char c) { return seen + U"/" + String(1, c); });
  });
  // look consumes nothing: it sees "ab", and get still takes the "a" from the same position.
  EXPECT_EQ(parses(readP_to_S(lookThenGet, U"ab")), (std::vector<std::pair<String, std::string>>{{U"ab/a", "b"}}));
  EXPECT_EQ(readP_to_S(eof(), U"").size(), 1u);
  // eof does not skip blanks, so a caller that tolerates trailing space has to skip it first.
  EXPECT_TRUE(readP_to_S(eof(), U" ").empty());
  EXPECT_EQ(parses(readP_to_S(skipSpaces().then(char_(U'x')), U" \t\n x!")),
            (std::vector<std::pair<Char, std::string>>{{U'x', "!"}}));
  EXPECT_TRUE(readP_to_S(string(U"abc"), U"ab").empty());
  // p followed by q keeps p's value at every position q reaches.
  auto kept = digit().followedBy(many(char_(U'!')));
  // many stops after zero, one and two marks, so the single value '7' comes back three times, with
  // the shortest match first.
  EXPECT_EQ(parses(readP_to_S(kept, U"7!!")),
            (std::vector<std::pair<Char, std::string>>{{U'7', "!!"}, {U'7', "!"}, {U'7', ""}}));
  auto pairUp = digit().bind([](Char a) { return digit().map([a](Char b) { return String{a, b}; }); });
  EXPECT_EQ(parses(readP_to_S(pairUp, U"123")), (std::vector<std::pair<String, std::string>>{{U"12", "3"}}));
}

TEST(ReadP, MunchIsGreedyAndManyYieldsEveryCount) {
  auto isA = [](Char c) { return c == U'a'; };
  using R = std::vector<std::pair<String, std::string>>;
  // munch gives the longest run alone, where many over the same characters would also give the
  // shorter ones. It accepts an empty run; munch1 does not.
  EXPECT_EQ(parses(readP_to_S(munch(isA), U"aab")), (R{{U"aa", "b"}}));
  EXPECT_EQ(parses(readP_to_S(munch(isA), U"b")), (R{{U"", "b"}}));
  EXPECT_TRUE(readP_to_S(munch1(isA), U"b").empty());

  // Reduces each result to the number of items read, so one helper serves lists of characters,
  // ints and strings.
  auto counts = [](const auto& rs) {
    std::vector<std::pair<std::size_t, std::string>> out;
    for (const auto& [xs, rest] : rs) out.emplace_back(xs.size(), utf8(rest));
    return out;
  };
  using C = std::vector<std::pair<std::size_t, std::string>>;
  EXPECT_EQ(counts(readP_to_S(many(char_(U'a')), U"aab")), (C{{0, "aab"}, {1, "ab"}, {2, "b"}}));
  EXPECT_EQ(counts(readP_to_S(many1(char_(U'a')), U"aab")), (C{{1, "ab"}, {2, "b"}}));
  EXPECT_TRUE(readP_to_S(many1(char_(U'a')), U"b").empty());
  // A repeated parser that succeeds without consuming does not loop.
  EXPECT_EQ(counts(readP_to_S(many(ReadP<int>::pure(1)), U"x")), (C{{0, "x"}}));
  // Every alternative of the repeated parser is followed.
  EXPECT_EQ(counts(readP_to_S(many(alt(string(U"a"), string(U"aa"))), U"aa")),
            (C{{0, "aa"}, {1, "a"}, {1, ""}, {2, ""}}));
}

TEST(ReadP, SeparatedBracketedAndOptionalForms) {
  auto num = digit().map([](Char c) { return static_cast<int>(c - U'0'); });
  using V = std::vector<std::pair<std::vector<int>, std::string>>;
  // A separator is consumed only together with the item after it: the rest after one item is
  // ",2;", not "2;". The empty list is also a parse here, which sepBy1 rules out.
  EXPECT_EQ(parses(readP_to_S(sepBy(num, char_(U',')), U"1,2;")), (V{{{}, "1,2;"}, {{1}, ",2;"}, {{1, 2}, ";"}}));
  EXPECT_EQ(parses(readP_to_S(sepBy1(num, char_(U',')), U"1,")), (V{{{1}, ","}}));
  EXPECT_TRUE(readP_to_S(sepBy1(num, char_(U',')), U",1").empty());

  auto inParens = between(char_(U'('), char_(U')'), num);
  EXPECT_EQ(parses(readP_to_S(inParens, U"(7)x")), (std::vector<std::pair<int, std::string>>{{7, "x"}}));
  EXPECT_TRUE(readP_to_S(inParens, U"(7").empty());

  using I = std::vector<std::pair<int, std::string>>;
  // option is a symmetric choice, so the default is offered even when the digit is there; the
  // result that consumes nothing comes first.
  EXPECT_EQ(parses(readP_to_S(option(0, num), U"5")), (I{{0, "5"}, {5, ""}}));
  // Skipping the digit is tried here as well, but then 'x' meets "5" and fails, which leaves one
  // parse.
  EXPECT_EQ(readP_to_S(optional(num).then(char_(U'x')), U"5x").size(), 1u);
  EXPECT_EQ(readP_to_S(optional(num).then(char_(U'x')), U"x").size(), 1u);
}

TEST(ReadP, ListOfSuccessesFunctionsConvertBothWays) {
  // A hand-written function offering two splits: one character taken, then two. The size checks
  // keep each split within the text, so "a" gives the first one alone and an empty text gives
  // none.
  ReadS<int> twoWays = [](const String& s) {
    std::vector<std::pair<int, String>> out;
    if (!s.empty()) out.emplace_back(1, s.substr(1));
    if (s.size() > 1) out.emplace_back(2, s.substr(2));
    return out;
  };
  auto p = string(U">").then(readS_to_P(twoWays));
  using I = std::vector<std::pair<int, std::string>>;
  // After ">" the function sees "abc" and its rests "bc" and "c" are turned back into positions in
  // the full text, from which the parser carries on.
  EXPECT_EQ(parses(readP_to_S(p, U">abc")), (I{{1, "bc"}, {2, "c"}}));
  EXPECT_EQ(parses(readP_to_S(p)(U">a")), (I{{1, ""}}));

  auto byPrec = readS_to_Prec([](int d, const String& s) {
    std::vector<std::pair<int, String>> out{{d, s}};
    return out;
  });
  // The reader returns the precedence it was given and consumes nothing, so the 5 shows that step
  // raised 4 by one before the call.
  EXPECT_EQ(parses(readPrec_to_S(step(byPrec), 4)(U"z")), (I{{5, "z"}}));
}

TEST(ReadP, DelayedParsersReadRecursiveGrammars) {
  // nested = "(" nested ")" | "x", counting the depth.
  struct Grammar {
    static ReadP<int> nested() {
      // nested() calls itself while describing the grammar. The delay puts that call off until the
      // parser runs; built eagerly, it would recurse without end before reading a character.
      return delayP([] {
        return alt(char_(U'x').map([](Char) { return 0; }),
                   between(char_(U'('), char_(U')'), nested()).map([](int n) { return n + 1; }));
      });
    }
  };
  using I = std::vector<std::pair<int, std::string>>;
  // The 'x' gives 0 and each enclosing pair adds 1 on the way out, so two pairs give 2. Unbalanced
  // text has no parse at all, not a smaller depth.
  EXPECT_EQ(parses(readP_to_S(Grammar::nested(), U"((x))!")), (I{{2, "!"}}));
  EXPECT_TRUE(readP_to_S(Grammar::nested(), U"((x)").empty());
}

// ---- precedence ---------------------------------------------------------------------

TEST(ReadPrec, PrecStepAndReset) {
  // A probe: its value is the precedence it runs at, and it ends where it began. This makes the
  // effect of prec, step and reset visible as a plain number, with no text needed.
  auto here =
      ReadPrec<int>([](StringView, std::size_t pos, int d, ReadResults<int>& out) { out.emplace_back(d, pos); });
  auto at = [](const ReadPrec<int>& p, int d) {
    std::vector<int> out;
    for (const auto& [x, rest] : readPrec_to_S(p, d, U"")) out.push_back(x);
    return out;
  };
  EXPECT_EQ(at(prec(6, here), 6), std::vector<int>{6});
  EXPECT_EQ(at(prec(6, here), 3), std::vector<int>{6});  // runs at n, not at the surrounding d
  // A surrounding precedence above 6 makes prec fail without running the probe; 6 itself is still
  // accepted, as the first check shows.
  EXPECT_EQ(at(prec(6, here), 7), std::vector<int>{});
  EXPECT_EQ(at(step(here), 10), std::vector<int>{11});
  // The outer combinator acts first: reset sets 10 to 0, then step raises it to 1. In the opposite
  // nesting step gives 11 and reset discards it, leaving 0.
  EXPECT_EQ(at(reset(step(here)), 10), std::vector<int>{1});
  EXPECT_EQ(at(step(reset(here)), 10), std::vector<int>{0});
  EXPECT_EQ(at(lift(ReadP<int>::pure(3)), 11), std::vector<int>{3});
  EXPECT_EQ(at(readP_to_Prec([](int d) { return ReadP<int>::pure(d * 2); }), 4), std::vector<int>{8});
  EXPECT_EQ(readP_to_S(readPrec_to_P(prec(5, here), 9), U"").size(), 0u);
  // At 7 the left side fails because its limit is 5, so the right side runs at the unchanged
  // precedence 7 and negates it.
  EXPECT_EQ(at(altLeft(prec(5, here), here.map([](int d) { return -d; })), 7), std::vector<int>{-7});
}

TEST(ReadPrec, ParensAcceptsAnyNumberOfPairsAndResetsInside) {
  // A reader that needs precedence 10 or less.
  auto word = prec(10, expectP(Lexeme::ident(U"w")).map([](std::monostate) { return 1; }));
  // The bare word fails at 11 because its limit is 10, yet "(w)" at 11 succeeds, since the
  // precedence starts again from 0 inside the parentheses.
  auto p = parens(word);
  struct Case {
    const char32_t* text;
    int d;
    bool parses;
  };
  const Case cases[] = {
      {U"w", 0, true},     {U"w", 11, false},   {U"(w)", 11, true}, {U" ( ( w ) ) ", 11, true}, {U"((((w))))", 0, true},
      {U"((w)", 0, false}, {U"(w))", 0, false}, {U"()", 0, false},  {U"( \n w\t)", 11, true},
  };
  for (const auto& c : cases) {
    // A parse counts when nothing but spaces follows it. "(w))" does have a parse of "(w)", but
    // the ")" left over keeps whole false.
    bool whole = false;
    for (const auto& [x, rest] : readPrec_to_S(p, c.d, c.text))
      if (rest.find_first_not_of(U" ") == String::npos) whole = true;
    EXPECT_EQ(whole, c.parses) << utf8(c.text) << " at " << c.d;
  }
  // One parse for one text: the parenthesis pairs are not counted twice.
  EXPECT_EQ(readPrec_to_S(p, 0, U"((w))").size(), 1u);
}
