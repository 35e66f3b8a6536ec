// Alt for kern's layers (Kern/Layers.hpp) and for its transformers and
// compositions as values.
//
// Layers: ReaderT, StateT, LazyStateT, CPSWriterT, RWST, LazyRWST and
// CPSRWST give both alternatives the same inputs (so StateT's <!>
// backtracks: the right alternative starts from the state the left one was
// given, not from where it stopped); IdentityT, WriterT and LazyWriterT are
// the base's <!> on the actions themselves. Over IO the base's <!> runs the
// right alternative after a synchronous failure of the left; over a base of
// structures (optional values, Either, vectors, Identity) the right action
// is handed to the structure's <!> deferred, run only if it looks at it.
// MaybeT and ExceptT decide by the left's result: Nothing, or Left e1, runs
// the right action, and two failures join as Left (e1 <> e2), the left's
// error first. An operand may be a Kern::Lazy of an action, forced when it
// runs. some and many are the defaults over the layer's Applicative
// (Kern/Layers/Applicative.hpp), stored as the layer's std::function: over
// IO they end at the first synchronous failure, over optional values and
// Either at the first Nothing or Left; over a base that never fails they do
// not end.
//
// Values: IdentityT, Backwards and Reverse (no reversal of the choice),
// Compose (the outer <!>) and ReaderT are the wrapped type's <!>; Lift keeps
// a Pure left operand without looking at the right one; Product chooses
// component by component.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <Kern/Compose.hpp>
#include <Kern/Either.hpp>
#include <Kern/IdentityT.hpp>
#include <Kern/Layers.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/Transformers.hpp>

#include <Data/Functor/Alt.hpp>
#include <Data/Functor/Bind/Layers.hpp>
#include <Data/Functor/Bind/Transformers.hpp>

