// The generic representation and data description of These1.
//
// Generic: a sum of This1 on the left and, on the right, a sum of That1 and
// These1 (the product of the two fields), under M1 with their metadata,
// each field K1 of its Lazy cell, unforced. Generic1 has the same shape
// with the fields Rec1 of F and G, which hold the fields' values: from1
// forces the fields present.
//
// Data: the type "Data.Functor.These.These1" with "This1", "That1",
// "These1" (indices 1 to 3, prefix, no field names), built once; the
// children are the fields present, the F side first, each given to the
// caller's functions as the F or G value. dataTypeOf looks at no value and
// dataCast1 and dataCast2 give nothing. These1 F G A has a type
// representation when F, G and A have: the constructor These1 of module
// Data.Functor.These applied to theirs in turn.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include <Data/Data.hpp>
#include <Data/Functor/These.hpp>
#include <Kern/Generic.hpp>
#include <Kern/Generic1.hpp>
#include <Kern/TypeRep.hpp>

namespace Data::Functor::These {
// The type constructor These1, of kind (* -> *) -> (* -> *) -> * -> *, built once.
[[nodiscard]] const Kern::Type::TyCon& these1TyCon();
}  // namespace Data::Functor::These

namespace Data::Functor::These::detail {
[[nodiscard]] const ::Data::Data::DataType& these1DataType();
}  // namespace Data::Functor::These::detail

template <class F, class G, class A>
struct Kern::Generic<::Data::Functor::These::These1<F, G, A>> {
  using V = ::Data::Functor::These::These1<F, G, A>;
  using L = typename V::Left;
  using R = typename V::Right;
  template <class X, GenericRep::MetaText C>
  using Con = GenericRep::M1<X, GenericRep::MetaCons<C>>;
  template <class X>
  using Field = GenericRep::M1<GenericRep::K1<X>, GenericRep::MetaSel<>>;
  using Inner = GenericRep::Sum<Con<Field<R>, "That1">, Con<GenericRep::Prod<Field<L>, Field<R>>, "These1">>;
  using Outer = GenericRep::Sum<Con<Field<L>, "This1">, Inner>;
  using Rep = GenericRep::M1<Outer, GenericRep::MetaData<"These1", "Data.Functor.These", "libinclusive">>;

  static Rep from(const V& v) {
    switch (v.kind()) {
      case ::Data::Functor::These::Kind::This1:
        return Rep{Outer::L1({{{v.left()}}})};
      case ::Data::Functor::These::Kind::That1:
        return Rep{Outer::R1(Inner::L1({{{v.right()}}}))};
      default:
        return Rep{Outer::R1(Inner::R1({{{{v.left()}}, {{v.right()}}}}))};
    }
  }
  static V to(const Rep& r) {
    const auto& s = r.unM1;
    if (s.isL1()) return V(::Data::Functor::These::This1(s.l1().unM1.unM1.unK1));
    const auto& t = s.r1();
    if (t.isL1()) return V(::Data::Functor::These::That1(t.l1().unM1.unM1.unK1));
    const auto& p = t.r1().unM1;
    return V(p.left.unM1.unK1, p.right.unM1.unK1);
  }
};

template <class F, class G>
struct Kern::Generic1<::Data::Functor::These::These1F<F, G>> {
  template <class R>
  using Field = GenericRep::M1F<R, GenericRep::MetaSel<>>;
  template <class R, GenericRep::MetaText C>
  using Con = GenericRep::M1F<R, GenericRep::MetaCons<C>>;
  using FR = Field<GenericRep::Rec1F<F>>;
  using GR = Field<GenericRep::Rec1F<G>>;
  using Inner = GenericRep::SumF<Con<GR, "That1">, Con<GenericRep::ProdF<FR, GR>, "These1">>;
  using Outer = GenericRep::SumF<Con<FR, "This1">, Inner>;
  using Rep1 = GenericRep::M1F<Outer, GenericRep::MetaData<"These1", "Data.Functor.These", "libinclusive">>;

