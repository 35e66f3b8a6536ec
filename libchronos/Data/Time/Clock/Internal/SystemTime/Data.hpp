// The generic data form of SystemTime: the constructor "MkSystemTime" with
// the fields "systemSeconds" and "systemNanoseconds".
#pragma once

#include <cstdint>
#include <tuple>

#include <Data/Time/Clock/Internal/SystemTime.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
struct SystemTimeFields {
  using Fields = std::tuple<std::int64_t, std::uint32_t>;
  static auto fields(const SystemTime& x) { return std::tie(x.systemSeconds, x.systemNanoseconds); }
  static SystemTime make(std::int64_t s, std::uint32_t ns) { return MkSystemTime(s, ns); }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
}  // namespace Data::Time::detail

namespace Data::Data {
template <>
struct Data<::Data::Time::SystemTime> : ::Data::Time::detail::RecordData<::Data::Time::SystemTime, ::Data::Time::detail::SystemTimeFields> {};
}  // namespace Data::Data
