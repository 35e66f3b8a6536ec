/*
 * Allocates, resizes and frees the reference-counted Blocks that hold the arrays' bytes. Each
 * Block lies in a single malloc allocation and records how far its header sits from the start, so
 * that destroy can find the address to free. A resize may stay in place, move the memory or copy
 * into a new Block, so callers must go on with the reference it returns.
 */
#include <Data/Primitive/Internal/Storage.hpp>

#include <Kern/Exception.hpp>

#include <cstdlib>
#include <numeric>
#include <new>
#include <Kern/Once.hpp>

namespace Data::Primitive::Internal {

namespace {
constexpr std::size_t kDefaultAlign = 16;
constexpr Int kMaxAlign = Int{1} << 30;
}  // namespace

Block* Block::allocate(Int bytes, bool pinned, Int alignment, DropFn drop) {
  if (bytes < 0 || alignment > kMaxAlign) throw std::bad_alloc();
  std::size_t align = kDefaultAlign;
  // A request of 8 divides 16 and keeps the default; 12 does not, so align becomes 12 and place
  // 48.
  if (alignment > 0 && kDefaultAlign % static_cast<std::size_t>(alignment) != 0)
    align = static_cast<std::size_t>(alignment);
  // The payload goes to a common multiple of the request and 16, so that an
  // alignment that is not a power of two (3, 12, 48) is met and the header
  // in front of it stays aligned for its own fields.
  const std::size_t place = std::lcm(align, kDefaultAlign);
  std::size_t slack = place > kDefaultAlign ? place : 0;
  std::size_t total = 0;
  if (__builtin_add_overflow(static_cast<std::size_t>(bytes), kPayloadOffset + slack, &total)) throw std::bad_alloc();
  void* base = std::malloc(total);
  if (!base) throw std::bad_alloc();
  std::uintptr_t p = reinterpret_cast<std::uintptr_t>(base) + kPayloadOffset;
  // Rounding up moves p by less than place, which slack covers. With place 64 and base 4096, p
  // goes from 4144 to 4160, the header to 4112, and offset_ becomes 16.
  if (slack) p = (p + place - 1) / place * place;
  Block* b = new (reinterpret_cast<void*>(p - kPayloadOffset)) Block();
  b->size_ = static_cast<std::size_t>(bytes);
  b->capacity_ = static_cast<std::size_t>(bytes);
  b->drop_ = drop;
  b->offset_ = p - kPayloadOffset - reinterpret_cast<std::uintptr_t>(base);
  b->flags_ = pinned ? Pinned : 0u;
  b->align_ = static_cast<std::uint32_t>(align);
  return b;
}

void Block::destroy(Block* b) noexcept {
  if (b->drop_) b->drop_(b);
  void* base = reinterpret_cast<std::byte*>(b) - b->offset_;
  b->~Block();
  std::free(base);
}

// A negative count passes through as a negative product, which Block::allocate then refuses.
Int byteCount(Int count, Int width) {
  Int r;
  if (__builtin_mul_overflow(count, width, &r)) Kern::raiseOverflow();
  return r;
}

BlockRef resizeBlock(BlockRef b, Int n) {
  if (n < 0) throw std::bad_alloc();
  std::size_t want = static_cast<std::size_t>(n);
  if (want <= b->capacity()) {
    b->setSize(want);
    return b;
  }
  // realloc may move the memory and knows nothing of larger alignments, so only an unshared,
  // unpinned, default-aligned Block whose header starts the allocation may take this path.
  if (b.unique() && !b->pinned() && b->align_ == kDefaultAlign && b->offset_ == 0 && b->drop_ == nullptr) {
    // The header is ended and begun again around the move, since realloc
    // moves raw bytes.
    Block* old = b.release();
    std::uint32_t flags = old->flags_, align = old->align_;
    old->~Block();
    void* moved = std::realloc(static_cast<void*>(old), kPayloadOffset + want);
    // A failed realloc leaves the old memory allocated, so a header is put back just for destroy
    // to free it; the contents are lost.
    if (!moved) {
      Block* back = new (static_cast<void*>(old)) Block();
      back->size_ = back->capacity_ = 0;
      Block::destroy(back);
      throw std::bad_alloc();
    }
    Block* nb = new (moved) Block();
    nb->size_ = want;
    nb->capacity_ = want;
    nb->flags_ = flags;
    nb->align_ = align;
    return BlockRef(nb, Kern::adoptRef);
  }
  BlockRef fresh = allocateBlock(n, b->pinned(), static_cast<Int>(b->alignment()));
  std::size_t keep = b->size() < want ? b->size() : want;
  if (keep) std::memcpy(fresh->payload(), b->payload(), keep);
  return fresh;
}

Block* emptyBlock() noexcept {
  // The first reference is never given up here, so handles coming and going cannot free this
  // Block.
  static constinit Kern::Once<Block* const> empty;
  return empty.get([] { return Block::allocate(0); });
}

}  // namespace Data::Primitive::Internal
