// Reading time values from ISO 8601 text, with an exact message for every
// way a text can fail.
//
// Every reader takes one strict text (Data::Text::Text) and gives
// Kern::Either<Message, T>: never a throw, never a partial value. The whole
// input must be one value, and the first failure in reading order is the
// result. The readers test the UTF-8 bytes at their offsets and never
// decode, except to name the first character of trailing input after a
// field of fixed length ("Unexpected 'é', expecting end-of-input"); where
// the grammar could still go on, a byte of 0x80 or above is "Non-ASCII
// character".
//
// The std::string_view overloads take bytes that are not known to be
// UTF-8: they validate first, and give the left message
// "Data.Text: invalid UTF-8 at byte N" for ill-formed bytes (the text the
// checked Data::Text::Text gives), so that the decoding of a trailing
// character never steps past the bytes there are.
//
// Kept as it is read, documented here: a sixtieth second is taken at any
// minute, so 12:30:60Z reads as 45 060 s, the same instant as 12:31:00Z.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include <Data/Text.hpp>
#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Calendar/Month.hpp>
#include <Data/Time/Calendar/Quarter.hpp>
#include <Data/Time/Clock.hpp>
#include <Data/Time/LocalTime.hpp>
#include <Kern/Char.hpp>
#include <Kern/Either.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Show.hpp>

namespace Data::Time::FromText {

using Kern::Num::Integer;

// A reader's failure. It records what went wrong (which message piece, the
// character found, the values out of range); its text is built when it is
// read, so a caller that only tests left or right never builds one.
class Message {
 public:
  enum class Kind : std::uint8_t {
    Whole,             // a message standing alone
    Unexpected,        // "Unexpected '" c tail
    InvalidMonth,      // "invalid month:(year,month)"
    InvalidDay,        // "invalid day:(year,month,day)"
    InvalidTimeOfDay,  // "Invalid time of day:(hour,minute,seconds)"
    InvalidTimeZone,   // "Invalid TimeZone:(hours,minutes)"
    InvalidUtf8,       // the string_view overloads: bytes that are not UTF-8
  };

  Message() noexcept = default;
  [[nodiscard]] static Message whole(const char* text) noexcept { return Message(Kind::Whole, text); }
  [[nodiscard]] static Message unexpected(Kern::Char c, const char* tail) noexcept {
    Message m(Kind::Unexpected, tail);
    m.c_ = c;
    return m;
  }
  [[nodiscard]] static Message invalidMonth(Integer year, std::int64_t month) noexcept;
  [[nodiscard]] static Message invalidDay(Integer year, std::int64_t month, std::int64_t day) noexcept;
  [[nodiscard]] static Message invalidTimeOfDay(std::int64_t h, std::int64_t m, Integer picoseconds) noexcept;
  [[nodiscard]] static Message invalidTimeZone(std::int64_t h, std::int64_t m) noexcept;
  [[nodiscard]] static Message invalidUtf8(std::size_t at) noexcept;

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  // The text, built now (UTF-8).
  [[nodiscard]] std::string str() const;
  [[nodiscard]] Kern::String text() const { return Kern::String(str()); }

  friend bool operator==(const Message& a, const Message& b) { return a.str() == b.str(); }
  friend bool operator==(const Message& a, std::string_view b) { return a.str() == b; }

