/*
 * Checks how Integer converts to and from machine words, Natural, limb arrays, floating point and
 * raw bytes. Fixed cases sit on the boundaries where the representation changes, such as 2^63 and
 * 2^64, and the model tests hold random values to what GMP computes. There, model::fromZ turns a
 * GMP value Z into the Integer under test, so both sides start from the same number. The
 * generators have constant seeds, so a failing value comes up again on the next run.
 */
#include <Kern/Num/Integer.hpp>

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "IntegerModel.hpp"

namespace {

using namespace Kern::Num;
using Kind = Integer::Kind;
using model::I;
using model::sameAs;
using model::Z;

// As a positive value 2^63 is the first that needs limbs, yet its negation still fits one signed
// word.
constexpr std::uint64_t two63 = std::uint64_t(1) << 63;
constexpr std::uint64_t ones = ~std::uint64_t(0);

TEST(IntegerConversion, FromMachineWordsGivesTheNormalForm) {
  EXPECT_EQ(integerFromWordRaw(two63 - 1).kind(), Kind::IS);
  EXPECT_EQ(integerFromWordRaw(two63).kind(), Kind::IP);
  EXPECT_TRUE(sameAs(integerFromWordRaw(two63), "9223372036854775808"));
  // The two signs change form at different magnitudes: -2^63 is INT64_MIN and stays IS, and only
  // -(2^63 + 1) becomes IN.
  EXPECT_EQ(integerFromWordNegRaw(two63), Integer(INT64_MIN));
  EXPECT_EQ(integerFromWordNegRaw(two63).kind(), Kind::IS);
  EXPECT_EQ(integerFromWordNegRaw(two63 + 1).kind(), Kind::IN);
  EXPECT_TRUE(sameAs(integerFromWordNegRaw(ones), "-18446744073709551615"));
  EXPECT_EQ(integerFromWordNegRaw(0), Integer(0));
  EXPECT_EQ(integerFromWordSignRaw(1, 5), Integer(-5));
  EXPECT_EQ(integerFromWordSignRaw(0, 5), Integer(5));
  EXPECT_EQ(Integer(std::uint32_t(7)), Integer(7));
  EXPECT_EQ(Integer((unsigned long long)ones), integerFromWordRaw(ones));
}

TEST(IntegerConversion, ToMachineWordsWraps) {
  EXPECT_EQ(integerToIntRaw(Integer(two63)), INT64_MIN);
  // Wrapping follows two's complement, not the low limb of the magnitude: -(2^64 - 1) is 1 modulo
  // 2^64, although that limb is all ones.
  EXPECT_EQ(integerToIntRaw(integerFromWordNegRaw(ones)), 1);
  EXPECT_EQ(integerToIntRaw(I("18446744073709551616")), 0);
  EXPECT_EQ(integerToWordRaw(-1), ones);
  EXPECT_EQ(integerToWordRaw(I("-18446744073709551617")), ones);
  EXPECT_EQ(integerToInt64Raw(I("36893488147419103237")), 5);
  EXPECT_EQ(integerToWord64Raw(I("-36893488147419103237")), 0 - std::uint64_t(5));
}

TEST(IntegerConversion, NaturalAndBigNat) {
  EXPECT_EQ(integerToNatural(-5), Natural(5));
  EXPECT_EQ(integerToNatural(INT64_MIN), Natural(two63));
  EXPECT_EQ(integerToNatural(I("-18446744073709551615")), Natural(ones));
  // A one-word Natural uses all 64 bits, so 2^64 - 1 is still NS here, while the Integer it came
  // from is already in limb form.
  EXPECT_EQ(integerToNatural(I("-18446744073709551615")).kind(), Natural::Kind::NS);
  Integer big = I("-18446744073709551616");
  Natural nb = integerToNatural(big);
  EXPECT_EQ(nb.kind(), Natural::Kind::NB);
  // Equal limbs are not enough: the Natural must hold the same limb array as the Integer, with no
  // copy made.
  EXPECT_TRUE(Kern::ptrEq(nb.bigNat(), big.magnitude()));
  EXPECT_EQ(integerToNaturalClamp(-5), Natural(0));
  EXPECT_EQ(integerToNaturalClamp(big), Natural(0));
  EXPECT_EQ(integerToNaturalClamp(5), Natural(5));
  EXPECT_EQ(integerToNaturalThrow(5), Natural(5));
  // Caught by hand because EXPECT_THROW checks just the type, and the kind must be Underflow too.
  try {
    (void)integerToNaturalThrow(-5);
    ADD_FAILURE() << "no underflow";
  } catch (const Kern::ArithException& e) {
    EXPECT_EQ(e.kind(), Kern::ArithException::Kind::Underflow);
  }
  EXPECT_THROW((void)integerToNaturalThrow(big), Kern::ArithException);
  auto [s, m] = integerToBigNatSignRaw(INT64_MIN);
  EXPECT_EQ(s, 1);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], two63);
  auto [s0, m0] = integerToBigNatSignRaw(0);
  EXPECT_EQ(s0, 0);
  EXPECT_EQ(m0.size(), 0u);
  auto [sb, mb] = integerToBigNatSignRaw(big);
  EXPECT_EQ(sb, 1);
  EXPECT_TRUE(Kern::ptrEq(mb, big.magnitude()));
  EXPECT_EQ(integerToBigNatClampRaw(-3).size(), 0u);
  EXPECT_EQ(integerToBigNatClampRaw(3)[0], 3u);
}

