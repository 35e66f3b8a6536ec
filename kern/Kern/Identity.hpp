// The identity type constructor: a value with nothing around it.
#pragma once

#include <compare>
#include <utility>

namespace Kern {

template <class T>
struct Identity {
  T value;

  [[nodiscard]] const T& runIdentity() const& noexcept { return value; }
  T&& runIdentity() && noexcept { return std::move(value); }

  friend bool operator==(const Identity&, const Identity&) = default;
  friend auto operator<=>(const Identity&, const Identity&) = default;
};

template <class T>
Identity(T) -> Identity<T>;

}  // namespace Kern
