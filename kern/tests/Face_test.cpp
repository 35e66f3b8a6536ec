/*
 * Checks how a type's Show, Read and Hashable specializations reach the standard library as stream
 * operators and std::hash. Point and Box are sample types wired up by hand; the tests then print
 * them, hash them and read them back from string streams. The reading tests also pin down what
 * stays in the stream and that a failed read leaves its target unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ranges>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include <Kern/Conc.hpp>
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/ReadFace.hpp>
#include <Language/Lumen/TH/Syntax.hpp>

#include "KernTest.hpp"

namespace demo {

// A type with a text form, a reader and a hash, given its face the way every
// library does: the operators follow the Show and Read they call.
struct Point {
  int x, y;
  friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace demo

template <>
struct Kern::Show<demo::Point> : Kern::ShowDefaults<demo::Point> {
  // d is the precedence of the surroundings: at the top the text is "Point 1 (-2)", but as an
  // argument of Box it gains parentheses.
  static void showsPrec(int d, const demo::Point& p, String& out) { showConstructor(d, "Point", out, p.x, p.y); }
};
template <>
struct Kern::Read<demo::Point> : Kern::ReadDefaults<demo::Point> {
  // Reads a pair and maps it to a Point, so the input has the form "(1,2)", unlike the text that
  // Show writes.
  static ReadPrec<demo::Point> readPrec() {
    return Kern::readPrec<std::pair<int, int>>().map([](std::pair<int, int> p) {
      return demo::Point{p.first, p.second};
    });
  }
};
template <>
struct Kern::Hashable<demo::Point> : Kern::HashableBase<demo::Point, Kern::Hashable<demo::Point>> {
  // The hash of x becomes the salt for y, so the order of the coordinates matters.
  static std::int64_t hashWithSalt(std::int64_t s, const demo::Point& p) {
    return Kern::hashWithSalt(Kern::hashWithSalt(s, p.x), p.y);
  }
};
KERN_STD_HASH(demo::Point);
KERN_STD_FORMATTER(demo::Point);

namespace demo {
// The operators live in demo beside Point, where argument-dependent lookup finds them.
std::ostream& operator<<(std::ostream& os, const Point& p) { return Kern::showTo(os, p); }
std::istream& operator>>(std::istream& is, Point& p) { return Kern::readFrom(is, p); }

// A class template's operator may be a hidden friend: it is compiled at its
// first use, when Show knows the type.
template <class T>
struct Box {
  T value;
  friend std::ostream& operator<<(std::ostream& os, const Box& b) { return Kern::showTo(os, b); }
};
}  // namespace demo

template <class T>
struct Kern::Show<demo::Box<T>> : Kern::ShowDefaults<demo::Box<T>> {
  static void showsPrec(int d, const demo::Box<T>& b, String& out) { showConstructor(d, "Box", out, b.value); }
};

namespace {

using demo::Point;

TEST(Face, PrintsTheTextFormAsUtf8) {
  std::ostringstream os;
  os << Point{1, -2} << '|' << demo::Box<Point>{{0, 0}} << '|';
  Kern::showTo(os, std::optional<Point>(Point{3, 4}));
  EXPECT_EQ(os.str(), "Point 1 (-2)|Box (Point 0 0)|Just (Point 3 4)");
  std::ostringstream text;
  Kern::showTo(text, Kern::String(U"\u00e9\U0001F600")) << '!';
  // A shown string is quoted and escaped in decimal, U+00E9 as 233 and U+1F600 as 128512, so the
  // output is plain ASCII.
  EXPECT_EQ(text.str(), "\"\\233\\128512\"!");
  std::ostringstream name;
  Kern::showTo(name, U'x');
  EXPECT_EQ(name.str(), "'x'");
}

TEST(Face, StdHashFollowsHashable) {
  const Point p{5, 6};
  EXPECT_EQ(std::hash<Point>{}(p), static_cast<std::size_t>(Kern::hash(p)));
  std::unordered_set<Point> set{{1, 2}, {1, 2}, {2, 1}};
  // The repeated {1, 2} is dropped, while {2, 1} is a different point.
  EXPECT_EQ(set.size(), 2u);
  EXPECT_TRUE(set.count(Point{2, 1}));
}

// What one extraction takes from a line, and what it leaves.
TEST(Face, ReadTakesTheShortestRunThatReads) {
  struct Case {
    std::string input;
    std::optional<std::optional<int>> got;  // none: the read fails
    std::string rest;
  };
  // In the first case "Just" alone does not read but "Just 5" does, so the read stops there and "
  // rest" stays in the stream.
  const Case cases[] = {
      {"Just 5 rest", std::optional<int>(5), " rest"},
      {"  \n\t Nothing", std::optional<int>(), ""},
      {"Just (-3)\nJust 4", std::optional<int>(-3), "\nJust 4"},
      {"Just\n5", std::nullopt, "\n5"},  // the line ends before a value does
      {"Just x y", std::nullopt, ""},    // the examined words are gone
      {"", std::nullopt, ""},
      {"   ", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::istringstream is(c.input);
    // A value that no case yields, so a target touched by a failed read would be noticed.
    std::optional<int> y = 42;
    Kern::readFrom(is, y);
    if (c.got) {
      EXPECT_FALSE(is.fail()) << c.input;
      EXPECT_EQ(y, *c.got) << c.input;
    } else {
      EXPECT_TRUE(is.fail()) << c.input;
      EXPECT_EQ(y, std::optional<int>(42)) << "left as it was: " << c.input;
    }
    is.clear();
    // Stream buffer iterators do not skip white space, so a leading blank or newline in the rest
    // is compared too.
    std::string rest(std::istreambuf_iterator<char>(is), {});
    EXPECT_EQ(rest, c.rest) << c.input;
  }
}

TEST(Face, ReadsThroughTheTypesOwnOperator) {
  // The second point contains a blank, so one extraction must go on past "(3,". The final x is no
  // Point and serves the failing read at the end.
  std::istringstream is("(1,2) (3, 4)\n(5,6)  \"a  b\" x");
  Point p{}, q{}, r{};
  std::string s;
  is >> p >> q >> r;
  Kern::readFrom(is, s);
  EXPECT_EQ(p, (Point{1, 2}));
  EXPECT_EQ(q, (Point{3, 4}));
  EXPECT_EQ(r, (Point{5, 6}));
  EXPECT_EQ(s, "a  b");  // the spacing inside a run is kept
  ASSERT_TRUE(is);
  is >> p;
  // Nothing that starts with x reads as a Point, so the search runs to the end of the input and
  // sets both failbit and eofbit, leaving p alone.
  EXPECT_TRUE(is.fail());
  EXPECT_TRUE(is.eof());
  EXPECT_EQ(p, (Point{1, 2}));
}

TEST(Face, ReadStopsAtAFailedStream) {
  std::istringstream is("(1,2)");
  // With failbit already set the extraction must not consume or assign, although the text itself
  // would read.
  is.setstate(std::ios_base::failbit);
  Point p{7, 7};
  is >> p;
  EXPECT_EQ(p, (Point{7, 7}));
}

// Kern's own types print and read through their text forms.
TEST(Face, KernTypesPrintAndRead) {
  using E = Kern::Either<int, std::string>;
  using N = Kern::NonEmpty<int>;
  std::ostringstream os;
  os << Kern::Ordering::GT << ';' << E(Kern::Left(-1)) << ';' << E(Kern::Right(std::string("r"))) << ';' << N{1, {2, 3}}
     << ';' << Kern::NonEmpty<E>{Kern::Left(4), {}};
  EXPECT_EQ(os.str(), "GT;Left (-1);Right \"r\";1 :| [2,3];Left 4 :| []");

  // "Right" and then "Right \"a" are incomplete, so the Either grows to the closing quote. The
  // last "Left" has no argument, which makes the final read fail and keeps e.
  std::istringstream is("LT Right \"a b\" 1 :| [2]\nLeft");
  Kern::Ordering o = Kern::Ordering::EQ;
  E e = Kern::Left(0);
  N n{0, {}};
  is >> o >> e >> n;
  ASSERT_TRUE(is);
  EXPECT_EQ(o, Kern::Ordering::LT);
  EXPECT_EQ(e, E(Kern::Right(std::string("a b"))));
  EXPECT_EQ(n, (N{1, {2}}));
  is >> e;
  EXPECT_TRUE(is.fail());
  EXPECT_EQ(e, E(Kern::Right(std::string("a b"))));

  std::ostringstream t;
  t << Kern::Conc::myThreadId();
  EXPECT_EQ(t.str(), Kern::Conc::myThreadId().show());
  namespace TH = Language::Lumen::TH::Syntax;
  std::ostringstream q;
  q << TH::Exp(TH::LitE{TH::Lit(TH::CharL{U'a'})});
  EXPECT_EQ(q.str(), KernTest::shown(TH::Exp(TH::LitE{TH::Lit(TH::CharL{U'a'})})));
}

TEST(Face, NonEmptyIsARangeHeadFirst) {
  static_assert(std::ranges::random_access_range<Kern::NonEmpty<int>>);
  const Kern::NonEmpty<int> n{7, {8, 9}};
  EXPECT_EQ(std::vector<int>(n.begin(), n.end()), n.toList());
  EXPECT_EQ(std::ranges::distance(Kern::NonEmpty<int>{1, {}}), 1);
  EXPECT_EQ(*std::ranges::max_element(n), 9);
  // Stepping back from the end has to land in the tail, not at the head.
  EXPECT_EQ(n.end()[-1], 9);
}

}  // namespace
