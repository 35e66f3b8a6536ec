// The parse side of the % language: letter parsers, the walk and the entry
// points, over probe types whose buildTime hands back the specifiers.
#include <Data/Time/Format/Parse.hpp>

#include <gtest/gtest.h>

#include <functional>

#include "KernTest.hpp"

using namespace Data::Time::Format;
using KernTest::utf8;

namespace {

// Builds the specifier list itself; a month text "13" cannot be built.
struct Probe {
  // The specifiers exactly as the walk delivered them, in format order and uninterpreted.
  Specifiers specs;
};
struct DurationProbe {
  Specifiers specs;
};

// Refusing one month text gives the tests an input that parses but cannot be built, which sets
// "cannot construct" apart from "no parse".
std::optional<Specifiers> keep(const Specifiers& s) {
  for (const auto& [c, t] : s)
    if (c == U'm' && t == U"13") return std::nullopt;
  return s;
}

}  // namespace

// The base class picks the set of letter parsers, here those for times. buildTime is called with
// what they collected, and nullopt from it means the value cannot be built.
template <>
struct Data::Time::Format::ParseTime<Probe> : TimeSpecifiers {
  static std::optional<Probe> buildTime(const TimeLocale&, const Specifiers& s) {
    auto k = keep(s);
    if (!k) return std::nullopt;
    return Probe{*k};
  }
};
// The same probe over the duration letters, which read signs and digit counts differently; its
// buildTime accepts everything.
template <>
struct Data::Time::Format::ParseTime<DurationProbe> : DurationSpecifiers {
  static std::optional<DurationProbe> buildTime(const TimeLocale&, const Specifiers& s) { return DurationProbe{s}; }
};

namespace {

// Each complete reading's specifiers as "c=text c=text".
template <class T = Probe>
std::vector<std::string> complete(const char32_t* fmt, const char32_t* input) {
  // Collects the readings in the order the search finds them, including those that stop before the
  // end of the input.
  auto o = Kern::Readings::readAll(parseSpecifiers<T>(defaultTimeLocale(), fmt), input);
  std::vector<std::string> r;
  const std::size_t n = String(input).size();
  for (const auto& [specs, q] : o.readings) {
    // q is where the reading stopped; one that leaves input over is not a complete parse.
    if (q != n) continue;
    std::string line;
    for (const auto& [c, t] : specs) {
      if (!line.empty()) line += ' ';
      line += utf8(String(1, c)) + "=" + utf8(t);
    }
    // A reading without specifiers adds an empty string, so V{""} means one match without letters
    // while V{} means no match.
    r.push_back(line);
  }
  return r;
}

using V = std::vector<std::string>;

template <class T = Probe>
std::string message(bool ws, const char32_t* fmt, const char32_t* input) {
  auto r = parseTimeM<T>(ws, defaultTimeLocale(), fmt, input);
  return r.isLeft() ? r.fromLeft() : "ok";
}

struct Case {
  const char32_t* fmt;
  const char32_t* input;
  // Compared as a whole list, so the order of the readings and any duplicates count too.
  V readings;
};

// T comes first so that a caller can name the probe and leave the array length N to be deduced.
template <class T = Probe, std::size_t N>
void expectReadings(const Case (&cases)[N]) {
  for (const auto& c : cases) EXPECT_EQ(complete<T>(c.fmt, c.input), c.readings) << utf8(c.fmt) << " on " << utf8(c.input);
}

}  // namespace

