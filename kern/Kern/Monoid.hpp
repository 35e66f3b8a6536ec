// The monoid interface over types: Monoid<M> with `mempty` and `mappend`
// (<>), used by the monoid folds. Instances: vectors and strings
// (concatenation), Ordering (the first non-EQ) and the unit types; the byte
// strings, texts and on-demand lists have theirs in their own headers.
#pragma once

#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Ordering.hpp>

namespace Kern {

template <class M, class = void>
struct Monoid;

template <class M>
concept MonoidT = requires(const M& a, const M& b) {
  { Monoid<M>::mempty() } -> std::convertible_to<M>;
  { Monoid<M>::mappend(a, b) } -> std::convertible_to<M>;
};

template <class M>
requires MonoidT<M> M mempty() { return Monoid<M>::mempty(); }
template <class M>
requires MonoidT<std::remove_cvref_t<M>> std::remove_cvref_t<M> mappend(M&& a, const std::remove_cvref_t<M>& b) {
  return Monoid<std::remove_cvref_t<M>>::mappend(std::forward<M>(a), b);
}

template <class T, class Alloc>
struct Monoid<std::vector<T, Alloc>> {
  static std::vector<T, Alloc> mempty() { return {}; }
  static std::vector<T, Alloc> mappend(std::vector<T, Alloc> a, const std::vector<T, Alloc>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

template <class C, class Tr, class Alloc>
struct Monoid<std::basic_string<C, Tr, Alloc>> {
  using S = std::basic_string<C, Tr, Alloc>;
  static S mempty() { return {}; }
  static S mappend(S a, const S& b) { return a += b; }
};

template <>
struct Monoid<String> {
  static String mempty() { return {}; }
  static String mappend(String a, const String& b) { return std::move(a += b); }
};

template <>
struct Monoid<Ordering> {
  static constexpr Ordering mempty() noexcept { return Ordering::EQ; }
  static constexpr Ordering mappend(Ordering a, Ordering b) noexcept { return a == Ordering::EQ ? b : a; }
};

template <>
struct Monoid<std::monostate> {
  static constexpr std::monostate mempty() noexcept { return {}; }
  static constexpr std::monostate mappend(std::monostate, std::monostate) noexcept { return {}; }
};
template <>
struct Monoid<std::tuple<>> {
  static constexpr std::tuple<> mempty() noexcept { return {}; }
  static constexpr std::tuple<> mappend(std::tuple<>, std::tuple<>) noexcept { return {}; }
};

}  // namespace Kern
