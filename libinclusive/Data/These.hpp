// Inclusive-or values: These<A, B> holds a left value (This), a right value
// (That) or both (These), in that constructor order.
//
//   These<int, char> x = This(1);      These<int, char> y = That('c');
//   These z(1, 'c');                   // both sides
//
// Fields are stored as given: with Kern::Lazy sides nothing here forces a
// side unless the operation says so, and the results of mapping functions
// and of <> on Lazy sides are deferred cells (Kern::deferTo). Plain sides are
// computed at once, as C++ does.
//
// Interfaces: Semigroup; Functor, Applicative, Monad, Foldable, Traversable
// over the right side (tag TheseF<A>, the left side combined by its
// Semigroup); Bifunctor, Bifoldable, Bifoldable1, Bitraversable, Swap,
// Assoc (tag These2F); ==, <=>,
// compare, the text form ("This 1", "These 1 (-2)"), Kern::Hashable and
// std::hash, rnf and the lifted forms (Eq1, Ord1, Show1, Hashable1/2,
// NFData1). Readers are in Data/These/Read.hpp, the binary encoding in
// Data/These/Binary.hpp, the generic representation and data description in
// Data/These/Data.hpp.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Applicative.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/DeepSeq.hpp>
#include <Kern/Defer.hpp>
#include <Kern/Either.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Foldable1.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/Monad.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/ReadDecl.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/Show.hpp>
#include <Kern/Swap.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Data::These {

enum class Kind : std::uint8_t { This, That, These };

template <class A>
struct ThisOf {
  A value;
};
template <class B>
struct ThatOf {
  B value;
};

// This(a) and That(b) convert to any These with a matching side.
template <class A>
[[nodiscard]] ThisOf<std::decay_t<A>> This(A&& a) {
  return {std::forward<A>(a)};
}
template <class B>
[[nodiscard]] ThatOf<std::decay_t<B>> That(B&& b) {
  return {std::forward<B>(b)};
}

template <class A, class B>
class These {
 public:
  using left_type = A;
  using right_type = B;

  // The constructor These: both sides.
  These(A a, B b) : v_(std::in_place_index<2>, std::move(a), std::move(b)) {}
  template <class X>
  requires std::is_constructible_v<A, X&&>
  These(ThisOf<X> x) : v_(std::in_place_index<0>, std::move(x.value)) {}
  template <class Y>
  requires std::is_constructible_v<B, Y&&>
  These(ThatOf<Y> y) : v_(std::in_place_index<1>, std::move(y.value)) {}

  [[nodiscard]] static These mkThis(A a) { return These(ThisOf<A>{std::move(a)}); }
  [[nodiscard]] static These mkThat(B b) { return These(ThatOf<B>{std::move(b)}); }

  [[nodiscard]] Kind kind() const noexcept { return static_cast<Kind>(v_.index()); }
  [[nodiscard]] bool isThis() const noexcept { return v_.index() == 0; }
  [[nodiscard]] bool isThat() const noexcept { return v_.index() == 1; }
  [[nodiscard]] bool isThese() const noexcept { return v_.index() == 2; }
  // Whether the value has a left side (This, These) or a right side (That, These).
  [[nodiscard]] bool hasLeft() const noexcept { return v_.index() != 1; }
  [[nodiscard]] bool hasRight() const noexcept { return v_.index() != 0; }
  // The sides; the value must have the side asked for.
  [[nodiscard]] const A& left() const { return v_.index() == 0 ? std::get<0>(v_) : std::get<2>(v_).first; }
  [[nodiscard]] const B& right() const { return v_.index() == 1 ? std::get<1>(v_) : std::get<2>(v_).second; }

 private:
  std::variant<A, B, std::pair<A, B>> v_;
};

template <class A, class B>
These(A, B) -> These<A, B>;

// The type-constructor tags: over the right side with the left fixed, and
// over both sides.
template <class A>
struct TheseF {
  template <class B>
  using apply = These<A, B>;
};
struct These2F {
  template <class A, class B>
  using apply = These<A, B>;
};

