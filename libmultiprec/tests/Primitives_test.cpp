/*
 * Checks the word-level primitives at their edge values: sign and shift helpers, two-word sums and
 * division, logarithms, reversal, loads and stores, encoding into doubles and the functions that
 * raise. Two-word results put the high word first. Failing calls are wrapped in lambdas and given
 * to expectArith with the ArithException kind they should raise. Stores are paired with loads, so
 * that a value written in either byte order must read back unchanged.
 */
#include <Kern/Num/Primitives.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "ArithCheck.hpp"

using namespace Kern::Num;
using Kern::ArithException;

namespace {
constexpr std::uint64_t MAXW = ~std::uint64_t(0);
constexpr std::uint64_t P63 = std::uint64_t(1) << 63;

using support::expectArith;
}  // namespace

TEST(Primitives, SignedAndUnsignedHelpers) {
  // The magnitude of the minimum, 2^63, does not fit a signed word, so the minimum comes back as
  // it is. wordFromAbsIntRaw gives the same magnitude as an unsigned word.
  EXPECT_EQ(absIRaw(INT64_MIN), INT64_MIN);
  EXPECT_EQ(absIRaw(-3), 3);
  EXPECT_EQ(wordFromAbsIntRaw(INT64_MIN), P63);
  EXPECT_EQ(sgnIRaw(-7), -1);
  EXPECT_EQ(sgnIRaw(0), 0);
  EXPECT_EQ(cmpIRaw(-1, 1), -1);
  EXPECT_EQ(popCntIRaw(-1), 64u);
  EXPECT_TRUE(testBitIRaw(-1, 63));
  EXPECT_EQ(cmpWRaw(MAXW, 1), Kern::Ordering::GT);
  EXPECT_EQ(andNotRaw(0b1110, 0b0110), 0b1000u);
  // A plain C++ shift by 64 or more is undefined for a 64-bit word; the primitive gives 0 for such
  // counts.
  EXPECT_EQ(shiftRWRaw(MAXW, 64), 0u);
  EXPECT_EQ(shiftRWRaw(MAXW, 63), 1u);
  EXPECT_EQ(shiftRWRaw(MAXW, 1000), 0u);
  EXPECT_EQ(bitWRaw(63), P63);
}

TEST(Primitives, TwoWordArithmetic) {
  // Three times 2^64 - 1 is 2 * 2^64 + (2^64 - 3), hence high word 2 and low word MAXW - 2.
  EXPECT_EQ(plusWord3Raw(MAXW, MAXW, MAXW), std::make_pair(std::uint64_t(2), MAXW - 2));
  EXPECT_EQ(plusWord12Raw(MAXW, 5, 1), std::make_pair(std::uint64_t(6), std::uint64_t(0)));
  // The low words carry 1 into a high word that is already full, and the carry out of the high
  // word is dropped.
  EXPECT_EQ(plusWord12Raw(MAXW, MAXW, 1), std::make_pair(std::uint64_t(0), std::uint64_t(0)));
  // Dividing 5 * 2^64 by 3 gives high quotient 1 with 2 left over; 2 * 2^64 by 3 then gives the
  // low quotient, again leaving 2.
  EXPECT_EQ(quotRemWord3Raw(5, 0, 3), (QuotRemWord3{1, 12297829382473034410ull, 2}));
  EXPECT_EQ(quotRemWord3Raw(MAXW, MAXW, MAXW), (QuotRemWord3{1, 1, 0}));
  // A zero divisor raises instead of trapping.
  expectArith([] { (void)quotRemWord3Raw(1, 2, 0); }, ArithException::Kind::DivideByZero);
}

TEST(Primitives, Logarithms) {
  struct Case {
    std::uint64_t base, v, log;
  };
  // Logs are rounded down, and a value of 0 gives 0. The square of 2^32 is 2^64, one past MAXW, so
  // bases from 2^32 up reach only 1.
  const Case cases[] = {{10, 999, 2},
                        {10, 1000, 3},
                        {3, 0, 0},
                        {(1ull << 32) + 1, MAXW, 1},
                        {2, 1, 0},
                        {2, P63, 63},
                        {10, MAXW, 19},
                        {MAXW, MAXW, 1},
                        {3, 2, 0},
                        {7, 343, 3},
                        {7, 342, 2},
                        {1ull << 32, MAXW, 1},
                        {255, 255ull * 255 * 255 * 255 * 255 * 255 * 255 * 255 - 1, 7}};
  for (const Case& c : cases) EXPECT_EQ(wordLogBaseRaw(c.base, c.v), c.log) << c.base << " " << c.v;
  // Every power of each base against floating logs at its edges.
  for (std::uint64_t b = 3; b < 40; ++b) {
    // Held in 128 bits so that the first power past MAXW ends the loop instead of wrapping to a
    // smaller word.
    unsigned __int128 p = b;
    for (std::uint64_t e = 1; p <= MAXW; ++e, p *= b) {
      EXPECT_EQ(wordLogBaseRaw(b, std::uint64_t(p)), e);
      EXPECT_EQ(wordLogBaseRaw(b, std::uint64_t(p) - 1), e - 1);
    }
  }
  // Zero has no logarithm; the result is the all-ones word, not an exception.
  EXPECT_EQ(wordLog2Raw(0), MAXW);
  EXPECT_EQ(wordLog2Raw(1), 0u);
  EXPECT_EQ(wordLog2Raw(P63), 63u);
  expectArith([] { (void)wordLogBaseRaw(1, 5); }, ArithException::Kind::Overflow);
  expectArith([] { (void)wordLogBaseRaw(0, 5); }, ArithException::Kind::Overflow);
  // Zero takes no digits, even in base 1, where a nonzero value raises. Otherwise the size is the
  // log plus one: 1000 in base 10 has 4 digits.
  EXPECT_EQ(wordSizeInBaseRaw(1, 0), 0u);
  expectArith([] { (void)wordSizeInBaseRaw(1, 1); }, ArithException::Kind::Overflow);
  EXPECT_EQ(wordSizeInBaseRaw(10, 1000), 4u);
  EXPECT_EQ(wordSizeInBaseRaw(2, 1), 1u);
  EXPECT_EQ(wordIsPowerOf2Raw(0), std::nullopt);
  EXPECT_EQ(wordIsPowerOf2Raw(6), std::nullopt);
  EXPECT_EQ(wordIsPowerOf2Raw(1), std::optional<std::uint64_t>(0));
  EXPECT_EQ(wordIsPowerOf2Raw(P63), std::optional<std::uint64_t>(63));
}

