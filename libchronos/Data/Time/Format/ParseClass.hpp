// The parse side of the % language: the ParseTime interface of a time type,
// the numeric padding options, the letter parsers of time values and of
// durations, the composite table and the format walk.
//
// A type's implementation is `ParseTime<T>` with three static operations:
//   substituteTimeSpecifier(locale, letter) -> optional<String>
//   parseTimeSpecifier(locale, optional<ParseNumericPadding>, letter) -> Reader<String>
//   buildTime(locale, const Specifiers&) -> optional<T>
// (the proxy argument of the interface is the template parameter).
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <Data/Time/Format/Class.hpp>
#include <Data/Time/Format/Locale.hpp>
#include <Kern/Char.hpp>
#include <Kern/Readings.hpp>

namespace Data::Time::Format {

using Kern::Char;
using Kern::String;
using Kern::StringView;
using Kern::Readings::Reader;

enum class ParseNumericPadding { NoPadding, SpacePadding, ZeroPadding };
enum class PaddingSide { PrePadding, PostPadding };

// (letter as written, text read), in format order.
using Specifiers = std::vector<std::pair<Char, String>>;

template <class T>
struct ParseTime;

template <class T>
concept ParsableTime = requires(const TimeLocale& l, const Specifiers& s) {
  { ParseTime<T>::substituteTimeSpecifier(l, Char()) } -> std::same_as<std::optional<String>>;
  { ParseTime<T>::parseTimeSpecifier(l, std::optional<ParseNumericPadding>(), Char()) } -> std::same_as<Reader<String>>;
  { ParseTime<T>::buildTime(l, s) } -> std::same_as<std::optional<T>>;
};

// The longest digit run a letter reads: longer runs offer no longer texts.
inline constexpr std::size_t maxDigitRun = ::Data::Format::detail::maxDigitRun;

// ---- building blocks --------------------------------------------------------------------

[[nodiscard]] Reader<String> paddedDigitRun(PaddingSide side, ParseNumericPadding padding, bool allowEmpty,
                                            std::size_t n);
// s when the coming text equals it under the simple upper-case mapping.
[[nodiscard]] Reader<String> caselessString(String s);
[[nodiscard]] Reader<String> caselessOneOf(const std::vector<String>& patterns);
// '-' then p (yielding "-" and p's text), else p.
[[nodiscard]] Reader<String> withOptionalMinus(Reader<String> p);
// Sign, two digits, an optional ':', two digits; the sign and four digits.
[[nodiscard]] Reader<String> numericZoneOffset();

// ---- the tables ---------------------------------------------------------------------------

// c, x, X, r (the locale's formats), R, T, D, F, h.
[[nodiscard]] std::optional<String> timeSubstituteTimeSpecifier(const TimeLocale& l, Char c);
[[nodiscard]] Reader<String> timeParseTimeSpecifier(const TimeLocale& l, std::optional<ParseNumericPadding> pad,
                                                    Char c);
[[nodiscard]] Reader<String> durationParseTimeSpecifier(const TimeLocale& l,
                                                        std::optional<ParseNumericPadding> pad, Char c);

// ---- the walk -------------------------------------------------------------------------------

using SubstituteFn = std::optional<String> (*)(const TimeLocale&, Char);
using LetterFn = Reader<String> (*)(const TimeLocale&, std::optional<ParseNumericPadding>, Char);

// The parser of a format: every reading's specifier list. Composites expand
// at most maxFormatDepth deep and maxCompositeExpansions times, as on the
// formatting side (the later ones match nothing); a whole expansion of more
// than maxParseSteps steps has no reading and marks its input exhausted.
inline constexpr std::size_t maxParseSteps = 1 << 16;
[[nodiscard]] Reader<Specifiers> parseSpecifiersWith(SubstituteFn substitute, LetterFn letter, const TimeLocale& l,
                                                     StringView fmt);

template <ParsableTime T>
[[nodiscard]] Reader<Specifiers> parseSpecifiers(const TimeLocale& l, StringView fmt) {
  return parseSpecifiersWith(&ParseTime<T>::substituteTimeSpecifier, &ParseTime<T>::parseTimeSpecifier, l, fmt);
}

// The first two operations of the time types and of the duration types.
struct TimeSpecifiers {
  [[nodiscard]] static std::optional<String> substituteTimeSpecifier(const TimeLocale& l, Char c) {
    return timeSubstituteTimeSpecifier(l, c);
  }
  [[nodiscard]] static Reader<String> parseTimeSpecifier(const TimeLocale& l, std::optional<ParseNumericPadding> p,
                                                         Char c) {
    return timeParseTimeSpecifier(l, p, c);
  }
};
struct DurationSpecifiers {
  [[nodiscard]] static std::optional<String> substituteTimeSpecifier(const TimeLocale&, Char) { return std::nullopt; }
  [[nodiscard]] static Reader<String> parseTimeSpecifier(const TimeLocale& l, std::optional<ParseNumericPadding> p,
                                                         Char c) {
    return durationParseTimeSpecifier(l, p, c);
  }
};

}  // namespace ::Data::Time::Format