TEST(ParseSpecifiers, DigitLettersAndTheirPadding) {
  // The padding flag decides how many digits a letter takes. %d needs exactly two, while %-d takes
  // any run, shortest first, so %-d%-d on 123 gives 1 and 23, then 12 and 3. %Y skips leading
  // spaces but %0Y wants exactly four digits. %Q drops the point from its text and may match
  // nothing.
  const Case cases[] = {
      {U"%-d", U"123", {"d=123"}},
      {U"%-d%-d", U"123", {"d=1 d=23", "d=12 d=3"}},
      {U"%d", U"123", {}},
      {U"%d", U"12", {"d=12"}},
      {U"%Y", U"  2023", {"Y=2023"}},
      {U"%Y", U"-2023", {"Y=-2023"}},
      {U"%Y", U"12345", {"Y=12345"}},
      {U"%0Y", U"2023", {"Y=2023"}},
      {U"%0Y", U" 2023", {}},
      {U"%0Y", U"12345", {}},
      {U"%e", U" 5", {"e=5"}},
      {U"%e", U"5", {"e=5"}},
      {U"%0e", U"05", {"e=05"}},
      {U"%0e", U"5", {}},
      {U"%-e", U" 5", {}},
      {U"%q", U"500000000000", {"q=500000000000"}},
      {U"%q", U"5", {}},
      {U"%-q", U"", {"q="}},
      {U"%Q", U".5", {"Q=5"}},
      {U"%Q", U"", {"Q="}},
      {U"%S%Q", U"05", {"S=05 Q="}},
      {U"%4Y", U"2023", {}},
      {U"%4Y", U"4", {}},
      {U"%s", U"-17", {"s=-17"}},
      {U"%s", U"17", {"s=17"}},
  };
  expectReadings(cases);
}

TEST(ParseSpecifiers, NamesZonesAndSmallSets) {
  // Names match whatever their case but are stored in the locale's spelling, and %h is stored
  // under b. %z needs a sign and two-digit hours and loses its colon, whereas %Z keeps the text as
  // typed. %u runs from 1 to 7 and %w from 0 to 6.
  const Case cases[] = {
      {U"%b", U"jan", {"b=Jan"}},       {U"%b", U"JAN", {"b=Jan"}},       {U"%h", U"Jan", {"b=Jan"}},
      {U"%Bo", U"Mayo", {"B=May"}},     {U"%A", U"sunday", {"A=Sunday"}}, {U"%a", U"Xyz", {}},
      {U"%p", U"am", {"p=AM"}},         {U"%P", U"pm", {"P=PM"}},         {U"%z", U"+0530", {"z=+0530"}},
      {U"%z", U"+05:30", {"z=+0530"}},  {U"%z", U"+530", {}},             {U"%z", U"Z", {}},
      {U"%z", U"0530", {}},             {U"%Z", U"EST", {"Z=EST"}},       {U"%Z", U"est", {"Z=est"}},
      {U"%Z", U"-0800", {"Z=-0800"}},   {U"%Z", U"", {}},                 {U"%u", U"7", {"u=7"}},
      {U"%u", U"0", {}},                {U"%w", U"0", {"w=0"}},           {U"%w", U"7", {}},
  };
  expectReadings(cases);
}

