// The parse functions and predicates over whole strings, the hand-written
// recogniser held to the combinator grammar, and render-then-parse.
#include "KernTest.hpp"
#include "URITest.hpp"

#include <Network/URI.hpp>
#include <Network/URI/Scan.hpp>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace Network::URI;
using URITest::auth;
using URITest::u32;
using URITest::uri;
using Network::URI::detail::Top;

// Strings are pushed through several parsing routes whose answers must be equal, with the
// combinator grammar as the reference. The tables fix records and verdicts by hand, while the
// random tests have no expected values and rest on expectAgreement or on a round trip. Both text
// generators draw from an engine the calling test seeds with a constant, so a failing text comes
// back on the next run of the same build. The list below makes expectAgreement try a text under
// four top rules, since agreeing on a refusal matters as much as agreeing on a record.
constexpr Top allTops[] = {Top::URI, Top::AbsoluteURI, Top::RelativeRef, Top::URIReference};

// Every way of parsing s agrees: grammar, recogniser, the public functions
// over characters and over UTF-8.
void expectAgreement(const std::string& s) {
  const Kern::String w = u32(s);
  for (Top t : allTops) {
    SCOPED_TRACE("'" + s + "' by rule " + std::to_string(int(t)));
    // The optional carries both verdict and record, so comparing with g checks acceptance and the
    // fields in one step.
    const auto g = detail::parseByGrammar(w, t);
    EXPECT_EQ(detail::parseByScan(w, t), g);
    // This scan reads the UTF-8 bytes, not w: "\xC3\xA9" is two units here and one character
    // there, and the verdict must still match.
    EXPECT_EQ(detail::scan(std::string_view(s), t).ok, g.has_value());
  }
  EXPECT_EQ(parseURI(w), detail::parseByGrammar(w, Top::URI));
  // The line above ties the character overload to the grammar, so equality with it ties the byte
  // overload too.
  EXPECT_EQ(parseURI(s), parseURI(w));
  EXPECT_EQ(parseURIReference(s), parseURIReference(w));
  EXPECT_EQ(parseRelativeReference(s), parseRelativeReference(w));
  EXPECT_EQ(parseAbsoluteURI(s), parseAbsoluteURI(w));
  EXPECT_EQ(isURIReference(s), parseURIReference(w).has_value());
  EXPECT_EQ(isRelativeReference(w), parseRelativeReference(w).has_value());
  EXPECT_EQ(isAbsoluteURI(w), parseAbsoluteURI(w).has_value());
  EXPECT_EQ(isURI(s), parseURI(w).has_value());
}

// A stored delimiter is what tells an empty component from an absent one: "s:?#" has query "?" and
// fragment "#", while "s:/x" has "" for both. In the same way "//" gives an authority of three
// empty fields, but "abc" gives no authority.
TEST(Parse, RecordsCarryTheirDelimiters) {
  struct Row {
    const char* in;
    URI expected;
  };
  const Row rows[] = {
      {"foo://anonymous@h:42/a?q#f", uri("foo:", auth("anonymous@", "h", ":42"), "/a", "?q", "#f")},
      {"//name@host:8080/a/b", uri("", auth("name@", "host", ":8080"), "/a/b", "", "")},
      {"//u:p:x@host", uri("", auth("u:p:x@", "host", ""), "", "", "")},
      {"//host:/x", uri("", auth("", "host", ":"), "/x", "", "")},
      {"//@host", uri("", auth("@", "host", ""), "", "", "")},
      {"//", uri("", auth("", "", ""), "", "", "")},
      {"//[::1]:80", uri("", auth("", "[::1]", ":80"), "", "", "")},
      {"//[fe80::1%25eth0]", uri("", auth("", "[fe80::1%25eth0]", ""), "", "", "")},
      {"//[v7.abc]", uri("", auth("", "[v7.abc]", ""), "", "", "")},
      {"//1.2.3.4x", uri("", auth("", "1.2.3.4x", ""), "", "", "")},
      {"//%41b", uri("", auth("", "%41b", ""), "", "", "")},
      {"s:/x", uri("s:", std::nullopt, "/x", "", "")},
      {"s:x/y", uri("s:", std::nullopt, "x/y", "", "")},
      {"s:?q", uri("s:", std::nullopt, "", "?q", "")},
      {"s:?#", uri("s:", std::nullopt, "", "?", "#")},
      {"abc", uri("", std::nullopt, "abc", "", "")},
      {"abc/d:e", uri("", std::nullopt, "abc/d:e", "", "")},
      {"", uri("", std::nullopt, "", "", "")},
      {"?a/b?c", uri("", std::nullopt, "", "?a/b?c", "")},
      {"#x?/y", uri("", std::nullopt, "", "", "#x?/y")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.in);
    // A refused text gives nullopt, which equals no record, so this also checks that the text is
    // accepted.
    EXPECT_EQ(parseURIReference(std::string_view(r.in)), r.expected);
    expectAgreement(r.in);
  }
}

