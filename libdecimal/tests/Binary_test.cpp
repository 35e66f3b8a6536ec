/*
 * Checks the binary form of a Scientific against exact bytes as well as by round trip. Expected
 * encodings are written as hex text, which hex turns into bytes; fed drives the incremental
 * decoder with bytes in chosen chunks, and expectFields compares the decoded coefficient and
 * exponent. Later tests cover looser spellings, exponents outside 64 bits, cut and split input,
 * and lists.
 */
#include <Data/Binary.hpp>
#include <Data/Scientific/Binary.hpp>

#include <gtest/gtest.h>

#include "KernTest.hpp"
#include "support/Exact.hpp"

namespace DB = Data::Binary;
namespace S = Data::Scientific;
using Kern::Num::Integer;
using S::Scientific;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes bytesOf(const DB::LazyBytes& s) {
  Bytes out;
  for (const auto& c : s.chunks()) out.insert(out.end(), c.begin(), c.end());
  return out;
}
// Reads two hex digits at every third position, so the text must hold two-digit bytes with one
// character between them: "00 FF" is read at 0 and 3 and gives 0 and 255.
Bytes hex(const std::string& text) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < text.size() + 1; i += 3) out.push_back(std::uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
  return out;
}
// Decodes the bytes fed as the given chunks, then the end of input.
DB::Decoder<Scientific> fed(const std::vector<Bytes>& chunks) {
  // The decoder is moved through each push, which takes the old state and returns the next. End of
  // input must come last: it turns a decoder still waiting for bytes into a failure that the tests
  // can inspect.
  DB::Decoder<Scientific> d = DB::runGetIncremental(DB::get<Scientific>());
  for (const Bytes& c : chunks) d = DB::pushChunk(std::move(d), DB::Strict(c));
  return DB::pushEndOfInput(std::move(d));
}
// Same fields, not merely the same value.
void expectFields(const Scientific& s, const Integer& c, std::int64_t e) {
  // The fields are compared apart because 100e-2 and 1e0 are the same number, yet the format must
  // give back the coefficient and exponent it was handed.
  EXPECT_EQ(s.coefficient(), c);
  EXPECT_EQ(s.base10Exponent(), e);
}

TEST(ScientificBinary, EncodingsBothWays) {
  struct Case {
    Integer c;
    std::int64_t e;
    const char* bytes;
  };
  // The coefficient comes first, then the exponent, each in one of two forms. Within 32 signed
  // bits it is tag 00 and four big-endian bytes, so -5 is 00 FF FF FF FB. Beyond that it is tag
  // 01, a sign byte (01 or FF), an eight-byte big-endian count and that many magnitude bytes,
  // lowest first: 2147483648 is 2^31, hence count 4 and bytes 00 00 00 80.
  const Case cases[] = {
      {Integer(1), 0, "00 00 00 00 01 00 00 00 00 00"},
      {Integer(0), 0, "00 00 00 00 00 00 00 00 00 00"},
      {Integer(-5), -3, "00 FF FF FF FB 00 FF FF FF FD"},
      {Integer(-300), 0, "00 FF FF FE D4 00 00 00 00 00"},
      {Integer(-2147483648LL), 0, "00 80 00 00 00 00 00 00 00 00"},
      {Integer(2147483648LL), 0, "01 01 00 00 00 00 00 00 00 04 00 00 00 80 00 00 00 00 00"},
      {Integer(1), 1099511627776LL, "00 00 00 00 01 01 01 00 00 00 00 00 00 00 06 00 00 00 00 00 01"},
      {Integer(7), -2147483649LL, "00 00 00 00 07 01 FF 00 00 00 00 00 00 00 04 01 00 00 80"},
      {Integer(2147483647LL), 2147483647LL, "00 7F FF FF FF 00 7F FF FF FF"},
      {Integer(-2147483649LL), -2147483648LL, "01 FF 00 00 00 00 00 00 00 04 01 00 00 80 00 80 00 00 00"},
      {Integer(100), -2, "00 00 00 00 64 00 FF FF FF FE"},
  };
  for (const Case& k : cases) {
    const Scientific s(k.c, k.e);
    EXPECT_EQ(bytesOf(DB::encode(s)), hex(k.bytes)) << k.bytes;
    const DB::Decoder<Scientific> d = fed({hex(k.bytes)});
    ASSERT_TRUE(d.isDone()) << k.bytes;
    expectFields(d.value(), k.c, k.e);
  }
  // A coefficient beyond a word round-trips as it is.
  const Scientific big(DecimalTest::pow10(60) * Integer(-7), 12);
  const Scientific back = DB::decode<Scientific>(DB::encode(big));
  expectFields(back, big.coefficient(), 12);
}

