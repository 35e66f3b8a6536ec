// Generic representations of the description types: fields and
// constructors nested balanced, the left half holding the first floor(n/2).
#pragma once

#include <Kern/Generic.hpp>
#include <Language/Lumen/TH/Datatype.hpp>

namespace Language::Lumen::TH::Datatype::detail {

namespace R = Kern::GenericRep;
// (1 :+: (2 :+: 3)) for a three-constructor enumeration.
template <class E>
struct Enum3Generic {
  using Inner = R::Sum<R::M1<R::U1>, R::M1<R::U1>>;
  using Top = R::Sum<R::M1<R::U1>, Inner>;
  using Rep = R::M1<Top>;
  static Rep from(E e) {
    if (static_cast<int>(e) == 0) return {Top::L1({})};
    return {Top::R1(static_cast<int>(e) == 1 ? Inner::L1({}) : Inner::R1({}))};
  }
  static E to(const Rep& r) {
    if (r.unM1.isL1()) return static_cast<E>(0);
    return static_cast<E>(r.unM1.r1().isL1() ? 1 : 2);
  }
};
// One field, and the product of two.
template <class T>
using Field = R::M1<R::K1<T>>;
template <class T>
Field<T> field(const T& v) {
  return {{v}};
}
template <class A, class B>
R::Prod<A, B> prod(A l, B r) {
  return {std::move(l), std::move(r)};
}
}  // namespace Language::Lumen::TH::Datatype::detail

