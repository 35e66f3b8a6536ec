// Generic representations of the description types, with their metadata
// (module Language.Lumen.TH.Datatype, constructors in prefix form, the three
// records with their field names): fields and constructors nested
// balanced, the left half holding the first floor(n/2).
#pragma once

#include <Kern/Describe.hpp>
#include <Language/Lumen/TH/Datatype.hpp>

namespace Language::Lumen::TH::Datatype::detail {
// Fixes the module half of the metadata, so a description names just its own type. The
// hand-written Generic for ConstructorVariant does not go through this alias and spells the same
// module string itself. If the module string changes here, change it there too, or the types will
// report different modules.
template <Kern::GenericRep::MetaText Name>
using Described = Kern::Describe::Data<Name, "Language.Lumen.TH.Datatype">;
}  // namespace Language::Lumen::TH::Datatype::detail

// (1 :+: (2 :+: 3)).
template <>
KERN_DESCRIBE(Language::Lumen::TH::Datatype::Strictness, Language::Lumen::TH::Datatype::detail::Described<"Strictness">,
              Kern::Describe::EnumCon<Language::Lumen::TH::Datatype::Strictness::UnspecifiedStrictness,
                                      "UnspecifiedStrictness">,
              Kern::Describe::EnumCon<Language::Lumen::TH::Datatype::Strictness::Lazy, "Lazy">,
              Kern::Describe::EnumCon<Language::Lumen::TH::Datatype::Strictness::Strict, "Strict">);
// Three constructors again, so the left half holds floor(3/2) = 1 of them: UnspecifiedUnpackedness
// stands alone on the left, with NoUnpack and Unpack paired on the right. The order of the entries
// decides the position of each constructor in the sum, so reordering them changes the
// representation even though the enum itself stays the same.
template <>
KERN_DESCRIBE(Language::Lumen::TH::Datatype::Unpackedness,
              Language::Lumen::TH::Datatype::detail::Described<"Unpackedness">,
              Kern::Describe::EnumCon<Language::Lumen::TH::Datatype::Unpackedness::UnspecifiedUnpackedness,
                                      "UnspecifiedUnpackedness">,
              Kern::Describe::EnumCon<Language::Lumen::TH::Datatype::Unpackedness::NoUnpack, "NoUnpack">,
              Kern::Describe::EnumCon<Language::Lumen::TH::Datatype::Unpackedness::Unpack, "Unpack">);
// ((Datatype :+: Newtype) :+: (DataInstance :+: (NewtypeInstance :+: TypeData))).
template <>
KERN_DESCRIBE(Language::Lumen::TH::Datatype::DatatypeVariant,
              Language::Lumen::TH::Datatype::detail::Described<"DatatypeVariant">,
              Kern::Describe::EnumCon<Language::Lumen::TH::Datatype::DatatypeVariant::Datatype, "Datatype">,
              Kern::Describe::EnumCon<Language::Lumen::TH::Datatype::DatatypeVariant::Newtype, "Newtype">,
              Kern::Describe::EnumCon<Language::Lumen::TH::Datatype::DatatypeVariant::DataInstance, "DataInstance">,
              Kern::Describe::EnumCon<Language::Lumen::TH::Datatype::DatatypeVariant::NewtypeInstance,
                                      "NewtypeInstance">,
              Kern::Describe::EnumCon<Language::Lumen::TH::Datatype::DatatypeVariant::TypeData, "TypeData">);
// (fieldUnpackedness :*: fieldStrictness).
template <>
KERN_DESCRIBE(Language::Lumen::TH::Datatype::FieldStrictness,
              Language::Lumen::TH::Datatype::detail::Described<"FieldStrictness">,
              Kern::Describe::Con<Language::Lumen::TH::Datatype::FieldStrictness, "FieldStrictness", Kern::Describe::Prefix,
                                  Kern::Describe::Field<&Language::Lumen::TH::Datatype::FieldStrictness::fieldUnpackedness,
                                                        "fieldUnpackedness">,
                                  Kern::Describe::Field<&Language::Lumen::TH::Datatype::FieldStrictness::fieldStrictness,
                                                        "fieldStrictness">>);
// ((1 :*: (2 :*: 3)) :*: (4 :*: (5 :*: 6))).
template <>
KERN_DESCRIBE(
    Language::Lumen::TH::Datatype::ConstructorInfo, Language::Lumen::TH::Datatype::detail::Described<"ConstructorInfo">,
    Kern::Describe::Con<Language::Lumen::TH::Datatype::ConstructorInfo, "ConstructorInfo", Kern::Describe::Prefix,
                        Kern::Describe::Field<&Language::Lumen::TH::Datatype::ConstructorInfo::constructorName,
                                              "constructorName">,
                        Kern::Describe::Field<&Language::Lumen::TH::Datatype::ConstructorInfo::constructorVars,
                                              "constructorVars">,
                        Kern::Describe::Field<&Language::Lumen::TH::Datatype::ConstructorInfo::constructorContext,
                                              "constructorContext">,
                        Kern::Describe::Field<&Language::Lumen::TH::Datatype::ConstructorInfo::constructorFields,
                                              "constructorFields">,
                        Kern::Describe::Field<&Language::Lumen::TH::Datatype::ConstructorInfo::constructorStrictness,
                                              "constructorStrictness">,
                        Kern::Describe::Field<&Language::Lumen::TH::Datatype::ConstructorInfo::constructorVariant,
                                              "constructorVariant">>);