TEST(IntegerConversion, EncodeAndDecodeDoubles) {
  EXPECT_EQ(integerEncodeDoubleRaw(I("-18446744073709551616"), -64), -1.0);
  EXPECT_EQ(integerEncodeDoubleRaw(3, 0), 3.0);
  EXPECT_EQ(integerEncodeDoubleRaw(3, 2), 12.0);
  EXPECT_EQ(integerEncodeDoubleRaw(-3, -1), -1.5);
  EXPECT_EQ(integerEncodeDoubleRaw(I("18446744073709551616"), 0), 18446744073709551616.0);
  // 16777217 is 2^24 + 1 and needs 25 significant bits; a float has 24, so the last one is lost.
  EXPECT_EQ(integerEncodeFloatRaw(16777217, 0), 16777216.0f);
  EXPECT_EQ(integerEncodeDouble(0, 100000), 0.0);
  EXPECT_EQ(integerEncodeDouble(1, 2000), std::numeric_limits<double>::infinity());

  const double values[] = {0.0,
                           1.0,
                           -1.0,
                           0.1,
                           -123456.789,
                           1e300,
                           -1e-300,
                           4.9e-324,
                           2.2250738585072014e-308,
                           9007199254740993.0,
                           1.7976931348623157e308};
  for (double d : values) {
    auto [m, e] = integerDecodeDoubleRaw(d);
    ASSERT_TRUE(integerCheck(m));
    EXPECT_EQ(integerEncodeDoubleRaw(m, e), d) << d;
    // Subnormals such as 4.9e-324 have fewer significant bits, so only normal values are held to a
    // 53-bit mantissa; the round trip above covers both.
    if (d != 0 && std::isnormal(d)) {
      Z zm = model::toZ(m);
      mpz_abs(zm, zm);
      EXPECT_EQ(mpz_sizeinbase(zm, 2), 53u) << d;
    }
  }
  auto [m0, e0] = integerDecodeDoubleRaw(0.0);
  EXPECT_EQ(m0, Integer(0));
  EXPECT_EQ(e0, 0);
  auto [m1, e1] = integerDecodeDoubleRaw(1.0);
  EXPECT_EQ(m1, Integer(std::int64_t(1) << 52));
  EXPECT_EQ(e1, -52);
}

TEST(IntegerConversion, EncodeDoubleOfLimbFormsAgreesWithGmp) {
  std::mt19937_64 g(5);
  for (int k = 0; k < 500; ++k) {
    Z z = model::randomZ(g, 15);
    Integer x = model::fromZ(z);
    if (x.isIS()) {
      // The one-word form is held to the C++ cast, which rounds to nearest by default, so it can
      // differ from the truncation expected of the limb forms below.
      EXPECT_EQ(integerEncodeDoubleRaw(x, 0), double(x.smallValue()));
    } else {
      // GMP's conversion truncates toward zero; the sign is exactly symmetric.
      EXPECT_EQ(integerEncodeDoubleRaw(x, 0), mpz_get_d(z)) << z.str();
      EXPECT_EQ(integerEncodeDoubleRaw(integerNegate(x), 0), -integerEncodeDoubleRaw(x, 0));
    }
  }
}

