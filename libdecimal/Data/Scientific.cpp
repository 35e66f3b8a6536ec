#include <Data/Scientific.hpp>

#include <bit>
#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include <Data/Scientific/Internal/Nearest.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Once.hpp>

namespace Data::Scientific {

using Kern::Num::integerAbs;
using Kern::Num::integerIsNegative;
using Kern::Num::integerIsZero;

namespace detail {

namespace {

// An upper bound of the decimal digits of |c|.
std::uint64_t digitBound(const Integer& c) noexcept { return c.isIS() ? 19 : c.magnitude().size() * 20; }

// The trailing binary zeros of c != 0: no more decimal zeros than these.
std::uint64_t trailingBits(const Integer& c) noexcept {
  if (c.isIS()) return std::uint64_t(std::countr_zero(std::uint64_t(c.smallValue())));
  const Kern::Num::BigNat& m = c.magnitude();
  std::uint64_t n = 0;
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (m[i] != 0) return n + std::uint64_t(std::countr_zero(m[i]));
    n += 64;
  }
  return n;
}

}  // namespace

void checkScale(const char* op, std::uint64_t k, const Integer& c1, const Integer& c2) {
  checkScaleDigits(op, k, digitBound(c1) + digitBound(c2));
}

void checkScaleDigits(const char* op, std::uint64_t k, std::uint64_t digits) {
  const std::uint64_t limit = std::uint64_t(scaleLimit) + digits;
  if (k <= limit) return;
  Kern::errorWithoutStackTrace(std::string("Data.Scientific.") + op + ": scaling by 10^" + std::to_string(k) +
                               " is beyond the limit of 10^" + std::to_string(limit) +
                               " for these operands");
}

// Trailing zeros come off by powers 10^(2^j), largest first: as many
// divisions as bits in the count, not one per zero.
std::pair<Integer, std::int64_t> stripZeros(const Integer& positive) {
  Integer c = positive;
  std::uint64_t bound = trailingBits(c);
  std::uint64_t step = bound == 0 ? 0 : std::bit_floor(bound);
  std::int64_t k = 0;
  for (; step != 0; step >>= 1) {
    if (step > bound) continue;
    auto [q, r] = Kern::Num::integerQuotRem(c, magnitude(std::int64_t(step)));
    if (integerIsZero(r)) {
      c = std::move(q);
      k += std::int64_t(step);
      bound -= step;
    }
  }
  return {std::move(c), k};
}

std::int64_t log10Abs(const Integer& c) {
  return std::int64_t(Kern::Num::integerLogBaseWord(10, integerAbs(c)));
}

Integer scaledUp(const char* op, const Integer& c, std::int64_t e) {
  if (integerIsZero(c) || e == 0) return c;
  checkScale(op, std::uint64_t(e), c);
  return c * magnitude(e);
}

bool isSmall(const Integer& c, std::int64_t e) {
  if (e >= -maxExpt) return false;
  if (integerIsZero(c)) return true;
  return e < -(log10Abs(c) + 1);
}

std::pair<Integer, Integer> splitFraction(const Integer& c, std::int64_t e) {
  return Kern::Num::integerQuotRem(c, magnitude(-e));
}

Integer floorFraction(const Integer& c, std::int64_t e) { return Kern::Num::integerDiv(c, magnitude(-e)); }

Integer roundFraction(const Integer& c, std::int64_t e) {
  auto [q, r] = splitFraction(c, e);
  // |r| * 10^e against one half: 2|r| against 10^-e.
  const Kern::Ordering d = Kern::Num::integerCompare(integerAbs(r) * Integer(2), magnitude(-e));
  if (d == Kern::Ordering::LT) return std::move(q);
  Integer away = integerIsNegative(r) ? q - Integer(1) : q + Integer(1);
  if (d == Kern::Ordering::EQ && !Kern::Num::integerTestBit(q, 0)) return std::move(q);
  return away;
}

std::optional<Integer> boundedValue(const Scientific& s, const Integer& lo, const Integer& hi, std::int64_t kB) {
  const Integer& c = s.coefficient();
  const std::int64_t e = s.base10Exponent();
  auto within = [&](Integer n) -> std::optional<Integer> {
    if (n < lo || n > hi) return std::nullopt;
    return n;
  };
  if (integerIsZero(c)) return within(Integer());
  if (e > maxExpt && e > kB) return std::nullopt;
  const Scientific n = normalize(s);
  if (n.base10Exponent() < 0) return std::nullopt;
  // 10^e' alone is past every bound with kB digits.
  if (n.base10Exponent() > kB) return std::nullopt;
  return within(n.coefficient() * magnitude(n.base10Exponent()));
}

namespace {

// The decimal text "c e e" for strtod and its kin.
struct DecimalText {
  std::string big;
  char small[48];
  const char* c_str() const noexcept { return big.empty() ? small : big.c_str(); }
};
void decimalText(const Integer& c, std::int64_t e, DecimalText& t) {
  if (c.isIS()) {
    auto r = std::to_chars(t.small, t.small + 24, c.smallValue());
    *r.ptr++ = 'e';
    r = std::to_chars(r.ptr, t.small + 46, e);
    *r.ptr = '\0';
    return;
  }
  t.big = Kern::Num::integerToString(c);
  t.big.push_back('e');
  t.big += std::to_string(e);
}

// Powers of ten that double and float hold exactly.
constexpr double exactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// c * 10^e with one correctly rounded operation when c and 10^|e| are exact
// in the type (at most 2^digits and 10^maxPow).
template <class F>
bool exactProduct(const Integer& c, std::int64_t e, int digits, int maxPow, F& out) {
  if (!c.isIS() || e < -maxPow || e > maxPow) return false;
  const std::uint64_t m = Kern::Num::detail::absWord(c.smallValue());
  if (m > (std::uint64_t(1) << digits)) return false;
  const F v = F(m), p = F(exactPowers[e < 0 ? -e : e]);
  out = e < 0 ? v / p : v * p;
  if (c.smallValue() < 0) out = -out;
  return true;
}

// |c| when it fits one word.
bool oneWord(const Integer& c, std::uint64_t& w) noexcept {
  if (c.isIS()) {
    w = Kern::Num::detail::absWord(c.smallValue());
    return true;
  }
  if (c.magnitude().size() != 1) return false;
  w = c.magnitude()[0];
  return true;
}

// r (not negative) with the sign bit set when neg, without a branch on the
// sign, which random input cannot predict.
template <class F>
F withSign(F r, bool neg) noexcept {
  if constexpr (!std::is_same_v<F, double> && !std::is_same_v<F, float>) {
    return neg ? -r : r;
  } else {
    using Bits = std::conditional_t<sizeof(F) == 8, std::uint64_t, std::uint32_t>;
  Bits b;
  std::memcpy(&b, &r, sizeof b);
  b |= Bits(neg) << (8 * sizeof(F) - 1);
  std::memcpy(&r, &b, sizeof b);
  return r;
  }
}

// Small exact operands take one correctly rounded operation, a coefficient
// of one word the 128-bit approximation of its power when that decides;
// strtod and its kin round the rest (the decimal text) correctly, subnormals
// included, and give an infinity or zero past the range (exactPow 0: never
// the quick paths).
template <class F>
F roundedDecimal(const Integer& c, std::int64_t e, int digits, int exactPow, bool (*nearest)(std::uint64_t, std::int64_t, F&),
                 F (*strto)(const char*, char**)) {
  F r;
  if (exactPow > 0 && exactProduct(c, e, digits, exactPow, r)) return r;
  std::uint64_t w;
  if (nearest && oneWord(c, w) && nearest(w, e, r)) return withSign(r, Kern::Num::integerIsNegative(c));
  DecimalText t;
  decimalText(c, e, t);
  return strto(t.c_str(), nullptr);
}

}  // namespace

double decimalToDouble(const Integer& c, std::int64_t e) {
  return roundedDecimal<double>(c, e, 53, 22, nearestDouble, std::strtod);
}
float decimalToFloat(const Integer& c, std::int64_t e) {
  return roundedDecimal<float>(c, e, 24, 10, nearestFloat, std::strtof);
}
long double decimalToLongDouble(const Integer& c, std::int64_t e) {
  return roundedDecimal<long double>(c, e, 64, 0, nullptr, std::strtold);
}

FloatLimits floatLimits(int minExponent, int maxExponent, int digits) {
  static constinit Kern::Once<const double> log10of10Once;
  const double& log10of10 = log10of10Once.get([] { return std::log(10.0); });
  const double r = std::log(2.0) / log10of10;
  return {std::int64_t(std::ceil(maxExponent * r)),
          std::int64_t(std::floor(minExponent * r)) - std::int64_t(std::ceil(digits * r))};
}

// The shortest digits with their trailing zeros moved into the exponent;
// NaN and the infinities give zero.
template <class F>
Scientific floatDigits(F x) {
  if (x == 0 || !std::isfinite(x)) return Scientific();
  const bool neg = x < 0;
  std::uint64_t digits;
  int k;
  Kern::shortestDigits(neg ? -x : x, digits, k);
  std::int64_t e = k;
  while (digits % 10 == 0) {
    digits /= 10;
    ++e;
  }
  return Scientific(neg ? Kern::Num::integerFromWordNegRaw(digits) : Kern::Num::integerFromWord(digits), e);
}

}  // namespace detail

