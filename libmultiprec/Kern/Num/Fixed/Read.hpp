// The reader of Fixed, apart from Kern/Num/Fixed.hpp so that code which only
// computes and prints does not compile the parser machinery.
#pragma once

#include <cstdint>
#include <optional>

#include <Kern/Num/Fixed.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>
#include <Kern/Once.hpp>

namespace Kern::Num::detail {
// The step count of a decimal literal without exponent ("12", "0.5") at
// resolution res: the fraction is cut after as many decimals as res needs.
// Nothing for other literals.
[[nodiscard]] std::optional<Integer> fixedRawOfNumber(const Kern::Number& n, std::uint64_t res);
// The reader of Fixed<res>, as the step count.
[[nodiscard]] ReadPrec<Integer> fixedRawReader(std::uint64_t res);
}  // namespace Kern::Num::detail

namespace Kern {

// A decimal literal with an optional fraction ("-" before it at precedence
// 6 and below), in any number of parentheses.
template <std::uint64_t R>
struct Read<Num::Fixed<R>> : ReadDefaults<Num::Fixed<R>> {
  static ReadPrec<Num::Fixed<R>> readPrec() {
    static constinit Kern::Once<const ReadPrec<Num::Fixed<R>>> p;
    return p.get([] {
      return Num::detail::fixedRawReader(R).map(
          [](Num::Integer raw) { return Num::Fixed<R>::MkFixed(std::move(raw)); });
    });
  }
};

}  // namespace Kern
