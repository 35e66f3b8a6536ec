// Random sequences of operations, checked after every step against
// std::unordered_map and the structural invariants, once with a weak hash
// (many full-hash collisions and long shared paths) and once with the
// ordinary one.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/TrieTestSupport.hpp"

using namespace trietest;

namespace {

using Model = std::unordered_map<long, long>;

// H is a hashing policy. Each typed test below is instantiated once per policy in the list, so its
// body must not assume how keys are spread.
template <class H>
class HashMapModel : public ::testing::Test {};

using Hashings = ::testing::Types<WeakHashing, HM::DefaultHashing<long>>;
TYPED_TEST_SUITE(HashMapModel, Hashings);

template <class H>
using Map = HM::HashMap<long, long, H>;

// Entries go in by the model's own iteration order, which the standard leaves unspecified, so a
// test must not rely on a particular insertion order.
template <class H>
Map<H> mapOf(const Model& model) {
  Map<H> m;
  for (const auto& [k, v] : model) m = HM::insert(k, v, m);
  return m;
}

TYPED_TEST(HashMapModel, RandomOperationSequences) {
  using H = TypeParam;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    // The generator's output is fixed by the standard for a given seed, so a reported seed and
    // step can be replayed exactly. Adding or reordering draws changes every later step.
    std::mt19937 rng(seed);
    // Returns a number from 0 to n - 1. n must be positive, since the remainder by zero is
    // undefined.
    auto pick = [&](long n) { return static_cast<long>(rng() % static_cast<unsigned long>(n)); };
    // Odd seeds use 300 keys, so operations often hit an existing key; even seeds use 1000, which
    // gives more misses and a sparser map.
    const long range = seed % 2 ? 300 : 1000;
    Map<H> m;
    Model model;
    for (int step = 0; step < 400; ++step) {
      // The thresholds below are cumulative percentages: insert 35, delete 20, alter 10, the
      // unions 8, intersection, difference and filter 6 each, mapKeys 4, fromList 3 and adjust 2.
      // A new branch has to take its share from another.
      const int op = static_cast<int>(pick(100));
      std::string what;
      if (op < 35) {
        const long k = pick(range), v = pick(1000000);
        what = "insert";
        m = HM::insert(k, v, m);
        model[k] = v;
      } else if (op < 55) {
        const long k = pick(range);
        what = "delete";
        m = HM::delete_(k, m);
        model.erase(k);
      } else if (op < 65) {
        const long k = pick(range);
        // Choice 0 removes the key, 1 increments a value but leaves an absent key absent, and 2
        // stores k * 2 whether or not the key was there.
        const long choice = pick(3);
        what = "alter";
        m = HM::alter(
            [&](std::optional<long> v) -> std::optional<long> {
              if (choice == 0) return std::nullopt;
              if (choice == 1) return v ? std::optional<long>(*v + 1) : std::nullopt;
              return std::optional<long>(k * 2);
            },
            k, m);
        if (choice == 0)
          model.erase(k);
        else if (choice == 1) {
          if (auto it = model.find(k); it != model.end()) ++it->second;
        } else {
          model[k] = k * 2;
        }
      } else if (op < 73) {
        Model other;
        // The count is drawn once, before the loop. Repeated keys overwrite each other, so other
        // can end up with fewer than n entries.
        for (int i = 0, n = static_cast<int>(pick(60)); i < n; ++i) other[pick(range)] = pick(1000);
        const bool left = pick(2) == 0;
        what = left ? "union" : "unionWith";
        if (left) {
          m = HM::union_(m, mapOf<H>(other));
          // On a shared key union_ keeps the value of its left argument, which is m. emplace does
          // the same in the model, as it leaves an existing entry alone.
          for (const auto& [k, v] : other) model.emplace(k, v);
        } else {
          // Here the fresh map is the left argument, and subtraction shows which side each value
          // came from: 10 in other and 3 in m must give 7, not -7.
          m = HM::unionWith([](long a, long b) { return a - b; }, mapOf<H>(other), m);
          // The model starts from the left operand for the same reason, and the old values are
          // then subtracted from it.
          Model next = other;
          for (const auto& [k, v] : model) {
            auto it = next.find(k);
            if (it == next.end())
              next[k] = v;
            else
              it->second -= v;
          }
          model = next;
        }
      } else if (op < 79) {
        Model other;
        for (int i = 0, n = static_cast<int>(pick(150)); i < n; ++i) other[pick(range)] = pick(1000);
        what = "intersection";
        m = HM::intersectionWith([](long a, long b) { return a + b; }, m, mapOf<H>(other));
        Model next;
        for (const auto& [k, v] : model)
          if (auto it = other.find(k); it != other.end()) next[k] = v + it->second;
        model = next;
      } else if (op < 85) {
        Model other;
        // The value 0 is a filler, since difference looks at the keys of its second argument only.
        for (int i = 0, n = static_cast<int>(pick(80)); i < n; ++i) other[pick(range)] = 0;
        what = "difference";
        m = HM::difference(m, mapOf<H>(other));
        for (const auto& [k, v] : other) model.erase(k);
      } else if (op < 91) {
        const long mod = 2 + pick(4);
        what = "filter";
        m = HM::filterWithKey([mod](long k, long) { return k % mod != 0; }, m);
        // erase returns the iterator after the removed entry, so the loop header has no increment;
        // advancing an erased iterator would be undefined.
        for (auto it = model.begin(); it != model.end();) it = it->first % mod == 0 ? model.erase(it) : std::next(it);
      } else if (op < 95) {
        // Injective on 0..range-1 (7 is coprime with 300 and 1000).
        what = "mapKeys";
        m = HM::mapKeys<H>([range](long k) { return (k * 7 + 3) % range; }, m);
        Model next;
        // With range 300, key 100 goes to 703 % 300 = 103. Results stay within 0..range-1, so the
        // condition above still holds at the next mapKeys step. Two keys with one image would make
        // the surviving value depend on traversal order.
        for (const auto& [k, v] : model) next[(k * 7 + 3) % range] = v;
        model = next;
      } else if (op < 98) {
        what = "fromList";
        std::vector<std::pair<long, long>> pairs(model.begin(), model.end());
        // The extra pair is last and may repeat a key already in the list; fromList must then let
        // the later value, 5, win.
        pairs.emplace_back(pick(range), 5);
        model[pairs.back().first] = 5;
        m = HM::fromList<long, long, H>(pairs);
      } else {
        what = "adjust";
        const long k = pick(range);
        m = HM::adjust([](long v) { return v * 3; }, k, m);
        if (auto it = model.find(k); it != model.end()) it->second *= 3;
      }
      // The check follows every step and stops the test at the first mismatch, so the message
      // names the operation that caused it.
      ASSERT_TRUE(sameAsModel(m, model)) << "seed " << seed << " step " << step << " after " << what;
    }
  }
}

