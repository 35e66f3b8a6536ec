// The insertion paths of the common element types, compiled once in
// libtriemap.so (Common.cpp): a consumer's translation unit that inserts
// into such a map calls them there instead of compiling them again. Lookups
// are left to be compiled, and inlined, where they are used.
#pragma once

#include <cstdint>
#include <string>

// The explicit instantiations for one key and value type, written inside
// namespace Data::HashMap::Internal; EXT is `extern` for the declarations and
// empty for the definitions.
#define TRIEMAP_COMMON_CORE(EXT, K, V)                                                               \
  EXT template HashMap<K, V> insert<K, V, DefaultHashing<K>>(K, V, const HashMap<K, V>&);            \
  EXT template HashMap<K, V> insertPrime<K, V, DefaultHashing<K>>(Hash, K, V, const HashMap<K, V>&); \
  EXT template HashMap<K, V> unsafeInsert<K, V, DefaultHashing<K>>(K, V, HashMap<K, V>);             \
  EXT template HashMap<K, V> delete_<K, V, DefaultHashing<K>>(const K&, const HashMap<K, V>&)

#define TRIEMAP_COMMON_STRICT(EXT, K, V) \
  EXT template HashMap<K, V> Strict::insert<K, V, DefaultHashing<K>>(K, V, const HashMap<K, V>&)

// The common element types: machine integers and strings as keys, machine
// integers as values.
#define TRIEMAP_COMMON_TYPES(LIST, EXT)  \
  LIST(EXT, std::int64_t, std::int64_t); \
  LIST(EXT, std::string, std::int64_t)
