/*
 * Turns a Scientific into text by first reducing it to digits d1 d2 ... and an exponent e, meaning
 * 0.d1d2... * 10^e, and then laying those out in exponent or fixed form. The layout functions
 * write through one sink, which either collects pieces for the builders or appends straight to a
 * string. The sign is written before the digits are taken, because the layouts need digits from 0
 * to 9. Nonzero one-word coefficients without a requested number of decimals usually take a
 * shorter path through a stack buffer, which must give the same characters as the general one.
 */
#include <Data/Scientific/Render.hpp>

#include <charconv>
#include <cstring>

#include <Kern/Exception.hpp>

namespace Data::Scientific {

namespace detail {
namespace {
// The digit form with its exponent exact (it may leave 64 bits by a little).
std::pair<std::vector<int>, Exp> exactDigits(const Scientific& s) {
  const Integer& c = s.coefficient();
  // Zero loses its stored exponent, so (0, 5) prints like (0, 0). The early return also keeps zero
  // out of the loop below, which would never end on it.
  if (Kern::Num::integerIsZero(c)) return {{0}, 0};
  const bool neg = Kern::Num::integerIsNegative(c);
  if (c.isIS()) {
    // One word: the zeros and digits by machine division.
    std::uint64_t m = Kern::Num::detail::absWord(c.smallValue());
    // Counts the trailing zeros dropped. For (1500, -2) m becomes 15 and k 2, and with two digits
    // the exponent is -2 + 2 + 2 = 2: 0.15 * 10^2 = 15.
    std::int64_t k = 0;
    while (m % 10 == 0) {
      m /= 10;
      ++k;
    }
    char buf[20];
    const auto r = std::to_chars(buf, buf + sizeof buf, m);
    std::vector<int> ds;
    ds.reserve(std::size_t(r.ptr - buf));
    // A negative coefficient gives every digit negated: -15 becomes {-1, -5}.
    for (const char* p = buf; p != r.ptr; ++p) ds.push_back(neg ? -(*p - '0') : *p - '0');
    return {std::move(ds), Exp(s.base10Exponent()) + k + Exp(r.ptr - buf)};
  }
  auto [m, k] = stripZeros(neg ? Kern::Num::integerAbs(c) : c);
  const std::string text = Kern::Num::integerToString(m);
  std::vector<int> ds;
  ds.reserve(text.size());
  for (char ch : text) ds.push_back(neg ? -(ch - '0') : ch - '0');
  return {std::move(ds), Exp(s.base10Exponent()) + k + Exp(text.size())};
}
}  // namespace
}  // namespace detail

std::pair<std::vector<int>, std::int64_t> toDecimalDigits(const Scientific& s) {
  auto [ds, e] = detail::exactDigits(s);
  // An exponent outside the signed 64-bit range wraps here; rendering uses exactDigits directly
  // and keeps it exact.
  return {std::move(ds), std::int64_t(std::uint64_t(e))};
}

namespace detail {

namespace {

using Kind = Piece::Kind;

// The message of formatScientific's (never reached) empty digit list.
constexpr const char* formatEmptyDigits = "formatScientific/doFmt/FFExponent: []";

// The decimal text of an exponent, exact: at most 20 characters.
std::string exponentText(Exp e) {
  if (e >= INT64_MIN && e <= INT64_MAX) return std::to_string(std::int64_t(e));
  const bool neg = e < 0;
  // Negating in unsigned arithmetic gives the magnitude. It is never zero here, since zero took
  // the return above, so the loop yields at least one digit.
  unsigned __int128 m = neg ? 0 - (unsigned __int128)e : (unsigned __int128)e;
  std::string t;
  while (m != 0) {
    t.insert(t.begin(), char('0' + int(m % 10)));
    m /= 10;
  }
  return neg ? "-" + t : t;
}

// Collects the pieces, or with direct set appends their characters to it.
struct Out {
  std::vector<Piece> pieces;
  // Not owned: the string must outlive this object. While it is set, pieces stays empty.
  std::string* direct = nullptr;
  void text(std::string t) {
    if (direct) *direct += t;
    else if (!t.empty()) pieces.push_back({Kind::Text, std::move(t), 0});
  }
  void ch(char c) {
    if (direct) direct->push_back(c);
    else pieces.push_back({Kind::Char, std::string(1, c), 0});
  }
  void zeros(std::uint64_t n) {
    if (direct) direct->append(std::size_t(n), '0');
    else if (n != 0) pieces.push_back({Kind::Zeros, {}, std::int64_t(n)});
  }
  void exponent(Exp e) {
    if (direct) *direct += exponentText(e);
    else pieces.push_back({Kind::Exponent, exponentText(e), 0});
  }
};

// The digits in [from, to), cut short at the end of ds. They must not be negative, or the
// characters come out wrong.
std::string digitText(const std::vector<int>& ds, std::size_t from, std::size_t to) {
  std::string t;
  t.reserve(to > from ? to - from : 0);
  for (std::size_t i = from; i < to && i < ds.size(); ++i) t.push_back(char('0' + ds[i]));
  return t;
}

// Zeros of the fixed form come from the exponent (and the decimals asked
// for): bounded by the digits there are.
void checkZeros(Exp zeros, std::size_t digits) {
  // Capped before narrowing, so that a count past 64 bits cannot wrap to a small one and pass the
  // check.
  const Exp most = Exp(UINT64_MAX);
  checkScaleDigits("formatScientific", std::uint64_t(zeros > most ? most : zeros), digits);
}

void exponentForm(Out& o, const std::vector<int>& ds, Exp e, const char* emptyDigits) {
  if (ds.empty()) Kern::errorWithoutStackTrace(emptyDigits);
  if (ds.size() == 1 && ds[0] == 0) {
    o.text("0.0e0");
    return;
  }
  o.ch(char('0' + ds[0]));
  if (ds.size() == 1) {
    o.text(".0e");
  } else {
    o.ch('.');
    o.text(digitText(ds, 1, ds.size()));
    o.ch('e');
  }
  // The point moves from before the first digit to after it, hence one less: {1, 5} with e = 3 is
  // 0.15 * 10^3, written 1.5e2.
  o.exponent(e - 1);
}

void fixedForm(Out& o, const std::vector<int>& ds, Exp e) {
  const std::size_t n = ds.size();
  if (e <= 0) {
    // Checked before any zero is written. {1, 5} with e = -2 gives 0.0015.
    checkZeros(-e, n);
    o.text("0.");
    o.zeros(0 - std::uint64_t(e));
    o.text(digitText(ds, 0, n));
    return;
  }
  if (e > Exp(n)) checkZeros(e - Exp(n), n);
  const std::uint64_t ue = std::uint64_t(e);
  // All digits lie before the point, and zeros fill up to it: {1, 5} with e = 4 gives 1500.0.
  if (ue >= n) {
    o.text(digitText(ds, 0, n));
    o.zeros(ue - n);
    o.text(".0");
    return;
  }
  o.text(digitText(ds, 0, std::size_t(ue)));
  o.ch('.');
  o.text(digitText(ds, std::size_t(ue), n));
}

void exponentDecimals(Out& o, const std::vector<int>& ds, Exp e, std::int64_t dec) {
  // This form has at least one decimal; a request for zero or fewer counts as one.
  const std::int64_t d = dec > 1 ? dec : 1;
  checkZeros(std::uint64_t(d), ds.size());
  if (ds.size() == 1 && ds[0] == 0) {
    o.text("0.");
    o.zeros(std::uint64_t(d));
    o.text("e0");
    return;
  }
  // One digit before the point and d after it. When rounding carries out of the first digit, ei is
  // 1 and the list is one longer, so the last digit goes and the exponent rises: 9.96 to one
  // decimal becomes {1, 0, 0}, then 1.0e1.
  auto [ei, is] = roundTo(d + 1, ds);
  if (ei == 1) is.pop_back();
  o.ch(char('0' + is[0]));
  o.ch('.');
  o.text(digitText(is, 1, is.size()));
  o.ch('e');
  o.exponent(e - 1 + ei);
}

void fixedDecimals(Out& o, const std::vector<int>& ds, Exp e, std::int64_t dec) {
  const std::int64_t d = dec > 0 ? dec : 0;
  if (e >= 0) {
    checkZeros(Exp(d) + e, ds.size());
    auto [ei, is] = roundTo(std::int64_t(d + e), ds);
    // A carry adds a digit before the point, so the split moves with it: 99.9 to no decimals has e
    // = 2, rounds to {1, 0, 0}, splits at 3 and prints 100 without a point.
    const std::int64_t split = std::int64_t(e) + ei;
    const std::size_t cut = split <= 0 ? 0 : std::min(std::size_t(split), is.size());
    std::string ls = digitText(is, 0, cut), rs = digitText(is, cut, is.size());
    o.text(ls.empty() ? std::string("0") : std::move(ls));
    if (!rs.empty()) {
      o.ch('.');
      o.text(std::move(rs));
    }
    return;
  }
  // The larger of the two counts is checked first, because the padding below allocates an element
  // for each leading zero.
  checkZeros(std::max(-e, Exp(d)), ds.size());
  std::vector<int> padded(std::size_t(0 - std::uint64_t(e)), 0);
  padded.insert(padded.end(), ds.begin(), ds.end());
  auto [ei, is] = roundTo(d, padded);
  // Without a carry the list holds only decimals, so the integer digit 0 goes in front: 0.07 to
  // one decimal is padded to {0, 7}, rounds to {1} and prints 0.1.
  if (ei != 1) is.insert(is.begin(), 0);
  o.ch(char('0' + is[0]));
  if (is.size() > 1) {
    o.ch('.');
    o.text(digitText(is, 1, is.size()));
  }
}

}  // namespace

namespace {
void renderInto(Out& o, FormatStyle style, std::optional<std::int64_t> decs, const Scientific& s,
                const char* emptyDigits) {
  Scientific v = s;
  if (Kern::Num::integerIsNegative(s.coefficient())) {
    o.ch('-');
    v = -s;
  }
  auto [ds, e] = exactDigits(v);
  // Generic is fixed for 0 <= e <= 7, that is from 0.1 to below 10^7: 1234567 prints as 1234567.0,
  // but 12345678 as 1.2345678e7.
  if (style == FormatStyle::Generic) style = (e < 0 || e > 7) ? FormatStyle::Exponent : FormatStyle::Fixed;
  if (style == FormatStyle::Exponent) {
    if (decs) exponentDecimals(o, ds, e, *decs);
    else exponentForm(o, ds, e, emptyDigits);
  } else {
    if (decs) fixedDecimals(o, ds, e, *decs);
    else fixedForm(o, ds, e);
  }
}
}  // namespace

std::vector<Piece> render(FormatStyle style, std::optional<std::int64_t> decs, const Scientific& s,
                          const char* emptyDigits) {
  Out o;
  renderInto(o, style, decs, s, emptyDigits);
  return std::move(o.pieces);
}

namespace {
// The text without a number of decimals of a nonzero one-word coefficient,
// written at once into a buffer: the same characters as the general steps.
// False (for those steps) for long runs of zeros and exponents near the ends
// of 64 bits.
bool wordText(FormatStyle style, const Scientific& s, std::string& t) {
  const Integer& c = s.coefficient();
  constexpr std::int64_t far = std::int64_t(1) << 62;
  // The bound on the exponent leaves room to add the stripped zeros and the digit count without
  // overflow; refusing zero lets the loop below end.
  if (!c.isIS() || c.smallValue() == 0 || s.base10Exponent() < -far || s.base10Exponent() > far) return false;
  std::uint64_t m = Kern::Num::detail::absWord(c.smallValue());
  std::int64_t e = s.base10Exponent();
  while (m % 10 == 0) {
    m /= 10;
    ++e;
  }
  char ds[20];
  const std::int64_t n = std::to_chars(ds, ds + sizeof ds, m).ptr - ds;
  e += n;  // 0.ds * 10^e
  if (style == FormatStyle::Generic) style = (e < 0 || e > 7) ? FormatStyle::Exponent : FormatStyle::Fixed;
  constexpr std::int64_t kMostZeros = 24;
  // Longer runs go to the general steps, which check their scale. With at most 24 zeros, 19
  // digits, a sign and two more characters, the buffer cannot overflow.
  if (style != FormatStyle::Exponent && (e < -kMostZeros || e > n + kMostZeros)) return false;
  char buf[80];
  char* p = buf;
  if (c.smallValue() < 0) *p++ = '-';
  auto put = [&p](const char* from, std::int64_t count) {
    std::memcpy(p, from, std::size_t(count));
    p += count;
  };
  auto zeros = [&p](std::int64_t count) {
    std::memset(p, '0', std::size_t(count));
    p += count;
  };
  if (style == FormatStyle::Exponent) {
    *p++ = ds[0];
    *p++ = '.';
    if (n == 1) *p++ = '0';
    else put(ds + 1, n - 1);
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, e - 1).ptr;
  } else if (e <= 0) {
    // For (25, -4), n is 2 and e is -2, giving 0.0025.
    put("0.", 2);
    zeros(-e);
    put(ds, n);
  } else if (e >= n) {
    put(ds, n);
    zeros(e - n);
    put(".0", 2);
  } else {
    put(ds, e);
    *p++ = '.';
    put(ds + e, n - e);
  }
  t.assign(buf, p);
  return true;
}
}  // namespace

std::string renderText(FormatStyle style, std::optional<std::int64_t> decs, const Scientific& s) {
  std::string t;
  // On failure wordText has not touched t, so the general steps start from an empty string.
  if (!decs && wordText(style, s, t)) return t;
  Out o;
  o.direct = &t;
  renderInto(o, style, decs, s, formatEmptyDigits);
  return t;
}

// Gives the characters that direct mode would have written for the same pieces.
std::string concat(const std::vector<Piece>& pieces) {
  std::string t;
  for (const Piece& p : pieces) {
    switch (p.kind) {
      case Piece::Kind::Text:
      case Piece::Kind::Char: t += p.text; break;
      case Piece::Kind::Zeros: t.append(std::size_t(p.count), '0'); break;
      case Piece::Kind::Exponent: t += p.text; break;
    }
  }
  return t;
}

}  // namespace detail

