// Fractions: Ratio<T> of two numbers of an integral type, Rational being
// Ratio<Integer>, exact fractions of two Integers.
//
// A Rational is always reduced: the denominator is positive and shares no
// factor with the numerator, so equal values have equal fields and zero is
// 0 % 1. Arithmetic is exact; rounding to an integer is floor, ceiling,
// truncate (toward zero) or round (to nearest, halves to the even
// neighbour). A zero denominator raises the ratio-zero-denominator error.
//
// Text: "n % d", the parts at precedence 8 (a negative numerator in
// parentheses), the whole in parentheses above precedence 7.
//
// Ratio<T> of a machine integer type is the same value in T's own
// arithmetic: n % d reduced by the gcd with a positive denominator, sums,
// products and comparisons computed in T (wrapping where T overflows, as T
// does), the same text and errors.
#pragma once

#include <compare>
#include <cstdint>
#include <numeric>
#include <type_traits>
#include <utility>

#include <Kern/Hashable.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Show.hpp>

namespace Kern::Num {

template <class T>
class Ratio;
using Rational = Ratio<Integer>;

// The exact value of a finite double; infinities and NaN raise overflow.
[[nodiscard]] Rational rationalFromDouble(double d);
// The nearest double (halves to even); beyond the range an infinity.
[[nodiscard]] double rationalToDouble(const Rational& x);
// The nearest float (halves to even), rounded once; beyond the range an infinity.
[[nodiscard]] float rationalToFloat(const Rational& x);

template <>
class Ratio<Integer> {
 public:
  Ratio() noexcept : n_(), d_(Integer::IS(1)) {}
  Ratio(const Ratio&) = default;
  Ratio& operator=(const Ratio&) = default;
  // A moved-from Rational is 0 % 1, a value like any other.
  Ratio(Ratio&& o) noexcept : n_(std::move(o.n_)), d_(std::exchange(o.d_, Integer::IS(1))) {}
  Ratio& operator=(Ratio&& o) noexcept {
    if (this != &o) {
      n_ = std::move(o.n_);
      d_ = std::exchange(o.d_, Integer::IS(1));
    }
    return *this;
  }
  // The whole number n.
  template <class T>
  requires(std::integral<T> && !std::same_as<T, bool>) Ratio(T n) : n_(n), d_(Integer::IS(1)) {}
  Ratio(Integer n) noexcept : n_(std::move(n)), d_(Integer::IS(1)) {}
  // The exact value (rationalFromDouble): infinities and NaN raise overflow.
  explicit Ratio(double d) : Ratio(rationalFromDouble(d)) {}
  // The nearest double, ties to even (rationalToDouble).
  explicit operator double() const { return rationalToDouble(*this); }

  // n / d reduced; d = 0 raises the ratio-zero-denominator error.
  [[nodiscard]] static Ratio ratio(const Integer& n, const Integer& d);
  // Fields taken as they are: d must be positive and coprime to n.
  [[nodiscard]] static Ratio fromReduced(Integer n, Integer d) noexcept {
    Ratio r;
    r.n_ = std::move(n);
    r.d_ = std::move(d);
    return r;
  }

  [[nodiscard]] const Integer& numerator() const noexcept { return n_; }
  [[nodiscard]] const Integer& denominator() const noexcept { return d_; }
  [[nodiscard]] bool isInteger() const noexcept { return integerIsOne(d_); }

  Ratio& operator+=(const Ratio& o);
  Ratio& operator-=(const Ratio& o);
  Ratio& operator*=(const Ratio& o);
  Ratio& operator/=(const Ratio& o);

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
// rationalFromDouble and rationalToDouble are declared above Rational.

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

// ---- fractions of a machine integer type ----

template <class T>
class Ratio {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "Ratio<T> is over Integer or a machine integer");
  using U = std::make_unsigned_t<T>;
  // T's own wrapping arithmetic, without the undefined overflow of signed types.
  static T add(T a, T b) noexcept { return T(U(U(a) + U(b))); }
  static T sub(T a, T b) noexcept { return T(U(U(a) - U(b))); }
  static T mul(T a, T b) noexcept { return T(U(U(a) * U(b))); }
  static T neg(T a) noexcept { return T(U(U(0) - U(a))); }
  static U magnitude(T a) noexcept { return a < 0 ? U(U(0) - U(a)) : U(a); }

 public:
  using value_type = T;
  constexpr Ratio() noexcept : n_(0), d_(1) {}
  // The whole number n.
  constexpr Ratio(T n) noexcept : n_(n), d_(1) {}

