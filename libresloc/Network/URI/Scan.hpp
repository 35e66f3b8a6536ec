// A hand-written recogniser of the URI grammar that finds the components'
// boundaries in one pass without allocating. It accepts exactly what the
// combinator rules of Network/URI/Grammar.hpp accept, with the same
// boundaries (the tests and the fuzz target compare the two); it is the fast
// path of the parse functions and, being constexpr, the compile-time check of
// URI literals.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace Network::URI::detail {

enum class Top { URI, AbsoluteURI, RelativeRef, URIReference };

// Offsets into the input; each component is [begin, end), delimiters included.
struct Spans {
  bool ok = false;
  bool hasAuthority = false;
  bool rareHost = false;  // an IP literal with a zone, or of a future version
  std::size_t schemeEnd = 0;
  std::size_t userBegin = 0, userEnd = 0;
  std::size_t hostBegin = 0, hostEnd = 0;
  std::size_t portBegin = 0, portEnd = 0;
  std::size_t pathBegin = 0, pathEnd = 0;
  std::size_t queryBegin = 0, queryEnd = 0;
  std::size_t fragmentBegin = 0, fragmentEnd = 0;
};

// The character classes of the recogniser as bits of one table over bytes:
// unreserved 1, sub-delims 2, ':' 4, '@' 8, '/' 16, '?' 32; a byte above
// 127 is in no class (a full table spares the byte loops a range test).
struct ClassTable {
  unsigned char bits[256] = {};
  constexpr ClassTable() {
    for (unsigned c = 0; c < 128; ++c) {
      const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      if (alnum || c == '-' || c == '_' || c == '.' || c == '~') bits[c] |= 1;
      if (c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '+' || c == ',' ||
          c == ';' || c == '=')
        bits[c] |= 2;
    }
    bits[unsigned(':')] |= 4;
    bits[unsigned('@')] |= 8;
    bits[unsigned('/')] |= 16;
    bits[unsigned('?')] |= 32;
  }
};
inline constexpr ClassTable classTable{};

template <class C>
class Scanner {
 public:
  static constexpr std::size_t npos = std::size_t(-1);

  constexpr explicit Scanner(std::basic_string_view<C> s) : s_(s) {}

  constexpr Spans run(Top top) const {
    Spans sp;
    const std::size_t sch = scheme(0);
    if (top == Top::URIReference) top = sch != npos ? Top::URI : Top::RelativeRef;
    std::size_t i;
    if (top == Top::RelativeRef) {
      if (sch != npos) return sp;
      i = relativePart(0, sp);
    } else {
      if (sch == npos) return sp;
      sp.schemeEnd = sch;
      i = hierPart(sch, sp);
    }
    if (i == npos) return sp;
    sp.queryBegin = sp.queryEnd = i;
    if (at(i) == '?') {
      i = run_(i + 1, QueryChar{});
      if (i == npos) return sp;
      sp.queryEnd = i;
    }
    sp.fragmentBegin = sp.fragmentEnd = i;
    if (top != Top::AbsoluteURI && at(i) == '#') {
      i = run_(i + 1, QueryChar{});
      if (i == npos) return sp;
      sp.fragmentEnd = i;
    }
    sp.ok = i == s_.size();
    return sp;
  }

  // The end of the match of a rule at i, or npos when it fails.
  constexpr std::size_t ipv4(std::size_t i) const {
    for (int k = 0; k < 4; ++k) {
      if (k > 0) {
        if (at(i) != '.') return npos;
        ++i;
      }
      std::size_t j = i;
      int v = 0;
      while (j - i < 3 && isDigit(at(j))) v = v * 10 + (at(j++) - '0');
      if (j == i || v > 255) return npos;
      i = j;
    }
    return regNameCharAt(i) != npos ? npos : i;
  }

  constexpr std::size_t ipv6(std::size_t i) const {
    std::size_t e;
    // 1: six groups with their colons, then ls32.
    if ((e = groups(i, 6)) != npos && (e = ls32(e)) != npos) return e;
    // 2: "::", five groups, ls32.
    if (dcolon(i) && (e = groups(i + 2, 5)) != npos && (e = ls32(e)) != npos) return e;
    // 3 to 9: a prefix of at most n groups and one more, "::", the tail.
    for (int n = 0; n <= 6; ++n) {
      const std::size_t p = prefix(i, n);
      if (p == npos || !dcolon(p)) continue;
      const std::size_t t = p + 2;
      if (n <= 4) {
        if ((e = groups(t, 4 - n)) != npos && (e = ls32(e)) != npos) return e;
      } else if (n == 5) {
        if ((e = h16(t)) != npos) return e;
      } else {
        return t;
      }
    }
    return npos;
  }

