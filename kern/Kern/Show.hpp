// Text forms: how a value is written as source text.
//
// Show<T> is specialised per type with
//   static void showsPrec(int d, const T& x, String& out);          // append x's text
//   static void showList(const std::vector<T>& xs, String& out);    // optional
// d is the precedence of the surrounding context (0 to 11): a form that
// would need parentheses there (a negative number above 6, a constructor
// application above 10) adds them. A type that omits showList gets the list
// form "[a,b,c]"; Char overrides it to write a string literal.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Either.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Ordering.hpp>

namespace Kern {

template <class T, class = void>
struct Show;

template <class T>
concept Showable = requires(int d, const T& x, String& out) {
  Show<T>::showsPrec(d, x, out);
};

// ---- writing pieces of text ------------------------------------------------

inline void showChar(Char c, String& out) { out.push_back(c); }
inline void showSpace(String& out) { out.push_back(U' '); }
inline void showString(StringView s, String& out) { out.append(s); }
// UTF-8 text (ASCII in practice: names, keywords, punctuation).
inline void showString(std::string_view s, String& out) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  const std::size_t base = out.size();
  out.resize(base + n);
  for (; i < n && static_cast<unsigned char>(s[i]) < 0x80; ++i) out[base + i] = static_cast<unsigned char>(s[i]);
  if (i == n) return;
  out.resize(base + i);
  appendFromUtf8(s.substr(i), out);
}
inline void showString(const char* s, String& out) { showString(std::string_view(s), out); }

// Writes f's text, in parentheses when b holds. f takes the output or nothing.
template <class F>
void showParen(bool b, String& out, F&& f) {
  if (b) out.push_back(U'(');
  if constexpr (std::is_invocable_v<F&, String&>)
    f(out);
  else
    f();
  if (b) out.push_back(U')');
}

// The escaping routine of character and string literals, without the quotes.
// showLitChar escapes one character (a '"' stays as it is, as in a character
// literal); showLitString escapes '"' too and inserts the empty escape "\&"
// where the next character would otherwise extend an escape ("\1234\&5",
// "\SO\&H").
void showLitChar(Char c, String& out);
void showLitString(StringView s, String& out);

// The list form "[a,b,c]" with f(x, out) writing each element.
template <class Range, class F>
void showListWith(F&& f, const Range& xs, String& out) {
  out.push_back(U'[');
  bool first = true;
  for (auto&& x : xs) {
    if (!first) out.push_back(U',');
    first = false;
    f(x, out);
  }
  out.push_back(U']');
}

// ---- front ends ------------------------------------------------------------

template <Showable T>
void showsPrec(int d, const T& x, String& out) {
  Show<T>::showsPrec(d, x, out);
}
template <Showable T>
void shows(const T& x, String& out) {
  Show<T>::showsPrec(0, x, out);
}
template <Showable T>
void showList(const std::vector<T>& xs, String& out) {
  if constexpr (requires { Show<T>::showList(xs, out); })
    Show<T>::showList(xs, out);
  else
    showListWith([](const T& x, String& o) { Show<T>::showsPrec(0, x, o); }, xs, out);
}
template <Showable T>
[[nodiscard]] String show(const T& x) {
  String out;
  Show<T>::showsPrec(0, x, out);
  return out;
}
template <Showable T>
[[nodiscard]] std::string showUtf8(const T& x) {
  return toUtf8(show(x));
}

// Writes x's text form (precedence 0) to os as UTF-8: the body of a type's
// operator<<. Only <iosfwd> is needed here; a caller that prints has <ostream>.
template <Showable T>
std::ostream& showTo(std::ostream& os, const T& x) {
  return detail::writeText(os, show(x));
}

// The shower of a type as a function object, for the lifted forms below:
// showsPrecOf<T>(d, x, out), showListOf<T>(xs, out).
template <Showable T>
inline constexpr auto showsPrecOf = [](int d, const T& x, String& out) { Show<T>::showsPrec(d, x, out); };
template <Showable T>
inline constexpr auto showListOf = [](const std::vector<T>& xs, String& out) { Kern::showList(xs, out); };

// Base for a specialisation that wants the default list form as a member.
template <class T>
struct ShowDefaults {
  static void showList(const std::vector<T>& xs, String& out) {
    showListWith([](const T& x, String& o) { Show<T>::showsPrec(0, x, o); }, xs, out);
  }
};

