/*
 * Renders calendar and clock values as ISO 8601 text, through builders that do the formatting only
 * when they are run. Each build function copies what it needs into a step made by writing, which
 * sets an Out over the builder's writer and flushes it at the end. The put functions append to
 * that one Out in reading order, so date, clock and zone share a buffer. A field too wide for its
 * place is not rejected up front; its digits fall to the rule in Out::digit.
 */
#include <Data/Time/ToText.hpp>

#include <charconv>
#include <string>
#include <string_view>

#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Calendar/Month/Compat.hpp>
#include <Data/Time/Calendar/Quarter/Compat.hpp>

namespace Data::Time::ToText {

using ::Data::Text::Lazy::Builder::Writer;

namespace {

// The writers' characters go through a small buffer of ASCII that is handed
// to the writer in one piece; a digit outside 0 .. 9 (a field out of range)
// takes the character rule instead.
class Out {
 public:
  explicit Out(Writer& w) noexcept : w_(w) {}
  Out(const Out&) = delete;
  Out& operator=(const Out&) = delete;

  void ch(char c) {
    if (n_ == sizeof buf_) flush();
    buf_[n_++] = c;
  }
  // The character of code 48 + d (wrapping machine addition, so no argument
  // is undefined); a surrogate is U+FFFD, a code past U+10FFFF raises.
  void digit(std::int64_t d) {
    // The unsigned compare turns away negative values together with those above 9.
    if (std::uint64_t(d) < 10) [[likely]] {
      ch(char('0' + d));
      return;
    }
    // Buffered characters must reach the writer before this one, or the text would come out of
    // order. With d = 10 the character is ':' (code 58).
    flush();
    w_.put(Kern::chr(static_cast<std::int64_t>(std::uint64_t(d) + 48u)));
  }
  void digits2(std::int64_t n) {
    if (std::uint64_t(n) < 100 && n_ + 2 <= sizeof buf_) [[likely]] {
      buf_[n_] = char('0' + n / 10);
      buf_[n_ + 1] = char('0' + n % 10);
      n_ += 2;
      return;
    }
    // Reached when the buffer lacks room as well as for n outside 0 .. 99. For n = 123 the calls
    // are digit(12) and digit(3), giving "<3", still two characters.
    digit(n / 10);
    digit(n % 10);
  }
  void three(std::int64_t n) {
    if (std::uint64_t(n) < 1000 && n_ + 3 <= sizeof buf_) [[likely]] {
      buf_[n_] = char('0' + n / 100);
      buf_[n_ + 1] = char('0' + n / 10 % 10);
      buf_[n_ + 2] = char('0' + n % 10);
      n_ += 3;
      return;
    }
    digit(n / 100);
    digit((n / 10) % 10);
    digit(n % 10);
  }
  void ascii(std::string_view s) {
    for (char c : s) ch(c);
  }
  void flush() {
    // No destructor does this, so whatever is still buffered is lost unless the last use of an Out
    // is a flush.
    w_.putAscii(std::string_view(buf_, n_));
    n_ = 0;
  }

