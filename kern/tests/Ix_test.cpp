// Offsets and sizes of the machine-integer index types at the widest bounds:
// an offset or a size that no machine integer holds is the size error,
// never a wrapped (negative) offset.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include <Kern/Ix.hpp>

#include "KernTest.hpp"

namespace {

const std::string over = "Ix.rangeSize: range too large for Int";

template <class T>
std::string indexText(Kern::Bounds<T> b, T i) {
  return KernTest::errorText([&] { (void)Kern::Ix<T>::index(b, i); });
}

TEST(Ix, ScalarOffsetsPastTheMachineIntegersAreTheSizeError) {
  using L = std::int64_t;
  using U = std::uint64_t;
  const Kern::Bounds<L> widest{INT64_MIN, INT64_MAX};
  EXPECT_EQ(indexText<L>(widest, 0), over);
  EXPECT_EQ(indexText<L>(widest, INT64_MAX), over);
  EXPECT_EQ(indexText<L>({-1, INT64_MAX}, INT64_MAX), over);
  EXPECT_EQ(indexText<U>({0, UINT64_MAX}, UINT64_MAX), over);
  EXPECT_EQ(indexText<U>({0, UINT64_MAX}, U(1) << 63), over);
  // The largest offset that fits is given, as are the small ones of the same bounds.
  EXPECT_EQ((Kern::Ix<L>::index(widest, -1)), INT64_MAX);
  EXPECT_EQ((Kern::Ix<L>::index(widest, INT64_MIN)), 0);
  EXPECT_EQ((Kern::Ix<U>::index({0, UINT64_MAX}, (U(1) << 63) - 1)), INT64_MAX);
  EXPECT_EQ((Kern::Ix<L>::index({INT64_MAX - 2, INT64_MAX}, INT64_MAX)), 2);
  // Outside the bounds is the index failure first, and narrow types never overflow.
  EXPECT_EQ(indexText<L>({0, 5}, 6), "Ix.index: index out of range");
  EXPECT_EQ((Kern::Ix<std::int32_t>::index({INT32_MIN, INT32_MAX}, INT32_MAX)), std::int64_t(UINT32_MAX));
  EXPECT_EQ((Kern::Ix<char32_t>::index({0, 0xFFFFFFFF}, 0xFFFFFFFF)), std::int64_t(UINT32_MAX));
  // The tuple forms give the same error over the same component bounds.
  using P = std::pair<L, L>;
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::Ix<P>::index({{0, INT64_MIN}, {0, INT64_MAX}}, {0, 0}); }), over);
  using T3 = std::tuple<L, L, L>;
  EXPECT_EQ(KernTest::errorText(
                [&] { (void)Kern::Ix<T3>::index({{0, 0, INT64_MIN}, {0, 0, INT64_MAX}}, {0, 0, 0}); }),
            over);
}

}  // namespace
