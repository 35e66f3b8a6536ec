#include <Kern/Read.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Show.hpp>

#include "KernTest.hpp"

using namespace Kern;

namespace {

using KernTest::utf8;

// The parses as (value, rest) with the rest in UTF-8, for readable failures.
template <class T>
std::vector<std::pair<T, std::string>> parses(const std::vector<std::pair<T, String>>& rs) {
  std::vector<std::pair<T, std::string>> out;
  for (const auto& [x, rest] : rs) out.emplace_back(x, utf8(rest));
  return out;
}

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
  EXPECT_TRUE(readP_to_S(choice(std::vector<ReadP<String>>{}), U"ab").empty());
  EXPECT_TRUE(readP_to_S(pfail<int>(), U"").empty());
}

TEST(ReadP, LeftBiasedChoiceUsesTheRightOnlyWithoutLeftResults) {
  auto p = altLeft(string(U"a"), string(U"ab"));
  EXPECT_EQ(parses(readP_to_S(p, U"abc")), (std::vector<std::pair<String, std::string>>{{U"a", "bc"}}));
  EXPECT_EQ(parses(readP_to_S(p, U"b")), (std::vector<std::pair<String, std::string>>{}));
  auto q = altLeft(string(U"x"), string(U"ab"));
  EXPECT_EQ(parses(readP_to_S(q, U"abc")), (std::vector<std::pair<String, std::string>>{{U"ab", "c"}}));
  // The bias is local: a left result that the continuation rejects still excludes the right side.
  auto seq = altLeft(string(U"a"), string(U"ab")).then(char_(U'b'));
  EXPECT_EQ(parses(readP_to_S(seq, U"abb")), (std::vector<std::pair<Char, std::string>>{{U'b', "b"}}));
}

TEST(ReadP, PrimitivesAndSequencing) {
  EXPECT_EQ(parses(readP_to_S(get(), U"xy")), (std::vector<std::pair<Char, std::string>>{{U'x', "y"}}));
  EXPECT_TRUE(readP_to_S(get(), U"").empty());
  auto lookThenGet = look().bind([](StringView rest) {
    String seen(rest);
    return get().map([seen](Char c) { return seen + U"/" + String(1, c); });
  });
  EXPECT_EQ(parses(readP_to_S(lookThenGet, U"ab")), (std::vector<std::pair<String, std::string>>{{U"ab/a", "b"}}));
  EXPECT_EQ(readP_to_S(eof(), U"").size(), 1u);
  EXPECT_TRUE(readP_to_S(eof(), U" ").empty());
  EXPECT_EQ(parses(readP_to_S(skipSpaces().then(char_(U'x')), U" \t\n x!")),
            (std::vector<std::pair<Char, std::string>>{{U'x', "!"}}));
  EXPECT_TRUE(readP_to_S(string(U"abc"), U"ab").empty());
  // p followed by q keeps p's value at every position q reaches.
  auto kept = digit().followedBy(many(char_(U'!')));
  EXPECT_EQ(parses(readP_to_S(kept, U"7!!")),
            (std::vector<std::pair<Char, std::string>>{{U'7', "!!"}, {U'7', "!"}, {U'7', ""}}));
  auto pairUp = digit().bind([](Char a) { return digit().map([a](Char b) { return String{a, b}; }); });
  EXPECT_EQ(parses(readP_to_S(pairUp, U"123")), (std::vector<std::pair<String, std::string>>{{U"12", "3"}}));
}

TEST(ReadP, MunchIsGreedyAndManyYieldsEveryCount) {
  auto isA = [](Char c) { return c == U'a'; };
  using R = std::vector<std::pair<String, std::string>>;
  EXPECT_EQ(parses(readP_to_S(munch(isA), U"aab")), (R{{U"aa", "b"}}));
  EXPECT_EQ(parses(readP_to_S(munch(isA), U"b")), (R{{U"", "b"}}));
  EXPECT_TRUE(readP_to_S(munch1(isA), U"b").empty());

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
  EXPECT_EQ(parses(readP_to_S(sepBy(num, char_(U',')), U"1,2;")), (V{{{}, "1,2;"}, {{1}, ",2;"}, {{1, 2}, ";"}}));
  EXPECT_EQ(parses(readP_to_S(sepBy1(num, char_(U',')), U"1,")), (V{{{1}, ","}}));
  EXPECT_TRUE(readP_to_S(sepBy1(num, char_(U',')), U",1").empty());

  auto inParens = between(char_(U'('), char_(U')'), num);
  EXPECT_EQ(parses(readP_to_S(inParens, U"(7)x")), (std::vector<std::pair<int, std::string>>{{7, "x"}}));
  EXPECT_TRUE(readP_to_S(inParens, U"(7").empty());

  using I = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(parses(readP_to_S(option(0, num), U"5")), (I{{0, "5"}, {5, ""}}));
  EXPECT_EQ(readP_to_S(optional(num).then(char_(U'x')), U"5x").size(), 1u);
  EXPECT_EQ(readP_to_S(optional(num).then(char_(U'x')), U"x").size(), 1u);
}

TEST(ReadP, ListOfSuccessesFunctionsConvertBothWays) {
  ReadS<int> twoWays = [](const String& s) {
    std::vector<std::pair<int, String>> out;
    if (!s.empty()) out.emplace_back(1, s.substr(1));
    if (s.size() > 1) out.emplace_back(2, s.substr(2));
    return out;
  };
  auto p = string(U">").then(readS_to_P(twoWays));
  using I = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(parses(readP_to_S(p, U">abc")), (I{{1, "bc"}, {2, "c"}}));
  EXPECT_EQ(parses(readP_to_S(p)(U">a")), (I{{1, ""}}));

  auto byPrec = readS_to_Prec([](int d, const String& s) {
    std::vector<std::pair<int, String>> out{{d, s}};
    return out;
  });
  EXPECT_EQ(parses(readPrec_to_S(step(byPrec), 4)(U"z")), (I{{5, "z"}}));
}

TEST(ReadP, DelayedParsersReadRecursiveGrammars) {
  // nested = "(" nested ")" | "x", counting the depth.
  struct Grammar {
    static ReadP<int> nested() {
      return delayP([] {
        return alt(char_(U'x').map([](Char) { return 0; }),
                   between(char_(U'('), char_(U')'), nested()).map([](int n) { return n + 1; }));
      });
    }
  };
  using I = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(parses(readP_to_S(Grammar::nested(), U"((x))!")), (I{{2, "!"}}));
  EXPECT_TRUE(readP_to_S(Grammar::nested(), U"((x)").empty());
}

// ---- precedence ---------------------------------------------------------------------

