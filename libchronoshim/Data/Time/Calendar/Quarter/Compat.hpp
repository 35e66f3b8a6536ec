// Quarters as functions to and from pairs, over the time library's
// YearQuarter pattern.
#pragma once

#include <utility>

#include <Data/Time/Calendar/Quarter.hpp>
#include <Kern/Num/Integer.hpp>

namespace Data::Time::Calendar::Quarter::Compat {

using Kern::Num::Integer;
using ::Data::Time::QuarterOfYear;

// The continuation that builds the pair (see PairYearMonth).
struct PairYearQuarter {
  [[nodiscard]] std::pair<Integer, QuarterOfYear> operator()(Integer year, QuarterOfYear q) const {
    return {std::move(year), q};
  }
};
inline constexpr PairYearQuarter pairYearQuarter{};

// year * 4 + 0 .. 3 for Q1 .. Q4.
[[nodiscard]] ::Data::Time::Quarter fromYearQuarter(const Integer& year, QuarterOfYear q);
// (year rounded down, the quarter of the year).
[[nodiscard]] std::pair<Integer, QuarterOfYear> toYearQuarter(const ::Data::Time::Quarter& q);

}  // namespace Data::Time::Calendar::Quarter::Compat
