/*
 * Builds the ISO 8601 formats for dates, times, offsets and durations, each pairing a writer with
 * a reader. Small field formats are joined by productFormat, skipLeft and skipRight into nested
 * pairs, which isoMap converts to the result types, or mapMFormat where a reading may be refused.
 * Times and durations pass through picosecond counts, taken apart by splitPicos and put together
 * by joinPicos. Several formats without parameters are built on first use and kept. Beside these,
 * Scan and Put read and write the default extended forms directly, and Put answers false for a
 * value outside its fixed widths.
 */
#include <Data/Time/Format/ISO8601.hpp>
#include <Kern/Once.hpp>

namespace Data::Time::Format {

// The static holder keeps the format after the first call, so the returned reference stays usable
// by later callers.
const Format<Unit>& dashFormat() {
  static constinit Kern::Once<const Format<Unit>> f;
  return f.get([] { return literalFormat(U"-"); });
}

const Format<Unit>& colonFormat() {
  static constinit Kern::Once<const Format<Unit>> f;
  return f.get([] { return literalFormat(U":"); });
}

// In the basic form pUnit takes the separator's place, so one product describes both 2024-01-31
// and 20240131.
Format<Unit> dashIn(FormatExtension fe) { return fe == FormatExtension::ExtendedFormat ? dashFormat() : pUnit(); }
Format<Unit> colonIn(FormatExtension fe) { return fe == FormatExtension::ExtendedFormat ? colonFormat() : pUnit(); }

}  // namespace Data::Time::Format

