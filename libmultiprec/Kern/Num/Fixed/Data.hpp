// The generic data form of Fixed: the type "Data.Fixed.Fixed" with the one
// constructor "MkFixed" (prefix, no field names) and the raw Integer count
// as its child, whatever the resolution.
#pragma once

#include <cstdint>
#include <type_traits>

#include <Data/Data.hpp>
#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Integer/Data.hpp>
#include <Kern/Once.hpp>

namespace Kern::Num::detail {
inline const ::Data::Data::DataType& fixedDataType() {
  static constinit Kern::Once<const ::Data::Data::DataType> t;
  return t.get([] {
    return ::Data::Data::mkDataType("Data.Fixed.Fixed",
                                    {::Data::Data::mkConstr("MkFixed", {}, ::Data::Data::Fixity::Prefix)});
  });
}
}  // namespace Kern::Num::detail

namespace Data::Data {

template <std::uint64_t R>
struct Data<Kern::Num::Fixed<R>> : DataBase<Data<Kern::Num::Fixed<R>>, Kern::Num::Fixed<R>> {
  using F = Kern::Num::Fixed<R>;
  static F mk(Kern::Num::Integer raw) { return F::MkFixed(std::move(raw)); }

  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const F& x) {
    return k(z(&mk), x.raw());
  }
  // The one constructor: the description is not examined.
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr&) {
    return k(z(&mk), std::type_identity<Kern::Num::Integer>{});
  }
  static const Constr& toConstr(const F&) { return Kern::Num::detail::fixedDataType().constrs[0]; }
  static const DataType& dataTypeOf(const F&) { return Kern::Num::detail::fixedDataType(); }
};

}  // namespace Data::Data
