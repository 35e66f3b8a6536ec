// The empty type: no value of it can be made, so a function that takes one
// can never be called, and one that returns one can only raise.
#pragma once

#include <compare>

namespace Kern {

struct Void {
  Void() = delete;
  // Vacuous, as no two values can be compared; lets containers and choices
  // over Void compare.
  friend constexpr bool operator==(const Void&, const Void&) noexcept = default;
  friend constexpr auto operator<=>(const Void&, const Void&) noexcept = default;
};

}  // namespace Kern
