/*
 * Renders single letters of the % language from plain numbers, appending the text to out. Each
 * letter function is one table: it returns true for a letter it handles, even if no text came of
 * it, and false with out untouched for a letter outside its table. Names are picked from the
 * locale lists by position. Years are split by floored division, while lengths of time, months and
 * days use the quot and rem pair.
 */
#include <Data/Time/Format/Letters.hpp>
#include <Kern/Once.hpp>

namespace Data::Time::Format::detail {

using Kern::Num::integerDiv;
using Kern::Num::integerMod;
using Kern::Num::integerQuot;
using Kern::Num::integerRem;

void nameAt(const FormatOptions& o, const std::vector<std::pair<String, String>>& xs, std::int64_t i, bool full,
            String& out) {
  // The sign is tested first, since a negative i cast to unsigned would become a huge position.
  // Month 0 arrives here as -1 and writes nothing, as does month 13 against a list of twelve.
  if (i < 0 || std::uint64_t(i) >= xs.size()) return;
  const auto& p = xs[std::size_t(i)];
  formatString(o, full ? p.first : p.second, out);
}

// Flooring keeps the two-digit year in 0..99 for negative years too: -1 gives century -1 and year
// 99, and -1 * 100 + 99 is -1 again.
Integer floorDiv100(const Integer& y) { return integerDiv(y, Integer(100)); }
Integer floorMod100(const Integer& y) { return integerMod(y, Integer(100)); }

bool monthLetter(Char c, const FormatOptions& o, const Integer& year, std::int64_t month, String& out) {
  switch (c) {
    case U'Y': formatNumber(false, 4, U'0', year, o, out); return true;
    case U'y': formatNumber(true, 2, U'0', floorMod100(year), o, out); return true;
    case U'C': formatNumber(false, 2, U'0', floorDiv100(year), o, out); return true;
    case U'B': nameAt(o, o.foLocale.months, month - 1, true, out); return true;
    case U'b':
    case U'h': nameAt(o, o.foLocale.months, month - 1, false, out); return true;
    case U'm': formatNumber(true, 2, U'0', month, o, out); return true;
    default: return false;
  }
}

bool weekDayLetter(Char c, const FormatOptions& o, std::int64_t fromSunday, String& out) {
  switch (c) {
    case U'A': nameAt(o, o.foLocale.wDays, fromSunday, true, out); return true;
    case U'a': nameAt(o, o.foLocale.wDays, fromSunday, false, out); return true;
    // Sunday is 0 in fromSunday but 7 for this letter; the other days are 1 to 6 under both u and
    // w.
    case U'u': formatNumber(true, 1, U'0', fromSunday == 0 ? std::int64_t(7) : fromSunday, o, out); return true;
    case U'w': formatNumber(true, 1, U'0', fromSunday, o, out); return true;
    default: return false;
  }
}

// -330 minutes writes '-', then h = 5 and n = 30: the single number 530 under pad, or with the
// colon 5 under a narrower pad and ":30". The sign goes out before any padding, and a zero offset
// gets '+'.
void zoneOffsetText(bool colon, PadOption pad, std::int64_t minutes, String& out) {
  out.push_back(minutes < 0 ? U'-' : U'+');
  // The magnitude of the smallest offset does not fit; its hours still do.
  const std::uint64_t m = minutes < 0 ? std::uint64_t(0) - std::uint64_t(minutes) : std::uint64_t(minutes);
  const auto h = std::int64_t(m / 60), n = std::int64_t(m % 60);
  if (!colon) {
    // Taking off 59 leaves room for n; larger hours would overflow 64 bits once multiplied by 100,
    // so they go through Integer.
    if (h <= (INT64_MAX - 59) / 100)
      appendPaddedNum(pad, h * 100 + n, out);
    else
      appendPaddedNum(pad, Integer(h) * Integer(100) + Integer(n), out);
    return;
  }
  // The three columns taken off are those of ":mm"; a width of 3 or less becomes 0 instead of
  // going below it.
  const PadOption hp = pad.isPad() ? Pad(pad.width > 3 ? pad.width - 3 : 0, pad.padChar) : NoPad;
  appendPaddedNum(hp, h, out);
  out.push_back(U':');
  out.push_back(Char(U'0' + n / 10));
  out.push_back(Char(U'0' + n % 10));
}

namespace {

using ::Data::Time::detail::picosPerSecond;

// Divides once, by the unit's length in picoseconds. For 90061 s a unit of 3600 gives 25, so h
// shows 25 and H shows 25 rem 24 = 1.
Integer quotSeconds(const Integer& pico, std::int64_t seconds) {
  return integerQuot(pico, Integer(seconds) * picosPerSecond());
}

}  // namespace

bool durationLetter(bool e, Char c, const FormatOptions& o, const Integer& pico, String& out) {
  switch (c) {
    case U'w': formatNumberStd(1, quotSeconds(pico, 604800), o, out); return true;
    case U'd': formatNumberStd(1, quotSeconds(pico, 86400), o, out); return true;
    case U'D': formatNumberStd(1, integerRem(quotSeconds(pico, 86400), Integer(7)), o, out); return true;
    case U'h': formatNumberStd(1, quotSeconds(pico, 3600), o, out); return true;
    case U'H': formatNumberStd(2, integerRem(quotSeconds(pico, 3600), Integer(24)), o, out); return true;
    case U'm': formatNumberStd(1, quotSeconds(pico, 60), o, out); return true;
    case U'M': formatNumberStd(2, integerRem(quotSeconds(pico, 60), Integer(60)), o, out); return true;
    case U's':
      if (!e) {
        formatNumberStd(1, quotSeconds(pico, 1), o, out);
      } else {
        showPaddedFixed(NoPad, padOptionOf(true, false, 12, U'0', o), FixedView{pico, 12}, out);
      }
      return true;
    case U'S':
      if (!e) {
        formatNumberStd(2, integerRem(quotSeconds(pico, 1), Integer(60)), o, out);
      } else {
        const PadOption pad = padOptionOf(true, false, 12, U'0', o);
        const PadOption intPart = pad.isPad() ? Pad(2, pad.padChar) : NoPad;
        // The rest after the whole minutes, fraction included: 75.5 s holds one minute and leaves
        // 15.5 s.
        const Integer r = pico - Integer(60) * picosPerSecond() * quotSeconds(pico, 60);
        showPaddedFixed(intPart, pad, FixedView{r, 12}, out);
      }
      return true;
    default: return false;
  }
}

// 14 months give 1 for y, 2 for B and the full 14 for b.
bool monthsLetter(Char c, const FormatOptions& o, const Integer& months, String& out) {
  switch (c) {
    case U'y': formatNumberStd(1, integerQuot(months, Integer(12)), o, out); return true;
    case U'b': formatNumberStd(1, months, o, out); return true;
    case U'B': formatNumberStd(2, integerRem(months, Integer(12)), o, out); return true;
    default: return false;
  }
}

bool daysLetter(Char c, const FormatOptions& o, const Integer& days, String& out) {
  switch (c) {
    case U'w': formatNumberStd(1, integerQuot(days, Integer(7)), o, out); return true;
    case U'd': formatNumberStd(1, days, o, out); return true;
    case U'D': formatNumberStd(1, integerRem(days, Integer(7)), o, out); return true;
    default: return false;
  }
}

}  // namespace Data::Time::Format::detail
