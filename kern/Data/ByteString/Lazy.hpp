// Chunked ("lazy") byte strings: a sequence of strict chunks, none of them
// empty, whose later chunks may be produced on demand. Two chunked strings
// with the same bytes are equal however they are chunked; only what walks
// the chunks (a hash that is told so) sees them.
//
//   ByteString(chunks), fromChunks, fromStrict, pack    all chunks present
//   ByteString::chunk(c, rest)                           c in front of rest
//   ByteString::defer(f)        f() gives the string, on the first look
//   ByteString::generate(next)  next() gives the next chunk (an optional
//                               strict string; absent at the end) each time
//                               a consumer reaches the end of the chunks so far
//
// A deferred part is computed once, on the first demand, by the thread that
// demands it, and then shared by every holder (a failure is kept and raised
// again on each demand, as Kern::Lazy does). An empty chunk from a producer
// is left out, so every chunk that a walk meets has a first byte.
//
// take, drop and splitAt share the chunks: a cut inside a chunk is a slice of
// its buffer, a cut at a chunk boundary keeps the rest as it is (not
// produced). take is itself produced chunk by chunk as it is walked; drop
// produces the chunks it skips and no further. Walking and releasing a long
// string take constant stack.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <Data/ByteString.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Ref.hpp>

namespace Data::ByteString::Lazy {

using Strict = ::Data::ByteString::ByteString;

struct Chunk;
class ChunkRange;

class ByteString {
 public:
  // The empty string (no chunks).
  ByteString() noexcept = default;
  ByteString(const ByteString&) = default;
  ByteString& operator=(const ByteString&) = default;
  // A moved-from string is empty: no handle left to a deferred rest.
  ByteString(ByteString&& o) noexcept : node_(std::move(o.node_)), later_(std::exchange(o.later_, std::nullopt)) {}
  ByteString& operator=(ByteString&& o) noexcept {
    if (this != &o) {
      node_ = std::move(o.node_);
      later_ = std::exchange(o.later_, std::nullopt);
    }
    return *this;
  }
  // The chunks given, the empty ones left out.
  explicit ByteString(std::vector<Strict> chunks);
  ByteString(std::initializer_list<Strict> chunks) : ByteString(std::vector<Strict>(chunks)) {}

  // c in front of rest (rest is not looked at); an empty c gives rest.
  [[nodiscard]] static ByteString chunk(Strict c, ByteString rest);
  // The string f() gives (f returns a ByteString), computed on the first look.
  template <class F>
  [[nodiscard]] static ByteString defer(F&& f);
  // The chunks that next() returns one call after another (std::optional of
  // a strict string, absent at the end; empty ones are skipped), each call
  // made when a consumer first reaches that chunk.
  template <class F>
  [[nodiscard]] static ByteString generate(F&& next);

  // The first chunk cell, produced if need be; null for the empty string.
  // It lives as long as this string (or a copy of it) does.
  [[nodiscard]] const Chunk* front() const;
  [[nodiscard]] bool empty() const { return front() == nullptr; }
  // True when the first chunk (or the end) is known without producing anything.
  [[nodiscard]] bool isEvaluated() const noexcept;

  // The chunks in order, an input range that produces them as it goes.
  [[nodiscard]] ChunkRange chunks() const;
  // The number of bytes: walks, and produces, every chunk.
  [[nodiscard]] std::size_t size() const;
  // The bytes in one strict string (the one chunk itself when there is one).
  [[nodiscard]] Strict toStrict() const;

  friend bool operator==(const ByteString& a, const ByteString& b) {
    return compareBytes(a, b) == std::strong_ordering::equal;
  }
  friend std::strong_ordering operator<=>(const ByteString& a, const ByteString& b) { return compareBytes(a, b); }

 private:
  static std::strong_ordering compareBytes(const ByteString& a, const ByteString& b);

  // Known: node_ (null for the end). Deferred: later_ holds what it will be.
  Kern::Ref<const Chunk> node_;
  std::optional<Kern::Lazy<ByteString>> later_;
};

// One chunk cell: a strict chunk of at least one byte and the rest after it.
struct Chunk : Kern::RefCounted {
  Chunk(Strict b, ByteString r) noexcept : bytes(std::move(b)), rest(std::move(r)) {}
  Strict bytes;
  ByteString rest;
};

// The chunks of a string, walked (and produced) in order. size() and
// operator[] walk from the front.
class ChunkRange {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Strict;
    using difference_type = std::ptrdiff_t;
    using pointer = const Strict*;
    using reference = const Strict&;
    iterator() noexcept = default;
    explicit iterator(const Chunk* c) noexcept : c_(c) {}
    const Strict& operator*() const noexcept { return c_->bytes; }
    const Strict* operator->() const noexcept { return &c_->bytes; }
    iterator& operator++() {
      c_ = c_->rest.front();
      return *this;
    }
    iterator operator++(int) {
      iterator t = *this;
      ++*this;
      return t;
    }
    // The cell, whose rest is the string after this chunk.
    [[nodiscard]] const Chunk* cell() const noexcept { return c_; }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.c_ == b.c_; }

   private:
    const Chunk* c_ = nullptr;
  };

  explicit ChunkRange(ByteString s) noexcept : s_(std::move(s)) {}
  [[nodiscard]] iterator begin() const { return iterator(s_.front()); }
  [[nodiscard]] iterator end() const noexcept { return iterator(); }
  [[nodiscard]] bool empty() const { return s_.empty(); }
  [[nodiscard]] std::size_t size() const;
  [[nodiscard]] const Strict& operator[](std::size_t i) const;

 private:
  ByteString s_;  // keeps the cells alive
};

