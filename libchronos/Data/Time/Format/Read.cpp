#include <Data/Time/Format/Read.hpp>

namespace Kern {

namespace {

namespace F = ::Data::Time::Format;
using ::Data::Time::LocalTime;
using ::Data::Time::TimeZone;

const ReadPrec<LocalTime>& localTimes() {
  static const ReadPrec<LocalTime> p = F::detail::timeReader<LocalTime>(U"%Y-%m-%d %H:%M:%S%Q");
  return p;
}
const ReadPrec<TimeZone>& zones() {
  static const ReadPrec<TimeZone> p = F::detail::timeReader<TimeZone>(U"%Z");
  return p;
}

// For each local-time reading, f(t, after t, out).
template <class T, class F>
ReadPrec<T> afterLocalTime(F f) {
  return ReadPrec<T>([f](StringView in, std::size_t pos, int d, ReadResults<T>& out) {
    ReadResults<LocalTime> ts;
    localTimes().run(in, pos, d, ts);
    for (auto& [t, q] : ts) f(in, t, q, d, out);
  });
}

}  // namespace

ReadPrec<::Data::Time::Day> Read<::Data::Time::Day>::readPrec() {
  static const auto p = parens(F::detail::timeReader<::Data::Time::Day>(U"%Y-%m-%d"));
  return p;
}

ReadPrec<::Data::Time::TimeOfDay> Read<::Data::Time::TimeOfDay>::readPrec() {
  static const auto p = parens(F::detail::timeReader<::Data::Time::TimeOfDay>(U"%H:%M:%S%Q"));
  return p;
}

ReadPrec<LocalTime> Read<LocalTime>::readPrec() {
  static const auto p = parens(localTimes());
  return p;
}

ReadPrec<TimeZone> Read<TimeZone>::readPrec() {
  static const auto p = parens(zones());
  return p;
}

ReadPrec<::Data::Time::ZonedTime> Read<::Data::Time::ZonedTime>::readPrec() {
  using ::Data::Time::ZonedTime;
  static const auto p = parens(afterLocalTime<ZonedTime>(
      [](StringView in, const LocalTime& t, std::size_t q, int d, ReadResults<ZonedTime>& out) {
        ReadResults<TimeZone> zs;
        zones().run(in, q, d, zs);
        for (auto& [z, r] : zs) out.emplace_back(ZonedTime{t, std::move(z)}, r);
      }));
  return p;
}

ReadPrec<::Data::Time::UTCTime> Read<::Data::Time::UTCTime>::readPrec() {
  using ::Data::Time::UTCTime;
  static const auto p = afterLocalTime<UTCTime>(
      [](StringView in, const LocalTime& t, std::size_t q, int d, ReadResults<UTCTime>& out) {
        ReadResults<TimeZone> zs;
        zones().run(in, q, d, zs);
        for (auto& [z, r] : zs) out.emplace_back(::Data::Time::localTimeToUTC(z, t), r);
        out.emplace_back(::Data::Time::localTimeToUTC(::Data::Time::utc(), t), q);
      });
  return p;
}

ReadPrec<::Data::Time::UniversalTime> Read<::Data::Time::UniversalTime>::readPrec() {
  using ::Data::Time::UniversalTime;
  static const auto p = afterLocalTime<UniversalTime>(
      [](StringView, const LocalTime& t, std::size_t q, int, ReadResults<UniversalTime>& out) {
        out.emplace_back(::Data::Time::localTimeToUT1(Num::Rational(0), t), q);
      });
  return p;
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
