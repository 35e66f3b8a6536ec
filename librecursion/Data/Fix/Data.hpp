// The generic data form of Fix: the type "Data.Fix.Fix" with its one
// constructor "Fix" (index 1, the field "unFix", prefix), whose one child
// is the layer. toConstr and dataTypeOf look at no value.
#pragma once

#include <type_traits>
#include <utility>

#include <Data/Data.hpp>
#include <Data/Fix.hpp>

namespace Data::Fix::detail {
[[nodiscard]] const ::Data::Data::DataType& fixDataType();
}  // namespace Data::Fix::detail

template <class F>
struct Data::Data::Data<::Data::Fix::Fix<F>> : DataBase<Data<::Data::Fix::Fix<F>>, ::Data::Fix::Fix<F>> {
  using X = ::Data::Fix::Fix<F>;
  using Layer = typename X::LayerType;
  static auto wrap() {
    return [](Layer l) { return X(std::move(l)); };
  }
  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const X& x) {
    return k(z(wrap()), x.unFix());
  }
  // The constructor description is not looked at: Fix has only one.
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const Constr&) {
    return k(z(wrap()), std::type_identity<Layer>{});
  }
  static const Constr& toConstr(const X&) { return ::Data::Fix::detail::fixDataType().constrs[0]; }
  static const DataType& dataTypeOf(const X&) { return ::Data::Fix::detail::fixDataType(); }
};
