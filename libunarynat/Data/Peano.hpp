// Natural numbers in unary form: Zero, or the successor of another number,
// the successor's field computed on demand, so that a number may be endless
// (`infinity`, a Succ cell that is its own field).
//
// A Peano is a handle to a deferred cell; copies share it. "Evaluating" a
// number reduces it to its outermost constructor and no further, and every
// operation looks at no more of its arguments than its result needs:
// `Zero * x` is Zero without looking at x, `infinity > 1000000` holds, the
// sum of infinity and 3 is a Succ at once. Operations that must reach the
// end of a number (==, compare and order of two endless numbers, toInteger,
// fromEnum, subtraction of infinity from infinity, ...) do not end on
// infinity. Walks run in loops, never in recursion, so long numbers cost no
// stack.
//
// Failures (ErrorCall, raised when the failing value is evaluated):
//   "Data.Peano.(-): underflow (negative)"   -, negate, index below the bounds, rangeSize
//   "Data.Peano.pred Zero"                   pred Zero
//   "fromInteger n | n < 0"                  fromInteger, toEnum of a negative number
//   "Data.Peano.quotRem: zero divided by zero"
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <type_traits>
#include <utility>

#include <Kern/Ix.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Rational.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Show.hpp>

namespace Data::Peano {

class Peano;

namespace detail {
struct Cell;
}  // namespace detail

class Peano {
 public:
  // Zero.
  Peano();
  // The number n (n >= 0), built on demand: fromInteger of n.
  explicit Peano(std::int64_t n);
  // fromEnum in T: the count modulo 2^width, as static_cast between machine
  // integers is; like fromEnum, it does not end on infinity.
  template <class T>
  requires(std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= 8) explicit operator T() const;

  // Zero, and Succ of a number (not evaluated).
  [[nodiscard]] static Peano zero();
  [[nodiscard]] static Peano succ(Peano p);
  // The number f() gives, computed when first evaluated; f may give the
  // cell itself (a detail::Cell), which saves a cell and an indirection.
  template <class F>
  [[nodiscard]] static Peano defer(F&& f);
  // A number that raises when evaluated.
  [[nodiscard]] static Peano failing(std::exception_ptr e);

  // Evaluates the number: true for Succ, false for Zero.
  [[nodiscard]] bool isSucc() const;
  [[nodiscard]] bool isZero() const { return !isSucc(); }
  // The field of a Succ (evaluates the number; raises on Zero, as pred does).
  [[nodiscard]] Peano predecessor() const;
  // True when the cell is already evaluated.
  [[nodiscard]] bool isEvaluated() const noexcept { return cell_.isEvaluated(); }
  [[nodiscard]] const Kern::Lazy<detail::Cell>& cell() const noexcept { return cell_; }

  friend bool operator==(const Peano& a, const Peano& b);
  // a evaluated first, then b, at every layer.
  friend std::strong_ordering operator<=>(const Peano& a, const Peano& b);
  // The order's own forcing: a > b evaluates b first, as b < a does.
  friend bool operator<(const Peano& a, const Peano& b);
  friend bool operator>(const Peano& a, const Peano& b) { return b < a; }
  friend bool operator<=(const Peano& a, const Peano& b) { return !(b < a); }
  friend bool operator>=(const Peano& a, const Peano& b) { return !(a < b); }

