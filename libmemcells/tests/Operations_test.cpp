/*
 * Checks the C fill, move and compare routines on small byte buffers, then the typed wrappers over
 * a byte array and a raw address. Most fill tests write into a Buf with a known pattern, then look
 * at the bytes inside the target range and at the guard bytes around it. Fill offsets and counts
 * are in elements, while the checks are in bytes, so each test converts by the element size. The
 * expected bytes assume a little-endian machine with 8-byte words.
 */
#include <Data/Primitive/ByteArray.hpp>
#include <Data/Primitive/Internal/Operations.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace Data::Primitive;
using namespace Data::Primitive::Internal::Operations;
using Control::Monad::Primitive::IO;

namespace {

struct Buf {
  // A non-zero pattern, so that a stray write of zeros shows up as well.
  std::vector<std::uint8_t> b = std::vector<std::uint8_t>(64, 0x11);
  std::uint8_t* p() { return b.data(); }
  // The range is half open. With from equal to to it is empty, and the whole buffer must still
  // hold the pattern.
  bool untouchedOutside(std::size_t from, std::size_t to) const {
    for (std::size_t i = 0; i < b.size(); ++i)
      if ((i < from || i >= to) && b[i] != 0x11) return false;
    return true;
  }
};

using Filler = void (*)(void*, std::ptrdiff_t, std::size_t);

// Every C fill, with a zero and a non-zero value, through one signature.
const std::vector<std::pair<const char*, Filler>>& fills() {
  // The lambdas capture nothing, which is what lets them convert to the plain Filler pointer. Each
  // one fixes its own value.
  static const std::vector<std::pair<const char*, Filler>> t = {
      {"Word8 0", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Word8(p, o, n, 0); }},
      {"Word8 9", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Word8(p, o, n, 9); }},
      {"Word16 0", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Word16(p, o, n, 0); }},
      {"Word16 9", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Word16(p, o, n, 9); }},
      {"Word32 0", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Word32(p, o, n, 0); }},
      {"Word32 9", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Word32(p, o, n, 9); }},
      {"Word64 0", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Word64(p, o, n, 0); }},
      {"Word64 9", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Word64(p, o, n, 9); }},
      {"Word 0", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Word(p, o, n, 0); }},
      {"Word -1", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Word(p, o, n, ~0ul); }},
      {"Ptr null", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Ptr(p, o, n, nullptr); }},
      {"Ptr p", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Ptr(p, o, n, p); }},
      {"Float 0", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Float(p, o, n, 0.0f); }},
      {"Float -0", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Float(p, o, n, -0.0f); }},
      {"Double 0", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Double(p, o, n, 0.0); }},
      {"Double 2", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Double(p, o, n, 2.0); }},
      {"Char 0", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Char(p, o, n, 0); }},
      {"Char max", [](void* p, std::ptrdiff_t o, std::size_t n) { lmprimitive_memset_Char(p, o, n, 0x10FFFF); }},
  };
  return t;
}

// A zero count, and a negative count passed through the unsigned parameter,
// write nothing (a negative count would otherwise fill all of memory).
TEST(CFill, ZeroAndNegativeCountsWriteNothing) {
  for (auto& [name, fill] : fills())
    for (Int n : {Int{0}, Int{-1}, Int{-8}, INT64_MIN}) {
      Buf b;
      fill(b.p(), 1, static_cast<std::size_t>(n));
      EXPECT_TRUE(b.untouchedOutside(0, 0)) << name << " count " << n;
    }
}

TEST(CFill, SixteenBitFillAtElementOffsetThree) {
  Buf b;
  // Element 3 starts at byte 6 and two elements end before byte 10. The low byte 0xCD comes first
  // in each.
  lmprimitive_memset_Word16(b.p(), 3, 2, 0xABCD);
  EXPECT_EQ(b.b[6], 0xCD);
  EXPECT_EQ(b.b[7], 0xAB);
  EXPECT_EQ(b.b[8], 0xCD);
  EXPECT_EQ(b.b[9], 0xAB);
  EXPECT_TRUE(b.untouchedOutside(6, 10));
}

TEST(CFill, WordFillOfMinusOneAndZero) {
  Buf b;
  lmprimitive_memset_Word(b.p(), 1, 3, ~std::uintptr_t{0});
  for (int i = 8; i < 32; ++i) EXPECT_EQ(b.b[i], 0xFF);
  EXPECT_TRUE(b.untouchedOutside(8, 32));
  // The same words now hold 0xFF, so the zeros found below must come from this call.
  lmprimitive_memset_Word(b.p(), 1, 3, 0);
  for (int i = 8; i < 32; ++i) EXPECT_EQ(b.b[i], 0);
}

TEST(CFill, ByteFillUsesTheLowByteOnly) {
  Buf b;
  lmprimitive_memset_Word8(b.p(), 2, 3, 0x1234);
  for (int i = 2; i < 5; ++i) EXPECT_EQ(b.b[i], 0x34);
  EXPECT_TRUE(b.untouchedOutside(2, 5));
}