namespace detail {

template <class T>
struct IsThese : std::false_type {};
template <class A, class B>
struct IsThese<These<A, B>> : std::true_type {};

// The slot type of f's result on a side stored as S: deferred when S is.
template <class S, class F, class... Args>
using Mapped = Kern::DeferredOf<S, F, Args...>;

// f applied to a side: a deferred application for a Lazy side.
template <class S, class F>
auto mapSide(F& f, const S& s) {
  return Kern::deferTo<Mapped<S, F&, const S&>>(f, s);
}

// x <> y of two sides, x the left operand; deferred for Lazy sides.
template <class S>
S combine(const S& x, const S& y) {
  if constexpr (Kern::isLazy<S>)
    return S::defer([x, y] { return Kern::Semigroup<Kern::Forced<S>>::sappend(x.value(), y.value()); });
  else
    return Kern::Semigroup<S>::sappend(x, y);
}

template <class S>
concept SideSemigroup = Kern::SemigroupT<Kern::Forced<S>>;

// A side's ordering as Kern::Ordering.
template <class S>
Kern::Ordering compareSide(const S& x, const S& y) {
  const auto& a = Kern::whnf(x);
  const auto& b = Kern::whnf(y);
  if constexpr (std::three_way_comparable<Kern::Forced<S>>) {
    const auto c = a <=> b;
    return c < 0 ? Kern::Ordering::LT : c > 0 ? Kern::Ordering::GT : Kern::Ordering::EQ;
  } else {
    return a < b ? Kern::Ordering::LT : b < a ? Kern::Ordering::GT : Kern::Ordering::EQ;
  }
}

template <class X>
auto makeThis(X&& a) {
  return ThisOf<std::decay_t<X>>{std::forward<X>(a)};
}

}  // namespace detail

// ---- eliminators ---------------------------------------------------------

// these f g h: f of a This's side, g of a That's, h of a These's two.
template <class F, class G, class H, class A, class B>
[[nodiscard]] decltype(auto) these(F&& f, G&& g, H&& h, const These<A, B>& x) {
  switch (x.kind()) {
    case Kind::This:
      return std::invoke(f, x.left());
    case Kind::That:
      return std::invoke(g, x.right());
    default:
      return std::invoke(h, x.left(), x.right());
  }
}

// The two sides, the defaults where one is missing (they are not forced).
template <class A, class B>
[[nodiscard]] std::pair<A, B> fromThese(A a0, B b0, const These<A, B>& x) {
  switch (x.kind()) {
    case Kind::This:
      return {x.left(), std::move(b0)};
    case Kind::That:
      return {std::move(a0), x.right()};
    default:
      return {x.left(), x.right()};
  }
}

// The one side, or f of both.
template <class F, class A>
[[nodiscard]] A mergeThese(F&& f, const These<A, A>& x) {
  switch (x.kind()) {
    case Kind::This:
      return x.left();
    case Kind::That:
      return x.right();
    default:
      return A(std::invoke(f, x.left(), x.right()));
  }
}

// f of the left side, g of the right, h of both results for These; the
// results handed to h are deferred where the sides are.
template <class F, class G, class H, class A, class B>
[[nodiscard]] auto mergeTheseWith(F&& f, G&& g, H&& h, const These<A, B>& x) {
  using C = detail::Mapped<A, F&, const A&>;
  switch (x.kind()) {
    case Kind::This:
      return C(detail::mapSide(f, x.left()));
    case Kind::That:
      return C(detail::mapSide(g, x.right()));
    default: {
      C fa = detail::mapSide(f, x.left());
      C gb = detail::mapSide(g, x.right());
      return Kern::deferTo<C>(h, std::move(fa), std::move(gb));
    }
  }
}

// ---- lists and pairs -----------------------------------------------------

// The left sides of the This elements, the right sides of the That
// elements, the pairs of the These elements, each in input order.
template <class A, class B>
[[nodiscard]] std::tuple<std::vector<A>, std::vector<B>, std::vector<std::pair<A, B>>> partitionThese(
    const std::vector<These<A, B>>& xs) {
  std::tuple<std::vector<A>, std::vector<B>, std::vector<std::pair<A, B>>> out;
  for (const auto& x : xs) {
    switch (x.kind()) {
      case Kind::This:
        std::get<0>(out).push_back(x.left());
        break;
      case Kind::That:
        std::get<1>(out).push_back(x.right());
        break;
      default:
        std::get<2>(out).emplace_back(x.left(), x.right());
    }
  }
  return out;
}

// The left side of every element that has one, and the right side of every
// element that has one (a These goes to both), in input order.
template <class A, class B>
[[nodiscard]] std::pair<std::vector<A>, std::vector<B>> partitionHereThere(const std::vector<These<A, B>>& xs) {
  std::pair<std::vector<A>, std::vector<B>> out;
  for (const auto& x : xs) {
    if (x.hasLeft()) out.first.push_back(x.left());
    if (x.hasRight()) out.second.push_back(x.right());
  }
  return out;
}

namespace detail {
// The elements of xs that sel keeps, as an on-demand list: each cell walks
// the input only up to the next kept element.
template <class T, class A, class B, class Sel>
Kern::LazyList<T> filterThese(Kern::LazyList<These<A, B>> xs, Sel sel) {
  return Kern::LazyList<T>::defer([xs = std::move(xs), sel]() mutable {
    for (auto p = xs; !p.null(); p = p.tail()) {
      if (auto v = sel(p.head())) return Kern::LazyList<T>::cons(std::move(*v), filterThese<T>(p.tail(), sel));
    }
    return Kern::LazyList<T>::nil();
  });
}
}  // namespace detail

