// The generic data form of TimeOfDay: the constructor "TimeOfDay" with the
// hour, the minute and the seconds (a Pico).
#pragma once

#include <cstdint>
#include <tuple>

#include <Data/Time/LocalTime/Internal/TimeOfDay.hpp>
#include <Kern/Num/Fixed/Data.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
struct TimeOfDayFields {
  using Fields = std::tuple<std::int64_t, std::int64_t, Kern::Num::Pico>;
  static auto fields(const TimeOfDay& x) { return std::tie(x.todHour, x.todMin, x.todSec); }
  static TimeOfDay make(std::int64_t h, std::int64_t m, Kern::Num::Pico s) { return TimeOfDay{h, m, std::move(s)}; }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
}  // namespace Data::Time::detail

namespace Data::Data {
template <>
struct Data<::Data::Time::TimeOfDay> : ::Data::Time::detail::RecordData<::Data::Time::TimeOfDay, ::Data::Time::detail::TimeOfDayFields> {};
}  // namespace Data::Data
