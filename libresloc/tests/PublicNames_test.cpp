// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <string_view>

#include <Network/URI.hpp>
#include <Network/URI/Lens.hpp>
#include <Network/URI/Static.hpp>

#include "KernTest.hpp"

namespace face {
using Network::URI::escapeURIString;
using Network::URI::isAbsoluteURI;
using Network::URI::isReserved;
using Network::URI::isUnreserved;
using Network::URI::isURI;
using Network::URI::isURIReference;
using Network::URI::nonStrictRelativeTo;
using Network::URI::normalizeCase;
using Network::URI::normalizeEscape;
using Network::URI::normalizePathSegments;
using Network::URI::parseAbsoluteURI;
using Network::URI::parseRelativeReference;
using Network::URI::parseURI;
using Network::URI::parseURIReference;
using Network::URI::pathSegments;
using Network::URI::relativeFrom;
using Network::URI::relativeTo;
using Network::URI::unEscapeString;
using Network::URI::URI;
using Network::URI::URIAuth;
using Network::URI::uriToString;
using Network::URI::Static::uri;
}  // namespace face

namespace {

namespace N = Network::URI;

// Takes a base checked at compile time and a reference parsed at run time through resolution,
// using just the names the public modules give. The base path "/a/b" loses "b", ".." then removes
// "a", and "c" lands at the root: "/c". The base's "?q" goes because the reference brings its own
// query.
TEST(PublicNames, ResolutionThroughThePublicModules) {
  const N::URI base = N::Static::uri<"https://example.com/a/b?q">();
  const auto ref = N::parseURIReference("../c?x#top");
  // Stops the test on a refused reference, since the next line dereferences it.
  ASSERT_TRUE(ref);
  EXPECT_EQ(KernTest::shown(N::relativeTo(*ref, base)), "https://example.com/c?x#top");
  // The predicate names the characters to keep; the space fails it and becomes "%20".
  EXPECT_EQ(N::escapeURIString(N::isUnreserved, std::string_view("a b")), "a%20b");
}

}  // namespace