 private:
  std::basic_string_view<C> s_;

  // The character at i as a code unit value; past the end a value that no
  // rule accepts.
  constexpr unsigned unit(std::size_t i) const {
    return static_cast<unsigned>(static_cast<std::make_unsigned_t<C>>(s_[i]));
  }
  constexpr unsigned at(std::size_t i) const {
    return i < s_.size() ? static_cast<unsigned>(static_cast<std::make_unsigned_t<C>>(s_[i])) : 0xFFFFFFFFu;
  }
  static constexpr bool isDigit(unsigned c) { return c >= '0' && c <= '9'; }
  static constexpr bool isAlpha(unsigned c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static constexpr bool isHex(unsigned c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

  enum : unsigned char { kUnres = 1, kSub = 2, kColon = 4, kAt = 8, kSlash = 16, kQuestion = 32 };
  template <unsigned Mask>
  struct In {
    constexpr bool operator()(unsigned c) const { return c < 256 && (classTable.bits[c] & Mask) != 0; }
  };
  using RegNameChar = In<kUnres | kSub>;
  using Unreserved = In<kUnres>;
  using UserChar = In<kUnres | kSub | kColon>;
  using PathChar = In<kUnres | kSub | kColon | kAt | kSlash>;
  using QueryChar = In<kUnres | kSub | kColon | kAt | kSlash | kQuestion>;
  using NcChar = In<kUnres | kSub | kAt>;
  static constexpr bool isRegNameChar(unsigned c) { return RegNameChar{}(c); }

  // Outcome of one character of a component at i: its end, npos for a
  // broken escape (a failure after consuming), or i when nothing matched.
  template <class Pred>
  constexpr std::size_t step(std::size_t i, Pred pred) const {
    const unsigned c = at(i);
    if (c == '%') return isHex(at(i + 1)) && isHex(at(i + 2)) ? i + 3 : npos;
    return pred(c) ? i + 1 : i;
  }
  // Zero or more component characters from i; npos on a broken escape.
  // (No class holds '%', which only ever starts an escape.)
  template <class Pred>
  constexpr std::size_t run_(std::size_t i, Pred pred) const {
    const std::size_t n = s_.size();
    for (;;) {
      while (i < n && pred(unit(i))) ++i;
      if (at(i) != '%') return i;
      if (!isHex(at(i + 1)) || !isHex(at(i + 2))) return npos;
      i += 3;
    }
  }
  // A registered-name character at i (an escape only when well formed).
  constexpr std::size_t regNameCharAt(std::size_t i) const {
    const std::size_t e = step(i, RegNameChar{});
    return e == npos || e == i ? npos : e;
  }

  constexpr std::size_t scheme(std::size_t i) const {
    if (!isAlpha(at(i))) return npos;
    ++i;
    while (isAlpha(at(i)) || isDigit(at(i)) || at(i) == '+' || at(i) == '-' || at(i) == '.') ++i;
    return at(i) == ':' ? i + 1 : npos;
  }

  constexpr std::size_t hierPart(std::size_t i, Spans& sp) const {
    if (at(i) == '/' && at(i + 1) == '/') return authorityAndPath(i + 2, sp);
    sp.pathBegin = i;
    // path-absolute, path-rootless or empty: a run of path characters that
    // starts with '/' or a pchar (the second '/' of "//" was taken above).
    const std::size_t e = run_(i, PathChar{});
    sp.pathEnd = e;
    return e;
  }

  constexpr std::size_t relativePart(std::size_t i, Spans& sp) const {
    if (at(i) == '/' && at(i + 1) == '/') return authorityAndPath(i + 2, sp);
    sp.pathBegin = i;
    std::size_t e;
    if (at(i) == '/') {
      e = run_(i, PathChar{});
    } else {
      // path-noscheme: the first segment without ':', then "/" segments.
      e = run_(i, NcChar{});
      if (e != npos && e != i && at(e) == '/') e = run_(e, PathChar{});
    }
    sp.pathEnd = e;
    return e;
  }

  constexpr std::size_t authorityAndPath(std::size_t i, Spans& sp) const {
    sp.hasAuthority = true;
    sp.userBegin = sp.userEnd = i;
    // The run of user-information characters.
    std::size_t u = i;
    const std::size_t n = s_.size();
    for (;;) {
      while (u < n && UserChar{}(unit(u))) ++u;
      if (at(u) != '%') break;
      if (!isHex(at(u + 1)) || !isHex(at(u + 2))) {
        u = npos;
        break;
      }
      u += 3;
    }
    if (u != npos && at(u) == '@') {
      sp.userEnd = i = u + 1;
    } else if (u != npos && u - i <= 255 && at(i) != '[' && !isDigit(at(i))) {
      // No user information: the run was the host, up to its first ':',
      // and the port (a registered name, no dotted quad; the name has at
      // most u - i characters, within the bound).
      sp.hostBegin = i;
      const std::size_t colon = s_.substr(i, u - i).find(C(':'));
      return portAndPath(colon != npos ? i + colon : u, sp);
    }
    sp.hostBegin = i;
    std::size_t h;
    if (at(i) == '[') {
      h = ipLiteral(i, sp);
    } else if ((h = ipv4(i)) == npos) {
      h = i;
      for (int k = 0; k < 255; ++k) {
        if (h < s_.size() && RegNameChar{}(unit(h))) {
          ++h;
          continue;
        }
        const std::size_t e = step(h, RegNameChar{});
        if (e == npos) return npos;
        if (e == h) break;
        h = e;
      }
    }
    if (h == npos) return npos;
    return portAndPath(h, sp);
  }

  constexpr std::size_t portAndPath(std::size_t h, Spans& sp) const {
    sp.hostEnd = sp.portBegin = sp.portEnd = h;
    if (at(h) == ':') {
      ++h;
      while (isDigit(at(h))) ++h;
      sp.portEnd = h;
    }
    sp.pathBegin = h;
    const std::size_t e = at(h) == '/' ? run_(h, PathChar{}) : h;
    sp.pathEnd = e;
    return e;
  }

  constexpr std::size_t ipLiteral(std::size_t i, Spans& sp) const {
    ++i;  // '['
    std::size_t e = ipv6(i);
    if (e != npos) {
      // An optional zone: "%25" and one or more unreserved characters or
      // escapes; anything short of that gives back all of it.
      if (at(e) == '%' && at(e + 1) == '2' && at(e + 2) == '5') {
        sp.rareHost = true;
        std::size_t z = e + 3, k = z;
        for (;;) {
          const std::size_t n = step(k, Unreserved{});
          if (n == npos) {
            k = z;
            break;
          }
          if (n == k) break;
          k = n;
        }
        if (k > z) e = k;
      }
    } else if ((sp.rareHost = at(i) == 'v') && isHex(at(i + 1)) && at(i + 2) == '.' && isRegNameChar(at(i + 3))) {
      e = i + 4;
      while (isRegNameChar(at(e))) ++e;
    } else {
      return npos;
    }
    return at(e) == ']' ? e + 1 : npos;
  }

  constexpr std::size_t h16(std::size_t i) const {
    std::size_t j = i;
    while (j - i < 4 && isHex(at(j))) ++j;
    return j == i ? npos : j;
  }
  constexpr std::size_t h16Colon(std::size_t i) const {
    const std::size_t e = h16(i);
    return e != npos && at(e) == ':' && at(e + 1) != ':' ? e + 1 : npos;
  }
  constexpr std::size_t groups(std::size_t i, int k) const {
    for (; k > 0 && i != npos; --k) i = h16Colon(i);
    return i;
  }
  constexpr bool dcolon(std::size_t i) const { return at(i) == ':' && at(i + 1) == ':'; }
  constexpr std::size_t ls32(std::size_t i) const {
    const std::size_t c = h16Colon(i);
    if (c != npos) {
      const std::size_t e = h16(c);
      if (e != npos) return e;
    }
    return ipv4(i);
  }
  // At most n groups with colons, then one group; i itself when no group
  // starts here; npos when groups were taken and no final group follows.
  constexpr std::size_t prefix(std::size_t i, int n) const {
    std::size_t p = i;
    for (int k = 0; k < n; ++k) {
      const std::size_t e = h16Colon(p);
      if (e == npos) break;
      p = e;
    }
    const std::size_t e = h16(p);
    if (e != npos) return e;
    return p == i ? i : npos;
  }
};

template <class C>
constexpr Spans scan(std::basic_string_view<C> s, Top top) {
  return Scanner<C>(s).run(top);
}

}  // namespace Network::URI::detail
