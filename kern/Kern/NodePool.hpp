// The allocator of kern's and the family's tree nodes (hash tries, ordered
// and integer maps): size classes of 8-byte units up to 512 bytes,
// each thread keeping its own free lists, fed from chunks it carves in
// allocation order (so a node and the nodes built next to it share cache
// lines). A block may be freed by any thread: it joins that thread's list,
// and a list grown past its bound hands half of it to a shared pool that
// every thread refills from. A thread's lists go to the shared pool when it
// ends (through a pthread key of the pool's, made when kern loads, in the
// round of key destructors after its first node). The lists are kept in
// the pool's own memory, never in the thread's, and their thread holds a robust lock
// on them: a thread that ends unseen (its first node came in the C
// library's last round of key destructors, past the pool's key) leaves
// nothing another thread could reach through its memory, and its lists go
// to the shared pool at the next stats(), or at an enrolment that looks
// (one in as many as there are threads enrolled). Each chunk's head counts
// its blocks in the shared lists, so the pool knows which chunks are whole
// free without a walk: while at least half of what it holds is free, once
// those past a reserve hold an eighth of the free blocks, they go back to
// the system in one look over the free blocks, which they pay for. The shared pool's lock
// is held across fork, so a child never inherits it taken; in the child
// the lists and chunk tails of the parent's other threads go to the shared
// pool as it needs them, unwritten until then.
//
// Under AddressSanitizer the pool is off and every node comes from
// operator new, so that the sanitizer still sees each block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KERN_NODEPOOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KERN_NODEPOOL_OFF 1
#endif
#endif

namespace Kern::NodePool {

#ifdef KERN_NODEPOOL_OFF
inline constexpr bool enabled = false;
#else
inline constexpr bool enabled = true;
#endif

inline constexpr std::size_t unitBytes = 8;
// The largest class: a full branch node of one-pointer slots fits.
inline constexpr std::size_t maxUnits = 64;

// The units of a block of `bytes` bytes (bytes > 0).
[[nodiscard]] constexpr std::size_t unitsFor(std::size_t bytes) noexcept { return (bytes + unitBytes - 1) / unitBytes; }

// A block of units * 8 bytes, 8-aligned (1 <= units <= maxUnits); throws
// std::bad_alloc when the system has no memory left.
[[nodiscard]] void* allocate(std::size_t units);
// Gives back a block of that many units, from any thread.
void release(void* p, std::size_t units) noexcept;

// Around the release of a tree of nodes on this thread. Sweeps for whole
// free chunks wait until the outermost release is over (mid-release no
// chunk is whole yet); then, if one was due or the tree held settleBytes
// or more, the thread's lists join the shared pool and, if they pay for the
// walk, whole free chunks past the pool's reserve go back to the system (so
// a map built and dropped over and over reuses its chunks rather than
// mapping them anew each time).
inline constexpr std::size_t settleBytes = std::size_t{1} << 20;
void beginDrop() noexcept;
void endDrop(std::size_t bytes) noexcept;

struct Stats {
  std::size_t heldBytes;   // chunk memory obtained from the system and not given back
  std::size_t inUseBytes;  // blocks handed out and not yet released
};
// A consistent enough picture for measuring: each thread's figure is read
// as it stands (the lists of threads that ended unseen are taken back first).
[[nodiscard]] Stats stats() noexcept;

namespace detail {
// Diagnostics for tests: the free blocks every sweep so far has walked.
[[nodiscard]] std::uint64_t sweptBlocks() noexcept;
}  // namespace detail

// A node type's class allocation through the pool: blocks up to the largest
// class whose alignment the pool gives; others from operator new.
template <class T>
struct Pooled {
  [[nodiscard]] static constexpr bool fits(std::size_t bytes) noexcept {
    return enabled && alignof(T) <= unitBytes && unitsFor(bytes) <= maxUnits;
  }
  [[nodiscard]] static void* operator new(std::size_t bytes) {
    return fits(bytes) ? allocate(unitsFor(bytes)) : ::operator new(bytes);
  }
  static void operator delete(void* p, std::size_t bytes) noexcept {
    if (fits(bytes))
      release(p, unitsFor(bytes));
    else
      ::operator delete(p);
  }
};

}  // namespace Kern::NodePool
