// Random sequences of operations against std::unordered_map, with a key
// type of few hashes (long chains, equal hash codes) and with plain keys.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <unordered_map>

#include "TableSupport.hpp"

using namespace tsupport;

namespace {

using OI = std::optional<Int>;

// Every structural invariant of a table: chains hold exactly the live slots,
// each in the bucket of its hash code; the free list holds exactly the freed
// slots; the counters agree.
template <class D>
void checkInvariants(const D& t) {
  // The ASSERT macros return from this function alone, so a caller that must stop has to ask
  // HasFatalFailure.
  const auto& d = t.read();
  // The prime in remSize is the capacity, and the bucket, hash, link, key and value storage all
  // share that length.
  const Int cap = d.remSize.frmPrime;
  ASSERT_EQ(d.buckets.size(), cap);
  ASSERT_EQ(d.hashCode.size(), cap);
  ASSERT_EQ(d.next.size(), cap);
  ASSERT_EQ(d.key.basicLength(), cap);
  ASSERT_EQ(d.value.basicLength(), cap);
  const Refs r = refsOf(t);
  // count covers the slots handed out so far, including the ones freed since, so live entries
  // number count - freeCount. With five inserts and two deletes, count is 5, freeCount 2 and three
  // entries are live.
  ASSERT_GE(r.freeCount, 0);
  ASSERT_LE(r.freeCount, r.count);
  ASSERT_LE(r.count, cap);
  // Shared by the chain walk and the free-list walk, so a slot that is on both is caught. It also
  // ends a cyclic chain, because the second visit to a slot fails the assertion.
  std::vector<int> seen(static_cast<std::size_t>(cap), 0);
  Int live = 0;
  for (Int b = 0; b < cap; ++b) {
    for (Int i = I::readInt(d.buckets, b); i >= 0; i = I::readInt(d.next, i)) {
      ASSERT_LT(i, r.count);
      ASSERT_EQ(seen[static_cast<std::size_t>(i)]++, 0) << "slot on two chains or a cycle";
      const Int h = I::readInt(d.hashCode, i);
      // Live slots have a non-negative hash code and freed slots hold -1, which is how the two are
      // told apart.
      ASSERT_GE(h, 0);
      ASSERT_EQ(I::fastRem(h, d.remSize), b);
      ASSERT_EQ(h, Kern::hash(d.key.basicUnsafeRead(i)) & I::mask);
      ++live;
    }
  }
  Int freed = 0;
  // The free list is threaded through the same next array as the chains and also ends at a
  // negative index.
  for (Int i = r.freeList; i >= 0; i = I::readInt(d.next, i)) {
    ASSERT_LT(i, r.count);
    ASSERT_EQ(seen[static_cast<std::size_t>(i)]++, 0) << "free slot also live";
    ASSERT_EQ(I::readInt(d.hashCode, i), -1);
    ++freed;
  }
  ASSERT_EQ(freed, r.freeCount);
  ASSERT_EQ(live, r.count - r.freeCount);
}

// mkKey and keyVal convert between the model's plain integers and the table's key type, and keyVal
// undoes mkKey. This lets one model type serve both kinds of key.
template <class K>
K mkKey(Int v) {
  if constexpr (std::is_same_v<K, Weak>)
    return Weak{v};
  else
    return v;
}
template <class K>
Int keyVal(const K& k) {
  if constexpr (std::is_same_v<K, Weak>)
    return k.v;
  else
    return k;
}

template <class K>
struct KeyHash {
  // Hashes the integer as the table's key type would be hashed. Weak keys that collide in the
  // table collide in the model too, where plain integer equality still separates them.
  std::size_t operator()(Int v) const { return static_cast<std::size_t>(Kern::hash(mkKey<K>(v))); }
};

template <class K>
void runModel(std::uint64_t seed, int steps) {
  using T = I::Dictionary<RealWorld, U::MVector, K, U::MVector, Int>;
  using Model = std::unordered_map<Int, Int, KeyHash<K>>;
  auto fresh = [](Int n) { return I::initialize<U::MVector, K, U::MVector, Int>(IO{}, n); };
  std::mt19937_64 g(seed);
  // Gives 0 to n - 1, so n must be positive. All choices come from the one seeded generator, so a
  // seed replays the same run.
  auto rnd = [&](Int n) { return static_cast<Int>(g() % static_cast<std::uint64_t>(n)); };
  // Half of the keys fall in -20 to 39 and half in -100 to 299. The narrow range makes repeated
  // keys common, and the wide one supplies new keys and misses.
  auto key = [&] { return rnd(2) ? rnd(60) - 20 : rnd(400) - 100; };

  // Builds a second table and its model with the same operations. About one insert in four is
  // followed by a delete, so the table can contain freed slots, and n may be 0, which gives an
  // empty operand.
  auto randomPair = [&](Int n) {
    T o = fresh(rnd(20));
    Model m;
    for (Int i = 0; i < n; ++i) {
      const Int k = key(), v = rnd(1000);
      I::insert(o, mkKey<K>(k), v);
      m[k] = v;
      if (rnd(4) == 0) {
        const Int dk = key();
        I::delete_(o, mkKey<K>(dk));
        m.erase(dk);
      }
    }
    return std::pair<T, Model>(o, m);
  };

  T t = fresh(rnd(12));
  Model model;
  auto same = [&](const char* op, int step) {
    SCOPED_TRACE(testing::Message() << op << " at step " << step << " seed " << seed);
    checkInvariants(t);
    ASSERT_EQ(I::length(t), static_cast<Int>(model.size()));
    Model got;
    // emplace reports false when the key is already there, so a key listed twice by the table
    // fails here instead of being merged silently.
    for (const auto& [k, v] : I::toList(t)) ASSERT_TRUE(got.emplace(keyVal(k), v).second) << "duplicate key";
    ASSERT_EQ(got, model);
    // Four random probes check lookup itself, including keys that are likely to be absent, which
    // the list comparison cannot cover.
    for (int q = 0; q < 4; ++q) {
      const Int k = key();
      const auto it = model.find(k);
      ASSERT_EQ(I::lookup(t, mkKey<K>(k)), it == model.end() ? OI() : OI(it->second));
    }
  };

  for (int step = 0; step < steps; ++step) {
    const Int k = key(), v = rnd(1000);
    const char* op = "";
    // Out of twelve, three draws insert, two delete, two alter, and the other five operations get
    // one each.
    switch (rnd(12)) {
      case 0:
      case 1:
      case 2:
        op = "insert";
        I::insert(t, mkKey<K>(k), v);
        model[k] = v;
        break;
      case 3:
      case 4:
        op = "delete";
        I::delete_(t, mkKey<K>(k));
        model.erase(k);
        break;
      case 5:
        op = "upsert";
        I::upsert(
            t, [&](OI x) { return x ? *x + v : v; }, mkKey<K>(k));
        // The right side of an assignment is evaluated before the left, so count sees the map
        // before model[k] on the left can create the key.
        model[k] = model.count(k) ? model[k] + v : v;
        break;
      case 6:
      case 7: {
        op = "alter";
        const Int mode = rnd(3);
        // Mode 0 removes the key, mode 1 stores v whether or not the key exists, and mode 2
        // doubles a present value and leaves an absent key absent. The mode is drawn beforehand so
        // that the table and the model get the same function.
        auto f = [&](OI x) -> OI {
          if (mode == 0) return std::nullopt;
          if (mode == 1) return v;
          return x ? OI(*x * 2) : OI();
        };
        // alterM takes a function that returns an action to run later. The inner lambda copies x
        // because the parameter is gone by the time the action runs.
        if (rnd(2))
          I::alter(t, f, mkKey<K>(k));
        else
          I::alterM(
              t, [&](OI x) { return [&, x] { return f(x); }; }, mkKey<K>(k));
        const auto it = model.find(k);
        const OI r = f(it == model.end() ? OI() : OI(it->second));
        if (r)
          model[k] = *r;
        else
          model.erase(k);
        break;
      }
      case 8: {
        op = "union";
        auto [o, m] = randomPair(rnd(30));
        const Int kind = rnd(3);
        // The expected result is computed before t is replaced. The combiners are asymmetric so
        // that swapped arguments show: for values 2 and 5, kind 1 gives 2 * 3 + 5 = 11, while the
        // swapped order gives 17.
        Model want = model;
        for (const auto& [ok, ov] : m) {
          auto it = want.find(ok);
          if (it == want.end())
            want[ok] = ov;
          else if (kind == 1)
            it->second = it->second * 3 + ov;
          else if (kind == 2)
            it->second = ok + it->second - ov;
        }
        if (kind == 0)
          t = I::union_(t, o);
        else if (kind == 1)
          t = I::unionWith([](Int x, Int y) { return x * 3 + y; }, t, o);
        else
          t = I::unionWithKey([](const K& kk, Int x, Int y) { return keyVal(kk) + x - y; }, t, o);
        model = want;
        break;
      }
      case 9: {
        op = "intersection";
        auto [o, m] = randomPair(rnd(60));
        const Int kind = rnd(3);
        Model want;
        for (const auto& [mk, mv] : model) {
          auto it = m.find(mk);
          if (it == m.end()) continue;
          // Kind 0 keeps the first table's value, kind 1 subtracts, and kind 2 mixes in the key:
          // key 2 with values 10 and 3 gives 14 + 10 + 3 = 27.
          want[mk] = kind == 0 ? mv : kind == 1 ? mv - it->second : mk * 7 + mv + it->second;
        }
        if (kind == 0)
          t = I::intersection(t, o);
        else if (kind == 1)
          t = I::intersectionWith([](Int x, Int y) { return x - y; }, t, o);
        else
          t = I::intersectionWithKey([](const K& kk, Int x, Int y) { return keyVal(kk) * 7 + x + y; }, t, o);
        model = want;
        break;
      }
      case 10: {
        op = "difference";
        auto [o, m] = randomPair(rnd(40));
        const bool with = rnd(2);
        Model want;
        for (const auto& [mk, mv] : model) {
          auto it = m.find(mk);
          if (it == m.end())
            want[mk] = mv;
          else if (with && (mv + it->second) % 2 == 0)
            want[mk] = mv + it->second;
        }
        if (with)
          t = I::differenceWith([](Int x, Int y) { return (x + y) % 2 == 0 ? OI(x + y) : OI(); }, t, o);
        else
          t = I::difference(t, o);
        model = want;
        break;
      }
      case 11:
        op = "clone";
        // Either route must give a table with the same contents that later steps can go on
        // changing.
        t = rnd(2) ? I::clone(t) : I::unsafeThaw(IO{}, I::unsafeFreeze(t));
        break;
    }
    same(op, step);
    // Stops at the first fatal failure, since later steps would only repeat the mismatch.
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(Model, CollidingKeysAgainstUnorderedMap) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    // The few distinct hashes of Weak put many keys on one chain, which exercises unlinking from
    // the middle of a chain and key comparison after equal hash codes.
    runModel<Weak>(seed, 1500);
    if (HasFatalFailure()) return;
  }
}

TEST(Model, PlainKeysAgainstUnorderedMap) {
  for (std::uint64_t seed = 11; seed <= 16; ++seed) {
    runModel<Int>(seed, 1500);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
