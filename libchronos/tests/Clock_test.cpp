/*
 * Checks conversions between UTC, POSIX, system and TAI times, and readings of the machine's
 * clocks. UTC values pair a day number with a time of day that may run past 86400 s in a leap
 * second, and the tests follow such values through each representation to see where the excess
 * survives and where it becomes the next midnight. TAI conversions are driven by small lookup
 * functions giving the TAI offset for a day, including ones with gaps or impossible day lengths.
 * Clock tests bracket library readings with the C library's, so the order of those calls matters.
 */
#include <cerrno>

#include <Data/Time/Clock/Internal/Once.hpp>
#include <Data/Time/Clock/POSIX.hpp>
#include <Data/Time/Clock/System.hpp>
#include <Data/Time/Clock/TAI.hpp>

#include "ChronosTest.hpp"
#include "KernTest.hpp"

using namespace Data::Time;
using ChronosTest::mjd;
using Kern::Num::Integer;

namespace {
DiffTime ps(std::int64_t n) { return DiffTime::fromPicoseconds(Integer(n)); }
NominalDiffTime nps(std::int64_t n) { return NominalDiffTime::fromPicoseconds(Integer(n)); }
DiffTime secs(std::int64_t s) { return DiffTime(s); }
// The time of day is stored as given, so tests can build values outside 0 to 86400 s, such as leap
// seconds or negative times.
UTCTime at(std::int64_t day, const DiffTime& t) { return UTCTime{mjd(day), t}; }
// Picoseconds in a second. A whole day, 86400 * S, is 8.64e16 and still fits 64 bits, so the tests
// can do this arithmetic in std::int64_t.
constexpr std::int64_t S = 1000000000000;
}  // namespace

TEST(UTCTime, PosixConversions) {
  EXPECT_EQ(posixSecondsToUTCTime(NominalDiffTime()), at(40587, DiffTime()));
  EXPECT_EQ(posixSecondsToUTCTime(NominalDiffTime(86400)), at(40588, DiffTime()));
  // One picosecond before the epoch belongs to the day before, at its last picosecond: the day
  // number is floored, which keeps the time of day from going negative.
  EXPECT_EQ(posixSecondsToUTCTime(nps(-1)), at(40586, ps(86400 * S - 1)));
  EXPECT_EQ(posixSecondsToUTCTime(NominalDiffTime(-86400)), at(40586, DiffTime()));
  // A time of day above 86400 s is capped there, so a leap second and even 100000 s both count as
  // the following midnight. There is no cap below: -1 s gives -1.
  EXPECT_EQ(utcTimeToPOSIXSeconds(at(40587, ps(86400 * S + S / 2))), NominalDiffTime(86400));
  EXPECT_EQ(utcTimeToPOSIXSeconds(at(40587, secs(100000))), NominalDiffTime(86400));
  EXPECT_EQ(utcTimeToPOSIXSeconds(at(40587, secs(-1))), NominalDiffTime(-1));
  // The leap second counts as 86400 s, so its distance from 86399 s is 1 s and not 1.5 s.
  EXPECT_EQ(diffUTCTime(at(60000, ps(86400 * S + S / 2)), at(60000, secs(86399))), NominalDiffTime(1));
  // Adding nothing still passes through POSIX time, which normalises the value: a leap second
  // moves to the next midnight, and -3600 s becomes 82800 s of the previous day.
  EXPECT_EQ(addUTCTime(NominalDiffTime(), at(60000, ps(86400 * S + S / 2))), at(60001, DiffTime()));
  EXPECT_EQ(addUTCTime(NominalDiffTime(), at(60000, secs(-3600))), at(59999, secs(82800)));
  EXPECT_EQ(addUTCTime(nps(-1), at(40587, DiffTime())), at(40586, ps(86400 * S - 1)));
  // Ordering and equality look at the day and time as stored, not at POSIX time, so a leap second
  // stays before, and different from, the midnight it converts to.
  EXPECT_LT(at(60000, ps(86400 * S + S / 2)), at(60001, DiffTime()));
  EXPECT_NE(at(60000, ps(86400 * S + S / 2)), at(60001, DiffTime()));
  // A day count of 10^20 is beyond 64 bits, so both conversions have to carry the day in Integer
  // in either direction.
  Integer far = Integer(100000000000) * Integer(1000000000);  // 10^20
  for (const Integer& d : {far, -far}) {
    UTCTime u{Day(d), secs(12345)};
    EXPECT_EQ(posixSecondsToUTCTime(utcTimeToPOSIXSeconds(u)), u);
  }
}

