// The traced comonad transformer: TracedT<M, W, A> is a W of functions
// M -> A of a trace argument from a monoid M, and is its W value. The value
// in focus is the function's result at mempty; duplicate and extend shift
// the functions by every argument, earlier arguments on the left. Over
// Kern::Identity it is the plain traced comonad (traced, runTraced). Tag
// TracedTF<M, W>. Traced values distribute over any functor when W does.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Control/Comonad.hpp>
#include <Data/Distributive.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Identity.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/TyCon.hpp>
#include <Kern/WithIndex.hpp>

namespace Control::Comonad::Trans::Traced {

template <class M, class W, class A>
struct TracedT {
  using Fn = std::function<A(M)>;
  typename W::template apply<Fn> runTracedT;
};

template <class M, class W>
struct TracedTF {
  template <class A>
  using apply = TracedT<M, W, A>;
};

template <class M, class Fn>
[[nodiscard]] auto traced(Fn g) {
  using A = std::remove_cvref_t<std::invoke_result_t<Fn&, const M&>>;
  return TracedT<M, Kern::IdentityF, A>{{std::function<A(M)>(std::move(g))}};
}
template <class M, class A>
[[nodiscard]] const std::function<A(M)>& runTraced(const TracedT<M, Kern::IdentityF, A>& v) {
  return v.runTracedT.value;
}
// trace(n, v): the focus's function at n.
template <class M, class W, class A>
[[nodiscard]] A trace(const M& n, const TracedT<M, W, A>& v) {
  return Comonad<W>::extract(v.runTracedT)(n);
}
namespace detail {
template <class M, class W, class A, class Mk>
auto remap(const TracedT<M, W, A>& v, Mk mk) {
  auto inner = Kern::Functor<W>::fmap([mk](const std::function<A(M)>& g) { return mk(g); }, v.runTracedT);
  using G = Kern::TyConArg<decltype(inner)>;
  return TracedT<M, W, std::remove_cvref_t<std::invoke_result_t<G, M>>>{std::move(inner)};
}
}  // namespace detail
// listen(v): each value with the argument it was read at.
template <class M, class W, class A>
[[nodiscard]] auto listen(const TracedT<M, W, A>& v) {
  return detail::remap(v, [](const std::function<A(M)>& g) {
    return std::function<std::pair<A, M>(M)>([g](M n) { return std::pair<A, M>(g(n), n); });
  });
}
template <class H, class M, class W, class A>
[[nodiscard]] auto listens(H h, const TracedT<M, W, A>& v) {
  using B = std::remove_cvref_t<std::invoke_result_t<H&, const M&>>;
  return detail::remap(v, [h](const std::function<A(M)>& g) {
    return std::function<std::pair<A, B>(M)>([g, h](M n) { return std::pair<A, B>(g(n), h(n)); });
  });
}
// censor(h, v): each function read at h of its argument.
template <class H, class M, class W, class A>
[[nodiscard]] TracedT<M, W, A> censor(H h, const TracedT<M, W, A>& v) {
  return detail::remap(
      v, [h](const std::function<A(M)>& g) { return std::function<A(M)>([g, h](M n) { return g(h(n)); }); });
}

}  // namespace Control::Comonad::Trans::Traced

template <class M, class W, class A>
struct Kern::TyCon<Control::Comonad::Trans::Traced::TracedT<M, W, A>> {
  using type = Control::Comonad::Trans::Traced::TracedTF<M, W>;
  using arg = A;
};

template <class M, class W>
struct Kern::Functor<Control::Comonad::Trans::Traced::TracedTF<M, W>>
    : Kern::FunctorBase<Kern::Functor<Control::Comonad::Trans::Traced::TracedTF<M, W>>> {
  template <class Fn, class X>
  static auto fmap(Fn f, const X& v) {
    using A = TyConArg<X>;
    return Control::Comonad::Trans::Traced::detail::remap(v, [f](const std::function<A(M)>& g) {
      using B = detail::ResultOf<Fn&, const A&>;
      return std::function<B(M)>([f, g](M n) { return f(g(n)); });
    });
  }
};

// pure(x) = pure_W(n -> x); liftA2 reads both functions at one argument.
// No monoid is needed.
template <class M, class W>
struct Kern::Applicative<Control::Comonad::Trans::Traced::TracedTF<M, W>>
    : Kern::ApplicativeBase<Kern::Applicative<Control::Comonad::Trans::Traced::TracedTF<M, W>>> {
  template <class A>
  static auto pure(A&& a) {
    using V = Control::Comonad::Trans::Traced::TracedT<M, W, std::decay_t<A>>;
    return V{Applicative<W>::pure(typename V::Fn([a = std::decay_t<A>(std::forward<A>(a))](M) { return a; }))};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn f, const FA& fa, MkB&& mkb) {
    using C = detail::Lift2Result<Fn, const FA&, MkB>;
    using V = Control::Comonad::Trans::Traced::TracedT<M, W, C>;
    const auto fb = std::invoke(mkb);
    return V{Applicative<W>::liftA2(
        [f](const auto& g, const auto& h) { return typename V::Fn([f, g, h](M n) { return f(g(n), h(n)); }); },
        fa.runTracedT, [&fb]() -> const auto& { return fb.runTracedT; })};
  }
};

