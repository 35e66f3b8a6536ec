// Bytes from outside into every ISO 8601 reader, as a view (validated by the
// reader) and, when they are UTF-8, as text: no throw, no read outside the
// input, and every value read is written and read back to itself.
#include <Data/Time/FromText.hpp>
#include <Data/Time/ToText.hpp>

#include <cstdint>
#include <string_view>

#include "RoundTrip.hpp"

namespace {

namespace FT = Data::Time::FromText;
namespace TT = Data::Time::ToText;
using Data::Text::Text;

template <class T>
bool same(const T& a, const T& b) {
  return a == b;
}
// A zoned time has no equality of its own: its two parts.
bool same(const Data::Time::ZonedTime& a, const Data::Time::ZonedTime& b) {
  return a.zonedTimeToLocalTime == b.zonedTimeToLocalTime && a.zonedTimeZone == b.zonedTimeZone;
}

template <class T, class Read, class Write>
void check(std::string_view bytes, Read read, Write write) {
  const FT::Result<T> viewed = read(bytes);
  const auto text = Text::fromUtf8(bytes);
  if (!text) {
    if (viewed.isRight()) fuzz::fail("ill-formed bytes read as a value", Kern::fromUtf8(bytes));
    return;
  }
  const FT::Result<T> r = read(*text);
  if (r.isLeft()) {
    (void)r.fromLeft().str();
    return;
  }
  const Text written = Data::Text::Lazy::Builder::toStrictText(write(r.fromRight()));
  const FT::Result<T> back = read(written);
  if (back.isLeft() || !same(back.fromRight(), r.fromRight()))
    fuzz::fail("a value written does not read back to itself", Data::Text::unpack(written));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::asText(data, size);
  using namespace Data::Time;
  check<Kern::Num::Integer>(bytes, [](const auto& t) { return FT::parseYear(t); }, TT::buildYear);
  check<QuarterOfYear>(bytes, [](const auto& t) { return FT::parseQuarterOfYear(t); }, TT::buildQuarterOfYear);
  check<Quarter>(bytes, [](const auto& t) { return FT::parseQuarter(t); }, TT::buildQuarter);
  check<Month>(bytes, [](const auto& t) { return FT::parseMonth(t); }, TT::buildMonth);
  check<TimeOfDay>(bytes, [](const auto& t) { return FT::parseTimeOfDay(t); }, TT::buildTimeOfDay);
  check<Day>(bytes, [](const auto& t) { return FT::parseDay(t); }, TT::buildDay);
  check<LocalTime>(bytes, [](const auto& t) { return FT::parseLocalTime(t); }, TT::buildLocalTime);
  check<TimeZone>(bytes, [](const auto& t) { return FT::parseTimeZone(t); }, TT::buildTimeZone);
  check<UTCTime>(bytes, [](const auto& t) { return FT::parseUTCTime(t); }, TT::buildUTCTime);
  check<ZonedTime>(bytes, [](const auto& t) { return FT::parseZonedTime(t); }, TT::buildZonedTime);
  return 0;
}
