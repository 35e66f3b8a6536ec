/*
 * Checks that the byte-string and text builders write just the characters of formatScientific.
 * Byte-string builders are run with default buffers and, through tight, with buffers of one byte,
 * so that pieces meet buffer boundaries. The first test compares with formatScientific over many
 * inputs and the second with literal text, so an error shared by the renderers would still show;
 * the last looks at the chunks themselves.
 */
#include <Data/ByteString/Builder/Scientific.hpp>
#include <Data/Text/Lazy/Builder/Scientific.hpp>

#include <gtest/gtest.h>

#include <random>

#include "KernTest.hpp"

namespace S = Data::Scientific;
namespace BB = Data::ByteString::Builder::Scientific;
namespace TB = Data::Text::Lazy::Builder::Scientific;
using Kern::Num::Integer;
using S::FormatStyle;
using S::Scientific;

namespace {

namespace DBB = Data::ByteString::Builder;

std::string bytesOf(const DBB::LazyBytes& l) {
  std::string s;
  for (std::uint8_t c : l.toStrict()) s.push_back(char(c));
  return s;
}
std::string bytesOf(const DBB::Builder& b) { return bytesOf(DBB::toLazyByteString(b)); }
// Run with buffers of just the size each write asks for.
DBB::LazyBytes tight(const DBB::Builder& b) { return DBB::toLazyByteStringWith({1, 1}, b); }
std::string tightBytesOf(const DBB::Builder& b) { return bytesOf(tight(b)); }

TEST(ScientificBuilders, SameTextAsFormatScientific) {
  // These values sit where the text changes shape: 1234567 and 12345678 lie on either side of
  // 10^7, where Generic turns to exponent form, and 99999 and 9995e-1 can round up into one more
  // digit, 999.5 becoming 1000.
  std::vector<Scientific> values{{0, 0},        {0, 5},        {1, 0},    {-1, 0},  {5, -1},       {1, -2},
                                 {1234567, 0},  {12345678, 0}, {1, 7},    {123456, -3}, {-5, -3},  {996, -4},
                                 {99999, 0},    {9995, -1},    {1, 100},  {-7, -30}};
  std::mt19937_64 g(4);
  // The product may exceed 64 bits, and the factor of 0 to 99 also lets zeros in; exponents run
  // from -20 to 20.
  for (int i = 0; i < 200; ++i) values.emplace_back(Integer(std::int64_t(g())) * Integer(std::int64_t(g() % 100)),
                                                    std::int64_t(g() % 41) - 20);
  const std::optional<std::int64_t> decs[] = {std::nullopt, -3, 0, 1, 2, 7};
  for (const Scientific& v : values)
    for (FormatStyle f : {FormatStyle::Exponent, FormatStyle::Fixed, FormatStyle::Generic})
      for (const auto& d : decs) {
        const std::string want = S::formatScientific(f, d, v);
        EXPECT_EQ(bytesOf(BB::formatScientificBuilder(f, d, v)), want);
        EXPECT_EQ(tightBytesOf(BB::formatScientificBuilder(f, d, v)), want);
        EXPECT_EQ(Data::Text::Lazy::Builder::toLazyText(TB::formatScientificBuilder(f, d, v)).str(), want);
      }
}

TEST(ScientificBuilders, Examples) {
  struct Case {
    FormatStyle f;
    std::optional<std::int64_t> decs;
    std::int64_t c, e;
    const char* text;
  };
  using F = FormatStyle;
  // Rounding is half to even, so 1.5 and 2.5 both give 2 with no decimals. A carry out of the top
  // digit raises the exponent: 99999 is 9.9999e4, which rounds to 10.00e4 and is written 1.00e5. A
  // negative value that rounds to zero keeps its minus sign, and in the Fixed row a negative count
  // of decimals acts as 0.
  const Case cases[] = {
      {F::Generic, std::nullopt, 12345, -2, "123.45"}, {F::Generic, std::nullopt, 5, 2, "500.0"},
      {F::Generic, std::nullopt, 1, 8, "1.0e8"},       {F::Generic, std::nullopt, 1, -1, "0.1"},
      {F::Generic, std::nullopt, 1, -2, "1.0e-2"},     {F::Generic, std::nullopt, -5, 0, "-5.0"},
      {F::Generic, std::nullopt, 0, 5, "0.0"},         {F::Exponent, std::nullopt, 0, 0, "0.0e0"},
      {F::Exponent, 0, 0, 0, "0.0e0"},                 {F::Exponent, 2, 12345, -2, "1.23e2"},
      {F::Exponent, 2, 99999, 0, "1.00e5"},            {F::Fixed, 0, 15, -1, "2"},
      {F::Fixed, 0, 25, -1, "2"},                      {F::Fixed, 0, -5, -3, "-0"},
      {F::Fixed, 2, 5, -1, "0.50"},                    {F::Fixed, -3, 123456, -3, "123"},
      {F::Generic, 2, 1234567, 0, "1234567.00"},       {F::Generic, 2, 12345678, 0, "1.23e7"},
      {F::Exponent, 3, 0, 0, "0.000e0"},               {F::Fixed, std::nullopt, 1, -3, "0.001"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(tightBytesOf(BB::formatScientificBuilder(k.f, k.decs, Scientific(k.c, k.e))), k.text) << k.text;
    EXPECT_EQ(Data::Text::Lazy::Builder::toLazyText(TB::formatScientificBuilder(k.f, k.decs, Scientific(k.c, k.e))).str(), k.text);
  }
  EXPECT_EQ(bytesOf(BB::scientificBuilder(Scientific(-1, 0))), "-1.0");
  EXPECT_EQ(bytesOf(BB::scientificBuilder(Scientific(1, 7))), "1.0e7");
  std::string t;
  (TB::scientificBuilder(Scientific(1, 0)) + TB::scientificBuilder(Scientific(-25, -1))).runTo(t);
  EXPECT_EQ(t, "1.0-2.5");
}

TEST(ScientificBuilders, ExponentIsNeverSplitAcrossBuffers) {
  // Three digits with the point after the first add 2 to the exponent: INT64_MIN + 7 is
  // -9223372036854775801, which fills the 20 characters an exponent piece makes room for.
  const Scientific v(123, INT64_MIN + 5);
  const DBB::LazyBytes l = tight(BB::formatScientificBuilder(FormatStyle::Exponent, std::nullopt, v));
  EXPECT_EQ(bytesOf(l), S::formatScientific(FormatStyle::Exponent, std::nullopt, v));
  // With one-byte buffers the exponent's text still comes in one chunk.
  const std::string exponent = "-9223372036854775801";
  bool whole = false;
  // Each chunk is searched on its own, so an exponent divided between two chunks would be found in
  // neither.
  for (const auto& c : l.chunks()) {
    const std::string t(c.begin(), c.end());
    whole = whole || t.find(exponent) != std::string::npos;
  }
  EXPECT_TRUE(whole);
  // Runs of zeros keep every byte, in any buffers; the builder may run again.
  const DBB::Builder b = BB::formatScientificBuilder(FormatStyle::Fixed, std::nullopt, Scientific(3, -9000));
  // 3e-9000 has its digit in the 9000th decimal place, after 8999 zeros.
  const std::string want = "0." + std::string(8999, '0') + "3";
  EXPECT_EQ(bytesOf(b), want);
  EXPECT_EQ(tightBytesOf(b), want);
  EXPECT_EQ(bytesOf(DBB::toLazyByteStringWith({7, 13}, b + BB::scientificBuilder(Scientific(-1, 0)))), want + "-1.0");
}

}  // namespace
