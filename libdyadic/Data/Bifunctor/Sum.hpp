// Sum<P, Q, A, B>: either a P A B (L2) or a Q A B (R2), the field a
// Kern::Lazy. Every operation dispatches on the constructor to the
// component's own and keeps the constructor; comparisons put every L2
// before every R2 without forcing either field. Tags SumF<P, Q>,
// SumF1<P, Q, A>; Sum P itself (tag SumT<P>) is a BifunctorFunctor and a
// BifunctorMonad whose return is R2. Shown "L2 (1,2)", "R2 (Left 3)".
#pragma once

#include <compare>
#include <iosfwd>
#include <type_traits>
#include <utility>
#include <variant>

#include <Data/Bifunctor/Functor.hpp>
#include <Data/Bifunctor/Internal/Field.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Face.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/ReadDecl.hpp>
#include <Kern/Show.hpp>
#include <Kern/Swap.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Bifunctor::Sum {

template <class P, class Q, class A, class B>
struct Sum {
  using Left = Kern::Lazy<typename P::template apply<A, B>>;
  using Right = Kern::Lazy<typename Q::template apply<A, B>>;
  // Left and Right are the same type when P and Q are, so the alternative is chosen and read by
  // index, 0 for L2 and 1 for R2; building or reading it by type would not compile then.
  std::variant<Left, Right> alt;

  bool isL2() const noexcept { return alt.index() == 0; }
  // Gives the handle itself without forcing it; applying * to it forces the value. Throws
  // std::bad_variant_access on an R2, so test isL2 before calling it; r2 works the other way
  // round.
  const Left& l2() const { return std::get<0>(alt); }
  const Right& r2() const { return std::get<1>(alt); }
};

template <class P, class Q>
struct SumF {
  template <class A, class B>
  using apply = Sum<P, Q, A, B>;
};
// Fixes A and leaves B open, the shape that the Functor, Foldable and Traversable instances below
// are keyed on.
template <class P, class Q, class A>
struct SumF1 {
  template <class B>
  using apply = Sum<P, Q, A, B>;
};
// Sum P, as a constructor of bifunctors from bifunctors.
template <class P>
struct SumT {};

namespace detail {
using ::Data::Bifunctor::detail::FieldOf;
}  // namespace detail

// L2<Q>(x) and R2<P>(y): x or y a component value or a Kern::Lazy of one.
template <class Q, class X>
auto L2(X&& x) {
  using T = Kern::TyCon2<detail::FieldOf<X>>;
  using S = Sum<typename T::type, Q, typename T::first, typename T::second>;
  // TyCon2 splits the field's type into constructor and arguments, so only Q has to be named:
  // L2<Q> of a Sum<P1, Q1, A, B> has type Sum<SumF<P1, Q1>, Q, A, B>.
  return S{std::variant<typename S::Left, typename S::Right>(std::in_place_index<0>, std::forward<X>(x))};
}
template <class P, class Y>
auto R2(Y&& y) {
  using T = Kern::TyCon2<detail::FieldOf<Y>>;
  using S = Sum<P, typename T::type, typename T::first, typename T::second>;
  return S{std::variant<typename S::Left, typename S::Right>(std::in_place_index<1>, std::forward<Y>(y))};
}

// Different constructors decide without forcing a field; equal ones compare
// the fields, the left operand's first.
template <class P, class Q, class A, class B>
bool operator==(const Sum<P, Q, A, B>& x, const Sum<P, Q, A, B>& y) {
  if (x.alt.index() != y.alt.index()) return false;
  return x.isL2() ? *x.l2() == *y.l2() : *x.r2() == *y.r2();
}
template <class P, class Q, class A, class B>
std::weak_ordering operator<=>(const Sum<P, Q, A, B>& x, const Sum<P, Q, A, B>& y) {
  // Index order is constructor order: L2 against R2 compares 0 with 1 and gives less. Swapping the
  // variant's alternatives would turn the ordering round.
  if (x.alt.index() != y.alt.index()) return x.alt.index() <=> y.alt.index();
  return x.isL2() ? std::compare_weak_order_fallback(*x.l2(), *y.l2())
                  : std::compare_weak_order_fallback(*x.r2(), *y.r2());
}
template <class P, class Q, class A, class B>
std::ostream& operator<<(std::ostream& os, const Sum<P, Q, A, B>& x) {
  return Kern::showTo(os, x);
}
template <class P, class Q, class A, class B>
std::istream& operator>>(std::istream& is, Sum<P, Q, A, B>& x) {
  // Checked only when this operator is instantiated, so a Sum can be used without its reader, and
  // a missing include is reported by name.
  static_assert(Kern::detail::hasReader<Sum<P, Q, A, B>>, "reading a Sum needs #include <Data/Bifunctor/Read.hpp>");
  return Kern::detail::readThrough(is, x);
}

