// Character classes, percent escaping as UTF-8, decoding with replacement,
// and the two normalisations.
#include "KernTest.hpp"
#include "URITest.hpp"

#include <Network/URI/Escape.hpp>

#include <random>
#include <string>

namespace {

using namespace Network::URI;
using URITest::u32;

TEST(Classes, MembersAndCounts) {
  struct Row {
    const char* name;
    bool (*p)(Kern::Char) noexcept;
    int count;
  };
  const Row rows[] = {
      {"isAlphaNumChar", isAlphaNumChar, 62},
      {"isReserved", isReserved, 18},
      {"reserved", reserved, 18},
      {"isUnreserved", isUnreserved, 66},
      {"unreserved", unreserved, 66},
      {"isUnescapedInURI", isUnescapedInURI, 84},
      {"isUnescapedInURIComponent", isUnescapedInURIComponent, 66},
      {"isAllowedInURI", isAllowedInURI, 85},
  };
  // The counts build on each other: 62 letters and digits, 66 with the four marks, 84 with the 18
  // reserved characters, and 85 with the percent sign. The scan runs far past ASCII, so a class
  // that took in foreign letters or digits would exceed its count.
  for (const Row& r : rows) {
    int n = 0;
    for (Kern::Char c = 0; c < 0x3000; ++c) n += r.p(c);
    EXPECT_EQ(n, r.count) << r.name;
  }
  for (Kern::Char c : Kern::StringView(U":/?#[]@!$&'()*+,;=")) EXPECT_TRUE(isReserved(c));
  for (Kern::Char c : Kern::StringView(U"-_.~")) EXPECT_TRUE(isUnreserved(c));
  // U+00E9 is a letter and U+0663 a digit in Unicode, yet neither belongs to the ASCII class.
  EXPECT_FALSE(isAlphaNumChar(U'\u00E9'));
  EXPECT_FALSE(isAlphaNumChar(U'\u0663'));
  EXPECT_TRUE(isAllowedInURI(U'%'));
  EXPECT_FALSE(isUnescapedInURI(U'%'));
}

TEST(Escaping, CharactersAsUtf8Escapes) {
  struct Row {
    Kern::Char c;
    const char* out;
  };
  // Each UTF-8 byte becomes one escape with upper-case digits, so U+00E9 gives %C3%A9. A lone
  // surrogate is encoded as three bytes like its neighbours; the replacement happens on decoding,
  // not here.
  for (const Row& r : {Row{U' ', "%20"}, Row{U'\u00E9', "%C3%A9"}, Row{U'\U00010348', "%F0%90%8D%88"},
                       Row{U'\0', "%00"}, Row{Kern::Char(0xD800), "%ED%A0%80"}, Row{U'~', "~"}, Row{U'\n', "%0A"},
                       Row{U'\u20AC', "%E2%82%AC"}}) {
    EXPECT_EQ(Kern::toUtf8(escapeURIChar(isUnreserved, r.c)), r.out) << std::uint32_t(r.c);
  }
  // The two classes differ in the reserved characters: the slash stays in a whole URI and turns
  // into %2F inside a component.
  EXPECT_EQ(Kern::toUtf8(escapeURIString(isUnescapedInURI, U"a b/c?d")), "a%20b/c?d");
  EXPECT_EQ(Kern::toUtf8(escapeURIString(isUnescapedInURIComponent, U"a b/c")), "a%20b%2Fc");
  EXPECT_EQ(escapeString(U"a b", isUnreserved), escapeURIString(isUnreserved, U"a b"));
  // Over UTF-8 the same escapes.
  EXPECT_EQ(escapeURIString(isUnreserved, std::string_view("a b\xC3\xA9\xF0\x90\x8D\x88~")), "a%20b%C3%A9%F0%90%8D%88~");
  // A character the predicate keeps is copied as its own UTF-8 bytes, so just the space is
  // escaped.
  EXPECT_EQ(escapeURIString([](Kern::Char c) { return c != U' '; }, std::string_view("\xC3\xA9 ")), "\xC3\xA9%20");
}

TEST(Escaping, DecodingReplacesMalformedSequences) {
  struct Row {
    const char* in;
    const char* out;
  };
  // An incomplete or non-hexadecimal escape stays as text, and in "%%41" the first percent sign
  // stays while the rest decodes to A. Escaped bytes are decoded together as UTF-8, and each
  // malformed sequence here gives a single U+FFFD, whatever its length. U+FFFF is replaced as
  // well, though its bytes are well formed. A letter after a cut-off sequence is kept, as in
  // "%C3A".
  const Row rows[] = {
      {"%41", "A"},
      {"%e2%82%ac", "\xE2\x82\xAC"},
      {"%4", "%4"},
      {"%", "%"},
      {"%zz", "%zz"},
      {"%%41", "%A"},
      {"%80", "\xEF\xBF\xBD"},
      {"%FF", "\xEF\xBF\xBD"},
      {"%C3", "\xEF\xBF\xBD"},
      {"%C3A", "\xEF\xBF\xBD" "A"},
      {"%C3%41", "\xEF\xBF\xBD" "A"},
      {"%C0%80", "\xEF\xBF\xBD"},
      {"%ED%A0%80", "\xEF\xBF\xBD"},
      {"%EF%BF%BF", "\xEF\xBF\xBD"},
      {"%F4%90%80%80", "\xEF\xBF\xBD"},
      {"%F8%88%80%80%80", "\xEF\xBF\xBD"},
      {"%FC%84%80%80%80%80", "\xEF\xBF\xBD"},
      {"%F0%90%8D%88", "\xF0\x90\x8D\x88"},
      {"\xC3\xA9%20", "\xC3\xA9 "},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Kern::toUtf8(unEscapeString(u32(r.in))), r.out) << r.in;
    EXPECT_EQ(unEscapeString(std::string_view(r.in)), r.out) << r.in;
  }
}