TEST(SystemTime, ConversionsAndText) {
  EXPECT_EQ(systemToUTCTime(MkSystemTime(0, 0)), at(40587, DiffTime()));
  EXPECT_EQ(systemToUTCTime(MkSystemTime(-1, 0)), at(40586, secs(86399)));
  EXPECT_EQ(systemToUTCTime(MkSystemTime(-86400, 0)), at(40586, DiffTime()));
  // A leap second is held as second 86399 with more than 10^9 nanoseconds: 86399 + 1.5 is 86400.5
  // s, still on the same day. The next check makes the same trip back.
  EXPECT_EQ(systemToUTCTime(MkSystemTime(86399, 1500000000)), at(40587, ps(86400 * S + S / 2)));
  EXPECT_EQ(utcToSystemTime(at(40587, ps(86400 * S + S / 2))), MkSystemTime(86399, 1500000000));
  // 1000 ps before midnight is 1 ns before it. The nanosecond field is unsigned, so the second is
  // floored to -1 and the field holds 999999999.
  EXPECT_EQ(utcToSystemTime(at(40587, ps(-1000))), MkSystemTime(-1, 999999999));
  // Parts of a nanosecond are dropped, here 900 ps.
  EXPECT_EQ(utcToSystemTime(at(40587, ps(S + 900))), MkSystemTime(1, 0));
  EXPECT_EQ(truncateSystemTimeLeapSecond(MkSystemTime(5, 1000000000)), MkSystemTime(6, 0));
  EXPECT_EQ(truncateSystemTimeLeapSecond(MkSystemTime(5, 999999999)), MkSystemTime(5, 999999999));
  // Carrying the leap second would take the seconds past INT64_MAX, so an error is raised instead
  // of wrapping.
  EXPECT_FALSE(KernTest::errorText([] { (void)truncateSystemTimeLeapSecond(MkSystemTime(INT64_MAX, 1000000000)); }).empty());
  EXPECT_EQ(systemToPOSIXTime(MkSystemTime(-1, 500000000)), nps(-S / 2));
  // 4000000000 is above INT32_MAX; it compares as greater because the nanoseconds are unsigned.
  EXPECT_GT(MkSystemTime(0, 4000000000u), MkSystemTime(0, 5));
  EXPECT_LT(MkSystemTime(-1, 999999999), MkSystemTime(0, 0));
  EXPECT_EQ(KernTest::shown(MkSystemTime(-1, 5)), "MkSystemTime {systemSeconds = -1, systemNanoseconds = 5}");
  // Record text gains parentheses from precedence 11 on, and stays bare at 10.
  EXPECT_EQ(KernTest::showAt(11, MkSystemTime(-1, 5)), "(MkSystemTime {systemSeconds = -1, systemNanoseconds = 5})");
  EXPECT_EQ(KernTest::showAt(10, MkSystemTime(0, 0)), "MkSystemTime {systemSeconds = 0, systemNanoseconds = 0}");
}

