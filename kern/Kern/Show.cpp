#include <Kern/Show.hpp>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Kern {

namespace {

// The names of the control characters; 7 to 13 have their one-letter escapes.
constexpr std::u32string_view kControlNames[32] = {U"NUL", U"SOH", U"STX", U"ETX", U"EOT", U"ENQ", U"ACK", U"a",
                                                   U"b",   U"t",   U"n",   U"v",   U"f",   U"r",   U"SO",  U"SI",
                                                   U"DLE", U"DC1", U"DC2", U"DC3", U"DC4", U"NAK", U"SYN", U"ETB",
                                                   U"CAN", U"EM",  U"SUB", U"ESC", U"FS",  U"GS",  U"RS",  U"US"};

inline bool isPlain(Char c) { return c >= 0x20 && c < 0x7F && c != U'"' && c != U'\\'; }

// Whether N × 10^k10 × 2^s equals odd × 2^e2, odd being odd.
bool decimalEqualsDyadic(std::uint64_t N, int k10, int s, std::uint64_t odd, int e2) {
  if (N == 0) return false;
  const int tz = std::countr_zero(N);
  N >>= tz;
  const int e = s + k10 + tz;
  for (; k10 < 0; ++k10) {
    if (N % 5 != 0) return false;
    N /= 5;
  }
  for (; k10 > 0; --k10) {
    if (N > odd / 5) return false;
    N *= 5;
  }
  return N == odd && e == e2;
}

template <class F>
struct Bits;
template <>
struct Bits<double> {
  using U = std::uint64_t;
};
template <>
struct Bits<float> {
  using U = std::uint32_t;
};

// x = M × 2^q with M an integer of at most P bits (x > 0, finite).
template <class F>
struct Binary {
  static constexpr int P = std::numeric_limits<F>::digits;
  static constexpr int minQ = std::numeric_limits<F>::min_exponent - P;
  std::uint64_t M;
  int q;
  explicit Binary(F x) {
    const auto u = std::bit_cast<typename Bits<F>::U>(x);
    const int biased = static_cast<int>(u >> (P - 1));
    M = u & ((std::uint64_t{1} << (P - 1)) - 1);
    if (biased == 0) {
      q = minQ;
    } else {
      M |= std::uint64_t{1} << (P - 1);
      q = biased - 1 + minQ;
    }
  }
  // Whether D × 10^k is the midpoint between x and one of its neighbours.
  bool isMidpoint(std::uint64_t D, int k) const {
    if (decimalEqualsDyadic(D, k, 0, 2 * M + 1, q - 1)) return true;
    if (M == std::uint64_t{1} << (P - 1) && q > minQ) return decimalEqualsDyadic(D, k, 0, 4 * M - 1, q - 2);
    return decimalEqualsDyadic(D, k, 0, 2 * M - 1, q - 1);
  }
  // Whether x is exactly (D + 1/2) × 10^k.
  bool isHalfAbove(std::uint64_t D, int k) const {
    const int tz = std::countr_zero(M);
    return decimalEqualsDyadic(2 * D + 1, k, -1, M >> tz, q + tz);
  }
};

// Reads "d.ddde±XX" as D × 10^k.
void readScientific(const char* p, const char* end, std::uint64_t& D, int& k) {
  int frac = 0;
  D = static_cast<std::uint64_t>(*p++ - '0');
  if (*p == '.')
    for (++p; *p != 'e'; ++p, ++frac) D = D * 10 + static_cast<std::uint64_t>(*p - '0');
  int exp10 = 0;
  std::from_chars(p + 1 + (p[1] == '+'), end, exp10);
  k = exp10 - frac;
}

// The digits of x that the writer of the text forms chooses: the shortest
// that lie strictly inside x's rounding interval (a decimal exactly halfway
// to a neighbour does not count, even when it would read back to x), and of
// two equally near, the larger. The shortest round-trip conversion agrees
// except on those two kinds of points, which are tested exactly and mended.
template <class F>
void shortestDigits(F x, std::uint64_t& D, int& k) {
  // A decimal can equal a dyadic value with a P-bit odd part only if the
  // powers of 5 cancel (k < 0) or stay small (k > 0).
  constexpr int maxK = std::numeric_limits<F>::digits == 53 ? 23 : 11;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  readScientific(buf, r.ptr, D, k);
  if (x == 0 || k > maxK) return;
  const bool mayBeMidpoint = k >= 0 || D % 5 == 0;
  const bool mayBeHalf = k >= 0 || (2 * D + 1) % 5 == 0;
  if (!mayBeMidpoint && !mayBeHalf) return;
  const Binary<F> b(x);
  if (mayBeMidpoint && b.isMidpoint(D, k)) {
    for (int prec = 0; prec < std::numeric_limits<F>::max_digits10; ++prec) {
      r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, prec);
      F back;
      std::from_chars(buf, r.ptr, back, std::chars_format::scientific);
      readScientific(buf, r.ptr, D, k);
      if (back == x && !b.isMidpoint(D, k)) break;
    }
  }
  if (b.isHalfAbove(D, k)) ++D;
}

