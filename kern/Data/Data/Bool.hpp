// The generic data form of bool: the type "Bool" with the constructors
// "False" (index 1) and "True" (index 2), without children.
#pragma once

#include <Data/Data.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Once.hpp>

namespace Data::Data {

namespace detail {
inline const DataType& boolType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] {
    return mkDataType("Bool", {mkConstr("False", {}, Fixity::Prefix), mkConstr("True", {}, Fixity::Prefix)});
  });
}
}  // namespace detail

template <>
struct Data<bool> : DataBase<Data<bool>, bool> {
  template <class K, class Z>
  static auto gfoldl(K&&, Z&& z, const bool& x) {
    return z(x);
  }
  // By index: 1 is False, 2 is True; any other raises.
  template <class K, class Z>
  static auto gunfold(K&&, Z&& z, const Constr& c) {
    switch (constrIndex(c)) {
      case 1:
        return z(false);
      case 2:
        return z(true);
      default:
        Kern::errorWithoutStackTrace("Data.Data.gunfold(Bool)");
    }
  }
  static const Constr& toConstr(const bool& x) { return detail::boolType().constrs[x ? 1 : 0]; }
  static const DataType& dataTypeOf(const bool&) { return detail::boolType(); }
};

}  // namespace Data::Data
