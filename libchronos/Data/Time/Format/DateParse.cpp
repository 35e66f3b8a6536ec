/*
 * Turns the specifiers gathered by a parse into a day, a month or a calendar duration. Days and
 * months start from makeDayComponents and stop if it yields nothing; dayPlan then picks the route
 * for a day, which ends in a validating constructor, so an impossible date gives nullopt.
 */
#include <Data/Time/Format/DateParse.hpp>

namespace Data::Time::Format {

std::optional<Day> buildDay(const TimeLocale& l, const Specifiers& s) {
  auto cs = makeDayComponents(l, s);
  if (!cs) return std::nullopt;
  const DayPlan p = dayPlan(*cs);
  switch (p.kind) {
    case DayPlan::MonthAndDay: {
      auto doy = Data::Time::monthAndDayToDayOfYearValid(Data::Time::isLeapYear(p.year), p.month, p.day);
      if (!doy) return std::nullopt;
      return Data::Time::fromOrdinalDateValid(p.year, *doy);
    }
    case DayPlan::YearDay: return Data::Time::fromOrdinalDateValid(p.year, p.day);
    case DayPlan::Week:
      switch (p.weekType) {
        case WeekType::ISOWeek: return Data::Time::fromWeekDateValid(p.year, p.week, p.weekDay);
        // The remainder turns a Sunday given as 7 into 0 for the Sunday-start count and leaves 1
        // to 6 as they are.
        case WeekType::SundayWeek: return Data::Time::fromSundayStartWeekValid(p.year, p.week, p.weekDay % 7);
        case WeekType::MondayWeek: return Data::Time::fromMondayStartWeekValid(p.year, p.week, p.weekDay);
      }
  }
  return std::nullopt;
}

std::optional<Month> ParseTime<Month>::buildTime(const TimeLocale& l, const Specifiers& s) {
  auto cs = makeDayComponents(l, s);
  if (!cs) return std::nullopt;
  const Integer year = resolveYear(*cs);
  // A month that was given is validated, while a missing one defaults to January, so a lone year
  // 2024 gives 2024-01.
  if (auto m = firstMonth(*cs)) return Data::Time::fromYearMonthValid(year, *m);
  return Data::Time::YearMonth(year, 1);
}

std::optional<CalendarDiffDays> ParseTime<CalendarDiffDays>::buildTime(const TimeLocale&, const Specifiers& s) {
  auto months = specifierMonths(s);
  auto days = specifierDays(s);
  if (!months || !days) return std::nullopt;
  return CalendarDiffDays{std::move(*months), std::move(*days)};
}

}  // namespace Data::Time::Format
