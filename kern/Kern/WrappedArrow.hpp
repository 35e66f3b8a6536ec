// WrappedArrow<P, B, C>: an arrow from B to C of the arrow tag P
// (Kern/Arrow.hpp) seen as a functor in C; tag WrappedArrowF<P, B>. fmap f
// is the arrow followed by arr f; pure ignores the input, and liftA2 feeds
// the input to both arrows (&&&) and combines their outputs.
#pragma once

#include <functional>
#include <utility>

#include <Kern/Applicative.hpp>
#include <Kern/Arrow.hpp>
#include <Kern/Functor.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class P, class B, class C>
struct WrappedArrow {
  typename P::template apply<B, C> unwrapArrow;
};

template <class P, class B>
struct WrappedArrowF {
  template <class C>
  using apply = WrappedArrow<P, B, C>;
};
template <class P, class B, class C>
struct TyCon<WrappedArrow<P, B, C>> {
  using type = WrappedArrowF<P, B>;
  using arg = C;
};

template <class P, class B>
struct Functor<WrappedArrowF<P, B>> : FunctorBase<Functor<WrappedArrowF<P, B>>> {
  template <class Fn, class X>
  static auto fmap(Fn f, const X& x) {
    using C = TyConArg<X>;
    using D = detail::ResultOf<Fn&, const C&>;
    return WrappedArrow<P, B, D>{Category<P>::compose(Arrow<P>::template arr<C>(std::move(f)), x.unwrapArrow)};
  }
};

template <class P, class B>
struct Applicative<WrappedArrowF<P, B>> : ApplicativeBase<Applicative<WrappedArrowF<P, B>>> {
  template <class A>
  static auto pure(A&& a) {
    using V = std::decay_t<A>;
    return WrappedArrow<P, B, V>{Arrow<P>::template arr<B>([a = V(std::forward<A>(a))](const B&) { return a; })};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn f, const FA& fa, MkB&& mkb) {
    using A1 = TyConArg<FA>;
    using A2 = TyConArg<detail::Made<MkB>>;
    using C = detail::ResultOf<Fn&, const A1&, const A2&>;
    auto both = Arrow<P>::template fanout<B, A1, A2>(fa.unwrapArrow, std::invoke(mkb).unwrapArrow);
    return WrappedArrow<P, B, C>{Category<P>::compose(
        Arrow<P>::template arr<std::pair<A1, A2>>(
            [f = std::move(f)](const std::pair<A1, A2>& p) -> C { return std::invoke(f, p.first, p.second); }),
        std::move(both))};
  }
};

}  // namespace Kern
