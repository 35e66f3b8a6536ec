// The one allocation scheme behind every array of this library.
//
// A Block is a header followed by its payload in the same allocation:
//
//   [ refcount | size | capacity | drop | offset | flags | align ][ payload ... ]
//    0          8      16         24     32       40      44      48
//
// The payload starts kPayloadOffset bytes after the header and is 16-byte
// aligned; an aligned allocation over-allocates and places the header so that
// the payload lands on the requested multiple. `size` is the number of payload
// bytes in use, `capacity` the number that can be used without moving, so a
// shrink only lowers `size` and a later growth up to `capacity` stays in place.
//
// Immutable and mutable views share a Block through Kern::Ref (atomic count):
// the unsafe freeze and thaw hand the same Block over, identity is pointer
// equality. Blocks whose payload holds objects with destructors (boxed
// arrays) set `drop`, which destroys them before the memory is freed; such
// blocks are never grown by resizeBlock (its realloc path moves raw bytes):
// their owners grow them by allocating a new Block and moving the objects.
//
// ByteArray and MutableByteArray<S> are the untyped views every other array
// type is built on; they live here so that the element interface and the
// array modules can all see them without including one another.
#pragma once

#include <Control/Monad/ST.hpp>
#include <Kern/PtrEq.hpp>
#include <Kern/Ref.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Data::Primitive {

// The signed machine integer in which sizes, counts and indexes are given.
using Int = std::int64_t;

using ::Control::Monad::ST::RealWorld;

}  // namespace Data::Primitive

namespace Data::Primitive::Internal {

class Block;
using DropFn = void (*)(Block*) noexcept;

inline constexpr std::size_t kPayloadOffset = 48;

class Block;
using BlockRef = Kern::Ref<Block>;

class Block : public Kern::RefCounted {
 public:
  enum : std::uint32_t { Pinned = 1u };

  // A fresh Block with one reference and `bytes` bytes of uninitialised
  // payload. An alignment of 0 or 1 (or any divisor of 16) needs nothing
  // beyond the default; any other (up to 2^30) over-allocates and places the
  // payload at a common multiple of it and 16. Raises
  // std::bad_alloc when the memory is not there (a negative size included).
  static Block* allocate(Int bytes, bool pinned = false, Int alignment = 0, DropFn drop = nullptr);

  // Frees the memory (called by Kern::Ref when the last reference goes).
  static void destroy(Block* b) noexcept;

  [[nodiscard]] std::byte* payload() noexcept { return reinterpret_cast<std::byte*>(this) + kPayloadOffset; }
  [[nodiscard]] const std::byte* payload() const noexcept {
    return reinterpret_cast<const std::byte*>(this) + kPayloadOffset;
  }
  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }
  [[nodiscard]] bool pinned() const noexcept { return (flags_ & Pinned) != 0; }
  [[nodiscard]] DropFn drop() const noexcept { return drop_; }
  // The alignment the payload honours (16 unless asked for another).
  [[nodiscard]] std::size_t alignment() const noexcept { return align_; }

  // In place; n must not exceed size(). Objects past n are the owner's to
  // destroy first.
  // The shared empty Block is never written, so that threads may share it.
  void shrink(std::size_t n) noexcept {
    if (size_ != n) size_ = n;
  }
  // In place; n must not exceed capacity().
  void setSize(std::size_t n) noexcept {
    if (size_ != n) size_ = n;
  }

 private:
  friend BlockRef resizeBlock(BlockRef b, Int n);
  Block() = default;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  DropFn drop_ = nullptr;
  std::size_t offset_ = 0;  // from the start of the allocation to this header
  std::uint32_t flags_ = 0;
  std::uint32_t align_ = 16;
};

static_assert(sizeof(Block) <= kPayloadOffset);

inline BlockRef allocateBlock(Int bytes, bool pinned = false, Int alignment = 0, DropFn drop = nullptr) {
  return BlockRef(Block::allocate(bytes, pinned, alignment, drop), Kern::adoptRef);
}

// The byte length of `count` elements of `width` bytes; raises the arithmetic
// overflow exception instead of wrapping to a small allocation.
[[nodiscard]] Int byteCount(Int count, Int width);

