// Byte-string builders: a description of bytes to write, run into a chunked
// byte string.
//
// A `Builder` is an immutable, shared value: the empty builder, a step (a
// function that writes into a `BuildState`), or the append of two builders
// (the first one's bytes, then the second's). Running it walks the appends
// with an explicit stack, so builders appended a million deep run and free
// without recursion.
//
// A `BuildState` is the running output: the free range of the current buffer
// (`pos()`, `end()`) and the chunks finished so far. A step that writes w
// bytes asks `ensure(w)` first: when fewer than w bytes are free, the bytes
// written so far become a chunk and a fresh buffer of at least w bytes comes
// (the buffer-full signal of the byte-string library, with w as its minimum
// size), so w bytes written at once never straddle two chunks. A strict byte
// string can be handed over as a chunk of its own (`insertChunk`, no copy),
// and `flush` ends the current chunk where it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <Data/ByteString.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Kern/Ref.hpp>

namespace Data::ByteString::Short {
class ShortByteString;
}

namespace Data::ByteString::Builder {

using Strict = ::Data::ByteString::ByteString;
using LazyBytes = ::Data::ByteString::Lazy::ByteString;

// The sizes of the buffers: the first one, then the next, each later one
// twice the one before up to maxSize (a buffer is larger when a single write
// asks for more). Growing buffers keep long outputs from being many small
// allocations.
struct AllocationStrategy {
  std::size_t firstSize = 4096 - 64;
  std::size_t nextSize = 32768 - 64;
  std::size_t maxSize = 32768 - 64;
};
// The default of toLazyByteString: from 4 KiB growing to 1 MiB.
inline constexpr AllocationStrategy defaultStrategy{4096 - 64, 32768 - 64, (1u << 20) - 64};

// Strict strings and lazy chunks longer than this are handed over as chunks
// of their own; shorter ones are copied.
inline constexpr std::size_t maximalCopySize = 8160;

class BuildState {
 public:
  explicit BuildState(AllocationStrategy s = defaultStrategy) noexcept : strategy_(s), next_(s.nextSize) {}
  BuildState(const BuildState&) = delete;
  BuildState& operator=(const BuildState&) = delete;

  [[nodiscard]] std::uint8_t* pos() const noexcept { return p_; }
  [[nodiscard]] std::uint8_t* end() const noexcept { return e_; }
  [[nodiscard]] std::size_t free() const noexcept { return static_cast<std::size_t>(e_ - p_); }
  // At least n bytes free at pos(); returns pos(). A buffer larger than
  // PTRDIFF_MAX bytes (from n or the strategy) raises std::bad_alloc.
  std::uint8_t* ensure(std::size_t n) {
    if (static_cast<std::size_t>(e_ - p_) < n) [[unlikely]]
      bufferFull(n);
    return p_;
  }
  // Marks the bytes up to p (inside the current range) as written.
  void setPos(std::uint8_t* p) noexcept { p_ = p; }
  void advance(std::size_t n) noexcept { p_ += n; }

  // The buffer-full signal: the bytes written end a chunk, and writing goes
  // on in a fresh buffer of at least min bytes (std::bad_alloc past
  // PTRDIFF_MAX, the bytes written so far kept).
  void bufferFull(std::size_t min);
  // Ends the current chunk here and emits s as a chunk of its own.
  void insertChunk(const Strict& s);
  // Copies n bytes, filling each buffer before the next is asked for.
  void copyBytes(const std::uint8_t* src, std::size_t n);
  // Ends the current chunk here (nothing when it is empty).
  void flush();
  // The chunks of everything written; the state is left empty.
  [[nodiscard]] LazyBytes finish();
  // Everything written as one strict string: the buffer itself when no chunk
  // was ended before, else the chunks copied together; the state is left empty.
  [[nodiscard]] Strict finishStrict();
  // The chunks finished so far (the current one not included).
  [[nodiscard]] const std::vector<Strict>& chunks() const noexcept { return chunks_; }

 private:
  void closeChunk();

  AllocationStrategy strategy_;
  std::size_t next_;
  std::shared_ptr<std::uint8_t[]> buf_;
  std::uint8_t* start_ = nullptr;  // where the current chunk began
  std::uint8_t* p_ = nullptr;
  std::uint8_t* e_ = nullptr;
  std::vector<Strict> chunks_;
};

class Builder {
 public:
  struct Node : Kern::RefCounted {
    virtual ~Node() = default;
    // Writes this node's bytes; an append node is walked by `run` instead.
    virtual void write(BuildState&) const = 0;
    const Node* left = nullptr;  // both set on an append node
    const Node* right = nullptr;
  };

  // The empty builder: writes nothing.
  Builder() noexcept = default;
  explicit Builder(Kern::Ref<const Node> n) noexcept : n_(std::move(n)) {}

  // A builder whose bytes are what f(BuildState&) writes; f is kept (copied
  // or moved) in the builder and may run any number of times.
  template <class F>
  [[nodiscard]] static Builder step(F f) {
    struct Leaf final : Node {
      explicit Leaf(F g) : f(std::move(g)) {}
      void write(BuildState& b) const override { f(b); }
      F f;
    };
    return Builder(Kern::Ref<const Node>(new Leaf(std::move(f)), Kern::adoptRef));
  }

  [[nodiscard]] bool isEmpty() const noexcept { return !n_; }
  // Writes the bytes into b, the appends walked with an explicit stack.
  void run(BuildState& b) const;

  // The first builder's bytes, then the second's.
  friend Builder append(const Builder& a, const Builder& b);
  friend Builder operator+(const Builder& a, const Builder& b) { return append(a, b); }

 private:
  Kern::Ref<const Node> n_;
};

[[nodiscard]] Builder append(const Builder& a, const Builder& b);
[[nodiscard]] inline Builder empty() noexcept { return Builder(); }
// The builders in order.
[[nodiscard]] Builder mconcat(std::span<const Builder> bs);

// Runs a builder into a chunked byte string.
[[nodiscard]] LazyBytes toLazyByteString(const Builder& b);
[[nodiscard]] LazyBytes toLazyByteStringWith(AllocationStrategy s, const Builder& b);

// Writing byte strings into a running state, and the builders that do it:
// a strict string (each lazy chunk in turn) longer than `maximalCopySize` is
// inserted as a chunk of its own, a shorter one copied; a short byte string
// is always copied.
void writeByteString(BuildState& b, const Strict& s);
void writeLazyByteString(BuildState& b, const LazyBytes& s);
void writeShortByteString(BuildState& b, const ::Data::ByteString::Short::ShortByteString& s);
[[nodiscard]] Builder byteString(const Strict& s);
[[nodiscard]] Builder lazyByteString(const LazyBytes& s);
[[nodiscard]] Builder shortByteString(const ::Data::ByteString::Short::ShortByteString& s);
// A builder that ends the current chunk.
[[nodiscard]] Builder flush();

}  // namespace Data::ByteString::Builder