namespace Data::Time::Format {

namespace R = Kern::Readings;

namespace {

using ::Data::Time::detail::picosPerSecond;
Integer picosPerDay() { return Integer::IS(86400000000000000); }

Format<std::int64_t> twoDigits() { return integerFormat<std::int64_t>(SignOption::NoSign, std::int64_t(2)); }

// A read offset: no name, not summer-only.
TimeZone offsetZone(std::int64_t minutes) {
  TimeZone z;
  z.timeZoneMinutes = minutes;
  z.timeZoneSummerOnly = false;
  return z;
}

}  // namespace

Format<TimeZone> timeOffsetFormat(FormatExtension fe) {
  auto show = [fe](const TimeZone& z, String& out) {
    const std::int64_t m = z.timeZoneMinutes;
    out.push_back(m < 0 ? U'-' : U'+');
    // Negating in unsigned arithmetic stays defined even for the smallest 64-bit value, which has
    // no positive counterpart. An offset of -330 gives 330 here, hence -05:30.
    const std::uint64_t a = m < 0 ? std::uint64_t(0) - std::uint64_t(m) : std::uint64_t(m);
    // A failure here leaves the sign already appended to out.
    if (!showNumberTo(SignOption::NoSign, std::int64_t(2), Integer(a / 60), out)) return false;
    if (fe == FormatExtension::ExtendedFormat) out.push_back(U':');
    return showNumberTo(SignOption::NoSign, std::int64_t(2), std::int64_t(a % 60), out);
  };
  // An offset may stop after the hours: +05 is 5 * 60 = 300 minutes.
  auto hoursOnly = R::map(twoDigits().formatReadP, [](std::int64_t h) { return h * 60; });
  auto withMinutes = R::map(R::seq(skipRight(twoDigits(), colonIn(fe)).formatReadP, twoDigits().formatReadP),
                            [](std::pair<std::int64_t, std::int64_t>&& p) { return p.first * 60 + p.second; });
  // The sign multiplies the finished total rather than the hours alone, so -05:30 is -(300 + 30) =
  // -330 minutes and not -270.
  auto read = R::map(R::seq(mandatorySignFormat<std::int64_t>().formatReadP, R::alt(hoursOnly, withMinutes)),
                     [](std::pair<std::int64_t, std::int64_t>&& p) { return offsetZone(p.first * p.second); });
  return {std::move(show), std::move(read)};
}

DaysAndTime splitPicos(const Integer& picos) {
  DaysAndTime r;
  // The division for days floors, so the rest is never negative and the clock fields below are
  // ordinary ones: -1 picosecond becomes day -1 at 23:59:59.999999999999.
  auto [d, rest] = Kern::Num::integerDivMod(picos, picosPerDay());
  r.days = d;
  auto [h, inHour] = Kern::Num::integerQuotRem(rest, Integer(3600) * picosPerSecond());
  auto [m, s] = Kern::Num::integerQuotRem(inHour, Integer(60) * picosPerSecond());
  // The rest is less than one day, so hours stay within 0 to 23 and minutes within 0 to 59, and
  // both fit a machine word.
  r.hours = h.smallValue();
  r.minutes = m.smallValue();
  r.picos = s;
  return r;
}

// The inverse of splitPicos, without range checks: fields above their usual limit simply add up.
// One day, 2 hours and 3 minutes make 86400 + 7200 + 180 = 93780 seconds' worth of picoseconds.
Integer joinPicos(const Integer& days, std::int64_t hours, std::int64_t minutes, const Integer& picos) {
  return days * picosPerDay() + (Integer(hours) * Integer(3600) + Integer(minutes) * Integer(60)) * picosPerSecond() +
         picos;
}

namespace {

using Y4 = std::pair<Integer, std::pair<Integer, std::pair<Integer, Integer>>>;

// Reading folds years into months and weeks into days, so P1Y2M3W4D becomes 14 months and 25 days.
// Writing always hands zero to the week field, so weeks do not survive a round trip as weeks,
// though the number of days does.
Format<MonthsDays> daysDesigs() {
  auto f = productFormat(intDesignator<Integer>(U'Y'),
                         productFormat(intDesignator<Integer>(U'M'),
                                       productFormat(intDesignator<Integer>(U'W'), intDesignator<Integer>(U'D'))));
  return isoMap(
      [](Y4&& v) {
        return MonthsDays{v.first * Integer(12) + v.second.first, v.second.second.first * Integer(7) + v.second.second.second};
      },
      [](const MonthsDays& md) {
        // Quotient and remainder truncate toward zero, so both carry the sign of the total: -14
        // months become -1 year and -2 months, and -1 * 12 - 2 gives -14 back.
        return Y4{Kern::Num::integerQuot(md.first, Integer(12)),
                  {Kern::Num::integerRem(md.first, Integer(12)), {Integer(), md.second}}};
      },
      std::move(f));
}

using HMS = std::pair<std::int64_t, std::pair<std::int64_t, Pico>>;

Format<Pico> secondsDesignator() {
  // Zero seconds stand for a missing seconds part, as in PT5M.
  return optionalFormat(Pico(0), skipRight(decimalFormat<Pico>(SignOption::NoSign, std::nullopt), literalFormat(U"S")));
}

// The time mapping shared by both time forms: (days part, time part) and the
// (months, picoseconds) they stand for.
Format<MonthsPicos> timeMapped(Format<std::pair<MonthsDays, HMS>> f) {
  // Days and clock time merge into one picosecond total and are split afresh on writing. PT36H
  // therefore reads as 36 hours and is written with 1 day and 12 hours. Months stay apart, since
  // they have no fixed length in days.
  return isoMap(
      [](std::pair<MonthsDays, HMS>&& v) {
        const auto& [h, ms] = v.second;
        return MonthsPicos{v.first.first, joinPicos(v.first.second, h, ms.first, ms.second.raw())};
      },
      [](const MonthsPicos& mp) {
        const DaysAndTime t = splitPicos(mp.second);
        return std::pair<MonthsDays, HMS>{{mp.first, t.days}, {t.hours, {t.minutes, Pico::MkFixed(t.picos)}}};
      },
      std::move(f));
}

}  // namespace

const Format<MonthsDays>& durationDaysParts() {
  static constinit Kern::Once<const Format<MonthsDays>> f;
  return f.get([] {
    // A zero duration has no designator worth writing, and a bare P would be left, so it gets the
    // fixed text P0D.
    return specialCaseShowFormat(std::pair<MonthsDays, String>{{}, U"P0D"},
                                 skipLeft(literalFormat(U"P"), daysDesigs()));
  });
}

const Format<MonthsPicos>& durationTimeParts() {
  static constinit Kern::Once<const Format<MonthsPicos>> f;
  return f.get([] {
    auto hms = productFormat(intDesignator<std::int64_t>(U'H'),
                             productFormat(intDesignator<std::int64_t>(U'M'), secondsDesignator()));
    // The T belongs to the optional part together with its fields, so a duration with no clock
    // time, such as P1D, ends without a dangling T.
    auto timePart = optionalFormat(HMS{0, {0, Pico(0)}}, skipLeft(literalFormat(U"T"), std::move(hms)));
    auto whole = skipLeft(literalFormat(U"P"), productFormat(daysDesigs(), std::move(timePart)));
    // The special case wraps the mapped format, so it compares the final totals of months and
    // picoseconds and not the separate fields.
    return specialCaseShowFormat(std::pair<MonthsPicos, String>{{}, U"P0D"}, timeMapped(std::move(whole)));
  });
}

Format<MonthsDays> alternativeDurationDaysParts(FormatExtension fe) {
  // A field has a fixed number of digits and the bounds 0 and top, unlike the designator form,
  // where a number is marked by its letter.
  auto field = [](std::int64_t digits, std::int64_t top) {
    return clipFormat(std::pair<Integer, Integer>{Integer(), Integer(top)},
                      integerFormat<Integer>(SignOption::NegSign, digits));
  };
  auto f = skipLeft(literalFormat(U"P"),
                    productFormat(skipRight(field(4, 9999), dashIn(fe)),
                                  productFormat(skipRight(field(2, 12), dashIn(fe)), field(2, 30))));
  using YMD = std::pair<Integer, std::pair<Integer, Integer>>;
  // P0001-02-03 reads as 1 * 12 + 2 = 14 months and 3 days. Days are never carried into months, in
  // either direction.
  return isoMap([](YMD&& v) { return MonthsDays{v.first * Integer(12) + v.second.first, v.second.second}; },
                [](const MonthsDays& md) {
                  return YMD{Kern::Num::integerQuot(md.first, Integer(12)),
                             {Kern::Num::integerRem(md.first, Integer(12)), md.second}};
                },
                std::move(f));
}

Format<MonthsPicos> alternativeDurationTimeParts(FormatExtension fe) {
  auto small = [](std::int64_t top) {
    return clipFormat(std::pair<std::int64_t, std::int64_t>{0, top},
                      integerFormat<std::int64_t>(SignOption::NegSign, std::int64_t(2)));
  };
  auto sec = clipFormat(std::pair<Pico, Pico>{Pico(0), Pico(60)},
                        decimalFormat<Pico>(SignOption::NegSign, std::int64_t(2)));
  auto hms = productFormat(skipRight(small(24), colonIn(fe)), productFormat(skipRight(small(60), colonIn(fe)), sec));
  // The T and its clock fields are mandatory here, with no optionalFormat around them and no short
  // text for zero, so a zero duration is written out in full.
  return timeMapped(productFormat(alternativeDurationDaysParts(fe), skipLeft(literalFormat(U"T"), std::move(hms))));
}

// ---- times of day ------------------------------------------------------------------------

Integer fromRationalRoundPicos(const Kern::Num::Rational& r) {
  // The scaling to picoseconds comes before the rounding, so a third of a second gives
  // 333333333333 and not zero.
  return Kern::Num::rationalRound(Kern::Num::rationalMul(r, Kern::Num::Rational(picosPerSecond())));
}

// Hour 24 is accepted for 24:00:00 exactly. Seconds may reach 60 and a fraction, which leaves room
// for a leap second, but not 61.
std::optional<Hms> isoMakeHmsValid(std::int64_t h, std::int64_t m, const Pico& s) {
  if (h == 24 && m == 0 && s == Pico(0)) return Hms{24, 0, s};
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < Pico(0) || s >= Pico(61)) return std::nullopt;
  return Hms{h, m, s};
}

