/*
 * Computes exactly on reduced fractions, rounds them to Integers and converts them to and from
 * floating point. Operands that may share a factor or have a negative denominator go through
 * ratio, which repairs both; the other operations arrange their steps so that the result is
 * already reduced and pass it to fromReduced, which checks nothing. Division is multiplication by
 * the reciprocal, so a zero divisor is caught in rationalRecip. A common factor or negative
 * denominator let through would break equality, which compares fields, and ordering, which relies
 * on positive denominators.
 */
#include <Kern/Num/Rational.hpp>

#include <cmath>

#include <Kern/Exception.hpp>

namespace Kern::Num {

void raiseRatioZeroDenominator() { throw ArithException(ArithException::Kind::RatioZeroDenominator); }

Rational Rational::ratio(const Integer& n, const Integer& d) {
  if (integerIsZero(d)) raiseRatioZeroDenominator();
  if (integerIsOne(d)) return Rational(n);
  Integer g = integerGcd(n, d);
  // Giving g the sign of d makes both quotients come out with the right sign: 6 over -4 has g = -2
  // and becomes -3 % 2. It must precede the test for one, so that d = -3 is not kept as it is.
  if (integerIsNegativeRaw(d)) g = integerNegate(g);
  if (integerIsOne(g)) return fromReduced(n, d);
  return fromReduced(integerQuot(n, g), integerQuot(d, g));
}

namespace {
// x.n/x.d + s * y.n/y.d with gcds taken on the denominators first, so the
// intermediate products stay small and the result needs one more gcd at most.
Rational addSigned(const Rational& x, const Rational& y, bool subtract) {
  const Integer& xd = x.denominator();
  const Integer& yd = y.denominator();
  Integer yn = subtract ? integerNegate(y.numerator()) : y.numerator();
  if (integerIsOne(xd) && integerIsOne(yd)) return Rational(integerAdd(x.numerator(), yn));
  Integer g = integerGcd(xd, yd);
  // With coprime denominators no prime of either can divide the new numerator, so no further gcd
  // is needed: 1/2 + 1/3 is 5 % 6.
  if (integerIsOne(g))
    return Rational::fromReduced(integerAdd(integerMul(x.numerator(), yd), integerMul(yn, xd)), integerMul(xd, yd));
  // The sum is taken over the least common denominator. For 1/6 + 1/10, g = 2, xs = 3 and t = 1*5
  // + 1*3 = 8.
  Integer xs = integerQuot(xd, g);
  Integer t = integerAdd(integerMul(x.numerator(), integerQuot(yd, g)), integerMul(yn, xs));
  // Only factors of g can still be common to t and the denominator, so the small g stands in for
  // it. Continuing the example, g2 = 2 and the result is 4 % 15. When t is 0, g2 equals g and the
  // result still reduces to 0 % 1.
  Integer g2 = integerGcd(t, g);
  if (integerIsOne(g2)) return Rational::fromReduced(std::move(t), integerMul(xs, yd));
  return Rational::fromReduced(integerQuot(t, g2), integerMul(xs, integerQuot(yd, g2)));
}
}  // namespace

Rational rationalAdd(const Rational& x, const Rational& y) { return addSigned(x, y, false); }
Rational rationalSub(const Rational& x, const Rational& y) { return addSigned(x, y, true); }

Rational rationalMul(const Rational& x, const Rational& y) {
  if (x.isInteger() && y.isInteger()) return Rational(integerMul(x.numerator(), y.numerator()));
  // Each numerator can share factors only with the other denominator, so cancelling crosswise
  // leaves a reduced product. For 2/3 * 9/4, g1 = 2 and g2 = 3, giving 3 % 2.
  Integer g1 = integerGcd(x.numerator(), y.denominator());
  Integer g2 = integerGcd(y.numerator(), x.denominator());
  if (integerIsZero(g1) || integerIsZero(g2)) return Rational();  // a zero numerator
  return Rational::fromReduced(
      integerMul(integerQuot(x.numerator(), g1), integerQuot(y.numerator(), g2)),
      integerMul(integerQuot(x.denominator(), g2), integerQuot(y.denominator(), g1)));
}

Rational rationalRecip(const Rational& x) {
  const Integer& n = x.numerator();
  if (integerIsZero(n)) raiseRatioZeroDenominator();
  // The sign has to stay on the numerator, so -2 % 3 turns into -3 % 2.
  if (integerIsNegativeRaw(n)) return Rational::fromReduced(integerNegate(x.denominator()), integerNegate(n));
  return Rational::fromReduced(x.denominator(), n);
}

Rational rationalDiv(const Rational& x, const Rational& y) { return rationalMul(x, rationalRecip(y)); }

Kern::Ordering rationalCompare(const Rational& x, const Rational& y) noexcept {
  if (x.denominator() == y.denominator()) return integerCompare(x.numerator(), y.numerator());
  // Signs first: they decide without a product in most mixed cases.
  std::int64_t sx = integerSignumRaw(x.numerator()), sy = integerSignumRaw(y.numerator());
  if (sx != sy) return sx < sy ? Kern::Ordering::LT : Kern::Ordering::GT;
  // Both denominators are positive, so cross multiplying keeps the order: 1/3 against 2/5 compares
  // 5 with 6.
  return integerCompare(integerMul(x.numerator(), y.denominator()), integerMul(y.numerator(), x.denominator()));
}

Integer rationalRound(const Rational& x) {
  if (x.isInteger()) return x.numerator();
  auto [n, r] = rationalProperFraction(x);
  // |r| against 1/2: 2|r.n| against r.d.
  Kern::Ordering c = integerCompare(integerShiftL(integerAbs(r.numerator()), 1), r.denominator());
  // The direction comes from r, because n is 0 and has no sign for a value such as -1/2.
  Integer away = integerIsNegativeRaw(r.numerator()) ? integerSub(n, Integer::IS(1)) : integerAdd(n, Integer::IS(1));
  if (c == Kern::Ordering::LT) return n;
  if (c == Kern::Ordering::GT) return away;
  // On a tie one of the two neighbours is even: -5/2 has n = -2 and keeps it, while 7/2 has n = 3
  // and goes to 4.
  return integerTestBit(n, 0) ? away : n;
}

std::pair<Integer, Rational> rationalProperFraction(const Rational& x) {
  auto [q, r] = integerQuotRem(x.numerator(), x.denominator());
  // Taking multiples of the denominator off the numerator leaves their gcd unchanged, so the
  // remainder is already reduced. -7/2 gives -3 and -1/2.
  return {std::move(q), Rational::fromReduced(std::move(r), x.denominator())};
}

Integer rationalDivPrime(const Rational& x, const Rational& y) { return rationalFloor(rationalDiv(x, y)); }

Rational rationalModPrime(const Rational& x, const Rational& y) {
  // The quotient is floored, so a nonzero result has the sign of y: -7/2 by 2 has quotient -2 and
  // leaves 1/2.
  return rationalSub(x, rationalMul(y, Rational(rationalDivPrime(x, y))));
}

Rational rationalPow(const Rational& x, std::int64_t n) {
  const Rational base = n < 0 ? rationalRecip(x) : x;
  // Powers of coprime parts stay coprime.
  Integer bn = base.numerator(), bd = base.denominator(), rn = Integer::IS(1), rd = Integer::IS(1);
  // The magnitude is taken in unsigned arithmetic, so n = -2^63 works. Exponent 5 multiplies in
  // base^1 and base^4; exponent 0 gives 1, even for zero.
  for (std::uint64_t e = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n); e != 0; e >>= 1) {
    if (e & 1) {
      rn = integerMul(rn, bn);
      rd = integerMul(rd, bd);
    }
    // Skips the squaring after the last bit, which would be the largest product and go unused.
    if (e > 1) {
      bn = integerMul(bn, bn);
      bd = integerMul(bd, bd);
    }
  }
  return Rational::fromReduced(std::move(rn), std::move(rd));
}

