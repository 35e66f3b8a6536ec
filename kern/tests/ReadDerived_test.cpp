// Readers built as derived instances build them: records, prefix constructors, lifted helpers.
#include <Kern/Read.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ReadTest.hpp"

using namespace Kern;
using KernTest::utf8;
using ReadTest::parses;

// ---- derived readers ----------------------------------------------------------------------

namespace {
struct Point {
  int x;
  int y;
  friend bool operator==(const Point&, const Point&) = default;
};

// data Shape = Dot | Circle Point Int | Named {label :: String, (<+>) :: Int, tag# :: Bool}
struct Shape {
  // Equality compares every member, so those a constructor does not use must keep their defaults;
  // the three helpers below see to that for both the readers and the expected values.
  int kind = 0;  // 0 Dot, 1 Circle, 2 Named
  Point at{};
  int r = 0;
  String label;
  bool tag = false;
  friend bool operator==(const Shape&, const Shape&) = default;
};
Shape dot() { return Shape{}; }
Shape circle(Point p, int r) { return Shape{1, p, r, {}, false}; }
Shape named(String l, int r, bool t) { return Shape{2, {}, r, std::move(l), t}; }
}  // namespace

// Must stand ahead of the reader for Shape, which asks for this one to read Circle's first field;
// a specialization declared after such a use is ill-formed.
template <>
struct Kern::Read<Point> : Kern::ReadDefaults<Point> {
  static ReadPrec<Point> readPrec() {
    // The field readers run in the order listed and their results go to the function in that
    // order. Both are int, so swapping them would still compile and would exchange x and y.
    return parens(readRecord(
        U"Point",
        [](int x, int y) {
          return Point{x, y};
        },
        readField(U"x", Kern::readPrec<int>()), readField(U"y", Kern::readPrec<int>())));
  }
};

template <>
struct Kern::Read<Shape> : Kern::ReadDefaults<Shape> {
  static ReadPrec<Shape> readPrec() {
    // parens wraps the whole choice, so each alternative may be written in extra parentheses. The
    // constructor words differ, so no text matches two of them.
    return parens(choice<Shape>({
        readCon(U"Dot", dot),
        readCon(U"Circle", circle, Kern::readPrec<Point>(), Kern::readPrec<int>()),
        readRecord(U"Named", named, readField(U"label", Kern::readPrec<String>()),
                   readField(U"<+>", Kern::readPrec<int>()), readField(U"tag#", Kern::readPrec<bool>())),
    }));
  }
};

TEST(ReadDerived, RecordsAndPrefixConstructors) {
  using P = std::optional<Point>;
  EXPECT_EQ(readMaybe<Point>(U"Point {x = 1, y = -2}"), P({1, -2}));
  EXPECT_EQ(readMaybe<Point>(U"Point{x=1,y=2}"), P({1, 2}));
  EXPECT_EQ(readMaybe<Point>(U"(Point {x = (1), y = 2})"), P({1, 2}));
  // In turn: fields out of order, a field missing, a trailing comma, no comma between fields, no
  // equals sign, positional arguments, and a constructor in lower case.
  for (const char32_t* bad : {U"Point {y = 2, x = 1}", U"Point {x = 1}", U"Point {x = 1, y = 2,}",
                              U"Point {x = 1 y = 2}", U"Point {x 1, y = 2}", U"Point 1 2", U"point {x = 1, y = 2}"})
    EXPECT_EQ(readMaybe<Point>(bad), std::nullopt) << utf8(bad);
  // A record binds tighter than application: precedence 11 needs no parentheses.
  EXPECT_EQ(readsPrec<Point>(11, U"Point {x = 1, y = 2}").size(), 1u);
  // Just reads its argument at precedence 11, which a record meets without parentheses.
  EXPECT_EQ(readMaybe<std::optional<Point>>(U"Just Point {x = 1, y = 2}"), std::optional<P>(P({1, 2})));

  using S = std::optional<Shape>;
  EXPECT_EQ(readMaybe<Shape>(U"Dot"), S(dot()));
  EXPECT_EQ(readMaybe<Shape>(U"Circle Point {x = 0, y = 1} 3"), S(circle({0, 1}, 3)));
  // A negative argument needs its parentheses; the next line drops them and the read fails.
  EXPECT_EQ(readMaybe<Shape>(U"Circle (Point {x = 0, y = 1}) (-3)"), S(circle({0, 1}, -3)));
  EXPECT_EQ(readMaybe<Shape>(U"Circle Point {x = 0, y = 1} -3"), std::nullopt);
  EXPECT_EQ(readMaybe<Shape>(U"Circle Point {x = 0, y = 1}"), std::nullopt);
  // A prefix constructor with arguments binds at 10, so at 11 it needs parentheses; Dot, having no
  // arguments, does not.
  EXPECT_TRUE(readsPrec<Shape>(11, U"Circle Point {x = 0, y = 1} 3").empty());
  EXPECT_EQ(readsPrec<Shape>(11, U"Dot").size(), 1u);
  // The reader is given the bare <+>, yet the text must write the operator in parentheses. The
  // space in \"tag #\" is accepted because the name and its # are read as separate tokens.
  EXPECT_EQ(readMaybe<Shape>(U"Named {label = \"a\", (<+>) = 4, tag # = True}"), S(named(U"a", 4, true)));
  EXPECT_EQ(readMaybe<Shape>(U"Named {label = \"a\", <+> = 4, tag# = True}"), std::nullopt);
  EXPECT_EQ(readMaybe<std::vector<Shape>>(U"[Dot, (Dot), Circle Point {x = 1, y = 1} 1]")->size(), 3u);
}

