/*
 * Turns number lexemes into Integers and reads Naturals through the same parser. The digits and
 * base of a lexeme go through parseDigits to a magnitude, and readNumber gets integerNegate for a
 * minus sign. Each parser is built on first use and kept in a function-local Once; the stream
 * operators go through readFrom.
 */
#include <Kern/Num/Integer/Read.hpp>
#include <Kern/Num/Natural/Read.hpp>

#include <optional>
#include <Kern/Once.hpp>

namespace Kern {

namespace {
std::optional<Num::Integer> integerOfLexeme(const Lexeme& l) {
  if (l.kind() != Lexeme::Kind::Number) return std::nullopt;
  std::optional<NumberDigits> nd = numberToInteger(l.number());
  if (!nd) return std::nullopt;
  std::optional<Num::BigNat> m = Num::detail::parseDigits(nd->digits, nd->base);
  if (!m) return std::nullopt;
  return Num::integerFromBigNatRaw(std::move(*m));
}
}  // namespace

ReadPrec<Num::Integer> Read<Num::Integer>::readPrec() {
  static constinit Kern::Once<const ReadPrec<Num::Integer>> p;
  return p.get(
      [] { return readNumber<Num::Integer>(integerOfLexeme, [](Num::Integer v) { return Num::integerNegate(v); }); });
}

ReadPrec<Num::Natural> Read<Num::Natural>::readPrec() {
  static constinit Kern::Once<const ReadPrec<Num::Natural>> p;
  return p.get([] {
    return ReadPrec<Num::Natural>([](StringView in, std::size_t pos, int d, ReadResults<Num::Natural>& out) {
      ReadResults<Num::Integer> ints;
      Read<Num::Integer>::readPrec().run(in, pos, d, ints);
      // Keeps the end position of each surviving parse. "-5" parses as an Integer but yields
      // nothing here, while "-0" negates to zero and is kept.
      for (auto& [v, at] : ints)
        if (!Num::integerIsNegativeRaw(v)) out.emplace_back(Num::integerToNatural(v), at);
    });
  });
}

}  // namespace Kern

namespace Kern::Num {
std::istream& operator>>(std::istream& is, Integer& x) { return Kern::readFrom(is, x); }
std::istream& operator>>(std::istream& is, Natural& x) { return Kern::readFrom(is, x); }
}  // namespace Kern::Num
