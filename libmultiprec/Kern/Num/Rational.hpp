// Exact fractions of two Integers.
//
// A Rational is always reduced: the denominator is positive and shares no
// factor with the numerator, so equal values have equal fields and zero is
// 0 % 1. Arithmetic is exact; rounding to an integer is floor, ceiling,
// truncate (toward zero) or round (to nearest, halves to the even
// neighbour). A zero denominator raises the ratio-zero-denominator error.
//
// Text: "n % d", the parts at precedence 8 (a negative numerator in
// parentheses), the whole in parentheses above precedence 7.
#pragma once

#include <compare>
#include <cstdint>
#include <utility>

#include <Kern/Hashable.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Show.hpp>

namespace Kern::Num {

class Rational {
 public:
  Rational() noexcept : n_(), d_(Integer::IS(1)) {}
  // The whole number n.
  template <class T>
  requires(std::integral<T> && !std::same_as<T, bool>) Rational(T n) : n_(n), d_(Integer::IS(1)) {}
  Rational(Integer n) noexcept : n_(std::move(n)), d_(Integer::IS(1)) {}

  // n / d reduced; d = 0 raises the ratio-zero-denominator error.
  [[nodiscard]] static Rational ratio(const Integer& n, const Integer& d);
  // Fields taken as they are: d must be positive and coprime to n.
  [[nodiscard]] static Rational fromReduced(Integer n, Integer d) noexcept {
    Rational r;
    r.n_ = std::move(n);
    r.d_ = std::move(d);
    return r;
  }

  [[nodiscard]] const Integer& numerator() const noexcept { return n_; }
  [[nodiscard]] const Integer& denominator() const noexcept { return d_; }
  [[nodiscard]] bool isInteger() const noexcept { return integerIsOne(d_); }

  Rational& operator+=(const Rational& o);
  Rational& operator-=(const Rational& o);
  Rational& operator*=(const Rational& o);
  Rational& operator/=(const Rational& o);

 private:
  Integer n_, d_;
};

// n % d of the platform, reduced.
[[nodiscard]] inline Rational ratio(const Integer& n, const Integer& d) { return Rational::ratio(n, d); }

[[noreturn]] void raiseRatioZeroDenominator();

[[nodiscard]] Rational rationalAdd(const Rational& x, const Rational& y);
[[nodiscard]] Rational rationalSub(const Rational& x, const Rational& y);
[[nodiscard]] Rational rationalMul(const Rational& x, const Rational& y);
// y = 0 raises the ratio-zero-denominator error.
[[nodiscard]] Rational rationalDiv(const Rational& x, const Rational& y);
[[nodiscard]] Rational rationalRecip(const Rational& x);
[[nodiscard]] inline Rational rationalNegate(const Rational& x) {
  return Rational::fromReduced(integerNegate(x.numerator()), x.denominator());
}
[[nodiscard]] inline Rational rationalAbs(const Rational& x) {
  return Rational::fromReduced(integerAbs(x.numerator()), x.denominator());
}
[[nodiscard]] inline Rational rationalSignum(const Rational& x) { return Rational(integerSignum(x.numerator())); }
[[nodiscard]] Kern::Ordering rationalCompare(const Rational& x, const Rational& y) noexcept;

[[nodiscard]] inline Rational operator+(const Rational& x, const Rational& y) { return rationalAdd(x, y); }
[[nodiscard]] inline Rational operator-(const Rational& x, const Rational& y) { return rationalSub(x, y); }
[[nodiscard]] inline Rational operator*(const Rational& x, const Rational& y) { return rationalMul(x, y); }
[[nodiscard]] inline Rational operator/(const Rational& x, const Rational& y) { return rationalDiv(x, y); }
[[nodiscard]] inline Rational operator-(const Rational& x) { return rationalNegate(x); }
inline Rational& Rational::operator+=(const Rational& o) { return *this = rationalAdd(*this, o); }
inline Rational& Rational::operator-=(const Rational& o) { return *this = rationalSub(*this, o); }
inline Rational& Rational::operator*=(const Rational& o) { return *this = rationalMul(*this, o); }
inline Rational& Rational::operator/=(const Rational& o) { return *this = rationalDiv(*this, o); }

// Reduced forms are unique, so equality is field by field.
[[nodiscard]] inline bool operator==(const Rational& x, const Rational& y) noexcept {
  return x.numerator() == y.numerator() && x.denominator() == y.denominator();
}
[[nodiscard]] inline std::strong_ordering operator<=>(const Rational& x, const Rational& y) noexcept {
  return Kern::toStd(rationalCompare(x, y));
}

// ---- rounding to an Integer ----

[[nodiscard]] inline Integer rationalFloor(const Rational& x) { return integerDiv(x.numerator(), x.denominator()); }
[[nodiscard]] inline Integer rationalCeiling(const Rational& x) {
  return integerNegate(integerDiv(integerNegate(x.numerator()), x.denominator()));
}
[[nodiscard]] inline Integer rationalTruncate(const Rational& x) {
  return integerQuot(x.numerator(), x.denominator());
}
// To the nearest integer, halves to the even one.
[[nodiscard]] Integer rationalRound(const Rational& x);
// (truncate x, x - truncate x): the remainder has x's sign.
[[nodiscard]] std::pair<Integer, Rational> rationalProperFraction(const Rational& x);

// Floored division of reals (div', mod'): floor(x / y) and x - y * floor(x / y).
// y = 0 raises the ratio-zero-denominator error.
[[nodiscard]] Integer rationalDivPrime(const Rational& x, const Rational& y);
[[nodiscard]] Rational rationalModPrime(const Rational& x, const Rational& y);

// x^n for any n; a negative n of zero raises the ratio-zero-denominator error.
[[nodiscard]] Rational rationalPow(const Rational& x, std::int64_t n);

// ---- floating point ----

// The exact value of a finite double; infinities and NaN raise overflow.
[[nodiscard]] Rational rationalFromDouble(double d);
// The nearest double (halves to even); beyond the range an infinity.
[[nodiscard]] double rationalToDouble(const Rational& x);

}  // namespace Kern::Num

namespace Kern {

template <>
struct Show<Num::Rational> : ShowDefaults<Num::Rational> {
  static void showsPrec(int d, const Num::Rational& x, String& out);
};

template <>
struct Hashable<Num::Rational> : HashableBase<Num::Rational, Hashable<Num::Rational>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Num::Rational& x) noexcept {
    return Hashable<Num::Integer>::hashWithSalt(Hashable<Num::Integer>::hashWithSalt(salt, x.numerator()),
                                                x.denominator());
  }
};

}  // namespace Kern

namespace Kern::Num {
inline std::ostream& operator<<(std::ostream& os, const Rational& x) { return Kern::showTo(os, x); }
// Reads "n % d" through its reader (Kern/Num/Rational/Read.hpp); failbit and
// x unchanged when none reads.
std::istream& operator>>(std::istream& is, Rational& x);
}  // namespace Kern::Num

KERN_STD_HASH(Kern::Num::Rational);
KERN_STD_FORMATTER(Kern::Num::Rational);
