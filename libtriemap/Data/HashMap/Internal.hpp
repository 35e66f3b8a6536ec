// The persistent hash map: a 32-way hash array mapped trie.
//
// Node layout (shared with other libraries that build and walk nodes):
//
//   kind           Empty = 1, BitmapIndexed = 2, Leaf = 3, Full = 4, Collision = 5
//   BitmapIndexed  bitmap (word), children (popcount(bitmap) child handles, inline)
//   Leaf           hash (word), key and value (inline)
//   Full           children (32 child handles, inline)
//   Collision      hash (word), leaves (>= 2 Leaf records, inline)
//
// A map is a handle (`HashMap`) to an immutable, reference-counted node; the
// empty map is the null handle. Nodes are never changed once published:
// every operation copies the path it changes, shares the rest, and returns
// its input handle itself where nothing changed. Values are stored as given:
// with V = Kern::Lazy<T> nothing here forces a value unless it is asked for.
//
// This header is the face over the parts: Internal/Node.hpp (the layout),
// Internal/Insert.hpp (lookup, insertion, bulk construction),
// Internal/Delete.hpp (deletion, alteration), Internal/Algebra.hpp (unions,
// intersections, differences, submaps) and Internal/Folds.hpp (filters, maps,
// folds, traversals). The interfaces over type constructors, the reader,
// the generic data form and quotation are opt-in: Data/HashMap/Classes.hpp,
// Read.hpp, Data.hpp and Lift.hpp.
#pragma once

#include <Data/HashMap/Internal/Node.hpp>
#include <Data/HashMap/Internal/Insert.hpp>
#include <Data/HashMap/Internal/Delete.hpp>
#include <Data/HashMap/Internal/Algebra.hpp>
#include <Data/HashMap/Internal/Folds.hpp>
#include <Data/HashMap/Internal/Common.hpp>
#include <Kern/ReadDecl.hpp>

namespace Data::HashMap::Internal {
TRIEMAP_COMMON_TYPES(TRIEMAP_COMMON_CORE, extern);

// Reads "fromList [(k, v), ...]"; the reader is in Data/HashMap/Read.hpp.
template <class K, class V, class H>
std::istream& operator>>(std::istream& is, HashMap<K, V, H>& m) {
  static_assert(Kern::detail::hasReader<HashMap<K, V, H>>,
                "reading a HashMap needs #include <Data/HashMap/Read.hpp> (and readable keys and values)");
  return Kern::detail::readThrough(is, m);
}
TRIEMAP_READ_TYPES(TRIEMAP_COMMON_READ, extern);
}  // namespace Data::HashMap::Internal
