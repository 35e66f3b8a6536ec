// The generic data form of CalendarDiffDays: the constructor
// "CalendarDiffDays" with the months and the days.
#pragma once

#include <tuple>

#include <Data/Time/Calendar/CalendarDiffDays.hpp>
#include <Kern/Num/Integer/Data.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
struct CalendarDiffDaysFields {
  using Fields = std::tuple<Integer, Integer>;
  static auto fields(const CalendarDiffDays& x) { return std::tie(x.cdMonths, x.cdDays); }
  static CalendarDiffDays make(Integer m, Integer d) { return CalendarDiffDays{std::move(m), std::move(d)}; }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
}  // namespace Data::Time::detail

namespace Data::Data {
template <>
struct Data<::Data::Time::CalendarDiffDays> : ::Data::Time::detail::RecordData<::Data::Time::CalendarDiffDays, ::Data::Time::detail::CalendarDiffDaysFields> {};
}  // namespace Data::Data
