// Shared fixtures for the trie tests: keys whose hash words the test picks,
// a deliberately weak hashing policy, instrumented equality, and a
// comparison of a map with std::unordered_map plus a structural check.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Classes.hpp>

#include <Data/HashMap/Internal/Debug.hpp>

namespace trietest {

namespace HM = Data::HashMap::Internal;

// A key with an explicit hash word: two keys are equal when their ids are.
// `tag` tells equal keys apart as objects (which key object a map kept).
struct HKey {
  std::uint64_t hash;
  int id;
  int tag = 0;
};

// Counts calls so tests can check how often the map hashes and compares.
struct Calls {
  static inline int hash = 0;
  static inline int eq = 0;
  static void reset() { hash = eq = 0; }
};

struct HKeyHashing {
  static std::uint64_t hash(const HKey& k) {
    ++Calls::hash;
    return k.hash;
  }
  static bool equal(const HKey& a, const HKey& b) {
    ++Calls::eq;
    return a.id == b.id;
  }
};

template <class V>
using HMap = HM::HashMap<HKey, V, HKeyHashing>;

inline HKey key(std::uint64_t h, int id, int tag = 0) { return HKey{h, id, tag}; }

// Integers whose hash words collide in full for keys equal modulo 61 and
// share long prefixes of subkeys otherwise: buckets and deep chains galore.
struct WeakHashing {
  static std::uint64_t hash(const long& k) {
    const std::uint64_t r = static_cast<std::uint64_t>(k % 61 + 61) % 61;
    // Low bits mostly zero, so paths share subkeys for several levels.
    return (r & 3) | ((r >> 2) << 37);
  }
  static bool equal(const long& a, const long& b) { return a == b; }
};

// Checks the node invariants of every reachable node: Empty only at the
// root, bitmap/child counts, no lone leaf under a bitmap node, Full has 32,
// hashes agree with positions and keys, buckets of >= 2 distinct keys.
template <class K, class V, class H>
::testing::AssertionResult structurallyValid(const HM::HashMap<K, V, H>& m) {
  using M = HM::HashMap<K, V, H>;
  std::string err;
  struct Walk {
    std::string& err;
    bool go(const M& t, HM::Shift s, std::uint64_t prefix, bool root) {
      auto fail = [&](const std::string& w) {
        err = w + " at shift " + std::to_string(s);
        return false;
      };
      auto placed = [&](std::uint64_t h) {
        const std::uint64_t maskBits = s == 0 ? 0 : ((std::uint64_t{1} << s) - 1);
        return (h & maskBits) == prefix;
      };
      switch (t.kind()) {
        case HM::Kind::Empty:
          return root || fail("inner Empty");
        case HM::Kind::Leaf:
          if (H::hash(t.leaf().key) != t.hash()) return fail("leaf hash differs from key hash");
          return placed(t.hash()) || fail("misplaced leaf");
        case HM::Kind::Collision: {
          const auto ls = t.leaves();
          if (ls.size() < 2) return fail("collision with fewer than 2 leaves");
          for (std::size_t i = 0; i < ls.size(); ++i) {
            if (H::hash(ls[i].key) != t.hash()) return fail("collision key hash differs");
            for (std::size_t j = 0; j < i; ++j)
              if (H::equal(ls[j].key, ls[i].key)) return fail("duplicate key in collision");
          }
          return placed(t.hash()) || fail("misplaced collision");
        }
        case HM::Kind::BitmapIndexed:
        case HM::Kind::Full: {
          const bool full = t.kind() == HM::Kind::Full;
          const auto cs = t.children();
          const std::uint64_t b = t.bitmap();
          if (full && (cs.size() != 32 || b != HM::fullBitmap)) return fail("bad Full node");
          if (!full) {
            if (b & ~HM::fullBitmap) return fail("bitmap above bit 31");
            if (b == HM::fullBitmap) return fail("BitmapIndexed with full bitmap");
            if (static_cast<std::size_t>(std::popcount(b)) != cs.size()) return fail("bitmap/array size mismatch");
            if (cs.empty()) return fail("empty BitmapIndexed");
            if (cs.size() == 1 && HM::isLeafOrCollision(cs[0])) return fail("lone leaf under BitmapIndexed");
          }
          std::size_t i = 0;
          for (int sub = 0; sub < 32; ++sub) {
            if (!(b & (std::uint64_t{1} << sub))) continue;
            if (cs[i].isEmpty()) return fail("Empty child");
            if (!go(cs[i], s + 5, prefix | (static_cast<std::uint64_t>(sub) << s), false)) return false;
            ++i;
          }
          return true;
        }
      }
      return fail("bad kind");
    }
  };
  if (Walk{err}.go(m, 0, 0, true)) {
    // The library's own checker must agree.
    if (!Data::HashMap::Internal::Debug::isValid(m))
      return ::testing::AssertionFailure() << "Debug::valid rejects the map";
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << err;
}

// The map holds exactly the model's entries (compared by lookup both ways).
template <class K, class V, class H, class Model>
::testing::AssertionResult sameAsModel(const HM::HashMap<K, V, H>& m, const Model& model) {
  if (HM::size(m) != static_cast<std::int64_t>(model.size()))
    return ::testing::AssertionFailure() << "size " << HM::size(m) << " vs model " << model.size();
  for (const auto& [k, v] : model) {
    const V* got = HM::lookupRaw(k, m);
    if (!got) return ::testing::AssertionFailure() << "missing key " << k;
    if (!(*got == v)) return ::testing::AssertionFailure() << "wrong value for key " << k;
  }
  for (const auto& [k, v] : HM::toList(m))
    if (!model.count(k)) return ::testing::AssertionFailure() << "extra key " << k;
  return structurallyValid(m);
}

}  // namespace trietest
