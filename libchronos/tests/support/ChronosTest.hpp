// Test support for the time types: days from Gregorian dates and numbers.
#pragma once

#include <cstdint>

#include <Data/Time/Calendar/Gregorian.hpp>

namespace ChronosTest {

inline Data::Time::Day ymd(std::int64_t y, std::int64_t m, std::int64_t d) {
  return Data::Time::fromGregorian(Kern::Num::Integer(y), m, d);
}
inline Data::Time::Day mjd(std::int64_t n) { return Data::Time::Day(Kern::Num::Integer(n)); }

}  // namespace ChronosTest
