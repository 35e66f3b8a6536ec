// Strict byte strings: an immutable run of bytes in a shared buffer.
//
// Building from bytes or text, reading the bytes (data/size, iterators over
// std::uint8_t), comparison by content, the text form, and slices: copies,
// `take`, `drop`, `splitAt` and `slice` share the buffer (no bytes are
// copied); `append` and `concat` copy into a new buffer, except that joining
// one non-empty piece gives that piece itself.
//
// The text form is the string literal of the bytes read as the characters
// U+0000 to U+00FF: the bytes 61 62 0a show as "\"ab\\n\"".
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Show.hpp>

namespace Data::ByteString {

class ByteString {
 public:
  using value_type = std::uint8_t;
  using const_iterator = const std::uint8_t*;
  using iterator = const_iterator;

  // The empty string.
  ByteString() noexcept = default;
  ByteString(const ByteString&) = default;
  ByteString& operator=(const ByteString&) = default;
  // A moved-from string is empty: no view into bytes it no longer keeps.
  ByteString(ByteString&& o) noexcept
      : buf_(std::move(o.buf_)), p_(std::exchange(o.p_, nullptr)), n_(std::exchange(o.n_, 0)) {}
  ByteString& operator=(ByteString&& o) noexcept {
    if (this != &o) {
      buf_ = std::move(o.buf_);
      p_ = std::exchange(o.p_, nullptr);
      n_ = std::exchange(o.n_, 0);
    }
    return *this;
  }
  explicit ByteString(std::span<const std::uint8_t> bytes) { assign(bytes.data(), bytes.size()); }
  ByteString(std::initializer_list<std::uint8_t> bytes) { assign(bytes.begin(), bytes.size()); }
  // The bytes of s as they are (no encoding is applied).
  explicit ByteString(std::string_view s) { assign(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()); }

  [[nodiscard]] const std::uint8_t* data() const noexcept { return p_; }
  [[nodiscard]] std::size_t size() const noexcept { return n_; }
  [[nodiscard]] bool empty() const noexcept { return n_ == 0; }
  [[nodiscard]] const_iterator begin() const noexcept { return p_; }
  [[nodiscard]] const_iterator end() const noexcept { return p_ + n_; }
  [[nodiscard]] std::uint8_t operator[](std::size_t i) const noexcept { return p_[i]; }
  [[nodiscard]] std::span<const std::uint8_t> bytes() const noexcept { return {p_, n_}; }

  // A view of n bytes at p inside buf, which keeps them alive (no copy).
  [[nodiscard]] static ByteString fromShared(std::shared_ptr<const std::uint8_t[]> buf, const std::uint8_t* p,
                                             std::size_t n) noexcept {
    ByteString s;
    if (n == 0) return s;
    s.buf_ = std::move(buf);
    s.p_ = p;
    s.n_ = n;
    return s;
  }
  // Bytes [off, off + n) of this string, clamped to its length; shares the buffer.
  [[nodiscard]] ByteString slice(std::size_t off, std::size_t n) const noexcept {
    if (off >= n_ || n == 0) return ByteString();
    if (n > n_ - off) n = n_ - off;
    ByteString s;
    s.buf_ = buf_;
    s.p_ = p_ + off;
    s.n_ = n;
    return s;
  }
  // Drops the first n bytes in place (n at most the length).
  void unsafeDropInPlace(std::size_t n) noexcept {
    p_ += n;
    n_ -= n;
    if (n_ == 0) *this = ByteString();
  }
  // The buffer that keeps the bytes alive (empty for the empty string).
  [[nodiscard]] const std::shared_ptr<const std::uint8_t[]>& buffer() const noexcept { return buf_; }

