// The text readers of the time types, over the % parser with the default
// locale and white space allowed around the text. In any number of
// parentheses: Day "%Y-%m-%d", TimeOfDay "%H:%M:%S%Q", LocalTime
// "%Y-%m-%d %H:%M:%S%Q", TimeZone "%Z", ZonedTime a local time then a zone.
// Without parentheses: UTCTime, a local time then a zone, or a local time
// taken as UTC (the readings with a zone first); UniversalTime, a local time
// at longitude 0.
#pragma once

#include <iosfwd>

#include <Data/Time/Format/DateParse.hpp>
#include <Data/Time/Format/TimeParse.hpp>
#include <Data/Time/Format/Parse.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

namespace Data::Time::Format::detail {

// Every readSTime reading of the format at the position, as a kern reader
// (white space skipped first; the precedence plays no part).
template <ParsableTime T>
Kern::ReadPrec<T> timeReader(const char32_t* fmt) {
  Reader<T> p = readPTime<T>(true, defaultTimeLocale(), fmt);
  return Kern::ReadPrec<T>([p](StringView in, std::size_t pos, int, Kern::ReadResults<T>& out) {
    Kern::Readings::Input input(in, ::Data::Format::parseWorkBound);
    p.run(input, pos, [&](T&& x, std::size_t q) { out.emplace_back(std::move(x), q); });
  });
}

}  // namespace ::Data::Time::Format::detail

namespace Kern {

#define CHRONOS_TIME_READ(T)                   \
  template <>                                  \
  struct Read<T> : ReadDefaults<T> {           \
    static ReadPrec<T> readPrec();             \
  }
CHRONOS_TIME_READ(::Data::Time::Day);
CHRONOS_TIME_READ(::Data::Time::TimeOfDay);
CHRONOS_TIME_READ(::Data::Time::LocalTime);
CHRONOS_TIME_READ(::Data::Time::TimeZone);
CHRONOS_TIME_READ(::Data::Time::ZonedTime);
CHRONOS_TIME_READ(::Data::Time::UTCTime);
CHRONOS_TIME_READ(::Data::Time::UniversalTime);
#undef CHRONOS_TIME_READ

}  // namespace Kern
