// The letter tables of times of day, zones, the composed local, zoned, UTC
// and universal times, and the lengths of time.
#pragma once

#include <Data/Time/Format/DateInstances.hpp>
#include <Data/Time/Format/TimeAccess.hpp>

namespace Data::Time::Format {

namespace detail {
// The hour on the 12-hour clock, 1 to 12, for any hour: taken from h mod 12
// so that no step overflows at the extremes of the machine integers.
[[nodiscard]] constexpr std::int64_t hour12(std::int64_t h) noexcept {
  std::int64_t r = h % 12;
  // The remainder takes the sign of h, from -11 to 11, so a negative one is moved up into 0 to 11:
  // -1 becomes 11.
  if (r < 0) r += 12;
  // Zero must read as 12 while 1 to 11 stay as they are, hence the shift before the second
  // remainder: 0 goes to 11 and then 12, and 13 goes to 1, then 0, then 1.
  return (r + 11) % 12 + 1;
}

// %H %k %I %l %M %S of a time of day (see PlainFields).
inline bool plainTimeDigits(Char c, const TimeOfDay& x, PlainFields& f, Char*& p) {
  // Other letters leave before f or p is touched, so plainLocalDigits can offer a letter to one
  // table after the other.
  if (c != U'H' && c != U'M' && c != U'S' && c != U'k' && c != U'I' && c != U'l') return false;
  // The time is split on the first time letter and kept in f, so %H:%M:%S reads x once. One f must
  // therefore serve one value only: with a second value the fields of the first would still be
  // used.
  if (!f.haveTime) {
    f.hour = x.todHour;
    f.minute = x.todMin;
    // The floor drops the fraction, so 59.75 seconds give 59, as in the %S case of
    // formatCharacter.
    f.second = Kern::Num::fixedFloor(x.todSec);
    f.haveTime = true;
  }
  const std::int64_t h12 = hour12(f.hour);
  switch (c) {
    case U'H': return putTwo(f.hour, U'0', p);
    case U'k': return putTwo(f.hour, U' ', p);
    case U'I': return putTwo(h12, U'0', p);
    case U'l': return putTwo(h12, U' ', p);
    case U'M': return putTwo(f.minute, U'0', p);
    // The second is an Integer, so isIS has to hold before smallValue is read; otherwise the
    // answer is false and putTwo is not called.
    default: return f.second.isIS() && putTwo(f.second.smallValue(), U'0', p);
  }
}
inline bool plainLocalDigits(Char c, const LocalTime& x, PlainFields& f, Char*& p) {
  // Both halves share f and p. The time letters are tried only when the date half has answered
  // false.
  return plainDateDigits(c, x.localDay, f, p) || plainTimeDigits(c, x.localTimeOfDay, f, p);
}
}  // namespace detail

// The letters of a time of day. Composite letters pass a subformat and the same value to
// formatComposite, and the others write one field. A letter outside the table returns false with
// nothing appended, which lets the local and zoned tables move on to the next one.
template <>
struct FormatTime<TimeOfDay> {
  static bool plainDigits(Char c, const TimeOfDay& x, detail::PlainFields& f, Char*& p) {
    return detail::plainTimeDigits(c, x, f, p);
  }
  static bool formatCharacter(bool, Char c, const FormatOptions& o, const TimeOfDay& x, String& out) {
    const std::int64_t h = x.todHour;
    const std::int64_t h12 = detail::hour12(h);
    switch (c) {
      case U'R': formatComposite(o, U"%H:%M", x, out); return true;
      case U'T': formatComposite(o, U"%H:%M:%S", x, out); return true;
      case U'X': formatComposite(o, o.foLocale.timeFmt, x, out); return true;
      case U'r': formatComposite(o, o.foLocale.time12Fmt, x, out); return true;
      // Hours 0 to 11 take the first text and 12 onwards the second, so midnight counts with the
      // morning and noon with the afternoon. The test uses the 24-hour value, because h12 is 12
      // for both.
      case U'p': formatString(o, h < 12 ? o.foLocale.amPm.first : o.foLocale.amPm.second, out); return true;
      case U'P': {
        // The text is copied because mapCase changes the string it is given, and the locale must
        // keep its own spelling.
        String t = h < 12 ? o.foLocale.amPm.first : o.foLocale.amPm.second;
        detail::mapCase(-1, t, 0);
        formatString(o, t, out);
        return true;
      }
      case U'H': formatNumber(true, 2, U'0', h, o, out); return true;
      case U'k': formatNumber(true, 2, U' ', h, o, out); return true;
      case U'I': formatNumber(true, 2, U'0', h12, o, out); return true;
      case U'l': formatNumber(true, 2, U' ', h12, o, out); return true;
      case U'M': formatNumber(true, 2, U'0', std::int64_t(x.todMin), o, out); return true;
      // Whole seconds only: 59.75 gives 59, and the fraction is left to %q and %Q.
      case U'S': formatNumber(true, 2, U'0', Kern::Num::fixedFloor(x.todSec), o, out); return true;
      // The digits go straight to out with no point before them, unlike %Q.
      case U'q': showPaddedFixedFraction(padOptionOf(true, true, 12, U'0', o), x.todSec, out); return true;
      case U'Q': {
        String fs;
        // The digits are collected apart from out because the point may be written only when there
        // are some. With no digits, %Q adds nothing at all, not even the point.
        showPaddedFixedFraction(padOptionOf(true, false, 12, U'0', o), x.todSec, fs);
        if (!fs.empty()) {
          out.push_back(U'.');
          out.append(fs);
        }
        return true;
      }
      default: return false;
    }
  }
};

// The zone letters. %z writes the offset and %Z the name, or the offset again when the zone has no
// name.
template <>
struct FormatTime<TimeZone> {
  static bool formatCharacter(bool e, Char c, const FormatOptions& o, const TimeZone& x, String& out) {
    // Kept as a lambda so that the text is made only for the letters that need it. With e set the
    // width passed on is 5 instead of 4.
    auto offset = [&] { detail::zoneOffsetText(e, padOptionOf(false, true, e ? 5 : 4, U'0', o), x.timeZoneMinutes, out); };
    switch (c) {
      case U'z': offset(); return true;
      case U'Z':
        // A zone without a name still prints something: its offset, in the form e asks for. When
        // there is a name, e has no effect.
        if (x.timeZoneName.empty())
          offset();
        else
          formatString(o, x.timeZoneName, out);
        return true;
      default: return false;
    }
  }
};

// The letters of a local time, with %c held apart from parts so that ZonedTime can reuse the rest
// and supply a %c of its own.
template <>
struct FormatTime<LocalTime> {
  static bool plainDigits(Char c, const LocalTime& x, detail::PlainFields& f, Char*& p) {
    return detail::plainLocalDigits(c, x, f, p);
  }
  // Without %c: the Day table, then the TimeOfDay table.
  static bool parts(bool e, Char c, const FormatOptions& o, const LocalTime& x, String& out) {
    // The first table to return true has already written its text, so the second must not run. A
    // letter known to both would be taken by the Day table.
    return FormatTime<Day>::formatCharacter(e, c, o, x.localDay, out) ||
           FormatTime<TimeOfDay>::formatCharacter(e, c, o, x.localTimeOfDay, out);
  }
  static bool formatCharacter(bool e, Char c, const FormatOptions& o, const LocalTime& x, String& out) {
    // The locale's format runs over the whole local time, so it can mix date and time letters.
    if (c == U'c') {
      formatComposite(o, o.foLocale.dateTimeFmt, x, out, false);
      return true;
    }
    return parts(e, c, o, x, out);
  }
};

// The letters of a zoned time: %c and %s need the local time and the zone together and are handled
// here; the rest go to the table of one part.
template <>
struct FormatTime<ZonedTime> {
  static bool plainDigits(Char c, const ZonedTime& x, detail::PlainFields& f, Char*& p) {
    return detail::plainLocalDigits(c, x.zonedTimeToLocalTime, f, p);
  }
  static bool formatCharacter(bool e, Char c, const FormatOptions& o, const ZonedTime& x, String& out) {
    if (c == U'c') {
      // The whole zoned value is passed on, so zone letters in the locale's format find their
      // zone.
      formatComposite(o, o.foLocale.dateTimeFmt, x, out);
      return true;
    }
    if (c == U's') {
      // The count is a floor, not a cut towards zero: half a second before the epoch gives -1.
      formatNumber(true, 1, U'0', access::posixSecondsFloor(x), o, out);
      return true;
    }
    // The date and time tables are given false in place of e, so only the zone table sees the
    // caller's flag. It is asked last, for letters the other two declined.
    return FormatTime<LocalTime>::parts(false, c, o, x.zonedTimeToLocalTime, out) ||
           FormatTime<TimeZone>::formatCharacter(e, c, o, x.zonedTimeZone, out);
  }
};

// The letters of a UTC time are those of the zoned time in UTC, and those of
// a universal time those of the local mean time at longitude 0: the
// conversion is made once per format (prepare), and formatCharacter serves
// a caller that asks for one letter.
template <>
struct FormatTime<UTCTime> {
  static ZonedTime prepare(const UTCTime& x) { return access::utcZoned(x); }
  // Each call converts x again, which is why a whole format goes through prepare instead.
  static bool formatCharacter(bool e, Char c, const FormatOptions& o, const UTCTime& x, String& out) {
    return FormatTime<ZonedTime>::formatCharacter(e, c, o, prepare(x), out);
  }
};

template <>
struct FormatTime<UniversalTime> {
  static LocalTime prepare(const UniversalTime& x) { return access::ut1Local(x); }
  static bool formatCharacter(bool e, Char c, const FormatOptions& o, const UniversalTime& x, String& out) {
    // The table is that of a local time, so neither the zone letters nor the %s of ZonedTime are
    // consulted.
    return FormatTime<LocalTime>::formatCharacter(e, c, o, prepare(x), out);
  }
};

// ---- durations ------------------------------------------------------------------------------

template <>
struct FormatTime<NominalDiffTime> {
  static bool formatCharacter(bool e, Char c, const FormatOptions& o, const NominalDiffTime& x, String& out) {
    // Only the picosecond count is passed on, so a NominalDiffTime and a DiffTime of equal count
    // are written alike.
    return detail::durationLetter(e, c, o, access::picos(x), out);
  }
};

template <>
struct FormatTime<DiffTime> {
  static bool formatCharacter(bool e, Char c, const FormatOptions& o, const DiffTime& x, String& out) {
    return detail::durationLetter(e, c, o, access::picos(x), out);
  }
};

template <>
struct FormatTime<CalendarDiffTime> {
  static bool formatCharacter(bool e, Char c, const FormatOptions& o, const CalendarDiffTime& x, String& out) {
    // The months are asked first, and a letter they decline is answered from the time part alone;
    // neither is converted into the other.
    return detail::monthsLetter(c, o, x.ctMonths, out) || detail::durationLetter(e, c, o, access::picos(x.ctTime), out);
  }
};

}  // namespace ::Data::Time::Format
