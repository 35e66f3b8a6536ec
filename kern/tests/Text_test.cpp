/*
 * Tests text stored as UTF-8, its lazy form made of chunks, and the builder that produces both.
 * Bytes are validated when a text is made from them, and slices and decoded byte strings then
 * share the existing buffer. Positions are byte offsets while length counts characters, so a slice
 * must begin and end on a character boundary. The builder gathers pieces and writes them out when
 * run, and it must give the same text however the output is divided into chunks.
 */
#include <Data/Text.hpp>
#include <Data/Text/Lazy.hpp>
#include <Data/Text/Lazy/Builder.hpp>

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "KernTest.hpp"

namespace T = Data::Text;
namespace TL = Data::Text::Lazy;
namespace TB = Data::Text::Lazy::Builder;

namespace {

TEST(Text, MadeFromBytesOnlyWhenWellFormed) {
  // validPrefix counts the leading bytes that form whole, valid characters. The input is well
  // formed exactly when this equals its size.
  struct Case {
    std::string bytes;
    std::size_t validPrefix;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"a\xC3\xA9" "b", 4},
      {"\xF0\x9F\x98\x80", 4},
      {"ab\x80", 2},               // stray continuation
      {"\xC0\x80", 0},             // overlong
      {"\xE0\x9F\xBF", 0},         // overlong three-byte
      {"\xED\xA0\x80", 0},         // encoded surrogate
      {"\xF4\x90\x80\x80", 0},     // past U+10FFFF
      {"abcdefghij\xC3", 10},      // cut at the end, after the word-wide scan
      {"\xF8\x88\x80\x80\x80", 0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(T::validUtf8Prefix(k.bytes), k.validPrefix) << KernTest::shown(k.bytes);
    const bool ok = k.validPrefix == k.bytes.size();
    EXPECT_EQ(T::Text::fromUtf8(k.bytes).has_value(), ok);
    EXPECT_EQ(T::decodeUtf8Maybe(Data::ByteString::ByteString(k.bytes)).has_value(), ok);
    if (!ok) {
      // The first bad byte sits right after the valid prefix, so "ab\x80" is reported at byte 2.
      EXPECT_EQ(KernTest::errorText([&] { (void)T::Text(k.bytes); }),
                "Data.Text: invalid UTF-8 at byte " + std::to_string(k.validPrefix));
    }
  }
}

TEST(Text, SlicesShareTheBufferAndKeepCharactersWhole) {
  // Byte offsets: "x" at 0, the two-byte character at 1 and 2, "y" at 3 and the digits at 4 to 7.
  const T::Text t("x\xC3\xA9y2024");
  const T::Text s = t.slice(4, 4);
  EXPECT_EQ(s, std::string_view("2024"));
  EXPECT_EQ(s.buffer().get(), t.buffer().get());
  EXPECT_EQ(s.offset(), 4u);
  EXPECT_EQ(t.slice(1, 2).view(), "\xC3\xA9");
  // A count that runs past the end is clipped: only bytes 6 and 7 remain. A start beyond the end
  // gives an empty text and no error.
  EXPECT_EQ(t.slice(6, 100), std::string_view("24"));
  EXPECT_TRUE(t.slice(9, 1).empty());
  // Offset 2 falls inside the two-byte character. The next check starts correctly but ends at the
  // same offset, so both ends of a slice are tested.
  EXPECT_EQ(KernTest::errorText([&] { (void)t.slice(2, 1); }), "Data.Text.slice: not at a character boundary");
  EXPECT_EQ(KernTest::errorText([&] { (void)t.slice(0, 2); }), "Data.Text.slice: not at a character boundary");
  // A view of a byte string's buffer, validated, without a copy.
  const Data::ByteString::ByteString b("caf\xC3\xA9");
  const auto v = T::decodeUtf8Maybe(b);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->data(), b.data());
  EXPECT_EQ(T::encodeUtf8(*v), b);
}

