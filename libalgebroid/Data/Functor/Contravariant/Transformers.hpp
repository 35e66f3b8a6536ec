// Divise, Decide and Conclude (with the Kern::Contravariant they rest on) of
// kern's functor wrappers, compositions and transformers over a consumer.
//
// Values: Backwards, Reverse and IdentityT (the wrapped consumer's, the
// operands in the same order), Compose (the outer Apply's liftF2 of the inner
// divise or decide; conclude is the outer pure), Product (both operands
// forced, the first first, each side alone), ReaderT (one environment to
// both, each application deferred).
//
// Layers (Kern/Layers.hpp; an action over a consumer M is a callable from the
// layer's inputs to an M of the layer's result, so name the tag:
// `divise<A, Kern::Layers::StateT<S, M>>(split, x, y)`): ReaderT and
// IdentityT hand the inputs on; StateT, WriterT and RWST split with
// strictFanout (the pair or triple forced, then the split), LazyStateT,
// LazyWriterT and LazyRWST with lazyFanout (nothing forced, the split run at
// most once). decide's pair choice forces the value first in the strict forms;
// in the lazy forms pick receives the value's Kern::Lazy cell, so a pick that
// ignores it forces nothing. MaybeT splits Nothing into (Nothing, Nothing);
// ExceptT hands a Left to both halves. MaybeT's decide is its divise of the
// chosen side (Just on that side, Nothing on the other); its conclude is M's
// conquer, the same value for every v. Every layer's conclude ignores the
// environment and the state. ExceptT has no Decide, and neither has Const.
#pragma once

#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include <Kern/Compose.hpp>
#include <Kern/Contravariant.hpp>
#include <Kern/Either.hpp>
#include <Kern/Functor.hpp>
#include <Kern/IdentityT.hpp>
#include <Kern/Layers.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/MonoidWrappers.hpp>
#include <Kern/Transformers.hpp>
#include <Kern/Once.hpp>

#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Bind/Transformers.hpp>
#include <Data/Functor/Contravariant/Conclude.hpp>
#include <Data/Functor/Contravariant/Decide.hpp>
#include <Data/Functor/Contravariant/Divise.hpp>

