// The text readers of the time types, over the % parser with the default
// locale and white space allowed around the text: a Day reads "%Y-%m-%d"
// in any number of parentheses.
#pragma once

#include <iosfwd>

#include <Data/Time/Format/DateParse.hpp>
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
    Kern::Readings::Input input(in, Data::Format::parseWorkBound);
    p.run(input, pos, [&](T&& x, std::size_t q) { out.emplace_back(std::move(x), q); });
  });
}

}  // namespace Data::Time::Format::detail

namespace Kern {

template <>
struct Read<::Data::Time::Day> : ReadDefaults<::Data::Time::Day> {
  static ReadPrec<::Data::Time::Day> readPrec();
};

}  // namespace Kern

namespace Data::Time {
inline std::istream& operator>>(std::istream& is, Day& x) { return Kern::readFrom(is, x); }
}  // namespace Data::Time
