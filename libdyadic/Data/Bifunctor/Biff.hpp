// Biff<P, F, G, A, B>: a P (F A) (G B) (one member, runBiff): a bifunctor
// composed with a functor on each side. Every slot is one operation of P,
// handed F's operation (built from the first-side function) and G's (from
// the second-side one); P decides the order. As a functor in B (tag
// BiffF1<P, F, G, A>) only the G B side is seen. Tag BiffF<P, F, G>.
// Shown "Biff {runBiff = ([1,2],Just 3)}".
#pragma once

#include <type_traits>
#include <utility>

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Internal/Forward.hpp>
#include <Data/Bifunctor/Internal/Record.hpp>
#include <Data/Bifunctor/Internal/Skip.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Foldable1.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Swap.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Bifunctor::Biff {

template <class P, class F, class G, class A, class B>
struct Biff {
  using Held = typename P::template apply<typename F::template apply<A>, typename G::template apply<B>>;
  Held runBiff;
};

template <class P, class F, class G>
struct BiffF {
  template <class A, class B>
  using apply = Biff<P, F, G, A, B>;
};
template <class P, class F, class G, class A>
struct BiffF1 {
  template <class B>
  using apply = Biff<P, F, G, A, B>;
};

using ::Data::Bifunctor::detail::operator==;
using ::Data::Bifunctor::detail::operator<=>;
using ::Data::Bifunctor::detail::operator<<;
using ::Data::Bifunctor::detail::operator>>;

namespace detail {
template <class P, class F, class G>
struct Form {
  using Tag = BiffF<P, F, G>;
  template <class X>
  static decltype(auto) unwrap(X&& x) {
    return Kern::detail::fwdLike<X>(x.runBiff);
  }
  template <class H>
  static auto wrap(H&& held) {
    using T = Kern::TyCon2<std::remove_cvref_t<H>>;
    return Biff<P, F, G, Kern::TyConArg<typename T::first>, Kern::TyConArg<typename T::second>>{
        std::forward<H>(held)};
  }
};
template <class P, class F, class G>
using Fwd = ::Data::Bifunctor::detail::ForwardBifunctor<P, Form<P, F, G>, false>;
template <class P, class F, class G>
using FwdFold = ::Data::Bifunctor::detail::ForwardBifoldable<P, Form<P, F, G>, false>;
template <class P, class F, class G>
using FwdTrav = ::Data::Bifunctor::detail::ForwardBitraversable<P, Form<P, F, G>, false>;

// The caller's element function carried to one component through its
// functor's own operation.
template <class F, class Fn>
auto mapping(Fn&& h) {
  return [h = std::forward<Fn>(h)](auto&& c) { return Kern::Functor<F>::fmap(h, std::forward<decltype(c)>(c)); };
}
template <class F, class Fn>
auto foldingR(Fn& h) {
  return [&h](const auto& c, auto z) { return Kern::Foldable<F>::foldr(h, std::move(z), c); };
}
template <class F, class Fn>
auto foldingL(Fn& h) {
  return [&h](auto z, const auto& c) { return Kern::Foldable<F>::foldl(h, std::move(z), c); };
}
template <class F, class Fn>
auto foldingMap(Fn& h) {
  return [&h](const auto& c) { return Kern::Foldable<F>::foldMap(h, c); };
}
template <class F, class Ap, class Fn>
auto traversing(Fn& h) {
  return [&h](auto&& c) { return Kern::Traversable<F>::template traverse<Ap>(h, std::forward<decltype(c)>(c)); };
}
// A component of functions turned into the function that applies it with
// its functor's <*>.
template <class F>
struct Applying {
  template <class FF>
  auto operator()(FF&& ff) const {
    return [ff = std::forward<FF>(ff)](auto&& c) { return Kern::Applicative<F>::ap(ff, std::forward<decltype(c)>(c)); };
  }
};
}  // namespace detail

}  // namespace Data::Bifunctor::Biff

template <class P, class F, class G, class A, class B>
struct Data::Bifunctor::detail::RecordForm<::Data::Bifunctor::Biff::Biff<P, F, G, A, B>>
    : ::Data::Bifunctor::detail::RecordMeta<"Biff", "Data.Bifunctor.Biff", "Biff", "runBiff"> {
  static const auto& held(const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) noexcept { return x.runBiff; }
};

