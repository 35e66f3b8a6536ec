// The generic data forms of the time types, from a short description of
// each (Data::Data).
//
// A record (one constructor, in prefix form) is described by a struct with
//   using Fields = std::tuple<F...>;        the child types, in order
//   static auto fields(const T&);           a tuple of the children
//   static T make(F...);                    the constructor
//   static const DataType& dataType();      the type with its one constructor
// and an enumeration (constructors without children, numbered from 1 as
// their order) by a struct with
//   static std::size_t index(const T&);     the constructor's index
//   static T fromIndex(ConIndex);           gunfold's choice by index
//   static const DataType& dataType();
#pragma once

#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Data.hpp>

namespace Data::Time::detail {

// The constructor of Desc curried: one call per child, the last giving the
// value.
template <class Desc, std::size_t I = 0, class... Got>
auto curriedMake(std::tuple<Got...> got) {
  using Fields = typename Desc::Fields;
  if constexpr (I == std::tuple_size_v<Fields>) {
    return std::apply([](auto&&... a) { return Desc::make(std::forward<decltype(a)>(a)...); }, std::move(got));
  } else {
    using F = std::tuple_element_t<I, Fields>;
    return [got = std::move(got)](F x) { return curriedMake<Desc, I + 1>(std::tuple_cat(got, std::tuple<F>(std::move(x)))); };
  }
}

template <class T, class Desc>
struct RecordData : ::Data::Data::DataBase<RecordData<T, Desc>, T> {
  using Fields = typename Desc::Fields;

  template <class K, class Z>
  static auto gfoldl(K&& k, Z&& z, const T& x) {
    const auto children = Desc::fields(x);
    return foldFrom<0>(k, z(curriedMake<Desc>(std::tuple<>{})), children);
  }
  // The one constructor: the description is not examined.
  template <class K, class Z>
  static auto gunfold(K&& k, Z&& z, const ::Data::Data::Constr&) {
    return unfoldFrom<0>(k, z(curriedMake<Desc>(std::tuple<>{})));
  }
  static const ::Data::Data::Constr& toConstr(const T&) { return Desc::dataType().constrs[0]; }
  static const ::Data::Data::DataType& dataTypeOf(const T&) { return Desc::dataType(); }

 private:
  template <std::size_t I, class K, class C, class Cs>
  static auto foldFrom(K& k, C c, const Cs& children) {
    if constexpr (I == std::tuple_size_v<Cs>)
      return c;
    else
      return foldFrom<I + 1>(k, k(std::move(c), std::get<I>(children)), children);
  }
  template <std::size_t I, class K, class C>
  static auto unfoldFrom(K& k, C c) {
    if constexpr (I == std::tuple_size_v<Fields>)
      return c;
    else
      return unfoldFrom<I + 1>(k, k(std::move(c), std::type_identity<std::tuple_element_t<I, Fields>>{}));
  }
};

template <class T, class Desc>
struct EnumData : ::Data::Data::DataBase<EnumData<T, Desc>, T> {
  template <class K, class Z>
  static auto gfoldl(K&&, Z&& z, const T& x) {
    return z(x);
  }
  // By the constructor's index; a description that is not algebraic raises.
  template <class K, class Z>
  static auto gunfold(K&&, Z&& z, const ::Data::Data::Constr& c) {
    return z(Desc::fromIndex(::Data::Data::constrIndex(c)));
  }
  static const ::Data::Data::Constr& toConstr(const T& x) { return Desc::dataType().constrs[Desc::index(x) - 1]; }
  static const ::Data::Data::DataType& dataTypeOf(const T&) { return Desc::dataType(); }
};

// A type of one prefix constructor with the given field names (none for a
// constructor without labels).
[[nodiscard]] ::Data::Data::DataType recordDataType(std::string type, std::string constr,
                                                    std::vector<std::string> fields);
// A type of prefix constructors without fields.
[[nodiscard]] ::Data::Data::DataType enumDataType(std::string type, std::vector<std::string> constrs);

}  // namespace Data::Time::detail