namespace Kern {

template <>
struct Generic<Language::Lumen::TH::Datatype::Strictness>
    : Language::Lumen::TH::Datatype::detail::Enum3Generic<Language::Lumen::TH::Datatype::Strictness> {
  static constexpr const char* datatypeName = "Strictness";
  static constexpr const char* moduleName = "Language.Lumen.TH.Datatype";
};
template <>
struct Generic<Language::Lumen::TH::Datatype::Unpackedness>
    : Language::Lumen::TH::Datatype::detail::Enum3Generic<Language::Lumen::TH::Datatype::Unpackedness> {
  static constexpr const char* datatypeName = "Unpackedness";
  static constexpr const char* moduleName = "Language.Lumen.TH.Datatype";
};

// ((Datatype :+: Newtype) :+: (DataInstance :+: (NewtypeInstance :+: TypeData))).
template <>
struct Generic<Language::Lumen::TH::Datatype::DatatypeVariant> {
  using E = Language::Lumen::TH::Datatype::DatatypeVariant;
  using C = GenericRep::M1<GenericRep::U1>;
  using Left = GenericRep::Sum<C, C>;
  using RightInner = GenericRep::Sum<C, C>;
  using Right = GenericRep::Sum<C, RightInner>;
  using Top = GenericRep::Sum<Left, Right>;
  using Rep = GenericRep::M1<Top>;
  static constexpr const char* datatypeName = "DatatypeVariant";
  static constexpr const char* moduleName = "Language.Lumen.TH.Datatype";
  static Rep from(E e) {
    switch (e) {
      case E::Datatype:
        return {Top::L1(Left::L1({}))};
      case E::Newtype:
        return {Top::L1(Left::R1({}))};
      case E::DataInstance:
        return {Top::R1(Right::L1({}))};
      case E::NewtypeInstance:
        return {Top::R1(Right::R1(RightInner::L1({})))};
      case E::TypeData:
        break;
    }
    return {Top::R1(Right::R1(RightInner::R1({})))};
  }
  static E to(const Rep& r) {
    if (r.unM1.isL1()) return r.unM1.l1().isL1() ? E::Datatype : E::Newtype;
    const Right& rt = r.unM1.r1();
    if (rt.isL1()) return E::DataInstance;
    return rt.r1().isL1() ? E::NewtypeInstance : E::TypeData;
  }
};

// (NormalConstructor :+: (InfixConstructor :+: RecordConstructor [Name])).
template <>
struct Generic<Language::Lumen::TH::Datatype::ConstructorVariant> {
  using X = Language::Lumen::TH::Datatype::ConstructorVariant;
  using C = GenericRep::M1<GenericRep::U1>;
  using Rec = GenericRep::M1<GenericRep::M1<GenericRep::K1<std::vector<Language::Lumen::TH::Syntax::Name>>>>;
  using Inner = GenericRep::Sum<C, Rec>;
  using Top = GenericRep::Sum<C, Inner>;
  using Rep = GenericRep::M1<Top>;
  static constexpr const char* datatypeName = "ConstructorVariant";
  static constexpr const char* moduleName = "Language.Lumen.TH.Datatype";
  static Rep from(const X& x) {
    switch (x.kind) {
      case X::Kind::NormalConstructor:
        return {Top::L1({})};
      case X::Kind::InfixConstructor:
        return {Top::R1(Inner::L1({}))};
      case X::Kind::RecordConstructor:
        break;
    }
    return {Top::R1(Inner::R1(Rec{{{x.fieldNames}}}))};
  }
  static X to(const Rep& r) {
    if (r.unM1.isL1()) return Language::Lumen::TH::Datatype::NormalConstructor;
    const Inner& in = r.unM1.r1();
    if (in.isL1()) return Language::Lumen::TH::Datatype::InfixConstructor;
    return Language::Lumen::TH::Datatype::RecordConstructor(in.r1().unM1.unM1.unK1);
  }
};

// (fieldUnpackedness :*: fieldStrictness).
template <>
struct Generic<Language::Lumen::TH::Datatype::FieldStrictness> {
  using X = Language::Lumen::TH::Datatype::FieldStrictness;
  template <class T>
  using F = GenericRep::M1<GenericRep::K1<T>>;
  using Rep = GenericRep::M1<GenericRep::M1<
      GenericRep::Prod<F<Language::Lumen::TH::Datatype::Unpackedness>, F<Language::Lumen::TH::Datatype::Strictness>>>>;
  static constexpr const char* datatypeName = "FieldStrictness";
  static constexpr const char* moduleName = "Language.Lumen.TH.Datatype";
  static Rep from(const X& x) {
    return Rep{{GenericRep::Prod<F<Language::Lumen::TH::Datatype::Unpackedness>, F<Language::Lumen::TH::Datatype::Strictness>>{
        {{x.fieldUnpackedness}}, {{x.fieldStrictness}}}}};
  }
  static X to(const Rep& r) { return {r.unM1.unM1.left.unM1.unK1, r.unM1.unM1.right.unM1.unK1}; }
};

// ((1 :*: (2 :*: 3)) :*: (4 :*: (5 :*: 6))).
template <>
struct Generic<Language::Lumen::TH::Datatype::ConstructorInfo> {
  using X = Language::Lumen::TH::Datatype::ConstructorInfo;
  template <class T>
  using F = Language::Lumen::TH::Datatype::detail::Field<T>;
  template <class A, class B>
  using P = GenericRep::Prod<A, B>;
  using Rep = GenericRep::M1<GenericRep::M1<
      P<P<F<Language::Lumen::TH::Syntax::Name>, P<F<decltype(X::constructorVars)>, F<Language::Lumen::TH::Syntax::Cxt>>>,
        P<F<std::vector<Language::Lumen::TH::Syntax::Type>>,
          P<F<std::vector<Language::Lumen::TH::Datatype::FieldStrictness>>,
            F<Language::Lumen::TH::Datatype::ConstructorVariant>>>>>>;
  static constexpr const char* datatypeName = "ConstructorInfo";
  static constexpr const char* moduleName = "Language.Lumen.TH.Datatype";
  static Rep from(const X& x) {
    using Language::Lumen::TH::Datatype::detail::field, Language::Lumen::TH::Datatype::detail::prod;
    return Rep{{prod(prod(field(x.constructorName), prod(field(x.constructorVars), field(x.constructorContext))),
                prod(field(x.constructorFields), prod(field(x.constructorStrictness), field(x.constructorVariant))))}};
  }
  static X to(const Rep& r) {
    const auto& p = r.unM1.unM1;
    return {p.left.left.unM1.unK1,         p.left.right.left.unM1.unK1,  p.left.right.right.unM1.unK1,
            p.right.left.unM1.unK1,        p.right.right.left.unM1.unK1, p.right.right.right.unM1.unK1};
  }
};

// ((1 :*: (2 :*: 3)) :*: ((4 :*: 5) :*: (6 :*: 7))).
template <>
struct Generic<Language::Lumen::TH::Datatype::DatatypeInfo> {
  using X = Language::Lumen::TH::Datatype::DatatypeInfo;
  template <class T>
  using F = Language::Lumen::TH::Datatype::detail::Field<T>;
  template <class A, class B>
  using P = GenericRep::Prod<A, B>;
  using Types = std::vector<Language::Lumen::TH::Syntax::Type>;
  using Rep = GenericRep::M1<GenericRep::M1<
      P<P<F<Types>, P<F<Language::Lumen::TH::Syntax::Name>, F<decltype(X::datatypeVars)>>>,
        P<P<F<Types>, F<Language::Lumen::TH::Datatype::DatatypeVariant>>,
          P<F<Language::Lumen::TH::Syntax::Type>, F<std::vector<Language::Lumen::TH::Datatype::ConstructorInfo>>>>>>>;
  static constexpr const char* datatypeName = "DatatypeInfo";
  static constexpr const char* moduleName = "Language.Lumen.TH.Datatype";
  static Rep from(const X& x) {
    using Language::Lumen::TH::Datatype::detail::field, Language::Lumen::TH::Datatype::detail::prod;
    return Rep{{prod(prod(field(x.datatypeContext), prod(field(x.datatypeName), field(x.datatypeVars))),
                  prod(prod(field(x.datatypeInstTypes), field(x.datatypeVariant)), prod(field(x.datatypeReturnKind), field(x.datatypeCons))))}};
  }
  static X to(const Rep& r) {
    const auto& p = r.unM1.unM1;
    return {p.left.left.unM1.unK1,        p.left.right.left.unM1.unK1,  p.left.right.right.unM1.unK1,
            p.right.left.left.unM1.unK1,  p.right.left.right.unM1.unK1, p.right.right.left.unM1.unK1,
            p.right.right.right.unM1.unK1};
  }
};

}  // namespace Kern
