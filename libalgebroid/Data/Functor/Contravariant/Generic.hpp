// Divise, Decide and Conclude (with their Kern::Contravariant) of kern's
// generic representation pieces (Kern/Generic1.hpp), and the generic front
// ends that go through a type's description and back.
//
//   U1        both operands forced, the first first; conclude is U1
//   V1        the first operand forced (no value exists); no Conclude
//   Rec1, M1  the wrapped consumer's, the operands in the same order
//   :*:       both operands forced, the first first; each side alone
//   :.:       the outer Apply's liftF2 of the inner divise or decide;
//             conclude is the outer pure of the inner conclude
//
// gdivise<G, A>(split, x, y), gdivised<G>(x, y), gdecide<G, A>(pick, x, y),
// gdecided<G>(x, y), gconclude<G, A>(v), gconcluded<G>(): G's from1 of the
// operands, the representation's operation, G's to1.
#pragma once

#include <utility>

#include <Kern/Contravariant.hpp>
#include <Kern/Either.hpp>
#include <Kern/Generic1.hpp>
#include <Kern/Void.hpp>

#include <Data/Functor/Bind/Generic.hpp>
#include <Data/Functor/Contravariant/Transformers.hpp>

namespace Data::Functor::Contravariant::Generic::detail {
namespace GR = Kern::GenericRep;
using ::Data::Functor::Bind::Class::forced;
using ::Data::Functor::Bind::Class::detail::GetM1;
using ::Data::Functor::Bind::Class::detail::GetRec1;

// U1: both operands looked at, the split or choice never.
struct U1Rows {
  // x is forced before y, so if forcing x throws, y is left untouched. A has to be named by the
  // caller, since nothing in the arguments lets it be deduced.
  template <class A, class Fn, class X, class Y>
  static GR::U1of<A> divise(const Fn&, const X& x, const Y& y) {
    (void)forced(x);
    (void)forced(y);
    return {};
  }
  template <class A, class Fn, class X, class Y>
  static GR::U1of<A> decide(const Fn& f, const X& x, const Y& y) {
    // The choice function goes in where divise takes its split; neither is called, so one body
    // serves and the forcing order stays the same for the two operations.
    return divise<A>(f, x, y);
  }
  // v is neither called nor stored, as U1 has no field to keep it in.
  template <class A, class V>
  static GR::U1of<A> conclude(const V&) {
    return {};
  }
};
// V1: the first operand has no value to give.
struct V1Rows {
  // y is unnamed because control can't reach it: forcing x either throws or hands on to noV1Value,
  // which must not return for [[noreturn]] to hold.
  template <class A, class Fn, class X, class Y>
  [[noreturn]] static GR::V1of<A> divise(const Fn&, const X& x, const Y&) {
    (void)forced(x);
    ::Data::Functor::Bind::Class::detail::noV1Value();
  }
  template <class A, class Fn, class X, class Y>
  [[noreturn]] static GR::V1of<A> decide(const Fn& f, const X& x, const Y& y) {
    // There is no return statement although a V1of<A> is declared; this relies on divise being
    // [[noreturn]].
    divise<A>(f, x, y);
  }
};
// :*: : as Product.
struct GetLeft {
  // Hands back a reference into x rather than a copy, so the result is valid only as long as x is.
  template <class X>
  const auto& operator()(const X& x) const {
    return x.left;
  }
};
struct GetRight {
  template <class X>
  const auto& operator()(const X& x) const {
    return x.right;
  }
};
// The accessors must line up with the tags: GetLeft reads the R side and GetRight the S side.
// Swapping one pair would hand R's rows a value built for S.
template <class R, class S>
using ProdRows = Transformers::detail::PairRows<GR::ProdF<R, S>, R, S, GetLeft, GetRight>;
// :.: : as Compose.
template <class F, class R>
struct CompRows {
  struct GetComp1 {
    template <class X>
    const auto& operator()(const X& x) const {
      return x.unComp1;
    }
  };
  // Comp1 and Compose hold the same nested value under different field names. The operands go in
  // as Compose, ComposeRows does the work, and getCompose is taken out of its result to fill a
  // Comp1 again.
  template <class A, class Split, class X, class Y>
  static GR::Comp1<F, R, A> divise(Split split, const X& x, const Y& y) {
    return {Transformers::detail::ComposeRows<F, R>::template divise<A>(std::move(split), wrap(x), wrap(y)).getCompose};
  }
  template <class A, class Pick, class X, class Y>
  static GR::Comp1<F, R, A> decide(Pick pick, const X& x, const Y& y) {
    return {Transformers::detail::ComposeRows<F, R>::template decide<A>(std::move(pick), wrap(x), wrap(y)).getCompose};
  }
  template <class A, class V>
  static GR::Comp1<F, R, A> conclude(V v) {
    return {Transformers::detail::ComposeRows<F, R>::template conclude<A>(std::move(v)).getCompose};
  }