// ---- constructor forms -----------------------------------------------------

// "Name x" with x written by sp at precedence 11, in parentheses when d > 10.
template <class SP, class A>
void showsUnaryWith(SP&& sp, std::string_view name, int d, const A& x, String& out) {
  showParen(d > 10, out, [&] {
    showString(name, out);
    out.push_back(U' ');
    sp(11, x, out);
  });
}
// "Name x y", both at precedence 11.
template <class SP1, class SP2, class A, class B>
void showsBinaryWith(SP1&& sp1, SP2&& sp2, std::string_view name, int d, const A& x, const B& y, String& out) {
  showParen(d > 10, out, [&] {
    showString(name, out);
    out.push_back(U' ');
    sp1(11, x, out);
    out.push_back(U' ');
    sp2(11, y, out);
  });
}

// A prefix constructor applied to its arguments, "Con a b", each argument at
// precedence 11; a constructor without arguments is never parenthesised.
template <Showable... A>
void showConstructor(int d, std::string_view name, String& out, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    showString(name, out);
  } else {
    showParen(d > 10, out, [&] {
      showString(name, out);
      ((out.push_back(U' '), Show<A>::showsPrec(11, args, out)), ...);
    });
  }
}

// An infix constructor of precedence p, "l op r": both sides at p + 1, in
// parentheses when d > p. op carries its own blanks (" :| ").
template <Showable L, Showable R>
void showInfixConstructor(int d, int p, const L& l, std::string_view op, const R& r, String& out) {
  showParen(d > p, out, [&] {
    Show<L>::showsPrec(p + 1, l, out);
    showString(op, out);
    Show<R>::showsPrec(p + 1, r, out);
  });
}

// Record syntax, "Con {a = 1, b = 2}": every field value at precedence 0, the
// whole in parentheses when d >= 11. Fields are recordField(name, value) or
// recordFieldWith(name, f) with f(out) writing the value.
template <class T>
struct RecordField {
  std::string_view name;
  const T& value;
  void showValue(String& out) const { Show<T>::showsPrec(0, value, out); }
};
template <class F>
struct RecordFieldWith {
  std::string_view name;
  F write;
  void showValue(String& out) const { write(out); }
};
template <Showable T>
RecordField<T> recordField(std::string_view name, const T& value) {
  return {name, value};
}
template <class F>
RecordFieldWith<std::decay_t<F>> recordFieldWith(std::string_view name, F&& f) {
  return {name, std::forward<F>(f)};
}

template <class... Fields>
void showRecord(int d, std::string_view con, String& out, const Fields&... fields) {
  if constexpr (sizeof...(Fields) == 0) {
    showString(con, out);
  } else {
    showParen(d >= 11, out, [&] {
      showString(con, out);
      out.append(U" {");
      bool first = true;
      auto one = [&](const auto& f) {
        if (!first) out.append(U", ");
        first = false;
        showString(f.name, out);
        out.append(U" = ");
        f.showValue(out);
      };
      (one(fields), ...);
      out.push_back(U'}');
    });
  }
}

// ---- numbers ---------------------------------------------------------------

namespace detail {

template <class T>
inline constexpr bool isMachineInt =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

inline void showDigits10(std::uint64_t v, String& out) {
  Char buf[20];
  Char* p = buf + 20;
  do {
    *--p = U'0' + static_cast<Char>(v % 10);
    v /= 10;
  } while (v != 0);
  out.append(p, buf + 20);
}

}  // namespace detail

// Decimal, a leading '-' when negative, in parentheses when negative and d > 6.
inline void showSignedDecimal(int d, std::int64_t x, String& out) {
  if (x < 0) {
    const std::uint64_t m = std::uint64_t{0} - static_cast<std::uint64_t>(x);
    if (d > 6) out.push_back(U'(');
    out.push_back(U'-');
    detail::showDigits10(m, out);
    if (d > 6) out.push_back(U')');
  } else {
    detail::showDigits10(static_cast<std::uint64_t>(x), out);
  }
}
inline void showUnsignedDecimal(std::uint64_t x, String& out) { detail::showDigits10(x, out); }

