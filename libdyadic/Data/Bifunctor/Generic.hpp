// The generic representations of the wrappers (Kern/Generic.hpp,
// Kern/Generic1.hpp). A one-field wrapper is one datatype with one
// constructor with one selector holding its value: "Flip" of module
// "Data.Bifunctor.Flip", constructor "Flip", selector "runFlip" (the
// constructors "WrapBifunctor" and "In" differ from their types' names).
// Product is the constructor "Pair" with its two fields side by side, Sum
// the choice of "L2" and "R2"; their fields stay unforced Kern::Lazy cells
// in the Generic form. Generic1 (the last argument abstracted) for Biap,
// Biff, Clown, Joker, WrappedBifunctor, Product, Sum and Tannen: the field
// is the held structure applied to the argument (Rec1), a constant for
// Clown, a composition for Biff (P (F A) over G) and Tannen (F over P A),
// whose conversions map the outer structure; Product's and Sum's fields are
// forced by from1.
#pragma once

#include <utility>

#include <Data/Bifunctor/Biap.hpp>
#include <Data/Bifunctor/Biff.hpp>
#include <Data/Bifunctor/Clown.hpp>
#include <Data/Bifunctor/Fix.hpp>
#include <Data/Bifunctor/Flip.hpp>
#include <Data/Bifunctor/Internal/Record.hpp>
#include <Data/Bifunctor/Join.hpp>
#include <Data/Bifunctor/Joker.hpp>
#include <Data/Bifunctor/Product.hpp>
#include <Data/Bifunctor/Sum.hpp>
#include <Data/Bifunctor/Tannen.hpp>
#include <Data/Bifunctor/Wrapped.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Generic.hpp>
#include <Kern/Generic1.hpp>
#include <Kern/Lazy.hpp>

namespace Data::Bifunctor::detail {

// The descriptions of Product's and Sum's constructors, whose fields have
// no selectors.
using PairMeta = Kern::GenericRep::MetaCons<"Pair">;
using L2Meta = Kern::GenericRep::MetaCons<"L2">;
using R2Meta = Kern::GenericRep::MetaCons<"R2">;
using ProductMeta = Kern::GenericRep::MetaData<"Product", "Data.Bifunctor.Product", "dyadic">;
using SumMeta = Kern::GenericRep::MetaData<"Sum", "Data.Bifunctor.Sum", "dyadic">;
using FieldMeta = Kern::GenericRep::MetaSel<>;

// P with its first argument fixed, as a one-argument tag.
template <class P, class A>
struct Applied {
  template <class B>
  using apply = typename P::template apply<A, B>;
};

// Generic1 of a one-field wrapper whose tag at B is Tag, W its value at Sample:
// the field as Field, converted by Conv::in(held) and Conv::out(field).
template <class Tag, class Sample, class Field, class Conv>
struct RecordGeneric1 {
  using Meta = typename RecordForm<Sample>::Meta;
  using Rep1 = Kern::GenericRep::M1F<
      Kern::GenericRep::M1F<Kern::GenericRep::M1F<Field, typename Meta::Sel>, typename Meta::Cons>, typename Meta::Data>;
  template <class X>
  static auto from1(const X& x) {
    using B = Kern::TyConArg<X>;
    using R = typename Rep1::template apply<B>;
    return R{{{Conv::template in<typename Field::template apply<B>>(RecordForm<X>::held(x))}}};
  }
  template <class R>
  static auto to1(R r) {
    using B = typename Kern::GenericRep::RepArg<R>::type;
    return typename Tag::template apply<B>{Conv::out(std::move(r.unM1.unM1.unM1))};
  }
};
// The field as its one piece (Rec1 or K1), made from the held value.
struct AsField {
  template <class FieldT, class H>
  static FieldT in(const H& h) {
    return FieldT{h};
  }
  template <class R>
  static auto out(R r) {
    if constexpr (requires { r.unRec1; })
      return std::move(r.unRec1);
    else
      return std::move(r.unK1);
  }
};

}  // namespace Data::Bifunctor::detail

// ---- Generic ------------------------------------------------------------------------------

template <::Data::Bifunctor::detail::Record W>
requires requires { typename ::Data::Bifunctor::detail::RecordForm<W>::Meta; }
struct Kern::Generic<W, void> {
  using Form = ::Data::Bifunctor::detail::RecordForm<W>;
  using Meta = typename Form::Meta;
  using Rep = GenericRep::M1<
      GenericRep::M1<GenericRep::M1<GenericRep::K1<::Data::Bifunctor::detail::HeldOf<W>>, typename Meta::Sel>,
                     typename Meta::Cons>,
      typename Meta::Data>;
  static Rep from(const W& x) { return Rep{{{{Form::held(x)}}}}; }
  static W to(Rep r) { return W{std::move(r.unM1.unM1.unM1.unK1)}; }
};

