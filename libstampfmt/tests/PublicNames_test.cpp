// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Data/Time/FromText.hpp>
#include <Data/Time/ToText.hpp>

namespace face {
using Data::Time::FromText::hhmm;
using Data::Time::FromText::Message;
using Data::Time::FromText::parseDay;
using Data::Time::FromText::parseLocalTime;
using Data::Time::FromText::parseMonth;
using Data::Time::FromText::parseQuarter;
using Data::Time::FromText::parseQuarterOfYear;
using Data::Time::FromText::parseTimeOfDay;
using Data::Time::FromText::parseTimeZone;
using Data::Time::FromText::parseUTCTime;
using Data::Time::FromText::parseYear;
using Data::Time::FromText::parseYear_;
using Data::Time::FromText::parseZonedTime;
using Data::Time::FromText::Result;
using Data::Time::FromText::unconsAscii;
using Data::Time::FromText::utcTimeZone;
using Data::Time::ToText::buildDay;
using Data::Time::ToText::buildLocalTime;
using Data::Time::ToText::buildMonth;
using Data::Time::ToText::buildQuarter;
using Data::Time::ToText::buildQuarterOfYear;
using Data::Time::ToText::buildTimeOfDay;
using Data::Time::ToText::buildTimeZone;
using Data::Time::ToText::buildUTCTime;
using Data::Time::ToText::buildYear;
using Data::Time::ToText::buildZonedTime;
using Data::Time::ToText::dayTime;
using Data::Time::ToText::digit;
using Data::Time::ToText::digits2;
}  // namespace face

namespace {

// The using-declarations are settled by the compiler; this test goes further and runs one reader
// and one writer, taking a text to a value and back.
TEST(PublicNames, ReadAndWriteThroughThePublicModules) {
  const auto u = Data::Time::FromText::parseUTCTime(Data::Text::Text("2024-02-29T12:30:15.5+05:30"));
  // Stops the test on a message, so that fromRight below has a value to give.
  ASSERT_TRUE(u.isRight());
  // The text differs from the one read in two ways. A UTCTime does not keep the offset, so
  // 12:30:15.5 at +05:30 comes out as 07:00:15.5 with "Z". The fraction is written in groups of
  // three digits, so ".5" becomes ".500"; both texts stand for the same instant.
  EXPECT_EQ(Data::Text::Lazy::Builder::toStrictText(Data::Time::ToText::buildUTCTime(u.fromRight())).str(),
            "2024-02-29T07:00:15.500Z");
}

}  // namespace