namespace {

// With the day count at zero, 24:00:00 gives exactly picosPerDay, the one value of a full day that
// ofPicos turns back into a time.
Integer picosOf(const Hms& t) { return joinPicos(Integer(), t.hour, t.minute, t.second.raw()); }

// A count of picoseconds since midnight as a time of day: within the day, or
// 24:00:00 for exactly one day.
std::optional<Hms> ofPicos(const Integer& p) {
  const DaysAndTime d = splitPicos(p);
  // A negative count has at most -1 days after the flooring split, so it matches neither case and
  // is refused.
  if (d.days == Integer()) return Hms{d.hours, d.minutes, Pico::MkFixed(d.picos)};
  if (d.days == Integer(1) && d.hours == 0 && d.minutes == 0 && d.picos == Integer()) return Hms{24, 0, Pico(0)};
  return std::nullopt;
}

template <std::uint64_t Res>
using Frac = Kern::Num::Fixed<Res>;

}  // namespace

Format<Hms> timeOfDayParts(FormatExtension fe) {
  using T3 = std::pair<std::int64_t, std::pair<std::int64_t, Pico>>;
  auto f = productFormat(skipRight(twoDigits(), colonIn(fe)),
                         productFormat(skipRight(twoDigits(), colonIn(fe)),
                                       decimalFormat<Pico>(SignOption::NoSign, std::int64_t(2))));
  // Two digits also admit 25 hours or 75 minutes, so the ranges are tested after the parse, and a
  // failed test makes the reading fail. The writing direction always supplies its fields.
  return mapMFormat([](T3&& v) { return isoMakeHmsValid(v.first, v.second.first, v.second.second); },
                    [](const Hms& t) { return std::optional<T3>(T3{t.hour, {t.minute, t.second}}); }, std::move(f));
}

Format<Hms> hourMinuteParts(FormatExtension fe) {
  using M14 = Frac<Kern::Num::E14>;
  using HM = std::pair<std::int64_t, M14>;
  auto f = productFormat(skipRight(twoDigits(), colonIn(fe)), decimalFormat<M14>(SignOption::NoSign, std::int64_t(2)));
  return mapMFormat(
      [](HM&& v) {
        // hours * 3600 + minutes * 60 seconds, rounded to the picosecond.
        const Kern::Num::Rational secs = Kern::Num::rationalAdd(
            Kern::Num::Rational(Integer(v.first) * Integer(3600)),
            Kern::Num::rationalMul(v.second.toRational(), Kern::Num::Rational(60)));
        // For 12:30.5 the sum is 43200 + 1830 = 45030 seconds, which is 12:30:30. A sum of exactly
        // one day passes as 24:00:00, and a larger one is refused.
        return ofPicos(fromRationalRoundPicos(secs));
      },
      [](const Hms& t) -> std::optional<HM> {
        // Total minutes truncated at the fourteenth decimal: picos * 100 / 60.
        const Integer total = Kern::Num::integerDiv(picosOf(t) * Integer(100), Integer(60));
        // An hour is 60 minutes of 10^14 units. For 12:30:30 the total is 750.5 minutes, which
        // splits into hour 12 and 30.5 minutes.
        const Integer perHour = Integer(60) * Integer(std::int64_t(Kern::Num::E14));
        const Integer h = Kern::Num::integerQuot(total, perHour);
        // smallValue needs a value of machine-word size, so a larger hour count gives nullopt
        // before it is read.
        if (!h.isIS()) return std::nullopt;
        return HM{h.smallValue(), M14::MkFixed(total - h * perHour)};
      },
      std::move(f));
}