// Persistence: every earlier version still reads as it did.
TYPED_TEST(HashMapModel, EarlierVersionsAreUnchanged) {
  using H = TypeParam;
  std::mt19937 rng(99);
  std::vector<Map<H>> versions;
  std::vector<Model> models;
  Map<H> m;
  Model model;
  for (int step = 0; step < 300; ++step) {
    const long k = static_cast<long>(rng() % 200);
    if (rng() % 3 == 0) {
      m = HM::delete_(k, m);
      model.erase(k);
    } else {
      m = HM::insert(k, static_cast<long>(step), m);
      model[k] = step;
    }
    // The model is copied in full, while the map is kept as another handle whose nodes later
    // versions may share.
    versions.push_back(m);
    models.push_back(model);
  }
  // Checking waits until all 300 steps are done, so a late operation that wrote into a shared node
  // is caught in whichever early version it damaged.
  for (std::size_t i = 0; i < versions.size(); ++i) ASSERT_TRUE(sameAsModel(versions[i], models[i])) << i;
}

// Bulk construction writes nodes in place and grows them with spare room;
// a copy of the accumulator taken at any point (a second holder) must stay
// exactly as it was while construction goes on from the other handle, and
// the finished map must be a valid trie.
TYPED_TEST(HashMapModel, InPlaceConstructionKeepsSnapshots) {
  using H = TypeParam;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed);
    // With 400 keys, 3000 steps mostly overwrite existing entries; with 5000 they mostly add new
    // ones and make nodes grow.
    const long range = seed % 2 ? 400 : 5000;
    std::vector<Map<H>> snapshots;
    std::vector<Model> models;
    Map<H> acc;
    Model model;
    for (int step = 0; step < 3000; ++step) {
      const long k = static_cast<long>(rng() % static_cast<unsigned long>(range)), v = step;
      // acc is moved in so that this handle does not itself count as a second holder, and the
      // result is assigned back before acc is read again.
      acc = HM::unsafeInsert(k, v, std::move(acc));
      model[k] = v;
      if (rng() % 97 == 0) {
        // The copy makes the nodes shared. The next unsafeInsert must then leave them as they are,
        // even where it could write in place a step earlier.
        snapshots.push_back(acc);
        models.push_back(model);
      }
    }
    ASSERT_TRUE(sameAsModel(acc, model)) << "seed " << seed;
    for (std::size_t i = 0; i < snapshots.size(); ++i) ASSERT_TRUE(sameAsModel(snapshots[i], models[i])) << i;
    // The same pairs through fromList give the same entries.
    std::vector<std::pair<long, long>> pairs(model.begin(), model.end());
    ASSERT_TRUE(sameAsModel(HM::fromList<long, long, H>(pairs), model));
  }
  // Nodes that filled up in place are Full.
  std::vector<std::pair<long, long>> pairs;
  for (long k = 0; k < 2000; ++k) pairs.emplace_back(k, -k);
  // The hashing is named outright, so this part does the same work for either type parameter.
  const auto big = HM::fromList<long, long, HM::DefaultHashing<long>>(pairs);
  EXPECT_EQ(big.kind(), HM::Kind::Full);
  EXPECT_TRUE(structurallyValid(big));
}

