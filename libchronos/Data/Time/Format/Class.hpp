// The formatting side of the % language: FormatOptions, the FormatTime
// interface of a time type, formatTime, and the building blocks with which
// the letter tables pad alike.
//
// A type's letter table is `FormatTime<T>::formatCharacter(e, letter,
// options, value, out)`: it appends the directive's text and answers true, or
// answers false when the type has no directive with that letter under that E
// flag (the text is then empty). Looking a letter up and rendering it are one
// call, so a composed table just asks its parts in turn.
#pragma once

#include <cstdint>
#include <optional>

#include <Kern/Char.hpp>
#include <Data/Format.hpp>
#include <Data/Time/Calendar/Private.hpp>
#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Integer.hpp>

namespace Data::Time::Format {

using Kern::Char;
using Kern::String;
using Kern::StringView;
using Kern::Num::Integer;

struct TimeLocale;

using ::Data::Time::NoPad;
using ::Data::Time::Pad;
using ::Data::Time::PadOption;
using ::Data::Time::appendPadded;
using ::Data::Time::appendPaddedNum;

// The longest padding a width can ask for: a width beyond it pads to it. A
// width's digits saturate at the largest 64-bit value on their way there.
inline constexpr std::int64_t maxFormatWidth = 4096;
// How deeply composite letters (%c, %x, a locale format naming itself) may
// expand inside one another; deeper ones expand to nothing.
inline constexpr int maxFormatDepth = 16;
// How many composite letters one format may expand in all (a locale format
// naming a composite several times would otherwise multiply); the later
// ones expand to nothing.
inline constexpr std::int64_t maxCompositeExpansions = 4096;

namespace detail {
// The expansions left to the format being rendered on this thread.
inline thread_local std::int64_t compositesLeft = maxCompositeExpansions;
// Gives a format that starts at depth 0 its own count of expansions.
struct CompositeBudget {
  explicit CompositeBudget(bool top) noexcept : top_(top), saved_(compositesLeft) {
    if (top_) compositesLeft = maxCompositeExpansions;
  }
  ~CompositeBudget() {
    if (top_) compositesLeft = saved_;
  }
  CompositeBudget(const CompositeBudget&) = delete;
  CompositeBudget& operator=(const CompositeBudget&) = delete;

