// The quick rounding of one-word decimals against strtod and strtof, which
// round exactly: every answer it gives must be theirs, bit for bit, and it
// must answer nearly every input that is not on a tie.
#include <Data/Scientific.hpp>
#include <Data/Scientific/Internal/Nearest.hpp>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "KernTest.hpp"
#include "support/Exact.hpp"

namespace S = Data::Scientific;
using Kern::Num::Integer;
using S::Scientific;

namespace {

// Fewer inputs where every load and store is checked.
constexpr int kScale = KernTest::underAddressSanitizer ? 8 : 1;

std::uint64_t bitsOf(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}
std::uint32_t bitsOf(float x) {
  std::uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

std::string text(std::uint64_t w, std::int64_t q) { return std::to_string(w) + "e" + std::to_string(q); }

// Checks one input both ways: the quick answer, when given, is strtod's, and
// the whole conversion (quick or exact) is strtod's for both signs.
struct Checker {
  std::uint64_t tried = 0, answered = 0;  // within the table's exponents
  bool full = true;  // also through toRealFloat
  void operator()(std::uint64_t w, std::int64_t q) {
    const bool inTable = q >= -342 && q <= 308;
    tried += inTable;
    const std::string t = text(w, q);
    const double want = std::strtod(t.c_str(), nullptr);
    double got;
    if (S::detail::nearestDouble(w, q, got)) {
      answered += inTable;
      ASSERT_EQ(bitsOf(got), bitsOf(want)) << t;
    }
    const float wantF = std::strtof(t.c_str(), nullptr);
    float gotF;
    if (S::detail::nearestFloat(w, q, gotF)) {
      ASSERT_EQ(bitsOf(gotF), bitsOf(wantF)) << t << " (float)";
    }
    if (!full) return;
    const Integer c = Kern::Num::integerFromWord(w);
    ASSERT_EQ(bitsOf(S::toRealFloat<double>(Scientific(c, q))), bitsOf(want)) << t;
    ASSERT_EQ(bitsOf(S::toRealFloat<double>(Scientific(-c, q))), bitsOf(-want)) << "-" << t;
    ASSERT_EQ(bitsOf(S::toRealFloat<float>(Scientific(c, q))), bitsOf(wantF)) << t << " (float)";
  }
};

// A word of n decimal digits (1 <= n <= 19), the first nonzero.
std::uint64_t digitsWord(std::mt19937_64& g, int n) {
  std::uint64_t lo = 1;
  for (int i = 1; i < n; ++i) lo *= 10;
  return lo + g() % (lo * 9);
}

TEST(ScientificNearest, RandomWordsAndExponents) {
  std::mt19937_64 g(41);
  Checker check;
  check.full = false;
  for (int i = 0; i < 1'500'000 / kScale; ++i) {
    const int n = 1 + int(g() % 19);
    check(digitsWord(g, n), std::int64_t(g() % 700) - 360);
  }
  // Whole words, past 19 digits' range too.
  for (int i = 0; i < 300'000 / kScale; ++i) check(g() >> (g() % 64), std::int64_t(g() % 700) - 360);
  EXPECT_GT(check.answered, check.tried * 98 / 100);
}

// Decimals of 15 to 19 digits nearest the midpoint between a double and the
// next, and their neighbours: the inputs where an approximation could round
// the wrong way. A long double holds the midpoint exactly and its printing is
// exact.
TEST(ScientificNearest, NearMidpoints) {
  std::mt19937_64 g(42);
  Checker check;
  check.full = false;
  auto around = [&](long double mid) {
    for (int digits = 15; digits <= 19; ++digits) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.*Le", digits - 1, mid);
      std::uint64_t w = 0;
      const char* p = buf;
      for (; *p != 'e'; ++p)
        if (*p != '.') w = w * 10 + std::uint64_t(*p - '0');
      const std::int64_t q = std::strtoll(p + 1, nullptr, 10) - (digits - 1);
      for (std::uint64_t d = 0; d < 5; ++d) check(w + d - 2, q);
    }
  };
  for (int i = 0; i < 100'000 / kScale; ++i) {
    double x;
    const std::uint64_t bits = g() & ~(std::uint64_t(1) << 63);
    std::memcpy(&x, &bits, sizeof x);
    if (!(x < DBL_MAX)) continue;
    around((static_cast<long double>(x) + static_cast<long double>(std::nextafter(x, INFINITY))) / 2);
  }
  // The edges: the largest double and infinity, the normals and the
  // subnormals, the smallest subnormal and zero.
  for (double x : {DBL_MAX, DBL_MIN, std::nextafter(DBL_MIN, 0.0), 0.0, std::nextafter(0.0, 1.0), 1.0, 0.1})
    around((static_cast<long double>(x) + static_cast<long double>(std::nextafter(x, INFINITY))) / 2);
  around(static_cast<long double>(DBL_MAX) + static_cast<long double>(DBL_MAX - std::nextafter(DBL_MAX, 0.0)) / 2);
}

// Exact ties: an odd 54-bit value times a power of two, written as w * 10^q
// (q >= 0 from a power of five dividing it, q < 0 from a w that 5^-q divides).
// Each must round to the even neighbour, and the values one unit away to the
// nearer one.
TEST(ScientificNearest, ExactTiesRoundToEven) {
  std::mt19937_64 g(43);
  Checker check;
  for (int i = 0; i < 30'000 / kScale; ++i) {
    const int q = int(g() % 23);
    std::uint64_t p5 = 1;
    for (int k = 0; k < q; ++k) p5 *= 5;
    // o = r * 5^q odd with 54 bits.
    const std::uint64_t lo = ((std::uint64_t(1) << 53) + p5 - 1) / p5, hi = ((std::uint64_t(1) << 54) - 1) / p5;
    if (hi < lo) continue;
    std::uint64_t r = lo + g() % (hi - lo + 1);
    r |= 1;
    if (r * p5 >= (std::uint64_t(1) << 54)) continue;
    for (std::uint64_t w = r; w != 0 && w < (std::uint64_t(1) << 63); w <<= 1 + g() % 3) {
      check(w, q);
      check(w - 1, q);
      check(w + 1, q);
    }
  }
  // q < 0: w = o * 5^n * 2^j stands for o * 2^(j - n).
  for (int i = 0; i < 60'000 / kScale; ++i) {
    const int n = 1 + int(g() % 4);
    std::uint64_t p5 = 1;
    for (int k = 0; k < n; ++k) p5 *= 5;
    const std::uint64_t o = ((std::uint64_t(1) << 53) | g() >> 11) | 1;
    for (std::uint64_t w = o * p5; w < (std::uint64_t(1) << 63); w <<= 1) {
      check(w, -n);
      check(w + 1, -n);
    }
  }
}

TEST(ScientificNearest, ExponentExtremesAndWideCoefficients) {
  Checker check;
  const std::uint64_t words[] = {1, 2, 3, 5, 9, 10, 4940656458412465441ull, 2470328229206232720ull,
                                 17976931348623157081ull, 10000000000000000000ull, UINT64_MAX, (std::uint64_t(1) << 63)};
  for (std::uint64_t w : words)
    for (std::int64_t q = -400; q <= 400; ++q) check(w, q);
  // Far outside the table the quick path leaves the answer to strtod.
  double r;
  EXPECT_FALSE(S::detail::nearestDouble(1, -343, r));
  EXPECT_FALSE(S::detail::nearestDouble(1, 309, r));
  // Twenty digits and more take the exact path.
  std::mt19937_64 g(44);
  for (int i = 0; i < 20'000 / kScale; ++i) {
    std::string digits = std::to_string(digitsWord(g, 19));
    for (int k = 0, extra = 1 + int(g() % 30); k < extra; ++k) digits.push_back(char('0' + g() % 10));
    const std::int64_t q = std::int64_t(g() % 700) - 360;
    const std::string t = digits + "e" + std::to_string(q);
    ASSERT_EQ(bitsOf(S::toRealFloat<double>(Scientific(DecimalTest::big(digits), q))),
              bitsOf(std::strtod(t.c_str(), nullptr)))
        << t;
  }
}

}  // namespace
