// The byte layer beneath the operating-system strings: raw array wrappers,
// trimmed construction, little-endian 16-bit units, lists and C wide strings
// of units, byte comparison and search, and the fixed error texts.
//
// BA is an immutable array (a ShortByteString viewed without copying), MBA a
// fresh mutable one of one owner (kern's MutableShort). Offsets and counts of
// the array primitives are in bytes; units are read and written as byte
// pairs, low byte first, so no alignment is needed.
//
// Odd byte counts: the unit list and the C wide-string forms (unpackWord16,
// newCWString, useAsCWString, useAsCWStringLen) raise the unevenness error
// rather than read outside the string, as findFromEndUntil does rather than
// take misaligned units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <Data/ByteString/Short.hpp>
#include <Kern/Char.hpp>

namespace System::OsPath::Data::ByteString::Short {

using ::Data::ByteString::Short::ShortByteString;
using ::Data::ByteString::Short::MutableShort;

struct BA {
  ShortByteString array;
  [[nodiscard]] const std::uint8_t* data() const noexcept { return array.data(); }
  [[nodiscard]] std::size_t size() const noexcept { return array.size(); }
};
using MBA = MutableShort;

[[nodiscard]] inline BA asBA(const ShortByteString& s) noexcept { return BA{s}; }
[[nodiscard]] inline BA unsafeFreezeByteArray(MBA& m) noexcept { return BA{m.freeze()}; }
[[nodiscard]] inline MBA newByteArray(std::size_t n) { return MBA(n); }
// Arrays never move here, so the pinned kind is the same array.
[[nodiscard]] inline MBA newPinnedByteArray(std::size_t n) { return MBA(n); }
void copyByteArray(const BA& src, std::size_t srcOff, MBA& dst, std::size_t dstOff, std::size_t n) noexcept;
void copyMutableByteArray(const MBA& src, std::size_t srcOff, MBA& dst, std::size_t dstOff, std::size_t n) noexcept;
void copyAddrToByteArray(const void* src, MBA& dst, std::size_t dstOff, std::size_t n) noexcept;
void setByteArray(MBA& dst, std::size_t off, std::size_t n, int value) noexcept;
[[nodiscard]] inline std::uint8_t indexWord8Array(const BA& a, std::size_t off) noexcept { return a.data()[off]; }
[[nodiscard]] constexpr std::uint16_t decodeWord16LERaw(std::uint8_t lo, std::uint8_t hi) noexcept {
  return static_cast<std::uint16_t>(hi * 256 + lo);
}
[[nodiscard]] constexpr std::pair<std::uint8_t, std::uint8_t> encodeWord16LERaw(std::uint16_t u) noexcept {
  return {static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8)};
}
[[nodiscard]] inline std::uint16_t indexWord16Array(const BA& a, std::size_t off) noexcept {
  return decodeWord16LERaw(a.data()[off], a.data()[off + 1]);
}
inline void writeWord16Array(MBA& m, std::size_t off, std::uint16_t u) noexcept {
  m.data()[off] = static_cast<std::uint8_t>(u & 0xFF);
  m.data()[off + 1] = static_cast<std::uint8_t>(u >> 8);
}
// The unit at byte offset off of a string.
[[nodiscard]] inline std::uint16_t unitAt(const ShortByteString& s, std::size_t off) noexcept {
  return decodeWord16LERaw(s.data()[off], s.data()[off + 1]);
}

// Construction: the fill writes from offset 0; a shorter used length is
// copied into an exact array, otherwise the array is frozen in place (a
// length above the allocation keeps the allocation).
template <class F>
[[nodiscard]] ShortByteString create(std::size_t n, F&& fill) {
  MBA m(n);
  fill(m);
  return m.freeze();
}
[[nodiscard]] ShortByteString trimmed(MBA& m, std::size_t used);
template <class F>
[[nodiscard]] auto createAndTrim(std::size_t n, F&& fill) {
  MBA m(n);
  auto [used, value] = fill(m);
  return std::pair{trimmed(m, static_cast<std::size_t>(used)), std::move(value)};
}
template <class F>
[[nodiscard]] ShortByteString createAndTrimPrime(std::size_t n, F&& fill) {
  MBA m(n);
  const auto used = fill(m);
  return trimmed(m, static_cast<std::size_t>(used));
}
template <class F>
[[nodiscard]] std::pair<ShortByteString, ShortByteString> createAndTrimPrimePrime(std::size_t n1, std::size_t n2,
                                                                                  F&& fill) {
  MBA a(n1);
  MBA b(n2);
  auto [u1, u2] = fill(a, b);
  ShortByteString first = trimmed(a, static_cast<std::size_t>(u1));
  return {std::move(first), trimmed(b, static_cast<std::size_t>(u2))};
}

