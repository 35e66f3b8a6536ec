// Finite types: the number of values of a type (Cardinality) and the one to
// one numbering of its values by indexes 0 to N - 1 (Finite, and GFinite over
// generic representations), so that a uniform value is one drawn index.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <type_traits>
#include <variant>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Either.hpp>
#include <Kern/Face.hpp>
#include <Kern/Generic.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Show.hpp>
#include <Kern/Void.hpp>
#include <System/Random/Internal/Endless.hpp>

namespace System::Random {

// Shift n: 2^n values (n >= 0); Card c: c values. Power-of-two counts stay
// exponents, so their products and index splits are additions and shifts.
class Cardinality {
 public:
  [[nodiscard]] static Cardinality Shift(std::int64_t n) noexcept { return Cardinality(true, n, {}); }
  [[nodiscard]] static Cardinality Card(Kern::Num::Integer c) noexcept { return Cardinality(false, 0, std::move(c)); }
  // 1 and 2 become Shift 0 and Shift 1; every other integer a Card.
  [[nodiscard]] static Cardinality fromInteger(const Kern::Num::Integer& c);

  [[nodiscard]] bool isShift() const noexcept { return shift_; }
  [[nodiscard]] std::int64_t exponent() const noexcept { return n_; }
  [[nodiscard]] const Kern::Num::Integer& card() const noexcept { return c_; }
  // The count as a number.
  [[nodiscard]] Kern::Num::Integer toInteger() const;

  // By form: a Shift never equals a Card, and every Shift is below every Card.
  friend bool operator==(const Cardinality& a, const Cardinality& b) noexcept {
    return a.shift_ == b.shift_ && (a.shift_ ? a.n_ == b.n_ : a.c_ == b.c_);
  }
  friend std::strong_ordering operator<=>(const Cardinality& a, const Cardinality& b) noexcept {
    if (a.shift_ != b.shift_) return a.shift_ ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.shift_ ? a.n_ <=> b.n_ : a.c_ <=> b.c_;
  }

