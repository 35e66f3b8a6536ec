// The readers of the calendar types, apart from their headers so that code
// which only computes and prints does not compile the parser machinery.
//
// DayOfWeek and QuarterOfYear: the constructor name as one identifier, in
// any number of parentheses (case matters). Month: an Integer year, "-"
// right after it, then an Int month of year, clipped ("2024-13" is December
// 2024). Quarter: an Integer year, "-" right after it, then a QuarterOfYear.
#pragma once

#include <Data/Time/Calendar/Month.hpp>
#include <Data/Time/Calendar/Quarter.hpp>
#include <Data/Time/Calendar/Week.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

namespace Kern {

template <>
struct Read<::Data::Time::DayOfWeek> : ReadDefaults<::Data::Time::DayOfWeek> {
  static ReadPrec<::Data::Time::DayOfWeek> readPrec();
};
template <>
struct Read<::Data::Time::QuarterOfYear> : ReadDefaults<::Data::Time::QuarterOfYear> {
  static ReadPrec<::Data::Time::QuarterOfYear> readPrec();
};
template <>
struct Read<::Data::Time::Month> : ReadDefaults<::Data::Time::Month> {
  static ReadPrec<::Data::Time::Month> readPrec();
};
template <>
struct Read<::Data::Time::Quarter> : ReadDefaults<::Data::Time::Quarter> {
  static ReadPrec<::Data::Time::Quarter> readPrec();
};

}  // namespace Kern
