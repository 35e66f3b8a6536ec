/*
 * Converts days to and from the calendar types of std::chrono and raises an error where the value
 * does not fit or the date does not exist. Day counts are shifted between epochs and then checked
 * by fitRep, while civil dates pass through the Gregorian conversions.
 */
#include <Data/Time/Chrono.hpp>

#include <cstdio>
#include <string>

#include <Data/Time/Calendar/Gregorian.hpp>
#include <Kern/Exception.hpp>

namespace Data::Time {

namespace {
constexpr std::int64_t unixEpochDay = 40587;
constexpr int yearMin = -32767, yearMax = 32767;  // std::chrono::year::min() and max()
}  // namespace

void detail::chronoRangeError(const char* fn, const char* before, const Integer& n, const char* after,
                              const char* target) {
  Kern::errorWithoutStackTrace(std::string(fn) + ": " + before + Kern::Num::integerToString(n) + after +
                               " out of the range of " + target);
}

std::chrono::sys_days toSysDays(const Day& d) {
  using Rep = std::chrono::days::rep;
  // The subtraction runs on Integer, so it cannot overflow before fitRep checks the result. Day
  // 40588 gives 1.
  return std::chrono::sys_days(std::chrono::days(detail::fitRep<Rep>(
      d.toModifiedJulianDay() - Integer::IS(unixEpochDay), "Data.Time.toSysDays", " days", "std::chrono::days")));
}

std::chrono::year_month_day toYearMonthDay(const Day& d) {
  const auto [y, m, dd] = toGregorian(d);
  // This check has to precede the cast to int below, since y is unbounded.
  if (y < Integer(yearMin) || y > Integer(yearMax))
    detail::chronoRangeError("Data.Time.toYearMonthDay", "year ", y, "", "std::chrono::year");
  return std::chrono::year_month_day(std::chrono::year(static_cast<int>(y)), std::chrono::month(static_cast<unsigned>(m)),
                                     std::chrono::day(static_cast<unsigned>(dd)));
}

Day fromYearMonthDay(const std::chrono::year_month_day& ymd) {
  const int y = static_cast<int>(ymd.year());
  const unsigned m = static_cast<unsigned>(ymd.month()), d = static_cast<unsigned>(ymd.day());
  if (!ymd.ok()) {
    char text[48];
    // The sign is printed apart so that the padding counts digits alone: year -5 gives "-0005",
    // not "-005".
    std::snprintf(text, sizeof text, "%s%04d-%02u-%02u", y < 0 ? "-" : "", y < 0 ? -y : y, m, d);
    Kern::errorWithoutStackTrace(std::string("Data.Time.fromYearMonthDay: not a valid date: ") + text);
  }
  return fromGregorian(Integer(y), m, d);
}

}  // namespace Data::Time
