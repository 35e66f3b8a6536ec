// Region blocks are the only allocations on their alignment boundary, so
// counting them shows what a region or an import allocated and freed. While
// `blockFill` is set, each new block starts out as that text over and over,
// as reused heap would.
//
// This replaces the global aligned operator new and delete: include it in
// one file of a test program only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include <Kern/Region.hpp>

namespace BlockCount {
inline std::atomic<long> made{0}, freed{0};
inline std::string blockFill;
// Blocks allocated and not yet freed.
inline long live() { return made - freed; }
}  // namespace BlockCount

void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  if (a == std::align_val_t{Kern::Region::kBlockAlign}) ++BlockCount::made;
  const std::size_t size = (n + static_cast<std::size_t>(a) - 1) & ~(static_cast<std::size_t>(a) - 1);
  auto* p = static_cast<char*>(std::aligned_alloc(static_cast<std::size_t>(a), size));
  if (p && !BlockCount::blockFill.empty())
    for (std::size_t i = 0; i < size; ++i) p[i] = BlockCount::blockFill[i % BlockCount::blockFill.size()];
  return p;
}
void operator delete(void* p, std::align_val_t a) noexcept {
  if (a == std::align_val_t{Kern::Region::kBlockAlign}) ++BlockCount::freed;
  std::free(p);
}