TEST(IntegerConversion, BytesOfTheMagnitude) {
  unsigned char buf[64];
  // The 0xee filler shows which bytes a call leaves alone: zero has no magnitude bytes, so even
  // buf[0] must keep it.
  std::memset(buf, 0xee, sizeof buf);
  EXPECT_EQ(integerToAddrRaw(0, buf, true), 0u);
  EXPECT_EQ(buf[0], 0xee);
  EXPECT_EQ(integerToAddrRaw(-258, buf, true), 2u);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[1], 2);
  EXPECT_EQ(integerToAddrRaw(-258, buf, false), 2u);
  EXPECT_EQ(buf[0], 2);
  EXPECT_EQ(buf[1], 1);
  std::memset(buf, 0xee, sizeof buf);
  EXPECT_EQ(integerToAddrRaw(INT64_MIN, buf, true), 8u);
  EXPECT_EQ(buf[0], 0x80);
  for (int j = 1; j < 8; ++j) EXPECT_EQ(buf[j], 0) << j;
  EXPECT_EQ(buf[8], 0xee);
  // 2^64 is a 1 followed by eight zero bytes, so from offset 5 it fills buf[5] to buf[13]. The
  // last held 0xee before, so reading 0 there proves it was written.
  EXPECT_EQ(integerToMutableByteArrayRaw(I("-18446744073709551616"), buf, 5, true), 9u);
  EXPECT_EQ(buf[5], 1);
  EXPECT_EQ(buf[13], 0);

  unsigned char be[] = {0, 0, 1};
  EXPECT_EQ(integerFromAddrRaw(3, be, true), Integer(1));
  EXPECT_EQ(integerFromAddrRaw(3, be, false), Integer(65536));
  unsigned char nine[9] = {1};
  EXPECT_TRUE(sameAs(integerFromAddrRaw(9, nine, true), "18446744073709551616"));
  EXPECT_EQ(integerFromAddrRaw(0, nine, true), Integer(0));
  // Read least significant byte first, the eight bytes give 2^63 + 255. The trailing 0xaa lies
  // past the length and would change the value if it were read.
  unsigned char top[] = {0xff, 0, 0, 0, 0, 0, 0, 0x80, 0xaa};
  Integer x = integerFromByteArrayRaw(8, top, 0, false);
  EXPECT_EQ(x.kind(), Kind::IP);
  EXPECT_TRUE(sameAs(x, "9223372036854776063"));
}

// Bytes against GMP's export and import, both orders, 0 to 200 limbs.
TEST(IntegerConversionModel, BytesRoundTripAndAgreeWithGmp) {
  std::mt19937_64 g(9);
  std::vector<Z> values = model::edgeValues();
  for (int k = 0; k < 600; ++k) values.push_back(model::randomZ(g, 200));
  std::vector<unsigned char> buf, want;
  for (const Z& z : values) {
    Integer x = model::fromZ(z);
    for (bool msbf : {false, true}) {
      // Zero exports no bytes but still gets a one-byte buffer, so data() points at real storage.
      buf.assign(z.sgn() == 0 ? 1 : mpz_sizeinbase(z, 256) + 1, 0);
      want.assign(buf.size(), 0);
      std::size_t count = 0;
      mpz_export(want.data(), &count, msbf ? 1 : -1, 1, 0, 0, z);
      std::uint64_t n = integerToAddrRaw(x, buf.data(), msbf);
      ASSERT_EQ(n, count) << z.str();
      ASSERT_EQ(0, std::memcmp(buf.data(), want.data(), n)) << z.str();
      Z mag;
      mpz_abs(mag, z);
      ASSERT_TRUE(sameAs(integerFromAddrRaw(n, buf.data(), msbf), mag));
    }
    Z wrapped;
    // The floored remainder is never negative, so its low limb is the two's complement word: -1
    // becomes 2^64 - 1. A truncating remainder would keep the sign apart and leave 1 in the limb.
    mpz_fdiv_r_2exp(wrapped, z, 64);
    ASSERT_EQ(integerToWordRaw(x), mpz_getlimbn(wrapped, 0)) << z.str();
    ASSERT_EQ(integerToIntRaw(x), std::int64_t(mpz_getlimbn(wrapped, 0))) << z.str();
  }
}

}  // namespace
