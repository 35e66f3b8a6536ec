// Every operation of the table that copies, hashes or compares keys or
// values, run with the n-th of those calls throwing, for n = 1, 2, ...
// until it completes, over tables that grow, reuse a freed slot or have
// room, with chains of colliding keys. After each run the table edited
// holds what it held or what the operation makes of it, every entry it
// lists is found, it takes another insertion and deletion, and destroying
// it leaves no object alive; tables only read are unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FaultInjection.hpp"
#include "TableSupport.hpp"

using namespace tsupport;

namespace {

namespace FI = FaultInjection;
using FI::Tricky;
using BT = I::Dictionary<RealWorld, B::MVector, Tricky, B::MVector, Tricky>;
using Pairs = std::vector<std::pair<long, long>>;

BT newTable(Int n) { return I::initialize<B::MVector, Tricky, B::MVector, Tricky>(IO{}, n); }

Pairs contents(const BT& t) {
  Pairs out;
  for (const auto& [k, v] : I::toList(t)) out.emplace_back(k.value(), v.value());
  std::sort(out.begin(), out.end());
  return out;
}

// Keys hash to four codes, so chains are long and every lookup compares.
class CollidingKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Tricky::hashOf;
    Tricky::hashOf = [](long v) { return static_cast<std::int64_t>(v % 4); };
  }
  void TearDown() override { Tricky::hashOf = saved_; }

 private:
  std::int64_t (*saved_)(long) = nullptr;
};

// Shapes of the table edited: full (the next new key grows it), with a
// freed slot (the next new key takes it), with room.
enum class Shape { Full, Freed, Roomy };
const char* nameOf(Shape s) { return s == Shape::Full ? "full" : s == Shape::Freed ? "freed slot" : "roomy"; }