TEST(Escaping, DecodingWhatEscapingMadeGivesTheTextBack) {
  // The fixed seed makes a failing string come up again on the next run.
  std::mt19937 g(3);
  std::uniform_int_distribution<int> kind(0, 5);
  for (int i = 0; i < 2000; ++i) {
    Kern::String s, expected;
    // Lengths run from 0 to 16, so the empty string is covered too.
    for (int n = i % 17; n > 0; --n) {
      Kern::Char c;
      // The first four cases draw from the characters of one, two, three and four UTF-8 bytes: up
      // to 0x7F, 0x7FF, 0xFFFF and 0x10FFFF. The third range includes the surrogates. Percent
      // signs and the two noncharacters get cases of their own because a uniform draw would rarely
      // hit them.
      switch (kind(g)) {
        case 0: c = Kern::Char(g() % 0x80); break;
        case 1: c = Kern::Char(0x80 + g() % 0x780); break;
        case 2: c = Kern::Char(0x800 + g() % 0xF800); break;
        case 3: c = Kern::Char(0x10000 + g() % 0x100000); break;
        case 4: c = U'%'; break;
        default: c = Kern::Char(0xFFFE + g() % 2); break;
      }
      s.push_back(c);
      // These are the characters whose escapes decode to the replacement character, one for one,
      // so the expected text keeps its length.
      const bool lost = (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF;
      expected.push_back(lost ? Kern::replacementChar : c);
    }
    // This needs a predicate that refuses the percent sign. Left unescaped, one followed by two
    // hexadecimal digits of the text would be decoded as an escape.
    EXPECT_EQ(unEscapeString(escapeURIString(isUnreserved, s)), expected);
    EXPECT_EQ(unEscapeString(escapeURIString(isUnescapedInURIComponent, s)), expected);
  }
}

TEST(Normalising, CaseAndEscapes) {
  struct Row {
    const char* in;
    const char* out;
  };
  // Lower-casing applies to a run of scheme characters directly before a colon, so "foo/Bar:"
  // keeps its capital because of the slash. The run need not start with a letter, as "1A:" shows.
  // The two characters after a percent sign are upper-cased without a check that they are
  // hexadecimal, and a single one before the end is left alone.
  for (const Row& r : {Row{"SCHEME+X://Host.Name/%7efoo", "scheme+x://Host.Name/%7Efoo"},
                       Row{"foo/Bar:%7e", "foo/Bar:%7E"}, Row{"%aa", "%AA"}, Row{"a%zz", "a%ZZ"}, Row{"X:%", "x:%"},
                       Row{":A%bc", ":A%BC"}, Row{":A%b", ":A%b"}, Row{"1A:B", "1a:B"}, Row{"%\xC3\xA9\xC3\xA9", "%\xC3\x89\xC3\x89"}}) {
    EXPECT_EQ(Kern::toUtf8(normalizeCase(u32(r.in))), r.out) << r.in;
  }
  // Only escapes of unreserved characters are decoded; %2F and %2f stay as written, case included.
  // The result is not scanned again: "%2%41" becomes "%2A", which is left as it is.
  for (const Row& r : {Row{"%7e%2F%41", "~%2FA"}, Row{"%7E", "~"}, Row{"%2f", "%2f"}, Row{"%", "%"},
                       Row{"%G1", "%G1"}, Row{"%2%41", "%2A"}, Row{"%41%", "A%"}}) {
    EXPECT_EQ(Kern::toUtf8(normalizeEscape(u32(r.in))), r.out) << r.in;
  }
}

}  // namespace
