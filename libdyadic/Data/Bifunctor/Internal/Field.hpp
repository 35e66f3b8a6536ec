// The component type of a field given as a value or as a Kern::Lazy of one.
#pragma once

#include <type_traits>

#include <Kern/Lazy.hpp>

namespace Data::Bifunctor::detail {

template <class T>
struct Field {
  using type = T;
};
template <class T>
struct Field<Kern::Lazy<T>> {
  using type = T;
};
template <class T>
using FieldOf = typename Field<std::remove_cvref_t<T>>::type;

}  // namespace Data::Bifunctor::detail
