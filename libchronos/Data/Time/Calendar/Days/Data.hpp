// The generic data form of Day: the constructor "ModifiedJulianDay" with the
// day number (an Integer) as its one child.
#pragma once

#include <tuple>

#include <Data/Time/Calendar/Days.hpp>
#include <Kern/Num/Integer/Data.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
struct DayFields {
  using Fields = std::tuple<Integer>;
  static auto fields(const Day& x) { return std::tie(x.toModifiedJulianDay()); }
  static Day make(Integer n) { return Day(std::move(n)); }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
}  // namespace Data::Time::detail

namespace Data::Data {
template <>
struct Data<::Data::Time::Day> : ::Data::Time::detail::RecordData<::Data::Time::Day, ::Data::Time::detail::DayFields> {};
}  // namespace Data::Data