namespace Control::Comonad {

// wf <@> wx = fmap_W(ap, wf) <@>_W wx: both read at one argument.
template <class M, class W>
requires Kern::MonoidT<M>
struct ComonadApply<Trans::Traced::TracedTF<M, W>>
    : ComonadApplyBase<ComonadApply<Trans::Traced::TracedTF<M, W>>, Trans::Traced::TracedTF<M, W>> {
  template <class Fn, class A>
  static auto ap(const Trans::Traced::TracedT<M, W, Fn>& fs, const Trans::Traced::TracedT<M, W, A>& xs) {
    using B = std::remove_cvref_t<std::invoke_result_t<const Fn&, const A&>>;
    using GA = std::function<A(M)>;
    using GB = std::function<B(M)>;
    auto lifted = Kern::Functor<W>::fmap(
        [](const std::function<Fn(M)>& h) {
          return std::function([h](const GA& k) { return GB([h, k](M n) { return h(n)(k(n)); }); });
        },
        fs.runTracedT);
    return Trans::Traced::TracedT<M, W, B>{ComonadApply<W>::ap(lifted, xs.runTracedT)};
  }
};

// extend(f, v) = extend_W((u, n) -> f(u shifted by n), v): every function h
// of the context u read at n <> r instead of r.
template <class M, class W>
requires Kern::MonoidT<M>
struct Comonad<Trans::Traced::TracedTF<M, W>>
    : ComonadBase<Comonad<Trans::Traced::TracedTF<M, W>>, Trans::Traced::TracedTF<M, W>> {
  template <class A>
  static A extract(const Trans::Traced::TracedT<M, W, A>& v) {
    return Comonad<W>::extract(v.runTracedT)(Kern::Monoid<M>::mempty());
  }
  template <class Fn, class A>
  static auto extend(Fn f, const Trans::Traced::TracedT<M, W, A>& v) {
    using V = Trans::Traced::TracedT<M, W, A>;
    using G = std::function<A(M)>;
    using B = std::remove_cvref_t<std::invoke_result_t<Fn&, const V&>>;
    auto inner = Comonad<W>::extend(
        [f](const typename W::template apply<G>& u) {
          return std::function<B(M)>([f, u](M n) {
            return f(V{Kern::Functor<W>::fmap(
                [n](const G& h) { return G([h, n](M r) { return h(Kern::Monoid<M>::mappend(n, r)); }); }, u)});
          });
        },
        v.runTracedT);
    return Trans::Traced::TracedT<M, W, B>{std::move(inner)};
  }
};

}  // namespace Control::Comonad

// distribute(x) = fmap_W(t -> (n -> fmap_F(g -> g(n), t)), collect_W(runTracedT, x)).
// imap over TracedT: the index is the pair of the trace argument and W's
// index, the argument first.
template <class M, class W>
struct Kern::FunctorWithIndex<Control::Comonad::Trans::Traced::TracedTF<M, W>> {
  using Index = std::pair<M, typename FunctorWithIndex<W>::Index>;
  template <class Fn, class A>
  static auto imap(Fn f, const Control::Comonad::Trans::Traced::TracedT<M, W, A>& v) {
    using I = typename FunctorWithIndex<W>::Index;
    using B = std::remove_cvref_t<std::invoke_result_t<Fn&, const Index&, const A&>>;
    auto inner = FunctorWithIndex<W>::imap(
        [f](const I& i, const std::function<A(M)>& g) {
          return std::function<B(M)>([f, i, g](M n) { return f(Index(n, i), g(n)); });
        },
        v.runTracedT);
    return Control::Comonad::Trans::Traced::TracedT<M, W, B>{std::move(inner)};
  }
};

namespace Data::Distributive {
template <class M, class W>
struct Distributive<Control::Comonad::Trans::Traced::TracedTF<M, W>>
    : DistributiveBase<Distributive<Control::Comonad::Trans::Traced::TracedTF<M, W>>> {
  template <class X>
  static auto distribute(const X& x) {
    auto c = Distributive<W>::collect([](const auto& t) { return t.runTracedT; }, x);
    using FG = Kern::TyConArg<decltype(c)>;  // F of functions
    using FX = Kern::TyConOf<FG>;
    auto inner = Kern::Functor<W>::fmap(
        [](const FG& t) {
          using R = decltype(Kern::Functor<FX>::fmap([](const auto& g) { return g(Kern::Monoid<M>::mempty()); }, t));
          return std::function<R(M)>(
              [t](M n) { return Kern::Functor<FX>::fmap([n](const auto& g) { return g(n); }, t); });
        },
        c);
    using R = std::invoke_result_t<Kern::TyConArg<decltype(inner)>, M>;
    return Control::Comonad::Trans::Traced::TracedT<M, W, R>{std::move(inner)};
  }
};
}  // namespace Data::Distributive