  template <class A>
  static typename Rep1::template apply<A> from1(const ::Data::Functor::These::These1<F, G, A>& v) {
    using O = typename Outer::template apply<A>;
    using I = typename Inner::template apply<A>;
    switch (v.kind()) {
      case ::Data::Functor::These::Kind::This1:
        return {O::L1({{{v.left().value()}}})};
      case ::Data::Functor::These::Kind::That1:
        return {O::R1(I::L1({{{v.right().value()}}}))};
      default:
        return {O::R1(I::R1({{{{v.left().value()}}, {{v.right().value()}}}}))};
    }
  }
  template <class R>
  static auto to1(const R& r) {
    using A = typename GenericRep::RepArg<R>::type;
    using V = ::Data::Functor::These::These1<F, G, A>;
    const auto& s = r.unM1;
    if (s.isL1()) return V(::Data::Functor::These::This1(s.l1().unM1.unM1.unRec1));
    const auto& t = s.r1();
    if (t.isL1()) return V(::Data::Functor::These::That1(t.l1().unM1.unM1.unRec1));
    const auto& p = t.r1().unM1;
    return V(p.left.unM1.unRec1, p.right.unM1.unRec1);
  }
};

template <class F, class G, class A>
struct Data::Data::Data<::Data::Functor::These::These1<F, G, A>>
    : DataBase<Data<::Data::Functor::These::These1<F, G, A>>, ::Data::Functor::These::These1<F, G, A>> {
  using V = ::Data::Functor::These::These1<F, G, A>;
  using FA = typename V::FA;
  using GA = typename V::GA;
  static auto mkThis1() {
    return [](FA x) { return V(::Data::Functor::These::This1(std::move(x))); };
  }
  static auto mkThat1() {
    return [](GA y) { return V(::Data::Functor::These::That1(std::move(y))); };
  }
  static auto mkThese1() {
    return [](FA x) { return [x = std::move(x)](GA y) { return V(x, std::move(y)); }; };
  }
  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const V& v) {
    using Kind = ::Data::Functor::These::Kind;
    using R = decltype(k(k(z(mkThese1()), std::declval<const FA&>()), std::declval<const GA&>()));
    switch (v.kind()) {
      case Kind::This1:
        return R(k(z(mkThis1()), v.left().value()));
      case Kind::That1:
        return R(k(z(mkThat1()), v.right().value()));
      default:
        return R(k(k(z(mkThese1()), v.left().value()), v.right().value()));
    }
  }
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr& c) {
    using R = decltype(k(k(z(mkThese1()), std::type_identity<FA>{}), std::type_identity<GA>{}));
    switch (constrIndex(c)) {
      case 1:
        return R(k(z(mkThis1()), std::type_identity<FA>{}));
      case 2:
        return R(k(z(mkThat1()), std::type_identity<GA>{}));
      default:
        return R(k(k(z(mkThese1()), std::type_identity<FA>{}), std::type_identity<GA>{}));
    }
  }
  static const Constr& toConstr(const V& v) {
    return ::Data::Functor::These::detail::these1DataType().constrs[static_cast<std::size_t>(v.kind())];
  }
  static const DataType& dataTypeOf(const V&) { return ::Data::Functor::These::detail::these1DataType(); }
};

template <class F, class G, Kern::Type::Typeable A>
requires requires {
  Kern::Type::TypeRepOf<F>::get();
  Kern::Type::TypeRepOf<G>::get();
}
struct Kern::Type::TypeRepOf<::Data::Functor::These::These1<F, G, A>> {
  static TypeRep get() {
    return mkTrConApp(::Data::Functor::These::these1TyCon(),
                      {TypeRepOf<F>::get(), TypeRepOf<G>::get(), TypeRepOf<A>::get()});
  }
};