namespace Data::Functor::Contravariant::Transformers::detail {
namespace L = Kern::Layers;
using ::Data::Functor::Bind::Class::forced;
using ::Data::Functor::Bind::Class::detail::fieldOf;
using ::Data::Functor::Bind::Class::detail::GetForwards;
using ::Data::Functor::Bind::Class::detail::GetIdentityT;
using ::Data::Functor::Bind::Class::detail::GetReverse;
// Accessor for the AltMonoidF wrapper, with the same calling form as GetForwards, GetReverse and
// GetIdentityT so it can fill WrapperRows' Get parameter. It returns a reference into its
// argument, so the wrapper must outlive the use of the result.
struct GetAlt {
  template <class X>
  const auto& operator()(const X& x) const { return x.getAlt; }
};

// An action's application to the inputs, deferred.
template <class X, class... In>
auto deferredRun(const X& x, const In&... in) {
  // The action and every input are captured by copy, because the delayed run may be forced after
  // the call that supplied the inputs has returned. With an empty pack, as for IdentityT or
  // WriterT, this defers a plain x().
  return Kern::delay([x, in...] { return x(in...); });
}

// The result shapes of the layers over a consumer: what a layer's action
// gives M to consume, for a value A, and how a consumer of A's sees it.
template <class T>
struct Shape;
// Each Shape keeps the value at index 0, with the state or log after it. withValue, lazyShape,
// TupleSplit, TupleChoice and ValueOf all rely on that position, so a new layer's shape has to
// follow it.
template <class S, class M>
struct Shape<L::StateT<S, M>> {
  template <class A>
  using Of = std::pair<A, S>;
};
template <class W, class M>
struct Shape<L::WriterT<W, M>> {
  template <class A>
  using Of = std::pair<A, W>;
};
// The result order is value, state, log, which differs from the parameter order R, W, S. The
// environment R is an input only and has no place in the result.
template <class R, class W, class S, class M>
struct Shape<L::RWST<R, W, S, M>> {
  template <class A>
  using Of = std::tuple<A, S, W>;
};
// The pair itself is a plain object and each component is its own cell. That lets a consumer take
// the pair apart without forcing the value or the state, and it is what lazyShape detects.
template <class S, class M>
struct Shape<L::LazyStateT<S, M>> {
  template <class A>
  using Of = std::pair<Kern::Lazy<A>, Kern::Lazy<S>>;
};
template <class W, class M>
struct Shape<L::LazyWriterT<W, M>> {
  template <class A>
  using Of = std::pair<Kern::Lazy<A>, Kern::Lazy<W>>;
};
// The same order as the strict RWST shape, with each of the three components in a cell of its own.
template <class R, class W, class S, class M>
struct Shape<L::LazyRWST<R, W, S, M>> {
  template <class A>
  using Of = std::tuple<Kern::Lazy<A>, Kern::Lazy<S>, Kern::Lazy<W>>;
};

// The value of a result tuple and the tuple with another value in its place.
template <class P>
decltype(auto) valueOf(const P& p) {
  return std::get<0>(p);
}
// Rebuilds the result with a value of a possibly different type V and copies the state and log
// across unchanged. Replacing the value of (10, s) by "ten" gives ("ten", s), whose first type is
// now a string.
template <class V, class P>
auto withValue(V v, const P& p) {
  // Two sizes are handled: a pair for state or writer results, and otherwise a triple for the RWST
  // forms. The fallback reads index 2, so a longer tuple would lose its tail and needs a branch of
  // its own.
  if constexpr (std::tuple_size_v<P> == 2)
    return std::pair<V, std::tuple_element_t<1, P>>(std::move(v), std::get<1>(p));
  else
    return std::tuple<V, std::tuple_element_t<1, P>, std::tuple_element_t<2, P>>(std::move(v), std::get<1>(p),
                                                                                 std::get<2>(p));
}
// Looks at the first component alone. That is enough because each Shape makes either all of its
// components lazy or none of them; a mixed shape would be misjudged here.
template <class P>
inline constexpr bool lazyShape = Kern::IsLazy<std::remove_cvref_t<std::tuple_element_t<0, P>>>::value;

// The split of a result tuple: strict forms split the value at once, lazy
// forms defer one split shared by both halves.
template <class Split>
struct TupleSplit {
  // Kept by value and called through a const operator(), so the split has to be callable as const.
  // One TupleSplit serves every run of the action that holds it.
  Split split;
  template <class P>
  auto operator()(const P& p) const {
    // The form is chosen at compile time from the tuple's type, so the same splitter serves the
    // strict and the lazy layers. Kern::Forced strips the cell to give the type the split reads.
    if constexpr (lazyShape<P>) {
      using A = Kern::Forced<std::remove_cvref_t<std::tuple_element_t<0, P>>>;
      using BC = std::remove_cvref_t<std::invoke_result_t<const Split&, const A&>>;
      // One cell holds the whole split result, and both halves below are mapped from it, so
      // forcing both does not run the split twice. The split and the value's cell are copied in
      // because the cell may be forced after p is gone.
      const auto t = Kern::Lazy<BC>::defer([split = split, a = std::get<0>(p)]() -> BC { return split(*a); });
      // Both halves carry the same state and log as p; only the value differs. Calling the split
      // separately in each half would give the same values but would repeat its work.
      return std::pair(withValue(t.map([](const BC& bc) { return bc.first; }), p),
                       withValue(t.map([](const BC& bc) { return bc.second; }), p));
    } else {
      // The split runs here, before either half reaches a consumer. With a split of n into (n, n +
      // 1), the input (10, s) becomes (10, s) for the left consumer and (11, s) for the right one.
      const auto bc = split(std::get<0>(p));
      return std::pair(withValue(bc.first, p), withValue(bc.second, p));
    }
  }
};
// The choice of a result tuple: strict forms pick the value; lazy forms hand
// pick the value's cell, so nothing is forced unless pick looks.
template <class Pick>
struct TupleChoice {
  // The pick is kept by value and called as const. It must return an Either, whose left_type and
  // right_type fix the value types of the two tuples that can come out.
  Pick pick;
  template <class P>
  auto operator()(const P& p) const {
    // The pick itself runs at once in both forms, since the side has to be known before a tuple
    // can be handed on. In a strict form it gets the plain value; in a lazy form it gets the cell
    // and must dereference it to see the value.
    const auto e = pick(std::get<0>(p));
    using E = std::remove_cvref_t<decltype(e)>;
    using B = typename E::left_type;
    using C = typename E::right_type;
    // The picked value is already computed, so it is wrapped in a Lazy only to give the tuple the
    // lazy layer's shape again. Without the wrapping, the chosen consumer would be handed a tuple
    // of the wrong type.
    if constexpr (lazyShape<P>) {
      using Out = Kern::Either<decltype(withValue(Kern::Lazy<B>(std::declval<B>()), p)),
                               decltype(withValue(Kern::Lazy<C>(std::declval<C>()), p))>;
      return e.isLeft() ? Out::left(withValue(Kern::Lazy<B>(e.fromLeft()), p))
                        : Out::right(withValue(Kern::Lazy<C>(e.fromRight()), p));
    } else {
      using Out = Kern::Either<decltype(withValue(std::declval<B>(), p)), decltype(withValue(std::declval<C>(), p))>;
      // With a pick that sends even n to left(n / 2) and odd n to right("odd"), (10, s) becomes
      // left (5, s) and (7, s) becomes right ("odd", s). The state or log goes along with
      // whichever side is chosen.
      return e.isLeft() ? Out::left(withValue(e.fromLeft(), p)) : Out::right(withValue(e.fromRight(), p));
    }
  }
};
// The value of a result tuple, forced: what conclude's consumer reads.
struct ValueOf {
  // Returns by value, so the consumer does not depend on the tuple's lifetime. It works for strict
  // and lazy shapes alike because forced is applied to whichever component type is found.
  template <class P>
  auto operator()(const P& p) const {
    return forced(std::get<0>(p));
  }
};

// The layers whose inputs lead their action: (R), (S), (), (R, S).
template <class T>
struct Inputs;
template <class R, class M>
struct Inputs<L::ReaderT<R, M>> {
  using Base = M;
  // Turns a callable over a pack of inputs into one with the layer's exact signature. The lambda
  // is not mutable, so go is called as const and one action can be applied many times.
  template <class Go>
  static auto over(Go go) {
    return [go = std::move(go)](const R& r) { return go(r); };
  }
};
// A layer with no inputs yields a nullary callable. WriterT, LazyWriterT, MaybeT and ExceptT
// inherit this form, since what they add shows up in the result and not in the arguments.
template <class M>
struct Inputs<L::IdentityT<M>> {
  using Base = M;
  template <class Go>
  static auto over(Go go) {
    return [go = std::move(go)] { return go(); };
  }
};
template <class S, class M>
struct Inputs<L::StateT<S, M>> {
  using Base = M;
  template <class Go>
  static auto over(Go go) {
    // The state arrives by value and go sees it as an lvalue. In divise and decide, deferredRun
    // then copies it once per operand, so both sides start from the same state.
    return [go = std::move(go)](S s) { return go(s); };
  }
};
template <class S, class M>
struct Inputs<L::LazyStateT<S, M>> {
  using Base = M;
  template <class Go>
  static auto over(Go go) {
    // Takes the state's cell and passes it on unforced; whether the state is ever computed is left
    // to the operands.
    return [go = std::move(go)](Kern::Lazy<S> s) { return go(s); };
  }
};
// Inherits Base as well as over, so LayerRows finds M through the same name in every layer.
template <class W, class M>
struct Inputs<L::WriterT<W, M>> : Inputs<L::IdentityT<M>> {};
template <class W, class M>
struct Inputs<L::LazyWriterT<W, M>> : Inputs<L::IdentityT<M>> {};
template <class M>
struct Inputs<L::MaybeT<M>> : Inputs<L::IdentityT<M>> {};
template <class E, class M>
struct Inputs<L::ExceptT<E, M>> : Inputs<L::IdentityT<M>> {};
// Inputs come in the order environment, then state, and W is absent because the log is output
// only. An action over RWST has to accept (r, s) in this order.
template <class R, class W, class S, class M>
struct Inputs<L::RWST<R, W, S, M>> {
  using Base = M;
  template <class Go>
  static auto over(Go go) {
    return [go = std::move(go)](const R& r, S s) { return go(r, s); };
  }
};
template <class R, class W, class S, class M>
struct Inputs<L::LazyRWST<R, W, S, M>> {
  using Base = M;
  template <class Go>
  static auto over(Go go) {
    return [go = std::move(go)](const R& r, Kern::Lazy<S> s) { return go(r, s); };
  }
};

// The optional and Either splits of MaybeT and ExceptT.
template <class Split>
struct OptionalSplit {
  // Lifts a split on A to a split on optional A for MaybeT, giving each half an optional of its
  // own type.
  Split split;
  template <class A>
  auto operator()(const std::optional<A>& o) const {
    using BC = std::remove_cvref_t<std::invoke_result_t<const Split&, const A&>>;
    using Out = std::pair<std::optional<typename BC::first_type>, std::optional<typename BC::second_type>>;
    // An empty input never reaches the split, which could not be given a value. The default-built
    // pair is two empty optionals.
    if (!o) return Out();
    const auto bc = split(*o);
    // With a split of n into (n, n + 1), an input holding 3 gives optionals holding 3 and 4. Both
    // halves are always present when the input is.
    return Out(bc.first, bc.second);
  }
};
template <class Split>
struct EitherSplit {
  // The Either counterpart of OptionalSplit. The error type E stays the same in both halves, while
  // the right types come from the split's pair.
  Split split;
  template <class E, class A>
  auto operator()(const Kern::Either<E, A>& o) const {
    using BC = std::remove_cvref_t<std::invoke_result_t<const Split&, const A&>>;
    using EB = Kern::Either<E, typename BC::first_type>;
    using EC = Kern::Either<E, typename BC::second_type>;
    // The split is skipped on a Left, and the error is copied into each half. The Left has to be
    // rebuilt because the halves are Eithers with other right types.
    if (o.isLeft()) return std::pair<EB, EC>(EB::left(o.fromLeft()), EC::left(o.fromLeft()));
    const auto bc = split(o.fromRight());
    return std::pair<EB, EC>(EB::right(bc.first), EC::right(bc.second));
  }
};
// MaybeT's choice as a split: the chosen side gets Just, the other Nothing.
template <class Pick>
struct OptionalChoice {
  // Works on an Either-returning pick but produces a pair, which lets MaybeT's decide go through
  // the base's divise. Both operands therefore get an input, and the side not chosen gets an empty
  // one.
  Pick pick;
  template <class A>
  auto operator()(const std::optional<A>& o) const {
    using E = std::remove_cvref_t<std::invoke_result_t<const Pick&, const A&>>;
    using Out = std::pair<std::optional<typename E::left_type>, std::optional<typename E::right_type>>;
    // The pick is not called on an empty input, and both sides receive an empty optional, just as
    // in OptionalSplit.
    if (!o) return Out();
    const auto e = pick(*o);
    // With a pick that sends even n to left(n / 2) and odd n to right(n), an input holding 4 gives
    // (2, empty) and one holding 7 gives (empty, 7).
    return e.isLeft() ? Out(e.fromLeft(), std::nullopt) : Out(std::nullopt, e.fromRight());
  }
};

// A consumer's input of a layer's result for a value A, and its kind.
enum class Kind { value, optional, either, tuple };
// The tuple kind is the default, so the state, writer and RWST layers need only a Shape. A layer
// with any other result has to specialise this template, or the lookup of type lands on an
// undefined Shape.
template <class T, class A>
struct ResultOf {
  static constexpr Kind kind = Kind::tuple;
  using type = typename Shape<T>::template Of<A>;
};
// The environment leaves no trace in the result, so the base consumer reads A itself and the split
// or pick can be passed on unwrapped.
template <class R, class M, class A>
struct ResultOf<L::ReaderT<R, M>, A> {
  static constexpr Kind kind = Kind::value;
  using type = A;
};
template <class M, class A>
struct ResultOf<L::IdentityT<M>, A> {
  static constexpr Kind kind = Kind::value;
  using type = A;
};
template <class M, class A>
struct ResultOf<L::MaybeT<M>, A> {
  static constexpr Kind kind = Kind::optional;
  using type = std::optional<A>;
};
// The sole layer of kind either. splitOf and mapValue handle this kind, while decide and conclude
// in LayerRows have no branch for it.
template <class E, class M, class A>
struct ResultOf<L::ExceptT<E, M>, A> {
  static constexpr Kind kind = Kind::either;
  using type = Kern::Either<E, A>;
};

// A layer's divise, decide or conclude: the base's, under the layer's
// inputs, with the layer's split or choice.
template <class T>
struct LayerRows {
  using M = typename Inputs<T>::Base;
  template <class A>
  using In = typename ResultOf<T, A>::type;
  // The kind belongs to the layer and is the same for every value type, so int serves here merely
  // to name an instance of ResultOf.
  static constexpr Kind kind = ResultOf<T, int>::kind;