namespace detail {
// The same constructor again, over a component result (a value or a Lazy).
template <class P, class Q, class S, class OnL, class OnR>
auto keep(const S& x, OnL&& onL, OnR&& onR) {
  using LR = decltype(onL(x.l2()));
  using RR = decltype(onR(x.r2()));
  using T = Kern::TyCon2<FieldOf<LR>>;
  using Out = Sum<typename T::type, Kern::TyCon2Of<FieldOf<RR>>, typename T::first, typename T::second>;
  using Alt = std::variant<typename Out::Left, typename Out::Right>;
  // Both callbacks are typed though only one runs. Out takes its first component and both
  // arguments from onL's result type and its second component from onR's, so the two must agree on
  // the arguments. If onL turns a P of int and char into a P of bool and char, Out is a Sum over
  // bool and char.
  return x.isL2() ? Out{Alt(std::in_place_index<0>, onL(x.l2()))} : Out{Alt(std::in_place_index<1>, onR(x.r2()))};
}
}  // namespace detail

}  // namespace Data::Bifunctor::Sum

template <class P, class Q, class A, class B>
requires Kern::Showable<typename P::template apply<A, B>> && Kern::Showable<typename Q::template apply<A, B>>
struct Kern::Show<::Data::Bifunctor::Sum::Sum<P, Q, A, B>> : Kern::ShowDefaults<::Data::Bifunctor::Sum::Sum<P, Q, A, B>> {
  static void showsPrec(int d, const ::Data::Bifunctor::Sum::Sum<P, Q, A, B>& x, Kern::String& out) {
    if (x.isL2())
      showConstructor(d, "L2", out, *x.l2());
    else
      showConstructor(d, "R2", out, *x.r2());
  }
};

namespace Kern {

template <class P, class Q, class A, class B>
struct TyCon<::Data::Bifunctor::Sum::Sum<P, Q, A, B>> {
  using type = ::Data::Bifunctor::Sum::SumF1<P, Q, A>;
  using arg = B;
};
// L2, R2 and keep read a component's constructor and arguments through this trait, which is how a
// Sum can be nested inside another.
template <class P, class Q, class A, class B>
struct TyCon2<::Data::Bifunctor::Sum::Sum<P, Q, A, B>> {
  using type = ::Data::Bifunctor::Sum::SumF<P, Q>;
  using first = A;
  using second = B;
};

template <class P, class Q>
struct Bifunctor<::Data::Bifunctor::Sum::SumF<P, Q>> {
  template <class Fn, class Gn, class X>
  static auto bimap(Fn h, Gn k, const X& x) {
    // keep calls the outer lambdas at once, so they may capture by reference. The inner ones run
    // when the new field is demanded, possibly after bimap has returned, and so hold copies of h
    // and k. With h adding 1 and k multiplying by 10, L2 (1,2) becomes L2 (2,20).
    return ::Data::Bifunctor::Sum::detail::keep<P, Q>(
        x, [&](const auto& l) { return l.map([h, k](const auto& v) { return Bifunctor<P>::bimap(h, k, v); }); },
        [&](const auto& r) { return r.map([h, k](const auto& v) { return Bifunctor<Q>::bimap(h, k, v); }); });
  }
  template <class Fn, class X>
  static auto first(Fn h, const X& x) {
    return ::Data::Bifunctor::Sum::detail::keep<P, Q>(
        x, [&](const auto& l) { return l.map([h](const auto& v) { return Bifunctor<P>::first(h, v); }); },
        [&](const auto& r) { return r.map([h](const auto& v) { return Bifunctor<Q>::first(h, v); }); });
  }
  template <class Gn, class X>
  static auto second(Gn k, const X& x) {
    return ::Data::Bifunctor::Sum::detail::keep<P, Q>(
        x, [&](const auto& l) { return l.map([k](const auto& v) { return Bifunctor<P>::second(k, v); }); },
        [&](const auto& r) { return r.map([k](const auto& v) { return Bifunctor<Q>::second(k, v); }); });
  }
};

template <class P, class Q>
struct Bifoldable<::Data::Bifunctor::Sum::SumF<P, Q>> {
  template <class Fn, class Gn, class Z, class X>
  static std::decay_t<Z> bifoldr(Fn&& h, Gn&& k, Z&& z, const X& x) {
    // z can be forwarded in both arms because only one runs. The decayed return type hands back
    // the accumulator by value, never as a reference to the caller's z.
    return x.isL2() ? Bifoldable<P>::bifoldr(h, k, std::forward<Z>(z), *x.l2())
                    : Bifoldable<Q>::bifoldr(h, k, std::forward<Z>(z), *x.r2());
  }
  template <class Fn, class Gn, class Z, class X>
  static std::decay_t<Z> bifoldl(Fn&& h, Gn&& k, Z&& z, const X& x) {
    return x.isL2() ? Bifoldable<P>::bifoldl(h, k, std::forward<Z>(z), *x.l2())
                    : Bifoldable<Q>::bifoldl(h, k, std::forward<Z>(z), *x.r2());
  }
  template <class Fn, class Gn, class X>
  static auto bifoldMap(Fn&& h, Gn&& k, const X& x) {
    return x.isL2() ? Bifoldable<P>::bifoldMap(h, k, *x.l2()) : Bifoldable<Q>::bifoldMap(h, k, *x.r2());
  }
};

// The constructor mapped over the component's traversal.
template <class P, class Q>
struct Bitraversable<::Data::Bifunctor::Sum::SumF<P, Q>> {
  template <class Ap, class Fn, class Gn, class X>
  static auto bitraverse(Fn&& h, Gn&& k, const X& x) {
    using Out = Sum_<Ap, Fn, Gn, X>;
    // The field is forced here, unlike in bimap, because its effects are part of the result. fmap
    // then puts the constructor back inside Ap; Out::left and Out::right both return the full Sum,
    // which gives the two arms one type.
    return x.isL2() ? Functor<Ap>::fmap([](auto&& v) { return Out::left(std::forward<decltype(v)>(v)); },
                                        Bitraversable<P>::template bitraverse<Ap>(h, k, *x.l2()))
                    : Functor<Ap>::fmap([](auto&& v) { return Out::right(std::forward<decltype(v)>(v)); },
                                        Bitraversable<Q>::template bitraverse<Ap>(h, k, *x.r2()));
  }