  // n % d: both divided by their gcd, the signs moved to the numerator;
  // d = 0 raises the ratio-zero-denominator error. Reduced before the signs
  // move, so that every fraction the type holds comes out exact (-128 % -2
  // of 8 bits is 64); only one it cannot hold wraps.
  [[nodiscard]] static Ratio ratio(T n, T d) {
    if (d == 0) raiseRatioZeroDenominator();
    const U g = std::gcd(magnitude(n), magnitude(d));
    const U num = magnitude(n) / g;
    Ratio r;
    r.n_ = (n < 0) != (d < 0) ? neg(T(num)) : T(num);
    r.d_ = T(magnitude(d) / g);
    return r;
  }
  // Fields taken as they are.
  [[nodiscard]] static constexpr Ratio fromReduced(T n, T d) noexcept {
    Ratio r;
    r.n_ = n;
    r.d_ = d;
    return r;
  }
  [[nodiscard]] constexpr T numerator() const noexcept { return n_; }
  [[nodiscard]] constexpr T denominator() const noexcept { return d_; }

  // The nearest double, ties to even: one division when both fields are
  // exact doubles (IEEE division rounds correctly), else through Rational.
  explicit operator double() const {
    if constexpr (sizeof(T) <= 4) {
      return double(n_) / double(d_);
    } else {
      constexpr U exact = U(1) << 53;
      if (magnitude(n_) <= exact && magnitude(d_) <= exact) return double(n_) / double(d_);
      return rationalToDouble(Rational::ratio(Integer(n_), Integer(d_)));
    }
  }

  [[nodiscard]] friend Ratio operator+(const Ratio& x, const Ratio& y) {
    return ratio(add(mul(x.n_, y.d_), mul(y.n_, x.d_)), mul(x.d_, y.d_));
  }
  [[nodiscard]] friend Ratio operator-(const Ratio& x, const Ratio& y) {
    return ratio(sub(mul(x.n_, y.d_), mul(y.n_, x.d_)), mul(x.d_, y.d_));
  }
  [[nodiscard]] friend Ratio operator*(const Ratio& x, const Ratio& y) { return ratio(mul(x.n_, y.n_), mul(x.d_, y.d_)); }
  // y = 0 raises the ratio-zero-denominator error.
  [[nodiscard]] friend Ratio operator/(const Ratio& x, const Ratio& y) { return ratio(mul(x.n_, y.d_), mul(x.d_, y.n_)); }
  [[nodiscard]] friend Ratio operator-(const Ratio& x) { return fromReduced(neg(x.n_), x.d_); }
  Ratio& operator+=(const Ratio& o) { return *this = *this + o; }
  Ratio& operator-=(const Ratio& o) { return *this = *this - o; }
  Ratio& operator*=(const Ratio& o) { return *this = *this * o; }
  Ratio& operator/=(const Ratio& o) { return *this = *this / o; }

  // Reduced forms are unique, so equality is field by field; the order
  // compares the cross products in T.
  [[nodiscard]] friend constexpr bool operator==(const Ratio& x, const Ratio& y) noexcept {
    return x.n_ == y.n_ && x.d_ == y.d_;
  }
  [[nodiscard]] friend std::strong_ordering operator<=>(const Ratio& x, const Ratio& y) noexcept {
    return mul(x.n_, y.d_) <=> mul(y.n_, x.d_);
  }
  friend std::ostream& operator<<(std::ostream& os, const Ratio& x) { return Kern::showTo(os, x); }

 private:
  T n_, d_;
};

}  // namespace Kern::Num

namespace Kern {
template <class T>
struct Show<Num::Ratio<T>, std::enable_if_t<std::is_integral_v<T>>> : ShowDefaults<Num::Ratio<T>> {
  static void showsPrec(int d, const Num::Ratio<T>& x, String& out) {
    if (d > 7) out.push_back(U'(');
    Show<T>::showsPrec(8, x.numerator(), out);
    out.append(U" % ");
    Show<T>::showsPrec(8, x.denominator(), out);
    if (d > 7) out.push_back(U')');
  }
};
template <class T>
struct Hashable<Num::Ratio<T>, std::enable_if_t<std::is_integral_v<T>>>
    : HashableBase<Num::Ratio<T>, Hashable<Num::Ratio<T>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Num::Ratio<T>& x) noexcept {
    return Hashable<T>::hashWithSalt(Hashable<T>::hashWithSalt(salt, x.numerator()), x.denominator());
  }
};
}  // namespace Kern

// Rational's too.
template <class T>
struct std::hash<Kern::Num::Ratio<T>> : Kern::StdHash<Kern::Num::Ratio<T>> {};

KERN_STD_FORMATTER(Kern::Num::Rational);
