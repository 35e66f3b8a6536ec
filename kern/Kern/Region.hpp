// Compact regions: chains of memory blocks into which values are copied.
//
// A region owns its blocks; each block starts with a header (BlockHeader) and
// is filled by bump allocation, the last block first, a new one chained when
// a request does not fit. Inside a region nothing holds a machine address:
// a reference is an Offset (block index and position in that block), so the
// bytes of a block mean the same wherever the block is copied.
//
// Every block of every live region is entered in one process-wide registry of
// address ranges, read under a shared lock, so membership (`contains`,
// `containsAny`) may be asked from any thread while others add blocks.
// Allocation and resizing are not synchronised: the caller serialises them
// (the handle layer holds a lock per region). The block table may be read
// (`block`, `at`) while one thread appends.
//
// Blocks for an import are allocated into a Chain, which frees them unless a
// fix-up (Kern/Region/Compactable.hpp) checks them and turns them into a
// region.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <Kern/Ref.hpp>
#include <Kern/TypeRep.hpp>

namespace Kern::Region {

using Word = std::uint64_t;

// The first-block size of compact and compactWithSharing: 1500 bytes below 32768.
inline constexpr Word defaultFirstBlock = 31268;

// Block index in the high 24 bits, position in the block in the low 40; 0 is
// no reference (position 0 is inside the header).
using Offset = std::uint64_t;
inline constexpr unsigned kPosBits = 40;
inline constexpr Word kMaxBlockBytes = Word{1} << kPosBits;
inline constexpr std::uint32_t kMaxBlocks = std::uint32_t{1} << 24;
[[nodiscard]] constexpr Offset makeOffset(std::uint32_t block, Word pos) noexcept {
  return (Offset{block} << kPosBits) | pos;
}
[[nodiscard]] constexpr std::uint32_t blockOf(Offset o) noexcept { return static_cast<std::uint32_t>(o >> kPosBits); }
[[nodiscard]] constexpr Word posOf(Offset o) noexcept { return o & (kMaxBlockBytes - 1); }

// The head of every block, 64 bytes, in the machine's byte order.
struct BlockHeader {
  std::uint32_t magic;        // kMagic
  std::uint16_t version;      // kVersion
  std::uint16_t headerBytes;  // kHeaderBytes
  std::uint32_t index;        // place in the chain, from 0
  std::uint32_t reserved;
  std::uint64_t size;     // bytes of the block, header included
  std::uint64_t used;     // bytes in use, header included
  std::uint64_t address;  // where the block lives (what an export lists)
  std::uint64_t rootHigh, rootLow;  // first block, once exported: the root type's fingerprint
  std::uint64_t unused;
};
static_assert(sizeof(BlockHeader) == 64);
inline constexpr std::uint32_t kMagic = 0x4E47524B;  // "KRGN"
inline constexpr std::uint16_t kVersion = 1;
inline constexpr Word kHeaderBytes = sizeof(BlockHeader);
// Blocks start on this boundary, so positions aligned in a block are aligned in memory.
inline constexpr Word kBlockAlign = 64;

class Chain;

class Region final : public RefCounted {
 public:
  // compactNew#: a region whose first block has room for `bytes`. A size
  // that is negative as a signed word raises ErrorCall
  // "Kern.Region.compactNew: negative size <n>" before anything is
  // allocated; memory that cannot be had raises HeapOverflow.
  [[nodiscard]] static Ref<Region> create(Word bytes);
  ~Region();
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;

  // `bytes` at an `align` boundary (at most kBlockAlign), zeroed unless
  // `zero` is false (the caller then writes every byte); `where` receives
  // its offset. Raises HeapOverflow when no block can be had.
  void* allocate(Word bytes, Word align, Offset& where, bool zero = true) {
    auto* h = reinterpret_cast<BlockHeader*>(last_);
    const Word pos = (h->used + align - 1) & ~(align - 1);
    if (pos > h->size || bytes > h->size - pos) [[unlikely]]
      return allocateInNewBlock(bytes, align, where, zero);
    // The padding is exported with the used part: it must not keep old heap bytes.
    if (pos != h->used) std::memset(last_ + h->used, 0, pos - h->used);
    h->used = pos + bytes;
    where = makeOffset(h->index, pos);
    void* p = last_ + pos;
    if (zero) std::memset(p, 0, bytes);
    return p;
  }