 private:
  explicit Peano(Kern::Lazy<detail::Cell> c) noexcept : cell_(std::move(c)) {}
  Kern::Lazy<detail::Cell> cell_;
  friend Peano infinity();
};

namespace detail {
// Zero (no field) or Succ with its field.
struct Cell {
  bool succ = false;
  std::optional<Peano> field;
};
}  // namespace detail

template <class F>
Peano Peano::defer(F&& f) {
  if constexpr (std::is_same_v<std::remove_cvref_t<std::invoke_result_t<F&>>, detail::Cell>) {
    return Peano(Kern::Lazy<detail::Cell>::defer(std::forward<F>(f)));
  } else {
    return Peano(Kern::Lazy<detail::Cell>::defer([g = std::forward<F>(f)]() mutable -> Kern::Lazy<detail::Cell> {
      return Peano(g()).cell_;
    }));
  }
}

// ---- constants ----

[[nodiscard]] Peano infinity();
[[nodiscard]] inline Peano minBound() { return Peano::zero(); }
[[nodiscard]] inline Peano maxBound() { return infinity(); }

// ---- order ----

[[nodiscard]] Kern::Ordering compare(const Peano& a, const Peano& b);
// max gives y for equal numbers, min gives x; both evaluate y first.
[[nodiscard]] Peano max(const Peano& x, const Peano& y);
[[nodiscard]] Peano min(const Peano& x, const Peano& y);

// ---- arithmetic ----

[[nodiscard]] Peano operator+(const Peano& a, const Peano& b);
[[nodiscard]] Peano operator-(const Peano& a, const Peano& b);
[[nodiscard]] Peano operator*(const Peano& a, const Peano& b);
[[nodiscard]] Peano negate(const Peano& x);
[[nodiscard]] inline Peano abs(const Peano& x) { return x; }
[[nodiscard]] Peano signum(const Peano& x);
[[nodiscard]] Peano fromInteger(const Kern::Num::Integer& n);

// ---- conversions ----

[[nodiscard]] Kern::Num::Integer toInteger(const Peano& x);
[[nodiscard]] Kern::Num::Rational toRational(const Peano& x);
// toInteger as an Int, wrapping modulo 2^64 beyond it.
[[nodiscard]] std::int64_t fromEnum(const Peano& x);
[[nodiscard]] Peano toEnum(std::int64_t i);
template <class T>
requires(std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= 8) Peano::operator T() const {
  return static_cast<T>(fromEnum(*this));
}

// ---- enumeration ----

[[nodiscard]] inline Peano succ(const Peano& x) { return Peano::succ(x); }
[[nodiscard]] Peano pred(const Peano& x);
[[nodiscard]] Kern::LazyList<Peano> enumFrom(const Peano& x);
[[nodiscard]] Kern::LazyList<Peano> enumFromTo(const Peano& x, const Peano& y);
[[nodiscard]] Kern::LazyList<Peano> enumFromThen(const Peano& x, const Peano& y);
[[nodiscard]] Kern::LazyList<Peano> enumFromThenTo(const Peano& x, const Peano& y, const Peano& z);

// ---- division (divMod is quotRem: the numbers have no sign) ----

[[nodiscard]] std::pair<Peano, Peano> quotRem(const Peano& a, const Peano& b);
[[nodiscard]] inline std::pair<Peano, Peano> divMod(const Peano& a, const Peano& b) { return quotRem(a, b); }
[[nodiscard]] Peano quot(const Peano& a, const Peano& b);
[[nodiscard]] Peano rem(const Peano& a, const Peano& b);
[[nodiscard]] inline Peano div(const Peano& a, const Peano& b) { return quot(a, b); }
[[nodiscard]] inline Peano mod(const Peano& a, const Peano& b) { return rem(a, b); }

// ---- text ----

// The text form ("Succ (Succ Zero)", "(Succ Zero)" above precedence 10)
// handed piece by piece to sink(StringView), which returns false to stop:
// so a prefix of the endless text of infinity can be taken.
template <class Sink>
void showsPrecTo(int d, const Peano& x, Sink&& sink);

std::ostream& operator<<(std::ostream& os, const Peano& x);
// Reads one number in the text form (see Data/Peano/Read.hpp for Kern::Read).
std::istream& operator>>(std::istream& is, Peano& x);

template <class Sink>
void showsPrecTo(int d, const Peano& x, Sink&& sink) {
  // "Succ (" for every layer under the first, ")" for each at the end.
  std::size_t open = 0;
  Peano p = x;
  bool outer = true;
  for (;;) {
    if (p.isZero()) {
      if (!sink(Kern::StringView(U"Zero"))) return;
      break;
    }
    const bool paren = outer ? d > 10 : true;
    if (!sink(Kern::StringView(paren ? U"(Succ " : U"Succ "))) return;
    if (paren) ++open;
    outer = false;
    p = p.predecessor();
  }
  for (; open > 0; --open)
    if (!sink(Kern::StringView(U")"))) return;
}

}  // namespace Data::Peano

namespace Kern {

template <>
struct Show<::Data::Peano::Peano> : ShowDefaults<::Data::Peano::Peano> {
  static void showsPrec(int d, const ::Data::Peano::Peano& x, String& out) {
    ::Data::Peano::showsPrecTo(d, x, [&out](StringView s) {
      out.append(s);
      return true;
    });
  }
};

// Indices: index (l, u) i is fromEnum (i - l), with no check against u;
// rangeSize (l, u) is fromEnum (Succ u - l), raising when l > u + 1.
template <>
struct Ix<::Data::Peano::Peano> {
  using P = ::Data::Peano::Peano;
  [[nodiscard]] static std::vector<P> range(const Bounds<P>& b);
  [[nodiscard]] static std::int64_t index(const Bounds<P>& b, const P& i);
  [[nodiscard]] static std::int64_t unsafeIndex(const Bounds<P>& b, const P& i) { return index(b, i); }
  [[nodiscard]] static bool inRange(const Bounds<P>& b, const P& i);
  [[nodiscard]] static std::int64_t rangeSize(const Bounds<P>& b);
  [[nodiscard]] static std::int64_t unsafeRangeSize(const Bounds<P>& b);
};

}  // namespace Kern
