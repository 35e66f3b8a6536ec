// Product<F, G, A, B>: an F A B beside a G A B, made with Pair(x, y). Both
// fields are Kern::Lazy: building a Product forces neither, and every
// operation that builds one defers each component's work until that
// component is demanded. Every operation is the components' own, first
// component before second. Tags ProductF<F, G>, ProductF1<F, G, A>; Product
// P itself (tag ProductT<P>) is a BifunctorFunctor and a BifunctorComonad
// whose extract is the second component. Shown "Pair (1,2) (Right 'c')".
#pragma once

#include <compare>
#include <functional>
#include <iosfwd>
#include <type_traits>
#include <utility>

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Functor.hpp>
#include <Data/Bifunctor/Internal/Field.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Face.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Foldable1.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/ReadDecl.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/Show.hpp>
#include <Kern/Swap.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Bifunctor::Product {

template <class F, class G, class A, class B>
struct Product {
  Kern::Lazy<typename F::template apply<A, B>> first;
  Kern::Lazy<typename G::template apply<A, B>> second;
};

template <class F, class G>
struct ProductF {
  template <class A, class B>
  using apply = Product<F, G, A, B>;
};
template <class F, class G, class A>
struct ProductF1 {
  template <class B>
  using apply = Product<F, G, A, B>;
};
// Product P, as a constructor of bifunctors from bifunctors.
template <class P>
struct ProductT {};

namespace detail {
using ::Data::Bifunctor::detail::FieldOf;
template <class T>
Kern::Lazy<FieldOf<T>> lazy(T&& x) {
  return Kern::Lazy<FieldOf<T>>(std::forward<T>(x));
}
}  // namespace detail

// Pair(x, y): each of x and y a component value or a Kern::Lazy of one.
template <class X, class Y>
auto Pair(X&& x, Y&& y) {
  using T = Kern::TyCon2<detail::FieldOf<X>>;
  return Product<typename T::type, Kern::TyCon2Of<detail::FieldOf<Y>>, typename T::first, typename T::second>{
      detail::lazy(std::forward<X>(x)), detail::lazy(std::forward<Y>(y))};
}

// Equality and order force the components in turn, left operand first, and
// look at the second components only when the first ones are equal.
template <class F, class G, class A, class B>
bool operator==(const Product<F, G, A, B>& x, const Product<F, G, A, B>& y) {
  return *x.first == *y.first && *x.second == *y.second;
}
template <class F, class G, class A, class B>
auto operator<=>(const Product<F, G, A, B>& x, const Product<F, G, A, B>& y) {
  if (auto c = std::compare_weak_order_fallback(*x.first, *y.first); c != 0) return c;
  return std::compare_weak_order_fallback(*x.second, *y.second);
}
template <class F, class G, class A, class B>
std::ostream& operator<<(std::ostream& os, const Product<F, G, A, B>& x) {
  return Kern::showTo(os, x);
}
template <class F, class G, class A, class B>
std::istream& operator>>(std::istream& is, Product<F, G, A, B>& x) {
  static_assert(Kern::detail::hasReader<Product<F, G, A, B>>, "reading a Product needs #include <Data/Bifunctor/Read.hpp>");
  return Kern::detail::readThrough(is, x);
}

}  // namespace Data::Bifunctor::Product

template <class F, class G, class A, class B>
requires Kern::Showable<typename F::template apply<A, B>> && Kern::Showable<typename G::template apply<A, B>>
struct Kern::Show<::Data::Bifunctor::Product::Product<F, G, A, B>>
    : Kern::ShowDefaults<::Data::Bifunctor::Product::Product<F, G, A, B>> {
  static void showsPrec(int d, const ::Data::Bifunctor::Product::Product<F, G, A, B>& x, Kern::String& out) {
    showConstructor(d, "Pair", out, *x.first, *x.second);
  }
};

