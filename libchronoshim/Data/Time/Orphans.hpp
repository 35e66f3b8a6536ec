// Hashing of the time types: Kern::Hashable (and std::hash) for UniversalTime,
// DiffTime, NominalDiffTime, Day, UTCTime, TimeZone, TimeOfDay, LocalTime,
// TimeLocale, DayOfWeek, QuarterOfYear, Month and Quarter, brought together.
//
// C++ allows one specialisation per type, and it must be seen wherever the
// type is hashed, so each lives beside its type in the time library; this
// module includes them all. What each feeds, in order, from the salt given
// (hash = hashWithSalt with Kern::defaultSalt):
//   UniversalTime    the date's numerator, then its denominator (Integer)
//   DiffTime,        the seconds as a reduced fraction: numerator, then
//   NominalDiffTime  denominator (1.5 s feeds 3 then 2; 0 feeds 0 then 1)
//   Day, Month,      the wrapped count (Integer)
//   Quarter
//   UTCTime          the day, then the day time as for DiffTime
//   TimeZone         the minutes, the summer flag (0 or 1), the name (string)
//   TimeOfDay        hour, minute, the seconds in picoseconds (Integer)
//   LocalTime        the day, then the time of day as for TimeOfDay
//   TimeLocale       day names and month names, each a counted list of
//                    (full, abbreviated) string pairs; the two markers; the
//                    four formats; the known zones, a counted list of zones
//   DayOfWeek        1 for Monday ... 7 for Sunday
//   QuarterOfYear    1 ... 4
// A counted list feeds each element, then the element count; a string is
// kern's string hash (each character, then the count).
#pragma once

#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Calendar/Month.hpp>
#include <Data/Time/Calendar/Quarter.hpp>
#include <Data/Time/Calendar/Week.hpp>
#include <Data/Time/Clock.hpp>
#include <Data/Time/Format/Locale.hpp>
#include <Data/Time/LocalTime.hpp>
#include <Kern/Hashable.hpp>
