// The generic data form of UTCTime: the constructor "UTCTime" with the
// fields "utctDay" and "utctDayTime".
#pragma once

#include <tuple>

#include <Data/Time/Calendar/Days/Data.hpp>
#include <Data/Time/Clock/Internal/DiffTime/Data.hpp>
#include <Data/Time/Clock/Internal/UTCTime.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
struct UTCTimeFields {
  using Fields = std::tuple<Day, DiffTime>;
  static auto fields(const UTCTime& x) { return std::tie(x.utctDay, x.utctDayTime); }
  static UTCTime make(Day d, DiffTime t) { return UTCTime{std::move(d), std::move(t)}; }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
}  // namespace Data::Time::detail

namespace Data::Data {
template <>
struct Data<::Data::Time::UTCTime> : ::Data::Time::detail::RecordData<::Data::Time::UTCTime, ::Data::Time::detail::UTCTimeFields> {};
}  // namespace Data::Data
