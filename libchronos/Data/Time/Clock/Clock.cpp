// Time lengths, UTC and POSIX time, system time, the clocks and TAI time.
#include <cerrno>
#include <numeric>
#include <ostream>
#include <string>

#include <chronos_clock.h>

#include <Data/Time/Clock/Internal/CTimespec.hpp>
#include <Data/Time/Clock/Internal/DiffTime.hpp>
#include <Data/Time/Clock/Internal/DiffTime/Read.hpp>
#include <Data/Time/Clock/Internal/Once.hpp>
#include <Data/Time/Clock/POSIX.hpp>
#include <Data/Time/Clock/System.hpp>
#include <Data/Time/Clock/TAI.hpp>
#include <Data/Time/LocalTime/Internal/LocalTime.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Once.hpp>

namespace Data::Time {

// Hashes the length as a reduced fraction of seconds, numerator first and then denominator. For
// example, 1500000000000 ps has the gcd 500000000000 with 10^12, so 3 and then 2 are hashed; zero
// gives 0 and 1. Both branches have to keep this order and this reduction.
std::int64_t detail::hashSecondsFraction(std::int64_t salt, const Integer& picoseconds) {
  using H = Kern::Hashable<Integer>;
  if (picoseconds.isIS()) [[likely]] {
    // gcd(p, 10^12) divides 10^12, so both parts stay machine words.
    const std::int64_t p = picoseconds.smallValue();
    // Negation in unsigned arithmetic also works for -2^63, where -p would overflow.
    const std::uint64_t magnitude = p < 0 ? 0u - std::uint64_t(p) : std::uint64_t(p);
    const auto g = std::int64_t(std::gcd(magnitude, std::uint64_t(1000000000000)));
    return H::hashWithSalt(H::hashWithSalt(salt, Integer::IS(p / g)), Integer::IS(1000000000000 / g));
  }
  const Kern::Num::Rational r = Kern::Num::Rational::ratio(picoseconds, picosPerSecond());
  return H::hashWithSalt(H::hashWithSalt(salt, r.numerator()), r.denominator());
}

using Kern::Num::integerDiv;
using Kern::Num::integerToInt;

namespace {
Integer picosPerDay() { return Integer::IS(86400000000000000); }
Integer posixEpochDay() { return Integer::IS(40587); }
}  // namespace

// ---- time lengths ----

void detail::appendTimeLength(const Integer& ps, Kern::String& out) {
  Kern::Num::detail::appendFixed(true, ps, Kern::Num::E12, out);
  out.push_back(U's');
}

// The "s" must follow the number directly; readings of the number that end elsewhere are dropped.
// The position handed on is the one after the "s".
Kern::ReadPrec<Integer> detail::readPicosecondsS() {
  static constinit Kern::Once<const Kern::ReadPrec<Integer>> p;
  return p.get([] {
    return Kern::ReadPrec<Integer>([](Kern::StringView in, std::size_t pos, int d, Kern::ReadResults<Integer>& out) {
      Kern::ReadResults<Kern::Num::Pico> nums;
      Kern::Read<Kern::Num::Pico>::readPrec().run(in, pos, d, nums);
      for (auto& [v, at] : nums)
        if (at < in.size() && in[at] == U's') out.emplace_back(v.raw(), at + 1);
    });
  });
}

std::istream& detail::readPicoseconds(std::istream& is, Integer& ps) {
  return Kern::detail::readFromWith(is, readPicosecondsS(), ps);
}

// ---- UTC and POSIX ----

UTCTime posixSecondsToUTCTime(const POSIXTime& p) {
  // The division floors, so times before the epoch land on an earlier day with a non-negative time
  // of day: -1 ps gives n = -1 and t = 86399999999999999 ps.
  Integer n = integerDiv(p.picoseconds(), picosPerDay());
  DiffTime t = DiffTime::fromPicoseconds(p.picoseconds() - n * picosPerDay());
  return UTCTime{Day(posixEpochDay() + n), std::move(t)};
}

POSIXTime utcTimeToPOSIXSeconds(const UTCTime& u) {
  Integer k = u.utctDay.toModifiedJulianDay() - posixEpochDay();
  const Integer& t = u.utctDayTime.picoseconds();
  // Only the upper end is capped. A time of day of 86400.5 s counts as 86400 s, so going back
  // through posixSecondsToUTCTime gives midnight of the next day and the leap second is lost.
  Integer capped = t < picosPerDay() ? t : picosPerDay();
  return POSIXTime::fromPicoseconds(k * picosPerDay() + capped);
}

// The sum is formed on the POSIX scale, so a u inside a leap second moves to the following
// midnight even when x is zero.
UTCTime addUTCTime(const NominalDiffTime& x, const UTCTime& u) {
  return posixSecondsToUTCTime(x + utcTimeToPOSIXSeconds(u));
}
// Leap seconds do not count here: two instants within the same leap second differ by 0.
NominalDiffTime diffUTCTime(const UTCTime& a, const UTCTime& b) {
  return utcTimeToPOSIXSeconds(a) - utcTimeToPOSIXSeconds(b);
}

std::ostream& operator<<(std::ostream& os, const UTCTime& x) { return Kern::showTo(os, x); }

// ---- system time ----

UTCTime systemToUTCTime(const SystemTime& t) {
  // Flooring keeps the time of day non-negative for times before 1970: -1 s gives q = -1 and r =
  // 86399. Nanoseconds of 10^9 or more are not carried into the day, so on the last second of a
  // day they yield a time of day of 86400 s or more.
  std::int64_t q = detail::floorDiv(t.systemSeconds, 86400);
  std::int64_t r = t.systemSeconds - 86400 * q;
  std::int64_t ps = r * 1000000000000 + std::int64_t(t.systemNanoseconds) * 1000;
  return UTCTime{Day(posixEpochDay() + Integer::IS(q)), DiffTime::fromPicoseconds(Integer::IS(ps))};
}

SystemTime utcToSystemTime(const UTCTime& u) {
  // Machine arithmetic that wraps: the day and the picoseconds keep their
  // low 64 bits and the products and sums run in unsigned words.
  const std::uint64_t days = std::uint64_t(integerToInt(u.utctDay.toModifiedJulianDay() - posixEpochDay()));
  const std::int64_t p = integerToInt(u.utctDayTime.picoseconds());
  // Floored to a nanosecond, so a time of day of -1 ps becomes -1 ns, and below that s = -1 with
  // 999999999 ns.
  const std::int64_t n = detail::floorDiv(p, 1000);
  const std::uint64_t base = days * 86400;
  if (n < 86400000000000) {
    std::int64_t s = detail::floorDiv(n, 1000000000);
    return {std::int64_t(base + std::uint64_t(s)), std::uint32_t(n - 1000000000 * s)};
  }
  // A leap second stays on second 86399 and shows up as nanoseconds of 10^9 or more: 86400.5 s
  // gives 86399 and 1500000000. systemToUTCTime turns that pair back into 86400.5 s.
  return {std::int64_t(base + 86399), std::uint32_t(std::uint64_t(n) - 86399000000000)};
}

// Moves a leap-second reading to the start of the next second. The excess is dropped, not carried:
// {5, 1500000000} becomes {6, 0}.
SystemTime truncateSystemTimeLeapSecond(const SystemTime& t) {
  if (t.systemNanoseconds < 1000000000) return t;
  return {succInt(t.systemSeconds), 0};
}

POSIXTime systemToPOSIXTime(const SystemTime& t) {
  // The seconds are widened to Integer because their product with 10^12 leaves 64 bits after about
  // 9.2 million seconds. The nanoseconds have 32 bits, so their product with 1000 fits a machine
  // word. Unlike utcTimeToPOSIXSeconds, nothing is capped: leap-second nanoseconds run on past
  // midnight.
  return POSIXTime::fromPicoseconds(Integer(t.systemSeconds) * detail::picosPerSecond() +
                                    Integer::IS(std::int64_t(t.systemNanoseconds) * 1000));
}

AbsoluteTime systemToTAITime(const SystemTime& t) {
  // 3506716800 is 40587 * 86400, the seconds from day 0 to the POSIX epoch, so the result counts
  // from day 0 as dayStart does. No leap-second table is consulted; the seconds of t are taken as
  // they stand.
  return AbsoluteTime(DiffTime::fromPicoseconds((Integer::IS(3506716800) + Integer(t.systemSeconds)) *
                                                    detail::picosPerSecond() +
                                                Integer::IS(std::int64_t(t.systemNanoseconds) * 1000)));
}

std::ostream& operator<<(std::ostream& os, const SystemTime& x) { return Kern::showTo(os, x); }

// ---- the clocks ----

ClockId clock_REALTIME() noexcept {
  static constinit Kern::Once<const ClockId> id;
  return id.get([] { return chronos_clock_realtime(); });
}

CTimespec clockGetTime(ClockId c) {
  CTimespec ts;
  if (::clock_gettime(c, &ts) == -1) throw Kern::errnoToIOError("clock_gettime", errno);
  return ts;
}

// Hands the error number back as a value where clockGetTime throws; clockResolution then reduces
// it to an empty result.
Kern::Either<int, CTimespec> clockGetRes(ClockId c) {
  CTimespec ts;
  if (::clock_getres(c, &ts) != 0) return Kern::Left(errno);
  return Kern::Right(ts);
}

std::optional<CTimespec> clockResolution(ClockId c) {
  Kern::Either<int, CTimespec> r = clockGetRes(c);
  if (r.isLeft()) return std::nullopt;
  return r.fromRight();
}

// The query runs at once, but a failure is wrapped in a failing Lazy instead of being thrown.
// realtimeRes can therefore store either outcome in its Once, and the error surfaces at force().
Kern::Lazy<CTimespec> detail::resolutionOnce(ClockId c, int (*getres)(ClockId, CTimespec*)) {
  CTimespec ts;
  if (getres(c, &ts) != 0) return Kern::Lazy<CTimespec>::failing(Kern::errnoToIOError("clock_getres", errno));
  return ts;
}

CTimespec realtimeRes() {
  static constinit Kern::Once<const Kern::Lazy<CTimespec>> cellOnce;
  const Kern::Lazy<CTimespec>& cell =
      cellOnce.get([] { return detail::resolutionOnce(clock_REALTIME(), ::clock_getres); });
  return cell.force();
}

CTimeval getCTimeval() {
  CTimeval tv = MkCTimeval(0, 0);
  if (::gettimeofday(&tv, nullptr) == -1) throw Kern::errnoToIOError("gettimeofday", errno);
  return tv;
}

DiffTime timespecToDiffTime(const CTimespec& t) {
  return DiffTime::fromPicoseconds(Integer(std::int64_t(t.tv_sec)) * detail::picosPerSecond() +
                                   Integer(std::int64_t(t.tv_nsec)) * Integer::IS(1000));
}

SystemTime getSystemTime() { return timespecToSystemTime(clockGetTime(clock_REALTIME())); }

DiffTime getTime_resolution() { return timespecToDiffTime(realtimeRes()); }

// Only the resolution is fixed at the first call; the stored function reads the clock anew each
// time it is called. An empty result is kept as well, so a clock that fails the first query stays
// absent.
const std::optional<TAISystemClock>& getTAISystemTime() {
  static constinit Kern::Once<const std::optional<TAISystemClock>> clock;
  return clock.get([]() -> std::optional<TAISystemClock> {
    std::optional<CTimespec> r = clockResolution(*clock_TAI);
    if (!r) return std::nullopt;
    return TAISystemClock{timespecToDiffTime(*r), [] { return timespecToSystemTime(clockGetTime(*clock_TAI)); }};
  });
}

UTCTime getCurrentTime() { return systemToUTCTime(getSystemTime()); }
POSIXTime getPOSIXTime() { return systemToPOSIXTime(getSystemTime()); }

// ---- TAI ----

std::optional<AbsoluteTime> dayStart(const LeapSecondLookup& lookup, const Day& d) {
  std::optional<std::int64_t> n = lookup(d);
  if (!n) return std::nullopt;
  // With a lookup result of 37, day d starts at d * 86400 + 37 seconds.
  return AbsoluteTime(DiffTime(d.toModifiedJulianDay() * Integer::IS(86400) + Integer(*n)));
}

// The length is 86400 s plus the change in the lookup from d to the next day: 36 followed by 37
// gives 86401 s. Both days must be known, so the last day a table covers has no length.
std::optional<DiffTime> utcDayLength(const LeapSecondLookup& lookup, const Day& d) {
  std::optional<std::int64_t> n0 = lookup(d);
  if (!n0) return std::nullopt;
  std::optional<std::int64_t> n1 = lookup(addDays(Integer::IS(1), d));
  if (!n1) return std::nullopt;
  return DiffTime(Integer::IS(86400) + Integer(*n1) - Integer(*n0));
}

std::optional<AbsoluteTime> utcToTAITime(const LeapSecondLookup& lookup, const UTCTime& u) {
  std::optional<AbsoluteTime> s = dayStart(lookup, u.utctDay);
  if (!s) return std::nullopt;
  return addAbsoluteTime(u.utctDayTime, *s);
}

// Guesses the day as if all days had 86400 s, then moves the guess by the number of day lengths
// between its start and x until it stays put. With a constant offset of 37, x = 86400 * d + 10 s
// first tries d and gets t = -27 s, which floors to -1; day d - 1 then gives t = 86373 s and
// settles.
std::optional<UTCTime> taiToUTCTime(const LeapSecondLookup& lookup, const AbsoluteTime& x) {
  Day d(integerDiv(x.sinceEpoch().picoseconds(), picosPerDay()));
  // Bounded: a lookup whose day lengths do not let the guesses settle gives
  // no result instead of an endless search.
  for (int round = 0; round < taiToUTCRounds; ++round) {
    std::optional<AbsoluteTime> s = dayStart(lookup, d);
    if (!s) return std::nullopt;
    std::optional<DiffTime> len = utcDayLength(lookup, d);
    if (!len) return std::nullopt;
    // The length is the divisor below: zero cannot be divided by, and a negative one would move
    // the guess the wrong way.
    if (len->picoseconds() <= Integer()) return std::nullopt;
    DiffTime t = diffAbsoluteTime(x, *s);
    Day next = addDays(integerDiv(t.picoseconds(), len->picoseconds()), d);
    // An unchanged day means that t lies from 0 up to, but not including, the day's length. On a
    // day of 86401 s, t can thus reach 86400 s and more, which is how a leap second comes out.
    if (next == d) return UTCTime{std::move(d), std::move(t)};
    d = std::move(next);
  }
  return std::nullopt;
}

const std::optional<TAIClock>& taiClock() {
  static constinit Kern::Once<const std::optional<TAIClock>> clock;
  return clock.get([]() -> std::optional<TAIClock> {
    const std::optional<TAISystemClock>& sys = getTAISystemTime();
    if (!sys) return std::nullopt;
    // The function is copied into the closure, so the TAIClock does not refer back to the
    // TAISystemClock.
    auto read = sys->read;
    return TAIClock{sys->resolution, [read] { return systemToTAITime(read()); }};
  });
}

std::ostream& operator<<(std::ostream& os, const AbsoluteTime& x) { return Kern::showTo(os, x); }

}  // namespace Data::Time

namespace Kern {

void Show<::Data::Time::SystemTime>::showsPrec(int d, const ::Data::Time::SystemTime& x, String& out) {
  // From precedence 11 on, the value stands as a function argument, so the record is put in
  // parentheses.
  showParen(d >= 11, out, [&] {
    showString("MkSystemTime {systemSeconds = ", out);
    showString(std::to_string(x.systemSeconds), out);
    showString(", systemNanoseconds = ", out);
    showString(std::to_string(x.systemNanoseconds), out);
    out.push_back(U'}');
  });
}

void Show<::Data::Time::AbsoluteTime>::showsPrec(int, const ::Data::Time::AbsoluteTime& x, String& out) {
  using namespace ::Data::Time;
  // Every day 86400 s long: the search settles in its first round.
  std::optional<UTCTime> u = taiToUTCTime([](const Day&) { return std::optional<std::int64_t>(0); }, x);
  // Dereferencing u unchecked rests on the lookup above, which answers for every day and makes
  // each one 86400 s long. A lookup with gaps would need a test here.
  appendLocalTime(utcToLocalTime(utc(), *u), out);
  showString(" TAI", out);
}

}  // namespace Kern
