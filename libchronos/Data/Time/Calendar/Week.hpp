// Days of the week, numbered Monday 1 .. Sunday 7, and the week of a day.
//
// The enumeration is cyclic (succ Sunday is Monday; enumFromTo wraps past
// Sunday) while the ordering and the index ranges follow the constructor
// order and are not.
#pragma once

#include <cstdint>
#include <vector>

#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Calendar/Enumeration.hpp>
#include <Data/Time/Calendar/OrdinalDate.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Ix.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

enum class DayOfWeek : std::uint8_t { Monday = 1, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };

// n mod 7, non-negative: 0 is Sunday, 1 Monday, ... 6 Saturday.
[[nodiscard]] constexpr DayOfWeek dayOfWeekFromInt(std::int64_t n) noexcept {
  std::int64_t r = detail::floorMod(n, 7);
  return DayOfWeek(r == 0 ? 7 : r);
}
template <class T>
requires std::same_as<T, DayOfWeek> [[nodiscard]] constexpr DayOfWeek toEnum(std::int64_t n) noexcept {
  return dayOfWeekFromInt(n);
}
[[nodiscard]] constexpr std::int64_t fromEnum(DayOfWeek d) noexcept { return std::int64_t(d); }
[[nodiscard]] constexpr DayOfWeek succ(DayOfWeek d) noexcept { return dayOfWeekFromInt(fromEnum(d) + 1); }
[[nodiscard]] constexpr DayOfWeek pred(DayOfWeek d) noexcept { return dayOfWeekFromInt(fromEnum(d) - 1); }

// The low 64 bits of the day number plus 3, modulo 7: exact for modified
// Julian days -2^63 to 2^63 - 4 (years within about 2.5 * 10^16 of ours);
// beyond, the day of the week, and the week dates built on it, wrap.
[[nodiscard]] inline DayOfWeek dayOfWeek(const Day& d) noexcept {
  const Integer& n = d.toModifiedJulianDay();
  std::int64_t low = n.isIS() ? n.smallValue() : Kern::Num::integerToInt(n);
  return dayOfWeekFromInt(std::int64_t(std::uint64_t(low) + 3));
}
// The days from a day b forward to the next day a, 0 .. 6.
[[nodiscard]] constexpr std::int64_t dayOfWeekDiff(DayOfWeek a, DayOfWeek b) noexcept {
  return detail::floorMod(fromEnum(a) - fromEnum(b), 7);
}
// The first day w on or after d.
[[nodiscard]] inline Day firstDayOfWeekOnAfter(DayOfWeek w, const Day& d) {
  return addDays(Integer::IS(dayOfWeekDiff(w, dayOfWeek(d))), d);
}
// The week that holds d, for weeks that start on f.
[[nodiscard]] inline Day weekFirstDay(DayOfWeek f, const Day& d) {
  return addDays(Integer::IS(-7), firstDayOfWeekOnAfter(f, addDays(Integer::IS(1), d)));
}
[[nodiscard]] inline Day weekLastDay(DayOfWeek f, const Day& d) {
  return addDays(Integer::IS(-1), firstDayOfWeekOnAfter(f, addDays(Integer::IS(1), d)));
}
[[nodiscard]] std::vector<Day> weekAllDays(DayOfWeek f, const Day& d);

// toEnum of fromEnum a, a + 1, ...: endless.
[[nodiscard]] Enumeration<DayOfWeek> enumFrom(DayOfWeek a);
// toEnum of the numbers from a by the step b - a: endless in practice.
[[nodiscard]] Enumeration<DayOfWeek> enumFromThen(DayOfWeek a, DayOfWeek b);
// a, then succ until b: 1 to 7 days.
[[nodiscard]] Enumeration<DayOfWeek> enumFromTo(DayOfWeek a, DayOfWeek b);
// a, b, then the step b - a modulo 7 until an element after the first equals c.
[[nodiscard]] Enumeration<DayOfWeek> enumFromThenTo(DayOfWeek a, DayOfWeek b, DayOfWeek c);

// The constructor name.
[[nodiscard]] const char* dayOfWeekName(DayOfWeek d) noexcept;

}  // namespace Data::Time

namespace Kern {

namespace detail {
struct DayOfWeekPos {
  std::int64_t operator()(::Data::Time::DayOfWeek d) const noexcept { return std::int64_t(d) - 1; }
};
struct DayOfWeekVal {
  ::Data::Time::DayOfWeek operator()(std::int64_t p) const noexcept { return ::Data::Time::DayOfWeek(p + 1); }
};
}  // namespace detail

// By constructor position, not cyclic.
template <>
struct Ix<::Data::Time::DayOfWeek>
    : detail::IxEnum<::Data::Time::DayOfWeek, detail::DayOfWeekPos, detail::DayOfWeekVal> {
  [[nodiscard]] static std::int64_t unsafeRangeSize(const Bounds<::Data::Time::DayOfWeek>& b) noexcept {
    return std::int64_t(b.second) - std::int64_t(b.first) + 1;
  }
};

// The constructor name at every precedence.
template <>
struct Show<::Data::Time::DayOfWeek> : ShowDefaults<::Data::Time::DayOfWeek> {
  static void showsPrec(int, ::Data::Time::DayOfWeek x, String& out) {
    showString(::Data::Time::dayOfWeekName(x), out);
  }
};

template <>
struct Hashable<::Data::Time::DayOfWeek> : HashableBase<::Data::Time::DayOfWeek, Hashable<::Data::Time::DayOfWeek>> {
  static std::int64_t hashWithSalt(std::int64_t salt, ::Data::Time::DayOfWeek x) noexcept {
    return hashInt(salt, std::int64_t(x));
  }
};

}  // namespace Kern

namespace Data::Time {
std::ostream& operator<<(std::ostream& os, DayOfWeek x);
// Reads the text form through its reader (Data/Time/Calendar/Read.hpp);
// failbit and x unchanged when none reads.
std::istream& operator>>(std::istream& is, DayOfWeek& x);
}  // namespace Data::Time

KERN_STD_HASH(Data::Time::DayOfWeek);