template <class F>
void showReal(int d, F x, String& out) {
  if (std::isnan(x)) {
    out.append(U"NaN");
    return;
  }
  char txt[48];
  char* t = txt;
  const bool neg = std::signbit(x);
  const bool paren = neg && d > 6;
  if (paren) *t++ = '(';
  if (neg) {
    *t++ = '-';
    x = -x;
  }
  if (std::isinf(x)) {
    for (const char* s = "Infinity"; *s; ++s) *t++ = *s;
  } else {
    std::uint64_t D;
    int k;
    shortestDigits(x, D, k);
    // The digit string ds and the exponent e of 0.ds × 10^e.
    char ds[24] = {};
    int n = 0;
    if (D == 0) {
      ds[n++] = '0';
      k = 0;
    } else {
      while (D % 10 == 0) {
        D /= 10;
        ++k;
      }
      n = static_cast<int>(std::to_chars(ds, ds + sizeof ds, D).ptr - ds);
    }
    const int e = k + n;
    if (e < 0 || e > 7) {
      *t++ = ds[0];
      *t++ = '.';
      if (n == 1)
        *t++ = '0';
      else
        for (int i = 1; i < n; ++i) *t++ = ds[i];
      *t++ = 'e';
      t = std::to_chars(t, txt + sizeof txt, e - 1).ptr;
    } else if (e == 0) {
      *t++ = '0';
      *t++ = '.';
      for (int i = 0; i < n; ++i) *t++ = ds[i];
    } else {
      for (int i = 0; i < e; ++i) *t++ = i < n ? ds[i] : '0';
      *t++ = '.';
      if (e >= n)
        *t++ = '0';
      else
        for (int i = e; i < n; ++i) *t++ = ds[i];
    }
  }
  if (paren) *t++ = ')';
  const std::size_t base = out.size();
  const std::size_t len = static_cast<std::size_t>(t - txt);
  out.resize(base + len);
  for (std::size_t i = 0; i < len; ++i) out[base + i] = static_cast<unsigned char>(txt[i]);
}

}  // namespace

void showLitChar(Char c, String& out) {
  if (c > 0x7F) {
    out.push_back(U'\\');
    detail::showDigits10(c, out);
  } else if (c == 0x7F) {
    out.append(U"\\DEL");
  } else if (c == U'\\') {
    out.append(U"\\\\");
  } else if (c >= 0x20) {
    out.push_back(c);
  } else {
    out.push_back(U'\\');
    out.append(kControlNames[c]);
  }
}

void showLitString(StringView s, String& out) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    std::size_t j = i;
    while (j < n && isPlain(s[j])) ++j;
    out.append(s.data() + i, j - i);
    if (j == n) break;
    const Char c = s[j];
    if (c == U'"')
      out.append(U"\\\"");
    else
      showLitChar(c, out);
    i = j + 1;
    // A digit after a decimal escape, or an H after \SO, would be read as
    // part of the escape.
    if (i < n && ((c > 0x7F && s[i] - U'0' < 10) || (c == 0x0E && s[i] == U'H'))) out.append(U"\\&");
  }
}

void showDouble(int d, double x, String& out) { showReal(d, x, out); }
void showFloat(int d, float x, String& out) { showReal(d, x, out); }

}  // namespace Kern