  // Adapts a split on A to one on the layer's whole result for A, which is what the base's divise
  // is given.
  template <class Split>
  static auto splitOf(Split split) {
    // The branches return different types, so the choice has to be made with if constexpr. For
    // kind value the split is returned as it is.
    if constexpr (kind == Kind::tuple)
      return TupleSplit<Split>{std::move(split)};
    else if constexpr (kind == Kind::optional)
      return OptionalSplit<Split>{std::move(split)};
    else if constexpr (kind == Kind::value)
      return split;
    else
      return EitherSplit<Split>{std::move(split)};
  }
  // A must be given explicitly, since it appears in no parameter type. For StateT, applying the
  // result to s calls the base's divise at pair<A, S> with the adapted split and the delayed runs
  // x(s) and y(s).
  template <class A, class Split, class X, class Y>
  static auto divise(Split split, const X& x, const Y& y) {
    // The operands and the adapted split are copied into the returned action, which therefore
    // stands on its own and can be stored and applied later. The split is adapted once, when the
    // action is built.
    return Inputs<T>::over([sp = splitOf(std::move(split)), x, y](const auto&... in) {
      // Neither operand has run when the base's divise is entered. Both runs are delayed, so how
      // much of them is evaluated, and in what order, is the base's decision.
      return Divise::Divise<M>::template divise<In<A>>(sp, deferredRun(x, in...), deferredRun(y, in...));
    });
  }
  template <class A, class Pick, class X, class Y>
  static auto decide(Pick pick, const X& x, const Y& y) {
    // MaybeT needs no Decide for its base, only a Divise, because OptionalChoice has already
    // turned the choice into a split.
    if constexpr (kind == Kind::optional) {
      return Inputs<T>::over([sp = OptionalChoice<Pick>{std::move(pick)}, x, y](const auto&... in) {
        return Divise::Divise<M>::template divise<In<A>>(sp, deferredRun(x, in...), deferredRun(y, in...));
      });
    } else {
      // The lambda is called on the spot so that choice can have a different type per kind. It
      // moves from pick, which must not be used afterwards.
      auto choice = [&] {
        if constexpr (kind == Kind::value)
          return std::move(pick);
        else
          return TupleChoice<Pick>{std::move(pick)};
      }();
      return Inputs<T>::over([choice = std::move(choice), x, y](const auto&... in) {
        // The pair or plain-value layers do use the base's Decide, at the layer's result type.
        // Each run is delayed, so the base's decide can work out the side before it looks at an
        // operand.
        return Decide::Decide<M>::template decide<In<A>>(choice, deferredRun(x, in...), deferredRun(y, in...));
      });
    }
  }
  template <class A, class V>
  static auto conclude(V v) {
    // For MaybeT the argument v is dropped and nothing derived from it is captured. That also
    // means the base has to be Divisible here, whereas the other kinds need its Conclude.
    if constexpr (kind == Kind::optional) {
      return Inputs<T>::over([](const auto&...) {
        // The cell can be static because conquer depends on types alone and not on v; a value
        // built from v could not be shared between calls like this. constinit keeps the
        // initialisation of the cell itself at compile time, and the consumer is made inside get
        // when the action is applied.
        static constinit Kern::Once<const decltype(Kern::Divisible<M>::template conquer<In<A>>())> c;
        return c.get([] { return Kern::Divisible<M>::template conquer<In<A>>(); });
      });
    } else if constexpr (kind == Kind::value) {
      // The base consumer is built once, when conclude is called, and each application returns a
      // copy of it whatever the inputs are.
      return Inputs<T>::over([c = Conclude::Conclude<M>::template conclude<A>(std::move(v))](const auto&...) { return c; });
    } else {
      // The base's conclude<A>(v) reads an A, but the layer's consumer is handed a tuple. The
      // contramap with ValueOf bridges the two: for (a, s), a is forced and passed to the consumer
      // and s is ignored.
      auto c = Kern::Contravariant<M>::template contramap<In<A>>(
          ValueOf{}, Conclude::Conclude<M>::template conclude<A>(std::move(v)));
      return Inputs<T>::over([c = std::move(c)](const auto&...) { return c; });
    }
  }
};

// A value wrapper's row: the wrapped consumer's, rewrapped.
template <class T, class Base, class Get>
struct WrapperRows {
  // T::apply<A> is the wrapper type, and the braces build it straight from the base's consumer.
  // The operands keep their order for every wrapper, Reverse included.
  template <class A, class Split, class X, class Y>
  static typename T::template apply<A> divise(Split split, const X& x, const Y& y) {
    return {Divise::Divise<Base>::template divise<A>(std::move(split), fieldOf(x, Get{}), fieldOf(y, Get{}))};
  }
  template <class A, class Pick, class X, class Y>
  static typename T::template apply<A> decide(Pick pick, const X& x, const Y& y) {
    return {Decide::Decide<Base>::template decide<A>(std::move(pick), fieldOf(x, Get{}), fieldOf(y, Get{}))};
  }
  // There is no operand to unwrap here, so Get plays no part and the base's consumer is simply
  // wrapped.
  template <class A, class V>
  static typename T::template apply<A> conclude(V v) {
    return {Conclude::Conclude<Base>::template conclude<A>(std::move(v))};
  }
};
template <class T, class Base, class Get>
struct WrapperContravariant : Kern::ContravariantBase<Kern::Contravariant<T>> {
  // Unlike the rows above, this forces the wrapper as soon as contramap is called, then maps the
  // consumer found inside. The base class is given Contravariant<T>, the specialisation that will
  // derive from this struct.
  template <class A, class K, class X>
  static typename T::template apply<A> contramap(K k, const X& x) {
    return {Kern::Contravariant<Base>::template contramap<A>(std::move(k), Get{}(forced(x)))};
  }
};

// The rows of a pair of consumers (Product, :*:): both operands forced, the
// left first; each side alone, F's on the left and G's on the right.
template <class T, class F, class G, class GetL, class GetR>
struct PairRows {
  // The split is taken by const reference and not moved, because both components use it. It is
  // handed to F's and G's divise separately, so consuming one input through both components can
  // run it twice.
  template <class A, class Split, class X, class Y>
  static typename T::template apply<A> divise(const Split& split, const X& x0, const Y& y0) {
    // Both operands are forced before either component is combined, and each is forced once even
    // though two fields are read from it. The names are bound to const references, which also keep
    // a returned temporary alive to the end of the call.
    const auto& x = forced(x0);
    const auto& y = forced(y0);
    // Elements of a braced list are evaluated from left to right, so F's divise is called before
    // G's.
    return {Divise::Divise<F>::template divise<A>(split, GetL{}(x), GetL{}(y)),
            Divise::Divise<G>::template divise<A>(split, GetR{}(x), GetR{}(y))};
  }
  // Follows divise with the same forcing order. Each component picks for itself, so pick must give
  // the same answer for the same input or the two sides could disagree.
  template <class A, class Pick, class X, class Y>
  static typename T::template apply<A> decide(const Pick& pick, const X& x0, const Y& y0) {
    const auto& x = forced(x0);
    const auto& y = forced(y0);
    return {Decide::Decide<F>::template decide<A>(pick, GetL{}(x), GetL{}(y)),
            Decide::Decide<G>::template decide<A>(pick, GetR{}(x), GetR{}(y))};
  }
  template <class A, class V>
  static typename T::template apply<A> conclude(const V& v) {
    // The same v goes to both components and so is not moved from; F and G each need their own
    // Conclude.
    return {Conclude::Conclude<F>::template conclude<A>(v), Conclude::Conclude<G>::template conclude<A>(v)};
  }
};
struct GetFirst {
  template <class X>
  const auto& operator()(const X& x) const {
    return x.first;
  }
};
struct GetSecond {
  template <class X>
  const auto& operator()(const X& x) const {
    return x.second;
  }
};
// The field accessors are parameters of PairRows, so another pair type with different field names
// can reuse the rows by supplying its own.
template <class F, class G>
using ProductRows = PairRows<Kern::ProductF<F, G>, F, G, GetFirst, GetSecond>;

// Compose's rows: the outer liftF2 of the inner operation; conclude the outer
// pure of the inner conclude.
template <class F, class G>
struct ComposeRows {
  using Get = ::Data::Functor::Bind::Class::detail::GetCompose;
  template <class A, class Split, class X, class Y>
  static Kern::Compose<F, G, A> divise(Split split, const X& x, const Y& y) {
    // The combining function handed to the outer Apply. l and r are the inner consumers that F
    // holds, and the split is copied into the inner divise on each call, since F may call this
    // more than once.
    auto d = [split = std::move(split)](const auto& l, const auto& r) {
      return Divise::Divise<G>::template divise<A>(split, l, r);
    };
    // The first operand is forced and opened here, while the second goes through fieldOf, so the
    // two are deliberately not treated alike. F needs an Apply and G a Divise.
    return {::Data::Functor::Bind::Class::Apply<F>::liftF2(std::move(d), Get{}(forced(x)), fieldOf(y, Get{}))};
  }
  template <class A, class Pick, class X, class Y>
  static Kern::Compose<F, G, A> decide(Pick pick, const X& x, const Y& y) {
    auto d = [pick = std::move(pick)](const auto& l, const auto& r) {
      return Decide::Decide<G>::template decide<A>(pick, l, r);
    };
    // As in divise, but the inner operation is G's decide. The outer structures of both operands
    // are combined whichever side pick chooses, because pick runs only inside the inner consumer.
    return {::Data::Functor::Bind::Class::Apply<F>::liftF2(std::move(d), Get{}(forced(x)), fieldOf(y, Get{}))};
  }
  template <class A, class V>
  static Kern::Compose<F, G, A> conclude(V v) {
    // Needs F to be Applicative and not just an Apply, because there are no operands here to
    // supply the outer structure.
    return {Kern::Applicative<F>::pure(Conclude::Conclude<G>::template conclude<A>(std::move(v)))};
  }
};

// ReaderT's rows: one environment to both, each application deferred.
template <class E, class G>
struct ReaderRows {
  template <class A, class Split, class X, class Y>
  static Kern::ReaderT<E, G, A> divise(Split split, const X& x, const Y& y) {
    // x and y are captured unforced, so building the reader evaluates neither. Forcing happens
    // inside the delayed runs, once an environment is known and G asks for the operand.
    return {[split = std::move(split), x, y](E e) {
      return Divise::Divise<G>::template divise<A>(split, Kern::delay([x, e] { return forced(x).runReaderT(e); }),
                                                   Kern::delay([y, e] { return forced(y).runReaderT(e); }));
    }};
  }
  template <class A, class Pick, class X, class Y>
  static Kern::ReaderT<E, G, A> decide(Pick pick, const X& x, const Y& y) {
    // The environment is copied into each delayed run, so neither run depends on this call's
    // parameter. The pick is passed on unchanged because a reader's result is the value itself.
    return {[pick = std::move(pick), x, y](E e) {
      return Decide::Decide<G>::template decide<A>(pick, Kern::delay([x, e] { return forced(x).runReaderT(e); }),
                                                   Kern::delay([y, e] { return forced(y).runReaderT(e); }));
    }};
  }
  template <class A, class V>
  static Kern::ReaderT<E, G, A> conclude(V v) {
    // The consumer is built once, when conclude is called, and copied out for each environment.
    return {[c = Conclude::Conclude<G>::template conclude<A>(std::move(v))](const E&) { return c; }};
  }
};

// A layer's contramap: the base's, on the value of its result.
template <class T>
struct LayerContravariant : Kern::ContravariantBase<Kern::Contravariant<T>> {
  using M = typename Inputs<T>::Base;
  // Mapping k back over a layer leaves the inputs alone and changes only what the base consumer
  // reads. With StateT and k taking a string's length, ("abc", s) is turned into (3, s) before it
  // reaches the consumer x(s).
  template <class A, class K, class X>
  static auto contramap(K k, const X& x) {
    return Inputs<T>::over([k = std::move(k), x](const auto&... in) {
      // x runs as soon as the inputs arrive, unlike the operands of divise and decide, which are
      // delayed. k is captured by copy because the mapped consumer can outlive this application.
      return Kern::Contravariant<M>::template contramap<typename ResultOf<T, A>::type>(
          [k](const auto& p) { return mapValue(k, p); }, x(in...));
    });
  }