TEST(ReadPrec, PrecStepAndReset) {
  auto here =
      ReadPrec<int>([](StringView, std::size_t pos, int d, ReadResults<int>& out) { out.emplace_back(d, pos); });
  auto at = [](const ReadPrec<int>& p, int d) {
    std::vector<int> out;
    for (const auto& [x, rest] : readPrec_to_S(p, d, U"")) out.push_back(x);
    return out;
  };
  EXPECT_EQ(at(prec(6, here), 6), std::vector<int>{6});
  EXPECT_EQ(at(prec(6, here), 3), std::vector<int>{6});  // runs at n, not at the surrounding d
  EXPECT_EQ(at(prec(6, here), 7), std::vector<int>{});
  EXPECT_EQ(at(step(here), 10), std::vector<int>{11});
  EXPECT_EQ(at(reset(step(here)), 10), std::vector<int>{1});
  EXPECT_EQ(at(step(reset(here)), 10), std::vector<int>{0});
  EXPECT_EQ(at(lift(ReadP<int>::pure(3)), 11), std::vector<int>{3});
  EXPECT_EQ(at(readP_to_Prec([](int d) { return ReadP<int>::pure(d * 2); }), 4), std::vector<int>{8});
  EXPECT_EQ(readP_to_S(readPrec_to_P(prec(5, here), 9), U"").size(), 0u);
  EXPECT_EQ(at(altLeft(prec(5, here), here.map([](int d) { return -d; })), 7), std::vector<int>{-7});
}

TEST(ReadPrec, ParensAcceptsAnyNumberOfPairsAndResetsInside) {
  // A reader that needs precedence 10 or less.
  auto word = prec(10, expectP(Lexeme::ident(U"w")).map([](std::monostate) { return 1; }));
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
    bool whole = false;
    for (const auto& [x, rest] : readPrec_to_S(p, c.d, c.text))
      if (rest.find_first_not_of(U" ") == String::npos) whole = true;
    EXPECT_EQ(whole, c.parses) << utf8(c.text) << " at " << c.d;
  }
  // One parse for one text: the parenthesis pairs are not counted twice.
  EXPECT_EQ(readPrec_to_S(p, 0, U"((w))").size(), 1u);
}

TEST(ReadPrec, DeepNestingAndLongListsDoNotExhaustTheStack) {
  const std::size_t n = 200000;
  String nested(n, U'(');
  nested += U"5";
  nested.append(n, U')');
  EXPECT_EQ(readMaybe<int>(nested), std::optional<int>(5));

  String big = U"[";
  std::vector<int> expected;
  for (int i = 0; i < 100000; ++i) {
    if (i) big += U", ";
    big += String(1, U'0' + static_cast<Char>(i % 10));
    expected.push_back(i % 10);
  }
  big += U"]";
  EXPECT_EQ(readMaybe<std::vector<int>>(big), std::optional<std::vector<int>>(expected));
}

namespace {
struct Tree {
  int depth;
  friend bool operator==(const Tree&, const Tree&) = default;
};
}  // namespace

template <>
struct Kern::Read<Tree> : Kern::ReadDefaults<Tree> {
  static ReadPrec<Tree> readPrec() {
    return delayP([] {
      return parens(alt(readCon(U"Leaf", [] { return Tree{0}; }),
                        readCon(
                            U"Node", [](Tree t) { return Tree{t.depth + 1}; }, Kern::readPrec<Tree>())));
    });
  }
};

TEST(ReadPrec, RecursiveReadersStopAtTheNestingLimit) {
  auto nodes = [](int n) {
    String s;
    for (int i = 0; i < n; ++i) s += U"Node (";
    s += U"Leaf";
    s.append(static_cast<std::size_t>(n), U')');
    return s;
  };
  EXPECT_EQ(readMaybe<Tree>(nodes(3)), std::optional<Tree>(Tree{3}));
  EXPECT_EQ(readMaybe<Tree>(nodes(maxReadNesting - 1)), std::optional<Tree>(Tree{maxReadNesting - 1}));
  // Deeper texts have no parse instead of overflowing the stack; the reader still works afterwards.
  EXPECT_EQ(readMaybe<Tree>(nodes(50000)), std::nullopt);
  EXPECT_EQ(readMaybe<Tree>(U"Node Leaf"), std::optional<Tree>(Tree{1}));
  // A left-recursive grammar ends too, with the parses its other alternative gives.
  struct Left {
    static ReadP<int> expr() {
      return delayP([] { return alt(expr().followedBy(char_(U'+')), char_(U'1').map([](Char) { return 1; })); });
    }
  };
  EXPECT_EQ(readP_to_S(Left::expr(), U"1++").size(), 3u);
}

TEST(ReadPrec, ReadersAreSharedSafelyBetweenThreads) {
  // Every thread builds and runs the same cached and delayed readers at once.
  std::vector<std::thread> threads;
  std::vector<int> ok(8, 0);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &ok] {
      bool all = true;
      for (int i = 0; i < 200; ++i) {
        all = all && readMaybe<Tree>(U"Node (Node Leaf)") == std::optional<Tree>(Tree{2});
        all = all && readMaybe<std::vector<std::optional<double>>>(U"[Just 1.5, Nothing]")->size() == 2;
        all = all && readMaybe<std::pair<int, String>>(U"(1, \"x\")").has_value();
      }
      ok[static_cast<std::size_t>(t)] = all ? 1 : 0;
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(ok, std::vector<int>(8, 1));
}

// ---- the lexer --------------------------------------------------------------------------

