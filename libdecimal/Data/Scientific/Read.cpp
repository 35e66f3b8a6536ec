#include <Data/Scientific/Read.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <Kern/Once.hpp>

namespace Data::Scientific {

namespace {

// The text as code units compared with ASCII: UTF-32 as it is, UTF-8 by its
// bytes (a byte past ASCII is no character of a number, as the character it
// starts is none).
struct Units32 {
  Kern::StringView s;
  std::size_t size() const noexcept { return s.size(); }
  char32_t operator[](std::size_t i) const noexcept { return s[i]; }
};
struct Units8 {
  std::string_view s;
  std::size_t size() const noexcept { return s.size(); }
  char32_t operator[](std::size_t i) const noexcept { return char32_t(static_cast<unsigned char>(s[i])); }
};

template <class In>
bool isDigitAt(const In& in, std::size_t i) noexcept { return i < in.size() && in[i] >= U'0' && in[i] <= U'9'; }

// The end of the run of digits starting at i (i itself when there is none).
template <class In>
std::size_t digitsEnd(const In& in, std::size_t i) noexcept {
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
template <class In>
Integer coefficientOf(const In& in, std::size_t i, std::size_t intEnd, std::size_t fracFrom,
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

// The readings at pos, each given to emit(value, end): the one without the
// exponent, then the one with it.
template <class In, class Emit>
void scanScientific(const In& in, std::size_t pos, Emit&& emit) {
  // Signs without branches: on random input they cannot be predicted.
  std::size_t i = pos;
  const bool neg = i < in.size() && in[i] == U'-';
  i += std::size_t(neg | (i < in.size() && in[i] == U'+'));
  // One pass gathers the digits into a word, which holds them while at most
  // 19 follow the leading zeros (past that it wraps and is not used).
  std::uint64_t v = 0;
  std::size_t significant = 0;
  auto gather = [&](std::size_t k) {
    if (significant == 0)
      while (k < in.size() && in[k] == U'0') ++k;
    const std::size_t first = k;
    // Four digits a step: their sum does not wait on the running value.
    for (; k + 4 <= in.size(); k += 4) {
      const std::uint32_t d0 = std::uint32_t(in[k] - U'0'), d1 = std::uint32_t(in[k + 1] - U'0'),
                          d2 = std::uint32_t(in[k + 2] - U'0'), d3 = std::uint32_t(in[k + 3] - U'0');
      if ((d0 > 9) | (d1 > 9) | (d2 > 9) | (d3 > 9)) break;
      v = v * 10000 + (d0 * 1000 + d1 * 100 + d2 * 10 + d3);
    }
    for (std::uint32_t d; k < in.size() && (d = std::uint32_t(in[k] - U'0')) <= 9; ++k) v = v * 10 + d;
    significant += k - first;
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
  Integer c = significant > 19 ? coefficientOf(in, i, intEnd, fracFrom, fracEnd, neg)
              : v >> 63 == 0   ? Integer::IS(std::int64_t(neg ? 0 - v : v))
              : neg            ? Kern::Num::integerFromWordNegRaw(v)
                               : Kern::Num::integerFromWord(v);
  const bool mark = at < in.size() && (in[at] == U'e' || in[at] == U'E');
  // The reading with the exponent, when a whole one follows.
  std::size_t x = at + 1, xEnd = x;
  bool xneg = false;
  if (mark) {
    xneg = x < in.size() && in[x] == U'-';
    x += std::size_t(xneg | (x < in.size() && in[x] == U'+'));
    xEnd = digitsEnd(in, x);
  }
  if (!mark || xEnd == x) {
    emit(Scientific(std::move(c), e), at);
    return;
  }
  emit(Scientific(c, e), at);
  // The exponent written, then the one stored; either leaving int64 is no reading.
  // A word holds 19 digits; longer exponents go on in 128 bits.
  std::uint64_t xw = 0;
  std::size_t k = x;
  for (const std::size_t wordEnd = std::min(xEnd, x + 19); k < wordEnd; ++k) xw = xw * 10 + std::uint64_t(in[k] - U'0');
  __int128 xv = __int128(xw);
  for (; k < xEnd; ++k) {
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
  emit(Scientific(std::move(c), std::int64_t(total)), xEnd);
}

void readScientific(Kern::StringView in, std::size_t pos, Kern::ReadResults<Scientific>& out) {
  out.reserve(out.size() + 2);
  scanScientific(Units32{in}, pos, [&out](Scientific&& x, std::size_t end) { out.emplace_back(std::move(x), end); });
}

}  // namespace

Kern::ReadP<Scientific> scientificP() {
  static constinit Kern::Once<const Kern::ReadP<Scientific>> p;
  return p.get([] { return Kern::ReadP<Scientific>(readScientific); });
}

Scientific detail::scientificFromText(std::string_view s) {
  // The reading with the exponent comes last, and only it can reach the end.
  std::optional<Scientific> whole;
  scanScientific(Units8{s}, 0, [&](Scientific&& x, std::size_t end) {
    if (end == s.size()) whole = std::move(x);
  });
  if (!whole) Kern::Num::detail::raiseNotDecimal("Data.Scientific.Scientific: not a decimal number", s);
  return std::move(*whole);
}

}  // namespace Data::Scientific

Kern::ReadPrec<Data::Scientific::Scientific> Kern::Read<Data::Scientific::Scientific>::readPrec() {
  static constinit Kern::Once<const ReadPrec<Data::Scientific::Scientific>> p;
  return p.get([] { return parens(lift(skipSpaces().then(Data::Scientific::scientificP()))); });
}

std::istream& Data::Scientific::operator>>(std::istream& is, Scientific& x) { return Kern::readFrom(is, x); }
