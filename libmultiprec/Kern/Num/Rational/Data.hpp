// The generic data form of Rational: the type "Kern.Real.Ratio" with the
// one infix constructor ":%" (no field names) and the numerator and the
// denominator as its children. Rebuilding goes through ratio, so a value
// made from any two children is reduced (and a zero denominator raises).
#pragma once

#include <Data/Data.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Num/Integer/Data.hpp>
#include <Kern/Num/Rational.hpp>
#include <Kern/Once.hpp>

namespace Kern::Num::detail {
inline const ::Data::Data::DataType& rationalDataType() {
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  return t.get([] {
    return ::Data::Data::mkDataType("Kern.Real.Ratio", {::Data::Data::mkConstr(":%", {}, ::Data::Data::Fixity::Infix)});
  });
}
// ratio, curried: the numerator, then the denominator.
inline auto curriedRatio() {
  return [](Integer n) { return [n = std::move(n)](const Integer& d) { return ratio(n, d); }; };
}
}  // namespace Kern::Num::detail

namespace Data::Data {

template <>
struct Data<Kern::Num::Rational> : DataBase<Data<Kern::Num::Rational>, Kern::Num::Rational> {
  using Q = Kern::Num::Rational;
  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const Q& x) {
    return k(k(z(Kern::Num::detail::curriedRatio()), x.numerator()), x.denominator());
  }
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr& c) {
    if (constrIndex(c) != 1) Kern::errorWithoutStackTrace("Data.Data.gunfold(Ratio)");
    return k(k(z(Kern::Num::detail::curriedRatio()), std::type_identity<Kern::Num::Integer>{}),
             std::type_identity<Kern::Num::Integer>{});
  }
  static const Constr& toConstr(const Q&) { return Kern::Num::detail::rationalDataType().constrs[0]; }
  static const DataType& dataTypeOf(const Q&) { return Kern::Num::detail::rationalDataType(); }
};

}  // namespace Data::Data