namespace {
constexpr const char* kEmptyDigits = detail::formatEmptyDigits;
}

std::string fmtAsExponent(const std::vector<int>& ds, std::int64_t e) {
  std::string t;
  detail::Out o;
  o.direct = &t;
  // The exponent widens to Exp on the way in, so taking one from INT64_MIN stays exact.
  detail::exponentForm(o, ds, e, kEmptyDigits);
  return t;
}

std::string fmtAsFixed(const std::vector<int>& ds, std::int64_t e) {
  std::string t;
  detail::Out o;
  o.direct = &t;
  detail::fixedForm(o, ds, e);
  return t;
}

std::string formatScientific(FormatStyle style, std::optional<std::int64_t> decs, const Scientific& s) {
  return detail::renderText(style, decs, s);
}

}  // namespace Data::Scientific

void Kern::Show<Data::Scientific::Scientific>::showsPrec(int d, const Data::Scientific::Scientific& x, String& out) {
  const std::string text =
      Data::Scientific::formatScientific(Data::Scientific::FormatStyle::Generic, std::nullopt, x);
  // A negative number is parenthesised where the context binds tighter than 6: -1.5 at precedence
  // 7 shows as (-1.5). The text is never empty, so its first character can be read.
  const bool paren = text[0] == '-' && d > 6;
  if (paren) out.push_back(U'(');
  for (char c : text) out.push_back(Kern::Char(c));
  if (paren) out.push_back(U')');
}