TEST(Text, CharactersComparisonTextFormAndHash) {
  const T::Text t("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(t.length(), 4u);
  // charAt takes a byte offset and returns the character with its width in bytes. Adding the width
  // gives the next offset: 0 + 1 = 1, 1 + 2 = 3, 3 + 3 = 6.
  EXPECT_EQ(t.charAt(0), (std::pair<Kern::Char, std::size_t>(U'a', 1)));
  EXPECT_EQ(t.charAt(1), (std::pair<Kern::Char, std::size_t>(U'\u00E9', 2)));
  EXPECT_EQ(t.charAt(3), (std::pair<Kern::Char, std::size_t>(U'\u20AC', 3)));
  EXPECT_EQ(t.charAt(6), (std::pair<Kern::Char, std::size_t>(U'\U0001F600', 4)));
  EXPECT_EQ(T::unpack(t), Kern::String(U"a\u00E9\u20AC\U0001F600"));
  EXPECT_EQ(T::pack(U"a\xD800"), T::Text("a\xEF\xBF\xBD"));
  // Byte order is code point order.
  EXPECT_LT(T::Text("\xEF\xBF\xBD"), T::Text("\xF0\x90\x80\x80"));
  EXPECT_LT(T::Text("ab"), T::Text("abc"));
  EXPECT_EQ(T::Text("ab") + T::Text("c"), T::Text("abc"));
  EXPECT_EQ(KernTest::shown(T::Text("a\"\xC3\xA9")), "\"a\\\"\\233\"");
  EXPECT_EQ(KernTest::printed(t), t.str());
  EXPECT_EQ(Kern::hash(T::Text("abc")), Kern::hash(std::string("abc")));
  // The hash must not depend on where the chunks of a lazy text are divided.
  EXPECT_EQ(Kern::hash(TL::Text({T::Text("a"), T::Text("bc")})), Kern::hash(T::Text("abc")));
  std::unordered_set<T::Text> set{T::Text("x"), T::Text("x"), T::Text("y")};
  EXPECT_EQ(set.size(), 2u);
}

TEST(TextBuilder, CharactersTextsAndAppends) {
  const TB::Builder b = TB::singleton(U'a') + TB::singleton(0xD800) + TB::singleton(U'\u00E9') + TB::empty() +
                        TB::fromText(T::Text("xyz")) + TB::fromString(U"\U0001F600") + TB::fromUtf8("!");
  const std::string want = "a\xEF\xBF\xBD\xC3\xA9xyz\xF0\x9F\x98\x80!";
  EXPECT_EQ(TB::toStrictText(b), std::string_view(want));
  EXPECT_EQ(TB::toLazyText(b), std::string_view(want));
  EXPECT_EQ(KernTest::printed(b), want);
  // Running twice gives the same text.
  EXPECT_EQ(TB::toStrictText(b), TB::toStrictText(b));
  EXPECT_TRUE(TB::empty().isEmpty());
  EXPECT_TRUE(TB::toLazyText(TB::empty()).empty());
  std::string s = "<";
  // runTo appends, so what the string already holds is kept.
  b.runTo(s);
  EXPECT_EQ(s, "<" + want);
}

TEST(TextBuilder, NoCharacterIsCutAcrossChunks) {
  // Chunks of 1 byte: each multi-byte character still lands whole in one.
  TB::Builder b;
  // The two remainders give 15 combinations covering all four encoded lengths: i = 0 gives U+0041,
  // i = 10 gives U+0141, i = 1 gives U+4141 and i = 4 gives U+10141. The largest value below
  // U+10000 is 0xC241, so no surrogate is made.
  for (int i = 0; i < 50; ++i) b += TB::singleton(Kern::Char(0x41 + i % 3 * 0x100 + i % 5 * 0x4000));
  // A single piece far larger than the chunk size, with a two-byte character at its end.
  b += TB::fromText(T::Text(std::string(9000, 'q') + "\xC3\xA9"));
  b += TB::fromText(T::Text("\xE2\x82\xAC\xE2\x82\xAC"));
  const TL::Text t = TB::toLazyTextWith(1, b);
  std::string all;
  for (const T::Text& c : t.chunks()) {
    // Each chunk is checked alone, because joining the chunks would hide a character cut between
    // two of them.
    EXPECT_TRUE(T::isValidUtf8(c.view()));
    all += c.view();
  }
  EXPECT_EQ(all, TB::toStrictText(b).str());
  EXPECT_TRUE(T::isValidUtf8(all));
}

}  // namespace
