// The generic data form of ZonedTime: the constructor "ZonedTime" with the
// local time and the zone.
#pragma once

#include <tuple>

#include <Data/Time/LocalTime/Internal/LocalTime/Data.hpp>
#include <Data/Time/LocalTime/Internal/TimeZone/Data.hpp>
#include <Data/Time/LocalTime/Internal/ZonedTime.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
struct ZonedTimeFields {
  using Fields = std::tuple<LocalTime, TimeZone>;
  static auto fields(const ZonedTime& x) { return std::tie(x.zonedTimeToLocalTime, x.zonedTimeZone); }
  static ZonedTime make(LocalTime l, TimeZone z) { return ZonedTime{std::move(l), std::move(z)}; }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
}  // namespace Data::Time::detail

namespace Data::Data {
template <>
struct Data<::Data::Time::ZonedTime> : ::Data::Time::detail::RecordData<::Data::Time::ZonedTime, ::Data::Time::detail::ZonedTimeFields> {};
}  // namespace Data::Data
