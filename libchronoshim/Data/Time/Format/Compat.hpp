// The older parsing entry points over the time library's % format parser,
// each with the white-space flag set (leading and trailing white space is
// allowed). Arguments: the locale, the format, the input. The parse
// instances of the calendar and clock types come with this header.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <Data/Time/Format/Locale.hpp>
#include <Data/Time/Format/DateParse.hpp>
#include <Data/Time/Format/Parse.hpp>
#include <Data/Time/Format/TimeParse.hpp>
#include <Kern/Char.hpp>

namespace Data::Time::Format::Compat {

// The value, or nothing when the input does not give exactly one (the
// parser's message is dropped).
template <ParsableTime T>
[[nodiscard]] std::optional<T> parseTime(const TimeLocale& l, Kern::StringArg fmt, Kern::StringArg input) {
  Parsed<T> r = ::Data::Time::Format::parseTimeMultipleM<T>(true, l, {{String(fmt), String(input)}});
  if (r.isLeft()) return std::nullopt;
  return std::move(r.fromRight());
}

// The value; an input that does not parse raises ErrorCall
// "parseTimeOrError: no parse of " (or "multiple parses of ") and the input
// as a string literal.
template <ParsableTime T>
[[nodiscard]] T readTime(const TimeLocale& l, Kern::StringArg fmt, Kern::StringArg input) {
  return ::Data::Time::Format::parseTimeOrError<T>(true, l, fmt, input);
}

// A read function: input to every (value, rest of the input) reading; an
// input that does not parse gives none.
template <ParsableTime T>
[[nodiscard]] auto readsTime(const TimeLocale& l, Kern::StringArg fmt) {
  return [l, f = String(fmt)](Kern::StringArg input) -> std::vector<std::pair<T, String>> {
    return ::Data::Time::Format::readSTime<T>(true, l, f, input);
  };
}

}  // namespace Data::Time::Format::Compat
