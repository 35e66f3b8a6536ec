/*
 * Builds small immutable arrays, unboxed (UI) and boxed (AI), and compares their elements, bounds
 * and failures with literal values or with a plain vector computed alongside. Bulk updates are
 * also checked for leaving their source array as it was. The last part gives the type Few its own
 * IArray table and sends the same updates through the inherited defaults. That specialization
 * stands at global scope because C++ does not accept it inside the unnamed namespace, so the tests
 * are split around it.
 */
#include <gtest/gtest.h>

#include <Data/Array/Base.hpp>
#include <Kern/Defer.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>

#include <random>
#include <string>
#include <vector>

#include "KernTest.hpp"

using namespace Data::Array::Base;
using KernTest::errorText;

namespace {

using UI = UArray<Int, Int>;
using AI = Array<Int, Int>;

TEST(Construction, ExamplesOfTheUnboxedArray) {
  struct Case {
    const char* what;
    UI got;
    std::vector<Int> want;
  };
  // Unboxed elements that no pair or list entry reaches read as 0. The first case names only index
  // 2, first with 10 and then with 20, so indices 1 and 3 stay 0.
  const Case cases[] = {
      {"array, the later pair wins", array<UI>({1, 3}, {{2, 10}, {2, 20}}), {0, 20, 0}},
      {"listArray, a short list", listArray<UI>({0, 4}, {7, 8, 9}), {7, 8, 9, 0, 0}},
      {"listArray, a long list", listArray<UI>({0, 1}, {1, 2, 3, 4, 5}), {1, 2}},
      {"listArray, empty bounds", listArray<UI>({1, 0}, {1, 2}), {}},
      {"genArray", genArray<UI>({1, 3}, [](Int i) { return 10 * i; }), {10, 20, 30}},
      {"amap", amap([](Int x) { return x + 1; }, listArray<UI>({1, 3}, {1, 2, 3})), {2, 3, 4}},
      {"ixmap reverses", ixmap<UI>({1, 3}, [](Int i) { return 4 - i; }, listArray<UI>({1, 3}, {1, 2, 3})), {3, 2, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(elems(c.got), c.want) << c.what;
  const auto bools = array<UArray<Int, bool>>({1, 3}, std::vector<std::pair<Int, bool>>{});
  EXPECT_EQ(elems(bools), (std::vector<bool>{false, false, false}));
  // Naming the result type lets the element type change from Int to double; the bounds {5, 6}
  // carry over.
  const auto d = amap<UArray<Int, double>>([](Int x) { return x / 2.0; }, listArray<UI>({5, 6}, {1, 3}));
  EXPECT_EQ(bounds(d), (Bounds<Int>{5, 6}));
  EXPECT_EQ(elems(d), (std::vector<double>{0.5, 1.5}));
}

TEST(Access, CheckedReadsAndListings) {
  const auto a = listArray<UI>({1, 3}, {10, 20, 30});
  EXPECT_EQ(at(a, 2), 20);
  EXPECT_EQ(atMaybe(a, 0), std::nullopt);
  EXPECT_EQ(atMaybe(a, 3), std::optional<Int>(30));
  EXPECT_EQ(indices(a), (std::vector<Int>{1, 2, 3}));
  EXPECT_EQ(assocs(a), (std::vector<std::pair<Int, Int>>{{1, 10}, {2, 20}, {3, 30}}));
  EXPECT_NE(errorText([&] { (void)at(a, 4); }), "");
  EXPECT_TRUE(elems(listArray<UI>({1, 0}, {})).empty());
  // A 2-d array is laid out row by row.
  using U2 = UArray<std::pair<int, int>, Int>;
  // Each row has two columns, so index (1, 0) is offset 1 * 2 + 0 = 2, the third value listed.
  const auto m = listArray<U2>({{0, 0}, {1, 1}}, {1, 2, 3, 4});
  EXPECT_EQ(at(m, {1, 0}), 3);
}

// The arrays count their elements with size() and empty().
TEST(Access, SizeAndEmpty) {
  const auto u = listArray<UI>({1, 3}, {10, 20, 30});
  const auto a = listArray<AI>({5, 6}, {1, 2});
  EXPECT_EQ(u.size(), 3u);
  EXPECT_EQ(a.size(), 2u);
  EXPECT_FALSE(u.empty() || a.empty());
  EXPECT_TRUE(listArray<UI>({1, 0}, {}).empty() && listArray<AI>({1, 0}, {}).empty());
  using U2 = UArray<std::pair<int, int>, Int>;
  // The size comes from the bounds, not from the list: 2 rows of 3 columns make 6 elements though
  // none is given.
  EXPECT_EQ(listArray<U2>({{0, 0}, {1, 2}}, {}).size(), 6u);
}

TEST(Construction, FailuresAndDeferral) {
  EXPECT_NE(errorText([] { (void)array<UI>({1, 3}, {{4, 1}}); }), "");
  // Deferred into a Lazy slot, the failure waits for the first use.
  auto lazy = Kern::deferTo<Kern::Lazy<UI>>([] { return array<UI>({1, 3}, {{4, 1}}); });
  EXPECT_FALSE(lazy.isEvaluated());
  EXPECT_NE(errorText([&] { (void)lazy.value(); }), "");
  // A boxed array keeps its elements as given: a failing deferred element
  // fails only when read.
  using AL = Array<Int, Kern::Lazy<Int>>;
  const auto boxed = listArray<AL>(
      {1, 2}, std::vector<Kern::Lazy<Int>>{Kern::Lazy<Int>(1), Kern::Lazy<Int>::defer([]() -> Int { Kern::error("boom"); })});
  EXPECT_EQ(at(boxed, 1).value(), 1);
  EXPECT_EQ(errorText([&] { (void)at(boxed, 2).value(); }), "boom");
  // Positions of a boxed array no pair named hold the core placeholder.
  const auto gaps = array<AI>({1, 3}, {{1, 5}});
  EXPECT_EQ(at(gaps, 1), 5);
  EXPECT_EQ(errorText([&] { (void)at(gaps, 2); }), "(Array.!): undefined array element");
}

TEST(BulkUpdates, ExamplesAndTheSourceKept) {
  const auto src = listArray<UI>({0, 4}, {1, 2, 3, 4, 5});
  const auto upd = replace(src, {{1, 20}, {3, 40}, {1, 21}});
  EXPECT_EQ(elems(upd), (std::vector<Int>{1, 21, 3, 40, 5}));
  EXPECT_EQ(elems(src), (std::vector<Int>{1, 2, 3, 4, 5}));
  // A distinct payload shows that the result has a block of its own, even when the pair list is
  // empty.
  EXPECT_NE(upd.payload, src.payload);
  EXPECT_NE(replace(src, {}).payload, src.payload);
  const auto plus = [](Int a, Int b) { return a + b; };
  EXPECT_EQ(elems(accum(plus, listArray<UI>({1, 3}, {0, 0, 0}), {{2, 5}, {2, 7}, {3, 1}})), (std::vector<Int>{0, 12, 1}));
  // Subtraction pins the argument order: the current element comes first, so 10 - 3 = 7 and not
  // -7.
  EXPECT_EQ(at(accum([](Int c, Int v) { return c - v; }, listArray<UI>({1, 1}, {10}), {{1, 3}}), 1), 7);
  EXPECT_EQ(elems(accumArray<UI>(plus, 0, {0, 3}, {{1, 1}, {1, 1}, {3, 5}})), (std::vector<Int>{0, 2, 0, 5}));
  EXPECT_EQ(elems(accumArray<UI>(plus, 9, {0, 1}, {})), (std::vector<Int>{9, 9}));
  EXPECT_EQ(errorText([&] { (void)accumArray<UI>(plus, 0, {0, 3}, {{4, 1}}); }), "Ix.index: index out of range");
  // One index outside {0, 4} fails the whole update, though index 0 is within the bounds.
  EXPECT_NE(errorText([&] { (void)replace(src, {{0, 1}, {5, 1}}); }), "");
  // Bool: accumArray True fills the pad bits; a copy keeps them.
  const auto t = accumArray<UArray<Int, bool>>([](bool c, bool) { return c; }, true, {0, 2}, {});
  EXPECT_EQ(t.payload->words()[0], ~std::uint64_t{0});
  // Clearing index 1 clears bit 1 alone, and ~2 is every bit but that one.
  EXPECT_EQ(replace(t, {{1, false}}).payload->words()[0], ~std::uint64_t{2});
  // A failing f: the unboxed build fails; a boxed deferred element fails only when read.
  const auto failing = [](Int, Int v) -> Int {
    if (v == 2) Kern::error("f failed");
    return v;
  };
  EXPECT_EQ(errorText([&] { (void)accumArray<UI>(failing, 0, {0, 1}, {{0, 1}, {1, 2}}); }), "f failed");
  using AL = Array<Int, Kern::Lazy<Int>>;
  const auto lazyFail = [](const Kern::Lazy<Int>& c, Int v) -> Int {
    if (v == 2) Kern::error("f failed");
    return c.value() + v;
  };
  // Index 0 computes 0 + 1 = 1 and index 1 meets v == 2, so one element fails and the other does
  // not; building the array raises nothing.
  const auto boxed =
      accumArray<AL>(lazyFail, Kern::Lazy<Int>(0), {0, 1}, std::vector<std::pair<Int, Int>>{{0, 1}, {1, 2}});
  EXPECT_EQ(at(boxed, 0).value(), 1);
  EXPECT_EQ(errorText([&] { (void)at(boxed, 1).value(); }), "f failed");
}

// accumArray and (//) against a plain vector over random index lists.
TEST(BulkUpdates, AgreeWithAVectorModel) {
  std::mt19937_64 rng(42);
  for (int round = 0; round < 200; ++round) {
    // lo runs from -10 to 10 and n from 0 to 39; n == 0 makes hi = lo - 1, the empty range.
    const Int lo = static_cast<Int>(rng() % 21) - 10;
    const Int n = static_cast<Int>(rng() % 40);
    const Int hi = lo + n - 1;
    std::vector<std::pair<Int, Int>> ies;
    const int m = static_cast<int>(rng() % 60);
    // With n == 0 there is no index to draw, and the remainder by n would divide by zero.
    for (int j = 0; j < m && n > 0; ++j)
      ies.emplace_back(lo + static_cast<Int>(rng() % static_cast<std::uint64_t>(n)), static_cast<Int>(rng() % 100) - 50);
    std::vector<Int> model(static_cast<std::size_t>(n), 3);
    for (auto [i, v] : ies) model[static_cast<std::size_t>(i - lo)] = model[static_cast<std::size_t>(i - lo)] * 2 + v;
    // f depends on the order of the pairs: from 3, the values 1 then 2 give 7 then 16, while 2
    // then 1 give 8 then 17.
    const auto f = [](Int c, Int v) { return c * 2 + v; };
    ASSERT_EQ(elems(accumArray<UI>(f, 3, {lo, hi}, ies)), model) << round;
    ASSERT_EQ(elems(accumArray<AI>(f, 3, {lo, hi}, ies)), model) << round;
    std::vector<Int> base(static_cast<std::size_t>(n));
    for (Int k = 0; k < n; ++k) base[static_cast<std::size_t>(k)] = k * 7;
    std::vector<Int> model2 = base;
    for (auto [i, v] : ies) model2[static_cast<std::size_t>(i - lo)] = v;
    ASSERT_EQ(elems(replace(listArray<UI>({lo, hi}, base), ies)), model2) << round;
    ASSERT_EQ(elems(replace(listArray<AI>({lo, hi}, base), ies)), model2) << round;
  }
}

}  // namespace

// A table that fills only the four basic slots and leaves the bulk ones to the defaults.
struct Few {
  using index_type = Int;
  using element_type = Int;
  // hi below lo makes a default Few empty, in step with its empty vector.
  Int lo = 0, hi = -1;
  std::vector<Int> v;
};

template <>
struct Data::Array::Base::IArray<Few> : IArrayDefaults<IArray<Few>, Few> {
  using index_type = Int;
  using element_type = Int;
  static Bounds<Int> bounds(const Few& a) { return {a.lo, a.hi}; }
  static Int numElements(const Few& a) { return static_cast<Int>(a.v.size()); }
  // Offsets k count from 0 whatever the lower bound is, and neither this read nor the writes below
  // check them, so they must lie within v.
  static Int unsafeAt(const Few& a, Int k) { return a.v[static_cast<std::size_t>(k)]; }
  template <class R>
  static Few unsafeArray(const Bounds<Int>& b, R&& ies) {
    // Offsets absent from ies keep -1, and a repeated offset keeps its last value; bounds {1, 3}
    // give three slots.
    Few a{b.first, b.second, std::vector<Int>(static_cast<std::size_t>(Kern::Ix<Int>::rangeSize(b)), -1)};
    for (auto&& [k, e] : ies) a.v[static_cast<std::size_t>(k)] = e;
    return a;
  }
};

namespace {

TEST(BulkUpdates, DefaultsOfATableThatLeavesThemEmpty) {
  const auto a = listArray<Few>({1, 3}, {1, 2, 3});
  EXPECT_EQ(elems(replace(a, {{2, 20}, {2, 21}})), (std::vector<Int>{1, 21, 3}));
  // Both pairs apply in turn to index 3: 3 - 1 = 2, then 2 - 1 = 1.
  EXPECT_EQ(elems(accum([](Int c, Int v) { return c - v; }, a, {{3, 1}, {3, 1}})), (std::vector<Int>{1, 2, 1}));
  EXPECT_EQ(elems(accumArray<Few>([](Int c, Int v) { return c + v; }, 5, {0, 2}, {{0, 1}, {2, 2}})),
            (std::vector<Int>{6, 5, 7}));
  EXPECT_EQ(elems(a), (std::vector<Int>{1, 2, 3}));
}

}  // namespace
