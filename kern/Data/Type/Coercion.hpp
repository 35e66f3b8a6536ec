// Evidence that two types share one representation: a Coercion<A, B> (the
// least form, no run-time content) can be made where Kern::Coercible<A, B>
// holds: for a type and itself, and for pairs a newtype declares by
// specialising Coercible. sym turns it round and trans chains two; both trust
// the evidence they are given, so chained evidence needs no declaration of
// its own.
#pragma once

#include <compare>
#include <concepts>
#include <iosfwd>

#include <Kern/Show.hpp>

namespace Kern {
template <class A, class B>
inline constexpr bool Coercible = std::same_as<A, B>;
}  // namespace Kern

namespace Data::Type::Coercion {

template <class A, class B>
class Coercion {
 public:
  constexpr Coercion() noexcept requires(Kern::Coercible<A, B> || Kern::Coercible<B, A>)
  = default;
  friend constexpr bool operator==(Coercion, Coercion) noexcept { return true; }
  friend constexpr std::strong_ordering operator<=>(Coercion, Coercion) noexcept {
    return std::strong_ordering::equal;
  }
  friend std::ostream& operator<<(std::ostream& os, Coercion c) { return Kern::showTo(os, c); }

 private:
  struct Trusted {};
  constexpr explicit Coercion(Trusted) noexcept {}
  template <class X, class Y>
  friend class Coercion;
  template <class X, class Y>
  friend constexpr Coercion<Y, X> sym(Coercion<X, Y>) noexcept;
  template <class X, class Y, class Z>
  friend constexpr Coercion<X, Z> trans(Coercion<X, Y>, Coercion<Y, Z>) noexcept;
};

template <class A, class B>
[[nodiscard]] constexpr Coercion<B, A> sym(Coercion<A, B>) noexcept {
  return Coercion<B, A>(typename Coercion<B, A>::Trusted{});
}
template <class A, class B, class C>
[[nodiscard]] constexpr Coercion<A, C> trans(Coercion<A, B>, Coercion<B, C>) noexcept {
  return Coercion<A, C>(typename Coercion<A, C>::Trusted{});
}

}  // namespace Data::Type::Coercion

namespace Kern {
template <class A, class B>
struct Show<::Data::Type::Coercion::Coercion<A, B>> {
  static void showsPrec(int, const ::Data::Type::Coercion::Coercion<A, B>&, String& out) {
    showString("Coercion", out);
  }
};
}  // namespace Kern