 private:
  // Applies k to the value inside one layer result and rebuilds the rest around it, with the
  // branches following the same kinds as splitOf.
  template <class K, class P>
  static auto mapValue(const K& k, const P& p) {
    constexpr Kind kind = ResultOf<T, int>::kind;
    if constexpr (kind == Kind::value) {
      return k(p);
    } else if constexpr (kind == Kind::optional) {
      // An empty optional stays empty and k is not called. The nullopt converts to the optional
      // type of the other branch.
      return p ? std::optional(k(*p)) : std::nullopt;
    } else if constexpr (kind == Kind::tuple) {
      // In a lazy shape k is mapped over the cell, so it is not applied until the consumer forces
      // the value. In a strict shape it is applied here. Either way the state and log are carried
      // over as they are.
      if constexpr (lazyShape<P>)
        return withValue(std::get<0>(p).map(k), p);
      else
        return withValue(k(std::get<0>(p)), p);
    } else {
      using Out = Kern::Either<typename P::left_type, std::remove_cvref_t<decltype(k(p.fromRight()))>>;
      // A Left skips k but still has to be rebuilt, because Out has a different right type from P.
      return p.isLeft() ? Out::left(p.fromLeft()) : Out::right(k(p.fromRight()));
    }
  }
};

}  // namespace Data::Functor::Contravariant::Transformers::detail

