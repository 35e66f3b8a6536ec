// The month numbers and the eras of a year.
#pragma once

#include <cstdint>
#include <optional>

#include <Kern/Num/Integer.hpp>

namespace Data::Time {

inline constexpr std::int64_t January = 1;
inline constexpr std::int64_t February = 2;
inline constexpr std::int64_t March = 3;
inline constexpr std::int64_t April = 4;
inline constexpr std::int64_t May = 5;
inline constexpr std::int64_t June = 6;
inline constexpr std::int64_t July = 7;
inline constexpr std::int64_t August = 8;
inline constexpr std::int64_t September = 9;
inline constexpr std::int64_t October = 10;
inline constexpr std::int64_t November = 11;
inline constexpr std::int64_t December = 12;

// CommonEra n is the year n (matching years above 0); BeforeCommonEra n is
// the year 1 - n (matching year 0 and below: year 0 is BeforeCommonEra 1).
[[nodiscard]] inline Kern::Num::Integer CommonEra(const Kern::Num::Integer& n) { return n; }
[[nodiscard]] inline Kern::Num::Integer BeforeCommonEra(const Kern::Num::Integer& n) {
  return Kern::Num::Integer::IS(1) - n;
}
[[nodiscard]] inline std::optional<Kern::Num::Integer> matchCommonEra(const Kern::Num::Integer& year) {
  if (Kern::Num::integerGt(year, Kern::Num::Integer())) return year;
  return std::nullopt;
}
[[nodiscard]] inline std::optional<Kern::Num::Integer> matchBeforeCommonEra(const Kern::Num::Integer& year) {
  if (Kern::Num::integerLe(year, Kern::Num::Integer())) return Kern::Num::Integer::IS(1) - year;
  return std::nullopt;
}

}  // namespace Data::Time
