/*
 * Reads years, quarters, months, days, times, zones and their combinations from text, and returns
 * either the value or a Message saying what was wrong. The public functions at the end hand their
 * bytes to one worker per type; those taking a string_view first check that the bytes are UTF-8. A
 * worker makes a Scan and passes it through small grammar steps that share its read position, so
 * the steps must run in the order of the text. The first step to fail stores its message in the
 * Scan and returns false, which ends the chain. Larger forms reuse the steps of smaller ones: a
 * zoned time is a date, a separator, a clock and a zone.
 */
#include <Data/Time/FromText.hpp>

#include <initializer_list>
#include <ostream>
#include <utility>

#include <Data/Integer/Conversion.hpp>
#include <Data/Time/Calendar/MonthDay.hpp>
#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Calendar/OrdinalDate.hpp>
#include <Kern/Num/Fixed.hpp>
#include <Kern/Once.hpp>

namespace Data::Time::FromText {

using Kern::Num::integerAdd;
using Kern::Num::integerMul;
using Kern::Num::integerNegate;

// ---- messages ----

namespace {

constexpr const char* kNonAscii = "Non-ASCII character";
constexpr const char* kYearDigits = "expected year with at least 4 digits";
constexpr const char* kNoDecimal = "Expecting at least one decimal after a dot";
constexpr const char* kOverTwelve = "Unexpectedly over twelve decimals";

// The tails finish the sentence that Message::str begins with the character found, as in:
// Unexpected 'x', expecting a digit.
constexpr const char* kTailEnd = "end-of-input";
constexpr const char* kTailYear = "-, +, or a digit";
constexpr const char* kTailDigit = "a digit";
constexpr const char* kTailColon = "a colon, :";
constexpr const char* kTailDash = "a dash, -";
constexpr const char* kTailYearDash = "a dash after a year part";
constexpr const char* kTailSeparator = "a day separator, T or space";
constexpr const char* kTailColonOrDigit = "colon or a digit";
constexpr const char* kTailZone = "timezone: Z, +HH:MM or -HH:MM";
constexpr const char* kTailQuarter = "QuarterOfYear";
constexpr const char* kTailQuarterDigit = "QuarterOfYear digit";

// Complete messages for input that stops too early. They are written out because some differ from
// their tails: a missing quarter digit is called Quarter digit here but QuarterOfYear digit above.
constexpr const char* kEndYear = "Unexpected end-of-input, expecting -, +, or a digit";
constexpr const char* kEndDigit = "Unexpected end-of-input, expecting a digit";
constexpr const char* kEndColon = "Unexpected end-of-input, expecting a colon, :";
constexpr const char* kEndDash = "Unexpected end-of-input, expecting a dash, -";
constexpr const char* kEndYearDash = "Unexpected end-of-input, expecting a dash after a year part";
constexpr const char* kEndSeparator = "Unexpected end-of-input, expecting a day separator, T or space";
constexpr const char* kEndZoneJoined = "Unexpected end-of-input, expecting timezone";
constexpr const char* kEndZone = "Unexpected end-of-input, expecting timezone: Z, +HH:MM or -HH:MM";
constexpr const char* kEndQuarter = "Unexpected end-of-input, expecting QuarterOfYear";
constexpr const char* kEndQuarterDigit = "Unexpected end-of-input, expecting Quarter digit";

}  // namespace

// The kinds share the fields big_, a_ and b_, and str must read them as they were filled here:
// big_ is a year in this message and the next, but picoseconds in the one for the time of day.
Message Message::invalidMonth(Integer year, std::int64_t month) noexcept {
  Message m(Kind::InvalidMonth, "invalid month:");
  m.big_ = std::move(year);
  m.a_ = month;
  return m;
}
Message Message::invalidDay(Integer year, std::int64_t month, std::int64_t day) noexcept {
  Message m(Kind::InvalidDay, "invalid day:");
  m.big_ = std::move(year);
  m.a_ = month;
  m.b_ = day;
  return m;
}
Message Message::invalidTimeOfDay(std::int64_t h, std::int64_t mi, Integer picoseconds) noexcept {
  Message m(Kind::InvalidTimeOfDay, "Invalid time of day:");
  m.a_ = h;
  m.b_ = mi;
  m.big_ = std::move(picoseconds);
  return m;
}
Message Message::invalidTimeZone(std::int64_t h, std::int64_t mi) noexcept {
  Message m(Kind::InvalidTimeZone, "Invalid TimeZone:");
  m.a_ = h;
  m.b_ = mi;
  return m;
}
Message Message::invalidUtf8(std::size_t at) noexcept {
  Message m(Kind::InvalidUtf8, "Data.Text: invalid UTF-8 at byte ");
  m.a_ = std::int64_t(at);
  return m;
}

std::string Message::str() const {
  // The value prefixes are followed by the show form of a tuple.
  const auto tuple = [this](std::initializer_list<std::string> parts) {
    std::string s = piece_;
    // Opens the tuple for the first part and turns into the comma for the later ones.
    char open = '(';
    for (const std::string& x : parts) {
      s += open;
      s += x;
      open = ',';
    }
    return s + ')';
  };
  const auto year = [this] { return Kern::Num::integerToString(big_); };
  switch (kind_) {
    case Kind::Whole:
      return piece_;
    case Kind::Unexpected: {
      // The character stands as it is, with no escaping.
      std::string s = "Unexpected '";
      Kern::appendToUtf8(Kern::StringView(&c_, 1), s);
      return s + "', expecting " + piece_;
    }
    case Kind::InvalidMonth:
      return tuple({year(), std::to_string(a_)});
    case Kind::InvalidDay:
      return tuple({year(), std::to_string(a_), std::to_string(b_)});
    case Kind::InvalidTimeOfDay:
      return tuple({std::to_string(a_), std::to_string(b_), Kern::showUtf8(Kern::Num::Pico::MkFixed(big_))});
    case Kind::InvalidTimeZone:
      return tuple({std::to_string(a_), std::to_string(b_)});
    case Kind::InvalidUtf8:
      return piece_ + std::to_string(a_);
  }
  // Reached only by a kind that has no case above.
  return {};
}

std::ostream& operator<<(std::ostream& os, const Message& m) { return os << m.str(); }

const TimeZone& utcTimeZone() noexcept {
  // constinit makes the compiler reject a z that would need initialising at run time, so its use
  // does not depend on the order in which other statics are set up.
  static constinit Kern::Once<const TimeZone> z;
  return z.get([] { return TimeZone{0, false, {}}; });
}

// ---- the scanner ----

namespace {

// One comparison covers both ends: a byte below '0' gives a negative difference, which becomes a
// huge unsigned number.
inline bool isDigit(std::uint8_t b) noexcept { return unsigned(b - '0') < 10u; }
// Division in C++ rounds towards zero, so 1 is taken off when there is a remainder and the signs
// differ: -30 / 60 is 0 and becomes -1, while -60 / 60 leaves no remainder and stays -1.
inline std::int64_t floorDiv(std::int64_t a, std::int64_t b) noexcept { return a / b - ((a % b != 0) & ((a < 0) != (b < 0))); }

// The input's bytes and the read position. A failure is recorded in `fail`
// and every step after it returns false.
struct Scan {
  // Points into the caller's bytes without owning them, so they must outlive the Scan. i stays in
  // the range 0 to n.
  const std::uint8_t* p;
  std::size_t n;
  std::size_t i = 0;
  Message fail;

