// SystemTime: a clock reading of signed 64-bit seconds since 1970-01-01 and
// unsigned 32-bit nanoseconds (10^9 or more inside a leap second), and the
// readings of the real-time and TAI clocks.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include <Data/Time/Clock/Internal/CTimespec.hpp>
#include <Data/Time/Clock/Internal/DiffTime.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

struct SystemTime {
  std::int64_t systemSeconds = 0;
  std::uint32_t systemNanoseconds = 0;
  // Seconds (signed) first, then nanoseconds (unsigned).
  friend bool operator==(const SystemTime&, const SystemTime&) = default;
  friend std::strong_ordering operator<=>(const SystemTime&, const SystemTime&) = default;
};
[[nodiscard]] constexpr SystemTime MkSystemTime(std::int64_t s, std::uint32_t ns) noexcept { return {s, ns}; }

// MkSystemTime s (the low 32 bits of ns).
[[nodiscard]] constexpr SystemTime timespecToSystemTime(const CTimespec& t) noexcept {
  return {t.tv_sec, std::uint32_t(std::uint64_t(t.tv_nsec))};
}
// s seconds + ns * 1000 picoseconds, ns taken signed.
[[nodiscard]] DiffTime timespecToDiffTime(const CTimespec& t);

// The real-time clock; a failure raises the I/O error at "clock_gettime".
[[nodiscard]] SystemTime getSystemTime();
// The real-time clock's resolution, computed once; a failure at
// "clock_getres" is kept and raised again by every later call.
[[nodiscard]] DiffTime getTime_resolution();
// The TAI clock, when the system has one (decided once): its resolution and
// an action reading it.
struct TAISystemClock {
  DiffTime resolution;
  std::function<SystemTime()> read;
};
[[nodiscard]] const std::optional<TAISystemClock>& getTAISystemTime();

std::ostream& operator<<(std::ostream& os, const SystemTime& x);

}  // namespace Data::Time

namespace Kern {

// "MkSystemTime {systemSeconds = -1, systemNanoseconds = 5}", in parentheses
// at precedence 11 and above.
template <>
struct Show<::Data::Time::SystemTime> : ShowDefaults<::Data::Time::SystemTime> {
  static void showsPrec(int d, const ::Data::Time::SystemTime& x, String& out);
};

template <>
struct Hashable<::Data::Time::SystemTime>
    : HashableBase<::Data::Time::SystemTime, Hashable<::Data::Time::SystemTime>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Time::SystemTime& x) noexcept {
    return hashWord(hashInt(salt, x.systemSeconds), x.systemNanoseconds);
  }
};

}  // namespace Kern

KERN_STD_HASH(Data::Time::SystemTime);
