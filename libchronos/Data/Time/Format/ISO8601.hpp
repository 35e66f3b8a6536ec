// ISO 8601 text forms as invertible formats: the extended and basic forms,
// the default form of each type (`ISO8601<T>::iso8601Format()`), the entry
// points, the designators and the interval and recurrence combinators.
//
// Nothing skips white space and literals match exactly; a parse needs
// exactly one reading of the whole text (Data/Format.hpp for the messages).
#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include <Data/Format.hpp>
#include <Data/Time/Format/Access.hpp>
#include <Data/Time/Format/TimeAccess.hpp>
#include <Data/Time/Format/Locale.hpp>
#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Rational.hpp>

namespace Data::Time::Format {

using ::Data::Format::Format;
using ::Data::Format::Parsed;
using ::Data::Format::Unit;
using ::Data::Format::SignOption;
using ::Data::Format::NumberText;
using ::Data::Format::integerFormat;
using ::Data::Format::decimalFormat;
using ::Data::Format::literalFormat;
using ::Data::Format::skipLeft;
using ::Data::Format::skipRight;
using ::Data::Format::productFormat;
using ::Data::Format::sumFormat;
using ::Data::Format::optionalFormat;
using ::Data::Format::parseReader;
using ::Data::Format::formatShow;
using ::Data::Format::formatShowText;
using ::Data::Format::formatParseM;
using ::Data::Format::isoMap;
using ::Data::Format::mapMFormat;
using ::Data::Format::clipFormat;
using ::Data::Format::filterFormat;
using ::Data::Format::specialCaseShowFormat;
using ::Data::Format::specialCaseFormat;
using ::Data::Format::pUnit;
using ::Data::Format::mandatorySignFormat;
using ::Data::Format::casesFormat;
using ::Data::Format::numberReader;
using ::Data::Format::showNumberTo;
using Kern::Char;
using Kern::String;
using Kern::StringView;
using Kern::Num::Integer;
using Kern::Num::E14;
using Kern::Num::E16;

enum class FormatExtension { ExtendedFormat, BasicFormat };

// A type's default form: `static const Format<T>& iso8601Format()`.
template <class T>
struct ISO8601;

namespace detail {
// The plain extended forms read straight from the text: [-]YYYY-MM-DD,
// hh:mm:ss[.f] (or ',f'), their join by 'T', then 'Z' or an offset
// +hh[:mm]. Absent when the text is not of that form or names no value; the
// general parser then decides (and gives the message), so a present value
// is the general parser's one reading. `show` writes the default form of a
// value whose fields fit their widths (a year in 0..9999, hours, minutes and
// whole seconds below 100, offset hours below 100) and answers false for
// the others, which the general format renders (or declines).
template <class T>
struct PlainISO8601 {};
//
// The plain forms are ASCII, so `scan` also reads UTF-8 bytes as they are:
// a byte of a multi-byte character matches nothing there.
#define CHRONOS_PLAIN_ISO8601(T)                                      \
  template <>                                                         \
  struct PlainISO8601<T> {                                            \
    [[nodiscard]] static std::optional<T> scan(StringView s);         \
    [[nodiscard]] static std::optional<T> scan(std::string_view s);   \
    [[nodiscard]] static bool show(const T& x, String& out);          \
  }
CHRONOS_PLAIN_ISO8601(Day);
CHRONOS_PLAIN_ISO8601(TimeOfDay);
CHRONOS_PLAIN_ISO8601(TimeZone);
CHRONOS_PLAIN_ISO8601(LocalTime);
CHRONOS_PLAIN_ISO8601(ZonedTime);
CHRONOS_PLAIN_ISO8601(UTCTime);
#undef CHRONOS_PLAIN_ISO8601
}  // namespace detail

template <class T>
[[nodiscard]] String iso8601Show(const T& x) {
  if constexpr (requires(String& out) { detail::PlainISO8601<T>::show(x, out); }) {
    String out;
    if (detail::PlainISO8601<T>::show(x, out)) return out;
  }
  return formatShow(ISO8601<T>::iso8601Format(), x);
}

template <class T>
[[nodiscard]] Parsed<T> iso8601ParseM(Kern::StringArg s) {
  if constexpr (requires { detail::PlainISO8601<T>::scan(s); }) {
    if (auto v = detail::PlainISO8601<T>::scan(s)) return Kern::Right(std::move(*v));
  }
  return formatParseM(ISO8601<T>::iso8601Format(), StringView(s));
}

// UTF-8 text (std::string, std::string_view, a narrow literal): a plain form
// is read from the bytes, without decoding them; any other text is decoded
// and read as above, so values and messages are the same.
template <class T, class S>
  requires std::is_convertible_v<const S&, std::string_view>
[[nodiscard]] Parsed<T> iso8601ParseM(const S& utf8) {
  const std::string_view bytes(utf8);
  if constexpr (requires { detail::PlainISO8601<T>::scan(bytes); }) {
    if (auto v = detail::PlainISO8601<T>::scan(bytes)) return Kern::Right(std::move(*v));
  }
  return formatParseM(ISO8601<T>::iso8601Format(), bytes);
}

// The extended form's reader beside the basic form's (each built once).
template <class FF>
[[nodiscard]] auto formatReadPExtension(FF ff) {
  auto e = ff(FormatExtension::ExtendedFormat);
  auto b = ff(FormatExtension::BasicFormat);
  return Kern::Readings::alt(std::move(e.formatReadP), std::move(b.formatReadP));
}

template <class FF>
[[nodiscard]] auto parseFormatExtension(FF ff, Kern::StringArg s) {
  return parseReader(formatReadPExtension(std::move(ff)), s);
}

// The shared literals.
[[nodiscard]] const Format<Unit>& dashFormat();
[[nodiscard]] const Format<Unit>& colonFormat();
// "-" in the extended form, nothing in the basic one (and ":" likewise).
[[nodiscard]] Format<Unit> dashIn(FormatExtension fe);
[[nodiscard]] Format<Unit> colonIn(FormatExtension fe);

template <class T>
[[nodiscard]] Format<T> withTimeDesignator(Format<T> f) {
  return skipLeft(literalFormat(U"T"), std::move(f));
}

template <class T>
[[nodiscard]] Format<T> withUTCDesignator(Format<T> f) {
  return skipRight(std::move(f), literalFormat(U"Z"));
}

template <class D, class T>
[[nodiscard]] Format<std::pair<D, T>> dayAndTimeFormat(Format<D> fd, Format<T> ft) {
  return productFormat(std::move(fd), withTimeDesignator(std::move(ft)));
}

template <class A, class B>
[[nodiscard]] Format<std::pair<A, B>> intervalFormat(Format<A> fa, Format<B> fb) {
  return productFormat(skipRight(std::move(fa), literalFormat(U"/")), std::move(fb));
}

// 0 as the empty text, else unsigned digits and the designator c; reads the
// empty text as 0 beside digits followed by c.
template <class N>
[[nodiscard]] Format<N> intDesignator(Char c) {
  return optionalFormat(NumberText<N>::fromInt(0),
                        skipRight(integerFormat<N>(SignOption::NoSign, std::nullopt), literalFormat(String(1, c))));
}

// The triple of a recurring interval: count, start, end.
template <class A, class B>
using Recurrence = std::pair<std::int64_t, std::pair<A, B>>;

// "R", the count, "/", then the interval of fa and fb.
template <class A, class B>
[[nodiscard]] Format<Recurrence<A, B>> recurringIntervalFormat(Format<A> fa, Format<B> fb) {
  auto count = skipRight(skipLeft(literalFormat(U"R"), integerFormat<std::int64_t>(SignOption::NoSign, std::nullopt)),
                         literalFormat(U"/"));
  return productFormat(std::move(count), intervalFormat(std::move(fa), std::move(fb)));
}

// ---- dates ------------------------------------------------------------------------------------

// Year and month, or year and week, as plain numbers (not checked).
using YearAnd = std::pair<Integer, std::int64_t>;

// The year field: an optional '-' and four digits, or with a count n a
// mandatory sign and n digits (the expanded forms); the century likewise
// with two digits.
[[nodiscard]] Format<Integer> yearField(std::optional<std::int64_t> n);
[[nodiscard]] Format<Integer> centuryField(std::optional<std::int64_t> n);

[[nodiscard]] Format<Day> calendarFormat(FormatExtension fe);
[[nodiscard]] Format<Day> expandedCalendarFormat(std::int64_t n, FormatExtension fe);
[[nodiscard]] Format<YearAnd> yearMonthFormat();
[[nodiscard]] Format<YearAnd> expandedYearMonthFormat(std::int64_t n);
[[nodiscard]] Format<Integer> yearFormat();
[[nodiscard]] Format<Integer> expandedYearFormat(std::int64_t n);
[[nodiscard]] Format<Integer> centuryFormat();
[[nodiscard]] Format<Integer> expandedCenturyFormat(std::int64_t n);
[[nodiscard]] Format<Day> ordinalDateFormat(FormatExtension fe);
[[nodiscard]] Format<Day> expandedOrdinalDateFormat(std::int64_t n, FormatExtension fe);
[[nodiscard]] Format<Day> weekDateFormat(FormatExtension fe);
[[nodiscard]] Format<Day> expandedWeekDateFormat(std::int64_t n, FormatExtension fe);
[[nodiscard]] Format<YearAnd> yearWeekFormat(FormatExtension fe);
[[nodiscard]] Format<YearAnd> expandedYearWeekFormat(std::int64_t n, FormatExtension fe);

template <>
struct ISO8601<Day> {
  [[nodiscard]] static const Format<Day>& iso8601Format();
};

// ---- times of day over their fields ------------------------------------------------------------

using Pico = Kern::Num::Fixed<Kern::Num::E12>;

// Hour, minute and seconds of a time of day (24:00:00 included).
struct Hms {
  std::int64_t hour = 0, minute = 0;
  Pico second;
  friend bool operator==(const Hms&, const Hms&) = default;
};

// r seconds at the nearest picosecond (halves to even), in picoseconds.
[[nodiscard]] Integer fromRationalRoundPicos(const Kern::Num::Rational& r);
// 24:00:00 exactly, or a time passing the ordinary checks (hour 0..23,
// minute 0..59, second 0 to below 61).
[[nodiscard]] std::optional<Hms> isoMakeHmsValid(std::int64_t h, std::int64_t m, const Pico& s);

// hh:mm:ss[.f] (no colons in the basic form).
[[nodiscard]] Format<Hms> timeOfDayParts(FormatExtension fe);
// hh:mm[.f] with the fraction of the minute (fourteen decimals).
[[nodiscard]] Format<Hms> hourMinuteParts(FormatExtension fe);
// hh[.f] with the fraction of the hour (sixteen decimals).
[[nodiscard]] const Format<Hms>& hourParts();

// ---- offsets ---------------------------------------------------------------------------------

// A mandatory sign, two-digit hours, then (after ':' in the extended form)
// optional two-digit minutes; no range check. A zero offset renders "+",
// never "Z"; only the minutes are rendered and a read zone has no name.
[[nodiscard]] Format<TimeZone> timeOffsetFormat(FormatExtension fe);

// ---- durations over their numbers ----------------------------------------------------------------

// (months, days) and (months, picoseconds): the fields of the calendar
// differences, which the forms of those types map onto.
using MonthsDays = std::pair<Integer, Integer>;
using MonthsPicos = std::pair<Integer, Integer>;

// P, then nY nM nW nD with zero components left out; "P0D" for zero.
[[nodiscard]] const Format<MonthsDays>& durationDaysParts();
// The same with T nH nM n.nS for the time part.
[[nodiscard]] const Format<MonthsPicos>& durationTimeParts();
// PYYYY-MM-DD (years 0..9999, months 0..12, days 0..30), the dashes only in
// the extended form.
[[nodiscard]] Format<MonthsDays> alternativeDurationDaysParts(FormatExtension fe);
// ...Thh:mm:ss[.f] (hours 0..24, minutes 0..60, seconds 0..60).
[[nodiscard]] Format<MonthsPicos> alternativeDurationTimeParts(FormatExtension fe);

// Whole days (floored) and the hours, minutes and picoseconds after them.
struct DaysAndTime {
  Integer days;
  std::int64_t hours = 0, minutes = 0;
  Integer picos;
};
[[nodiscard]] DaysAndTime splitPicos(const Integer& picos);
[[nodiscard]] Integer joinPicos(const Integer& days, std::int64_t hours, std::int64_t minutes, const Integer& picos);

// ---- the time types --------------------------------------------------------------------------------

// r seconds at the nearest picosecond, halves to even.
[[nodiscard]] NominalDiffTime fromRationalRound(const Kern::Num::Rational& r);
// 24:00:00, or makeTimeOfDayValid.
[[nodiscard]] std::optional<TimeOfDay> isoMakeTimeOfDayValid(std::int64_t h, std::int64_t m, const Pico& s);

[[nodiscard]] Format<TimeOfDay> timeOfDayFormat(FormatExtension fe);
[[nodiscard]] Format<TimeOfDay> hourMinuteFormat(FormatExtension fe);
[[nodiscard]] Format<TimeOfDay> hourFormat();
[[nodiscard]] Format<std::pair<TimeOfDay, TimeZone>> timeOfDayAndOffsetFormat(FormatExtension fe);
template <class T>
[[nodiscard]] Format<std::pair<T, TimeZone>> timeAndOffsetFormat(Format<T> ft, FormatExtension fe) {
  return productFormat(std::move(ft), timeOffsetFormat(fe));
}
[[nodiscard]] Format<LocalTime> localTimeFormat(Format<Day> fday, Format<TimeOfDay> ftod);
[[nodiscard]] Format<UTCTime> utcTimeFormat(Format<Day> fday, Format<TimeOfDay> ftod);
[[nodiscard]] Format<ZonedTime> zonedTimeFormat(Format<Day> fday, Format<TimeOfDay> ftod, FormatExtension fe);

[[nodiscard]] const Format<CalendarDiffDays>& durationDaysFormat();
[[nodiscard]] const Format<CalendarDiffTime>& durationTimeFormat();
[[nodiscard]] Format<CalendarDiffDays> alternativeDurationDaysFormat(FormatExtension fe);
[[nodiscard]] Format<CalendarDiffTime> alternativeDurationTimeFormat(FormatExtension fe);

#define CHRONOS_ISO8601(T)                                     \
  template <>                                                  \
  struct ISO8601<T> {                                          \
    [[nodiscard]] static const Format<T>& iso8601Format();     \
  }
CHRONOS_ISO8601(TimeOfDay);
CHRONOS_ISO8601(TimeZone);
CHRONOS_ISO8601(LocalTime);
CHRONOS_ISO8601(ZonedTime);
CHRONOS_ISO8601(UTCTime);
CHRONOS_ISO8601(CalendarDiffDays);
CHRONOS_ISO8601(CalendarDiffTime);
#undef CHRONOS_ISO8601

}  // namespace ::Data::Time::Format