  explicit Scan(std::string_view s) noexcept : p(reinterpret_cast<const std::uint8_t*>(s.data())), n(s.size()) {}
  [[nodiscard]] std::string_view slice(std::size_t off, std::size_t k) const noexcept {
    return {reinterpret_cast<const char*>(p) + off, k};
  }
  // Returns false so that a step can store its message and fail in one statement.
  bool failWith(Message m) noexcept {
    fail = std::move(m);
    return false;
  }
  // One expected byte: the end, a byte of 0x80 or above, or a wrong one
  // fail with the given messages.
  bool expect(std::uint8_t want, const char* atEnd, const char* tail) noexcept {
    if (i >= n) return failWith(Message::whole(atEnd));
    const std::uint8_t b = p[i];
    // Tested before the comparison, so the message below is given an ASCII character and not one
    // byte out of a longer sequence.
    if (b >= 0x80) return failWith(Message::whole(kNonAscii));
    if (b != want) return failWith(Message::unexpected(b, tail));
    ++i;
    return true;
  }
  bool digit(std::int64_t& d) noexcept {
    if (i >= n) return failWith(Message::whole(kEndDigit));
    const std::uint8_t b = p[i];
    if (b >= 0x80) return failWith(Message::whole(kNonAscii));
    if (!isDigit(b)) return failWith(Message::unexpected(b, kTailDigit));
    // The low four bits of an ASCII digit are its value: '7' is 0x37 and gives 7.
    d = b & 0x0F;
    ++i;
    return true;
  }
  // Gives 0 to 99 and leaves the range to the caller. When either digit is missing v is not
  // touched, and the position is not moved back.
  bool twoDigits(std::int64_t& v) noexcept {
    std::int64_t a = 0, b = 0;
    if (!digit(a) || !digit(b)) return false;
    v = 10 * a + b;
    return true;
  }
  // The whole-input rule, decoded kind: the first remaining character is
  // named whole. The sequence length comes from its lead byte, but never
  // runs past the bytes there are.
  bool endDecoded() noexcept {
    if (i >= n) return true;
    const std::uint8_t lead = p[i];
    const std::size_t want = ::Data::Text::utf8LengthOfLead(lead);
    // A caller may cut the input in the middle of a character, as hhmm can with its byte range, so
    // the length named by the lead byte is held to what is left.
    const std::size_t k = want < n - i ? want : n - i;
    // Keeps the payload bits of the lead byte; the loop then adds six bits per following byte. For
    // 0xC3 0xA9 that is 3, then 3 * 64 + 0x29 = 0xE9.
    Kern::Char c = k == 1 ? lead : want == 2 ? lead & 0x1F : want == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t j = 1; j < k; ++j) c = (c << 6) | (p[i + j] & 0x3F);
    return failWith(Message::unexpected(c, kTailEnd));
  }
};

// The value of a run of ASCII digits, a slice of the input: up to 18 digits
// summed in a machine word, longer runs by the sub-quadratic conversion
// (the same value either way).
Integer digitRun(const Scan& s, std::size_t at, std::size_t k) {
  // 18 digits reach at most 10^18 - 1, which fits a signed 64-bit integer; 19 digits may not.
  if (k <= 18) {
    std::int64_t v = 0;
    for (std::size_t i = at; i < at + k; ++i) v = v * 10 + (s.p[i] & 0x0F);
    return Integer::IS(v);
  }
  return ::Data::Integer::Conversion::textToInteger(s.slice(at, k));
}

// Where the year grammar stopped.
enum class After : std::uint8_t { End, Char };

// On success the character after the year is already consumed and given in next. For 2024-05 the
// digits end at 4, next is the dash and the position is 5, so callers test next and do not look
// for the dash in the input.
bool year(Scan& s, Integer& y, After& after, std::uint8_t& next) {
  if (s.i >= s.n) return s.failWith(Message::whole(kEndYear));
  const std::uint8_t first = s.p[s.i];
  if (first >= 0x80) return s.failWith(Message::whole(kNonAscii));
  bool negative = false;
  if (first == '+' || first == '-') {
    negative = first == '-';
    ++s.i;
  } else if (!isDigit(first)) {
    return s.failWith(Message::unexpected(first, kTailYear));
  }
  const std::size_t start = s.i;
  std::size_t j = start;
  // A run of more than 18 digits may wrap v, which is defined for unsigned numbers; the value is
  // then not used, and digitRun reads the digits again.
  std::uint64_t v = 0;  // the value while it fits (18 digits)
  while (j < s.n && isDigit(s.p[j])) v = v * 10 + (s.p[j++] & 0x0F);
  if (j < s.n && s.p[j] >= 0x80) return s.failWith(Message::whole(kNonAscii));
  // Counts digits without the sign, so -0044 is year -44 and -44 is refused. The test above comes
  // first: 20 followed by a non-ASCII character is reported for that character, not for its
  // length.
  if (j - start < 4) return s.failWith(Message::whole(kYearDigits));
  y = j - start <= 18 ? Integer::IS(std::int64_t(v)) : digitRun(s, start, j - start);
  if (negative) y = integerNegate(y);
  if (j == s.n) {
    s.i = j;
    after = After::End;
  } else {
    next = s.p[j];
    s.i = j + 1;
    after = After::Char;
  }
  return true;
}

// Year, dash, two month digits, dash, two day digits, the calendar test.
bool date(Scan& s, Day& day) {
  Integer y;
  After after{};
  std::uint8_t next = 0;
  if (!year(s, y, after, next)) return false;
  if (after == After::End) return s.failWith(Message::whole(kEndYearDash));
  if (next != '-') return s.failWith(Message::unexpected(next, kTailYearDash));
  std::int64_t m = 0, d = 0;
  if (!s.twoDigits(m) || !s.expect('-', kEndDash, kTailDash) || !s.twoDigits(d)) return false;
  // A month and day that pass are a day of the year inside the year, so the
  // date is the Gregorian one (fromGregorian's fast path, the same day).
  if (!monthAndDayToDayOfYearValid(isLeapYear(y), m, d)) return s.failWith(Message::invalidDay(std::move(y), m, d));
  // y still holds the year here, since it is moved away only on the failing path above. 2023-02-29
  // takes that path and gives invalid day:(2023,2,29).
  day = fromGregorian(y, m, d);
  return true;
}

// Hours, minutes, optional seconds and fraction, read up to the first byte
// that cannot continue them: the end (atEnd) or the ASCII character next,
// consumed. The fraction's digit count is tested here, in every reader.
struct Clock {
  std::int64_t h = 0, m = 0, s = 0;
  // Where the fraction's digits stand in the input and how many there are. Their value is worked
  // out later from the same Scan, and fracLen stays 0 when there is no fraction.
  std::size_t fracAt = 0, fracLen = 0;
  bool atEnd = false;
  // Has a meaning only while atEnd is false.
  std::uint8_t next = 0;

