// Decimal numbers of any size and precision: an Integer coefficient times a
// power of ten.
//
// A Scientific is not kept normalised: ten is (10, 0), (1, 1), (100, -1) and
// so on, and arithmetic keeps whatever exponents it produces. Equality,
// order, hashing and isInteger normalise on every call, so equal numbers
// compare and hash alike.
//
// Exponents are signed 64-bit and wrap modulo 2^64 where the arithmetic
// leaves that range (never undefined behaviour); comparisons are exact for
// every exponent.
//
// Work that would build a power of ten from an exponent alone is bounded,
// so that a short input cannot ask for a huge number: scaling a coefficient
// by 10^k (in +, -, /, toRational, the rounding conversions and
// floatingOrInteger to Integer) and writing k zeros (the fixed rendering)
// are allowed while k is at most scaleLimit plus the decimal digits of the
// operands; past that an ErrorCall says so. Within the bound results are
// exact.
#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Either.hpp>
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Rational.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Show.hpp>
#include <Data/Scientific/Utils.hpp>
#include <Kern/Once.hpp>

namespace Data::Scientific {

using Kern::Num::Integer;

// How far past the digits of its operands a power of ten may grow.
inline constexpr std::int64_t scaleLimit = 100'000;

class Scientific;
namespace detail {
[[nodiscard]] Scientific scientificFromText(std::string_view s);
[[nodiscard]] Scientific scientificFromFloat(double x);
[[nodiscard]] Scientific scientificFromFloat(float x);
}  // namespace detail

class Scientific {
 public:
  Scientific() noexcept = default;
  Scientific(Integer c, std::int64_t e) noexcept : c_(std::move(c)), e_(e) {}
  // The shortest digits of x (fromFloatDigits); an infinity or NaN, which
  // no Scientific stands for, raises ErrorCall.
  template <class F>
  requires(std::is_same_v<F, double> || std::is_same_v<F, float>) explicit Scientific(F x)
      : Scientific(detail::scientificFromFloat(x)) {}
  // The text scientificP reads in full: "-1.50", "2e-3", "1E+400"; other
  // text raises ErrorCall.
  explicit Scientific(std::string_view decimal) : Scientific(detail::scientificFromText(decimal)) {}
  // The correctly rounded value (toRealFloat): past the range an infinity
  // or a zero with the sign.
  explicit operator double() const;
  explicit operator float() const;
  [[nodiscard]] const Integer& coefficient() const noexcept { return c_; }
  [[nodiscard]] std::int64_t base10Exponent() const noexcept { return e_; }

