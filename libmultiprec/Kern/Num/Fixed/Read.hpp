// The reader of Fixed, apart from Kern/Num/Fixed.hpp so that code which only
// computes and prints does not compile the parser machinery.
#pragma once

#include <cstdint>
#include <optional>

#include <Kern/Num/Fixed.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

namespace Kern::Num::detail {
// The step count of a decimal literal without exponent ("12", "0.5") at
// resolution res: the fraction is cut after as many decimals as res needs.
// Nothing for other literals.
[[nodiscard]] std::optional<Integer> fixedRawOfNumber(const Kern::Number& n, std::uint64_t res);
}  // namespace Kern::Num::detail

namespace Kern {

// A decimal literal with an optional fraction ("-" before it at precedence
// 6 and below), in any number of parentheses.
template <std::uint64_t R>
struct Read<Num::Fixed<R>> : ReadDefaults<Num::Fixed<R>> {
  static ReadPrec<Num::Fixed<R>> readPrec() {
    static const ReadPrec<Num::Fixed<R>> p = readNumber<Num::Fixed<R>>(
        [](const Lexeme& l) -> std::optional<Num::Fixed<R>> {
          if (l.kind() != Lexeme::Kind::Number) return std::nullopt;
          std::optional<Num::Integer> raw = Num::detail::fixedRawOfNumber(l.number(), R);
          if (!raw) return std::nullopt;
          return Num::Fixed<R>::MkFixed(std::move(*raw));
        },
        [](const Num::Fixed<R>& v) { return -v; });
    return p;
  }
};

}  // namespace Kern

namespace Kern::Num {
template <std::uint64_t R>
std::istream& operator>>(std::istream& is, Fixed<R>& x) {
  return Kern::readFrom(is, x);
}
}  // namespace Kern::Num