namespace Kern {

template <class F, class G, class A, class B>
struct TyCon<::Data::Bifunctor::Product::Product<F, G, A, B>> {
  using type = ::Data::Bifunctor::Product::ProductF1<F, G, A>;
  using arg = B;
};
template <class F, class G, class A, class B>
struct TyCon2<::Data::Bifunctor::Product::Product<F, G, A, B>> {
  using type = ::Data::Bifunctor::Product::ProductF<F, G>;
  using first = A;
  using second = B;
};

// Each component mapped by its own operation when it is demanded.
template <class F, class G>
struct Bifunctor<::Data::Bifunctor::Product::ProductF<F, G>> {
  template <class Fn, class Gn, class X>
  static auto bimap(Fn h, Gn k, const X& x) {
    return ::Data::Bifunctor::Product::Pair(x.first.map([h, k](const auto& v) { return Bifunctor<F>::bimap(h, k, v); }),
                                            x.second.map([h, k](const auto& v) { return Bifunctor<G>::bimap(h, k, v); }));
  }
  template <class Fn, class X>
  static auto first(Fn h, const X& x) {
    return ::Data::Bifunctor::Product::Pair(x.first.map([h](const auto& v) { return Bifunctor<F>::first(h, v); }),
                                            x.second.map([h](const auto& v) { return Bifunctor<G>::first(h, v); }));
  }
  template <class Gn, class X>
  static auto second(Gn k, const X& x) {
    return ::Data::Bifunctor::Product::Pair(x.first.map([k](const auto& v) { return Bifunctor<F>::second(k, v); }),
                                            x.second.map([k](const auto& v) { return Bifunctor<G>::second(k, v); }));
  }
};

template <class F, class G>
struct Bifoldable<::Data::Bifunctor::Product::ProductF<F, G>> {
  template <class Fn, class Gn, class Z, class X>
  static std::decay_t<Z> bifoldr(Fn&& h, Gn&& k, Z&& z, const X& x) {
    return Bifoldable<F>::bifoldr(h, k, Bifoldable<G>::bifoldr(h, k, std::forward<Z>(z), *x.second), *x.first);
  }
  template <class Fn, class Gn, class Z, class X>
  static std::decay_t<Z> bifoldl(Fn&& h, Gn&& k, Z&& z, const X& x) {
    return Bifoldable<G>::bifoldl(h, k, Bifoldable<F>::bifoldl(h, k, std::forward<Z>(z), *x.first), *x.second);
  }
  template <class Fn, class Gn, class X>
  static auto bifoldMap(Fn&& h, Gn&& k, const X& x) {
    auto l = Bifoldable<F>::bifoldMap(h, k, *x.first);
    using M = decltype(l);
    return Monoid<M>::mappend(std::move(l), Bifoldable<G>::bifoldMap(h, k, *x.second));
  }
};

// The two components' effects in order, rebuilt with Pair.
template <class F, class G>
struct Bitraversable<::Data::Bifunctor::Product::ProductF<F, G>> {
  template <class Ap, class Fn, class Gn, class X>
  static auto bitraverse(Fn&& h, Gn&& k, const X& x) {
    return Applicative<Ap>::liftA2(
        [](auto&& c, auto&& d) {
          return ::Data::Bifunctor::Product::Pair(std::forward<decltype(c)>(c), std::forward<decltype(d)>(d));
        },
        Bitraversable<F>::template bitraverse<Ap>(h, k, *x.first),
        [&] { return Bitraversable<G>::template bitraverse<Ap>(h, k, *x.second); });
  }
};

// In B: the components' own Functor, Foldable and Traversable; <$ is the
// components' <$, not fmap of a constant function.
template <class F, class G, class A>
struct Functor<::Data::Bifunctor::Product::ProductF1<F, G, A>> {
  template <class Fn, class X>
  static auto fmap(Fn k, const X& x) {
    return ::Data::Bifunctor::Product::Pair(x.first.map([k](const auto& v) { return Kern::fmap(k, v); }),
                                            x.second.map([k](const auto& v) { return Kern::fmap(k, v); }));
  }
  template <class V, class X>
  static auto mapConst(const V& c, const X& x) {
    return ::Data::Bifunctor::Product::Pair(x.first.map([c](const auto& v) { return Kern::mapConst(c, v); }),
                                            x.second.map([c](const auto& v) { return Kern::mapConst(c, v); }));
  }
};
template <class F, class G, class A>
struct Foldable<::Data::Bifunctor::Product::ProductF1<F, G, A>>
    : FoldableBase<Foldable<::Data::Bifunctor::Product::ProductF1<F, G, A>>> {
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldr(Fn&& h, Z&& z, const X& x) {
    return Kern::foldr(h, Kern::foldr(h, std::forward<Z>(z), *x.second), *x.first);
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldl(Fn&& h, Z&& z, const X& x) {
    return Kern::foldl(h, Kern::foldl(h, std::forward<Z>(z), *x.first), *x.second);
  }
  // The second component is looked at only when the first is empty.
  template <class X>
  static bool null(const X& x) {
    return Kern::null(*x.first) && Kern::null(*x.second);
  }
};
template <class F, class G, class A>
struct Traversable<::Data::Bifunctor::Product::ProductF1<F, G, A>>
    : TraversableBase<Traversable<::Data::Bifunctor::Product::ProductF1<F, G, A>>> {
  template <class Ap, class Fn, class X>
  static auto traverse(Fn&& h, const X& x) {
    return Applicative<Ap>::liftA2(
        [](auto&& c, auto&& d) {
          return ::Data::Bifunctor::Product::Pair(std::forward<decltype(c)>(c), std::forward<decltype(d)>(d));
        },
        Kern::traverse<Ap>(h, *x.first), [&] { return Kern::traverse<Ap>(h, *x.second); });
  }
};

}  // namespace Kern

// bipure forces nothing; <<*>> pairs the components, each deferred.
template <class F, class G>
struct Data::Biapplicative::Biapplicative<::Data::Bifunctor::Product::ProductF<F, G>>
    : BiapplicativeBase<Biapplicative<::Data::Bifunctor::Product::ProductF<F, G>>,
                        ::Data::Bifunctor::Product::ProductF<F, G>> {
  static constexpr Gives gives = Gives::ap;
  template <class U, class V>
  static auto bipure(const U& u, const V& v) {
    return ::Data::Bifunctor::Product::Pair(Kern::delay([u, v] { return Biapplicative<F>::bipure(u, v); }),
                                            Kern::delay([u, v] { return Biapplicative<G>::bipure(u, v); }));
  }
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    return ::Data::Bifunctor::Product::Pair(
        Kern::delay([f = fs.first, x = xs.first] { return Biapplicative<F>::biap(*f, *x); }),
        Kern::delay([f = fs.second, x = xs.second] { return Biapplicative<G>::biap(*f, *x); }));
  }
};

