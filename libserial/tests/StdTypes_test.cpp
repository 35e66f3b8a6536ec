// std::string as the character string of its UTF-8, std::array as a list.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <Data/Binary.hpp>

#include "SerialTest.hpp"

namespace {

using namespace SerialTest;

// In C++20 a u8 literal is an array of char8_t and does not convert to const char*. The text ends
// at its first zero byte, so a string with an embedded zero must be built with a length instead.
std::string u8(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }

TEST(StdString, WritesTheBytesOfTheCharacterString) {
  roundTrip(std::string(), count(0));
  // The explicit length 3 keeps the zero byte and the "b" after it.
  roundTrip(std::string("a\0b", 3), cat({count(3), {0x61, 0x00, 0x62}}));
  roundTrip(u8(u8"h\u00E9llo"), cat({count(5), {0x68, 0xC3, 0xA9, 0x6C, 0x6C, 0x6F}}));
  std::string mixed;
  // One round is 19 bytes and 13 characters, with sequences of one to four bytes. As 19 is odd,
  // the wide sequences fall at a different alignment in each of eight successive rounds.
  for (int i = 0; i < 40; ++i) mixed += u8(u8"ab\u00E9\u20AC\U0001F600 0123456");
  const std::string texts[] = {u8(u8"\u20AC"), u8(u8"\U0001F600"), u8(u8"\U0010FFFF"), u8(u8"\uFFFD"), mixed};
  for (const std::string& s : texts) {
    // The expected bytes come from the character string, so both types are held to one encoding.
    const Bytes want = encoded(Kern::fromUtf8(s));
    roundTrip(s, want);
    // The two types read each other.
    EXPECT_EQ(DB::decode<Kern::String>(DB::encode(s)), Kern::fromUtf8(s));
  }
}

TEST(StdString, IllFormedUtf8IsWrittenAsTheReplacedCharacters) {
  // Among the rows are a lone lead byte, a stray continuation byte, sequences cut short, overlong
  // forms, a surrogate and a value above 10FFFF. The last puts a bad byte between two runs of
  // ASCII.
  const std::string bad[] = {"\xFF",         "a\x80z",     "\xC3",           "ok\xE2\x82",  "\xC0\xAF",
                             "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF0\x9F\x98", "\xF8\x88\x80\x80\x80",
                             std::string(20, 'x') + "\xE9" + std::string(20, 'y')};
  for (const std::string& s : bad) {
    const Kern::String chars = Kern::fromUtf8(s);
    EXPECT_EQ(encoded(s), encoded(chars)) << testing::PrintToString(s);
    // Read back: well-formed UTF-8, U+FFFD where the sequences were.
    EXPECT_EQ(DB::decode<std::string>(DB::encode(s)), Kern::toUtf8(chars)) << testing::PrintToString(s);
  }
  // The byte FF becomes one U+FFFD, written EF BF BD, so three characters take five bytes. The
  // literal is split because \xFFb would be read as a single escape.
  EXPECT_EQ(encoded(std::string("a\xFF" "b")), cat({count(3), {0x61, 0xEF, 0xBF, 0xBD, 0x62}}));
  // Short strings of the bytes where the sequence rules change, held to
  // the decoding of the character string.
  const std::uint8_t edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                                0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  // The fixed seed gives the same strings on every run, so a failure can be repeated.
  std::mt19937 g(7);
  for (int i = 0; i < 20000; ++i) {
    std::string s(1 + g() % 6, '\0');
    for (char& ch : s) ch = static_cast<char>(edges[g() % std::size(edges)]);
    ASSERT_EQ(encoded(s), encoded(Kern::fromUtf8(s))) << testing::PrintToString(s);
  }
}

TEST(StdString, ReadsTheFormatsFormsAsWellFormedUtf8) {
  // An overlong U+0000, an unchecked continuation byte, an encoded surrogate
  // (which UTF-8 cannot carry: U+FFFD).
  const std::pair<Bytes, std::string> table[] = {
      {cat({count(2), {0x41, 0xC0, 0x80}}), std::string("A\0", 2)},
      {cat({count(1), {0xC3, 0x29}}), u8(u8"\u00E9")},
      {cat({count(2), {0xED, 0xA0, 0x80, 0x5A}}), u8(u8"\uFFFDZ")},
  };
  for (const auto& [bytes, want] : table) {
    const Outcome<std::string> o = everySplit<std::string>(bytes);
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(*o.value, want);
  }
  // 13 is 8 count bytes, 1 for the "a" and all 4 of the sequence, which is refused only once it is
  // complete.
  failsWith<std::string>(cat({count(2), {0x61, 0xF4, 0x90, 0x80, 0x80}}), 13, "Not a valid Unicode code point!");
  failsWith<std::string>(cat({count(3), {0x61, 0x62}}), 10, "not enough bytes");
  // A negative count never runs down, as for the character string.
  failsWith<std::string>(cat({count(-2), {0x61, 0xC3, 0xA9}}), 11, "not enough bytes");
}

TEST(StdArray, IsTheListOfItsElements) {
  roundTrip(std::array<std::uint16_t, 2>{1, 258}, cat({count(2), {0, 1, 1, 2}}));
  // An array of no elements still writes its count.
  roundTrip(std::array<std::int32_t, 0>{}, count(0));
  roundTrip(std::array<std::string, 2>{"a", ""}, cat({count(2), count(1), {0x61}, count(0)}));
  roundTrip(std::array<std::vector<std::uint8_t>, 2>{{{1}, {}}}, cat({count(2), count(1), {1}, count(0)}));
  const std::array<Kern::String, 3> a{U"x", U"\u00E9", U""};
  EXPECT_EQ(encoded(a), encoded(std::vector<Kern::String>(a.begin(), a.end())));
  EXPECT_EQ(DB::decode<std::vector<Kern::String>>(DB::encode(a)), std::vector<Kern::String>(a.begin(), a.end()));
}

TEST(StdArray, AnotherCountFailsWhereItWasRead) {
  // The count is checked before any element is read, so the offset is 8 whatever follows.
  failsWith<std::array<std::uint8_t, 3>>(cat({count(2), {1, 2}}), 8, "list of 2 elements for a std::array of 3");
  failsWith<std::array<std::uint8_t, 3>>(cat({count(4), {1, 2, 3, 4}}), 8, "list of 4 elements for a std::array of 3");
  // A vector would go on reading elements at this count; the fixed size refuses it at once.
  failsWith<std::array<std::uint8_t, 3>>(count(-1), 8, "list of -1 elements for a std::array of 3");
  failsWith<std::array<std::uint8_t, 3>>(cat({count(3), {1, 2}}), 10, "not enough bytes");
}

}  // namespace
