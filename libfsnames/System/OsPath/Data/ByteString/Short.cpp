/*
 * Implements the parts of a byte-string library that treat a ShortByteString as raw bytes or as a
 * sequence of 16-bit units. Functions that build a string allocate a mutable array of the final
 * size, fill it and freeze it into the result, and those reading 16-bit units first check that the
 * byte count is even. The copy helpers check no ranges, so offsets and lengths are the caller's
 * duty. Errors are thrown as exceptions whose text names the module and function.
 */
#include <System/OsPath/Data/ByteString/Short.hpp>

#include <cstdlib>
#include <cstring>
#include <new>

#include <Kern/Exception.hpp>
#include <Kern/Unicode.hpp>

namespace System::OsPath::Data::ByteString::Short {

namespace {
const char* const hiddenModule = "System.OsPath.Data.ByteString.Short.Internal.Hidden";
Kern::CallSite site(const char* fun) { return Kern::CallSite{fun, Kern::SrcLoc{"fsnames", hiddenModule, "", 0, 0, 0, 0}}; }
}  // namespace

// Zero lengths skip memcpy, which must not be given a null pointer even for 0 bytes. src and dst
// must not overlap.
void copyByteArray(const BA& src, std::size_t srcOff, MBA& dst, std::size_t dstOff, std::size_t n) noexcept {
  if (n != 0) std::memcpy(dst.data() + dstOff, src.data() + srcOff, n);
}
void copyMutableByteArray(const MBA& src, std::size_t srcOff, MBA& dst, std::size_t dstOff, std::size_t n) noexcept {
  if (n == 0) return;
  // Within one array the ranges may overlap, which memcpy does not allow.
  if (&src == &dst)
    std::memmove(dst.data() + dstOff, src.data() + srcOff, n);
  else
    std::memcpy(dst.data() + dstOff, src.data() + srcOff, n);
}
void copyAddrToByteArray(const void* src, MBA& dst, std::size_t dstOff, std::size_t n) noexcept {
  if (n != 0) std::memcpy(dst.data() + dstOff, src, n);
}
void setByteArray(MBA& dst, std::size_t off, std::size_t n, int value) noexcept {
  if (n != 0) std::memset(dst.data() + off, value & 0xFF, n);
}

// Freezes m itself when it is full; otherwise the first used bytes are copied so that the result
// has no slack.
ShortByteString trimmed(MBA& m, std::size_t used) {
  if (used >= m.size()) return m.freeze();
  MBA exact(used);
  if (used != 0) std::memcpy(exact.data(), m.data(), used);
  return exact.freeze();
}

// n counts units, not bytes. Missing units stay zero and surplus ones are ignored: n = 3 with two
// units gives 6 bytes, the last two zero.
ShortByteString packLenWord16(std::size_t n, std::span<const std::uint16_t> units) {
  MBA m(2 * n);
  std::memset(m.data(), 0, m.size());
  for (std::size_t i = 0; i < n && i < units.size(); ++i) writeWord16Array(m, 2 * i, units[i]);
  return m.freeze();
}
ShortByteString packWord16(std::span<const std::uint16_t> units) { return packLenWord16(units.size(), units); }
// Here n counts bytes, and an odd n is rounded down, 5 to 4. Filling runs from the end, so units
// 1, 2 are stored as 2, 1; if units run short, the zeros are at the front.
ShortByteString packLenWord16Rev(std::size_t n, std::span<const std::uint16_t> units) {
  MBA m(n & ~std::size_t{1});
  std::memset(m.data(), 0, m.size());
  std::size_t off = m.size();
  for (std::size_t i = 0; off >= 2 && i < units.size(); ++i) {
    off -= 2;
    writeWord16Array(m, off, units[i]);
  }
  return m.freeze();
}
ShortByteString packWord16Rev(std::span<const std::uint16_t> units) {
  return packLenWord16Rev(2 * units.size(), units);
}
std::vector<std::uint16_t> unpackWord16(const ShortByteString& s) {
  assertEven(s);
  std::vector<std::uint16_t> out(s.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = unitAt(s, 2 * i);
  return out;
}

int compareByteArraysOff(const BA& a, std::size_t ao, const BA& b, std::size_t bo, std::size_t n) noexcept {
  const std::uint8_t* pa = a.data() + ao;
  const std::uint8_t* pb = b.data() + bo;
  if (pa == pb || n == 0) return 0;
  return std::memcmp(pa, pb, n);
}

bool isSpace(std::uint16_t w) noexcept { return Kern::isSpace(w); }

// The caller owns the result and must release it with std::free. The extra 2 bytes hold the
// terminating zero unit.
std::uint16_t* newCWString(const ShortByteString& s) {
  assertEven(s);
  const std::size_t c = s.size() / 2;
  auto* p = static_cast<std::uint16_t*>(std::malloc(2 * c + 2));
  if (p == nullptr)
    throw Kern::IOError(Kern::IOError::Kind::ResourceExhausted, "malloc", "out of memory");
  for (std::size_t i = 0; i < c; ++i) p[i] = unitAt(s, 2 * i);
  p[c] = 0;
  return p;
}
ShortByteString packCWStringLen(const std::uint16_t* p, std::int64_t n) {
  if (n <= 0) return ShortByteString();
  MBA m(2 * static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) writeWord16Array(m, 2 * static_cast<std::size_t>(i), p[i]);
  return m.freeze();
}
// p must point to units ended by a zero, since the scan has no other limit. A string with a zero
// unit inside is cut there.
ShortByteString packCWString(const std::uint16_t* p) {
  std::int64_t n = 0;
  while (p[n] != 0) ++n;
  return packCWStringLen(p, n);
}

std::string moduleErrorMsg(std::string_view fun, std::string_view msg) {
  std::string out = "System.OsPath.Data.ByteString.Short.";
  out.append(fun);
  out.append(": ");
  out.append(msg);
  return out;
}
void moduleError(std::string_view fun, std::string_view msg) {
  throw Kern::ErrorCall(moduleErrorMsg(fun, msg), Kern::CallStack{site("error")});
}
void moduleErrorIO(std::string_view fun, std::string_view msg) {
  throw Kern::userError(moduleErrorMsg(fun, msg));
}
void errorEmptySBS(std::string_view fun) {
  throw Kern::ErrorCall(moduleErrorMsg(fun, "empty ShortByteString"),
                        Kern::CallStack{site("error"), site("moduleError")});
}
void raiseUneven(std::size_t byteCount) {
  throw Kern::ErrorCall("Uneven number of bytes: " + std::to_string(byteCount) + ". This is not a Word16 bytestream.",
                        Kern::CallStack{site("error")});
}

// A string of exactly two bytes succeeds with an empty rest.
std::optional<std::tuple<std::uint8_t, std::uint8_t, ShortByteString>> uncons2(const ShortByteString& s) {
  if (s.size() < 2) return std::nullopt;
  return std::tuple{s[0], s[1], ShortByteString(s.bytes().subspan(2))};
}

}  // namespace System::OsPath::Data::ByteString::Short
