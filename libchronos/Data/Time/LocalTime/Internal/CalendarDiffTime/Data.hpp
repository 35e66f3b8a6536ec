// The generic data form of CalendarDiffTime: the constructor
// "CalendarDiffTime" with the months and the NominalDiffTime.
#pragma once

#include <tuple>

#include <Data/Time/Clock/Internal/DiffTime/Data.hpp>
#include <Data/Time/LocalTime/Internal/CalendarDiffTime.hpp>
#include <Kern/Num/Integer/Data.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
struct CalendarDiffTimeFields {
  using Fields = std::tuple<Integer, NominalDiffTime>;
  static auto fields(const CalendarDiffTime& x) { return std::tie(x.ctMonths, x.ctTime); }
  static CalendarDiffTime make(Integer m, NominalDiffTime t) { return CalendarDiffTime{std::move(m), std::move(t)}; }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
}  // namespace Data::Time::detail

namespace Data::Data {
template <>
struct Data<::Data::Time::CalendarDiffTime> : ::Data::Time::detail::RecordData<::Data::Time::CalendarDiffTime, ::Data::Time::detail::CalendarDiffTimeFields> {};
}  // namespace Data::Data
