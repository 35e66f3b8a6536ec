// The generic data form of AbsoluteTime: the constructor "MkAbsoluteTime"
// (no field names) with the DiffTime since the epoch.
#pragma once

#include <tuple>

#include <Data/Time/Clock/Internal/AbsoluteTime.hpp>
#include <Data/Time/Clock/Internal/DiffTime/Data.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
struct AbsoluteTimeFields {
  using Fields = std::tuple<DiffTime>;
  static auto fields(const AbsoluteTime& x) { return std::tie(x.sinceEpoch()); }
  static AbsoluteTime make(DiffTime t) { return MkAbsoluteTime(std::move(t)); }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
}  // namespace Data::Time::detail

namespace Data::Data {
template <>
struct Data<::Data::Time::AbsoluteTime> : ::Data::Time::detail::RecordData<::Data::Time::AbsoluteTime, ::Data::Time::detail::AbsoluteTimeFields> {};
}  // namespace Data::Data
