/*
 * Shows described values at chosen precedences and compares the exact text. The tests go through
 * the constructor forms, then the option that controls hash marks on unboxed fields, then the
 * failure for a type without constructors. The last two check the helpers that classify a name as
 * an operator and pick a constructor's form from its metadata.
 */
#include "ShimTypes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "KernTest.hpp"

namespace {

namespace G = Data::Functor::Classes::Generic::Internal;
using namespace shim;

// The precedence p decides the outer parentheses; a temporary Options passed for o lives until the
// call returns.
template <class T>
std::string shownAt(int p, const T& x, const G::Options& o = G::defaultOptions) {
  Kern::String out;
  G::showsPrecOptions(o, p, x, out);
  return Kern::toUtf8(out);
}

TEST(GenericShow, TheFormsOfConstructors) {
  EXPECT_EQ(shownAt(0, Pre(P{U'c', -3})), "P 'c' (-3)");
  EXPECT_EQ(shownAt(10, Pre(P{U'c', -3})), "P 'c' (-3)");
  // Parentheses round the application start at 11, while those round -3 are there at every
  // precedence.
  EXPECT_EQ(shownAt(11, Pre(P{U'c', -3})), "(P 'c' (-3))");
  EXPECT_EQ(shownAt(11, Pre(N{})), "N");
  EXPECT_EQ(shownAt(11, R{-1, 2}), "(R {rx = -1, (<+>) = 2})");
  EXPECT_EQ(shownAt(11, T2{1, U'x'}), "(1,'x')");
  EXPECT_EQ(shownAt(0, Bang{1, 2}), "(:!) 1 2");
  // For an infix constructor the limit is its own fixity: 7 is shown bare and 8 is not.
  EXPECT_EQ(shownAt(8, Ratio{1, -2}), "(1 :% (-2))");
  EXPECT_EQ(shownAt(7, Ratio{1, -2}), "1 :% (-2)");
  EXPECT_EQ(shownAt(0, Foo{1, 2}), "1 `Foo` 2");
  EXPECT_EQ(shownAt(10, Foo{1, 2}), "(1 `Foo` 2)");
  EXPECT_EQ(shownAt(11, H{3}), "(MkH# {f# = 3})");
  EXPECT_EQ(shownAt(0, Op{1, 2}), "Op {(\u2218) = 1, \u00e9 = 2}");
  EXPECT_EQ(shownAt(11, Unit{}), "()");
}

TEST(GenericShow, UnboxedFieldsWithAndWithoutTheFlag) {
  const W w{-5, 7, 1.5F, 2.5, U'c'};
  // With the flag on, a negative unboxed value stands without parentheses, since its hash mark
  // follows; with the flag off it is shown like a boxed number, as (-5).
  EXPECT_EQ(shownAt(0, w), "W -5# 7## 1.5# 2.5## 'c'#");
  EXPECT_EQ(shownAt(0, w, G::Options{false}), "W (-5) 7 1.5 2.5 'c'");
  EXPECT_EQ(shownAt(0, W{0, 0, -1.0F, -0.5, U'\''}), "W 0# 0## -1.0# -0.5## '\\''#");
  EXPECT_EQ(shownAt(0, W{0, 0, -1.0F, -0.5, U'\''}, G::Options{false}), "W 0 0 (-1.0) (-0.5) '\\''");
}

TEST(GenericShow, AnEmptyTypeFailsWithItsLocation) {
  try {
    (void)shownAt(0, Empty{});
    FAIL() << "no failure";
  } catch (const Kern::PatternMatchFail& e) {
    // The whole message is compared, so the location text is part of what callers can rely on.
    EXPECT_STREQ(e.what(), "generics/Data/Functor/Classes/Generic/Internal:1045:22-33|case");
  }
}

TEST(GenericShow, IsSymVarTestsTheFirstCharacter) {
  for (const char* op : {"!", "#", "$", "%", "&", "*", "+", ".", "/", "<", "=", ">", "?", "@", "\\", "^", "|", "~", "-",
                         "<+>", "\u2218", "\u2218x"})
    EXPECT_TRUE(G::isSymVar(std::string_view(op))) << op;
  // An empty name has no first character to test, a leading colon does not count as a symbol here,
  // and x+ fails because only its first character matters.
  for (const char* name : {"", ":", ":!", "x", "x+", "\u00e9", "_", "'"}) EXPECT_FALSE(G::isSymVar(std::string_view(name))) << name;
}

TEST(GenericShow, ConTypeFromTheMetadata) {
  using Rec = Kern::GenericRep::MetaCons<"(,", Kern::GenericRep::Prefix, true>;
  using TupInfix = Kern::GenericRep::MetaCons<"(,", Kern::GenericRep::Infix(Kern::GenericRep::Associativity::LeftAssociative, 3)>;
  using Unit = Kern::GenericRep::MetaCons<"()">;
  using Inf = Kern::GenericRep::MetaCons<":+", Kern::GenericRep::Infix(Kern::GenericRep::Associativity::NotAssociative, 5)>;
  // These cases fix the priority: the record flag wins over the tuple name, and the tuple name
  // wins over an infix fixity. The name () is plain prefix, and Inf carries the operator's name
  // along.
  static_assert(G::conType<Rec>() == G::Rec);
  static_assert(G::conType<TupInfix>() == G::Tup);
  static_assert(G::conType<Unit>() == G::Pref);
  static_assert(G::conType<Inf>() == G::Inf(":+"));
  EXPECT_TRUE(G::defaultOptions.kern8ShowBehavior);
  EXPECT_TRUE(G::latestKernOptions.kern8ShowBehavior);
}

}  // namespace
