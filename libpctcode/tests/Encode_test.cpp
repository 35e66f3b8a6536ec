#include <Network/URI/Encode.hpp>
#include <gtest/gtest.h>

#include <random>

#include "KernTest.hpp"

namespace {

namespace E = Network::URI::Encode;
using Bytes = std::vector<std::uint8_t>;
constexpr char32_t R = 0xFFFD;

E::ByteString bs(const Bytes& b) { return E::ByteString(b); }
E::ByteString bs(std::string_view s) { return E::ByteString(s); }
E::Text text(std::u32string_view s) { return Data::Text::pack(s); }

TEST(Encode, StringsByTheTable) {
  struct Case {
    std::u32string in, out;
  };
  for (const Case& c : {Case{U"AZaz09-_.~", U"AZaz09-_.~"}, Case{U" ", U"%20"}, Case{U"/", U"%2F"}, Case{U"+", U"%2B"},
                        Case{U"\u00E9", U"%C3%A9"}, Case{U"\u20AC", U"%E2%82%AC"}, Case{U"\U0001F600", U"%F0%9F%98%80"},
                        Case{U"", U""}, Case{std::u32string(1, 0xD800), U"%ED%A0%80"}, Case{U"\n", U"%0A"}})
    EXPECT_EQ(std::u32string(E::encode(c.in)), c.out);
  EXPECT_EQ(std::u32string(E::encodeWith([](char32_t c) { return c == U'/'; }, U"a/b")), U"%61/%62");
  EXPECT_TRUE(E::isAllowed(U'~'));
  EXPECT_FALSE(E::isAllowed(0xE9));
}

TEST(Decode, StringsByTheTable) {
  struct Case {
    std::u32string in, out;
  };
  for (const Case& c : {Case{U"%41", U"A"}, Case{U"a+b", U"a+b"}, Case{U"%4", U"%4"}, Case{U"%zz", U"%zz"},
                        Case{U"%", U"%"}, Case{U"%c3%a9", U"\u00E9"}, Case{U"%C3", {R}}, Case{U"%C3A", {R, U'A'}},
                        Case{U"%C3%41", {R, U'A'}}, Case{U"%C0%80", {R}}, Case{U"%ED%A0%80", {R}}, Case{U"%FF", {R}},
                        Case{U"", U""}})
    EXPECT_EQ(std::u32string(E::decode(c.in)), c.out) << Kern::toUtf8(c.in);
  // UTF-8 text at the boundary: a literal, a std::string, an ill-formed byte.
  EXPECT_EQ(std::u32string(E::decode("%C3%A9")), U"\u00E9");
  EXPECT_EQ(KernTest::printed(E::encode(std::string("caf\xC3\xA9"))), "caf%C3%A9");
  EXPECT_EQ(KernTest::printed(E::encode("\xFF")), "%EF%BF%BD");
  EXPECT_EQ(std::u32string(E::decode(E::encode(U"\uFFFF"))), std::u32string({R}));
}

TEST(Encode, TextAndByteStrings) {
  EXPECT_EQ(E::encodeText(text(U"\u00E9 x")).view(), "%C3%A9%20x");
  EXPECT_EQ(E::encodeTextWith([](char32_t c) { return c == 0xE9; }, text(U"\u00E9 ")).view(), "\xC3\xA9%20");
  EXPECT_EQ(E::encodeTextToBS(text(U"\u00E9")), bs("%C3%A9"));
  // Left unescaped, a character is stored as its low 8 bits.
  EXPECT_EQ(E::encodeTextToBSWith([](char32_t) { return true; }, text(U"\u20AC")), bs(Bytes{0xAC}));
  EXPECT_EQ(E::encodeByteString(bs(Bytes{0xC3, 0xA9})), bs("%C3%A9"));
  EXPECT_EQ(E::encodeByteStringWith(E::isAllowed, bs(Bytes{0xC3, 0xA9})), bs("%C3%83%C2%A9"));
  EXPECT_EQ(E::encodeByteString(bs(Bytes{0xFF})), bs("%EF%BF%BD"));
  EXPECT_EQ(E::encodeByteString(bs(Bytes{0xC0, 0x80})), bs("%EF%BF%BD%EF%BF%BD"));  // two steps
  EXPECT_EQ(E::encodeByteString(bs("a b")), bs("a%20b"));
  EXPECT_EQ(E::encodeByteStringWith([](char32_t c) { return c >= 0x80; }, bs(Bytes{0xE9, 0x20})), bs(Bytes{0xE9, '%', '2', '0'}));
}

TEST(Decode, TextAndByteStrings) {
  EXPECT_EQ(E::decodeByteString(bs("%C3%A9")), bs(Bytes{0xC3, 0xA9}));
  EXPECT_EQ(E::decodeByteString(bs(Bytes{0xE9})), bs(Bytes{0xC3, 0xA9}));
  EXPECT_EQ(E::decodeByteString(bs("%E9")), bs(Bytes{0xEF, 0xBF, 0xBD}));
  EXPECT_EQ(E::decodeText(text(U"%C3%A9+%zz")).view(), "\xC3\xA9+%zz");
  EXPECT_EQ(E::decodeBSToText(bs(Bytes{'%', '4', '1', 0xE9})).view(), "A\xC3\xA9");
  for (const auto& s : {E::ByteString(), bs("")}) {
    EXPECT_TRUE(E::encodeByteString(s).empty());
    EXPECT_TRUE(E::encodeByteStringWith(E::isAllowed, s).empty());
    EXPECT_TRUE(E::decodeByteString(s).empty());
    EXPECT_TRUE(E::decodeBSToText(s).empty());
  }
  EXPECT_TRUE(E::encodeText(E::Text()).empty());
  EXPECT_TRUE(E::decodeText(E::Text()).empty());
  EXPECT_TRUE(E::encodeTextToBS(E::Text()).empty());
}

// decode . encode gives the text back, for every form that keeps it (the URI
// decoder reads U+FFFE and U+FFFF as malformed: they come back as U+FFFD).
TEST(RoundTrip, DecodeOfEncodeIsTheText) {
  std::mt19937 g(3);
  for (int t = 0; t < 500; ++t) {
    std::u32string s;
    for (std::size_t i = g() % 40; i > 0; --i) {
      char32_t c = g() % 2 ? char32_t(g() % 0x80) : char32_t(g() % 0x110000);
      if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) c = U'x';
      s.push_back(c);
    }
    EXPECT_EQ(std::u32string(E::decode(E::encode(s))), s);
    const E::Text x = text(s);
    EXPECT_EQ(E::decodeText(E::encodeText(x)), x);
    EXPECT_EQ(E::decodeByteString(E::encodeTextToBS(x)), x.byteString());
    EXPECT_EQ(E::decodeByteString(E::encodeByteString(x.byteString())), x.byteString());
    // The one-pass byte-string encoder equals escaping the decoded string.
    Bytes raw(g() % 12);
    for (auto& b : raw) b = std::uint8_t(g());
    const Kern::String escaped = E::encodeWith(E::isAllowed, Kern::String(std::u32string(raw.begin(), raw.end())));
    Bytes low;
    for (char32_t c : escaped) low.push_back(std::uint8_t(c));
    EXPECT_EQ(E::encodeByteStringWith(E::isAllowed, bs(raw)), bs(low));
  }
}

