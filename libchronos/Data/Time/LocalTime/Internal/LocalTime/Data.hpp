// The generic data form of LocalTime: the constructor "LocalTime" with the
// day and the time of day.
#pragma once

#include <tuple>

#include <Data/Time/Calendar/Days/Data.hpp>
#include <Data/Time/LocalTime/Internal/LocalTime.hpp>
#include <Data/Time/LocalTime/Internal/TimeOfDay/Data.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
struct LocalTimeFields {
  using Fields = std::tuple<Day, TimeOfDay>;
  static auto fields(const LocalTime& x) { return std::tie(x.localDay, x.localTimeOfDay); }
  static LocalTime make(Day d, TimeOfDay t) { return LocalTime{std::move(d), std::move(t)}; }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
}  // namespace Data::Time::detail

namespace Data::Data {
template <>
struct Data<::Data::Time::LocalTime> : ::Data::Time::detail::RecordData<::Data::Time::LocalTime, ::Data::Time::detail::LocalTimeFields> {};
}  // namespace Data::Data
