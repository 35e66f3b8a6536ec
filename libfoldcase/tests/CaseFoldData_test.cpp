// Every code point against the Unicode case-folding data (its C and F
// entries), as Debian's unicode-data package installs it.
#include <Data/CaseInsensitive.hpp>
#include <Data/Text/CaseFold.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace CI = Data::CaseInsensitive;

constexpr const char* kCaseFolding = "/usr/share/unicode/CaseFolding.txt";
constexpr char32_t kLast = 0x10FFFF;

// The full fold of every code point: empty where the data has no C or F entry.
std::vector<std::u32string> fullFolds() {
  std::vector<std::u32string> folds(kLast + 1);
  std::ifstream in(kCaseFolding);
  if (!in) {
    ADD_FAILURE() << kCaseFolding << " is missing (Debian package unicode-data)";
    return {};
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // "<code>; <status>; <mapping>; # <name>"
    std::istringstream fields(line);
    std::string code, status, mapping;
    std::getline(fields, code, ';');
    std::getline(fields, status, ';');
    std::getline(fields, mapping, ';');
    if (status != " C" && status != " F") continue;
    std::u32string to;
    std::istringstream points(mapping);
    for (std::string p; points >> p;) to += static_cast<char32_t>(std::stoul(p, nullptr, 16));
    folds.at(std::stoul(code, nullptr, 16)) = to;
  }
  return folds;
}

TEST(CaseFoldData, EveryCodePointAsTheData) {
  const std::vector<std::u32string> folds = fullFolds();
  ASSERT_EQ(folds.size(), kLast + 1u);
  std::size_t entries = 0;
  for (char32_t c = 0; c <= kLast; ++c) {
    std::uint64_t want = 0;
    int field = 0;
    for (char32_t d : folds[c]) want |= static_cast<std::uint64_t>(d) << (21 * field++);
    entries += !folds[c].empty();
    ASSERT_EQ(Data::Text::caseFoldPacked(c), want) << std::hex << "U+" << std::uint32_t(c);
  }
  EXPECT_GT(entries, 1400u);  // the file was read, not found empty

  // The same through text and string folding: every scalar value in one text.
  std::u32string all, want;
  for (char32_t c = 0; c <= kLast; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    all += c;
    want += folds[c].empty() ? std::u32string(1, c) : folds[c];
  }
  EXPECT_TRUE(Data::Text::unpack(CI::foldCase(Data::Text::pack(all))) == want);
  EXPECT_TRUE(CI::foldCase(Kern::String(all)) == want);
}

}  // namespace
