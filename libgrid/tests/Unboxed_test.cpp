/*
 * Checks index arithmetic, byte layout and size limits beneath the unboxed arrays. Layout tests
 * create mutable arrays inside runST and compare the payload's raw bytes with literal values, low
 * byte first; failure tests compare the text that errorText gets from a raised error. Odd is an
 * index type whose answers come from two static variables, so a test can feed impossible offsets
 * and sizes to the checks. Those variables outlive a test, so each test that changes them puts
 * back index 0 and size 3 before it ends.
 */
#include <gtest/gtest.h>

#include <Control/Monad/ST.hpp>
#include <Data/Array/Base.hpp>
#include <Kern/Exception.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "KernTest.hpp"

using namespace Data::Array::Base;
using Control::Monad::ST::runST;
using KernTest::errorText;

namespace {

template <class E>
using U = UArray<Int, E>;

std::vector<std::uint8_t> bytesOf(const Payload& p) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(p.size()));
  // An empty vector's data() may be null, and memcpy must not be given a null pointer even for
  // zero bytes.
  if (!out.empty()) std::memcpy(out.data(), p.data(), out.size());
  return out;
}

// An index type whose index and rangeSize can be made to lie.
struct Odd {
  int v;
};

}  // namespace

// An explicit specialization has to stand in a namespace that encloses Kern, which is why the
// unnamed namespace is closed before it and reopened after.
template <>
struct Kern::Ix<Odd> {
  static inline std::int64_t forcedIndex = 0;
  static inline std::int64_t forcedSize = 3;
  // Accepts every index, so a forced offset is not stopped here and reaches the offset check under
  // test.
  static bool inRange(const Bounds<Odd>&, Odd) { return true; }
  static std::int64_t unsafeIndex(const Bounds<Odd>&, Odd) { return forcedIndex; }
  static std::int64_t index(const Bounds<Odd>&, Odd) { return forcedIndex; }
  static std::int64_t rangeSize(const Bounds<Odd>&) { return forcedSize; }
  static std::vector<Odd> range(const Bounds<Odd>&) { return {Odd{0}, Odd{1}, Odd{2}}; }
};

