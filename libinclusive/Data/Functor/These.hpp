// The inclusive-or of two functors at one element type: These1<F, G, A>
// holds an F<A> (This1), a G<A> (That1) or both (These1), in that
// constructor order. Fields are Kern::Lazy cells, stored as given, and
// evaluated only as the operations demand them.
//
//   using V = These1<Kern::VectorF, Kern::MaybeF, int>;
//   V x = This1(std::vector<int>{1, 2});
//   V y(std::vector<int>{1}, std::optional<int>(3));
//
// Interfaces over the element (tag These1F<F, G>), built from F's and G's:
// Functor, Foldable, Foldable1, Traversable, with the F side's elements and effects
// before the G side's; ==, <=>, compare, the text form ("These1 [1] (Just
// 3)"), rnf, and the lifted Eq1, Ord1, Show1, NFData1. The reader is in
// Data/Functor/These/Read.hpp, the generic representation and data
// description in Data/Functor/These/Data.hpp.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include <Data/These.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/DeepSeq.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Foldable1.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/ReadDecl.hpp>
#include <Kern/Show.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Functor::These {

enum class Kind : std::uint8_t { This1, That1, These1 };

template <class X>
struct This1Of {
  X value;
};
template <class Y>
struct That1Of {
  Y value;
};

// This1(x) and That1(y) convert to any These1 with a matching side; x and y
// are F and G values or Lazy cells of them.
template <class X>
[[nodiscard]] This1Of<std::decay_t<X>> This1(X&& x) {
  return {std::forward<X>(x)};
}
template <class Y>
[[nodiscard]] That1Of<std::decay_t<Y>> That1(Y&& y) {
  return {std::forward<Y>(y)};
}

template <class F, class G, class A>
class These1 {
 public:
  using FA = typename F::template apply<A>;
  using GA = typename G::template apply<A>;
  using Left = Kern::Lazy<FA>;
  using Right = Kern::Lazy<GA>;

  // The constructor These1: both sides.
  These1(Left x, Right y) : v_(std::in_place_index<2>, std::move(x), std::move(y)) {}
  template <class X>
  requires std::is_constructible_v<Left, X&&>
  These1(This1Of<X> x) : v_(std::in_place_index<0>, std::move(x.value)) {}
  template <class Y>
  requires std::is_constructible_v<Right, Y&&>
  These1(That1Of<Y> y) : v_(std::in_place_index<1>, std::move(y.value)) {}

  [[nodiscard]] Kind kind() const noexcept { return static_cast<Kind>(v_.index()); }
  [[nodiscard]] bool hasLeft() const noexcept { return v_.index() != 1; }
  [[nodiscard]] bool hasRight() const noexcept { return v_.index() != 0; }
  // The fields, unforced; the value must have the side asked for.
  [[nodiscard]] const Left& left() const { return v_.index() == 0 ? std::get<0>(v_) : std::get<2>(v_).first; }
  [[nodiscard]] const Right& right() const { return v_.index() == 1 ? std::get<1>(v_) : std::get<2>(v_).second; }

 private:
  std::variant<Left, Right, std::pair<Left, Right>> v_;
};

template <class F, class G>
struct These1F {
  template <class A>
  using apply = These1<F, G, A>;
};

// ---- comparison ----------------------------------------------------------

// Different constructors decide without forcing a field (This1 < That1 <
// These1); two These1 compare their G sides only when the F sides are equal.
template <class F, class G, class A>
[[nodiscard]] bool operator==(const These1<F, G, A>& v, const These1<F, G, A>& w) {
  if (v.kind() != w.kind()) return false;
  switch (v.kind()) {
    case Kind::This1:
      return v.left().value() == w.left().value();
    case Kind::That1:
      return v.right().value() == w.right().value();
    default:
      return v.left().value() == w.left().value() && v.right().value() == w.right().value();
  }
}

// The lifted comparisons: the components' lifted forms with the element operation.
template <class EQ, class F, class G, class A, class B>
[[nodiscard]] bool liftEq(EQ&& eq, const These1<F, G, A>& v, const These1<F, G, B>& w) {
  if (v.kind() != w.kind()) return false;
  const auto f = [&] { return Kern::Eq1<F>::liftEq(eq, v.left().value(), w.left().value()); };
  const auto g = [&] { return Kern::Eq1<G>::liftEq(eq, v.right().value(), w.right().value()); };
  switch (v.kind()) {
    case Kind::This1:
      return f();
    case Kind::That1:
      return g();
    default:
      return f() && g();
  }
}

