// The C library's clock structures and calls.
//
// CTimespec and CTimeval are the C library's struct timespec and struct
// timeval (16 bytes, alignment 8, seconds at byte 0). clockGetTime raises the
// I/O error of errno at "clock_gettime"; clockGetRes gives the errno as its
// failure; clockResolution is absent on failure; realtimeRes is computed
// once and keeps its failure (at "clock_getres").
#pragma once

#include <sys/time.h>
#include <time.h>

#include <cstdint>
#include <optional>

#include <Kern/Either.hpp>

namespace Data::Time {

using CTimespec = struct ::timespec;
using CTimeval = struct ::timeval;
static_assert(sizeof(CTimespec) == 16 && alignof(CTimespec) == 8);
static_assert(sizeof(CTimeval) == 16 && alignof(CTimeval) == 8);
[[nodiscard]] constexpr CTimespec MkCTimespec(std::int64_t s, std::int64_t ns) noexcept {
  CTimespec t{};
  t.tv_sec = s;
  t.tv_nsec = ns;
  return t;
}
[[nodiscard]] constexpr CTimeval MkCTimeval(std::int64_t s, std::int64_t us) noexcept {
  CTimeval t{};
  t.tv_sec = s;
  t.tv_usec = us;
  return t;
}

using ClockId = ::clockid_t;
// CLOCK_REALTIME, as the library's C function gives it.
[[nodiscard]] ClockId clock_REALTIME() noexcept;
// The Linux TAI clock.
inline constexpr std::optional<ClockId> clock_TAI = ClockId(11);

[[nodiscard]] CTimespec clockGetTime(ClockId c);
// The errno of a failure, or the resolution.
[[nodiscard]] Kern::Either<int, CTimespec> clockGetRes(ClockId c);
[[nodiscard]] std::optional<CTimespec> clockResolution(ClockId c);
[[nodiscard]] CTimespec realtimeRes();
// gettimeofday; a failure raises the I/O error at "gettimeofday".
[[nodiscard]] CTimeval getCTimeval();

}  // namespace Data::Time
