// The cost model of the edit distances: what one deletion, insertion,
// substitution and transposition of characters costs, each a constant or a
// function of the characters involved.
//
// The four fields of EditCosts are deferred cells (Kern::Lazy): a lookup
// forces only the field it reads, and isDefaultEditCosts stops at the first
// field that is not the constant 1. Costs are signed 64-bit and are added
// with wrap-around; nothing checks them.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Char.hpp>
#include <Kern/Lazy.hpp>

namespace Text::EditDistance {

using Int = std::int64_t;
using Kern::Char;

// Every operation of one kind costs `cost`, whatever the characters.
struct ConstantCost {
  constexpr explicit ConstantCost(Int c) noexcept : cost(c) {}
  Int cost;
};

// The cost is `function` applied to the operand (a character, or a pair of
// characters); the callable is stored as given and called at every lookup.
template <class F>
struct VariableCost {
  explicit VariableCost(F f) : function(std::move(f)) {}
  F function;
};
template <class F>
VariableCost(F) -> VariableCost<F>;

// The costs of one kind of operation over operands of type Op: a
// ConstantCost or a VariableCost, in that order.
template <class Op>
class Costs {
 public:
  enum class Kind : std::uint8_t { ConstantCost, VariableCost };
  using Function = std::function<Int(const Op&)>;

  // Both constructors convert, so that a ConstantCost or VariableCost is a Costs.
  Costs(ConstantCost c) noexcept : kind_(Kind::ConstantCost), constant_(c.cost) {}
  template <class F>
  requires std::is_invocable_r_v<Int, const F&, const Op&> Costs(VariableCost<F> v)
      : kind_(Kind::VariableCost), function_(std::move(v.function)) {}

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  // The constant of a ConstantCost (0 for a VariableCost).
  [[nodiscard]] Int constant() const noexcept { return constant_; }
  // The function of a VariableCost (empty for a ConstantCost).
  [[nodiscard]] const Function& function() const noexcept { return function_; }
  // The cost of op: the constant, or the function's result, computed afresh.
  [[nodiscard]] Int operator()(const Op& op) const {
    return kind_ == Kind::ConstantCost ? constant_ : function_(op);
  }

 private:
  Kind kind_;
  Int constant_ = 0;
  Function function_;
};

using CharPair = std::pair<Char, Char>;

namespace detail {
template <class Op, class X>
Kern::Lazy<Costs<Op>> costsSlot(X&& x) {
  if constexpr (std::is_same_v<std::remove_cvref_t<X>, Kern::Lazy<Costs<Op>>>)
    return std::forward<X>(x);
  else
    return Kern::Lazy<Costs<Op>>(Costs<Op>(std::forward<X>(x)));
}
}  // namespace detail

// Deletion, insertion, substitution and transposition costs, in that order.
// Each argument is a ConstantCost, a VariableCost, a Costs value or a
// deferred Kern::Lazy<Costs<...>>, which is forced only when a distance
// first consults it.
//
// Operands: the character deleted from the first string; the character of
// the second string inserted; (character of the first string, character of
// the second string that replaces it); for x y of the first string that
// become y x in the second, the pair (y, x).
struct EditCosts {
  Kern::Lazy<Costs<Char>> deletionCosts;
  Kern::Lazy<Costs<Char>> insertionCosts;
  Kern::Lazy<Costs<CharPair>> substitutionCosts;
  Kern::Lazy<Costs<CharPair>> transpositionCosts;

  template <class D, class I, class S, class T>
  EditCosts(D&& d, I&& i, S&& s, T&& t)
      : deletionCosts(detail::costsSlot<Char>(std::forward<D>(d))),
        insertionCosts(detail::costsSlot<Char>(std::forward<I>(i))),
        substitutionCosts(detail::costsSlot<CharPair>(std::forward<S>(s))),
        transpositionCosts(detail::costsSlot<CharPair>(std::forward<T>(t))) {}
};

[[nodiscard]] inline Int deletionCost(const EditCosts& c, Char x) { return c.deletionCosts.value()(x); }
[[nodiscard]] inline Int insertionCost(const EditCosts& c, Char x) { return c.insertionCosts.value()(x); }
// f(a, b) in argument order.
[[nodiscard]] inline Int substitutionCost(const EditCosts& c, Char a, Char b) {
  return c.substitutionCosts.value()(CharPair(a, b));
}
[[nodiscard]] inline Int transpositionCost(const EditCosts& c, Char a, Char b) {
  return c.transpositionCosts.value()(CharPair(a, b));
}

// True exactly when all four fields are ConstantCost 1. The fields are forced
// in order and the test stops at the first other one; a VariableCost never
// counts as default.
[[nodiscard]] bool isDefaultEditCosts(const EditCosts& c);

// All four ConstantCost 1, built once and shared.
[[nodiscard]] const EditCosts& defaultEditCosts();

namespace detail {
// One field as a recurrence consults it: forced on the first consultation,
// then read without going through the cell again.
template <class Op>
class CostView {
 public:
  explicit CostView(const Kern::Lazy<Costs<Op>>& cell) noexcept : cell_(&cell) {}
  Int operator()(const Op& op) {
    if (costs_ == nullptr) [[unlikely]]
      costs_ = &cell_->value();
    return costs_->kind() == Costs<Op>::Kind::ConstantCost ? costs_->constant() : costs_->function()(op);
  }

 private:
  const Kern::Lazy<Costs<Op>>* cell_;
  const Costs<Op>* costs_ = nullptr;
};

// Sums of costs wrap around at 64 bits.
[[nodiscard]] constexpr Int addCost(Int a, Int b) noexcept {
  return static_cast<Int>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
}  // namespace detail

}  // namespace Text::EditDistance
