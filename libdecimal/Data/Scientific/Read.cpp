#include <Data/Scientific/Read.hpp>

#include <string>

namespace Data::Scientific {

namespace {

bool isDigitAt(Kern::StringView in, std::size_t i) noexcept { return i < in.size() && in[i] >= U'0' && in[i] <= U'9'; }

// The end of the run of digits starting at i (i itself when there is none).
std::size_t digitsEnd(Kern::StringView in, std::size_t i) noexcept {
  while (isDigitAt(in, i)) ++i;
  return i;
}

// The value of a run of ASCII digits: by machine words up to 19 digits,
// else by the limb library's decimal parser.
Integer digitsValue(const std::string& digits) {
  if (digits.empty()) return Integer();
  if (digits.size() <= 19) {
    std::uint64_t v = 0;
    for (char ch : digits) v = v * 10 + std::uint64_t(ch - '0');
    return Kern::Num::integerFromWord(v);
  }
  return *Kern::Num::integerFromString(digits);
}

void readScientific(Kern::StringView in, std::size_t pos, Kern::ReadResults<Scientific>& out) {
  std::size_t i = pos;
  bool neg = false;
  if (i < in.size() && (in[i] == U'+' || in[i] == U'-')) {
    neg = in[i] == U'-';
    ++i;
  }
  const std::size_t intEnd = digitsEnd(in, i);
  if (intEnd == i) return;
  std::string digits;
  digits.reserve(intEnd - i);
  for (std::size_t k = i; k < intEnd; ++k) digits.push_back(char(in[k]));
  std::size_t at = intEnd;
  std::int64_t e = 0;
  if (at < in.size() && in[at] == U'.' && isDigitAt(in, at + 1)) {
    const std::size_t fracEnd = digitsEnd(in, at + 1);
    for (std::size_t k = at + 1; k < fracEnd; ++k) digits.push_back(char(in[k]));
    e = -std::int64_t(fracEnd - at - 1);
    at = fracEnd;
  }
  Integer c = digitsValue(digits);
  if (neg) c = -c;
  out.emplace_back(Scientific(c, e), at);
  // The reading with the exponent, when a whole one follows.
  if (at >= in.size() || (in[at] != U'e' && in[at] != U'E')) return;
  std::size_t x = at + 1;
  bool xneg = false;
  if (x < in.size() && (in[x] == U'+' || in[x] == U'-')) {
    xneg = in[x] == U'-';
    ++x;
  }
  const std::size_t xEnd = digitsEnd(in, x);
  if (xEnd == x) return;
  // The exponent written, then the one stored; either leaving int64 is no reading.
  __int128 v = 0;
  for (std::size_t k = x; k < xEnd; ++k) {
    v = v * 10 + (in[k] - U'0');
    if (v > (__int128(1) << 64)) return;
  }
  __int128 total = __int128(e) + (xneg ? -v : v);
  if (total > INT64_MAX) return;
  if (total < INT64_MIN) {
    // Below the range only through fraction digits: trailing zeros written
    // there come off so that the same value fits ("1.0e-9223372036854775808").
    std::size_t zeros = 0;
    while (zeros < digits.size() && digits[digits.size() - 1 - zeros] == '0') ++zeros;
    if (__int128(INT64_MIN) - total > __int128(zeros)) return;
    const std::size_t k = std::size_t(__int128(INT64_MIN) - total);
    digits.resize(digits.size() - k);
    c = digitsValue(digits);
    if (neg) c = -c;
    total = INT64_MIN;
  }
  out.emplace_back(Scientific(std::move(c), std::int64_t(total)), xEnd);
}

}  // namespace

Kern::ReadP<Scientific> scientificP() {
  static const Kern::ReadP<Scientific> p(readScientific);
  return p;
}

Scientific detail::scientificFromText(std::string_view s) {
  // Ill-formed UTF-8 decodes to U+FFFD, which is no digit, so it never reads.
  const Kern::String text = Kern::fromUtf8(s);
  Kern::ReadResults<Scientific> rs;
  readScientific(text, 0, rs);
  // The reading with the exponent comes last, and only it can reach the end.
  if (rs.empty() || rs.back().second != text.size())
    Kern::Num::detail::raiseNotDecimal("Data.Scientific.Scientific: not a decimal number", s);
  return std::move(rs.back().first);
}

}  // namespace Data::Scientific

Kern::ReadPrec<Data::Scientific::Scientific> Kern::Read<Data::Scientific::Scientific>::readPrec() {
  static const ReadPrec<Data::Scientific::Scientific> p =
      parens(lift(skipSpaces().then(Data::Scientific::scientificP())));
  return p;
}

std::istream& Data::Scientific::operator>>(std::istream& is, Scientific& x) { return Kern::readFrom(is, x); }