 private:
  Cardinality(bool s, std::int64_t n, Kern::Num::Integer c) noexcept : shift_(s), n_(n), c_(std::move(c)) {}
  bool shift_;
  std::int64_t n_;
  Kern::Num::Integer c_;
};

[[nodiscard]] Cardinality operator+(const Cardinality& x, const Cardinality& y);
[[nodiscard]] Cardinality operator-(const Cardinality& x, const Cardinality& y);
// Not normalised; a negative exponent against a Card raises arithmetic overflow.
[[nodiscard]] Cardinality operator*(const Cardinality& x, const Cardinality& y);
[[nodiscard]] Cardinality negate(const Cardinality& x);
[[nodiscard]] Cardinality abs(const Cardinality& x);
[[nodiscard]] Cardinality signum(const Cardinality& x);
[[nodiscard]] Cardinality succ(const Cardinality& x);
[[nodiscard]] Cardinality pred(const Cardinality& x);
[[nodiscard]] Cardinality toEnum(std::int64_t i);
// The low 64 bits of the count.
[[nodiscard]] std::int64_t fromEnum(const Cardinality& x);
// Both parts are Card. A Shift divisor shifts and masks; Card 0 raises
// divide by zero (when the pair is made: nothing here is deferred).
[[nodiscard]] std::pair<Cardinality, Cardinality> quotRem(const Cardinality& x, const Cardinality& y);
[[nodiscard]] std::pair<Cardinality, Cardinality> divMod(const Cardinality& x, const Cardinality& y);
[[nodiscard]] Cardinality quot(const Cardinality& x, const Cardinality& y);
[[nodiscard]] Cardinality rem(const Cardinality& x, const Cardinality& y);
[[nodiscard]] Cardinality div(const Cardinality& x, const Cardinality& y);
[[nodiscard]] Cardinality mod(const Cardinality& x, const Cardinality& y);
// The count as the fraction (numerator, denominator): always (x, 1).
[[nodiscard]] std::pair<Kern::Num::Integer, Kern::Num::Integer> toRational(const Cardinality& x);

namespace detail {
// One step of a counting sequence: the count of a, then a + d.
struct CountStep {
  Kern::Num::Integer d;
  [[nodiscard]] std::pair<Cardinality, Kern::Num::Integer> operator()(const Kern::Num::Integer& a) const;
};
}  // namespace detail
using CountFrom = Endless<Cardinality, Kern::Num::Integer, detail::CountStep>;

// Endless single-pass ranges, normalised: x, x + 1, ... and x, y, y + (y - x),
// ... (a step of 0 repeats x). Each element is made when the iterator reaches it.
[[nodiscard]] CountFrom enumFrom(const Cardinality& x);
[[nodiscard]] CountFrom enumFromThen(const Cardinality& x, const Cardinality& y);
// From x up to and including z, normalised.
[[nodiscard]] std::vector<Cardinality> enumFromTo(const Cardinality& x, const Cardinality& z);
// Stepping by y - x; a step of 0 would never end, so it raises an error.
[[nodiscard]] std::vector<Cardinality> enumFromThenTo(const Cardinality& x, const Cardinality& y, const Cardinality& z);

std::ostream& operator<<(std::ostream& os, const Cardinality& c);

// ---- the numbering interfaces ---------------------------------------------------

// Specialise with static cardinality(), toFinite(const Integer&) and
// fromFinite(const T&). A type with a generic representation gets them from it.
template <class T, class = void>
struct Finite;
template <class R, class = void>
struct GFinite;

template <class T>
[[nodiscard]] Cardinality cardinality() {
  return Finite<T>::cardinality();
}
template <class T>
[[nodiscard]] T toFinite(const Kern::Num::Integer& i) {
  return Finite<T>::toFinite(i);
}
template <class T>
[[nodiscard]] Kern::Num::Integer fromFinite(const T& x) {
  return Finite<T>::fromFinite(x);
}

namespace detail {
[[noreturn]] void noInhabitants();
[[noreturn]] void charIndexOutOfRange(const Kern::Num::Integer& i);
}  // namespace detail

template <>
struct GFinite<Kern::GenericRep::V1> {
  static Cardinality gcardinality() { return Cardinality::Card(Kern::Num::Integer(0)); }
  [[noreturn]] static Kern::GenericRep::V1 toGFinite(const Kern::Num::Integer&) { detail::noInhabitants(); }
  [[noreturn]] static Kern::Num::Integer fromGFinite(const Kern::GenericRep::V1&) { detail::noInhabitants(); }
};
template <>
struct GFinite<Kern::GenericRep::U1> {
  static Cardinality gcardinality() { return Cardinality::Shift(0); }
  static Kern::GenericRep::U1 toGFinite(const Kern::Num::Integer&) { return {}; }
  static Kern::Num::Integer fromGFinite(const Kern::GenericRep::U1&) { return Kern::Num::Integer(0); }
};
template <class T>
struct GFinite<Kern::GenericRep::K1<T>> {
  static Cardinality gcardinality() { return Finite<T>::cardinality(); }
  static Kern::GenericRep::K1<T> toGFinite(const Kern::Num::Integer& i) { return {Finite<T>::toFinite(i)}; }
  static Kern::Num::Integer fromGFinite(const Kern::GenericRep::K1<T>& k) { return Finite<T>::fromFinite(k.unK1); }
};
template <class F, class Meta>
struct GFinite<Kern::GenericRep::M1<F, Meta>> {
  static Cardinality gcardinality() { return GFinite<F>::gcardinality(); }
  static Kern::GenericRep::M1<F, Meta> toGFinite(const Kern::Num::Integer& i) { return {GFinite<F>::toGFinite(i)}; }
  static Kern::Num::Integer fromGFinite(const Kern::GenericRep::M1<F, Meta>& m) { return GFinite<F>::fromGFinite(m.unM1); }
};
// The left side's values first.
template <class F, class G>
struct GFinite<Kern::GenericRep::Sum<F, G>> {
  using S = Kern::GenericRep::Sum<F, G>;
  static Cardinality gcardinality() { return GFinite<F>::gcardinality() + GFinite<G>::gcardinality(); }
  static S toGFinite(const Kern::Num::Integer& i) {
    const Kern::Num::Integer ca = GFinite<F>::gcardinality().toInteger();
    if (i < ca) return S::L1(GFinite<F>::toGFinite(i));
    return S::R1(GFinite<G>::toGFinite(i - ca));
  }
  static Kern::Num::Integer fromGFinite(const S& s) {
    if (s.isL1()) return GFinite<F>::fromGFinite(s.l1());
    return GFinite<G>::fromGFinite(s.r1()) + GFinite<F>::gcardinality().toInteger();
  }
};
// The left side is the high digit.
template <class F, class G>
struct GFinite<Kern::GenericRep::Prod<F, G>> {
  using P = Kern::GenericRep::Prod<F, G>;
  static Cardinality gcardinality() { return GFinite<F>::gcardinality() * GFinite<G>::gcardinality(); }
  static P toGFinite(const Kern::Num::Integer& i) {
    auto [q, r] = quotRem(Cardinality::Card(i), GFinite<G>::gcardinality());
    auto left = GFinite<F>::toGFinite(q.toInteger());
    auto right = GFinite<G>::toGFinite(r.toInteger());
    return P{std::move(left), std::move(right)};
  }
  static Kern::Num::Integer fromGFinite(const P& p) {
    const Cardinality cb = GFinite<G>::gcardinality();
    return (cb * Cardinality::Card(GFinite<F>::fromGFinite(p.left))).toInteger() + GFinite<G>::fromGFinite(p.right);
  }
};

// Through the type's generic representation.
template <Kern::HasGeneric T>
struct Finite<T> {
  using Rep = typename Kern::Generic<T>::Rep;
  static Cardinality cardinality() { return GFinite<Rep>::gcardinality(); }
  static T toFinite(const Kern::Num::Integer& i) { return Kern::Generic<T>::to(GFinite<Rep>::toGFinite(i)); }
  static Kern::Num::Integer fromFinite(const T& x) { return GFinite<Rep>::fromGFinite(Kern::Generic<T>::from(x)); }
};

// No values: every conversion raises, whatever it is given.
template <>
struct Finite<Kern::Void> {
  static Cardinality cardinality() { return Cardinality::Card(Kern::Num::Integer(0)); }
  [[noreturn]] static Kern::Void toFinite(const Kern::Num::Integer&) { detail::noInhabitants(); }
  [[noreturn]] static Kern::Num::Integer fromFinite(const Kern::Void&) { detail::noInhabitants(); }
};
template <>
struct Finite<std::monostate> {
  static Cardinality cardinality() { return Cardinality::Shift(0); }
  static std::monostate toFinite(const Kern::Num::Integer&) { return {}; }
  static Kern::Num::Integer fromFinite(std::monostate) { return Kern::Num::Integer(0); }
};
template <>
struct Finite<bool> {
  static Cardinality cardinality() { return Cardinality::Shift(1); }
  static bool toFinite(const Kern::Num::Integer& i) { return !(i < Kern::Num::Integer(1)); }
  static Kern::Num::Integer fromFinite(bool b) { return Kern::Num::Integer(b ? 1 : 0); }
};
template <>
struct Finite<Kern::Ordering> {
  static Cardinality cardinality() { return Cardinality::Card(Kern::Num::Integer(3)); }
  static Kern::Ordering toFinite(const Kern::Num::Integer& i) {
    if (i <= Kern::Num::Integer(0)) return Kern::Ordering::LT;
    return i == Kern::Num::Integer(1) ? Kern::Ordering::EQ : Kern::Ordering::GT;
  }
  static Kern::Num::Integer fromFinite(Kern::Ordering o) {
    return Kern::Num::Integer(o == Kern::Ordering::LT ? 0 : o == Kern::Ordering::EQ ? 1 : 2);
  }
};
template <class A>
struct Finite<std::optional<A>> {
  static Cardinality cardinality() {
    return Cardinality::fromInteger(Kern::Num::Integer(1) + Finite<A>::cardinality().toInteger());
  }
  static std::optional<A> toFinite(const Kern::Num::Integer& i) {
    if (i < Kern::Num::Integer(1)) return std::nullopt;
    return Finite<A>::toFinite(i - Kern::Num::Integer(1));
  }
  static Kern::Num::Integer fromFinite(const std::optional<A>& x) {
    return x ? Finite<A>::fromFinite(*x) + Kern::Num::Integer(1) : Kern::Num::Integer(0);
  }
};
// The left values first.
template <class L, class R>
struct Finite<Kern::Either<L, R>> {
  static Cardinality cardinality() {
    return Cardinality::fromInteger(Finite<L>::cardinality().toInteger() + Finite<R>::cardinality().toInteger());
  }
  static Kern::Either<L, R> toFinite(const Kern::Num::Integer& i) {
    const Kern::Num::Integer ca = Finite<L>::cardinality().toInteger();
    if (i < ca) return Kern::Left(Finite<L>::toFinite(i));
    return Kern::Right(Finite<R>::toFinite(i - ca));
  }
  static Kern::Num::Integer fromFinite(const Kern::Either<L, R>& e) {
    if (e.isLeft()) return Finite<L>::fromFinite(e.fromLeft());
    return Finite<R>::fromFinite(e.fromRight()) + Finite<L>::cardinality().toInteger();
  }
};
// Every code point; an index outside 0 to 0x10FFFF raises (it never wraps).
template <>
struct Finite<Kern::Char> {
  static Cardinality cardinality() { return Cardinality::Card(Kern::Num::Integer(0x110000)); }
  static Kern::Char toFinite(const Kern::Num::Integer& i) {
    if (i < Kern::Num::Integer(0) || i > Kern::Num::Integer(0x10FFFF)) detail::charIndexOutOfRange(i);
    return Kern::Char(Kern::Num::integerToWord64Raw(i));
  }
  static Kern::Num::Integer fromFinite(Kern::Char c) { return Kern::Num::Integer(std::uint32_t(c)); }
};
// Signed types from the most negative (index 0); indexes wrap modulo 2^bits.
template <class T>
struct Finite<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                                  !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                                  !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>>> {
  using U = std::make_unsigned_t<T>;
  static constexpr int bits = std::numeric_limits<U>::digits;
  static constexpr U bias = std::is_signed_v<T> ? U(U(1) << (bits - 1)) : U(0);
  static Cardinality cardinality() { return Cardinality::Shift(bits); }
  static T toFinite(const Kern::Num::Integer& i) { return T(U(U(Kern::Num::integerToWord64Raw(i)) - bias)); }
  static Kern::Num::Integer fromFinite(T x) { return Kern::Num::integerFromWord64Raw(std::uint64_t(U(U(x) + bias))); }
};

// Tuples of 2 to 6: mixed radix, the first component the most significant
// digit, over the balanced product tree (the left branch the first half).
namespace detail {
template <class Tuple, std::size_t Lo, std::size_t N>
struct TupleTree {
  using Left = TupleTree<Tuple, Lo, N / 2>;
  using Right = TupleTree<Tuple, Lo + N / 2, N - N / 2>;
  using type = Kern::GenericRep::Prod<typename Left::type, typename Right::type>;
  static type from(const Tuple& t) { return {Left::from(t), Right::from(t)}; }
  static auto to(const type& n) { return std::tuple_cat(Left::to(n.left), Right::to(n.right)); }
};
template <class Tuple, std::size_t Lo>
struct TupleTree<Tuple, Lo, 1> {
  using E = std::tuple_element_t<Lo, Tuple>;
  using type = Kern::GenericRep::K1<E>;
  static type from(const Tuple& t) { return {std::get<Lo>(t)}; }
  static std::tuple<E> to(const type& n) { return std::tuple<E>(n.unK1); }
};
}  // namespace detail

template <class... A>
struct Finite<std::tuple<A...>, std::enable_if_t<(sizeof...(A) >= 2 && sizeof...(A) <= 6)>> {
  using Tree = detail::TupleTree<std::tuple<A...>, 0, sizeof...(A)>;
  using Rep = typename Tree::type;
  static Cardinality cardinality() { return GFinite<Rep>::gcardinality(); }
  static std::tuple<A...> toFinite(const Kern::Num::Integer& i) { return Tree::to(GFinite<Rep>::toGFinite(i)); }
  static Kern::Num::Integer fromFinite(const std::tuple<A...>& t) { return GFinite<Rep>::fromGFinite(Tree::from(t)); }
};
template <class A, class B>
struct Finite<std::pair<A, B>> {
  using T = Finite<std::tuple<A, B>>;
  static Cardinality cardinality() { return T::cardinality(); }
  static std::pair<A, B> toFinite(const Kern::Num::Integer& i) {
    auto t = T::toFinite(i);
    return {std::get<0>(t), std::get<1>(t)};
  }
  static Kern::Num::Integer fromFinite(const std::pair<A, B>& p) {
    return T::fromFinite(std::tuple<A, B>(p.first, p.second));
  }
};

}  // namespace System::Random

namespace Kern {
// "Shift 3", "Card (-1)", in parentheses at precedence 11 and above.
template <>
struct Show<System::Random::Cardinality> : ShowDefaults<System::Random::Cardinality> {
  static void showsPrec(int d, const System::Random::Cardinality& c, String& out);
};
}  // namespace Kern

KERN_STD_FORMATTER(System::Random::Cardinality);
