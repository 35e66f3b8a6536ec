// % formats from outside: the first byte picks a type, the bytes up to the
// first '\n' are the format, the rest the input. parseTimeM must answer
// (a value or one of its messages) without crashing or running away, and
// formatTime with the same format must render a fixed value of the type.
#include <Data/Time/Format/Parse.hpp>
#include <Data/Time/Format/TimeInstances.hpp>
#include <Data/Time/Format/TimeParse.hpp>

#include <cstdint>
#include <string_view>

#include "RoundTrip.hpp"

namespace {

using namespace Data::Time::Format;

struct Run {
  Kern::String format, input;
  template <class T>
  void operator()() const {
    const TimeLocale& l = defaultTimeLocale();
    for (bool ws : {false, true}) {
      auto r = parseTimeM<T>(ws, l, format, input);
      if (r.isLeft()) {
        const std::string& m = r.fromLeft();
        fuzz::check(m.rfind("parseTimeM: ", 0) == 0, "a parse failure without its prefix", m);
      } else if constexpr (FormattableTime<T>) {
        (void)formatTime(l, format, r.fromRight());
      }
    }
    if constexpr (FormattableTime<T>) {
      const auto x = parseTimeM<T>(false, l, U"", U"");
      if (x.isRight()) (void)formatTime(l, format, x.fromRight());
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::asText(data + 1, size - 1);
  const std::size_t cut = text.find('\n');
  Run run{Kern::fromUtf8(text.substr(0, cut)), cut == std::string_view::npos ? Kern::String() : Kern::fromUtf8(text.substr(cut + 1))};
  const std::uint8_t k = data[0];
  fuzz::withType<Day, Month, CalendarDiffDays, TimeOfDay, TimeZone, LocalTime, ZonedTime, UTCTime, UniversalTime,
                 NominalDiffTime, DiffTime, CalendarDiffTime>(k >= 'a' ? k - 'a' : k, run);
  return 0;
}
