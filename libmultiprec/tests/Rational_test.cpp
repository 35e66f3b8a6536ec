/*
 * Compares Rational with GMP's fractions on random input, and with worked values for rounding,
 * floored division, text, hashing and doubles. In the random arithmetic test, Z integers build a
 * Q, fromQ turns it into a Rational, both sides do the same operation, and sameAs matches the
 * results part by part. The generators have fixed seeds, so a failing round can be repeated.
 * Conversions to double are judged by exact Rational distances, not by floating arithmetic.
 */
#include <cmath>
#include <random>
#include <sstream>

#include <Kern/Num/Rational.hpp>
#include <Kern/Num/Rational/Read.hpp>

#include "ArithCheck.hpp"
#include "IntegerModel.hpp"
#include "KernTest.hpp"

using Kern::Num::Integer;
using Kern::Num::Rational;
using Kern::Num::ratio;
using model::I;
using model::Z;

namespace {

// The model: GMP's own canonical fractions.
struct Q {
  // Owned by this object: the constructor initialises it and the destructor clears it.
  mpq_t v;
  Q(const Z& n, const Z& d) {
    mpq_init(v);
    mpq_set_num(v, n);
    mpq_set_den(v, d);
    // Setting the parts does not reduce them, and GMP's arithmetic and comparison expect lowest
    // terms with a positive denominator. The denominator must not be zero here.
    mpq_canonicalize(v);
  }
  // A member-wise copy would share GMP's storage, and both destructors would then free it.
  Q(const Q&) = delete;
  ~Q() { mpq_clear(v); }
};

::testing::AssertionResult sameAs(const Rational& x, const Q& q) {
  Z n, d;
  mpz_set(n, mpq_numref(q.v));
  mpz_set(d, mpq_denref(q.v));
  // The parts are compared, not just the value, so an unreduced 2 over 4 would fail against 1 over
  // 2. Both parts must also pass integerCheck.
  if (mpz_cmp(model::toZ(x.numerator()), n) == 0 && mpz_cmp(model::toZ(x.denominator()), d) == 0 &&
      Kern::Num::integerCheck(x.numerator()) && Kern::Num::integerCheck(x.denominator()))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << KernTest::shown(x) << " against " << n.str() << " % " << d.str();
}

Rational fromQ(const Q& q) {
  Z n, d;
  mpz_set(n, mpq_numref(q.v));
  mpz_set(d, mpq_denref(q.v));
  // Q has already been canonicalised, so the parts are in lowest terms with a positive
  // denominator, as fromReduced receives them.
  return Rational::fromReduced(model::fromZ(n), model::fromZ(d));
}

}  // namespace

TEST(Rational, RatioReducesWithAPositiveDenominator) {
  struct Case {
    long n, d, wantN, wantD;
  } cases[] = {{6, -4, -3, 2}, {-6, -4, 3, 2}, {0, -7, 0, 1}, {5, 1, 5, 1}, {INT64_MIN, INT64_MIN, 1, 1}, {7, 21, 1, 3}};
  for (const Case& c : cases) {
    Rational r = ratio(Integer(c.n), Integer(c.d));
    EXPECT_EQ(r.numerator(), Integer(c.wantN)) << c.n << "/" << c.d;
    EXPECT_EQ(r.denominator(), Integer(c.wantD)) << c.n << "/" << c.d;
  }
  // The denominator's sign moves to a numerator of the limb form.
  Rational big = ratio(Integer(INT64_MIN), Integer(-1));
  // Negating -2^63 gives 2^63, one more than a signed 64-bit word can hold.
  EXPECT_EQ(big.numerator(), I("9223372036854775808"));
  EXPECT_EQ(big.denominator(), Integer(1));
}

TEST(Rational, ZeroDenominatorsRaise) {
  using K = Kern::ArithException::Kind;
  support::expectArith([] { (void)ratio(Integer(1), Integer(0)); }, K::RatioZeroDenominator);
  support::expectArith([] { (void)(Rational(1) / Rational(0)); }, K::RatioZeroDenominator);
  support::expectArith([] { (void)Kern::Num::rationalRecip(Rational()); }, K::RatioZeroDenominator);
  // A negative exponent inverts the base, so a zero base fails just as its reciprocal does.
  support::expectArith([] { (void)Kern::Num::rationalPow(Rational(), -1); }, K::RatioZeroDenominator);
}

