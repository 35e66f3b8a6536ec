/*
 * Checks bit operations on integers of unlimited size, where a negative number acts as if it had
 * endless one bits above its top. The table tests pin results around 2^63 and 2^64, where a value
 * passes from one internal kind to another, and they share the constants defined first. The model
 * test then repeats the operations on generated operands and compares them with GMP's mpz
 * functions.
 */
#include <Kern/Num/Integer.hpp>

#include <gtest/gtest.h>

#include "ArithCheck.hpp"
#include "IntegerModel.hpp"

namespace {

using namespace Kern::Num;
using Kind = Integer::Kind;
using model::I;
using model::sameAs;
using model::Z;

constexpr std::uint64_t two63 = std::uint64_t(1) << 63;
// 2^63 is the first value too large for the kind IS, which still holds -2^63. On the negative side
// the kind IN starts at -(2^63 + 1).
const Integer p63(two63);
const Integer m63p1 = integerFromWordNegRaw(two63 + 1);  // IN (2^63 + 1)
const Integer m64 = I("-18446744073709551616");          // IN [0, 1]
// In two's complement this has bit 64 clear and the other bits set, while -2^64 has its low 64
// bits clear and the rest set. That is why 5 and this value give 5, but 5 and -2^64 give 0.
const Integer m64m1 = I("-18446744073709551617");        // IN [1, 1]

TEST(IntegerBits, BitwiseTable) {
  struct Case {
    const char* name;
    Integer got;
    Integer want;
  };
  const Integer big = I("123456789012345678901234567890");
  // The small negative cases follow from the low bits: -2 ends in 1110 and -3 in 1101, so and
  // gives 1100, which is -4, or gives -1, and xor gives 0011, which is 3.
  const Case cases[] = {
      {"and -1 y", integerAnd(-1, big), big},
      {"and 0 y", integerAnd(0, big), 0},
      {"and 5 -(2^64+1)", integerAnd(5, m64m1), 5},
      {"and 5 -2^64", integerAnd(5, m64), 0},
      {"and -2 -3", integerAnd(-2, -3), -4},
      {"or -2 -3", integerOr(-2, -3), -1},
      {"xor -2 -3", integerXor(-2, -3), 3},
      {"or 2^63 -1", integerOr(p63, -1), -1},
      {"or -2^63 2^63", integerOr(INT64_MIN, p63), INT64_MIN},
      {"xor 2^63 2^63", integerXor(p63, p63), 0},
      {"xor -1 2^63", integerXor(-1, p63), m63p1},
      {"complement 2^63", integerComplement(p63), m63p1},
      {"complement -(2^63+1)", integerComplement(m63p1), p63},
      {"complement 0", integerComplement(0), -1},
      {"operators", (Integer(12) & Integer(10)) | (Integer(1) ^ ~Integer(-2)), 8 | (1 ^ 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.want) << c.name << ": " << model::toZ(c.got).str();
    EXPECT_TRUE(integerCheck(c.got)) << c.name;
  }
  // The shortcuts give an argument itself.
  EXPECT_TRUE(Kern::ptrEq(integerAnd(-1, big).magnitude(), big.magnitude()));
  EXPECT_TRUE(Kern::ptrEq(integerOr(big, 0).magnitude(), big.magnitude()));
}

TEST(IntegerBits, ShiftTable) {
  struct Case {
    const char* name;
    Integer got;
    Integer want;
    // The kind is compared as well as the value: 2^64 >> 1 is 2^63 and must be IP, while one more
    // step gives 2^62 and must be IS.
    Kind kind;
  };
  // Right shifts round down, so -5 >> 1 is -3 and a negative number shifted far enough ends at -1,
  // not 0.
  const Case cases[] = {
      {"-1 >> 1000", integerShiftRRaw(-1, 1000), -1, Kind::IS},
      {"-5 >> 1", integerShiftRRaw(-5, 1), -3, Kind::IS},
      {"7 >> 64", integerShiftRRaw(7, 64), 0, Kind::IS},
      {"-7 >> 1000", integerShiftRRaw(-7, 1000), -1, Kind::IS},
      {"-2^64 >> 65", integerShiftRRaw(m64, 65), -1, Kind::IS},
      {"-2^64 >> 64", integerShiftRRaw(m64, 64), -1, Kind::IS},
      {"-(2^64+1) >> 64", integerShiftRRaw(m64m1, 64), -2, Kind::IS},
      {"2^64 >> 1", integerShiftRRaw(-m64, 1), p63, Kind::IP},
      {"2^64 >> 2", integerShiftRRaw(-m64, 2), std::int64_t(1) << 62, Kind::IS},
      {"1 << 63", integerShiftLRaw(1, 63), p63, Kind::IP},
      {"-1 << 63", integerShiftLRaw(-1, 63), INT64_MIN, Kind::IS},
      {"-1 << 64", integerShiftLRaw(-1, 64), m64, Kind::IN},
      {"0 << 1000", integerShiftLRaw(0, 1000), 0, Kind::IS},
      {"3 << 62", integerShiftLRaw(3, 62), I("13835058055282163712"), Kind::IP},
      {"-2 << 62", integerShiftLRaw(-2, 62), INT64_MIN, Kind::IS},
      {"bit 62", integerBitRaw(62), std::int64_t(1) << 62, Kind::IS},
      {"bit 63", integerBitRaw(63), p63, Kind::IP},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.want) << c.name << ": " << model::toZ(c.got).str();
    EXPECT_EQ(c.got.kind(), c.kind) << c.name;
  }
}

TEST(IntegerBits, TestBitPopCountAndLogs) {
  for (std::uint64_t i : {0u, 1u, 63u, 64u, 1000u}) EXPECT_TRUE(integerTestBitRaw(-1, i));
  for (std::uint64_t i = 0; i < 64; ++i) EXPECT_FALSE(integerTestBitRaw(m64, i)) << i;
  for (std::uint64_t i = 64; i < 200; ++i) EXPECT_TRUE(integerTestBitRaw(m64, i)) << i;
  EXPECT_FALSE(integerTestBitRaw(5, 64));
  // A negative number gives minus the count of one bits in its magnitude: 3 has two, so -3 gives
  // -2.
  EXPECT_EQ(integerPopCountRaw(-1), -1);
  EXPECT_EQ(integerPopCountRaw(-3), -2);
  EXPECT_EQ(integerPopCountRaw(INT64_MIN), -1);
  EXPECT_EQ(integerPopCountRaw(m64m1), -2);
  // Zero and negative numbers give 0, the same answer as 1, so the result alone cannot tell them
  // apart.
  EXPECT_EQ(integerLog2Raw(0), 0u);
  EXPECT_EQ(integerLog2Raw(-8), 0u);
  EXPECT_EQ(integerLog2Raw(1), 0u);
  EXPECT_EQ(integerLog2Raw(p63), 63u);
  EXPECT_EQ(integerIsPowerOf2Raw(1), 0u);
  EXPECT_EQ(integerIsPowerOf2Raw(0), std::nullopt);
  EXPECT_EQ(integerIsPowerOf2Raw(-4), std::nullopt);
  EXPECT_EQ(integerIsPowerOf2Raw(-m64), 64u);
}

TEST(IntegerBits, LogarithmsInABase) {
  auto overflow = [](auto f) { return support::raisesArith(f, Kern::ArithException::Kind::Overflow); };
  EXPECT_EQ(integerLogBaseRaw(10, -5), 0u);
  EXPECT_EQ(integerLogBaseRaw(-10, 1000), 3u);
  EXPECT_TRUE(overflow([] { (void)integerLogBaseRaw(1, 5); }));
  // Base 1 raises overflow for 5 but not for -5, where the answer is 0 whatever the base.
  EXPECT_EQ(integerLogBaseRaw(1, -5), 0u);
  EXPECT_EQ(integerLogBaseRaw(I("18446744073709551616"), I("340282366920938463463374607431768211456")), 2u);
  // For zero the answer depends on the base: base 2 gives a word of ones, base 10 gives 0.
  EXPECT_EQ(integerLogBaseWordRaw(2, 0), ~std::uint64_t(0));
  EXPECT_EQ(integerLogBaseWordRaw(10, 0), 0u);
  EXPECT_EQ(integerLogBaseWordRaw(10, -7), 0u);
  EXPECT_TRUE(overflow([] { (void)integerLogBaseWordRaw(1, 5); }));
  // The digits counted are those of the magnitude, without the sign, and zero has none.
  EXPECT_EQ(integerSizeInBaseRaw(10, -999), 3u);
  EXPECT_EQ(integerSizeInBaseRaw(0, 0), 0u);
  EXPECT_EQ(integerSizeInBaseRaw(256, INT64_MIN), 8u);
  EXPECT_EQ(integerSizeInBaseRaw(10, m64), 20u);
  EXPECT_TRUE(overflow([] { (void)integerSizeInBaseRaw(1, 5); }));
}

// Two's-complement semantics against GMP's mpz bit functions, negatives included.
TEST(IntegerBitsModel, AgreeWithGmp) {
  std::mt19937_64 gen(404);
  for (auto& [za, zb] : model::operandPairs(405, 2500)) {
    Integer a = model::fromZ(za), b = model::fromZ(zb);
    Z want;
    mpz_and(want, za, zb);
    ASSERT_TRUE(sameAs(integerAnd(a, b), want)) << za.str() << " and " << zb.str();
    mpz_ior(want, za, zb);
    ASSERT_TRUE(sameAs(integerOr(a, b), want)) << za.str() << " or " << zb.str();
    mpz_xor(want, za, zb);
    ASSERT_TRUE(sameAs(integerXor(a, b), want)) << za.str() << " xor " << zb.str();
    mpz_com(want, za);
    ASSERT_TRUE(sameAs(integerComplement(a), want));
    // About a quarter of the draws stay below 64, to shift within one limb; the others range up to
    // 12999 bits.
    std::uint64_t s = gen() % 4 == 0 ? gen() % 64 : gen() % 13000;
    mpz_mul_2exp(want, za, s);
    ASSERT_TRUE(sameAs(integerShiftLRaw(a, s), want)) << za.str() << " << " << s;
    // The fdiv form rounds toward negative infinity, as the right shift must; a truncating
    // division would differ for negative operands.
    mpz_fdiv_q_2exp(want, za, s);
    ASSERT_TRUE(sameAs(integerShiftRRaw(a, s), want)) << za.str() << " >> " << s;
    ASSERT_EQ(integerTestBitRaw(a, s), mpz_tstbit(za, s) != 0) << za.str() << " bit " << s;
    std::uint64_t low = gen() % 130;
    ASSERT_EQ(integerTestBitRaw(a, low), mpz_tstbit(za, low) != 0) << za.str() << " bit " << low;
    Z mag;
    // mpz_popcount has no finite count for a negative number, so the magnitude is counted and the
    // sign put back afterwards.
    mpz_abs(mag, za);
    std::int64_t pc = std::int64_t(mpz_popcount(mag));
    ASSERT_EQ(integerPopCountRaw(a), za.sgn() < 0 ? -pc : pc);
    if (za.sgn() > 0) {
      ASSERT_EQ(integerLog2Raw(a), mpz_sizeinbase(za, 2) - 1);
      // For base 10, mpz_sizeinbase may be one too large, so the length of the decimal text serves
      // as the reference. Only positive values get here, so no minus sign is counted.
      std::string dec = za.str();
      ASSERT_EQ(integerSizeInBaseRaw(10, a), dec.size());
    }
  }
  for (std::uint64_t i : {0u, 1u, 62u, 63u, 64u, 127u, 128u, 1000u}) {
    Z want;
    mpz_setbit(want, i);
    ASSERT_TRUE(sameAs(integerBitRaw(i), want)) << i;
  }
}

}  // namespace