inline ByteString::ByteString(std::vector<Strict> chunks) {
  for (std::size_t i = chunks.size(); i-- > 0;)
    if (!chunks[i].empty()) *this = chunk(std::move(chunks[i]), std::move(*this));
}

inline ByteString ByteString::chunk(Strict c, ByteString rest) {
  if (c.empty()) return rest;
  ByteString s;
  s.node_ = Kern::Ref<const Chunk>(new Chunk(std::move(c), std::move(rest)), Kern::adoptRef);
  return s;
}

template <class F>
ByteString ByteString::defer(F&& f) {
  ByteString s;
  s.later_.emplace(Kern::Lazy<ByteString>::defer(std::forward<F>(f)));
  return s;
}

namespace detail {
template <class G>
ByteString generated(std::shared_ptr<G> next) {
  return ByteString::defer([next = std::move(next)]() {
    for (;;) {
      std::optional<Strict> c = (*next)();
      if (!c) return ByteString();
      if (!c->empty()) return ByteString::chunk(std::move(*c), generated(next));
    }
  });
}
}  // namespace detail

// Each cell calls the producer only after the cell before it has been made,
// so the calls come one after another, in order, whatever thread demands them.
template <class F>
ByteString ByteString::generate(F&& next) {
  return detail::generated(std::make_shared<std::decay_t<F>>(std::forward<F>(next)));
}

inline const Chunk* ByteString::front() const {
  const ByteString* p = this;
  while (p->later_) p = &p->later_->value();
  return p->node_.get();
}

inline bool ByteString::isEvaluated() const noexcept {
  const ByteString* p = this;
  while (p->later_) {
    if (!p->later_->isEvaluated()) return false;
    p = &p->later_->value();
  }
  return true;
}

inline ChunkRange ByteString::chunks() const { return ChunkRange(*this); }

// The platform's names.
[[nodiscard]] inline ByteString empty() noexcept { return ByteString(); }
[[nodiscard]] inline ByteString fromChunks(std::vector<Strict> chunks) { return ByteString(std::move(chunks)); }
[[nodiscard]] std::vector<Strict> toChunks(const ByteString& s);
[[nodiscard]] inline ByteString fromStrict(const Strict& s) { return ByteString::chunk(s, ByteString()); }
[[nodiscard]] inline Strict toStrict(const ByteString& s) { return s.toStrict(); }
[[nodiscard]] inline ByteString pack(const std::vector<std::uint8_t>& bytes) { return fromStrict(Strict(bytes)); }
[[nodiscard]] std::vector<std::uint8_t> unpack(const ByteString& s);
[[nodiscard]] inline std::int64_t length(const ByteString& s) { return static_cast<std::int64_t>(s.size()); }
[[nodiscard]] inline bool null(const ByteString& s) { return s.empty(); }
// a's chunks, then b's; neither is looked at before the result is walked,
// and b only once a has been walked to its end.
[[nodiscard]] ByteString append(const ByteString& a, const ByteString& b);

// The first n bytes (all when fewer), produced chunk by chunk as it is
// walked; n of 0 or less gives the empty string.
[[nodiscard]] ByteString take(std::int64_t n, const ByteString& s);
// Without the first n bytes: the chunk where the cut falls becomes a slice,
// the chunks after it are s's own; n of 0 or less gives s itself.
[[nodiscard]] ByteString drop(std::int64_t n, const ByteString& s);
[[nodiscard]] std::pair<ByteString, ByteString> splitAt(std::int64_t n, const ByteString& s);
// The first byte and the rest, absent for the empty string.
[[nodiscard]] std::optional<std::pair<std::uint8_t, ByteString>> uncons(const ByteString& s);
// Without the first byte; the empty string raises ErrorCall
// "Data.ByteString.Lazy.tail: empty ByteString".
[[nodiscard]] ByteString tail(const ByteString& s);
// The offset of the first byte equal to b, produced up to it; absent when none.
[[nodiscard]] std::optional<std::int64_t> elemIndex(std::uint8_t b, const ByteString& s);

}  // namespace Data::ByteString::Lazy

namespace Kern {

// The same literal as the strict form of the same bytes.
template <>
struct Show<Data::ByteString::Lazy::ByteString> : ShowDefaults<Data::ByteString::Lazy::ByteString> {
  static void showsPrec(int, const Data::ByteString::Lazy::ByteString& s, String& out) {
    Data::ByteString::detail::showBytes(s.toStrict().bytes(), out);
  }
};

// Concatenation, on demand, the empty string as unit.
template <>
struct Monoid<Data::ByteString::Lazy::ByteString> {
  static Data::ByteString::Lazy::ByteString mempty() noexcept { return {}; }
  static Data::ByteString::Lazy::ByteString mappend(const Data::ByteString::Lazy::ByteString& a,
                                                    const Data::ByteString::Lazy::ByteString& b) {
    return Data::ByteString::Lazy::append(a, b);
  }
};

// The bytes, whatever the chunking.
template <>
struct Hashable<Data::ByteString::Lazy::ByteString>
    : HashableBase<Data::ByteString::Lazy::ByteString, Hashable<Data::ByteString::Lazy::ByteString>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Data::ByteString::Lazy::ByteString& s) {
    return Hashable<Data::ByteString::ByteString>::hashWithSalt(salt, s.toStrict());
  }
};

}  // namespace Kern

namespace Data::ByteString::Lazy {
inline std::ostream& operator<<(std::ostream& os, const ByteString& s) { return Kern::showTo(os, s); }
}  // namespace Data::ByteString::Lazy

KERN_STD_HASH(Data::ByteString::Lazy::ByteString);
KERN_STD_FORMATTER(Data::ByteString::Lazy::ByteString);
