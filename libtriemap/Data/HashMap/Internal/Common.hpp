// The insertion paths and the stream readers of the common element types,
// compiled once in libtriemap.so (Common.cpp, Read.cpp): a consumer's
// translation unit that inserts into such a map, or reads one with >>, calls
// them there instead of compiling them again (so reading these needs no
// reader header). Lookups are left to be compiled, and inlined, where they
// are used.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace Kern::Num {
class Integer;
}  // namespace Kern::Num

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
// integers and whole numbers as values.
#define TRIEMAP_COMMON_TYPES(LIST, EXT)  \
  LIST(EXT, std::int64_t, std::int64_t); \
  LIST(EXT, std::string, std::int64_t);  \
  LIST(EXT, std::string, Kern::Num::Integer)

#define TRIEMAP_COMMON_READ(EXT, K, V) EXT template std::istream& operator>>(std::istream&, HashMap<K, V>&)

// The maps read with >> from the .so: string keys, machine integers, whole
// numbers and strings as values.
#define TRIEMAP_READ_TYPES(LIST, EXT)         \
  LIST(EXT, std::string, std::int64_t);       \
  LIST(EXT, std::string, Kern::Num::Integer); \
  LIST(EXT, std::string, std::string)