TEST(ParseSpecifiers, LiteralsWhiteSpaceCompositesAndCutOffDirectives) {
  EXPECT_EQ(complete(U"T", U"t"), V{""});
  // One space in the format takes a whole run of white space, but at least one character of it.
  EXPECT_EQ(complete(U"a b", U"a   b"), V{""});
  EXPECT_EQ(complete(U"a b", U"ab"), V{});
  // Each space in the format needs white space of its own, so two of them cannot share one.
  EXPECT_EQ(complete(U"a  b", U"a b"), V{});
  // A longer run still gives a single reading; it is not divided between the two spaces in every
  // possible way.
  EXPECT_EQ(complete(U"a  b", U"a  \t b"), V{""});
  EXPECT_EQ(complete(U"a\tb", U"a b"), V{""});
  EXPECT_EQ(complete(U"%%", U"%"), V{""});
  // A directive cut off by the end of the format matches nothing and is no error; the same holds
  // after a modifier below.
  EXPECT_EQ(complete(U"ab%", U"ab"), V{""});
  EXPECT_EQ(complete(U"ab%-", U"ab"), V{""});
  EXPECT_EQ(complete(U"ab%E", U"ab"), V{""});
  // Composites leave no specifier of their own, only those of the letters they expand to, in
  // order.
  EXPECT_EQ(complete(U"%T", U"12:34:56"), V{"H=12 M=34 S=56"});
  EXPECT_EQ(complete(U"%D", U"01/02/03"), V{"m=01 d=02 y=03"});
  const V c = {"a=Sun b=Jan e=2 H=03 M=04 S=05 Z=EST Y=2000"};
  EXPECT_EQ(complete(U"%c", U"Sun Jan  2 03:04:05 EST 2000"), c);
  // A padding flag on the composite does not reach its letters: the day is still read as the
  // padded %e.
  EXPECT_EQ(complete(U"%-c", U"Sun Jan  2 03:04:05 EST 2000"), c);
  // A locale whose composite names itself expands a bounded number of times.
  TimeLocale selfish = defaultTimeLocale();
  // Each %x yields four more, so unbounded expansion would never end. Once the allowance is used
  // up nothing is left to match, hence one reading of the empty input.
  selfish.dateFmt = U"%x%x%x%x";
  auto o = Kern::Readings::readAll(parseSpecifiers<Probe>(selfish, U"%x"), U"");
  EXPECT_EQ(o.readings.size(), 1u);
  // Each expansion a literal: the count of expansions bounds the format.
  selfish.dateFmt = U"a%x%x";
  EXPECT_EQ(parseTimeM<Probe>(false, selfish, U"%x", U"aaa").fromLeft(), "parseTimeM: no parse of \"aaa\"");
  // A format longer than a parser may have gives up.
  const String huge(maxParseSteps + 1, U'a');
  EXPECT_EQ(parseTimeM<Probe>(false, defaultTimeLocale(), huge, U"a").fromLeft(), "parseTimeM: too many readings of \"a\"");
}

TEST(ParseSpecifiers, DurationLetters) {
  // Durations take a sign and any number of digits. %S carries its own fraction and keeps the text
  // as typed, even a trailing point, so %Q is not a duration letter. %d%H on 12 has one reading,
  // as each letter needs a digit.
  const Case cases[] = {
      {U"%H", U"-3", {"H=-3"}},     {U"%H", U"123", {"H=123"}},     {U"%0H", U"12", {"H=12"}},
      {U"%0H", U"1", {}},           {U"%S", U"12", {"S=12"}},       {U"%S", U"12.", {"S=12."}},
      {U"%S", U"-1.25", {"S=-1.25"}}, {U"%S", U" 7", {"S=7"}},     {U"%Q", U"", {}},
      {U"%d%H", U"12", {"d=1 H=2"}},
  };
  expectReadings<DurationProbe>(cases);
}

TEST(ParseTimeM, WhiteSpaceFlagAndMessages) {
  EXPECT_EQ(message(false, U"%H:%M", U"12:30"), "ok");
  // With the flag off, white space around the input is not skipped, at the front or at the end.
  EXPECT_EQ(message(false, U"%H:%M", U" 12:30"), "parseTimeM: no parse of \" 12:30\"");
  EXPECT_EQ(message(false, U"%H:%M", U"12:30 "), "parseTimeM: no parse of \"12:30 \"");
  EXPECT_EQ(message(true, U"%H:%M", U" 12:30"), "ok");
  EXPECT_EQ(message(true, U"%H:%M", U"12:30 \t\n"), "ok");
  // These spaces are accepted by the default padding of %Y, not by the flag.
  EXPECT_EQ(message(false, U"%Y", U"  2023"), "ok");
  // 111 reads as 1 and 11 or as 11 and 1. Two complete readings are an error; neither is
  // preferred.
  EXPECT_EQ(message(false, U"%-m%-d", U"111"), "parseTimeM: multiple parses of \"111\"");
  EXPECT_EQ(message(false, U"%m", U"13"), "parseTimeM: cannot construct");
  // The input is quoted in the message with its quote mark and newline escaped.
  EXPECT_EQ(message(false, U"%H", U"1\"\n"), "parseTimeM: no parse of \"1\\\"\\n\"");
  // The throwing entry point puts its own name before the same messages.
  EXPECT_EQ(KernTest::errorText([] { (void)parseTimeOrError<Probe>(false, defaultTimeLocale(), U"%-m%-d", U"111"); }),
            "parseTimeOrError: multiple parses of \"111\"");
  EXPECT_EQ(KernTest::errorText([] { (void)parseTimeOrError<Probe>(false, defaultTimeLocale(), U"%H", U"x"); }),
            "parseTimeOrError: no parse of \"x\"");
  // Input that parsed but cannot be built says so, not "no parse".
  EXPECT_EQ(KernTest::errorText([] { (void)parseTimeOrError<Probe>(false, defaultTimeLocale(), U"%m", U"13"); }),
            "parseTimeOrError: cannot construct");
  EXPECT_EQ(parseTimeOrError<Probe>(false, defaultTimeLocale(), U"%m", U"12").specs.size(), 1u);
}

