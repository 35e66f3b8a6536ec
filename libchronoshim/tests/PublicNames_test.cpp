// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Data/Time/Calendar/Month/Compat.hpp>
#include <Data/Time/Calendar/Quarter/Compat.hpp>
#include <Data/Time/Format/Compat.hpp>
#include <Data/Time/Orphans.hpp>

namespace face {
using Data::Time::Calendar::Month::Compat::fromMonthDay;
using Data::Time::Calendar::Month::Compat::fromYearMonth;
using Data::Time::Calendar::Month::Compat::pairYearMonth;
using Data::Time::Calendar::Month::Compat::toMonthDay;
using Data::Time::Calendar::Month::Compat::toYearMonth;
using Data::Time::Calendar::Quarter::Compat::fromYearQuarter;
using Data::Time::Calendar::Quarter::Compat::pairYearQuarter;
using Data::Time::Calendar::Quarter::Compat::toYearQuarter;
using Data::Time::Format::Compat::parseTime;
using Data::Time::Format::Compat::readTime;
using Data::Time::Format::Compat::readsTime;
}  // namespace face

namespace {

TEST(PublicNames, CompatThroughThePublicModules) {
  const auto m = Data::Time::Calendar::Month::Compat::fromYearMonth(Kern::Num::Integer(2024), 3);
  EXPECT_EQ(Data::Time::Calendar::Month::Compat::toYearMonth(m).second, 3);
  EXPECT_EQ(std::hash<Data::Time::Month>()(m), std::size_t(Kern::hash(m)));
}

}  // namespace