  // s * 10^12 + f * 10^(12 - n): at most 99.999999999999 s, a machine word.
  [[nodiscard]] std::int64_t picoseconds(const Scan& sc) const {
    // The digits are read as a whole number and then scaled to twelve places: 5.25 gives f = 25,
    // ten more factors of 10 make 250000000000, and with the seconds the result is 5250000000000.
    std::int64_t f = 0;
    for (std::size_t i = fracAt; i < fracAt + fracLen; ++i) f = f * 10 + (sc.p[i] & 0x0F);
    for (std::size_t k = fracLen; k < 12; ++k) f *= 10;
    return s * 1000000000000 + f;
  }
};

// One optional byte: end, 0x80 or above (fails), or the byte.
bool peek(Scan& s, bool& atEnd, std::uint8_t& b) noexcept {
  // Looks without moving the position; callers step over the byte themselves. At the end b keeps
  // its old value.
  if (s.i >= s.n) {
    atEnd = true;
    return true;
  }
  b = s.p[s.i];
  if (b >= 0x80) return s.failWith(Message::whole(kNonAscii));
  atEnd = false;
  return true;
}

bool clock(Scan& s, Clock& c) {
  if (!s.twoDigits(c.h) || !s.expect(':', kEndColon, kTailColon) || !s.twoDigits(c.m)) return false;
  std::uint8_t b = 0;
  if (!peek(s, c.atEnd, b)) return false;
  if (c.atEnd) return true;
  ++s.i;
  // The seconds are optional: in 12:30Z the Z goes into next and the seconds stay 0.
  if (b != ':') {
    c.next = b;
    return true;
  }
  if (!s.twoDigits(c.s) || !peek(s, c.atEnd, b)) return false;
  if (c.atEnd) return true;
  ++s.i;
  if (b != '.') {
    c.next = b;
    return true;
  }
  c.fracAt = s.i;
  std::size_t j = s.i;
  while (j < s.n && isDigit(s.p[j])) ++j;
  // As in year, a non-ASCII character is reported ahead of a missing or overlong fraction.
  if (j < s.n && s.p[j] >= 0x80) return s.failWith(Message::whole(kNonAscii));
  c.fracLen = j - c.fracAt;
  if (c.fracLen == 0) return s.failWith(Message::whole(kNoDecimal));
  // picoseconds relies on this limit: it scales up to twelve places and has no way to scale down.
  if (c.fracLen > 12) return s.failWith(Message::whole(kOverTwelve));
  if (j == s.n) {
    c.atEnd = true;
    s.i = j;
  } else {
    c.next = s.p[j];
    s.i = j + 1;
  }
  return true;
}

// Lets a leap second through: 60.999999999999 passes and 61 does not, in any hour and minute.
constexpr std::int64_t kSixtyOneSeconds = 61;

// The value test: hour, minute, then the seconds below 61 s.
bool clockTest(Scan& s, const Clock& c, std::int64_t& ps) {
  // Worked out before the test because the error message shows it as well.
  ps = c.picoseconds(s);
  if (c.h > 23 || c.m > 59 || c.s >= kSixtyOneSeconds)
    return s.failWith(Message::invalidTimeOfDay(c.h, c.m, Integer::IS(ps)));
  return true;
}
bool clockValue(Scan& s, const Clock& c, TimeOfDay& t) {
  std::int64_t ps = 0;
  if (!clockTest(s, c, ps)) return false;
  t = TimeOfDay{c.h, c.m, Kern::Num::Pico::MkFixed(Integer::IS(ps))};
  return true;
}

// The offset after its sign; the range is tested only at the end of input.
bool offset(Scan& s, bool negative, std::int64_t& minutes) {
  std::int64_t h = 0, m = 0;
  if (!s.twoDigits(h)) return false;
  // The minutes may be left out, so 05, 0530 and 05:30 are all accepted, the first with 0 minutes.
  if (s.i < s.n) {
    const std::uint8_t b = s.p[s.i];
    if (b >= 0x80) return s.failWith(Message::whole(kNonAscii));
    if (b == ':') {
      ++s.i;
      if (!s.twoDigits(m)) return false;
    } else if (isDigit(b)) {
      // The digit seen is not consumed yet, so twoDigits reads it again as the first of the two.
      if (!s.twoDigits(m)) return false;
    } else {
      return s.failWith(Message::unexpected(b, kTailColonOrDigit));
    }
    if (!s.endDecoded()) return false;
  }
  if (h >= 24 || m >= 60) return s.failWith(Message::invalidTimeZone(h, m));
  // 05:30 is 330 minutes, and -330 after a minus sign. The sign covers the minutes too, which is
  // why it is applied to the total.
  const std::int64_t total = h * 60 + m;
  minutes = negative ? -total : total;
  return true;
}

// A zone whose first character c has been read, as its minutes (Z is 0;
// its zone has the fields of any other offset of 0).
bool zoneFrom(Scan& s, std::uint8_t c, std::int64_t& minutes) {
  if (c == 'Z') {
    minutes = 0;
    return s.endDecoded();
  }
  if (c == '+' || c == '-') return offset(s, c == '-', minutes);
  return s.failWith(Message::unexpected(c, kTailZone));
}
// Z, +00:00 and -00:00 all arrive as 0 and share the one UTC value. hhmm does not come through
// here and builds its zone itself.
TimeZone zoneOfMinutes(std::int64_t m) { return m == 0 ? utcTimeZone() : TimeZone{m, false, {}}; }

// Date, separator and clock of the local, UTC and zoned readers.
bool dateAndClock(Scan& s, Day& day, Clock& c) {
  if (!date(s, day)) return false;
  if (s.i >= s.n) return s.failWith(Message::whole(kEndSeparator));
  const std::uint8_t sep = s.p[s.i];
  if (sep >= 0x80) return s.failWith(Message::whole(kNonAscii));
  if (sep != 'T' && sep != ' ') return s.failWith(Message::unexpected(sep, kTailSeparator));
  ++s.i;
  return clock(s, c);
}

// Date, time and zone: the day, the clock with its seconds in picoseconds,
// the zone's minutes.
bool zoned(Scan& s, Day& day, Clock& c, std::int64_t& ps, std::int64_t& minutes) {
  // The time is tested before the zone is read, so a text with hour 25 and no zone is reported for
  // its time.
  if (!dateAndClock(s, day, c) || !clockTest(s, c, ps)) return false;
  if (c.atEnd) return s.failWith(Message::whole(kEndZoneJoined));
  return zoneFrom(s, c.next, minutes);
}

// Takes a finished value and gives it out only when ok holds; otherwise it moves the message out
// of s, which then has no further use. Pass an rvalue: with an lvalue T would be deduced as a
// reference type.
template <class T>
Result<T> done(Scan& s, bool ok, T&& v) {
  if (!ok) return Kern::Left(std::move(s.fail));
  return Kern::Right(std::forward<T>(v));
}

template <class F>
auto validated(std::string_view utf8, F&& f) -> decltype(f(std::string_view())) {
  // The length of the valid prefix is also the position of the first bad byte. If it is 2, the
  // message ends in at byte 2 and f does not run.
  const std::size_t ok = ::Data::Text::validUtf8Prefix(utf8);
  if (ok != utf8.size()) return Kern::Left(Message::invalidUtf8(ok));
  return f(utf8);
}

// The readers over bytes known to be UTF-8.
Result<Integer> yearOf(std::string_view bytes) {
  Scan s(bytes);
  Integer y;
  After after{};
  std::uint8_t next = 0;
  if (!year(s, y, after, next)) return Kern::Left(std::move(s.fail));
  // year has already refused non-ASCII bytes, so next is a whole character and needs no decoding.
  if (after == After::Char) return Kern::Left(Message::unexpected(next, kTailEnd));
  return Kern::Right(std::move(y));
}

bool quarterLetterAndDigit(Scan& s, std::int64_t& q) {
  if (s.i >= s.n) return s.failWith(Message::whole(kEndQuarter));
  std::uint8_t b = s.p[s.i];
  if (b >= 0x80) return s.failWith(Message::whole(kNonAscii));
  if (b != 'q' && b != 'Q') return s.failWith(Message::unexpected(b, kTailQuarter));
  ++s.i;
  if (s.i >= s.n) return s.failWith(Message::whole(kEndQuarterDigit));
  b = s.p[s.i];
  if (b >= 0x80) return s.failWith(Message::whole(kNonAscii));
  // Tests the range along with the digit: 5 is reported as an unexpected character, not as an
  // invalid value.
  if (b < '1' || b > '4') return s.failWith(Message::unexpected(b, kTailQuarterDigit));
  ++s.i;
  q = b - '0';
  return true;
}

Result<QuarterOfYear> quarterOfYearOf(std::string_view bytes) {
  Scan s(bytes);
  std::int64_t q = 0;
  const bool ok = quarterLetterAndDigit(s, q) && s.endDecoded();
  // After a failed scan q may still be 0; done then drops the value built from it.
  return done(s, ok, QuarterOfYear(q));
}

// The year and the dash after it.
bool yearAndDash(Scan& s, Integer& y) {
  After after{};
  std::uint8_t next = 0;
  if (!year(s, y, after, next)) return false;
  if (after == After::End) return s.failWith(Message::whole(kEndYearDash));
  if (next != '-') return s.failWith(Message::unexpected(next, kTailYearDash));
  return true;
}

Result<Quarter> quarterOf(std::string_view bytes) {
  Scan s(bytes);
  Integer y;
  std::int64_t q = 0;
  if (!yearAndDash(s, y) || !quarterLetterAndDigit(s, q)) return Kern::Left(std::move(s.fail));
  // Numbers the quarters in one unbroken line: 2024-Q3 is 2024 * 4 + 2 = 8098. It carries on below
  // zero, where Q4 of year -1 is -1 and Q1 of year 0 is 0. Integer arithmetic keeps long years
  // from overflowing.
  Quarter v(integerAdd(integerMul(y, Integer::IS(4)), Integer::IS(q - 1)));
  return done(s, s.endDecoded(), std::move(v));
}

Result<Month> monthOf(std::string_view bytes) {
  Scan s(bytes);
  Integer y;
  std::int64_t m = 0;
  if (!yearAndDash(s, y) || !s.twoDigits(m)) return Kern::Left(std::move(s.fail));
  // Comes before the test for trailing input, so 2024-13x is reported as an invalid month and not
  // for its x.
  if (m < 1 || m > 12) return Kern::Left(Message::invalidMonth(std::move(y), m));
  Month v = YearMonth(y, m);
  return done(s, s.endDecoded(), std::move(v));
}

Result<TimeOfDay> timeOfDayOf(std::string_view bytes) {
  Scan s(bytes);
  Clock c;
  TimeOfDay t;
  if (!clock(s, c)) return Kern::Left(std::move(s.fail));
  // Trailing input fails before any value test here.
  if (!c.atEnd) return Kern::Left(Message::unexpected(c.next, kTailEnd));
  // std::move only makes a reference, and t is read inside done, after clockValue has filled it,
  // so the order in which the arguments are evaluated does not matter.
  return done(s, clockValue(s, c, t), std::move(t));
}

Result<Day> dayOf(std::string_view bytes) {
  Scan s(bytes);
  Day d;
  const bool ok = date(s, d) && s.endDecoded();
  return done(s, ok, std::move(d));
}

Result<LocalTime> localTimeOf(std::string_view bytes) {
  Scan s(bytes);
  LocalTime lt;
  Clock c;
  // The time is tested before trailing input here, the other way round from timeOfDayOf: hour 25
  // followed by x is an invalid time in this reader and an unexpected x in that one.
  if (!dateAndClock(s, lt.localDay, c) || !clockValue(s, c, lt.localTimeOfDay)) return Kern::Left(std::move(s.fail));
  if (!c.atEnd) return Kern::Left(Message::unexpected(c.next, kTailEnd));
  return Kern::Right(std::move(lt));
}

Result<TimeZone> timeZoneOf(std::string_view bytes) {
  Scan s(bytes);
  TimeZone z;
  // A zone on its own has a longer message for empty input than a zone missing after a time, which
  // zoned reports.
  if (s.n == 0) return Kern::Left(Message::whole(kEndZone));
  const std::uint8_t c = s.p[0];
  if (c >= 0x80) return Kern::Left(Message::whole(kNonAscii));
  s.i = 1;
  std::int64_t m = 0;
  if (!zoneFrom(s, c, m)) return Kern::Left(std::move(s.fail));
  return Kern::Right(zoneOfMinutes(m));
}

Result<ZonedTime> zonedTimeOf(std::string_view bytes) {
  Scan s(bytes);
  Day day;
  Clock c;
  std::int64_t ps = 0, m = 0;
  if (!zoned(s, day, c, ps, m)) return Kern::Left(std::move(s.fail));
  return Kern::Right(ZonedTime{LocalTime{std::move(day), TimeOfDay{c.h, c.m, Kern::Num::Pico::MkFixed(Integer::IS(ps))}},
                               zoneOfMinutes(m)});
}

// localTimeToUTC's rule in machine words, for the values the readers give
// (hours 0 .. 23, minutes 0 .. 59, offsets within a day): the minutes moved
// by the offset with floor division, the day carried, the seconds as read.
UTCTime toUTC(std::int64_t zoneMinutes, Day day, const Clock& c, std::int64_t ps) {
  // Example: 00:30 at +01:00 gives m = 30 - 60 = -30, so h = 0 - 1 = -1 and shift = -1. The
  // seconds are (23 * 60 + 30) * 60 = 84600, which is 23:30 on the day before.
  const std::int64_t m = c.m - zoneMinutes;
  const std::int64_t h = c.h + floorDiv(m, 60);
  const std::int64_t shift = floorDiv(h, 24);
  // Holds whole hours and minutes only. The seconds read come in with ps, so a leap second
  // survives: 23:59:60 in UTC is 86340 + 60 = 86400 seconds.
  const std::int64_t seconds = ((h - 24 * shift) * 60 + (m - 60 * floorDiv(m, 60))) * 60;
  if (shift != 0) day = addDays(Integer::IS(shift), day);
  // At most 86 400.999999999999 s, a machine word.
  return UTCTime{std::move(day), DiffTime::fromPicoseconds(Integer::IS(seconds * 1000000000000 + ps))};
}

Result<UTCTime> utcTimeOf(std::string_view bytes) {
  Scan s(bytes);
  Day day;
  Clock c;
  std::int64_t ps = 0, m = 0;
  if (!zoned(s, day, c, ps, m)) return Kern::Left(std::move(s.fail));
  return Kern::Right(toUTC(m, std::move(day), c, ps));
}

}  // namespace