const Format<Hms>& hourParts() {
  using H16 = Frac<Kern::Num::E16>;
  static constinit Kern::Once<const Format<Hms>> f;
  return f.get([] {
    return mapMFormat(
        [](H16&& h) {
          // An hour text of 12.5 is 45000 seconds, that is 12:30:00. Rounding to the nearest
          // picosecond also undoes the truncation made on writing.
          return ofPicos(fromRationalRoundPicos(Kern::Num::rationalMul(h.toRational(), Kern::Num::Rational(3600))));
        },
        [](const Hms& t) -> std::optional<H16> {
          // Total hours truncated at the sixteenth decimal: picos * 10^4 / 3600.
          return H16::MkFixed(Kern::Num::integerDiv(picosOf(t) * Integer(10000), Integer(3600)));
        },
        decimalFormat<H16>(SignOption::NoSign, std::int64_t(2)));
  });
}

}  // namespace Data::Time::Format

// ---- dates ----------------------------------------------------------------------------------------

namespace Data::Time::Format {

namespace {

using YMD = std::pair<Integer, std::pair<std::int64_t, std::int64_t>>;

// The day of a year, month and day of the month, if there is one.
std::optional<Day> dayOfYmd(const Integer& y, std::int64_t m, std::int64_t d) {
  // The leap flag decides 29 February: day 60 in a leap year, nothing in a common one. An
  // impossible date such as 31 April ends here too.
  auto doy = Data::Time::monthAndDayToDayOfYearValid(Data::Time::isLeapYear(y), m, d);
  if (!doy) return std::nullopt;
  return Data::Time::fromOrdinalDateValid(y, *doy);
}

Format<std::int64_t> digitsField(std::int64_t n) { return integerFormat<std::int64_t>(SignOption::NoSign, n); }

Format<std::int64_t> weekField() { return skipLeft(literalFormat(U"W"), digitsField(2)); }

// An absent n selects the plain four-digit year and a present n the expanded year of n digits. The
// ordinal and week forms below take n the same way.
Format<Day> calendarWith(std::optional<std::int64_t> n, FormatExtension fe) {
  auto f = productFormat(skipRight(yearField(n), dashIn(fe)),
                         productFormat(skipRight(digitsField(2), dashIn(fe)), digitsField(2)));
  return mapMFormat(
      [](YMD&& v) { return dayOfYmd(v.first, v.second.first, v.second.second); },
      [](const Day& d) {
        // auto makes g a local value, so its year can be moved out without disturbing what
        // access::gregorian returned.
        auto g = access::gregorian(d);
        return std::optional<YMD>(YMD{std::move(g.year), {g.month, g.day}});
      },
      std::move(f));
}

Format<Day> ordinalWith(std::optional<std::int64_t> n, FormatExtension fe) {
  auto f = productFormat(skipRight(yearField(n), dashIn(fe)), digitsField(3));
  // 2024-060 is 29 February 2024, while day 366 of a common year is refused by the validating
  // constructor.
  return mapMFormat([](YearAnd&& v) { return Data::Time::fromOrdinalDateValid(v.first, v.second); },
                    [](const Day& d) { return std::optional<YearAnd>(access::ordinal(d)); }, std::move(f));
}

Format<Day> weekWith(std::optional<std::int64_t> n, FormatExtension fe) {
  auto f = productFormat(skipRight(yearField(n), dashIn(fe)),
                         productFormat(skipRight(weekField(), dashIn(fe)), digitsField(1)));
  return mapMFormat(
      [](YMD&& v) { return Data::Time::fromWeekDateValid(v.first, v.second.first, v.second.second); },
      [](const Day& d) {
        // The year written is that of the week date and not the calendar year: 1 January 2021
        // comes out as 2020-W53-5.
        auto w = access::week(d);
        return std::optional<YMD>(YMD{std::move(w.year), {w.week, w.day}});
      },
      std::move(f));
}

}  // namespace

// The sign option changes along with the width: NegSign for the four-digit year, PosNegSign for
// the expanded one. centuryField follows the same rule with two digits.
Format<Integer> yearField(std::optional<std::int64_t> n) {
  return n ? integerFormat<Integer>(SignOption::PosNegSign, *n) : integerFormat<Integer>(SignOption::NegSign, std::int64_t(4));
}
Format<Integer> centuryField(std::optional<std::int64_t> n) {
  return n ? integerFormat<Integer>(SignOption::PosNegSign, *n) : integerFormat<Integer>(SignOption::NegSign, std::int64_t(2));
}

Format<Day> calendarFormat(FormatExtension fe) { return calendarWith(std::nullopt, fe); }
Format<Day> expandedCalendarFormat(std::int64_t n, FormatExtension fe) { return calendarWith(n, fe); }
// The dash is fixed, with no FormatExtension to drop it. The result is a bare pair that is not
// checked against the calendar: 2024-13 reads as 2024 and 13, so a caller that needs a real month
// has to test it.
Format<YearAnd> yearMonthFormat() { return productFormat(skipRight(yearField(std::nullopt), dashFormat()), digitsField(2)); }
Format<YearAnd> expandedYearMonthFormat(std::int64_t n) { return productFormat(skipRight(yearField(n), dashFormat()), digitsField(2)); }
Format<Integer> yearFormat() { return yearField(std::nullopt); }
Format<Integer> expandedYearFormat(std::int64_t n) { return yearField(n); }
Format<Integer> centuryFormat() { return centuryField(std::nullopt); }
Format<Integer> expandedCenturyFormat(std::int64_t n) { return centuryField(n); }
Format<Day> ordinalDateFormat(FormatExtension fe) { return ordinalWith(std::nullopt, fe); }
Format<Day> expandedOrdinalDateFormat(std::int64_t n, FormatExtension fe) { return ordinalWith(n, fe); }
Format<Day> weekDateFormat(FormatExtension fe) { return weekWith(std::nullopt, fe); }
Format<Day> expandedWeekDateFormat(std::int64_t n, FormatExtension fe) { return weekWith(n, fe); }
// The week number also stays an unchecked two-digit number, because no mapMFormat follows the
// product.
Format<YearAnd> yearWeekFormat(FormatExtension fe) { return productFormat(skipRight(yearField(std::nullopt), dashIn(fe)), weekField()); }
Format<YearAnd> expandedYearWeekFormat(std::int64_t n, FormatExtension fe) {
  return productFormat(skipRight(yearField(n), dashIn(fe)), weekField());
}

const Format<Day>& ISO8601<Day>::iso8601Format() {
  static constinit Kern::Once<const Format<Day>> f;
  return f.get([] { return calendarFormat(FormatExtension::ExtendedFormat); });
}

}  // namespace Data::Time::Format

