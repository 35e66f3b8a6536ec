// Day of the year against month and day of the month, given the leap flag.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace Data::Time {

namespace detail {
inline constexpr std::int64_t monthLengths[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                                     {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
[[nodiscard]] constexpr std::int64_t clipMonth(std::int64_t m) noexcept { return m < 1 ? 1 : m > 12 ? 12 : m; }
}  // namespace detail

// The month clipped to 1 .. 12.
[[nodiscard]] constexpr std::int64_t monthLength(bool leap, std::int64_t month) noexcept {
  return detail::monthLengths[leap][detail::clipMonth(month) - 1];
}
// Month clipped to 1 .. 12, then the day to 1 .. the month's length.
[[nodiscard]] constexpr std::int64_t monthAndDayToDayOfYear(bool leap, std::int64_t month, std::int64_t day) noexcept {
  std::int64_t m = detail::clipMonth(month);
  std::int64_t len = monthLength(leap, m);
  std::int64_t d = day < 1 ? 1 : day > len ? len : day;
  std::int64_t k = m <= 2 ? 0 : leap ? -1 : -2;
  return (367 * m - 362) / 12 + k + d;
}
[[nodiscard]] constexpr std::optional<std::int64_t> monthAndDayToDayOfYearValid(bool leap, std::int64_t month,
                                                                                std::int64_t day) noexcept {
  if (month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > monthLength(leap, month)) return std::nullopt;
  std::int64_t k = month <= 2 ? 0 : leap ? -1 : -2;
  return (367 * month - 362) / 12 + k + day;
}
// The day of the year clipped to 1 .. 365 (366 when leap).
[[nodiscard]] constexpr std::pair<std::int64_t, std::int64_t> dayOfYearToMonthAndDay(bool leap,
                                                                                     std::int64_t yd) noexcept {
  if (yd < 1) return {1, 1};
  std::int64_t rest = yd > (leap ? 366 : 365) ? (leap ? 366 : 365) : yd;
  std::int64_t m = 1;
  while (rest > detail::monthLengths[leap][m - 1]) {
    rest -= detail::monthLengths[leap][m - 1];
    ++m;
  }
  return {m, rest};
}

}  // namespace Data::Time