 private:
  // The piece seen as a Compose, a deferred piece still deferred.
  template <class X>
  static auto wrap(const X& x) {
    // The third argument of Compose is the operand's own input type, not the A of the result, so x
    // and y may wrap to different types. The lambda takes the piece by const reference, so the
    // nested value is copied into the new Compose.
    return ::Data::Functor::Bind::Class::detail::fieldOf(x, [](const auto& c) {
      return Kern::Compose<F, R, Kern::TyConArg<::Data::Functor::Bind::Class::detail::Plain<X>>>{c.unComp1};
    });
  }
};

}  // namespace Data::Functor::Contravariant::Generic::detail

namespace Kern {
template <>
struct Contravariant<GenericRep::U1F> : ContravariantBase<Contravariant<GenericRep::U1F>> {
  // Unlike divise on U1, this leaves x unforced: a deferred operand that would throw goes
  // unnoticed here.
  template <class A, class K, class X>
  static GenericRep::U1of<A> contramap(const K&, const X&) {
    return {};
  }
};
template <>
struct Contravariant<GenericRep::V1F> : ContravariantBase<Contravariant<GenericRep::V1F>> {
  // Forces x first, so an exception from a deferred operand comes out ahead of noV1Value.
  template <class A, class K, class X>
  [[noreturn]] static GenericRep::V1of<A> contramap(const K&, const X& x) {
    (void)::Data::Functor::Bind::Class::forced(x);
    ::Data::Functor::Bind::Class::detail::noV1Value();
  }
};
template <class F>
struct Contravariant<GenericRep::Rec1F<F>>
    : ::Data::Functor::Contravariant::Transformers::detail::WrapperContravariant<
          GenericRep::Rec1F<F>, F, ::Data::Functor::Contravariant::Generic::detail::GetRec1> {};
template <class R, class Meta>
struct Contravariant<GenericRep::M1F<R, Meta>>
    : ::Data::Functor::Contravariant::Transformers::detail::WrapperContravariant<
          GenericRep::M1F<R, Meta>, R, ::Data::Functor::Contravariant::Generic::detail::GetM1> {};
template <class R, class S>
struct Contravariant<GenericRep::ProdF<R, S>> : ContravariantBase<Contravariant<GenericRep::ProdF<R, S>>> {
  template <class A, class K, class X>
  static GenericRep::Prod1<R, S, A> contramap(const K& k, const X& x0) {
    // Forced once and bound to a name, so the two sides below are read from the same value.
    const auto& x = ::Data::Functor::Bind::Class::forced(x0);
    // k is needed twice, so it is passed as it stands and not moved into the first call. Braces
    // fix the order: the left side is mapped before the right.
    return {Contravariant<R>::template contramap<A>(k, x.left), Contravariant<S>::template contramap<A>(k, x.right)};
  }
};
template <class F, class R>
struct Contravariant<GenericRep::CompF<F, R>> : ContravariantBase<Contravariant<GenericRep::CompF<F, R>>> {
  template <class A, class K, class X>
  static GenericRep::Comp1<F, R, A> contramap(K k, const X& x) {
    // The outer F is covariant and the inner R contravariant, so mapping R's contramap over F
    // makes the whole contravariant. With a list of predicates on B inside and k from A to B, the
    // result is a list of predicates on A. The lambda may run once per inner consumer, so it keeps
    // k and passes it on without moving it.
    return {Functor<F>::fmap([k = std::move(k)](const auto& g) { return Contravariant<R>::template contramap<A>(k, g); },
                             ::Data::Functor::Bind::Class::forced(x).unComp1)};
  }
};
}  // namespace Kern

#define ALGEBROID_GD ::Data::Functor::Contravariant::Generic::detail
// An explicit specialization has to sit in a namespace enclosing its template, hence one expansion
// inside the namespace of each trait. The three traits inherit the same row types, whose
// operations are member templates: a Divise row also carries decide and conclude, but those bodies
// are instantiated only when called. V1 is left out because its rows have no conclude; Divise and
// Decide add it by hand after the expansion.
#define ALGEBROID_PIECE_ROWS(Trait)                                                                      \
  template <>                                                                                            \
  struct Trait<Kern::GenericRep::U1F> : ALGEBROID_GD::U1Rows {};                                         \
  template <class F>                                                                                     \
  struct Trait<Kern::GenericRep::Rec1F<F>>                                                               \
      : ::Data::Functor::Contravariant::Transformers::detail::WrapperRows<Kern::GenericRep::Rec1F<F>, F, \
                                                                         ALGEBROID_GD::GetRec1> {};      \
  template <class R, class Meta>                                                                         \
  struct Trait<Kern::GenericRep::M1F<R, Meta>>                                                           \
      : ::Data::Functor::Contravariant::Transformers::detail::WrapperRows<Kern::GenericRep::M1F<R, Meta>, \
                                                                         R, ALGEBROID_GD::GetM1> {};     \
  template <class R, class S>                                                                            \
  struct Trait<Kern::GenericRep::ProdF<R, S>> : ALGEBROID_GD::ProdRows<R, S> {};                         \
  template <class F, class R>                                                                            \
  struct Trait<Kern::GenericRep::CompF<F, R>> : ALGEBROID_GD::CompRows<F, R> {};

