// Writing time values as ISO 8601 text, into kern's text builder.
//
// Every writer takes a value and returns a Data::Text::Lazy::Builder::Builder;
// the value is split and its digits computed when the builder runs. What is
// written for a value whose fields are in range is read back by the matching
// reader of Data/Time/FromText.hpp to the same value (a zone to the same
// minutes; a UTC time with a day time below 86 401 s).
//
// Kept as the writers are meant, documented here: they check nothing. A
// field out of its range is written by the digit rule, `digit d` being the
// character of code 48 + d (digits2 of 100 gives ":0", of -5 "0+"; an hour
// of 100 writes ":0"), a surrogate code as U+FFFD; only a code below 0 or
// past U+10FFFF raises, kern's ErrorCall "Kern.chr: bad argument: N", when
// the builder runs.
#pragma once

#include <cstdint>

#include <Data/Text/Lazy/Builder.hpp>
#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Calendar/Month.hpp>
#include <Data/Time/Calendar/Quarter.hpp>
#include <Data/Time/Clock.hpp>
#include <Data/Time/LocalTime.hpp>
#include <Kern/Num/Integer.hpp>

namespace Data::Time::ToText {

using Builder = ::Data::Text::Lazy::Builder::Builder;
using Kern::Num::Integer;

// The character of code 48 + d.
[[nodiscard]] Builder digit(std::int64_t d);
// digit (n quot 10), then digit (n rem 10).
[[nodiscard]] Builder digits2(std::int64_t n);
// At least four digits ("0007", "-0001", "12345"), a minus only when
// negative, never a plus.
[[nodiscard]] Builder buildYear(const Integer& y);
// "q1" .. "q4".
[[nodiscard]] Builder buildQuarterOfYear(QuarterOfYear q);
// "2024-q3".
[[nodiscard]] Builder buildQuarter(const Quarter& q);
// "2024-03".
[[nodiscard]] Builder buildMonth(const Month& m);
// "2024-02-29".
[[nodiscard]] Builder buildDay(const Day& d);
// "14:07:09", then the fraction in groups of three digits, the trailing
// groups of zeros left out: "09.250", "00.000100", "00.123000000001".
[[nodiscard]] Builder buildTimeOfDay(const TimeOfDay& t);
// "Z" for 0; otherwise the sign, hours, ":", minutes ("-00:30", "+05:30").
[[nodiscard]] Builder buildTimeZone(const TimeZone& z);
// The day, "T", the time of day.
[[nodiscard]] Builder dayTime(const Day& d, const TimeOfDay& t);
[[nodiscard]] Builder buildLocalTime(const LocalTime& t);
// The day, "T", the time of day of the day time (86 400 s and more as
// 23:59:60 and more), "Z".
[[nodiscard]] Builder buildUTCTime(const UTCTime& t);
// The local time, then the zone.
[[nodiscard]] Builder buildZonedTime(const ZonedTime& t);

}  // namespace Data::Time::ToText