namespace {

TEST(IndexChecks, FailureTextsAndCallSites) {
  // The second argument is the element count, checked apart from the bounds: 5 lies within 0..9,
  // but five elements allow only offsets 0 to 4.
  EXPECT_EQ(errorText([] { (void)safeIndex<Int>({0, 9}, 5, 5); }), "Error in array index; 5 not in range [0..5)");
  Kern::Ix<Odd>::forcedIndex = -1;
  int counted = 0;
  EXPECT_EQ(errorText([&] { (void)safeIndex<Odd>({{0}, {2}}, [&] { ++counted; return Int{3}; }, Odd{1}); }),
            "Error in array index; -1 not in range [0..3)");
  EXPECT_EQ(counted, 1);  // the count is taken even for a negative offset
  // The offset is valid again, so from here only the size is wrong.
  Kern::Ix<Odd>::forcedIndex = 0;
  Kern::Ix<Odd>::forcedSize = -2;
  EXPECT_EQ(errorText([] { (void)safeRangeSize<Odd>({{0}, {2}}); }), "Negative range size");
  // Raised a second time because errorText yields only the text; the call record has to be read
  // from the exception.
  try {
    (void)safeRangeSize<Odd>({{0}, {2}});
  } catch (const Kern::ErrorCall& e) {
    ASSERT_TRUE(e.callStack());
    const auto& site = e.callStack()->front();
    EXPECT_EQ(site.function, "error");
    EXPECT_EQ(site.loc.module, "Data.Array.Base");
    EXPECT_EQ(site.loc.startLine, 99);
    EXPECT_EQ(site.loc.startCol, 40);
    EXPECT_EQ(site.loc.endCol, 45);
  }
  // The boxed core construction raises the core failure, without a record.
  try {
    (void)newArray<STArray<RealWorld, Odd, int>>({{0}, {2}}, 1);
    // Reached only when newArray returns; without it, a missing exception would pass unnoticed.
    ADD_FAILURE();
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Negative range size");
    EXPECT_FALSE(e.callStack());
  }
  Kern::Ix<Odd>::forcedSize = 3;
  // An empty range is valid and every offset fails.
  EXPECT_EQ(safeRangeSize<Int>({1, 0}), 0);
  // With a count of 0 no offset k satisfies 0 <= k < 0, so even offset 0 is refused.
  EXPECT_NE(errorText([] { (void)safeIndex<Int>({1, 0}, 0, 1); }), "");
}

TEST(IndexTypes, RangeIndexAndSize) {
  EXPECT_EQ(Kern::range<char32_t>({U'a', U'c'}), (std::vector<char32_t>{U'a', U'b', U'c'}));
  EXPECT_EQ(Kern::rangeSize<bool>({false, true}), 2);
  EXPECT_EQ(Kern::index<Kern::Ordering>({Kern::Ordering::LT, Kern::Ordering::GT}, Kern::Ordering::GT), 2);
  const Bounds<std::pair<int, int>> b{{0, 0}, {1, 2}};
  EXPECT_EQ(Kern::rangeSize(b), 6);
  // The last component varies fastest: 1 * 3 + 0 = 3.
  EXPECT_EQ(Kern::index(b, {1, 0}), 3);
  const auto r = Kern::range(b);
  ASSERT_EQ(r.size(), 6U);
  // range must list the indices in offset order, so the k-th one has index k.
  for (std::size_t k = 0; k < r.size(); ++k) EXPECT_EQ(Kern::index(b, r[k]), static_cast<Int>(k));
  const Bounds<std::tuple<int, bool, char32_t>> b3{{0, false, U'a'}, {2, true, U'b'}};
  EXPECT_EQ(Kern::rangeSize(b3), 12);
  EXPECT_EQ(Kern::rangeSize<std::uint64_t>({5, 4}), 0);
  // 256 does not fit in int8_t, so the size has to be computed in a wider type.
  EXPECT_EQ(Kern::rangeSize<std::int8_t>({-128, 127}), 256);
  EXPECT_NE(errorText([] { (void)Kern::index<Int>({1, 3}, 4); }), "");
}

// Sizes past the machine integers are refused, never wrapped: a wrapped size
// would let an array trust a block smaller than its bounds.
TEST(IndexTypes, SizesAtTheExtremesAreExactOrRefused) {
  static constexpr Int max = std::numeric_limits<Int>::max(), min = std::numeric_limits<Int>::min();
  static constexpr std::uint64_t umax = std::numeric_limits<std::uint64_t>::max();
  const std::string over = "Ix.rangeSize: range too large for Int";
  // The largest size that fits: (max - 1) - 0 + 1 = max. The next two reach the same size from the
  // negative and the unsigned side.
  EXPECT_EQ(Kern::rangeSize<Int>({0, max - 1}), max);
  EXPECT_EQ(Kern::rangeSize<Int>({min, -2}), max);
  EXPECT_EQ(Kern::rangeSize<std::uint64_t>({1, (std::uint64_t{1} << 63) - 1}), max);
  EXPECT_EQ(Kern::rangeSize<std::int32_t>({INT32_MIN, INT32_MAX}), Int{1} << 32);
  EXPECT_EQ(Kern::rangeSize<char32_t>({0, 0x10FFFF}), 0x110000);
  EXPECT_EQ(errorText([] { (void)Kern::rangeSize<Int>({0, max}); }), over);
  // The true size is 2^64, which would wrap to 0 and look like an empty range.
  EXPECT_EQ(errorText([] { (void)Kern::rangeSize<Int>({min, max}); }), over);
  EXPECT_EQ(errorText([] { (void)Kern::rangeSize<std::uint64_t>({0, umax}); }), over);
  // Pairs and triples: the product is checked, and so is an offset in bounds too large.
  const Bounds<std::pair<Int, Int>> wide{{0, 0}, {Int{1} << 62, 3}};
  // (2^62 + 1) * 4 = 2^64 + 4, which would wrap to 4.
  EXPECT_EQ(errorText([&] { (void)Kern::rangeSize(wide); }), over);
  EXPECT_EQ(errorText([&] { (void)Kern::index(wide, {Int{1} << 62, 1}); }), over);
  // An offset that fits is still given, though the size of these bounds is refused: 1 * 4 + 0 = 4.
  EXPECT_EQ(Kern::index(wide, {1, 0}), 4);
  const Bounds<std::tuple<Int, Int, Int>> cube{{0, 0, 0}, {(Int{1} << 21) - 1, (Int{1} << 21) - 1, (Int{1} << 21) - 1}};
  // 2^21 * 2^21 * 2^21 = 2^63, one more than the largest Int; halving one side below gives 2^62,
  // which fits.
  EXPECT_EQ(errorText([&] { (void)Kern::rangeSize(cube); }), over);
  const Bounds<std::tuple<Int, Int, Int>> smaller{{0, 0, 0}, {(Int{1} << 20) - 1, (Int{1} << 21) - 1, (Int{1} << 21) - 1}};
  EXPECT_EQ(Kern::rangeSize(smaller), Int{1} << 62);
}

TEST(Layout, BoolBitsAtWordBoundaries) {
  runST([](auto st) {
    using A = STUArrayOf<decltype(st), Int, bool>;
    // Bits are stored in whole 8-byte words, so 64 elements fill one word and the 65th needs a
    // second.
    for (Int n : {Int{1}, Int{64}, Int{65}}) {
      auto a = newArray_<A>({0, n - 1});
      EXPECT_EQ(a.payload->size(), n <= 64 ? 8 : 16) << n;
    }
    auto a = newArray_<A>({0, 64});
    writeArray(a, 64, true);
    writeArray(a, 3, true);
    auto bytes = bytesOf(*a.payload);
    EXPECT_EQ(bytes[8], 0x01);  // element 64 is bit 0 of byte 8
    EXPECT_EQ(bytes[0], 0x08);
    writeArray(a, 3, false);
    EXPECT_EQ(bytesOf(*a.payload)[0], 0x00);
    EXPECT_TRUE(readArray(a, 64));
    // newArray True sets the pad bits too; writes leave them.
    auto t = newArray<A>({0, 2}, true);
    EXPECT_EQ(bytesOf(*t.payload), std::vector<std::uint8_t>(8, 0xFF));
    writeArray(t, 1, false);
    // Clearing bit 1 of 0xFF leaves 0xFD; the neighbouring bits must survive the write.
    EXPECT_EQ(bytesOf(*t.payload)[0], 0xFD);
    return 0;
  });
}

TEST(Layout, ElementBytes) {
  runST([](auto st) {
    auto i8 = newArray<STUArrayOf<decltype(st), Int, std::int8_t>>({0, 0}, -1);
    EXPECT_EQ(bytesOf(*i8.payload), (std::vector<std::uint8_t>{0xFF}));
    auto c = newArray<STUArrayOf<decltype(st), Int, char32_t>>({0, 0}, U'\U0010FFFF');
    EXPECT_EQ(bytesOf(*c.payload), (std::vector<std::uint8_t>{0xFF, 0xFF, 0x10, 0x00}));
    auto d = newArray_<STUArrayOf<decltype(st), Int, double>>({0, 2});
    // The sign bit is tested because -0.0 == 0.0 would hide a negative zero.
    for (double x : getElems(d)) EXPECT_FALSE(std::signbit(x));
    writeArray(d, 0, -0.0);
    const double nan = std::bit_cast<double>(std::uint64_t{0x7FF8000000000123});
    writeArray(d, 1, nan);
    EXPECT_TRUE(std::signbit(readArray(d, 0)));
    // Compared as integers, since a NaN is unequal even to itself; the low bits 0x123 show that
    // storing keeps the exact pattern.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(readArray(d, 1)), 0x7FF8000000000123U);
    auto w16 = newArray<STUArrayOf<decltype(st), Int, std::uint16_t>>({1, 3}, 0x1234);
    EXPECT_EQ(bytesOf(*w16.payload), (std::vector<std::uint8_t>{0x34, 0x12, 0x34, 0x12, 0x34, 0x12}));
    EXPECT_EQ(getBounds(w16), (Bounds<Int>{1, 3}));
    EXPECT_EQ(getNumElements(w16), 3);
    auto p = newArray_<STUArrayOf<decltype(st), Int, Ptr>>({0, 1});
    EXPECT_EQ(readArray(p, 1), nullptr);
    return 0;
  });
}

// 2^60 - 1, the largest count whose size at 8 bytes each still fits in Int: 8 * (2^60 - 1) = 2^63
// - 8.
constexpr Int lim8 = 1152921504606846975;

TEST(ByteCounts, OverflowLimitsAndNegativeCounts) {
  EXPECT_EQ(wORD_SCALE(lim8), lim8 * 8);
  EXPECT_EQ(errorText([] { (void)wORD_SCALE(lim8 + 1); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 1152921504606846976");
  EXPECT_EQ(errorText([] { (void)fLOAT_SCALE(Int{2305843009213693952}); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 4, n: 2305843009213693952");
  // Raises although 7 * 8 = 56 fits, so the comparison with the limit is not made in this
  // function.
  EXPECT_EQ(errorText([] { overflowDouble(7); }), "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 7");
  EXPECT_EQ(overflowCallSite().front().loc.startLine, 1418);
  EXPECT_EQ(bOOL_SCALE(65), 16);
  EXPECT_EQ(bOOL_SCALE(0), 0);
  // Creation refuses before allocating: a count past the limit, and an
  // Int16 array of 2^62 elements.
  runST([](auto st) {
    EXPECT_EQ(errorText([] { (void)newArray_<STUArrayOf<decltype(st), Int, Int>>({0, lim8}); }),
              "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 1152921504606846976");
    // The count 2^62 itself fits in Int; it is the byte count, 2 * 2^62 = 2^63, that does not.
    EXPECT_EQ(errorText([] { (void)newArray_<STUArrayOf<decltype(st), Int, std::int16_t>>({1, Int{1} << 62}); }),
              "Data.Array.Base.safe_scale: Overflow; scale: 2, n: 4611686018427387904");
    return 0;
  });
  // A negative count never reaches the allocator, unchecked creation included.
  Kern::Ix<Odd>::forcedSize = -5;
  runST([](auto st) {
    EXPECT_EQ(errorText([] { (void)unsafeNewArray_<STUArrayOf<decltype(st), Odd, bool>>({{0}, {2}}); }),
              "Negative range size");
    EXPECT_EQ(errorText([] { (void)unsafeNewArray_<STUArrayOf<decltype(st), Odd, Int>>({{0}, {2}}); }),
              "Negative range size");
    // This route takes the scaling function from the caller, and the negative count must still be
    // refused with the range-size error.
    EXPECT_EQ(errorText([] {
                (void)unsafeNewArraySTUArray_<Control::Monad::ST::StateOf<decltype(st)>, Odd, Int>(
                    {{0}, {2}}, [](Int n) { return wORD_SCALE(n); });
              }),
              "Negative range size");
    return 0;
  });
  // Restores the usual size for any later use of Odd.
  Kern::Ix<Odd>::forcedSize = 3;
}

TEST(Layout, NewArrayGivesZerosAfterReuse) {
  // newArray_ always gives zeros, whatever the allocator held before.
  for (int round = 0; round < 4; ++round) {
    runST([](auto st) {
      // Fills 1000 elements with -1, every byte 0xFF, then drops them, so the same-sized request
      // below may get this memory back.
      auto junk = newArray<STUArrayOf<decltype(st), Int, Int>>({0, 999}, -1);
      (void)junk;
      return 0;
    });
    runST([](auto st) {
      auto z = newArray_<STUArrayOf<decltype(st), Int, Int>>({0, 999});
      Int nonZero = 0;
      // Counts the nonzero elements, so a bad round reports one failure instead of up to 1000.
      for (Int x : getElems(z)) nonZero += x != 0;
      EXPECT_EQ(nonZero, 0);
      return 0;
    });
  }
}

}  // namespace
