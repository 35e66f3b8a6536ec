// Every operation of the maps and sets, with a key's or value's copy, the
// hash or the equality throwing at its N-th call, or with the N-th
// allocation failing, for N = 1, 2, ... until the operation completes: the
// exception reaches the caller, the maps passed in keep their contents (a
// map given up is whole), every object built is destroyed once (and none
// that was never built), and the heap's and the node pool's bytes in use
// are what they were. Run over maps of each shape the trie has: a small one, collision
// buckets of 2, 3 and more than the pool's largest class holds, deep and
// full branches, and a hand-built branch past 64 children (the binary
// operations against a second one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <FailingAllocation.hpp>
#include <FaultInjection.hpp>

#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Debug.hpp>
#include <Data/HashMap/Lazy.hpp>
#include <Data/HashMap/Strict.hpp>
#include <Data/HashSet.hpp>

namespace {

using FaultInjection::Ledger;
using FaultInjection::Tricky;
namespace HI = Data::HashMap::Internal;
namespace HL = Data::HashMap::Lazy;
namespace HS = Data::HashMap::Strict;
namespace Set = Data::HashSet;

// A key's payload carries its hash word above 12 bits of id, so a test
// chooses the trie's shape.
constexpr int idBits = 12;
long key(std::uint64_t h, long id) { return static_cast<long>(h << idBits) | id; }
std::int64_t hashOfPayload(long v) { return static_cast<std::int64_t>(static_cast<std::uint64_t>(v) >> idBits); }

std::uint64_t spread(std::uint64_t i) { return (i * 0x9E3779B97F4A7C15ULL) >> 20; }

template <class V>
V val(long x) {
  if constexpr (std::is_same_v<V, Set::Unit>)
    return Set::Unit{};
  else if constexpr (std::is_same_v<V, bool>)
    return (x & 1) != 0;
  else
    return V(x);
}
long payload(const Tricky& t) { return t.value(); }
long payload(bool b) { return b; }

template <class V>
using Map = HI::HashMap<Tricky, V>;
using TSet = Set::HashSet<Tricky>;

// A map's contents in trie order (read without copying anything).
template <class V>
std::vector<std::pair<long, long>> dump(const Map<V>& m) {
  std::vector<std::pair<long, long>> r;
  for (const auto& [k, v] : m) r.emplace_back(k.value(), payload(v));
  return r;
}
std::vector<long> dump(const TSet& s) {
  std::vector<long> r;
  for (const Tricky& x : s) r.push_back(x.value());
  return r;
}

struct Shape {
  const char* name;
  std::vector<long> keys;
  // Keys the keyed operations are run with: present ones in each kind of
  // position, and absent ones that land beside them.
  std::vector<long> probes;
  // A hand-built branch past 64 children: keys[j] is child j's key, the
  // last key the second one of child 3 (a branch of two); partner is the
  // other operand of the binary operations, built the same way.
  std::vector<long> partner = {};
  [[nodiscard]] bool handBuilt() const { return !partner.empty(); }
};

std::vector<Shape> shapes() {
  std::vector<Shape> r;
  // Keys hashed 0x00, 0x20 and 0x01: a branch of two under the root, and a
  // root record.
  r.push_back({"small", {key(0x00, 1), key(0x20, 2), key(0x01, 3), key(0x45, 4)},
               {key(0x20, 2), key(0x01, 3), key(0x00, 1), key(0x40, 5), key(0x03, 6)}});
  {
    Shape s{"buckets", {}, {}};
    for (long i = 0; i < 8; ++i) s.keys.push_back(key(spread(static_cast<std::uint64_t>(i) + 1), i));
    for (long i = 0; i < 2; ++i) s.keys.push_back(key(0x1111, i));
    for (long i = 0; i < 3; ++i) s.keys.push_back(key(0x2222, i));
    s.probes = {key(0x1111, 0), key(0x2222, 1), key(0x2222, 7), key(0x1111, 9), s.keys[2]};
    r.push_back(s);
  }
  {
    // A bucket of 101 leaves: past the pool's largest class.
    Shape s{"big bucket", {}, {}};
    for (long i = 0; i < 4; ++i) s.keys.push_back(key(spread(static_cast<std::uint64_t>(i) + 1), i));
    for (long i = 0; i < 101; ++i) s.keys.push_back(key(0x3333, i));
    s.probes = {key(0x3333, 0), key(0x3333, 100), key(0x3333, 500), s.keys[2]};
    r.push_back(s);
  }
  {
    // One bucket at the root.
    Shape s{"root bucket", {key(0x777, 1), key(0x777, 2), key(0x777, 3)}, {}};
    s.probes = {key(0x777, 2), key(0x777, 9), key(0x778, 1)};
    r.push_back(s);
  }
  {
    // Hash words sharing their low 30 bits: six levels of one-child branches.
    Shape s{"deep", {}, {}};
    const std::uint64_t low = 0x2AAAAAAA;
    for (std::uint64_t i = 1; i <= 6; ++i) s.keys.push_back(key(low | (i << 30), static_cast<long>(i)));
    for (long i = 0; i < 4; ++i) s.keys.push_back(key(spread(static_cast<std::uint64_t>(i) + 40), 20 + i));
    s.probes = {key(low | (3ULL << 30), 3), key(low | (9ULL << 30), 9), key(low, 7), s.keys[7]};
    r.push_back(s);
  }
  {
    // A Full root, and a Full child of it (all 32 subkeys under subkey 5).
    Shape s{"full", {}, {}};
    for (long i = 0; i < 200; ++i) s.keys.push_back(key(spread(static_cast<std::uint64_t>(i) + 100), i));
    for (std::uint64_t j = 0; j < 32; ++j) s.keys.push_back(key(5 | (j << 5) | (1ULL << 20), 300 + static_cast<long>(j)));
    s.probes = {key(5 | (7ULL << 5) | (1ULL << 20), 307), s.keys[10], key(5 | (7ULL << 5) | (2ULL << 20), 400),
                key(spread(999), 401)};
    r.push_back(s);
  }
  {
    // A hand-built branch of 70 children under a bitmap of all 64 bits:
    // child 3 a branch of two (hash words 3 and 35), the rest Leaf children
    // of hash word j. The partner's child j holds the same key (j % 3 == 0;
    // child 3 paired with hash word 67), another key of the same hash word
    // (a bucket when merged) or one of hash word j + 64 (a branch).
    Shape s{"past 64 children", {}, {}};
    for (long j = 0; j < 70; ++j) {
      const auto h = static_cast<std::uint64_t>(j);
      s.keys.push_back(key(h, j));
      s.partner.push_back(j % 3 == 0 ? key(h, j) : j % 3 == 1 ? key(h, 500 + j) : key(h + 64, 600 + j));
    }
    s.keys.push_back(key(35, 100));
    s.partner.push_back(key(67, 200));
    s.probes = {key(35, 100), key(3, 3), key(67, 200), key(5, 5), key(68, 1), key(66, 666)};
    r.push_back(s);
  }
  return r;
}

template <class V>
struct Inputs {
  Map<V> m, p;  // the map of the shape, and a partner overlapping it
  TSet s, sp;
  std::vector<std::pair<Tricky, V>> list;  // the shape's pairs, then the partner's
  std::vector<Tricky> elems;
  Map<V> holder;  // a branch whose child 1 is a record held inside it
  mutable Map<V> own;  // a copy of m that only its user holds, made afresh for each run
};

// The hand-built branch of the keys (see Shape), key k's value k + delta.
template <class V>
Map<V> handBuilt(const std::vector<long>& keys, long delta) {
  using M = Map<V>;
  auto rec = [&](long k) { return std::pair<Tricky, V>(Tricky(k), val<V>(k + delta)); };
  const std::size_t n = keys.size() - 1;
  std::vector<M> cs;
  for (std::size_t j = 0; j < n; ++j) {
    if (j == 3)
      cs.push_back(HL::fromList<Tricky, V>(std::vector{rec(keys[j]), rec(keys[n])}).children()[0]);
    else
      cs.push_back(M::Leaf(static_cast<std::uint64_t>(hashOfPayload(keys[j])), {Tricky(keys[j]), val<V>(keys[j] + delta)}));
  }
  return M::BitmapIndexed(~HI::Bitmap{0}, cs);
}

template <class V>
Map<V> build(const Shape& sh) {
  if (sh.handBuilt()) return handBuilt<V>(sh.keys, 0);
  std::vector<std::pair<Tricky, V>> ps;
  for (long k : sh.keys) ps.emplace_back(Tricky(k), val<V>(k));
  return HL::fromList<Tricky, V>(ps);
}

template <class V>
Inputs<V> inputs(const Shape& sh) {
  Inputs<V> in;
  in.m = build<V>(sh);
  std::vector<std::pair<Tricky, V>> ps;
  if (sh.handBuilt()) {
    in.p = handBuilt<V>(sh.partner, 1);
    for (const auto& [k, v] : in.p) ps.emplace_back(k, v);
    in.s = Set::fromMap(handBuilt<Set::Unit>(sh.keys, 0));
    in.sp = Set::fromMap(handBuilt<Set::Unit>(sh.partner, 0));
  } else {
    for (std::size_t i = 0; i < sh.keys.size(); i += 5) ps.emplace_back(Tricky(sh.keys[i]), val<V>(1000 + static_cast<long>(i)));
    for (long k : sh.probes) ps.emplace_back(Tricky(k), val<V>(k + 1));
    in.p = HL::fromList<Tricky, V>(ps);
    std::vector<Tricky> es, eps;
    for (const auto& [k, v] : in.m) es.push_back(k);
    for (auto& kv : ps) eps.push_back(kv.first);
    in.s = Set::fromList<Tricky>(es);
    in.sp = Set::fromList<Tricky>(eps);
  }
  for (const auto& [k, v] : in.m) in.list.emplace_back(k, v);
  for (auto& kv : ps) in.list.push_back(kv);
  for (const auto& [k, v] : in.m) in.elems.push_back(k);
  for (auto& kv : ps) in.elems.push_back(kv.first);
  in.holder = HL::fromList<Tricky, V>(
      std::vector<std::pair<Tricky, V>>{{Tricky(key(0, 77)), val<V>(77)}, {Tricky(key(1, 78)), val<V>(78)}});
  return in;
}

template <class V>
struct Op {
  const char* name;
  bool keyed;         // run once per probe key
  std::function<void(const Inputs<V>&, const Tricky&)> run;
  bool givesUpOwn = false;  // takes in.own as an rvalue: on a failure it must still hold m
};

template <class V>
V plus(const V& a, const V& b) {
  return val<V>(payload(a) + payload(b));
}
template <class V>
V bump(const V& a) {
  return val<V>(payload(a) + 1);
}

template <class V>
std::vector<Op<V>> operations() {
  using M = Map<V>;
  using In = Inputs<V>;
  using OV = std::optional<V>;
  auto sum = [](const V& a, const V& b) { return plus(a, b); };
  auto sumK = [](const Tricky&, const V& a, const V& b) { return plus(a, b); };
  auto inc = [](const V& a) { return bump(a); };
  auto incK = [](const Tricky&, const V& a) { return bump(a); };
  auto odd = [](const Tricky& k) { return (k.value() & 1) != 0; };
  std::vector<Op<V>> ops = {
      {"insert", true, [](const In& in, const Tricky& k) { const M r = HL::insert(k, val<V>(7), in.m); }},
      {"strict insert", true, [](const In& in, const Tricky& k) { const M r = HS::insert(k, val<V>(7), in.m); }},
      {"insert (member)", true, [](const In& in, const Tricky& k) { const M r = in.m.insert(k, val<V>(7)); }},
      {"insertWith", true,
       [=](const In& in, const Tricky& k) { const M r = HL::insertWith(sum, k, val<V>(7), in.m); }},
      {"strict insertWith", true,
       [=](const In& in, const Tricky& k) { const M r = HS::insertWith(sum, k, val<V>(7), in.m); }},
      {"strict insertWith (map given up)", true,
       [=](const In& in, const Tricky& k) { const M r = HS::insertWith(sum, k, val<V>(7), std::move(in.own)); }, true},
      {"delete_", true, [](const In& in, const Tricky& k) { const M r = HL::delete_(k, in.m); }},
      {"erase (member)", true, [](const In& in, const Tricky& k) { const M r = in.m.erase(k); }},
      {"adjust", true, [=](const In& in, const Tricky& k) { const M r = HL::adjust(inc, k, in.m); }},
      {"strict adjust", true, [=](const In& in, const Tricky& k) { const M r = HS::adjust(inc, k, in.m); }},
      {"alter (set)", true,
       [](const In& in, const Tricky& k) {
         const M r = HL::alter([](OV v) -> OV { return v ? bump(*v) : val<V>(5); }, k, in.m);
       }},
      {"alter (delete)", true,
       [](const In& in, const Tricky& k) { const M r = HL::alter([](OV) -> OV { return std::nullopt; }, k, in.m); }},
      {"strict alter", true,
       [](const In& in, const Tricky& k) {
         const M r = HS::alter([](OV v) -> OV { return v ? bump(*v) : val<V>(5); }, k, in.m);
       }},
      {"alterF (set)", true,
       [](const In& in, const Tricky& k) {
         const auto r = HL::alterF([](OV v) { return std::optional<OV>(v ? bump(*v) : val<V>(5)); }, k, in.m);
       }},
      {"alterF (delete)", true,
       [](const In& in, const Tricky& k) {
         const auto r = HL::alterF([](OV) { return std::optional<OV>(OV()); }, k, in.m);
       }},
      {"strict alterF", true,
       [](const In& in, const Tricky& k) {
         const auto r = HS::alterF([](OV v) { return std::optional<OV>(v ? bump(*v) : val<V>(5)); }, k, in.m);
       }},
      {"update (keep)", true,
       [](const In& in, const Tricky& k) { const M r = HL::update([](const V& v) -> OV { return bump(v); }, k, in.m); }},
      {"update (delete)", true,
       [](const In& in, const Tricky& k) {
         const M r = HL::update([](const V&) -> OV { return std::nullopt; }, k, in.m);
       }},
      {"strict update", true,
       [](const In& in, const Tricky& k) { const M r = HS::update([](const V& v) -> OV { return bump(v); }, k, in.m); }},
      {"union", false, [](const In& in, const Tricky&) { const M r = HL::union_(in.m, in.p); }},
      {"union (partner first)", false, [](const In& in, const Tricky&) { const M r = HL::union_(in.p, in.m); }},
      {"unionWith", false, [=](const In& in, const Tricky&) { const M r = HL::unionWith(sum, in.m, in.p); }},
      {"strict unionWith", false, [=](const In& in, const Tricky&) { const M r = HS::unionWith(sum, in.m, in.p); }},
      {"unionWithKey", false,
       [=](const In& in, const Tricky&) { const M r = HL::unionWithKey(sumK, in.m, in.p); }},
      {"strict unionWithKey", false,
       [=](const In& in, const Tricky&) { const M r = HS::unionWithKey(sumK, in.m, in.p); }},
      {"unions", false,
       [](const In& in, const Tricky&) { const M r = HL::unions(std::vector<M>{in.p, in.m, in.p}); }},
      // One key against the map: a branch met by a leaf is edited where the
      // key lands, on either side.
      {"union (one key)", true,
       [](const In& in, const Tricky& k) { const M r = HL::union_(in.m, HL::singleton(k, val<V>(9))); }},
      {"unionWith (one key first)", true,
       [=](const In& in, const Tricky& k) { const M r = HL::unionWith(sum, HL::singleton(k, val<V>(9)), in.m); }},
      {"intersection (one key)", true,
       [](const In& in, const Tricky& k) { const M r = HL::intersection(HL::singleton(k, val<V>(9)), in.m); }},
      {"intersection", false, [](const In& in, const Tricky&) { const M r = HL::intersection(in.m, in.p); }},
      {"intersectionWith", false,
       [=](const In& in, const Tricky&) { const M r = HL::intersectionWith(sum, in.m, in.p); }},
      {"strict intersectionWithKey", false,
       [=](const In& in, const Tricky&) { const M r = HS::intersectionWithKey(sumK, in.m, in.p); }},
      {"difference", false, [](const In& in, const Tricky&) { const M r = HL::difference(in.m, in.p); }},
      {"differenceWith", false,
       [](const In& in, const Tricky&) {
         const M r = HL::differenceWith([](const V& a, const V&) -> OV { return bump(a); }, in.m, in.p);
       }},
      {"strict differenceWith", false,
       [](const In& in, const Tricky&) {
         const M r = HS::differenceWith([](const V& a, const V& b) -> OV {
           if (payload(b) & 1) return std::nullopt;
           return bump(a);
         }, in.m, in.p);
       }},
      {"map", false, [=](const In& in, const Tricky&) { const M r = HL::map(inc, in.m); }},
      {"strict map", false, [=](const In& in, const Tricky&) { const M r = HS::map(inc, in.m); }},
      {"mapWithKey", false, [=](const In& in, const Tricky&) { const M r = HL::mapWithKey(incK, in.m); }},
      {"strict mapWithKey", false, [=](const In& in, const Tricky&) { const M r = HS::mapWithKey(incK, in.m); }},
      {"mapMaybe", false,
       [](const In& in, const Tricky&) {
         const M r = HL::mapMaybe([](const V& v) -> OV { return payload(v) & 1 ? OV(bump(v)) : OV(); }, in.m);
       }},
      {"strict mapMaybe", false,
       [](const In& in, const Tricky&) {
         const M r = HS::mapMaybe([](const V& v) -> OV { return payload(v) & 2 ? OV(bump(v)) : OV(); }, in.m);
       }},
      {"mapKeys", false,
       [](const In& in, const Tricky&) { const M r = HL::mapKeys([](const Tricky& k) { return Tricky(k.value() ^ 1); }, in.m); }},
      {"filter", false,
       [](const In& in, const Tricky&) { const M r = HL::filter([](const V& v) { return (payload(v) & 1) != 0; }, in.m); }},
      {"filterWithKey", false,
       [=](const In& in, const Tricky&) {
         const M r = HL::filterWithKey([=](const Tricky& k, const V&) { return odd(k); }, in.m);
       }},
      {"filterWithKey (all but the key)", true,
       [](const In& in, const Tricky& k) {
         const M r = HL::filterWithKey([&](const Tricky& x, const V&) { return x.value() != k.value(); }, in.m);
       }},
      {"traverseWithKey", false,
       [](const In& in, const Tricky&) {
         const auto r = HL::traverseWithKey([](const Tricky&, const V& v) { return std::optional<V>(bump(v)); }, in.m);
       }},
      {"strict traverseWithKey", false,
       [](const In& in, const Tricky&) {
         const auto r = HS::traverseWithKey([](const Tricky&, const V& v) { return std::optional<V>(bump(v)); }, in.m);
       }},
      {"fromList", false, [](const In& in, const Tricky&) { const M r = HL::fromList<Tricky, V>(in.list); }},
      {"strict fromList", false, [](const In& in, const Tricky&) { const M r = HS::fromList<Tricky, V>(in.list); }},
      {"fromListWith", false,
       [=](const In& in, const Tricky&) { const M r = HL::fromListWith<Tricky, V>(sum, in.list); }},
      {"strict fromListWith", false,
       [=](const In& in, const Tricky&) { const M r = HS::fromListWith<Tricky, V>(sum, in.list); }},
      {"fromListWithKey", false,
       [=](const In& in, const Tricky&) { const M r = HL::fromListWithKey<Tricky, V>(sumK, in.list); }},
      {"strict fromListWithKey", false,
       [=](const In& in, const Tricky&) { const M r = HS::fromListWithKey<Tricky, V>(sumK, in.list); }},
  };
  // The path edits of a branch, directly: child 3 and child 66 replaced by,
  // or inserted as, a record held inside another branch, and removed.
  auto edit = [](const char* name, auto e) {
    return Op<V>{name, false, [e](const In& in, const Tricky&) {
                   if (in.m.kind() != HI::Kind::BitmapIndexed && in.m.kind() != HI::Kind::Full) return;
                   const M rec = in.holder.children()[1];
                   const std::size_t n = in.m.children().size();
                   for (std::size_t at : {std::size_t{0}, n / 2, n > 66 ? std::size_t{66} : n - 1}) e(in.m, at, rec);
                 }};
  };
  ops.push_back(edit("withChild", [](const M& t, std::size_t at, const M& c) { const M r = HI::detail::withChild(t, at, c); }));
  ops.push_back(edit("insertChild", [](const M& t, std::size_t at, const M& c) {
    const HI::Bitmap free = ~t.bitmap() & HI::fullBitmap;
    if (t.children().size() <= 64 && free == 0) return;
    const M r = HI::detail::insertChild(t.bitmap() | (free & -free), t.children(), at, c);
  }));
  ops.push_back(edit("removeChild", [](const M& t, std::size_t at, const M&) {
    HI::Bitmap b = t.bitmap();
    for (std::size_t i = 0; i < at && b; ++i) b &= b - 1;
    const M r = HI::detail::removeChild(t.bitmap() & ~(b & -b), t.children(), at);
  }));
  if constexpr (std::is_same_v<V, Tricky>) {
    auto setOp = [](const char* name, bool keyed, std::function<void(const In&, const Tricky&)> f) {
      return Op<V>{name, keyed, std::move(f)};
    };
    ops.push_back(setOp("set insert", true, [](const In& in, const Tricky& k) { const TSet r = Set::insert(k, in.s); }));
    ops.push_back(setOp("set delete_", true, [](const In& in, const Tricky& k) { const TSet r = Set::delete_(k, in.s); }));
    ops.push_back(setOp("set union", false, [](const In& in, const Tricky&) { const TSet r = Set::union_(in.s, in.sp); }));
    ops.push_back(setOp("set union (one element)", true,
                        [](const In& in, const Tricky& k) { const TSet r = Set::union_(in.s, Set::singleton(k)); }));
    ops.push_back(setOp("set intersection", false,
                        [](const In& in, const Tricky&) { const TSet r = Set::intersection(in.s, in.sp); }));
    ops.push_back(setOp("set difference", false,
                        [](const In& in, const Tricky&) { const TSet r = Set::difference(in.s, in.sp); }));
    ops.push_back(setOp("set map", false, [](const In& in, const Tricky&) {
      const auto r = Set::map([](const Tricky& x) { return Tricky(x.value() ^ 1); }, in.s);
    }));
    ops.push_back(setOp("set filter", false, [](const In& in, const Tricky&) {
      const TSet r = Set::filter([](const Tricky& x) { return (x.value() & 1) != 0; }, in.s);
    }));
    ops.push_back(setOp("set fromList", false, [](const In& in, const Tricky&) { const TSet r = Set::fromList<Tricky>(in.elems); }));
  }
  return ops;
}

// One (operation, shape) pair swept over N: the first thing that did not
// hold, or nothing.
template <class V>
std::string sweepPair(const Op<V>& op, const Shape& sh, const Tricky& k, const Inputs<V>& in, unsigned kinds) {
  const auto m0 = dump<V>(in.m), p0 = dump<V>(in.p);
  const auto s0 = dump(in.s), sp0 = dump(in.sp);
  // The hand-built branches are past what the invariants allow.
  const bool valid0 = HI::Debug::isValid(in.m);
  std::string bad;
  FaultInjection::Footprint start{};
  long n = 0;
  // A map given up is made afresh before each run, after the counts are
  // taken, and dropped before they are compared: the in-place paths may
  // leave it in nodes of other sizes.
  auto setup = [&] {
    in.own = Map<V>();
    Ledger::reset();
    start = FaultInjection::Footprint::now();
    if (op.givesUpOwn) in.own = build<V>(sh);
    ++n;
  };
  auto check = [&](bool threw) {
    if (!bad.empty()) return;
    const bool ownChanged =
        threw && op.givesUpOwn && (dump<V>(in.own) != m0 || HI::Debug::isValid(in.own) != valid0);
    in.own = Map<V>();
    std::string why = start.since();
    if (ownChanged) why += " the map given up changed;";
    if (dump<V>(in.m) != m0 || dump<V>(in.p) != p0 || dump(in.s) != s0 || dump(in.sp) != sp0)
      why += " an input changed;";
    if (!why.empty())
      bad = std::string(op.name) + " over " + sh.name + " (" + (threw ? "failure " : "completed run ") +
            std::to_string(n) + "): " + why;
  };
  // A run without failures counts the calls: past a few thousand (the
  // in-place builders over the big bucket copy it once per key) each call
  // site is still met, at a stride.
  setup();
  n = 0;
  Ledger::arm(0, kinds);
  op.run(in, k);
  const long calls = Ledger::calls(), step = calls > 2000 ? calls / 300 : 1;
  FaultInjection::sweep([&] { op.run(in, k); }, check, kinds, setup, 1000000, step);
  return bad;
}

template <class V>
void sweepShape(const Shape& sh, unsigned kinds) {
  const auto saved = Tricky::hashOf;
  Tricky::hashOf = hashOfPayload;
  {
    const Inputs<V> in = inputs<V>(sh);
    for (const Op<V>& op : operations<V>()) {
      std::string bad;
      if (op.keyed) {
        for (long k : sh.probes)
          if (bad.empty()) bad = sweepPair(op, sh, Tricky(k), in, kinds);
      } else {
        bad = sweepPair(op, sh, Tricky(0), in, kinds);
      }
      EXPECT_TRUE(bad.empty()) << bad;
    }
  }
  Tricky::hashOf = saved;
}

// Integers hashed by their low 40 bits, so that a test picks the shape.
struct LowBits {
  static HI::Hash hash(std::int64_t k) { return static_cast<HI::Hash>(k) & ((HI::Hash{1} << 40) - 1); }
  static bool equal(std::int64_t a, std::int64_t b) { return a == b; }
};

// A map of plain integers given up to the in-place insertWith, as its
// users write it: whichever allocation fails, the map is left as it was.
TEST(FaultSweep, InPlaceInsertWithKeepsTheMapWhenAnAllocationFails) {
  using I = std::int64_t;
  using IMap = HI::HashMap<I, I, LowBits>;
  using Entries = std::vector<std::pair<I, I>>;
  auto entries = [](const IMap& m) {
    Entries r;
    for (const auto& [k, v] : m) r.emplace_back(k, v);
    std::sort(r.begin(), r.end());
    return r;
  };
  struct Case {
    const char* name;
    Entries had;
    I key;
    HI::Kind shape;  // of the map before
  };
  const I far = I{1} << 40;
  const std::vector<Case> cases{
      {"one entry, a new key", {{1, 10}}, 2, HI::Kind::Leaf},
      {"a root of two records, a key beside the first", {{1, 10}, {2, 20}}, 1 + 32, HI::Kind::BitmapIndexed},
      {"a bucket, a key of another hash", {{1, 10}, {1 + far, 11}}, 2, HI::Kind::Collision},
      {"a bucket, a key of its hash", {{1, 10}, {1 + far, 11}}, 1 + 2 * far, HI::Kind::Collision},
      {"a full root, a key under a record", {}, 5 + 32, HI::Kind::Full},
  };
  for (Case c : cases) {
    if (c.had.empty())
      for (I k = 0; k < 32; ++k) c.had.emplace_back(k, k * 10);
    IMap m;
    std::string bad;
    FaultInjection::sweep(
        [&] { m = HS::insertWith([](I a, I b) { return a + b; }, c.key, I{7}, std::move(m)); },
        [&](bool threw) {
          if (threw && bad.empty() && (entries(m) != c.had || !HI::Debug::isValid(m)))
            bad = std::to_string(m.size()) + " entries left" + (HI::Debug::isValid(m) ? "" : ", not a valid trie");
        },
        FaultInjection::Alloc, [&] { m = HS::fromList<I, I, LowBits>(c.had); });
    EXPECT_EQ((HS::fromList<I, I, LowBits>(c.had).kind()), c.shape) << c.name;
    EXPECT_EQ(bad, "") << c.name;
  }
}

class FaultSweep : public ::testing::TestWithParam<std::size_t> {
 protected:
  static const Shape& shape() {
    static const std::vector<Shape> all = shapes();
    return all[GetParam()];
  }
};

TEST_P(FaultSweep, TrickyKeysAndValues) { sweepShape<Tricky>(shape(), FaultInjection::Any); }
TEST_P(FaultSweep, TrickyKeysBoolValues) { sweepShape<bool>(shape(), FaultInjection::Any); }
TEST_P(FaultSweep, AllocationsTrickyKeysAndValues) { sweepShape<Tricky>(shape(), FaultInjection::Alloc); }
TEST_P(FaultSweep, AllocationsTrickyKeysBoolValues) { sweepShape<bool>(shape(), FaultInjection::Alloc); }

INSTANTIATE_TEST_SUITE_P(Shapes, FaultSweep, ::testing::Range(std::size_t{0}, shapes().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                           std::string n = shapes()[i.param].name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

}  // namespace