// Units and lists.
[[nodiscard]] ShortByteString packWord16(std::span<const std::uint16_t> units);
// n units, exactly n in the list (a shorter list leaves zero units, a longer one is cut).
[[nodiscard]] ShortByteString packLenWord16(std::size_t n, std::span<const std::uint16_t> units);
[[nodiscard]] ShortByteString packWord16Rev(std::span<const std::uint16_t> units);
// n bytes (twice the list's length), the units reversed.
[[nodiscard]] ShortByteString packLenWord16Rev(std::size_t n, std::span<const std::uint16_t> units);
[[nodiscard]] std::vector<std::uint16_t> unpackWord16(const ShortByteString& s);

// Search and comparison.
[[nodiscard]] int compareByteArraysOff(const BA& a, std::size_t ao, const BA& b, std::size_t bo,
                                       std::size_t n) noexcept;
template <class P>
[[nodiscard]] std::int64_t findIndexOrLength(P&& p, const ShortByteString& s);
template <class P>
[[nodiscard]] std::int64_t findFromEndUntil(P&& p, const ShortByteString& s);

[[nodiscard]] bool isSpace(std::uint16_t w) noexcept;
[[nodiscard]] constexpr Kern::Char word16ToChar(std::uint16_t w) noexcept { return w; }
inline constexpr std::uint16_t nul_ = 0;

// C wide strings of host-order units (little-endian here).
[[nodiscard]] std::uint16_t* newCWString(const ShortByteString& s);
template <class F>
decltype(auto) useAsCWString(const ShortByteString& s, F&& act);
template <class F>
decltype(auto) useAsCWStringLen(const ShortByteString& s, F&& act);
[[nodiscard]] ShortByteString packCWString(const std::uint16_t* p);
[[nodiscard]] ShortByteString packCWStringLen(const std::uint16_t* p, std::int64_t n);

// Errors.
[[nodiscard]] std::string moduleErrorMsg(std::string_view fun, std::string_view msg);
[[noreturn]] void moduleError(std::string_view fun, std::string_view msg);
[[noreturn]] void moduleErrorIO(std::string_view fun, std::string_view msg);
[[noreturn]] void errorEmptySBS(std::string_view fun);
[[noreturn]] void raiseUneven(std::size_t byteCount);
// s itself when its byte count is even.
inline const ShortByteString& assertEven(const ShortByteString& s) {
  if (s.size() % 2 != 0) raiseUneven(s.size());
  return s;
}

// (byte 0, byte 1, the rest) of a string of at least 2 bytes.
[[nodiscard]] std::optional<std::tuple<std::uint8_t, std::uint8_t, ShortByteString>> uncons2(
    const ShortByteString& s);

// ---- templates

template <class P>
std::int64_t findIndexOrLength(P&& p, const ShortByteString& s) {
  assertEven(s);
  for (std::size_t i = 0; i < s.size(); i += 2)
    if (p(unitAt(s, i))) return static_cast<std::int64_t>(i / 2);
  return static_cast<std::int64_t>(s.size() / 2);
}
template <class P>
std::int64_t findFromEndUntil(P&& p, const ShortByteString& s) {
  // Checked first: an odd count would pair bytes across unit boundaries.
  assertEven(s);
  for (std::size_t i = s.size(); i >= 2; i -= 2)
    if (p(unitAt(s, i - 2))) return static_cast<std::int64_t>(i / 2);
  return 0;
}
template <class F>
decltype(auto) useAsCWString(const ShortByteString& s, F&& act) {
  assertEven(s);
  std::vector<std::uint16_t> buf(s.size() / 2 + 1, 0);
  for (std::size_t i = 0; i < s.size(); i += 2) buf[i / 2] = unitAt(s, i);
  return act(buf.data());
}
template <class F>
decltype(auto) useAsCWStringLen(const ShortByteString& s, F&& act) {
  assertEven(s);
  std::vector<std::uint16_t> buf(s.size() / 2 + 1, 0);
  for (std::size_t i = 0; i < s.size(); i += 2) buf[i / 2] = unitAt(s, i);
  return act(buf.data(), static_cast<std::int64_t>(s.size() / 2));
}

}  // namespace System::OsPath::Data::ByteString::Short