TEST(ParseTimeM, EveryLengthRunsThatMultiplyGiveUpWithAClearMessage) {
  String fmt;
  // Twenty letters can divide 200 digits in an astronomical number of ways, and each fails at the
  // end because x never meets y. Without the work bound the search would not finish.
  for (int i = 0; i < 20; ++i) fmt += U"%-d";
  fmt += U"x";
  String input(200, U'1');
  input.push_back(U'y');
  const auto r = parseTimeM<Probe>(false, defaultTimeLocale(), fmt, input);
  ASSERT_TRUE(r.isLeft());
  // rfind with position 0 tests only the start of the message.
  EXPECT_EQ(r.fromLeft().rfind("parseTimeM: too many readings of \"111", 0), 0u);
  // A long format of plain directives still parses.
  String many, text;
  // Length alone is not the problem: %H takes two digits, so 1500 of them have just one way to
  // read.
  for (int i = 0; i < 1500; ++i) {
    many += U"%H";
    text += U"12";
  }
  EXPECT_EQ(message(false, many.c_str(), text.c_str()), "ok");
}

// A format of many letters reads as a short one does: its readings in the
// same order, the same of them found before the bound is spent, and a
// continuation that throws leaves the input's nesting as it was.
TEST(ParseTimeM, ManyLettersReadInOrderWithinTheBound) {
  const auto repeated = [](const char32_t* piece, std::size_t n) {
    String s;
    for (std::size_t i = 0; i < n; ++i) s += piece;
    return s;
  };
  const std::size_t letters = 20, digits = 22;
  const String fmt = repeated(U"%-d", letters), input(digits, U'1');
  const auto p = parseSpecifiers<Probe>(defaultTimeLocale(), fmt);
  // Each %-d reading takes one step, shortest first, and a whole reading one
  // more: the readings a bound of `bound` steps finds, as the lengths taken,
  // and whether it was spent.
  const auto expected = [&](std::size_t bound) {
    std::vector<std::vector<std::size_t>> found;
    std::vector<std::size_t> lengths;
    std::size_t left = bound;
    // Returns false once the steps run out, which unwinds every level at once; true means that
    // this branch was searched to its end.
    std::function<bool(std::size_t)> from = [&](std::size_t pos) {
      if (lengths.size() == letters) {
        if (left == 0) return false;
        --left;
        found.push_back(lengths);
        return true;
      }
      // Trying the shorter length first is what fixes the order of the readings that the parser
      // must reproduce.
      for (std::size_t n = 1; pos + n <= digits; ++n) {
        if (left == 0) return false;
        --left;
        lengths.push_back(n);
        const bool more = from(pos + n);
        lengths.pop_back();
        if (!more) return false;
      }
      return true;
    };
    const bool spent = !from(0);
    return std::pair(found, spent);
  };
  // Twenty letters and the finished reading cost 21 steps, so 0 and 19 find nothing and 21 finds
  // exactly one. The whole search needs over four million steps, so even 2^20 is spent.
  for (const std::size_t bound : {std::size_t{0}, std::size_t{19}, std::size_t{21}, std::size_t{22}, std::size_t{500},
                                  std::size_t{5000}, std::size_t{1} << 20}) {
    SCOPED_TRACE(bound);
    const auto o = Kern::Readings::readAll(p, input, bound);
    std::vector<std::vector<std::size_t>> got;
    for (const auto& [specs, q] : o.readings) {
      std::vector<std::size_t> lengths;
      for (const auto& [c, t] : specs) lengths.push_back(t.size());
      got.push_back(lengths);
    }
    const auto [found, spent] = expected(bound);
    // The readings found before the bound must be the same ones in the same order, not merely as
    // many.
    EXPECT_EQ(got, found);
    EXPECT_EQ(o.exhausted, spent);
  }
  // 1990 letters, nearly as deep as letters go, twice on one input.
  const String deep = repeated(U"%d", 1990), text = repeated(U"01", 1990);
  // One Input serves both runs, so any nesting left behind by the first would add to the second
  // and push it past the depth limit.
  Kern::Readings::Input in(text);
  const auto q = parseSpecifiers<Probe>(defaultTimeLocale(), deep);
  struct Thrown {};
  // The continuation throws at the deepest point, with all 1990 letters open.
  EXPECT_THROW(q.run(in, 0, [](Specifiers&&, std::size_t) { throw Thrown{}; }), Thrown);
  std::size_t n = 0;
  // Counts only a full reading that ends at the end of the text; the second run must find it
  // exactly once.
  q.run(in, 0, [&](Specifiers&& s, std::size_t at) { n += s.size() == 1990 && at == text.size(); });
  EXPECT_EQ(n, 1u);
  EXPECT_FALSE(in.exhausted());
}

