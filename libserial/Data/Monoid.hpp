// The monoid and semigroup wrappers: one value with nothing around it (Arg
// holds two), each a type of its own so that it can carry its own instances.
#pragma once

#include <compare>
#include <optional>

namespace Data::Monoid {

template <class T>
struct Dual {
  T getDual{};
  friend bool operator==(const Dual&, const Dual&) = default;
};
template <class T>
struct Sum {
  T getSum{};
  friend bool operator==(const Sum&, const Sum&) = default;
};
template <class T>
struct Product {
  T getProduct{};
  friend bool operator==(const Product&, const Product&) = default;
};
// F is the applied type (an f a).
template <class F>
struct Alt {
  F getAlt{};
  friend bool operator==(const Alt&, const Alt&) = default;
};
template <class T>
struct First {
  std::optional<T> getFirst;
  friend bool operator==(const First&, const First&) = default;
};
template <class T>
struct Last {
  std::optional<T> getLast;
  friend bool operator==(const Last&, const Last&) = default;
};
struct All {
  bool getAll = true;
  friend bool operator==(const All&, const All&) = default;
};
struct Any {
  bool getAny = false;
  friend bool operator==(const Any&, const Any&) = default;
};

}  // namespace Data::Monoid

namespace Data::Semigroup {

template <class T>
struct Min {
  T getMin{};
  friend bool operator==(const Min&, const Min&) = default;
};
template <class T>
struct Max {
  T getMax{};
  friend bool operator==(const Max&, const Max&) = default;
};
template <class T>
struct First {
  T getFirst{};
  friend bool operator==(const First&, const First&) = default;
};
template <class T>
struct Last {
  T getLast{};
  friend bool operator==(const Last&, const Last&) = default;
};
template <class M>
struct WrappedMonoid {
  M unwrapMonoid{};
  friend bool operator==(const WrappedMonoid&, const WrappedMonoid&) = default;
};
// A value with a payload; compared by the first field only.
template <class A, class B>
struct Arg {
  A first{};
  B second{};
  friend bool operator==(const Arg& x, const Arg& y) { return x.first == y.first; }
};

}  // namespace Data::Semigroup