 private:
  bool top_;
  std::int64_t saved_;
};
}  // namespace detail

// What a directive hands to its type: the locale, the padding modifier
// (absent; present and empty for '-'; ' ' for '_'; '0' for '0') and the
// width. foDepth counts the composite letters being expanded around it.
struct FormatOptions {
  const TimeLocale& foLocale;
  std::optional<std::optional<Char>> foPadding;
  std::optional<std::int64_t> foWidth;
  int foDepth = 0;
};

template <class T>
struct FormatTime;  // static bool formatCharacter(bool e, Char c, const FormatOptions&, const T&, String& out)

namespace detail {
// The fields that the numeric letters without modifier or width read (%Y %m
// %d %H %M %S ...), split from the value on the first such letter and kept
// for the rest of one format. A type whose table gives
// `plainDigits(c, x, fields, p)` has those letters written straight to p
// (advanced past them), with the text formatCharacter gives under default
// options; it answers false, writing nothing, for any other letter and for
// a value that needs more than four characters.
struct PlainFields {
  bool haveDate = false, haveTime = false;
  Integer year;
  std::int64_t month = 0, day = 0;
  std::int64_t hour = 0, minute = 0;
  Integer second;
};

// v in 0..99 as two characters, the first c below 10 (Pad 2 c).
inline bool putTwo(std::int64_t v, Char c, Char*& p) noexcept {
  if (v < 0 || v > 99) return false;
  p[0] = v < 10 ? c : Char(U'0' + v / 10);
  p[1] = Char(U'0' + v % 10);
  p += 2;
  return true;
}
// v in 0..9999 in its own digits (NoPad).
inline bool putUpToFour(const Integer& n, Char*& p) noexcept {
  if (!n.isIS() || n.smallValue() < 0 || n.smallValue() > 9999) return false;
  std::int64_t v = n.smallValue();
  const int k = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
  for (int j = k; j-- > 0;) {
    p[j] = Char(U'0' + v % 10);
    v /= 10;
  }
  p += k;
  return true;
}
}  // namespace detail

template <class T>
concept FormattableTime = requires(const FormatOptions& o, const T& x, String& out) {
  { FormatTime<T>::formatCharacter(true, Char(), o, x, out) } -> std::same_as<bool>;
};

// ---- padded rendering ---------------------------------------------------------------


// A fixed-point number: `units` of 10^-decimals.
struct FixedView {
  const Integer& units;
  unsigned decimals;
};
// The integer part under padn, then '.' and the fraction under padf when the
// fraction text is not empty; '-' first for a negative number.
void showPaddedFixed(PadOption padn, PadOption padf, FixedView x, String& out);
// The fraction digits of |x| without trailing zeros; under Pad n c cut to n
// or padded on the right with c to n.
void showPaddedFixedFraction(PadOption pad, FixedView x, String& out);

template <std::uint64_t R>
void showPaddedFixed(PadOption padn, PadOption padf, const Kern::Num::Fixed<R>& x, String& out) {
  showPaddedFixed(padn, padf, FixedView{x.raw(), ::Data::Format::detail::decimalsOf(R)}, out);
}
template <std::uint64_t R>
void showPaddedFixedFraction(PadOption pad, const Kern::Num::Fixed<R>& x, String& out) {
  showPaddedFixedFraction(pad, FixedView{x.raw(), ::Data::Format::detail::decimalsOf(R)}, out);
}

namespace detail {
// A non-negative number below 10^4 under a pad of at most four, else the
// general renderer.
inline void appendNumber(PadOption pad, std::int64_t v, String& out) {
  if (v >= 0 && v < 10000 && (!pad.isPad() || (pad.width >= 0 && pad.width <= 4))) {
    const std::size_t n = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
    const std::size_t w = pad.isPad() && std::size_t(pad.width) > n ? std::size_t(pad.width) : n;
    const std::size_t at = out.size();
    out.resize(at + w);
    Char* p = out.data() + at;
    for (std::size_t k = 0; k < w - n; ++k) p[k] = pad.padChar;
    for (std::size_t k = w; k-- > w - n;) {
      p[k] = Char(U'0' + v % 10);
      v /= 10;
    }
    return;
  }
  appendPaddedNum(pad, v, out);
}
inline void appendNumber(PadOption pad, const Integer& v, String& out) {
  if (v.isIS())
    appendNumber(pad, v.smallValue(), out);
  else
    appendPaddedNum(pad, v, out);
}
}  // namespace detail

// ---- the padding rule and the blocks ------------------------------------------------------

// The PadOption of a directive's modifier and width, given a letter's
// truncate flag, default-pad flag, default width and default pad.
[[nodiscard]] inline PadOption padOptionOf(bool trunc, bool fdef, std::int64_t idef, Char cdef, const FormatOptions& o) noexcept {
  std::optional<std::int64_t> w = o.foWidth;
  if (w && *w > maxFormatWidth) w = maxFormatWidth;
  auto widened = [&](std::int64_t v) { return trunc ? v : (v < idef ? idef : v); };
  if (!o.foPadding) {
    if (!w) return fdef ? Pad(idef, cdef) : NoPad;
    return Pad(widened(*w), cdef);
  }
  if (!*o.foPadding) return w ? Pad(*w, U' ') : NoPad;
  const Char c = **o.foPadding;
  return Pad(w ? widened(*w) : idef, c);
}


// render(locale, pad, value, out) under the pad option of the rule.
template <class R, class T>
void formatGeneral(bool trunc, bool fdef, std::int64_t idef, Char cdef, R&& render, const FormatOptions& o,
                   const T& x, String& out) {
  render(o.foLocale, padOptionOf(trunc, fdef, idef, cdef, o), x, out);
}

// A text padded on the left, never cut (default width 1 once a modifier is given).
inline void formatString(const FormatOptions& o, StringView text, String& out) {
  appendPadded(padOptionOf(false, false, 1, U' ', o), text, out);
}

// A number: padded by default or not, to the default width with the default pad.
template <class N>
void formatNumber(bool fdef, std::int64_t idef, Char cdef, const N& n, const FormatOptions& o, String& out) {
  detail::appendNumber(padOptionOf(false, fdef, idef, cdef, o), n, out);
}

// A number padded only when asked, to at least n with '0' by default.
template <class N>
void formatNumberStd(std::int64_t n, const N& v, const FormatOptions& o, String& out) {
  formatNumber(false, n, U'0', v, o, out);
}

// ---- the walk --------------------------------------------------------------------------

namespace detail {
// One directive after its '%': reads modifier, width, E flag and letter from
// fmt[i..]; on success sets i past the letter.
struct Directive {
  std::optional<std::optional<Char>> padding;
  std::optional<std::int64_t> width;
  int caseMap = 0;  // 1 upper, -1 lower
  bool e = false;
  Char letter = 0;
};
[[nodiscard]] bool readDirective(StringView fmt, std::size_t& i, Directive& d) noexcept;
// A letter right after '%' that is no modifier, digit or E: the directive
// is that letter alone.
[[nodiscard]] constexpr bool plainLetter(Char c) noexcept {
  return ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) && c != U'E';
}
void mapCase(int how, String& out, std::size_t from);
}  // namespace detail

