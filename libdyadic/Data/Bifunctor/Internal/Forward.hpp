// The interfaces of a one-field wrapper over a value of a bifunctor P, each
// one call of P's own: the caller's two functions reach P as they are, or
// swapped when Swap (a wrapper whose arguments are P's the other way round).
// The one-argument interfaces act on the wrapper's last argument: P's second
// side, or its first when Swap. Form says how to reach the held value
// (`unwrap(x)`, with x's value category) and how to wrap a P value again
// (`wrap(h)`).
#pragma once

#include <type_traits>
#include <utility>

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Internal/Skip.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Foldable1.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Traversable.hpp>

namespace Data::Bifunctor::detail {

// (f, g) in P's order: the wrapper's first side is P's second when Swap.
template <bool Swap, class Fn, class Gn, class Call>
decltype(auto) inOrder(Fn&& f, Gn&& g, Call&& call) {
  if constexpr (Swap)
    return call(std::forward<Gn>(g), std::forward<Fn>(f));
  else
    return call(std::forward<Fn>(f), std::forward<Gn>(g));
}

template <class P, class Form, bool Swap>
struct ForwardBifunctor {
  template <class Fn, class Gn, class X>
  static auto bimap(Fn&& f, Gn&& g, X&& x) {
    return Form::wrap(inOrder<Swap>(std::forward<Fn>(f), std::forward<Gn>(g), [&x](auto&& p, auto&& q) {
      return Kern::Bifunctor<P>::bimap(std::forward<decltype(p)>(p), std::forward<decltype(q)>(q),
                                       Form::unwrap(std::forward<X>(x)));
    }));
  }
  template <class Fn, class X>
  static auto first(Fn&& f, X&& x) {
    if constexpr (Swap)
      return Form::wrap(Kern::Bifunctor<P>::second(std::forward<Fn>(f), Form::unwrap(std::forward<X>(x))));
    else
      return Form::wrap(Kern::Bifunctor<P>::first(std::forward<Fn>(f), Form::unwrap(std::forward<X>(x))));
  }
  template <class Gn, class X>
  static auto second(Gn&& g, X&& x) {
    if constexpr (Swap)
      return Form::wrap(Kern::Bifunctor<P>::first(std::forward<Gn>(g), Form::unwrap(std::forward<X>(x))));
    else
      return Form::wrap(Kern::Bifunctor<P>::second(std::forward<Gn>(g), Form::unwrap(std::forward<X>(x))));
  }
};

template <class P, class Form, bool Swap>
struct ForwardBifoldable {
  template <class Fn, class Gn, class Z, class X>
  static auto bifoldr(Fn&& f, Gn&& g, Z&& z, const X& x) {
    return inOrder<Swap>(std::forward<Fn>(f), std::forward<Gn>(g), [&](auto&& p, auto&& q) {
      return Kern::Bifoldable<P>::bifoldr(p, q, std::forward<Z>(z), Form::unwrap(x));
    });
  }
  template <class Fn, class Gn, class Z, class X>
  static auto bifoldl(Fn&& f, Gn&& g, Z&& z, const X& x) {
    return inOrder<Swap>(std::forward<Fn>(f), std::forward<Gn>(g), [&](auto&& p, auto&& q) {
      return Kern::Bifoldable<P>::bifoldl(p, q, std::forward<Z>(z), Form::unwrap(x));
    });
  }
  template <class Fn, class Gn, class X>
  static auto bifoldMap(Fn&& f, Gn&& g, const X& x) {
    return inOrder<Swap>(std::forward<Fn>(f), std::forward<Gn>(g),
                         [&](auto&& p, auto&& q) { return Kern::Bifoldable<P>::bifoldMap(p, q, Form::unwrap(x)); });
  }
};

template <class Self, class P, class Form, bool Swap>
struct ForwardBifoldable1 : Kern::Bifoldable1Base<Self> {
  template <class Fn, class Gn, class X>
  static auto bifoldMap1(Fn&& f, Gn&& g, const X& x) {
    return inOrder<Swap>(std::forward<Fn>(f), std::forward<Gn>(g),
                         [&](auto&& p, auto&& q) { return Kern::Bifoldable1<P>::bifoldMap1(p, q, Form::unwrap(x)); });
  }
};

template <class P, class Form, bool Swap>
struct ForwardBitraversable {
  template <class G, class Fn, class Gn, class X>
  static auto bitraverse(Fn&& f, Gn&& g, X&& x) {
    return Kern::Functor<G>::fmap([](auto&& r) { return Form::wrap(std::forward<decltype(r)>(r)); },
                                  inOrder<Swap>(std::forward<Fn>(f), std::forward<Gn>(g), [&x](auto&& p, auto&& q) {
                                    return Kern::Bitraversable<P>::template bitraverse<G>(
                                        p, q, Form::unwrap(std::forward<X>(x)));
                                  }));
  }
};

// The one-argument interfaces: the wrapper's last argument only.
template <class P, class Form, bool Swap>
struct ForwardFunctor {
  template <class Fn, class X>
  static auto fmap(Fn&& k, X&& x) {
    return ForwardBifunctor<P, Form, Swap>::second(std::forward<Fn>(k), std::forward<X>(x));
  }
  template <class V, class X>
  static auto mapConst(const V& v, X&& x) {
    return fmap([&v](const auto&) { return v; }, std::forward<X>(x));
  }
};

template <class Self, class P, class Form, bool Swap>
struct ForwardFoldable : Kern::FoldableBase<Self> {
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldr(Fn&& k, Z&& z, const X& x) {
    return ForwardBifoldable<P, Form, Swap>::bifoldr(SkipR{}, std::forward<Fn>(k), std::forward<Z>(z), x);
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldl(Fn&& k, Z&& z, const X& x) {
    return ForwardBifoldable<P, Form, Swap>::bifoldl(SkipL{}, std::forward<Fn>(k), std::forward<Z>(z), x);
  }
};

// The elements of the other side come back unchanged, without effect.
template <class Self, class P, class Form, bool Swap>
struct ForwardTraversable : Kern::TraversableBase<Self> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& k, X&& x) {
    return ForwardBitraversable<P, Form, Swap>::template bitraverse<G>(
        [](auto&& a) { return Kern::Applicative<G>::pure(std::forward<decltype(a)>(a)); }, std::forward<Fn>(k),
        std::forward<X>(x));
  }
};

// P's bipure (its values swapped when Swap) and <<*>>; biliftA2, *>> and <<*
// the standard definitions through these.
template <class Self, class P, class Form, bool Swap>
struct ForwardBiapplicative : ::Data::Biapplicative::BiapplicativeBase<Self, typename Form::Tag> {
  static constexpr ::Data::Biapplicative::Gives gives = ::Data::Biapplicative::Gives::ap;
  template <class U, class V>
  static auto bipure(U&& u, V&& v) {
    return Form::wrap(inOrder<Swap>(std::forward<U>(u), std::forward<V>(v), [](auto&& a, auto&& b) {
      return ::Data::Biapplicative::Biapplicative<P>::bipure(std::forward<decltype(a)>(a),
                                                             std::forward<decltype(b)>(b));
    }));
  }
  template <class Fs, class Xs>
  static auto biap(Fs&& fs, Xs&& xs) {
    return Form::wrap(::Data::Biapplicative::Biapplicative<P>::biap(Form::unwrap(std::forward<Fs>(fs)),
                                                                    Form::unwrap(std::forward<Xs>(xs))));
  }
};

}  // namespace Data::Bifunctor::detail
