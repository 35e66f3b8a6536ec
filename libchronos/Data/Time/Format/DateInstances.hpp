// The letter tables of the calendar types (FormatTime specialisations):
// days, months, days of the week and calendar durations.
#pragma once

#include <Data/Time/Format/Access.hpp>
#include <Data/Time/Format/Letters.hpp>

namespace Data::Time::Format {

namespace detail {
// %Y %m %d %e of a day (see PlainFields).
inline bool plainDateDigits(Char c, const Day& x, PlainFields& f, Char*& p) {
  // Letters other than these four leave before the calendar conversion, with f and p untouched.
  if (c != U'Y' && c != U'm' && c != U'd' && c != U'e') return false;
  // The first date letter converts the day and keeps its fields in f, so a pattern such as
  // %Y-%m-%d converts once and the later letters reuse the result. One f must therefore serve a
  // single day value.
  if (!f.haveDate) {
    const auto& g = access::gregorian(x);
    f.year = g.year;
    f.month = g.month;
    f.day = g.day;
    f.haveDate = true;
  }
  // The test at the top leaves just e for the default branch, which pads with a space: day 5 comes
  // out as "05" under d and " 5" under e.
  switch (c) {
    case U'Y': return putUpToFour(f.year, p);
    case U'm': return putTwo(f.month, U'0', p);
    case U'd': return putTwo(f.day, U'0', p);
    default: return putTwo(f.day, U' ', p);
  }
}
}  // namespace detail

template <>
struct FormatTime<Day> {
  static bool plainDigits(Char c, const Day& x, detail::PlainFields& f, Char*& p) {
    return detail::plainDateDigits(c, x, f, p);
  }
  static bool formatCharacter(bool, Char c, const FormatOptions& o, const Day& x, String& out) {
    switch (c) {
      case U'D': formatComposite(o, U"%m/%d/%y", x, out); return true;
      case U'F': formatComposite(o, U"%Y-%m-%d", x, out); return true;
      case U'x': formatComposite(o, o.foLocale.dateFmt, x, out); return true;
      case U'Y':
      case U'y':
      case U'C':
      case U'B':
      case U'b':
      case U'h':
      case U'm': {
        const auto g = access::gregorian(x);
        return detail::monthLetter(c, o, g.year, g.month, out);
      }
      case U'd': formatNumber(true, 2, U'0', access::gregorian(x).day, o, out); return true;
      case U'e': formatNumber(true, 2, U' ', access::gregorian(x).day, o, out); return true;
      case U'j': formatNumber(true, 3, U'0', access::ordinal(x).second, o, out); return true;
      // The week-date year can differ from the calendar year around New Year: 2021-01-01 lies in
      // week 53 of 2020, so G prints 2020 where Y prints 2021.
      case U'G': formatNumber(false, 4, U'0', access::week(x).year, o, out); return true;
      // Flooring keeps g and f consistent for negative years: year -1 gives remainder 99 and
      // century -1, and -1 * 100 + 99 is -1 again.
      case U'g': formatNumber(true, 2, U'0', detail::floorMod100(access::week(x).year), o, out); return true;
      case U'f': formatNumber(false, 2, U'0', detail::floorDiv100(access::week(x).year), o, out); return true;
      case U'V': formatNumber(true, 2, U'0', access::week(x).week, o, out); return true;
      case U'u': formatNumber(true, 1, U'0', access::week(x).day, o, out); return true;
      case U'U': formatNumber(true, 2, U'0', access::sundayWeek(x).first, o, out); return true;
      case U'W': formatNumber(true, 2, U'0', access::mondayWeek(x).first, o, out); return true;
      case U'w':
      case U'a':
      // Here the second part of the Sunday week is used, the day of the week, while U prints the
      // first part, the week number.
      case U'A': return detail::weekDayLetter(c, o, access::sundayWeek(x).second, out);
      default: return false;
    }
  }
};

template <>
struct FormatTime<Month> {
  static bool formatCharacter(bool, Char c, const FormatOptions& o, const Month& x, String& out) {
    const auto ym = access::yearMonth(x);
    return detail::monthLetter(c, o, ym.first, ym.second, out);
  }
};

template <>
struct FormatTime<DayOfWeek> {
  static bool formatCharacter(bool, Char c, const FormatOptions& o, const DayOfWeek& x, String& out) {
    return detail::weekDayLetter(c, o, access::fromSunday(x), out);
  }
};

template <>
struct FormatTime<CalendarDiffDays> {
  static bool formatCharacter(bool, Char c, const FormatOptions& o, const CalendarDiffDays& x, String& out) {
    // The day letters are tried only after monthsLetter has declined, so a letter known to both
    // would print months. The chain relies on a declining call leaving out unchanged.
    return detail::monthsLetter(c, o, x.cdMonths, out) || detail::daysLetter(c, o, x.cdDays, out);
  }
};

}  // namespace ::Data::Time::Format
