/*
 * Tests the operations that build a new table from two: difference, intersection and union, with
 * and without combining functions. Difference and intersection walk the first table and probe the
 * second, while union copies the larger table, or the second on a tie, and inserts the other one
 * into it. Results are listed in slot order, so the expected lists also pin down the order of the
 * walk and the reuse of freed slots. Tables of lazy values show when a combining function runs,
 * and probe keys count hash calls and reveal which key object was kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "TableSupport.hpp"

using namespace tsupport;
using P = std::vector<std::pair<Int, Int>>;

namespace {

using LTable = I::Dictionary<RealWorld, U::MVector, Int, B::MVector, Kern::Lazy<Int>>;
// Boxed lazy values let a table store a computation that has not run yet, or one that will fail.
LTable newL(Int n = 1) { return I::initialize<U::MVector, Int, B::MVector, Kern::Lazy<Int>>(IO{}, n); }

// Keys 1..5 with values 10k, then 2 deleted and (6, 60) in its freed slot.
UTable sampleA() {
  // The slots end up holding 1, 6, 3, 4, 5. Key 6 therefore comes before key 3 in the lists
  // expected below.
  auto a = newU();
  for (Int k = 1; k <= 5; ++k) I::insert(a, k, 10 * k);
  I::delete_(a, Int{2});
  I::insert(a, 6, 60);
  return a;
}

template <class D>
std::vector<std::pair<Int, Int>> forced(const D& t) {
  std::vector<std::pair<Int, Int>> out;
  // whnf runs a pending computation, so calling this helper is what triggers deferred combining
  // functions.
  for (const auto& [k, v] : I::toList(t)) out.emplace_back(k, Kern::whnf(v));
  return out;
}

// ---- difference and intersection --------------------------------------------

TEST(DifferenceIntersection, GivenExample) {
  const auto a = sampleA();
  auto b = newU();
  I::insert(b, 3, 333);
  I::insert(b, 6, 666);
  I::insert(b, 9, 999);
  const auto d = I::difference(a, b);
  const auto i = I::intersection(a, b);
  EXPECT_EQ(I::toList(d), (P{{1, 10}, {4, 40}, {5, 50}}));
  // Order and values both come from the first table: 6 sits in slot 1 and 3 in slot 2, and the 333
  // and 666 of b are ignored.
  EXPECT_EQ(I::toList(i), (P{{6, 60}, {3, 30}}));
  // The result is filled from slot 0 upward and inherits no freed slots: two used, an empty free
  // list, none free.
  EXPECT_EQ(refsOf(i), (Refs{2, -1, 0}));
  // Results start at capacity 11, however few entries they receive.
  EXPECT_EQ(capacity(d), 11);
  // The inputs are untouched.
  EXPECT_EQ(I::length(a), 5);
  EXPECT_EQ(I::length(b), 3);
}

TEST(DifferenceIntersection, EmptySidesAndTheSameTableTwice) {
  auto empty = newU();
  auto freed = newU();
  I::insert(freed, 1, 1);
  I::delete_(freed, Int{1});
  const auto a = sampleA();
  // One table was never filled and the other holds a single freed slot. Both must behave as empty,
  // so a walk has to skip freed slots.
  for (const UTable* e : {&empty, &freed}) {
    EXPECT_TRUE(I::null(I::difference(*e, a)));
    EXPECT_EQ(capacity(I::intersection(*e, a)), 11);
  }
  EXPECT_EQ(I::toList(I::difference(a, empty)), I::toList(a));
  EXPECT_TRUE(I::null(I::intersection(a, empty)));
  EXPECT_TRUE(I::null(I::difference(a, a)));
  EXPECT_EQ(I::toList(I::intersection(a, a)), I::toList(a));
}

TEST(DifferenceIntersection, ProbedTableMayHoldAnotherValueType) {
  const auto a = sampleA();
  using ST = I::Dictionary<RealWorld, U::MVector, Int, B::MVector, std::string>;
  ST b = I::initialize<U::MVector, Int, B::MVector, std::string>(IO{}, 1);
  I::insert(b, 4, std::string("four"));
  // Only the keys of the second table matter here, so its values may have an unrelated type.
  EXPECT_EQ(I::toList(I::intersection(a, b)), (P{{4, 40}}));
  EXPECT_EQ(I::toList(I::difference(a, b)).size(), 4u);
}

TEST(DifferenceIntersection, TwelfthKeptEntryGrowsTheResult) {
  auto a = newU();
  for (Int k = 0; k < 12; ++k) I::insert(a, k, k);
  const auto r = I::difference(a, newU());
  // Eleven entries fill the initial capacity, and the twelfth moves the result to 29.
  EXPECT_EQ(capacity(r), 29);
  // Growth rebuilds the buckets but keeps each entry's slot index.
  for (Int k = 0; k < 12; ++k) EXPECT_EQ(I::findEntry(r, k), k);
  auto a11 = newU();
  for (Int k = 0; k < 11; ++k) I::insert(a11, k, k);
  // Exactly eleven entries still fit, so no growth happens.
  EXPECT_EQ(capacity(I::intersection(a11, a11)), 11);
}

TEST(DifferenceIntersection, FailingValueOfTheWalkedTableFailsBoth) {
  auto a = newL();
  I::insert(a, 1, Kern::Lazy<Int>::failing(Kern::ErrorCall("bad")));
  auto b = newL();
  EXPECT_THROW((void)I::difference(a, b), Kern::ErrorCall);
  // b is empty, so key 1 would not be kept, yet the call still fails: the walked value is
  // evaluated before the outcome of the probe matters.
  EXPECT_THROW((void)I::intersection(a, b), Kern::ErrorCall);
}

// ---- with a combining function ----------------------------------------------

TEST(DifferenceWith, GivenExampleAndCallOrder) {
  const auto a = sampleA();
  auto b = newU();
  I::insert(b, 3, 300);
  I::insert(b, 6, 600);
  std::vector<std::pair<Int, Int>> calls;
  const auto r = I::differenceWith(
      [&](Int x, Int w) -> std::optional<Int> {
        // Runs for shared keys alone. Key 6 gives 60 - 600 = -540, and key 3 meets 300 and is
        // dropped; 1, 4 and 5 are copied without a call.
        calls.emplace_back(x, w);
        if (w == 300) return std::nullopt;
        return x - w;
      },
      a, b);
  EXPECT_EQ(I::toList(r), (P{{1, 10}, {6, -540}, {4, 40}, {5, 50}}));
  // Key 6 comes first because the calls follow the slots of a, not the key values.
  EXPECT_EQ(calls, (P{{60, 600}, {30, 300}}));
}

TEST(DifferenceWith, AbsentAlwaysIsDifferenceAndFirstIsEverything) {
  const auto a = sampleA();
  auto b = newU();
  I::insert(b, 4, 0);
  I::insert(b, 7, 0);
  I::delete_(b, Int{7});
  const auto none = I::differenceWith([](Int, Int) { return std::optional<Int>(); }, a, b);
  EXPECT_EQ(I::toList(none), I::toList(I::difference(a, b)));
  int called = 0;
  const auto all = I::differenceWith(
      [&](Int x, Int) {
        ++called;
        return std::optional<Int>(x);
      },
      a, b);
  EXPECT_EQ(I::toList(all), I::toList(a));
  // Key 4 is the one key in both tables, so there is a single call.
  EXPECT_EQ(called, 1);
  // Hashing: once per walked entry.
  using PT = I::Dictionary<RealWorld, U::MVector, Probe, U::MVector, Int>;
  PT pa = I::initialize<U::MVector, Probe, U::MVector, Int>(IO{}, 1);
  for (Int id = 1; id <= 3; ++id) I::insert(pa, Probe{id, id}, id);
  // Discards the hashes counted while the table was filled.
  probeLog().clear();
  (void)I::differenceWith([](Int x, Int) { return std::optional<Int>(x); }, pa, pa);
  // All three keys are found and stored again, so the hash computed for the probe is reused for
  // the insert.
  EXPECT_EQ(probeLog().hashes, 3);
  probeLog().clear();
  (void)I::difference(pa, I::initialize<U::MVector, Probe, U::MVector, Int>(IO{}, 1));
  // Plain difference hashes a kept key twice, once to probe and once to insert, which makes 3 * 2.
  EXPECT_EQ(probeLog().hashes, 6);
}

TEST(IntersectionWith, StoresThePendingApplicationInFirstTableOrder) {
  auto a = newL();
  for (Int k = 1; k <= 5; ++k) I::insert(a, k, Kern::Lazy<Int>(k));
  I::delete_(a, Int{2});
  I::insert(a, 6, Kern::Lazy<Int>(6));
  auto b = newL();
  // Key 3 goes in before 6 here, the reverse of their slots in a, so the result order shows which
  // table was walked.
  for (Int k : {3, 6, 7}) I::insert(b, k, Kern::Lazy<Int>(100 * k));
  int calls = 0;
  const auto r = I::intersectionWith(
      [&](const Kern::Lazy<Int>& x, const Kern::Lazy<Int>& w) {
        ++calls;
        return x.value() + w.value();
      },
      a, b);
  // Building the result stores the applications without running them. Forcing it then runs one
  // call per shared key: 6 + 600 and 3 + 300.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(forced(r), (P{{6, 606}, {3, 303}}));
  EXPECT_EQ(calls, 2);
}

TEST(IntersectionWith, FailingFunctionFailsOnlyOnDemand) {
  auto a = newL();
  for (Int k = 0; k < 12; ++k) I::insert(a, k, Kern::Lazy<Int>(k));
  // The return type is spelled out because a body that only throws would be deduced as void.
  const auto r = I::intersectionWith(
      [](const Kern::Lazy<Int>&, const Kern::Lazy<Int>&) -> Int { throw Kern::ErrorCall("no"); }, a, a);
  EXPECT_EQ(I::size(r), 12);
  // Even the growth from 11 to 29 moves the pending values without evaluating them.
  EXPECT_EQ(capacity(r), 29);
  const auto v = I::lookup(r, 5);
  ASSERT_TRUE(v.has_value());
  EXPECT_THROW((void)v->value(), Kern::ErrorCall);
}

TEST(IntersectionWith, ThreeValueTypesAndFirstTablesKeyObject) {
  using PT = I::Dictionary<RealWorld, U::MVector, Probe, U::MVector, Int>;
  using PS = I::Dictionary<RealWorld, U::MVector, Probe, B::MVector, std::string>;
  PT a = I::initialize<U::MVector, Probe, U::MVector, Int>(IO{}, 1);
  PS b = I::initialize<U::MVector, Probe, B::MVector, std::string>(IO{}, 1);
  I::insert(a, Probe{1, 1, 11}, 5);
  I::insert(b, Probe{1, 1, 22}, std::string("abc"));
  probeLog().clear();
  const auto r =
      I::intersectionWith<B::MVector>([](Int x, const std::string& s) { return std::to_string(x) + s; }, a, b);
  EXPECT_EQ(probeLog().hashes, 1);
  const auto l = I::toList(r);
  ASSERT_EQ(l.size(), 1u);
  // The two key objects are equal but carry different tags; the result keeps the one from the
  // first table.
  EXPECT_EQ(l[0].first.tag, 11);
  EXPECT_EQ(l[0].second, "5abc");
}

TEST(IntersectionWithKey, KeyAndBothValuesEmptySidesAndGrowth) {
  auto a = newU();
  auto b = newU();
  for (Int k = 0; k < 70; ++k) I::insert(a, k, k);
  // Filled backwards, so key k sits in slot 69 - k of b. Finding k in slot k of the result shows
  // that the layout follows a.
  for (Int k = 69; k >= 0; --k) I::insert(b, k, 1000 + k);
  const auto r = I::intersectionWithKey([](Int k, Int x, Int y) { return k * 1000000 + x * 1000 + y; }, a, b);
  ASSERT_EQ(I::length(r), 70);
  // Capacity goes 11, 29, 67, 163, and 70 entries no longer fit in 67.
  EXPECT_EQ(capacity(r), 163);
  for (Int k = 0; k < 70; ++k) {
    EXPECT_EQ(I::findEntry(r, k), k);
    // For k = 3 this is 3000000 + 3000 + 1003 = 3004003. The separate digit groups would show
    // swapped arguments.
    EXPECT_EQ(I::at(r, k), k * 1000000 + k * 1000 + 1000 + k);
  }
  EXPECT_TRUE(I::null(I::intersectionWithKey([](Int, Int x, Int) { return x; }, newU(), b)));
  EXPECT_EQ(capacity(I::intersectionWithKey([](Int, Int x, Int) { return x; }, a, newU())), 11);
  // Growth steps of the result.
  auto c = newU();
  for (Int k = 0; k < 30; ++k) I::insert(c, k, k);
  EXPECT_EQ(capacity(I::intersectionWithKey([](Int, Int x, Int) { return x; }, c, c)), 67);
}

// ---- unions -----------------------------------------------------------------

TEST(Union, CopiesTheLargerAndWalksTheSmaller) {
  auto small = newU();
  auto large = newU();
  I::insert(small, 1, 10);
  I::insert(small, 9, 90);
  for (Int k = 1; k <= 4; ++k) I::insert(large, k, 100 * k);
  std::vector<std::tuple<Int, Int, Int>> calls;
  auto f = [&](Int k, Int x, Int y) {
    calls.emplace_back(k, x, y);
    return x + y;
  };
  // First smaller: walked; second copied; f gets (k, first, second).
  auto r1 = I::unionWithKey(f, small, large);
  // Key 1 is combined in place as 10 + 100, and key 9 is appended after the copied entries.
  EXPECT_EQ(I::toList(r1), (P{{1, 110}, {2, 200}, {3, 300}, {4, 400}, {9, 90}}));
  // First larger: copied; f still gets the first table's value first.
  calls.clear();
  auto r2 = I::unionWithKey(f, large, small);
  EXPECT_EQ(I::toList(r2), (P{{1, 110}, {2, 200}, {3, 300}, {4, 400}, {9, 90}}));
  // The smaller table is the one walked, yet its value is still passed last, so the argument order
  // does not depend on which table was copied.
  EXPECT_EQ(calls, (std::vector<std::tuple<Int, Int, Int>>{{1, 100, 10}}));
  EXPECT_EQ(I::at(I::unionWith([](Int x, Int y) { return x - y; }, large, small), 1), 90);
  // The first argument's value wins whichever table is copied: 100 with the larger one first, 10
  // with the smaller one first.
  EXPECT_EQ(I::at(I::union_(large, small), 1), 100);
  EXPECT_EQ(I::at(I::union_(small, large), 1), 10);
  EXPECT_EQ(I::length(small), 2);
  EXPECT_EQ(I::length(large), 4);
}

TEST(Union, EmptyAndEqualSizedInputsCopyTheSecond) {
  auto e1 = newU(), e2 = newU(10);
  const auto both = I::union_(e1, e2);
  // Both sizes are 0, a tie, so the second table's capacity 11 carries over.
  EXPECT_EQ(capacity(both), 11);
  auto a = newU(10);
  for (Int k = 0; k < 3; ++k) I::insert(a, k, k);
  I::delete_(a, Int{1});
  probeLog().clear();
  const auto c = I::union_(newU(), a);
  EXPECT_EQ(capacity(c), 11);
  // The copy keeps the freed slot of key 1 and its free-list state instead of compacting the
  // entries.
  EXPECT_EQ(refsOf(c), refsOf(a));
  EXPECT_EQ(I::toList(I::union_(a, newU())), I::toList(a));
  // Equal sizes: the second is copied (its layout and capacity), the first
  // walked, and the first table's values win.
  auto x = newU(), y = newU(10);
  for (Int k : {5, 6}) I::insert(x, k, k);
  for (Int k : {6, 5}) I::insert(y, k, -k);
  const auto u = I::union_(x, y);
  EXPECT_EQ(capacity(u), 11);
  // Slot order 6, 5 comes from y, and the positive values come from x.
  EXPECT_EQ(I::toList(u), (P{{6, 6}, {5, 5}}));
  const auto w = I::unionWith([](Int p, Int q) { return p * 10 + q; }, x, y);
  // For key 6 the function computes 6 * 10 + (-6) = 54, and for key 5 it computes 50 - 5 = 45.
  EXPECT_EQ(I::toList(w), (P{{6, 54}, {5, 45}}));
}

TEST(Union, FreedSlotsOfTheCopyFillFirstAndGrowthMidWalk) {
  auto big = newU();
  for (Int k = 0; k < 5; ++k) I::insert(big, k, k);
  I::delete_(big, Int{1});
  I::delete_(big, Int{3});
  auto walk = newU();
  for (Int k : {10, 11, 12}) I::insert(walk, k, k);
  // Both tables hold three live entries, so the tie makes big the copied one.
  const auto r = I::union_(walk, big);
  // Freed slots are reused last freed first: 3 was deleted after 1, so 10 takes slot 3 and 11
  // takes slot 1. Key 12 finds no free slot and grows the table from 5 to 11, landing in slot 5.
  EXPECT_EQ(I::findEntry(r, 10), 3);
  EXPECT_EQ(I::findEntry(r, 11), 1);
  EXPECT_EQ(I::findEntry(r, 12), 5);
  EXPECT_EQ(capacity(r), 11);
  for (Int k : {0, 2, 4, 10, 11, 12}) EXPECT_TRUE(I::member(r, k));

  auto p = newU(), q = newU();
  for (Int k = 0; k < 20; ++k) I::insert(p, k, k);
  for (Int k = 10; k < 40; ++k) I::insert(q, k, k);
  // Keys 10 to 19 are shared, so 20 + 30 entries collapse to 40.
  const auto pq = I::union_(p, q);
  EXPECT_EQ(I::length(pq), 40);
  for (Int k = 0; k < 40; ++k) EXPECT_EQ(I::at(pq, k), k);
}

TEST(Union, SameTableTwiceAndDeferredValues) {
  auto a = newL();
  for (Int k = 0; k < 3; ++k) I::insert(a, k, Kern::Lazy<Int>(k + 1));
  int calls = 0;
  const auto r = I::unionWithKey(
      [&](Int k, const Kern::Lazy<Int>& x, const Kern::Lazy<Int>& y) -> Int {
        ++calls;
        if (k == 2) throw Kern::ErrorCall("deferred failure");
        return x.value() * y.value();
      },
      a, a);
  EXPECT_EQ(calls, 0);
  // Key 1 holds 2 in both operands, so the pending product is 2 * 2. The failure stored for key 2
  // does not disturb it.
  EXPECT_EQ(I::at(r, 1).value(), 4);
  EXPECT_THROW((void)I::at(r, 2).value(), Kern::ErrorCall);
  EXPECT_EQ(I::toList(I::union_(a, a)).size(), 3u);

  // A failing walked value fails the union only when its key is new.
  auto bad = newL();
  I::insert(bad, 0, Kern::Lazy<Int>::failing(Kern::ErrorCall("x")));
  auto big = newL();
  for (Int k = 0; k < 3; ++k) I::insert(big, k, Kern::Lazy<Int>(k));
  // Key 0 already exists in the copied table, so the failing value goes into a pending choice and
  // is not evaluated.
  EXPECT_NO_THROW((void)I::union_(bad, big));
  auto bad2 = newL();
  I::insert(bad2, 50, Kern::Lazy<Int>::failing(Kern::ErrorCall("x")));
  // Key 50 is absent from the copied table, so its value is inserted directly, which evaluates it.
  EXPECT_THROW((void)I::union_(bad2, big), Kern::ErrorCall);
}

TEST(Union, EqualKeysInTwoFormsKeepTheCopiedKey) {
  using PT = I::Dictionary<RealWorld, U::MVector, Probe, U::MVector, Int>;
  PT a = I::initialize<U::MVector, Probe, U::MVector, Int>(IO{}, 1);
  PT b = I::initialize<U::MVector, Probe, U::MVector, Int>(IO{}, 1);
  I::insert(a, Probe{1, 3, 100}, 1);
  I::insert(b, Probe{1, 3, 200}, 2);
  I::insert(b, Probe{2, 4, 0}, 3);
  Int seenTag = 0;
  // b has two entries against one and is copied, so a is walked. The function sees the walked key,
  // tag 100, while the slot keeps the copied key, tag 200.
  const auto r = I::unionWithKey(
      [&](const Probe& k, Int x, Int) {
        seenTag = k.tag;
        return x;
      },
      a, b);
  EXPECT_EQ(seenTag, 100);
  EXPECT_EQ(r.read().key.basicUnsafeRead(0).tag, 200);
  // The tag is left out here and the key is still found, so equality ignores it. The stored value
  // is the first table's 1.
  EXPECT_EQ(I::at(r, Probe{1, 3}), 1);
}

}  // namespace
