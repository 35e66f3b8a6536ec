// For folds over one side of a bifunctor: the other side's elements pass the
// accumulator on untouched.
#pragma once

#include <type_traits>
#include <utility>

namespace Data::Bifunctor::detail {

// For a right fold: (element, accumulator) -> accumulator.
struct SkipR {
  template <class E, class Z>
  std::remove_cvref_t<Z> operator()(const E&, Z&& z) const {
    return std::forward<Z>(z);
  }
};
// For a left fold: (accumulator, element) -> accumulator.
struct SkipL {
  template <class Z, class E>
  std::remove_cvref_t<Z> operator()(Z&& z, const E&) const {
    return std::forward<Z>(z);
  }
};

}  // namespace Data::Bifunctor::detail