namespace Kern {

template <class P, class F, class G, class A, class B>
struct TyCon<::Data::Bifunctor::Biff::Biff<P, F, G, A, B>> {
  using type = ::Data::Bifunctor::Biff::BiffF1<P, F, G, A>;
  using arg = B;
};
template <class P, class F, class G, class A, class B>
struct TyCon2<::Data::Bifunctor::Biff::Biff<P, F, G, A, B>> {
  using type = ::Data::Bifunctor::Biff::BiffF<P, F, G>;
  using first = A;
  using second = B;
};

// first and second are P's own, not bimap with an identity.
template <class P, class F, class G>
struct Bifunctor<::Data::Bifunctor::Biff::BiffF<P, F, G>> {
  template <class Fn, class Gn, class X>
  static auto bimap(Fn&& h, Gn&& k, X&& x) {
    namespace D = ::Data::Bifunctor::Biff::detail;
    return D::Fwd<P, F, G>::bimap(D::mapping<F>(std::forward<Fn>(h)), D::mapping<G>(std::forward<Gn>(k)),
                                  std::forward<X>(x));
  }
  template <class Fn, class X>
  static auto first(Fn&& h, X&& x) {
    namespace D = ::Data::Bifunctor::Biff::detail;
    return D::Fwd<P, F, G>::first(D::mapping<F>(std::forward<Fn>(h)), std::forward<X>(x));
  }
  template <class Gn, class X>
  static auto second(Gn&& k, X&& x) {
    namespace D = ::Data::Bifunctor::Biff::detail;
    return D::Fwd<P, F, G>::second(D::mapping<G>(std::forward<Gn>(k)), std::forward<X>(x));
  }
};

template <class P, class F, class G>
struct Bifoldable<::Data::Bifunctor::Biff::BiffF<P, F, G>> {
  template <class Fn, class Gn, class Z, class X>
  static std::decay_t<Z> bifoldr(Fn&& h, Gn&& k, Z&& z, const X& x) {
    namespace D = ::Data::Bifunctor::Biff::detail;
    return D::FwdFold<P, F, G>::bifoldr(D::foldingR<F>(h), D::foldingR<G>(k), std::forward<Z>(z), x);
  }
  template <class Fn, class Gn, class Z, class X>
  static std::decay_t<Z> bifoldl(Fn&& h, Gn&& k, Z&& z, const X& x) {
    namespace D = ::Data::Bifunctor::Biff::detail;
    return D::FwdFold<P, F, G>::bifoldl(D::foldingL<F>(h), D::foldingL<G>(k), std::forward<Z>(z), x);
  }
  template <class Fn, class Gn, class X>
  static auto bifoldMap(Fn&& h, Gn&& k, const X& x) {
    namespace D = ::Data::Bifunctor::Biff::detail;
    return D::FwdFold<P, F, G>::bifoldMap(D::foldingMap<F>(h), D::foldingMap<G>(k), x);
  }
};

template <class P, class F, class G>
struct Bitraversable<::Data::Bifunctor::Biff::BiffF<P, F, G>> {
  template <class Ap, class Fn, class Gn, class X>
  static auto bitraverse(Fn&& h, Gn&& k, X&& x) {
    namespace D = ::Data::Bifunctor::Biff::detail;
    return D::FwdTrav<P, F, G>::template bitraverse<Ap>(D::traversing<F, Ap>(h), D::traversing<G, Ap>(k),
                                                        std::forward<X>(x));
  }
};

// In B: P's second side through G, the F A side carried along unmapped.
template <class P, class F, class G, class A>
struct Functor<::Data::Bifunctor::Biff::BiffF1<P, F, G, A>>
    : FunctorBase<Functor<::Data::Bifunctor::Biff::BiffF1<P, F, G, A>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& k, X&& x) {
    return Bifunctor<::Data::Bifunctor::Biff::BiffF<P, F, G>>::second(std::forward<Fn>(k), std::forward<X>(x));
  }
};
template <class P, class F, class G, class A>
struct Foldable<::Data::Bifunctor::Biff::BiffF1<P, F, G, A>>
    : FoldableBase<Foldable<::Data::Bifunctor::Biff::BiffF1<P, F, G, A>>> {
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldr(Fn&& k, Z&& z, const X& x) {
    namespace D = ::Data::Bifunctor::Biff::detail;
    return D::FwdFold<P, F, G>::bifoldr(::Data::Bifunctor::detail::SkipR{}, D::foldingR<G>(k), std::forward<Z>(z), x);
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldl(Fn&& k, Z&& z, const X& x) {
    namespace D = ::Data::Bifunctor::Biff::detail;
    return D::FwdFold<P, F, G>::bifoldl(::Data::Bifunctor::detail::SkipL{}, D::foldingL<G>(k), std::forward<Z>(z), x);
  }
};
// Each F A component takes part as an effect-free pure; only G's actions run.
template <class P, class F, class G, class A>
struct Traversable<::Data::Bifunctor::Biff::BiffF1<P, F, G, A>>
    : TraversableBase<Traversable<::Data::Bifunctor::Biff::BiffF1<P, F, G, A>>> {
  template <class Ap, class Fn, class X>
  static auto traverse(Fn&& k, X&& x) {
    namespace D = ::Data::Bifunctor::Biff::detail;
    return D::FwdTrav<P, F, G>::template bitraverse<Ap>(
        [](auto&& c) { return Applicative<Ap>::pure(std::forward<decltype(c)>(c)); }, D::traversing<G, Ap>(k),
        std::forward<X>(x));
  }
};

}  // namespace Kern

