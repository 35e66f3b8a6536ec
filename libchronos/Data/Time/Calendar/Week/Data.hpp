// The generic data form of DayOfWeek: seven constructors without children,
// "Monday" (index 1) to "Sunday" (index 7); gunfold gives Sunday for any
// index beyond 1 to 6.
#pragma once

#include <cstddef>

#include <Data/Time/Calendar/Week.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
struct DayOfWeekConstrs {
  static std::size_t index(DayOfWeek d) { return std::size_t(d); }
  static DayOfWeek fromIndex(::Data::Data::ConIndex i) { return i >= 1 && i <= 6 ? DayOfWeek(i) : DayOfWeek::Sunday; }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
}  // namespace Data::Time::detail

namespace Data::Data {
template <>
struct Data<::Data::Time::DayOfWeek> : ::Data::Time::detail::EnumData<::Data::Time::DayOfWeek, ::Data::Time::detail::DayOfWeekConstrs> {};
}  // namespace Data::Data