TEST(Rational, ArithmeticAgreesWithGmp) {
  std::mt19937_64 g(7);
  for (int i = 0; i < 400; ++i) {
    // Every third round asks for three-limb numbers, the others for single limbs, so both sizes
    // meet the same checks.
    std::size_t limbs = i % 3 == 0 ? 3 : 1;
    Z an = model::randomZ(g, limbs), bn = model::randomZ(g, limbs);
    Z ad = model::randomZ(g, limbs, false), bd = model::randomZ(g, limbs, false);
    // The Q constructor cannot take a zero denominator, so a random zero is replaced.
    if (ad.sgn() == 0) mpz_set_ui(ad, 1);
    if (bd.sgn() == 0) mpz_set_ui(bd, 6);
    if (i % 4 == 0) bd = ad;  // shared denominators take the short paths
    Q a(an, ad), b(bn, bd);
    Rational x = fromQ(a), y = fromQ(b);
    // The starting value 0 over 1 only initialises the results; each GMP call overwrites it.
    Q sum(Z(0L), Z(1L)), dif(Z(0L), Z(1L)), prod(Z(0L), Z(1L));
    mpq_add(sum.v, a.v, b.v);
    mpq_sub(dif.v, a.v, b.v);
    mpq_mul(prod.v, a.v, b.v);
    EXPECT_TRUE(sameAs(x + y, sum));
    EXPECT_TRUE(sameAs(x - y, dif));
    EXPECT_TRUE(sameAs(x * y, prod));
    // GMP does not accept division by zero; ZeroDenominatorsRaise covers that case for Rational.
    if (bn.sgn() != 0) {
      Q quo(Z(0L), Z(1L));
      mpq_div(quo.v, a.v, b.v);
      EXPECT_TRUE(sameAs(x / y, quo));
    }
    int c = mpq_cmp(a.v, b.v);
    // mpq_cmp promises only the sign of its result, so the sign is mapped to an ordering.
    EXPECT_EQ(x <=> y, c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater
                                                                 : std::strong_ordering::equal);
    EXPECT_EQ(x == y, c == 0);
  }
}

TEST(Rational, RoundingToIntegers) {
  // Halves go to the even neighbour: 5/2 rounds to 2, 7/2 to 4 and -5/2 to -2. The negative rows
  // tell floor from truncate, as -5/2 floors to -3 but truncates to -2.
  struct Case {
    long n, d, floor, ceiling, truncate, round;
  } cases[] = {
      {5, 2, 2, 3, 2, 2},   {7, 2, 3, 4, 3, 4},       {-5, 2, -3, -2, -2, -2}, {-7, 2, -4, -3, -3, -4},
      {-3, 2, -2, -1, -1, -2}, {1, 3, 0, 1, 0, 0},    {-2, 3, -1, 0, 0, -1},   {9, 1, 9, 9, 9, 9},
      {-1, 2, -1, 0, 0, 0}, {5, 3, 1, 2, 1, 2},
  };
  for (const Case& c : cases) {
    Rational x = ratio(Integer(c.n), Integer(c.d));
    EXPECT_EQ(Kern::Num::rationalFloor(x), Integer(c.floor)) << c.n << "/" << c.d;
    EXPECT_EQ(Kern::Num::rationalCeiling(x), Integer(c.ceiling)) << c.n << "/" << c.d;
    EXPECT_EQ(Kern::Num::rationalTruncate(x), Integer(c.truncate)) << c.n << "/" << c.d;
    EXPECT_EQ(Kern::Num::rationalRound(x), Integer(c.round)) << c.n << "/" << c.d;
    // The whole part is the truncated value and the two parts add back to x: -7/2 splits into -3
    // and -1/2.
    auto [i, r] = Kern::Num::rationalProperFraction(x);
    EXPECT_EQ(i, Integer(c.truncate));
    EXPECT_EQ(Rational(i) + r, x);
  }
  // Halves beyond one word still go to the even neighbour.
  Integer big = I("100000000000000000000001");  // odd
  // An odd number over 2 is an exact half. This one ends in 0.5 and goes down to an even number;
  // the next ends in 1.5 and goes up to one.
  EXPECT_EQ(Kern::Num::rationalRound(ratio(big, Integer(2))), I("50000000000000000000000"));
  EXPECT_EQ(Kern::Num::rationalRound(ratio(big + Integer(2), Integer(2))), I("50000000000000000000002"));
}

TEST(Rational, FlooredDivisionOfReals) {
  Rational x = ratio(Integer(-7), Integer(2)), y = ratio(Integer(3), Integer(4));
  // -7/2 divided by 3/4 is -14/3, which floors to -5. The remainder is -7/2 + 15/4 = 1/4, with the
  // divisor's sign.
  EXPECT_EQ(Kern::Num::rationalDivPrime(x, y), Integer(-5));
  EXPECT_EQ(Kern::Num::rationalModPrime(x, y), ratio(Integer(1), Integer(4)));
  EXPECT_EQ(Kern::Num::rationalPow(ratio(Integer(-2), Integer(3)), 3), ratio(Integer(-8), Integer(27)));
  // The base is inverted and then squared: -3/2 times itself is 9/4.
  EXPECT_EQ(Kern::Num::rationalPow(ratio(Integer(-2), Integer(3)), -2), ratio(Integer(9), Integer(4)));
}

