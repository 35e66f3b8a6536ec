#include <gtest/gtest.h>

#include <string>

#include "KernTest.hpp"
#include "TableSupport.hpp"

using namespace tsupport;
using OI = std::optional<Int>;

namespace {

using LTable = I::Dictionary<RealWorld, U::MVector, Int, B::MVector, Kern::Lazy<Int>>;
LTable newL(Int n = 1) { return I::initialize<U::MVector, Int, B::MVector, Kern::Lazy<Int>>(IO{}, n); }
using PTable = I::Dictionary<RealWorld, U::MVector, Probe, U::MVector, Int>;
PTable newP(Int n = 1) { return I::initialize<U::MVector, Probe, U::MVector, Int>(IO{}, n); }

// ---- upsert -----------------------------------------------------------------

TEST(Upsert, AbsentThenPresent) {
  auto t = newP();
  probeLog().clear();
  std::vector<OI> seen;
  auto f = [&](OI x) {
    seen.push_back(x);
    return x ? *x + 1 : Int{100};
  };
  I::upsert(t, f, Probe{1, 4, 10});
  EXPECT_TRUE(probeLog().eqs.empty());
  EXPECT_EQ(I::findEntry(t, Probe{1, 4}), 0);
  EXPECT_EQ(refsOf(t).count, 1);
  probeLog().clear();
  I::upsert(t, f, Probe{1, 4, 20});
  EXPECT_EQ(seen, (std::vector<OI>{std::nullopt, 100}));
  EXPECT_EQ(I::at(t, Probe{1, 4}), 101);
  EXPECT_EQ(I::length(t), 1);
  EXPECT_EQ(t.read().key.basicUnsafeRead(0).tag, 10);
  // One more equality than the lookup: the store walk compares again.
  EXPECT_EQ(probeLog().eqs.size(), 3u);
  EXPECT_EQ(probeLog().hashes, 2);
  for (const auto& [l, r] : probeLog().eqs) EXPECT_EQ(l, 1);
}

TEST(Upsert, FreedSlotFirstAndGrowthOfAFullTable) {
  auto t = newU(10);
  for (Int k = 0; k < 11; ++k) I::insert(t, k, k);
  I::upsert(
      t, [](OI x) { return x ? *x : 0; }, Int{3});
  EXPECT_EQ(capacity(t), 11);
  I::delete_(t, Int{4});
  I::upsert(
      t, [](OI) { return Int{44}; }, Int{40});
  EXPECT_EQ(I::findEntry(t, 40), 4);
  EXPECT_EQ(refsOf(t), (Refs{11, -1, 0}));
  I::upsert(
      t, [](OI) { return Int{55}; }, Int{50});
  EXPECT_EQ(capacity(t), 29);
  EXPECT_EQ(I::findEntry(t, 50), 11);
  for (Int k = 0; k < 11; ++k) {
    if (k != 4) {
      EXPECT_EQ(I::at(t, k), k);
    }
  }
}

TEST(Upsert, PresentResultIsDeferredAbsentResultIsForced) {
  auto t = newL();
  I::insert(t, 1, Kern::Lazy<Int>(5));
  int calls = 0;
  I::upsert(
      t,
      [&](std::optional<Kern::Lazy<Int>> x) -> Int {
        ++calls;
        if (x) throw Kern::ErrorCall("later");
        return 0;
      },
      Int{1});
  EXPECT_EQ(calls, 0);
  EXPECT_THROW((void)I::at(t, 1).value(), Kern::ErrorCall);
  EXPECT_THROW((void)I::upsert(
                   t, [](std::optional<Kern::Lazy<Int>>) -> Kern::Lazy<Int> { throw Kern::ErrorCall("now"); }, Int{2}),
               Kern::ErrorCall);
  EXPECT_THROW(
      (void)I::upsert(
          t, [](std::optional<Kern::Lazy<Int>>) { return Kern::Lazy<Int>::failing(Kern::ErrorCall("forced")); },
          Int{2}),
      Kern::ErrorCall);
  EXPECT_EQ(refsOf(t), (Refs{1, -1, 0}));
  EXPECT_FALSE(I::member(t, 2));
}

// A function that changes the table it upserts into (growing it past a
// resize, adding or removing keys, or emptying and refilling it) is refused
// before the store, for an absent and a present key: the store would go into
// a bucket of the old size, where member and lookup miss it and a later
// insert makes a second copy.
TEST(Upsert, FunctionThatChangesTheSameTableIsRefused) {
  const struct {
    const char* what;
    void (*change)(const UTable&);
  } cases[] = {
      {"grows it by 50 keys",
       [](const UTable& t) {
         for (Int k = 100; k < 150; ++k) I::insert(t, k, k);
       }},
      {"deletes keys", [](const UTable& t) {
         for (Int k = 0; k < 3; ++k) I::delete_(t, k);
       }},
      {"rebuilds it",
       [](const UTable& t) {
         for (Int k = 0; k < 5; ++k) I::delete_(t, k);
         for (Int k = 200; k < 240; ++k) I::insert(t, k, k);
         for (Int k = 200; k < 240; ++k) I::delete_(t, k);
         for (Int k = 0; k < 5; ++k) I::insert(t, k, k);
       }},
  };
  for (const auto& c : cases) {
    for (Int key : {Int{7}, Int{1}}) {  // absent, present
      auto t = newU();
      for (Int k = 0; k < 5; ++k) I::insert(t, k, k);
      EXPECT_EQ(KernTest::errorText([&] {
                  I::upsert(
                      t,
                      [&](OI) {
                        c.change(t);
                        return Int{77};
                      },
                      key);
                }),
                "Data.Vector.Rorariruzi.Internal.upsert: the function changed the table being updated")
          << c.what;
      // The function's own change stands, the table is whole, and the key
      // can be stored once afterwards.
      const auto l = I::toList(t);
      EXPECT_EQ(static_cast<Int>(l.size()), I::length(t)) << c.what;
      for (const auto& [k, v] : l) EXPECT_EQ(I::lookup(t, k), OI(v)) << c.what;
      const Int n = I::length(t);
      const bool had = I::member(t, key);
      I::upsert(t, [](OI x) { return x ? *x + 1 : Int{77}; }, key);
      I::insert(t, key, Int{78});
      EXPECT_EQ(I::length(t), n + (had ? 0 : 1)) << c.what;
      EXPECT_EQ(I::lookup(t, key), OI(78)) << c.what;
    }
  }
  // A function that leaves the table's shape alone (it overwrites a value)
  // is allowed.
  auto t = newU();
  I::insert(t, 1, 1);
  I::upsert(
      t,
      [&](OI) {
        I::insert(t, 1, 2);
        return Int{3};
      },
      Int{1});
  EXPECT_EQ(I::at(t, 1), 3);
}

// ---- alter and alterM: one table of cases for both --------------------------

template <class Apply>
void alterCases(Apply apply) {
  // Absent + Nothing: nothing written (but hashing and colliding equality run).
  {
    auto t = newP(5);
    I::insert(t, Probe{1, 5}, 1);
    const auto before = refsOf(t);
    probeLog().clear();
    apply(
        t, [](OI x) { return x; }, Probe{2, 5});
    EXPECT_EQ(refsOf(t), before);
    EXPECT_EQ(probeLog().hashes, 1);
    EXPECT_EQ(probeLog().eqs, (std::vector<std::pair<Int, Int>>{{1, 2}}));
  }
  // Absent + Just on a new table: slot 0, count 1.
  {
    auto t = newP(5);
    OI got = 7;
    apply(
        t,
        [&](OI x) {
          got = x;
          return OI(9);
        },
        Probe{3, 3});
    EXPECT_EQ(got, std::nullopt);
    EXPECT_EQ(I::findEntry(t, Probe{3, 3}), 0);
    EXPECT_EQ(refsOf(t), (Refs{1, -1, 0}));
    EXPECT_EQ(capacity(t), 5);
  }
  // Present + Just: replaced in place.
  {
    auto t = newU();
    I::insert(t, 1, 10);
    I::insert(t, 2, 20);
    apply(
        t, [](OI x) { return OI(*x + 1); }, Int{1});
    EXPECT_EQ(I::toList(t), (std::vector<std::pair<Int, Int>>{{1, 11}, {2, 20}}));
  }
  // Present + Nothing at head, middle and end of a chain; then reuse.
  for (Int victim = 1; victim <= 3; ++victim) {
    auto t = newP(5);
    for (Int id = 1; id <= 3; ++id) I::insert(t, Probe{id, 5 * id}, id);
    apply(
        t, [](OI) { return OI(); }, Probe{victim, 5 * victim});
    for (Int id = 1; id <= 3; ++id) EXPECT_EQ(I::member(t, Probe{id, 5 * id}), id != victim);
    EXPECT_EQ(refsOf(t), (Refs{3, victim - 1, 1}));
    apply(
        t, [](OI) { return OI(0); }, Probe{9, 9});
    EXPECT_EQ(I::findEntry(t, Probe{9, 9}), victim - 1);
  }
  // count == capacity with a free slot: no growth; without: growth 11 -> 29.
  {
    auto t = newU(10);
    for (Int k = 0; k < 11; ++k) I::insert(t, k, k);
    apply(
        t, [](OI) { return OI(); }, Int{5});
    apply(
        t, [](OI) { return OI(1); }, Int{50});
    EXPECT_EQ(capacity(t), 11);
    EXPECT_EQ(I::findEntry(t, 50), 5);
    const auto handle = t;
    apply(
        t, [](OI) { return OI(1); }, Int{60});
    EXPECT_EQ(capacity(handle), 29);
    EXPECT_EQ(I::findEntry(t, 60), 11);
    for (Int k = 0; k < 11; ++k) {
      if (k != 5) {
        EXPECT_EQ(I::findEntry(t, k), k);
      }
    }
  }
}

TEST(Alter, FourCasesAndCounters) {
  alterCases([](const auto& t, auto f, const auto& k) { I::alter(t, f, k); });
}

TEST(AlterM, FourCasesAndCounters) {
  alterCases([](const auto& t, auto f, const auto& k) {
    I::alterM(
        t, [f](OI x) { return [f, x] { return f(x); }; }, k);
  });
}

TEST(Alter, ReplacementStaysDeferredInsertionIsForced) {
  using OL = std::optional<Kern::Lazy<Int>>;
  auto t = newL();
  I::insert(t, 1, Kern::Lazy<Int>(1));
  I::alter(
      t, [](OL) -> OL { return Kern::Lazy<Int>::failing(Kern::ErrorCall("later")); }, Int{1});
  EXPECT_THROW((void)I::at(t, 1).value(), Kern::ErrorCall);
  EXPECT_THROW((void)I::alter(
                   t, [](OL) -> OL { return Kern::Lazy<Int>::failing(Kern::ErrorCall("now")); }, Int{2}),
               Kern::ErrorCall);
  EXPECT_THROW((void)I::alter(
                   t, [](OL) -> OL { throw Kern::ErrorCall("fails"); }, Int{3}),
               Kern::ErrorCall);
  EXPECT_EQ(refsOf(t), (Refs{1, -1, 0}));

  // alterM passes the stored value without forcing it.
  auto u = newL();
  I::insert(u, 1, Kern::Lazy<Int>::failing(Kern::ErrorCall("never forced")));
  EXPECT_NO_THROW((void)I::alterM(
      t, [](OL x) { return [x] { return x; }; }, Int{1}));
  EXPECT_NO_THROW((void)I::alterM(
      u, [](OL) { return [] { return OL(Kern::Lazy<Int>(3)); }; }, Int{1}));
  EXPECT_EQ(I::at(u, 1).value(), 3);
}

TEST(AlterM, ActionReadingTheTableSeesItUnchangedAndFailureChangesNothing) {
  auto t = newU();
  I::insert(t, 1, 10);
  Int seen = 0;
  I::alterM(
      t,
      [&](OI) {
        return [&] {
          seen = I::length(t);
          return OI(5);
        };
      },
      Int{2});
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(I::length(t), 2);
  EXPECT_THROW((void)I::alterM(
                   t, [](OI) { return []() -> OI { throw Kern::ErrorCall("action"); }; }, Int{3}),
               Kern::ErrorCall);
  EXPECT_EQ(refsOf(t), (Refs{2, -1, 0}));
}

// An action that changes the table it alters is refused before any write,
// instead of writing into arrays that its own growth replaced.
TEST(AlterM, ActionThatChangesTheSameTableIsRefused) {
  const struct {
    const char* what;
    void (*change)(const UTable&);
  } cases[] = {
      {"grows it",
       [](const UTable& t) {
         for (Int k = 100; k < 110; ++k) I::insert(t, k, k);
       }},
      {"adds a key", [](const UTable& t) { I::insert(t, 100, 0); }},
      {"deletes a key", [](const UTable& t) { I::delete_(t, Int{1}); }},
  };
  for (const auto& c : cases) {
    for (Int key : {Int{1}, Int{7}}) {  // present and absent
      auto t = newU();
      for (Int k = 0; k < 5; ++k) I::insert(t, k, k);
      EXPECT_THROW((void)I::alterM(
                       t,
                       [&](OI) {
                         return [&] {
                           c.change(t);
                           return OI(77);
                         };
                       },
                       key),
                   Kern::ErrorCall)
          << c.what;
      // The action's own change stands and the table is consistent.
      const auto l = I::toList(t);
      EXPECT_EQ(static_cast<Int>(l.size()), I::length(t)) << c.what;
      for (const auto& [k, v] : l) EXPECT_EQ(I::at(t, k), v) << c.what;
    }
  }
  // Overwriting a value leaves the shape alone and is allowed.
  auto t = newU();
  I::insert(t, 1, 1);
  I::alterM(
      t,
      [&](OI) {
        return [&] {
          I::insert(t, 1, 2);
          return OI(3);
        };
      },
      Int{1});
  EXPECT_EQ(I::at(t, 1), 3);
}

}  // namespace
