/*
 * Checks names, integer literals, expression trees, the quotation of ordinary values by lift, and
 * the source text printed from trees. Trees are built with small factory functions and then
 * compared in three ways: by structural equality, by the constructor form and by the printed
 * source. The later groups lean on the earlier ones, since the lift tests compare trees with the
 * equality that the expression tests establish. Larger sets of cases are tables walked by a loop,
 * often with a trace that names the failing row. The tests share no mutable state, so they can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Show.hpp>
#include <Language/Lumen/TH/Ppr.hpp>
#include <Language/Lumen/TH/Syntax.hpp>

#include "KernTest.hpp"

using namespace Language::Lumen::TH::Syntax;
using Language::Lumen::TH::Ppr::pprint;
using Language::Lumen::TH::Ppr::pprintUtf8;

namespace {

using KernTest::shown;
using KernTest::utf8;

Exp var(const char* s) { return varE(mkName(s)); }
// Takes a signed 64-bit value; larger literals in the tests below go through IntegerL directly.
Exp lit(std::int64_t v) { return litE(IntegerL(v)); }

// ---- names -----------------------------------------------------------------

TEST(THName, MkNameSplitsAModuleQualifierOnlyBeforeAValidModule) {
  // An empty mod stands for a name without a qualifier.
  struct Case {
    const char* text;
    Name::Flavour flavour;
    const char* mod;
    const char* occ;
  };
  // The qualifier takes in dotted parts for as long as they look like module names, and something
  // must remain after it. "Foo.bar.Baz" stops at Foo because bar starts in lower case, which
  // leaves bar.Baz. In "M.." the second dot is itself the operator. "a.b" has no valid module in
  // front and "M." has nothing after the dot, so both stay whole.
  const Case cases[] = {
      {"x", Name::Flavour::NameS, "", "x"},
      {"Data.Map.fromList", Name::Flavour::NameQ, "Data.Map", "fromList"},
      {"Data.Map.++", Name::Flavour::NameQ, "Data.Map", "++"},
      {"M..", Name::Flavour::NameQ, "M", "."},
      {"Foo.bar.Baz", Name::Flavour::NameQ, "Foo", "bar.Baz"},
      {"M'_1.x", Name::Flavour::NameQ, "M'_1", "x"},
      {"a.b", Name::Flavour::NameS, "", "a.b"},
      {"M.", Name::Flavour::NameS, "", "M."},
      {".", Name::Flavour::NameS, "", "."},
      {".x", Name::Flavour::NameS, "", ".x"},
      {"A..b", Name::Flavour::NameQ, "A", ".b"},
      {"", Name::Flavour::NameS, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Name n = mkName(c.text);
    EXPECT_EQ(n.flavour(), c.flavour);
    EXPECT_EQ(utf8(n.modName().string()), c.mod);
    EXPECT_EQ(utf8(nameBase(n)), c.occ);
    // Narrow and wide text must be split in the same way.
    EXPECT_EQ(n, mkName(Kern::fromUtf8(c.text)));
  }
}

TEST(THName, AccessorsAndShowFormByFlavour) {
  // A global name knows its package, module and name space, so all the accessors have an answer.
  const Name g = mkNameG_v("base", "Kern.Base", "$!");
  EXPECT_EQ(utf8(showName(g)), "Kern.Base.$!");
  EXPECT_EQ(utf8(*nameModule(g)), "Kern.Base");
  EXPECT_EQ(utf8(*namePackage(g)), "base");
  EXPECT_EQ(nameSpace(g), NameSpace::VarName);
  EXPECT_EQ(nameSpace(mkNameG_d("base", "Kern.Maybe", "Just")), NameSpace::DataName);

  const Name q = mkName("Data.Map.fromList");
  EXPECT_EQ(utf8(showName(q)), "Data.Map.fromList");
  EXPECT_EQ(utf8(*nameModule(q)), "Data.Map");
  // A qualifier in the text gives a module only; the package and the name space stay unknown,
  // hence nullopt.
  EXPECT_EQ(namePackage(q), std::nullopt);
  EXPECT_EQ(nameSpace(q), std::nullopt);

  const Name s = mkName("x");
  EXPECT_EQ(utf8(showName(s)), "x");
  EXPECT_EQ(nameModule(s), std::nullopt);
  EXPECT_EQ(namePackage(s), std::nullopt);
  // The show form within a tree is the same text, unquoted.
  EXPECT_EQ(Kern::showUtf8(g), "Kern.Base.$!");
}

TEST(THName, EqualityTellsEveryPartOfTheFlavour) {
  const Name base = mkNameG_d("pkg", "M", "X");
  // Narrow and wide arguments must build the same name.
  EXPECT_EQ(base, mkNameG_d(U"pkg", U"M", U"X"));
  // Each of these four changes a single part: name space, package, module, then occurrence.
  EXPECT_NE(base, mkNameG_v("pkg", "M", "X"));
  EXPECT_NE(base, mkNameG_d("other", "M", "X"));
  EXPECT_NE(base, mkNameG_d("pkg", "N", "X"));
  EXPECT_NE(base, mkNameG_d("pkg", "M", "Y"));
  // The texts are alike, but a qualified name is another flavour than a global one.
  EXPECT_NE(base, mkName("M.X"));
  EXPECT_NE(mkName("M.X"), mkName("X"));
}

// The list below is chosen so that a later field would give the opposite order: z precedes A.y by
// flavour, the VarName entry in package q precedes the DataName one in package a by name space,
// and package a with module B precedes package b with module A.
TEST(THName, OrderingIsFlavourThenItsFieldsThenOccurrence) {
  // Ascending.
  const std::vector<Name> order = {
      mkName("z"),
      mkName("A.y"),
      mkName("B.a"),
      mkNameG_v("q", "Z", "z"),
      mkNameG_d("a", "A", "a"),
      mkNameG_d("a", "B", "a"),
      mkNameG_d("b", "A", "a"),
      mkNameG_d("b", "A", "b"),
  };
  // Every pair is compared in both directions, and each name with itself, so the result has to
  // agree with the order of the indices throughout.
  for (std::size_t i = 0; i < order.size(); ++i)
    for (std::size_t j = 0; j < order.size(); ++j) {
      SCOPED_TRACE(testing::Message() << i << " vs " << j);
      EXPECT_EQ(order[i] <=> order[j], i <=> j);
    }
}

// ---- integer literals --------------------------------------------------------

TEST(THIntegerL, KeepsEveryValueInOneCanonicalForm) {
  // Two to the power 63, the first value past the signed 64-bit range.
  constexpr std::uint64_t top = std::uint64_t{1} << 63;
  EXPECT_EQ(IntegerL(top).decimal(), "9223372036854775808");
  EXPECT_FALSE(IntegerL(top).fitsInt64());
  // Reading the bits as a signed number would make this the lowest negative value; the literal
  // must stay positive.
  EXPECT_FALSE(IntegerL(top).negative());
  EXPECT_EQ(IntegerL(std::numeric_limits<std::uint64_t>::max()).decimal(), "18446744073709551615");
  // A value that fits has one form whatever integer type it came from, which is what lets equality
  // compare the forms.
  EXPECT_EQ(IntegerL(top - 1), IntegerL(std::numeric_limits<std::int64_t>::max()));
  EXPECT_EQ(IntegerL(top - 1).toInt64(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(IntegerL(std::numeric_limits<std::int64_t>::min()).decimal(), "-9223372036854775808");
  // Eight-bit types are taken as numbers, not as characters.
  EXPECT_EQ(IntegerL(std::uint8_t{255}).toInt64(), 255);
  EXPECT_EQ(IntegerL(std::int8_t{-128}).toInt64(), -128);

  struct Case {
    const char* text;
    // Holds nullopt for a value outside the signed 64-bit range, just as toInt64 does.
    std::optional<std::int64_t> small;
    const char* canonical;
  };
  // Leading zeros go, and minus zero is zero. The boundary rows come in pairs: 9223372036854775807
  // still fits and the next number does not; on the negative side the last that fits ends in 808
  // and the next in 809.
  const Case cases[] = {
      {"0", 0, "0"},
      {"-0", 0, "0"},
      {"0007", 7, "7"},
      {"-0012", -12, "-12"},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {"9223372036854775808", std::nullopt, "9223372036854775808"},
      {"-9223372036854775809", std::nullopt, "-9223372036854775809"},
      {"00018446744073709551615", std::nullopt, "18446744073709551615"},
      {"-123456789012345678901234567890", std::nullopt, "-123456789012345678901234567890"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const IntegerL v = IntegerL::fromDecimal(c.text);
    EXPECT_EQ(v.toInt64(), c.small);
    EXPECT_EQ(v.decimal(), c.canonical);
    EXPECT_EQ(v, IntegerL::fromDecimal(c.canonical));
    // Only a value that fits can also be built from a machine integer and compared with the parsed
    // one.
    if (c.small) {
      EXPECT_EQ(v, IntegerL(*c.small));
    }
  }
  // A large value parsed from text and the same value taken from an unsigned integer must meet in
  // one form.
  EXPECT_EQ(IntegerL::fromDecimal("9223372036854775808"), IntegerL(top));
  // The sign is part of a large value too, not just its digits.
  EXPECT_NE(IntegerL::fromDecimal("9223372036854775808"), IntegerL::fromDecimal("-9223372036854775808"));
}

TEST(THIntegerL, FromDecimalRejectsWhatIsNotADecimalInteger) {
  // Covers missing digits, a plus sign, blanks at either end, a doubled sign, other notations and
  // trailing letters.
  for (const char* bad : {"", "-", "+1", "1a", " 1", "1 ", "--1", "0x10", "1.0"}) {
    SCOPED_TRACE(bad);
    // Written out instead of using EXPECT_THROW so that the message can be checked as well.
    try {
      (void)IntegerL::fromDecimal(bad);
      // Reached only when nothing was thrown; it records the failure and the loop goes on to the
      // next text.
      ADD_FAILURE() << "accepted";
    } catch (const Kern::ErrorCall& e) {
      EXPECT_STREQ(e.what(), "Language.Lumen.TH.Syntax.IntegerL: not a decimal integer");
    }
  }
}

// ---- expressions: equality and sharing ----------------------------------------

TEST(THExp, EqualityIsStructuralAndSeesNameSpaces) {
  // The two names differ only in name space, which their printed text does not show.
  const Name fv = mkNameG_v("p", "M", "f");
  const Name fd = mkNameG_d("p", "M", "f");
  const Exp a = appE(varE(fv), listE({lit(1), litE(stringL(U"s"))}));
  const Exp b = appE(varE(fv), listE({lit(1), litE(stringL(U"s"))}));
  EXPECT_EQ(a, b);
  // Equal but built separately, so the nodes differ; a copy, checked next, shares its node with
  // the original.
  EXPECT_FALSE(a.sameNode(b));
  EXPECT_TRUE(a.sameNode(Exp(a)));

  // Each entry departs from a in the one respect noted beside it.
  const Exp differ[] = {
      appE(varE(fd), listE({lit(1), litE(stringL(U"s"))})),  // name space
      appE(conE(fv), listE({lit(1), litE(stringL(U"s"))})),  // VarE vs ConE
      appE(varE(fv), listE({lit(1)})),                       // list length
      appE(varE(fv), listE({lit(2), litE(stringL(U"s"))})),  // literal value
      appE(varE(fv), listE({lit(1), litE(charL(U's'))})),    // literal kind
      appE(varE(fv), tupE({lit(1), litE(stringL(U"s"))})),   // list vs tuple
  };
  for (const Exp& d : differ) {
    SCOPED_TRACE(shown(d));
    EXPECT_NE(a, d);
  }

  const Exp plus = var("+");
  // An absent operand is part of the structure, and so is the side on which it is absent.
  EXPECT_NE(infixE(lit(1), plus, lit(2)), infixE(lit(1), plus, std::nullopt));
  EXPECT_NE(infixE(lit(1), plus, std::nullopt), infixE(std::nullopt, plus, lit(1)));
  // infixApp is shorthand for the infix node with both operands present.
  EXPECT_EQ(infixApp(lit(1), plus, lit(2)), Exp(InfixE{lit(1), plus, lit(2)}));
  EXPECT_NE(Exp(TupE{{lit(1), std::nullopt}}), tupE({lit(1), lit(2)}));
}

TEST(THExp, SharedSubtreesOutliveTheirFirstTree) {
  // Held in an optional so that the tree can be destroyed in the middle of the test.
  std::optional<Exp> whole = appE(var("f"), listE({lit(1), lit(2)}));
  // This must be a copy: it shares ownership of the list node, while a reference would dangle once
  // the tree is reset.
  const Exp arg = whole->get_if<AppE>()->arg;
  whole.reset();
  ASSERT_EQ(arg.kind(), Exp::Kind::ListE);
  EXPECT_EQ(arg, listE({lit(1), lit(2)}));
}

TEST(THExp, DestroyingAVeryDeepTreeDoesNotRecurse) {
  Exp e = lit(0);
  // A million nested applications: a destructor that called itself for each level would exhaust
  // the stack. Moving e into the new node avoids a second owner, so the whole chain goes when e is
  // overwritten.
  for (int i = 0; i < 1'000'000; ++i) e = appE(var("f"), std::move(e));
  ASSERT_EQ(e.kind(), Exp::Kind::AppE);
  e = lit(1);  // frees the chain
  EXPECT_EQ(e, lit(1));
}

// ---- structural show form -------------------------------------------------------

TEST(THExp, ShowGivesTheConstructorForm) {
  const Exp dollar = varE(mkNameG_v("base", "Kern.Base", "$!"));
  struct Case {
    Exp e;
    const char* text;
  };
  // A negative integer is parenthesised as a constructor's argument, strings keep their escapes,
  // and a primitive string shows as a list of byte values. Optional operands show as Just or
  // Nothing, so a section can be told from a full application.
  const Case cases[] = {
      {var("x"), "VarE x"},
      {conE(justName()), "ConE Kern.Maybe.Just"},
      {lit(-3), "LitE (IntegerL (-3))"},
      {litE(IntegerL(std::numeric_limits<std::uint64_t>::max())), "LitE (IntegerL 18446744073709551615)"},
      {litE(charL(U'\'')), "LitE (CharL '\\'')"},
      {litE(stringL(U"a\"b")), "LitE (StringL \"a\\\"b\")"},
      {litE(stringPrimL({1, 255})), "LitE (StringPrimL [1,255])"},
      {appE(appE(var("f"), lit(1)), var("y")), "AppE (AppE (VarE f) (LitE (IntegerL 1))) (VarE y)"},
      {infixE(var("a"), dollar, std::nullopt), "InfixE (Just (VarE a)) (VarE Kern.Base.$!) Nothing"},
      {listE({}), "ListE []"},
      {listE({lit(1), var("x")}), "ListE [LitE (IntegerL 1),VarE x]"},
      {Exp(TupE{{lit(1), std::nullopt}}), "TupE [Just (LitE (IntegerL 1)),Nothing]"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.e), c.text);

  // Precedence 11 is that of a constructor's argument, which is why parentheses appear here and
  // not in the table above.
  Kern::String out;
  Kern::showsPrec(11, var("x"), out);
  EXPECT_EQ(utf8(out), "(VarE x)");
  // showsPrec appends, so the earlier text has to be removed first.
  out.clear();
  Kern::showsPrec(11, Lit(CharL{U'c'}), out);
  EXPECT_EQ(utf8(out), "(CharL 'c')");
}

// ---- quotation ------------------------------------------------------------------

TEST(THLift, ScalarsBecomeLiteralsOrConstructors) {
  EXPECT_EQ(lift(42), lit(42));
  // A signed byte becomes an integer literal, not a character.
  EXPECT_EQ(lift(std::int8_t{-128}), lit(-128));
  // Beyond the signed range the unsigned value must arrive unchanged and not wrap to a negative
  // one.
  EXPECT_EQ(lift(std::uint64_t{1} << 63), litE(IntegerL::fromDecimal("9223372036854775808")));
  EXPECT_EQ(lift(std::numeric_limits<unsigned long long>::max()), litE(IntegerL::fromDecimal("18446744073709551615")));
  EXPECT_EQ(lift(U'λ'), litE(charL(U'λ')));
  EXPECT_EQ(lift(Kern::String(U"héllo")), litE(stringL(U"héllo")));
  // Booleans have no literal form; they are quoted as global constructor names.
  EXPECT_EQ(lift(true), conE(mkNameG_d("kern-prim", "Kern.Types", "True")));
  EXPECT_EQ(lift(false), conE(mkNameG_d("kern-prim", "Kern.Types", "False")));
  const Exp unit = conE(mkNameG_d("kern-prim", "Kern.Tuple", "()"));
  // Both C++ types with a single value become the unit constructor.
  EXPECT_EQ(lift(std::monostate{}), unit);
  EXPECT_EQ(lift(std::tuple<>{}), unit);
}

TEST(THLift, ContainersQuoteEachElementWithItsOwnQuotation) {
  // The element type leaves no trace in the tree: an empty vector is just an empty list.
  EXPECT_EQ(lift(std::vector<int>{}), listE({}));
  EXPECT_EQ(lift(std::vector<int>{1, 2, 3}), listE({lit(1), lit(2), lit(3)}));
  // A vector of characters is a list, not a string literal.
  EXPECT_EQ(lift(std::vector<Kern::Char>{U'a'}), listE({litE(charL(U'a'))}));
  // Pairs and tuples both become a tuple expression, with each element quoted according to its own
  // type.
  EXPECT_EQ(lift(std::pair<int, bool>{1, true}), tupE({lit(1), lift(true)}));
  EXPECT_EQ(lift(std::tuple<int, Kern::Char, bool>{1, U'c', false}), tupE({lit(1), litE(charL(U'c')), lift(false)}));

  const Exp just = conE(mkNameG_d("base", "Kern.Maybe", "Just"));
  EXPECT_EQ(lift(std::optional<int>{}), conE(mkNameG_d("base", "Kern.Maybe", "Nothing")));
  EXPECT_EQ(lift(std::optional<int>{7}), appE(just, lit(7)));
  using E = Kern::Either<int, Kern::String>;
  // The side that is held picks the constructor, Left or Right, which is then applied to the
  // quoted content.
  EXPECT_EQ(lift(E(Kern::Left(1))), appE(conE(mkNameG_d("base", "Data.Either", "Left")), lit(1)));
  EXPECT_EQ(lift(E(Kern::Right(Kern::String(U"r")))),
            appE(conE(mkNameG_d("base", "Data.Either", "Right")), litE(stringL(U"r"))));

  // Three layers quoted in turn: the vector as a list, the optional as Nothing or Just, and the
  // pair as a tuple.
  const std::vector<std::optional<std::pair<int, bool>>> nested = {std::nullopt, std::pair{5, true}};
  EXPECT_EQ(lift(nested),
            listE({lift(std::optional<int>{}) /* Nothing is one name */, appE(just, tupE({lit(5), lift(true)}))}));
  // The constructor names are global and so print with their module. The tuple brings its own
  // parentheses and needs no further pair after Just.
  EXPECT_EQ(pprintUtf8(lift(nested)), "[Kern.Maybe.Nothing, Kern.Maybe.Just (5, Kern.Types.True)]");
}