 private:
  Integer c_;
  std::int64_t e_ = 0;
};

// A coefficient and an exponent under construction.
struct SP {
  Integer coefficient;
  std::int64_t exponent = 0;
};

// Deep evaluation: both fields are held evaluated, so there is nothing to force.
inline void rnf(const Scientific&) noexcept {}

[[nodiscard]] inline Scientific scientific(Integer c, std::int64_t e) noexcept { return Scientific(std::move(c), e); }
[[nodiscard]] inline const Integer& coefficient(const Scientific& s) noexcept { return s.coefficient(); }
[[nodiscard]] inline std::int64_t base10Exponent(const Scientific& s) noexcept { return s.base10Exponent(); }

namespace detail {
[[nodiscard]] constexpr std::int64_t wrapAdd(std::int64_t a, std::int64_t b) noexcept {
  return std::int64_t(std::uint64_t(a) + std::uint64_t(b));
}
[[nodiscard]] constexpr std::int64_t wrapSub(std::int64_t a, std::int64_t b) noexcept {
  return std::int64_t(std::uint64_t(a) - std::uint64_t(b));
}
// Raises the ErrorCall of op when 10^k may not be built for operands whose
// coefficients are c1 and c2.
void checkScale(const char* op, std::uint64_t k, const Integer& c1, const Integer& c2 = Integer());
// The same for an operand of the given number of digits.
void checkScaleDigits(const char* op, std::uint64_t k, std::uint64_t digits);
// The coefficient without its k trailing zeros and k.
[[nodiscard]] std::pair<Integer, std::int64_t> stripZeros(const Integer& positive);
// floor(log10 |c|) for c != 0.
[[nodiscard]] std::int64_t log10Abs(const Integer& c);
// The value as an Integer when e >= 0, bounded by checkScale.
[[nodiscard]] Integer scaledUp(const char* op, const Integer& c, std::int64_t e);
}  // namespace detail

// ---- normal form, equality, order, hashing ----

[[nodiscard]] Scientific normalize(const Scientific& s);
[[nodiscard]] Kern::Ordering compare(const Scientific& a, const Scientific& b);
[[nodiscard]] bool operator==(const Scientific& a, const Scientific& b);
[[nodiscard]] inline std::weak_ordering operator<=>(const Scientific& a, const Scientific& b) {
  switch (compare(a, b)) {
    case Kern::Ordering::LT: return std::weak_ordering::less;
    case Kern::Ordering::EQ: return std::weak_ordering::equivalent;
    default: return std::weak_ordering::greater;
  }
}
// max gives its second argument unless the first is greater; min its first.
[[nodiscard]] inline const Scientific& max(const Scientific& a, const Scientific& b) {
  return compare(a, b) == Kern::Ordering::GT ? a : b;
}
[[nodiscard]] inline const Scientific& min(const Scientific& a, const Scientific& b) {
  return compare(a, b) == Kern::Ordering::GT ? b : a;
}
[[nodiscard]] bool isInteger(const Scientific& s);
[[nodiscard]] inline bool isFloating(const Scientific& s) { return !isInteger(s); }

// ---- ring arithmetic (results are not normalised) ----

[[nodiscard]] Scientific operator+(const Scientific& a, const Scientific& b);
[[nodiscard]] Scientific operator-(const Scientific& a, const Scientific& b);
[[nodiscard]] inline Scientific operator*(const Scientific& a, const Scientific& b) {
  return Scientific(a.coefficient() * b.coefficient(), detail::wrapAdd(a.base10Exponent(), b.base10Exponent()));
}
[[nodiscard]] inline Scientific operator-(const Scientific& a) {
  return Scientific(-a.coefficient(), a.base10Exponent());
}
[[nodiscard]] inline Scientific negate(const Scientific& a) { return -a; }
[[nodiscard]] inline Scientific abs(const Scientific& a) {
  return Scientific(Kern::Num::integerAbs(a.coefficient()), a.base10Exponent());
}
[[nodiscard]] inline Scientific signum(const Scientific& a) {
  return Scientific(Kern::Num::integerSignum(a.coefficient()), 0);
}
[[nodiscard]] inline Scientific fromInteger(Integer i) noexcept { return Scientific(std::move(i), 0); }

// ---- rationals and division ----

using Kern::Num::Rational;

// The message of fromRational, / and recip on a repeating expansion.
extern const char* const repeatingDecimalMessage;

// The exact value, in lowest terms.
[[nodiscard]] Rational toRational(const Scientific& s);
// The same value; a repeating expansion raises repeatingDecimalMessage at
// once (the reduced denominator has a prime factor other than 2 and 5), a
// zero denominator divide by zero.
[[nodiscard]] Scientific fromRational(const Rational& q);
// For rationals with a finite expansion; any other raises as fromRational does.
[[nodiscard]] Scientific unsafeFromRational(const Rational& q);
// The exact quotient; a zero divisor raises the ratio-zero-denominator error.
[[nodiscard]] Scientific operator/(const Scientific& a, const Scientific& b);
[[nodiscard]] Scientific recip(const Scientific& s);

// The digits up to the end of the first period and the repetend index (the
// fractional digits before the repeating block), by long division. The
// period can approach the denominator, so the digits are bounded as scaling
// is (an ErrorCall past scaleLimit plus the operands' digits); the limited
// form stops at its own limit.
using Repetend = std::pair<Scientific, std::optional<std::int64_t>>;
[[nodiscard]] Repetend fromRationalRepetendUnlimited(const Rational& q);
// Left (digits so far, exact rest) once limit fractional digits are reached.
using LimitedRepetend = Kern::Either<std::pair<Scientific, Rational>, Repetend>;
[[nodiscard]] LimitedRepetend fromRationalRepetendLimited(std::int64_t limit, const Rational& q);
// The limited form, or Right of the unlimited one; both run at once.
[[nodiscard]] LimitedRepetend fromRationalRepetend(std::optional<std::int64_t> limit, const Rational& q);
// The rational the repeating decimal s stands for, repeating from
// fractional digit r.
[[nodiscard]] Rational toRationalRepetend(const Scientific& s, std::int64_t r);

// ---- floating types ----

namespace detail {
template <class T>
inline constexpr bool isFloat = std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, long double>;
// The correctly rounded value of c * 10^e.
[[nodiscard]] double decimalToDouble(const Integer& c, std::int64_t e);
[[nodiscard]] float decimalToFloat(const Integer& c, std::int64_t e);
[[nodiscard]] long double decimalToLongDouble(const Integer& c, std::int64_t e);
template <class T>
[[nodiscard]] T decimalTo(const Integer& c, std::int64_t e) {
  if constexpr (std::is_same_v<T, double>) return decimalToDouble(c, e);
  else if constexpr (std::is_same_v<T, float>) return decimalToFloat(c, e);
  else return decimalToLongDouble(c, e);
}
// The exponent limits of T: ceiling(hi * r) and floor(lo * r) - ceiling(d * r).
struct FloatLimits {
  std::int64_t upper, lower;
};
[[nodiscard]] FloatLimits floatLimits(int minExponent, int maxExponent, int digits);
template <class T>
[[nodiscard]] const FloatLimits& limitsOf() {
  using L = std::numeric_limits<T>;
  static constinit Kern::Once<const FloatLimits> l;
  return l.get([] { return floatLimits(L::min_exponent, L::max_exponent, L::digits); });
}
}  // namespace detail

// The Scientific of x's shortest decimal digits (those of x's text form);
// NaN and the infinities give zero.
[[nodiscard]] Scientific fromFloatDigits(double x);
[[nodiscard]] Scientific fromFloatDigits(float x);

// Left the limit value (an infinity or a zero with c's sign) when the
// exponent lies beyond T's range, else Right the correctly rounded value.
template <class T>
requires detail::isFloat<T>
[[nodiscard]] Kern::Either<T, T> toBoundedRealFloat(const Scientific& s) {
  const Integer& c = s.coefficient();
  const std::int64_t e = s.base10Exponent();
  if (Kern::Num::integerIsZero(c)) return Kern::Either<T, T>::right(T(0));
  const bool neg = Kern::Num::integerIsNegative(c);
  if (e > maxExpt && e > detail::limitsOf<T>().upper)
    return Kern::Either<T, T>::left(neg ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity());
  if (e < -maxExpt && e < detail::limitsOf<T>().lower && e + detail::log10Abs(c) < detail::limitsOf<T>().lower)
    return Kern::Either<T, T>::left(neg ? -T(0) : T(0));
  return Kern::Either<T, T>::right(detail::decimalTo<T>(c, e));
}
template <class T>
requires detail::isFloat<T>
[[nodiscard]] T toRealFloat(const Scientific& s) {
  Kern::Either<T, T> r = toBoundedRealFloat<T>(s);
  return r.isLeft() ? r.fromLeft() : r.fromRight();
}
[[nodiscard]] inline double toDouble(const Scientific& s) { return toRealFloat<double>(s); }
[[nodiscard]] inline float toFloat(const Scientific& s) { return toRealFloat<float>(s); }
inline Scientific::operator double() const { return toRealFloat<double>(*this); }
inline Scientific::operator float() const { return toRealFloat<float>(*this); }

// ---- integral types ----

namespace detail {
template <class B>
inline constexpr bool isIntegral = std::is_same_v<B, Integer> || (std::is_integral_v<B> && !std::is_same_v<B, bool>);
// B's fromInteger: the value itself, or its low bits.
template <class B>
[[nodiscard]] B fromIntegerTo(const Integer& x) {
  if constexpr (std::is_same_v<B, Integer>) return x;
  else return B(Kern::Num::integerToWord(x));
}
// c * 10^e (e >= 0) in B: exact and bounded for Integer, wrapping for machine integers.
template <class B>
[[nodiscard]] B scaledIn(const char* op, const Integer& c, std::int64_t e) {
  if constexpr (std::is_same_v<B, Integer>) return scaledUp(op, c, e);
  else return B(Kern::Num::integerToWord(c) * wrappedPower(e));
}
// Whether a value with e < 0 lies below 1 in magnitude without dividing.
[[nodiscard]] bool isSmall(const Integer& c, std::int64_t e);
// The truncated quotient and remainder by 10^-e (-e within the table or the coefficient).
[[nodiscard]] std::pair<Integer, Integer> splitFraction(const Integer& c, std::int64_t e);
[[nodiscard]] Integer floorFraction(const Integer& c, std::int64_t e);
// The nearest integer of c * 10^e (e < 0, not small), ties to even.
[[nodiscard]] Integer roundFraction(const Integer& c, std::int64_t e);
// toBoundedInteger's answer as an Integer within [lo, hi] with digit bound kB.
[[nodiscard]] std::optional<Integer> boundedValue(const Scientific& s, const Integer& lo, const Integer& hi,
                                                  std::int64_t kB);
}  // namespace detail

// The value in B when it has no fractional part and lies within B's bounds.
template <class B>
requires(std::is_integral_v<B> && !std::is_same_v<B, bool>)
[[nodiscard]] std::optional<B> toBoundedInteger(const Scientific& s) {
  // Never freed, like every constant of the library (see the table of powers).
  static constinit Kern::Once<const Integer> loOnce;
  const Integer& lo = loOnce.get([] { return Integer(std::numeric_limits<B>::min()); });
  static constinit Kern::Once<const Integer> hiOnce;
  const Integer& hi = hiOnce.get([] { return Integer(std::numeric_limits<B>::max()); });
  static constinit Kern::Once<const std::int64_t> kBOnce;
  const std::int64_t& kB = kBOnce.get([&] { return detail::log10Abs(Kern::Num::max(Kern::Num::integerAbs(lo), hi)); });
  std::optional<Integer> v = detail::boundedValue(s, lo, hi, kB);
  if (!v) return std::nullopt;
  return B(Kern::Num::integerToWord(*v));
}

// (integral part, fractional part with the input's exponent and sign).
template <class B>
requires detail::isIntegral<B>
[[nodiscard]] std::pair<B, Scientific> properFraction(const Scientific& s) {
  const Integer& c = s.coefficient();
  const std::int64_t e = s.base10Exponent();
  if (e >= 0) return {detail::scaledIn<B>("properFraction", c, e), Scientific()};
  if (detail::isSmall(c, e)) return {B(0), s};
  auto [q, r] = detail::splitFraction(c, e);
  return {detail::fromIntegerTo<B>(q), Scientific(std::move(r), e)};
}
template <class B>
requires detail::isIntegral<B>
[[nodiscard]] B truncate(const Scientific& s) {
  const std::int64_t e = s.base10Exponent();
  if (e >= 0) return detail::scaledIn<B>("truncate", s.coefficient(), e);
  if (detail::isSmall(s.coefficient(), e)) return B(0);
  return detail::fromIntegerTo<B>(detail::splitFraction(s.coefficient(), e).first);
}
template <class B>
requires detail::isIntegral<B>
[[nodiscard]] B ceiling(const Scientific& s) {
  const Integer& c = s.coefficient();
  const std::int64_t e = s.base10Exponent();
  if (e >= 0) return detail::scaledIn<B>("ceiling", c, e);
  if (detail::isSmall(c, e)) return B(Kern::Num::integerSignumRaw(c) > 0 ? 1 : 0);
  auto [q, r] = detail::splitFraction(c, e);
  if (Kern::Num::integerSignumRaw(r) > 0) q = q + Integer(1);
  return detail::fromIntegerTo<B>(q);
}
template <class B>
requires detail::isIntegral<B>
[[nodiscard]] B floor(const Scientific& s) {
  const Integer& c = s.coefficient();
  const std::int64_t e = s.base10Exponent();
  if (e >= 0) return detail::scaledIn<B>("floor", c, e);
  if (detail::isSmall(c, e)) return detail::fromIntegerTo<B>(Integer(Kern::Num::integerIsNegative(c) ? -1 : 0));
  return detail::fromIntegerTo<B>(detail::floorFraction(c, e));
}
// To the nearest integer, ties to the even one.
template <class B>
requires detail::isIntegral<B>
[[nodiscard]] B round(const Scientific& s) {
  const Integer& c = s.coefficient();
  const std::int64_t e = s.base10Exponent();
  if (e >= 0) return detail::scaledIn<B>("round", c, e);
  if (detail::isSmall(c, e)) return B(0);
  return detail::fromIntegerTo<B>(detail::roundFraction(c, e));
}

// Right the integral value when s has no fractional part, else Left the
// floating value. No range check on the integral side (see toBoundedInteger).
template <class R, class I>
requires(detail::isFloat<R> && detail::isIntegral<I>)
[[nodiscard]] Kern::Either<R, I> floatingOrInteger(const Scientific& s) {
  if (s.base10Exponent() >= 0)
    return Kern::Either<R, I>::right(detail::scaledIn<I>("floatingOrInteger", s.coefficient(), s.base10Exponent()));
  Scientific n = normalize(s);
  if (n.base10Exponent() < 0) return Kern::Either<R, I>::left(toRealFloat<R>(n));
  return Kern::Either<R, I>::right(detail::scaledIn<I>("floatingOrInteger", n.coefficient(), n.base10Exponent()));
}

// ---- decimal digits and text ----

enum class FormatStyle : std::uint8_t { Exponent, Fixed, Generic };

// (ds, e) with the value 0.d1..dn * 10^e; zero is ([0], 0). The digits of a
// negative coefficient come out negated.
[[nodiscard]] std::pair<std::vector<int>, std::int64_t> toDecimalDigits(const Scientific& s);
[[nodiscard]] std::string fmtAsExponent(const std::vector<int>& ds, std::int64_t e);
[[nodiscard]] std::string fmtAsFixed(const std::vector<int>& ds, std::int64_t e);
// Rounded half to even to decs decimals when given.
[[nodiscard]] std::string formatScientific(FormatStyle style, std::optional<std::int64_t> decs, const Scientific& s);
// show is Kern::show (Kern/Show.hpp): the Generic form without a number of decimals.
// The same text, which the Scientific(std::string_view) constructor reads back.
[[nodiscard]] inline std::string toStdString(const Scientific& s) {
  return formatScientific(FormatStyle::Generic, std::nullopt, s);
}

}  // namespace Data::Scientific

namespace Kern {

// The Generic form; a negative value is parenthesised above precedence 6.
template <>
struct Show<Data::Scientific::Scientific> : ShowDefaults<Data::Scientific::Scientific> {
  static void showsPrec(int d, const Data::Scientific::Scientific& x, String& out);
};

// The normal form's coefficient, then its exponent.
template <>
struct Hashable<Data::Scientific::Scientific>
    : HashableBase<Data::Scientific::Scientific, Hashable<Data::Scientific::Scientific>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Data::Scientific::Scientific& x);
};

}  // namespace Kern

namespace Data::Scientific {
inline std::ostream& operator<<(std::ostream& os, const Scientific& x) { return Kern::showTo(os, x); }
// Reads a decimal number through its reader (Data/Scientific/Read.hpp);
// failbit and x unchanged when none reads.
std::istream& operator>>(std::istream& is, Scientific& x);
}  // namespace Data::Scientific

KERN_STD_HASH(Data::Scientific::Scientific);
KERN_STD_FORMATTER(Data::Scientific::Scientific);
