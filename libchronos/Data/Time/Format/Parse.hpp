// Parsing time values with a % format: the entry points over the format walk
// and a type's buildTime.
//
// Readings come in the order of the walk (see Kern/Readings.hpp: depth first,
// a letter's shorter digit runs before longer ones). The entry points keep
// the readings that consume the whole input (or leave only white space, with
// the white-space flag) and need exactly one. Failure is the left side of a
// `Parsed<T>`: "parseTimeM: no parse of " or "parseTimeM: multiple parses of "
// and the input as a quoted literal, "parseTimeM: cannot construct", or
// "parseTimeM: too many readings of " and the input when the work bound gave
// up (a format whose every-length digit runs multiply beyond it).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Data/Format.hpp>
#include <Data/Time/Format/ParseClass.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Unicode.hpp>

namespace Data::Time::Format {

using ::Data::Format::Parsed;

template <ParsableTime T>
[[nodiscard]] Reader<Specifiers> readPSpecifiers(bool ws, const TimeLocale& l, Kern::StringArg fmt) {
  Reader<Specifiers> p = parseSpecifiers<T>(l, fmt);
  if (!ws) return p;
  return Kern::Readings::altLeft(Kern::Readings::thenR(Kern::Readings::skipWhile(Kern::isSpace), p), p);
}

template <ParsableTime T>
[[nodiscard]] Reader<T> readPTime(bool ws, const TimeLocale& l, Kern::StringArg fmt) {
  return Kern::Readings::mapMaybe(readPSpecifiers<T>(ws, l, StringView(fmt)),
                                  [&l](Specifiers&& s) { return ParseTime<T>::buildTime(l, s); });
}

// Every (value, rest of the input) reading, at most parseWorkBound of them.
template <ParsableTime T>
[[nodiscard]] std::vector<std::pair<T, String>> readSTime(bool ws, const TimeLocale& l, Kern::StringArg fmt,
                                                          Kern::StringArg input) {
  auto o = Kern::Readings::readAll(readPTime<T>(ws, l, StringView(fmt)), input, ::Data::Format::parseWorkBound);
  std::vector<std::pair<T, String>> r;
  r.reserve(o.readings.size());
  for (auto& [x, q] : o.readings) r.emplace_back(std::move(x), String(input.substr(q)));
  return r;
}

namespace detail {
enum class Complete { One, None, Many, GaveUp };
struct OnePair {
  Complete how = Complete::None;
  Specifiers specs;
};
// The complete readings of one (format, input) pair.
[[nodiscard]] OnePair completeReadings(const Reader<Specifiers>& p, bool ws, StringView input);
[[nodiscard]] std::string failureText(const char* entry, Complete how, StringView input);
[[noreturn]] void parseError(std::string message);
}  // namespace detail

// One value from the specifiers of every (format, input) pair together; the
// first pair that fails decides the message.
template <ParsableTime T>
[[nodiscard]] Parsed<T> parseTimeMultipleM(bool ws, const TimeLocale& l,
                                           const std::vector<std::pair<String, String>>& pairs) {
  Specifiers all;
  for (const auto& [fmt, input] : pairs) {
    auto one = detail::completeReadings(readPSpecifiers<T>(ws, l, fmt), ws, input);
    if (one.how != detail::Complete::One) return Kern::Left(detail::failureText("parseTimeM", one.how, input));
    for (auto& s : one.specs) all.push_back(std::move(s));
  }
  auto v = ParseTime<T>::buildTime(l, all);
  if (!v) return Kern::Left(std::string("parseTimeM: cannot construct"));
  return Kern::Right(std::move(*v));
}

template <ParsableTime T>
[[nodiscard]] Parsed<T> parseTimeM(bool ws, const TimeLocale& l, Kern::StringArg fmt, Kern::StringArg input) {
  return parseTimeMultipleM<T>(ws, l, {{String(fmt), String(input)}});
}

// The value, or an error call: "parseTimeOrError: no parse of " / "multiple
// parses of " / "too many readings of " and the quoted input, or
// "parseTimeOrError: cannot construct" for a reading the type cannot build.
template <ParsableTime T>
[[nodiscard]] T parseTimeOrError(bool ws, const TimeLocale& l, Kern::StringArg fmt, Kern::StringArg input) {
  auto one = detail::completeReadings(readPSpecifiers<T>(ws, l, StringView(fmt)), ws, input);
  if (one.how != detail::Complete::One) detail::parseError(detail::failureText("parseTimeOrError", one.how, input));
  auto v = ParseTime<T>::buildTime(l, one.specs);
  if (!v) detail::parseError("parseTimeOrError: cannot construct");
  return std::move(*v);
}

}  // namespace ::Data::Time::Format
