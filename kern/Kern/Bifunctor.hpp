// The interfaces over two-argument type constructors (tags with a member
// `template <class A, class B> using apply`, see TyCon.hpp):
//   Bifunctor<P>      bimap(f, g, x), first(f, x), second(g, x)
//   Bifoldable<P>     bifoldr(f, g, z, x), bifoldl(f, g, z, x), bifoldMap(f, g, x)
//   Bitraversable<P>  bitraverse<G>(f, g, x)
// f acts on the first argument's values, g on the second's; a pair's first
// component is visited before its second. Front ends deduce P through TyCon2.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Applicative.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

// Maps, folds and traverses values of two-argument types such as Either and pair. A call enters
// through a free function, which finds the tag of its argument's type through TyCon2Of and passes
// everything on to the instance for that tag. The base classes fill in what follows from one
// operation: first and second from bimap, bifoldMap from bifoldl. An Either instance runs just the
// function for the side present; a pair instance runs both, and the order of the two calls is part
// of its contract.
template <class P>
struct Bifunctor;
template <class P>
struct Bifoldable;
template <class P>
struct Bitraversable;

namespace detail {
// The identity that first and second hand to bimap for the side they leave alone. It returns by
// value, so the result never refers into the argument: an lvalue is copied, an rvalue moved.
struct Same2 {
  template <class T>
  std::remove_cvref_t<T> operator()(T&& x) const {
    return std::forward<T>(x);
  }
};
// Picks the applicative's tag for bitraverse: G itself when the caller names one, otherwise (G is
// void) the tag of R. TyConOf<R> is looked up only in the void case.
template <class G, class R>
struct PickTag2 {
  using type = G;
};
template <class R>
struct PickTag2<void, R> {
  using type = TyConOf<R>;
};
}  // namespace detail

// Self is the derived instance and must supply bimap. The bodies are templates, so Self::bimap is
// looked up when one is used, by which time Self is complete.
template <class Self>
struct BifunctorBase {
  template <class Fn, class X>
  static auto first(Fn&& f, X&& x) {
    return Self::bimap(std::forward<Fn>(f), detail::Same2{}, std::forward<X>(x));
  }
  template <class Gn, class X>
  static auto second(Gn&& g, X&& x) {
    return Self::bimap(detail::Same2{}, std::forward<Gn>(g), std::forward<X>(x));
  }
};

// Self must supply bifoldl, taking the two steps, the start value and x in that order.
template <class Self>
struct BifoldableBase {
  // M comes from f's result alone, so g must give something that M's mappend accepts. For a pair
  // (a, b) the value is mappend(mappend(mempty, f(a)), g(b)); for an Either it is mempty combined
  // with the one mapped value.
  template <class Fn, class Gn, class X>
  static auto bifoldMap(Fn&& f, Gn&& g, const X& x) {
    using M = detail::ResultOf<Fn&, const typename TyCon2<X>::first&>;
    // The steps hold f and g by reference, which is enough because bifoldl calls them before it
    // returns. The accumulator is taken by value and moved on, so no step copies it.
    return Self::bifoldl([&f](M acc, const auto& a) { return Monoid<M>::mappend(std::move(acc), std::invoke(f, a)); },
                         [&g](M acc, const auto& b) { return Monoid<M>::mappend(std::move(acc), std::invoke(g, b)); },
                         Monoid<M>::mempty(), x);
  }
};

