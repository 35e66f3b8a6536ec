// The text readers of the time types (Kern::read and friends). The first
// byte picks the type and the mode: a lower-case letter reads the rest of
// the input as UTF-8 text (a value read shows, and that text reads back to
// the same value), an upper-case letter builds a value of the type from the
// rest of the input and checks that its text form reads back to it.
//
//   a Day   b TimeOfDay   c LocalTime   d TimeZone   e ZonedTime   f UTCTime
//   g UniversalTime   h DayOfWeek   i QuarterOfYear   j Month   k Quarter
//   l DiffTime   m NominalDiffTime   n vector of Day   o optional UTCTime
//
// A digit first runs the older entry points of libchronoshim over a format
// (up to the first line feed) and an input (the rest), as a type from '0':
// Day, TimeOfDay, LocalTime, TimeZone, ZonedTime, UTCTime, UniversalTime,
// Month. parseTime gives a value exactly where the % parser gives one (the
// same, shown), readTime raises its error call exactly where it gives none,
// and every reading of readsTime (formats up to 64 characters, inputs up
// to 256) leaves a tail of the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <Data/Time/Calendar/Read.hpp>
#include <Data/Time/Clock.hpp>
#include <Data/Time/Clock/Internal/DiffTime/Read.hpp>
#include <Data/Time/Format/Compat.hpp>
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

struct Older {
  Kern::String format, input;
  template <class X>
  void operator()() const {
    namespace F = Data::Time::Format;
    const F::TimeLocale& l = F::defaultTimeLocale();
    const std::optional<X> v = F::Compat::parseTime<X>(l, format, input);
    const auto direct = F::parseTimeM<X>(true, l, format, input);
    if (v.has_value() != direct.isRight()) fuzz::fail("parseTime and the % parser disagree", input);
    if (v && Kern::show(*v) != Kern::show(direct.fromRight())) fuzz::fail("parseTime gives another value than the % parser", input);
    try {
      const X x = F::Compat::readTime<X>(l, format, input);
      if (!v || Kern::show(x) != Kern::show(*v)) fuzz::fail("readTime gives a value where parseTime gives none, or another", input);
    } catch (const Kern::ErrorCall& e) {
      if (v) fuzz::fail("readTime raises where parseTime gives a value", input);
      if (std::string_view(e.what()).find("parseTimeOrError: ") == std::string_view::npos)
        fuzz::fail("readTime raises another error", input);
    }
    // Every reading is built, at a cost that grows with the format, and
    // holds a copy of the rest of the input: up to the work bound of them
    // (2^17) is seconds and gigabytes for long formats and inputs, so only
    // short ones go through.
    if (format.size() > 64 || input.size() > 256) return;
    for (const auto& [x, rest] : F::Compat::readsTime<X>(l, format)(input)) {
      if (rest.size() > input.size() || input.compare(input.size() - rest.size(), rest.size(), rest) != 0)
        fuzz::fail("a reading of readsTime leaves no tail of the input", input);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] >= '0' && data[0] <= '9') {
    const std::string_view rest = fuzz::asText(data + 1, size - 1);
    const std::size_t cut = rest.find('\n');
    const Older older{Kern::fromUtf8(rest.substr(0, cut)),
                      cut == std::string_view::npos ? Kern::String() : Kern::fromUtf8(rest.substr(cut + 1))};
    fuzz::withType<T::Day, T::TimeOfDay, T::LocalTime, T::TimeZone, T::ZonedTime, T::UTCTime, T::UniversalTime,
                   T::Month>(data[0] - '0', older);
    return 0;
  }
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