TEST(THLift, DeferredValuesAreForcedWhenQuotedAndFailuresPropagate) {
  // Counts how often the deferred computation really runs.
  int runs = 0;
  auto x = Kern::Lazy<int>::defer([&] {
    ++runs;
    return 9;
  });
  // Both elements are copies of one deferred value and share its result: copying runs nothing, and
  // quoting both runs the computation once, as the counts before and after show.
  const std::vector<Kern::Lazy<int>> xs = {x, x};
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(lift(xs), listE({lit(9), lit(9)}));
  EXPECT_EQ(runs, 1);

  auto bad = Kern::Lazy<int>::failing(Kern::ErrorCall("boom"));
  // The stored error comes out when the value is quoted, not when it is created.
  EXPECT_THROW((void)lift(bad), Kern::ErrorCall);
}

TEST(THLift, TypedQuotationCarriesTheSameExpression) {
  const TExp<std::optional<int>> t = liftTyped(std::optional<int>{3});
  // The C++ type exists only in the wrapper; removing it by either route gives the same tree as
  // the untyped lift.
  EXPECT_EQ(t.unType(), lift(std::optional<int>{3}));
  EXPECT_EQ(unTypeCode(t), lift(std::optional<int>{3}));
}

TEST(THLift, ByteArrayContentsAreTheCountAndThePrimitiveString) {
  const std::uint8_t bytes[] = {0, 1, 'A', 200};
  const Exp e = liftByteArrayContents(bytes, 4);
  // The expression applies the function to the byte count first and then to the bytes as a
  // primitive string.
  EXPECT_EQ(e, appE(appE(varE(mkNameG_v("base", "Data.Array.Byte", "addrToByteArray")), lit(4)),
                    litE(stringPrimL({0, 1, 'A', 200}))));
  // Unprintable bytes become escapes: 0 is \NUL, 1 is \SOH and 200 is \200, while 65 prints as A.
  // The final # marks the primitive string.
  EXPECT_EQ(pprintUtf8(e), "Data.Array.Byte.addrToByteArray 4 \"\\NUL\\SOHA\\200\"#");
  // A null pointer is accepted together with a count of 0 and gives an empty string.
  EXPECT_EQ(liftByteArrayContents(nullptr, 0),
            appE(appE(varE(mkNameG_v("base", "Data.Array.Byte", "addrToByteArray")), lit(0)), litE(stringPrimL({}))));
}