namespace Data::Functor::Alt {

namespace detail {
namespace L = Kern::Layers;

template <class M>
inline constexpr bool structureBase = false;
template <>
inline constexpr bool structureBase<Kern::MaybeF> = true;
template <>
inline constexpr bool structureBase<Kern::VectorF> = true;
template <>
inline constexpr bool structureBase<Kern::IdentityF> = true;
template <class E>
inline constexpr bool structureBase<Kern::EitherF<E>> = true;

// An operand as an action to run: a deferred one is forced when it runs.
template <class X>
auto runs(const X& x) {
  return [&x](auto&&... i) -> decltype(auto) { return forced(x)(std::forward<decltype(i)>(i)...); };
}
// The base's <!> of two base actions, as a base action.
template <class M, class X, class Y>
auto baseAlt(X x, Y y) {
  if constexpr (structureBase<M>)
    return [x = std::move(x), y = std::move(y)] { return Alt<M>::alt(forced(x)(), Kern::delay([y] { return forced(y)(); })); };
  else
    return Alt<M>::alt(std::move(x), std::move(y));
}
// x and y given the same leading inputs, then the base's <!>.
template <class M, class X, class Y, class... Front>
decltype(auto) altWith(const X& x, const Y& y, const Front&... front) {
  return [&x, &y, front...](auto&&... ins) -> decltype(auto) {
    return baseAlt<M>([&x, front...](auto&&... i) -> decltype(auto) { return forced(x)(front..., i...); },
                      [&y, front...](auto&&... i) -> decltype(auto) { return forced(y)(front..., i...); })(ins...);
  };
}

template <class T>
struct FrontInputs;
template <class R, class M>
struct FrontInputs<L::ReaderT<R, M>> {
  template <class X, class Y>
  static auto alt(X x, Y y) {
    return [x = std::move(x), y = std::move(y)](const R& r, auto&&... ins) -> decltype(auto) {
      return altWith<M>(x, y, r)(ins...);
    };
  }
};
template <class S, class M>
struct StateLike {
  template <class X, class Y>
  static auto alt(X x, Y y) {
    return [x = std::move(x), y = std::move(y)](S s0, auto&&... ins) -> decltype(auto) {
      return altWith<M>(x, y, s0)(ins...);
    };
  }
};
template <class R, class S, class M>
struct EnvStateLike {
  template <class X, class Y>
  static auto alt(X x, Y y) {
    return [x = std::move(x), y = std::move(y)](const R& r, S s0, auto&&... ins) -> decltype(auto) {
      return altWith<M>(x, y, r, s0)(ins...);
    };
  }
};
template <class M>
struct SameActions {
  template <class X, class Y>
  static auto alt(X x, Y y) {
    return baseAlt<M>(std::move(x), std::move(y));
  }
};
}  // namespace detail

template <class R, class M>
struct Alt<Kern::Layers::ReaderT<R, M>> : detail::FrontInputs<Kern::Layers::ReaderT<R, M>> , AltBase<Alt<Kern::Layers::ReaderT<R, M>>, Kern::Layers::ReaderT<R, M>> {};
template <class S, class M>
struct Alt<Kern::Layers::StateT<S, M>> : detail::StateLike<S, M> , AltBase<Alt<Kern::Layers::StateT<S, M>>, Kern::Layers::StateT<S, M>> {};
template <class S, class M>
struct Alt<Kern::Layers::LazyStateT<S, M>> : detail::StateLike<Kern::Lazy<S>, M> , AltBase<Alt<Kern::Layers::LazyStateT<S, M>>, Kern::Layers::LazyStateT<S, M>> {};
template <class W, class M>
struct Alt<Kern::Layers::CPSWriterT<W, M>> : detail::StateLike<W, M> , AltBase<Alt<Kern::Layers::CPSWriterT<W, M>>, Kern::Layers::CPSWriterT<W, M>> {};
template <class W, class M>
struct Alt<Kern::Layers::WriterT<W, M>> : detail::SameActions<M> , AltBase<Alt<Kern::Layers::WriterT<W, M>>, Kern::Layers::WriterT<W, M>> {};
template <class W, class M>
struct Alt<Kern::Layers::LazyWriterT<W, M>> : detail::SameActions<M> , AltBase<Alt<Kern::Layers::LazyWriterT<W, M>>, Kern::Layers::LazyWriterT<W, M>> {};
template <class M>
struct Alt<Kern::Layers::IdentityT<M>> : detail::SameActions<M> , AltBase<Alt<Kern::Layers::IdentityT<M>>, Kern::Layers::IdentityT<M>> {};
template <class R, class W, class S, class M>
struct Alt<Kern::Layers::RWST<R, W, S, M>> : detail::EnvStateLike<R, S, M> , AltBase<Alt<Kern::Layers::RWST<R, W, S, M>>, Kern::Layers::RWST<R, W, S, M>> {};
template <class R, class W, class S, class M>
struct Alt<Kern::Layers::LazyRWST<R, W, S, M>> : detail::EnvStateLike<R, Kern::Lazy<S>, M> , AltBase<Alt<Kern::Layers::LazyRWST<R, W, S, M>>, Kern::Layers::LazyRWST<R, W, S, M>> {};
template <class R, class W, class S, class M>
struct Alt<Kern::Layers::CPSRWST<R, W, S, M>> : AltBase<Alt<Kern::Layers::CPSRWST<R, W, S, M>>, Kern::Layers::CPSRWST<R, W, S, M>> {
  template <class X, class Y>
  static auto alt(X x, Y y) {
    return [x = std::move(x), y = std::move(y)](const R& r, S s0, W w0, auto&&... ins) -> decltype(auto) {
      return detail::altWith<M>(x, y, r, s0, w0)(ins...);
    };
  }
};

// MaybeT: the right action runs only after the left gave Nothing.
template <class M>
struct Alt<Kern::Layers::MaybeT<M>> : AltBase<Alt<Kern::Layers::MaybeT<M>>, Kern::Layers::MaybeT<M>> {
  template <class X, class Y>
  static auto alt(X x, Y y) {
    return [x = std::move(x), y = std::move(y)](auto&&... ins) -> decltype(auto) {
      return Kern::Layers::Ctx<M>::bindRun(
          detail::runs(x),
          [&y](auto&& r, auto&&... i) {
            if (r) return Kern::Layers::Ctx<M>::ret(std::forward<decltype(r)>(r), i...);
            return forced(y)(i...);
          },
          ins...);
    };
  }
};

// ExceptT: after Left e1 the right action runs; its Left e2 becomes Left (e1 <> e2).
template <class E, class M>
struct Alt<Kern::Layers::ExceptT<E, M>> : AltBase<Alt<Kern::Layers::ExceptT<E, M>>, Kern::Layers::ExceptT<E, M>> {
  template <class X, class Y>
  static auto alt(X x, Y y) {
    return [x = std::move(x), y = std::move(y)](auto&&... ins) -> decltype(auto) {
      return Kern::Layers::Ctx<M>::bindRun(
          detail::runs(x),
          [&y](auto&& r, auto&&... i) {
            using Ei = std::remove_cvref_t<decltype(r)>;
            if (r.isRight()) return Kern::Layers::Ctx<M>::ret(std::forward<decltype(r)>(r), i...);
            return Kern::Layers::mapRun<M>(
                detail::runs(y),
                [&r](auto&& r2) {
                  if (r2.isRight()) return Ei(std::forward<decltype(r2)>(r2));
                  return Ei::left(Kern::Semigroup<E>::sappend(r.fromLeft(), r2.fromLeft()));
                },
                i...);
          },
          ins...);
    };
  }
};

// ---- values ----------------------------------------------------------------------

namespace detail {
using ::Data::Functor::Bind::Class::detail::fieldOf;
using ::Data::Functor::Bind::Class::detail::GetIdentityT;
using ::Data::Functor::Bind::Class::detail::GetReverse;
using ::Data::Functor::Bind::Class::detail::GetForwards;
using ::Data::Functor::Bind::Class::detail::GetCompose;
// A wrapper's <!>: the wrapped type's, the right operand still deferred if it was.
template <class T, class Base, class Get>
struct WrapperAlt : AltBase<Alt<T>, T> {
  template <class X, class Y>
  static Plain<X> alt(const X& x, const Y& y) {
    return {Alt<Base>::alt(Get{}(forced(x)), fieldOf(y, Get{}))};
  }
};
}  // namespace detail

template <class W>
struct Alt<Kern::IdentityTF<W>> : detail::WrapperAlt<Kern::IdentityTF<W>, W, detail::GetIdentityT> {};
template <class F>
struct Alt<Kern::BackwardsF<F>> : detail::WrapperAlt<Kern::BackwardsF<F>, F, detail::GetForwards> {};
template <class F>
struct Alt<Kern::ReverseF<F>> : detail::WrapperAlt<Kern::ReverseF<F>, F, detail::GetReverse> {};
template <class F, class G>
struct Alt<Kern::ComposeF<F, G>> : detail::WrapperAlt<Kern::ComposeF<F, G>, F, detail::GetCompose> {};

template <class E, class G>
struct Alt<Kern::ReaderTF<E, G>> : AltBase<Alt<Kern::ReaderTF<E, G>>, Kern::ReaderTF<E, G>> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x0, const Y& y0) {
    return {[x = forced(x0), y = forced(y0)](E e) {
      auto l = x.runReaderT(e);
      return Alt<G>::alt(l, Kern::delay([y, e = std::move(e)] { return y.runReaderT(e); }));
    }};
  }
};