 private:
  // Works out the result type from the functions: when h takes an A to an Ap of C and k takes a B
  // to an Ap of D, the outcome is an Ap of Sum<P, Q, C, D>.
  template <class Ap, class Fn, class Gn, class X>
  struct Sum_ {
    using T = TyCon2<X>;
    using C = TyConArg<detail::ResultOf<Fn&, const typename T::first&>>;
    using D = TyConArg<detail::ResultOf<Gn&, const typename T::second&>>;
    using S = ::Data::Bifunctor::Sum::Sum<P, Q, C, D>;
    using Alt = std::variant<typename S::Left, typename S::Right>;
    template <class V>
    static S left(V&& v) {
      return S{Alt(std::in_place_index<0>, std::forward<V>(v))};
    }
    template <class V>
    static S right(V&& v) {
      return S{Alt(std::in_place_index<1>, std::forward<V>(v))};
    }
  };
};

// In B: the components' own slots; <$ is the component's <$.
template <class P, class Q, class A>
struct Functor<::Data::Bifunctor::Sum::SumF1<P, Q, A>> {
  template <class Fn, class X>
  static auto fmap(Fn k, const X& x) {
    // One generic lambda serves both components, since Kern::fmap is called on the component value
    // itself. k is copied into the inner lambda because that runs only on demand.
    const auto on = [&](const auto& c) { return c.map([k](const auto& v) { return Kern::fmap(k, v); }); };
    return ::Data::Bifunctor::Sum::detail::keep<P, Q>(x, on, on);
  }
  template <class V, class X>
  static auto mapConst(const V& c, const X& x) {
    const auto on = [&](const auto& f) { return f.map([c](const auto& v) { return Kern::mapConst(c, v); }); };
    return ::Data::Bifunctor::Sum::detail::keep<P, Q>(x, on, on);
  }
};
template <class P, class Q, class A>
struct Foldable<::Data::Bifunctor::Sum::SumF1<P, Q, A>> : FoldableBase<Foldable<::Data::Bifunctor::Sum::SumF1<P, Q, A>>> {
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldr(Fn&& h, Z&& z, const X& x) {
    return x.isL2() ? Kern::foldr(h, std::forward<Z>(z), *x.l2()) : Kern::foldr(h, std::forward<Z>(z), *x.r2());
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldl(Fn&& h, Z&& z, const X& x) {
    return x.isL2() ? Kern::foldl(h, std::forward<Z>(z), *x.l2()) : Kern::foldl(h, std::forward<Z>(z), *x.r2());
  }
  template <class X>
  static bool null(const X& x) {
    // The constructor alone settles nothing: an L2 is empty when its component holds no B, so the
    // field is forced and asked.
    return x.isL2() ? Kern::null(*x.l2()) : Kern::null(*x.r2());
  }
  template <class X>
  static std::size_t length(const X& x) {
    return x.isL2() ? Kern::length(*x.l2()) : Kern::length(*x.r2());
  }
};
template <class P, class Q, class A>
struct Traversable<::Data::Bifunctor::Sum::SumF1<P, Q, A>>
    : TraversableBase<Traversable<::Data::Bifunctor::Sum::SumF1<P, Q, A>>> {
  template <class Ap, class Fn, class X>
  static auto traverse(Fn&& h, const X& x) {
    using C = TyConArg<detail::ResultOf<Fn&, const TyConArg<X>&>>;
    using S = ::Data::Bifunctor::Sum::Sum<P, Q, A, C>;
    using Alt = std::variant<typename S::Left, typename S::Right>;
    // Forces the field as bitraverse does, but only B's type changes: h gives an Ap of C, and A
    // stays.
    return x.isL2() ? Functor<Ap>::fmap([](auto&& v) { return S{Alt(std::in_place_index<0>, std::forward<decltype(v)>(v))}; },
                                        Kern::traverse<Ap>(h, *x.l2()))
                    : Functor<Ap>::fmap([](auto&& v) { return S{Alt(std::in_place_index<1>, std::forward<decltype(v)>(v))}; },
                                        Kern::traverse<Ap>(h, *x.r2()));
  }
};

}  // namespace Kern

// An L2 passes through as the same handle, t never called; an R2's field is
// transformed (bifmap: when demanded).
template <class P>
struct Data::Bifunctor::Functor::BifunctorFunctor<::Data::Bifunctor::Sum::SumT<P>> {
  template <class Fn>
  static auto bifmap(Fn t) {
    return [t = std::move(t)](const auto& w) {
      using R = Kern::Forced<std::remove_cvref_t<decltype(t(*w.r2()))>>;
      // R comes from an unevaluated operand, so finding it neither calls t nor forces the field.
      // Both returns must deduce one type: the L2 keeps w's A and B while the R2 takes them from
      // t's result, so t must leave both arguments unchanged.
      if (w.isL2()) return ::Data::Bifunctor::Sum::L2<Kern::TyCon2Of<R>>(w.l2());
      return ::Data::Bifunctor::Sum::R2<P>(w.r2().map(t));
    };
  }
};
template <class P>
struct Data::Bifunctor::Functor::BifunctorMonad<::Data::Bifunctor::Sum::SumT<P>> {
  static constexpr MonadGives gives = MonadGives::both;
  template <class Y>
  static auto bireturn(Y&& y) {
    return ::Data::Bifunctor::Sum::R2<P>(std::forward<Y>(y));
  }
  template <class Fn>
  static auto bibind(Fn t) {
    return [t = std::move(t)](const auto& w) {
      using Out = std::remove_cvref_t<decltype(t(*w.r2()))>;
      // The second component may differ in t's result type, so the old handle goes into a newly
      // built Out instead of w being returned.
      if (w.isL2()) return Out{decltype(Out::alt)(std::in_place_index<0>, w.l2())};
      // Forced now, not on demand, because t decides the constructor of the result: R2 y becomes
      // t(y), which may be an L2 or an R2.
      return t(*w.r2());
    };
  }
  template <class W>
  static auto bijoin(const W& w) {
    using Out = std::remove_cvref_t<decltype(*w.r2())>;
    // Out is the inner Sum, so one layer goes: L2 x stays L2 x, R2 (L2 x) gives L2 x and R2 (R2 y)
    // gives R2 y.
    if (w.isL2()) return Out{decltype(Out::alt)(std::in_place_index<0>, w.l2())};
    return *w.r2();
  }
};

// swap inside the constructor, the field swapped when demanded.
template <class P, class Q>
struct Kern::Swap<::Data::Bifunctor::Sum::SumF<P, Q>> {
  template <class X>
  static auto swap(const X& x) {
    // keep reads the arguments from the swapped component's type, so a Sum over A and B becomes
    // one over B and A; with a pair inside, L2 (1,'c') gives L2 ('c',1).
    return ::Data::Bifunctor::Sum::detail::keep<P, Q>(
        x, [](const auto& l) { return l.map([](const auto& v) { return Swap<P>::swap(v); }); },
        [](const auto& r) { return r.map([](const auto& v) { return Swap<Q>::swap(v); }); });
  }
};