// ---- normal form, equality, order ----

namespace {

// The normal form with its exponent exact: stripping the zeros of a
// coefficient can carry an exponent near 2^63 past 64 bits, where the
// stored form wraps, so comparisons use this one.
struct Normal {
  Integer c;
  __int128 e;
};

Normal normalExact(const Scientific& s) {
  const Integer& c = s.coefficient();
  if (integerIsZero(c)) return {Integer(), 0};
  const bool neg = integerIsNegative(c);
  auto [m, k] = detail::stripZeros(neg ? integerAbs(c) : c);
  return {neg ? -m : std::move(m), __int128(s.base10Exponent()) + k};
}

}  // namespace

Scientific normalize(const Scientific& s) {
  Normal n = normalExact(s);
  return Scientific(std::move(n.c), static_cast<std::int64_t>(n.e));
}

bool operator==(const Scientific& a, const Scientific& b) {
  const Normal x = normalExact(a), y = normalExact(b);
  return x.e == y.e && x.c == y.c;
}

namespace {

// Both positive and normalised; never builds 10^|e1 - e2|.
Kern::Ordering comparePositive(const Integer& c1, __int128 e1, const Integer& c2, __int128 e2) {
  const std::int64_t l1 = detail::log10Abs(c1), l2 = detail::log10Abs(c2);
  // The leading digits' positions, exactly.
  const __int128 m1 = l1 + e1, m2 = l2 + e2;
  if (m1 < m2) return Kern::Ordering::LT;
  if (m1 > m2) return Kern::Ordering::GT;
  const std::int64_t d = l1 - l2;
  if (d == 0) return c1 < c2 ? Kern::Ordering::LT : Kern::Ordering::GT;
  if (d > 0) return c2 > Kern::Num::integerQuot(c1, magnitude(d)) ? Kern::Ordering::LT : Kern::Ordering::GT;
  return c1 > Kern::Num::integerQuot(c2, magnitude(-d)) ? Kern::Ordering::GT : Kern::Ordering::LT;
}

}  // namespace

