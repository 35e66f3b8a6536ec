#include <Data/Integer/Conversion.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "KernTest.hpp"

namespace C = Data::Integer::Conversion;
using Kern::Num::Integer;

namespace {

// The digit-by-digit fold over code points, the meaning of every form.
Integer fold(const Kern::String& s) {
  Integer acc;
  for (Kern::Char c : s) acc = acc * Integer(10) + Integer(std::int64_t(c) - 48);
  return acc;
}

Kern::String ascii(const std::string& s) { return Kern::String(s.begin(), s.end()); }

std::string randomText(std::size_t n, std::mt19937_64& g, bool onlyDigits) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    const auto r = g();
    s.push_back(onlyDigits || r % 7 != 0 ? char('0' + r % 10) : char('a' + r % 5));
  }
  return s;
}

// All three forms, each on an exact-size heap copy so that a read past the
// end is caught by the address checker.
struct Forms {
  Integer bytes, text, list;
};
Forms allForms(const std::string& s) {
  std::unique_ptr<char[]> buf(new char[s.size() + 1]);
  std::copy(s.begin(), s.end(), buf.get());
  std::string_view v(buf.get(), s.size());
  return {C::byteStringToInteger(Data::ByteString::ByteString(v)), C::textToInteger(v), C::stringToInteger(ascii(s))};
}

TEST(DigitParse, FixedExamples) {
  struct Case {
    std::string in;
    std::int64_t value;
  };
  const Case cases[] = {
      {"", 0}, {"0000000123", 123}, {"12a", 169}, {"-5", -25}, {"7", 7}, {"9223372036854775807", INT64_MAX},
  };
  for (const Case& c : cases) {
    const Forms f = allForms(c.in);
    EXPECT_EQ(f.bytes, Integer(c.value)) << c.in;
    EXPECT_EQ(f.text, Integer(c.value)) << c.in;
    EXPECT_EQ(f.list, Integer(c.value)) << c.in;
  }
  EXPECT_EQ(C::fromChar(U'a'), Integer(49));
  EXPECT_EQ(C::fromChar(U'-'), Integer(-3));
}

TEST(DigitParse, EveryLengthAgreesWithTheFold) {
  std::mt19937_64 g(7);
  for (std::size_t n : {39u, 40u, 41u, 80u, 81u, 82u, 160u, 161u, 777u, 5000u}) {
    for (bool onlyDigits : {true, false}) {
      const std::string s = randomText(n, g, onlyDigits);
      const Integer want = fold(ascii(s));
      const Forms f = allForms(s);
      EXPECT_EQ(f.bytes, want) << n << " " << onlyDigits;
      EXPECT_EQ(f.text, want) << n << " " << onlyDigits;
      EXPECT_EQ(f.list, want) << n << " " << onlyDigits;
    }
  }
}

TEST(DigitParse, TextStepsByCharacters) {
  // U+00E9 is two bytes and one digit of value 0xE9 - 48.
  const std::string one = "1\xC3\xA9" "2";
  EXPECT_EQ(C::textToInteger(one), Integer((1 * 10 + (0xE9 - 48)) * 10 + 2));
  // Long text with a non-ASCII character goes through the limbs by characters.
  std::string longText(50, '3');
  longText += "\xE2\x82\xAC";  // U+20AC
  Kern::String chars(50, U'3');
  chars.push_back(U'\u20AC');
  EXPECT_EQ(C::textToInteger(longText), fold(chars));
}

// The character form takes UTF-8 text too, decoded by kern's rule: the same
// value as the UTF-8 form for well-formed text; an ill-formed byte is one
// U+FFFD there (the UTF-8 form keeps its own rule, below).
TEST(DigitParse, CharacterFormTakesUtf8Text) {
  EXPECT_EQ(C::stringToInteger("1\u00e92"), C::textToInteger("1\u00e92"));
  EXPECT_EQ(C::stringToInteger(std::string("123")), Integer(123));
  EXPECT_EQ(C::stringToInteger("1\xFF"), fold(Kern::String(U"1\uFFFD")));
}

TEST(DigitParse, TruncatedTextNeverReadsPastItsEnd) {
  // Lead bytes promising more bytes than the text has, short and long.
  for (std::string s : {std::string("1\xF0"), std::string("12\xE2\x82"), std::string(45, '1') + "\xF4\x8F"}) {
    std::unique_ptr<char[]> buf(new char[s.size()]);
    std::copy(s.begin(), s.end(), buf.get());
    const Integer v = C::textToInteger(std::string_view(buf.get(), s.size()));
    // The last character is made of the bytes that are there.
    Kern::String expect(s.begin(), s.end());
    std::size_t lead = s.find_first_of("\xF0\xE2\xF4");
    expect.resize(lead);
    std::uint32_t c = static_cast<unsigned char>(s[lead]) & (static_cast<unsigned char>(s[lead]) >= 0xF0 ? 0x07 : 0x0F);
    for (std::size_t k = lead + 1; k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    expect.push_back(Kern::Char(c));
    EXPECT_EQ(v, fold(expect)) << s.size();
  }
}

TEST(DigitParse, SuppliedLengthSizesTheLimbs) {
  const Kern::String s = ascii(std::string(50, '1'));
  // Below 40 the length is ignored.
  EXPECT_EQ(C::stringToIntegerWithLen(s, 3), fold(s));
  EXPECT_EQ(C::stringToIntegerWithLen(s, -1), fold(s));
  // Longer than the list: the unreached slots are zeros, each a factor 100.
  EXPECT_EQ(C::stringToIntegerWithLen(s, 60), fold(s) * fold(ascii("10000000000")));
  // Shorter than the list: surplus characters are not read.
  EXPECT_EQ(C::stringToIntegerWithLen(s, 40), fold(ascii(std::string(40, '1'))));
  // Odd length: the first character alone, then pairs; a lone last one is dropped.
  EXPECT_EQ(C::stringToIntegerWithLen(ascii(std::string(42, '2')), 41),
            fold(ascii(std::string(41, '2'))));
  EXPECT_EQ(C::stringToIntegerWithLen(Kern::String(), 41), Integer());
  EXPECT_EQ(C::stringToIntegerWithLen(ascii(std::string(43, '2')), 44),
            fold(ascii(std::string(42, '2') + "00")));
}

TEST(DigitParse, AlgorithmPairsAndZeroesTheLimbs) {
  // 45 limbs in base 10: one pass keeps limb 0 and pairs the other 44.
  std::vector<Integer> limbs;
  Kern::String digits;
  for (int i = 0; i < 45; ++i) {
    limbs.push_back(Integer(i % 10));
    digits.push_back(Kern::Char(U'0' + i % 10));
  }
  EXPECT_EQ(C::algorithm(limbs, 45, Integer(10)), fold(digits));
  for (std::size_t i = 23; i < limbs.size(); ++i) EXPECT_EQ(limbs[i], Integer()) << i;
  // A count above the array's size is the array's size.
  std::vector<Integer> three{Integer(1), Integer(2), Integer(3)};
  EXPECT_EQ(C::algorithm(three, 99, Integer(100)), Integer(10203));
  std::vector<Integer> none;
  EXPECT_EQ(C::algorithm(none, 0, Integer(10)), Integer());
}

}  // namespace
