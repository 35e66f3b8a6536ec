// The generic representation and the generic data description of These.
//
// Generic: a sum of This on the left and, on the right, a sum of That and
// These (the product of both sides), under M1 with the datatype's,
// constructors' and fields' metadata (no selector names), the fields K1 of
// the sides as stored. Generic1 (over the right side) has the same shape,
// the right side the parameter field (Par1), the left a K1.
//
// Data: the type "Data.These.These" with the constructors "This", "That",
// "These" (indices 1 to 3, prefix, no field names); the children are the
// sides present, left first. gunfold builds by constructor index (anything
// but 1 and 2 is These); gmapQi with an index that names no child fails
// as an absent optional does. These A B has a type representation when A
// and B have one: the constructor These of module Data.These applied to them.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include <Data/Data.hpp>
#include <Data/These.hpp>
#include <Kern/Generic.hpp>
#include <Kern/Generic1.hpp>
#include <Kern/TypeRep.hpp>

namespace Data::These {
// The type constructor These, of kind * -> * -> *, built once.
[[nodiscard]] const Kern::Type::TyCon& theseTyCon();
}  // namespace Data::These

namespace Data::These::detail {
[[nodiscard]] const ::Data::Data::DataType& theseDataType();
}  // namespace Data::These::detail

template <class A, class B>
struct Kern::Generic<::Data::These::These<A, B>> {
  using T = ::Data::These::These<A, B>;
  template <class F, GenericRep::MetaText C>
  using Con = GenericRep::M1<F, GenericRep::MetaCons<C>>;
  template <class X>
  using Field = GenericRep::M1<GenericRep::K1<X>, GenericRep::MetaSel<>>;
  using Rep = GenericRep::M1<
      GenericRep::Sum<Con<Field<A>, "This">, GenericRep::Sum<Con<Field<B>, "That">,
                                                             Con<GenericRep::Prod<Field<A>, Field<B>>, "These">>>,
      GenericRep::MetaData<"These", "Data.These", "libinclusive">>;

  static Rep from(const T& x) {
    using S = decltype(Rep::unM1);
    using R = std::remove_cvref_t<decltype(std::declval<S>().r1())>;
    switch (x.kind()) {
      case ::Data::These::Kind::This:
        return Rep{S::L1({{{x.left()}}})};
      case ::Data::These::Kind::That:
        return Rep{S::R1(R::L1({{{x.right()}}}))};
      default:
        return Rep{S::R1(R::R1({{{{x.left()}}, {{x.right()}}}}))};
    }
  }
  static T to(const Rep& r) {
    const auto& s = r.unM1;
    if (s.isL1()) return T(::Data::These::This(s.l1().unM1.unM1.unK1));
    const auto& t = s.r1();
    if (t.isL1()) return T(::Data::These::That(t.l1().unM1.unM1.unK1));
    const auto& p = t.r1().unM1;
    return T(p.left.unM1.unK1, p.right.unM1.unK1);
  }
};

template <class A>
struct Kern::Generic1<::Data::These::TheseF<A>> {
  template <class R>
  using Field = GenericRep::M1F<R, GenericRep::MetaSel<>>;
  template <class R, GenericRep::MetaText C>
  using Con = GenericRep::M1F<R, GenericRep::MetaCons<C>>;
  using Inner = GenericRep::SumF<Con<Field<GenericRep::Par1F>, "That">,
                                 Con<GenericRep::ProdF<Field<GenericRep::K1F<A>>, Field<GenericRep::Par1F>>, "These">>;
  using Outer = GenericRep::SumF<Con<Field<GenericRep::K1F<A>>, "This">, Inner>;
  using Rep1 = GenericRep::M1F<Outer, GenericRep::MetaData<"These", "Data.These", "libinclusive">>;

  template <class B>
  static typename Rep1::template apply<B> from1(const ::Data::These::These<A, B>& x) {
    using O = typename Outer::template apply<B>;
    using I = typename Inner::template apply<B>;
    switch (x.kind()) {
      case ::Data::These::Kind::This:
        return {O::L1({{{x.left()}}})};
      case ::Data::These::Kind::That:
        return {O::R1(I::L1({{{x.right()}}}))};
      default:
        return {O::R1(I::R1({{{{x.left()}}, {{x.right()}}}}))};
    }
  }
  template <class R>
  static auto to1(const R& r) {
    using B = typename GenericRep::RepArg<R>::type;
    using T = ::Data::These::These<A, B>;
    const auto& s = r.unM1;
    if (s.isL1()) return T(::Data::These::This(s.l1().unM1.unM1.unK1));
    const auto& t = s.r1();
    if (t.isL1()) return T(::Data::These::That(t.l1().unM1.unM1.unPar1));
    const auto& p = t.r1().unM1;
    return T(p.left.unM1.unK1, p.right.unM1.unPar1);
  }
};

template <class A, class B>
struct Data::Data::Data<::Data::These::These<A, B>> : DataBase<Data<::Data::These::These<A, B>>, ::Data::These::These<A, B>> {
  using V = ::Data::These::These<A, B>;
  static auto mkThis() {
    return [](A a) { return V(::Data::These::This(std::move(a))); };
  }
  static auto mkThat() {
    return [](B b) { return V(::Data::These::That(std::move(b))); };
  }
  static auto mkThese() {
    return [](A a) { return [a = std::move(a)](B b) { return V(a, std::move(b)); }; };
  }
  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const V& x) {
    using R = decltype(k(k(z(mkThese()), x.left()), x.right()));
    switch (x.kind()) {
      case ::Data::These::Kind::This:
        return R(k(z(mkThis()), x.left()));
      case ::Data::These::Kind::That:
        return R(k(z(mkThat()), x.right()));
      default:
        return R(k(k(z(mkThese()), x.left()), x.right()));
    }
  }
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr& c) {
    using R = decltype(k(k(z(mkThese()), std::type_identity<A>{}), std::type_identity<B>{}));
    switch (constrIndex(c)) {
      case 1:
        return R(k(z(mkThis()), std::type_identity<A>{}));
      case 2:
        return R(k(z(mkThat()), std::type_identity<B>{}));
      default:
        return R(k(k(z(mkThese()), std::type_identity<A>{}), std::type_identity<B>{}));
    }
  }
  static const Constr& toConstr(const V& x) {
    return ::Data::These::detail::theseDataType().constrs[static_cast<std::size_t>(x.kind())];
  }
  static const DataType& dataTypeOf(const V&) { return ::Data::These::detail::theseDataType(); }
  // f is asked for These itself: it gets the two sides' types, and the cast
  // holds when what it gives there is the R asked for.
  template <class R, class F>
  static std::optional<R> dataCast2(F&& f) {
    if constexpr (std::is_invocable_v<F&, std::type_identity<A>, std::type_identity<B>>) {
      if constexpr (std::is_same_v<std::invoke_result_t<F&, std::type_identity<A>, std::type_identity<B>>, R>)
        return std::optional<R>(f(std::type_identity<A>{}, std::type_identity<B>{}));
    }
    return std::nullopt;
  }
};

template <Kern::Type::Typeable A, Kern::Type::Typeable B>
struct Kern::Type::TypeRepOf<::Data::These::These<A, B>> {
  static TypeRep get() { return mkTrConApp(::Data::These::theseTyCon(), {TypeRepOf<A>::get(), TypeRepOf<B>::get()}); }
};
