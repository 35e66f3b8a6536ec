// Hash sets: which element object a set keeps, identity of unchanged
// results, the set operations, folds and the interfaces.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <Kern/Foldable.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Read.hpp>
#include <Kern/Show.hpp>
#include <Kern/TypeRep.hpp>

#include <Data/HashMap/Internal/Debug.hpp>
#include <Data/HashSet.hpp>
#include <Data/HashSet/Classes.hpp>
#include <Data/HashSet/Data.hpp>
#include <Data/HashSet/Lift.hpp>
#include <Data/HashSet/Read.hpp>
#include <Data/Data.hpp>

namespace {

namespace HS = Data::HashSet;
// The interface slots are the internal module's; the public one exports the operations.
namespace HSI = Data::HashSet::Internal;
namespace HM = Data::HashMap::Internal;
namespace D = Data::HashMap::Internal::Debug;

// Elements with a chosen hash word; `tag` tells equal elements apart.
struct El {
  // Chosen by each test, so elements can be put into one bucket or kept apart at will. Equality
  // ignores it, so two elements with the same id must also be given the same hash.
  std::uint64_t hash;
  int id;
  // Ignored by both operators and by the hashing. A test gives equal elements different tags to
  // see which of the two objects a set has kept.
  int tag = 0;
  friend bool operator==(const El& a, const El& b) { return a.id == b.id; }
  friend bool operator<(const El& a, const El& b) { return a.id < b.id; }
};
struct ElHashing {
  // Shared by every test that uses ElHashing, so it has to be set to zero right before the call
  // being measured.
  static inline int calls = 0;
  static std::uint64_t hash(const El& e) {
    ++calls;
    return e.hash;
  }
  static bool equal(const El& a, const El& b) { return a.id == b.id; }
};
// Integers hashed to themselves, so the trie order is easy to predict.
struct IdHashing {
  // A negative key wraps to a large unsigned word, so -1 becomes 64 one bits. The trie reads the
  // lowest five bits first: 1 and 33 both have subkey 1 and part one level down, which is why 33
  // is listed before 2.
  static std::uint64_t hash(long k) { return static_cast<std::uint64_t>(k); }
  static bool equal(long a, long b) { return a == b; }
};

using ES = HS::HashSet<El, ElHashing>;
using IS = HS::HashSet<long, IdHashing>;

IS is(std::initializer_list<long> xs) { return HS::fromList<long, IdHashing>(xs); }
ES es(std::initializer_list<El> xs) { return HS::fromList<El, ElHashing>(xs); }

std::vector<long> elems(const IS& s) { return HS::toList(s); }

}  // namespace

// This stands between two unnamed namespaces because a specialization of a Kern template has to be
// declared in a namespace that encloses Kern, here the global one.
template <>
struct Kern::Hashable<El> : Kern::HashableBase<El, Kern::Hashable<El>> {
  // Mixes in the id alone, in step with operator==. If hash or tag went in as well, elements that
  // compare equal could hash differently, and the equal-hash checks on whole sets would lose their
  // footing.
  static std::int64_t hashWithSalt(std::int64_t s, const El& e) { return Kern::hashInt(s, e.id); }
};