// The shortest digits that read back to the same value: fixed notation when
// 0.1 <= |x| < 10^7 ("0.1", "1234567.0"), exponent notation otherwise
// ("1.0e7", "1.2345e-5"); "NaN", "Infinity"; negatives (-0.0 included) with a
// '-' and in parentheses when d > 6.
void showDouble(int d, double x, String& out);
void showFloat(int d, float x, String& out);

// The digits those forms show for a finite x > 0, as D * 10^k (D may end in
// zeros): for callers that want the number rather than its text.
void shortestDigits(double x, std::uint64_t& D, int& k);
void shortestDigits(float x, std::uint64_t& D, int& k);

template <class T>
struct Show<T, std::enable_if_t<detail::isMachineInt<T>>> : ShowDefaults<T> {
  static void showsPrec(int d, T x, String& out) {
    if constexpr (std::is_signed_v<T>)
      showSignedDecimal(d, static_cast<std::int64_t>(x), out);
    else
      showUnsignedDecimal(static_cast<std::uint64_t>(x), out);
  }
};

template <>
struct Show<double> : ShowDefaults<double> {
  static void showsPrec(int d, double x, String& out) { showDouble(d, x, out); }
};
template <>
struct Show<float> : ShowDefaults<float> {
  static void showsPrec(int d, float x, String& out) { showFloat(d, x, out); }
};

// ---- basic types -----------------------------------------------------------

template <>
struct Show<bool> : ShowDefaults<bool> {
  static void showsPrec(int, bool b, String& out) { out.append(b ? U"True" : U"False"); }
};

template <>
struct Show<std::monostate> : ShowDefaults<std::monostate> {
  static void showsPrec(int, std::monostate, String& out) { out.append(U"()"); }
};

template <>
struct Show<Ordering> : ShowDefaults<Ordering> {
  static void showsPrec(int, Ordering o, String& out) {
    out.append(o == Ordering::LT ? U"LT" : o == Ordering::EQ ? U"EQ" : U"GT");
  }
};
inline std::ostream& operator<<(std::ostream& os, Ordering o) { return showTo(os, o); }

// A character literal, 'a', '\n', '\'' ; a list of characters is a string
// literal.
template <>
struct Show<Char> {
  static void showsPrec(int, Char c, String& out) {
    out.push_back(U'\'');
    if (c == U'\'')
      out.append(U"\\'");
    else
      showLitChar(c, out);
    out.push_back(U'\'');
  }
  static void showList(const std::vector<Char>& cs, String& out) {
    out.push_back(U'"');
    showLitString(StringView(cs.data(), cs.size()), out);
    out.push_back(U'"');
  }
};

template <>
struct Show<String> : ShowDefaults<String> {
  static void showsPrec(int, const String& s, String& out) {
    out.push_back(U'"');
    showLitString(s, out);
    out.push_back(U'"');
  }
};

// UTF-8 text, written as the string literal of its code points.
template <>
struct Show<std::string> : ShowDefaults<std::string> {
  static void showsPrec(int d, const std::string& s, String& out) { Show<String>::showsPrec(d, fromUtf8(s), out); }
};

// ---- containers ------------------------------------------------------------

// Precedence does not matter to a list.
template <Showable T>
struct Show<std::vector<T>> : ShowDefaults<std::vector<T>> {
  static void showsPrec(int, const std::vector<T>& xs, String& out) { Kern::showList(xs, out); }
};

template <Showable A, Showable B>
struct Show<std::pair<A, B>> : ShowDefaults<std::pair<A, B>> {
  static void showsPrec(int, const std::pair<A, B>& p, String& out) {
    out.push_back(U'(');
    Show<A>::showsPrec(0, p.first, out);
    out.push_back(U',');
    Show<B>::showsPrec(0, p.second, out);
    out.push_back(U')');
  }
};

// Tuples of two or more; the empty tuple is the unit "()".
template <Showable... A>
struct Show<std::tuple<A...>, std::enable_if_t<sizeof...(A) != 1>> : ShowDefaults<std::tuple<A...>> {
  static void showsPrec(int, const std::tuple<A...>& t, String& out) {
    out.push_back(U'(');
    if constexpr (sizeof...(A) != 0) {
      std::apply(
          [&out](const A&... xs) {
            bool first = true;
            ((first ? void(first = false) : out.push_back(U','), Show<A>::showsPrec(0, xs, out)), ...);
          },
          t);
    }
    out.push_back(U')');
  }
};

