#include <Data/Time/Orphans.hpp>

#include <gtest/gtest.h>

#include <unordered_set>

namespace DT = Data::Time;
using Kern::Num::Integer;

namespace {

// The hash of parts fed one after another from a salt.
struct Feed {
  std::int64_t h = Kern::defaultSalt;
  Feed& integer(const Integer& x) {
    h = Kern::hashWithSalt(h, x);
    return *this;
  }
  Feed& word(std::int64_t x) {
    h = Kern::hashInt(h, x);
    return *this;
  }
  Feed& string(const Kern::String& s) {
    h = Kern::hashWithSalt(h, s);
    return *this;
  }
};

DT::DiffTime seconds(std::int64_t picoseconds) { return DT::DiffTime::fromPicoseconds(Integer(picoseconds)); }

TEST(Orphans, WhatEachTypeFeeds) {
  EXPECT_EQ(Kern::defaultSalt, std::int64_t(0xcbf29ce484222325ull));
  // 1.5 s, as a length of either kind and as a modified Julian date 3/2.
  const std::int64_t threeHalves = Feed().integer(Integer(3)).integer(Integer(2)).h;
  EXPECT_EQ(Kern::hash(seconds(1500000000000)), threeHalves);
  EXPECT_EQ(Kern::hash(DT::NominalDiffTime::fromPicoseconds(Integer(1500000000000))), threeHalves);
  EXPECT_EQ(Kern::hash(DT::UniversalTime(Kern::Num::Rational::ratio(Integer(3), Integer(2)))), threeHalves);
  EXPECT_EQ(Kern::hash(seconds(0)), Feed().integer(Integer(0)).integer(Integer(1)).h);
  EXPECT_EQ(Kern::hash(seconds(-2500000000000)), Feed().integer(Integer(-5)).integer(Integer(2)).h);
  const Integer big = Integer(std::string_view("123456789012345678901234567890"));
  EXPECT_EQ(Kern::hash(DT::DiffTime::fromPicoseconds(big)),
            Feed().integer(Integer(std::string_view("12345678901234567890123456789"))).integer(Integer(100000000000)).h);
  // A time of day feeds its picoseconds, unreduced.
  const DT::TimeOfDay t{12, 30, Kern::Num::Pico::MkFixed(Integer(15500000000000))};
  EXPECT_EQ(Kern::hash(t), Feed().word(12).word(30).integer(Integer(15500000000000)).h);
  EXPECT_EQ(Kern::hash(DT::DayOfWeek::Sunday), Feed().word(7).h);
  EXPECT_EQ(Kern::hash(DT::DayOfWeek::Monday), Feed().word(1).h);
  EXPECT_EQ(Kern::hash(DT::QuarterOfYear::Q1), Feed().word(1).h);
  const DT::TimeZone z{330, true, U"IST"};
  EXPECT_EQ(Kern::hash(z), Feed().word(330).word(1).string(U"IST").h);
  // Day, Month and Quarter that wrap the same count hash alike.
  for (std::int64_t salt : {Kern::defaultSalt, std::int64_t(42)}) {
    const std::int64_t day = Kern::hashWithSalt(salt, DT::Day(Integer(60000)));
    EXPECT_EQ(day, Kern::hashWithSalt(salt, DT::Month(Integer(60000))));
    EXPECT_EQ(day, Kern::hashWithSalt(salt, DT::Quarter(Integer(60000))));
    EXPECT_EQ(day, Kern::hashWithSalt(salt, Integer(60000)));
  }
}

TEST(Orphans, CompositesChainTheirParts) {
  const DT::Day d(Integer(60000));
  const DT::TimeOfDay t{23, 59, Kern::Num::Pico::MkFixed(Integer(60000000000000))};
  for (std::int64_t salt : {Kern::defaultSalt, std::int64_t(-7)}) {
    EXPECT_EQ(Kern::hashWithSalt(salt, DT::LocalTime{d, t}), Kern::hashWithSalt(Kern::hashWithSalt(salt, d), t));
    const DT::DiffTime dt = seconds(86400500000000000);
    EXPECT_EQ(Kern::hashWithSalt(salt, DT::UTCTime{d, dt}), Kern::hashWithSalt(Kern::hashWithSalt(salt, d), dt));
  }
}

TEST(Orphans, TimeLocale) {
  DT::Format::TimeLocale empty;
  Feed want;
  want.word(0).word(0);
  for (int i = 0; i < 6; ++i) want.string(U"");
  want.word(0);
  EXPECT_EQ(Kern::hash(empty), want.h);
  DT::Format::TimeLocale l = empty;
  l.wDays = {{U"Sunday", U"Sun"}};
  l.amPm = {U"AM", U"PM"};
  l.knownTimeZones = {{-300, false, U"EST"}};
  Feed f;
  f.string(U"Sunday").string(U"Sun").word(1).word(0).string(U"AM").string(U"PM");
  for (int i = 0; i < 4; ++i) f.string(U"");
  f.h = Kern::hashWithSalt(f.h, l.knownTimeZones[0]);
  f.word(1);
  EXPECT_EQ(Kern::hash(l), f.h);
  // The default locale works as a key too.
  std::unordered_set<DT::Format::TimeLocale> s{DT::Format::defaultTimeLocale(), DT::Format::defaultTimeLocale(), l};
  EXPECT_EQ(s.size(), 2u);
  std::unordered_set<DT::UTCTime> u{{DT::Day(Integer(1)), seconds(0)}, {DT::Day(Integer(1)), seconds(0)}};
  EXPECT_EQ(u.size(), 1u);
}

// std::hash of each of the thirteen is Kern::hash.
template <class... Ts>
void sameAsKernHash(const Ts&... xs) {
  const auto same = [](const auto& x) {
    EXPECT_EQ(std::hash<std::decay_t<decltype(x)>>()(x), std::size_t(Kern::hash(x)));
  };
  (same(xs), ...);
}

TEST(Orphans, StdHashOfEveryType) {
  sameAsKernHash(DT::UniversalTime(Kern::Num::Rational::ratio(Integer(1), Integer(3))), seconds(5),
                 DT::NominalDiffTime::fromPicoseconds(Integer(5)), DT::Day(Integer(2)),
                 DT::UTCTime{DT::Day(Integer(2)), seconds(7)}, DT::TimeZone{60, false, U"X"},
                 DT::TimeOfDay{1, 2, {}}, DT::LocalTime{DT::Day(Integer(2)), {1, 2, {}}},
                 DT::Format::defaultTimeLocale(), DT::DayOfWeek::Friday, DT::QuarterOfYear::Q2,
                 DT::Month(Integer(3)), DT::Quarter(Integer(3)));
}

}  // namespace