namespace detail {
template <class OnF, class OnG, class V, class W>
Kern::Ordering compareWith(const OnF& f, const OnG& g, const V& v, const W& w) {
  if (v.kind() != w.kind()) return v.kind() < w.kind() ? Kern::Ordering::LT : Kern::Ordering::GT;
  switch (v.kind()) {
    case Kind::This1:
      return f();
    case Kind::That1:
      return g();
    default: {
      const Kern::Ordering o = f();
      return o != Kern::Ordering::EQ ? o : g();
    }
  }
}
}  // namespace detail

template <class F, class G, class A>
[[nodiscard]] Kern::Ordering compare(const These1<F, G, A>& v, const These1<F, G, A>& w) {
  using ::Data::These::detail::compareSide;
  return detail::compareWith([&] { return compareSide(v.left(), w.left()); },
                             [&] { return compareSide(v.right(), w.right()); }, v, w);
}
template <class CMP, class F, class G, class A, class B>
[[nodiscard]] Kern::Ordering liftCompare(CMP&& cmp, const These1<F, G, A>& v, const These1<F, G, B>& w) {
  return detail::compareWith([&] { return Kern::Ord1<F>::liftCompare(cmp, v.left().value(), w.left().value()); },
                             [&] { return Kern::Ord1<G>::liftCompare(cmp, v.right().value(), w.right().value()); },
                             v, w);
}
template <class F, class G, class A>
requires std::totally_ordered<typename These1<F, G, A>::FA> && std::totally_ordered<typename These1<F, G, A>::GA>
[[nodiscard]] std::strong_ordering operator<=>(const These1<F, G, A>& v, const These1<F, G, A>& w) {
  return Kern::toStd(compare(v, w));
}
// v when it compares GT, else w: the second on a tie; min the first.
template <class F, class G, class A>
[[nodiscard]] const These1<F, G, A>& max(const These1<F, G, A>& v, const These1<F, G, A>& w) {
  return compare(v, w) == Kern::Ordering::GT ? v : w;
}
template <class F, class G, class A>
[[nodiscard]] const These1<F, G, A>& min(const These1<F, G, A>& v, const These1<F, G, A>& w) {
  return compare(v, w) == Kern::Ordering::GT ? w : v;
}

// ---- text form -----------------------------------------------------------

// "This1 x", "That1 y", "These1 x y", each field shown at precedence 11 by
// sf or sg, in parentheses when d > 10.
template <class SF, class SG, class F, class G, class A>
void showsWith(SF&& sf, SG&& sg, int d, const These1<F, G, A>& v, Kern::String& out) {
  switch (v.kind()) {
    case Kind::This1:
      return Kern::showsUnaryWith(sf, "This1", d, v.left().value(), out);
    case Kind::That1:
      return Kern::showsUnaryWith(sg, "That1", d, v.right().value(), out);
    default:
      return Kern::showsBinaryWith(sf, sg, "These1", d, v.left().value(), v.right().value(), out);
  }
}

// ---- deep evaluation -----------------------------------------------------

template <class F, class G, class A>
void rnf(const These1<F, G, A>& v) {
  if (v.hasLeft()) Kern::rnf(v.left());
  if (v.hasRight()) Kern::rnf(v.right());
}
template <class R, class F, class G, class A>
void liftRnf(R&& r, const These1<F, G, A>& v) {
  if (v.hasLeft()) Kern::NFData1<F>::liftRnf(r, v.left().value());
  if (v.hasRight()) Kern::NFData1<G>::liftRnf(r, v.right().value());
}

template <class F, class G, class A>
std::ostream& operator<<(std::ostream& os, const These1<F, G, A>& v) {
  return Kern::showTo(os, v);
}
// Reads "This1 x", "That1 y", "These1 x y"; the reader is in Data/Functor/These/Read.hpp.
template <class F, class G, class A>
std::istream& operator>>(std::istream& is, These1<F, G, A>& v) {
  static_assert(Kern::detail::hasReader<These1<F, G, A>>,
                "reading a Data::Functor::These::These1 needs #include <Data/Functor/These/Read.hpp>");
  return Kern::detail::readThrough(is, v);
}

}  // namespace Data::Functor::These

