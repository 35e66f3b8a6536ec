// The generic data form of UniversalTime: the constructor "ModJulianDate"
// with the field "getModJulianDate", a Rational.
#pragma once

#include <tuple>

#include <Data/Time/Clock/Internal/UniversalTime.hpp>
#include <Kern/Num/Rational/Data.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
struct UniversalTimeFields {
  using Fields = std::tuple<Kern::Num::Rational>;
  static auto fields(const UniversalTime& x) { return std::tie(x.getModJulianDate()); }
  static UniversalTime make(Kern::Num::Rational r) { return UniversalTime(std::move(r)); }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
}  // namespace Data::Time::detail

namespace Data::Data {
template <>
struct Data<::Data::Time::UniversalTime> : ::Data::Time::detail::RecordData<::Data::Time::UniversalTime, ::Data::Time::detail::UniversalTimeFields> {};
}  // namespace Data::Data
