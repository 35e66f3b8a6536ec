// The text readers of the time types (Kern::read and friends). The first
// byte picks the type and the mode: a lower-case letter reads the rest of
// the input as UTF-8 text (a value read shows, and that text reads back to
// the same value), an upper-case letter builds a value of the type from the
// rest of the input and checks that its text form reads back to it.
//
//   a Day   b TimeOfDay   c LocalTime   d TimeZone   e ZonedTime   f UTCTime
//   g UniversalTime   h DayOfWeek   i QuarterOfYear   j Month   k Quarter
//   l DiffTime   m NominalDiffTime   n vector of Day   o optional UTCTime
#include <fuzzer/FuzzedDataProvider.h>

#include <Data/Time/Calendar/Read.hpp>
#include <Data/Time/Clock.hpp>
#include <Data/Time/Clock/Internal/DiffTime/Read.hpp>
#include <Data/Time/Format/Read.hpp>
#include <Data/Time/LocalTime.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RoundTrip.hpp"

namespace {

namespace T = Data::Time;
using Kern::Num::Integer;

// A zoned time has no equality of its own: its two parts.
template <class X>
bool same(const X& a, const X& b) {
  return a == b;
}
bool same(const T::ZonedTime& a, const T::ZonedTime& b) {
  return a.zonedTimeToLocalTime == b.zonedTimeToLocalTime && a.zonedTimeZone == b.zonedTimeZone;
}
bool same(const std::optional<T::UTCTime>& a, const std::optional<T::UTCTime>& b) { return a == b; }

template <class X>
void roundTrip(const X& x, std::string_view input) {
  const Kern::String s = Kern::show(x);
  const std::optional<X> y = Kern::readMaybe<X>(Kern::StringView(s));
  if (!y) fuzz::fail("the text form does not read back", s);
  if (!same(*y, x)) fuzz::fail("the text form reads back to another value", s);
  if (Kern::show(*y) != s) fuzz::fail("the value read back shows differently", input);
}

struct ReadText {
  std::string_view text;
  template <class X>
  void operator()() const {
    if (const std::optional<X> v = fuzz::readOrNothing<X>(text)) roundTrip(*v, text);
  }
};

// Values in the ranges the types keep: years of either sign and any
// length, offsets below 100 hours, leap seconds included.
Integer bigOf(FuzzedDataProvider& in) {
  const std::int64_t v = in.ConsumeIntegral<std::int64_t>();
  return in.ConsumeBool() ? Integer::IS(v % 10000000) : Integer::IS(v) * Integer::IS(v);
}
T::Day dayOf(FuzzedDataProvider& in) { return T::Day(bigOf(in)); }
T::TimeOfDay timeOfDayOf(FuzzedDataProvider& in) {
  const std::int64_t h = in.ConsumeIntegralInRange<std::int64_t>(0, 23);
  const std::int64_t m = in.ConsumeIntegralInRange<std::int64_t>(0, 59);
  const std::int64_t ps = in.ConsumeIntegralInRange<std::int64_t>(0, 60999999999999);
  return {h, m, Kern::Num::Pico::MkFixed(Integer::IS(ps))};
}
T::LocalTime localTimeOf(FuzzedDataProvider& in) {
  T::Day d = dayOf(in);
  return {std::move(d), timeOfDayOf(in)};
}
T::TimeZone zoneOf(FuzzedDataProvider& in) {
  T::TimeZone z;
  z.timeZoneMinutes = in.ConsumeIntegralInRange<std::int64_t>(-5999, 5999);
  return z;
}
T::UTCTime utcOf(FuzzedDataProvider& in) {
  T::Day d = dayOf(in);
  const std::int64_t ps = in.ConsumeIntegralInRange<std::int64_t>(0, 86400999999999999);
  return {std::move(d), T::DiffTime::fromPicoseconds(Integer::IS(ps))};
}

struct Build {
  FuzzedDataProvider* in;
  std::string_view input;
  template <class X>
  void operator()() const {
    FuzzedDataProvider& i = *in;
    if constexpr (std::is_same_v<X, T::Day>) roundTrip(dayOf(i), input);
    else if constexpr (std::is_same_v<X, T::TimeOfDay>) roundTrip(timeOfDayOf(i), input);
    else if constexpr (std::is_same_v<X, T::LocalTime>) roundTrip(localTimeOf(i), input);
    else if constexpr (std::is_same_v<X, T::TimeZone>) roundTrip(zoneOf(i), input);
    else if constexpr (std::is_same_v<X, T::ZonedTime>) {
      T::LocalTime l = localTimeOf(i);
      roundTrip(T::ZonedTime{std::move(l), zoneOf(i)}, input);
    } else if constexpr (std::is_same_v<X, T::UTCTime>) roundTrip(utcOf(i), input);
    else if constexpr (std::is_same_v<X, T::UniversalTime>) {
      // Shown to the picosecond: a date of whole picoseconds reads back.
      const Integer days = bigOf(i);
      const Integer ps = Integer::IS(i.ConsumeIntegralInRange<std::int64_t>(0, 86399999999999999));
      const Integer perDay = Integer::IS(86400) * Integer::IS(1000000000000);
      roundTrip(T::UniversalTime(Kern::Num::ratio(days * perDay + ps, perDay)), input);
    } else if constexpr (std::is_same_v<X, T::DayOfWeek>) roundTrip(T::DayOfWeek(i.ConsumeIntegralInRange<int>(1, 7)), input);
    else if constexpr (std::is_same_v<X, T::QuarterOfYear>)
      roundTrip(T::QuarterOfYear(i.ConsumeIntegralInRange<int>(1, 4)), input);
    else if constexpr (std::is_same_v<X, T::Month>) roundTrip(T::Month(bigOf(i)), input);
    else if constexpr (std::is_same_v<X, T::Quarter>) roundTrip(T::Quarter(bigOf(i)), input);
    else if constexpr (std::is_same_v<X, T::DiffTime> || std::is_same_v<X, T::NominalDiffTime>)
      roundTrip(X::fromPicoseconds(bigOf(i)), input);
    else if constexpr (std::is_same_v<X, std::vector<T::Day>>) {
      X v;
      for (std::size_t n = i.ConsumeIntegralInRange<std::size_t>(0, 5); n > 0; --n) v.push_back(dayOf(i));
      roundTrip(v, input);
    } else {
      roundTrip(i.ConsumeBool() ? X{utcOf(i)} : X{}, input);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fuzz::Pick p = fuzz::pick(data[0]);
  const std::string_view text = fuzz::asText(data + 1, size - 1);
  FuzzedDataProvider in(data + 1, size - 1);
  auto run = [&](auto f) {
    fuzz::withType<T::Day, T::TimeOfDay, T::LocalTime, T::TimeZone, T::ZonedTime, T::UTCTime, T::UniversalTime,
                   T::DayOfWeek, T::QuarterOfYear, T::Month, T::Quarter, T::DiffTime, T::NominalDiffTime,
                   std::vector<T::Day>, std::optional<T::UTCTime>>(p.type, f);
  };
  if (p.build)
    run(Build{&in, text});
  else
    run(ReadText{text});
  return 0;
}
