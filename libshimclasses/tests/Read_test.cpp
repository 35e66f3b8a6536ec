/*
 * Reads text through the derived readers and checks which spellings are accepted at which
 * precedence. The helpers reduce the list of parses to what a test needs: the unread rests, or
 * whether some parse used up the text. Tables of rows cover prefix, record and infix constructors,
 * and later tests feed shown text back to the reader and try very deep nesting.
 */
#include "ShimTypes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace G = Data::Functor::Classes::Generic::Internal;
using namespace shim;

// Gives the unread remainder of each parse in the order returned; an empty vector means there was
// no parse.
template <class T>
std::vector<std::string> rests(int d, const char* text) {
  std::vector<std::string> out;
  for (const auto& [x, rest] : G::readsPrecDefault<T>(d, text)) out.push_back(Kern::toUtf8(rest));
  return out;
}
// A parse counts only if nothing but spaces is left. find_first_not_of gives npos for an empty
// rest as well, so text read to its very end also passes.
template <class T>
bool readsAt(int d, const char* text) {
  for (const auto& [x, rest] : G::readsPrecDefault<T>(d, text))
    if (rest.find_first_not_of(U' ') == Kern::String::npos) return true;
  return false;
}
template <class T>
std::string showAt(int d, const T& x) {
  Kern::String out;
  G::showsPrecDefault(d, x, out);
  return Kern::toUtf8(out);
}

// One case: the precedence to read at, the text, and whether a complete parse is expected.
struct Row {
  int d;
  const char* text;
  bool reads;
};

TEST(GenericRead, PrecedenceAndParentheses) {
  // N has no fields and needs no parentheses even at 11, though extra ones are allowed. P with its
  // fields is accepted up to 10 and needs them at 11, and a negative argument needs its own at
  // every precedence.
  for (const Row& r : std::vector<Row>{{11, "N", true},
                                        {11, " ((N)) ", true},
                                        {10, "P 'c' (-3)", true},
                                        {11, "P 'c' (-3)", false},
                                        {11, "(P 'c' (-3))", true},
                                        {0, "P 'c' -3", false},
                                        {0, "P", false}})
    EXPECT_EQ(readsAt<Pre>(r.d, r.text), r.reads) << r.d << " " << r.text;
  // A record binds one step tighter than an application: 11 is accepted bare and 12 is not. Fields
  // must come in declared order, and an operator field name must stand in parentheses, while
  // spaces round the braces are optional.
  for (const Row& r : std::vector<Row>{{11, "R {rx = -1, (<+>) = 2}", true},
                                        {12, "R {rx = -1, (<+>) = 2}", false},
                                        {12, "(R {rx = -1, (<+>) = 2})", true},
                                        {0, "R {(<+>) = 2, rx = -1}", false},
                                        {0, "R {rx = -1, <+> = 2}", false},
                                        {0, "R{rx= -1,(<+>)=2}", true}})
    EXPECT_EQ(readsAt<R>(r.d, r.text), r.reads) << r.d << " " << r.text;
  // An infix constructor is accepted bare up to its own precedence, here 7, and a negative right
  // operand still needs parentheses.
  for (const Row& r : std::vector<Row>{{7, "1 :% 2", true},
                                        {8, "1 :% 2", false},
                                        {8, "(1 :% 2)", true},
                                        {7, "1 :% -2", false},
                                        {7, "1 :% (-2)", true}})
    EXPECT_EQ(readsAt<Ratio>(r.d, r.text), r.reads) << r.d << " " << r.text;
  EXPECT_TRUE(readsAt<Foo>(9, "1 `Foo` 2"));
  EXPECT_FALSE(readsAt<Foo>(10, "1 `Foo` 2"));
  // A symbolic name declared prefix is read only in its parenthesised prefix form.
  EXPECT_TRUE(readsAt<Bang>(10, "(:!) 1 2"));
  EXPECT_FALSE(readsAt<Bang>(10, "1 :! 2"));
  EXPECT_TRUE(readsAt<H>(0, "MkH# {f# = 3}"));
  // The hash may be separated from the name by a space, for the constructor as well as for the
  // field.
  EXPECT_TRUE(readsAt<H>(0, "MkH # {f # = 3}"));
  EXPECT_TRUE(readsAt<Op>(0, "Op {(\u2218) = 1, \u00e9 = 2}"));
}

