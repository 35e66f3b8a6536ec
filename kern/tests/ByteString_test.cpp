#include <Data/ByteString.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Kern/Exception.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <sstream>
#include <string>
#include <vector>

namespace {

namespace BS = Data::ByteString;
namespace BL = Data::ByteString::Lazy;

TEST(ByteString, ChunkedStringsCompareByBytesWhateverTheChunking) {
  const BL::ByteString one = BL::pack({1, 2, 3, 4});
  const BL::ByteString split = BL::fromChunks({BS::ByteString{1}, BS::ByteString{}, BS::ByteString{2, 3}, {4}});
  EXPECT_EQ(split.chunks().size(), 3u);  // the empty chunk is left out
  EXPECT_EQ(one, split);
  EXPECT_EQ(BL::length(split), 4);
  EXPECT_EQ(split.toStrict(), BS::pack({1, 2, 3, 4}));
  EXPECT_TRUE(BL::null(BL::fromChunks({BS::ByteString{}})));
  // Order by bytes, unsigned, a proper prefix first.
  EXPECT_LT(BL::pack({1, 2}), split);
  EXPECT_LT(split, BL::fromChunks({BS::ByteString{1, 2}, BS::ByteString{0xff}}));
  EXPECT_LT(BS::ByteString{0x7f}, BS::ByteString{0x80});
}

TEST(ByteString, ShowsTheLiteralOfItsBytes) {
  struct Case {
    BS::ByteString s;
    const char* text;
  };
  for (const Case& c : {Case{BS::ByteString(std::string_view("ab\n")), "\"ab\\n\""}, Case{{}, "\"\""},
                        Case{{0xe9, 0x22}, "\"\\233\\\"\""}}) {
    EXPECT_EQ(Kern::showUtf8(c.s), c.text);
    EXPECT_EQ(Kern::showUtf8(BL::fromStrict(c.s)), c.text);
  }
  std::ostringstream os;
  os << BS::ByteString{0x61} << BL::pack({0x62});
  EXPECT_EQ(os.str(), "\"a\"\"b\"");
  // Keys of the standard containers, by bytes whatever the chunking.
  EXPECT_EQ(std::hash<BL::ByteString>{}(BL::fromChunks({BS::ByteString{1}, {2}})),
            std::hash<BL::ByteString>{}(BL::pack({1, 2})));
  EXPECT_EQ(std::hash<BS::ByteString>{}(BS::ByteString{1, 2}), std::hash<BS::ByteString>{}(BS::pack({1, 2})));
}

}  // namespace

