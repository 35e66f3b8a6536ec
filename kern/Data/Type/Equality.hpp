// Evidence that two types are one: a value of Refl<A, B> (a :~: b) or of
// HRefl<A, B> (a :~~: b, the same across kinds) can be made only when A and
// B are the same type, so holding one lets code treat an A as a B.
#pragma once

#include <compare>
#include <concepts>
#include <iosfwd>
#include <utility>

#include <Kern/Show.hpp>

namespace Data::Type::Equality {

template <class A, class B>
struct Refl {
  constexpr Refl() noexcept requires std::same_as<A, B>
  = default;
  friend constexpr bool operator==(Refl, Refl) noexcept { return true; }
  friend constexpr std::strong_ordering operator<=>(Refl, Refl) noexcept { return std::strong_ordering::equal; }
  friend std::ostream& operator<<(std::ostream& os, Refl r) { return Kern::showTo(os, r); }
};

template <class A, class B>
struct HRefl {
  constexpr HRefl() noexcept requires std::same_as<A, B>
  = default;
  friend constexpr bool operator==(HRefl, HRefl) noexcept { return true; }
  friend constexpr std::strong_ordering operator<=>(HRefl, HRefl) noexcept { return std::strong_ordering::equal; }
  friend std::ostream& operator<<(std::ostream& os, HRefl r) { return Kern::showTo(os, r); }
};

// An A seen as the B that the evidence says it is.
template <class A, class B>
[[nodiscard]] constexpr B castWith(Refl<A, B>, A x) {
  return x;
}

}  // namespace Data::Type::Equality

namespace Kern {

template <class A, class B>
struct Show<::Data::Type::Equality::Refl<A, B>> {
  static void showsPrec(int, const ::Data::Type::Equality::Refl<A, B>&, String& out) { showString("Refl", out); }
};
template <class A, class B>
struct Show<::Data::Type::Equality::HRefl<A, B>> {
  static void showsPrec(int, const ::Data::Type::Equality::HRefl<A, B>&, String& out) { showString("HRefl", out); }
};

}  // namespace Kern
