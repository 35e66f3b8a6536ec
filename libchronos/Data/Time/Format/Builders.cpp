/*
 * Turns the letter and text pairs of one parse into plain numbers, in one pass per kind of value.
 * Date letters first become a list of components, which dayPlan, with resolveYear, reduces to one
 * way of naming a day. The time and zone folds walk the pairs in order and update a running value,
 * so a later pair overrides or adjusts what an earlier one set. The duration functions add up
 * scaled numbers instead. A text that does not read usually makes the whole result absent, while
 * letters foreign to a fold are passed over.
 */
#include <Data/Time/Format/Builders.hpp>

#include <Data/Format.hpp>
#include <Kern/Unicode.hpp>
#include <Kern/Once.hpp>

namespace Data::Time::Format {

namespace {

using Data::Format::NumberText;

// Optional '-' then one or more ASCII digits.
bool splitSign(StringView t, bool& negative, StringView& digits) {
  // Both outputs are set even when the answer is false. An empty text, a lone "-" and a leading
  // '+' all fail.
  negative = !t.empty() && t[0] == U'-';
  digits = negative ? t.substr(1) : t;
  if (digits.empty()) return false;
  for (Char c : digits)
    if (c < U'0' || c > U'9') return false;
  return true;
}

String upper(StringView s) {
  String r(s);
  for (auto& c : r) c = Kern::toUpper(c);
  return r;
}

// The position of the first name equal to t under the upper-case mapping.
std::optional<std::int64_t> nameIndex(const std::vector<std::pair<String, String>>& xs, bool full, StringView t) {
  const String u = upper(t);
  for (std::size_t i = 0; i < xs.size(); ++i)
    if (upper(full ? xs[i].first : xs[i].second) == u) return std::int64_t(i);
  return std::nullopt;
}

std::optional<std::int64_t> intIn(StringView t, std::int64_t lo, std::int64_t hi) {
  auto n = readInt(t);
  if (!n || *n < lo || *n > hi) return std::nullopt;
  return n;
}

using ::Data::Time::detail::picosPerSecond;

}  // namespace

std::optional<std::int64_t> readInt(StringView t) {
  bool neg;
  StringView d;
  if (!splitSign(t, neg, d)) return std::nullopt;
  return NumberText<std::int64_t>::fromDigits(neg, d, {});
}

std::optional<Integer> readInteger(StringView t) {
  bool neg;
  StringView d;
  if (!splitSign(t, neg, d)) return std::nullopt;
  return NumberText<Integer>::fromDigits(neg, d, {});
}

std::optional<Integer> readPicoSeconds(StringView t) {
  // Without a dot, find gives npos and substr(0, npos) is the whole text. ".5" fails, since its
  // whole part has no digits.
  const std::size_t dot = t.find(U'.');
  bool neg;
  StringView d;
  if (!splitSign(t.substr(0, dot), neg, d)) return std::nullopt;
  StringView frac;
  if (dot != StringView::npos) {
    frac = t.substr(dot + 1);
    bool fneg;
    StringView fd;
    // splitSign accepts a '-', so the sign has to be refused here: "1." and "1.-5" are both
    // absent.
    if (frac.empty() || !splitSign(frac, fneg, fd) || fneg) return std::nullopt;
  }
  // The sign travels apart from the digits, because the whole part of "-0.5" is 0 and could not
  // carry it.
  return Data::Format::detail::fixedFromDigits(neg, d, frac, 12);
}

std::optional<std::vector<DayComponent>> makeDayComponents(const TimeLocale& l, const Specifiers& s) {
  std::vector<DayComponent> cs;
  for (const auto& [c, t] : s) {
    switch (c) {
      case U'C':
      case U'f': {
        auto n = readInteger(t);
        if (!n) return std::nullopt;
        cs.push_back(DCCentury{*n});
        break;
      }
      case U'Y':
      case U'G': {
        auto n = readInteger(t);
        if (!n) return std::nullopt;
        // 1987 becomes century 19 and year 87, which resolveYear joins again. As they are separate
        // components, a later 'C' of 20 replaces just the century and gives 2087.
        auto [q, r] = Kern::Num::integerDivMod(*n, Integer(100));
        cs.push_back(DCCentury{q});
        cs.push_back(DCCenturyYear{r});
        break;
      }
      case U'y':
      case U'g': {
        auto n = readInteger(t);
        if (!n) return std::nullopt;
        cs.push_back(DCCenturyYear{*n});
        break;
      }
      case U'B':
      case U'b': {
        auto i = nameIndex(l.months, c == U'B', t);
        if (!i) return std::nullopt;
        cs.push_back(DCYearMonth{*i + 1});
        break;
      }
      case U'A':
      case U'a': {
        auto i = nameIndex(l.wDays, c == U'A', t);
        if (!i) return std::nullopt;
        // The locale's list starts with Sunday, so index 0 becomes 7 and Monday's index 1 stays 1.
        cs.push_back(DCWeekDay{*i == 0 ? 7 : *i});
        break;
      }
      case U'm': {
        auto n = intIn(t, 1, 12);
        if (!n) return std::nullopt;
        cs.push_back(DCYearMonth{*n});
        break;
      }
      case U'd':
      case U'e': {
        auto n = intIn(t, 1, 31);
        if (!n) return std::nullopt;
        cs.push_back(DCMonthDay{*n});
        break;
      }
      case U'j': {
        // 366 passes for any year, as the year may stand in a later pair; the same goes for day 31
        // in a short month.
        auto n = intIn(t, 1, 366);
        if (!n) return std::nullopt;
        cs.push_back(DCYearDay{*n});
        break;
      }
      case U'V':
      case U'U':
      case U'W': {
        // ISO weeks count from 1. The other two have a week 0 for the days before the year's first
        // Sunday or Monday.
        auto n = intIn(t, c == U'V' ? 1 : 0, 53);
        if (!n) return std::nullopt;
        const WeekType w = c == U'V' ? WeekType::ISOWeek : c == U'U' ? WeekType::SundayWeek : WeekType::MondayWeek;
        cs.push_back(DCYearWeek{w, *n});
        break;
      }
      case U'u': {
        auto n = intIn(t, 1, 7);
        if (!n) return std::nullopt;
        cs.push_back(DCWeekDay{*n});
        break;
      }
      case U'w': {
        auto n = intIn(t, 0, 6);
        if (!n) return std::nullopt;
        cs.push_back(DCWeekDay{*n == 0 ? 7 : *n});
        break;
      }
      // Time and zone letters may be among the same pairs, so an unknown letter is no failure.
      default: break;
    }
  }
  return cs;
}

Integer resolveYear(const std::vector<DayComponent>& cs) {
  // These point into cs and are overwritten by each match, which is how the last component wins.
  const Integer* century = nullptr;
  const Integer* inCentury = nullptr;
  for (const auto& c : cs) {
    if (auto* x = std::get_if<DCCentury>(&c)) century = &x->century;
    if (auto* x = std::get_if<DCCenturyYear>(&c)) inCentury = &x->year;
  }
  // With neither part the year is 1970. A lone 68 gives 2068, a lone 69 gives 1969, and a lone
  // century 20 gives 2070.
  const Integer y2 = inCentury ? *inCentury : Integer(70);
  const Integer cc = century ? *century : y2 >= Integer(69) ? Integer(19) : Integer(20);
  return Integer(100) * cc + y2;
}

DayPlan dayPlan(const std::vector<DayComponent>& cs) {
  DayPlan p;
  p.year = resolveYear(cs);
  // Collected in a pass of their own, because the day may come after the month or week it belongs
  // to.
  std::optional<std::int64_t> monthDay, weekDay;
  for (const auto& c : cs) {
    if (auto* x = std::get_if<DCMonthDay>(&c)) monthDay = x->day;
    if (auto* x = std::get_if<DCWeekDay>(&c)) weekDay = x->day;
  }
  // The first month, day of the year or week in the list settles the kind, and later ones are
  // ignored: 'j' before 'm' gives YearDay.
  for (const auto& c : cs) {
    if (auto* x = std::get_if<DCYearMonth>(&c)) {
      p.kind = DayPlan::MonthAndDay;
      p.month = x->month;
      p.day = monthDay.value_or(1);
      return p;
    }
    if (auto* x = std::get_if<DCYearDay>(&c)) {
      p.kind = DayPlan::YearDay;
      p.day = x->day;
      return p;
    }
    if (auto* x = std::get_if<DCYearWeek>(&c)) {
      p.kind = DayPlan::Week;
      p.weekType = x->type;
      p.week = x->week;
      // Without a weekday the plan takes Thursday, the day whose year an ISO week belongs to.
      p.weekDay = weekDay.value_or(4);
      return p;
    }
  }
  // A weekday alone does not select a day: the plan is then January with the month day, or 1.
  p.kind = DayPlan::MonthAndDay;
  p.month = 1;
  p.day = monthDay.value_or(1);
  return p;
}

std::optional<std::int64_t> firstMonth(const std::vector<DayComponent>& cs) {
  for (const auto& c : cs)
    if (auto* x = std::get_if<DCYearMonth>(&c)) return x->month;
  return std::nullopt;
}

std::optional<TimeFields> timeOfDayFields(const TimeLocale& l, const Specifiers& s) {
  TimeFields f;
  auto fraction = [&](StringView t) {
    // Padding on the right makes the digits picoseconds: "5" becomes 500000000000. The cut to
    // twelve comes first, so the count of zeros cannot wrap below zero.
    String twelve(t.substr(0, 12));
    twelve.append(12 - twelve.size(), U'0');
    const Integer frac = readInteger(twelve).value_or(Integer());
    // Keeps the whole seconds and replaces the fraction: 'S' of 7, then 'q' of 5, is 7.5 seconds.
    // An 'S' after the fraction sets pico anew.
    f.pico = Kern::Num::integerDiv(f.pico, picosPerSecond()) * picosPerSecond() + frac;
  };
  for (const auto& [c, t] : s) {
    switch (c) {
      case U'H':
      case U'k':
      case U'I':
      case U'l': {
        const bool twelve = c == U'I' || c == U'l';
        auto n = intIn(t, twelve ? 1 : 0, twelve ? 12 : 23);
        if (!n) return std::nullopt;
        f.hour = *n;
        break;
      }
      case U'M': {
        auto n = intIn(t, 0, 59);
        if (!n) return std::nullopt;
        f.minute = *n;
        break;
      }
      case U'S': {
        auto n = readInteger(t);
        // 60 is let through for a leap second.
        if (!n || *n < Integer(0) || *n > Integer(60)) return std::nullopt;
        f.pico = *n * picosPerSecond();
        break;
      }
      case U'p':
      case U'P': {
        // Adjusts the hour read so far, so the hour has to come before this pair. In the morning
        // half 12 becomes 0; in the afternoon half 3 becomes 15, while 12 and 15 stay.
        const String u = upper(t);
        if (u == upper(l.amPm.first))
          f.hour %= 12;
        else if (u == upper(l.amPm.second))
          f.hour = f.hour < 12 ? f.hour + 12 : f.hour;
        else
          return std::nullopt;
        break;
      }
      case U'q': fraction(t); break;
      case U'Q':
        // An empty 'Q' leaves the fraction as it was, whereas an empty 'q' sets it to zero.
        if (!t.empty()) fraction(t);
        break;
      default: break;
    }
  }
  return f;
}

std::optional<std::int64_t> readZoneOffset(StringView t) {
  if (t.size() != 5 && !(t.size() == 6 && t[3] == U':')) return std::nullopt;
  const std::int64_t sign = t[0] == U'+' ? 1 : t[0] == U'-' ? -1 : 0;
  if (sign == 0) return std::nullopt;
  const auto h = readInt(t.substr(1, 2));
  // Counting from the end finds the minutes with or without the colon.
  const auto m = readInt(t.substr(t.size() - 2, 2));
  // readInt would take "-1" as a number, so a second sign inside either field is refused here.
  if (!h || !m || t[1] == U'-' || t[t.size() - 2] == U'-') return std::nullopt;
  // The sign covers both fields: "-0530" is -(300 + 30) = -330.
  return sign * (60 * *h + *m);
}

std::optional<TimeZone> militaryZone(Char c) {
  const Char u = Kern::toUpper(c);
  std::int64_t hours;
  if (u >= U'A' && u <= U'I')
    hours = std::int64_t(u - U'A') + 1;
  else if (u >= U'K' && u <= U'M')
    hours = 10 + std::int64_t(u - U'K');
  else if (u >= U'N' && u <= U'Y')
    hours = -(std::int64_t(u - U'N') + 1);
  else if (u == U'Z')
    hours = 0;
  else
    return std::nullopt;
  TimeZone z;
  z.timeZoneMinutes = hours * 60;
  z.timeZoneSummerOnly = false;
  z.timeZoneName = String(1, u);
  return z;
}

std::optional<TimeZone> timeZoneOf(const TimeLocale& l, const Specifiers& s) {
  TimeZone z;
  z.timeZoneMinutes = 0;
  z.timeZoneSummerOnly = false;
  for (const auto& [c, t] : s) {
    if (c == U'z') {
      auto m = readZoneOffset(t);
      if (!m) return std::nullopt;
      // Sets just the minutes, so the name from an earlier 'Z' pair stays.
      z.timeZoneMinutes = *m;
    } else if (c == U'Z') {
      // An offset is tried first, then the locale's names, then "UTC", then a military letter, so
      // a locale entry wins over the built-in meanings. Names of the locale match in any case, the
      // built-in "UTC" only in capitals.
      if (auto m = readZoneOffset(t)) {
        z = TimeZone();
        z.timeZoneMinutes = *m;
        z.timeZoneSummerOnly = false;
        continue;
      }
      const String u = upper(t);
      const TimeZone* known = nullptr;
      for (const auto& k : l.knownTimeZones)
        if (upper(k.timeZoneName) == u) {
          known = &k;
          break;
        }
      if (known) {
        z = *known;
      } else if (t == U"UTC") {
        z = TimeZone();
        z.timeZoneMinutes = 0;
        z.timeZoneSummerOnly = false;
        z.timeZoneName = U"UTC";
      } else if (t.size() == 1) {
        auto m = militaryZone(t[0]);
        if (!m) return std::nullopt;
        z = *m;
      } else {
        return std::nullopt;
      }
    }
  }
  return z;
}

namespace {

// The sum of one value per known letter; absent when a text does not read.
template <class Value>
std::optional<Integer> sumOf(const Specifiers& s, Value value) {
  // No pairs at all give zero, not an absent result.
  Integer total;
  for (const auto& [c, t] : s) {
    std::optional<Integer> v = value(c, StringView(t));
    if (!v) return std::nullopt;
    total += *v;
  }
  return total;
}

std::optional<Integer> scaled(StringView t, std::int64_t k) {
  auto n = readInteger(t);
  if (!n) return std::nullopt;
  return *n * Integer(k);
}

}  // namespace

std::optional<Integer> specifierMonths(const Specifiers& s) {
  // Months are numbers here, not names: 'y' of 1 and 'b' of 2 give 14.
  return sumOf(s, [](Char c, StringView t) -> std::optional<Integer> {
    if (c == U'y') return scaled(t, 12);
    if (c == U'b' || c == U'B') return scaled(t, 1);
    return Integer();
  });
}

std::optional<Integer> specifierDays(const Specifiers& s) {
  return sumOf(s, [](Char c, StringView t) -> std::optional<Integer> {
    if (c == U'w') return scaled(t, 7);
    if (c == U'd' || c == U'D') return scaled(t, 1);
    return Integer();
  });
}

std::optional<Integer> specifierPicos(const Specifiers& s) {
  // Each text has its own sign: 'h' of "-1" and 'm' of "30" give minus 30 minutes. Only seconds
  // may have decimals.
  return sumOf(s, [](Char c, StringView t) -> std::optional<Integer> {
    if (c == U'h' || c == U'H') return scaled(t, 3600 * std::int64_t(1000000000000));
    if (c == U'm' || c == U'M') return scaled(t, 60 * std::int64_t(1000000000000));
    if (c == U's' || c == U'S') return readPicoSeconds(t);
    return Integer();
  });
}

}  // namespace Data::Time::Format
