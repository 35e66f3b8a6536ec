/*
 * Checks generic access to lists, integers and characters: their type and constructor
 * descriptions, queries and transformations over immediate children, and building values from
 * constructors. A non-empty list counts as a cell with two children, its first element and the
 * whole rest, and that view decides the expected results. Small function objects with overloads or
 * templates serve as the callbacks, since the two children have different types.
 */
#include <Data/Data.hpp>
#include <Kern/Exception.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "KernTest.hpp"

using namespace Data::Data;

namespace {

using Ints = std::vector<long>;

using KernTest::errorText;

// The constructor name of any child.
struct ConName {
  // A template because one query meets both a long and a list. A non-empty tail answers "(:)" and
  // an empty one "[]".
  template <class D>
  std::string operator()(const D& d) const {
    return showConstr(toConstr(d));
  }
};

TEST(DataDescriptions, ListsIntegersAndCharacters) {
  const DataType& list = dataTypeOf(Ints{});
  EXPECT_EQ(dataTypeName(list), "Prelude.[]");
  ASSERT_TRUE(isAlgType(list));
  ASSERT_EQ(dataTypeConstrs(list).size(), 2u);
  // Constructor indexes count from 1, so 3 is already past the end of the list type.
  const Constr& nil = indexConstr(list, 1);
  const Constr& cons = indexConstr(list, 2);
  EXPECT_EQ(showConstr(nil), "[]");
  EXPECT_EQ(showConstr(cons), "(:)");
  EXPECT_EQ(constrFixity(nil), Fixity::Prefix);
  EXPECT_EQ(constrFixity(cons), Fixity::Infix);
  EXPECT_TRUE(constrFields(cons).empty());
  EXPECT_EQ(constrIndex(toConstr(Ints{})), 1);
  EXPECT_EQ(constrIndex(toConstr(Ints{4})), 2);
  EXPECT_EQ(dataTypeName(dataTypeOf(Kern::String(U"ab"))), "Prelude.[]");

  EXPECT_EQ(dataTypeName(dataTypeOf(long(0))), "Prelude.Int");
  EXPECT_EQ(dataTypeName(dataTypeOf(std::uint8_t(0))), "Data.Word.Word8");
  EXPECT_EQ(dataTypeRep(dataTypeOf(0)), DataRep::IntRep);
  EXPECT_EQ(showConstr(toConstr(long(-42))), "-42");
  // The largest unsigned long must appear as a positive number and not as -1.
  EXPECT_EQ(showConstr(toConstr(~0UL)), "18446744073709551615");
  EXPECT_EQ(toConstr(long(7)), toConstr(int(7)));  // equal by representation
  EXPECT_EQ(showConstr(toConstr(Kern::Char(U'a'))), "'a'");
  EXPECT_EQ(dataTypeName(dataTypeOf(Kern::Char(U'a'))), "Prelude.Char");

  // Integers and characters have no numbered constructors, so the algebraic queries fail with a
  // message that names the type.
  EXPECT_EQ(errorText([] { constrIndex(toConstr(long(5))); }),
            "Data.Data.constrIndex is not supported for Prelude.Int, as it is not an algebraic data type.");
  EXPECT_EQ(errorText([] { dataTypeConstrs(dataTypeOf(Kern::Char(U'x'))); }),
            "Data.Data.dataTypeConstrs is not supported for Prelude.Char, as it is not an algebraic data type.");
  EXPECT_EQ(errorText([] { indexConstr(mkNoRepType("T"), 1); }),
            "Data.Data.indexConstr is not supported for T, as it is not an algebraic data type.");
  EXPECT_EQ(errorText([&] { indexConstr(list, 3); }), "Prelude.!!: index too large");
  EXPECT_EQ(dataTypeRep(mkNoRepType("T")), DataRep::NoRep);
}

// A list cell has two children, the head and the tail; the empty list none.
TEST(DataQueries, ChildrenOfAListCellInOrder) {
  Ints xs{1, 2, 3};
  // The children of {1, 2, 3} are 1 and {2, 3}. The tail is queried as one value, so 2 and 3 do
  // not appear.
  EXPECT_EQ(gmapQ<std::string>(ConName{}, xs), (std::vector<std::string>{"1", "(:)"}));
  EXPECT_TRUE(gmapQ<std::string>(ConName{}, Ints{}).empty());
  EXPECT_EQ(gmapQ<std::string>(ConName{}, Ints{1}), (std::vector<std::string>{"1", "[]"}));

  auto join = [](std::string a, std::string b) { return "(" + a + " " + b + ")"; };
  // The order of nesting shows the direction: the left fold joins r with the head first, the right
  // fold joins it with the tail first.
  EXPECT_EQ(gmapQl(join, std::string("r"), ConName{}, xs), "((r 1) (:))");
  EXPECT_EQ(gmapQr(join, std::string("r"), ConName{}, xs), "(1 ((:) r))");
  EXPECT_EQ(gmapQl(join, std::string("r"), ConName{}, Ints{}), "r");

  EXPECT_EQ(gmapQi<std::string>(0, ConName{}, xs), "1");
  EXPECT_EQ(gmapQi<std::string>(1, ConName{}, xs), "(:)");
  // Child positions count from 0, so a cell has 0 and 1, and the empty list has none.
  EXPECT_EQ(errorText([&] { gmapQi<std::string>(2, ConName{}, xs); }), "Maybe.fromJust: Nothing");
  EXPECT_EQ(errorText([] { gmapQi<std::string>(0, ConName{}, Ints{}); }), "Maybe.fromJust: Nothing");
}

// Adds 10 to machine integers and appends 9 to integer lists.
struct Bump {
  long operator()(long x) const { return x + 10; }
  // Takes its list by value, so the caller's list is not changed.
  Ints operator()(Ints t) const {
    t.push_back(9);
    return t;
  }
};

TEST(DataMaps, TransformationsReachOnlyTheImmediateChildren) {
  // The head 1 becomes 11 and the tail {2} becomes {2, 9}. The 2 stays as it is, because gmapT
  // does not go down into the tail.
  EXPECT_EQ(gmapT(Bump{}, Ints{1, 2}), (Ints{11, 2, 9}));
  EXPECT_EQ(gmapT(Bump{}, Ints{}), Ints{});
  // A number has no children, so it comes back without the 10 added.
  EXPECT_EQ(gmapT(Bump{}, long(5)), 5);

  auto justBump = [](const auto& d) { return std::optional(Bump{}(d)); };
  EXPECT_EQ(gmapM<Kern::MaybeF>(justBump, Ints{1, 2}), std::optional(Ints{11, 2, 9}));
  auto failOnLists = [](const auto& d) {
    using D = std::decay_t<decltype(d)>;
    // The head succeeds but the tail, itself a list, yields nothing, and one failing child makes
    // the whole result empty. The empty list has no child that could fail.
    return std::is_same_v<D, Ints> ? std::optional<D>() : std::optional<D>(d);
  };
  EXPECT_EQ(gmapM<Kern::MaybeF>(failOnLists, Ints{1, 2}), std::nullopt);
  EXPECT_EQ(gmapM<Kern::MaybeF>(failOnLists, Ints{}), std::optional(Ints{}));
}

TEST(DataMaps, AdditiveMapsTransformAtLeastOneOrExactlyOneChild) {
  // Returns a single changed value per child; the alternatives with a child left alone come from
  // the maps themselves.
  auto bumpOrKeep = [](const auto& d) { return std::vector<std::decay_t<decltype(d)>>{Bump{}(d)}; };
  // In order: both children changed, only the head, only the tail. gmapMo leaves out the first, as
  // it changes exactly one.
  EXPECT_EQ(gmapMp<Kern::VectorF>(bumpOrKeep, Ints{1, 2}), (std::vector<Ints>{{11, 2, 9}, {11, 2}, {1, 2, 9}}));
  EXPECT_EQ(gmapMo<Kern::VectorF>(bumpOrKeep, Ints{1, 2}), (std::vector<Ints>{{11, 2}, {1, 2, 9}}));
  // No child at all: nothing was transformed, so mzero.
  EXPECT_TRUE(gmapMp<Kern::VectorF>(bumpOrKeep, Ints{}).empty());
  EXPECT_EQ(gmapMo<Kern::MaybeF>([](const auto& d) { return std::optional(Bump{}(d)); }, long(3)), std::nullopt);
  // The first child that succeeds is the one transformed.
  auto onlyLists = [](const auto& d) {
    using D = std::decay_t<decltype(d)>;
    if constexpr (std::is_same_v<D, Ints>)
      return std::optional<D>(Bump{}(d));
    else
      return std::optional<D>();
  };
  // The head yields nothing, so the tail {2} is the child transformed, into {2, 9}.
  EXPECT_EQ(gmapMo<Kern::MaybeF>(onlyLists, Ints{1, 2}), std::optional(Ints{1, 2, 9}));
}

// Builds a value from a constructor, each child a default one.
struct Defaults {
  // A plain wrapper around the value or the function still waiting for children.
  template <class V>
  struct Id {
    V v;
  };
  // c.v takes the next child, whose type B arrives in an empty tag because no value exists yet.
  // Calling it with B{} supplies one child, and the answer is wrapped for the next step.
  template <class C, class B>
  auto operator()(C c, std::type_identity<B>) const {
    return Id<decltype(c.v(B{}))>{c.v(B{})};
  }
};

TEST(DataUnfold, ListConstructorsAndErrors) {
  // Starts the chain by wrapping the constructor function before any child is supplied.
  auto z = [](auto g) { return Defaults::Id<decltype(g)>{g}; };
  const DataType& list = dataTypeOf(Ints{});
  EXPECT_EQ(gunfold<Ints>(Defaults{}, z, indexConstr(list, 1)).v, Ints{});
  // A default head of 0 on a default empty tail gives {0}.
  EXPECT_EQ(gunfold<Ints>(Defaults{}, z, indexConstr(list, 2)).v, Ints{0});
  EXPECT_EQ(gunfold<long>(Defaults{}, z, toConstr(long(12))).v, 12);
  EXPECT_EQ(gunfold<Kern::Char>(Defaults{}, z, toConstr(Kern::Char(U'q'))).v, U'q');

  DataType three = mkDataType("T", {mkConstr("A", {}, Fixity::Prefix), mkConstr("B", {}, Fixity::Prefix),
                                    mkConstr("C", {"f"}, Fixity::Prefix)});
  EXPECT_EQ(constrIndex(indexConstr(three, 3)), 3);
  EXPECT_EQ(constrFields(indexConstr(three, 3)), std::vector<std::string>{"f"});
  // The index 3 is valid in its own type but names no list constructor. The type's name is not
  // compared; the index decides.
  EXPECT_EQ(errorText([&] { gunfold<Ints>(Defaults{}, z, indexConstr(three, 3)); }), "Data.Data.gunfold(List)");
  EXPECT_EQ(errorText([&] { gunfold<Ints>(Defaults{}, z, toConstr(long(1))); }),
            "Data.Data.constrIndex is not supported for Prelude.Int, as it is not an algebraic data type.");
  // Integers and characters are rebuilt from the literal in the constructor, so one of another
  // kind is refused with its printed form in the message.
  EXPECT_EQ(errorText([&] { gunfold<long>(Defaults{}, z, indexConstr(list, 1)); }),
            "Data.Data.gunfold: Constructor [] is not of type Int.");
  EXPECT_EQ(errorText([&] { gunfold<Kern::Char>(Defaults{}, z, toConstr(long(1))); }),
            "Data.Data.gunfold: Constructor 1 is not of type Char.");
}

}  // namespace
