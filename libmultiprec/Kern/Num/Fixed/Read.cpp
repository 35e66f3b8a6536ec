/*
 * Turns decimal text into the step count of a fixed-point value, from a parser lexeme or directly
 * from a string. Both routes scale through fixedRawOfNumber, which sees an unsigned number; the
 * sign is applied to the finished count, so surplus decimals are cut toward zero.
 */
#include <Kern/Num/Fixed/Read.hpp>

#include <string>

namespace Kern::Num::detail {

std::optional<Integer> fixedRawOfNumber(const Kern::Number& n, std::uint64_t res) {
  if (n.base != 10 || n.exponent) return std::nullopt;
  std::optional<Integer> whole = integerFromString(n.digits);
  if (!whole) return std::nullopt;
  const Integer r = Integer::IS(std::int64_t(res));
  Integer raw = integerMul(*whole, r);
  if (!n.fraction || n.fraction->empty()) return raw;
  auto [digits, scale] = fractionDigits(res);
  if (digits == 0) return raw;
  std::string f = n.fraction->substr(0, std::size_t(digits));
  // Pads on the right so that f counts units of 1/scale: at res 100, "5" becomes "50" and adds 50
  // * 100 / 100 = 50 steps.
  f.append(std::size_t(digits) - f.size(), '0');
  std::optional<Integer> fi = integerFromString(f);
  if (!fi) return std::nullopt;
  // The division floors where res is no power of ten: res 8 has scale 10, so ".3" adds 3 * 8 / 10
  // = 2 steps.
  return integerAdd(raw, integerDiv(integerMul(*fi, r), scale));
}

ReadPrec<Integer> fixedRawReader(std::uint64_t res) {
  return readNumber<Integer>(
      [res](const Lexeme& l) -> std::optional<Integer> {
        if (l.kind() != Lexeme::Kind::Number) return std::nullopt;
        return fixedRawOfNumber(l.number(), res);
      },
      [](const Integer& v) { return integerNegate(v); });
}

std::istream& readFixedRaw(std::istream& is, std::uint64_t res, Integer& raw) {
  return Kern::detail::readFromWith(is, fixedRawReader(res), raw);
}

}  // namespace Kern::Num::detail

namespace Kern::Num::detail {

// The number lexeme the reader would see, so that both give the same steps.
Integer fixedRawFromDecimal(std::string_view s, std::uint64_t res) {
  const std::string_view text = s;
  auto digitsAt = [&s]() {
    std::size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
    std::string d(s.substr(0, n));
    s.remove_prefix(n);
    return d;
  };
  const bool neg = !s.empty() && s[0] == '-';
  if (neg) s.remove_prefix(1);
  Kern::Number n;
  n.digits = digitsAt();
  bool ok = !n.digits.empty();
  if (ok && !s.empty() && s[0] == '.') {
    s.remove_prefix(1);
    n.fraction = digitsAt();
    ok = !n.fraction->empty();
  }
  std::optional<Integer> raw;
  // Text left over after the digits, as in "1.5x", leaves raw empty and so raises below.
  if (ok && s.empty()) raw = fixedRawOfNumber(n, res);
  if (!raw) raiseNotDecimal("Kern.Num.Fixed: not a decimal number", text);
  return neg ? integerNegate(*raw) : std::move(*raw);
}

}  // namespace Kern::Num::detail
