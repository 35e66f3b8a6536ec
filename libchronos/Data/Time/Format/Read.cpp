/*
 * Builds the text readers behind Read and the stream operators of the time types. Two shared
 * readers, one for a local date and time and one for a zone, are the pieces: types that combine
 * them run the local-time reader first and start what follows where each of its readings ended.
 * Results are appended to a list with their end positions, so an ambiguous text gives several
 * entries.
 */
#include <Data/Time/Format/Read.hpp>
#include <Kern/Once.hpp>

namespace Kern {

namespace {

namespace F = ::Data::Time::Format;
using ::Data::Time::LocalTime;
using ::Data::Time::TimeZone;

// Kept without parens because the combined readers use it as a bare prefix: a local time in its
// own parentheses, then a zone, has no reading as a ZonedTime.
const ReadPrec<LocalTime>& localTimes() {
  static constinit Kern::Once<const ReadPrec<LocalTime>> p;
  return p.get([] { return F::detail::timeReader<LocalTime>(U"%Y-%m-%d %H:%M:%S%Q"); });
}
const ReadPrec<TimeZone>& zones() {
  static constinit Kern::Once<const ReadPrec<TimeZone>> p;
  return p.get([] { return F::detail::timeReader<TimeZone>(U"%Z"); });
}

// For each local-time reading, f(t, after t, out).
template <class T, class F>
ReadPrec<T> afterLocalTime(F f) {
  // The local times need their own list, as one text can give several: a fraction .25 can end
  // after the dot, the 2 or the 5, and f continues from each end that built a time.
  return ReadPrec<T>([f](StringView in, std::size_t pos, int d, ReadResults<T>& out) {
    ReadResults<LocalTime> ts;
    localTimes().run(in, pos, d, ts);
    for (auto& [t, q] : ts) f(in, t, q, d, out);
  });
}

}  // namespace

ReadPrec<::Data::Time::Day> Read<::Data::Time::Day>::readPrec() {
  static constinit Kern::Once<const ReadPrec<::Data::Time::Day>> p;
  return p.get([] { return parens(F::detail::timeReader<::Data::Time::Day>(U"%Y-%m-%d")); });
}

ReadPrec<::Data::Time::TimeOfDay> Read<::Data::Time::TimeOfDay>::readPrec() {
  static constinit Kern::Once<const ReadPrec<::Data::Time::TimeOfDay>> p;
  return p.get([] { return parens(F::detail::timeReader<::Data::Time::TimeOfDay>(U"%H:%M:%S%Q")); });
}

ReadPrec<LocalTime> Read<LocalTime>::readPrec() {
  static constinit Kern::Once<const ReadPrec<LocalTime>> p;
  return p.get([] { return parens(localTimes()); });
}

ReadPrec<TimeZone> Read<TimeZone>::readPrec() {
  static constinit Kern::Once<const ReadPrec<TimeZone>> p;
  return p.get([] { return parens(zones()); });
}

ReadPrec<::Data::Time::ZonedTime> Read<::Data::Time::ZonedTime>::readPrec() {
  using ::Data::Time::ZonedTime;
  static constinit Kern::Once<const ReadPrec<::Data::Time::ZonedTime>> p;
  return p.get([] {
    return parens(afterLocalTime<ZonedTime>(
        [](StringView in, const LocalTime& t, std::size_t q, int d, ReadResults<ZonedTime>& out) {
          // With no zone at q this list stays empty and the local time yields nothing, so the zone
          // is mandatory here.
          ReadResults<TimeZone> zs;
          zones().run(in, q, d, zs);
          for (auto& [z, r] : zs) out.emplace_back(ZonedTime{t, std::move(z)}, r);
        }));
  });
}

ReadPrec<::Data::Time::UTCTime> Read<::Data::Time::UTCTime>::readPrec() {
  using ::Data::Time::UTCTime;
  static constinit Kern::Once<const ReadPrec<::Data::Time::UTCTime>> p;
  return p.get([] {
    return afterLocalTime<UTCTime>(
        [](StringView in, const LocalTime& t, std::size_t q, int d, ReadResults<UTCTime>& out) {
          // Order matters within each local time: for 03:04:05 +0100 the zoned reading, 02:04:05
          // UTC, comes first, then 03:04:05 UTC ending at q with the offset left unread. That last
          // entry is added even when a zone was found.
          ReadResults<TimeZone> zs;
          zones().run(in, q, d, zs);
          for (auto& [z, r] : zs) out.emplace_back(::Data::Time::localTimeToUTC(z, t), r);
          out.emplace_back(::Data::Time::localTimeToUTC(::Data::Time::utc(), t), q);
        });
  });
}

ReadPrec<::Data::Time::UniversalTime> Read<::Data::Time::UniversalTime>::readPrec() {
  using ::Data::Time::UniversalTime;
  static constinit Kern::Once<const ReadPrec<::Data::Time::UniversalTime>> p;
  return p.get([] {
    return afterLocalTime<UniversalTime>(
        [](StringView, const LocalTime& t, std::size_t q, int, ReadResults<UniversalTime>& out) {
          // Ends at q, so a zone after the local time stays unread.
          out.emplace_back(::Data::Time::localTimeToUT1(Num::Rational(0), t), q);
        });
  });
}

}  // namespace Kern

namespace Data::Time {
std::istream& operator>>(std::istream& is, Day& x) { return Kern::readFrom(is, x); }
std::istream& operator>>(std::istream& is, TimeOfDay& x) { return Kern::readFrom(is, x); }
std::istream& operator>>(std::istream& is, LocalTime& x) { return Kern::readFrom(is, x); }
std::istream& operator>>(std::istream& is, TimeZone& x) { return Kern::readFrom(is, x); }
std::istream& operator>>(std::istream& is, ZonedTime& x) { return Kern::readFrom(is, x); }
std::istream& operator>>(std::istream& is, UTCTime& x) { return Kern::readFrom(is, x); }
std::istream& operator>>(std::istream& is, UniversalTime& x) { return Kern::readFrom(is, x); }
}  // namespace Data::Time
