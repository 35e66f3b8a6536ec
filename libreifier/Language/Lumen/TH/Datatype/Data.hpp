// The generic data forms of the description types: the algebraic types
// "Language.Lumen.TH.Datatype.<Name>", every constructor prefix, the records'
// constructors with their field names, RecordConstructor with none though it
// has a field. The fields are the children, in order, each with its own
// type's form (kern's for names, types, binders and lists). gunfold of a type
// with several constructors takes an index outside 1 to n - 1 for the last
// one; the three records never look at the description.
#pragma once

#include <type_traits>
#include <vector>

#include <Data/Data.hpp>
#include <Data/Data/Described.hpp>
#include <Language/Lumen/TH/Datatype.hpp>
#include <Language/Lumen/TH/Datatype/Generic.hpp>
#include <Language/Lumen/TH/Syntax/Data.hpp>

namespace Language::Lumen::TH::Datatype::detail {
[[nodiscard]] const ::Data::Data::DataType& constructorVariantDataType();
}  // namespace Language::Lumen::TH::Datatype::detail

namespace Data::Data {

template <>
struct Data<Language::Lumen::TH::Datatype::Strictness> : DescribedData<Language::Lumen::TH::Datatype::Strictness> {};
template <>
struct Data<Language::Lumen::TH::Datatype::Unpackedness> : DescribedData<Language::Lumen::TH::Datatype::Unpackedness> {};
template <>
struct Data<Language::Lumen::TH::Datatype::DatatypeVariant>
    : DescribedData<Language::Lumen::TH::Datatype::DatatypeVariant> {};
template <>
struct Data<Language::Lumen::TH::Datatype::FieldStrictness>
    : DescribedData<Language::Lumen::TH::Datatype::FieldStrictness> {};
template <>
struct Data<Language::Lumen::TH::Datatype::ConstructorInfo>
    : DescribedData<Language::Lumen::TH::Datatype::ConstructorInfo> {};
template <>
struct Data<Language::Lumen::TH::Datatype::DatatypeInfo> : DescribedData<Language::Lumen::TH::Datatype::DatatypeInfo> {};

// NormalConstructor | InfixConstructor | RecordConstructor [Name].
template <>
struct Data<Language::Lumen::TH::Datatype::ConstructorVariant>
    : DataBase<Data<Language::Lumen::TH::Datatype::ConstructorVariant>, Language::Lumen::TH::Datatype::ConstructorVariant> {
  using X = Language::Lumen::TH::Datatype::ConstructorVariant;
  using Names = std::vector<Language::Lumen::TH::Syntax::Name>;
  static auto record() {
    return [](Names ns) { return Language::Lumen::TH::Datatype::RecordConstructor(std::move(ns)); };
  }
  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const X& x) {
    using R = decltype(k(z(record()), x.fieldNames));
    if (x.kind != X::Kind::RecordConstructor) return R(z(x));
    return k(z(record()), x.fieldNames);
  }
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr& c) {
    using R = decltype(k(z(record()), std::type_identity<Names>{}));
    switch (constrIndex(c)) {
      case 1:
        return R(z(Language::Lumen::TH::Datatype::NormalConstructor));
      case 2:
        return R(z(Language::Lumen::TH::Datatype::InfixConstructor));
      default:
        return k(z(record()), std::type_identity<Names>{});
    }
  }
  static const Constr& toConstr(const X& x) {
    return Language::Lumen::TH::Datatype::detail::constructorVariantDataType().constrs[static_cast<std::size_t>(x.kind)];
  }
  static const DataType& dataTypeOf(const X&) {
    return Language::Lumen::TH::Datatype::detail::constructorVariantDataType();
  }
  template <class U, class F>
  static U gmapQi(int i, F&& f, const X& x) {
    if (i != 0 || x.kind != X::Kind::RecordConstructor) detail::gmapQiNoChild();
    return f(x.fieldNames);
  }
};

}  // namespace Data::Data
