// The readers of the persistent maps' and sets' text forms. The first byte
// picks the type, the rest is read as UTF-8 text; where it reads, the value
// must survive show then read.
//
//   a HashMap int64_t int64_t   b HashMap String (optional int)
//   c HashSet int64_t   d HashSet String
#include <Data/HashMap/Read.hpp>
#include <Data/HashMap/Strict.hpp>
#include <Data/HashSet.hpp>
#include <Data/HashSet/Read.hpp>

#include <cstdint>
#include <optional>

#include "RoundTrip.hpp"

namespace {

using Kern::String;
template <class K, class V>
using HashMap = Data::HashMap::Strict::HashMap<K, V>;
template <class A>
using HashSet = Data::HashSet::HashSet<A>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkReadOfPickedType<HashMap<std::int64_t, std::int64_t>, HashMap<String, std::optional<int>>, HashSet<std::int64_t>,
                               HashSet<String>>(data, size);
  return 0;
}
