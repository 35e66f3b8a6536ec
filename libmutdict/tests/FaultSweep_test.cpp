// Every operation of the table that copies, hashes or compares keys or
// values, run with the n-th of those calls throwing, and again with the
// n-th allocation failing, for n = 1, 2, ... until it completes, over
// tables that grow, reuse a freed slot or have room, with chains of
// colliding keys. After each run the table edited holds what it held or
// what the operation makes of it, every entry it lists is found, it takes
// another insertion and deletion, and destroying it leaves no object alive
// and no heap in use; tables only read are unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FailingAllocation.hpp"
#include "FaultInjection.hpp"
#include "TableSupport.hpp"

using namespace tsupport;

namespace {

namespace FI = FaultInjection;
using FI::Tricky;
using Pairs = std::vector<std::pair<long, long>>;

// Elements as numbers and back, boxed (Tricky) or plain (Int).
template <class X>
X make(long v) {
  return X(v);
}
long num(const Tricky& x) { return x.value(); }
long num(Int x) { return static_cast<long>(x); }

// A table kind: key and value vector kinds and types.
template <template <class, class> class KV, class K, template <class, class> class VV, class V>
struct Kind {
  using T = I::Dictionary<RealWorld, KV, K, VV, V>;
  using Key = K;
  using Value = V;
  static T fresh(Int n) { return I::initialize<KV, K, VV, V>(IO{}, n); }
  template <class R>
  static T listed(const R& ps) {
    return I::fromList<KV, VV>(IO{}, ps);
  }
};

template <class T>
Pairs contents(const T& t) {
  Pairs out;
  for (const auto& [k, v] : I::toList(t)) out.emplace_back(num(k), num(v));
  std::sort(out.begin(), out.end());
  return out;
}

// Keys hash to four codes, so chains are long and every lookup compares.
template <class Kd>
class TableFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Tricky::hashOf;
    Tricky::hashOf = [](long v) { return static_cast<std::int64_t>(v % 4); };
    // The placeholder a deleted entry is left holding is made at the first
    // deletion and kept for good: made before any heap is counted.
    auto t = Kd::fresh(1);
    I::insert(t, make<typename Kd::Key>(0), make<typename Kd::Value>(0));
    I::delete_(t, make<typename Kd::Key>(0));
  }
  void TearDown() override { Tricky::hashOf = saved_; }

 private:
  std::int64_t (*saved_)(long) = nullptr;
};
using Kinds = ::testing::Types<Kind<B::MVector, Tricky, B::MVector, Tricky>, Kind<U::MVector, Int, B::MVector, Tricky>,
                               Kind<B::MVector, Tricky, U::MVector, Int>>;
TYPED_TEST_SUITE(TableFaults, Kinds);

// Shapes of the table edited: full (the next new key grows it), with a
// freed slot (the next new key takes it), with room.
enum class Shape { Full, Freed, Roomy };
const char* nameOf(Shape s) { return s == Shape::Full ? "full" : s == Shape::Freed ? "freed slot" : "roomy"; }

template <class Kd>
typename Kd::T build(Shape s) {
  using K = typename Kd::Key;
  using V = typename Kd::Value;
  auto t = Kd::fresh(s == Shape::Roomy ? 40 : 1);
  long k = 0;
  if (s == Shape::Roomy) {
    for (; k < 9; ++k) I::insert(t, make<K>(k), make<V>(k * 10));
    return t;
  }
  // Filled to its capacity, at least 9 entries.
  while (k < 9 || refsOf(t).count != capacity(t)) {
    I::insert(t, make<K>(k), make<V>(k * 10));
    ++k;
  }
  if (s == Shape::Freed) I::delete_(t, make<K>(5));
  return t;
}

Pairs with(Pairs p, long k, long v) {
  auto it = std::find_if(p.begin(), p.end(), [k](const auto& e) { return e.first == k; });
  if (it != p.end())
    it->second = v;
  else
    p.emplace_back(k, v);
  std::sort(p.begin(), p.end());
  return p;
}
Pairs without(Pairs p, long k) {
  std::erase_if(p, [k](const auto& e) { return e.first == k; });
  return p;
}

