/*
 * Checks limb arrays, least significant limb first, through allocation, freezing, trimming,
 * comparison and in-place arithmetic. The helpers mwaOf and waOf build operands from plain
 * vectors, and contents copies a result back out, so an expectation pins the exact limbs and the
 * exact size. Several tests push one array through a chain of mutations in which each step starts
 * from the limbs the previous one left, so moving a step changes the values expected after it.
 */
#include <Kern/Num/WordArray.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include <Kern/Exception.hpp>

using namespace Kern::Num;
using Kern::Ordering;

namespace {
constexpr std::uint64_t MAXW = ~std::uint64_t(0);

MutableWordArray mwaOf(std::vector<std::uint64_t> ls) {
  MutableWordArray m = newWordArrayRaw(std::int64_t(ls.size()));
  for (std::size_t i = 0; i < ls.size(); ++i) m[i] = ls[i];
  return m;
}
// Freezes a temporary, so no mutable handle to the buffer is left behind.
WordArray waOf(std::vector<std::uint64_t> ls) { return mwaOf(std::move(ls)).unsafeFreeze(); }
std::vector<std::uint64_t> contents(const MutableWordArray& m) { return {m.limbs(), m.limbs() + m.size()}; }
std::vector<std::uint64_t> contents(const WordArray& w) { return {w.limbs(), w.limbs() + w.size()}; }
using V = std::vector<std::uint64_t>;
}  // namespace

TEST(WordArray, FreezeHandsOverTheSameBuffer) {
  MutableWordArray m = newWordArrayRaw(3);
  WordArrayBuffer* buf = nullptr;
  m[0] = 4;
  m[1] = 0;
  m[2] = 0;
  mwaTrimZeroesRaw(m);
  // Taken after the trim, so the pointer check covers the freeze alone. The trim cut the size from
  // 3 to 1, while the buffer keeps its capacity of 3.
  const std::uint64_t* before = m.limbs();
  WordArray w = std::move(m).unsafeFreeze();
  buf = w.buffer();
  EXPECT_EQ(w.limbs(), before);
  EXPECT_EQ(w.size(), 1u);
  EXPECT_EQ(buf->capacity, 3u);
  WordArray copy = w;
  EXPECT_TRUE(Kern::ptrEq(copy, w));
  // The two owners are w and copy; the moved-from m no longer counts as one.
  EXPECT_EQ(buf->refCount(), 2u);
  // Equal limbs in another buffer: ptrEq tests identity, not value.
  EXPECT_FALSE(Kern::ptrEq(waOf({4}), w));
}

TEST(WordArray, AllocationSizesAreChecked) {
  // 2^61 limbs of 8 bytes make 2^64 bytes, which would wrap to 0 in a 64-bit byte count; the last
  // entry is the first size past the limit.
  const std::int64_t bad[] = {-1, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                              std::int64_t(std::uint64_t(1) << 61), std::int64_t(maxWordArrayLimbs) + 1};
  for (std::int64_t k : bad) {
    try {
      (void)newWordArrayRaw(k);
      ADD_FAILURE() << k << " allocated";
    } catch (const Kern::ArithException& e) {
      EXPECT_EQ(e.kind(), Kern::ArithException::Kind::Overflow);
    }
  }
  EXPECT_EQ(newWordArrayRaw(0).size(), 0u);
  EXPECT_EQ(wordsToBytesRaw(3), 24);
  EXPECT_EQ(bytesToWordsRaw(15), 1);
}

