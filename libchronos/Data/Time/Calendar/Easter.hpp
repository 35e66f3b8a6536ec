// Easter Sunday by the Gregorian and the Orthodox (Julian) methods.
#pragma once

#include <Data/Time/Calendar/Days.hpp>

namespace Data::Time {

// The first Sunday strictly after d.
[[nodiscard]] Day sundayAfter(const Day& d);
[[nodiscard]] Day gregorianPaschalMoon(const Integer& year);
[[nodiscard]] Day gregorianEaster(const Integer& year);
[[nodiscard]] Day orthodoxPaschalMoon(const Integer& year);
[[nodiscard]] Day orthodoxEaster(const Integer& year);

}  // namespace Data::Time