namespace Kern {
// A partial specialisation has to sit in the namespace of its primary template, so these are
// declared in Kern while the working code stays in detail. The wrappers differ only in the
// accessor they pass.
template <class F>
struct Contravariant<BackwardsF<F>>
    : ::Data::Functor::Contravariant::Transformers::detail::WrapperContravariant<
          BackwardsF<F>, F, ::Data::Functor::Contravariant::Transformers::detail::GetForwards> {};
template <class F>
struct Contravariant<ReverseF<F>>
    : ::Data::Functor::Contravariant::Transformers::detail::WrapperContravariant<
          ReverseF<F>, F, ::Data::Functor::Contravariant::Transformers::detail::GetReverse> {};
template <class W>
struct Contravariant<IdentityTF<W>>
    : ::Data::Functor::Contravariant::Transformers::detail::WrapperContravariant<
          IdentityTF<W>, W, ::Data::Functor::Contravariant::Transformers::detail::GetIdentityT> {};
template <class F>
struct Contravariant<AltMonoidF<F>>
    : ::Data::Functor::Contravariant::Transformers::detail::WrapperContravariant<
          AltMonoidF<F>, F, ::Data::Functor::Contravariant::Transformers::detail::GetAlt> {};
// Compose: the inner contramap under the outer fmap.
template <class F, class G>
struct Contravariant<ComposeF<F, G>> : ContravariantBase<Contravariant<ComposeF<F, G>>> {
  // Each consumer held by F gets the same k. The lambda keeps its own copy and passes it as const,
  // so F's fmap may call it any number of times, including none.
  template <class A, class K, class X>
  static Compose<F, G, A> contramap(K k, const X& x) {
    return {Functor<F>::fmap([k = std::move(k)](const auto& g) { return Contravariant<G>::template contramap<A>(k, g); },
                             ::Data::Functor::Bind::Class::forced(x).getCompose)};
  }
};
template <class F, class G>
struct Contravariant<ProductF<F, G>> : ContravariantBase<Contravariant<ProductF<F, G>>> {
  // k is used for both fields and is therefore taken by const reference and never moved. The
  // operand is forced once, then both fields are read from it.
  template <class A, class K, class X>
  static Product<F, G, A> contramap(const K& k, const X& x0) {
    const auto& x = ::Data::Functor::Bind::Class::forced(x0);
    return {Contravariant<F>::template contramap<A>(k, x.first), Contravariant<G>::template contramap<A>(k, x.second)};
  }
};
template <class E, class G>
struct Contravariant<ReaderTF<E, G>> : ContravariantBase<Contravariant<ReaderTF<E, G>>> {
  template <class A, class K, class X>
  static ReaderT<E, G, A> contramap(K k, const X& x) {
    // The operand stays unforced until an environment is supplied, so building the mapped reader
    // evaluates nothing of x.
    return {[k = std::move(k), x](E e) {
      return Contravariant<G>::template contramap<A>(k, ::Data::Functor::Bind::Class::forced(x).runReaderT(e));
    }};
  }
};
#define ALGEBROID_LAYER_CONTRAVARIANT(Params, Layer)                                                           \
  template <Params>                                                                                            \
  struct Contravariant<Layers::Layer> : ::Data::Functor::Contravariant::Transformers::detail::LayerContravariant< \
                                            Layers::Layer> {};
// The preprocessor splits macro arguments at each bare comma outside parentheses, and angle
// brackets do not protect one. This name stands in for the comma until the arguments have been
// gathered; writing a real comma in Layers::ReaderT<R, M> would pass too many arguments.
#define ALGEBROID_COMMA ,
// One specialisation per layer, ExceptT included, since mapping under a layer needs only a
// Contravariant base. A new layer needs Inputs and either a Shape or a ResultOf before it can be
// listed here.
ALGEBROID_LAYER_CONTRAVARIANT(class R ALGEBROID_COMMA class M, ReaderT<R ALGEBROID_COMMA M>)
ALGEBROID_LAYER_CONTRAVARIANT(class M, IdentityT<M>)
ALGEBROID_LAYER_CONTRAVARIANT(class M, MaybeT<M>)
ALGEBROID_LAYER_CONTRAVARIANT(class E ALGEBROID_COMMA class M, ExceptT<E ALGEBROID_COMMA M>)
ALGEBROID_LAYER_CONTRAVARIANT(class S ALGEBROID_COMMA class M, StateT<S ALGEBROID_COMMA M>)
ALGEBROID_LAYER_CONTRAVARIANT(class S ALGEBROID_COMMA class M, LazyStateT<S ALGEBROID_COMMA M>)
ALGEBROID_LAYER_CONTRAVARIANT(class W ALGEBROID_COMMA class M, WriterT<W ALGEBROID_COMMA M>)
ALGEBROID_LAYER_CONTRAVARIANT(class W ALGEBROID_COMMA class M, LazyWriterT<W ALGEBROID_COMMA M>)
ALGEBROID_LAYER_CONTRAVARIANT(class R ALGEBROID_COMMA class W ALGEBROID_COMMA class S ALGEBROID_COMMA class M,
                              RWST<R ALGEBROID_COMMA W ALGEBROID_COMMA S ALGEBROID_COMMA M>)
ALGEBROID_LAYER_CONTRAVARIANT(class R ALGEBROID_COMMA class W ALGEBROID_COMMA class S ALGEBROID_COMMA class M,
                              LazyRWST<R ALGEBROID_COMMA W ALGEBROID_COMMA S ALGEBROID_COMMA M>)
#undef ALGEBROID_LAYER_CONTRAVARIANT
}  // namespace Kern

