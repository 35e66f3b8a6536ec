// The generic data form of TimeZone: the constructor "TimeZone" with the
// minutes, the summer flag and the name.
#pragma once

#include <cstdint>
#include <tuple>

#include <Data/Data/Bool.hpp>
#include <Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
struct TimeZoneFields {
  using Fields = std::tuple<std::int64_t, bool, Kern::String>;
  static auto fields(const TimeZone& x) { return std::tie(x.timeZoneMinutes, x.timeZoneSummerOnly, x.timeZoneName); }
  static TimeZone make(std::int64_t m, bool s, Kern::String n) { return TimeZone{m, s, std::move(n)}; }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
}  // namespace Data::Time::detail

namespace Data::Data {
template <>
struct Data<::Data::Time::TimeZone> : ::Data::Time::detail::RecordData<::Data::Time::TimeZone, ::Data::Time::detail::TimeZoneFields> {};
}  // namespace Data::Data
