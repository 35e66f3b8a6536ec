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

// The coefficient of the digit runs [i, intEnd) and [fracFrom, fracEnd): by
// one machine word when at most 19 digits follow the leading zeros, else by
// the limb library's decimal parser.
Integer coefficientOf(Kern::StringView in, std::size_t i, std::size_t intEnd, std::size_t fracFrom,
                      std::size_t fracEnd, bool neg) {
  std::size_t from = i;
  while (from < intEnd && in[from] == U'0') ++from;
  if (from == intEnd)
    while (fracFrom < fracEnd && in[fracFrom] == U'0') ++fracFrom;
  if ((intEnd - from) + (fracEnd - fracFrom) <= 19) {
    std::uint64_t v = 0;
    for (std::size_t k = from; k < intEnd; ++k) v = v * 10 + std::uint64_t(in[k] - U'0');
    for (std::size_t k = fracFrom; k < fracEnd; ++k) v = v * 10 + std::uint64_t(in[k] - U'0');
    return neg ? Kern::Num::integerFromWordNegRaw(v) : Kern::Num::integerFromWord(v);
  }
  std::string digits;
  digits.reserve((intEnd - from) + (fracEnd - fracFrom));
  for (std::size_t k = from; k < intEnd; ++k) digits.push_back(char(in[k]));
  for (std::size_t k = fracFrom; k < fracEnd; ++k) digits.push_back(char(in[k]));
  Integer c = digitsValue(digits);
  return neg ? -c : c;
}

void readScientific(Kern::StringView in, std::size_t pos, Kern::ReadResults<Scientific>& out) {
  std::size_t i = pos;
  bool neg = false;
  if (i < in.size() && (in[i] == U'+' || in[i] == U'-')) {
    neg = in[i] == U'-';
    ++i;
  }
  // One pass gathers the digits into a word, which holds them while at most
  // 19 follow the leading zeros (past that it wraps and is not used).
  std::uint64_t v = 0;
  std::size_t significant = 0;
  auto gather = [&](std::size_t k) {
    for (; isDigitAt(in, k); ++k) {
      const std::uint64_t d = std::uint64_t(in[k] - U'0');
      significant += (significant != 0) | (d != 0);
      v = v * 10 + d;
    }
    return k;
  };
  const std::size_t intEnd = gather(i);
  if (intEnd == i) return;
  std::size_t at = intEnd, fracEnd = intEnd;
  std::int64_t e = 0;
  if (at < in.size() && in[at] == U'.' && isDigitAt(in, at + 1)) {
    fracEnd = gather(at + 1);
    e = -std::int64_t(fracEnd - at - 1);
    at = fracEnd;
  }
  const std::size_t fracFrom = fracEnd == intEnd ? intEnd : intEnd + 1;
  Integer c = significant <= 19 ? (neg ? Kern::Num::integerFromWordNegRaw(v) : Kern::Num::integerFromWord(v))
                                : coefficientOf(in, i, intEnd, fracFrom, fracEnd, neg);
  const bool mark = at < in.size() && (in[at] == U'e' || in[at] == U'E');
  out.reserve(out.size() + (mark ? 2 : 1));
  // The reading with the exponent, when a whole one follows.
  std::size_t x = at + 1, xEnd = x;
  bool xneg = false;
  if (mark) {
    if (x < in.size() && (in[x] == U'+' || in[x] == U'-')) {
      xneg = in[x] == U'-';
      ++x;
    }
    xEnd = digitsEnd(in, x);
  }
  if (!mark || xEnd == x) {
    out.emplace_back(Scientific(std::move(c), e), at);
    return;
  }
  out.emplace_back(Scientific(c, e), at);
  // The exponent written, then the one stored; either leaving int64 is no reading.
  __int128 xv = 0;
  for (std::size_t k = x; k < xEnd; ++k) {
    xv = xv * 10 + (in[k] - U'0');
    if (xv > (__int128(1) << 64)) return;
  }
  __int128 total = __int128(e) + (xneg ? -xv : xv);
  if (total > INT64_MAX) return;
  if (total < INT64_MIN) {
    // Below the range only through fraction digits: trailing zeros written
    // there come off so that the same value fits ("1.0e-9223372036854775808").
    const std::size_t fracLen = fracEnd - fracFrom, n = (intEnd - i) + fracLen;
    auto digitFromEnd = [&](std::size_t z) { return z < fracLen ? in[fracEnd - 1 - z] : in[intEnd - 1 - (z - fracLen)]; };
    std::size_t zeros = 0;
    while (zeros < n && digitFromEnd(zeros) == U'0') ++zeros;
    if (__int128(INT64_MIN) - total > __int128(zeros)) return;
    const std::size_t k = std::size_t(__int128(INT64_MIN) - total);
    if (k <= fracLen) c = coefficientOf(in, i, intEnd, fracFrom, fracEnd - k, neg);
    else c = coefficientOf(in, i, intEnd - (k - fracLen), intEnd, intEnd, neg);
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
