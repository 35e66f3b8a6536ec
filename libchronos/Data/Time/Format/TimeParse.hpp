// The ParseTime implementations of times of day, zones, local, zoned, UTC
// and universal times, and the lengths of time.
#pragma once

#include <Data/Time/Format/DateParse.hpp>
#include <Data/Time/Format/TimeAccess.hpp>

namespace Data::Time::Format {

#define CHRONOS_PARSE_TIME(T, Specs)                                                                  \
  template <>                                                                                         \
  struct ParseTime<T> : Specs {                                                                       \
    [[nodiscard]] static std::optional<T> buildTime(const TimeLocale& l, const Specifiers& s);        \
  }

CHRONOS_PARSE_TIME(TimeOfDay, TimeSpecifiers);
CHRONOS_PARSE_TIME(TimeZone, TimeSpecifiers);
CHRONOS_PARSE_TIME(LocalTime, TimeSpecifiers);
CHRONOS_PARSE_TIME(ZonedTime, TimeSpecifiers);
CHRONOS_PARSE_TIME(UTCTime, TimeSpecifiers);
CHRONOS_PARSE_TIME(UniversalTime, TimeSpecifiers);
CHRONOS_PARSE_TIME(NominalDiffTime, DurationSpecifiers);
CHRONOS_PARSE_TIME(DiffTime, DurationSpecifiers);
CHRONOS_PARSE_TIME(CalendarDiffTime, DurationSpecifiers);

#undef CHRONOS_PARSE_TIME

}  // namespace ::Data::Time::Format
