#include <Data/Time/ToText.hpp>

#include <string>

#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Calendar/Month/Compat.hpp>
#include <Data/Time/Calendar/Quarter/Compat.hpp>

namespace Data::Time::ToText {

using ::Data::Text::Lazy::Builder::Writer;

namespace {

// 48 + d by wrapping machine addition, so no argument is undefined.
void putDigit(Writer& w, std::int64_t d) {
  const auto code = static_cast<std::int64_t>(std::uint64_t(d) + 48u);
  w.put(Kern::chr(code));
}
void putDigits2(Writer& w, std::int64_t n) {
  putDigit(w, n / 10);
  putDigit(w, n % 10);
}
void putThree(Writer& w, std::int64_t n) {
  putDigit(w, n / 100);
  putDigit(w, (n / 10) % 10);
  putDigit(w, n % 10);
}

void putYear(Writer& w, const Integer& y) {
  if (y.isIS()) {
    const std::int64_t v = y.smallValue();
    if (v >= 0 && v <= 999) {
      w.put(U'0');
      putThree(w, v);
      return;
    }
    if (v < 0 && v >= -999) {
      w.put(U'-');
      w.put(U'0');
      putThree(w, -v);
      return;
    }
  }
  w.putAscii(Kern::Num::integerToString(y));
}

void putDay(Writer& w, const Day& d) {
  const auto [y, m, dd] = toGregorian(d);
  putYear(w, y);
  w.put(U'-');
  putDigits2(w, m);
  w.put(U'-');
  putDigits2(w, dd);
}

// The fraction's six digits u: three, and three more unless they are zeros.
void putSix(Writer& w, std::int64_t u) {
  putThree(w, u / 1000);
  if (u % 1000 != 0) putThree(w, u % 1000);
}

const Integer& picosPerSecond() {
  static const Integer p = Integer::IS(1000000000000);
  return p;
}

void putClock(Writer& w, std::int64_t h, std::int64_t m, const Integer& picoseconds) {
  putDigits2(w, h);
  w.put(U':');
  putDigits2(w, m);
  w.put(U':');
  const auto [whole, frac] = Kern::Num::integerQuotRem(picoseconds, picosPerSecond());
  putDigits2(w, Kern::Num::integerToInt(whole));
  const std::int64_t f = Kern::Num::integerToInt64Raw(frac);
  if (f == 0) return;
  w.put(U'.');
  const std::int64_t u = f / 1000000, r = f % 1000000;
  if (r == 0) {
    putSix(w, u);
    return;
  }
  putThree(w, u / 1000);
  putThree(w, u % 1000);
  putSix(w, r);
}

void putTimeOfDay(Writer& w, const TimeOfDay& t) { putClock(w, t.todHour, t.todMin, t.todSec.raw()); }

void putZone(Writer& w, std::int64_t m) {
  if (m == 0) {
    w.put(U'Z');
    return;
  }
  w.put(m < 0 ? U'-' : U'+');
  // Machine negation, wrapping at the smallest value.
  const auto a = m < 0 ? static_cast<std::int64_t>(0u - std::uint64_t(m)) : m;
  putDigits2(w, a / 60);
  w.put(U':');
  putDigits2(w, a % 60);
}

}  // namespace

Builder digit(std::int64_t d) {
  return Builder::step([d](Writer& w) { putDigit(w, d); });
}
Builder digits2(std::int64_t n) {
  return Builder::step([n](Writer& w) { putDigits2(w, n); });
}
Builder buildYear(const Integer& y) {
  return Builder::step([y](Writer& w) { putYear(w, y); });
}
Builder buildQuarterOfYear(QuarterOfYear q) {
  return Builder::step([q](Writer& w) {
    w.put(U'q');
    w.put(Kern::Char(U'0' + static_cast<int>(q)));
  });
}
Builder buildQuarter(const Quarter& q) {
  return Builder::step([q](Writer& w) {
    const auto [y, qy] = ::Data::Time::matchYearQuarter(q, ::Data::Time::Calendar::Quarter::Compat::pairYearQuarter);
    putYear(w, y);
    w.putAscii("-q");
    w.put(Kern::Char(U'0' + static_cast<int>(qy)));
  });
}
Builder buildMonth(const Month& m) {
  return Builder::step([m](Writer& w) {
    const auto [y, my] = ::Data::Time::matchYearMonth(m, ::Data::Time::Calendar::Month::Compat::pairYearMonth);
    putYear(w, y);
    w.put(U'-');
    putDigits2(w, my);
  });
}
Builder buildDay(const Day& d) {
  return Builder::step([d](Writer& w) { putDay(w, d); });
}
Builder buildTimeOfDay(const TimeOfDay& t) {
  return Builder::step([t](Writer& w) { putTimeOfDay(w, t); });
}
Builder buildTimeZone(const TimeZone& z) {
  return Builder::step([m = z.timeZoneMinutes](Writer& w) { putZone(w, m); });
}
Builder dayTime(const Day& d, const TimeOfDay& t) {
  return Builder::step([d, t](Writer& w) {
    putDay(w, d);
    w.put(U'T');
    putTimeOfDay(w, t);
  });
}
Builder buildLocalTime(const LocalTime& t) { return dayTime(t.localDay, t.localTimeOfDay); }
Builder buildUTCTime(const UTCTime& t) {
  return Builder::step([t](Writer& w) {
    putDay(w, t.utctDay);
    w.put(U'T');
    putTimeOfDay(w, timeToTimeOfDay(t.utctDayTime));
    w.put(U'Z');
  });
}
Builder buildZonedTime(const ZonedTime& t) {
  return Builder::step([t](Writer& w) {
    putDay(w, t.zonedTimeToLocalTime.localDay);
    w.put(U'T');
    putTimeOfDay(w, t.zonedTimeToLocalTime.localTimeOfDay);
    putZone(w, t.zonedTimeZone.timeZoneMinutes);
  });
}

}  // namespace Data::Time::ToText