template <Showable T>
struct Show<std::optional<T>> : ShowDefaults<std::optional<T>> {
  static void showsPrec(int d, const std::optional<T>& x, String& out) {
    if (!x)
      out.append(U"Nothing");
    else
      showsUnaryWith(showsPrecOf<T>, "Just", d, *x, out);
  }
};

template <Showable L, Showable R>
struct Show<Either<L, R>> : ShowDefaults<Either<L, R>> {
  static void showsPrec(int d, const Either<L, R>& e, String& out) {
    if (e.isLeft())
      showsUnaryWith(showsPrecOf<L>, "Left", d, e.fromLeft(), out);
    else
      showsUnaryWith(showsPrecOf<R>, "Right", d, e.fromRight(), out);
  }
};
template <Showable L, Showable R>
std::ostream& operator<<(std::ostream& os, const Either<L, R>& e) {
  return showTo(os, e);
}

// "1 :| [2,3]": the infix constructor of precedence 5.
template <Showable T>
struct Show<NonEmpty<T>> : ShowDefaults<NonEmpty<T>> {
  static void showsPrec(int d, const NonEmpty<T>& n, String& out) {
    showInfixConstructor(d, 5, n.head, " :| ", n.tail, out);
  }
};
template <Showable T>
std::ostream& operator<<(std::ostream& os, const NonEmpty<T>& n) {
  return showTo(os, n);
}

// ---- lifted forms ------------------------------------------------------------
// The element shower sp(d, x, out) and list shower sl(xs, out) are given by
// the caller instead of taken from Show.

template <class A, class SP, class SL>
void liftShowsPrec(SP&&, SL&& sl, int, const std::vector<A>& xs, String& out) {
  sl(xs, out);
}
template <class A, class SP, class SL>
void liftShowsPrec(SP&& sp, SL&&, int d, const std::optional<A>& x, String& out) {
  if (!x)
    out.append(U"Nothing");
  else
    showsUnaryWith(sp, "Just", d, *x, out);
}
template <Showable L, class R, class SP, class SL>
void liftShowsPrec(SP&& sp, SL&&, int d, const Either<L, R>& e, String& out) {
  if (e.isLeft())
    showsUnaryWith(showsPrecOf<L>, "Left", d, e.fromLeft(), out);
  else
    showsUnaryWith(sp, "Right", d, e.fromRight(), out);
}
template <Showable A, class B, class SP, class SL>
void liftShowsPrec(SP&& sp, SL&&, int, const std::pair<A, B>& p, String& out) {
  out.push_back(U'(');
  Show<A>::showsPrec(0, p.first, out);
  out.push_back(U',');
  sp(0, p.second, out);
  out.push_back(U')');
}
template <class A, class SP, class SL>
void liftShowsPrec(SP&& sp, SL&& sl, int d, const NonEmpty<A>& n, String& out) {
  showParen(d > 5, out, [&] {
    sp(6, n.head, out);
    out.append(U" :| ");
    sl(n.tail, out);
  });
}

template <class L, class R, class SP1, class SL1, class SP2, class SL2>
void liftShowsPrec2(SP1&& sp1, SL1&&, SP2&& sp2, SL2&&, int d, const Either<L, R>& e, String& out) {
  if (e.isLeft())
    showsUnaryWith(sp1, "Left", d, e.fromLeft(), out);
  else
    showsUnaryWith(sp2, "Right", d, e.fromRight(), out);
}
template <class A, class B, class SP1, class SL1, class SP2, class SL2>
void liftShowsPrec2(SP1&& sp1, SL1&&, SP2&& sp2, SL2&&, int, const std::pair<A, B>& p, String& out) {
  out.push_back(U'(');
  sp1(0, p.first, out);
  out.push_back(U',');
  sp2(0, p.second, out);
  out.push_back(U')');
}

// A list of lifted values, each at precedence 0.
template <class X, class SP, class SL>
void liftShowList(SP&& sp, SL&& sl, const std::vector<X>& xs, String& out) {
  showListWith([&](const X& x, String& o) { liftShowsPrec(sp, sl, 0, x, o); }, xs, out);
}

}  // namespace Kern
