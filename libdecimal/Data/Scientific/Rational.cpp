#include <Data/Scientific.hpp>

#include <bit>
#include <map>
#include <vector>

#include <Kern/Exception.hpp>

namespace Data::Scientific {

using Kern::Num::integerAbs;
using Kern::Num::integerIsNegative;
using Kern::Num::integerIsZero;

const char* const repeatingDecimalMessage =
    "fromRational has been applied to a repeating decimal which can't be represented as a Scientific! It's better "
    "to avoid performing fractional operations on Scientifics and convert them to other fractional types like "
    "Double as early as possible.";

namespace {

[[noreturn]] void raiseRatioZero() {
  throw Kern::ArithException(Kern::ArithException::Kind::RatioZeroDenominator);
}

// The numerator and denominator as stored, the sign on the numerator.
std::pair<Integer, Integer> fields(const Rational& q) {
  const Integer &n = q.numerator(), &d = q.denominator();
  if (integerIsZero(d)) Kern::raiseDivZero();
  if (integerIsNegative(d)) return {-n, -d};
  return {n, d};
}

// Divides r > 0 by the highest power of p that divides it, returning the
// exponent. Through p, p^2, p^4, ... so that a denominator of 10^100000 costs
// a few dozen big divisions rather than a hundred thousand.
std::int64_t removeFactor(Integer& r, const Integer& p) {
  std::vector<Integer> powers{p};  // p^(2^i), each at most r
  while (true) {
    Integer next = Kern::Num::integerSqr(powers.back());
    if (next > r) break;
    powers.push_back(std::move(next));
  }
  std::int64_t k = 0;
  // p^k <= r < p^(2^(i+1)) for the largest i, so k's binary digits are found
  // from the top, one trial division each.
  for (std::size_t i = powers.size(); i-- > 0;) {
    auto [q, rem] = Kern::Num::integerQuotRem(r, powers[i]);
    if (integerIsZero(rem)) {
      r = std::move(q);
      k += std::int64_t{1} << i;
    }
  }
  return k;
}

// (c, k) with c * 10^-k = n / d when the expansion ends, else nothing.
std::optional<std::pair<Integer, std::int64_t>> finiteExpansion(const Integer& n, const Integer& d) {
  if (integerIsZero(n)) return std::pair{Integer(), std::int64_t(0)};
  Integer r = Kern::Num::integerQuot(d, Kern::Num::integerGcd(n, d));
  // r = 2^a * 5^b * m; the expansion ends exactly when m = 1, after max(a, b) digits.
  std::int64_t a = 0;
  while (!Kern::Num::integerTestBit(r, static_cast<std::uint64_t>(a))) ++a;
  r = r >> static_cast<std::uint64_t>(a);
  const std::int64_t b = removeFactor(r, Integer(5));
  if (!Kern::Num::integerIsOne(r)) return std::nullopt;
  const std::int64_t k = a > b ? a : b;
  return std::pair{Kern::Num::integerQuot(n * magnitude(k), d), k};
}

Scientific terminating(const Rational& q) {
  auto [n, d] = fields(q);
  std::optional<std::pair<Integer, std::int64_t>> f = finiteExpansion(n, d);
  if (!f) Kern::errorWithoutStackTrace(repeatingDecimalMessage);
  return Scientific(std::move(f->first), -f->second);
}

// Long division of n >= 0 by d > 0, stopping at limit fractional digits when given.
struct Division {
  Integer c;
  std::int64_t e = 0;
  Integer rem;
  std::optional<std::int64_t> index;
  bool limited = false;
};
// Without a limit the digits are bounded as scaling is: an expansion whose
// period runs past scaleLimit plus the operands' digits is refused.
// After the first division every quotient is one digit (the remainder
// shifted is below 10d), so the fraction digits are gathered as text and
// the coefficient made once at the end: the integer part times 10^-e plus
// their value.
Division longDivision(Integer n, const Integer& d, std::optional<std::int64_t> limit) {
  Division r;
  const Integer numerator = n;
  r.rem = std::move(n);
  Integer whole;
  std::string digits;
  std::map<Integer, std::int64_t> seen;
  auto finish = [&] {
    const Integer frac = digits.empty() ? Integer() : *Kern::Num::integerFromString(digits);
    r.c = digits.empty() ? whole : whole * magnitude(std::int64_t(digits.size())) + frac;
    return std::move(r);
  };
  for (;;) {
    if (integerIsZero(r.rem)) return finish();
    auto it = seen.find(r.rem);
    if (it != seen.end()) {
      r.index = -it->second;
      return finish();
    }
    if (limit && -r.e >= *limit) {  // not r.e <= -limit: INT64_MIN has no negation
      r.limited = true;
      return finish();
    }
    if (r.rem < d) {
      if (!limit && -r.e > scaleLimit)
        detail::checkScale("fromRationalRepetendUnlimited", std::uint64_t(-r.e) + 1, numerator, d);
      seen.emplace(r.rem, r.e);
      digits.push_back('0');
      r.e -= 1;
      r.rem = r.rem * Integer(10);
    } else {
      auto [qq, rr] = Kern::Num::integerQuotRem(r.rem, d);
      if (digits.empty()) whole = whole + qq;
      else digits.back() = char('0' + Kern::Num::integerToInt(qq));
      r.rem = std::move(rr);
    }
  }
}

}  // namespace

Rational toRational(const Scientific& s) {
  const Integer& c = s.coefficient();
  const std::int64_t e = s.base10Exponent();
  if (integerIsZero(c)) return Rational();
  if (e >= 0) return Rational(detail::scaledUp("toRational", c, e));
  detail::checkScale("toRational", 0 - std::uint64_t(e), c);
  return Rational::ratio(c, magnitude(-e));
}

Scientific fromRational(const Rational& q) { return terminating(q); }
Scientific unsafeFromRational(const Rational& q) { return terminating(q); }

Scientific operator/(const Scientific& a, const Scientific& b) {
  if (integerIsZero(b.coefficient())) raiseRatioZero();
  const Rational x = Rational::ratio(a.coefficient(), b.coefficient());
  const __int128 k = __int128(a.base10Exponent()) - b.base10Exponent();
  if (integerIsZero(a.coefficient())) return fromRational(x);
  const std::uint64_t mag = k < 0 ? std::uint64_t(-k) : std::uint64_t(k);
  detail::checkScale("/", mag, a.coefficient(), b.coefficient());
  const Rational p(magnitude(std::int64_t(mag)));
  return fromRational(k < 0 ? x / p : x * p);
}

Scientific recip(const Scientific& s) {
  const Rational x = toRational(s);
  if (integerIsZero(x.numerator())) raiseRatioZero();
  if (integerIsNegative(x.numerator()))
    return fromRational(Rational::fromReduced(-x.denominator(), -x.numerator()));
  return fromRational(Rational::fromReduced(x.denominator(), x.numerator()));
}

Repetend fromRationalRepetendUnlimited(const Rational& q) {
  auto [n, d] = fields(q);
  const bool neg = integerIsNegative(n);
  Division r = longDivision(neg ? -n : n, d, std::nullopt);
  return {Scientific(neg ? -r.c : std::move(r.c), r.e), r.index};
}

LimitedRepetend fromRationalRepetendLimited(std::int64_t limit, const Rational& q) {
  auto [n, d] = fields(q);
  const bool neg = integerIsNegative(n);
  Division r = longDivision(neg ? -n : n, d, limit);
  Scientific s(neg ? -r.c : std::move(r.c), r.e);
  if (!r.limited) return LimitedRepetend::right({std::move(s), r.index});
  Rational rest = Rational::ratio(r.rem, d * magnitude(-r.e));
  return LimitedRepetend::left({std::move(s), neg ? -rest : rest});
}

LimitedRepetend fromRationalRepetend(std::optional<std::int64_t> limit, const Rational& q) {
  if (limit) return fromRationalRepetendLimited(*limit, q);
  return LimitedRepetend::right(fromRationalRepetendUnlimited(q));
}

Rational toRationalRepetend(const Scientific& s, std::int64_t r) {
  const std::int64_t e = s.base10Exponent();
  if (r < 0) Kern::errorWithoutStackTrace("toRationalRepetend: Negative repetend index!");
  if (__int128(r) >= -__int128(e))
    Kern::errorWithoutStackTrace("toRationalRepetend: Repetend index >= than number of digits in the fractional part!");
  detail::checkScale("toRationalRepetend", 0 - std::uint64_t(e), s.coefficient());
  const Integer m = magnitude(-e - r);
  auto [q, t] = Kern::Num::integerQuotRem(s.coefficient(), m);
  const Rational whole = Rational(q) + Rational::ratio(t, m - Integer(1));
  return whole / Rational(magnitude(r));
}

}  // namespace Data::Scientific
