// Generic representations: a type described as nested sums and products of
// a few pieces, so that code written once over the pieces (uniform draws,
// finite numbering, encodings) serves every type that gives its description.
//
//   V1           no values
//   U1           one value (a constructor without fields)
//   K1<T>        one field of type T
//   M1<F>        F with a description (transparent to every consumer)
//   Sum<F, G>    a choice: L1 holds an F, R1 a G
//   Prod<F, G>   a pair: an F and a G
//
// Generic<T> gives `using Rep = ...;`, `static Rep from(const T&)` and
// `static T to(Rep)`. Constructors and fields nest balanced, the left side
// holding the first half (floor n/2) of them.
#pragma once

#include <utility>
#include <variant>

namespace Kern::GenericRep {

struct V1 {};
struct U1 {
  friend constexpr bool operator==(U1, U1) noexcept { return true; }
};
template <class T>
struct K1 {
  T unK1;
  friend bool operator==(const K1&, const K1&) = default;
};
template <class F>
struct M1 {
  F unM1;
  friend bool operator==(const M1&, const M1&) = default;
};
template <class F, class G>
struct Sum {
  std::variant<F, G> v;  // index 0: L1, index 1: R1
  [[nodiscard]] bool isL1() const noexcept { return v.index() == 0; }
  [[nodiscard]] const F& l1() const { return std::get<0>(v); }
  [[nodiscard]] const G& r1() const { return std::get<1>(v); }
  [[nodiscard]] static Sum L1(F f) { return Sum{std::variant<F, G>(std::in_place_index<0>, std::move(f))}; }
  [[nodiscard]] static Sum R1(G g) { return Sum{std::variant<F, G>(std::in_place_index<1>, std::move(g))}; }
  friend bool operator==(const Sum&, const Sum&) = default;
};
template <class F, class G>
struct Prod {
  F left;
  G right;
  friend bool operator==(const Prod&, const Prod&) = default;
};

}  // namespace Kern::GenericRep

namespace Kern {

template <class T, class = void>
struct Generic;

template <class T>
concept HasGeneric = requires(const T& x) {
  typename Generic<T>::Rep;
  { Generic<T>::from(x) } -> std::same_as<typename Generic<T>::Rep>;
};

}  // namespace Kern