// The same over on-demand lists, which may be endless: every output cell is
// found by walking the input only as far as it needs.
template <class A, class B>
[[nodiscard]] std::tuple<Kern::LazyList<A>, Kern::LazyList<B>, Kern::LazyList<std::pair<A, B>>> partitionThese(
    const Kern::LazyList<These<A, B>>& xs) {
  return {detail::filterThese<A>(xs, [](const These<A, B>& x) {
            return x.isThis() ? std::optional<A>(x.left()) : std::nullopt;
          }),
          detail::filterThese<B>(xs, [](const These<A, B>& x) {
            return x.isThat() ? std::optional<B>(x.right()) : std::nullopt;
          }),
          detail::filterThese<std::pair<A, B>>(xs, [](const These<A, B>& x) {
            return x.isThese() ? std::optional<std::pair<A, B>>(std::pair<A, B>(x.left(), x.right())) : std::nullopt;
          })};
}
template <class A, class B>
[[nodiscard]] std::pair<Kern::LazyList<A>, Kern::LazyList<B>> partitionHereThere(
    const Kern::LazyList<These<A, B>>& xs) {
  return {detail::filterThese<A>(xs, [](const These<A, B>& x) {
            return x.hasLeft() ? std::optional<A>(x.left()) : std::nullopt;
          }),
          detail::filterThese<B>(xs, [](const These<A, B>& x) {
            return x.hasRight() ? std::optional<B>(x.right()) : std::nullopt;
          })};
}

// A non-empty list of Left and Right values split into the non-empty lists
// of each kind that occur, in input order.
template <class A, class B>
[[nodiscard]] These<Kern::NonEmpty<A>, Kern::NonEmpty<B>> partitionEithersNE(
    const Kern::NonEmpty<Kern::Either<A, B>>& xs) {
  std::vector<A> ls;
  std::vector<B> rs;
  for (const auto& e : xs.tail) {
    if (e.isLeft())
      ls.push_back(e.fromLeft());
    else
      rs.push_back(e.fromRight());
  }
  using R = These<Kern::NonEmpty<A>, Kern::NonEmpty<B>>;
  const auto ne = [](auto&& v) {
    using T = typename std::remove_cvref_t<decltype(v)>::value_type;
    Kern::NonEmpty<T> n{v.front(), {}};
    n.tail.assign(v.begin() + 1, v.end());
    return n;
  };
  if (xs.head.isLeft()) {
    Kern::NonEmpty<A> l{xs.head.fromLeft(), std::move(ls)};
    if (rs.empty()) return R(This(std::move(l)));
    return R(std::move(l), ne(rs));
  }
  Kern::NonEmpty<B> r{xs.head.fromRight(), std::move(rs)};
  if (ls.empty()) return R(That(std::move(r)));
  return R(ne(ls), std::move(r));
}

template <class A, class B, class C>
[[nodiscard]] std::pair<These<A, C>, These<B, C>> distrThesePair(const These<std::pair<A, B>, C>& x) {
  switch (x.kind()) {
    case Kind::This:
      return {These<A, C>(This(x.left().first)), These<B, C>(This(x.left().second))};
    case Kind::That:
      return {These<A, C>(That(x.right())), These<B, C>(That(x.right()))};
    default:
      return {These<A, C>(x.left().first, x.right()), These<B, C>(x.left().second, x.right())};
  }
}

template <class A, class B, class C>
[[nodiscard]] These<std::pair<A, B>, C> undistrThesePair(const std::pair<These<A, C>, These<B, C>>& p) {
  using R = These<std::pair<A, B>, C>;
  const auto& [x, y] = p;
  if (x.isThat()) return R(That(x.right()));
  const A& a = x.left();
  switch (y.kind()) {
    case Kind::This:
      return x.isThis() ? R(This(std::pair<A, B>(a, y.left()))) : R(std::pair<A, B>(a, y.left()), x.right());
    case Kind::That:
      return R(That(x.isThis() ? y.right() : x.right()));
    default:
      return R(std::pair<A, B>(a, y.left()), x.isThis() ? y.right() : x.right());
  }
}

template <class A, class B, class C>
[[nodiscard]] These<std::pair<A, C>, std::pair<B, C>> distrPairThese(const std::pair<These<A, B>, C>& p) {
  using R = These<std::pair<A, C>, std::pair<B, C>>;
  const auto& [x, c] = p;
  switch (x.kind()) {
    case Kind::This:
      return R(This(std::pair<A, C>(x.left(), c)));
    case Kind::That:
      return R(That(std::pair<B, C>(x.right(), c)));
    default:
      return R(std::pair<A, C>(x.left(), c), std::pair<B, C>(x.right(), c));
  }
}

