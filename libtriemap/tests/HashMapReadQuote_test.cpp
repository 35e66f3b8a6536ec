// Reading, quotation and the generic data form of maps.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Lazy.hpp>
#include <Kern/Read.hpp>
#include <Kern/Show.hpp>
#include <Kern/TypeRep.hpp>

#include <Data/Data.hpp>
#include <Data/HashMap/Data.hpp>
#include <Data/HashMap/Internal/Instances.hpp>
#include <Data/HashMap/Lazy.hpp>
#include <Data/HashMap/Lift.hpp>
#include <Data/HashMap/Read.hpp>
#include <Language/Lumen/TH/Syntax.hpp>

#include "support/InstanceFixtures.hpp"

// A key quotes as its id.
template <>
struct Language::Lumen::TH::Syntax::Lift<instfix::Key> {
  static Exp lift(const instfix::Key& k) { return LitE{IntegerL(k.id)}; }
};

namespace {

using namespace instfix;

// Each result of a read pairs a parsed map with the text left over, so one input can give several
// results or none.
TEST(HashMapInstances, Reading) {
  using R = std::vector<std::pair<IM, Kern::String>>;
  // The repeated key gives one entry, and the later value 3 wins.
  const IM m = Kern::read<IM>(std::string_view("fromList [(1,2),(1,3)]"));
  EXPECT_EQ(HM::size(m), 1);
  EXPECT_EQ(*HM::lookup(1L, m), 3);
  EXPECT_EQ(Kern::read<IM>(std::string_view("( fromList [ ( 1 , 2 ) ] )")), im({{1, 2}}));
  // Nested parentheses and a negative value are accepted, and the order of the pairs does not
  // matter to the comparison.
  EXPECT_EQ(Kern::read<IM>(std::string_view("((fromList [(33,-1),(1,2)]))")), im({{1, 2}, {33, -1}}));
  EXPECT_EQ(Kern::read<IM>(std::string_view("fromList []")), IM());
  struct Case {
    int d;
    const char* text;
    bool parses;
  };
  // The form is an application, which needs parentheses once the precedence d exceeds 10: the same
  // text is rejected at 11 and taken at 10. The remaining cases break the name, the bracket, the
  // comma or the list itself.
  const std::vector<Case> cases = {
      {11, "fromList [(1,2)]", false},
      {11, "(fromList [(1,2)])", true},
      {10, "fromList [(1,2)]", true},
      {0, "fromlist [(1,2)]", false},
      {0, "Data.HashMap.Internal.fromList [(1,2)]", false},
      {0, "fromList [(1,2)", false},
      {0, "fromList [(1,2),]", false},
      {0, "fromList (1,2)", false},
  };
  for (const auto& c : cases) {
    const R rs = Kern::readsPrec<IM>(c.d, Kern::fromUtf8(c.text));
    bool complete = false;
    // A result counts only when nothing is left over, because a reader may also return parses that
    // stop early.
    for (const auto& [x, rest] : rs) complete = complete || rest.empty();
    EXPECT_EQ(complete, c.parses) << c.text << " at " << c.d;
  }
  // The rest of the text is handed back.
  const R rs = Kern::readsPrec<IM>(0, U"fromList [(1,2)] tail");
  // Exactly one result must exist before it is indexed; the space before the tail belongs to the
  // text handed back.
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(Kern::toUtf8(rs[0].second), " tail");
  // Round trip through the text form, collisions included.
  const auto big = [] {
    // Keys run from -1850 to 1813, so negative keys and values have to survive showing and reading
    // as well.
    IM acc;
    for (long i = -50; i < 50; ++i) acc = HM::insert(i * 37, i, acc);
    return acc;
  }();
  EXPECT_EQ(Kern::read<IM>(Kern::toUtf8(Kern::show(big))), big);
  // Lists of maps, and deferred values read as their values.
  EXPECT_EQ(Kern::read<std::vector<IM>>(std::string_view("[fromList [(1,1)], fromList []]")),
            (std::vector<IM>{im({{1, 1}}), IM()}));
  using LM = HM::HashMap<long, LI, IdHashing>;
  EXPECT_EQ(HM::lookup(4L, Kern::read<LM>(std::string_view("fromList [(4,7)]")))->value(), 7);
}

TEST(HashMapInstances, LiftedReading) {
  // The lifted functions get the reader for values as an argument instead of finding it through
  // the map's value type.
  const auto rp = Kern::Read<long>::readPrec();
  // True when at least one parse uses up the whole text, the same criterion as in the table of
  // cases above.
  auto parses = [&](int d, const char* text) {
    for (const auto& [m, rest] : HM::liftReadsPrec<long, long, IdHashing>(rp, {}, d, Kern::fromUtf8(text)))
      if (rest.empty()) return true;
    return false;
  };
  EXPECT_TRUE(parses(0, "fromList [(1,2)]"));
  EXPECT_TRUE(parses(10, "fromList [(1,2)]"));
  EXPECT_FALSE(parses(11, "fromList [(1,2)]"));
  EXPECT_TRUE(parses(11, "(fromList [(1,2),(1,5)])"));
  EXPECT_FALSE(parses(0, "fromlist [(1,2)]"));
  const auto rs = HM::liftReadsPrec<long, long, IdHashing>(rp, {}, 0, U"fromList [(1,2),(1,5)]");
  ASSERT_FALSE(rs.empty());
  EXPECT_EQ(rs[0].first, im({{1, 5}}));
  // A narrow string must give the same results as the char32_t form.
  EXPECT_EQ((HM::liftReadsPrec<long, long, IdHashing>(rp, {}, 0, "fromList [(1,2),(1,5)]")), rs);
  // Lists of maps: each element at the lifted form's own rules.
  const auto ls =
      HM::liftReadList<long, long, IdHashing>(rp, {}, U" [fromList [(1,2)], (fromList []) ,fromList [(3,4),(3,5)]]");
  ASSERT_EQ(ls.size(), 1u);
  // The middle element shows that parentheses are optional inside a list, and the last that a
  // repeated key is settled within its own map: 5 replaces 4.
  EXPECT_EQ(ls[0].first, (std::vector<IM>{im({{1, 2}}), im({}), im({{3, 5}})}));
  using IMs = std::vector<IM>;
  auto readList = [&](const char32_t* text) { return HM::liftReadList<long, long, IdHashing>(rp, {}, text); };
  // One bad element spoils the list, so there is no result at all. That differs from the empty
  // list below, which gives one result holding no maps.
  EXPECT_TRUE(readList(U"[fromlist []]").empty());
  ASSERT_EQ(readList(U"[]").size(), 1u);
  EXPECT_EQ(readList(U"[]")[0].first, IMs{});
}

namespace TH = Language::Lumen::TH::Syntax;

TH::Exp con(const char* occ) { return TH::ConE{TH::mkNameG_d("libtriemap", "Data.HashMap.Internal", occ)}; }
// The parameter is unsigned, so a hash word is written as a number of 0 or more whatever its top
// bit.
TH::Exp lit(std::uint64_t w) { return TH::LitE{TH::IntegerL(w)}; }
// Builds the expression L k $! v: the key is applied to the constructor first, and the strict
// application then takes the value.
TH::Exp leafRecord(long k, long v) {
  return TH::infixApp(TH::appE(con("L"), lit(static_cast<std::uint64_t>(k))),
                      TH::VarE{TH::mkNameG_v("base", "Kern.Base", "$!")}, lit(static_cast<std::uint64_t>(v)));
}
TH::Exp array(std::vector<TH::Exp> es) {
  // The count is taken before es is moved into the list expression; read afterwards, it could be
  // zero.
  const auto n = static_cast<std::int64_t>(es.size());
  return TH::appE(TH::appE(TH::VarE{TH::mkNameG_v("libtriemap", "Data.HashMap.Internal.Array", "fromList'")},
                           TH::LitE{TH::IntegerL(n)}),
                  TH::listE(std::move(es)));
}

// Keys hash to themselves in these maps, so key 4 appears both as the leaf's hash and inside its
// record. For keys 1 and 2 the bitmap has bits 1 and 2 set, 2 + 4 = 6, and the children are listed
// by subkey, not by insertion order.
TEST(HashMapInstances, QuotationRebuildsTheExactStructure) {
  EXPECT_EQ(TH::lift(IM()), con("Empty"));
  EXPECT_EQ(TH::lift(im({{4, 40}})), TH::appE(TH::appE(con("Leaf"), lit(4)), leafRecord(4, 40)));
  // Two leaves under subkeys 1 and 2 of the root.
  EXPECT_EQ(TH::lift(im({{2, 20}, {1, 10}})),
            TH::appE(TH::appE(con("BitmapIndexed"), lit(0x6)),
                     array({TH::appE(TH::appE(con("Leaf"), lit(1)), leafRecord(1, 10)),
                            TH::appE(TH::appE(con("Leaf"), lit(2)), leafRecord(2, 20))})));
  // A hash word with the top bit set is a positive literal.
  const IM top = im({{static_cast<long>(0x8000000000000000ULL), 1}});
  const TH::Exp q = TH::lift(top);
  // A leaf quotes as (Leaf hash) record, so the outer application's function is the inner
  // application and that one's argument is the hash. get_if gives null for another form, hence an
  // ASSERT before each step down.
  const auto* outer = q.get_if<TH::AppE>();
  ASSERT_TRUE(outer);
  const auto* inner = outer->fun.get_if<TH::AppE>();
  ASSERT_TRUE(inner);
  const auto* l = inner->arg.get_if<TH::LitE>();
  ASSERT_TRUE(l);
  const auto* i = l->lit.get_if<TH::IntegerL>();
  ASSERT_TRUE(i);
  // The word is 2 to the power 63. Carried through a signed type it would come out negative.
  EXPECT_EQ(i->decimal(), "9223372036854775808");
  // A Full node and the typed form.
  IM full;
  // With identity hashing the keys 0 to 31 have 32 different lowest subkeys, which fills each slot
  // of the root; one key fewer would not give a Full node.
  for (long k = 0; k < 32; ++k) full = HM::insert(k, k, full);
  ASSERT_EQ(full.kind(), HM::Kind::Full);
  const TH::Exp fq = TH::lift(full);
  ASSERT_TRUE(fq.get_if<TH::AppE>());
  EXPECT_EQ(fq.get_if<TH::AppE>()->fun, con("Full"));
  // The typed quotation must contain the same expression once its type is stripped off.
  EXPECT_EQ(TH::unTypeCode(TH::liftTyped(full)), fq);
}

TEST(HashMapInstances, QuotationKeepsTheBucketOrder) {
  // The bucket [a, b] and the bucket [b, a] quote differently.
  const auto a = km<int>({{Key{5, 1}, 10}, {Key{5, 2}, 20}});
  // The same two entries are inserted in the opposite order. Both keys hash to 5, so they share a
  // bucket whose order follows insertion.
  const auto b = km<int>({{Key{5, 2}, 20}, {Key{5, 1}, 10}});
  // Equality ignores bucket order, so the difference found next comes from the structure and not
  // from the contents.
  ASSERT_TRUE(a == b);
  EXPECT_NE(TH::lift(a), TH::lift(b));
  const TH::Exp qa = TH::lift(a);
  const auto* outer = qa.get_if<TH::AppE>();
  ASSERT_TRUE(outer);
  // The collision node carries the shared hash 5 as its first argument; the bucket is the outer
  // application's argument and is left out here.
  EXPECT_EQ(outer->fun, TH::appE(con("Collision"), lit(5)));
}

// ---------------------------------------------------------------------------
// The generic data form.

namespace G = Data::Data;
using Pairs = std::vector<std::pair<long, long>>;

// A plain wrapper for the intermediate results of a fold: at first it holds the function that
// awaits the child, at the end the finished value.
template <class V>
struct Box {
  V v;
};
// z and k that rebuild a value from its children.
auto boxZ = [](auto g) { return Box<decltype(g)>{g}; };
// c.v is the function still waiting for a child and d is that child, so the new box holds the
// result of the call.
auto boxK = [](auto c, const auto& d) { return Box<decltype(c.v(d))>{c.v(d)}; };
// k for gunfold: feeds the children it holds, whatever their static type.
struct Supply {
  Pairs pairs;
  // The second parameter names the type of child that is asked for. It accepts the pair list
  // alone, so a request for another child type would not compile.
  template <class C>
  auto operator()(C c, std::type_identity<Pairs>) const {
    return Box<decltype(c.v(pairs))>{c.v(pairs)};
  }
};

// Runs f and returns the message and call stack of the ErrorCall it raises. With no error it
// returns a fixed text and no stack, so a comparison fails visibly; other exceptions pass through.
std::pair<std::string, std::optional<Kern::CallStack>> failure(const std::function<void()>& f) {
  try {
    f();
  } catch (const Kern::ErrorCall& e) {
    return {e.what(), e.callStack()};
  }
  return {"no failure", std::nullopt};
}

TEST(HashMapGeneric, OneConstructorFromListOfOneType) {
  const G::Constr& c = G::toConstr(im({{1, 2}}));
  // The address is compared: a map's constructor is one shared object, not a fresh description per
  // call.
  EXPECT_EQ(&c, &HM::fromListConstr());
  EXPECT_EQ(G::toConstr(IM()), c);
  EXPECT_EQ(G::showConstr(c), "fromList");
  // Constructor indices start at 1, both here and in indexConstr below.
  EXPECT_EQ(G::constrIndex(c), 1);
  EXPECT_TRUE(G::constrFields(c).empty());
  EXPECT_EQ(G::constrFixity(c), G::Fixity::Prefix);
  const G::DataType& t = G::dataTypeOf(IM());
  EXPECT_EQ(G::dataTypeName(t), "Data.HashMap.Internal.HashMap");
  EXPECT_TRUE(G::isAlgType(t));
  ASSERT_EQ(G::dataTypeConstrs(t).size(), 1u);
  EXPECT_EQ(G::indexConstr(t, 1).name, "fromList");
  EXPECT_EQ(c.typeName, "Data.HashMap.Internal.HashMap");
}

TEST(HashMapGeneric, FoldAndUnfoldThroughThePairList) {
  // The child is the pair list in trie order: 1 and 33 share the lowest
  // subkey and go before 2.
  const IM m = im({{33, 3}, {2, 20}, {1, 10}});
  std::vector<Pairs> seen;
  // The fold starts with boxZ around the rebuilding function and calls the lambda once per child,
  // which both records the child and applies the function to it.
  auto r = G::gfoldl(
      [&seen](auto c, const auto& d) {
        seen.push_back(d);
        return c.v(d);
      },
      boxZ, m);
  // One call is expected whatever the number of entries, since the whole pair list is the child.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (Pairs{{1, 10}, {33, 3}, {2, 20}}));
  EXPECT_EQ(r, m);
  EXPECT_EQ(G::gfoldl(boxK, boxZ, IM()).v, IM());

  // Rebuilt with fromList: of two equal keys the later wins.
  EXPECT_EQ(G::gunfold<IM>(Supply{{{1, 2}, {1, 3}, {4, 5}}}, boxZ, HM::fromListConstr()).v, im({{1, 3}, {4, 5}}));
  // Any constructor of index 1 is taken; index 2 (the list's cons) is not.
  const G::DataType& list = G::dataTypeOf(std::vector<long>{});
  EXPECT_EQ(G::gunfold<IM>(Supply{{{7, 8}}}, boxZ, G::indexConstr(list, 1)).v, im({{7, 8}}));
  // The supply is empty because the constructor index is refused, and the error is what this case
  // looks at.
  const auto [text, stack] = failure([&] { G::gunfold<IM>(Supply{}, boxZ, G::indexConstr(list, 2)); });
  EXPECT_EQ(text, "gunfold");
  // The stack is optional, so it is checked before it is dereferenced.
  ASSERT_TRUE(stack.has_value());
  EXPECT_EQ(*stack,
            (Kern::CallStack{Kern::CallSite{"error", Kern::SrcLoc{"libtriemap", "Data.HashMap.Internal",
                                                                  "./Data/HashMap/Internal", 335, 14, 335, 19}}}));
  // The constructor of a number has no index, so the message comes from constrIndex and not from
  // gunfold.
  EXPECT_EQ(failure([] { G::gunfold<IM>(Supply{}, boxZ, G::toConstr(3L)); }).first,
            "Data.Data.constrIndex is not supported for Prelude.Int, as it is not an algebraic data type.");
}

TEST(HashMapGeneric, TheMapsSeeOneChild) {
  const IM m = im({{1, 10}, {2, 20}});
  auto size = [](const Pairs& ps) { return static_cast<long>(ps.size()); };
  // An empty map still has its one child, the empty list, so the query gives a single 0 and not an
  // empty result.
  EXPECT_EQ(G::gmapQ<long>(size, IM()), std::vector<long>{0});
  EXPECT_EQ(G::gmapQ<long>(size, m), std::vector<long>{2});
  EXPECT_EQ(G::gmapQi<long>(0, size, m), 2);
  // Children are numbered from 0, so index 1 is already past the last one.
  EXPECT_EQ(failure([&] { G::gmapQi<long>(1, size, m); }).first, "Maybe.fromJust: Nothing");
  // With one child of size 2 both folds compute 7 * 10 + 2 = 72; they differ in the order of the
  // callback's parameters.
  EXPECT_EQ(G::gmapQl([](long r, long q) { return r * 10 + q; }, 7L, size, m), 72);
  EXPECT_EQ(G::gmapQr([](long q, long r) { return r * 10 + q; }, 7L, size, m), 72);

  // The list is taken by value, so the additions change a copy and leave the map's own entries
  // alone.
  auto grow = [](Pairs ps) {
    ps.emplace_back(3, 30);
    ps.emplace_back(1, 11);  // later than the key 1 already there
    return ps;
  };
  // The changed list goes back through fromList, so the appended pair for key 1 replaces 10 by 11
  // and key 3 is new.
  EXPECT_EQ(G::gmapT(grow, m), im({{1, 11}, {2, 20}, {3, 30}}));
  auto maybeGrow = [&](const Pairs& ps) { return std::optional<Pairs>(grow(ps)); };
  auto refuse = [](const Pairs&) { return std::optional<Pairs>(); };
  EXPECT_EQ(G::gmapM<Kern::MaybeF>(maybeGrow, m), std::optional<IM>(im({{1, 11}, {2, 20}, {3, 30}})));
  // A refusal for the sole child makes the whole result empty; no partly rebuilt map comes back.
  EXPECT_EQ(G::gmapM<Kern::MaybeF>(refuse, m), std::nullopt);
  EXPECT_EQ(G::gmapMp<Kern::MaybeF>(maybeGrow, m), std::optional<IM>(im({{1, 11}, {2, 20}, {3, 30}})));
  EXPECT_EQ(G::gmapMp<Kern::MaybeF>(refuse, m), std::nullopt);
  // The function offers two lists, the unchanged one and an empty one. Each is rebuilt into a map,
  // in the order offered.
  const auto both = G::gmapMo<Kern::VectorF>([](const Pairs& ps) { return std::vector<Pairs>{ps, Pairs{}}; }, m);
  EXPECT_EQ(both, (std::vector<IM>{m, IM()}));
}

// Exists to carry a type: the casts below succeed when the caller's function returns exactly the
// Tagged type that was asked for.
template <class T>
struct Tagged {
  T x;
};

TEST(HashMapGeneric, CastsAndTypeIdentity) {
  // The caller's constructor is what f builds at the type arguments it gets.
  auto asMapOfLong = []<class B>(std::type_identity<B>) { return Tagged<HM::HashMap<long, B, IdHashing>>{}; };
  auto asVector = []<class B>(std::type_identity<B>) { return Tagged<std::vector<B>>{}; };
  // The cast supplies the value type long, which makes the function's result Tagged<IM>; the
  // vector version yields another type and gives no value.
  EXPECT_TRUE((G::dataCast1<IM, Tagged<IM>>(asMapOfLong)).has_value());
  EXPECT_FALSE((G::dataCast1<IM, Tagged<IM>>(asVector)).has_value());
  auto asMap = []<class A, class B>(std::type_identity<A>, std::type_identity<B>) {
    return Tagged<HM::HashMap<A, B, IdHashing>>{};
  };
  auto asPair = []<class A, class B>(std::type_identity<A>, std::type_identity<B>) {
    return Tagged<std::pair<A, B>>{};
  };
  EXPECT_TRUE((G::dataCast2<IM, Tagged<IM>>(asMap)).has_value());
  EXPECT_FALSE((G::dataCast2<IM, Tagged<IM>>(asPair)).has_value());
  // A map of other value types is another type.
  using IML = HM::HashMap<long, int, IdHashing>;
  EXPECT_FALSE((G::dataCast2<IML, Tagged<IML>>(asPair)).has_value());
  // The function is called with the map's real arguments, so the value type int reaches it and the
  // result matches IML.
  EXPECT_TRUE((G::dataCast2<IML, Tagged<IML>>(asMap)).has_value());

}

// HashMap applied to the key's and then the value's representation.
TEST(HashMapGeneric, TypeRepresentation) {
  namespace KT = Kern::Type;
  auto shown = [](const KT::TypeRep& t) { return Kern::toUtf8(KT::showTypeable(t)); };
  const KT::TyCon& tc = HM::hashMapTyCon();
  EXPECT_EQ(Kern::toUtf8(tc.package), "libtriemap");
  EXPECT_EQ(Kern::toUtf8(tc.module), "Data.HashMap.Internal");
  EXPECT_EQ(Kern::toUtf8(tc.name), "HashMap");
  // The constructor has no kind arguments, yet its kind still takes two types, the key and the
  // value.
  EXPECT_EQ(tc.kindArgs, 0);
  EXPECT_EQ(shown(KT::typeRepKind(KT::mkTrCon(tc, {}))), "* -> * -> *");

  using LC = HM::HashMap<long, Kern::Char>;
  const LC m = HM::fromList<long, Kern::Char>({{1, U'a'}});
  // The expected representation is put together by hand, with the key's type before the value's.
  EXPECT_TRUE(HM::typeOf(m) == KT::mkTrConApp(tc, {KT::typeRep<long>(), KT::typeRep<Kern::Char>()}));
  EXPECT_TRUE(KT::typeOf(m) == HM::typeOf(m));
  EXPECT_EQ(shown(HM::typeOf(m)), "HashMap Int Char");
  // Swapping key and value, or changing the value type alone, must give a different
  // representation.
  EXPECT_FALSE((KT::typeRep<LC>() == KT::typeRep<HM::HashMap<Kern::Char, long>>()));
  EXPECT_FALSE((KT::typeRep<LC>() == KT::typeRep<HM::HashMap<long, long>>()));
  EXPECT_EQ(shown(KT::typeRep<HM::HashMap<long, std::vector<HM::HashMap<long, bool>>>>()),
            "HashMap Int [HashMap Int Bool]");
  // The one child is seen as the list of pairs.
  const auto children = G::gmapQ<KT::TypeRep>([](const auto& d) { return KT::typeOf(d); }, m);
  // The size is asserted before the first element is read.
  ASSERT_EQ(children.size(), 1u);
  EXPECT_TRUE((children[0] == KT::typeRep<std::vector<std::pair<long, Kern::Char>>>()));
  // A map of another hashing policy is another C++ type with no representation.
  static_assert(!KT::Typeable<IM>);
}

}  // namespace
