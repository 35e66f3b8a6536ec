// A chunked string walked by several threads at once: each chunk is made
// once, by whichever thread reaches it first, and all see the same bytes.
#include <Data/ByteString/Lazy.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

namespace BS = Data::ByteString;
namespace BL = Data::ByteString::Lazy;

TEST(LazyByteStringConc, EachChunkIsProducedOnceWhateverThreadDemandsIt) {
  std::atomic<int> calls{0};
  const BL::ByteString s = BL::ByteString::generate([&calls, i = 0]() mutable -> std::optional<BS::ByteString> {
    calls.fetch_add(1, std::memory_order_relaxed);
    if (i == 2000) return std::nullopt;
    ++i;
    return BS::ByteString{std::uint8_t(i), std::uint8_t(i >> 8)};
  });
  std::vector<std::size_t> sizes(4);
  std::vector<std::thread> ts;
  for (std::size_t t = 0; t < sizes.size(); ++t) ts.emplace_back([&, t] { sizes[t] = s.size(); });
  for (auto& t : ts) t.join();
  for (std::size_t n : sizes) EXPECT_EQ(n, 4000u);
  EXPECT_EQ(calls.load(), 2001);
  EXPECT_EQ(BL::take(4, s), BL::pack({1, 0, 2, 0}));
}

}  // namespace