// The c of a These comes from its left pair; the right pair's is dropped.
template <class A, class B, class C>
[[nodiscard]] std::pair<These<A, B>, C> undistrPairThese(const These<std::pair<A, C>, std::pair<B, C>>& x) {
  switch (x.kind()) {
    case Kind::This:
      return {These<A, B>(This(x.left().first)), x.left().second};
    case Kind::That:
      return {These<A, B>(That(x.right().first)), x.right().second};
    default:
      return {These<A, B>(x.left().first, x.right().first), x.left().second};
  }
}

// ---- swap and association ------------------------------------------------

template <class A, class B>
[[nodiscard]] These<B, A> swapThese(const These<A, B>& x) {
  switch (x.kind()) {
    case Kind::This:
      return These<B, A>(That(x.left()));
    case Kind::That:
      return These<B, A>(This(x.right()));
    default:
      return These<B, A>(x.right(), x.left());
  }
}

template <class A, class B, class C>
[[nodiscard]] These<A, These<B, C>> assocThese(const These<These<A, B>, C>& x) {
  using R = These<A, These<B, C>>;
  using In = These<B, C>;
  if (x.isThat()) return R(That(In(That(x.right()))));
  const These<A, B>& ab = x.left();
  if (x.isThis()) {
    switch (ab.kind()) {
      case Kind::This:
        return R(This(ab.left()));
      case Kind::That:
        return R(That(In(This(ab.right()))));
      default:
        return R(ab.left(), In(This(ab.right())));
    }
  }
  switch (ab.kind()) {
    case Kind::This:
      return R(ab.left(), In(That(x.right())));
    case Kind::That:
      return R(That(In(ab.right(), x.right())));
    default:
      return R(ab.left(), In(ab.right(), x.right()));
  }
}

template <class A, class B, class C>
[[nodiscard]] These<These<A, B>, C> unassocThese(const These<A, These<B, C>>& x) {
  using R = These<These<A, B>, C>;
  using In = These<A, B>;
  if (x.isThis()) return R(This(In(This(x.left()))));
  const These<B, C>& bc = x.right();
  if (x.isThat()) {
    switch (bc.kind()) {
      case Kind::This:
        return R(This(In(That(bc.left()))));
      case Kind::That:
        return R(That(bc.right()));
      default:
        return R(In(That(bc.left())), bc.right());
    }
  }
  switch (bc.kind()) {
    case Kind::This:
      return R(This(In(x.left(), bc.left())));
    case Kind::That:
      return R(In(This(x.left())), bc.right());
    default:
      return R(In(x.left(), bc.left()), bc.right());
  }
}

// ---- comparison ----------------------------------------------------------

// Different constructors decide without looking at a side (This < That <
// These); two These compare their right sides only when the left ones are equal.
template <class A, class B>
requires std::equality_comparable<A> && std::equality_comparable<B>
[[nodiscard]] bool operator==(const These<A, B>& x, const These<A, B>& y) {
  if (x.kind() != y.kind()) return false;
  switch (x.kind()) {
    case Kind::This:
      return x.left() == y.left();
    case Kind::That:
      return x.right() == y.right();
    default:
      return x.left() == y.left() && x.right() == y.right();
  }
}

template <class A, class B>
[[nodiscard]] Kern::Ordering compare(const These<A, B>& x, const These<A, B>& y) {
  if (x.kind() != y.kind()) return x.kind() < y.kind() ? Kern::Ordering::LT : Kern::Ordering::GT;
  switch (x.kind()) {
    case Kind::This:
      return detail::compareSide(x.left(), y.left());
    case Kind::That:
      return detail::compareSide(x.right(), y.right());
    default: {
      const Kern::Ordering o = detail::compareSide(x.left(), y.left());
      return o != Kern::Ordering::EQ ? o : detail::compareSide(x.right(), y.right());
    }
  }
}
template <class A, class B>
requires std::totally_ordered<Kern::Forced<A>> && std::totally_ordered<Kern::Forced<B>>
[[nodiscard]] std::strong_ordering operator<=>(const These<A, B>& x, const These<A, B>& y) {
  return Kern::toStd(compare(x, y));
}

// max gives its second argument and min its first for equal values.
template <class A, class B>
[[nodiscard]] const These<A, B>& max(const These<A, B>& x, const These<A, B>& y) {
  return compare(y, x) == Kern::Ordering::LT ? x : y;
}
template <class A, class B>
[[nodiscard]] const These<A, B>& min(const These<A, B>& x, const These<A, B>& y) {
  return compare(y, x) == Kern::Ordering::LT ? y : x;
}