TEST(Lex, LexemeTable) {
  auto num = [](int base, std::string digits, std::optional<std::string> frac = {},
                std::optional<std::string> exp = {}) {
    return Lexeme::number({base, digits, frac, exp});
  };
  struct Case {
    const char32_t* text;
    std::optional<Lexeme> lexeme;
    const char32_t* rest;
  };
  const Case cases[] = {
      {U"", Lexeme::eof(), U""},
      {U"  \t\n ", Lexeme::eof(), U""},
      {U"  foo bar", Lexeme::ident(U"foo"), U" bar"},
      {U"x'_1' y", Lexeme::ident(U"x'_1'"), U" y"},
      {U"_under", Lexeme::ident(U"_under"), U""},
      {U"\u00e9t\u00e9!", Lexeme::ident(U"\u00e9t\u00e9"), U"!"},
      {U"fromListN3", Lexeme::ident(U"fromListN3"), U""},
      {U"(x", Lexeme::punc(U"("), U"x"},
      {U"`f`", Lexeme::punc(U"`"), U"f`"},
      {U",;", Lexeme::punc(U","), U";"},
      {U"{}", Lexeme::punc(U"{"), U"}"},
      {U"+++ 1", Lexeme::symbol(U"+++"), U" 1"},
      {U":| [2]", Lexeme::symbol(U":|"), U" [2]"},
      {U"-5", Lexeme::symbol(U"-"), U"5"},
      {U"= 1", Lexeme::punc(U"="), U" 1"},
      {U"->", Lexeme::punc(U"->"), U""},
      {U"..", Lexeme::punc(U".."), U""},
      {U"...", Lexeme::symbol(U"..."), U""},
      {U"\\x", Lexeme::punc(U"\\"), U"x"},
      {U"\u2200x", Lexeme::symbol(U"\u2200"), U"x"},
      {U"'a'b", Lexeme::charLit(U'a'), U"b"},
      {U"'\\''", Lexeme::charLit(U'\''), U""},
      {U"'\"'", Lexeme::charLit(U'"'), U""},
      {U"'''", std::nullopt, U""},
      {U"''", std::nullopt, U""},
      {U"'ab'", std::nullopt, U""},
      {U"\"hi\" x", Lexeme::stringLit(U"hi"), U" x"},
      {U"\"\"", Lexeme::stringLit(U""), U""},
      {U"\"open", std::nullopt, U""},
      {U"123 ", num(10, "123"), U" "},
      {U"007", num(10, "007"), U""},
      {U"1.5e-3x", num(10, "1", "5", "-3"), U"x"},
      {U"1.5E+03", num(10, "1", "5", "3"), U""},
      {U"2e-0", num(10, "2", {}, "0"), U""},
      {U"1.e5", num(10, "1"), U".e5"},
      {U"1e", num(10, "1"), U"e"},
      {U"1e+", num(10, "1"), U"e+"},
      {U"3.14.", num(10, "3", "14"), U"."},
      {U"0x1Fg", num(16, "1f"), U"g"},
      {U"0X1f", num(16, "1f"), U""},
      {U"0o17 ", num(8, "17"), U" "},
      {U"0O78", num(8, "7"), U"8"},
      {U"0x", num(10, "0"), U"x"},
      {U"0o9", num(10, "0"), U"o9"},
      {U"0x1.5", num(16, "1"), U".5"},
      {U"\u0007", std::nullopt, U""},
  };
  for (const auto& c : cases) {
    auto got = lexAt(c.text, 0);
    ASSERT_EQ(got.has_value(), c.lexeme.has_value()) << utf8(c.text);
    if (!got) continue;
    EXPECT_EQ(got->first, *c.lexeme) << utf8(c.text);
    EXPECT_EQ(utf8(StringView(c.text).substr(got->second)), utf8(c.rest)) << utf8(c.text);
  }
}

TEST(Lex, EscapeTable) {
  struct Case {
    const char32_t* literal;  // the body of a string literal
    std::optional<String> value;
  };
  const Case cases[] = {
      {U"\\a\\b\\f\\n\\r\\t\\v\\\\\\\"\\'", String(U"\a\b\f\n\r\t\v\\\"'")},
      {U"\\NUL\\SOH\\STX\\ETX\\EOT\\ENQ\\ACK\\BEL", String{0, 1, 2, 3, 4, 5, 6, 7}},
      {U"\\BS\\HT\\LF\\VT\\FF\\CR\\SO\\SI", String{8, 9, 10, 11, 12, 13, 14, 15}},
      {U"\\DLE\\DC1\\DC2\\DC3\\DC4\\NAK\\SYN\\ETB", String{16, 17, 18, 19, 20, 21, 22, 23}},
      {U"\\CAN\\EM\\SUB\\ESC\\FS\\GS\\RS\\US\\SP\\DEL", String{24, 25, 26, 27, 28, 29, 30, 31, 32, 127}},
      {U"\\SOH", String{1}},            // the longer name wins
      {U"\\SO\\&H", String{14, U'H'}},  // SO, then H
      {U"\\SOx", String{14, U'x'}},
      {U"\\1234\\&5", String{1234, U'5'}},
      {U"\\12345", String{12345}},
      {U"\\x7F\\x7f\\X41", String{127, 127, 65}},
      {U"\\o17\\O17", String{15, 15}},
      {U"\\1114111", String{0x10FFFF}},
      {U"\\1114112", std::nullopt},  // beyond the last code point
      {U"\\x110000", std::nullopt},
      {U"\\99999999999999999999999", std::nullopt},
      {U"\\^A\\^@\\^_\\^[", String{1, 0, 31, 27}},
      {U"\\^a", std::nullopt},
      {U"a\\&b\\&", String(U"ab")},
      {U"ab\\   \n\t  \\cd", String(U"abcd")},  // a gap
      {U"ab\\ cd", std::nullopt},               // a gap that does not close
      {U"\\x", std::nullopt},
      {U"\\o8", std::nullopt},
      {U"\\q", std::nullopt},
      {U"\\SX", std::nullopt},
      {U"line\nbreak\u00e9\U0001F600", String(U"line\nbreak\u00e9\U0001F600")},
  };
  for (const auto& c : cases) {
    const String text = U"\"" + String(c.literal) + U"\"";
    EXPECT_EQ(readMaybe<String>(text), c.value) << utf8(text);
  }
  // In a character literal the empty escape is no character.
  EXPECT_EQ(readMaybe<Char>(U"'\\SOH'"), std::optional<Char>(1));
  EXPECT_EQ(readMaybe<Char>(U"'\\1234'"), std::optional<Char>(1234));
  EXPECT_EQ(readMaybe<Char>(U"'\\&'"), std::nullopt);
  EXPECT_EQ(readMaybe<Char>(U"'\\^Z'"), std::optional<Char>(26));
}

