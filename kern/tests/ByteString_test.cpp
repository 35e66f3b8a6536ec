#include <Data/ByteString.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <gtest/gtest.h>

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