template <class P, class A>
struct Kern::Generic<::Data::Bifunctor::Fix::Fix<P, A>, void> {
  using X = ::Data::Bifunctor::Fix::Fix<P, A>;
  using Meta = ::Data::Bifunctor::detail::RecordMeta<"Fix", "Data.Bifunctor.Fix", "In", "out">;
  using Rep = GenericRep::M1<
      GenericRep::M1<GenericRep::M1<GenericRep::K1<typename X::Held>, typename Meta::Sel>, typename Meta::Cons>,
      typename Meta::Data>;
  static Rep from(const X& x) { return Rep{{{{x.held()}}}}; }
  static X to(Rep r) { return ::Data::Bifunctor::Fix::In(std::move(r.unM1.unM1.unM1.unK1)); }
};

template <class F, class G, class A, class B>
struct Kern::Generic<::Data::Bifunctor::Product::Product<F, G, A, B>, void> {
  using X = ::Data::Bifunctor::Product::Product<F, G, A, B>;
  using Rep = GenericRep::M1<
      GenericRep::M1<GenericRep::Prod<GenericRep::M1<GenericRep::K1<decltype(X::first)>, ::Data::Bifunctor::detail::FieldMeta>,
                                      GenericRep::M1<GenericRep::K1<decltype(X::second)>, ::Data::Bifunctor::detail::FieldMeta>>,
                     ::Data::Bifunctor::detail::PairMeta>,
      ::Data::Bifunctor::detail::ProductMeta>;
  static Rep from(const X& x) { return Rep{{{{{x.first}}, {{x.second}}}}}; }
  static X to(Rep r) {
    return ::Data::Bifunctor::Product::Pair(std::move(r.unM1.unM1.left.unM1.unK1),
                                            std::move(r.unM1.unM1.right.unM1.unK1));
  }
};

template <class P, class Q, class A, class B>
struct Kern::Generic<::Data::Bifunctor::Sum::Sum<P, Q, A, B>, void> {
  using X = ::Data::Bifunctor::Sum::Sum<P, Q, A, B>;
  using Alt = GenericRep::Sum<
      GenericRep::M1<GenericRep::M1<GenericRep::K1<typename X::Left>, ::Data::Bifunctor::detail::FieldMeta>,
                     ::Data::Bifunctor::detail::L2Meta>,
      GenericRep::M1<GenericRep::M1<GenericRep::K1<typename X::Right>, ::Data::Bifunctor::detail::FieldMeta>,
                     ::Data::Bifunctor::detail::R2Meta>>;
  using Rep = GenericRep::M1<Alt, ::Data::Bifunctor::detail::SumMeta>;
  static Rep from(const X& x) { return Rep{x.isL2() ? Alt::L1({{{x.l2()}}}) : Alt::R1({{{x.r2()}}})}; }
  static X to(Rep r) {
    if (r.unM1.isL1()) return ::Data::Bifunctor::Sum::L2<Q>(r.unM1.l1().unM1.unM1.unK1);
    return ::Data::Bifunctor::Sum::R2<P>(r.unM1.r1().unM1.unM1.unK1);
  }
};

// ---- Generic1 -----------------------------------------------------------------------------

template <class Bi, class A>
struct Kern::Generic1<::Data::Bifunctor::Biap::BiapF1<Bi, A>>
    : ::Data::Bifunctor::detail::RecordGeneric1<
          ::Data::Bifunctor::Biap::BiapF1<Bi, A>, ::Data::Bifunctor::Biap::Biap<Bi, A, A>,
          GenericRep::Rec1F<::Data::Bifunctor::detail::Applied<Bi, A>>, ::Data::Bifunctor::detail::AsField> {};
template <class G, class A>
struct Kern::Generic1<::Data::Bifunctor::Joker::JokerF1<G, A>>
    : ::Data::Bifunctor::detail::RecordGeneric1<::Data::Bifunctor::Joker::JokerF1<G, A>,
                                                ::Data::Bifunctor::Joker::Joker<G, A, A>, GenericRep::Rec1F<G>,
                                                ::Data::Bifunctor::detail::AsField> {};
template <class P, class A>
struct Kern::Generic1<::Data::Bifunctor::Wrapped::WrappedBifunctorF1<P, A>>
    : ::Data::Bifunctor::detail::RecordGeneric1<
          ::Data::Bifunctor::Wrapped::WrappedBifunctorF1<P, A>, ::Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, A>,
          GenericRep::Rec1F<::Data::Bifunctor::detail::Applied<P, A>>, ::Data::Bifunctor::detail::AsField> {};