// Every length of eleven years over 22 digits reads in more ways than the
// bound allows: readSTime stops at the bound as the other entry points do.
TEST(ParseTimeM, ReadSTimeGivesNoMoreReadingsThanTheWorkBound) {
  String fmt, input;
  for (int i = 0; i < 11; ++i) {
    fmt += U"%Y";
    input += U"11";
  }
  const auto r = readSTime<Probe>(false, defaultTimeLocale(), fmt, input);
  // Readings found before the bound is spent are returned, not thrown away.
  EXPECT_GT(r.size(), 0u);
  EXPECT_LE(r.size(), Data::Format::parseWorkBound);
}

TEST(ParseTimeM, SeveralPairsAndReadSTime) {
  const TimeLocale& l = defaultTimeLocale();
  auto bad = parseTimeMultipleM<Probe>(false, l, {{U"%H", U"x"}, {U"%M", U"y"}});
  // The first pair that fails decides the message; the bad y of the second is not reported.
  EXPECT_EQ(bad.fromLeft(), "parseTimeM: no parse of \"x\"");
  auto both = parseTimeMultipleM<Probe>(false, l, {{U"%H", U"12"}, {U"%M", U"34"}});
  ASSERT_TRUE(both.isRight());
  // The pairs' specifiers are joined in order into one list, and the value is built once from
  // that.
  EXPECT_EQ(both.fromRight().specs, (Specifiers{{U'H', U"12"}, {U'M', U"34"}}));
  EXPECT_TRUE(parseTimeMultipleM<Probe>(false, l, {}).isRight());

  auto r = readSTime<Probe>(true, l, U"%H:%M", U" 12:30 rest");
  ASSERT_EQ(r.size(), 1u);
  // readSTime does not need to use all the input. The flag skips white space in front only, so the
  // space before rest stays in the remainder.
  EXPECT_EQ(utf8(r[0].second), " rest");
  EXPECT_TRUE(readSTime<Probe>(false, l, U"%H:%M", U" 12:30 rest").empty());
}