// Each entry listed is found with its value, the count agrees, and the
// table takes one more key and gives it back.
template <class T>
void expectUsable(const T& t, const std::string& what) {
  using K = typename T::key_type;
  using V = typename T::mapped_type;
  const Pairs listed = contents(t);
  EXPECT_EQ(I::length(t), static_cast<Int>(listed.size())) << what;
  for (const auto& [k, v] : listed) {
    const auto found = I::lookup(t, make<K>(k));
    EXPECT_TRUE(found && num(*found) == v) << what << ": key " << k;
  }
  I::insert(t, make<K>(1000), make<V>(1));
  EXPECT_EQ(num(*I::lookup(t, make<K>(1000))), 1) << what;
  I::delete_(t, make<K>(1000));
  EXPECT_EQ(contents(t), listed) << what;
}

TYPED_TEST(TableFaults, EveryOperationLeavesUsableTables) {
  using Kd = TypeParam;
  using T = typename Kd::T;
  using K = typename Kd::Key;
  using V = typename Kd::Value;
  struct Case {
    const char* name;
    // t is edited or read, u only read; r, where set, is a new table.
    std::function<void(T& t, const T& u, std::optional<T>& r)> op;
    // What t holds once op completes, from what it held.
    std::function<Pairs(const Pairs&)> after = [](const Pairs& p) { return p; };
  };
  const K k3 = make<K>(3), k77 = make<K>(77);
  const V v = make<V>(7);
  auto bump = [](std::optional<V> x) { return std::optional<V>(make<V>(x ? num(*x) + 1 : 1)); };
  auto keepFirst = [](const V& x, const V&) { return x; };
  auto keepFirstK = [](const K&, const V& x, const V&) { return x; };
  auto same = [](std::optional<V> x) { return x ? *x : make<V>(1); };
  const std::vector<Case> cases{
      {"insert of a new key", [&](T& t, const T&, auto&) { I::insert(t, k77, v); },
       [](const Pairs& p) { return with(p, 77, 7); }},
      {"insert of a new key while a frozen view shares the arrays", [&](T& t, const T&, auto&) {
         const auto frozen = I::unsafeFreeze(t);
         I::insert(t, k77, v);
       },
       [](const Pairs& p) { return with(p, 77, 7); }},
      {"insert of a present key", [&](T& t, const T&, auto&) { I::insert(t, k3, v); },
       [](const Pairs& p) { return with(p, 3, 7); }},
      {"member insert", [&](T& t, const T&, auto&) { t.insert(k77, v); },
       [](const Pairs& p) { return with(p, 77, 7); }},
      {"delete_ of a present key", [&](T& t, const T&, auto&) { I::delete_(t, k3); },
       [](const Pairs& p) { return without(p, 3); }},
      {"delete_ of an absent key", [&](T& t, const T&, auto&) { I::delete_(t, k77); }},
      {"erase", [&](T& t, const T&, auto&) { (void)t.erase(k3); }, [](const Pairs& p) { return without(p, 3); }},
      {"alter adding", [&](T& t, const T&, auto&) { I::alter(t, bump, k77); },
       [](const Pairs& p) { return with(p, 77, 1); }},
      {"alter replacing", [&](T& t, const T&, auto&) { I::alter(t, bump, k3); },
       [](const Pairs& p) { return with(p, 3, 31); }},
      {"alter deleting", [&](T& t, const T&, auto&) {
         I::alter(t, [](std::optional<V>) { return std::optional<V>(); }, k3);
       },
       [](const Pairs& p) { return without(p, 3); }},
      {"alterM", [&](T& t, const T&, auto&) {
         I::alterM(t, [&](std::optional<V> x) { return [x, &bump] { return bump(x); }; }, k77);
       },
       [](const Pairs& p) { return with(p, 77, 1); }},
      {"upsert adding", [&](T& t, const T&, auto&) { I::upsert(t, same, k77); },
       [](const Pairs& p) { return with(p, 77, 1); }},
      {"upsert replacing", [&](T& t, const T&, auto&) { I::upsert(t, same, k3); }},
      {"lookups", [&](T& t, const T&, auto&) {
         (void)I::lookup(t, k3), (void)I::at(t, k3), (void)I::findWithDefault(t, v, k77), (void)I::member(t, k77);
         (void)t.find(k3), (void)t.at(k3);
       }},
      {"toList, keys and values", [&](T& t, const T&, auto&) { (void)I::toList(t), (void)I::keys(t), (void)I::values(t); }},
      {"iteration", [&](T& t, const T&, auto&) {
         for (const auto& e : t) (void)e;
       }},
      {"clone", [&](T& t, const T&, auto& r) { r = I::clone(t); }},
      {"freeze, find and thaw", [&](T& t, const T&, auto& r) {
         const auto f = I::unsafeFreeze(t);
         (void)I::findElem(f, k3);
         r = I::clone(I::unsafeThaw(IO{}, f));
       }},
      {"fromList", [&](T&, const T&, auto& r) {
         std::vector<std::pair<K, V>> ps;
         for (long x : {1, 5, 9, 1, 13}) ps.emplace_back(make<K>(x), make<V>(x + 1));
         r = Kd::listed(ps);
       }},
      {"union_", [&](T& t, const T& u, auto& r) { r = I::union_(t, u); }},
      {"union_ flipped", [&](T& t, const T& u, auto& r) { r = I::union_(u, t); }},
      {"unionWith", [&](T& t, const T& u, auto& r) { r = I::unionWith(keepFirst, t, u); }},
      {"unionWithKey", [&](T& t, const T& u, auto& r) { r = I::unionWithKey(keepFirstK, u, t); }},
      {"difference", [&](T& t, const T& u, auto& r) { r = I::difference(t, u); }},
      {"differenceWith", [&](T& t, const T& u, auto& r) {
         r = I::differenceWith([](const V& x, const V&) { return std::optional<V>(x); }, t, u);
       }},
      {"intersection", [&](T& t, const T& u, auto& r) { r = I::intersection(t, u); }},
      {"intersectionWith", [&](T& t, const T& u, auto& r) { r = I::intersectionWith(keepFirst, t, u); }},
      {"intersectionWithKey", [&](T& t, const T& u, auto& r) { r = I::intersectionWithKey(keepFirstK, u, t); }},
  };
  for (const unsigned kinds : FI::sweptKinds) {
    for (Shape shape : {Shape::Full, Shape::Freed, Shape::Roomy})
      for (const Case& c : cases) {
        const std::string name = std::string(c.name) + ", " + nameOf(shape) + FI::noteFor(kinds);
        std::optional<T> t, u, r;
        Pairs before, expected, other;
        bool completed = false;
        auto setup = [&] {
          t = build<Kd>(shape);
          u = Kd::fresh(1);
          for (long k = 4; k < 30; k += 3) I::insert(*u, make<K>(k), make<V>(k * 100));
          before = contents(*t);
          expected = c.after(before);
          other = contents(*u);
          completed = false;
        };
        auto use = [&] {
          const Pairs now = contents(*t);
          if (completed)
            EXPECT_EQ(now, expected) << name;
          else
            EXPECT_TRUE(now == before || now == expected) << name;
          EXPECT_EQ(contents(*u), other) << name;
          expectUsable(*t, name);
          expectUsable(*u, name);
          if (r) expectUsable(*r, name);
        };
        auto drop = [&] { t.reset(), u.reset(), r.reset(); };
        EXPECT_EQ(FI::sweepBasic(setup,
                                 [&] {
                                   c.op(*t, *u, r);
                                   completed = true;
                                 },
                                 use, drop, kinds),
                  "")
            << name;
      }
  }
}

}  // namespace
