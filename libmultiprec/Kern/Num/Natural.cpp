/*
 * Implements the Natural operations that are too long to inline, along with decimal text, hashing
 * and byte conversion. The arithmetic and bit functions branch on whether each operand is one word
 * or a limb array, compute on words directly or call the BigNat layer, then rewrap the result. The
 * rewrapping carries the normal form: nb is used where the result surely has two limbs or more,
 * norm where it may have shrunk. Text goes through GMP's mpn functions once it is too long for one
 * word.
 */
#include <Kern/Num/Natural.hpp>

#include <bit>
#include <charconv>
#include <cstring>
#include <vector>

#include <gmp.h>

namespace Kern::Num {

namespace {

// A result that cannot have fewer than two limbs.
inline Natural nb(BigNat b) noexcept { return Natural::NB(std::move(b)); }
// For results that may have lost high limbs: it picks NS or NB by the limb count. Using nb for
// such a result would break equality and comparison, which trust the constructor.
inline Natural norm(BigNat b) { return naturalFromBigNatRaw(std::move(b)); }
inline BigNat twoLimbs(std::uint64_t high, std::uint64_t low) { return BigNat(wordArrayFromWord2Raw(high, low)); }

}  // namespace

// ---- construction and conversion ----

Natural naturalFromWord2Raw(std::uint64_t high, std::uint64_t low) {
  // A zero high word must give NS, since (0, 5) and NS 5 have to compare equal.
  if (high != 0) return nb(twoLimbs(high, low));
  return Natural::NS(low);
}

Natural naturalFromWordList(std::span<const std::uint64_t> ws) { return norm(bigNatFromWordList(ws)); }

BigNat naturalToBigNatRaw(const Natural& a) {
  if (a.isNB()) return a.bigNat();
  return bigNatFromWordRaw(a.word());
}

double naturalEncodeDoubleRaw(const Natural& a, std::int64_t e) {
  if (a.isNB()) return bigNatEncodeDoubleRaw(a.bigNat(), e);
  return e == 0 ? double(a.word()) : wordEncodeDoubleRaw(a.word(), e);
}

float naturalEncodeFloatRaw(const Natural& a, std::int64_t e) { return float(naturalEncodeDoubleRaw(a, e)); }

bool naturalCheckRaw(const Natural& a) noexcept {
  if (a.isNS()) return true;
  const BigNat& b = a.bigNat();
  // The size is tested first, so the index of the top limb is valid. A zero top limb would make
  // the value look longer than it is.
  return b.size() >= 2 && b[b.size() - 1] != 0;
}

Kern::Ordering detail::naturalCompareBig(const Natural& a, const Natural& b) noexcept {
  // Mixed constructors need no look at the limbs: in normal form an NB is at least 2^64, above
  // every NS.
  if (a.isNS()) return b.isNS() ? cmpWRaw(a.word(), b.word()) : Kern::Ordering::LT;
  if (b.isNS()) return Kern::Ordering::GT;
  return bigNatCompare(a.bigNat(), b.bigNat());
}

// ---- hashing ----

namespace {
// Chains the salt through sign, limbs and count in that order. Changing the order changes the
// hash, and the Integer of the same value must hash alike.
std::int64_t hashLimbs(std::int64_t salt, bool negative, const std::uint64_t* p, std::size_t n) noexcept {
  salt = hashWord(salt, negative ? 1 : 0);
  for (std::size_t i = 0; i < n; ++i) salt = hashWord(salt, p[i]);
  return hashWord(salt, n);
}
}  // namespace

std::int64_t detail::hashLimbsWithSalt(std::int64_t salt, bool negative, const BigNat& m) noexcept {
  return hashLimbs(salt, negative, m.limbs(), m.size());
}

std::int64_t detail::naturalHashBig(std::int64_t salt, const Natural& x) noexcept {
  if (x.isNB()) return hashLimbs(salt, false, x.bigNat().limbs(), x.bigNat().size());
  // A word reaching this point from hashWithSalt is 2^63 or more. It is hashed as a one-limb
  // magnitude, with the local variable standing in for the limb array.
  const std::uint64_t w = x.word();
  return hashLimbs(salt, false, &w, 1);
}

// ---- arithmetic ----

Natural detail::naturalAddBig(const Natural& a, const Natural& b) {
  if (a.isNS()) {
    if (b.isNS()) {
      std::uint64_t s = a.word() + b.word();
      // Unsigned addition wraps, so a sum below an operand means a carry. For 2^64 - 1 plus 1, s
      // is 0, which is below a, and the result is the limbs (1, 0), that is 2^64.
      if (s >= a.word()) return Natural::NS(s);
      return nb(twoLimbs(1, s));
    }
    return nb(bigNatAddWordRaw(b.bigNat(), a.word()));
  }
  if (b.isNS()) return nb(bigNatAddWordRaw(a.bigNat(), b.word()));
  return nb(bigNatAdd(a.bigNat(), b.bigNat()));
}

std::optional<Natural> naturalSub(const Natural& a, const Natural& b) {
  if (a.isNS()) {
    // An NB subtrahend exceeds every word, and testing it first keeps word() from being read on an
    // NB.
    if (b.isNB() || b.word() > a.word()) return std::nullopt;
    return Natural::NS(a.word() - b.word());
  }
  // A word can't exceed an NB, so this needs no underflow check, but the result can shrink: 2^64 -
  // 1 fits one word, hence norm.
  if (b.isNS()) return norm(bigNatSubWordUnsafeRaw(a.bigNat(), b.word()));
  std::optional<BigNat> r = bigNatSub(a.bigNat(), b.bigNat());
  if (!r) return std::nullopt;
  return norm(std::move(*r));
}

Natural naturalSubThrow(const Natural& a, const Natural& b) {
  if (a.isNS()) {
    if (b.isNB() || b.word() > a.word()) Kern::raiseUnderflow();
    return Natural::NS(a.word() - b.word());
  }
  if (b.isNS()) return norm(bigNatSubWordUnsafeRaw(a.bigNat(), b.word()));
  std::optional<BigNat> r = bigNatSub(a.bigNat(), b.bigNat());
  // Raising must leave the function here, because the next line dereferences r.
  if (!r) Kern::raiseUnderflow();
  return norm(std::move(*r));
}

Natural naturalSubUnsafe(const Natural& a, const Natural& b) {
  if (a.isNS()) {
    if (b.isNB()) return naturalZero();
    return Natural::NS(a.word() - b.word());
  }
  if (b.isNS()) return norm(bigNatSubWordUnsafeRaw(a.bigNat(), b.word()));
  std::optional<BigNat> r = bigNatSub(a.bigNat(), b.bigNat());
  // With two NB operands and b larger there is no difference to unwrap, so zero is returned.
  if (!r) return naturalZero();
  return norm(std::move(*r));
}

Natural detail::naturalMulBig(const Natural& a, const Natural& b) {
  if (a.isNS()) {
    // The 0 and 1 shortcuts also protect the nb calls below: zero times an NB would otherwise be
    // wrapped as an NB. With a factor of 2 or more, the product is at least as large as the NB
    // operand.
    if (a.word() == 0) return naturalZero();
    if (a.word() == 1) return b;
    if (b.isNS()) {
      if (b.word() == 0) return naturalZero();
      if (b.word() == 1) return a;
      // The 128-bit product can't overflow. 2^32 times 2^32 gives high word 1 and low word 0,
      // while a product below 2^64 has high word 0 and becomes NS.
      unsigned __int128 p = (unsigned __int128)a.word() * b.word();
      return naturalFromWord2Raw(std::uint64_t(p >> 64), std::uint64_t(p));
    }
    return nb(bigNatMulWordRaw(b.bigNat(), a.word()));
  }
  if (b.isNS()) {
    if (b.word() == 0) return naturalZero();
    if (b.word() == 1) return a;
    return nb(bigNatMulWordRaw(a.bigNat(), b.word()));
  }
  return nb(bigNatMul(a.bigNat(), b.bigNat()));
}

// An NS dividend is below every NB divisor, so those cases need no limb work.
Natural detail::naturalQuotBig(const Natural& a, const Natural& b) {
  if (a.isNS()) {
    // The inline naturalQuot handles two words itself, including the zero divisor, so this call
    // does not come back here.
    if (b.isNS()) return naturalQuot(a, b);
    return naturalZero();
  }
  if (b.isNS()) return norm(bigNatQuotWordRaw(a.bigNat(), b.word()));
  return norm(bigNatQuot(a.bigNat(), b.bigNat()));
}

Natural detail::naturalRemBig(const Natural& a, const Natural& b) {
  if (a.isNS()) {
    if (b.isNS()) return naturalRem(a, b);
    // The dividend is smaller than the divisor, so it is itself the remainder.
    return a;
  }
  if (b.isNS()) return Natural::NS(bigNatRemWordRaw(a.bigNat(), b.word()));
  return norm(bigNatRem(a.bigNat(), b.bigNat()));
}

std::pair<Natural, Natural> detail::naturalQuotRemBig(const Natural& a, const Natural& b) {
  if (a.isNS()) {
    if (b.isNS()) return naturalQuotRemRaw(a, b);
    return {naturalZero(), a};
  }
  if (b.isNS()) {
    auto [q, r] = bigNatQuotRemWordRaw(a.bigNat(), b.word());
    // The remainder is below a one-word divisor and always fits NS; the quotient may drop to one
    // limb.
    return {norm(std::move(q)), Natural::NS(r)};
  }
  auto [q, r] = bigNatQuotRemRaw(a.bigNat(), b.bigNat());
  return {norm(std::move(q)), norm(std::move(r))};
}

Natural naturalGcd(const Natural& a, const Natural& b) {
  // A zero operand gives the other one back, so the gcd of two zeros is zero.
  if (naturalIsZero(a)) return b;
  if (naturalIsZero(b)) return a;
  if (naturalIsOne(a) || naturalIsOne(b)) return naturalOne();
  if (a.isNS()) {
    if (b.isNS()) return Natural::NS(gcdWordRaw(a.word(), b.word()));
    // The gcd divides the one-word operand, which is not zero here, so it fits one word however
    // long the other is.
    return Natural::NS(bigNatGcdWordRaw(b.bigNat(), a.word()));
  }
  if (b.isNS()) return Natural::NS(bigNatGcdWordRaw(a.bigNat(), b.word()));
  return norm(bigNatGcd(a.bigNat(), b.bigNat()));
}

Natural naturalLcm(const Natural& a, const Natural& b) {
  if (naturalIsZero(a) || naturalIsZero(b)) return naturalZero();
  if (naturalIsOne(a)) return b;
  if (naturalIsOne(b)) return a;
  if (a.isNS()) {
    // The lcm of two words may need one limb or two: 4 and 6 give 12, but 2^63 and 3 give 3 *
    // 2^63, above 2^64.
    if (b.isNS()) return norm(bigNatLcmWordWordRaw(a.word(), b.word()));
    return norm(bigNatLcmWordRaw(b.bigNat(), a.word()));
  }
  if (b.isNS()) return norm(bigNatLcmWordRaw(a.bigNat(), b.word()));
  return norm(bigNatLcm(a.bigNat(), b.bigNat()));
}

Natural naturalPowMod(const Natural& b, const Natural& e, const Natural& m) {
  if (naturalIsZero(m)) Kern::raiseDivZero();
  // The order of these shortcuts matters. Modulus 1 comes before exponent 0, since everything is 0
  // modulo 1; exponent 0 comes before base 0, so 0^0 modulo 5 gives 1.
  if (naturalIsOne(m)) return naturalZero();
  if (naturalIsZero(e)) return naturalOne();
  if (naturalIsZero(b)) return naturalZero();
  if (naturalIsOne(b)) return naturalOne();
  if (m.isNS()) {
    if (b.isNS() && e.isNS()) return Natural::NS(powModWordRaw(b.word(), e.word(), m.word()));
    // The residue is below m, so a one-word modulus gives a one-word result even for long b or e.
    return Natural::NS(bigNatPowModWordRaw(naturalToBigNatRaw(b), naturalToBigNatRaw(e), m.word()));
  }
  return norm(bigNatPowMod(naturalToBigNatRaw(b), naturalToBigNatRaw(e), m.bigNat()));
}

// ---- bits ----

Natural naturalAnd(const Natural& a, const Natural& b) {
  // The high limbs of b meet only zeros in a, so its lowest limb is enough.
  if (a.isNS()) return Natural::NS(a.word() & naturalToWordRaw(b));
  if (b.isNS()) return Natural::NS(a.bigNat()[0] & b.word());
  return norm(bigNatAnd(a.bigNat(), b.bigNat()));
}

Natural naturalAndNot(const Natural& a, const Natural& b) {
  if (a.isNS()) return Natural::NS(a.word() & ~naturalToWordRaw(b));
  // Only the lowest limb can change, so the top limb stays non-zero and nb holds.
  if (b.isNS()) return nb(bigNatAndNotWordRaw(a.bigNat(), b.word()));
  return norm(bigNatAndNot(a.bigNat(), b.bigNat()));
}

Natural naturalOr(const Natural& a, const Natural& b) {
  if (a.isNS()) {
    if (b.isNS()) return Natural::NS(a.word() | b.word());
    return nb(bigNatOrWordRaw(b.bigNat(), a.word()));
  }
  if (b.isNS()) return nb(bigNatOrWordRaw(a.bigNat(), b.word()));
  // Or never clears a bit, so the result is as long as the longer operand.
  return nb(bigNatOr(a.bigNat(), b.bigNat()));
}

Natural naturalXor(const Natural& a, const Natural& b) {
  if (a.isNS()) {
    if (b.isNS()) return Natural::NS(a.word() ^ b.word());
    return nb(bigNatXorWordRaw(b.bigNat(), a.word()));
  }
  if (b.isNS()) return nb(bigNatXorWordRaw(a.bigNat(), b.word()));
  // Equal high limbs cancel, and a value xored with itself gives zero, so this case needs norm
  // where the word cases do not.
  return norm(bigNatXor(a.bigNat(), b.bigNat()));
}

Natural naturalShiftLRaw(const Natural& a, std::uint64_t c) {
  if (a.isNB()) return nb(bigNatShiftLRaw(a.bigNat(), c));
  std::uint64_t x = a.word();
  // Zero must leave early: a shift above 64 would otherwise reach nb with a zero value.
  if (x == 0) return a;
  // The shift stays in one word while it only pushes out leading zeros. For x = 3 there are 62 of
  // them, so c = 62 still fits and c = 63 goes to the limb path.
  if (c <= std::uint64_t(std::countl_zero(x))) return Natural::NS(c == 64 ? 0 : x << c);
  return nb(bigNatShiftLRaw(bigNatFromWordRaw(x), c));
}

Natural naturalBitRaw(std::uint64_t i) {
  if (i <= 63) return Natural::NS(std::uint64_t(1) << i);
  return nb(bigNatBitRaw(i));
}

Natural naturalSetBitRaw(const Natural& a, std::uint64_t i) {
  if (a.isNB()) return nb(bigNatSetBitRaw(a.bigNat(), i));
  if (i < 64) return Natural::NS(a.word() | (std::uint64_t(1) << i));
  return nb(bigNatSetBitRaw(bigNatFromWordRaw(a.word()), i));
}

Natural naturalClearBitRaw(const Natural& a, std::uint64_t i) {
  // Clearing the top bit can shorten the value: 2^64 without bit 64 is zero.
  if (a.isNB()) return norm(bigNatClearBitRaw(a.bigNat(), i));
  // A word has no bits from 64 up, so nothing changes; shifting a 64-bit word by that much would
  // be undefined.
  if (i >= 64) return a;
  return Natural::NS(a.word() & ~(std::uint64_t(1) << i));
}

Natural naturalComplementBitRaw(const Natural& a, std::uint64_t i) {
  if (a.isNB()) return norm(bigNatComplementBitRaw(a.bigNat(), i));
  if (i < 64) return Natural::NS(a.word() ^ (std::uint64_t(1) << i));
  // Bit i of a one-word value is 0 for i of 64 or more, so flipping it is the same as setting it.
  return nb(bigNatSetBitRaw(bigNatFromWordRaw(a.word()), i));
}

// ---- logarithms and sizes ----

std::uint64_t naturalLogBaseWordRaw(std::uint64_t base, const Natural& a) {
  if (a.isNS()) return wordLogBaseRaw(base, a.word());
  return bigNatLogBaseWordRaw(base, a.bigNat());
}

std::uint64_t naturalLogBaseRaw(const Natural& base, const Natural& a) {
  if (base.isNS()) return naturalLogBaseWordRaw(base.word(), a);
  // The base is an NB and so exceeds a, which makes the logarithm 0.
  if (a.isNS()) return 0;
  return bigNatLogBaseRaw(base.bigNat(), a.bigNat());
}

std::uint64_t naturalSizeInBaseRaw(std::uint64_t base, const Natural& a) {
  if (a.isNS()) return wordSizeInBaseRaw(base, a.word());
  return bigNatSizeInBaseRaw(base, a.bigNat());
}

// ---- base-256 digits ----

Natural naturalFromAddrRaw(std::uint64_t n, const void* addr, bool msbf) {
  // The bytes may be few or have zeros at the high end, so the limb count is settled by norm.
  return norm(bigNatFromAddrRaw(n, addr, msbf));
}

Natural naturalFromByteArrayRaw(std::uint64_t n, const void* ba, std::uint64_t off, bool msbf) {
  return norm(bigNatFromByteArrayRaw(n, ba, off, msbf));
}

std::uint64_t naturalToAddrRaw(const Natural& a, void* addr, bool msbf) noexcept {
  if (a.isNS()) return wordToAddrRaw(a.word(), addr, msbf);
  return bigNatToAddrRaw(a.bigNat(), addr, msbf);
}

std::uint64_t naturalToMutableByteArrayRaw(const Natural& a, void* mba, std::uint64_t off, bool msbf) noexcept {
  if (a.isNS()) return wordToMutableByteArrayRaw(a.word(), mba, off, msbf);
  return bigNatToMutableByteArrayRaw(a.bigNat(), mba, off, msbf);
}

}  // namespace Kern::Num