// The rows, one list per interface: every layer but ExceptT has all three.
#define ALGEBROID_CONTRAVARIANT_ROWS(Trait, Params, Tag, Rows) \
  template <Params>                                            \
  struct Trait<Tag> : Rows {};
// Fully qualified from the global namespace because the rows are expanded inside three different
// namespaces.
#define ALGEBROID_TD ::Data::Functor::Contravariant::Transformers::detail
// Expanded once in each trait's own namespace, where its specialisations have to be declared. The
// row types hold divise, decide and conclude together, and as these are member templates, a trait
// that inherits all three instantiates just the one that is called. The helper macros are looked
// up at the point of expansion, so they must stay defined until the last use below.
#define ALGEBROID_ROWS_OF(Trait)                                                                                      \
  ALGEBROID_CONTRAVARIANT_ROWS(Trait, class F, Kern::BackwardsF<F>,                                                  \
                               ALGEBROID_TD::WrapperRows<Kern::BackwardsF<F> ALGEBROID_COMMA F ALGEBROID_COMMA       \
                                                             ALGEBROID_TD::GetForwards>)                             \
  ALGEBROID_CONTRAVARIANT_ROWS(Trait, class F, Kern::ReverseF<F>,                                                    \
                               ALGEBROID_TD::WrapperRows<Kern::ReverseF<F> ALGEBROID_COMMA F ALGEBROID_COMMA         \
                                                             ALGEBROID_TD::GetReverse>)                              \
  ALGEBROID_CONTRAVARIANT_ROWS(Trait, class W, Kern::IdentityTF<W>,                                                  \
                               ALGEBROID_TD::WrapperRows<Kern::IdentityTF<W> ALGEBROID_COMMA W ALGEBROID_COMMA       \
                                                             ALGEBROID_TD::GetIdentityT>)                            \
  ALGEBROID_CONTRAVARIANT_ROWS(Trait, class F, Kern::AltMonoidF<F>,                                                  \
                               ALGEBROID_TD::WrapperRows<Kern::AltMonoidF<F> ALGEBROID_COMMA F ALGEBROID_COMMA       \
                                                             ALGEBROID_TD::GetAlt>)                                  \
  ALGEBROID_CONTRAVARIANT_ROWS(Trait, class F ALGEBROID_COMMA class G, Kern::ProductF<F ALGEBROID_COMMA G>,         \
                               ALGEBROID_TD::ProductRows<F ALGEBROID_COMMA G>)                                      \
  ALGEBROID_CONTRAVARIANT_ROWS(Trait, class F ALGEBROID_COMMA class G, Kern::ComposeF<F ALGEBROID_COMMA G>,         \
                               ALGEBROID_TD::ComposeRows<F ALGEBROID_COMMA G>)                                      \
  ALGEBROID_CONTRAVARIANT_ROWS(Trait, class E ALGEBROID_COMMA class G, Kern::ReaderTF<E ALGEBROID_COMMA G>,         \
                               ALGEBROID_TD::ReaderRows<E ALGEBROID_COMMA G>)                                       \
  ALGEBROID_CONTRAVARIANT_ROWS(Trait, class R ALGEBROID_COMMA class M, Kern::Layers::ReaderT<R ALGEBROID_COMMA M>,  \
                               ALGEBROID_TD::LayerRows<Kern::Layers::ReaderT<R ALGEBROID_COMMA M>>)                 \
  ALGEBROID_CONTRAVARIANT_ROWS(Trait, class M, Kern::Layers::IdentityT<M>,                                           \
                               ALGEBROID_TD::LayerRows<Kern::Layers::IdentityT<M>>)                                 \
  ALGEBROID_CONTRAVARIANT_ROWS(Trait, class M, Kern::Layers::MaybeT<M>, ALGEBROID_TD::LayerRows<Kern::Layers::MaybeT<M>>) \
  ALGEBROID_CONTRAVARIANT_ROWS(Trait, class S ALGEBROID_COMMA class M, Kern::Layers::StateT<S ALGEBROID_COMMA M>,   \
                               ALGEBROID_TD::LayerRows<Kern::Layers::StateT<S ALGEBROID_COMMA M>>)                  \
  ALGEBROID_CONTRAVARIANT_ROWS(Trait, class S ALGEBROID_COMMA class M,                                               \
                               Kern::Layers::LazyStateT<S ALGEBROID_COMMA M>,                                        \
                               ALGEBROID_TD::LayerRows<Kern::Layers::LazyStateT<S ALGEBROID_COMMA M>>)              \
  ALGEBROID_CONTRAVARIANT_ROWS(Trait, class W ALGEBROID_COMMA class M, Kern::Layers::WriterT<W ALGEBROID_COMMA M>,  \
                               ALGEBROID_TD::LayerRows<Kern::Layers::WriterT<W ALGEBROID_COMMA M>>)                 \
  ALGEBROID_CONTRAVARIANT_ROWS(Trait, class W ALGEBROID_COMMA class M,                                               \
                               Kern::Layers::LazyWriterT<W ALGEBROID_COMMA M>,                                       \
                               ALGEBROID_TD::LayerRows<Kern::Layers::LazyWriterT<W ALGEBROID_COMMA M>>)             \
  ALGEBROID_CONTRAVARIANT_ROWS(                                                                                       \
      Trait, class R ALGEBROID_COMMA class W ALGEBROID_COMMA class S ALGEBROID_COMMA class M,                         \
      Kern::Layers::RWST<R ALGEBROID_COMMA W ALGEBROID_COMMA S ALGEBROID_COMMA M>,                                    \
      ALGEBROID_TD::LayerRows<Kern::Layers::RWST<R ALGEBROID_COMMA W ALGEBROID_COMMA S ALGEBROID_COMMA M>>)          \
  ALGEBROID_CONTRAVARIANT_ROWS(                                                                                       \
      Trait, class R ALGEBROID_COMMA class W ALGEBROID_COMMA class S ALGEBROID_COMMA class M,                         \
      Kern::Layers::LazyRWST<R ALGEBROID_COMMA W ALGEBROID_COMMA S ALGEBROID_COMMA M>,                                \
      ALGEBROID_TD::LayerRows<Kern::Layers::LazyRWST<R ALGEBROID_COMMA W ALGEBROID_COMMA S ALGEBROID_COMMA M>>)

