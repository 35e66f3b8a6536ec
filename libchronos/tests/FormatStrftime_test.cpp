// formatTime against glibc's strftime in the C locale, over random UTC
// instants, for the letters the two share.
//
// Letters that differ on purpose, with the reason:
//   %c   the default locale's dateTimeFmt is "%a %b %e %H:%M:%S %Z %Y" (the
//        C locale's has no zone): "Sun Jan  2 03:04:05 UTC 2000".
//   %Z   a UTCTime is in the zone named "UTC"; gmtime_r names it "GMT".
//   %f   the century of the week-numbering year; strftime has no %f.
//   %q %Q  the fraction of the second; strftime has neither.
//   %E %O  here E selects the colon of %Ez and is ignored elsewhere; the
//        C library reads them as alternative-era and alternative-digit forms.
//   %#   here lower-cases the text; glibc swaps the case of some letters.
#include <Data/Time/Format/TimeInstances.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "KernTest.hpp"

using namespace Data::Time::Format;
using KernTest::utf8;

TEST(FormatStrftime, SharedLettersAgreeOverRandomInstants) {
  // %s of strftime reads the broken-down time in the process zone.
  setenv("TZ", "UTC", 1);
  tzset();
  const char* shared =
      "%a %A %b %B %d %D %e %F %g %G %h %H %I %j %k %l %m %M %n %p %P %r %R %s %S %t %T %u %U %V %w %W %x %X %y %Y "
      "%z %% %C %_d %-d %0e %^a %10B %-H %_M %5Y";
  const Kern::String fmt = Kern::fromUtf8(shared);
  std::uint64_t s = 0x243f6a8885a308d3ull;
  for (int i = 0; i < 3000; ++i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    // 1900 .. 2400.
    const std::int64_t t = std::int64_t((s >> 16) % 15778800000ull) - 2208988800ll;
    const std::int64_t day = (t >= 0 ? t : t - 86399) / 86400, sec = t - day * 86400;
    const Data::Time::UTCTime u{Data::Time::ModifiedJulianDay(Integer(day + 40587)),
                                Data::Time::DiffTime::fromPicoseconds(Integer(sec) * Integer(std::int64_t(1000000000000)))};
    const std::time_t tt = std::time_t(t);
    std::tm tm;
    gmtime_r(&tt, &tm);
    char buf[512];
    std::strftime(buf, sizeof buf, shared, &tm);
    ASSERT_EQ(utf8(formatTime(defaultTimeLocale(), fmt, u)), buf) << t;
  }
}
