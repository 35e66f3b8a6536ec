/*
 * Covers the forms an array takes outside memory: shown text, parsed text, quoted syntax trees and
 * the generic data description. Showing produces the plain list form, while reading also accepts
 * the tagged fromList and fromListN forms. Lifting is checked by building the expected expression
 * by hand and comparing whole trees, so a changed name, module or argument order makes a test
 * fail.
 */
#include <Data/Primitive/Array.hpp>
#include <Data/Primitive/Array/Data.hpp>
#include <Data/Primitive/Array/Lift.hpp>
#include <Data/Primitive/Array/Read.hpp>
#include <Kern/Read.hpp>
#include <Kern/Show.hpp>
#include <Language/Lumen/TH/Syntax.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace Data::Primitive;
namespace TH = Language::Lumen::TH::Syntax;

namespace {

// Deduces T from a non-empty braced list. The unnamed namespace keeps it apart from helpers of the
// same name in other test sources.
template <class T>
Array<T> arr(std::initializer_list<T> xs) {
  return arrayFromList(xs);
}

using KernTest::errorText;

}  // namespace

TEST(ArrayText, ShowsAsTheElementList) {
  Array<int> xs = arr({1, 2, 3});
  EXPECT_EQ(Kern::show(xs), Kern::show(std::vector<int>{1, 2, 3}));
  Kern::String out;
  // Precedence 11 is the level of a function argument, where an application would be
  // parenthesised; a bracketed list needs no parentheses.
  Kern::showsPrec(11, xs, out);
  EXPECT_EQ(out, U"[1,2,3]");
  EXPECT_EQ(Kern::show(emptyArray<int>()), Kern::show(std::vector<int>{}));
  // Character elements select the quoted string form, as they do for an ordinary list.
  EXPECT_EQ(Kern::show(arr({Kern::Char('a'), Kern::Char('b')})), U"\"ab\"");
  out.clear();
  Kern::showList(std::vector<Array<int>>{arr({1, 2}), arr({3})}, out);
  EXPECT_EQ(out, U"[[1,2],[3]]");
  // The list printer passed below appends with +=, so text left over from the previous check would
  // end up in front of its output.
  out.clear();
  // The supplied list printer takes over the whole output. It receives the three elements as a
  // vector and writes just their count.
  arrayLiftShowsPrec(
      Kern::showsPrecOf<int>,
      [](const std::vector<int>& v, Kern::String& o) { o += U"n=" + Kern::show(int(v.size())); }, 11, xs, out);
  EXPECT_EQ(out, U"n=3");
  out.clear();
  Kern::liftShowList(Kern::showsPrecOf<int>, Kern::showListOf<int>,
                     std::vector<Array<int>>{arr({1}), emptyArray<int>()}, out);
  EXPECT_EQ(out, U"[[1],[]]");
}

TEST(ArrayText, ReadsThePlainAndTheTaggedForms) {
  Array<int> want = arr({1, 2, 3});
  for (const char* text :
       {"[1,2,3]", "fromList [1,2,3]", "  ( (fromList [1,2,3]))", "fromListN 3 [1,2,3]", "(fromListN 3 [1, 2, 3])"}) {
    std::optional<Array<int>> got = Kern::readMaybe<Array<int>>(std::string_view(text));
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_EQ(*got, want) << text;
  }
  // The tag must be a complete word followed by its arguments: fromListN3 and fromListNx are
  // different identifiers, and the last two texts lack a list or a count.
  for (const char* text : {"fromListN3 [1,2,3]", "fromListNx [1]", "fromList", "fromListN [1,2,3]"})
    EXPECT_FALSE(Kern::readMaybe<Array<int>>(std::string_view(text)).has_value()) << text;
  // A count that does not match parses and raises the builder's error.
  EXPECT_EQ(errorText([] { (void)Kern::read<Array<int>>(std::string_view("fromListN 2 [1,2,3]")); }),
            "Data.Primitive.Array.fromListN: list length greater than specified size");
  // Above precedence 10 the tagged form needs parentheses; the plain list does not.
  EXPECT_TRUE(Kern::readsPrec<Array<int>>(11, U"fromList [1]").empty());
  EXPECT_FALSE(Kern::readsPrec<Array<int>>(11, U"[1]").empty());
  EXPECT_FALSE(Kern::readsPrec<Array<int>>(11, U"(fromList [1])").empty());
  // Arrays inside other values.
  auto nested = Kern::readMaybe<std::vector<Array<int>>>(std::string_view("[fromList [1],[2,3]]"));
  ASSERT_TRUE(nested.has_value());
  EXPECT_EQ(nested->size(), 2u);
}

// The size picks the shape: none gives the empty array primitive applied to the unboxed unit, one
// gives a strict pure, and more give a counted list build.
TEST(ArrayText, LiftBuildsTheThreeQuotationShapes) {
  const std::string mod = "Data.Primitive.Array";
  TH::Exp e0 = TH::lift(emptyArray<int>());
  TH::Exp want0 = TH::appE(TH::conE(TH::mkNameG_d("libmemcells", mod, "Array")),
                           TH::appE(TH::varE(TH::mkNameG_v("libmemcells", mod, "emptyArray#")),
                                    TH::conE(TH::mkNameG_d("kern-prim", "Kern.Prim", "(##)"))));
  EXPECT_EQ(e0, want0);
  TH::Exp e1 = TH::lift(arr({5}));
  TH::Exp want1 = TH::infixE(TH::varE(TH::mkNameG_v("base", "Kern.Base", "pure")),
                             TH::varE(TH::mkNameG_v("base", "Kern.Base", "$!")), TH::lift(5));
  EXPECT_EQ(e1, want1);
  TH::Exp e3 = TH::lift(arr({1, 2, 3}));
  // The first element is passed apart from the others, so the count 3 is one more than the length
  // of the list {2, 3}.
  TH::Exp want3 = TH::appE(TH::appE(TH::appE(TH::varE(TH::mkNameG_v("libmemcells", mod, "unsafeArrayFromListN'")),
                                             TH::litE(TH::integerL(TH::IntegerL(3)))),
                                    TH::lift(1)),
                           TH::lift(std::vector<int>{2, 3}));
  EXPECT_EQ(e3, want3);
}

TEST(ArrayText, GenericDescription) {
  EXPECT_EQ(BoxedDataNames<ArrayNames>::dataType().name, "Data.Primitive.Array.Array");
  ASSERT_EQ(BoxedDataNames<ArrayNames>::dataType().constrs.size(), 1u);
  EXPECT_EQ(BoxedDataNames<ArrayNames>::fromListConstr().name, "fromList");
  // The mutable type has a description but offers no constructors.
  EXPECT_TRUE(BoxedDataNames<ArrayNames>::mutableDataType().constrs.empty());
  EXPECT_EQ(errorText([] { (void)ArrayNames::badTraverseValue(); }), "Data.Primitive.Array.traverse: bad indexing");
}
