// The generic data form of maps (Data::Data) and their type representation.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/TypeRep.hpp>
#include <Data/Data.hpp>

#include <Data/HashMap/Internal.hpp>
#include <Kern/Once.hpp>

// ---------------------------------------------------------------------------
// The generic data form: the constructor fromList applied to one child, the
// list of pairs in trie order.

namespace Data::HashMap::Internal {

// The type constructor HashMap (package libtriemap, module
// Data.HashMap.Internal, kind * -> * -> *), built once on first use
// (libtriemap.so). The representation of HashMap<K, V> is it applied to K's
// and then V's; a map of another hashing policy than the key's own has
// none, since the policy is no type argument and two maps that differ in it
// are different C++ types.
[[nodiscard]] const Kern::Type::TyCon& hashMapTyCon();
template <class K, class V>
requires Kern::Type::Typeable<HashMap<K, V>>
[[nodiscard]] Kern::Type::TypeRep typeOf(const HashMap<K, V>&) {
  return Kern::Type::TypeRepOf<HashMap<K, V>>::get();
}

[[nodiscard]] const ::Data::Data::DataType& hashMapDataType();
[[nodiscard]] const ::Data::Data::Constr& fromListConstr();

namespace detail {
[[noreturn, gnu::cold]] void gunfoldError();

// f at the given type arguments when that yields exactly R, the type the
// caller asks for: the cast succeeds exactly when the caller's type
// constructor applied to them is this type.
template <class R, class F, class... Args>
[[nodiscard]] std::optional<R> castAt(F& f) {
  if constexpr (std::is_invocable_v<F&, std::type_identity<Args>...>) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&, std::type_identity<Args>...>, R>)
      return std::optional<R>(f(std::type_identity<Args>{}...));
  }
  return std::nullopt;
}
}  // namespace detail

}  // namespace Data::HashMap::Internal

namespace Data::Data {

template <class K, class V, class H>
requires IsData<K> && IsData<V>
struct Data<::Data::HashMap::Internal::HashMap<K, V, H>>
    : DataBase<Data<::Data::HashMap::Internal::HashMap<K, V, H>>, ::Data::HashMap::Internal::HashMap<K, V, H>> {
  using M = ::Data::HashMap::Internal::HashMap<K, V, H>;
  using Pairs = std::vector<std::pair<K, V>>;

  // The constructor function, with the key type's hashing and equality.
  [[nodiscard]] static auto fromList() {
    return [](const Pairs& ps) { return ::Data::HashMap::Internal::fromList<K, V, H>(ps); };
  }

  template <class Kf, class Z>
  static auto gfoldl(Kf&& k, Z&& z, const M& m) {
    return k(z(fromList()), ::Data::HashMap::Internal::toList(m));
  }
  // Any algebraic constructor of index 1 will do; another index raises
  // "gunfold", one without an index the generic interface's own error.
  template <class Kf, class Z>
  [[nodiscard]] static auto gunfold(Kf&& k, Z&& z, const Constr& c) {
    if (constrIndex(c) != 1) ::Data::HashMap::Internal::detail::gunfoldError();
    return k(z(fromList()), std::type_identity<Pairs>{});
  }
  [[nodiscard]] static const Constr& toConstr(const M&) { return ::Data::HashMap::Internal::fromListConstr(); }
  [[nodiscard]] static const DataType& dataTypeOf(const M&) { return ::Data::HashMap::Internal::hashMapDataType(); }

  // f is called with std::type_identity tags of the type arguments: the
  // value type (the caller's constructor taking one argument), or the key
  // and value types (one taking two).
  template <class R, class F>
  [[nodiscard]] static std::optional<R> dataCast1(F&& f) {
    return ::Data::HashMap::Internal::detail::castAt<R, F, V>(f);
  }
  template <class R, class F>
  [[nodiscard]] static std::optional<R> dataCast2(F&& f) {
    return ::Data::HashMap::Internal::detail::castAt<R, F, K, V>(f);
  }
};

}  // namespace Data::Data

namespace Kern::Type {

template <Typeable K, Typeable V>
struct TypeRepOf<::Data::HashMap::Internal::HashMap<K, V, ::Data::HashMap::Internal::DefaultHashing<K>>> {
  static TypeRep get() {
    static constinit Kern::Once<const TypeRep> r;
    return r.get([] {
      return mkTrConApp(::Data::HashMap::Internal::hashMapTyCon(), {TypeRepOf<K>::get(), TypeRepOf<V>::get()});
    });
  }
};

}  // namespace Kern::Type
