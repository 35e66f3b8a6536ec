// Integer and Natural from and to decimal text, held against GMP: the
// strict parsers (integerFromString, naturalFromString) accept exactly an
// optional "-" (Integer only) then decimal digits and give GMP's value; the
// readers agree with GMP on plain literals (decimal, 0x, 0o) and keep the
// round trip on whatever they accept; the text forms are GMP's digits.
#include <gmp.h>

#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Integer/Read.hpp>
#include <Kern/Num/Natural.hpp>
#include <Kern/Num/Natural/Read.hpp>

#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "RoundTrip.hpp"

namespace {

using Kern::Num::Integer;
using Kern::Num::Natural;

struct Mpz {
  mpz_t v;
  Mpz() { mpz_init(v); }
  ~Mpz() { mpz_clear(v); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  std::string str() const {
    std::unique_ptr<char, void (*)(void*)> s(mpz_get_str(nullptr, 10, v), std::free);
    return s.get();
  }
};

bool allDigits(std::string_view s, int base) {
  if (s.empty()) return false;
  for (char c : s) {
    const bool ok = base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                    : base == 8 ? c >= '0' && c <= '7'
                                : c >= '0' && c <= '9';
    if (!ok) return false;
  }
  return true;
}

// GMP's value of an optional "-", an optional 0x/0X/0o/0O and digits, or
// nothing when the text is not of that shape.
std::optional<std::string> literalValue(std::string_view s, bool prefixes) {
  const bool neg = !s.empty() && s[0] == '-';
  if (neg) s.remove_prefix(1);
  int base = 10;
  if (prefixes && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X' || s[1] == 'o' || s[1] == 'O')) {
    base = s[1] == 'x' || s[1] == 'X' ? 16 : 8;
    s.remove_prefix(2);
  }
  if (!allDigits(s, base)) return std::nullopt;
  Mpz m;
  if (mpz_set_str(m.v, std::string(s).c_str(), base) != 0) fuzz::fail("GMP rejects the digits", s);
  if (neg) mpz_neg(m.v, m.v);
  return m.str();
}

template <class N>
void checkText(const N& x, const std::string& want, std::string_view input) {
  fuzz::check(Kern::showUtf8(x) == want, "the text form differs from GMP's", input);
  fuzz::checkRoundTrip(x);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);

  const std::optional<std::string> decimal = literalValue(text, false);
  const std::optional<Integer> i = Kern::Num::integerFromString(text);
  fuzz::check(i.has_value() == decimal.has_value(), "integerFromString accepts other text than -?[0-9]+", text);
  if (i) {
    fuzz::check(Kern::Num::integerToString(*i) == *decimal, "integerFromString differs from GMP", text);
    checkText(*i, *decimal, text);
  }
  const bool unsignedDecimal = decimal && text[0] != '-';
  const std::optional<Natural> n = Kern::Num::naturalFromString(text);
  fuzz::check(n.has_value() == unsignedDecimal, "naturalFromString accepts other text than [0-9]+", text);
  if (n) {
    fuzz::check(Kern::Num::naturalToString(*n) == *decimal, "naturalFromString differs from GMP", text);
    checkText(*n, *decimal, text);
  }

  // The readers: plain literals read as GMP reads them; anything they accept
  // survives the round trip.
  if (const std::optional<std::string> lit = literalValue(text, true)) {
    const std::optional<Integer> r = Kern::readMaybe<Integer>(text);
    fuzz::check(r && Kern::Num::integerToString(*r) == *lit, "the Integer reader differs from GMP", text);
    if (text[0] != '-') {
      const std::optional<Natural> rn = Kern::readMaybe<Natural>(text);
      fuzz::check(rn && Kern::Num::naturalToString(*rn) == *lit, "the Natural reader differs from GMP", text);
    }
  }
  fuzz::checkRead<Integer>(text);
  fuzz::checkRead<Natural>(text);
  return 0;
}
