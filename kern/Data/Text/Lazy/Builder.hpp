// The text builder: a description of text to write, run into chunked or
// strict text.
//
// A Builder is an immutable shared value over the byte-string builder: the
// empty builder, a step that writes characters, or the append of two
// builders. What it writes is always well-formed UTF-8: a step writes through
// a `Writer`, which encodes every character it is given (a surrogate code,
// or a value past U+10FFFF, as U+FFFD), and the texts it appends are
// well-formed already. No character is ever cut across two chunks, so each
// chunk of the result is a text of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>
#include <utility>

#include <Data/ByteString/Builder.hpp>
#include <Data/Text.hpp>
#include <Data/Text/Lazy.hpp>
#include <Kern/Char.hpp>

namespace Data::Text::Lazy::Builder {

// Writes characters into a running byte-string build.
class Writer {
 public:
  explicit Writer(::Data::ByteString::Builder::BuildState& s) noexcept : s_(s) {}

  // One character, encoded; a surrogate or a value past U+10FFFF as U+FFFD.
  void put(Kern::Char c) {
    if (c < 0x80) [[likely]] {
      *s_.ensure(1) = static_cast<std::uint8_t>(c);
      s_.advance(1);
      return;
    }
    putWide(c);
  }
  // Characters below U+0080 given as bytes (anything else is taken as the
  // code point of that byte's value and encoded).
  void putAscii(std::string_view s) {
    std::uint8_t* p = s_.ensure(s.size());
    std::size_t i = 0;
    for (; i < s.size() && static_cast<std::uint8_t>(s[i]) < 0x80; ++i) p[i] = static_cast<std::uint8_t>(s[i]);
    s_.advance(i);
    for (; i < s.size(); ++i) put(static_cast<std::uint8_t>(s[i]));
  }
  // A whole text, never cut between two characters.
  void put(const ::Data::Text::Text& t);

 private:
  void putWide(Kern::Char c);
  ::Data::ByteString::Builder::BuildState& s_;
};

class Builder {
 public:
  // The empty builder.
  Builder() noexcept = default;

  // A builder whose characters are what f(Writer&) writes; f is kept in the
  // builder and may run any number of times.
  template <class F>
  [[nodiscard]] static Builder step(F f) {
    return Builder(::Data::ByteString::Builder::Builder::step(
        [g = std::move(f)](::Data::ByteString::Builder::BuildState& s) {
          Writer w(s);
          g(w);
        }));
  }

  [[nodiscard]] bool isEmpty() const noexcept { return b_.isEmpty(); }
  // The UTF-8 bytes it writes, as a byte-string builder.
  [[nodiscard]] const ::Data::ByteString::Builder::Builder& bytes() const noexcept { return b_; }
  // Appends the UTF-8 text to s.
  void runTo(std::string& s) const;

  friend Builder operator+(const Builder& a, const Builder& b) { return Builder(a.b_ + b.b_); }
  Builder& operator+=(const Builder& b) { return *this = *this + b; }

 private:
  explicit Builder(::Data::ByteString::Builder::Builder b) noexcept : b_(std::move(b)) {}
  ::Data::ByteString::Builder::Builder b_;
};

[[nodiscard]] inline Builder empty() noexcept { return Builder(); }
[[nodiscard]] inline Builder append(const Builder& a, const Builder& b) { return a + b; }
[[nodiscard]] Builder mconcat(std::span<const Builder> bs);
// One character; a surrogate code (or a value past U+10FFFF) as U+FFFD.
[[nodiscard]] Builder singleton(Kern::Char c);
[[nodiscard]] Builder fromText(const ::Data::Text::Text& t);
[[nodiscard]] Builder fromLazyText(const ::Data::Text::Lazy::Text& t);
[[nodiscard]] Builder fromString(Kern::StringView s);
// UTF-8 bytes, validated first (ErrorCall as for the checked Text).
[[nodiscard]] Builder fromUtf8(std::string_view utf8);

// Runs a builder.
[[nodiscard]] ::Data::Text::Lazy::Text toLazyText(const Builder& b);
// With chunks of at least `chunkSize` bytes where possible.
[[nodiscard]] ::Data::Text::Lazy::Text toLazyTextWith(std::size_t chunkSize, const Builder& b);
[[nodiscard]] ::Data::Text::Text toStrictText(const Builder& b);

// The text it writes.
std::ostream& operator<<(std::ostream& os, const Builder& b);

}  // namespace Data::Text::Lazy::Builder