template <class F, class G, class A>
requires Kern::Showable<typename F::template apply<A>> && Kern::Showable<typename G::template apply<A>>
struct Kern::Show<Data::Functor::These::These1<F, G, A>> : Kern::ShowDefaults<Data::Functor::These::These1<F, G, A>> {
  static void showsPrec(int d, const Data::Functor::These::These1<F, G, A>& v, Kern::String& out) {
    using V = Data::Functor::These::These1<F, G, A>;
    Data::Functor::These::showsWith(Kern::showsPrecOf<typename V::FA>, Kern::showsPrecOf<typename V::GA>, d, v, out);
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

template <class F, class G, class A>
struct TyCon<Data::Functor::These::These1<F, G, A>> {
  using type = Data::Functor::These::These1F<F, G>;
  using arg = A;
};

template <class F, class G>
struct Functor<Data::Functor::These::These1F<F, G>> {
  // The mapped fields are deferred: the F and G maps run when they are demanded.
  template <class H, class A>
  static auto fmap(H h, const Data::Functor::These::These1<F, G, A>& v) {
    using B = detail::ResultOf<H&, const A&>;
    using R = Data::Functor::These::These1<F, G, B>;
    using Kind = Data::Functor::These::Kind;
    const auto onF = [&] { return v.left().map([h](const auto& x) { return Functor<F>::fmap(h, x); }); };
    const auto onG = [&] { return v.right().map([h](const auto& y) { return Functor<G>::fmap(h, y); }); };
    switch (v.kind()) {
      case Kind::This1:
        return R(Data::Functor::These::This1(onF()));
      case Kind::That1:
        return R(Data::Functor::These::That1(onG()));
      default:
        return R(onF(), onG());
    }
  }
  template <class B, class A>
  static auto mapConst(const B& b, const Data::Functor::These::These1<F, G, A>& v) {
    return fmap([b](const A&) { return b; }, v);
  }
};

// Every other slot goes through foldr, foldl and any of the components, so
// the F side's elements come first and a These1 whose F side answers does
// not look at the G side.
template <class F, class G>
struct Foldable<Data::Functor::These::These1F<F, G>> : FoldableBase<Foldable<Data::Functor::These::These1F<F, G>>> {
  using Kind = Data::Functor::These::Kind;
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldr(Fn&& k, Z&& z, const Data::Functor::These::These1<F, G, A>& v) {
    switch (v.kind()) {
      case Kind::This1:
        return Foldable<F>::foldr(k, std::forward<Z>(z), v.left().value());
      case Kind::That1:
        return Foldable<G>::foldr(k, std::forward<Z>(z), v.right().value());
      default: {
        std::decay_t<Z> z2 = Foldable<G>::foldr(k, std::forward<Z>(z), v.right().value());
        return Foldable<F>::foldr(k, std::move(z2), v.left().value());
      }
    }
  }
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldl(Fn&& k, Z&& z, const Data::Functor::These::These1<F, G, A>& v) {
    switch (v.kind()) {
      case Kind::This1:
        return Foldable<F>::foldl(k, std::forward<Z>(z), v.left().value());
      case Kind::That1:
        return Foldable<G>::foldl(k, std::forward<Z>(z), v.right().value());
      default: {
        std::decay_t<Z> z2 = Foldable<F>::foldl(k, std::forward<Z>(z), v.left().value());
        return Foldable<G>::foldl(k, std::move(z2), v.right().value());
      }
    }
  }
  template <class P, class A>
  static bool any(P&& p, const Data::Functor::These::These1<F, G, A>& v) {
    if (v.hasLeft() && Foldable<F>::any(p, v.left().value())) return true;
    return v.hasRight() && Foldable<G>::any(p, v.right().value());
  }
  // Of equal elements the earliest is the maximum.
  template <class A>
  static A maximum(const Data::Functor::These::These1<F, G, A>& v) {
    auto r = foldl([](std::optional<A> m, const A& e) { return (m && *m >= e) ? m : std::optional<A>(e); },
                   std::optional<A>(), v);
    if (!r) throw ErrorCall("maximum: empty structure");
    return std::move(*r);
  }
};

// The F side's elements before the G side's; head looks only at the F
// side of a These1, last only at its G side.
template <class F, class G>
struct Foldable1<Data::Functor::These::These1F<F, G>> : Foldable1Base<Foldable1<Data::Functor::These::These1F<F, G>>> {
  using Kind = Data::Functor::These::Kind;
  template <class Fn, class A>
  static auto foldMap1(Fn&& h, const Data::Functor::These::These1<F, G, A>& v) {
    using S = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    switch (v.kind()) {
      case Kind::This1:
        return S(Foldable1<F>::foldMap1(h, v.left().value()));
      case Kind::That1:
        return S(Foldable1<G>::foldMap1(h, v.right().value()));
      default: {
        S l = Foldable1<F>::foldMap1(h, v.left().value());
        return Semigroup<S>::sappend(l, S(Foldable1<G>::foldMap1(h, v.right().value())));
      }
    }
  }
  template <class A>
  static A head(const Data::Functor::These::These1<F, G, A>& v) {
    return v.hasLeft() ? A(Foldable1<F>::head(v.left().value())) : A(Foldable1<G>::head(v.right().value()));
  }
  template <class A>
  static A last(const Data::Functor::These::These1<F, G, A>& v) {
    return v.hasRight() ? A(Foldable1<G>::last(v.right().value())) : A(Foldable1<F>::last(v.left().value()));
  }
  // k maps the last element of the G side; the F side is folded onto it by m.
  template <class K, class M, class A>
  static auto foldrMap1(K&& k, M&& m, const Data::Functor::These::These1<F, G, A>& v) {
    using B = std::decay_t<std::invoke_result_t<K&, const A&>>;
    switch (v.kind()) {
      case Kind::This1:
        return B(Foldable1<F>::foldrMap1(k, m, v.left().value()));
      case Kind::That1:
        return B(Foldable1<G>::foldrMap1(k, m, v.right().value()));
      default: {
        B z2 = Foldable1<G>::foldrMap1(k, m, v.right().value());
        return Foldable<F>::foldr(m, std::move(z2), v.left().value());
      }
    }
  }
};

// The F side's effects before the G side's.
template <class F, class G>
struct Traversable<Data::Functor::These::These1F<F, G>> : TraversableBase<Traversable<Data::Functor::These::These1F<F, G>>> {
  template <class Ap, class Fn, class A>
  static auto traverse(Fn&& h, const Data::Functor::These::These1<F, G, A>& v) {
    using Kind = Data::Functor::These::Kind;
    using B = TyConArg<detail::ResultOf<Fn&, const A&>>;
    using R = Data::Functor::These::These1<F, G, B>;
    using FB = typename F::template apply<B>;
    using GB = typename G::template apply<B>;
    const auto tf = [&] { return Traversable<F>::template traverse<Ap>(h, v.left().value()); };
    const auto tg = [&] { return Traversable<G>::template traverse<Ap>(h, v.right().value()); };
    using Out = decltype(Functor<Ap>::fmap([](FB x) { return R(Data::Functor::These::This1(std::move(x))); }, tf()));
    switch (v.kind()) {
      case Kind::This1:
        return Out(Functor<Ap>::fmap([](FB x) { return R(Data::Functor::These::This1(std::move(x))); }, tf()));
      case Kind::That1:
        return Out(Functor<Ap>::fmap([](GB y) { return R(Data::Functor::These::That1(std::move(y))); }, tg()));
      default:
        return Out(Applicative<Ap>::liftA2([](FB x, GB y) { return R(std::move(x), std::move(y)); }, tf(), tg));
    }
  }
};

template <class F, class G>
struct Eq1<Data::Functor::These::These1F<F, G>> {
  template <class EQ, class A, class B>
  static bool liftEq(EQ&& eq, const Data::Functor::These::These1<F, G, A>& v,
                     const Data::Functor::These::These1<F, G, B>& w) {
    return Data::Functor::These::liftEq(eq, v, w);
  }
};
template <class F, class G>
struct Ord1<Data::Functor::These::These1F<F, G>> {
  template <class CMP, class A, class B>
  static Ordering liftCompare(CMP&& cmp, const Data::Functor::These::These1<F, G, A>& v,
                              const Data::Functor::These::These1<F, G, B>& w) {
    return Data::Functor::These::liftCompare(cmp, v, w);
  }
};
template <class F, class G>
struct Show1<Data::Functor::These::These1F<F, G>> {
  template <class SP, class SL, class A>
  static void liftShowsPrec(SP&& sp, SL&& sl, int d, const Data::Functor::These::These1<F, G, A>& v, String& out) {
    Data::Functor::These::showsWith(
        [&](int p, const auto& x, String& o) { Show1<F>::liftShowsPrec(sp, sl, p, x, o); },
        [&](int p, const auto& y, String& o) { Show1<G>::liftShowsPrec(sp, sl, p, y, o); }, d, v, out);
  }
};
template <class F, class G>
struct NFData1<Data::Functor::These::These1F<F, G>> {
  template <class R, class A>
  static void liftRnf(R&& r, const Data::Functor::These::These1<F, G, A>& v) {
    Data::Functor::These::liftRnf(r, v);
  }
};

}  // namespace Kern
