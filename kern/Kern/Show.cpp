#include <Kern/Show.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace Kern {

namespace {

// The names of the control characters; 7 to 13 have their one-letter escapes.
constexpr std::u32string_view kControlNames[32] = {U"NUL", U"SOH", U"STX", U"ETX", U"EOT", U"ENQ", U"ACK", U"a",
                                                   U"b",   U"t",   U"n",   U"v",   U"f",   U"r",   U"SO",  U"SI",
                                                   U"DLE", U"DC1", U"DC2", U"DC3", U"DC4", U"NAK", U"SYN", U"ETB",
                                                   U"CAN", U"EM",  U"SUB", U"ESC", U"FS",  U"GS",  U"RS",  U"US"};

inline bool isPlain(Char c) { return c >= 0x20 && c < 0x7F && c != U'"' && c != U'\\'; }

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

// The shortest digits that read back to x (a decimal on the edge of x's
// rounding interval counts when round-half-to-even reading takes it to x),
// of several equally short the nearest: the shortest round-trip form.
template <class F>
void shortestDigitsOf(F x, std::uint64_t& D, int& k) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  readScientific(buf, r.ptr, D, k);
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
    shortestDigitsOf(x, D, k);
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
void shortestDigits(double x, std::uint64_t& D, int& k) { shortestDigitsOf(x, D, k); }
void shortestDigits(float x, std::uint64_t& D, int& k) { shortestDigitsOf(x, D, k); }

}  // namespace Kern
