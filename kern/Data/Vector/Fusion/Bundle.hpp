// Bundles: a stream of elements with the other ways of producing the same
// vector, so a consumer can take the cheapest.
//
// Bundle<ES, CS, V> holds, in this order, the element stream (any stream
// type: libfusion's Data::Stream::Monadic::Stream, whose state and step
// types are part of its type, so a bundle is a template over it), the
// chunk stream (a stream of Chunk values: a count and a writer that stores
// that many elements at the start of the mutable vector it is given), an
// optional whole vector V, and the size hint. Kern only holds the pieces:
// running streams is the stream library's.
//
// Size hints: Exact n, Max n (at most n), Unknown; `larger` and `smaller`
// combine two hints as the size of an outer and of an inner join would be.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include <Kern/Face.hpp>
#include <Kern/Show.hpp>

namespace Data::Vector::Fusion::Bundle {

class Size {
 public:
  enum class Kind : unsigned char { Exact, Max, Unknown };

  [[nodiscard]] static constexpr Size exact(std::int64_t n) noexcept { return Size(Kind::Exact, n); }
  [[nodiscard]] static constexpr Size max(std::int64_t n) noexcept { return Size(Kind::Max, n); }
  [[nodiscard]] static constexpr Size unknown() noexcept { return Size(Kind::Unknown, 0); }

  [[nodiscard]] constexpr Kind kind() const noexcept { return kind_; }
  // The count of Exact and Max; 0 for Unknown.
  [[nodiscard]] constexpr std::int64_t count() const noexcept { return n_; }
  // What a buffer may be allocated with: the count unless Unknown.
  [[nodiscard]] constexpr std::optional<std::int64_t> upperBound() const noexcept {
    return kind_ == Kind::Unknown ? std::nullopt : std::optional<std::int64_t>(n_);
  }

  friend constexpr bool operator==(const Size&, const Size&) noexcept = default;

 private:
  constexpr Size(Kind k, std::int64_t n) noexcept : kind_(k), n_(n) {}
  Kind kind_;
  std::int64_t n_;
};

// The platform's constructor names.
[[nodiscard]] constexpr Size Exact(std::int64_t n) noexcept { return Size::exact(n); }
[[nodiscard]] constexpr Size Max(std::int64_t n) noexcept { return Size::max(n); }
inline constexpr Size Unknown = Size::unknown();

// The hint of a result as long as the shorter of two.
[[nodiscard]] constexpr Size smaller(Size a, Size b) noexcept {
  using K = Size::Kind;
  if (a.kind() == K::Exact && b.kind() == K::Exact) return Exact(std::min(a.count(), b.count()));
  if (a.kind() == K::Unknown && b.kind() == K::Unknown) return Unknown;
  if (a.kind() == K::Unknown) return Max(b.count());
  if (b.kind() == K::Unknown) return Max(a.count());
  return Max(std::min(a.count(), b.count()));
}
// The hint of a result as long as the longer of two.
[[nodiscard]] constexpr Size larger(Size a, Size b) noexcept {
  using K = Size::Kind;
  if (a.kind() == K::Unknown || b.kind() == K::Unknown) return Unknown;
  if (a.kind() == K::Exact && b.kind() == K::Exact) return Exact(std::max(a.count(), b.count()));
  if (a.kind() == K::Max && b.kind() == K::Max) return Max(std::max(a.count(), b.count()));
  // One Exact e and one Max m: at least e, at most max(e, m).
  const Size e = a.kind() == K::Exact ? a : b, m = a.kind() == K::Exact ? b : a;
  return e.count() >= m.count() ? e : m;
}

// count elements, written by write(mvector) at its start.
template <class Writer>
struct Chunk {
  std::int64_t count;
  Writer write;
};
template <class Writer>
Chunk(std::int64_t, Writer) -> Chunk<Writer>;

template <class ElemStream, class ChunkStream, class V>
struct Bundle {
  using elem_stream = ElemStream;
  using chunk_stream = ChunkStream;
  using vector_type = V;

  ElemStream sElems;
  ChunkStream sChunks;
  std::optional<V> sVector;
  Size sSize;
};

template <class V, class ES, class CS>
[[nodiscard]] Bundle<ES, CS, V> fromStreams(ES elems, CS chunks, Size size, std::optional<V> whole = std::nullopt) {
  return Bundle<ES, CS, V>{std::move(elems), std::move(chunks), std::move(whole), size};
}
template <class ES, class CS, class V>
[[nodiscard]] const ES& elements(const Bundle<ES, CS, V>& b) noexcept {
  return b.sElems;
}
template <class ES, class CS, class V>
[[nodiscard]] const CS& chunks(const Bundle<ES, CS, V>& b) noexcept {
  return b.sChunks;
}
template <class ES, class CS, class V>
[[nodiscard]] Size size(const Bundle<ES, CS, V>& b) noexcept {
  return b.sSize;
}

inline std::ostream& operator<<(std::ostream& os, const Size& s);

}  // namespace Data::Vector::Fusion::Bundle

namespace Kern {
// "Exact 3", "Max 3", "Unknown", the count at 11.
template <>
struct Show<::Data::Vector::Fusion::Bundle::Size> : ShowDefaults<::Data::Vector::Fusion::Bundle::Size> {
  static void showsPrec(int d, const ::Data::Vector::Fusion::Bundle::Size& s, String& out) {
    using K = ::Data::Vector::Fusion::Bundle::Size::Kind;
    const std::int64_t n = s.count();
    if (s.kind() == K::Exact)
      showConstructor(d, "Exact", out, n);
    else if (s.kind() == K::Max)
      showConstructor(d, "Max", out, n);
    else
      showConstructor(d, "Unknown", out);
  }
};
}  // namespace Kern

inline std::ostream& Data::Vector::Fusion::Bundle::operator<<(std::ostream& os, const Size& s) {
  return Kern::showTo(os, s);
}

KERN_STD_FORMATTER(Data::Vector::Fusion::Bundle::Size);