TEST(Primitives, Reversal) {
  // Each 32-bit half is reversed in place: bit 0 goes to bit 31, and bit 32 to bit 63.
  EXPECT_EQ(wordReverseBits32Raw(1), 1ull << 31);
  EXPECT_EQ(wordReverseBits32Raw(1ull << 32), P63);
  EXPECT_EQ(wordReverseBitsRaw(1), P63);
  EXPECT_EQ(wordReverseBitsRaw(0x0123456789ABCDEFull), 0xF7B3D591E6A2C480ull);
  EXPECT_EQ(wordReverseBytesRaw(1), 1ull << 56);
}

TEST(Primitives, LoadsAndStores) {
  const std::uint8_t b12[] = {0x01, 0x02};
  EXPECT_EQ(wordFromAddrBERaw(2, b12), 0x0102u);
  EXPECT_EQ(wordFromAddrLERaw(2, b12), 0x0201u);
  EXPECT_EQ(wordFromAddrRaw(0, b12, true), 0u);
  const std::uint8_t b8[] = {0xAA, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(wordFromByteArrayLERaw(8, b8, 1), 0x0807060504030201u);
  EXPECT_EQ(wordFromByteArrayBERaw(8, b8, 1), 0x0102030405060708u);
  EXPECT_EQ(wordFromByteArrayRaw(3, b8, 1, true), 0x010203u);

  for (bool msbf : {false, true}) {
    // The 0xEE filler shows which bytes a store left alone. Only significant bytes are written and
    // counted, so 0x0102 takes two and 0 takes none.
    std::uint8_t out[9] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(wordToAddrRaw(0x0102, out, msbf), 2u);
    EXPECT_EQ(out[0], msbf ? 1 : 2);
    EXPECT_EQ(out[1], msbf ? 2 : 1);
    EXPECT_EQ(out[2], 0xEE);
    EXPECT_EQ(wordToAddrRaw(0, out + 4, msbf), 0u);
    EXPECT_EQ(out[4], 0xEE);
    // Eight bytes from offset 1 end exactly at the array's last byte, and out[0] must keep its
    // earlier value.
    EXPECT_EQ(wordToMutableByteArrayRaw(MAXW, out, 1, msbf), 8u);
    EXPECT_EQ(out[0], msbf ? 1 : 2);
    // Every byte count round-trips.
    for (int k = 0; k <= 64; k += 4) {
      // A shift by 64 would be undefined, so that round uses MAXW. Setting both the lowest and the
      // top bit reveals a lost byte at either end.
      std::uint64_t v = k == 64 ? MAXW : (std::uint64_t(1) << k) | 1;
      std::uint8_t buf[8];
      std::uint64_t n = wordToAddrRaw(v, buf, msbf);
      EXPECT_EQ(wordFromAddrRaw(n, buf, msbf), v);
    }
  }
  std::uint8_t w[8];
  wordWriteAddrBERaw(0x0102030405060708ull, w);
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[7], 8);
  wordWriteAddrLERaw(0x0102030405060708ull, w);
  EXPECT_EQ(w[0], 8);
}

TEST(Primitives, EncodeDoubleAndRaisers) {
  EXPECT_EQ(intEncodeDoubleRaw(-3, 2), -12.0);
  // MAXW needs 64 bits and a double holds 53, so it rounds up to 2^64, which the exponent scales
  // to 1.
  EXPECT_EQ(wordEncodeDoubleRaw(MAXW, -64), 1.0);
  // Exponents beyond the int range do not wrap.
  EXPECT_EQ(wordEncodeDoubleRaw(1, std::int64_t(1) << 32), std::numeric_limits<double>::infinity());
  // Cut to 32 bits, this exponent would be 0 and the result 1.
  EXPECT_EQ(intEncodeDoubleRaw(1, -(std::int64_t(1) << 32)), 0.0);
  expectArith([] { raiseDivZero_WordRaw(); }, ArithException::Kind::DivideByZero);
  expectArith([] { raiseUnderflow_WordRaw(); }, ArithException::Kind::Underflow);
  expectArith([] { unexpectedValue_WordRaw(); }, ArithException::Kind::Overflow);
  expectArith([] { unexpectedValue_IntRaw(); }, ArithException::Kind::Overflow);
}