// The byte-string decoder's fast path (raw runs sixteen bytes at a time, the
// buffer in locals) against the plain decoder over the bytes read as
// characters, on every length up to 64 at several alignments: ASCII with one
// escape, raw byte or malformed escape at every position, and random bytes.
// Each input ends where its buffer ends, so that a read past it is caught
// under ASan.
TEST(Decode, ByteStringsEqualThePlainDecoderOnEveryLengthTo64) {
  static const std::string pieces[] = {"%41", "%C3%A9", "%e6%97%A5", "%F0%9F%98%80", "%C3%41", "%C0%80", "%",
                                       "%4",  "%zz",    "\xE9",      "\x80",         "%%41",   "+"};
  static const char pool[] = {'%', '4', '1', 'C', '3', 'A', '9', 'E', 'F', 'z', '\xC3', '\xA9', '\x80', 'a'};
  std::mt19937 g(64);
  for (std::size_t len = 0; len <= 64; ++len) {
    std::vector<std::string> inputs;
    for (const std::string& q : pieces)
      for (std::size_t at = 0; at < len; ++at) inputs.push_back(std::string(len, 'a').replace(at, q.size(), q).substr(0, len));
    for (int r = 0; r < 16; ++r) {
      std::string s(len, 'a');
      for (char& c : s) c = pool[g() % sizeof pool];
      inputs.push_back(s);
    }
    for (const std::string& in : inputs) {
      std::u32string chars;
      for (char c : in) chars.push_back(static_cast<unsigned char>(c));
      const std::string want = Kern::toUtf8(E::decode(Kern::String(chars)));
      for (std::size_t off : {0, 1, 7, 15}) {
        const E::ByteString b = bs(std::string(off, 'a') + in).slice(off, len);
        const E::ByteString got = E::decodeByteString(b);
        ASSERT_EQ(std::string(got.begin(), got.end()), want) << len << " " << off << " " << in;
      }
    }
  }
}

}  // namespace
