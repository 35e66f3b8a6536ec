// The generic data forms of Quarter (the constructor "MkQuarter" with the
// quarter number) and QuarterOfYear (four constructors without children,
// "Q1" to "Q4"; gunfold gives Q4 for any index beyond 1 to 3).
#pragma once

#include <cstddef>
#include <tuple>

#include <Data/Time/Calendar/Quarter.hpp>
#include <Kern/Num/Integer/Data.hpp>
#include <Data/Time/Internal/GenericData.hpp>

namespace Data::Time::detail {
struct QuarterFields {
  using Fields = std::tuple<Integer>;
  static auto fields(const Quarter& x) { return std::tie(x.number()); }
  static Quarter make(Integer n) { return Quarter(std::move(n)); }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
struct QuarterOfYearConstrs {
  static std::size_t index(QuarterOfYear q) { return std::size_t(q); }
  static QuarterOfYear fromIndex(::Data::Data::ConIndex i) { return i >= 1 && i <= 3 ? QuarterOfYear(i) : QuarterOfYear::Q4; }
  [[nodiscard]] static const ::Data::Data::DataType& dataType();
};
}  // namespace Data::Time::detail

namespace Data::Data {
template <>
struct Data<::Data::Time::Quarter> : ::Data::Time::detail::RecordData<::Data::Time::Quarter, ::Data::Time::detail::QuarterFields> {};
template <>
struct Data<::Data::Time::QuarterOfYear> : ::Data::Time::detail::EnumData<::Data::Time::QuarterOfYear, ::Data::Time::detail::QuarterOfYearConstrs> {};
}  // namespace Data::Data