namespace Data::Bifunctor::detail {
// A composition's field: each inner value as Rec1 under the outer
// structure's map (Outer::map(f, x)).
template <class Outer>
struct AsMapped {
  template <class FieldT, class H>
  static FieldT in(const H& h) {
    using Inner = Kern::TyConArg<decltype(FieldT::unComp1)>;
    return FieldT{Outer::map([](const auto& g) { return Inner{g}; }, h)};
  }
  template <class R>
  static auto out(R r) {
    return Outer::map([](auto x) { return std::move(x.unRec1); }, std::move(r.unComp1));
  }
};
// Biff's P (F A) (G B): G B under P's second.
template <class P>
struct SecondOf {
  template <class Fn, class X>
  static auto map(Fn&& f, X&& x) {
    return Kern::Bifunctor<P>::second(std::forward<Fn>(f), std::forward<X>(x));
  }
};
// Tannen's F (P A B): P A B under F's fmap.
template <class F>
struct FmapOf {
  template <class Fn, class X>
  static auto map(Fn&& f, X&& x) {
    return Kern::Functor<F>::fmap(std::forward<Fn>(f), std::forward<X>(x));
  }
};
}  // namespace Data::Bifunctor::detail

template <class F, class A>
struct Kern::Generic1<::Data::Bifunctor::Clown::ClownF1<F, A>>
    : ::Data::Bifunctor::detail::RecordGeneric1<
          ::Data::Bifunctor::Clown::ClownF1<F, A>, ::Data::Bifunctor::Clown::Clown<F, A, A>,
          GenericRep::K1F<typename F::template apply<A>>, ::Data::Bifunctor::detail::AsField> {};
template <class P, class F, class G, class A>
struct Kern::Generic1<::Data::Bifunctor::Biff::BiffF1<P, F, G, A>>
    : ::Data::Bifunctor::detail::RecordGeneric1<
          ::Data::Bifunctor::Biff::BiffF1<P, F, G, A>, ::Data::Bifunctor::Biff::Biff<P, F, G, A, A>,
          GenericRep::CompF<::Data::Bifunctor::detail::Applied<P, typename F::template apply<A>>, GenericRep::Rec1F<G>>,
          ::Data::Bifunctor::detail::AsMapped<::Data::Bifunctor::detail::SecondOf<P>>> {};
template <class F, class P, class A>
struct Kern::Generic1<::Data::Bifunctor::Tannen::TannenF1<F, P, A>>
    : ::Data::Bifunctor::detail::RecordGeneric1<
          ::Data::Bifunctor::Tannen::TannenF1<F, P, A>, ::Data::Bifunctor::Tannen::Tannen<F, P, A, A>,
          GenericRep::CompF<F, GenericRep::Rec1F<::Data::Bifunctor::detail::Applied<P, A>>>,
          ::Data::Bifunctor::detail::AsMapped<::Data::Bifunctor::detail::FmapOf<F>>> {};


template <class F, class G, class A>
struct Kern::Generic1<::Data::Bifunctor::Product::ProductF1<F, G, A>> {
  template <class T>
  using Field = GenericRep::M1F<GenericRep::Rec1F<::Data::Bifunctor::detail::Applied<T, A>>,
                                ::Data::Bifunctor::detail::FieldMeta>;
  using Rep1 =
      GenericRep::M1F<GenericRep::M1F<GenericRep::ProdF<Field<F>, Field<G>>, ::Data::Bifunctor::detail::PairMeta>,
                      ::Data::Bifunctor::detail::ProductMeta>;
  template <class X>
  static auto from1(const X& x) {
    using R = typename Rep1::template apply<Kern::TyConArg<X>>;
    return R{{{{{*x.first}}, {{*x.second}}}}};
  }
  template <class R>
  static auto to1(R r) {
    return ::Data::Bifunctor::Product::Pair(std::move(r.unM1.unM1.left.unM1.unRec1),
                                            std::move(r.unM1.unM1.right.unM1.unRec1));
  }
};

template <class P, class Q, class A>
struct Kern::Generic1<::Data::Bifunctor::Sum::SumF1<P, Q, A>> {
  template <class T, class Meta>
  using Con = GenericRep::M1F<
      GenericRep::M1F<GenericRep::Rec1F<::Data::Bifunctor::detail::Applied<T, A>>, ::Data::Bifunctor::detail::FieldMeta>,
      Meta>;
  using Rep1 = GenericRep::M1F<
      GenericRep::SumF<Con<P, ::Data::Bifunctor::detail::L2Meta>, Con<Q, ::Data::Bifunctor::detail::R2Meta>>,
      ::Data::Bifunctor::detail::SumMeta>;
  template <class X>
  static auto from1(const X& x) {
    using R = typename Rep1::template apply<Kern::TyConArg<X>>;
    using Alt = decltype(R::unM1);
    return R{x.isL2() ? Alt::L1({{{*x.l2()}}}) : Alt::R1({{{*x.r2()}}})};
  }
  template <class R>
  static auto to1(R r) {
    if (r.unM1.isL1()) return ::Data::Bifunctor::Sum::L2<Q>(r.unM1.l1().unM1.unM1.unRec1);
    return ::Data::Bifunctor::Sum::R2<P>(r.unM1.r1().unM1.unM1.unRec1);
  }
};