namespace {
// A map-like type read as "fromList [(k,v)]" with the lifted readers' helpers.
struct Assoc {
  std::vector<std::pair<int, String>> pairs;
  friend bool operator==(const Assoc&, const Assoc&) = default;
};
ReadPrec<Assoc> assocReader() {
  // readUnaryWith matches the word and reads one argument; readData adds the optional parentheses
  // around it.
  return readData(readUnaryWith(Kern::readPrec<std::vector<std::pair<int, String>>>(), U"fromList",
                                [](std::vector<std::pair<int, String>> ps) { return Assoc{std::move(ps)}; }));
}
}  // namespace

TEST(ReadDerived, LiftedReaderHelpers) {
  // Keeps just the parses that leave nothing but spaces, since readPrec_to_S also returns those
  // that stop early.
  auto whole = [](const ReadPrec<Assoc>& p, int d, const char32_t* text) {
    std::vector<Assoc> out;
    for (auto& [x, rest] : readPrec_to_S(p, d, text))
      if (rest.find_first_not_of(U" ") == String::npos) out.push_back(x);
    return out;
  };
  const Assoc one{{{1, U"a"}, {2, U"b"}}};
  EXPECT_EQ(whole(assocReader(), 0, U"fromList [(1,\"a\"),(2,\"b\")]"), std::vector<Assoc>{one});
  EXPECT_EQ(whole(assocReader(), 10, U"  ( fromList [(1,\"a\"),(2,\"b\")] ) "), std::vector<Assoc>{one});
  // An application binds at 10: the same text is taken at 0 but refused at 11, until the next case
  // puts it in parentheses.
  EXPECT_TRUE(whole(assocReader(), 11, U"fromList [(1,\"a\"),(2,\"b\")]").empty());
  EXPECT_EQ(whole(assocReader(), 11, U"(fromList [(1,\"a\"),(2,\"b\")])"), std::vector<Assoc>{one});
  // fromListN is one token, so it does not match fromList with an N left over.
  EXPECT_TRUE(whole(assocReader(), 0, U"fromListN [(1,\"a\")]").empty());
  EXPECT_TRUE(whole(assocReader(), 0, U"fromList").empty());

  auto pairReader = readData(readBinaryWith(Kern::readPrec<int>(), Kern::readPrec<bool>(), U"Pair",
                                            [](int a, bool b) { return std::pair<int, bool>(a, b); }));
  EXPECT_EQ(readPrec_to_S(pairReader, 0, U"Pair 3 True").size(), 1u);
  // Arguments are read at precedence 11, where a bare minus is refused.
  EXPECT_TRUE(readPrec_to_S(pairReader, 0, U"Pair -3 True").empty());
  EXPECT_EQ(readPrec_to_S(pairReader, 0, U"Pair (-3) True").front().first, (std::pair<int, bool>(-3, true)));
}

TEST(ReadDerived, ListOfSuccessesHelpers) {
  // readsData with readsUnaryWith, as the lifted interfaces of a one-field constructor read.
  auto intS = [](int d, const String& s) { return readsPrec<int>(d, s); };
  auto justS = [intS](int d, const String& s) {
    // readsData takes off any parentheses, splits off the first word and passes it on with the
    // rest; readsUnaryWith then compares the word with Just and reads the argument.
    return readsData(
        [intS](const String& word, const String& rest) {
          return readsUnaryWith(
              intS, U"Just", [](int x) { return std::optional<int>(x); }, word, rest);
        },
        d)(s);
  };
  using R = std::vector<std::pair<std::optional<int>, std::string>>;
  // The word is Just and the rest \" 4 z\"; reading 4 leaves \" z\", which comes back untouched as
  // the unread input.
  EXPECT_EQ(parses(justS(0, U"Just 4 z")), (R{{4, " z"}}));
  EXPECT_EQ(parses(justS(11, U"Just 4")), R{});
  EXPECT_EQ(parses(justS(11, U" ((Just 4))")), (R{{4, ""}}));
  EXPECT_EQ(parses(justS(0, U"Just -4")), R{});
  // A word that does not match gives an empty list, not an error, so readers for several
  // constructors can be joined by appending their results.
  EXPECT_EQ(parses(justS(0, U"Nothing")), R{});

  auto pairS = [intS](const String& word, const String& rest) {
    // a * 10 + b shows the order of the arguments: 1 and 2 give 12, where a swap would give 21.
    return readsBinaryWith(
        intS, intS, U"P", [](int a, int b) { return a * 10 + b; }, word, rest);
  };
  EXPECT_EQ(parses(readsData(pairS, 0)(U"P 1 (2)")), (std::vector<std::pair<int, std::string>>{{12, ""}}));

  auto word = [](const String& s) {
    std::vector<std::pair<String, String>> out;
    for (auto& [w, rest] : lex(s))
      if (w == U"w") out.emplace_back(w, rest);
    return out;
  };
  // With false the parentheses are optional at any depth; with true at least one pair is required,
  // and further pairs inside it are optional again. A size of 1 also shows that no parse is
  // reported twice.
  EXPECT_EQ(readParen(false, word)(U"w").size(), 1u);
  EXPECT_EQ(readParen(false, word)(U"((w))").size(), 1u);
  EXPECT_TRUE(readParen(true, word)(U"w").empty());
  EXPECT_EQ(readParen(true, word)(U"(w)").size(), 1u);
  EXPECT_EQ(readParen(true, word)(U"((w))").size(), 1u);
}
