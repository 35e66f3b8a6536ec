// Text at the boundary: every text taken as UTF-8 too, the records' fields and
// the results printed with << as UTF-8.
#include "KernTest.hpp"

#include <Network/URI/Escape.hpp>
#include <Network/URI/Parse.hpp>
#include <Network/URI/Resolve.hpp>

#include <string>
#include <string_view>

using namespace Network::URI;
using KernTest::printed;

TEST(TextBoundary, RecordFieldsPrintAsUtf8) {
  const std::string text = "http://user:pw@example.org:8080/a%20b?q=1#top";
  const auto u = parseURI(text);
  ASSERT_TRUE(u);
  ASSERT_TRUE(u->uriAuthority);
  EXPECT_EQ(printed(u->uriScheme), "http:");
  EXPECT_EQ(printed(u->uriAuthority->uriUserInfo), "user:pw@");
  EXPECT_EQ(printed(u->uriAuthority->uriRegName), "example.org");
  EXPECT_EQ(printed(u->uriAuthority->uriPort), ":8080");
  EXPECT_EQ(printed(u->uriPath), "/a%20b");
  EXPECT_EQ(printed(u->uriQuery), "?q=1");
  EXPECT_EQ(printed(u->uriFragment), "#top");
  EXPECT_EQ(printed(uriToString(defaultUserInfoMap, *u)), "http://user:...@example.org:8080/a%20b?q=1#top");
  EXPECT_EQ(printed(uriToString(defaultUserInfoMap, *u, std::string(" rest"))),
            "http://user:...@example.org:8080/a%20b?q=1#top rest");
  // The characters form and the UTF-8 form parse to the same record.
  EXPECT_EQ(parseURI(Kern::String(text)), u);
  EXPECT_EQ(makeURIAuth("", "h\u00e9", "").uriRegName, U"h\u00e9");
}

TEST(TextBoundary, OperationsOnTextTakeUtf8) {
  EXPECT_EQ(printed(normalizeCase("HTTP://x/%aa")), "http://x/%AA");
  EXPECT_EQ(printed(normalizeEscape(std::string("%41%2F"))), "A%2F");
  EXPECT_EQ(printed(normalizePathSegments("http://a/b/../c/./d")), "http://a/c/d");
  EXPECT_EQ(printed(removeDotSegments(std::string_view("/a/./b/../c"))), "/a/c");
  EXPECT_EQ(printed(splitLast("/a/b").first), "/a/");
  EXPECT_EQ(printed(ensureSuffix(":", "http")), "http:");
  EXPECT_EQ(printed(escapeString("a b\u00e9", isUnreserved)), "a%20b%C3%A9");
  EXPECT_EQ(printed(defaultUserInfoMap("u:secret@")), "u:...@");
  EXPECT_TRUE(isURIReference(std::string("../x")));
}

// The grammar is ASCII only: an ill-formed byte, as the U+FFFD it decodes to,
// is refused the same way by both forms.
TEST(TextBoundary, IllFormedUtf8IsRefused) {
  for (const std::string bad : {"http://ex\xFFmple.org/", "http://example.org/\xC0\xAF", "x:\xE2\x82"}) {
    EXPECT_FALSE(parseURI(bad)) << bad;
    EXPECT_FALSE(parseURI(Kern::String(bad))) << bad;
    EXPECT_FALSE(isURI(bad)) << bad;
  }
  EXPECT_EQ(printed(normalizePathSegments("x:\xFF/./y")), "x:\uFFFD/./y");
  EXPECT_EQ(printed(escapeString("\xFF", isUnreserved)), "%EF%BF%BD");
}
