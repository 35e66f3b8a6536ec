// The continuation-passing writer and reader-writer-state actions of
// Kern/Layers.hpp (CPSWriterT, CPSRWST) are the functions that represent
// them: an action takes the output so far (after the environment and the
// state) and returns the whole output so far. mkWriterT, unWriterT, mkRWST
// and unRWST convert between the two by giving back their argument.
#pragma once

#include <type_traits>
#include <utility>

namespace Semigroupoids::Internal {

namespace detail {
struct Unchanged {
  template <class X>
  [[nodiscard]] constexpr std::decay_t<X> operator()(X&& x) const {
    return std::forward<X>(x);
  }
};
}  // namespace detail

inline constexpr detail::Unchanged mkWriterT{};
inline constexpr detail::Unchanged unWriterT{};
inline constexpr detail::Unchanged mkRWST{};
inline constexpr detail::Unchanged unRWST{};

}  // namespace Semigroupoids::Internal