namespace {

TEST(HashSet, InsertKeepsTheStoredElementAndTheSet) {
  // Alone in its leaf: the very same set, the old element object stays.
  const ES s = es({El{1, 1, 0}, El{2, 2, 0}});
  const ES r = HS::insert(El{1, 1, 9}, s);
  // Comparing node addresses is stricter than comparing sets: an equal but rebuilt trie would fail
  // here.
  EXPECT_EQ(r.asMap().node(), s.asMap().node());
  EXPECT_EQ(HS::toList(r)[0].tag, 0);
  // In a bucket: a new set, the new element in the old one's position.
  const ES b = es({El{5, 1, 0}, El{5, 2, 0}, El{5, 3, 0}});
  const ES rb = HS::insert(El{5, 2, 9}, b);
  EXPECT_NE(rb.asMap().node(), b.asMap().node());
  ASSERT_EQ(rb.asMap().kind(), HM::Kind::Collision);
  // Slot 1 is where id 2 was inserted, so the replacement neither moved to the end nor shifted its
  // neighbours.
  EXPECT_EQ(rb.asMap().leaves()[1].key.id, 2);
  EXPECT_EQ(rb.asMap().leaves()[1].key.tag, 9);
  // fromList keeps the first of two equal elements alone in a leaf...
  EXPECT_EQ(HS::toList(es({El{7, 1, 1}, El{7, 1, 2}}))[0].tag, 1);
  // ...and the later one inside a bucket.
  for (const El& e : HS::toList(es({El{7, 1, 1}, El{7, 2, 0}, El{7, 1, 2}})))
    if (e.id == 1) {
      EXPECT_EQ(e.tag, 2);
    }
  // Inserts and deletes against a model, many full-hash collisions.
  auto hashOf = [](int id) { return static_cast<std::uint64_t>((id * 2654435761u) % 61); };
  ES t;
  std::unordered_set<int> model;
  // 170 ids share at most 61 hash words, so buckets are bound to form. As 170 % 3 is 2, an id
  // meets a different branch on each pass: id 0 is inserted at i = 0, deleted at i = 170 and
  // inserted again at i = 340. Id 2 is first deleted while absent, which must change nothing.
  for (int i = 0; i < 400; ++i) {
    const El e{hashOf(i % 170), i % 170};
    if (i % 3 == 2) {
      t = HS::delete_(e, t);
      model.erase(e.id);
    } else {
      t = HS::insert(e, t);
      model.insert(e.id);
    }
    // Checked after every step, so a failure points at the operation that broke the trie and not
    // at a later one.
    ASSERT_TRUE(D::isValid(t.asMap()));
  }
  EXPECT_EQ(HS::size(t), static_cast<std::int64_t>(model.size()));
  // Asks for deleted ids as well as present ones, so a leftover element is caught along with a
  // lost one.
  for (int id = 0; id < 170; ++id) EXPECT_EQ(HS::member(El{hashOf(id), id}, t), model.count(id) == 1) << id;
}

TEST(HashSet, SetOperations) {
  // 1 and 33 share subkey 1, so both sets reach below the root there: a holds a branch for the
  // pair, while b holds 33 alone at that subkey.
  const IS a = is({1, 2, 3, 33}), b = is({2, 33, 4});
  EXPECT_EQ(HS::union_(a, b), is({1, 2, 3, 4, 33}));
  EXPECT_EQ(HS::intersection(a, b), is({2, 33}));
  EXPECT_EQ(HS::difference(a, b), is({1, 3}));
  EXPECT_TRUE(HS::isSubsetOf(is({2, 33}), a));
  // Fails on 4 alone, since 2 and 33 are in both sets.
  EXPECT_FALSE(HS::isSubsetOf(b, a));
  ElHashing::calls = 0;
  EXPECT_TRUE(HS::isSubsetOf(ES(), es({El{1, 1}})));
  // Reset again because the check above builds a set from an element, and that hashing must not
  // count towards the next one.
  ElHashing::calls = 0;
  EXPECT_TRUE(HS::isSubsetOf(ES(), ES()));
  // With two empty sets there is no element to look up, so the answer must come without a single
  // hash call.
  EXPECT_EQ(ElHashing::calls, 0);
  EXPECT_EQ(HS::unions(std::vector<IS>{}), IS());
  EXPECT_EQ(HS::unions(std::vector<IS>{a, b, is({9})}), is({1, 2, 3, 4, 9, 33}));
  // The earliest set's element survives a union.
  const ES u = HS::unions(std::vector<ES>{es({El{3, 1, 1}}), es({El{3, 1, 2}, El{4, 2, 2}})});
  for (const El& e : HS::toList(u))
    if (e.id == 1) {
      // Both sets hold id 1 under hash 3, tagged 1 and 2. Tag 1 shows that the element came from
      // the first set in the vector.
      EXPECT_EQ(e.tag, 1);
    }
  EXPECT_TRUE(HS::null(HS::empty<long, IdHashing>()));
  EXPECT_EQ(HS::size(IS()), 0);
  EXPECT_TRUE(HS::toList(IS()).empty());
  EXPECT_EQ(HS::size(HS::singleton<long, IdHashing>(4)), 1);
  // keysSet keeps the map's shape and never touches its values.
  using LM = HM::HashMap<long, Kern::Lazy<int>, IdHashing>;
  LM m;
  // Each value throws ErrorCall when it is forced, so the checks below pass only if the values
  // stay unevaluated. Seventy keys fill all 32 root subkeys and put several keys under each of
  // them.
  for (long i = 0; i < 70; ++i) m = HM::insert(i, Kern::Lazy<int>::failing(Kern::ErrorCall("v")), m);
  const IS ks = HS::keysSet(m);
  EXPECT_EQ(HS::size(ks), 70);
  // Compares two lists, not two sets, so the order has to agree as well as the contents.
  EXPECT_EQ(HS::toList(ks), HM::keys(m));
  EXPECT_TRUE(D::isValid(ks.asMap()));
  EXPECT_EQ(HS::fromMap(ks.asMap()), ks);
}

TEST(HashSet, FilterAndMap) {
  const IS s = is({1, 2, 3, 4, 33, 65});
  // Records the order of the predicate calls, here 1, 33, 65, 2, 3, 4, because the first three
  // share subkey 1.
  std::vector<long> seen;
  const IS odd = HS::filter(
      [&](long x) {
        seen.push_back(x);
        return x % 2 == 1;
      },
      s);
  EXPECT_EQ(seen, elems(s));  // once each, trie order
  EXPECT_EQ(odd, is({1, 3, 33, 65}));
  EXPECT_TRUE(D::isValid(odd.asMap()));
  // A bucket left with one element becomes a Leaf.
  const ES b = es({El{5, 1}, El{5, 2}, El{6, 3}});
  // Drops one of the two elements under hash 5, while id 3 under hash 6 keeps a branch above the
  // survivor.
  const ES fb = HS::filter([](const El& e) { return e.id != 2; }, b);
  EXPECT_TRUE(D::isValid(fb.asMap()));
  EXPECT_EQ(HS::size(fb), 2);
  // map: images inserted in trie order; of two equal images the first stays.
  const auto m = HS::map<IdHashing>([](long x) { return x % 3; }, s);
  // In trie order the six elements map to 1, 0, 2, 2, 0, 1, so three distinct images remain.
  EXPECT_EQ(m, is({0, 1, 2}));
  const ES src = es({El{1, 1}, El{2, 2}});
  // Both images have hash 9 and id 0 and are therefore equal. The tag carries the id of the source
  // element, which tells whose image was kept.
  const ES img = HS::map<ElHashing>([](const El& e) { return El{9, 0, e.id}; }, src);
  ASSERT_EQ(HS::size(img), 1);
  EXPECT_EQ(HS::toList(img)[0].tag, 1);
}

TEST(HashSet, FoldsInTrieOrder) {
  const IS s = is({2, 1});
  ASSERT_EQ(elems(s), (std::vector<long>{1, 2}));
  // Prepending in a left fold reverses the visiting order, so {2, 1} shows that 1 was visited
  // first. The same step in the right fold below gives back the trie order.
  EXPECT_EQ(HS::foldl(
                [](std::vector<long> acc, long x) {
                  acc.insert(acc.begin(), x);
                  return acc;
                },
                std::vector<long>{}, s),
            (std::vector<long>{2, 1}));
  EXPECT_EQ(HS::foldr(
                [](long x, std::vector<long> acc) {
                  acc.insert(acc.begin(), x);
                  return acc;
                },
                std::vector<long>{}, s),
            (std::vector<long>{1, 2}));
  // A failing starting value fails the strict folds even on an empty set,
  // the plain ones only when it is used.
  using LI = Kern::Lazy<int>;
  // Creating the failing value throws nothing; the error comes out when something asks for the
  // value.
  const LI z = LI::failing(Kern::ErrorCall("z"));
  auto keepL = [](LI acc, long) { return acc; };
  auto keepR = [](long, LI acc) { return acc; };
  // The set is empty, so the step function cannot be what raises the error: the fold itself forces
  // its starting value.
  EXPECT_THROW((void)HS::foldlPrime(keepL, z, IS()), Kern::ErrorCall);
  EXPECT_THROW((void)HS::foldrPrime(keepR, z, IS()), Kern::ErrorCall);
  // The step hands the accumulator on untouched and the result is discarded, so the failing value
  // passes through unforced.
  EXPECT_NO_THROW((void)HS::foldl(keepL, z, is({1, 2})));
  EXPECT_NO_THROW((void)HS::foldr(keepR, z, is({1, 2})));
  // The outermost step belongs to the first element, 1, and ignores its accumulator, so the result
  // is 1 and the failing start is not needed.
  EXPECT_EQ(HS::foldr([](long x, LI) { return LI(static_cast<int>(x)); }, z, is({1, 2})).value(), 1);
  // The Foldable interface.
  using F = Kern::Foldable<Kern::TyConOf<IS>>;
  EXPECT_EQ(F::length(is({1, 2, 3})), 3u);
  EXPECT_TRUE(F::null(IS()));
  EXPECT_EQ(F::sum(is({1, 2, 3})), 6);
  EXPECT_EQ(F::maximum(is({5, 33, 2})), 33);
  // The trie order is 33, 2, 5, so the minimum sits in the middle and cannot be found by taking an
  // end of the list.
  EXPECT_EQ(F::minimum(is({5, 33, 2})), 2);
  // Groups from the right: 1 - (2 - 3) = 2. The left version below gives (1 - 2) - 3 = -4, so
  // swapping the two folds or their arguments would show.
  EXPECT_EQ(F::foldr1([](long x, long acc) { return x - acc; }, is({1, 2, 3})), 2);
  EXPECT_EQ(F::foldl1([](long acc, long x) { return acc - x; }, is({1, 2, 3})), -4);
  struct Case {
    std::function<void()> f;
    const char* text;
  };
  const std::vector<Case> empties = {
      {[] { (void)F::foldr1([](long a, long b) { return a + b; }, IS()); }, "foldr1: empty structure"},
      {[] { (void)F::foldl1([](long a, long b) { return a + b; }, IS()); }, "foldl1: empty structure"},
      {[] { (void)F::maximum(IS()); }, "maximum: empty structure"},
      {[] { (void)F::minimum(IS()); }, "minimum: empty structure"},
  };
  for (const auto& c : empties) {
    try {
      c.f();
      // Reached when nothing was thrown. It records the failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << c.text;
    } catch (const Kern::ErrorCall& e) {
      EXPECT_STREQ(e.what(), c.text);
      // These errors carry no call stack, unlike the gunfold error in the generic data test, whose
      // stack is compared in full.
      EXPECT_FALSE(e.callStack());
    }
  }
  // elem stops at the first equal element, the sought one on the left.
  int compared = 0;
  struct Probe {
    long v;
    // A pointer, so that copies of the probe made on the way still add to the one counter.
    int* n;
    bool operator==(long x) const {
      ++*n;
      return v == x;
    }
  };
  EXPECT_TRUE(F::elem(Probe{1, &compared}, is({1, 2, 3})));
  // 1 is first in trie order, so a search that stops at the match makes exactly one comparison.
  EXPECT_EQ(compared, 1);
}

TEST(HashSet, EqualityOrderingHashing) {
  // Bucket orders differ, the sets are the same.
  const ES a = es({El{5, 1}, El{5, 2}, El{5, 3}});
  const ES b = es({El{5, 3}, El{5, 1}, El{5, 2}});
  // Guards the checks that follow: if both buckets listed their elements in the same order,
  // equality and hashing would pass without testing anything.
  ASSERT_NE(HS::toList(a)[0].id, HS::toList(b)[0].id);
  EXPECT_EQ(a, b);
  EXPECT_EQ(HSI::compare(a, b), Kern::Ordering::EQ);
  // The two buckets list ids 1, 2, 3 and 3, 1, 2, so the hash must not depend on the order inside
  // a bucket.
  EXPECT_EQ(Kern::hash(a), Kern::hash(b));
  EXPECT_EQ(HSI::liftHashWithSalt(Kern::HashWithSaltOf<El>{}, 3, a),
            HSI::liftHashWithSalt(Kern::HashWithSaltOf<El>{}, 3, b));
  EXPECT_NE(a, es({El{5, 1}, El{5, 2}}));
  EXPECT_TRUE(HSI::liftEq([](const El& x, const El& y) { return x == y; }, a, b));
  // Ordering by hash word first.
  EXPECT_LT(is({1}), is({2}));
  // 32 has subkey 0 and is listed before 1, so the first words compared are 32 and 1 and they
  // settle it before length matters.
  EXPECT_GT(is({32, 1}), is({1}));
  EXPECT_LE(IS(), is({1}));
  const IS x = is({1}), y = is({1});
  // The sets are equal but separate objects, and the addresses show the tie rule: max returns its
  // second argument and min its first. Both need named variables, as the results are references to
  // them.
  EXPECT_EQ(&HSI::max(x, y), &y);
  EXPECT_EQ(&HSI::min(x, y), &x);
  // Hash words decide before the element comparison is asked.
  auto reversed = [](const El& p, const El& q) { return Kern::compare(q.id, p.id); };
  // Hash 5 on both sides leaves the decision to the callback, which compares 2 with 1 and gives
  // GT. In the next check 5 against 6 decides first and gives LT, although the callback would
  // again say GT.
  EXPECT_EQ(HSI::liftCompare(reversed, es({El{5, 1}}), es({El{5, 2}})), Kern::Ordering::GT);
  EXPECT_EQ(HSI::liftCompare(reversed, es({El{5, 1}}), es({El{6, 2}})), Kern::Ordering::LT);
  // The set's hash is the map's with the unit hashed as ().
  EXPECT_EQ(Kern::hashWithSalt(7, is({3})), Kern::hashInt(Kern::hashWord(7, 3), 0));
  EXPECT_EQ(Kern::liftHashWithSalt(Kern::HashWithSaltOf<long>{}, 7, is({3})), Kern::hashInt(Kern::hashInt(7, 3), 0));
  EXPECT_EQ(std::hash<IS>{}(is({3})), static_cast<std::size_t>(Kern::hash(is({3}))));
}

TEST(HashSet, SemigroupAndMonoid) {
  const IS s = is({1, 2});
  EXPECT_EQ(HSI::stimes(0, s), IS());
  // Union of a set with itself changes nothing, so repeating it hands back the same node. A count
  // of zero gives the empty set, and a negative one is an error.
  EXPECT_EQ(HSI::stimes(3, s).asMap().node(), s.asMap().node());
  EXPECT_THROW((void)HSI::stimes(-1, s), Kern::ErrorCall);
  EXPECT_EQ(HSI::mconcat(std::vector<IS>{}), IS());
  EXPECT_EQ(HSI::mconcat(std::vector<IS>{is({1}), is({2}), is({33})}), is({1, 2, 33}));
  EXPECT_EQ(HSI::sconcat(Kern::NonEmpty<IS>{s, {}}).asMap().node(), s.asMap().node());
  EXPECT_EQ(HSI::sconcat(Kern::NonEmpty<IS>{s, {is({5})}}), is({1, 2, 5}));
  EXPECT_EQ(Kern::Monoid<IS>::mappend(Kern::Monoid<IS>::mempty(), s), s);
}

TEST(HashSet, TextFormsAndReading) {
  struct Case {
    int d;
    IS s;
    std::string want;
  };
  const std::vector<Case> cases = {
      {0, is({1, 2}), "fromList [1,2]"}, {10, is({1, 2}), "fromList [1,2]"}, {11, is({1, 2}), "(fromList [1,2])"},
      {0, IS(), "fromList []"},          {0, is({-3}), "fromList [-3]"},
  };
  // Parentheses appear once the precedence exceeds 10, that of function application, so 10 prints
  // without them and 11 with them. A negative element gets none inside the list.
  for (const auto& c : cases) {
    Kern::String out;
    Kern::showsPrec(c.d, c.s, out);
    EXPECT_EQ(Kern::toUtf8(out), c.want);
  }
  Kern::String list;
  Kern::showList(std::vector<IS>{is({1}), IS()}, list);
  EXPECT_EQ(Kern::toUtf8(list), "[fromList [1],fromList []]");
  Kern::String lifted;
  // The null stands in for the printer of single elements. The output is made by the list printer
  // alone, which writes the element count, hence <2>.
  HSI::liftShowsPrec(
      nullptr,
      [](const std::vector<long>& xs, Kern::String& o) { Kern::showString("<" + std::to_string(xs.size()) + ">", o); },
      11, is({1, 2}), lifted);
  EXPECT_EQ(Kern::toUtf8(lifted), "(fromList <2>)");

  EXPECT_EQ(Kern::read<IS>(std::string_view("(fromList [1,2])")), is({1, 2}));
  EXPECT_EQ(Kern::read<IS>(std::string_view(" fromList [ 2 , 1 , 2 ] ")), is({1, 2}));
  // A reader returns each possible parse with the text left over, so a text counts as read only if
  // some parse leaves nothing.
  auto complete = [](int d, const char* text) {
    for (const auto& [s, rest] : Kern::readsPrec<IS>(d, Kern::fromUtf8(text)))
      if (rest.empty()) return true;
    return false;
  };
  // Mirrors the printing rule: at precedence 11 the bare form is refused and the parenthesised one
  // accepted.
  EXPECT_FALSE(complete(11, "fromList [1,2]"));
  EXPECT_TRUE(complete(11, "(fromList [1,2])"));
  EXPECT_FALSE(complete(0, "fromlist [1,2]"));
  EXPECT_FALSE(complete(0, "fromList [1,2"));
  IS big;
  // Eighty elements from -1240 to 1209, so the round trip covers signs and a trie of more than one
  // level.
  for (long i = -40; i < 40; ++i) big = HS::insert(i * 31, big);
  EXPECT_EQ(Kern::read<IS>(Kern::showUtf8(big)), big);
}

TEST(HashSet, DeepEvaluation) {
  std::vector<int> seen;
  HSI::liftRnf([&](long x) { seen.push_back(static_cast<int>(x)); }, is({2, 1, 33}));
  EXPECT_EQ(seen, (std::vector<int>{1, 33, 2}));
  EXPECT_NO_THROW(HSI::rnf(is({1, 2})));
}

TEST(HashSet, QuotationWrapsTheMapsQuotation) {
  namespace TH = Language::Lumen::TH::Syntax;
  const IS s = is({3});
  // Builds the expression L 3 $! (), the leaf record with its unit value applied strictly.
  const TH::Exp unitLeaf = TH::infixApp(
      TH::appE(TH::conE(TH::mkNameG_d("libtriemap", "Data.HashMap.Internal", "L")), TH::LitE{TH::IntegerL(3)}),
      TH::VarE{TH::mkNameG_v("base", "Kern.Base", "$!")}, TH::ConE{TH::unitName()});
  // The first 3 is the hash word and the one inside unitLeaf is the key. They agree because
  // IdHashing returns the key itself.
  const TH::Exp map = TH::appE(
      TH::appE(TH::conE(TH::mkNameG_d("libtriemap", "Data.HashMap.Internal", "Leaf")), TH::LitE{TH::IntegerL(3)}),
      unitLeaf);
  EXPECT_EQ(TH::lift(s), TH::appE(TH::conE(TH::mkNameG_d("libtriemap", "Data.HashSet.Internal", "HashSet")), map));
  EXPECT_EQ(TH::lift(IS()), TH::appE(TH::conE(TH::mkNameG_d("libtriemap", "Data.HashSet.Internal", "HashSet")),
                                     TH::conE(TH::mkNameG_d("libtriemap", "Data.HashMap.Internal", "Empty"))));
}

// The generic data form: fromList applied to the element list.
TEST(HashSet, GenericDataForm) {
  namespace G = Data::Data;
  using Ls = std::vector<long>;
  const IS s = is({2, 33, 1});
  const G::Constr& c = G::toConstr(s);
  // Compares addresses: the constructor is one shared object, not an equal copy made per call.
  EXPECT_EQ(&c, &HSI::fromListConstr());
  EXPECT_EQ(G::showConstr(c), "fromList");
  EXPECT_EQ(G::constrIndex(c), 1);
  EXPECT_TRUE(G::constrFields(c).empty());
  EXPECT_EQ(G::constrFixity(c), G::Fixity::Prefix);
  EXPECT_EQ(G::dataTypeName(G::dataTypeOf(IS())), "Data.HashSet.Internal.HashSet");
  ASSERT_EQ(G::dataTypeConstrs(G::dataTypeOf(s)).size(), 1u);

  // One child, the elements in trie order; the queries and maps see it.
  auto id = [](const Ls& xs) { return xs; };
  EXPECT_EQ(G::gmapQ<Ls>(id, s), (std::vector<Ls>{{1, 33, 2}}));
  // An empty set still has one child, the empty list, so the query returns one result and not
  // none.
  EXPECT_EQ(G::gmapQ<Ls>(id, IS()), (std::vector<Ls>{{}}));
  // The changed list is turned back into a set, so the appended 5 takes its place by hash and not
  // at the end.
  EXPECT_EQ(G::gmapT([](Ls xs) { return xs.push_back(5), xs; }, s), is({1, 2, 5, 33}));
  // Keeps the first listed element, 1, and rebuilds from it. Taking begin() + 1 requires a list
  // that is not empty.
  EXPECT_EQ(G::gmapM<Kern::MaybeF>([](const Ls& xs) { return std::optional<Ls>(Ls(xs.begin(), xs.begin() + 1)); }, s),
            std::optional<IS>(is({1})));
  EXPECT_EQ(G::gmapMp<Kern::MaybeF>([](const Ls&) { return std::optional<Ls>(); }, s), std::nullopt);

  // Rebuilt from an element list through the set's fromList.
  auto z = [](auto g) { return std::function<IS(const Ls&)>(g); };
  auto k = [](auto c, std::type_identity<Ls>) { return c(Ls{4, 4, 6}); };
  // k passes the list 4, 4, 6 to the rebuilding function, and the duplicate disappears because the
  // set is built through fromList.
  EXPECT_EQ(G::gunfold<IS>(k, z, HSI::fromListConstr()), is({4, 6}));
  std::string text;
  std::optional<Kern::CallStack> stack;
  try {
    // Passes the second constructor of the list type, which the set does not have. If nothing were
    // thrown, text would stay empty and the comparison below would fail.
    G::gunfold<IS>(k, z, G::indexConstr(G::dataTypeOf(Ls{}), 2));
  } catch (const Kern::ErrorCall& e) {
    text = e.what();
    stack = e.callStack();
  }
  EXPECT_EQ(text, "gunfold");
  // An assertion that stops the test, since the next check dereferences the optional.
  ASSERT_TRUE(stack.has_value());
  EXPECT_EQ(*stack,
            (Kern::CallStack{Kern::CallSite{"error", Kern::SrcLoc{"libtriemap", "Data.HashSet.Internal",
                                                                  "./Data/HashSet/Internal", 234, 14, 234, 19}}}));

  // A set casts as a type of one argument only.
  auto asSet = []<class B>(std::type_identity<B>) { return std::vector<HS::HashSet<B, IdHashing>>{}; };
  auto asList = []<class B>(std::type_identity<B>) { return std::vector<std::vector<B>>{}; };
  // With long as B, asSet yields exactly std::vector<IS>, so the cast succeeds. asList yields a
  // vector of vectors for the same B and is refused.
  EXPECT_TRUE((G::dataCast1<IS, std::vector<IS>>(asSet)).has_value());
  EXPECT_FALSE((G::dataCast1<IS, std::vector<IS>>(asList)).has_value());
  auto two = []<class A, class B>(std::type_identity<A>, std::type_identity<B>) { return std::vector<IS>{}; };
  // The result type already matches here, so the refusal comes from the number of type arguments.
  EXPECT_FALSE((G::dataCast2<IS, std::vector<IS>>(two)).has_value());

  // HashSet applied to the element's representation.
  namespace KT = Kern::Type;
  const KT::TyCon& tc = HSI::hashSetTyCon();
  EXPECT_EQ(Kern::toUtf8(tc.package), "libtriemap");
  EXPECT_EQ(Kern::toUtf8(tc.module), "Data.HashSet.Internal");
  EXPECT_EQ(Kern::toUtf8(tc.name), "HashSet");
  // Without an argument the constructor still waits for one type, which its kind shows.
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(KT::typeRepKind(KT::mkTrCon(tc, {})))), "* -> *");
  // Uses the default hashing, because a set with a hashing type of its own, such as IS, has no
  // type representation, as the static_assert at the end states.
  const HS::HashSet<long> d = HS::fromList<long>({1L, 2L});
  EXPECT_TRUE(HSI::typeOf(d) == KT::mkTrConApp(tc, {KT::typeRep<long>()}));
  EXPECT_EQ(Kern::toUtf8(KT::showTypeable(HSI::typeOf(d))), "HashSet Int");
  EXPECT_FALSE((KT::typeRep<HS::HashSet<long>>() == KT::typeRep<HS::HashSet<Kern::Char>>()));
  // A set wraps a map from its elements to unit, yet its representation must stay distinct from
  // that of such a map.
  EXPECT_FALSE((KT::typeRep<HS::HashSet<long>>() == KT::typeRep<HM::HashMap<long, std::monostate>>()));
  static_assert(!KT::Typeable<IS>);
}

}  // namespace