TEST(GenericRead, TupleNamesUnitAndEmptyTypes) {
  EXPECT_TRUE(readsAt<T2>(10, "(1,'x')"));
  // Shown with one pair of parentheses at every precedence, read with two at 11.
  EXPECT_FALSE(readsAt<T2>(11, "(1,'x')"));
  EXPECT_TRUE(readsAt<T2>(11, "((1,'x'))"));
  // The text that showing produces for Unit, checked next, has no parse in the derived reader, so
  // Unit is not among the values read back further down.
  EXPECT_FALSE(readsAt<Unit>(0, "()"));
  EXPECT_EQ(showAt(0, Unit{}), "()");
  EXPECT_TRUE(rests<Empty>(0, "").empty());
  EXPECT_TRUE(rests<Empty>(0, "()").empty());
}

TEST(GenericRead, EveryParseWithItsRest) {
  EXPECT_EQ(rests<Pre>(0, "N rest"), std::vector<std::string>{" rest"});
  // The matched pair is consumed and the unmatched closing parenthesis stays in the rest.
  EXPECT_EQ(rests<Pre>(0, "(N) )"), std::vector<std::string>{" )"});
  const auto rs = G::readsPrecDefault<Pre>(0, " P 'q' 5 tail");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(std::get<P>(rs[0].first).c, U'q');
  EXPECT_EQ(std::get<P>(rs[0].first).n, 5);
  EXPECT_EQ(Kern::toUtf8(rs[0].second), " tail");
}

TEST(GenericRead, WhatIsShownReadsBack) {
  for (int d : {0, 10, 11}) {
    // The quote and the newline have to be escaped when shown, so reading them back tests the
    // escapes along with the negative number.
    for (const Pre& v : {Pre(N{}), Pre(P{U'\'', -3}), Pre(P{U'\n', 7})}) {
      const auto rs = G::readsPrecDefault<Pre>(d, showAt(d, v));
      // Asserted rather than expected, because the next line indexes the first parse.
      ASSERT_EQ(rs.size(), 1u) << showAt(d, v);
      EXPECT_TRUE(G::eqDefault(rs[0].first, v));
    }
    for (const R& v : {R{-1, 2}, R{0, -7}}) {
      const auto rs = G::readsPrecDefault<R>(d, showAt(d, v));
      ASSERT_EQ(rs.size(), 1u);
      EXPECT_TRUE(G::eqDefault(rs[0].first, v));
    }
    const auto rr = G::readsPrecDefault<Ratio>(d, showAt(d, Ratio{-1, -2}));
    ASSERT_EQ(rr.size(), 1u);
    EXPECT_EQ(rr[0].first.d, -2);
    EXPECT_EQ(G::readsPrecDefault<Foo>(d, showAt(d, Foo{1, 2})).size(), 1u);
    EXPECT_EQ(G::readsPrecDefault<H>(d, showAt(d, H{4})).size(), 1u);
  }
}

// Outside text nested far deeper than any value: no parse, and no exhausted stack.
TEST(GenericRead, DeepNestingHasNoParse) {
  // With all 100000 levels closed the value is still read; only the text that never closes has no
  // parse.
  const std::string deep = std::string(100000, '(') + "N" + std::string(100000, ')');
  EXPECT_TRUE(readsAt<Pre>(0, deep.c_str()));
  const std::string open = std::string(100000, '(');
  EXPECT_TRUE(rests<Pre>(0, open.c_str()).empty());
}

}  // namespace
