// The generic data form of sets (Data::Data) and their type representation.
#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/TypeRep.hpp>
#include <Data/Data.hpp>

#include <Data/HashMap/Data.hpp>
#include <Data/HashSet/Internal.hpp>
#include <Kern/Once.hpp>

// ---------------------------------------------------------------------------
// The generic data form: the constructor fromList applied to the element
// list in trie order.

namespace Data::HashSet::Internal {

// The type constructor HashSet (package libtriemap, module
// Data.HashSet.Internal, kind * -> *), built once on first use
// (libtriemap.so); a set of the element's own hashing is it applied to the
// element type.
[[nodiscard]] const Kern::Type::TyCon& hashSetTyCon();
template <class A>
requires Kern::Type::Typeable<HashSet<A>>
[[nodiscard]] Kern::Type::TypeRep typeOf(const HashSet<A>&) {
  return Kern::Type::TypeRepOf<HashSet<A>>::get();
}

[[nodiscard]] const ::Data::Data::DataType& hashSetDataType();
[[nodiscard]] const ::Data::Data::Constr& fromListConstr();

namespace detail {
[[noreturn, gnu::cold]] void gunfoldError();
}  // namespace detail

}  // namespace Data::HashSet::Internal

namespace Data::Data {

template <class A, class H>
requires IsData<A>
struct Data<::Data::HashSet::Internal::HashSet<A, H>>
    : DataBase<Data<::Data::HashSet::Internal::HashSet<A, H>>, ::Data::HashSet::Internal::HashSet<A, H>> {
  using S = ::Data::HashSet::Internal::HashSet<A, H>;

  // The set's own fromList, with the element type's hashing and equality.
  [[nodiscard]] static auto fromList() {
    return [](const std::vector<A>& xs) { return ::Data::HashSet::Internal::fromList<A, H>(xs); };
  }

  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const S& s) {
    return k(z(fromList()), ::Data::HashSet::Internal::toList(s));
  }
  template <class K, class Z>
  [[nodiscard]] static auto gunfold(K&& k, Z&& z, const Constr& c) {
    if (constrIndex(c) != 1) ::Data::HashSet::Internal::detail::gunfoldError();
    return k(z(fromList()), std::type_identity<std::vector<A>>{});
  }
  [[nodiscard]] static const Constr& toConstr(const S&) { return ::Data::HashSet::Internal::fromListConstr(); }
  [[nodiscard]] static const DataType& dataTypeOf(const S&) { return ::Data::HashSet::Internal::hashSetDataType(); }

  // f gets a std::type_identity of the element type; a set is no type of two
  // arguments, so dataCast2 gives nothing.
  template <class R, class F>
  [[nodiscard]] static std::optional<R> dataCast1(F&& f) {
    return ::Data::HashMap::Internal::detail::castAt<R, F, A>(f);
  }
};

}  // namespace Data::Data

namespace Kern::Type {

template <Typeable A>
struct TypeRepOf<::Data::HashSet::Internal::HashSet<A, ::Data::HashMap::Internal::DefaultHashing<A>>> {
  static TypeRep get() {
    static constinit Kern::Once<const TypeRep> r;
    return r.get([] { return mkTrConApp(::Data::HashSet::Internal::hashSetTyCon(), {TypeRepOf<A>::get()}); });
  }
};

}  // namespace Kern::Type