TEST(Parse, WhichGrammarAcceptsWhat) {
  struct Row {
    const char* in;
    bool uri, absolute, relative, reference;
  };
  const Row rows[] = {
      {"", false, false, true, true},
      {"1a:b", false, false, false, false},  // neither a scheme nor a first segment without ':'
      {"ab:c/d", true, true, false, true},
      {"ab/c", false, false, true, true},    // letters without ':' start a path
      {"s://h/p#f", true, false, false, true},
      {"s://h/p?q", true, true, false, true},
      {"s:a#b#c", false, false, false, false},
      {"#a#b", false, false, false, false},
      {" s:x", false, false, false, false},
      {"s:x ", false, false, false, false},
      {"s:\xC3\xA9", false, false, false, false},
      {"//a:b", false, false, false, false},  // the port is ":" and "b" is left
      {"//h:80x", false, false, false, false},
      {"//[::1", false, false, false, false},
      {"//[::1%25]", false, false, false, false},
      {"//[v12.abc]", false, false, false, false},
      {"//[V7.abc]", false, false, false, false},
      {"//[v7.a:b]", false, false, false, false},
      {"//[fe80::1%eth0]", false, false, false, false},
      {"//%4g", false, false, false, false},
      {"s:/a%4", false, false, false, false},
      {":x", false, false, false, false},
      {"./a:b", false, false, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(isURI(std::string_view(r.in)), r.uri);
    EXPECT_EQ(isAbsoluteURI(std::string_view(r.in)), r.absolute);
    EXPECT_EQ(isRelativeReference(std::string_view(r.in)), r.relative);
    EXPECT_EQ(isURIReference(std::string_view(r.in)), r.reference);
    // The two spellings must agree on refused texts as well as on accepted ones.
    EXPECT_EQ(parseabsoluteURI(std::string_view(r.in)), parseAbsoluteURI(std::string_view(r.in)));
    expectAgreement(r.in);
  }
}

// The limit counts an escape as one character, not three: 255 times "%41" is 765 bytes and passes,
// and a single "b" more is refused. A check on the byte length would fail here.
TEST(Parse, RegisteredNamesStopAt255Characters) {
  const std::string n255(255, 'a');
  EXPECT_TRUE(isURIReference("//" + n255));
  // The port lies outside the count, so a name of full length may still be followed by one.
  EXPECT_TRUE(isURI("s://" + n255 + ":80/p"));
  EXPECT_FALSE(isURIReference("//" + n255 + "a"));
  std::string esc;
  for (int i = 0; i < 255; ++i) esc += "%41";
  EXPECT_TRUE(isURIReference("//" + esc));
  EXPECT_FALSE(isURIReference("//" + esc + "b"));
  for (const std::string& s : {"//" + n255, "//" + n255 + "a", "//" + esc, "//" + esc + "%41"}) expectAgreement(s);
}

TEST(Parse, AddressPredicates) {
  for (const char* s : {"1.2.3.4", "01.002.000.9", "255.255.255.255"}) EXPECT_TRUE(isIPv4address(std::string_view(s))) << s;
  for (const char* s : {"1.2.3.256", "1.2.3.4:80", "1.2.3.4.", "1.2.3", "", "1.2.3.1000"})
    EXPECT_FALSE(isIPv4address(std::string_view(s))) << s;
  for (const char* s : {"::", "::1", "1:2:3:4:5:6:7:8", "::ffff:1.2.3.4", "1:2:3:4:5:6:7::"})
    EXPECT_TRUE(isIPv6address(std::string_view(s))) << s;
  // The brackets belong to the literal in an authority, not to the address, so "[::1]" is refused
  // here.
  for (const char* s : {"[::1]", "::12345", "1:::2", "12345::1", "1:2:3:4:5:6:7:8:9", ""})
    EXPECT_FALSE(isIPv6address(std::string_view(s))) << s;
  EXPECT_TRUE(isIPv6address(U"FE80::1"));
  EXPECT_FALSE(isIPv4address(U"1.2.3.4a"));
}

// Random texts over the characters that matter to the grammar, weighted to
// the delimiters, so that the recogniser meets every branch of the grammar.
std::string randomText(std::mt19937& g) {
  static const std::vector<std::string> atoms = {
      "a", "Z", "0", "1", "9", "2", "5", "f", "v", "-", ".", "~", "_", "!", "+", ":", "::", "/", "//", "?", "#",
      "@", "[", "]", "%", "%25", "%41", "%zz", "%4", "1.2.3.4", "255.", "256", "::1", "fe80", "12345", "s:", "http:",
      "..", "./", " ", "\xC3\xA9", "1:2:3:4:5:6:", "ffff:", "v7.", "%2",
  };
  // Both bounds are inclusive, hence size() - 1; a length of 0 gives the empty text, itself a
  // valid relative reference.
  std::uniform_int_distribution<std::size_t> len(0, 12), pick(0, atoms.size() - 1);
  std::string s;
  for (std::size_t n = len(g); n > 0; --n) s += atoms[pick(g)];
  return s;
}

// The inside of an IP literal: groups, colons, dotted quads, zones.
std::string randomLiteral(std::mt19937& g) {
  // ":" is listed twice to double its weight, 2 picks in 18, as groups need separators to form an
  // address.
  static const std::vector<std::string> atoms = {"1", "a", "ff", "FE80", "1234", "12345", ":", ":", "::", ".",
                                                 "1.2.3.4", "256", "%25", "eth0", "%2", "v", "7", "x"};
  std::uniform_int_distribution<std::size_t> len(1, 7), pick(0, atoms.size() - 1);
  std::string s;
  for (std::size_t n = len(g); n > 0; --n) s += atoms[pick(g)];
  return s;
}

// A colon in an authority may belong to the user information or start the port, and only a later
// '@' decides: "h:80" is user information in "//h:80@x". A recogniser that settles on the port too
// early would differ from the grammar on these texts.
TEST(Parse, RecogniserAgreesWithTheGrammar) {
  // Authorities where the user information, the host and the port share
  // their characters.
  for (const char* s : {"//a:b:c", "//a:1:2/p", "//h:80@x", "//u:p@h:1", "//%41:%42", "//a%4:1", "//:", "//:@",
                        "//1.2.3.4:5", "//1.2.3.4x:5", "//a@b@c", "//[::1]@h", "//h:8a", "s://a::1/", "//~!:$&",
                        // an escaped colon before the port's, characters past ASCII (one byte and two) in the run
                        "//h%3A1:2/p", "//%3A:1", "//h:1%41", "//h\xC3\xA9:1", "//\xC3\xA9@h", "//h\xC4\x80:1/p",
                        "s://h:1/\xC3\xA9", "s://h?\xC4\x80"})
    expectAgreement(s);
  std::mt19937 g(20261219);
  int literals = 0;
  for (int i = 0; i < 12000; ++i) {
    std::string s = randomText(g);
    if (i % 4 == 0) s = "//" + s;
    if (i % 4 == 1) {
      // Here i % 8 is 1 or 5: for 1 the literal ends the text, for 5 the random text follows the
      // "]". The old s is read before the assignment replaces it.
      s = "s://[" + randomLiteral(g) + "]" + (i % 8 == 1 ? "" : s);
      literals += isURI(s);
    }
    expectAgreement(s);
    // Expectations don't stop the test, so the loop leaves at the first bad text instead of
    // reporting thousands.
    if (HasFailure()) break;
  }
  EXPECT_GT(literals, 40);  // and it does reach valid IP literals
}

TEST(Parse, RenderThenParseGivesTheValue) {
  std::mt19937 g(7);
  int parsed = 0;
  for (int i = 0; i < 20000 && !HasFailure(); ++i) {
    const std::string s = randomText(g);
    const auto u = parseURIReference(std::string_view(s));
    if (!u) continue;
    ++parsed;
    // Byte equality shows that parsing normalises nothing: escapes such as "%41" and an empty "?"
    // come back as written.
    EXPECT_EQ(Kern::toUtf8(renderURI(*u)), s);
    EXPECT_EQ(parseURIReference(renderURI(*u)), u);
  }
  EXPECT_GT(parsed, 1000);  // the generator does reach valid references
}

TEST(Parse, NormalizePathSegments) {
  struct Row {
    const char* in;
    const char* out;
  };
  for (const Row& r : {
           Row{"s://h/a/./b/../c?q#f", "s://h/a/c?q#f"},
           Row{"s:a/b/..", "s:a/"},
           Row{"S://H/%7e/.", "S://H/%7e/"},
           Row{"a/./b", "a/./b"},                        // a relative reference: unchanged
           Row{"not a uri", "not a uri"},
           Row{"s://u:pw@h/./x", "s://u:...@h/x"},       // the password does not survive
           Row{"s://u:@h/x", "s://u:@h/x"},
       }) {
    EXPECT_EQ(Kern::toUtf8(normalizePathSegments(u32(r.in))), r.out) << r.in;
  }
  // So the normalised text with a password stands for another URI.
  const auto before = parseURI("s://u:pw@h/x");
  // The path has no dot segments, so the authority is all that can change: "u:pw@" becomes
  // "u:...@", which still parses.
  const auto after = parseURI(normalizePathSegments(U"s://u:pw@h/x"));
  ASSERT_TRUE(before && after);
  EXPECT_NE(before->uriAuthority, after->uriAuthority);
}

}  // namespace
