// The readers of the basic types, strings and containers.
#include <Kern/Read.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Show.hpp>

#include "KernTest.hpp"

using namespace Kern;
using KernTest::utf8;

// ---- the instances -------------------------------------------------------------------------

TEST(ReadInstances, BasicTypes) {
  // Blanks around the value and extra pairs of parentheses are accepted, but the name must match
  // in case, so true gives no parse.
  EXPECT_EQ(readMaybe<bool>(U" True "), std::optional<bool>(true));
  EXPECT_EQ(readMaybe<bool>(U"((False))"), std::optional<bool>(false));
  EXPECT_EQ(readMaybe<bool>(U"true"), std::nullopt);
  // An identifier is lexed as far as it goes, so Truex is one lexeme that differs from True, not
  // True with an x left over.
  EXPECT_EQ(readMaybe<bool>(U"Truex"), std::nullopt);
  EXPECT_EQ(readMaybe<Ordering>(U"GT"), std::optional<Ordering>(Ordering::GT));
  EXPECT_EQ(readMaybe<Ordering>(U"(LT)"), std::optional<Ordering>(Ordering::LT));
  // The unit value is two separate punctuation lexemes, which is why a blank may stand between
  // them. In (()) the outer pair is redundant grouping around the unit.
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
  // A vector of Char reads like a String, so a quoted literal is accepted where other vectors need
  // brackets.
  EXPECT_EQ(readMaybe<std::vector<Char>>(U"\"ab\""), (std::optional<std::vector<Char>>({U'a', U'b'})));
  // The narrow-string reader takes and returns UTF-8. The decimal escape 233 is U+00E9 and comes
  // out as the bytes C3 A9, while the three raw bytes of the euro sign pass through as one
  // character.
  EXPECT_EQ(readMaybe<std::string>(std::string_view("\"caf\\233 \xE2\x82\xAC\"")),
            std::optional<std::string>("caf\xC3\xA9 \xE2\x82\xAC"));
  // Each element picks its own form, so a literal and a character list can mix in one list.
  EXPECT_EQ(readMaybe<std::vector<String>>(U"[\"a\", ['b']]"), (std::optional<std::vector<String>>({U"a", U"b"})));
}

TEST(ReadInstances, ContainersTable) {
  using VI = std::optional<std::vector<int>>;
  EXPECT_EQ(readMaybe<std::vector<int>>(U" [ 1 , 2,3 ] "), VI({1, 2, 3}));
  // The vector type is spelled out because a parsed empty list must stay distinct from an empty
  // optional, which means no parse.
  EXPECT_EQ(readMaybe<std::vector<int>>(U"[]"), VI(std::vector<int>{}));
  EXPECT_EQ(readMaybe<std::vector<int>>(U"([1])"), VI(std::vector<int>{1}));
  // Each text breaks one rule: a trailing, leading or missing comma, a bracket not closed or not
  // opened, a parenthesis left open inside, or a wrong separator.
  for (const char32_t* bad : {U"[1,]", U"[,1]", U"[1 2]", U"[1", U"1,2]", U"[(1]", U"[1;2]"})
    EXPECT_EQ(readMaybe<std::vector<int>>(bad), std::nullopt) << utf8(bad);
  EXPECT_EQ(readMaybe<std::vector<std::vector<int>>>(U"[[1],[],[2,3]]"),
            (std::optional<std::vector<std::vector<int>>>({{1}, {}, {2, 3}})));

  using P = std::optional<std::pair<int, bool>>;
  EXPECT_EQ((readMaybe<std::pair<int, bool>>(U"( 1 , True )")), P({1, true}));
  EXPECT_EQ((readMaybe<std::pair<int, bool>>(U"((1,True))")), P({1, true}));
  EXPECT_EQ((readMaybe<std::pair<int, bool>>(U"(1,True,2)")), std::nullopt);
  // The parentheses belong to the pair's syntax and cannot be dropped, while a further pair around
  // them, as above, is mere grouping.
  EXPECT_EQ((readMaybe<std::pair<int, bool>>(U"1,True")), std::nullopt);
  using T3 = std::tuple<int, String, std::vector<int>>;
  EXPECT_EQ(readMaybe<T3>(U"(1,\"x\",[2])"), std::optional<T3>(T3{1, U"x", {2}}));

  using M = std::optional<std::optional<int>>;
  // The outer optional says whether the text parsed, the inner one is the value read. Nothing
  // therefore gives a full outer and an empty inner, while a bare Just below gives an empty outer.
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
  // A negative number is no plain argument, so it needs the parentheses here.
  EXPECT_EQ(readMaybe<E>(U"Right (-2)"), std::optional<E>(E::right(-2)));
  // The constructor fixes the payload type: after Right an int is required, and the string that
  // Left would take is refused.
  EXPECT_EQ(readMaybe<E>(U"Right \"x\""), std::nullopt);

  using N = std::optional<NonEmpty<int>>;
  EXPECT_EQ(readMaybe<NonEmpty<int>>(U"1 :| [2,3]"), N({1, {2, 3}}));
  EXPECT_EQ(readMaybe<NonEmpty<int>>(U"(1 :| [])"), N({1, {}}));
  EXPECT_EQ(readMaybe<NonEmpty<int>>(U"1 :| 2"), std::nullopt);
  EXPECT_EQ(readMaybe<std::optional<NonEmpty<int>>>(U"Just (1 :| [])"), std::optional<N>(N({1, {}})));
  // The argument of Just cannot be a bare infix expression. Just may only take what directly
  // follows it, and 1 alone is no NonEmpty, so nothing parses.
  EXPECT_EQ(readMaybe<std::optional<NonEmpty<int>>>(U"Just 1 :| []"), std::nullopt);
}