namespace Data::Functor::Contravariant::Divise {
// ExceptT is added by hand after the shared list because it has a row for Divise alone. Putting it
// in the list would give it Decide and Conclude rows whose bodies treat its Either as a tuple.
ALGEBROID_ROWS_OF(Divise)
ALGEBROID_CONTRAVARIANT_ROWS(Divise, class E ALGEBROID_COMMA class M, Kern::Layers::ExceptT<E ALGEBROID_COMMA M>,
                             ALGEBROID_TD::LayerRows<Kern::Layers::ExceptT<E ALGEBROID_COMMA M>>)
}  // namespace Data::Functor::Contravariant::Divise
namespace Data::Functor::Contravariant::Decide {
// For most layers the base needs a Decide as well; MaybeT's row asks for the base's Divise
// instead, and Compose also needs an Apply for its outer functor.
ALGEBROID_ROWS_OF(Decide)
}  // namespace Data::Functor::Contravariant::Decide
namespace Data::Functor::Contravariant::Conclude {
// MaybeT's row needs a Divisible base, the tuple layers need the base's Contravariant besides its
// Conclude, and Compose needs its outer functor to be Applicative.
ALGEBROID_ROWS_OF(Conclude)
}  // namespace Data::Functor::Contravariant::Conclude

#undef ALGEBROID_ROWS_OF
#undef ALGEBROID_TD
#undef ALGEBROID_CONTRAVARIANT_ROWS
#undef ALGEBROID_COMMA
