// The generic data form of Peano: the type "Data.Peano.Peano" with the
// constructors "Zero" (index 1, no children) and "Succ" (index 2, its field
// the one child), and the run-time type representation of Peano (module
// Data.Peano), each built once on first use.
#pragma once

#include <type_traits>

#include <Data/Data.hpp>
#include <Data/Peano.hpp>
#include <Kern/TypeRep.hpp>

namespace Data::Peano::detail {
[[nodiscard]] const ::Data::Data::DataType& peanoDataType();
inline auto succFn() {
  return [](Peano p) { return Peano::succ(std::move(p)); };
}
}  // namespace Data::Peano::detail

namespace Data::Data {

template <>
struct Data<::Data::Peano::Peano> : DataBase<Data<::Data::Peano::Peano>, ::Data::Peano::Peano> {
  using P = ::Data::Peano::Peano;
  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const P& x) {
    using Whole = decltype(z(std::declval<P>()));
    if (!x.isSucc()) return Whole(z(P::zero()));
    return Whole(k(z(::Data::Peano::detail::succFn()), x.predecessor()));
  }
  // Index 1 builds Zero; any other index Succ of what k supplies.
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr& c) {
    using Whole = decltype(z(std::declval<P>()));
    if (constrIndex(c) == 1) return Whole(z(P::zero()));
    return Whole(k(z(::Data::Peano::detail::succFn()), std::type_identity<P>{}));
  }
  static const Constr& toConstr(const P& x) {
    return ::Data::Peano::detail::peanoDataType().constrs[x.isSucc() ? 1 : 0];
  }
  static const DataType& dataTypeOf(const P&) { return ::Data::Peano::detail::peanoDataType(); }
};

}  // namespace Data::Data

namespace Kern::Type {
template <>
struct TypeRepOf<::Data::Peano::Peano> {
  static TypeRep get();
};
}  // namespace Kern::Type