  // compactContains#: whether p lies inside one of this region's blocks.
  [[nodiscard]] bool contains(const void* p) const noexcept;
  // compactSize#: the bytes of all blocks, headers included.
  [[nodiscard]] Word size() const noexcept { return total_.load(std::memory_order_acquire); }
  // compactResize#: the room of the blocks chained from now on.
  void resize(Word bytes) noexcept { next_.store(bytes, std::memory_order_relaxed); }

  [[nodiscard]] std::uint32_t blockCount() const noexcept { return count_.load(std::memory_order_acquire); }
  // The start of block i (null past the last).
  [[nodiscard]] std::uint8_t* block(std::uint32_t i) const noexcept;
  // compactGetFirstBlock# and compactGetNextBlock#: an address and the
  // block's size; after the last block a null address and 0.
  [[nodiscard]] std::pair<std::uint8_t*, Word> firstBlock() const noexcept;
  [[nodiscard]] std::pair<std::uint8_t*, Word> nextBlock(const std::uint8_t* b) const noexcept;
  // The address of an offset this region made or a fix-up checked.
  [[nodiscard]] const std::uint8_t* at(Offset o) const noexcept { return block(blockOf(o)) + posOf(o); }
  [[nodiscard]] std::uint8_t* at(Offset o) noexcept { return block(blockOf(o)) + posOf(o); }

  // Writes the root type's fingerprint into the first block's header.
  void markRoot(const Type::Fingerprint& f) noexcept;
  // Zeroes every block's room past its used part, so that an export of whole
  // blocks carries no heap bytes the region never wrote. A block's room,
  // once cleared, stays clear (allocation writes what it hands out), so each
  // block is cleared once.
  void clearUnused() noexcept;

  // The thread number holding the handle layer's lock, 0 when none.
  std::atomic<std::uint64_t> lockHolder{0};

 private:
  friend class Chain;
  Region() = default;
  void append(std::uint8_t* b);  // takes the block over and registers it
  void* allocateInNewBlock(Word bytes, Word align, Offset& where, bool zero);
  std::uint8_t* newBlock(Word dataBytes);

  // Block i lives in segment k = bit_width(i + 1) - 1, which has 2^k slots,
  // so the table grows without moving what readers look at.
  static constexpr int kSegments = 25;
  std::atomic<std::atomic<std::uint8_t*>*> segs_[kSegments] = {};
  std::atomic<std::uint32_t> count_{0};
  std::atomic<Word> total_{0};
  std::atomic<Word> next_{defaultFirstBlock};
  std::uint32_t cleared_ = 0;  // blocks whose room past the used part is zero
  std::uint8_t* last_ = nullptr;  // the block allocations go to (the allocating thread's)
};

namespace detail {
// ErrorCall "Kern.Region.compactAdd: the value is cyclic; only a copy with sharing can hold it".
[[noreturn]] void cyclicValue();
// HeapOverflow.
[[noreturn]] void tooLarge();
}  // namespace detail

// compactContainsAny#: whether p lies inside a block of any live region.
[[nodiscard]] bool containsAny(const void* p) noexcept;

// Blocks allocated one after another for an import: they belong to no region
// and are freed with the chain unless `adopt` hands them to a new one.
class Chain {
 public:
  Chain() = default;
  ~Chain();
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;

  // compactAllocateBlock#: a block of `size` bytes chained after the last.
  // Raises HeapOverflow when it cannot be had.
  std::uint8_t* allocateBlock(Word size);
  [[nodiscard]] const std::vector<std::pair<std::uint8_t*, Word>>& blocks() const noexcept { return blocks_; }
  // Whether every header is one this layer writes, for the place and size
  // the chain gives it, and the first names the fingerprint f.
  [[nodiscard]] bool headersValid(const Type::Fingerprint& f) const noexcept;
  // The offset of an exported address, by the blocks' recorded addresses:
  // it must leave room for `bytes` at an `align` boundary in a used part.
  [[nodiscard]] Offset mapAddress(std::uint64_t address, Word bytes, Word align) const noexcept;
  // A region made of the blocks (the chain is left empty), each header's
  // address rewritten to where the block now lives.
  [[nodiscard]] Ref<Region> adopt();

 private:
  std::vector<std::pair<std::uint8_t*, Word>> blocks_;
};

}  // namespace Kern::Region
