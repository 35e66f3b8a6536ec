// The generic data form of Scientific (Data::Data): the constructor
// Scientific with the coefficient, then the exponent, as children.
#pragma once

#include <type_traits>

#include <Data/Data.hpp>
#include <Data/Scientific.hpp>

namespace Data::Scientific::detail {
[[nodiscard]] const ::Data::Data::DataType& scientificDataType();
// scientific curried: the coefficient, then the exponent.
inline auto curriedScientific() {
  return [](Integer c) { return [c = std::move(c)](std::int64_t e) { return Scientific(c, e); }; };
}
}  // namespace Data::Scientific::detail

namespace Data::Data {

template <>
struct Data<::Data::Scientific::Scientific>
    : DataBase<Data<::Data::Scientific::Scientific>, ::Data::Scientific::Scientific> {
  using S = ::Data::Scientific::Scientific;
  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const S& s) {
    return k(k(z(::Data::Scientific::detail::curriedScientific()), s.coefficient()), s.base10Exponent());
  }
  // The constructor description is not examined.
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr&) {
    return k(k(z(::Data::Scientific::detail::curriedScientific()), std::type_identity<Kern::Num::Integer>{}),
             std::type_identity<std::int64_t>{});
  }
  static const Constr& toConstr(const S&) { return ::Data::Scientific::detail::scientificDataType().constrs[0]; }
  static const DataType& dataTypeOf(const S&) { return ::Data::Scientific::detail::scientificDataType(); }
};

}  // namespace Data::Data