// Lift: a Pure left operand wins unexamined; Pure on the right beats Other.
template <class F>
struct Alt<Kern::LiftF<F>> : AltBase<Alt<Kern::LiftF<F>>, Kern::LiftF<F>> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x0, const Y& y0) {
    const auto& x = forced(x0);
    if (x.isPure()) return x;
    const auto& y = forced(y0);
    if (y.isPure()) return y;
    return detail::Plain<X>::other(Alt<F>::alt(x.fromOther(), y.fromOther()));
  }
};

namespace detail {
// The two-sided products (the functor Product, the generic :*:): both
// operands forced, the left first; each side chooses alone.
template <class T, class F, class G, class Make, class L, class R>
struct SideBySideAlt : AltBase<Alt<T>, T> {
  template <class X, class Y>
  static Plain<X> alt(const X& x0, const Y& y0) {
    const auto& x = forced(x0);
    const auto& y = forced(y0);
    return Make{}(Alt<F>::alt(L{}(x), L{}(y)), Alt<G>::alt(R{}(x), R{}(y)));
  }
};
namespace C = ::Data::Functor::Bind::Class::detail;
}  // namespace detail

template <class F, class G>
struct Alt<Kern::ProductF<F, G>>
    : detail::SideBySideAlt<Kern::ProductF<F, G>, F, G, detail::C::MakeProduct<F, G>, detail::C::GetFirst, detail::C::GetSecond> {};

}  // namespace Data::Functor::Alt