namespace detail {
YearScan scanYear(std::string_view bytes) {
  Scan s(bytes);
  YearScan r{YearScan::Stop::Fail, {}, 0, 0, {}};
  After after{};
  std::uint8_t next = 0;
  // On failure stop keeps the value Fail it was made with, and c and rest stay 0.
  if (!year(s, r.year, after, next)) {
    r.fail = std::move(s.fail);
    return r;
  }
  r.stop = after == After::End ? YearScan::Stop::End : YearScan::Stop::Char;
  r.c = next;
  // Past the character given in c, since year has consumed it; when the text ended with the year
  // this is its length.
  r.rest = s.i;
  return r;
}
}  // namespace detail

Result<TimeZone> hhmm(bool negative, const ::Data::Text::Text& t, std::size_t off, std::size_t n) {
  // substr throws when the start lies beyond the end, so off is held to the size, which gives an
  // empty slice and the message for a missing digit. A count n that is too long is cut by substr
  // itself.
  Scan s(t.view().substr(off < t.size() ? off : t.size(), n));
  std::int64_t m = 0;
  if (!offset(s, negative, m)) return Kern::Left(std::move(s.fail));
  return Kern::Right(TimeZone{m, false, {}});
}

// These overloads go straight to the workers, without the UTF-8 check that the string_view
// overloads below make.
Result<Integer> parseYear(const ::Data::Text::Text& t) { return yearOf(t.view()); }
Result<QuarterOfYear> parseQuarterOfYear(const ::Data::Text::Text& t) { return quarterOfYearOf(t.view()); }
Result<Quarter> parseQuarter(const ::Data::Text::Text& t) { return quarterOf(t.view()); }
Result<Month> parseMonth(const ::Data::Text::Text& t) { return monthOf(t.view()); }
Result<TimeOfDay> parseTimeOfDay(const ::Data::Text::Text& t) { return timeOfDayOf(t.view()); }
Result<Day> parseDay(const ::Data::Text::Text& t) { return dayOf(t.view()); }
Result<LocalTime> parseLocalTime(const ::Data::Text::Text& t) { return localTimeOf(t.view()); }
Result<TimeZone> parseTimeZone(const ::Data::Text::Text& t) { return timeZoneOf(t.view()); }
Result<UTCTime> parseUTCTime(const ::Data::Text::Text& t) { return utcTimeOf(t.view()); }
Result<ZonedTime> parseZonedTime(const ::Data::Text::Text& t) { return zonedTimeOf(t.view()); }

// Defines the string_view overload of one reader. T must be the type in the worker's Result,
// because validated returns what the worker returns.
#define STAMPFMT_VALIDATED(name, worker, T) \
  Result<T> name(std::string_view utf8) { return validated(utf8, worker); }
STAMPFMT_VALIDATED(parseYear, yearOf, Integer)
STAMPFMT_VALIDATED(parseQuarterOfYear, quarterOfYearOf, QuarterOfYear)
STAMPFMT_VALIDATED(parseQuarter, quarterOf, Quarter)
STAMPFMT_VALIDATED(parseMonth, monthOf, Month)
STAMPFMT_VALIDATED(parseTimeOfDay, timeOfDayOf, TimeOfDay)
STAMPFMT_VALIDATED(parseDay, dayOf, Day)
STAMPFMT_VALIDATED(parseLocalTime, localTimeOf, LocalTime)
STAMPFMT_VALIDATED(parseTimeZone, timeZoneOf, TimeZone)
STAMPFMT_VALIDATED(parseUTCTime, utcTimeOf, UTCTime)
STAMPFMT_VALIDATED(parseZonedTime, zonedTimeOf, ZonedTime)
#undef STAMPFMT_VALIDATED

}  // namespace Data::Time::FromText