// ---- the time types ---------------------------------------------------------------------------------

namespace Data::Time::Format {

namespace {

const TimeZone& utcZone() {
  static constinit Kern::Once<const TimeZone> zone;
  return zone.get([] { return Data::Time::utc(); });
}

// Hour 24 passes through unchanged, so 24:00:00 remains distinct from 00:00:00 in the result.
TimeOfDay todOfHms(Hms&& t) { return TimeOfDay{t.hour, t.minute, std::move(t.second)}; }

Format<TimeOfDay> ofHms(Format<Hms> f) {
  return isoMap(todOfHms,
                [](const TimeOfDay& t) { return Hms{t.todHour, t.todMin, t.todSec}; }, std::move(f));
}

Format<CalendarDiffDays> ofMonthsDays(Format<MonthsDays> f) {
  return isoMap([](MonthsDays&& v) { return CalendarDiffDays{std::move(v.first), std::move(v.second)}; },
                [](const CalendarDiffDays& d) { return MonthsDays{d.cdMonths, d.cdDays}; }, std::move(f));
}

Format<CalendarDiffTime> ofMonthsPicos(Format<MonthsPicos> f) {
  return isoMap(
      [](MonthsPicos&& v) { return CalendarDiffTime{std::move(v.first), NominalDiffTime::fromPicoseconds(std::move(v.second))}; },
      [](const CalendarDiffTime& d) { return MonthsPicos{d.ctMonths, d.ctTime.picoseconds()}; }, std::move(f));
}

// The static belongs to one pair of T and Make. A lambda expression has a type of its own, so two
// formats of the same T get separate holders. Passing plain function pointers of one type would
// make them share a holder, and the first one built would be returned for both.
template <class T, class Make>
const Format<T>& once(Make make) {
  static constinit Kern::Once<const Format<T>> f;
  return f.get(make);
}

}  // namespace

NominalDiffTime fromRationalRound(const Kern::Num::Rational& r) {
  return NominalDiffTime::fromPicoseconds(fromRationalRoundPicos(r));
}

std::optional<TimeOfDay> isoMakeTimeOfDayValid(std::int64_t h, std::int64_t m, const Pico& s) {
  // The end of the day is accepted before the general check sees it; other values are left to
  // makeTimeOfDayValid.
  if (h == 24 && m == 0 && s == Pico(0)) return TimeOfDay{24, 0, s};
  return Data::Time::makeTimeOfDayValid(h, m, s);
}

Format<TimeOfDay> timeOfDayFormat(FormatExtension fe) { return ofHms(timeOfDayParts(fe)); }
Format<TimeOfDay> hourMinuteFormat(FormatExtension fe) { return ofHms(hourMinuteParts(fe)); }
Format<TimeOfDay> hourFormat() { return ofHms(hourParts()); }

Format<std::pair<TimeOfDay, TimeZone>> timeOfDayAndOffsetFormat(FormatExtension fe) {
  return productFormat(timeOfDayFormat(fe), timeOffsetFormat(fe));
}

Format<LocalTime> localTimeFormat(Format<Day> fday, Format<TimeOfDay> ftod) {
  return isoMap([](std::pair<Day, TimeOfDay>&& p) { return LocalTime{std::move(p.first), std::move(p.second)}; },
                [](const LocalTime& t) { return std::pair<Day, TimeOfDay>{t.localDay, t.localTimeOfDay}; },
                dayAndTimeFormat(std::move(fday), std::move(ftod)));
}

// The time is written as local time in the UTC zone, followed by the designator. Reading goes
// through localTimeToUTC, which carries 24:00:00 into the next day, so that spelling is not
// preserved.
Format<UTCTime> utcTimeFormat(Format<Day> fday, Format<TimeOfDay> ftod) {
  return isoMap([](LocalTime&& t) { return Data::Time::localTimeToUTC(utcZone(), t); },
                [](const UTCTime& u) { return Data::Time::utcToLocalTime(utcZone(), u); },
                withUTCDesignator(localTimeFormat(std::move(fday), std::move(ftod))));
}

// fe governs the offset alone. fday and ftod already carry their own separators, so the caller has
// to pass formats of the matching form.
Format<ZonedTime> zonedTimeFormat(Format<Day> fday, Format<TimeOfDay> ftod, FormatExtension fe) {
  return isoMap([](std::pair<LocalTime, TimeZone>&& p) { return ZonedTime{std::move(p.first), std::move(p.second)}; },
                [](const ZonedTime& z) { return std::pair<LocalTime, TimeZone>{z.zonedTimeToLocalTime, z.zonedTimeZone}; },
                timeAndOffsetFormat(localTimeFormat(std::move(fday), std::move(ftod)), fe));
}

const Format<CalendarDiffDays>& durationDaysFormat() {
  return once<CalendarDiffDays>([] { return ofMonthsDays(durationDaysParts()); });
}
const Format<CalendarDiffTime>& durationTimeFormat() {
  return once<CalendarDiffTime>([] { return ofMonthsPicos(durationTimeParts()); });
}
Format<CalendarDiffDays> alternativeDurationDaysFormat(FormatExtension fe) {
  return ofMonthsDays(alternativeDurationDaysParts(fe));
}
Format<CalendarDiffTime> alternativeDurationTimeFormat(FormatExtension fe) {
  return ofMonthsPicos(alternativeDurationTimeParts(fe));
}

const Format<TimeOfDay>& ISO8601<TimeOfDay>::iso8601Format() {
  return once<TimeOfDay>([] { return timeOfDayFormat(FormatExtension::ExtendedFormat); });
}
const Format<TimeZone>& ISO8601<TimeZone>::iso8601Format() {
  return once<TimeZone>([] { return timeOffsetFormat(FormatExtension::ExtendedFormat); });
}
const Format<LocalTime>& ISO8601<LocalTime>::iso8601Format() {
  // The part formats are fetched, and if need be built, while this one is being built. The
  // dependencies must keep running from composite to part, since a cycle would re-enter a holder
  // that is still initialising.
  return once<LocalTime>([] { return localTimeFormat(ISO8601<Day>::iso8601Format(), ISO8601<TimeOfDay>::iso8601Format()); });
}
const Format<ZonedTime>& ISO8601<ZonedTime>::iso8601Format() {
  return once<ZonedTime>([] {
    return zonedTimeFormat(ISO8601<Day>::iso8601Format(), ISO8601<TimeOfDay>::iso8601Format(), FormatExtension::ExtendedFormat);
  });
}
const Format<UTCTime>& ISO8601<UTCTime>::iso8601Format() {
  return once<UTCTime>([] { return utcTimeFormat(ISO8601<Day>::iso8601Format(), ISO8601<TimeOfDay>::iso8601Format()); });
}
const Format<CalendarDiffDays>& ISO8601<CalendarDiffDays>::iso8601Format() { return durationDaysFormat(); }
const Format<CalendarDiffTime>& ISO8601<CalendarDiffTime>::iso8601Format() { return durationTimeFormat(); }

}  // namespace Data::Time::Format

