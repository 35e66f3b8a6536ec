/*
 * Tests pointer helpers whose offsets and counts are in elements, not bytes. Arithmetic is checked
 * against byte positions in a raw buffer, and the access and bulk calls against small local
 * arrays.
 */
#include <Data/Primitive/Ptr.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Data::Primitive;
using namespace Data::Primitive::Ptr;

namespace {

TEST(PtrArithmetic, AdvanceAndSubtractInElements) {
  alignas(8) std::uint8_t buf[64];
  // Starting one element into the buffer leaves room for the offset -1, which lands on buf itself.
  // Advancing by 3 gives byte 8 + 3 * 8 = 32.
  auto* p = reinterpret_cast<Int*>(buf + 8);
  EXPECT_EQ(advancePtr(p, 0), p);
  EXPECT_EQ(advancePtr(advancePtr(p, 5), -5), p);
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(advancePtr(p, 3)), buf + 32);
  for (Int i : {-1, 0, 1, 4}) EXPECT_EQ(subtractPtr(advancePtr(p, i), p), i);
  // Not a whole number of elements apart: truncated toward zero.
  auto* q = reinterpret_cast<Int*>(buf + 20);
  // The pointers are 20 - 8 = 12 bytes apart, or 1.5 elements, which gives 1 one way and -1 the
  // other.
  EXPECT_EQ(subtractPtr(q, p), 1);
  EXPECT_EQ(subtractPtr(p, q), -1);
  auto* c = reinterpret_cast<std::complex<double>*>(buf);
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(advancePtr(c, 2)), buf + 32);
}

TEST(PtrAccess, IndexReadWriteAtElementOffsets) {
  Word16 xs[4] = {0, 0, 0, 0};
  writeOffPtr(xs, 2, 0xBEEF);
  EXPECT_EQ(xs[2], 0xBEEF);
  EXPECT_EQ(readOffPtr(xs, 2), 0xBEEF);
  EXPECT_EQ(indexOffPtr(static_cast<const Word16*>(xs), 1), 0);
}

TEST(PtrCopies, CopyMoveAndSetCountElements) {
  Int a[6] = {1, 2, 3, 4, 5, 6};
  Int b[6] = {0, 0, 0, 0, 0, 0};
  // A count of zero must leave the destination untouched.
  copyPtr(b, a, 0);
  movePtr(b, a, 0);
  setPtr(b, 0, 9);
  EXPECT_EQ(std::vector<Int>(b, b + 6), (std::vector<Int>(6, 0)));
  copyPtr(b + 1, a, 2);
  EXPECT_EQ(std::vector<Int>(b, b + 6), (std::vector<Int>{0, 1, 2, 0, 0, 0}));
  // Copying upward one by one would spread the first 1 over slots 1 to 4.
  movePtr(a + 1, a, 4);  // one element up, overlapping
  EXPECT_EQ(std::vector<Int>(a, a + 6), (std::vector<Int>{1, 1, 2, 3, 4, 6}));
  setPtr(a + 2, 3, -7);
  EXPECT_EQ(std::vector<Int>(a, a + 6), (std::vector<Int>{1, 1, -7, -7, -7, 6}));
  std::complex<float> z[3] = {};
  setPtr(z, 2, std::complex<float>(1, 2));
  EXPECT_EQ(z[1], std::complex<float>(1, 2));
  EXPECT_EQ(z[2], std::complex<float>(0, 0));
}

}  // namespace