namespace Data::Functor::Contravariant::Divise {
ALGEBROID_PIECE_ROWS(Divise)
template <>
struct Divise<Kern::GenericRep::V1F> : ALGEBROID_GD::V1Rows {};
}  // namespace Data::Functor::Contravariant::Divise
namespace Data::Functor::Contravariant::Decide {
ALGEBROID_PIECE_ROWS(Decide)
template <>
struct Decide<Kern::GenericRep::V1F> : ALGEBROID_GD::V1Rows {};
}  // namespace Data::Functor::Contravariant::Decide
namespace Data::Functor::Contravariant::Conclude {
// With no V1 row, Conclude<V1F> remains an incomplete type, so ConcludeTag is false for it and
// calling its conclude doesn't compile.
ALGEBROID_PIECE_ROWS(Conclude)
}  // namespace Data::Functor::Contravariant::Conclude

#undef ALGEBROID_PIECE_ROWS
#undef ALGEBROID_GD

namespace Data::Functor::Contravariant::Generic {

using ::Data::Functor::Bind::Class::forced;

namespace detail {
// G's from1 of both operands, op on the representation, G's to1.
template <class G, class Op, class X, class Y>
auto through(const Op& op, const X& x, const Y& y) {
  // The operands are forced here, while the result is being built, so a deferred operand doesn't
  // stay deferred until the consumer runs, even where the underlying row would have allowed it.
  return Kern::Generic1<G>::to1(op(Kern::Generic1<G>::from1(forced(x)), Kern::Generic1<G>::from1(forced(y))));
}
// The input type of an operand's representation, worked out inside decltype, so nothing is forced
// or converted.
template <class G, class X>
using RepArg = Kern::TyConArg<decltype(Kern::Generic1<G>::from1(forced(std::declval<const X&>())))>;
}  // namespace detail

template <class G, class A, class Split, class X, class Y>
[[nodiscard]] auto gdivise(Split split, const X& x, const Y& y) {
  using Rep = typename Kern::Generic1<G>::Rep1;
  // Capturing by reference is enough because through calls the lambda before it returns. split is
  // passed on as an lvalue, so a row taking it by value gets its own copy and the finished
  // consumer doesn't refer to this parameter.
  return detail::through<G>(
      [&split](const auto& l, const auto& r) { return Divise::Divise<Rep>::template divise<A>(split, l, r); }, x, y);
}
template <class G, class X, class Y>
[[nodiscard]] auto gdivised(const X& x, const Y& y) {
  using BC = std::pair<detail::RepArg<G, X>, detail::RepArg<G, Y>>;
  // The input already is the pair, so the identity serves as split. If x consumes int and y
  // consumes bool, BC is pair<int, bool>, and (3, true) gives 3 to x's side and true to y's.
  return gdivise<G, BC>([](const BC& p) { return p; }, x, y);
}
template <class G, class A, class Pick, class X, class Y>
[[nodiscard]] auto gdecide(Pick pick, const X& x, const Y& y) {
  using Rep = typename Kern::Generic1<G>::Rep1;
  // pick is borrowed and passed on under the same terms as split in gdivise.
  return detail::through<G>(
      [&pick](const auto& l, const auto& r) { return Decide::Decide<Rep>::template decide<A>(pick, l, r); }, x, y);
}
template <class G, class X, class Y>
[[nodiscard]] auto gdecided(const X& x, const Y& y) {
  using BC = Kern::Either<detail::RepArg<G, X>, detail::RepArg<G, Y>>;
  // The input already is the choice, so the identity serves as pick: with int and bool consumers,
  // Left 3 goes to x's side and Right true to y's.
  return gdecide<G, BC>([](const BC& e) { return e; }, x, y);
}
template <class G, class A, class V>
[[nodiscard]] auto gconclude(V v) {
  using Rep = typename Kern::Generic1<G>::Rep1;
  // There are no operands to convert, so through isn't needed and only the to1 half remains. v has
  // a single use and can be moved.
  return Kern::Generic1<G>::to1(Conclude::Conclude<Rep>::template conclude<A>(std::move(v)));
}
template <class G>
[[nodiscard]] auto gconcluded() {
  // With Void as the input type, the identity is itself a function from A to Void, which is what
  // conclude asks for.
  return gconclude<G, Kern::Void>([](const Kern::Void& v) -> Kern::Void { return v; });
}

}  // namespace Data::Functor::Contravariant::Generic