// ---- the plain forms, read directly ------------------------------------------------------------

namespace Data::Time::Format {

namespace {

// A left-to-right walk over the plain forms, over characters or over UTF-8
// bytes (every character of the forms is ASCII, and a byte of a multi-byte
// character, 0x80 and above, matches none). Every step answers false when
// the text is not of the form there. The fields are machine words: the
// forms have four-digit years and two-digit fields, so that no value of
// theirs needs an Integer until the result is made.
template <class C>
struct Scan {
  std::basic_string_view<C> s;
  // The position never passes s.size(), which the unsigned subtraction in digits relies on.
  std::size_t i = 0;

  static constexpr std::int64_t perSecond = 1000000000000;
  // A time of day's fields: picoseconds of the second, the first twelve
  // decimals.
  struct Hmp {
    std::int64_t h, m, picos;
  };

  // k must be below s.size(). Bytes go through unsigned char first, because a signed char of 0x80
  // and above would otherwise be sign-extended into a huge character value.
  [[nodiscard]] Char at(std::size_t k) const {
    if constexpr (sizeof(C) == 1)
      return Char(static_cast<unsigned char>(s[k]));
    else
      return Char(s[k]);
  }
  // The position moves only on a match, so a failed call can serve as a test for an optional sign
  // or colon.
  bool lit(Char c) {
    if (i >= s.size() || at(i) != c) return false;
    ++i;
    return true;
  }
  // The position advances only once n digits have matched, but v may hold a partial number after a
  // failure. There is no overflow check; the calls here ask for two or four digits.
  bool digits(std::size_t n, std::int64_t& v) {
    if (s.size() - i < n) return false;
    v = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const Char c = at(i + k);
      if (c < U'0' || c > U'9') return false;
      v = v * 10 + std::int64_t(c - U'0');
    }
    i += n;
    return true;
  }
  [[nodiscard]] bool atEnd() const { return i == s.size(); }

  std::optional<Day> day() {
    const bool negative = lit(U'-');
    std::int64_t y = 0, m = 0, d = 0;
    if (!digits(4, y) || !lit(U'-') || !digits(2, m) || !lit(U'-') || !digits(2, d)) return std::nullopt;
    return plainDay(negative ? -y : y, m, d);
  }

