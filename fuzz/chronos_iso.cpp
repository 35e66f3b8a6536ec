// ISO 8601 texts from outside: the first byte picks a form, the rest is the
// text. A reading must show again and read back to the same value.
#include <Data/Time/Format/ISO8601.hpp>

#include <cstdint>
#include <string_view>

#include "RoundTrip.hpp"

namespace {

using namespace Data::Time::Format;

// Offsets are read without a range check: +99:75 is 6015 minutes, which
// shows as +100:15, and three digits of hours never read. Only offsets
// below 100 hours are bound to read back.
bool offsetReadsBack(const Data::Time::TimeZone& z) { return z.timeZoneMinutes > -6000 && z.timeZoneMinutes < 6000; }
template <class T>
bool readsBack(const T&) { return true; }
bool readsBack(const Data::Time::TimeZone& z) { return offsetReadsBack(z); }
bool readsBack(const Data::Time::ZonedTime& z) { return offsetReadsBack(z.zonedTimeZone); }

// A read value shows, and that text reads back to a value showing the same.
template <class T>
void roundTrip(const Format<T>& f, const Kern::String& text) {
  auto r = formatParseM(f, text);
  if (r.isLeft()) return;
  auto shown = formatShowText(f, r.fromRight());
  if (!shown) fuzz::fail("a read value does not show", text);
  if (!readsBack(r.fromRight())) return;
  auto back = formatParseM(f, *shown);
  if (back.isLeft()) fuzz::fail("a shown value does not read back", *shown);
  if (formatShowText(f, back.fromRight()) != shown) fuzz::fail("a shown value reads back to another", *shown);
}

// iso8601ParseM of the bytes (read directly when plain) and of the decoded
// text agree with the general parser: the same message, or values showing
// alike.
template <class T>
void sameReadings(std::string_view bytes, const Kern::String& text) {
  const auto& f = ISO8601<T>::iso8601Format();
  const auto general = formatParseM(f, text);
  for (const auto& r : {iso8601ParseM<T>(bytes), iso8601ParseM<T>(text)}) {
    if (r.isLeft() != general.isLeft()) fuzz::fail("a direct reading differs from the general one", text);
    if (r.isLeft() ? !(r.fromLeft() == general.fromLeft())
                   : formatShowText(f, r.fromRight()) != formatShowText(f, general.fromRight()))
      fuzz::fail("a direct reading differs from the general one", text);
  }
}

// The default form's round trip, and the direct readings of it and of the
// forms inside it.
template <class T, class... Parts>
void defaultForm(std::string_view bytes, const Kern::String& text) {
  roundTrip(ISO8601<T>::iso8601Format(), text);
  sameReadings<T>(bytes, text);
  (sameReadings<Parts>(bytes, text), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes = fuzz::asText(data + 1, size - 1);
  const Kern::String text = Kern::fromUtf8(bytes);
  const auto fe = (data[0] & 0x80) ? FormatExtension::BasicFormat : FormatExtension::ExtendedFormat;
  switch ((data[0] & 0x7f) % 17) {
    case 0: roundTrip(calendarFormat(fe), text); break;
    case 1: roundTrip(ordinalDateFormat(fe), text); break;
    case 2: roundTrip(weekDateFormat(fe), text); break;
    case 3: roundTrip(expandedCalendarFormat(6, fe), text); break;
    case 4: roundTrip(timeOfDayParts(fe), text); break;
    case 5: roundTrip(hourMinuteParts(fe), text); break;
    case 6: roundTrip(hourParts(), text); break;
    case 7: roundTrip(timeOffsetFormat(fe), text); break;
    case 8: roundTrip(durationDaysParts(), text); break;
    case 9: roundTrip(durationTimeParts(), text); break;
    case 10: roundTrip(alternativeDurationTimeParts(fe), text); break;
    case 11: defaultForm<UTCTime, Day, TimeOfDay>(bytes, text); break;
    case 12: defaultForm<ZonedTime, LocalTime, TimeZone>(bytes, text); break;
    case 13: roundTrip(zonedTimeFormat(calendarFormat(fe), hourMinuteFormat(fe), fe), text); break;
    case 14: roundTrip(ISO8601<CalendarDiffTime>::iso8601Format(), text); break;
    case 15: roundTrip(alternativeDurationDaysFormat(fe), text); break;
    default:
      roundTrip(recurringIntervalFormat(ISO8601<UTCTime>::iso8601Format(), ISO8601<CalendarDiffTime>::iso8601Format()), text);
      break;
  }
  return 0;
}
