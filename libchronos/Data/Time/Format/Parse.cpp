/*
 * Sorts the readings of an input into one, none, many or gave up, and supplies the failure text
 * and the error call that the entry points share.
 */
#include <Data/Time/Format/Parse.hpp>

namespace Data::Time::Format::detail {

OnePair completeReadings(const Reader<Specifiers>& p, bool ws, StringView input) {
  Kern::Readings::Input in(input, Data::Format::parseWorkBound);
  OnePair r;
  int n = 0;
  p.run(in, 0, [&](Specifiers&& s, std::size_t q) {
    if (ws) {
      while (q < input.size() && Kern::isSpace(input[q])) ++q;
    }
    if (q != input.size()) return;
    // Only the first complete reading is kept; a later one just raises the count, which makes the
    // result Many.
    if (++n == 1) r.specs = std::move(s);
  });
  // Exhaustion is tested first: once the search is cut short, a count of 0 or 1 proves nothing
  // about readings not reached.
  r.how = in.exhausted() ? Complete::GaveUp : n == 0 ? Complete::None : n == 1 ? Complete::One : Complete::Many;
  return r;
}

std::string failureText(const char* entry, Complete how, StringView input) {
  const char* what = how == Complete::Many ? ": multiple parses of " : how == Complete::GaveUp ? ": too many readings of " : ": no parse of ";
  return std::string(entry) + what + Data::Format::detail::quoted(input);
}

void parseError(std::string message) {
  Kern::error(std::move(message),
              Kern::CallStack{Kern::CallSite{
                  "error", Kern::SrcLoc{"chronos", "Data.Time.Format.Parse", "Data/Time/Format/Parse.hpp", 0, 0, 0, 0}}});
}

}  // namespace Data::Time::Format::detail