  friend bool operator==(const ByteString& a, const ByteString& b) noexcept {
    return a.n_ == b.n_ && (a.n_ == 0 || std::memcmp(a.p_, b.p_, a.n_) == 0);
  }
  // By bytes, unsigned; a proper prefix is smaller.
  friend std::strong_ordering operator<=>(const ByteString& a, const ByteString& b) noexcept {
    const std::size_t n = a.n_ < b.n_ ? a.n_ : b.n_;
    const int c = n == 0 ? 0 : std::memcmp(a.p_, b.p_, n);
    if (c != 0) return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.n_ <=> b.n_;
  }

 private:
  void assign(const std::uint8_t* p, std::size_t n) {
    if (n == 0) return;
    std::shared_ptr<std::uint8_t[]> buf(new std::uint8_t[n]);
    std::memcpy(buf.get(), p, n);
    p_ = buf.get();
    n_ = n;
    buf_ = std::move(buf);
  }

  std::shared_ptr<const std::uint8_t[]> buf_;
  const std::uint8_t* p_ = nullptr;
  std::size_t n_ = 0;
};

// The platform's names.
[[nodiscard]] inline ByteString pack(const std::vector<std::uint8_t>& bytes) { return ByteString(bytes); }
[[nodiscard]] inline std::vector<std::uint8_t> unpack(const ByteString& s) {
  return std::vector<std::uint8_t>(s.begin(), s.end());
}
[[nodiscard]] inline std::int64_t length(const ByteString& s) noexcept { return static_cast<std::int64_t>(s.size()); }
[[nodiscard]] inline bool null(const ByteString& s) noexcept { return s.empty(); }

// Prefixes and suffixes share the buffer; a count of 0 or less takes nothing
// and drops nothing, one past the length takes or drops everything.
[[nodiscard]] inline ByteString take(std::int64_t n, const ByteString& s) noexcept {
  return n <= 0 ? ByteString() : s.slice(0, static_cast<std::size_t>(n));
}
[[nodiscard]] inline ByteString drop(std::int64_t n, const ByteString& s) noexcept {
  return n <= 0 ? s : s.slice(static_cast<std::size_t>(n), s.size());
}
[[nodiscard]] inline std::pair<ByteString, ByteString> splitAt(std::int64_t n, const ByteString& s) noexcept {
  return {take(n, s), drop(n, s)};
}
// One new buffer holding the pieces in order; a single non-empty piece is
// returned as it is.
[[nodiscard]] ByteString concat(std::span<const ByteString> parts);
[[nodiscard]] ByteString append(const ByteString& a, const ByteString& b);

namespace detail {
// The string literal of bytes read as U+0000..U+00FF.
void showBytes(std::span<const std::uint8_t> bytes, Kern::String& out);
}  // namespace detail

}  // namespace Data::ByteString

namespace Kern {

template <>
struct Show<Data::ByteString::ByteString> : ShowDefaults<Data::ByteString::ByteString> {
  static void showsPrec(int, const Data::ByteString::ByteString& s, String& out) {
    Data::ByteString::detail::showBytes(s.bytes(), out);
  }
};

// Concatenation, the empty string as unit.
template <>
struct Monoid<Data::ByteString::ByteString> {
  static Data::ByteString::ByteString mempty() noexcept { return {}; }
  static Data::ByteString::ByteString mappend(const Data::ByteString::ByteString& a,
                                              const Data::ByteString::ByteString& b) {
    return Data::ByteString::append(a, b);
  }
};

// The bytes, as the layer hashes any byte string.
template <>
struct Hashable<Data::ByteString::ByteString>
    : HashableBase<Data::ByteString::ByteString, Hashable<Data::ByteString::ByteString>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Data::ByteString::ByteString& s) noexcept {
    return Hashable<std::string_view>::hashWithSalt(
        salt, std::string_view(reinterpret_cast<const char*>(s.data()), s.size()));
  }
};

}  // namespace Kern

namespace Data::ByteString {
inline std::ostream& operator<<(std::ostream& os, const ByteString& s) { return Kern::showTo(os, s); }
}  // namespace Data::ByteString

KERN_STD_HASH(Data::ByteString::ByteString);
KERN_STD_FORMATTER(Data::ByteString::ByteString);
