// Months and days of months as functions to and from pairs, over the
// time library's YearMonth and MonthDay patterns.
#pragma once

#include <cstdint>
#include <utility>

#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Calendar/Month.hpp>
#include <Kern/Num/Integer.hpp>

namespace Data::Time::Calendar::Month::Compat {

using Kern::Num::Integer;

// The continuation that builds the pair: toYearMonth hands it to the
// pattern's matcher, and so do the ISO 8601 writers, so a month is split the
// same way everywhere.
struct PairYearMonth {
  [[nodiscard]] std::pair<Integer, std::int64_t> operator()(Integer year, std::int64_t monthOfYear) const {
    return {std::move(year), monthOfYear};
  }
};
inline constexpr PairYearMonth pairYearMonth{};

// The month of the year clipped to 1 .. 12.
[[nodiscard]] ::Data::Time::Month fromYearMonth(const Integer& year, std::int64_t monthOfYear);
// (year rounded down, month of the year 1 .. 12).
[[nodiscard]] std::pair<Integer, std::int64_t> toYearMonth(const ::Data::Time::Month& m);
// The first day of the month plus (day - 1), not clipped: day 0 is the
// month before's last, day 32 runs into the next month.
[[nodiscard]] ::Data::Time::Day fromMonthDay(const ::Data::Time::Month& m, std::int64_t day);
[[nodiscard]] std::pair<::Data::Time::Month, std::int64_t> toMonthDay(const ::Data::Time::Day& d);

}  // namespace Data::Time::Calendar::Month::Compat
