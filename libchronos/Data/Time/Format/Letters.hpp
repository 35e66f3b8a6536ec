// The letters that the tables of several types share, over plain numbers:
// month and week-day names and numbers, zone offsets, lengths of time in
// picoseconds and counts of months and days.
#pragma once

#include <cstdint>

#include <Data/Time/Format/Class.hpp>
#include <Data/Time/Format/Locale.hpp>

namespace Data::Time::Format::detail {

// A name at position i of a locale list (formatString); a short list gives
// no text for the positions past its end.
void nameAt(const FormatOptions& o, const std::vector<std::pair<String, String>>& xs, std::int64_t i, bool full,
            String& out);

// Y y C B b h m over a year and a month of the year.
bool monthLetter(Char c, const FormatOptions& o, const Integer& year, std::int64_t month, String& out);
// A u w a over a day of the week from 0 = Sunday.
bool weekDayLetter(Char c, const FormatOptions& o, std::int64_t fromSunday, String& out);

[[nodiscard]] Integer floorDiv100(const Integer& y);
[[nodiscard]] Integer floorMod100(const Integer& y);

// The offset text: the sign, then hhmm (under pad) or, with the colon, the
// hours under pad less three and ":mm".
void zoneOffsetText(bool colon, PadOption pad, std::int64_t minutes, String& out);

// w d D h H m M s S and the E forms of s and S, over picoseconds.
bool durationLetter(bool e, Char c, const FormatOptions& o, const Integer& pico, String& out);
// y b B over a count of months.
bool monthsLetter(Char c, const FormatOptions& o, const Integer& months, String& out);
// w d D over a count of days.
bool daysLetter(Char c, const FormatOptions& o, const Integer& days, String& out);

}  // namespace ::Data::Time::Format::detail
