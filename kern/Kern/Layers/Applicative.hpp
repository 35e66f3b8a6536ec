// Layer actions as stored values, and the Applicative of the layers.
//
// Action<M, A> is the std::function type of M's actions giving A (its
// inputs, then its result Ctx<M>::Out<A>): what a value that refers to
// itself, such as a repetition, is stored as. ValueOf<M, Act> is the value
// type of an action (in the lazy forms the Lazy handle it gives).
//
// Applicative<L> for the layers ReaderT, IdentityT, MaybeT, ExceptT, the
// strict, lazy and continuation-passing StateT, WriterT and RWST: pure is
// Layers::pure; liftA2 runs the first action, then the second, and
// combines the values (in the lazy forms deferred, the handles unforced).
// The second operand is made at once and kept.
#pragma once

#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include <Kern/Applicative.hpp>
#include <Kern/Layers.hpp>
#include <Kern/Layers/Bases.hpp>
#include <Kern/Lazy.hpp>

namespace Kern::Layers {

namespace detail {
template <class... T>
struct Types {};
template <class Front, class Back>
struct Prepend;
template <class... F, class... B>
struct Prepend<Types<F...>, Types<B...>> {
  using type = Types<F..., B...>;
};
// The inputs of M's actions, in order: the base contexts take none.
template <class M>
struct InputsOf {
  using type = Types<>;
};
template <class R>
struct InputsOf<FunctionF<R>> {
  using type = Types<const R&>;
};
template <class M, class... Front>
struct InputsBefore : Prepend<Types<Front...>, typename InputsOf<M>::type> {};
template <class R, class M>
struct InputsOf<ReaderT<R, M>> : InputsBefore<M, const R&> {};
template <class S, class M>
struct InputsOf<StateT<S, M>> : InputsBefore<M, S> {};
template <class S, class M>
struct InputsOf<LazyStateT<S, M>> : InputsBefore<M, Lazy<S>> {};
template <class W, class M>
struct InputsOf<CPSWriterT<W, M>> : InputsBefore<M, W> {};
template <class R, class W, class S, class M>
struct InputsOf<RWST<R, W, S, M>> : InputsBefore<M, const R&, S> {};
template <class R, class W, class S, class M>
struct InputsOf<LazyRWST<R, W, S, M>> : InputsBefore<M, const R&, Lazy<S>> {};
template <class R, class W, class S, class M>
struct InputsOf<CPSRWST<R, W, S, M>> : InputsBefore<M, const R&, S, W> {};
template <class W, class M>
struct InputsOf<WriterT<W, M>> : InputsOf<M> {};
template <class W, class M>
struct InputsOf<LazyWriterT<W, M>> : InputsOf<M> {};
template <class M>
struct InputsOf<MaybeT<M>> : InputsOf<M> {};
template <class E, class M>
struct InputsOf<ExceptT<E, M>> : InputsOf<M> {};
template <class M>
struct InputsOf<IdentityT<M>> : InputsOf<M> {};

template <class O, class Ins>
struct FunctionOf;
template <class O, class... In>
struct FunctionOf<O, Types<In...>> {
  using type = std::function<O(In...)>;
};
template <class Act, class Ins>
struct RunResult;
template <class Act, class... In>
struct RunResult<Act, Types<In...>> {
  using type = std::remove_cvref_t<std::invoke_result_t<const Act&, In...>>;
};

// f on two values; on two handles (the lazy forms), deferred.
template <class F, class A, class B>
auto combine(const F& f, const A& a, const B& b) {
  if constexpr (IsLazy<A>::value && IsLazy<B>::value)
    return delay([f, a, b] { return std::invoke(f, *a, *b); });
  else
    return std::invoke(f, a, b);
}

template <class T>
struct LayerApplicative : ApplicativeBase<LayerApplicative<T>> {
  template <class A>
  static auto pure(A&& a) {
    return Layers::pure<T>(Plain<A>(std::forward<A>(a)));
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn f, FA fa, MkB&& mkb) {
    return Layers::bind<T>(std::move(fa), [f = std::move(f), fb = Plain<std::invoke_result_t<MkB&>>(std::invoke(mkb))](
                                              const auto& a, auto&&... ins) -> decltype(auto) {
      return mapRun<T>(fb, [&](const auto& b) { return combine(f, a, b); }, std::forward<decltype(ins)>(ins)...);
    });
  }
};
}  // namespace detail

template <class M, class A>
using Action = typename detail::FunctionOf<typename Ctx<M>::template Out<A>, typename detail::InputsOf<M>::type>::type;
template <class M, class Act>
using ValueOf = typename Ctx<M>::template Val<typename detail::RunResult<Act, typename detail::InputsOf<M>::type>::type>;

}  // namespace Kern::Layers

namespace Kern {
template <class R, class M>
struct Applicative<Layers::ReaderT<R, M>> : Layers::detail::LayerApplicative<Layers::ReaderT<R, M>> {};
template <class M>
struct Applicative<Layers::IdentityT<M>> : Layers::detail::LayerApplicative<Layers::IdentityT<M>> {};
template <class M>
struct Applicative<Layers::MaybeT<M>> : Layers::detail::LayerApplicative<Layers::MaybeT<M>> {};
template <class E, class M>
struct Applicative<Layers::ExceptT<E, M>> : Layers::detail::LayerApplicative<Layers::ExceptT<E, M>> {};
template <class S, class M>
struct Applicative<Layers::StateT<S, M>> : Layers::detail::LayerApplicative<Layers::StateT<S, M>> {};
template <class S, class M>
struct Applicative<Layers::LazyStateT<S, M>> : Layers::detail::LayerApplicative<Layers::LazyStateT<S, M>> {};
template <class W, class M>
struct Applicative<Layers::WriterT<W, M>> : Layers::detail::LayerApplicative<Layers::WriterT<W, M>> {};
template <class W, class M>
struct Applicative<Layers::LazyWriterT<W, M>> : Layers::detail::LayerApplicative<Layers::LazyWriterT<W, M>> {};
template <class W, class M>
struct Applicative<Layers::CPSWriterT<W, M>> : Layers::detail::LayerApplicative<Layers::CPSWriterT<W, M>> {};
template <class R, class W, class S, class M>
struct Applicative<Layers::RWST<R, W, S, M>> : Layers::detail::LayerApplicative<Layers::RWST<R, W, S, M>> {};
template <class R, class W, class S, class M>
struct Applicative<Layers::LazyRWST<R, W, S, M>> : Layers::detail::LayerApplicative<Layers::LazyRWST<R, W, S, M>> {};
template <class R, class W, class S, class M>
struct Applicative<Layers::CPSRWST<R, W, S, M>> : Layers::detail::LayerApplicative<Layers::CPSRWST<R, W, S, M>> {};
}  // namespace Kern
