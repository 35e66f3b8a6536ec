// UniversalTime: a UT1 instant as a modified Julian date with an exact day
// fraction. Its text form is the local mean solar time at longitude 0.
#pragma once

#include <compare>

#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Num/Rational.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

class UniversalTime {
 public:
  UniversalTime() = default;
  explicit UniversalTime(Kern::Num::Rational r) : r_(std::move(r)) {}
  [[nodiscard]] const Kern::Num::Rational& getModJulianDate() const noexcept { return r_; }
  friend bool operator==(const UniversalTime&, const UniversalTime&) = default;
  friend std::strong_ordering operator<=>(const UniversalTime& a, const UniversalTime& b) noexcept {
    return a.r_ <=> b.r_;
  }

 private:
  Kern::Num::Rational r_;
};
[[nodiscard]] inline UniversalTime ModJulianDate(Kern::Num::Rational r) { return UniversalTime(std::move(r)); }

std::ostream& operator<<(std::ostream& os, const UniversalTime& x);
// Reads the text form through its reader (Data/Time/Format/Read.hpp);
// failbit and x unchanged when none reads.
std::istream& operator>>(std::istream& is, UniversalTime& x);

}  // namespace Data::Time

namespace Kern {
template <>
struct Show<::Data::Time::UniversalTime> : ShowDefaults<::Data::Time::UniversalTime> {
  static void showsPrec(int d, const ::Data::Time::UniversalTime& x, String& out);
};
template <>
struct Hashable<::Data::Time::UniversalTime>
    : HashableBase<::Data::Time::UniversalTime, Hashable<::Data::Time::UniversalTime>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Time::UniversalTime& x) noexcept {
    return Hashable<Num::Rational>::hashWithSalt(salt, x.getModJulianDate());
  }
};
}  // namespace Kern

KERN_STD_HASH(Data::Time::UniversalTime);
