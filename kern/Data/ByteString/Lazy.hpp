// Chunked ("lazy") byte strings: a list of strict byte strings, none of them
// empty. Two chunked strings with the same bytes are equal however they are
// chunked; only what walks the chunks (a hash that is told so) sees them.
//
// This holds only what the hashing libraries need so far. The chunks are all
// present: production on demand comes when a library needs it.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include <Data/ByteString.hpp>

namespace Data::ByteString::Lazy {

using Strict = ::Data::ByteString::ByteString;

class ByteString {
 public:
  // The empty string (no chunks).
  ByteString() noexcept = default;
  // The chunks given, the empty ones left out.
  explicit ByteString(std::vector<Strict> chunks) : chunks_(std::move(chunks)) {
    std::erase_if(chunks_, [](const Strict& c) { return c.empty(); });
    for (const Strict& c : chunks_) n_ += c.size();
  }
  ByteString(std::initializer_list<Strict> chunks) : ByteString(std::vector<Strict>(chunks)) {}

  [[nodiscard]] std::span<const Strict> chunks() const noexcept { return chunks_; }
  [[nodiscard]] std::size_t size() const noexcept { return n_; }
  [[nodiscard]] bool empty() const noexcept { return n_ == 0; }

  // The bytes in one strict string.
  [[nodiscard]] Strict toStrict() const {
    if (chunks_.size() == 1) return chunks_[0];
    std::vector<std::uint8_t> all;
    all.reserve(n_);
    for (const Strict& c : chunks_) all.insert(all.end(), c.begin(), c.end());
    return Strict(all);
  }

  friend bool operator==(const ByteString& a, const ByteString& b) {
    return a.n_ == b.n_ && compareBytes(a, b) == std::strong_ordering::equal;
  }
  friend std::strong_ordering operator<=>(const ByteString& a, const ByteString& b) { return compareBytes(a, b); }

 private:
  static std::strong_ordering compareBytes(const ByteString& a, const ByteString& b);

  std::vector<Strict> chunks_;
  std::size_t n_ = 0;
};

[[nodiscard]] inline ByteString fromChunks(std::vector<Strict> chunks) { return ByteString(std::move(chunks)); }
[[nodiscard]] inline std::vector<Strict> toChunks(const ByteString& s) {
  return std::vector<Strict>(s.chunks().begin(), s.chunks().end());
}
[[nodiscard]] inline ByteString fromStrict(const Strict& s) { return ByteString({s}); }
[[nodiscard]] inline Strict toStrict(const ByteString& s) { return s.toStrict(); }
[[nodiscard]] inline ByteString pack(const std::vector<std::uint8_t>& bytes) { return fromStrict(Strict(bytes)); }
[[nodiscard]] inline std::int64_t length(const ByteString& s) noexcept { return static_cast<std::int64_t>(s.size()); }
[[nodiscard]] inline bool null(const ByteString& s) noexcept { return s.empty(); }

}  // namespace Data::ByteString::Lazy

namespace Kern {

// The same literal as the strict form of the same bytes.
template <>
struct Show<Data::ByteString::Lazy::ByteString> : ShowDefaults<Data::ByteString::Lazy::ByteString> {
  static void showsPrec(int, const Data::ByteString::Lazy::ByteString& s, String& out) {
    Data::ByteString::detail::showBytes(s.toStrict().bytes(), out);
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
