// Integer and Natural as ordinary C++ values: hashing, stream printing and
// reading (through Integer.hpp alone: the readers are in libmultiprec.so).
#include <Kern/Num/Integer.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <Kern/Hashable.hpp>

#include "IntegerModel.hpp"

namespace {

using namespace Kern::Num;
using model::I;
using model::N;

const std::int64_t kSalts[] = {Kern::defaultSalt, 0, 1, -77, 0x5bd1e995};

// Every form a value can reach: built from a machine integer, from text, from
// an overflowing one-word sum or product, back from the limb form through a
// subtraction, from a Natural.
TEST(IntegerHash, OneWordValuesHashAsTheMachineInteger) {
  const std::int64_t values[] = {0, 1, -1, 5, -5, INT64_MAX, INT64_MIN, INT64_MAX - 1, INT64_MIN + 1};
  for (std::int64_t v : values) {
    const Integer forms[] = {
        Integer(v),
        *integerFromString(std::to_string(v)),
        (Integer(v) + I("36893488147419103232")) - I("36893488147419103232"),
        (Integer(v) * Integer(INT64_MAX)) / Integer(INT64_MAX),
    };
    for (const Integer& x : forms) {
      ASSERT_TRUE(x.isIS()) << v;
      EXPECT_EQ(Kern::hash(x), Kern::hash(v)) << v;
      for (std::int64_t s : kSalts) EXPECT_EQ(Kern::hashWithSalt(s, x), Kern::hashWithSalt(s, v)) << v << " " << s;
    }
    if (v >= 0) {
      EXPECT_EQ(Kern::hash(Natural(v)), Kern::hash(v)) << v;
      EXPECT_EQ(Kern::hash(integerToNatural(Integer(v))), Kern::hash(v)) << v;
    }
  }
  EXPECT_EQ(std::hash<Integer>()(Integer(5)), std::size_t(Kern::hash(5L)));
  EXPECT_EQ(std::hash<Natural>()(Natural(5u)), std::size_t(Kern::hash(5L)));
}

TEST(IntegerHash, EqualValuesHashEqualAcrossTheLimbBoundary) {
  const char* texts[] = {"9223372036854775808",  "-9223372036854775809",  "18446744073709551615",
                         "18446744073709551616", "-18446744073709551616", "340282366920938463463374607431768211457"};
  for (const char* t : texts) {
    const Integer a = I(t);
    const Integer b = *integerFromString(t);
    const Integer viaSum = (a + I("123456789012345678901234567890")) - I("123456789012345678901234567890");
    const Integer viaNegation = -(-a);
    for (const Integer& x : {b, viaSum, viaNegation}) {
      ASSERT_EQ(x, a) << t;
      for (std::int64_t s : kSalts) EXPECT_EQ(Kern::hashWithSalt(s, x), Kern::hashWithSalt(s, a)) << t;
    }
    if (!integerIsNegative(a)) {
      // The Natural of the same value, one word (NS above 2^63) or more.
      const Natural n = N(t);
      for (std::int64_t s : kSalts) EXPECT_EQ(Kern::hashWithSalt(s, n), Kern::hashWithSalt(s, a)) << t;
    }
  }
  // 2^63 built by overflowing one-word arithmetic, by shifting and by conversion.
  const Integer two63 = I("9223372036854775808");
  for (const Integer& x :
       {Integer(INT64_MAX) + Integer(1), Integer(1) << 63, -Integer(INT64_MIN), integerFromWord(std::uint64_t(1) << 63),
        integerFromNatural(Natural(std::uint64_t(1) << 63))})
    EXPECT_EQ(Kern::hash(x), Kern::hash(two63));
  EXPECT_EQ(Kern::hash(Natural(std::uint64_t(1) << 63)), Kern::hash(two63));
}

// A big value is its sign, its limbs least significant first and their count,
// so it neither collapses onto a machine integer with the same low word nor
// onto the value of the opposite sign.
TEST(IntegerHash, BigValuesMixSignLimbsAndCount) {
  const std::uint64_t lo = 0x0123456789abcdefULL, hi = 42;
  const Integer x = integerFromWordList(false, std::vector<std::uint64_t>{hi, lo});
  const std::int64_t s = 99;
  const std::int64_t want = Kern::hashWord(Kern::hashWord(Kern::hashWord(Kern::hashWord(s, 0), lo), hi), 2);
  EXPECT_EQ(Kern::hashWithSalt(s, x), want);
  EXPECT_EQ(Kern::hashWithSalt(s, -x), Kern::hashWord(Kern::hashWord(Kern::hashWord(Kern::hashWord(s, 1), lo), hi), 2));

  const std::pair<const char*, const char*> apart[] = {
      {"18446744073709551615", "-1"},                     // the same word
      {"9223372036854775808", "-9223372036854775808"},    // the same word again
      {"36893488147419103232", "-36893488147419103232"},  // the same limbs
      {"18446744073709551616", "1"},                      // a zero low limb
  };
  for (auto [a, b] : apart) EXPECT_NE(Kern::hash(I(a)), Kern::hash(I(b))) << a << " " << b;
}

TEST(IntegerHash, StandardContainersFindKeysBuiltAnotherWay) {
  std::unordered_map<Integer, int> m;
  std::unordered_set<Natural> ns;
  for (int k = 0; k < 200; ++k) {
    m.emplace(Integer(1) << std::uint64_t(k), k);
    ns.insert(naturalShiftL(Natural(1u), std::uint64_t(k)));
  }
  for (int k = 0; k < 200; ++k) {
    Integer key = integerBit(std::uint64_t(k));
    auto it = m.find(key);
    ASSERT_NE(it, m.end()) << k;
    EXPECT_EQ(it->second, k);
    EXPECT_EQ(ns.count(integerToNatural(key)), 1u) << k;
  }
  EXPECT_EQ(m.count(Integer(3)), 0u);
  static_assert(Kern::HashableT<Integer> && Kern::HashableT<Natural>);
}

TEST(IntegerStream, PrintsTheTextFormAndReadsItBack) {
  const Integer big = I("-123456789012345678901234567890");
  std::ostringstream os;
  os << Integer(0) << ' ' << Integer(-5) << ' ' << big << ' ' << Natural(7u) << ' ' << N("18446744073709551616");
  EXPECT_EQ(os.str(), "0 -5 -123456789012345678901234567890 7 18446744073709551616");

  std::istringstream is("  42 -123456789012345678901234567890 (-7) 0x10 rest");
  Integer a, b, c, d;
  ASSERT_TRUE(is >> a >> b >> c >> d);
  EXPECT_EQ(a, Integer(42));
  EXPECT_EQ(b, big);
  EXPECT_EQ(c, Integer(-7));
  EXPECT_EQ(d, Integer(16));
  std::string rest;
  is >> rest;
  EXPECT_EQ(rest, "rest");
}

TEST(IntegerStream, NoParseSetsFailbitAndKeepsTheValue) {
  struct Case {
    const char* text;
    bool natural;
  };
  const Case cases[] = {{"abc", false}, {"1.5", false}, {"", false}, {"-3", true}, {"x 5", true}};
  for (const Case& c : cases) {
    std::istringstream is(c.text);
    if (c.natural) {
      Natural n = 9u;
      is >> n;
      EXPECT_TRUE(is.fail()) << c.text;
      EXPECT_EQ(n, Natural(9u)) << c.text;
    } else {
      Integer x = I("99999999999999999999");
      is >> x;
      EXPECT_TRUE(is.fail()) << c.text;
      EXPECT_EQ(x, I("99999999999999999999")) << c.text;
    }
  }
}

#if defined(__cpp_lib_format)
TEST(IntegerFormat, FormatsTheTextForm) {
  EXPECT_EQ(std::format("{}|{:>5}", I("-18446744073709551616"), Integer(42)), "-18446744073709551616|   42");
  EXPECT_EQ(std::format("{}", N("18446744073709551616")), "18446744073709551616");
}
#endif

}  // namespace