// ---- decimal text ----

namespace Kern::Num {

void detail::appendDecimal(const BigNat& m, std::string& out) {
  std::size_t n = m.size();
  // mpn_get_str clobbers its input, and wants one limb of room beyond it.
  std::vector<mp_limb_t> scratch(n + 1);
  std::memcpy(scratch.data(), m.limbs(), n * 8);
  // 64 bits hold fewer than 20 decimal digits; one digit of room more.
  std::size_t at = out.size();
  // Reserves the upper bound first, 41 bytes for two limbs, and the last resize cuts it to the
  // digits written. The text already in out stays untouched in front.
  out.resize(at + n * 20 + 1);
  auto* digits = reinterpret_cast<unsigned char*>(out.data() + at);
  std::size_t len = mpn_get_str(digits, 10, scratch.data(), mp_size_t(n));
  // mpn_get_str may put zeros in front. The loop stops before the last digit, so at least one
  // remains.
  std::size_t skip = 0;
  while (skip + 1 < len && digits[skip] == 0) ++skip;
  // The digits arrive as values 0 to 9, not characters. They are converted in place, which works
  // because the write position never passes the read position.
  for (std::size_t j = skip; j < len; ++j) out[at + j - skip] = char('0' + digits[j]);
  out.resize(at + len - skip);
}

std::optional<BigNat> detail::parseDigits(std::string_view s, int base) {
  if (s.empty()) return std::nullopt;
  std::vector<unsigned char> digits;
  digits.reserve(s.size());
  for (char c : s) {
    // 99 lies above every supported base, so the one test below rejects both foreign characters
    // and digits too large for the base, such as 8 in octal.
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99;
    if (v >= base) return std::nullopt;
    if (digits.empty() && v == 0) continue;  // leading zeros
    digits.push_back(static_cast<unsigned char>(v));
  }
  // The text was not empty, so only zeros were read.
  if (digits.empty()) return bigNatZero();
  std::size_t bitsPerDigit = base == 8 ? 3 : 4;
  // Short input skips GMP. 16 hex digits make exactly 64 bits and 21 octal digits 63; for decimal
  // the 4-bit bound is too strict, since 19 digits stay below 10^19 and so below 2^64.
  if (digits.size() * bitsPerDigit <= 64 || (base == 10 && digits.size() <= 19)) {
    std::uint64_t w = 0;
    for (unsigned char v : digits) w = w * std::uint64_t(base) + v;
    return bigNatFromWordRaw(w);
  }
  // Every digit takes at most 4 bits; mpn_set_str wants one limb more.
  MutableWordArray r = newWordArrayRaw(std::int64_t(digits.size() * bitsPerDigit / 64 + 2));
  // Takes digit values, most significant first, as collected above, and returns the number of
  // limbs written. The array was sized by an upper bound, so its size is set to that number before
  // freezing.
  mp_size_t rn = mpn_set_str(r.limbs(), digits.data(), digits.size(), base);
  r.setSize(std::size_t(rn));
  mwaTrimZeroesRaw(r);
  return BigNat(std::move(r).unsafeFreeze());
}

std::string naturalToString(const Natural& n) {
  std::string out;
  if (n.isNS()) {
    // The largest word has 20 digits, so to_chars can't run out of room and its error code needs
    // no check.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, n.word());
    out.append(buf, res.ptr);
  } else {
    detail::appendDecimal(n.bigNat(), out);
  }
  return out;
}

std::optional<std::uint64_t> detail::parseShortDecimal(std::string_view s) noexcept {
  if (s.empty() || s.size() > 19) return std::nullopt;
  std::uint64_t w = 0;
  for (char c : s) {
    // Characters below '0' wrap around to huge unsigned values, so the single comparison rejects
    // them too.
    unsigned v = unsigned(c) - unsigned('0');
    if (v > 9) return std::nullopt;
    w = w * 10 + v;
  }
  return w;
}

void detail::raiseNotDecimal(const char* what, std::string_view text) {
  Kern::errorWithoutStackTrace(std::string(what) + ": " + Kern::showUtf8(std::string(text)));
}

Natural detail::naturalFromDecimal(std::string_view s) {
  std::optional<Natural> n = naturalFromString(s);
  // Does not return when the text is rejected, so n holds a value on the next line.
  if (!n) raiseNotDecimal("Kern.Num.Natural: not a decimal natural number", s);
  return std::move(*n);
}

std::optional<Natural> naturalFromString(std::string_view s) {
  // Empty text also takes this branch and is rejected by parseShortDecimal.
  if (s.size() <= 19) {
    std::optional<std::uint64_t> w = detail::parseShortDecimal(s);
    if (!w) return std::nullopt;
    return Natural::NS(*w);
  }
  std::optional<BigNat> m = detail::parseDigits(s, 10);
  if (!m) return std::nullopt;
  // Length is no proof of size: twenty characters ending in 7 after nineteen zeros give one limb,
  // which becomes NS 7 here.
  return naturalFromBigNatRaw(std::move(*m));
}

}  // namespace Kern::Num

namespace Kern {

// The precedence is ignored because a natural has no minus sign that could need parentheses.
void Show<Num::Natural>::showsPrec(int, const Num::Natural& x, String& out) {
  if (x.isNS()) {
    showUnsignedDecimal(x.word(), out);
    return;
  }
  std::string digits;
  Num::detail::appendDecimal(x.bigNat(), digits);
  // The digits are ASCII, so each byte is one character.
  for (char c : digits) out.push_back(Char(c));
}

}  // namespace Kern