// The lifted comparisons: eqA/cmpA on left sides, eqB/cmpB on right sides.
template <class EA, class EB, class A, class B, class C, class D>
[[nodiscard]] bool liftEq2(EA&& eqA, EB&& eqB, const These<A, B>& x, const These<C, D>& y) {
  if (x.kind() != y.kind()) return false;
  switch (x.kind()) {
    case Kind::This:
      return eqA(x.left(), y.left());
    case Kind::That:
      return eqB(x.right(), y.right());
    default:
      return eqA(x.left(), y.left()) && eqB(x.right(), y.right());
  }
}
template <class CA, class CB, class A, class B, class C, class D>
[[nodiscard]] Kern::Ordering liftCompare2(CA&& cmpA, CB&& cmpB, const These<A, B>& x, const These<C, D>& y) {
  if (x.kind() != y.kind()) return x.kind() < y.kind() ? Kern::Ordering::LT : Kern::Ordering::GT;
  switch (x.kind()) {
    case Kind::This:
      return cmpA(x.left(), y.left());
    case Kind::That:
      return cmpB(x.right(), y.right());
    default: {
      const Kern::Ordering o = cmpA(x.left(), y.left());
      return o != Kern::Ordering::EQ ? o : cmpB(x.right(), y.right());
    }
  }
}

// ---- text form -----------------------------------------------------------

// "This a", "That b", "These a b", the sides at precedence 11 by sp1 and
// sp2, in parentheses when d > 10.
template <class SP1, class SP2, class A, class B>
void liftShowsPrec2(SP1&& sp1, SP2&& sp2, int d, const These<A, B>& x, Kern::String& out) {
  switch (x.kind()) {
    case Kind::This:
      return Kern::showsUnaryWith(sp1, "This", d, x.left(), out);
    case Kind::That:
      return Kern::showsUnaryWith(sp2, "That", d, x.right(), out);
    default:
      return Kern::showsBinaryWith(sp1, sp2, "These", d, x.left(), x.right(), out);
  }
}

namespace detail {
// A side's own shower, forcing a Lazy side first.
struct ShowSide {
  template <class S>
  void operator()(int d, const S& s, Kern::String& out) const {
    Kern::Show<Kern::Forced<S>>::showsPrec(d, Kern::whnf(s), out);
  }
};
}  // namespace detail

// ---- deep evaluation -----------------------------------------------------

// The sides present, the left one first.
template <class A, class B>
void rnf(const These<A, B>& x) {
  if (x.hasLeft()) Kern::rnf(x.left());
  if (x.hasRight()) Kern::rnf(x.right());
}
template <class RA, class RB, class A, class B>
void liftRnf2(RA&& ra, RB&& rb, const These<A, B>& x) {
  if (x.hasLeft()) ra(x.left());
  if (x.hasRight()) rb(x.right());
}

// ---- hashing -------------------------------------------------------------

// The constructor number (0, 1, 2) mixed into the salt first, then the
// sides present by their own hashers, the left one first.
template <class H1, class H2, class A, class B>
[[nodiscard]] std::int64_t liftHashWithSalt2(H1&& h1, H2&& h2, std::int64_t salt, const These<A, B>& x) {
  const std::int64_t s = Kern::hashInt(salt, static_cast<std::int64_t>(x.kind()));
  switch (x.kind()) {
    case Kind::This:
      return h1(s, x.left());
    case Kind::That:
      return h2(s, x.right());
    default:
      return h2(h1(s, x.left()), x.right());
  }
}

template <class A, class B>
std::ostream& operator<<(std::ostream& os, const These<A, B>& x) {
  return Kern::showTo(os, x);
}
// Reads "This 1", "That 'c'", "These 1 'c'"; the reader is in Data/These/Read.hpp.
template <class A, class B>
std::istream& operator>>(std::istream& is, These<A, B>& x) {
  static_assert(Kern::detail::hasReader<These<A, B>>, "reading a Data::These::These needs #include <Data/These/Read.hpp>");
  return Kern::detail::readThrough(is, x);
}

}  // namespace Data::These

// ---- the interfaces over types -------------------------------------------

template <class A, class B>
requires Kern::Showable<Kern::Forced<A>> && Kern::Showable<Kern::Forced<B>>
struct Kern::Show<Data::These::These<A, B>> : Kern::ShowDefaults<Data::These::These<A, B>> {
  static void showsPrec(int d, const Data::These::These<A, B>& x, Kern::String& out) {
    Data::These::liftShowsPrec2(Data::These::detail::ShowSide{}, Data::These::detail::ShowSide{}, d, x, out);
  }
};

template <class A, class B>
struct Kern::Hashable<Data::These::These<A, B>, std::enable_if_t<Kern::HashableT<A> && Kern::HashableT<B>>>
    : Kern::HashableBase<Data::These::These<A, B>, Kern::Hashable<Data::These::These<A, B>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Data::These::These<A, B>& x) {
    return Data::These::liftHashWithSalt2(Kern::HashWithSaltOf<A>{}, Kern::HashWithSaltOf<B>{}, salt, x);
  }
};