 private:
  Writer& w_;
  std::size_t n_ = 0;
  // A zoned time with a four-digit year and twelve fraction digits takes 38 characters, so it
  // reaches the writer in one piece.
  char buf_[48];
};

void putYear(Out& o, const Integer& y) {
  if (y.isIS()) {
    const std::int64_t v = y.smallValue();
    if (v >= 0 && v <= 999) {
      o.ch('0');
      o.three(v);
      return;
    }
    // The sign stands outside the four-digit padding: -5 gives "-0005", as 5 gives "0005".
    if (v < 0 && v >= -999) {
      o.ascii("-0");
      o.three(-v);
      return;
    }
    // Four digits or more need no padding, and the longest 64-bit value takes 20 characters with
    // its sign.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    o.ascii(std::string_view(buf, std::size_t(r.ptr - buf)));
    return;
  }
  o.ascii(Kern::Num::integerToString(y));
}

void putDay(Out& o, const Day& d) {
  const auto [y, m, dd] = toGregorian(d);
  putYear(o, y);
  o.ch('-');
  o.digits2(m);
  o.ch('-');
  o.digits2(dd);
}

// The fraction's six digits u: three, and three more unless they are zeros.
void putSix(Out& o, std::int64_t u) {
  o.three(u / 1000);
  if (u % 1000 != 0) o.three(u % 1000);
}

constexpr std::int64_t kPicosPerSecond = 1000000000000;

Integer picosPerSecond() { return Integer::IS(kPicosPerSecond); }

void putClock(Out& o, std::int64_t h, std::int64_t m, const Integer& picoseconds) {
  o.digits2(h);
  o.ch(':');
  o.digits2(m);
  o.ch(':');
  std::int64_t whole = 0, f = 0;
  if (picoseconds.isIS()) {
    whole = picoseconds.smallValue() / kPicosPerSecond;
    f = picoseconds.smallValue() % kPicosPerSecond;
  } else {
    const auto [q, r] = Kern::Num::integerQuotRem(picoseconds, picosPerSecond());
    whole = Kern::Num::integerToInt(q);
    f = Kern::Num::integerToInt64Raw(r);
  }
  o.digits2(whole);
  if (f == 0) return;
  o.ch('.');
  // Splits the fraction into microseconds u and the six picosecond digits r below them. For 5.25
  // s, f is 250000000000, so u = 250000 and r = 0, and the text is "05.250".
  const std::int64_t u = f / 1000000, r = f % 1000000;
  if (r == 0) {
    putSix(o, u);
    return;
  }
  // Both groups are written even when zero, since they hold the place of the digits after them: f
  // = 1 gives ".000000000001".
  o.three(u / 1000);
  o.three(u % 1000);
  putSix(o, r);
}

void putTimeOfDay(Out& o, const TimeOfDay& t) { putClock(o, t.todHour, t.todMin, t.todSec.raw()); }

// The clock of a UTC day time, as timeToTimeOfDay gives it; below 86 400 s
// in machine arithmetic.
void putDayTime(Out& o, const DiffTime& dt) {
  const Integer& ps = dt.picoseconds();
  // The bound, 8.64e16, fits in 64 bits. Negative times and those of 86 400 s or more, such as a
  // leap second, go to timeToTimeOfDay.
  if (ps.isIS() && ps.smallValue() >= 0 && ps.smallValue() < 86400 * kPicosPerSecond) {
    const std::int64_t p = ps.smallValue(), s = p / kPicosPerSecond;
    // Subtracting the whole minutes leaves the seconds with their fraction. At 45 296.5 s, s / 60
    // is 754, so the clock is hour 12, minute 34 and 56.5 s.
    putClock(o, s / 3600, s / 60 % 60, Integer::IS(p - (s / 60) * 60 * kPicosPerSecond));
    return;
  }
  putTimeOfDay(o, timeToTimeOfDay(dt));
}

void putZone(Out& o, std::int64_t m) {
  if (m == 0) {
    o.ch('Z');
    return;
  }
  o.ch(m < 0 ? '-' : '+');
  // Machine negation, wrapping at the smallest value.
  const auto a = m < 0 ? static_cast<std::int64_t>(0u - std::uint64_t(m)) : m;
  // The sign is already written, so the division works on the magnitude: m = -210 gives "-03:30".
  o.digits2(a / 60);
  o.ch(':');
  o.digits2(a % 60);
}

// A builder of one step writing through an Out.
template <class F>
Builder writing(F f) {
  // The step owns its formatter, so it can run after the arguments of the build function are gone.
  return Builder::step([g = std::move(f)](Writer& w) {
    Out o(w);
    g(o);
    o.flush();
  });
}

}  // namespace

Builder digit(std::int64_t d) {
  return writing([d](Out& o) { o.digit(d); });
}
Builder digits2(std::int64_t n) {
  return writing([n](Out& o) { o.digits2(n); });
}
Builder buildYear(const Integer& y) {
  return writing([y](Out& o) { putYear(o, y); });
}
Builder buildQuarterOfYear(QuarterOfYear q) {
  return writing([q](Out& o) {
    o.ch('q');
    o.digit(static_cast<int>(q));
  });
}
Builder buildQuarter(const Quarter& q) {
  return writing([q](Out& o) {
    const auto [y, qy] = ::Data::Time::matchYearQuarter(q, ::Data::Time::Calendar::Quarter::Compat::pairYearQuarter);
    putYear(o, y);
    o.ascii("-q");
    o.digit(static_cast<int>(qy));
  });
}
Builder buildMonth(const Month& m) {
  return writing([m](Out& o) {
    const auto [y, my] = ::Data::Time::matchYearMonth(m, ::Data::Time::Calendar::Month::Compat::pairYearMonth);
    putYear(o, y);
    o.ch('-');
    o.digits2(my);
  });
}
Builder buildDay(const Day& d) {
  return writing([d](Out& o) { putDay(o, d); });
}
Builder buildTimeOfDay(const TimeOfDay& t) {
  return writing([t](Out& o) { putTimeOfDay(o, t); });
}
// Only the offset is kept; the zone's other fields do not affect the text.
Builder buildTimeZone(const TimeZone& z) {
  return writing([m = z.timeZoneMinutes](Out& o) { putZone(o, m); });
}
Builder dayTime(const Day& d, const TimeOfDay& t) {
  return writing([d, t](Out& o) {
    putDay(o, d);
    o.ch('T');
    putTimeOfDay(o, t);
  });
}
Builder buildLocalTime(const LocalTime& t) { return dayTime(t.localDay, t.localTimeOfDay); }
// The day time is a duration here, not hours and minutes, hence putDayTime; the closing Z is
// fixed.
Builder buildUTCTime(const UTCTime& t) {
  return writing([t](Out& o) {
    putDay(o, t.utctDay);
    o.ch('T');
    putDayTime(o, t.utctDayTime);
    o.ch('Z');
  });
}
// Writes the local day and clock as stored, followed by the offset; nothing is converted to UTC.
Builder buildZonedTime(const ZonedTime& t) {
  return writing([t](Out& o) {
    putDay(o, t.zonedTimeToLocalTime.localDay);
    o.ch('T');
    putTimeOfDay(o, t.zonedTimeToLocalTime.localTimeOfDay);
    putZone(o, t.zonedTimeZone.timeZoneMinutes);
  });
}

}  // namespace Data::Time::ToText
