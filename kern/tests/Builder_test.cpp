// Shared slices of strict byte strings and the chunked builder.
#include <Data/ByteString.hpp>
#include <Data/ByteString/Builder.hpp>
#include <Data/ByteString/Builder/Internal.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Data/ByteString/Short.hpp>

#include <cstdint>
#include <limits>
#include <new>

namespace BS = Data::ByteString;
namespace B = Data::ByteString::Builder;

namespace {
std::vector<std::size_t> sizes(const BS::Lazy::ByteString& s) {
  std::vector<std::size_t> out;
  for (const auto& c : s.chunks()) out.push_back(c.size());
  return out;
}
}  // namespace

TEST(ByteStringSlices, ShareTheBuffer) {
  const BS::ByteString s({1, 2, 3, 4, 5});
  const auto [a, b] = BS::splitAt(2, s);
  EXPECT_EQ(a, BS::ByteString({1, 2}));
  EXPECT_EQ(b, BS::ByteString({3, 4, 5}));
  EXPECT_EQ(b.data(), s.data() + 2);
  EXPECT_EQ(b.buffer(), s.buffer());
  const std::pair<std::int64_t, std::size_t> cases[] = {{-1, 0}, {0, 0}, {5, 5}, {9, 5}};
  for (const auto& [n, want] : cases) {
    EXPECT_EQ(BS::take(n, s).size(), want);
    EXPECT_EQ(BS::drop(n, s).size(), 5 - want);
  }
  EXPECT_EQ(s.slice(1, 100), BS::ByteString({2, 3, 4, 5}));
  EXPECT_TRUE(s.slice(7, 1).empty());
  // A slice outlives the string it was cut from.
  BS::ByteString kept;
  {
    const BS::ByteString t({9, 8, 7});
    kept = BS::drop(1, t);
  }
  EXPECT_EQ(kept, BS::ByteString({8, 7}));
}

TEST(ByteStringSlices, JoiningCopiesOnlyWhenItMust) {
  const BS::ByteString a({1, 2}), e;
  const BS::ByteString one[] = {e, a, e};
  EXPECT_EQ(BS::concat(one).data(), a.data());
  EXPECT_EQ(BS::append(a, BS::ByteString({3})), BS::ByteString({1, 2, 3}));
  EXPECT_TRUE(BS::concat({}).empty());
}

TEST(Builder, ChunksByTheRules) {
  const B::AllocationStrategy s{16, 16, 64};
  // A write asking for w bytes starts a fresh buffer when fewer are free.
  const B::Builder eight = B::Builder::step([](B::BuildState& b) {
    std::uint8_t* p = b.ensure(8);
    std::memset(p, 7, 8);
    b.advance(8);
  });
  EXPECT_EQ(sizes(B::toLazyByteStringWith(s, eight + eight + eight)), (std::vector<std::size_t>{16, 8}));
  // Long strict strings are inserted, short ones copied, short byte strings always copied.
  const BS::ByteString big(std::vector<std::uint8_t>(B::maximalCopySize + 1, 1));
  const BS::Lazy::ByteString out = B::toLazyByteStringWith(s, eight + B::byteString(big) + eight);
  EXPECT_EQ(sizes(out), (std::vector<std::size_t>{8, B::maximalCopySize + 1, 8}));
  EXPECT_EQ(out.chunks()[1].data(), big.data());
  EXPECT_EQ(sizes(B::toLazyByteStringWith(s, B::shortByteString(BS::Short::ShortByteString(std::vector<std::uint8_t>(40, 2))))),
            (std::vector<std::size_t>{16, 16, 8}));
  EXPECT_EQ(sizes(B::toLazyByteStringWith(s, eight + B::flush() + B::flush() + eight)), (std::vector<std::size_t>{8, 8}));
  EXPECT_TRUE(B::toLazyByteString(B::empty()).empty());
}

TEST(Builder, ManyAppendsRunAndFreeWithoutRecursion) {
  B::Builder b;
  const B::Builder one = B::byteString(BS::ByteString({1}));
  for (int i = 0; i < 300000; ++i) b = b + one;
  EXPECT_EQ(B::toLazyByteString(b).size(), 300000u);
  std::vector<B::Builder> parts(1000, one);
  EXPECT_EQ(B::toLazyByteString(B::mconcat(parts)).size(), 1000u);
}

// A buffer no object can have is refused before anything is allocated,
// whichever way the size arrives; the shared block's own header would
// otherwise wrap the request round to a few bytes.
TEST(Builder, BuffersBeyondTheLargestObjectAreRefused) {
  const std::size_t huge[] = {SIZE_MAX, SIZE_MAX - 1, static_cast<std::size_t>(PTRDIFF_MAX) + 1};
  const B::Builder x = B::byteString(BS::ByteString({'x'}));
  for (const std::size_t n : huge) {
    SCOPED_TRACE(n);
    EXPECT_THROW((void)B::toLazyByteStringWith(B::AllocationStrategy{n, 64, 64}, x), std::bad_alloc);
    // A later buffer of that size, after a small first one.
    const B::Builder twice = B::shortByteString(BS::Short::ShortByteString(std::vector<std::uint8_t>(40, 2)));
    EXPECT_THROW((void)B::toLazyByteStringWith(B::AllocationStrategy{16, n, n}, twice), std::bad_alloc);
    {
      B::BuildState b;
      EXPECT_THROW((void)b.ensure(n), std::bad_alloc);
      // The state stays usable.
      std::uint8_t* p = b.ensure(4);
      std::memcpy(p, "abcd", 4);
      b.advance(4);
      EXPECT_EQ(b.finishStrict(), BS::ByteString({'a', 'b', 'c', 'd'}));
    }
    // A bounded primitive of that bound, run inside a BuildState.
    namespace I = Data::ByteString::Builder::Internal;
    const auto store = [](std::uint8_t v, std::uint8_t* op) {
      *op = v;
      return op + 1;
    };
    const I::Builder prim = I::primBounded(I::boundedPrim<std::uint8_t>(n, store), std::uint8_t{1});
    EXPECT_THROW((void)B::toLazyByteString(I::fromStepBuilder(prim)), std::bad_alloc);
  }
}