Kern::Ordering compare(const Scientific& a, const Scientific& b) {
  const Normal x = normalExact(a), y = normalExact(b);
  const Integer &c1 = x.c, &c2 = y.c;
  const __int128 e1 = x.e, e2 = y.e;
  if (e1 == e2 && c1 == c2) return Kern::Ordering::EQ;
  const int s1 = int(Kern::Num::integerSignumRaw(c1)), s2 = int(Kern::Num::integerSignumRaw(c2));
  if (s1 < 0) return s2 < 0 ? comparePositive(-c2, e2, -c1, e1) : Kern::Ordering::LT;
  if (s1 == 0) return s2 < 0 ? Kern::Ordering::GT : Kern::Ordering::LT;
  return s2 > 0 ? comparePositive(c1, e1, c2, e2) : Kern::Ordering::GT;
}

bool isInteger(const Scientific& s) {
  if (s.base10Exponent() >= 0) return true;
  return normalize(s).base10Exponent() >= 0;
}

// ---- arithmetic ----

namespace {

// c * 10^k for the operand with the larger exponent; other is the operand
// that is not scaled (for the bound).
Integer scaleFor(const char* op, const Integer& c, std::uint64_t k, const Integer& other) {
  if (k == 0 || integerIsZero(c)) return c;
  detail::checkScale(op, k, c, other);
  return c * magnitude(std::int64_t(k));
}

Scientific addOrSub(const Scientific& a, const Scientific& b, bool sub, const char* op) {
  const std::int64_t e1 = a.base10Exponent(), e2 = b.base10Exponent();
  const Integer &c1 = a.coefficient(), &c2 = b.coefficient();
  if (e1 < e2) {
    Integer s2 = scaleFor(op, c2, std::uint64_t(e2) - std::uint64_t(e1), c1);
    return Scientific(sub ? c1 - s2 : c1 + s2, e1);
  }
  Integer s1 = scaleFor(op, c1, std::uint64_t(e1) - std::uint64_t(e2), c2);
  return Scientific(sub ? s1 - c2 : s1 + c2, e2);
}

}  // namespace

Scientific operator+(const Scientific& a, const Scientific& b) { return addOrSub(a, b, false, "+"); }
Scientific operator-(const Scientific& a, const Scientific& b) { return addOrSub(a, b, true, "-"); }

// ---- floating types ----

Scientific fromFloatDigits(double x) { return detail::floatDigits(x); }
Scientific fromFloatDigits(float x) { return detail::floatDigits(x); }

namespace {
template <class F>
Scientific fromFiniteFloat(F x) {
  if (!std::isfinite(x))
    Kern::errorWithoutStackTrace("Data.Scientific.Scientific: " + Kern::showUtf8(x) +
                                 " out of the range of Scientific");
  return fromFloatDigits(x);
}
}  // namespace

Scientific detail::scientificFromFloat(double x) { return fromFiniteFloat(x); }
Scientific detail::scientificFromFloat(float x) { return fromFiniteFloat(x); }

}  // namespace Data::Scientific

namespace Kern {

std::int64_t Hashable<Data::Scientific::Scientific>::hashWithSalt(std::int64_t salt,
                                                                   const Data::Scientific::Scientific& x) {
  const Data::Scientific::Scientific n = Data::Scientific::normalize(x);
  return hashInt(Hashable<Num::Integer>::hashWithSalt(salt, n.coefficient()), n.base10Exponent());
}

}  // namespace Kern