// bifmap t keeps the first component, the same handle, and defers t on the
// second; biextract forces and returns the second.
template <class P>
struct Data::Bifunctor::Functor::BifunctorFunctor<::Data::Bifunctor::Product::ProductT<P>> {
  template <class Fn>
  static auto bifmap(Fn t) {
    return [t = std::move(t)](const auto& w) { return ::Data::Bifunctor::Product::Pair(w.first, w.second.map(t)); };
  }
};
template <class P>
struct Data::Bifunctor::Functor::BifunctorComonad<::Data::Bifunctor::Product::ProductT<P>> {
  static constexpr ComonadGives gives = ComonadGives::both;
  template <class W>
  static const auto& biextract(const W& w) {
    return *w.second;
  }
  template <class Fn>
  static auto biextend(Fn h) {
    return [h = std::move(h)](const auto& w) {
      return ::Data::Bifunctor::Product::Pair(w.first, Kern::delay([h, w] { return h(w); }));
    };
  }
  template <class W>
  static auto biduplicate(const W& w) {
    return ::Data::Bifunctor::Product::Pair(w.first, w);
  }
};

// The first component's bifoldMap1, then the second's, combined.
template <class F, class G>
struct Kern::Bifoldable1<::Data::Bifunctor::Product::ProductF<F, G>>
    : Kern::Bifoldable1Base<Kern::Bifoldable1<::Data::Bifunctor::Product::ProductF<F, G>>> {
  template <class Fn, class Gn, class X>
  static auto bifoldMap1(Fn&& f, Gn&& g, const X& x) {
    auto a = Bifoldable1<F>::bifoldMap1(f, g, *x.first);
    return Semigroup<decltype(a)>::sappend(a, Bifoldable1<G>::bifoldMap1(f, g, *x.second));
  }
};
// swap (Pair x y): Pair (swap x) (swap y), each when demanded.
template <class F, class G>
struct Kern::Swap<::Data::Bifunctor::Product::ProductF<F, G>> {
  template <class X>
  static auto swap(const X& x) {
    return ::Data::Bifunctor::Product::Pair(x.first.map([](const auto& v) { return Swap<F>::swap(v); }),
                                            x.second.map([](const auto& v) { return Swap<G>::swap(v); }));
  }
};