// Days and times of day beyond 64 bits wrap as machine arithmetic does, and
// the wrap is computed without signed overflow (the sanitizer build checks).
TEST(SystemTime, UtcToSystemTimeWrapsLikeMachineArithmetic) {
  Integer two64 = Kern::Num::integerShiftL(Integer(1), 64);
  // A day 2^64 days on wraps to the same day.
  EXPECT_EQ(utcToSystemTime(UTCTime{Day(Integer(40588) + two64), secs(1)}), MkSystemTime(86401, 0));
  // A day count whose seconds overflow 64 bits wraps modulo 2^64.
  std::int64_t days = INT64_MAX / 86400 + 1;
  SystemTime s = utcToSystemTime(UTCTime{Day(Integer(40587) + Integer(days)), DiffTime()});
  EXPECT_EQ(std::uint64_t(s.systemSeconds), std::uint64_t(days) * 86400);
  EXPECT_EQ(s.systemNanoseconds, 0u);
  // Picoseconds beyond 64 bits keep their low 64 bits.
  SystemTime p = utcToSystemTime(UTCTime{mjd(40587), DiffTime::fromPicoseconds(two64 + Integer(5000))});
  EXPECT_EQ(p, MkSystemTime(0, 5));
  // Round trips over ordinary values.
  for (std::int64_t sec : {std::int64_t(-86401), std::int64_t(-1), std::int64_t(0), std::int64_t(1700000000)})
    for (std::uint32_t ns : {0u, 1u, 999999999u}) {
      SystemTime t = MkSystemTime(sec, ns);
      EXPECT_EQ(utcToSystemTime(systemToUTCTime(t)), t);
    }
}

TEST(Clock, ReadingsAndConversions) {
  // Nanoseconds above a full second are not carried in a SystemTime, which keeps the two fields as
  // they are. As a DiffTime they are added up: 5 s + 1.23456789 s.
  CTimespec r = MkCTimespec(5, 1234567890);
  EXPECT_EQ(timespecToSystemTime(r), MkSystemTime(5, 1234567890));
  EXPECT_EQ(timespecToDiffTime(r), ps(6234567890000));
  CTimespec neg = MkCTimespec(5, -1);
  // The field is 32 bits and unsigned, so -1 turns into 2^32 - 1, while the DiffTime below keeps
  // the sign and loses 1000 ps.
  EXPECT_EQ(timespecToSystemTime(neg).systemNanoseconds, 4294967295u);
  EXPECT_EQ(timespecToDiffTime(neg), ps(5 * S - 1000));
  // A clock the system rejects.
  const ClockId bad = 12345;
  // Gives the name of the C call recorded in the error, or "nothing" when no error came, so that a
  // missing error fails the comparison with a readable text.
  auto raised = [&] {
    try {
      (void)clockGetTime(bad);
    } catch (const Kern::IOError& e) {
      return e.location();
    }
    return std::string("nothing");
  };
  EXPECT_EQ(raised(), "clock_gettime");
  // The same bad clock is reported in three ways: clockGetTime throws, clockGetRes returns the
  // errno on the left, and clockResolution returns no value.
  Kern::Either<int, CTimespec> res = clockGetRes(bad);
  ASSERT_TRUE(res.isLeft());
  EXPECT_EQ(res.fromLeft(), EINVAL);
  EXPECT_EQ(clockResolution(bad), std::nullopt);
  // The clock readings agree with the C library's, read around them.
  CTimespec before, after;
  ::clock_gettime(CLOCK_REALTIME, &before);
  // These two readings must stay between the two C calls and in this order, as the comparisons
  // below rely on before <= now <= posix.
  UTCTime now = getCurrentTime();
  POSIXTime posix = getPOSIXTime();
  ::clock_gettime(CLOCK_REALTIME, &after);
  EXPECT_LE(systemToUTCTime(timespecToSystemTime(before)), now);
  EXPECT_LE(now, systemToUTCTime(timespecToSystemTime(after)));
  EXPECT_LE(utcTimeToPOSIXSeconds(now), posix);
  EXPECT_GT(getTime_resolution(), DiffTime());
  EXPECT_EQ(clock_REALTIME(), CLOCK_REALTIME);
  CTimeval tv = getCTimeval();
  EXPECT_GE(tv.tv_sec, before.tv_sec);
  // A TAI clock may be absent on the machine. Then taiClock must be empty as well; both accessors
  // have to agree.
  if (const auto& tai = getTAISystemTime()) {
    EXPECT_EQ(tai->resolution, timespecToDiffTime(*clockResolution(11)));
    EXPECT_GE(tai->read().systemSeconds, before.tv_sec);
    ASSERT_TRUE(taiClock().has_value());
    EXPECT_GE(taiClock()->read(), systemToTAITime(MkSystemTime(before.tv_sec, 0)));
  } else {
    EXPECT_FALSE(taiClock().has_value());
  }
}