TEST(WordArray, SmallArraysAndAccess) {
  EXPECT_EQ(contents(wordArrayFromWordRaw(0)), V{0});
  // The high word comes first in the call, and a zero high limb is kept rather than trimmed.
  EXPECT_EQ(contents(wordArrayFromWord2Raw(0, 7)), (V{7, 0}));
  EXPECT_EQ(wordArrayLastRaw(waOf({1, 2, 3})), 3u);
  MutableWordArray m = mwaOf({1, 2, 3, 4});
  EXPECT_EQ(mwaReadOrZero(m, 3), 4u);
  EXPECT_EQ(mwaReadOrZero(m, 4), 0u);
  EXPECT_EQ(mwaReadOrZero(m, -1), 0u);
  mwaFillRaw(m, 9, 1, 2);
  EXPECT_EQ(contents(m), (V{1, 9, 9, 4}));
  mwaArrayCopyRaw(m, 2, waOf({5, 6, 7}), 1, 2);
  EXPECT_EQ(contents(m), (V{1, 9, 6, 7}));
  // A negative count copies nothing.
  mwaArrayCopyRaw(m, 0, waOf({5}), 0, -3);
  EXPECT_EQ(contents(m), (V{1, 9, 6, 7}));
  mwaInitCopyShrinkRaw(m, waOf({8, 8}));
  EXPECT_EQ(contents(m), (V{8, 8}));
  // A zero is not stored; the array loses its top limb instead.
  mwaWriteOrShrink(m, 0, 0);
  EXPECT_EQ(contents(m), V{8});
  mwaWriteMostSignificant(m, 3);
  EXPECT_EQ(contents(m), V{3});
  // The argument is the number of limbs to drop, not the new size, so 0 leaves one limb.
  mwaShrinkRaw(m, 0);
  EXPECT_EQ(mwaSizeRaw(m), 1);
}

TEST(WordArray, CountingAndTrimmingZeroTopLimbs) {
  struct Case {
    V in, trimmed;
  };
  // Only zeroes at the top go: {0, 7} keeps its low zero, and an all-zero array becomes empty.
  const Case cases[] = {{{5, 0, 0}, {5}}, {{0, 0}, {}}, {{0, 7}, {0, 7}}, {{}, {}}};
  for (const Case& c : cases) {
    MutableWordArray m = mwaOf(c.in);
    mwaTrimZeroesRaw(m);
    EXPECT_EQ(contents(m), c.trimmed);
  }
  MutableWordArray z = mwaOf({3, 0, 0, 0});
  EXPECT_EQ(mwaClz(z), 3);
  // Counting starts at the given index and runs down: z[1] is zero and z[0] is 3, which gives 1.
  // The count is in limbs, not bits.
  EXPECT_EQ(mwaClzAt(z, 1), 1);
  EXPECT_EQ(mwaClzAt(z, -1), 0);
  EXPECT_EQ(mwaClz(mwaOf({0, 0})), 2);
  EXPECT_EQ(waClzAt(waOf({0, 0, 1}), 1), 2);
}

TEST(WordArray, Builders) {
  WordArray w = withNewWordArrayTrimmedRaw(3, [](MutableWordArray& m) {
    m[0] = 1;
    m[1] = 0;
    m[2] = 0;
  });
  EXPECT_EQ(contents(w), V{1});
  EXPECT_FALSE(withNewWordArrayTrimmedMaybeRaw(2, [](MutableWordArray&) { return false; }).has_value());
  auto got = withNewWordArrayTrimmedMaybeRaw(2, [](MutableWordArray& m) {
    m[0] = 4;
    m[1] = 0;
    return true;
  });
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(contents(*got), V{4});
  // Each array is trimmed by itself, so the all-zero second one ends up empty.
  auto [a, b] = withNewWordArray2TrimmedRaw(2, 1, [](MutableWordArray& x, MutableWordArray& y) {
    x[0] = 2;
    x[1] = 0;
    y[0] = 0;
  });
  EXPECT_EQ(contents(a), V{2});
  EXPECT_EQ(contents(b), V{});
}

