// The one-argument view of a described template: a tag G whose
// G::apply<A> is described with KERN_DESCRIBE (its last Param the argument)
// gets Kern::Generic1<G> from that description, so the type is described
// once for both views.
//
// The description is read at the placeholder Describe::Var<0>: a field of
// the argument's type is Par1F; a field F<A> of a type with a TyCon is
// Rec1F<F>, and F<H<A>> the composition CompF<F, ...>; a field that does not
// mention the argument is K1F<C>; unboxed fields are URecF. Sums, products
// and the metadata are those of the plain representation.
#pragma once

#include <tuple>
#include <type_traits>

#include <Kern/Describe.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Generic1.hpp>
#include <Kern/TyCon.hpp>

namespace Kern::Describe::detail {

using Hole = Var<0>;

template <class T>
struct Mentions : std::false_type {};
template <>
struct Mentions<Hole> : std::true_type {};
template <template <class...> class C, class... A>
struct Mentions<C<A...>> : std::bool_constant<(Mentions<A>::value || ...)> {};

// The piece of a field type seen at the placeholder.
template <class C, bool = Mentions<C>::value>
struct FieldPiece {
  using type = GenericRep::K1F<C>;
};
template <>
struct FieldPiece<Hole, true> {
  using type = GenericRep::Par1F;
};
template <class C>
struct FieldPiece<C, true> {
  static_assert(Kern::Applied<C>, "a field over the argument needs the TyCon of its type constructor");
  using Arg = Kern::TyConArg<C>;
  using type = std::conditional_t<std::is_same_v<Arg, Hole>, GenericRep::Rec1F<Kern::TyConOf<C>>,
                                  GenericRep::CompF<Kern::TyConOf<C>, typename FieldPiece<Arg>::type>>;
};

// The piece of a plain representation seen at the placeholder.
template <class R>
struct Piece;
template <>
struct Piece<GenericRep::V1> {
  using type = GenericRep::V1F;
};
template <>
struct Piece<GenericRep::U1> {
  using type = GenericRep::U1F;
};
template <class F, class Meta>
struct Piece<GenericRep::M1<F, Meta>> {
  using type = GenericRep::M1F<typename Piece<F>::type, Meta>;
};
template <class F, class G>
struct Piece<GenericRep::Sum<F, G>> {
  using type = GenericRep::SumF<typename Piece<F>::type, typename Piece<G>::type>;
};
template <class F, class G>
struct Piece<GenericRep::Prod<F, G>> {
  using type = GenericRep::ProdF<typename Piece<F>::type, typename Piece<G>::type>;
};
template <class C>
struct Piece<GenericRep::K1<C>> {
  using type = typename FieldPiece<C>::type;
};
template <class U>
requires(std::is_same_v<U, GenericRep::UChar> || std::is_same_v<U, GenericRep::UDouble> ||
         std::is_same_v<U, GenericRep::UFloat> || std::is_same_v<U, GenericRep::UInt> ||
         std::is_same_v<U, GenericRep::UWord> || std::is_same_v<U, GenericRep::UAddr>) struct Piece<U> {
  using type = GenericRep::URecF<U>;
};

// A field's value in and out of its piece.
template <class P, class A>
struct FieldIO {
  template <class X>
  static auto in(const X& x) {
    return typename P::template apply<A>{x};
  }
  template <class Y>
  static auto out(const Y& y) {
    return y.unK1;
  }
};
template <class A>
struct FieldIO<GenericRep::Par1F, A> {
  template <class X>
  static GenericRep::Par1<A> in(const X& x) {
    return {x};
  }
  static const A& out(const GenericRep::Par1<A>& y) { return y.unPar1; }
};
template <class F, class A>
struct FieldIO<GenericRep::Rec1F<F>, A> {
  template <class X>
  static GenericRep::Rec1<F, A> in(const X& x) {
    return {x};
  }
  static const auto& out(const GenericRep::Rec1<F, A>& y) { return y.unRec1; }
};
template <class F, class R, class A>
struct FieldIO<GenericRep::CompF<F, R>, A> {
  template <class X>
  static GenericRep::Comp1<F, R, A> in(const X& x) {
    return {Kern::Functor<F>::fmap([](const auto& v) { return FieldIO<R, A>::in(v); }, x)};
  }
  static auto out(const GenericRep::Comp1<F, R, A>& y) {
    return Kern::Functor<F>::fmap([](const auto& v) { return FieldIO<R, A>::out(v); }, y.unComp1);
  }
};

// A plain representation value R (at A) to its piece P applied to A, and back.
template <class P, class A, class R>
struct RepIO;
template <class A>
struct RepIO<GenericRep::V1F, A, GenericRep::V1> {
  static GenericRep::V1of<A> in(const GenericRep::V1&) { return {}; }
  static GenericRep::V1 out(const GenericRep::V1of<A>&) { return {}; }
};
template <class A>
struct RepIO<GenericRep::U1F, A, GenericRep::U1> {
  static GenericRep::U1of<A> in(const GenericRep::U1&) { return {}; }
  static GenericRep::U1 out(const GenericRep::U1of<A>&) { return {}; }
};
template <class P, class Meta, class A, class F>
struct RepIO<GenericRep::M1F<P, Meta>, A, GenericRep::M1<F, Meta>> {
  using IO = RepIO<P, A, F>;
  static GenericRep::M1of<P, Meta, A> in(const GenericRep::M1<F, Meta>& r) { return {IO::in(r.unM1)}; }
  static GenericRep::M1<F, Meta> out(const GenericRep::M1of<P, Meta, A>& r) { return {IO::out(r.unM1)}; }
};
template <class P, class Q, class A, class F, class G>
struct RepIO<GenericRep::SumF<P, Q>, A, GenericRep::Sum<F, G>> {
  using S = GenericRep::Sum1<P, Q, A>;
  using T = GenericRep::Sum<F, G>;
  static S in(const T& r) {
    if (r.isL1()) return S::L1(RepIO<P, A, F>::in(r.l1()));
    return S::R1(RepIO<Q, A, G>::in(r.r1()));
  }
  static T out(const S& r) {
    if (r.isL1()) return T::L1(RepIO<P, A, F>::out(r.l1()));
    return T::R1(RepIO<Q, A, G>::out(r.r1()));
  }
};
template <class P, class Q, class A, class F, class G>
struct RepIO<GenericRep::ProdF<P, Q>, A, GenericRep::Prod<F, G>> {
  static GenericRep::Prod1<P, Q, A> in(const GenericRep::Prod<F, G>& r) {
    return {RepIO<P, A, F>::in(r.left), RepIO<Q, A, G>::in(r.right)};
  }
  static GenericRep::Prod<F, G> out(const GenericRep::Prod1<P, Q, A>& r) {
    return {RepIO<P, A, F>::out(r.left), RepIO<Q, A, G>::out(r.right)};
  }
};
template <class P, class A, class C>
struct RepIO<P, A, GenericRep::K1<C>> {
  static auto in(const GenericRep::K1<C>& r) { return FieldIO<P, A>::in(r.unK1); }
  template <class Y>
  static GenericRep::K1<C> out(const Y& y) {
    return {FieldIO<P, A>::out(y)};
  }
};
template <class U, class A>
struct RepIO<GenericRep::URecF<U>, A, U> {
  static GenericRep::URec1<U, A> in(const U& u) { return {u}; }
  static U out(const GenericRep::URec1<U, A>& r) { return r.unURec; }
};

template <class T>
using LastParam = typename std::tuple_element_t<std::tuple_size_v<typename Generic<T>::data::params> - 1,
                                                typename Generic<T>::data::params>::type;

template <class G>
concept DescribedTemplate = requires { typename G::template apply<Hole>; } && Described<typename G::template apply<Hole>>;

}  // namespace Kern::Describe::detail

namespace Kern {

template <Describe::detail::DescribedTemplate G>
struct Generic1<G> {
  using Rep1 = typename Describe::detail::Piece<typename Generic<typename G::template apply<Describe::Var<0>>>::Rep>::type;

  template <class X>
  static auto from1(const X& x) {
    using A = Describe::detail::LastParam<X>;
    static_assert(std::is_same_v<X, typename G::template apply<A>>, "from1 of a value of this type constructor");
    return Describe::detail::RepIO<Rep1, A, typename Generic<X>::Rep>::in(Generic<X>::from(x));
  }
  template <class R>
  static auto to1(const R& r) {
    using A = typename GenericRep::RepArg<R>::type;
    using X = typename G::template apply<A>;
    return Generic<X>::to(Describe::detail::RepIO<Rep1, A, typename Generic<X>::Rep>::out(r));
  }
};

}  // namespace Kern