BT build(Shape s) {
  BT t = newTable(s == Shape::Roomy ? 40 : 1);
  long k = 0;
  if (s == Shape::Roomy) {
    for (; k < 9; ++k) I::insert(t, Tricky(k), Tricky(k * 10));
    return t;
  }
  // Filled to its capacity, at least 9 entries.
  while (k < 9 || refsOf(t).count != capacity(t)) {
    I::insert(t, Tricky(k), Tricky(k * 10));
    ++k;
  }
  if (s == Shape::Freed) I::delete_(t, Tricky(5));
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
void expectUsable(const BT& t, const char* what) {
  const Pairs listed = contents(t);
  EXPECT_EQ(I::length(t), static_cast<Int>(listed.size())) << what;
  for (const auto& [k, v] : listed) {
    const auto found = I::lookup(t, Tricky(k));
    EXPECT_TRUE(found && found->value() == v) << what << ": key " << k;
  }
  I::insert(t, Tricky(1000), Tricky(1));
  EXPECT_EQ(I::lookup(t, Tricky(1000))->value(), 1) << what;
  I::delete_(t, Tricky(1000));
  EXPECT_EQ(contents(t), listed) << what;
}

struct Case {
  const char* name;
  // t is edited or read, u only read; r, where set, is a new table.
  std::function<void(BT& t, const BT& u, std::optional<BT>& r)> op;
  // What t holds once op completes, from what it held.
  std::function<Pairs(const Pairs&)> after = [](const Pairs& p) { return p; };
};

TEST_F(CollidingKeys, EveryOperationLeavesUsableTables) {
  const Tricky k3(3), k5(5), k77(77), v(7);
  auto bump = [](std::optional<Tricky> x) { return std::optional<Tricky>(Tricky(x ? x->value() + 1 : 1)); };
  auto keepFirst = [](const Tricky& x, const Tricky&) { return x; };
  const std::vector<Case> cases{
      {"insert of a new key", [&](BT& t, const BT&, auto&) { I::insert(t, k77, v); },
       [](const Pairs& p) { return with(p, 77, 7); }},
      {"insert of a new key while a frozen view shares the arrays", [&](BT& t, const BT&, auto&) {
         const auto frozen = I::unsafeFreeze(t);
         I::insert(t, k77, v);
       },
       [](const Pairs& p) { return with(p, 77, 7); }},
      {"insert of a present key", [&](BT& t, const BT&, auto&) { I::insert(t, k3, v); },
       [](const Pairs& p) { return with(p, 3, 7); }},
      {"member insert", [&](BT& t, const BT&, auto&) { t.insert(k77, v); },
       [](const Pairs& p) { return with(p, 77, 7); }},
      {"delete_ of a present key", [&](BT& t, const BT&, auto&) { I::delete_(t, k3); },
       [](const Pairs& p) { return without(p, 3); }},
      {"delete_ of an absent key", [&](BT& t, const BT&, auto&) { I::delete_(t, k77); }},
      {"erase", [&](BT& t, const BT&, auto&) { (void)t.erase(k3); }, [](const Pairs& p) { return without(p, 3); }},
      {"alter adding", [&](BT& t, const BT&, auto&) { I::alter(t, bump, k77); },
       [](const Pairs& p) { return with(p, 77, 1); }},
      {"alter replacing", [&](BT& t, const BT&, auto&) { I::alter(t, bump, k3); },
       [](const Pairs& p) { return with(p, 3, 31); }},
      {"alter deleting", [&](BT& t, const BT&, auto&) {
         I::alter(t, [](std::optional<Tricky>) { return std::optional<Tricky>(); }, k3);
       },
       [](const Pairs& p) { return without(p, 3); }},
      {"alterM", [&](BT& t, const BT&, auto&) {
         I::alterM(t, [&](std::optional<Tricky> x) { return [x, &bump] { return bump(x); }; }, k77);
       },
       [](const Pairs& p) { return with(p, 77, 1); }},
      {"upsert adding", [&](BT& t, const BT&, auto&) { I::upsert(t, [](std::optional<Tricky> x) { return x ? *x : Tricky(1); }, k77); },
       [](const Pairs& p) { return with(p, 77, 1); }},
      {"upsert replacing", [&](BT& t, const BT&, auto&) { I::upsert(t, [](std::optional<Tricky> x) { return x ? *x : Tricky(1); }, k3); }},
      {"lookups", [&](BT& t, const BT&, auto&) {
         (void)I::lookup(t, k3), (void)I::at(t, k3), (void)I::findWithDefault(t, v, k77), (void)I::member(t, k77);
         (void)t.find(k3), (void)t.at(k3);
       }},
      {"toList, keys and values", [&](BT& t, const BT&, auto&) { (void)I::toList(t), (void)I::keys(t), (void)I::values(t); }},
      {"iteration", [&](BT& t, const BT&, auto&) {
         for (const auto& e : t) (void)e;
       }},
      {"clone", [&](BT& t, const BT&, auto& r) { r = I::clone(t); }},
      {"freeze, compare and thaw", [&](BT& t, const BT&, auto& r) {
         const auto f = I::unsafeFreeze(t);
         (void)I::findElem(f, k3);
         r = I::clone(I::unsafeThaw(IO{}, f));
       }},
      {"fromList", [&](BT&, const BT&, auto& r) {
         const std::vector<std::pair<Tricky, Tricky>> ps{{1, 2}, {5, 6}, {9, 1}, {1, 3}, {13, 4}};
         r = I::fromList<B::MVector, B::MVector>(IO{}, ps);
       }},
      {"union_", [&](BT& t, const BT& u, auto& r) { r = I::union_(t, u); }},
      {"union_ flipped", [&](BT& t, const BT& u, auto& r) { r = I::union_(u, t); }},
      {"unionWith", [&](BT& t, const BT& u, auto& r) { r = I::unionWith(keepFirst, t, u); }},
      {"unionWithKey", [&](BT& t, const BT& u, auto& r) {
         r = I::unionWithKey([](const Tricky&, const Tricky& x, const Tricky&) { return x; }, u, t);
       }},
      {"difference", [&](BT& t, const BT& u, auto& r) { r = I::difference(t, u); }},
      {"differenceWith", [&](BT& t, const BT& u, auto& r) {
         r = I::differenceWith([](const Tricky& x, const Tricky&) { return std::optional<Tricky>(x); }, t, u);
       }},
      {"intersection", [&](BT& t, const BT& u, auto& r) { r = I::intersection(t, u); }},
      {"intersectionWith", [&](BT& t, const BT& u, auto& r) { r = I::intersectionWith(keepFirst, t, u); }},
      {"intersectionWithKey", [&](BT& t, const BT& u, auto& r) {
         r = I::intersectionWithKey([](const Tricky&, const Tricky& x, const Tricky&) { return x; }, u, t);
       }},
  };
  for (Shape shape : {Shape::Full, Shape::Freed, Shape::Roomy})
    for (const Case& c : cases) {
      const std::string name = std::string(c.name) + ", " + nameOf(shape);
      std::optional<BT> t, u, r;
      Pairs before, expected, other;
      bool completed = false;
      auto setup = [&] {
        t = build(shape);
        u = newTable(1);
        for (long k = 4; k < 30; k += 3) I::insert(*u, Tricky(k), Tricky(k * 100));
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
        expectUsable(*t, name.c_str());
        expectUsable(*u, name.c_str());
        if (r) expectUsable(*r, name.c_str());
      };
      auto drop = [&] { t.reset(), u.reset(), r.reset(); };
      EXPECT_EQ(FI::sweepBasic(setup,
                               [&] {
                                 c.op(*t, *u, r);
                                 completed = true;
                               },
                               use, drop),
                "")
          << name;
    }
}

}  // namespace
