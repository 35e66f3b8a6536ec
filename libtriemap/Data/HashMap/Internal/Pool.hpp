// The trie's node allocator is kern's node pool (Kern/NodePool.hpp), shared
// with kern's ordered and integer maps.
#pragma once

#include <Kern/NodePool.hpp>

namespace Data::HashMap::Internal {
namespace Pool = ::Kern::NodePool;
}  // namespace Data::HashMap::Internal