template <class A, class B>
requires Kern::HashableT<A> && Kern::HashableT<B>
struct std::hash<Data::These::These<A, B>> : Kern::StdHash<Data::These::These<A, B>> {};

// The left side combined by its own <>, the left operand's first.
template <class A, class B>
requires Data::These::detail::SideSemigroup<A> && Data::These::detail::SideSemigroup<B>
struct Kern::Semigroup<Data::These::These<A, B>> {
  using T = Data::These::These<A, B>;
  static T sappend(const T& x, const T& y) {
    using Data::These::detail::combine;
    using Data::These::Kind;
    switch (x.kind()) {
      case Kind::This:
        switch (y.kind()) {
          case Kind::This:
            return T(Data::These::This(combine(x.left(), y.left())));
          case Kind::That:
            return T(x.left(), y.right());
          default:
            return T(combine(x.left(), y.left()), y.right());
        }
      case Kind::That:
        switch (y.kind()) {
          case Kind::This:
            return T(y.left(), x.right());
          case Kind::That:
            return T(Data::These::That(combine(x.right(), y.right())));
          default:
            return T(y.left(), combine(x.right(), y.right()));
        }
      default:
        switch (y.kind()) {
          case Kind::This:
            return T(combine(x.left(), y.left()), x.right());
          case Kind::That:
            return T(x.left(), combine(x.right(), y.right()));
          default:
            return T(combine(x.left(), y.left()), combine(x.right(), y.right()));
        }
    }
  }
};

namespace Kern {

// The lifted interfaces of Kern/Lifted.hpp, declared here so that this
// header does not bring the readers.
template <class F>
struct Eq1;
template <class F>
struct Ord1;
template <class F>
struct Show1;
template <class F>
struct NFData1;

template <class A, class B>
struct TyCon<Data::These::These<A, B>> {
  using type = Data::These::TheseF<A>;
  using arg = B;
};
template <class A, class B>
struct TyCon2<Data::These::These<A, B>> {
  using type = Data::These::These2F;
  using first = A;
  using second = B;
};

// ---- over the right side -------------------------------------------------

template <class A>
struct Functor<Data::These::TheseF<A>> {
  template <class Fn, class B>
  static auto fmap(Fn&& f, const Data::These::These<A, B>& x) {
    using R = Data::These::These<A, Data::These::detail::Mapped<B, Fn&, const B&>>;
    if (x.isThis()) return R(Data::These::This(x.left()));
    if (x.isThat()) return R(Data::These::That(Data::These::detail::mapSide(f, x.right())));
    return R(x.left(), Data::These::detail::mapSide(f, x.right()));
  }
  template <class V, class B>
  static auto mapConst(const V& v, const Data::These::These<A, B>& x) {
    using R = Data::These::These<A, V>;
    if (x.isThis()) return R(Data::These::This(x.left()));
    if (x.isThat()) return R(Data::These::That(v));
    return R(x.left(), v);
  }
};

// pure is That; the earlier computation's left side is the left operand of <>.
template <class A>
requires Data::These::detail::SideSemigroup<A>
struct Applicative<Data::These::TheseF<A>> : ApplicativeBase<Applicative<Data::These::TheseF<A>>> {
  template <class X>
  static Data::These::These<A, std::decay_t<X>> pure(X&& x) {
    return Data::These::That(std::forward<X>(x));
  }
  // mkb is not called when fa is This.
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    using Data::These::detail::combine;
    using X = TyConArg<FA>;
    using FB = detail::Made<MkB>;
    using Y = TyConArg<FB>;
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, const X&, const Y&>>;
    using R = Data::These::These<A, C>;
    if (fa.isThis()) return R(Data::These::This(fa.left()));
    const FB fb = std::invoke(mkb);
    if (fb.isThis()) return fa.isThat() ? R(Data::These::This(fb.left())) : R(Data::These::This(combine(fa.left(), fb.left())));
    C c = std::invoke(f, fa.right(), fb.right());
    if (fa.isThat()) return fb.isThat() ? R(Data::These::That(std::move(c))) : R(fb.left(), std::move(c));
    return fb.isThat() ? R(fa.left(), std::move(c)) : R(combine(fa.left(), fb.left()), std::move(c));
  }
};