  // The checks of isoMakeHmsValid on words: 24:00:00 exactly, or hours,
  // minutes and seconds below 24, 60 and 61.
  std::optional<Hmp> hmp() {
    std::int64_t h = 0, m = 0, sec = 0;
    if (!digits(2, h) || !lit(U':') || !digits(2, m) || !lit(U':') || !digits(2, sec)) return std::nullopt;
    // a fraction is one to maxDigitRun digits, as the number reader takes.
    std::int64_t picos = sec * perSecond;
    if (i < s.size() && (at(i) == U'.' || at(i) == U',')) {
      // f0 marks the first place after the separator, so i == f0 afterwards reveals a separator
      // with no digit behind it.
      const std::size_t f0 = ++i;
      // The unit falls from 10^11 to 1 and then to 0, so digits after the twelfth are consumed but
      // add nothing: the fraction is truncated, not rounded. For .25 the sum is 2 * 10^11 + 5 *
      // 10^10.
      std::int64_t unit = perSecond / 10;
      while (i < s.size() && at(i) >= U'0' && at(i) <= U'9') {
        picos += unit * std::int64_t(at(i) - U'0');
        unit /= 10;
        ++i;
      }
      if (i == f0 || i - f0 > Data::Format::detail::maxDigitRun) return std::nullopt;
    }
    // The || operators bind tighter than ?:, so hour 24 requires zero minutes and picoseconds, and
    // other hours get the ordinary limits. 23:59:60.5 passes with 60.5 seconds.
    if (h == 24 ? m != 0 || picos != 0 : h > 23 || m > 59 || picos >= 61 * perSecond) return std::nullopt;
    return Hmp{h, m, picos};
  }

  std::optional<TimeOfDay> timeOfDay() {
    auto t = hmp();
    if (!t) return std::nullopt;
    return TimeOfDay{t->h, t->m, Pico::MkFixed(Integer::IS(t->picos))};
  }

  std::optional<LocalTime> localTime() {
    auto d = day();
    if (!d || !lit(U'T')) return std::nullopt;
    auto t = timeOfDay();
    if (!t) return std::nullopt;
    return LocalTime{std::move(*d), std::move(*t)};
  }

  std::optional<ZonedTime> zonedTime() {
    auto t = localTime();
    if (!t) return std::nullopt;
    auto z = offset();
    if (!z) return std::nullopt;
    return ZonedTime{std::move(*t), std::move(*z)};
  }

  std::optional<UTCTime> utcTime() {
    auto d = day();
    if (!d || !lit(U'T')) return std::nullopt;
    // The fields stay in words so that they can be summed directly. A leap second keeps its day:
    // 23:59:60.5 is 86340 + 60.5 = 86400.5 seconds.
    auto t = hmp();
    if (!t || !lit(U'Z')) return std::nullopt;
    // At offset zero a local time before 24:00 is the UTC time itself; 24:00
    // carries into the next day.
    if (t->h < 24)
      return UTCTime{std::move(*d), DiffTime::fromPicoseconds(Integer::IS((t->h * 60 + t->m) * 60 * perSecond + t->picos))};
    // hmp admits hour 24 only with zero minutes and picoseconds, so the constants here lose
    // nothing.
    return Data::Time::localTimeToUTC(utcZone(), LocalTime{std::move(*d), TimeOfDay{24, 0, Pico(0)}});
  }

  std::optional<TimeZone> offset() {
    std::int64_t sign = 1;
    if (lit(U'-'))
      sign = -1;
    else if (!lit(U'+'))
      return std::nullopt;
    std::int64_t h = 0, m = 0;
    if (!digits(2, h)) return std::nullopt;
    // The minutes are optional, but a colon commits to two digits. In +0530 just the hours are
    // taken, and the rest makes the end test in whole fail.
    if (lit(U':') && !digits(2, m)) return std::nullopt;
    return offsetZone(sign * (h * 60 + m));
  }

  // A valid date's day number in words, for a year the narrow count takes
  // (every four-digit one); the Integer path otherwise.
  static std::optional<Day> plainDay(std::int64_t y, std::int64_t m, std::int64_t d) {
    if (y < Data::Time::detail::narrowYearMin || y > Data::Time::detail::narrowYearMax)
      return dayOfYmd(Integer::IS(y), m, d);
    // The order matters: monthLength is asked only once the month is known to be 1 to 12, and the
    // day number is computed only for a date that exists.
    if (m < 1 || m > 12 || d < 1 || d > monthLength(Data::Time::detail::isLeapYearSmall(y), m)) return std::nullopt;
    return Day(Integer::IS(Data::Time::detail::fromGregorianNarrow(y, m, d)));
  }
};

// The default forms written straight out; false, with part of the text
// perhaps written, for a field that does not fit its width.
struct Put {
  String& out;

