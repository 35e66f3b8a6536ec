/*
 * Feeds scripted words to the uniform draws and checks both the value and the number of words
 * read, which shows where a word was rejected. Unsigned types of up to 32 bits scale a word by
 * multiplication, while signed and 64-bit types mask it down to the width of the range and retry
 * when it is too large. Integer ranges that do not fit a word use several words per attempt. The
 * final test runs the same range draws on the real generator and checks that the values are spread
 * evenly.
 */
#include <System/Random/Internal.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Script.hpp"

namespace R = System::Random;
using DiceTest::Script;
using Kern::Num::Integer;

namespace {

// A scripted range draw: the value and the number of words it took.
template <class T>
std::pair<T, std::size_t> ranged(T lo, T hi, std::vector<std::uint64_t> words) {
  // The position is read only after the draw, so it counts rejected words as well as the accepted
  // one.
  Script h{std::move(words)};
  const T v = R::uniformRM<T>(lo, hi, h);
  return {v, h.pos};
}
// The counterpart of ranged for a draw over the whole type, with no bounds.
template <class T>
std::pair<T, std::size_t> whole(std::vector<std::uint64_t> words) {
  Script h{std::move(words)};
  const T v = R::uniformM<T>(h);
  return {v, h.pos};
}

TEST(UniformRange, ScriptedIntegralDraws) {
  using W = std::uint64_t;
  // Reversed bounds are exchanged, giving 3 to 5. The zero word is rejected, since 2^32 mod 3 is 1
  // and its low half is 0; 0x80000000 * 3 then has 1 in its high half, so the result is 3 + 1 = 4.
  EXPECT_EQ((ranged<std::uint8_t>(5, 3, {0, 0x80000000})), (std::pair<std::uint8_t, std::size_t>(4, 2)));
  EXPECT_EQ((ranged<std::uint32_t>(1, 10, {0, 0xFFFFFFFF})), (std::pair<std::uint32_t, std::size_t>(10, 2)));
  // With 2^32 - 1 possible values only the zero word is rejected. Word 1 gives a product whose
  // high half is 0, which is the result.
  EXPECT_EQ((ranged<std::uint32_t>(0, 0xFFFFFFFE, {0, 1})), (std::pair<std::uint32_t, std::size_t>(0, 2)));
  // The full range has 2^32 values, a count that does not fit in 32 bits. The word comes back as
  // it is, in either order of bounds.
  EXPECT_EQ((ranged<std::uint32_t>(0, 0xFFFFFFFF, {0xdeadbeef})),
            (std::pair<std::uint32_t, std::size_t>(0xdeadbeef, 1)));
  EXPECT_EQ((ranged<std::uint32_t>(0xFFFFFFFF, 0, {0xdeadbeef})),
            (std::pair<std::uint32_t, std::size_t>(0xdeadbeef, 1)));
  EXPECT_EQ((ranged<std::uint32_t>(0, 2, {0, 0x80000000})), (std::pair<std::uint32_t, std::size_t>(1, 2)));
  // A single possible value still costs a word at this width, whereas the 64-bit and signed draws
  // below read nothing.
  EXPECT_EQ((ranged<std::uint8_t>(7, 7, {W(123)})), (std::pair<std::uint8_t, std::size_t>(7, 1)));
  EXPECT_EQ((ranged<std::uint8_t>(0, 255, {0xAB123456})), (std::pair<std::uint8_t, std::size_t>(0xAB, 1)));
  EXPECT_EQ((ranged<std::uint16_t>(0, 65535, {0xAB123456})), (std::pair<std::uint16_t, std::size_t>(0xAB12, 1)));
  EXPECT_EQ((ranged<std::uint64_t>(7, 7, {})), (std::pair<std::uint64_t, std::size_t>(7, 0)));
  EXPECT_EQ((ranged<std::uint64_t>(10, 3, {0xFF})), (std::pair<std::uint64_t, std::size_t>(3 + 7, 1)));
  // The mask for 5 is 7, so 6 and 7 are too large and are rejected, and 13 & 7 = 5 is accepted as
  // the third word.
  EXPECT_EQ((ranged<std::uint64_t>(0, 5, {6, 7, 13})), (std::pair<std::uint64_t, std::size_t>(5, 3)));
  // The mask is 1023: 0x3FF is above 1000 and is rejected, then 0x12345 & 0x3FF = 0x345 = 837.
  EXPECT_EQ((ranged<std::uint64_t>(0, 1000, {0x3FF, 0x12345})), (std::pair<std::uint64_t, std::size_t>(837, 2)));
  EXPECT_EQ((ranged<std::uint64_t>(0, ~0ull, {0x1234})), (std::pair<std::uint64_t, std::size_t>(0x1234, 1)));
  EXPECT_EQ((ranged<std::int8_t>(7, 7, {})), (std::pair<std::int8_t, std::size_t>(7, 0)));
  // Signed ranges draw an offset from the lower bound. The width here is 2 and the mask 3: 0xFF
  // gives 3, too large, then 2 gives -1 + 2 = 1.
  EXPECT_EQ((ranged<std::int8_t>(-1, 1, {0xFF, 0x02})), (std::pair<std::int8_t, std::size_t>(1, 2)));
  EXPECT_EQ((ranged<std::int8_t>(-3, 3, {0x07, 0x0F, 0x06})), (std::pair<std::int8_t, std::size_t>(3, 3)));
  // The mask has the range's width at every type width: (0, 2) masks with 3,
  // so 05 gives 1 at once; (0, 1000) masks with 1023.
  EXPECT_EQ((ranged<std::int8_t>(0, 2, {0x05, 0x02})), (std::pair<std::int8_t, std::size_t>(1, 1)));
  EXPECT_EQ((ranged<std::int16_t>(0, 1000, {0x0401, 5})), (std::pair<std::int16_t, std::size_t>(1, 1)));
  EXPECT_EQ((ranged<std::int32_t>(0, 1000, {0x0401, 5})), (std::pair<std::int32_t, std::size_t>(1, 1)));
  EXPECT_EQ((ranged<std::int64_t>(0, 1000, {0x0401, 5})), (std::pair<std::int64_t, std::size_t>(1, 1)));
  // The width is 600 and the mask 1023, so 0x0C01 becomes 1 and the result -300 + 1 = -299. The
  // second word stays unread.
  EXPECT_EQ((ranged<std::int16_t>(-300, 300, {0x0C01, 0x0258})), (std::pair<std::int16_t, std::size_t>(-299, 1)));
  EXPECT_EQ((ranged<R::CShort>({0}, {2}, {0x05}).first), (R::CShort{1}));
  // Over the full signed range the word still counts up from the minimum, so 0x80 gives 0. A
  // whole-type draw takes the same word as -128.
  for (auto [w, v] : {std::pair<W, int>{0x00, -128}, {0x80, 0}, {0xFF, 127}}) {
    EXPECT_EQ((ranged<std::int8_t>(-128, 127, {w}).first), (v));
    EXPECT_EQ((ranged<std::int8_t>(127, -128, {w}).first), (v));
  }
  EXPECT_EQ((ranged<std::int64_t>(INT64_MIN, INT64_MAX, {0}).first), (INT64_MIN));
  EXPECT_EQ((ranged<long>(-5, 5, {3}).first), (-2));
  // The C types are their underlying types, wrapped.
  EXPECT_EQ((ranged<R::CInt>({-3}, {3}, {0x07, 0x06}).first), (R::CInt{3}));
  EXPECT_EQ((ranged<R::CUChar>({5}, {3}, {0, 0x80000000})), (std::pair(R::CUChar{4}, std::size_t(2))));
  EXPECT_EQ((ranged<R::CULong>({0}, {5}, {6, 7, 13}).first), (R::CULong{5}));
  EXPECT_EQ((ranged<R::CBool>({0}, {1}, {0x80000000}).first), (R::CBool{1}));
}

TEST(Uniform, WholeTypes) {
  EXPECT_EQ((whole<std::uint8_t>({0x1AB}).first), (0xAB));
  EXPECT_EQ((whole<std::int8_t>({0x80}).first), (-128));
  EXPECT_EQ((whole<std::int8_t>({0x00}).first), (0));
  EXPECT_EQ((whole<std::int32_t>({0xFFFFFFFF}).first), (-1));
  EXPECT_EQ((whole<std::uint64_t>({0x123456789ull}).first), (0x123456789ull));
  EXPECT_EQ((whole<R::CBool>({0xFE}).first), (R::CBool{0xFE}));
  // A bool is the lowest bit of the word, so 0xFE is false although it is not zero.
  EXPECT_EQ((whole<bool>({0x01}).first), (true));
  EXPECT_EQ((whole<bool>({0xFE}).first), (false));
  EXPECT_EQ((ranged<bool>(true, true, {})), (std::pair(true, std::size_t(0))));
  EXPECT_EQ((ranged<bool>(true, false, {0x03})), (std::pair(true, std::size_t(1))));
}

TEST(Uniform, Characters) {
  // There are 0x110000 code points. The word 0x00010000 leaves a low half of 0, below 2^32 mod
  // 0x110000 = 65536, and is rejected; the largest word then reaches the last code point.
  EXPECT_EQ((whole<Kern::Char>({0x00010000, 0xFFFFFFFF})), (std::pair(Kern::Char(0x10FFFF), std::size_t(2))));
  // Surrogates are not skipped: neighbouring words give 0xD7FF and 0xD800.
  EXPECT_EQ((whole<Kern::Char>({0x0cb4b4b5}).first), (Kern::Char(0xD800)));
  EXPECT_EQ((whole<Kern::Char>({0x0cb4b4b4}).first), (Kern::Char(0xD7FF)));
  const std::uint64_t w = 0x9abcdef0;
  EXPECT_EQ((ranged<Kern::Char>(U'z', U'a', {w})), (ranged<Kern::Char>(U'a', U'z', {w})));
  EXPECT_EQ((ranged<Kern::Char>(U'a', U'a', {w})), (std::pair(U'a', std::size_t(1))));
  enum class Suit { Clubs, Diamonds, Hearts, Spades };
  Script h{{0x7}};
  // Enumerators are drawn by their number through the mask: 7 & 3 = 3 is Spades.
  EXPECT_EQ(R::uniformEnumM(Suit::Clubs, Suit::Spades, h), Suit::Spades);
  Script none{{}};
  EXPECT_EQ(R::uniformEnumM(Suit::Hearts, Suit::Hearts, none), Suit::Hearts);
}

TEST(Uniform, Floating) {
  const auto f01 = [](std::uint64_t w) {
    Script h{{w}};
    return R::uniformFloat01M(h);
  };
  const auto d01 = [](std::uint64_t w) {
    Script h{{w}};
    return R::uniformDouble01M(h);
  };
  EXPECT_EQ(f01(0), 0.0f);
  EXPECT_EQ(f01(0x80000000), 0.5f);
  EXPECT_EQ(f01(1), 0x1p-32f);
  // Floats just below 2^32 are 256 apart. 0xFFFFFF7F rounds down to 0xFFFFFF00, while 0xFFFFFF80
  // lies halfway and goes to the even neighbour 2^32, giving 1.0. Doubles near 2^64 are 2048
  // apart, so their turning point is 0xFFFFFFFFFFFFFC00.
  EXPECT_EQ(f01(0xFFFFFF7F), 0.99999994f);
  EXPECT_EQ(f01(0xFFFFFF80), 1.0f);
  EXPECT_EQ(f01(0xFFFFFFFF), 1.0f);
  EXPECT_EQ(d01(0), 0.0);
  EXPECT_EQ(d01(1ull << 63), 0.5);
  EXPECT_EQ(d01(0xFFFFFFFFFFFFFC00ull), 1.0);
  EXPECT_EQ(d01(0xFFFFFFFFFFFFFBFFull), std::nextafter(1.0, 0.0));
  // One script serves four draws of one word each, so their order matters. A zero word gives half
  // of the smallest step, 2^-33 or 2^-65, instead of zero, and all ones still gives exactly 1.0.
  Script p{{0, 0, ~0ull, ~0ull}};
  EXPECT_EQ(R::uniformFloatPositive01M(p), 0x1p-33f);
  EXPECT_EQ(R::uniformDoublePositive01M(p), 0x1p-65);
  EXPECT_EQ(R::uniformFloatPositive01M(p), 1.0f);
  EXPECT_EQ(R::uniformDoublePositive01M(p), 1.0);

  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ((ranged<double>(1.5, 1.5, {})), (std::pair(1.5, std::size_t(0))));
  auto [z, zn] = ranged<double>(0.0, -0.0, {});
  // 0.0 and -0.0 compare equal, so nothing is drawn and the first bound is returned with its sign.
  EXPECT_FALSE(std::signbit(z));
  EXPECT_EQ(zn, 0u);
  EXPECT_EQ((ranged<double>(-inf, 5, {})), (std::pair(-inf, std::size_t(0))));
  EXPECT_EQ((ranged<double>(3, inf, {})), (std::pair(inf, std::size_t(0))));
  EXPECT_EQ((ranged<double>(inf, inf, {})), (std::pair(inf, std::size_t(0))));
  // Infinities of opposite sign have no sensible result, so the answer is NaN.
  EXPECT_TRUE(std::isnan(ranged<double>(-inf, inf, {}).first));
  auto [n, nn] = ranged<double>(nan, 1, {0});
  EXPECT_TRUE(std::isnan(n));
  // NaN is neither equal to the other bound nor infinite, so both shortcuts are passed over, a
  // word is read and NaN comes out of the arithmetic.
  EXPECT_EQ(nn, 1u);
  EXPECT_EQ((ranged<double>(2, 1, {0}).first), (1.0));
  EXPECT_EQ((ranged<double>(2, 1, {~0ull}).first), (2.0));
  EXPECT_EQ((ranged<float>(2, 1, {0}).first), (1.0f));
  EXPECT_EQ((ranged<float>(2, 1, {0xFFFFFFFF}).first), (2.0f));
  const double m = std::numeric_limits<double>::max();
  // The width of this range, 2 * m, would overflow to infinity, so the result must be computed
  // without forming it.
  EXPECT_TRUE(std::isfinite(ranged<double>(-m, m, {0x123456789abcdefull}).first));
  EXPECT_EQ((ranged<R::CDouble>({2}, {1}, {~0ull}).first), (R::CDouble{2.0}));
  // The formula is kept exactly, though it can land one ulp outside the bounds.
  EXPECT_EQ((ranged<float>(0x1.3d715ap+2f, 0x1.3d715cp+2f, {0x051fe66f}).first), (0x1.3d715ep+2f));
  // The upper bound ends in fb1 and the result in fb2, so a caller cannot count on staying within
  // the bounds.
  EXPECT_EQ(ranged<double>(0x1.9986ce1d29facp+2, 0x1.9986ce1d29fb1p+2, {0x0337c1395d9a63a0ull}).first,
            0x1.9986ce1d29fb2p+2);
}

TEST(UniformRange, WordSizedIntegers) {
  // A value fits only from 0 to 2^64 - 1; a negative one or 2^64 itself gives nullopt rather than
  // wrapping.
  EXPECT_EQ(R::toIntegralSized(Integer(-1)), std::nullopt);
  EXPECT_EQ(R::toIntegralSized(Integer(1) << 64), std::nullopt);
  EXPECT_EQ(R::toIntegralSized((Integer(1) << 64) - Integer(1)), std::optional(~0ull));
  EXPECT_EQ(R::toIntegralSized(Integer(0)), std::optional(0ull));
}

TEST(UniformRange, Integers) {
  const Integer two64 = Integer(1) << 64;
  const auto I = [](std::uint64_t w) { return Kern::Num::integerFromWord64Raw(w); };
  auto big = [](Integer lo, Integer hi, std::vector<std::uint64_t> ws) {
    return ranged<Integer>(lo, hi, std::move(ws));
  };
  EXPECT_EQ((big(Integer(5), Integer(5), {})), (std::pair(Integer(5), std::size_t(0))));
  EXPECT_EQ((big(Integer(7), Integer(3), {0x12})), (big(Integer(3), Integer(7), {0x12})));
  EXPECT_EQ((big(Integer(0), Integer(1), {0xFF}).first), (Integer(1)));
  EXPECT_EQ((big(Integer(10), Integer(12), {3, 1})), (std::pair(Integer(11), std::size_t(2))));
  EXPECT_EQ((big(Integer(0), I(~0ull), {~0ull}).first), (I(~0ull)));
  // The range holds 2^64 + 1 values, so each attempt joins two words, the high one first. The pair
  // (0, 0) is rejected because 2^128 mod (2^64 + 1) is 1, and (0, 1) then scales down to 0.
  EXPECT_EQ((big(Integer(0), two64, {0, 0, 0, 1})), (std::pair(Integer(0), std::size_t(4))));
  EXPECT_EQ((big(Integer(0), two64, {1, 0}).first), (Integer(1)));
  EXPECT_EQ((big(Integer(0), two64, {~0ull, ~0ull}).first), (two64));
  // The count of values, 2^128, needs 129 bits and so three words. Scaling drops the last one,
  // leaving 5 * 2^64 + 6.
  auto [w3, n3] = big(Integer(0), (Integer(1) << 128) - Integer(1), {5, 6, 7});
  EXPECT_EQ((w3), ((I(5) << 64) + I(6)));
  EXPECT_EQ(n3, 3u);
  const Integer low = -(Integer(1) << 70);
  // The width decides the method, not the size of the bounds: 9 fits a word, so the mask 15
  // applies. 0xF is rejected and 0x13 & 15 = 3 is accepted.
  auto [v, nv] = big(low, low + Integer(9), {0xF, 0x13});
  EXPECT_EQ(v, low + Integer(3));
  EXPECT_EQ(nv, 2u);
  using Kern::Num::Natural;
  // (2^80, 0): exchanged, two words per attempt; (0, 0) is rejected, all ones gives the top.
  Script h{{0, 0, ~0ull, ~0ull}};
  const Natural top = Kern::Num::integerToNaturalThrow(Integer(1) << 80);
  EXPECT_EQ(R::uniformRM<Natural>(top, Kern::Num::naturalFromWord(0), h), top);
  EXPECT_EQ(h.pos, 4u);
}

// Uniform ranges of odd sizes through the standard generator: a bucket
// count per value, checked by chi-square (a biased rejection shows up here).
TEST(UniformRange, BucketsAreEven) {
  for (std::uint32_t n : {3u, 7u, 10u, 1000u}) {
    std::vector<double> count(n);
    R::StdGen g = R::mkStdGen(2024 + n);
    // The 200 draws per bucket are also the expected count in the chi-square sum below, so the two
    // have to change together. The fixed seeds make the outcome repeatable.
    const int draws = 200 * int(n);
    (void)R::runStateGen_(g, [&](auto& h) {
      for (int i = 0; i < draws; ++i) count[R::uniformRM<std::uint32_t>(0, n - 1, h)] += 1;
      return 0;
    });
    double chi = 0;
    for (double c : count) chi += (c - 200) * (c - 200) / 200;
    // Far beyond the 99.9th percentile for n - 1 degrees of freedom would fail.
    EXPECT_LT(chi, double(n - 1) + 6 * std::sqrt(2.0 * (n - 1)) + 10) << n;
  }
  // These ranges go through the signed 64-bit masking path: 3 values use mask 3, while 5 and 6 use
  // mask 7, so each size has words to reject.
  for (std::uint64_t n : {3ull, 5ull, 6ull}) {
    std::vector<double> count(n);
    (void)R::runStateGen_(R::mkStdGen(7), [&](auto& h) {
      for (int i = 0; i < 3000; ++i) count[R::uniformRM<std::int64_t>(0, std::int64_t(n - 1), h)] += 1;
      return 0;
    });
    double chi = 0;
    const double e = 3000.0 / double(n);
    for (double c : count) chi += (c - e) * (c - e) / e;
    EXPECT_LT(chi, 25.0) << n;
  }
}

}  // namespace
