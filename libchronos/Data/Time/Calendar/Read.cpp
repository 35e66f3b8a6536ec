/*
 * Parses the text forms of days of the week, quarters of the year, months and quarters with a
 * year. One helper turns a table of names into alternative parsers; the other reads a year, a dash
 * and a tail whose parser is passed in. Each readPrec keeps its finished parser in a
 * function-local Once, and the Quarter parser is composed from the QuarterOfYear one. The stream
 * operators reach the parsers through Kern::readFrom.
 */
#include <Data/Time/Calendar/Read.hpp>
#include <Kern/Num/Integer/Read.hpp>
#include <Kern/Once.hpp>

namespace Kern {

namespace {
template <class E>
ReadPrec<E> names(std::initializer_list<std::pair<const char32_t*, E>> table) {
  // Each alternative ends in pure(v), which yields the value without reading any further once its
  // name has matched.
  std::vector<std::pair<String, ReadPrec<E>>> alts;
  for (const auto& [name, v] : table) alts.emplace_back(String(name), ReadPrec<E>::pure(v));
  return parens(choose(std::move(alts)));
}

// An Integer year, "-" immediately after it, then `rest` from there.
template <class R, class T, class Make>
ReadPrec<T> yearDash(ReadPrec<R> rest, Make make) {
  // Every reading of the year is tried with every reading of `rest`, and each pair that fits adds
  // one result; when nothing fits, `out` is left as it was. In "2024-Q3" a year ending at 4 finds
  // the dash there, and `rest` starts at 5.
  return ReadPrec<T>([rest, make](StringView in, std::size_t pos, int d, ReadResults<T>& out) {
    ReadResults<Num::Integer> years;
    Read<Num::Integer>::readPrec().run(in, pos, d, years);
    for (auto& [y, at] : years) {
      // The end test must come first, because a year that runs to the end of the input leaves `at`
      // equal to in.size().
      if (at >= in.size() || in[at] != U'-') continue;
      ReadResults<R> tails;
      rest.run(in, at + 1, d, tails);
      for (auto& [r, end] : tails) out.emplace_back(make(y, r), end);
    }
  });
}
}  // namespace

ReadPrec<::Data::Time::DayOfWeek> Read<::Data::Time::DayOfWeek>::readPrec() {
  using enum ::Data::Time::DayOfWeek;
  static constinit Kern::Once<const ReadPrec<::Data::Time::DayOfWeek>> p;
  return p.get([] {
    return names<::Data::Time::DayOfWeek>({{U"Monday", Monday},
                                           {U"Tuesday", Tuesday},
                                           {U"Wednesday", Wednesday},
                                           {U"Thursday", Thursday},
                                           {U"Friday", Friday},
                                           {U"Saturday", Saturday},
                                           {U"Sunday", Sunday}});
  });
}

ReadPrec<::Data::Time::QuarterOfYear> Read<::Data::Time::QuarterOfYear>::readPrec() {
  using enum ::Data::Time::QuarterOfYear;
  static constinit Kern::Once<const ReadPrec<::Data::Time::QuarterOfYear>> p;
  return p.get([] { return names<::Data::Time::QuarterOfYear>({{U"Q1", Q1}, {U"Q2", Q2}, {U"Q3", Q3}, {U"Q4", Q4}}); });
}

ReadPrec<::Data::Time::Month> Read<::Data::Time::Month>::readPrec() {
  static constinit Kern::Once<const ReadPrec<::Data::Time::Month>> p;
  return p.get([] {
    // The month is read as a plain 64-bit number with no range check here; YearMonth receives it
    // as written.
    return yearDash<std::int64_t, ::Data::Time::Month>(
        Read<std::int64_t>::readPrec(),
        [](const Num::Integer& y, std::int64_t m) { return ::Data::Time::YearMonth(y, m); });
  });
}

ReadPrec<::Data::Time::Quarter> Read<::Data::Time::Quarter>::readPrec() {
  static constinit Kern::Once<const ReadPrec<::Data::Time::Quarter>> p;
  return p.get([] {
    return yearDash<::Data::Time::QuarterOfYear, ::Data::Time::Quarter>(
        Read<::Data::Time::QuarterOfYear>::readPrec(),
        [](const Num::Integer& y, ::Data::Time::QuarterOfYear q) { return ::Data::Time::YearQuarter(y, q); });
  });
}

}  // namespace Kern

namespace Data::Time {
std::istream& operator>>(std::istream& is, DayOfWeek& x) { return Kern::readFrom(is, x); }
std::istream& operator>>(std::istream& is, QuarterOfYear& x) { return Kern::readFrom(is, x); }
std::istream& operator>>(std::istream& is, Month& x) { return Kern::readFrom(is, x); }
std::istream& operator>>(std::istream& is, Quarter& x) { return Kern::readFrom(is, x); }
}  // namespace Data::Time
