// Characters, strings, show forms and text written one byte per character:
// the low 8 bits of the code point (U+20AC as AC).
#pragma once

#include <Data/Text.hpp>
#include <Data/Text/Lazy.hpp>
#include <Flare/ByteString/Builder/Compat/Write.hpp>
#include <Kern/Show.hpp>

namespace Flare::ByteString::Builder::Char8 {

using Builder = ::Data::ByteString::Builder::Internal::Builder;

// Writes characters as single bytes by keeping the low 8 bits, so different characters can give
// the same byte: U+0141 and U+0041 both give 41. The same store exists in two shapes, a fixed one
// that returns nothing and a bounded one that returns the new end. Writes are made from the fixed
// shape, builders from the bounded one.
struct StoreLow8 {
  void operator()(Kern::Char c, std::uint8_t* p) const noexcept { *p = static_cast<std::uint8_t>(c & 0xFF); }
};
struct BoundedLow8 {
  std::uint8_t* operator()(Kern::Char c, std::uint8_t* p) const noexcept {
    *p = static_cast<std::uint8_t>(c & 0xFF);
    return p + 1;
  }
};
// The size of 1 must match what StoreLow8 stores, since writePrimFixed moves the pointer by it.
inline constexpr ::Data::ByteString::Builder::Internal::FP<Kern::Char, StoreLow8> char8Fixed{1, {}};
inline constexpr ::Data::ByteString::Builder::Internal::BP<Kern::Char, BoundedLow8> char8{1, {}};

[[nodiscard]] inline Internal::Write::Write writeChar(Kern::Char c) { return Compat::Write::writePrimFixed(char8Fixed, c); }
// The character is forced only when the poke runs; the bound of 1 is known without it.
[[nodiscard]] inline Internal::Write::Write writeChar(const Kern::Lazy<Kern::Char>& c) { return Compat::Write::writePrimFixed(char8Fixed, c); }
[[nodiscard]] inline Builder fromChar(Kern::Char c) { return ::Data::ByteString::Builder::Internal::primBounded(char8, c); }
[[nodiscard]] Builder fromString(Kern::StringView s);
[[nodiscard]] Builder fromText(const ::Data::Text::Text& t);
[[nodiscard]] Builder fromLazyText(const ::Data::Text::Lazy::Text& t);
template <Kern::Showable T>
[[nodiscard]] Builder fromShow(const T& x) {
  return fromString(Kern::show(x));
}

}  // namespace Flare::ByteString::Builder::Char8