Rational rationalFromDouble(double d) {
  if (!std::isfinite(d)) raiseOverflow();
  auto [m, e] = integerDecodeDoubleRaw(d);
  if (e >= 0) return Rational(integerShiftL(m, std::uint64_t(e)));
  // m may still hold factors of two, so the fraction has to be reduced here.
  return Rational::ratio(m, integerBit(std::uint64_t(-e)));
}

namespace {
// The nearest F (halves to even) with `bits` of mantissa and smallest normal
// exponent `minExp`, rounded once: the mantissa is cut from an integer
// quotient by hand.
template <class F, int bits, int minExp>
F roundRational(const Rational& x) {
  const Integer& n = x.numerator();
  if (integerIsZero(n)) return F(0);
  Integer a = integerAbs(n);
  const Integer& b = x.denominator();
  constexpr std::int64_t exact = std::int64_t(1) << bits;
  // Both parts exact in F: one IEEE division rounds correctly.
  if (a.isIS() && b.isIS() && a.smallValue() <= exact && b.smallValue() <= exact) {
    F q = F(a.smallValue()) / F(b.smallValue());
    return integerIsNegativeRaw(n) ? -q : q;
  }
  // q = floor(a * 2^k / b) with bits + 2 or bits + 3 bits, plus a sticky bit for the rest.
  std::int64_t e = std::int64_t(integerLog2(a)) - std::int64_t(integerLog2(b));
  std::int64_t k = bits + 2 - e;
  Integer num = k >= 0 ? integerShiftL(a, std::uint64_t(k)) : a;
  Integer den = k >= 0 ? b : integerShiftL(b, std::uint64_t(-k));
  auto [qi, ri] = integerQuotRem(num, den);
  // q has at most 56 bits for a double, so it fits a word, and it is never 0, for which
  // __builtin_clzll is undefined.
  std::uint64_t q = integerToWord(qi);
  bool sticky = !integerIsZero(ri);
  int len = 64 - __builtin_clzll(q);
  std::int64_t top = len - 1 - k;  // the exponent of q's leading bit in the value
  // Below the normal range each lost power of two costs one bit: a double with top = -1024 keeps
  // 51. A negative precision means less than half the smallest subnormal, which rounds to zero.
  std::int64_t precision = top >= minExp ? bits : bits - (minExp - top);
  F r;
  if (precision < 0) {
    r = F(0);
  } else {
    int drop = len - int(precision);
    std::uint64_t m = drop >= 64 ? 0 : q >> drop;
    std::uint64_t rest = drop >= 64 ? q : q & ((std::uint64_t(1) << drop) - 1);
    std::uint64_t half = std::uint64_t(1) << (drop - 1);
    // With drop = 2, half is 2: rest 3 rounds up, rest 1 down, and rest 2 is a tie only if sticky
    // is clear. A carry to the next power of two is still exact in F.
    if (rest > half || (rest == half && (sticky || (m & 1)))) ++m;
    r = std::ldexp(F(m), int(drop - k));
  }
  return integerIsNegativeRaw(n) ? -r : r;
}
}  // namespace

double rationalToDouble(const Rational& x) { return roundRational<double, 53, -1022>(x); }
// Going through rationalToDouble would round twice and could pick the wrong float near a tie.
float rationalToFloat(const Rational& x) { return roundRational<float, 24, -126>(x); }

}  // namespace Kern::Num

namespace Kern {

void Show<Num::Rational>::showsPrec(int d, const Num::Rational& x, String& out) {
  showParen(d > 7, out, [&] {
    Show<Num::Integer>::showsPrec(8, x.numerator(), out);
    showString(" % ", out);
    Show<Num::Integer>::showsPrec(8, x.denominator(), out);
  });
}

}  // namespace Kern
