// The continuation parsers: order of readings, choice, runs, the work bound.
#include <Kern/Readings.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Kern;
using namespace Kern::Readings;

namespace {

Reader<StringView> digits(std::size_t least = 1) { return runs(isAsciiDigit, least); }

Reader<String> text(Reader<StringView> p) {
  return map(std::move(p), [](StringView v) { return String(v); });
}

// (value, rest) pairs of a whole run, the values as UTF-8.
template <class T>
std::vector<std::pair<T, std::size_t>> readings(const Reader<T>& p, StringView s) {
  return readAll(p, s).readings;
}

using SR = std::vector<std::pair<String, std::size_t>>;

}  // namespace

TEST(Readings, RunsOfferEveryLengthShortestFirstAndMunchTheLongestOnly) {
  EXPECT_EQ(readings(text(digits()), U"123x"), (SR{{U"1", 1}, {U"12", 2}, {U"123", 3}}));
  EXPECT_EQ(readings(text(digits(0)), U"1x"), (SR{{U"", 0}, {U"1", 1}}));
  EXPECT_TRUE(readings(text(digits()), U"x").empty());
  EXPECT_EQ(readings(text(munch(isAsciiDigit, 1)), U"123x"), (SR{{U"123", 3}}));
  EXPECT_TRUE(readings(text(munch(isAsciiDigit, 1)), U"x").empty());
  EXPECT_EQ(readings(text(munch(isAsciiDigit)), U"x"), (SR{{U"", 0}}));
  EXPECT_EQ(readings(text(exactly(2, isAsciiDigit)), U"123"), (SR{{U"12", 2}}));
  EXPECT_TRUE(readings(text(exactly(4, isAsciiDigit)), U"123").empty());
  EXPECT_EQ(readings(text(exactly(0, isAsciiDigit)), U""), (SR{{U"", 0}}));
}

TEST(Readings, ChoiceOrderAndEqualReadingsKeptApart) {
  // Symmetric choice: left readings first, both sides count, equal ones twice.
  auto a = text(munch([](Char c) { return c == U'a'; }, 1));
  EXPECT_EQ(readings(alt(a, a), U"aa"), (SR{{U"aa", 2}, {U"aa", 2}}));
  // A sequence gives, for each reading of its first part, the readings after it.
  auto two = seq(text(digits()), text(digits()));
  auto r = readings(two, U"123");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].first, std::make_pair(String(U"1"), String(U"2")));
  EXPECT_EQ(r[1].first, std::make_pair(String(U"1"), String(U"23")));
  EXPECT_EQ(r[2].first, std::make_pair(String(U"12"), String(U"3")));
  // Two different splits to the same text are two readings.
  auto joined = map(two, [](std::pair<String, String>&& p) { return p.first + p.second; });
  auto whole = readings(joined, U"11");
  EXPECT_EQ(whole, (SR{{U"11", 2}}));
  auto three = readings(map(seq(text(digits()), text(digits(0))), [](auto&& p) { return p.first + p.second; }), U"11");
  EXPECT_EQ(three, (SR{{U"1", 1}, {U"11", 2}, {U"11", 2}}));
}

TEST(Readings, LeftBiasIsLocalToTheLeftSide) {
  auto ab = text(map(literal(U"ab"), [](std::monostate) { return StringView(U"ab"); }));
  auto a = text(map(literal(U"a"), [](std::monostate) { return StringView(U"a"); }));
  EXPECT_EQ(readings(altLeft(a, ab), U"abc"), (SR{{U"a", 1}}));
  EXPECT_EQ(readings(altLeft(text(munch(isAsciiDigit, 1)), ab), U"abc"), (SR{{U"ab", 2}}));
  // A left reading that the rest rejects still shuts the right side out.
  auto then = thenL(altLeft(a, ab), literal(U"b"));
  EXPECT_EQ(readings(then, U"abb"), (SR{{U"a", 2}}));
  EXPECT_TRUE(readings(thenL(altLeft(a, ab), literal(U"c")), U"abc").empty());
  // firstOf: the first alternative with a reading.
  EXPECT_EQ(readings(firstOf<String>({text(digits()), a}), U"ab"), (SR{{U"a", 1}}));
  EXPECT_EQ(readings(firstOf<String>({a, text(digits())}), U"12"), (SR{{U"1", 1}, {U"12", 2}}));
  EXPECT_TRUE(readings(choice<String>({}), U"a").empty());
}

TEST(Readings, MappingBindingAndStrings) {
  auto num = mapMaybe(digits(), [](StringView v) -> std::optional<int> {
    if (v.size() > 2) return std::nullopt;
    return std::stoi(toUtf8(v));
  });
  EXPECT_EQ(readings(num, U"123"), (std::vector<std::pair<int, std::size_t>>{{1, 1}, {12, 2}}));
  // bind: the second reader chosen from the first value (a count, then that many digits).
  auto counted = bind(map(satisfy(isAsciiDigit), [](Char c) { return std::size_t(c - U'0'); }),
                      [](std::size_t n) { return text(exactly(n, isAsciiDigit)); });
  EXPECT_EQ(readings(counted, U"2345"), (SR{{U"34", 3}}));
  auto upper = [](Char p, Char c) { return p == c || (c >= U'a' && c <= U'z' && p == c - 32); };
  EXPECT_EQ(readings(stringBy(U"JAN", upper), U"jan!"), (SR{{U"JAN", 3}}));
  EXPECT_TRUE(readings(stringBy(U"JAN", upper), U"ja").empty());
  EXPECT_EQ(readings(thenR(skipWhile([](Char c) { return c == U' '; }), text(digits())), U"  7"), (SR{{U"7", 3}}));
  EXPECT_EQ(readings(thenR(literal(U"T"), pure(String(U"t"))), U"T"), (SR{{U"t", 1}}));
  EXPECT_TRUE(readings(literal(U"T"), U"t").empty());
  EXPECT_TRUE(readings(failure<int>(), U"").empty());
}

TEST(Readings, TheBoundStopsExponentialWorkAndSaysSo) {
  // Twelve every-length runs over forty digits followed by a letter that never
  // comes: billions of splits without the bound.
  Reader<String> p = text(digits());
  for (int i = 0; i < 11; ++i)
    p = map(seq(p, text(digits())), [](std::pair<String, String>&& x) { return x.first + x.second; });
  p = thenL(p, literal(U"x"));
  String in(40, U'1');
  auto o = readAll(p, in, 100000);
  EXPECT_TRUE(o.exhausted);
  EXPECT_TRUE(o.readings.empty());
  // An ordinary run stays far inside the default bound.
  auto ok = readAll(thenL(text(digits()), literal(U"x")), U"12x");
  EXPECT_FALSE(ok.exhausted);
  EXPECT_EQ(ok.readings.size(), 1u);
}

TEST(Readings, NestingPastTheDepthFailsTheReading) {
  Input in(U"");
  std::vector<std::unique_ptr<Input::Nest>> levels;
  for (int i = 0; i < maxDepth; ++i) {
    levels.push_back(std::make_unique<Input::Nest>(in));
    ASSERT_TRUE(levels.back()->ok);
  }
  Input::Nest deeper(in);
  EXPECT_FALSE(deeper.ok);
  EXPECT_TRUE(in.exhausted());
}