// A once-only value keeps its failure: the second demand raises the same
// error without calling the C function again.
TEST(Clock, OnceOnlyResolutionKeepsItsFailure) {
  // Static because a lambda that converts to a plain function pointer cannot capture; the unary
  // plus below forces that conversion. The reset keeps repeated runs of the test independent.
  static int calls = 0;
  calls = 0;
  auto failing = +[](ClockId, CTimespec*) {
    ++calls;
    errno = EINVAL;
    return -1;
  };
  Kern::Lazy<CTimespec> cell = detail::resolutionOnce(0, failing);
  for (int i = 0; i < 3; ++i) {
    try {
      (void)cell.force();
      // Reached if force returns normally. Without it a missing error would pass unnoticed, since
      // the checks sit in the handler.
      ADD_FAILURE() << "no error";
    } catch (const Kern::IOError& e) {
      EXPECT_EQ(e.location(), "clock_getres");
      EXPECT_EQ(e.errnoValue(), EINVAL);
    }
  }
  // Three demands, one call: the error is stored in the cell along with its location and errno,
  // and raised again from there.
  EXPECT_EQ(calls, 1);
  auto working = +[](ClockId, CTimespec* t) {
    ++calls;
    *t = MkCTimespec(0, 1);
    return 0;
  };
  calls = 0;
  Kern::Lazy<CTimespec> good = detail::resolutionOnce(0, working);
  EXPECT_EQ(good.force().tv_nsec, 1);
  EXPECT_EQ(good.force().tv_nsec, 1);
  EXPECT_EQ(calls, 1);
}

namespace {
// With a zero offset on each day, TAI and UTC days line up and each is 86400 s long.
std::optional<std::int64_t> zero(const Day&) { return 0; }
}  // namespace