template <class A>
requires Data::These::detail::SideSemigroup<A>
struct Monad<Data::These::TheseF<A>> {
  // k is not called for This.
  template <class MA, class Fn>
  static auto bind(MA&& m, Fn&& k) {
    using Data::These::detail::combine;
    using R = detail::ResultOf<Fn&, const TyConArg<MA>&>;
    if (m.isThis()) return R(Data::These::This(m.left()));
    if (m.isThat()) return R(std::invoke(k, m.right()));
    const R r = std::invoke(k, m.right());
    if (r.isThis()) return R(Data::These::This(combine(m.left(), r.left())));
    if (r.isThat()) return R(m.left(), r.right());
    return R(combine(m.left(), r.left()), r.right());
  }
};

// The right side is the one element; This is empty.
template <class A>
struct Foldable<Data::These::TheseF<A>> : FoldableBase<Foldable<Data::These::TheseF<A>>> {
  template <class Fn, class Z, class B>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const Data::These::These<A, B>& x) {
    if (x.isThis()) return std::forward<Z>(z);
    return std::invoke(f, x.right(), std::forward<Z>(z));
  }
  template <class Fn, class Z, class B>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const Data::These::These<A, B>& x) {
    if (x.isThis()) return std::forward<Z>(z);
    return std::invoke(f, std::forward<Z>(z), x.right());
  }
  template <class P, class B>
  static bool any(P&& p, const Data::These::These<A, B>& x) {
    return x.hasRight() && static_cast<bool>(std::invoke(p, x.right()));
  }
  template <class B>
  static std::size_t length(const Data::These::These<A, B>& x) noexcept {
    return x.hasRight() ? 1 : 0;
  }
};

template <class A>
struct Traversable<Data::These::TheseF<A>> : TraversableBase<Traversable<Data::These::TheseF<A>>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& x) {
    using C = TyConArg<detail::ResultOf<Fn&, const TyConArg<X>&>>;
    using R = Data::These::These<A, C>;
    if (x.isThis()) return Applicative<G>::pure(R(Data::These::This(x.left())));
    if (x.isThat())
      return Functor<G>::fmap([](auto&& c) { return R(Data::These::That(C(std::forward<decltype(c)>(c)))); },
                              std::invoke(f, x.right()));
    return Functor<G>::fmap([a = x.left()](auto&& c) { return R(a, C(std::forward<decltype(c)>(c))); },
                            std::invoke(f, x.right()));
  }
};

// ---- over both sides -----------------------------------------------------

template <>
struct Bifunctor<Data::These::These2F> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const Data::These::These<A, B>& x) {
    using Data::These::detail::mapSide;
    using R = Data::These::These<Data::These::detail::Mapped<A, Fn&, const A&>,
                                 Data::These::detail::Mapped<B, Gn&, const B&>>;
    if (x.isThis()) return R(Data::These::This(mapSide(f, x.left())));
    if (x.isThat()) return R(Data::These::That(mapSide(g, x.right())));
    return R(mapSide(f, x.left()), mapSide(g, x.right()));
  }
  template <class Fn, class A, class B>
  static auto first(Fn&& f, const Data::These::These<A, B>& x) {
    using Data::These::detail::mapSide;
    using R = Data::These::These<Data::These::detail::Mapped<A, Fn&, const A&>, B>;
    if (x.isThis()) return R(Data::These::This(mapSide(f, x.left())));
    if (x.isThat()) return R(Data::These::That(x.right()));
    return R(mapSide(f, x.left()), x.right());
  }
  template <class Gn, class A, class B>
  static auto second(Gn&& g, const Data::These::These<A, B>& x) {
    return Functor<Data::These::TheseF<A>>::fmap(std::forward<Gn>(g), x);
  }
};

template <>
struct Bifoldable<Data::These::These2F> : BifoldableBase<Bifoldable<Data::These::These2F>> {
  template <class Fn, class Gn, class Z, class A, class B>
  static std::decay_t<Z> bifoldr(Fn&& f, Gn&& g, Z&& z, const Data::These::These<A, B>& x) {
    if (x.isThis()) return std::invoke(f, x.left(), std::forward<Z>(z));
    if (x.isThat()) return std::invoke(g, x.right(), std::forward<Z>(z));
    std::decay_t<Z> r = std::invoke(g, x.right(), std::forward<Z>(z));
    return std::invoke(f, x.left(), std::move(r));
  }
  template <class Fn, class Gn, class Z, class A, class B>
  static std::decay_t<Z> bifoldl(Fn&& f, Gn&& g, Z&& z, const Data::These::These<A, B>& x) {
    if (x.isThis()) return std::invoke(f, std::forward<Z>(z), x.left());
    if (x.isThat()) return std::invoke(g, std::forward<Z>(z), x.right());
    std::decay_t<Z> l = std::invoke(f, std::forward<Z>(z), x.left());
    return std::invoke(g, std::move(l), x.right());
  }
  // f a, g b, or f a <> g b: no mempty joins in.
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap(Fn&& f, Gn&& g, const Data::These::These<A, B>& x) {
    using M = detail::ResultOf<Fn&, const A&>;
    if (x.isThis()) return M(std::invoke(f, x.left()));
    if (x.isThat()) return M(std::invoke(g, x.right()));
    M l = std::invoke(f, x.left());
    return Monoid<M>::mappend(std::move(l), M(std::invoke(g, x.right())));
  }
};