TEST(Lex, ShownStringsAndCharactersReadBack) {
  String all;
  for (Char c = 0; c < 400; ++c) all.push_back(c);
  for (Char c : {0x7FFu, 0xD800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) all.push_back(c);
  // Escapes that need the empty escape after them.
  for (const char32_t* tricky : {U"\x0EH", U"\u04D25",
                                 U"\x7F"
                                 U"1",
                                 U"\\&", U"\"\\"})
    all += tricky;
  EXPECT_EQ(read<String>(show(all)), all);
  for (Char c : all) EXPECT_EQ(read<Char>(show(c)), c) << static_cast<std::uint32_t>(c);
  EXPECT_EQ(read<std::vector<String>>(show(std::vector<String>{U"a,b", U"", U"]"})),
            (std::vector<String>{U"a,b", U"", U"]"}));
}

TEST(Lex, PreludeStyleLexYieldsTheSourceText) {
  using S = std::vector<std::pair<String, String>>;
  EXPECT_EQ(lex(String(U"  foo bar")), (S{{U"foo", U" bar"}}));
  EXPECT_EQ(lex(String(U"\"a\\nb\" x")), (S{{U"\"a\\nb\"", U" x"}}));
  EXPECT_EQ(lex(String(U"1.5e3)")), (S{{U"1.5e3", U")"}}));
  EXPECT_EQ(lex(String(U"   ")), (S{{U"", U""}}));
  EXPECT_EQ(lex(String(U"'ab'")), S{});
}

// ---- numbers ---------------------------------------------------------------------------

TEST(ReadNumber, MachineIntegersTable) {
  struct Case {
    const char32_t* text;
    std::optional<std::int64_t> value;
  };
  const Case cases[] = {
      {U"0", 0},
      {U"  42  ", 42},
      {U"-5", -5},
      {U"- 5", -5},
      {U"(-5)", -5},
      {U"((  -5 ))", -5},
      {U"-(5)", std::nullopt},
      {U"--5", std::nullopt},
      {U"+5", std::nullopt},
      {U"0x1F", 31},
      {U"0XfF", 255},
      {U"-0x10", -16},
      {U"0o17", 15},
      {U"9223372036854775807", INT64_MAX},
      {U"-9223372036854775808", INT64_MIN},
      {U"9223372036854775808", INT64_MIN},  // wraps
      {U"18446744073709551617", 1},         // 2^64 + 1 keeps its low bits
      {U"0x10000000000000005", 5},
      {U"1.0", std::nullopt},
      {U"1e3", std::nullopt},
      {U"5x", std::nullopt},
      {U"five", std::nullopt},
      {U"", std::nullopt},
      {U"()", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(readMaybe<std::int64_t>(c.text), c.value) << utf8(c.text);

  EXPECT_EQ(readMaybe<std::uint8_t>(U"300"), std::optional<std::uint8_t>(44));
  EXPECT_EQ(readMaybe<std::uint8_t>(U"-1"), std::optional<std::uint8_t>(255));
  EXPECT_EQ(readMaybe<std::int8_t>(U"200"), std::optional<std::int8_t>(-56));
  EXPECT_EQ(readMaybe<std::uint64_t>(U"-1"), std::optional<std::uint64_t>(UINT64_MAX));
  EXPECT_EQ(readMaybe<unsigned short>(U"65536"), std::optional<unsigned short>(0));
  EXPECT_EQ(readMaybe<int>(U"2147483648"), std::optional<int>(INT32_MIN));
}

TEST(ReadNumber, NegativeNumbersNeedPrecedenceSixOrLess) {
  auto at = [](int d, const char32_t* text) {
    for (const auto& [x, rest] : readsPrec<int>(d, text))
      if (rest.empty()) return std::optional<int>(x);
    return std::optional<int>();
  };
  EXPECT_EQ(at(6, U"-3"), std::optional<int>(-3));
  EXPECT_EQ(at(7, U"-3"), std::nullopt);
  EXPECT_EQ(at(11, U"(-3)"), std::optional<int>(-3));
  EXPECT_EQ(at(11, U"3"), std::optional<int>(3));
  EXPECT_EQ(readMaybe<std::optional<int>>(U"Just -3"), std::nullopt);
  EXPECT_EQ(readMaybe<std::optional<int>>(U"Just (-3)"), std::optional<std::optional<int>>(-3));
  EXPECT_EQ(readMaybe<std::vector<int>>(U"[-1, -2,3]"), (std::optional<std::vector<int>>({-1, -2, 3})));
  EXPECT_EQ((readMaybe<std::pair<int, int>>(U"(-1,-2)")), (std::optional<std::pair<int, int>>({-1, -2})));
  EXPECT_EQ(readMaybe<NonEmpty<int>>(U"-1 :| [-2]"), (std::optional<NonEmpty<int>>({-1, {-2}})));
}

TEST(ReadNumber, DoublesAreCorrectlyRounded) {
  struct Case {
    const char32_t* text;
    double value;
  };
  const Case cases[] = {
      {U"0.1", 0.1},
      {U"1.5e-3", 1.5e-3},
      {U"5", 5.0},
      {U"-2", -2.0},
      {U"(-2.5)", -2.5},
      {U"0x10", 16.0},
      {U"0o777", 511.0},
      {U"1E2", 100.0},
      {U"9007199254740993", 9007199254740992.0},  // halfway: ties to even
      {U"9007199254740995", 9007199254740996.0},
      {U"9007199254740993.0000000000000000000001", 9007199254740994.0},
      {U"2.2250738585072011e-308", 2.2250738585072011e-308},
      {U"4.9406564584124654e-324", 4.9406564584124654e-324},
      {U"2.4703282292062327e-324", 0.0},  // below half the smallest subnormal
      {U"2.4703282292062328e-324", 4.9406564584124654e-324},
      {U"1.7976931348623157e308", 1.7976931348623157e308},
      {U"1.7976931348623159e308", std::numeric_limits<double>::infinity()},
      {U"1e400", std::numeric_limits<double>::infinity()},
      {U"1e99999999999999999999999", std::numeric_limits<double>::infinity()},
      {U"1e-99999999999999999999999", 0.0},
      {U"0e99999999999999999999999", 0.0},
      {U"0x1fffffffffffff1", 144115188075855856.0},  // 57 significant bits rounded to 53
      {U"Infinity", std::numeric_limits<double>::infinity()},
      {U"-Infinity", -std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : cases) {
    auto got = readMaybe<double>(c.text);
    ASSERT_TRUE(got.has_value()) << utf8(c.text);
    EXPECT_EQ(*got, c.value) << utf8(c.text);
  }
  EXPECT_TRUE(std::isnan(read<double>(U"NaN")));
  EXPECT_TRUE(std::signbit(read<double>(U"-0.0")));
  EXPECT_TRUE(std::signbit(read<double>(U"-0")));
  for (const char32_t* bad : {U"1.", U".5", U"1.5.", U"nan", U"Just 1", U"1,5", U"-(1.0)", U"+1"})
    EXPECT_EQ(readMaybe<double>(bad), std::nullopt) << utf8(bad);

  // Float is rounded once, from the exact value.
  EXPECT_EQ(read<float>(U"16777217"), 16777216.0f);
  EXPECT_EQ(read<float>(U"16777219"), 16777220.0f);
  EXPECT_EQ(read<float>(U"1.00000005960464477539062500001"), 1.00000011920928955078125f);
  EXPECT_EQ(read<float>(U"3.4028236e38"), std::numeric_limits<float>::infinity());

  // Shown values read back to themselves.
  for (double x : {0.1, 1.0 / 3.0, 1e-310, 6.02214076e23, -123456.789, 5e-324, 1.7976931348623157e308})
    EXPECT_EQ(read<double>(show(x)), x) << utf8(show(x));
  for (float x : {0.1f, 1.0f / 3.0f, 1e-45f, 1.17549435e-38f, 3.4028235e38f, -16777216.0f})
    EXPECT_EQ(read<float>(show(x)), x) << utf8(show(x));
}

TEST(ReadNumber, NumberLexemesKeepTheirExactDigits) {
  auto number = [](const char32_t* text) { return lexAt(text, 0)->first.number(); };
  EXPECT_EQ(numberToInteger(number(U"123456789012345678901234567890")),
            (std::optional<NumberDigits>({10, "123456789012345678901234567890"})));
  EXPECT_EQ(numberToInteger(number(U"0xDEADbeef")), (std::optional<NumberDigits>({16, "deadbeef"})));
  EXPECT_EQ(numberToInteger(number(U"0o755")), (std::optional<NumberDigits>({8, "755"})));
  EXPECT_EQ(numberToInteger(number(U"1.0")), std::nullopt);
  EXPECT_EQ(numberToInteger(number(U"1e0")), std::nullopt);

  EXPECT_EQ(numberToScaledDigits(number(U"12.345e-2")), (ScaledDigits{10, "12345", -5}));
  EXPECT_EQ(numberToScaledDigits(number(U"7")), (ScaledDigits{10, "7", 0}));
  EXPECT_EQ(numberToScaledDigits(number(U"1e99999999999999999999999")).exponent, std::int64_t{1} << 62);
  EXPECT_EQ(numberToScaledDigits(number(U"0x1f")), (ScaledDigits{16, "1f", 0}));

  EXPECT_EQ(numberText(number(U"1.5E+03")), "1.5e3");
  EXPECT_EQ(numberText(number(U"0O17")), "0o17");
  EXPECT_EQ(numberText(number(U"0XAb")), "0xab");
  EXPECT_EQ(numberToWord64(number(U"0xffffffffffffffff1")), std::optional<std::uint64_t>(0xfffffffffffffff1u));
}

// ---- the instances -------------------------------------------------------------------------

TEST(ReadInstances, BasicTypes) {
  EXPECT_EQ(readMaybe<bool>(U" True "), std::optional<bool>(true));
  EXPECT_EQ(readMaybe<bool>(U"((False))"), std::optional<bool>(false));
  EXPECT_EQ(readMaybe<bool>(U"true"), std::nullopt);
  EXPECT_EQ(readMaybe<bool>(U"Truex"), std::nullopt);
  EXPECT_EQ(readMaybe<Ordering>(U"GT"), std::optional<Ordering>(Ordering::GT));
  EXPECT_EQ(readMaybe<Ordering>(U"(LT)"), std::optional<Ordering>(Ordering::LT));
  EXPECT_EQ(readMaybe<std::monostate>(U"( )"), std::optional<std::monostate>(std::monostate{}));
  EXPECT_EQ(readMaybe<std::monostate>(U"(())"), std::optional<std::monostate>(std::monostate{}));
  EXPECT_EQ(readMaybe<std::monostate>(U"(()"), std::nullopt);
  EXPECT_EQ(readMaybe<std::tuple<>>(U"()"), std::optional<std::tuple<>>(std::tuple<>()));
  EXPECT_EQ(readMaybe<Char>(U"'x'"), std::optional<Char>(U'x'));
  EXPECT_EQ(readMaybe<Char>(U"x"), std::nullopt);
  EXPECT_EQ(readMaybe<Char>(U"\"x\""), std::nullopt);
}

TEST(ReadInstances, StringsAreLiteralsOrListsOfCharacters) {
  using S = std::optional<String>;
  EXPECT_EQ(readMaybe<String>(U"\"abc\""), S(U"abc"));
  EXPECT_EQ(readMaybe<String>(U"['a', 'b','c']"), S(U"abc"));
  EXPECT_EQ(readMaybe<String>(U"[]"), S(U""));
  EXPECT_EQ(readMaybe<String>(U"(\"abc\")"), S(U"abc"));
  EXPECT_EQ(readMaybe<String>(U"(['a'])"), S(U"a"));  // one parse, not ambiguous
  EXPECT_EQ(readMaybe<String>(U"abc"), std::nullopt);
  EXPECT_EQ(readMaybe<std::vector<Char>>(U"\"ab\""), (std::optional<std::vector<Char>>({U'a', U'b'})));
  EXPECT_EQ(readMaybe<std::string>(std::string_view("\"caf\\233 \xE2\x82\xAC\"")),
            std::optional<std::string>("caf\xC3\xA9 \xE2\x82\xAC"));
  EXPECT_EQ(readMaybe<std::vector<String>>(U"[\"a\", ['b']]"), (std::optional<std::vector<String>>({U"a", U"b"})));
}

TEST(ReadInstances, ContainersTable) {
  using VI = std::optional<std::vector<int>>;
  EXPECT_EQ(readMaybe<std::vector<int>>(U" [ 1 , 2,3 ] "), VI({1, 2, 3}));
  EXPECT_EQ(readMaybe<std::vector<int>>(U"[]"), VI(std::vector<int>{}));
  EXPECT_EQ(readMaybe<std::vector<int>>(U"([1])"), VI(std::vector<int>{1}));
  for (const char32_t* bad : {U"[1,]", U"[,1]", U"[1 2]", U"[1", U"1,2]", U"[(1]", U"[1;2]"})
    EXPECT_EQ(readMaybe<std::vector<int>>(bad), std::nullopt) << utf8(bad);
  EXPECT_EQ(readMaybe<std::vector<std::vector<int>>>(U"[[1],[],[2,3]]"),
            (std::optional<std::vector<std::vector<int>>>({{1}, {}, {2, 3}})));

  using P = std::optional<std::pair<int, bool>>;
  EXPECT_EQ((readMaybe<std::pair<int, bool>>(U"( 1 , True )")), P({1, true}));
  EXPECT_EQ((readMaybe<std::pair<int, bool>>(U"((1,True))")), P({1, true}));
  EXPECT_EQ((readMaybe<std::pair<int, bool>>(U"(1,True,2)")), std::nullopt);
  EXPECT_EQ((readMaybe<std::pair<int, bool>>(U"1,True")), std::nullopt);
  using T3 = std::tuple<int, String, std::vector<int>>;
  EXPECT_EQ(readMaybe<T3>(U"(1,\"x\",[2])"), std::optional<T3>(T3{1, U"x", {2}}));

  using M = std::optional<std::optional<int>>;
  EXPECT_EQ(readMaybe<std::optional<int>>(U"Nothing"), M(std::optional<int>()));
  EXPECT_EQ(readMaybe<std::optional<int>>(U"Just 5"), M(5));
  EXPECT_EQ(readMaybe<std::optional<int>>(U"(Just (5))"), M(5));
  EXPECT_EQ(readMaybe<std::optional<int>>(U"Just"), std::nullopt);
  EXPECT_EQ(readMaybe<std::optional<std::optional<int>>>(U"Just (Just 1)"),
            std::optional<std::optional<std::optional<int>>>(std::optional<int>(1)));
  EXPECT_EQ(readMaybe<std::optional<std::optional<int>>>(U"Just Just 1"), std::nullopt);
  EXPECT_EQ(readMaybe<std::optional<std::optional<int>>>(U"Just Nothing"),
            std::optional<std::optional<std::optional<int>>>(std::optional<int>()));
  // At precedence 11 a constructor application needs parentheses; a constructor alone does not.
  EXPECT_EQ(readMaybe<std::vector<std::optional<int>>>(U"[Just 1,Nothing]"),
            (std::optional<std::vector<std::optional<int>>>({1, std::nullopt})));
  EXPECT_TRUE(readsPrec<std::optional<int>>(11, U"Just 1").empty());
  EXPECT_EQ(readsPrec<std::optional<int>>(11, U"Nothing").size(), 1u);

  using E = Either<String, int>;
  EXPECT_EQ(readMaybe<E>(U"Left \"no\""), std::optional<E>(E::left(U"no")));
  EXPECT_EQ(readMaybe<E>(U"Right (-2)"), std::optional<E>(E::right(-2)));
  EXPECT_EQ(readMaybe<E>(U"Right \"x\""), std::nullopt);

  using N = std::optional<NonEmpty<int>>;
  EXPECT_EQ(readMaybe<NonEmpty<int>>(U"1 :| [2,3]"), N({1, {2, 3}}));
  EXPECT_EQ(readMaybe<NonEmpty<int>>(U"(1 :| [])"), N({1, {}}));
  EXPECT_EQ(readMaybe<NonEmpty<int>>(U"1 :| 2"), std::nullopt);
  EXPECT_EQ(readMaybe<std::optional<NonEmpty<int>>>(U"Just (1 :| [])"), std::optional<N>(N({1, {}})));
  EXPECT_EQ(readMaybe<std::optional<NonEmpty<int>>>(U"Just 1 :| []"), std::nullopt);
}

TEST(ReadInstances, ShownValuesReadBack) {
  const std::vector<std::optional<Either<int, String>>> v{std::nullopt, Either<int, String>::left(-7),
                                                          Either<int, String>::right(U"q\"\n")};
  EXPECT_EQ(read<std::remove_cvref_t<decltype(v)>>(show(v)), v);
  const std::tuple<bool, Ordering, double, std::pair<Char, std::vector<double>>> t{
      false, Ordering::EQ, -0.5, {U'\'', {1e300, -1e-300}}};
  EXPECT_EQ(read<std::remove_cvref_t<decltype(t)>>(show(t)), t);
  const NonEmpty<std::optional<int>> ne{std::optional<int>(-1), {std::nullopt}};
  EXPECT_EQ(read<std::remove_cvref_t<decltype(ne)>>(show(ne)), ne);
}

// ---- whole-text reading ----------------------------------------------------------------

namespace {
// A type whose reader can be ambiguous: "x" is read two ways.
struct Twice {
  int n;
  friend bool operator==(const Twice&, const Twice&) = default;
};
}  // namespace

template <>
struct Kern::Read<Twice> : Kern::ReadDefaults<Twice> {
  static ReadPrec<Twice> readPrec() {
    auto x = expectP(Lexeme::ident(U"x"));
    return alt(x.map([](std::monostate) { return Twice{1}; }), x.map([](std::monostate) { return Twice{2}; }));
  }
};

TEST(ReadWhole, ErrorsAndMessages) {
  EXPECT_EQ(readEither<int>(U" 12 "), (Either<std::string, int>(Right(12))));
  EXPECT_EQ(readEither<int>(U"12 x"), (Either<std::string, int>(Left(std::string("Prelude.read: no parse")))));
  EXPECT_EQ(readEither<Twice>(U"x"), (Either<std::string, Twice>(Left(std::string("Prelude.read: ambiguous parse")))));
  EXPECT_EQ(readMaybe<Twice>(U"x"), std::nullopt);
  EXPECT_EQ(reads<Twice>(U"x y").size(), 2u);

  try {
    read<int>(U"nope");
    FAIL();
  } catch (const ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Prelude.read: no parse");
    EXPECT_FALSE(e.callStack().has_value());
  }
  try {
    read<Twice>(U"x");
    FAIL();
  } catch (const ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Prelude.read: ambiguous parse");
  }
  // UTF-8 input.
  EXPECT_EQ(read<String>(std::string_view("\"\xCE\xBB\"")), String(U"\u03bb"));
  EXPECT_EQ(readMaybe<int>(std::string_view(" 7\n")), std::optional<int>(7));
  EXPECT_EQ(readEither<int>(std::string_view("")),
            (Either<std::string, int>(Left(std::string("Prelude.read: no parse")))));
  // reads keeps every parse with its rest, and readList reads the list form.
  EXPECT_EQ(parses(reads<int>(U"1 2")), (std::vector<std::pair<int, std::string>>{{1, " 2"}}));
  EXPECT_EQ(readList<int>(U"[1] x").size(), 1u);
}

// ---- derived readers ----------------------------------------------------------------------

namespace {
struct Point {
  int x;
  int y;
  friend bool operator==(const Point&, const Point&) = default;
};

// data Shape = Dot | Circle Point Int | Named {label :: String, (<+>) :: Int, tag# :: Bool}
struct Shape {
  int kind = 0;  // 0 Dot, 1 Circle, 2 Named
  Point at{};
  int r = 0;
  String label;
  bool tag = false;
  friend bool operator==(const Shape&, const Shape&) = default;
};
Shape dot() { return Shape{}; }
Shape circle(Point p, int r) { return Shape{1, p, r, {}, false}; }
Shape named(String l, int r, bool t) { return Shape{2, {}, r, std::move(l), t}; }
}  // namespace

template <>
struct Kern::Read<Point> : Kern::ReadDefaults<Point> {
  static ReadPrec<Point> readPrec() {
    return parens(readRecord(
        U"Point",
        [](int x, int y) {
          return Point{x, y};
        },
        readField(U"x", Kern::readPrec<int>()), readField(U"y", Kern::readPrec<int>())));
  }
};

template <>
struct Kern::Read<Shape> : Kern::ReadDefaults<Shape> {
  static ReadPrec<Shape> readPrec() {
    return parens(choice<Shape>({
        readCon(U"Dot", dot),
        readCon(U"Circle", circle, Kern::readPrec<Point>(), Kern::readPrec<int>()),
        readRecord(U"Named", named, readField(U"label", Kern::readPrec<String>()),
                   readField(U"<+>", Kern::readPrec<int>()), readField(U"tag#", Kern::readPrec<bool>())),
    }));
  }
};

TEST(ReadDerived, RecordsAndPrefixConstructors) {
  using P = std::optional<Point>;
  EXPECT_EQ(readMaybe<Point>(U"Point {x = 1, y = -2}"), P({1, -2}));
  EXPECT_EQ(readMaybe<Point>(U"Point{x=1,y=2}"), P({1, 2}));
  EXPECT_EQ(readMaybe<Point>(U"(Point {x = (1), y = 2})"), P({1, 2}));
  for (const char32_t* bad : {U"Point {y = 2, x = 1}", U"Point {x = 1}", U"Point {x = 1, y = 2,}",
                              U"Point {x = 1 y = 2}", U"Point {x 1, y = 2}", U"Point 1 2", U"point {x = 1, y = 2}"})
    EXPECT_EQ(readMaybe<Point>(bad), std::nullopt) << utf8(bad);
  // A record binds tighter than application: precedence 11 needs no parentheses.
  EXPECT_EQ(readsPrec<Point>(11, U"Point {x = 1, y = 2}").size(), 1u);
  EXPECT_EQ(readMaybe<std::optional<Point>>(U"Just Point {x = 1, y = 2}"), std::optional<P>(P({1, 2})));

  using S = std::optional<Shape>;
  EXPECT_EQ(readMaybe<Shape>(U"Dot"), S(dot()));
  EXPECT_EQ(readMaybe<Shape>(U"Circle Point {x = 0, y = 1} 3"), S(circle({0, 1}, 3)));
  EXPECT_EQ(readMaybe<Shape>(U"Circle (Point {x = 0, y = 1}) (-3)"), S(circle({0, 1}, -3)));
  EXPECT_EQ(readMaybe<Shape>(U"Circle Point {x = 0, y = 1} -3"), std::nullopt);
  EXPECT_EQ(readMaybe<Shape>(U"Circle Point {x = 0, y = 1}"), std::nullopt);
  EXPECT_TRUE(readsPrec<Shape>(11, U"Circle Point {x = 0, y = 1} 3").empty());
  EXPECT_EQ(readsPrec<Shape>(11, U"Dot").size(), 1u);
  EXPECT_EQ(readMaybe<Shape>(U"Named {label = \"a\", (<+>) = 4, tag # = True}"), S(named(U"a", 4, true)));
  EXPECT_EQ(readMaybe<Shape>(U"Named {label = \"a\", <+> = 4, tag# = True}"), std::nullopt);
  EXPECT_EQ(readMaybe<std::vector<Shape>>(U"[Dot, (Dot), Circle Point {x = 1, y = 1} 1]")->size(), 3u);
}

namespace {
// A map-like type read as "fromList [(k,v)]" with the lifted readers' helpers.
struct Assoc {
  std::vector<std::pair<int, String>> pairs;
  friend bool operator==(const Assoc&, const Assoc&) = default;
};
ReadPrec<Assoc> assocReader() {
  return readData(readUnaryWith(Kern::readPrec<std::vector<std::pair<int, String>>>(), U"fromList",
                                [](std::vector<std::pair<int, String>> ps) { return Assoc{std::move(ps)}; }));
}
}  // namespace

TEST(ReadDerived, LiftedReaderHelpers) {
  auto whole = [](const ReadPrec<Assoc>& p, int d, const char32_t* text) {
    std::vector<Assoc> out;
    for (auto& [x, rest] : readPrec_to_S(p, d, text))
      if (rest.find_first_not_of(U" ") == String::npos) out.push_back(x);
    return out;
  };
  const Assoc one{{{1, U"a"}, {2, U"b"}}};
  EXPECT_EQ(whole(assocReader(), 0, U"fromList [(1,\"a\"),(2,\"b\")]"), std::vector<Assoc>{one});
  EXPECT_EQ(whole(assocReader(), 10, U"  ( fromList [(1,\"a\"),(2,\"b\")] ) "), std::vector<Assoc>{one});
  EXPECT_TRUE(whole(assocReader(), 11, U"fromList [(1,\"a\"),(2,\"b\")]").empty());
  EXPECT_EQ(whole(assocReader(), 11, U"(fromList [(1,\"a\"),(2,\"b\")])"), std::vector<Assoc>{one});
  EXPECT_TRUE(whole(assocReader(), 0, U"fromListN [(1,\"a\")]").empty());
  EXPECT_TRUE(whole(assocReader(), 0, U"fromList").empty());

  auto pairReader = readData(readBinaryWith(Kern::readPrec<int>(), Kern::readPrec<bool>(), U"Pair",
                                            [](int a, bool b) { return std::pair<int, bool>(a, b); }));
  EXPECT_EQ(readPrec_to_S(pairReader, 0, U"Pair 3 True").size(), 1u);
  EXPECT_TRUE(readPrec_to_S(pairReader, 0, U"Pair -3 True").empty());
  EXPECT_EQ(readPrec_to_S(pairReader, 0, U"Pair (-3) True").front().first, (std::pair<int, bool>(-3, true)));
}

TEST(ReadDerived, ListOfSuccessesHelpers) {
  // readsData with readsUnaryWith, as the lifted interfaces of a one-field constructor read.
  auto intS = [](int d, const String& s) { return readsPrec<int>(d, s); };
  auto justS = [intS](int d, const String& s) {
    return readsData(
        [intS](const String& word, const String& rest) {
          return readsUnaryWith(
              intS, U"Just", [](int x) { return std::optional<int>(x); }, word, rest);
        },
        d)(s);
  };
  using R = std::vector<std::pair<std::optional<int>, std::string>>;
  EXPECT_EQ(parses(justS(0, U"Just 4 z")), (R{{4, " z"}}));
  EXPECT_EQ(parses(justS(11, U"Just 4")), R{});
  EXPECT_EQ(parses(justS(11, U" ((Just 4))")), (R{{4, ""}}));
  EXPECT_EQ(parses(justS(0, U"Just -4")), R{});
  EXPECT_EQ(parses(justS(0, U"Nothing")), R{});

  auto pairS = [intS](const String& word, const String& rest) {
    return readsBinaryWith(
        intS, intS, U"P", [](int a, int b) { return a * 10 + b; }, word, rest);
  };
  EXPECT_EQ(parses(readsData(pairS, 0)(U"P 1 (2)")), (std::vector<std::pair<int, std::string>>{{12, ""}}));

  auto word = [](const String& s) {
    std::vector<std::pair<String, String>> out;
    for (auto& [w, rest] : lex(s))
      if (w == U"w") out.emplace_back(w, rest);
    return out;
  };
  EXPECT_EQ(readParen(false, word)(U"w").size(), 1u);
  EXPECT_EQ(readParen(false, word)(U"((w))").size(), 1u);
  EXPECT_TRUE(readParen(true, word)(U"w").empty());
  EXPECT_EQ(readParen(true, word)(U"(w)").size(), 1u);
  EXPECT_EQ(readParen(true, word)(U"((w))").size(), 1u);
}

// ---- parentheses around composite values ---------------------------------------------------

namespace {
// An infix constructor of precedence 6, as a derived reader builds it.
struct Plus {
  long l;
  long r;
  friend bool operator==(const Plus&, const Plus&) = default;
};
}  // namespace

template <>
struct Kern::Read<Plus> : Kern::ReadDefaults<Plus> {
  static ReadPrec<Plus> readPrec() {
    return parens(readInfixCon(
        6, U":+", [](long l, long r) { return Plus{l, r}; }, Kern::readPrec<long>(), Kern::readPrec<long>()));
  }
};
template <>
struct Kern::Show<Plus> : Kern::ShowDefaults<Plus> {
  static void showsPrec(int d, const Plus& p, String& out) {
    showInfixConstructor(d, 6, p.l, " :+ ", p.r, out);
  }
};
template <>
struct Kern::Show<Tree> : Kern::ShowDefaults<Tree> {
  static void showsPrec(int d, const Tree& t, String& out) { showConstructor(d, "Tree", out, t.depth); }
};
template <>
struct Kern::Show<Twice> : Kern::ShowDefaults<Twice> {
  static void showsPrec(int d, const Twice& t, String& out) { showConstructor(d, "Twice", out, t.n); }
};

namespace {
// Every parse at precedence d as "value|rest", then readEither's verdict.
template <class T>
std::string allParses(int d, StringView text) {
  std::string out;
  for (const auto& [x, rest] : readsPrec<T>(d, text)) out += showUtf8(x) + "|" + utf8(rest) + "; ";
  const auto whole = readEither<T>(text);
  out += whole.isRight() ? "= " + showUtf8(whole.fromRight()) : whole.fromLeft();
  return out;
}

String wrapped(std::size_t n, StringView inner) {
  String s(n, U'(');
  s += inner;
  s.append(n, U')');
  return s;
}
}  // namespace

TEST(ReadPrec, ParenthesesAroundCompositeValuesTable) {
  struct Case {
    std::string (*run)(int, StringView);
    int d;
    const char32_t* text;
    const char* expected;
  };
  using P = std::pair<long, long>;
  using T3 = std::tuple<long, long, long>;
  const Case cases[] = {
      {allParses<P>, 0, U"(1,2)", "(1,2)|; = (1,2)"},
      {allParses<P>, 11, U" ( ( 1 , 2 ) ) x", "(1,2)| x; Prelude.read: no parse"},
      {allParses<P>, 0, U"((1),((2)))", "(1,2)|; = (1,2)"},
      {allParses<P>, 0, U"(((1)),2)", "(1,2)|; = (1,2)"},
      {allParses<P>, 0, U"((-1),2)", "(-1,2)|; = (-1,2)"},
      {allParses<P>, 0, U"(-1,-2)", "(-1,-2)|; = (-1,-2)"},
      {allParses<P>, 0, U"((1,2)", "Prelude.read: no parse"},
      {allParses<P>, 0, U"(1,2))", "(1,2)|); Prelude.read: no parse"},
      {allParses<P>, 0, U"((1,2)))", "(1,2)|); Prelude.read: no parse"},
      {allParses<P>, 0, U"(((1,2),3))", "Prelude.read: no parse"},
      {allParses<P>, 0, U"(1,(2)", "Prelude.read: no parse"},
      {allParses<P>, 0, U"()", "Prelude.read: no parse"},
      {allParses<T3>, 0, U"((1,(2),3))", "(1,2,3)|; = (1,2,3)"},
      {allParses<T3>, 0, U"(((1,2,3)) )", "(1,2,3)|; = (1,2,3)"},
      {allParses<T3>, 0, U"((1,2),3)", "Prelude.read: no parse"},
      {allParses<NonEmpty<long>>, 0, U"((1 :| [2]))", "1 :| [2]|; = 1 :| [2]"},
      {allParses<NonEmpty<long>>, 0, U"(1) :| ([2])", "1 :| [2]|; = 1 :| [2]"},
      {allParses<NonEmpty<long>>, 6, U"1 :| []", "= 1 :| []"},
      {allParses<NonEmpty<long>>, 6, U"(1 :| [])", "1 :| []|; = 1 :| []"},
      {allParses<NonEmpty<long>>, 0, U"(-1) :| []", "-1 :| []|; = -1 :| []"},
      {allParses<NonEmpty<long>>, 7, U"-1 :| []", "= -1 :| []"},
      {allParses<NonEmpty<long>>, 0, U"-1 :| []", "-1 :| []|; = -1 :| []"},
      {allParses<Plus>, 0, U"((1 :+ 2))", "1 :+ 2|; = 1 :+ 2"},
      {allParses<Plus>, 0, U"(1) :+ (2)", "1 :+ 2|; = 1 :+ 2"},
      {allParses<Plus>, 7, U"1 :+ 2", "= 1 :+ 2"},
      {allParses<Plus>, 0, U"1 :+ 2 :+ 3", "1 :+ 2| :+ 3; Prelude.read: no parse"},
      {allParses<Plus>, 0, U"((1 :+ 2)", "Prelude.read: no parse"},
      {allParses<std::vector<P>>, 0, U"([((1,2)),(3,4)])", "[(1,2),(3,4)]|; = [(1,2),(3,4)]"},
      {allParses<std::optional<P>>, 0, U"Just ((1,2))", "Just (1,2)|; = Just (1,2)"},
      {allParses<std::optional<P>>, 0, U"((Just (1,2)))", "Just (1,2)|; = Just (1,2)"},
      {allParses<std::pair<Twice, long>>, 0, U"((x,(1)))", "(Twice 1,1)|; (Twice 2,1)|; Prelude.read: ambiguous parse"},
      {allParses<std::pair<Twice, long>>, 0, U"((x),1)", "Prelude.read: no parse"},
      {allParses<Tree>, 0, U"((Node ((Leaf))))", "Tree 1|; = Tree 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.run(c.d, c.text), c.expected) << utf8(c.text) << " at " << c.d;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define READ_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(READ_TEST_SANITIZED)
constexpr std::chrono::seconds kQuickRead{10};  // sanitised code runs several times slower
#else
constexpr std::chrono::seconds kQuickRead{1};
#endif

TEST(ReadPrec, DeeplyParenthesisedCompositeValuesReadInLinearTime) {
  // 10^5 pairs of parentheses around a value whose components have parentheses readers of their own.
  const std::size_t n = 100000;
  struct Case {
    const char* name;
    bool (*reads)(const String&);
    String inner;
    std::size_t innerDepth;  // parentheses around the first component instead
  };
  const Case cases[] = {
      {"pair", [](const String& s) { return readMaybe<std::pair<long, long>>(s) == std::pair<long, long>(1, 2); },
       U"(1,2)", 0},
      {"pair, first deep",
       [](const String& s) { return readMaybe<std::pair<long, long>>(s) == std::pair<long, long>(1, 2); },
       U",2)", n},
      {"triple",
       [](const String& s) { return readMaybe<std::tuple<long, long, long>>(s) == std::tuple<long, long, long>(1, 2, 3); },
       U"(1,2,3)", 0},
      {"non-empty", [](const String& s) { return readMaybe<NonEmpty<long>>(s) == NonEmpty<long>{1, {2}}; },
       U"1 :| [2]", 0},
      {"infix constructor", [](const String& s) { return readMaybe<Plus>(s) == Plus{1, 2}; }, U"1 :+ 2", 0},
      {"list of pairs",
       [](const String& s) {
         return readMaybe<std::vector<std::pair<long, long>>>(s) == std::vector<std::pair<long, long>>{{1, 2}};
       },
       U"[(1,2)]", 0},
  };
  for (const auto& c : cases) {
    String text = wrapped(n, c.innerDepth ? U"(" + wrapped(c.innerDepth, U"1") + c.inner : c.inner);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(c.reads(text)) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, kQuickRead) << c.name;
  }
}