namespace {

namespace BS = Data::ByteString;
namespace BL = Data::ByteString::Lazy;

// A producer of the chunks given, counting its calls.
struct Counted {
  std::vector<BS::ByteString> chunks;
  std::shared_ptr<int> calls = std::make_shared<int>(0);
  BL::ByteString string() const {
    return BL::ByteString::generate([cs = chunks, i = std::size_t(0), n = calls]() mutable -> std::optional<BS::ByteString> {
      ++*n;
      if (i == cs.size()) return std::nullopt;
      return cs[i++];
    });
  }
};

TEST(LazyByteString, ChunksAreProducedOnlyWhenReachedAndOnce) {
  Counted p{{BS::ByteString{1, 2}, BS::ByteString{3}, BS::ByteString{4, 5, 6}}};
  const BL::ByteString s = p.string();
  EXPECT_EQ(*p.calls, 0);
  EXPECT_FALSE(s.isEvaluated());
  // A cut at the end of the first chunk keeps the rest unproduced.
  const BL::ByteString rest = BL::drop(2, s);
  EXPECT_EQ(*p.calls, 1);
  EXPECT_FALSE(rest.isEvaluated());
  // take produces nothing until it is walked, then only what it covers.
  const BL::ByteString first3 = BL::take(3, s);
  EXPECT_EQ(*p.calls, 1);
  EXPECT_EQ(BL::unpack(first3), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(*p.calls, 2);
  // Shared: a second walk, through another handle, produces nothing again.
  EXPECT_EQ(BL::unpack(s), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(BL::unpack(rest), (std::vector<std::uint8_t>{3, 4, 5, 6}));
  EXPECT_EQ(*p.calls, 4);  // the fourth call found the end
  EXPECT_EQ(BL::elemIndex(5, s), std::optional<std::int64_t>(4));
  EXPECT_EQ(BL::elemIndex(9, s), std::nullopt);
  EXPECT_EQ(*p.calls, 4);
}

TEST(LazyByteString, AProducerNeverLeavesAnEmptyChunk) {
  Counted p{{BS::ByteString{}, BS::ByteString{1}, BS::ByteString{}, BS::ByteString{}, BS::ByteString{2}, {}}};
  const BL::ByteString s = p.string();
  std::vector<std::size_t> sizes;
  for (const BS::ByteString& c : s.chunks()) sizes.push_back(c.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 1}));
  EXPECT_TRUE(BL::ByteString::generate([]() -> std::optional<BS::ByteString> { return std::nullopt; }).empty());
  EXPECT_EQ(BL::ByteString::chunk(BS::ByteString{}, BL::pack({7})).chunks().size(), 1u);
}

TEST(LazyByteString, CutsShareTheBuffersOfTheInput) {
  const BS::ByteString a{1, 2, 3}, b{4, 5};
  const BL::ByteString s{a, b};
  const auto [pre, post] = BL::splitAt(2, s);
  EXPECT_EQ(pre.chunks()[0].data(), a.data());
  EXPECT_EQ(post.chunks()[0].data(), a.data() + 2);  // a slice, not a copy
  EXPECT_EQ(post.chunks()[1].data(), b.data());
  // At a boundary the rest is the input's own cell.
  EXPECT_EQ(BL::drop(3, s).front(), s.front()->rest.front());
  EXPECT_EQ(BL::unpack(BL::take(4, s)), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(BL::take(0, s), BL::ByteString());
  EXPECT_EQ(BL::drop(-1, s).front(), s.front());
  EXPECT_TRUE(BL::drop(9, s).empty());
  const auto u = BL::uncons(s);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->first, 1);
  EXPECT_EQ(u->second, BL::pack({2, 3, 4, 5}));
  EXPECT_EQ(BL::tail(BL::pack({9})), BL::ByteString());
  EXPECT_THROW((void)BL::tail(BL::ByteString()), Kern::ErrorCall);
}

TEST(LazyByteString, EndlessStringsAreWalkedAndFreedInBoundedStack) {
  // An endless producer: only the part walked is made.
  const BL::ByteString endless = BL::ByteString::generate([]() -> std::optional<BS::ByteString> { return BS::ByteString{7}; });
  EXPECT_EQ(BL::unpack(BL::take(5, endless)), (std::vector<std::uint8_t>(5, 7)));
  // A million one-byte chunks, walked, dropped and released.
  std::size_t n = 0;
  const BL::ByteString many = BL::ByteString::generate([&n]() -> std::optional<BS::ByteString> {
    if (n == 1000000) return std::nullopt;
    ++n;
    return BS::ByteString{1};
  });
  EXPECT_EQ(many.size(), 1000000u);
  EXPECT_TRUE(BL::drop(999999, many).chunks().size() == 1);
}

TEST(LazyByteString, AFailingProducerFailsTheDemandEachTime) {
  const BL::ByteString s = BL::ByteString::chunk(BS::ByteString{1}, BL::ByteString::defer([]() -> BL::ByteString {
    throw Kern::ErrorCall("no more");
  }));
  EXPECT_EQ(s.front()->bytes, BS::ByteString{1});
  EXPECT_THROW((void)s.size(), Kern::ErrorCall);
  EXPECT_THROW((void)s.size(), Kern::ErrorCall);
}

}  // namespace