// Appends the expansion of fmt for x (composites inside a letter table call
// it again with the options they received).
template <FormattableTime T>
void formatTimeTo(const TimeLocale& locale, Kern::StringArg fmt, const T& x, String& out, int depth = 0);

namespace detail {
template <FormattableTime T>
void walkFormat(const TimeLocale& locale, StringView fmt, const T& x, String& out, int depth);
}  // namespace detail

template <FormattableTime T>
void formatTimeTo(const TimeLocale& locale, Kern::StringArg fmt, const T& x, String& out, int depth) {
  const detail::CompositeBudget budget(depth == 0);
  if constexpr (requires { FormatTime<T>::prepare(x); })
    detail::walkFormat(locale, fmt, FormatTime<T>::prepare(x), out, depth);
  else
    detail::walkFormat(locale, fmt, x, out, depth);
}

namespace detail {
// Literal text and plain numeric letters from fmt[i] on, written through a
// buffer, a chunk of the format at a time (each format character gives at
// most two, a letter on the chunk's edge included); answers where the run
// stopped.
inline constexpr std::size_t plainChunk = 64;
template <class T>
std::size_t plainRun(StringView fmt, std::size_t i, const T& x, PlainFields& fields, String& out) {
  Char buf[2 * plainChunk + 2];
  while (i < fmt.size()) {
    const std::size_t stop = fmt.size() - i < plainChunk ? fmt.size() : i + plainChunk;
    Char* p = buf;
    bool blocked = false;
    while (i < stop) {
      if (fmt[i] != U'%') {
        *p++ = fmt[i++];
        continue;
      }
      if (i + 1 == fmt.size() || !FormatTime<T>::plainDigits(fmt[i + 1], x, fields, p)) {
        blocked = true;
        break;
      }
      i += 2;
    }
    out.append(buf, std::size_t(p - buf));
    if (blocked) break;
  }
  return i;
}
}  // namespace detail

template <FormattableTime T>
void detail::walkFormat(const TimeLocale& locale, StringView fmt, const T& x, String& out, int depth) {
  [[maybe_unused]] detail::PlainFields fields;
  std::size_t i = 0;
  while (i < fmt.size()) {
    if constexpr (requires(Char* p) { FormatTime<T>::plainDigits(Char(), x, fields, p); }) {
      i = detail::plainRun(fmt, i, x, fields, out);
      if (i >= fmt.size()) break;
    }
    if (fmt[i] != U'%') {
      // A run of literal text in one piece.
      std::size_t j = fmt.find(U'%', i);
      if (j == StringView::npos) j = fmt.size();
      out.append(fmt.data() + i, j - i);
      i = j;
      continue;
    }
    ++i;
    std::size_t j = i;
    detail::Directive d;
    if (j < fmt.size() && detail::plainLetter(fmt[j])) {
      d.letter = fmt[j++];
    } else if (!detail::readDirective(fmt, j, d)) {
      out.push_back(U'%');
      continue;
    }
    i = j;
    const std::size_t from = out.size();
    const FormatOptions o{locale, d.padding, d.width, depth};
    switch (d.letter) {
      case U'%': formatString(o, U"%", out); break;
      case U't': formatString(o, U"\t", out); break;
      case U'n': formatString(o, U"\n", out); break;
      default: (void)FormatTime<T>::formatCharacter(d.e, d.letter, o, x, out);
    }
    if (d.caseMap != 0) detail::mapCase(d.caseMap, out, from);
  }
}

template <FormattableTime T>
[[nodiscard]] String formatTime(const TimeLocale& locale, Kern::StringArg fmt, const T& x) {
  String out;
  out.reserve(fmt.size() + 16);
  formatTimeTo(locale, StringView(fmt), x, out);
  return out;
}

// A composite letter: the whole expansion of sub for x, padded as a string
// under o (nothing once composites nest past maxFormatDepth or the format
// has used up its maxCompositeExpansions).
template <FormattableTime T>
void formatComposite(const FormatOptions& o, StringView sub, const T& x, String& out, bool padded = true) {
  if (o.foDepth >= maxFormatDepth || --detail::compositesLeft < 0) return;
  if (!padded) {
    formatTimeTo(o.foLocale, sub, x, out, o.foDepth + 1);
    return;
  }
  String text;
  formatTimeTo(o.foLocale, sub, x, text, o.foDepth + 1);
  formatString(o, text, out);
}

}  // namespace ::Data::Time::Format
