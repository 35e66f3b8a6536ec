// Chunked ("lazy") Unicode text: a list of strict texts, none of them empty.
// Two chunked texts with the same characters are equal however they are
// chunked. It is a chunked byte string whose chunks are each well-formed;
// later chunks may be produced on demand, as for the chunked byte strings.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <Data/ByteString/Lazy.hpp>
#include <Data/Text.hpp>
#include <Kern/LazyList.hpp>

namespace Data::Text::Lazy {

using Strict = ::Data::Text::Text;

class Text {
 public:
  // The empty text (no chunks).
  Text() noexcept = default;
  // The chunks given, the empty ones left out.
  explicit Text(const std::vector<Strict>& chunks);
  Text(std::initializer_list<Strict> chunks) : Text(std::vector<Strict>(chunks)) {}

  // The chunks, each well-formed on its own (they share the buffers).
  [[nodiscard]] std::vector<Strict> chunks() const;
  // The number of bytes.
  [[nodiscard]] std::size_t size() const noexcept { return b_.size(); }
  [[nodiscard]] bool empty() const noexcept { return b_.empty(); }
  // All the text in one strict text (the chunk itself when there is one).
  [[nodiscard]] Strict toStrict() const { return Strict::trusted(b_.toStrict()); }
  [[nodiscard]] std::string str() const { return toStrict().str(); }
  // The same bytes as a chunked byte string, chunk for chunk.
  [[nodiscard]] const ::Data::ByteString::Lazy::ByteString& byteString() const noexcept { return b_; }

  friend bool operator==(const Text& a, const Text& b) { return a.b_ == b.b_; }
  friend std::strong_ordering operator<=>(const Text& a, const Text& b) { return a.b_ <=> b.b_; }
  friend bool operator==(const Text& a, std::string_view b) { return a.size() == b.size() && a.toStrict() == b; }

  // Internal: chunks known to be well-formed, each on its own.
  [[nodiscard]] static Text trusted(::Data::ByteString::Lazy::ByteString b) noexcept {
    Text t;
    t.b_ = std::move(b);
    return t;
  }

 private:
  ::Data::ByteString::Lazy::ByteString b_;
};

[[nodiscard]] inline Text fromChunks(std::vector<Strict> chunks) { return Text(std::move(chunks)); }
[[nodiscard]] inline std::vector<Strict> toChunks(const Text& t) { return t.chunks(); }
[[nodiscard]] inline Text fromStrict(const Strict& t) { return Text({t}); }
[[nodiscard]] inline Strict toStrict(const Text& t) { return t.toStrict(); }
[[nodiscard]] inline const ::Data::ByteString::Lazy::ByteString& encodeUtf8(const Text& t) noexcept {
  return t.byteString();
}
[[nodiscard]] inline Text pack(Kern::StringView s) { return fromStrict(::Data::Text::pack(s)); }
[[nodiscard]] Kern::String unpack(const Text& t);

// The largest chunk that the packing of a character list makes, in bytes.
inline constexpr std::size_t listChunkSize = 16368;
// The characters of an on-demand list (a surrogate as U+FFFD), packed into
// chunks of at most listChunkSize bytes, each chunk read from the list when
// a consumer reaches it: an endless list gives an endless text.
[[nodiscard]] Text fromCharList(const Kern::LazyList<Kern::Char>& s);
// The characters, decoded chunk by chunk as the list is walked.
[[nodiscard]] Kern::LazyList<Kern::Char> toCharList(const Text& t);
// One chunk f(c) for each chunk c (a strict text to a strict text), each made
// when a consumer reaches it.
template <class F>
[[nodiscard]] Text mapChunks(F f, const Text& t) {
  auto walk = [f = std::move(f), at = t.byteString()]() mutable -> std::optional<::Data::ByteString::ByteString> {
    const auto* c = at.front();
    if (!c) return std::nullopt;
    Strict out = f(Strict::trusted(c->bytes));
    at = c->rest;
    return out.byteString();
  };
  return Text::trusted(::Data::ByteString::Lazy::ByteString::generate(std::move(walk)));
}
[[nodiscard]] inline bool null(const Text& t) noexcept { return t.empty(); }
// a's chunks, then b's, on demand.
[[nodiscard]] inline Text append(const Text& a, const Text& b) {
  return Text::trusted(::Data::ByteString::Lazy::append(a.byteString(), b.byteString()));
}

std::ostream& operator<<(std::ostream& os, const Text& t);

}  // namespace Data::Text::Lazy

namespace Kern {

template <>
struct Show<Data::Text::Lazy::Text> : ShowDefaults<Data::Text::Lazy::Text> {
  static void showsPrec(int d, const Data::Text::Lazy::Text& t, String& out) {
    Show<String>::showsPrec(d, Data::Text::Lazy::unpack(t), out);
  }
};

template <>
struct Monoid<Data::Text::Lazy::Text> {
  static Data::Text::Lazy::Text mempty() noexcept { return {}; }
  static Data::Text::Lazy::Text mappend(const Data::Text::Lazy::Text& a, const Data::Text::Lazy::Text& b) {
    return Data::Text::Lazy::append(a, b);
  }
};

// The bytes, whatever the chunking.
template <>
struct Hashable<Data::Text::Lazy::Text> : HashableBase<Data::Text::Lazy::Text, Hashable<Data::Text::Lazy::Text>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Data::Text::Lazy::Text& t) {
    return Hashable<Data::Text::Text>::hashWithSalt(salt, t.toStrict());
  }
};

}  // namespace Kern

KERN_STD_HASH(Data::Text::Lazy::Text);
KERN_STD_FORMATTER(Data::Text::Lazy::Text);