TEST(TAI, LookupsAndConversions) {
  EXPECT_EQ(utcToTAITime(zero, at(0, DiffTime())), taiEpoch());
  EXPECT_EQ(taiToUTCTime(zero, addAbsoluteTime(ps(86400 * S + S / 2), taiEpoch())), at(1, ps(S / 2)));
  static constexpr std::int64_t D = 57753;  // 2016-12-31
  // The offset rises from 36 to 37 s after day D, so D lasts 86400 + (37 - 36) = 86401 s and the
  // day after is ordinary.
  LeapSecondLookup leap = [](const Day& d) -> std::optional<std::int64_t> {
    return d.toModifiedJulianDay() <= Integer(D) ? 36 : 37;
  };
  EXPECT_EQ(utcDayLength(leap, mjd(D)), secs(86401));
  EXPECT_EQ(utcDayLength(leap, mjd(D + 1)), secs(86400));
  AbsoluteTime start = *dayStart(leap, mjd(D));
  // 86400.5 s after its start is still inside day D, in its leap second; at 86401 s the next day
  // begins.
  EXPECT_EQ(taiToUTCTime(leap, addAbsoluteTime(ps(86400 * S + S / 2), start)), at(D, ps(86400 * S + S / 2)));
  EXPECT_EQ(taiToUTCTime(leap, addAbsoluteTime(secs(86401), start)), at(D + 1, DiffTime()));
  // The start of the day, its last ordinary second, and both ends of the leap second must come
  // back unchanged, unlike in POSIX time.
  for (std::int64_t t : {std::int64_t(0), 86399 * S, 86400 * S, 86400 * S + S - 1}) {
    UTCTime u = at(D, ps(t));
    EXPECT_EQ(taiToUTCTime(leap, *utcToTAITime(leap, u)), u);
  }
  // A day's length needs the offset of the following day too. With D + 1 unknown, D has no length,
  // and even an instant 100 s into D cannot be converted.
  LeapSecondLookup gap = [](const Day& d) -> std::optional<std::int64_t> {
    if (d.toModifiedJulianDay() == Integer(D + 1)) return std::nullopt;
    return 36;
  };
  EXPECT_EQ(utcDayLength(gap, mjd(D)), std::nullopt);
  EXPECT_EQ(taiToUTCTime(gap, addAbsoluteTime(secs(100), *dayStart(gap, mjd(D)))), std::nullopt);
  // 3506716800 is 40587 days of 86400 s, so no leap-second offset is added here.
  EXPECT_EQ(systemToTAITime(MkSystemTime(0, 0)), addAbsoluteTime(secs(3506716800), taiEpoch()));
  EXPECT_EQ(systemToTAITime(MkSystemTime(-1, 500000000)), addAbsoluteTime(secs(3506716800) - ps(S / 2), taiEpoch()));
  EXPECT_EQ(taiNominalDayStart(mjd(1)), addAbsoluteTime(secs(86400), taiEpoch()));
  EXPECT_EQ(diffAbsoluteTime(taiNominalDayStart(mjd(1)), taiEpoch()), secs(86400));
  EXPECT_EQ(addAbsoluteTime(secs(-86400), taiNominalDayStart(mjd(1))), taiEpoch());
  EXPECT_EQ(KernTest::shown(taiEpoch()), "1858-11-17 00:00:00 TAI");
  // 90061 s is one day, one hour, one minute and one second.
  EXPECT_EQ(KernTest::shown(addAbsoluteTime(ps(90061 * S + S / 4), taiEpoch())), "1858-11-18 01:01:01.25 TAI");
}

// Lookups whose day lengths are zero or negative, or that never let the
// guesses settle, give no result rather than dividing by zero or looping.
TEST(TAI, HostileLookupsEndWithoutAResult) {
  // The offset falls by 86400 s a day, which cancels the day's own length. The second lookup falls
  // twice as fast and makes each day -86400 s long.
  LeapSecondLookup zeroLength = [](const Day& d) -> std::optional<std::int64_t> {
    return -86400 * Kern::Num::integerToInt(d.toModifiedJulianDay());  // every day 0 s long
  };
  EXPECT_EQ(utcDayLength(zeroLength, mjd(3)), DiffTime());
  EXPECT_EQ(taiToUTCTime(zeroLength, addAbsoluteTime(secs(5), taiEpoch())), std::nullopt);
  LeapSecondLookup negative = [](const Day& d) -> std::optional<std::int64_t> {
    return -2 * 86400 * Kern::Num::integerToInt(d.toModifiedJulianDay());
  };
  EXPECT_EQ(taiToUTCTime(negative, addAbsoluteTime(secs(5), taiEpoch())), std::nullopt);
  // A lookup that answers differently each time it is asked: the guesses
  // never settle, and the search stops after its bound.
  int calls = 0;
  // Each call moves the offset on by a whole day, so each guess at the day is contradicted by the
  // next answer.
  LeapSecondLookup drifting = [&calls](const Day&) -> std::optional<std::int64_t> {
    ++calls;
    return std::int64_t(calls) * 86400;
  };
  EXPECT_EQ(taiToUTCTime(drifting, addAbsoluteTime(secs(86400 * 10 + 50000), taiEpoch())), std::nullopt);
  // A round may ask for at most three offsets and needs at least one, which bounds the calls from
  // both sides without fixing how many a round makes.
  EXPECT_LE(calls, 3 * taiToUTCRounds);
  EXPECT_GE(calls, taiToUTCRounds);
}
