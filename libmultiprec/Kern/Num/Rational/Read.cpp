/*
 * Reads a fraction as a pair of Integers and turns the pair into a Rational through ratio, which
 * reduces it; the stream operator feeds the same type to the shared readFrom.
 */
#include <Kern/Num/Integer/Read.hpp>
#include <Kern/Num/Rational/Read.hpp>
#include <Kern/Once.hpp>

namespace Kern {

ReadPrec<Num::Rational> Read<Num::Rational>::readPrec() {
  static constinit Kern::Once<const ReadPrec<Num::Rational>> p;
  return p.get([] {
    ReadPrec<std::tuple<Num::Integer, Num::Integer>> parts =
        readInfixCon(7, U"%", [](Num::Integer n, Num::Integer d) { return std::tuple(n, d); },
                     Read<Num::Integer>::readPrec(), Read<Num::Integer>::readPrec());
    return parens(ReadPrec<Num::Rational>(
        [parts](StringView in, std::size_t pos, int d, ReadResults<Num::Rational>& out) {
          ReadResults<std::tuple<Num::Integer, Num::Integer>> rs;
          parts.run(in, pos, d, rs);
          // ratio raises on a zero denominator, so such pairs are dropped first; 6 % 4 passes and
          // becomes 3 % 2.
          for (auto& [t, at] : rs)
            if (!Num::integerIsZero(std::get<1>(t))) out.emplace_back(Num::ratio(std::get<0>(t), std::get<1>(t)), at);
        }));
  });
}

}  // namespace Kern

namespace Kern::Num {
std::istream& operator>>(std::istream& is, Rational& x) { return Kern::readFrom(is, x); }
}  // namespace Kern::Num