 private:
  Message(Kind k, const char* piece) noexcept : kind_(k), piece_(piece) {}
  Kind kind_ = Kind::Whole;
  Kern::Char c_ = 0;
  const char* piece_ = "";
  std::int64_t a_ = 0, b_ = 0;
  Integer big_;  // the year, or the seconds in picoseconds
};

std::ostream& operator<<(std::ostream& os, const Message& m);

template <class T>
using Result = Kern::Either<Message, T>;

// The zone of the letter Z: 0 minutes, not summer-only, no name.
[[nodiscard]] const TimeZone& utcTimeZone() noexcept;

// The stepping operation: at an empty text, atEnd unchanged; at a first
// byte of 0x80 or above, "Non-ASCII character" (k is not called);
// otherwise k(the byte as a character, the text after it).
template <class T, class K>
[[nodiscard]] Result<T> unconsAscii(Result<T> atEnd, K&& k, const ::Data::Text::Text& t) {
  if (t.empty()) return atEnd;
  const std::uint8_t b = t.byteAt(0);
  if (b >= 0x80) return Kern::Left(Message::whole("Non-ASCII character"));
  return k(Kern::Char(b), t.dropBytes(1));
}

// The year grammar with its continuations: end(year) at the end of the
// input, next(year, c, rest) at the ASCII character c after the digits.
template <class T, class End, class Next>
[[nodiscard]] Result<T> parseYear_(End&& end, Next&& next, const ::Data::Text::Text& t);

[[nodiscard]] Result<Integer> parseYear(const ::Data::Text::Text& t);
[[nodiscard]] Result<QuarterOfYear> parseQuarterOfYear(const ::Data::Text::Text& t);
[[nodiscard]] Result<Quarter> parseQuarter(const ::Data::Text::Text& t);
[[nodiscard]] Result<Month> parseMonth(const ::Data::Text::Text& t);
[[nodiscard]] Result<TimeOfDay> parseTimeOfDay(const ::Data::Text::Text& t);
[[nodiscard]] Result<Day> parseDay(const ::Data::Text::Text& t);
[[nodiscard]] Result<LocalTime> parseLocalTime(const ::Data::Text::Text& t);
[[nodiscard]] Result<TimeZone> parseTimeZone(const ::Data::Text::Text& t);
[[nodiscard]] Result<UTCTime> parseUTCTime(const ::Data::Text::Text& t);
[[nodiscard]] Result<ZonedTime> parseZonedTime(const ::Data::Text::Text& t);
// The offset after its sign (negative: the sign was '-'), read from the
// bytes [off, off + n) of t.
[[nodiscard]] Result<TimeZone> hhmm(bool negative, const ::Data::Text::Text& t, std::size_t off, std::size_t n);

// The same readers over bytes that are validated first.
[[nodiscard]] Result<Integer> parseYear(std::string_view utf8);
[[nodiscard]] Result<QuarterOfYear> parseQuarterOfYear(std::string_view utf8);
[[nodiscard]] Result<Quarter> parseQuarter(std::string_view utf8);
[[nodiscard]] Result<Month> parseMonth(std::string_view utf8);
[[nodiscard]] Result<TimeOfDay> parseTimeOfDay(std::string_view utf8);
[[nodiscard]] Result<Day> parseDay(std::string_view utf8);
[[nodiscard]] Result<LocalTime> parseLocalTime(std::string_view utf8);
[[nodiscard]] Result<TimeZone> parseTimeZone(std::string_view utf8);
[[nodiscard]] Result<UTCTime> parseUTCTime(std::string_view utf8);
[[nodiscard]] Result<ZonedTime> parseZonedTime(std::string_view utf8);

namespace detail {
// The year grammar over bytes: Ok with the year and where it stopped.
struct YearScan {
  enum class Stop : std::uint8_t { End, Char, Fail } stop;
  Integer year;
  Kern::Char c = 0;     // the character after the digits (Stop::Char)
  std::size_t rest = 0; // the offset after it
  Message fail;
};
[[nodiscard]] YearScan scanYear(std::string_view bytes);
}  // namespace detail

template <class T, class End, class Next>
Result<T> parseYear_(End&& end, Next&& next, const ::Data::Text::Text& t) {
  detail::YearScan s = detail::scanYear(t.view());
  switch (s.stop) {
    case detail::YearScan::Stop::End:
      return end(std::move(s.year));
    case detail::YearScan::Stop::Char:
      return next(std::move(s.year), s.c, t.dropBytes(s.rest));
    default:
      return Kern::Left(std::move(s.fail));
  }
}

}  // namespace Data::Time::FromText

namespace Kern {
// The message's text as a string literal, so a result shows as Left "...".
template <>
struct Show<::Data::Time::FromText::Message> : ShowDefaults<::Data::Time::FromText::Message> {
  static void showsPrec(int d, const ::Data::Time::FromText::Message& m, String& out) {
    Show<String>::showsPrec(d, m.text(), out);
  }
};
}  // namespace Kern