TEST(CFill, FloatFillsKeepTheirExactBits) {
  Buf b;
  // Negative zero compares equal to 0.0f, so the sign bit is what tells whether the fill kept the
  // value's bits or treated it as plain zero.
  lmprimitive_memset_Float(b.p(), 0, 4, -0.0f);
  for (int k = 0; k < 4; ++k) {
    float f;
    std::memcpy(&f, b.p() + 4 * k, 4);
    EXPECT_TRUE(std::signbit(f));
    EXPECT_EQ(f, 0.0f);
  }
  lmprimitive_memset_Float(b.p(), 0, 4, 0.0f);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b.b[i], 0);
  double nan;
  // A NaN is unequal even to itself, so its bits are compared as an integer. The fill covers bytes
  // 8 to 23, and the read at byte 16 takes the second element.
  std::uint64_t payload = 0x7FF8000000000123ull, got;
  std::memcpy(&nan, &payload, 8);
  lmprimitive_memset_Double(b.p(), 1, 2, nan);
  std::memcpy(&got, b.p() + 16, 8);
  EXPECT_EQ(got, payload);
}

TEST(CFill, UnalignedBaseIsFilled) {
  Buf b;
  // The base is shifted by one byte, so the 4-byte elements start at bytes 1, 5, 9, 13 and 17 and
  // end before byte 21.
  lmprimitive_memset_Word32(b.p() + 1, 0, 5, 0x01020304);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(b.b[1 + 4 * k], 0x04);
  EXPECT_TRUE(b.untouchedOutside(1, 21));
}

TEST(CBytes, MoveShiftsOverlappingBytesUp) {
  std::uint8_t x[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Source and target overlap by five bytes. A plain forward byte copy would spread the first 1
  // over the whole target instead of shifting the values.
  lmprimitive_memmove(x, 1, x, 0, 6);
  EXPECT_EQ(std::vector<int>(x, x + 8), (std::vector<int>{1, 1, 2, 3, 4, 5, 6, 8}));
  std::uint8_t y[4] = {0};
  // x was changed by the move, so offsets 4 and 5 now hold 4 and 5.
  lmprimitive_memcpy(y, 1, x, 4, 2);
  EXPECT_EQ(std::vector<int>(y, y + 4), (std::vector<int>{0, 4, 5, 0}));
}

TEST(CBytes, ComparisonIsUnsignedAndOffsetAware) {
  std::uint8_t a[3] = {0, 0x80, 1};
  std::uint8_t b[3] = {0, 0x7F, 9};
  EXPECT_EQ(lmprimitive_memcmp_offset(a, 0, b, 2, 0), 0);
  // As signed bytes 0x80 would be -128 and sort below 0x7F, so a positive result needs an unsigned
  // comparison.
  EXPECT_GT(lmprimitive_memcmp_offset(a, 1, b, 1, 1), 0);
  EXPECT_LT(lmprimitive_memcmp(b, a, 2), 0);
  EXPECT_EQ(lmprimitive_memcmp(a, b, 1), 0);
}

TEST(FillWrappers, ArrayAndAddressFormsFillFromTheElementOffset) {
  auto a = newPinnedByteArray(IO{}, 32);
  std::memset(a.contents(), 0, 32);
  setWideCharArrayRaw(a, 1, 2, U'\x10FFFF');
  EXPECT_EQ(readByteArray<char32_t>(a, 0), 0u);
  EXPECT_EQ(readByteArray<char32_t>(a, 1), U'\x10FFFF');
  EXPECT_EQ(readByteArray<char32_t>(a, 2), U'\x10FFFF');
  EXPECT_EQ(readByteArray<char32_t>(a, 3), 0u);
  // Element 8 of two bytes starts at byte 16, past the wide characters, which end at byte 12.
  setInt16OffAddrRaw(a.contents(), 8, 2, -2);
  EXPECT_EQ(readByteArray<Int16>(a, 8), -2);
  EXPECT_EQ(readByteArray<Int16>(a, 9), -2);
  EXPECT_EQ(readByteArray<Int16>(a, 10), 0);
  // Element 3 of eight bytes takes bytes 24 to 31, the last ones in the array.
  setDoubleArrayRaw(a, 3, 1, 0.5);
  EXPECT_EQ(readByteArray<double>(a, 3), 0.5);
  // This overwrites wide characters 0 and 1, which were checked earlier.
  setAddrArrayRaw(a, 0, 1, a.contents());
  EXPECT_EQ(readByteArray<void*>(a, 0), a.contents());
  EXPECT_EQ(mutableByteArrayContentsShim(a), mutableByteArrayContents(a));
  EXPECT_EQ(keepAliveLiftedLiftedRaw(a, [] { return 3; }), 3);
}

}  // namespace