// The requires clause removes these overloads for types that Applied2 rejects, which matters for
// names as common as first and second.
template <class Fn, class Gn, class X>
requires Applied2<X>
auto bimap(Fn&& f, Gn&& g, X&& x) {
  return Bifunctor<TyCon2Of<X>>::bimap(std::forward<Fn>(f), std::forward<Gn>(g), std::forward<X>(x));
}
template <class Fn, class X>
requires Applied2<X>
auto first(Fn&& f, X&& x) { return Bifunctor<TyCon2Of<X>>::first(std::forward<Fn>(f), std::forward<X>(x)); }
template <class Gn, class X>
requires Applied2<X>
auto second(Gn&& g, X&& x) { return Bifunctor<TyCon2Of<X>>::second(std::forward<Gn>(g), std::forward<X>(x)); }
// The folds take x by const reference, so the steps see const values; bimap and bitraverse forward
// x and can move out of an rvalue.
template <class Fn, class Gn, class Z, class X>
requires Applied2<X>
auto bifoldr(Fn&& f, Gn&& g, Z&& z, const X& x) {
  return Bifoldable<TyCon2Of<X>>::bifoldr(std::forward<Fn>(f), std::forward<Gn>(g), std::forward<Z>(z), x);
}
template <class Fn, class Gn, class Z, class X>
requires Applied2<X>
auto bifoldl(Fn&& f, Gn&& g, Z&& z, const X& x) {
  return Bifoldable<TyCon2Of<X>>::bifoldl(std::forward<Fn>(f), std::forward<Gn>(g), std::forward<Z>(z), x);
}
template <class Fn, class Gn, class X>
requires Applied2<X>
auto bifoldMap(Fn&& f, Gn&& g, const X& x) {
  return Bifoldable<TyCon2Of<X>>::bifoldMap(std::forward<Fn>(f), std::forward<Gn>(g), x);
}
// The applicative comes from f's result unless named.
template <class G = void, class Fn, class Gn, class X>
requires Applied2<X>
auto bitraverse(Fn&& f, Gn&& g, X&& x) {
  using A = typename TyCon2<std::remove_cvref_t<X>>::first;
  using G2 = typename detail::PickTag2<G, detail::ResultOf<Fn&, detail::FwdLikeT<X, A>>>::type;
  // When G is not named, G2 comes from what f returns for a value of the first type. The result of
  // g is not consulted, so g has to answer in the same applicative.
  return Bitraversable<TyCon2Of<X>>::template bitraverse<G2>(std::forward<Fn>(f), std::forward<Gn>(g),
                                                             std::forward<X>(x));
}

// Instances.

template <>
struct Bifunctor<Either2F> : BifunctorBase<Bifunctor<Either2F>> {
  // Both C and D are worked out at compile time, whichever side x holds. So f must accept the
  // first type and g the second even where a call runs just one of them.
  template <class Fn, class Gn, class X>
  static auto bimap(Fn&& f, Gn&& g, X&& x) {
    using T = TyCon2<std::remove_cvref_t<X>>;
    using C = detail::ResultOf<Fn&, detail::FwdLikeT<X, typename T::first>>;
    using D = detail::ResultOf<Gn&, detail::FwdLikeT<X, typename T::second>>;
    if (x.isLeft()) return Either<C, D>::left(std::invoke(f, detail::fwdLike<X>(x.fromLeft())));
    return Either<C, D>::right(std::invoke(g, detail::fwdLike<X>(x.fromRight())));
  }
};

template <>
struct Bifunctor<Pair2F> : BifunctorBase<Bifunctor<Pair2F>> {
  template <class Fn, class Gn, class X>
  static auto bimap(Fn&& f, Gn&& g, X&& x) {
    using T = TyCon2<std::remove_cvref_t<X>>;
    using C = detail::ResultOf<Fn&, detail::FwdLikeT<X, typename T::first>>;
    using D = detail::ResultOf<Gn&, detail::FwdLikeT<X, typename T::second>>;
    // The result of f is stored before g is called: as two arguments of one constructor call they
    // could run in either order, and f has to see the first component before g sees the second.
    C c = std::invoke(f, detail::fwdLike<X>(x.first));
    return std::pair<C, D>(std::move(c), std::invoke(g, detail::fwdLike<X>(x.second)));
  }
};

