// The generic data form of Fix: the type "Data.Fix.Fix" with its one
// constructor "Fix" (index 1, the field "unFix", prefix), whose one child
// is the layer. toConstr and dataTypeOf look at no value. Fix F, Mu F and
// Nu F have type representations when F does: the constructor of module
// Data.Fix, of kind (* -> *) -> *, applied to F's.
#pragma once

#include <type_traits>
#include <utility>

#include <Data/Data.hpp>
#include <Data/Fix.hpp>
#include <Kern/TypeRep.hpp>

namespace Data::Fix {
// The type constructors Fix, Mu and Nu, each built once on first use.
[[nodiscard]] const Kern::Type::TyCon& fixTyCon();
[[nodiscard]] const Kern::Type::TyCon& muTyCon();
[[nodiscard]] const Kern::Type::TyCon& nuTyCon();
namespace detail {
[[nodiscard]] const ::Data::Data::DataType& fixDataType();
}  // namespace detail
}  // namespace Data::Fix

template <Kern::Type::Typeable F>
struct Kern::Type::TypeRepOf<::Data::Fix::Fix<F>> {
  static TypeRep get() { return mkTrConApp(::Data::Fix::fixTyCon(), {TypeRepOf<F>::get()}); }
};
template <Kern::Type::Typeable F>
struct Kern::Type::TypeRepOf<::Data::Fix::Mu<F>> {
  static TypeRep get() { return mkTrConApp(::Data::Fix::muTyCon(), {TypeRepOf<F>::get()}); }
};
template <Kern::Type::Typeable F>
struct Kern::Type::TypeRepOf<::Data::Fix::Nu<F>> {
  static TypeRep get() { return mkTrConApp(::Data::Fix::nuTyCon(), {TypeRepOf<F>::get()}); }
};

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