TEST(ScientificBinary, TheDecoderAcceptsMoreThanIsWritten) {
  struct Case {
    const char* bytes;
    std::int64_t c, e;
  };
  // The last two rows are the extreme exponents: magnitude 2^63 is accepted with sign FF as
  // INT64_MIN, while the next test has it refused with sign 01.
  const Case cases[] = {
      {"02 01 00 00 00 00 00 00 00 01 05 00 00 00 00 00", 5, 0},             // tag 02: the long form
      {"01 00 00 00 00 00 00 00 00 01 05 00 00 00 00 00", -5, 0},            // sign 00: negative
      {"01 01 00 00 00 00 00 00 00 00 00 00 00 00 00", 0, 0},                // no magnitude bytes
      {"01 01 00 00 00 00 00 00 00 03 05 00 00 00 00 00 00 00", 5, 0},       // trailing zero bytes
      {"00 00 00 00 01 01 01 00 00 00 00 00 00 00 08 FF FF FF FF FF FF FF 7F", 1, INT64_MAX},  // long but in range
      {"00 00 00 00 01 01 FF 00 00 00 00 00 00 00 08 00 00 00 00 00 00 00 80", 1, INT64_MIN},
  };
  for (const Case& k : cases) {
    const DB::Decoder<Scientific> d = fed({hex(k.bytes)});
    ASSERT_TRUE(d.isDone()) << k.bytes;
    expectFields(d.value(), Integer(k.c), k.e);
  }
}

TEST(ScientificBinary, ExponentsBeyondSixtyFourBitsAreNoValue) {
  // 2^64 + 5 would wrap to 5 and -(2^64 + 5) to -5; 2^63 to -2^63.
  for (const char* bytes : {"00 00 00 00 01 01 01 00 00 00 00 00 00 00 09 05 00 00 00 00 00 00 00 01",
                            "00 00 00 00 01 01 FF 00 00 00 00 00 00 00 09 05 00 00 00 00 00 00 00 01",
                            "00 00 00 00 01 01 01 00 00 00 00 00 00 00 08 00 00 00 00 00 00 00 80"}) {
    const DB::Decoder<Scientific> d = fed({hex(bytes)});
    ASSERT_TRUE(d.isFail()) << bytes;
    EXPECT_EQ(d.message(), DB::scientificExponentRangeMessage) << bytes;
  }
}

TEST(ScientificBinary, ShortInputAndChunks) {
  // Both fields are in the long form, 14 bytes each, so the cuts fall inside tag, sign, count and
  // magnitude alike. A cut at 14 leaves a whole coefficient and must still fail for want of the
  // exponent.
  const Bytes whole = hex("01 01 00 00 00 00 00 00 00 04 00 00 00 80 01 FF 00 00 00 00 00 00 00 04 01 00 00 80");
  // Every cut short fails with the format's message.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    const DB::Decoder<Scientific> d = fed({Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(n))});
    ASSERT_TRUE(d.isFail()) << n;
    EXPECT_EQ(d.message(), "not enough bytes") << n;
  }
  // Fed byte by byte, or split anywhere, the value is the same.
  std::vector<Bytes> single;
  for (std::uint8_t b : whole) single.push_back({b});
  const DB::Decoder<Scientific> d1 = fed(single);
  ASSERT_TRUE(d1.isDone());
  expectFields(d1.value(), Integer(2147483648LL), -2147483649LL);
  // The range includes both ends, so an empty first chunk and an empty last chunk are tried as
  // well.
  for (std::size_t i = 0; i <= whole.size(); ++i) {
    const DB::Decoder<Scientific> d = fed({Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(i)),
                                           Bytes(whole.begin() + std::ptrdiff_t(i), whole.end())});
    ASSERT_TRUE(d.isDone()) << i;
    expectFields(d.value(), Integer(2147483648LL), -2147483649LL);
  }
  // A count far beyond the input reads to the end and fails, without
  // allocating for the count.
  const DB::Decoder<Scientific> huge = fed({hex("01 01 7F FF FF FF FF FF FF FF 05 06")});
  ASSERT_TRUE(huge.isFail());
  EXPECT_EQ(huge.message(), "not enough bytes");
}

TEST(ScientificBinary, Lists) {
  // A list is an eight-byte big-endian count followed by its elements, so an empty one is eight
  // zero bytes.
  EXPECT_EQ(bytesOf(DB::encode(std::vector<Scientific>{})), Bytes(8, 0));
  EXPECT_EQ(bytesOf(DB::encode(std::vector<Scientific>{Scientific(1, 0)})),
            hex("00 00 00 00 00 00 00 01 00 00 00 00 01 00 00 00 00 00"));
  const std::vector<Scientific> xs{Scientific(15, -1), Scientific(-3, 400), Scientific(0, 7)};
  const std::vector<Scientific> back = DB::decode<std::vector<Scientific>>(DB::encode(xs));
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) expectFields(back[i], xs[i].coefficient(), xs[i].base10Exponent());
}

}  // namespace