// f a, g b, or f a <> g b.
template <>
struct Bifoldable1<Data::These::These2F> : Bifoldable1Base<Bifoldable1<Data::These::These2F>> {
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap1(Fn&& f, Gn&& g, const Data::These::These<A, B>& x) {
    using S = detail::ResultOf<Fn&, const A&>;
    if (x.isThis()) return S(std::invoke(f, x.left()));
    if (x.isThat()) return S(std::invoke(g, x.right()));
    S l = std::invoke(f, x.left());
    return Semigroup<S>::sappend(l, S(std::invoke(g, x.right())));
  }
};

template <>
struct Swap<Data::These::These2F> {
  template <class A, class B>
  static auto swap(const Data::These::These<A, B>& x) {
    return Data::These::swapThese(x);
  }
};
template <>
struct Assoc<Data::These::These2F> {
  template <class A, class B, class C>
  static auto assoc(const Data::These::These<Data::These::These<A, B>, C>& x) {
    return Data::These::assocThese(x);
  }
  template <class A, class B, class C>
  static auto unassoc(const Data::These::These<A, Data::These::These<B, C>>& x) {
    return Data::These::unassocThese(x);
  }
};

// The effect of f before that of g.
template <>
struct Bitraversable<Data::These::These2F> {
  template <class G, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& f, Gn&& g, const Data::These::These<A, B>& x) {
    using C = TyConArg<detail::ResultOf<Fn&, const A&>>;
    using D = TyConArg<detail::ResultOf<Gn&, const B&>>;
    using R = Data::These::These<C, D>;
    using Out = decltype(Functor<G>::fmap(std::declval<R (*)(C)>(), std::invoke(f, x.left())));
    if (x.isThis())
      return Out(Functor<G>::fmap([](auto&& c) { return R(Data::These::This(C(std::forward<decltype(c)>(c)))); },
                                  std::invoke(f, x.left())));
    if (x.isThat())
      return Out(Functor<G>::fmap([](auto&& d) { return R(Data::These::That(D(std::forward<decltype(d)>(d)))); },
                                  std::invoke(g, x.right())));
    return Out(Applicative<G>::liftA2([](auto&& c, auto&& d) { return R(C(std::forward<decltype(c)>(c)), D(std::forward<decltype(d)>(d))); },
                                      std::invoke(f, x.left()), [&]() { return std::invoke(g, x.right()); }));
  }
};

// ---- lifted interfaces ---------------------------------------------------

template <class A>
struct Eq1<Data::These::TheseF<A>> {
  template <class EQ, class B, class D>
  static bool liftEq(EQ&& eq, const Data::These::These<A, B>& x, const Data::These::These<A, D>& y) {
    return Data::These::liftEq2([](const A& a, const A& b) { return a == b; }, eq, x, y);
  }
};
template <class A>
struct Ord1<Data::These::TheseF<A>> {
  template <class CMP, class B, class D>
  static Ordering liftCompare(CMP&& cmp, const Data::These::These<A, B>& x, const Data::These::These<A, D>& y) {
    return Data::These::liftCompare2([](const A& a, const A& b) { return Data::These::detail::compareSide(a, b); },
                                     cmp, x, y);
  }
};
template <class A>
struct Show1<Data::These::TheseF<A>> {
  template <class SP, class SL, class B>
  static void liftShowsPrec(SP&& sp, SL&&, int d, const Data::These::These<A, B>& x, String& out) {
    Data::These::liftShowsPrec2(Data::These::detail::ShowSide{}, sp, d, x, out);
  }
};
template <class A>
struct NFData1<Data::These::TheseF<A>> {
  template <class R, class B>
  static void liftRnf(R&& r, const Data::These::These<A, B>& x) {
    Data::These::liftRnf2([](const A& a) { Kern::rnf(a); }, r, x);
  }
};
template <class A>
struct Hashable1<Data::These::TheseF<A>> {
  template <class H, class B>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t salt, const Data::These::These<A, B>& x) {
    return Data::These::liftHashWithSalt2(HashWithSaltOf<A>{}, h, salt, x);
  }
};
template <>
struct Hashable2<Data::These::These2F> {
  template <class H1, class H2, class A, class B>
  static std::int64_t liftHashWithSalt2(H1&& h1, H2&& h2, std::int64_t salt, const Data::These::These<A, B>& x) {
    return Data::These::liftHashWithSalt2(h1, h2, salt, x);
  }
};

}  // namespace Kern