// ((1 :*: (2 :*: 3)) :*: ((4 :*: 5) :*: (6 :*: 7))).
template <>
KERN_DESCRIBE(
    Language::Lumen::TH::Datatype::DatatypeInfo, Language::Lumen::TH::Datatype::detail::Described<"DatatypeInfo">,
    Kern::Describe::Con<
        Language::Lumen::TH::Datatype::DatatypeInfo, "DatatypeInfo", Kern::Describe::Prefix,
        Kern::Describe::Field<&Language::Lumen::TH::Datatype::DatatypeInfo::datatypeContext, "datatypeContext">,
        Kern::Describe::Field<&Language::Lumen::TH::Datatype::DatatypeInfo::datatypeName, "datatypeName">,
        Kern::Describe::Field<&Language::Lumen::TH::Datatype::DatatypeInfo::datatypeVars, "datatypeVars">,
        Kern::Describe::Field<&Language::Lumen::TH::Datatype::DatatypeInfo::datatypeInstTypes, "datatypeInstTypes">,
        Kern::Describe::Field<&Language::Lumen::TH::Datatype::DatatypeInfo::datatypeVariant, "datatypeVariant">,
        Kern::Describe::Field<&Language::Lumen::TH::Datatype::DatatypeInfo::datatypeReturnKind, "datatypeReturnKind">,
        Kern::Describe::Field<&Language::Lumen::TH::Datatype::DatatypeInfo::datatypeCons, "datatypeCons">>);

namespace Kern {

// (NormalConstructor :+: (InfixConstructor :+: RecordConstructor [Name])),
// the record constructor's one field unnamed. Written out because the
// three constructors share one struct.
template <>
struct Generic<Language::Lumen::TH::Datatype::ConstructorVariant> {
  using X = Language::Lumen::TH::Datatype::ConstructorVariant;
  // Shape shared by the two constructors without fields, which differ just in the name they carry.
  // Rec below is the third case: it nests one wrapper for the constructor and one for its field,
  // and the field's MetaSel has no arguments because it has no name. Top and Inner then put one
  // constructor on the left and two on the right, the same balance as the described
  // three-constructor enums.
  template <GenericRep::MetaText Name>
  using C = GenericRep::M1<GenericRep::U1, GenericRep::MetaCons<Name>>;
  using Rec = GenericRep::M1<
      GenericRep::M1<GenericRep::K1<std::vector<Language::Lumen::TH::Syntax::Name>>, GenericRep::MetaSel<>>,
      GenericRep::MetaCons<"RecordConstructor">>;
  using Inner = GenericRep::Sum<C<"InfixConstructor">, Rec>;
  using Top = GenericRep::Sum<C<"NormalConstructor">, Inner>;
  using Rep = GenericRep::M1<Top, GenericRep::MetaData<"ConstructorVariant", "Language.Lumen.TH.Datatype">>;
  // Picks the injection from kind: NormalConstructor gives Top::L1, InfixConstructor gives Top::R1
  // around Inner::L1, and RecordConstructor gives Top::R1 around Inner::R1. fieldNames is carried
  // in the last case alone, so names stored beside another kind would not survive a round trip
  // through to. The nesting has to match Top and Inner exactly, since to takes it apart in the
  // same order.
  static Rep from(const X& x) {
    switch (x.kind) {
      case X::Kind::NormalConstructor:
        return {Top::L1({})};
      case X::Kind::InfixConstructor:
        return {Top::R1(Inner::L1({}))};
      // Leaves the switch so that the record case is built by the final return, which also gives
      // the function a result on the path after the switch.
      case X::Kind::RecordConstructor:
        break;
    }
    // The braces follow the layers of Rec from outside in: constructor wrapper, selector wrapper,
    // then the constant holding the vector. The names are copied, because x is const. For names
    // [a, b], to reads the same [a, b] back through unM1.unM1.unK1.
    return {Top::R1(Inner::R1(Rec{{{x.fieldNames}}}))};
  }
  // Inverse of from: tests the outer sum first and the inner one second. A value built as
  // Top::R1(Inner::L1({})) fails the first test, passes the second and comes back as
  // InfixConstructor.
  static X to(const Rep& r) {
    if (r.unM1.isL1()) return Language::Lumen::TH::Datatype::NormalConstructor;
    // The right side is read after isL1 has ruled out the left one. Keep that order for both sums.
    const Inner& in = r.unM1.r1();
    if (in.isL1()) return Language::Lumen::TH::Datatype::InfixConstructor;
    return Language::Lumen::TH::Datatype::RecordConstructor(in.r1().unM1.unM1.unK1);
  }
};

}  // namespace Kern