// bipure is P's of F's and G's pure; <<*>> maps the held functions with P's
// bimap into F's and G's <*>, then applies P's <<*>>.
template <class P, class F, class G>
struct Data::Biapplicative::Biapplicative<::Data::Bifunctor::Biff::BiffF<P, F, G>>
    : BiapplicativeBase<Biapplicative<::Data::Bifunctor::Biff::BiffF<P, F, G>>, ::Data::Bifunctor::Biff::BiffF<P, F, G>> {
  static constexpr Gives gives = Gives::ap;
  template <class U, class V>
  static auto bipure(U&& u, V&& v) {
    return ::Data::Bifunctor::Biff::detail::Form<P, F, G>::wrap(
        Biapplicative<P>::bipure(Kern::Applicative<F>::pure(std::forward<U>(u)),
                                 Kern::Applicative<G>::pure(std::forward<V>(v))));
  }
  template <class Fs, class Xs>
  static auto biap(Fs&& fs, Xs&& xs) {
    namespace D = ::Data::Bifunctor::Biff::detail;
    return D::Form<P, F, G>::wrap(Biapplicative<P>::biap(
        Kern::Bifunctor<P>::bimap(D::Applying<F>{}, D::Applying<G>{}, std::forward<Fs>(fs).runBiff),
        std::forward<Xs>(xs).runBiff));
  }
};

// bifoldMap1 f g: P's bifoldMap1 of F's foldMap1 f and G's foldMap1 g.
template <class P, class F, class G>
struct Kern::Bifoldable1<::Data::Bifunctor::Biff::BiffF<P, F, G>>
    : Kern::Bifoldable1Base<Kern::Bifoldable1<::Data::Bifunctor::Biff::BiffF<P, F, G>>> {
  template <class Fn, class Gn, class X>
  static auto bifoldMap1(Fn&& f, Gn&& g, const X& x) {
    return Bifoldable1<P>::bifoldMap1([&f](const auto& fa) { return Foldable1<F>::foldMap1(f, fa); },
                                      [&g](const auto& gb) { return Foldable1<G>::foldMap1(g, gb); }, x.runBiff);
  }
};
// With one functor on both sides, swap is P's: P (F A) (F B) to P (F B) (F A).
template <class P, class F>
struct Kern::Swap<::Data::Bifunctor::Biff::BiffF<P, F, F>> {
  template <class X>
  static auto swap(const X& x) {
    using T = Kern::TyCon2<X>;
    return ::Data::Bifunctor::Biff::Biff<P, F, F, typename T::second, typename T::first>{Swap<P>::swap(x.runBiff)};
  }
};
