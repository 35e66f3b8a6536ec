// Invertible formats: one value that renders (and may decline) and reads.
//
// A `Format<T>` pairs `formatShowM`, which appends the text of a value or
// declines it (answering false), with `formatReadP`, a continuation parser
// yielding every reading. The combinators build the format of a pair, a
// choice, a mapped, filtered or clipped value, a literal, named cases, a sign
// or a number from the formats of their parts. In the names of the pairing
// combinators, `<**>` is `productFormat`, `**>` `skipLeft`, `<**` `skipRight`
// and `<++>` `sumFormat`.
//
// Running one: `formatShow` renders or raises "formatShow: bad value";
// `formatParseM` reads a whole text and answers the value, or the message
// "no parse of " / "multiple parses of " followed by the text as a quoted
// literal (and "too many readings of " when the work bound gave up).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Either.hpp>
#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Readings.hpp>
#include <Kern/Void.hpp>

namespace Data::Format {

using Kern::Char;
using Kern::String;
using Kern::StringView;
using Kern::Readings::Reader;

template <class T>
struct Format {
  using value_type = T;
  // Appends the text of a value; false when the format cannot render it
  // (what was appended is then to be dropped).
  std::function<bool(const T&, String&)> formatShowM;
  Reader<T> formatReadP;
};

// The result of a parse: the message on the left, the value on the right.
template <class T>
using Parsed = Kern::Either<std::string, T>;

namespace detail {
// "\"...\"" with the standard escapes, as UTF-8.
[[nodiscard]] std::string quoted(StringView s);
[[noreturn]] void badValue();
inline constexpr std::size_t maxDigitRun = 1000;
}  // namespace detail

// The steps a parse of one text may take (readings yielded on the way):
// far above any honest text, small enough to give up in milliseconds.
inline constexpr std::size_t parseWorkBound = std::size_t(1) << 17;

// ---- running -------------------------------------------------------------------------

// The text of x, or absent when the format declines it.
template <class T>
[[nodiscard]] std::optional<String> formatShowText(const Format<T>& f, const T& x) {
  String out;
  if (!f.formatShowM(x, out)) return std::nullopt;
  return out;
}

// The text of x; raises the error call "formatShow: bad value" when declined.
template <class T>
[[nodiscard]] String formatShow(const Format<T>& f, const T& x) {
  String out;
  if (!f.formatShowM(x, out)) detail::badValue();
  return out;
}

// The one reading of p that consumes all of s, or the message saying why not.
template <class T>
[[nodiscard]] Parsed<T> parseReader(const Reader<T>& p, StringView s) {
  Kern::Readings::Input in(s, parseWorkBound);
  std::optional<T> found;
  int complete = 0;
  p.run(in, 0, [&](T&& x, std::size_t q) {
    if (q != s.size()) return;
    if (++complete == 1) found.emplace(std::move(x));
  });
  if (in.exhausted()) return Kern::Left("too many readings of " + detail::quoted(s));
  if (complete == 0) return Kern::Left("no parse of " + detail::quoted(s));
  if (complete > 1) return Kern::Left("multiple parses of " + detail::quoted(s));
  return Kern::Right(std::move(*found));
}

template <class T>
[[nodiscard]] Parsed<T> formatParseM(const Format<T>& f, Kern::StringArg s) {
  return parseReader(f.formatReadP, s);
}

// ---- structure -------------------------------------------------------------------------

template <class T, class AB, class BA>
[[nodiscard]] auto isoMap(AB ab, BA ba, Format<T> f) {
  using B = std::decay_t<std::invoke_result_t<AB&, T&&>>;
  auto show = [s = f.formatShowM, ba = std::move(ba)](const B& v, String& out) { return s(ba(v), out); };
  return Format<B>{std::move(show), Kern::Readings::map(std::move(f.formatReadP), std::move(ab))};
}

// A machine-integer format as a format of an enumeration.
template <class E>
[[nodiscard]] Format<E> enumMap(Format<std::int64_t> f) {
  return isoMap([](std::int64_t i) { return E(i); }, [](const E& e) { return std::int64_t(e); }, std::move(f));
}

using Unit = std::monostate;

[[nodiscard]] Format<Unit> pUnit();

// <**>: a then b.
template <class A, class B>
[[nodiscard]] Format<std::pair<A, B>> productFormat(Format<A> fa, Format<B> fb) {
  auto show = [sa = fa.formatShowM, sb = fb.formatShowM](const std::pair<A, B>& v, String& out) {
    return sa(v.first, out) && sb(v.second, out);
  };
  return {std::move(show), Kern::Readings::seq(std::move(fa.formatReadP), std::move(fb.formatReadP))};
}

// **>: the unit's text, then a's.
template <class A>
[[nodiscard]] Format<A> skipLeft(Format<Unit> fu, Format<A> fa) {
  auto show = [su = fu.formatShowM, sa = fa.formatShowM](const A& v, String& out) {
    return su(Unit{}, out) && sa(v, out);
  };
  return {std::move(show), Kern::Readings::thenR(std::move(fu.formatReadP), std::move(fa.formatReadP))};
}

// <**: a's text, then the unit's.
template <class A>
[[nodiscard]] Format<A> skipRight(Format<A> fa, Format<Unit> fu) {
  auto show = [su = fu.formatShowM, sa = fa.formatShowM](const A& v, String& out) {
    return sa(v, out) && su(Unit{}, out);
  };
  return {std::move(show), Kern::Readings::thenL(std::move(fa.formatReadP), std::move(fu.formatReadP))};
}

// The format of the empty type: it renders nothing and reads nothing.
[[nodiscard]] Format<Kern::Void> pVoid();

// <++>: a left value by fa, a right one by fb; reading tries both.
template <class A, class B>
[[nodiscard]] Format<Kern::Either<A, B>> sumFormat(Format<A> fa, Format<B> fb) {
  using E = Kern::Either<A, B>;
  auto show = [sa = fa.formatShowM, sb = fb.formatShowM](const E& v, String& out) {
    return v.isLeft() ? sa(v.fromLeft(), out) : sb(v.fromRight(), out);
  };
  auto ra = Kern::Readings::map(std::move(fa.formatReadP), [](A&& a) { return E::left(std::move(a)); });
  auto rb = Kern::Readings::map(std::move(fb.formatReadP), [](B&& b) { return E::right(std::move(b)); });
  return {std::move(show), Kern::Readings::alt(std::move(ra), std::move(rb))};
}

// Partial maps both ways: a declined or unmapped value has no text or reading.
template <class A, class AMB, class BMA>
[[nodiscard]] auto mapMFormat(AMB amb, BMA bma, Format<A> fa) {
  using B = typename std::decay_t<std::invoke_result_t<AMB&, A&&>>::value_type;
  auto show = [s = fa.formatShowM, bma = std::move(bma)](const B& v, String& out) {
    auto a = bma(v);
    return a && s(*a, out);
  };
  return Format<B>{std::move(show), Kern::Readings::mapMaybe(std::move(fa.formatReadP), std::move(amb))};
}

template <class A, class Pred>
[[nodiscard]] Format<A> filterFormat(Pred pred, Format<A> fa) {
  auto show = [s = fa.formatShowM, pred](const A& v, String& out) { return pred(v) && s(v, out); };
  auto read = Kern::Readings::mapMaybe(std::move(fa.formatReadP), [pred](A&& a) -> std::optional<A> {
    if (!pred(a)) return std::nullopt;
    return std::optional<A>(std::move(a));
  });
  return {std::move(show), std::move(read)};
}

template <class A>
[[nodiscard]] Format<A> clipFormat(std::pair<A, A> bounds, Format<A> fa) {
  return filterFormat([b = std::move(bounds)](const A& v) { return b.first <= v && v <= b.second; }, std::move(fa));
}

// Exactly s, letter case included.
[[nodiscard]] Format<Unit> literalFormat(String s);

// w renders as s; reading is fa's.
template <class A>
[[nodiscard]] Format<A> specialCaseShowFormat(std::pair<A, String> special, Format<A> fa) {
  auto show = [s = fa.formatShowM, sp = std::move(special)](const A& v, String& out) {
    if (v == sp.first) {
      out.append(sp.second);
      return true;
    }
    return s(v, out);
  };
  return {std::move(show), std::move(fa.formatReadP)};
}

// w renders as s, and s reads as w beside fa's readings.
template <class A>
[[nodiscard]] Format<A> specialCaseFormat(std::pair<A, String> special, Format<A> fa) {
  auto lit = Kern::Readings::map(Kern::Readings::literal(special.second), [w = special.first](Unit) { return w; });
  Format<A> shown = specialCaseShowFormat(std::move(special), std::move(fa));
  shown.formatReadP = Kern::Readings::alt(std::move(lit), std::move(shown.formatReadP));
  return shown;
}

// w renders as the empty text, and nothing at all reads as w beside fa's readings.
template <class A>
[[nodiscard]] Format<A> optionalFormat(A w, Format<A> fa) {
  return specialCaseFormat(std::pair<A, String>(std::move(w), String()), std::move(fa));
}

// The text of the first pair whose value is v; reading takes the first
// pair (in list order) whose text stands next.
template <class A>
[[nodiscard]] Format<A> casesFormat(std::vector<std::pair<A, String>> pairs) {
  std::vector<Reader<A>> alts;
  alts.reserve(pairs.size());
  for (const auto& [v, s] : pairs)
    alts.push_back(Kern::Readings::map(Kern::Readings::literal(s), [w = v](Unit) { return w; }));
  auto show = [ps = std::move(pairs)](const A& v, String& out) {
    for (const auto& [w, s] : ps)
      if (w == v) {
        out.append(s);
        return true;
      }
    return false;
  };
  return {std::move(show), Kern::Readings::firstOf(std::move(alts))};
}

// ---- numbers ---------------------------------------------------------------------------

enum class SignOption { NoSign, NegSign, PosNegSign };

// What the number formats need of a value type: its own decimal text ('-'
// first when negative, '.' and fraction digits for a fixed-point type), the
// value of digit texts (absent when they do not fit or the type has no
// fraction), small constants and negation.
template <class T>
struct NumberText;

template <>
struct NumberText<std::int64_t> {
  static void text(std::int64_t v, String& out);
  [[nodiscard]] static std::optional<std::int64_t> fromDigits(bool negative, StringView digits, StringView fraction) {
    if (fraction.empty() && !digits.empty() && digits.size() <= 18) {
      // Eighteen digits always fit.
      std::int64_t v = 0;
      for (Char c : digits) v = v * 10 + std::int64_t(c - U'0');
      return negative ? -v : v;
    }
    return fromLongDigits(negative, digits, fraction);
  }
  // Beyond eighteen digits: absent when the value does not fit.
  [[nodiscard]] static std::optional<std::int64_t> fromLongDigits(bool negative, StringView digits, StringView fraction);
  [[nodiscard]] static std::int64_t fromInt(int i) { return i; }
  [[nodiscard]] static std::int64_t negate(std::int64_t v) { return -v; }
};

template <>
struct NumberText<Kern::Num::Integer> {
  static void text(const Kern::Num::Integer& v, String& out);
  [[nodiscard]] static std::optional<Kern::Num::Integer> fromDigits(bool negative, StringView digits,
                                                                   StringView fraction);
  [[nodiscard]] static Kern::Num::Integer fromInt(int i) { return Kern::Num::Integer(i); }
  [[nodiscard]] static Kern::Num::Integer negate(const Kern::Num::Integer& v) { return -v; }
};

namespace detail {
// The decimal text of raw / 10^decimals with all its decimals.
void fixedText(const Kern::Num::Integer& raw, unsigned decimals, String& out);
// raw units of digits.fraction at 10^decimals; surplus decimals are dropped.
[[nodiscard]] Kern::Num::Integer fixedFromDigits(bool negative, StringView digits, StringView fraction,
                                                 unsigned decimals);
[[nodiscard]] constexpr unsigned decimalsOf(std::uint64_t res) {
  unsigned d = 0;
  while (res > 1) {
    res /= 10;
    ++d;
  }
  return d;
}
}  // namespace detail

// Fixed-point numbers of a power-of-ten resolution.
template <std::uint64_t Res>
struct NumberText<Kern::Num::Fixed<Res>> {
  using F = Kern::Num::Fixed<Res>;
  static constexpr unsigned decimals = detail::decimalsOf(Res);
  static void text(const F& v, String& out) { detail::fixedText(v.raw(), decimals, out); }
  [[nodiscard]] static std::optional<F> fromDigits(bool negative, StringView digits, StringView fraction) {
    if (digits.empty()) return std::nullopt;
    return F::MkFixed(detail::fixedFromDigits(negative, digits, fraction, decimals));
  }
  [[nodiscard]] static F fromInt(int i) { return F(i); }
  [[nodiscard]] static F negate(const F& v) { return -v; }
};

// "" for 1 and 0, "-" for -1; reads '+' as 1, '-' as -1 and nothing as 1.
template <class T>
[[nodiscard]] Format<T> optionalSignFormat() {
  using N = NumberText<T>;
  auto show = [](const T& v, String& out) {
    if (v == N::fromInt(1) || v == N::fromInt(0)) return true;
    if (v == N::fromInt(-1)) {
      out.push_back(U'-');
      return true;
    }
    return false;
  };
  Reader<T> read([](Kern::Readings::Input& in, std::size_t pos, Kern::Readings::Emit<T> k) {
    if (!in.spend()) return;
    if (pos < in.size() && in[pos] == U'+') return k(N::fromInt(1), pos + 1);
    if (pos < in.size() && in[pos] == U'-') return k(N::fromInt(-1), pos + 1);
    k(N::fromInt(1), pos);
  });
  return {std::move(show), std::move(read)};
}

// casesFormat [(1, "+"), (0, "+"), (-1, "-")].
template <class T>
[[nodiscard]] Format<T> mandatorySignFormat() {
  using N = NumberText<T>;
  return casesFormat<T>({{N::fromInt(1), U"+"}, {N::fromInt(0), U"+"}, {N::fromInt(-1), U"-"}});
}

// '.500' to '.5', '.000' and '.' to nothing; '.05' stays.
[[nodiscard]] String trimTrailing(String s);

namespace detail {
// The padded form of an unsigned text: integer part zero-filled to n, the
// decimal part trimmed.
void padNumberText(StringView t, std::optional<std::int64_t> n, String& out);
}  // namespace detail

// Appends the text of v under the sign option and digit count; false for a
// negative value under NoSign.
namespace detail {
// showNumberTo of a machine integer, written straight into out.
[[nodiscard]] bool showSmallNumber(SignOption sign, std::optional<std::int64_t> n, std::int64_t v, String& out);
}  // namespace detail

template <class T>
[[nodiscard]] bool showNumberTo(SignOption sign, std::optional<std::int64_t> n, const T& v, String& out) {
  if constexpr (std::is_same_v<T, std::int64_t>) {
    return detail::showSmallNumber(sign, n, v, out);
  } else if constexpr (std::is_same_v<T, Kern::Num::Integer>) {
    if (v.isIS()) return detail::showSmallNumber(sign, n, v.smallValue(), out);
  }
  String t;
  NumberText<T>::text(v, t);
  StringView tv = t;
  if (!tv.empty() && tv[0] == U'-') {
    if (sign == SignOption::NoSign) return false;
    out.push_back(U'-');
    detail::padNumberText(tv.substr(1), n, out);
    return true;
  }
  if (sign == SignOption::PosNegSign) out.push_back(U'+');
  detail::padNumberText(tv, n, out);
  return true;
}

template <class T>
[[nodiscard]] std::optional<String> showNumber(SignOption sign, std::optional<std::int64_t> n, const T& v) {
  String out;
  if (!showNumberTo(sign, n, v, out)) return std::nullopt;
  return out;
}

// Sign (none; an optional '-'; a required '+' or '-'), then exactly n digits
// (none when n is 0 or less) or, without n, every length of one or more
// digits; with allowFraction also either nothing or '.' or ',' and every
// length of one or more digits. Readings whose digits the type cannot hold
// (too large, or a fraction for an integral type) are dropped.
template <class T>
[[nodiscard]] Reader<T> numberReader(SignOption sign, std::optional<std::int64_t> n, bool allowFraction) {
  using Kern::Readings::isAsciiDigit;
  if (n && !allowFraction && sign != SignOption::PosNegSign) {
    // A fixed count of digits, an optional '-' under NegSign: at most two
    // readings, found directly.
    const std::size_t want = *n > 0 ? std::size_t(*n) : 0;
    const bool minus = sign == SignOption::NegSign;
    return Reader<T>([want, minus](Kern::Readings::Input& in, std::size_t pos, Kern::Readings::Emit<T> k) {
      const StringView s = in.text();
      auto at = [&](bool negative, std::size_t from) {
        if (s.size() - from < want) return;
        for (std::size_t i = 0; i < want; ++i)
          if (!isAsciiDigit(s[from + i])) return;
        if (!in.spend()) return;
        auto v = NumberText<T>::fromDigits(negative, s.substr(from, want), StringView());
        if (v) k(std::move(*v), from + want);
      };
      if (minus && pos < s.size() && s[pos] == U'-') at(true, pos + 1);
      at(false, pos);
    });
  }
  return Reader<T>([sign, n, allowFraction](Kern::Readings::Input& in, std::size_t pos, Kern::Readings::Emit<T> k) {
    const StringView s = in.text();
    auto digitsAt = [&](std::size_t from) {
      std::size_t e = from;
      while (e < s.size() && isAsciiDigit(s[e]) && e - from < detail::maxDigitRun) ++e;
      return e;
    };
    auto body = [&](bool negative, std::size_t from) {
      auto withInt = [&](std::size_t intEnd) {
        const StringView digits = s.substr(from, intEnd - from);
        auto emit = [&](StringView fraction, std::size_t end) {
          if (!in.spend()) return;
          auto v = NumberText<T>::fromDigits(negative, digits, fraction);
          if (v) k(std::move(*v), end);
        };
        emit(StringView(), intEnd);
        if (allowFraction && intEnd < s.size() && (s[intEnd] == U'.' || s[intEnd] == U',')) {
          const std::size_t f0 = intEnd + 1, fEnd = digitsAt(f0);
          for (std::size_t e = f0 + 1; e <= fEnd; ++e) emit(s.substr(f0, e - f0), e);
        }
      };
      if (n) {
        const std::size_t want = *n > 0 ? std::size_t(*n) : 0;
        if (s.size() - from < want) return;
        for (std::size_t i = 0; i < want; ++i)
          if (!isAsciiDigit(s[from + i])) return;
        withInt(from + want);
      } else {
        const std::size_t end = digitsAt(from);
        for (std::size_t e = from + 1; e <= end; ++e) withInt(e);
      }
    };
    const bool hasMinus = pos < s.size() && s[pos] == U'-';
    const bool hasPlus = pos < s.size() && s[pos] == U'+';
    switch (sign) {
      case SignOption::NoSign: body(false, pos); break;
      case SignOption::NegSign:
        if (hasMinus) body(true, pos + 1);
        body(false, pos);
        break;
      case SignOption::PosNegSign:
        if (hasPlus) body(false, pos + 1);
        if (hasMinus) body(true, pos + 1);
        break;
    }
  });
}

template <class T>
[[nodiscard]] Format<T> integerFormat(SignOption sign, std::optional<std::int64_t> n) {
  auto show = [sign, n](const T& v, String& out) { return showNumberTo(sign, n, v, out); };
  return {std::move(show), numberReader<T>(sign, n, false)};
}

template <class T>
[[nodiscard]] Format<T> decimalFormat(SignOption sign, std::optional<std::int64_t> n) {
  auto show = [sign, n](const T& v, String& out) { return showNumberTo(sign, n, v, out); };
  return {std::move(show), numberReader<T>(sign, n, true)};
}

}  // namespace ::Data::Format