// Resizes a plain byte Block to n bytes: in place when n fits the capacity,
// else in a new Block holding the first min(old size, n) bytes (the same
// memory moved when `b` held the only reference and is neither pinned nor
// aligned beyond the default). Keeps the pinned flag and the alignment.
BlockRef resizeBlock(BlockRef b, Int n);

// The shared Block of zero bytes.
[[nodiscard]] Block* emptyBlock() noexcept;

// The Block of an array handle, never null: a new or moved-from one is the
// shared empty Block, so that a moved-from array is empty and usable, as a
// standard container is (a plain BlockRef would be left null).
class HeldBlock {
 public:
  HeldBlock() noexcept : r_(BlockRef::retainRaw(emptyBlock())) {}
  explicit HeldBlock(BlockRef b) noexcept : r_(std::move(b)) {}
  HeldBlock(const HeldBlock&) noexcept = default;
  HeldBlock& operator=(const HeldBlock&) noexcept = default;
  HeldBlock(HeldBlock&& o) noexcept : r_(o.take()) {}
  HeldBlock& operator=(HeldBlock&& o) noexcept {
    if (this != &o) r_ = o.take();
    return *this;
  }

  [[nodiscard]] Block* operator->() const noexcept { return r_.get(); }
  [[nodiscard]] const BlockRef& ref() const noexcept { return r_; }
  // The reference, this one left the empty Block.
  [[nodiscard]] BlockRef take() noexcept { return std::exchange(r_, BlockRef::retainRaw(emptyBlock())); }

 private:
  BlockRef r_;
};

}  // namespace Data::Primitive::Internal

namespace Data::Primitive {

template <class S>
class MutableByteArray;

// An immutable run of bytes.
class ByteArray {
 public:
  // The shared empty array (also what a moved-from one is).
  ByteArray() noexcept = default;
  explicit ByteArray(Internal::BlockRef b) noexcept : b_(std::move(b)) {}

  [[nodiscard]] const std::uint8_t* contents() const noexcept {
    return reinterpret_cast<const std::uint8_t*>(b_->payload());
  }
  [[nodiscard]] Int size() const noexcept { return static_cast<Int>(b_->size()); }
  [[nodiscard]] bool empty() const noexcept { return b_->size() == 0; }
  [[nodiscard]] bool pinned() const noexcept { return b_->pinned(); }

  [[nodiscard]] const Internal::BlockRef& block() const& noexcept { return b_.ref(); }
  [[nodiscard]] Internal::BlockRef block() && noexcept { return b_.take(); }

 private:
  Internal::HeldBlock b_;
};

// A mutable run of bytes of the state thread S. Copies of the handle are the
// same array.
template <class S>
class MutableByteArray {
 public:
  using state_type = S;

  // The shared empty array (also what a moved-from one is).
  MutableByteArray() noexcept = default;
  explicit MutableByteArray(Internal::BlockRef b) noexcept : b_(std::move(b)) {}

  [[nodiscard]] std::uint8_t* contents() const noexcept { return reinterpret_cast<std::uint8_t*>(b_->payload()); }
  [[nodiscard]] Int size() const noexcept { return static_cast<Int>(b_->size()); }
  [[nodiscard]] bool empty() const noexcept { return b_->size() == 0; }
  [[nodiscard]] bool pinned() const noexcept { return b_->pinned(); }

  [[nodiscard]] const Internal::BlockRef& block() const& noexcept { return b_.ref(); }
  [[nodiscard]] Internal::BlockRef block() && noexcept { return b_.take(); }

 private:
  Internal::HeldBlock b_;
};

namespace Internal {
// Identity of the arrays of this library: the same Block.
template <class A>
struct SameBlock {
  static bool same(const A& a, const A& b) noexcept { return a.block().get() == b.block().get(); }
};
// Identity of a handle whose == is identity already (variables, tables).
template <class H>
struct SameHandle {
  static bool same(const H& a, const H& b) noexcept { return a == b; }
};
}  // namespace Internal

}  // namespace Data::Primitive

template <>
struct Kern::PtrEq<::Data::Primitive::ByteArray>
    : ::Data::Primitive::Internal::SameBlock<::Data::Primitive::ByteArray> {};
template <class S>
struct Kern::PtrEq<::Data::Primitive::MutableByteArray<S>>
    : ::Data::Primitive::Internal::SameBlock<::Data::Primitive::MutableByteArray<S>> {};