TEST(WordArray, Comparison) {
  // Limbs are paired from the top, and the longer operand's leftover low limbs are ignored. An
  // empty array still ranks below {0}, as the next line shows.
  EXPECT_EQ(wordArrayCompareMSWords(waOf({1, 2, 3}), waOf({2, 3})), Ordering::EQ);
  EXPECT_EQ(wordArrayCompareMSWords(waOf({}), waOf({0})), Ordering::LT);
  EXPECT_EQ(wordArrayCompareMSWords(waOf({1}), waOf({})), Ordering::GT);
  EXPECT_EQ(wordArrayCompareMSWords(waOf({9, 2}), waOf({3})), Ordering::LT);
  struct Case {
    V mwa;
    Ordering want;
  };
  // The 1 passed below shifts {3} up one limb. The low 9 does not count: {9, 3, 0} trims to {9, 3}
  // and is equal, while {9, 3, 1} has a higher limb and is greater.
  const Case cases[] = {{{9, 3, 0}, Ordering::EQ},
                        {{9, 3, 1}, Ordering::GT},
                        {{9}, Ordering::LT},
                        {{9, 2}, Ordering::LT},
                        {{9, 4, 0}, Ordering::GT}};
  for (const Case& c : cases) EXPECT_EQ(mwaTrimCompare(1, mwaOf(c.mwa), waOf({3})), c.want);
}

TEST(WordArray, InPlaceArithmetic) {
  MutableWordArray m = mwaOf({MAXW, MAXW, 0});
  mwaAddInplaceWordRaw(m, 0, 1);
  EXPECT_EQ(contents(m), (V{0, 0, 1}));
  mwaAddInplaceArray(m, 0, waOf({MAXW, 1}));
  EXPECT_EQ(contents(m), (V{MAXW, 1, 1}));
  // At offset 1, 1 + MAXW wraps to 0 and carries into the top limb, turning 1 into 2.
  mwaAddInplaceArray(m, 1, waOf({MAXW}));
  EXPECT_EQ(contents(m), (V{MAXW, 0, 2}));

  MutableWordArray s = mwaOf({0, 1});
  EXPECT_TRUE(mwaSubInplaceWordRaw(s, 0, 1));
  EXPECT_EQ(contents(s), (V{MAXW, 0}));
  MutableWordArray z = mwaOf({0, 0});
  EXPECT_FALSE(mwaSubInplaceWordRaw(z, 0, 1));
  // Subtracting 0 succeeds even at an index beyond the array.
  EXPECT_TRUE(mwaSubInplaceWordRaw(z, 9, 0));

  MutableWordArray t = mwaOf({0, 0, 1});
  // Limb 0 borrows and becomes MAXW, limb 1 is 0 - 1 - 1 = MAXW - 1, and the top limb pays the
  // last borrow.
  EXPECT_TRUE(mwaSubInplaceArray(t, 0, waOf({1, 1})));
  EXPECT_EQ(contents(t), (V{MAXW, MAXW - 1, 0}));
  MutableWordArray u = mwaOf({5, 1});
  EXPECT_FALSE(mwaSubInplaceArray(u, 1, waOf({2})));
  MutableWordArray v = mwaOf({5, 1});
  EXPECT_TRUE(mwaSubInplaceMutableArray(v, 0, mwaOf({5, 1})));
  EXPECT_EQ(contents(v), (V{0, 0}));
  MutableWordArray w = mwaOf({5, 1});
  mwaSubInplaceArrayTrim(w, 0, waOf({0, 1}));
  EXPECT_EQ(contents(w), V{5});

  MutableWordArray p = newWordArrayRaw(2);
  mwaInitArrayPlusWord(p, waOf({MAXW}), 1);
  EXPECT_EQ(contents(p), (V{0, 1}));
  MutableWordArray q = newWordArrayRaw(2);
  // Without a carry the spare limb is dropped, so the size falls from 2 to 1.
  mwaInitArrayPlusWord(q, waOf({5}), 1);
  EXPECT_EQ(contents(q), V{6});
  MutableWordArray r = newWordArrayRaw(4);
  mwaInitArrayPlusWord(r, waOf({MAXW, 4, 9}), 1);
  EXPECT_EQ(contents(r), (V{0, 5, 9}));

  MutableWordArray o = mwaOf({0, 0, 7});
  // Only the two limbs both operands have are combined; o[2] keeps its earlier 7 rather than
  // taking the 1.
  mwaInitArrayBinOp(o, waOf({6, 3}), waOf({3, 5, 1}), [](std::uint64_t x, std::uint64_t y) { return x | y; });
  EXPECT_EQ(contents(o), (V{7, 7, 7}));
}
