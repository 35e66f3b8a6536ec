// The generic data form of Month: the constructor "MkMonth" with the month
// number (an Integer) as its one child.
#pragma once

#include <tuple>

#include <Data/Time/Calendar/Month.hpp>
#include <Kern/Num/Integer/Data.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
struct MonthFields {
  using Fields = std::tuple<Integer>;
  static auto fields(const Month& x) { return std::tie(x.number()); }
  static Month make(Integer n) { return Month(std::move(n)); }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
}  // namespace Data::Time::detail

namespace Data::Data {
template <>
struct Data<::Data::Time::Month> : ::Data::Time::detail::RecordData<::Data::Time::Month, ::Data::Time::detail::MonthFields> {};
}  // namespace Data::Data
