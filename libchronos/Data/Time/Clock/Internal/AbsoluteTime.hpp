// AbsoluteTime: picoseconds on the TAI scale since 1858-11-17 00:00:00 TAI.
#pragma once

#include <compare>

#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Clock/Internal/DiffTime.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

// Wraps one exact DiffTime, so an instant cannot be passed where a length is meant: the
// constructor from a length is explicit. The functions below shift an instant by a length or
// subtract two instants to get a length, all in unbounded integer picoseconds with no leap-second
// lookup.
class AbsoluteTime {
 public:
  AbsoluteTime() = default;
  explicit AbsoluteTime(DiffTime sinceEpoch) : t_(std::move(sinceEpoch)) {}
  // The length since taiEpoch.
  [[nodiscard]] const DiffTime& sinceEpoch() const noexcept { return t_; }
  friend bool operator==(const AbsoluteTime&, const AbsoluteTime&) = default;
  friend std::strong_ordering operator<=>(const AbsoluteTime& a, const AbsoluteTime& b) noexcept {
    return a.t_ <=> b.t_;
  }

 private:
  DiffTime t_;
};
[[nodiscard]] inline AbsoluteTime MkAbsoluteTime(DiffTime t) { return AbsoluteTime(std::move(t)); }
[[nodiscard]] inline AbsoluteTime taiEpoch() { return AbsoluteTime(); }
// mjd(d) * 86400 s.
[[nodiscard]] inline AbsoluteTime taiNominalDayStart(const Day& d) {
  // This DiffTime constructor takes whole seconds and scales them to picoseconds itself. Day 40587
  // gives 40587 * 86400 = 3506716800 s; days before the epoch give negative lengths.
  return AbsoluteTime(DiffTime(d.toModifiedJulianDay() * Integer::IS(86400)));
}
[[nodiscard]] inline AbsoluteTime addAbsoluteTime(const DiffTime& x, const AbsoluteTime& t) {
  return AbsoluteTime(t.sinceEpoch() + x);
}
// Negative when a is earlier than b. Nothing is rounded, so adding the result to b with
// addAbsoluteTime gives back exactly a.
[[nodiscard]] inline DiffTime diffAbsoluteTime(const AbsoluteTime& a, const AbsoluteTime& b) {
  return a.sinceEpoch() - b.sinceEpoch();
}

std::ostream& operator<<(std::ostream& os, const AbsoluteTime& x);

}  // namespace Data::Time

namespace Kern {
// The TAI reading as a local time in utc, then " TAI": "1858-11-17 00:00:00 TAI".
template <>
struct Show<::Data::Time::AbsoluteTime> : ShowDefaults<::Data::Time::AbsoluteTime> {
  static void showsPrec(int d, const ::Data::Time::AbsoluteTime& x, String& out);
};
template <>
struct Hashable<::Data::Time::AbsoluteTime>
    : HashableBase<::Data::Time::AbsoluteTime, Hashable<::Data::Time::AbsoluteTime>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Time::AbsoluteTime& x) noexcept {
    // Equal instants hash alike, and an instant hashes like its sinceEpoch() under the same salt.
    return Hashable<::Data::Time::DiffTime>::hashWithSalt(salt, x.sinceEpoch());
  }
};
}  // namespace Kern
