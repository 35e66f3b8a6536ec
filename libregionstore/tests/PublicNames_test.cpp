// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Kern/Compact.hpp>
#include <Kern/Compact/Serialized.hpp>

#include <string>
#include <vector>

namespace face {
using Kern::Compact::compact;
using Kern::Compact::Compact;
using Kern::Compact::compactAdd;
using Kern::Compact::compactAddWithSharing;
using Kern::Compact::compactResize;
using Kern::Compact::compactSize;
using Kern::Compact::compactSized;
using Kern::Compact::compactWithSharing;
using Kern::Compact::getCompact;
using Kern::Compact::importCompact;
using Kern::Compact::importCompactByteStrings;
using Kern::Compact::inCompact;
using Kern::Compact::isCompact;
using Kern::Compact::mkCompact;
using Kern::Compact::SerializedCompact;
using Kern::Compact::withSerializedCompact;
}  // namespace face

namespace {

TEST(PublicNames, ARegionThroughThePublicModules) {
  const auto c = Kern::Compact::compact(std::vector<std::string>{"a", "b"});
  EXPECT_EQ(Kern::Compact::getCompact(c)[1], "b");
  const bool one = Kern::Compact::withSerializedCompact(
      c, [](const Kern::Compact::SerializedCompact<std::vector<std::string>>& s) {
        return s.serializedCompactBlockList.size() == 1;
      });
  EXPECT_TRUE(one);
}

}  // namespace