// ---- source text ------------------------------------------------------------------

TEST(THPpr, WritesSourceTextWithTheNeededParentheses) {
  const Exp pure = varE(mkNameG_v("base", "Kern.Base", "pure"));
  const Exp strict = varE(mkNameG_v("base", "Kern.Base", "$!"));
  const Exp fromListN = varE(mkNameG_v("pkg", "Data.Primitive.Array", "unsafeArrayFromListN'"));
  const Exp array = conE(mkNameG_d("pkg", "Data.Primitive.Array", "Array"));
  const Exp emptyArray = varE(mkNameG_v("pkg", "Data.Primitive.Array", "emptyArray#"));
  const Exp unboxedUnit = conE(mkNameG_d("kern-prim", "Kern.Prim", "(##)"));
  const Exp leaf = conE(mkNameG_d("pkg", "Data.HashMap.Internal", "L"));
  const Exp plus = var("+");
  const Exp times = var("*");
  const Exp f = var("f");
  const Exp g = var("g");
  struct Case {
    Exp e;
    const char* text;
  };
  // Parentheses depend on position. An application is bare as an infix operand but wrapped as an
  // argument; an infix expression is wrapped in both places, yet bare inside a list. A negative
  // literal is bare alone or in a list and wrapped as an argument or operand. Escapes are decimal,
  // so \x80 prints as \128. Byte 14 followed by H needs the separator \&, because \SO and H
  // together would read as \SOH, which is byte 1.
  const Case cases[] = {
      // The shapes of the array and map quotations.
      {appE(appE(appE(fromListN, lit(3)), lit(1)), listE({lit(2), lit(3)})),
       "Data.Primitive.Array.unsafeArrayFromListN' 3 1 [2, 3]"},
      {infixApp(pure, strict, lit(5)), "Kern.Base.pure Kern.Base.$! 5"},
      {appE(array, appE(emptyArray, unboxedUnit)),
       "Data.Primitive.Array.Array (Data.Primitive.Array.emptyArray# (##))"},
      {infixApp(appE(leaf, litE(stringL(U"k"))), strict, litE(charL(U'v'))),
       "Data.HashMap.Internal.L \"k\" Kern.Base.$! 'v'"},
      // Applications.
      {appE(f, appE(g, var("x"))), "f (g x)"},
      {appE(appE(f, var("x")), var("y")), "f x y"},
      {appE(infixApp(var("a"), plus, var("b")), var("c")), "(a + b) c"},
      {appE(f, infixApp(var("a"), plus, var("b"))), "f (a + b)"},
      // Infix operands and operators.
      {infixApp(infixApp(var("a"), plus, var("b")), times, var("c")), "(a + b) * c"},
      {infixApp(appE(f, var("a")), plus, appE(g, var("b"))), "f a + g b"},
      {infixApp(var("a"), var("div"), var("b")), "a `div` b"},
      {infixApp(var("a"), varE(mkNameG_v("base", "M", "div")), var("b")), "a `M.div` b"},
      {infixApp(var("a"), conE(mkName(":|")), var("b")), "a :| b"},
      {infixApp(var("a"), appE(f, var("x")), var("b")), "a `f x` b"},
      // Sections.
      {infixE(var("x"), plus, std::nullopt), "(x +)"},
      {infixE(std::nullopt, plus, var("y")), "(+ y)"},
      {infixE(std::nullopt, plus, std::nullopt), "(+)"},
      {appE(f, infixE(var("x"), plus, std::nullopt)), "f (x +)"},
      // Names in prefix position.
      {plus, "(+)"},
      {strict, "(Kern.Base.$!)"},
      {appE(strict, f), "(Kern.Base.$!) f"},
      {conE(unitName()), "()"},
      {var("_x"), "_x"},
      // Literals.
      {lit(-3), "-3"},
      {appE(f, lit(-3)), "f (-3)"},
      {infixApp(lit(-3), plus, lit(1)), "(-3) + 1"},
      {listE({lit(-3)}), "[-3]"},
      {litE(IntegerL(std::uint64_t{1} << 63)), "9223372036854775808"},
      {litE(charL(U'\'')), "'\\''"},
      {litE(charL(U'"')), "'\"'"},
      {litE(stringL(U"a\"b\n\x80")), "\"a\\\"b\\n\\128\""},
      {litE(stringPrimL({1, '2', 14, 'H'})), "\"\\SOH2\\SO\\&H\"#"},
      // Lists and tuples.
      {listE({}), "[]"},
      {listE({lit(1), appE(f, var("x")), infixApp(var("a"), plus, var("b"))}), "[1, f x, a + b]"},
      {tupE({lit(1), litE(charL(U'a'))}), "(1, 'a')"},
      {Exp(TupE{{lit(1), std::nullopt}}), "(1,)"},
      {Exp(TupE{{std::nullopt, lit(1)}}), "(, 1)"},
      {Exp(TupE{{}}), "()"},
  };
  for (const Case& c : cases) {
    // The trace gives the constructor form because different trees can print alike: the unit
    // constructor and the empty tuple are both written ().
    SCOPED_TRACE(shown(c.e));
    EXPECT_EQ(pprintUtf8(c.e), c.text);
  }
  // Literals and names can be printed on their own too; for a qualified operator the parentheses
  // enclose the module as well.
  EXPECT_EQ(utf8(pprint(Lit(IntegerL(-2)))), "-2");
  EXPECT_EQ(utf8(pprint(mkName("Data.Map.!"))), "(Data.Map.!)");
  EXPECT_EQ(utf8(pprint(mkName("Data.Map.fromList"))), "Data.Map.fromList");
}

}  // namespace
