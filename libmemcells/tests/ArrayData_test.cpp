/*
 * Tests the generic-data and type-representation support of the boxed and small arrays. Most tests
 * are typed: each runs once per module, with expected names and error texts taken from BoxedModule
 * or SmallModule and arrays built by the ArrayData fixture. Helpers turn a raised error into
 * strings, name a value's constructor and feed a list to gunfold. Two plain tests at the end
 * compare the modules with each other and nest arrays in lists.
 */
#include <Control/Monad/Primitive.hpp>
#include <Data/Data.hpp>
#include <Data/Primitive/Array.hpp>
#include <Data/Primitive/Array/Data.hpp>
#include <Data/Primitive/SmallArray/Data.hpp>
#include <Data/Primitive/Array/Instances.hpp>
#include <Data/Primitive/SmallArray.hpp>
#include <Kern/Exception.hpp>
#include <Kern/TypeRep.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

using namespace Data::Primitive;
namespace G = Data::Data;

namespace {

using Control::Monad::Primitive::IO;

// The texts of one array module.
struct BoxedModule {
  using Names = ArrayNames;
  static constexpr const char* shown = "Array Int";
  static constexpr const char* mutableShown = "MutableArray RealWorld Int";
  static constexpr const char* typeName = "Data.Primitive.Array.Array";
  static constexpr const char* mutableName = "Data.Primitive.Array.MutableArray";
  static constexpr const char* gunfoldText = "gunfold";
  static constexpr const char* gunfoldMutableText = "gunfold";
  static constexpr const char* toConstrMutableText = "toConstr";
  static const DataType& described() { return arrayDataType(); }
};
struct SmallModule {
  using Names = SmallArrayNames;
  static constexpr const char* shown = "SmallArray Int";
  static constexpr const char* mutableShown = "SmallMutableArray RealWorld Int";
  static constexpr const char* typeName = "Data.Primitive.SmallArray.SmallArray";
  static constexpr const char* mutableName = "Data.Primitive.SmallArray.SmallMutableArray";
  // The small arrays put the module and the type in their error texts, where the boxed ones give
  // the bare function name.
  static constexpr const char* gunfoldText = "Data.Primitive.SmallArray.gunfold: SmallArray";
  static constexpr const char* gunfoldMutableText = "Data.Primitive.SmallArray.gunfold: SmallMutableArray";
  static constexpr const char* toConstrMutableText = "Data.Primitive.SmallArray.toConstr: SmallMutableArray";
  static const DataType& described() { return smallArrayDataType(); }
};

using Ints = std::vector<long>;

// The error raised by f, with the module of its call-site record ("" when
// it has none).
template <class F>
std::pair<std::string, std::string> failure(F&& f) {
  // Only ErrorCall is caught; another exception leaves the helper and fails the test that called
  // it. If f returns, the marker text matches no expected message.
  try {
    f();
  } catch (const Kern::ErrorCall& e) {
    return {e.what(), e.callStack() ? e.callStack()->front().loc.module : ""};
  }
  return {"<no error>", ""};
}

struct ConName {
  template <class D>
  std::string operator()(const D& d) const {
    return G::showConstr(G::toConstr(d));
  }
};

// Builds a value from a constructor: the list child is `list`.
struct Supply {
  Ints list;
  template <class V>
  struct Id {
    V v;
  };
  // Takes only a child of type Ints, so gunfold would not compile with it if an array asked for
  // another child. c.v is the constructor function wrapped by idZ; applying it to the list gives
  // the value, wrapped again.
  template <class C>
  auto operator()(C c, std::type_identity<Ints>) const {
    return Id<decltype(c.v(list))>{c.v(list)};
  }
};
// The starting step of the unfold: for {7, 8} it yields Id{g}, Supply then returns Id{g({7, 8})},
// and the test reads the array from .v.
auto idZ = [](auto g) { return Supply::Id<decltype(g)>{g}; };

template <class M>
class ArrayData : public ::testing::Test {
 public:
  using Arr = BoxedArray<typename M::Names, long>;
  using MArr = BoxedMutableArray<typename M::Names, Control::Monad::Primitive::RealWorld, long>;
  static Arr array(Ints xs) { return detail::fromList<typename M::Names, long>(xs); }
  static MArr mutableArray() { return newBoxedArray<typename M::Names, long>(IO{}, 2, 5L); }
  static Ints elems(const Arr& a) { return Ints(a.begin(), a.end()); }
};
using Modules = ::testing::Types<BoxedModule, SmallModule>;
TYPED_TEST_SUITE(ArrayData, Modules);

TYPED_TEST(ArrayData, DescriptionsOfBothTypes) {
  auto a = TestFixture::array({1, 2});
  const DataType& t = G::dataTypeOf(a);
  // Compares addresses: the description has to be the one shared object, not an equal copy.
  EXPECT_EQ(&t, &TypeParam::described());
  EXPECT_EQ(G::dataTypeName(t), TypeParam::typeName);
  ASSERT_TRUE(G::isAlgType(t));
  ASSERT_EQ(G::dataTypeConstrs(t).size(), 1u);
  const Constr& c = G::toConstr(a);
  EXPECT_EQ(&c, &BoxedDataNames<typename TypeParam::Names>::fromListConstr());
  EXPECT_EQ(G::showConstr(c), "fromList");
  EXPECT_EQ(G::constrIndex(c), 1);
  EXPECT_EQ(G::constrFixity(c), G::Fixity::Prefix);
  EXPECT_TRUE(G::constrFields(c).empty());
  EXPECT_EQ(G::showConstr(G::toConstr(TestFixture::array({}))), "fromList");

  auto m = TestFixture::mutableArray();
  EXPECT_EQ(G::dataTypeName(G::dataTypeOf(m)), TypeParam::mutableName);
  // No constructors are described for the mutable form, so toConstr has nothing to return and
  // raises.
  EXPECT_EQ(G::dataTypeRep(G::dataTypeOf(m)), G::DataRep::NoRep);
  EXPECT_EQ(failure([&] { G::toConstr(m); }).first, TypeParam::toConstrMutableText);

  using Arr = typename TestFixture::Arr;
  EXPECT_EQ((G::dataCast1<Arr, std::optional<Arr>>([] { return 0; })), std::nullopt);
  EXPECT_EQ((G::dataCast2<Arr, std::optional<Arr>>([] { return 0; })), std::nullopt);
}

// The one child of an array is its element list.
TYPED_TEST(ArrayData, TheOnlyChildIsTheElementList) {
  auto a = TestFixture::array({1, 2, 3});
  Ints seen;
  G::gfoldl(
      [&seen](auto c, const auto& d) {
        // The lambda is compiled for the type of each child it is given, and the assignment is
        // meant only for Ints. Returning c unapplied is enough, as the fold's result is discarded.
        if constexpr (std::is_same_v<std::decay_t<decltype(d)>, Ints>) seen = d;
        return c;
      },
      [](auto g) { return g; }, a);
  EXPECT_EQ(seen, (Ints{1, 2, 3}));
  // The child is seen as a linked list: a non-empty one shows the cons constructor (:), an empty
  // one []. The single string also shows that the three elements are not children themselves.
  EXPECT_EQ(G::gmapQ<std::string>(ConName{}, a), std::vector<std::string>{"(:)"});
  EXPECT_EQ(G::gmapQ<std::string>(ConName{}, TestFixture::array({})), std::vector<std::string>{"[]"});
  EXPECT_EQ(G::gmapQi<std::string>(0, ConName{}, a), "(:)");
  EXPECT_EQ(failure([&] { G::gmapQi<std::string>(1, ConName{}, a); }).first, "Maybe.fromJust: Nothing");
  auto join = [](std::string x, std::string y) { return x + "|" + y; };
  // The left fold computes join("r", "(:)") and the right fold join("(:)", "r"), which is why the
  // start changes sides.
  EXPECT_EQ(G::gmapQl(join, std::string("r"), ConName{}, a), "r|(:)");
  EXPECT_EQ(G::gmapQr(join, std::string("r"), ConName{}, a), "(:)|r");
}

TYPED_TEST(ArrayData, MapsRebuildTheArrayFromTheNewList) {
  auto a = TestFixture::array({1, 2, 3});
  // d is a copy, so reversing it must leave a as it was, which the check of a's elements confirms.
  auto reverse = [](auto d) {
    if constexpr (std::is_same_v<decltype(d), Ints>) std::reverse(d.begin(), d.end());
    return d;
  };
  auto r = G::gmapT(reverse, a);
  EXPECT_EQ(TestFixture::elems(r), (Ints{3, 2, 1}));
  EXPECT_EQ(TestFixture::elems(a), (Ints{1, 2, 3}));
  auto dropAll = [](auto d) { return decltype(d){}; };
  // Expects identity, not equality: an array rebuilt from an empty list is the same object as
  // another empty array.
  EXPECT_TRUE(Kern::ptrEq(G::gmapT(dropAll, a), TestFixture::array({})));

  // Returns a longer list, so the result can have the right four elements only if its size comes
  // from the new list and not from a.
  auto grow = [](const Ints& d) {
    Ints e = d;
    e.push_back(4);
    return std::optional(e);
  };
  auto m = G::gmapM<Kern::MaybeF>(grow, a);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(TestFixture::elems(*m), (Ints{1, 2, 3, 4}));
  auto refuse = [](const Ints&) { return std::optional<Ints>(); };
  EXPECT_EQ(G::gmapM<Kern::MaybeF>(refuse, a), std::nullopt);
  auto p = G::gmapMp<Kern::MaybeF>(grow, a);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(TestFixture::elems(*p), (Ints{1, 2, 3, 4}));
  EXPECT_EQ(G::gmapMp<Kern::MaybeF>(refuse, a), std::nullopt);
  // The child has two alternatives, its own list and an empty one, and each gives one array, in
  // that order.
  auto o = G::gmapMo<Kern::VectorF>([](const Ints& d) { return std::vector<Ints>{d, Ints{}}; }, a);
  ASSERT_EQ(o.size(), 2u);
  EXPECT_EQ(TestFixture::elems(o[0]), (Ints{1, 2, 3}));
  EXPECT_EQ(o[1].size(), 0);
}

TYPED_TEST(ArrayData, UnfoldingBuildsFromTheListOrRaisesTheModulesText) {
  using Arr = typename TestFixture::Arr;
  auto built = G::gunfold<Arr>(Supply{{7, 8}}, idZ, BoxedDataNames<typename TypeParam::Names>::fromListConstr());
  EXPECT_EQ(TestFixture::elems(built.v), (Ints{7, 8}));

  // The second constructor of the list type has index 2.
  const Constr& cons = G::indexConstr(G::dataTypeOf(Ints{}), 2);
  // An array has only constructor 1, so index 2 is refused; the module recorded for the call site
  // is checked beside the text.
  auto [text, module] = failure([&] { G::gunfold<Arr>(Supply{{}}, idZ, cons); });
  EXPECT_EQ(text, TypeParam::gunfoldText);
  EXPECT_EQ(module, TypeParam::Names::module);
  // The constructor of a number has no index, so the error comes from asking for it, before the
  // module's own text is reached.
  EXPECT_EQ(failure([] { G::gunfold<Arr>(Supply{{}}, idZ, G::toConstr(3L)); }).first,
            "Data.Data.constrIndex is not supported for Prelude.Int, as it is not an algebraic data type.");
}

// A mutable array has no children: every map gives it back, every query
// its start, and the additive maps fail.
TYPED_TEST(ArrayData, MutableArraysHaveNoChildren) {
  auto m = TestFixture::mutableArray();
  using MArr = decltype(m);
  // Counts the visits of f. The check for 0 at the end is the real proof, since the folding
  // lambdas return the start value whatever a child would give.
  auto touched = 0;
  auto f = [&touched](auto d) { return ++touched, d; };
  EXPECT_TRUE(G::gmapT(f, m) == m);
  EXPECT_EQ(G::gmapQ<int>(f, m), std::vector<int>{});
  EXPECT_EQ(G::gmapQl([](int x, int) { return x; }, 7, f, m), 7);
  EXPECT_EQ(G::gmapQr([](int, int x) { return x; }, 7, f, m), 7);
  auto same = G::gmapM<Kern::MaybeF>([](auto d) { return std::optional(d); }, m);
  // With no child to fail, gmapM succeeds with m itself; gmapMp and gmapMo need at least one child
  // that succeeds, so theirs are empty.
  ASSERT_TRUE(same.has_value());
  EXPECT_TRUE(*same == m);
  EXPECT_EQ(G::gmapMp<Kern::MaybeF>([](auto d) { return std::optional(d); }, m), std::nullopt);
  EXPECT_TRUE(G::gmapMo<Kern::VectorF>([](auto d) { return std::vector{d}; }, m).empty());
  EXPECT_EQ(failure([&] { G::gmapQi<int>(0, f, m); }).first, "Maybe.fromJust: Nothing");
  EXPECT_EQ(touched, 0);

  auto z = [](auto g) { return std::optional(g); };
  for (const Constr* c :
       {&BoxedDataNames<typename TypeParam::Names>::fromListConstr(), &G::indexConstr(G::dataTypeOf(Ints{}), 2)})
    EXPECT_EQ(failure([&] { G::gunfold<MArr>([](auto c, auto) { return c; }, z, *c); }).first,
              TypeParam::gunfoldMutableText);
}

namespace KT = Kern::Type;
std::string shownType(const KT::TypeRep& t) { return Kern::toUtf8(KT::showTypeable(t)); }

// An array is its module's constructor applied to the element type; a
// mutable one the mutable constructor applied to the state and the element.
TYPED_TEST(ArrayData, TypeRepresentations) {
  using Names = typename TypeParam::Names;
  using Arr = typename TestFixture::Arr;
  using MArr = typename TestFixture::MArr;
  const KT::TyCon& con = BoxedDataNames<Names>::tyCon();
  const KT::TyCon& mcon = BoxedDataNames<Names>::mutableTyCon();
  EXPECT_EQ(Kern::toUtf8(con.package), "libmemcells");
  EXPECT_EQ(Kern::toUtf8(con.module), Names::module);
  EXPECT_EQ(Kern::toUtf8(mcon.module), Names::module);
  // Applied to nothing, the constructor still awaits its types: one for an array, the state and
  // the element for a mutable one.
  EXPECT_EQ(shownType(KT::typeRepKind(KT::mkTrCon(con, {}))), "* -> *");
  EXPECT_EQ(shownType(KT::typeRepKind(KT::mkTrCon(mcon, {}))), "* -> * -> *");

  EXPECT_TRUE(KT::typeOf(TestFixture::array({1})) == KT::mkTrConApp(con, {KT::typeRep<long>()}));
  EXPECT_EQ(shownType(KT::typeRep<Arr>()), TypeParam::shown);
  EXPECT_EQ(shownType(KT::typeOf(TestFixture::mutableArray())), TypeParam::mutableShown);
  EXPECT_FALSE((KT::typeRep<Arr>() == KT::typeRep<BoxedArray<Names, Kern::Char>>()));
  EXPECT_FALSE((KT::typeRep<MArr>() == KT::typeRep<BoxedMutableArray<Names, RealWorld, Kern::Char>>()));
  EXPECT_TRUE(KT::typeRepKind(KT::typeRep<MArr>()) == KT::ordinaryKind());
  // The one child is seen as a list of the elements.
  auto childType = [](const auto& d) { return KT::typeOf(d); };
  const auto children = G::gmapQ<KT::TypeRep>(childType, TestFixture::array({1, 2}));
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(shownType(children[0]), "[Int]");

  // A state or element type without a representation gives none.
  struct Unnamed {};
  static_assert(!KT::Typeable<BoxedMutableArray<Names, Unnamed, long>>);
  static_assert(!KT::Typeable<BoxedArray<Names, Unnamed>>);
  static_assert(KT::Typeable<BoxedArray<Names, BoxedArray<Names, std::vector<long>>>>);
}

TEST(ArrayTypeRepresentations, TheTwoModulesAndNesting) {
  // Same element type on both sides, so only the module's constructor can tell them apart.
  EXPECT_FALSE(KT::typeRep<Array<long>>() == KT::typeRep<SmallArray<long>>());
  EXPECT_FALSE((KT::typeRep<MutableArray<RealWorld, long>>() == KT::typeRep<SmallMutableArray<RealWorld, long>>()));
  EXPECT_EQ(shownType(KT::typeRep<Array<SmallArray<Kern::Char>>>()), "Array (SmallArray Char)");
  EXPECT_EQ(shownType(KT::typeRep<std::vector<Array<long>>>()), "[Array Int]");
  EXPECT_EQ(shownType(KT::typeRep<RealWorld>()), "RealWorld");
}

// The generic operations work on arrays nested in lists and of characters.
TEST(ArrayDataNesting, ListsOfArraysAndArraysOfCharacters) {
  std::vector<Array<long>> xs{arrayFromList({1L}), arrayFromList({2L, 3L})};
  // A list's children are its head and its tail, not its elements: the first array, then the
  // remaining list. Three arrays would also give two names.
  EXPECT_EQ(G::gmapQ<std::string>([](const auto& d) { return G::dataTypeName(G::dataTypeOf(d)); }, xs),
            (std::vector<std::string>{"Data.Primitive.Array.Array", "Prelude.[]"}));
  SmallArray<Kern::Char> s = smallArrayFromList({Kern::Char(U'h'), Kern::Char(U'i')});
  auto upper = [](auto d) {
    // The array's child is the list of characters, so other types pass through unchanged. The
    // shift suits lowercase ASCII letters: 'h' is 104, and 104 - 97 + 65 = 72 is 'H'.
    if constexpr (std::is_same_v<decltype(d), std::vector<Kern::Char>>)
      for (auto& ch : d) ch = ch - U'a' + U'A';
    return d;
  };
  SmallArray<Kern::Char> u = G::gmapT(upper, s);
  EXPECT_EQ(u[0], U'H');
  EXPECT_EQ(u[1], U'I');
}

}  // namespace