template <>
struct Bifoldable<Either2F> : BifoldableBase<Bifoldable<Either2F>> {
  // There is one value, so the fold is a single step: f(value, z) for a Left, g(value, z) for a
  // Right. bifoldl differs just in passing z first.
  template <class Fn, class Gn, class Z, class A, class B>
  static std::decay_t<Z> bifoldr(Fn&& f, Gn&& g, Z&& z, const Either<A, B>& x) {
    if (x.isLeft()) return std::invoke(f, x.fromLeft(), std::forward<Z>(z));
    return std::invoke(g, x.fromRight(), std::forward<Z>(z));
  }
  template <class Fn, class Gn, class Z, class A, class B>
  static std::decay_t<Z> bifoldl(Fn&& f, Gn&& g, Z&& z, const Either<A, B>& x) {
    if (x.isLeft()) return std::invoke(f, std::forward<Z>(z), x.fromLeft());
    return std::invoke(g, std::forward<Z>(z), x.fromRight());
  }
};

template <>
struct Bifoldable<Pair2F> : BifoldableBase<Bifoldable<Pair2F>> {
  template <class Fn, class Gn, class Z, class A, class B>
  static std::decay_t<Z> bifoldr(Fn&& f, Gn&& g, Z&& z, const std::pair<A, B>& x) {
    // A right fold starts from the second component. With x = (10, 3), z = 1 and both steps v -
    // acc, g gives 3 - 1 = 2 and then f gives 10 - 2 = 8. The intermediate result is converted to
    // the decayed type of z, as the final one is.
    std::decay_t<Z> r = std::invoke(g, x.second, std::forward<Z>(z));
    return std::invoke(f, x.first, std::move(r));
  }
  template <class Fn, class Gn, class Z, class A, class B>
  static std::decay_t<Z> bifoldl(Fn&& f, Gn&& g, Z&& z, const std::pair<A, B>& x) {
    // A left fold starts from the first component. With x = (10, 3), z = 1 and both steps acc - v,
    // f gives 1 - 10 = -9 and then g gives -9 - 3 = -12.
    std::decay_t<Z> l = std::invoke(f, std::forward<Z>(z), x.first);
    return std::invoke(g, std::move(l), x.second);
  }
};

template <>
struct Bitraversable<Either2F> {
  template <class G, class Fn, class Gn, class X>
  static auto bitraverse(Fn&& f, Gn&& g, X&& x) {
    using T = TyCon2<std::remove_cvref_t<X>>;
    using C = TyConArg<detail::ResultOf<Fn&, detail::FwdLikeT<X, typename T::first>>>;
    using D = TyConArg<detail::ResultOf<Gn&, detail::FwdLikeT<X, typename T::second>>>;
    // One action is run and its result wrapped, so a Functor is enough here. The lambda names
    // Either<C, D> in full because the absent side's type cannot be deduced from the value.
    if (x.isLeft())
      return Functor<G>::fmap([](auto&& c) { return Either<C, D>::left(std::forward<decltype(c)>(c)); },
                              std::invoke(f, detail::fwdLike<X>(x.fromLeft())));
    return Functor<G>::fmap([](auto&& d) { return Either<C, D>::right(std::forward<decltype(d)>(d)); },
                            std::invoke(g, detail::fwdLike<X>(x.fromRight())));
  }
};

template <>
struct Bitraversable<Pair2F> {
  template <class G, class Fn, class Gn, class X>
  static auto bitraverse(Fn&& f, Gn&& g, X&& x) {
    using T = TyCon2<std::remove_cvref_t<X>>;
    using C = TyConArg<detail::ResultOf<Fn&, detail::FwdLikeT<X, typename T::first>>>;
    using D = TyConArg<detail::ResultOf<Gn&, detail::FwdLikeT<X, typename T::second>>>;
    // The first action is made at once, the second is passed as a function, so g runs after f and
    // only if liftA2 asks for it. That function refers to g and x by reference and is valid only
    // during this call.
    return Applicative<G>::liftA2([](C c, D d) { return std::pair<C, D>(std::move(c), std::move(d)); },
                                  std::invoke(f, detail::fwdLike<X>(x.first)),
                                  [&]() { return std::invoke(g, detail::fwdLike<X>(x.second)); });
  }
};

}  // namespace Kern