TEST(Rational, TextFormAndReading) {
  // Parentheses around the whole appear at precedence 8 but not at 7, while a negative numerator
  // has its own even at 0.
  struct Case {
    long n, d;
    int prec;
    const char* text;
  } cases[] = {{1, 2, 0, "1 % 2"}, {-1, 2, 0, "(-1) % 2"}, {1, 2, 8, "(1 % 2)"}, {3, 1, 7, "3 % 1"}, {0, 5, 0, "0 % 1"}};
  for (const Case& c : cases) {
    Rational x = ratio(Integer(c.n), Integer(c.d));
    EXPECT_EQ(KernTest::showAt(c.prec, x), c.text);
    EXPECT_EQ(Kern::readMaybe<Rational>(std::string_view(KernTest::shown(x))), x) << c.text;
  }
  EXPECT_EQ(Kern::readMaybe<Rational>(std::string_view("( 6 % -4 )")), std::nullopt);  // -4 needs parentheses
  EXPECT_EQ(Kern::readMaybe<Rational>(std::string_view("6 % (-4)")), ratio(Integer(-3), Integer(2)));
  // Reading reports a zero denominator as no result, where ratio would raise.
  EXPECT_EQ(Kern::readMaybe<Rational>(std::string_view("1 % 0")), std::nullopt);
  EXPECT_EQ(Kern::readMaybe<Rational>(std::string_view("1 / 2")), std::nullopt);
  std::ostringstream os;
  os << ratio(Integer(-5), Integer(10));
  EXPECT_EQ(os.str(), "(-1) % 2");
}

TEST(Rational, HashFollowsValue) {
  EXPECT_EQ(Kern::hash(ratio(Integer(2), Integer(4))), Kern::hash(ratio(Integer(-1), Integer(-2))));
  // The numerator and denominator must not be interchangeable in the hash.
  EXPECT_NE(Kern::hash(ratio(Integer(1), Integer(2))), Kern::hash(ratio(Integer(2), Integer(1))));
  EXPECT_EQ(std::hash<Rational>{}(Rational(3)), std::hash<Rational>{}(ratio(Integer(6), Integer(2))));
}

TEST(Rational, DoublesConvertExactlyAndBackToTheNearest) {
  // Exact in: every double's value comes back unchanged.
  std::mt19937_64 g(11);
  for (int i = 0; i < 2000; ++i) {
    // Random bit patterns reach every exponent, subnormals included. Those that are infinite or
    // NaN are skipped, as they have no rational value.
    double d = std::bit_cast<double>(g());
    if (!std::isfinite(d)) continue;
    EXPECT_EQ(Kern::Num::rationalToDouble(Kern::Num::rationalFromDouble(d)), d);
  }
  EXPECT_EQ(Kern::Num::rationalFromDouble(0.75), ratio(Integer(3), Integer(4)));
  EXPECT_EQ(Kern::Num::rationalFromDouble(-0.0), Rational());
  support::expectArith([] { (void)Kern::Num::rationalFromDouble(INFINITY); }, Kern::ArithException::Kind::Overflow);
  // Out: the nearest double, checked against its neighbours exactly.
  for (int i = 0; i < 500; ++i) {
    // The numerator's size changes every round and the denominator's every third, so all nine
    // pairings of one to three limbs occur.
    Z n = model::randomZ(g, 1 + i % 3), d = model::randomZ(g, 1 + (i / 3) % 3, false);
    if (d.sgn() == 0) continue;
    Q q(n, d);
    Rational x = fromQ(q);
    double r = Kern::Num::rationalToDouble(x);
    // The distance is an exact Rational, so the check adds no rounding of its own. The result is
    // nearest when neither adjacent double lies closer.
    Rational err = Kern::Num::rationalAbs(x - Kern::Num::rationalFromDouble(r));
    for (double nb : {std::nextafter(r, INFINITY), std::nextafter(r, -INFINITY)}) {
      if (!std::isfinite(nb)) continue;
      Rational other = Kern::Num::rationalAbs(x - Kern::Num::rationalFromDouble(nb));
      EXPECT_LE(err, other) << KernTest::shown(x);
      if (err == other) {
        // The lowest bit of the pattern is the last bit of the significand, and it is 0 for the
        // even neighbour.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r) & 1, 0u) << "a tie goes to the even double";
      }
    }
  }
  // A tie beyond 53 bits: 2^53 + 1 lies halfway and goes to 2^53.
  EXPECT_EQ(Kern::Num::rationalToDouble(Rational(Integer((std::int64_t(1) << 53) + 1))), 9007199254740992.0);
  // 2^-1074 is the least subnormal and converts exactly. 2^-1076 is a quarter of it and rounds to
  // 0, while 2^1024 is past the finite range.
  EXPECT_EQ(Kern::Num::rationalToDouble(ratio(Integer(1), Kern::Num::integerBit(1074))), 4.9406564584124654e-324);
  EXPECT_EQ(Kern::Num::rationalToDouble(ratio(Integer(1), Kern::Num::integerBit(1076))), 0.0);
  EXPECT_EQ(Kern::Num::rationalToDouble(Rational(Kern::Num::integerBit(1024))), INFINITY);
}
