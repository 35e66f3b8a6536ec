// Strict Unicode text: well-formed UTF-8 in a shared immutable buffer.
//
// A Text is a byte string (a buffer, a start and a length in bytes) whose
// bytes are always well-formed UTF-8: it is made from bytes only through
// validation (`decodeUtf8`, `decodeUtf8Maybe`, the checked constructor),
// from characters by encoding them (`pack`, a surrogate written as U+FFFD),
// or as a slice of another text at character boundaries. Slices share the
// buffer; nothing is copied. Bytes are read directly (`byteAt`, `data`,
// `view`), so scanners test bytes at offsets and never decode.
//
// Comparison is by bytes, which for UTF-8 is the order of the code points.
// The text form is the string literal of the characters; << writes the
// UTF-8 itself; the hash is that of the bytes.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <Data/ByteString.hpp>
#include <Kern/Char.hpp>
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Show.hpp>

namespace Data::Text {

// The length of the longest well-formed UTF-8 prefix of the bytes (no
// overlong forms, no encoded surrogates, nothing above U+10FFFF).
[[nodiscard]] std::size_t validUtf8Prefix(std::string_view bytes) noexcept;
[[nodiscard]] inline bool isValidUtf8(std::string_view bytes) noexcept {
  return validUtf8Prefix(bytes) == bytes.size();
}

// The length of the UTF-8 sequence that a lead byte begins: 1 below 0x80,
// 2 for 110xxxxx, 3 for 1110xxxx, otherwise 4.
[[nodiscard]] constexpr std::size_t utf8LengthOfLead(std::uint8_t b) noexcept {
  return b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
}

class Text {
 public:
  using value_type = std::uint8_t;
  using const_iterator = const std::uint8_t*;

  // The empty text.
  Text() noexcept = default;
  // The bytes copied into a new buffer; raises ErrorCall
  // "Data.Text: invalid UTF-8 at byte N" when they are not well-formed.
  explicit Text(std::string_view utf8);
  explicit Text(const char* utf8) : Text(std::string_view(utf8)) {}
  explicit Text(const std::string& utf8) : Text(std::string_view(utf8)) {}

  // Validated views of a byte string's buffer (no copy), or nothing.
  [[nodiscard]] static std::optional<Text> fromByteString(const ::Data::ByteString::ByteString& bytes);
  // Validated copies, or nothing.
  [[nodiscard]] static std::optional<Text> fromUtf8(std::string_view bytes);

  // The bytes.
  [[nodiscard]] const std::uint8_t* data() const noexcept { return b_.data(); }
  [[nodiscard]] std::size_t size() const noexcept { return b_.size(); }
  [[nodiscard]] bool empty() const noexcept { return b_.empty(); }
  [[nodiscard]] std::uint8_t byteAt(std::size_t i) const noexcept { return b_[i]; }
  [[nodiscard]] const_iterator begin() const noexcept { return b_.begin(); }
  [[nodiscard]] const_iterator end() const noexcept { return b_.end(); }
  [[nodiscard]] std::string_view view() const noexcept {
    return {reinterpret_cast<const char*>(b_.data()), b_.size()};
  }
  [[nodiscard]] std::string str() const { return std::string(view()); }
  // The byte string of the same bytes, sharing the buffer.
  [[nodiscard]] const ::Data::ByteString::ByteString& byteString() const noexcept { return b_; }
  // The buffer and where this text starts in it.
  [[nodiscard]] const std::shared_ptr<const std::uint8_t[]>& buffer() const noexcept { return b_.buffer(); }
  [[nodiscard]] std::size_t offset() const noexcept {
    return b_.empty() ? 0 : static_cast<std::size_t>(b_.data() - b_.buffer().get());
  }

  // Whether byte i starts a character (the end counts as one).
  [[nodiscard]] bool isBoundary(std::size_t i) const noexcept {
    return i >= size() || (b_[i] & 0xC0) != 0x80;
  }
  // Bytes [off, off + n), clamped to the text; shares the buffer. Both ends
  // must fall on character boundaries, else ErrorCall
  // "Data.Text.slice: not at a character boundary".
  [[nodiscard]] Text slice(std::size_t off, std::size_t n) const;
  // The bytes from off on (a character boundary, as for slice).
  [[nodiscard]] Text dropBytes(std::size_t off) const { return slice(off, size()); }

  // The character that starts at byte i (a boundary below size()) and the
  // number of bytes it takes.
  [[nodiscard]] std::pair<Kern::Char, std::size_t> charAt(std::size_t i) const noexcept;
  // The number of characters.
  [[nodiscard]] std::size_t length() const noexcept;

  friend bool operator==(const Text& a, const Text& b) noexcept { return a.b_ == b.b_; }
  friend std::strong_ordering operator<=>(const Text& a, const Text& b) noexcept { return a.b_ <=> b.b_; }
  friend bool operator==(const Text& a, std::string_view b) noexcept { return a.view() == b; }

  // Internal: bytes known to be well-formed (a builder's own output).
  [[nodiscard]] static Text trusted(::Data::ByteString::ByteString b) noexcept {
    Text t;
    t.b_ = std::move(b);
    return t;
  }

 private:
  ::Data::ByteString::ByteString b_;
};

// The characters encoded (a surrogate or a value past U+10FFFF as U+FFFD).
[[nodiscard]] Text pack(Kern::StringView s);
[[nodiscard]] Kern::String unpack(const Text& t);
[[nodiscard]] inline Text empty() noexcept { return Text(); }
[[nodiscard]] Text singleton(Kern::Char c);
[[nodiscard]] Text append(const Text& a, const Text& b);
[[nodiscard]] inline Text operator+(const Text& a, const Text& b) { return append(a, b); }
[[nodiscard]] inline std::int64_t length(const Text& t) noexcept { return static_cast<std::int64_t>(t.length()); }
[[nodiscard]] inline bool null(const Text& t) noexcept { return t.empty(); }

// The encoding module's names: bytes to text, checked, and back.
// decodeUtf8 raises as the checked constructor does.
[[nodiscard]] Text decodeUtf8(const ::Data::ByteString::ByteString& bytes);
[[nodiscard]] inline std::optional<Text> decodeUtf8Maybe(const ::Data::ByteString::ByteString& bytes) {
  return Text::fromByteString(bytes);
}
[[nodiscard]] inline const ::Data::ByteString::ByteString& encodeUtf8(const Text& t) noexcept {
  return t.byteString();
}

std::ostream& operator<<(std::ostream& os, const Text& t);

}  // namespace Data::Text

namespace Kern {

// The string literal of the characters, as for Kern::String.
template <>
struct Show<Data::Text::Text> : ShowDefaults<Data::Text::Text> {
  static void showsPrec(int d, const Data::Text::Text& t, String& out) {
    Show<String>::showsPrec(d, Data::Text::unpack(t), out);
  }
};

template <>
struct Monoid<Data::Text::Text> {
  static Data::Text::Text mempty() noexcept { return {}; }
  static Data::Text::Text mappend(const Data::Text::Text& a, const Data::Text::Text& b) {
    return Data::Text::append(a, b);
  }
};

// The bytes, as std::string hashes them.
template <>
struct Hashable<Data::Text::Text> : HashableBase<Data::Text::Text, Hashable<Data::Text::Text>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Data::Text::Text& t) noexcept {
    return Hashable<std::string_view>::hashWithSalt(salt, t.view());
  }
};

}  // namespace Kern

KERN_STD_HASH(Data::Text::Text);
KERN_STD_FORMATTER(Data::Text::Text);
