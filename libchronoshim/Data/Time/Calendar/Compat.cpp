#include <Data/Time/Calendar/Month/Compat.hpp>
#include <Data/Time/Calendar/Quarter/Compat.hpp>

namespace Data::Time::Calendar::Month::Compat {

::Data::Time::Month fromYearMonth(const Integer& year, std::int64_t monthOfYear) {
  return ::Data::Time::YearMonth(year, monthOfYear);
}
std::pair<Integer, std::int64_t> toYearMonth(const ::Data::Time::Month& m) {
  return ::Data::Time::matchYearMonth(m, pairYearMonth);
}
::Data::Time::Day fromMonthDay(const ::Data::Time::Month& m, std::int64_t day) { return ::Data::Time::MonthDay(m, day); }
std::pair<::Data::Time::Month, std::int64_t> toMonthDay(const ::Data::Time::Day& d) {
  return ::Data::Time::matchMonthDay(d, [](::Data::Time::Month m, std::int64_t day) {
    return std::pair<::Data::Time::Month, std::int64_t>(std::move(m), day);
  });
}

}  // namespace Data::Time::Calendar::Month::Compat

namespace Data::Time::Calendar::Quarter::Compat {

::Data::Time::Quarter fromYearQuarter(const Integer& year, QuarterOfYear q) { return ::Data::Time::YearQuarter(year, q); }
std::pair<Integer, QuarterOfYear> toYearQuarter(const ::Data::Time::Quarter& q) {
  return ::Data::Time::matchYearQuarter(q, pairYearQuarter);
}

}  // namespace Data::Time::Calendar::Quarter::Compat
