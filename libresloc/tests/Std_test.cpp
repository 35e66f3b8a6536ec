// URIs to and from std::string: the full text as UTF-8, and the parse of a
// URI reference that raises instead of giving nothing.
#include "KernTest.hpp"
#include "URITest.hpp"

#include <Kern/Exception.hpp>
#include <Network/URI.hpp>

#include <string>

namespace {

using namespace Network::URI;
using URITest::auth;
using URITest::uri;

TEST(URIStd, TextRoundTripsThroughTheReferenceParse) {
  const char* texts[] = {
      "http://user:secret@example.com:8080/a/b?q=1#frag",  // the password kept, unlike the display
      "../a?b",
      "",
      "//h",
      "urn:isbn:0451450523",
      "mailto:a@b.example",
      "http://[fe80::1%25eth0]/",  // a zone: the grammar's path, not the recogniser's
      "http://[v7.x]/",
      "s:/%C3%A9",
  };
  for (const char* t : texts) {
    const URI u = fromStdString(t);
    EXPECT_EQ(u, parseURIReference(std::string_view(t))) << t;
    EXPECT_EQ(toStdString(u), t);
  }
  const std::string owned = "http://h/p";
  EXPECT_EQ(fromStdString(owned), uri("http:", auth("", "h", ""), "/p", "", ""));
}

TEST(URIStd, TextThatIsNoReferenceRaisesErrorCall) {
  const char* bad[] = {"a b", "http://h/%zz", "%", "http://[::1", "http://h\xc3\xa9/", "\xff", "\xed\xa0\x80",
                       "http://h/\n"};
  for (const char* t : bad) {
    EXPECT_THROW((void)fromStdString(t), Kern::ErrorCall) << t;
  }
  EXPECT_EQ(KernTest::errorText([] { (void)fromStdString("a b"); }),
            "Network.URI.fromStdString: not a URI reference: \"a b\"");
  EXPECT_EQ(KernTest::errorText([] { (void)fromStdString("h\xff"); }),
            "Network.URI.fromStdString: not a URI reference: \"h\\65533\"");
}

TEST(URIStd, HandBuiltFieldsGiveWellFormedUtf8) {
  EXPECT_EQ(toStdString(uri("s:", std::nullopt, "/\xc3\xa9", "", "")), "s:/\xc3\xa9");
  URI lone = uri("s:", std::nullopt, "/", "", "");
  lone.uriPath.push_back(char32_t(0xD800));
  EXPECT_EQ(toStdString(lone), "s:/\xef\xbf\xbd");
  // Not ASCII, so not a URI: the text does not parse back.
  EXPECT_THROW((void)fromStdString(toStdString(lone)), Kern::ErrorCall);
}

}  // namespace