  bool two(std::int64_t v) {
    if (v < 0 || v > 99) return false;
    const Char t[2] = {Char(U'0' + v / 10), Char(U'0' + v % 10)};
    out.append(t, 2);
    return true;
  }
  bool day(const Day& d) {
    const auto& g = access::gregorian(d);
    // isIS has to come before smallValue. The year is tested before anything is appended, so a
    // refused year leaves out as it was.
    if (!g.year.isIS() || g.year.smallValue() < 0 || g.year.smallValue() > 9999) return false;
    const std::int64_t y = g.year.smallValue();
    // The year goes out in halves, 2024 as 20 and 24. Both are below 100 after the range test, so
    // their results need no check.
    two(y / 100);
    two(y % 100);
    out.push_back(U'-');
    two(g.month);
    out.push_back(U'-');
    return two(g.day);
  }
  bool timeOfDay(const TimeOfDay& t) {
    const Integer& raw = t.todSec.raw();
    constexpr std::int64_t perSecond = 1000000000000;
    // The limit of 100 seconds is what two digits can hold, so the unchecked call for the seconds
    // below cannot fail.
    if (!raw.isIS() || raw.smallValue() < 0 || raw.smallValue() >= 100 * perSecond) return false;
    if (!two(t.todHour)) return false;
    out.push_back(U':');
    if (!two(t.todMin)) return false;
    out.push_back(U':');
    two(raw.smallValue() / perSecond);
    // Twelve decimals, trailing zeros cut, and no '.' for none.
    std::int64_t f = raw.smallValue() % perSecond;
    if (f == 0) return true;
    Char digits[12];
    // Filling from the back keeps leading zeros: 0.05 seconds is 50000000000, giving 050000000000
    // and, once trimmed, .05.
    for (int k = 12; k-- > 0;) {
      digits[k] = Char(U'0' + f % 10);
      f /= 10;
    }
    // The zero fraction has already returned, so some digit is not zero and the trimming stops
    // before n reaches 0.
    std::size_t n = 12;
    while (digits[n - 1] == U'0') --n;
    out.push_back(U'.');
    out.append(digits, n);
    return true;
  }
  bool localTime(const LocalTime& t) {
    if (!day(t.localDay)) return false;
    out.push_back(U'T');
    return timeOfDay(t.localTimeOfDay);
  }
  bool offset(const TimeZone& z) {
    const std::int64_t m = z.timeZoneMinutes;
    const std::uint64_t a = m < 0 ? std::uint64_t(0) - std::uint64_t(m) : std::uint64_t(m);
    // Tested ahead of the sign, so a refusal appends nothing. The largest offset written is 99:59,
    // or 5999 minutes either way.
    if (a / 60 > 99) return false;
    out.push_back(m < 0 ? U'-' : U'+');
    two(std::int64_t(a / 60));
    out.push_back(U':');
    return two(std::int64_t(a % 60));
  }
};

// A step may stop early, so success also needs the whole text consumed: a valid date followed by
// one more character is refused.
template <class T, class C, class Step>
std::optional<T> whole(std::basic_string_view<C> s, Step step) {
  Scan<C> sc{s};
  auto v = step(sc);
  if (!v || !sc.atEnd()) return std::nullopt;
  return v;
}

}  // namespace

namespace detail {

// Each plain form's walk, for characters and for UTF-8 bytes alike.
#define CHRONOS_PLAIN_SCAN(T, step)                                                                          \
  std::optional<T> PlainISO8601<T>::scan(StringView s) { return whole<T>(s, [](auto& sc) { return sc.step(); }); } \
  std::optional<T> PlainISO8601<T>::scan(std::string_view s) {                                               \
    return whole<T>(s, [](auto& sc) { return sc.step(); });                                                  \
  }
// The second argument replaces the name in sc.step(), so this line calls sc.day(). The generic
// lambda lets one step serve both the character and the byte walk.
CHRONOS_PLAIN_SCAN(Day, day)
CHRONOS_PLAIN_SCAN(TimeOfDay, timeOfDay)
CHRONOS_PLAIN_SCAN(TimeZone, offset)
CHRONOS_PLAIN_SCAN(LocalTime, localTime)
CHRONOS_PLAIN_SCAN(ZonedTime, zonedTime)
CHRONOS_PLAIN_SCAN(UTCTime, utcTime)
#undef CHRONOS_PLAIN_SCAN
bool PlainISO8601<Day>::show(const Day& x, String& out) { return Put{out}.day(x); }
bool PlainISO8601<TimeOfDay>::show(const TimeOfDay& x, String& out) { return Put{out}.timeOfDay(x); }
bool PlainISO8601<TimeZone>::show(const TimeZone& x, String& out) { return Put{out}.offset(x); }
bool PlainISO8601<LocalTime>::show(const LocalTime& x, String& out) { return Put{out}.localTime(x); }
bool PlainISO8601<ZonedTime>::show(const ZonedTime& x, String& out) {
  Put put{out};
  // The && skips the offset when the local time did not fit, though the part already appended
  // remains in out.
  return put.localTime(x.zonedTimeToLocalTime) && put.offset(x.zonedTimeZone);
}
bool PlainISO8601<UTCTime>::show(const UTCTime& x, String& out) {
  Put put{out};
  // The UTC time is written through its local time as seen in UTC, and the Z follows only when
  // that succeeded.
  if (!put.localTime(access::utcZoned(x).zonedTimeToLocalTime)) return false;
  out.push_back(U'Z');
  return true;
}

}  // namespace detail

}  // namespace Data::Time::Format