// The other whole-map operations against the model on random maps.
TYPED_TEST(HashMapModel, WholeMapOperationsAgree) {
  using H = TypeParam;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    Model a, b;
    for (int i = 0; i < 150; ++i) a[static_cast<long>(rng() % 250)] = static_cast<long>(rng() % 100);
    for (int i = 0; i < 150; ++i) b[static_cast<long>(rng() % 250)] = static_cast<long>(rng() % 100);
    const Map<H> ma = mapOf<H>(a), mb = mapOf<H>(b);
    // A submap needs each key of a in b with an equal value; a shared key with another value is
    // enough to make it false.
    bool sub = true;
    for (const auto& [k, v] : a)
      if (auto it = b.find(k); it == b.end() || it->second != v) sub = false;
    EXPECT_EQ(HM::isSubmapOf(ma, mb), sub);
    EXPECT_TRUE(HM::isSubmapOf(ma, ma));
    // This holds only if the intersection takes its values from ma; on shared keys mb often has a
    // different one.
    EXPECT_TRUE(HM::isSubmapOf(HM::intersection(ma, mb), ma));
    const auto u = HM::union_(ma, mb);
    EXPECT_TRUE(HM::isSubmapOf(ma, u));
    // Three cases are modelled: a key missing from b keeps its value, an even sum replaces it, and
    // an odd sum drops it. So 3 and 5 give 8, while 3 and 4 remove the key.
    Model dw;
    for (const auto& [k, v] : a) {
      auto it = b.find(k);
      if (it == b.end())
        dw[k] = v;
      else if ((v + it->second) % 2 == 0)
        dw[k] = v + it->second;
    }
    EXPECT_TRUE(sameAsModel(
        HM::differenceWith([](long x, long y) { return (x + y) % 2 == 0 ? std::optional<long>(x + y) : std::nullopt; },
                           ma, mb),
        dw));
    // Multiples of three are dropped and other values doubled: 4 becomes 8, 6 disappears.
    Model mm;
    for (const auto& [k, v] : a)
      if (v % 3) mm[k] = v * 2;
    EXPECT_TRUE(
        sameAsModel(HM::mapMaybe([](long v) { return v % 3 ? std::optional<long>(v * 2) : std::nullopt; }, ma), mm));
    Model mapped;
    // Subtraction is not symmetric, so a callback given value and key in the wrong order would
    // show.
    for (const auto& [k, v] : a) mapped[k] = k - v;
    EXPECT_TRUE(sameAsModel(HM::mapWithKey([](long k, long v) { return k - v; }, ma), mapped));
    long total = 0;
    // A sum does not depend on order, so the left and the right fold must reach the same total
    // although their callbacks take the accumulator at opposite ends.
    for (const auto& [k, v] : a) total += k * v;
    EXPECT_EQ(HM::foldlWithKeyPrime([](long acc, long k, long v) { return acc + k * v; }, 0L, ma), total);
    EXPECT_EQ(HM::foldrWithKey([](long k, long v, long acc) { return acc + k * v; }, 0L, ma), total);
    EXPECT_EQ(static_cast<std::size_t>(HM::size(ma)), HM::toList(ma).size());
  }
}

}  // namespace
