// Fixtures shared by the instance tests of maps: integer keys hashed as
// themselves, and keys with a chosen hash word that record comparisons.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Lazy.hpp>

#include <Data/HashMap/Internal.hpp>

namespace instfix {

namespace HM = Data::HashMap::Internal;

// Integer keys whose hash words are the keys themselves.
struct IdHashing {
  static std::uint64_t hash(long k) { return static_cast<std::uint64_t>(k); }
  static bool equal(long a, long b) { return a == b; }
};
using IM = HM::HashMap<long, long, IdHashing>;

// Keys with a chosen hash word; `id` decides equality. Comparisons are
// recorded so tests can see the argument order.
struct Key {
  std::uint64_t hash;
  int id;
  static inline std::vector<std::pair<int, int>> compared;
  friend bool operator==(const Key& a, const Key& b) { return a.id == b.id; }
  friend bool operator<(const Key& a, const Key& b) {
    compared.emplace_back(a.id, b.id);
    return a.id < b.id;
  }
};
struct KeyHashing {
  static std::uint64_t hash(const Key& k) { return k.hash; }
  static bool equal(const Key& a, const Key& b) { return a.id == b.id; }
};

}  // namespace instfix

template <>
struct Kern::Hashable<instfix::Key> : Kern::HashableBase<instfix::Key, Kern::Hashable<instfix::Key>> {
  static std::int64_t hashWithSalt(std::int64_t s, const instfix::Key& k) { return Kern::hashInt(s, k.id); }
};

namespace instfix {

template <class V>
using KM = HM::HashMap<Key, V, KeyHashing>;
using LI = Kern::Lazy<int>;

inline IM im(std::initializer_list<std::pair<long, long>> xs) { return HM::fromList<long, long, IdHashing>(xs); }

template <class V>
KM<V> km(std::initializer_list<std::pair<Key, V>> xs) {
  KM<V> m;
  for (const auto& [k, v] : xs) m = HM::insert(k, v, m);
  return m;
}

inline LI boom() { return LI::failing(Kern::ErrorCall("value forced")); }

}  // namespace instfix
