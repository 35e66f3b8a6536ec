// The byte vectors of the number, float and byte-string encodings, in both
// directions and fed in every split.
#include <cmath>
#include <limits>

#include <Data/Binary.hpp>

#include "KernTest.hpp"
#include "SerialTest.hpp"

using namespace SerialTest;
namespace N = Kern::Num;

// Values that fit 32 bits take tag 0 and four bytes, high byte first. Others take tag 1, a sign
// byte (1 or 0xFF), an eight-byte count and the magnitude, low byte first. So -2147483649 has
// magnitude 0x80000001, written 1, 0, 0, 0x80, while 2^64 needs nine bytes: eight zeros and a 1.
TEST(Scalar, IntegerTakesTheShortOrTheLongForm) {
  const std::pair<const char*, Bytes> table[] = {
      {"0", {0, 0, 0, 0, 0}},
      {"-1", {0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"2147483647", {0, 0x7F, 0xFF, 0xFF, 0xFF}},
      {"-2147483648", {0, 0x80, 0, 0, 0}},
      {"2147483648", cat({{1, 1}, count(4), {0, 0, 0, 0x80}})},
      {"-2147483649", cat({{1, 0xFF}, count(4), {1, 0, 0, 0x80}})},
      {"-9223372036854775808", cat({{1, 0xFF}, count(8), {0, 0, 0, 0, 0, 0, 0, 0x80}})},
      {"18446744073709551616", cat({{1, 1}, count(9), Bytes(8, 0), {1}})},
      {"-340282366920938463463374607431768211456", cat({{1, 0xFF}, count(17), Bytes(16, 0), {1}})},
  };
  for (const auto& [text, bytes] : table) roundTrip(N::integerFromString(text).value(), bytes);
}

// The table reads tag 2 like tag 1, takes the sign bytes 0 and 0x42 as minus, and lets zero bytes
// at the high end add nothing.
TEST(Scalar, IntegerReaderIsLenientAboutTagsSignsAndZeros) {
  const std::pair<Bytes, std::int64_t> table[] = {
      {cat({{1, 1}, count(1), {5}}), 5},
      {cat({{2, 1}, count(1), {5}}), 5},
      {cat({{1, 0}, count(0)}), 0},
      {cat({{1, 0}, count(1), {7}}), -7},
      {cat({{1, 0x42}, count(1), {7}}), -7},
      {cat({{1, 1}, count(3), {5, 0, 0}}), 5},
      {{0, 0xFF, 0xFF, 0xFF, 0xFE}, -2},
  };
  for (const auto& [bytes, v] : table) {
    const Outcome<N::Integer> o = everySplit<N::Integer>(bytes);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(*o.value, N::Integer(v));
  }
  // Writing is stricter than reading: a 5 that arrived in the long form goes out in the short one,
  // so decoding and encoding again need not give the same bytes.
  EXPECT_EQ(encoded(everySplit<N::Integer>(cat({{1, 1}, count(1), {5}})).value.value()), (Bytes{0, 0, 0, 0, 5}));
  // The offset 11 is the end of the input: tag, sign, eight bytes of count and the one magnitude
  // byte that was there.
  failsWith<N::Integer>(cat({{1, 1}, count(3), {5}}), 11, "not enough bytes");
  // A negative count of magnitude bytes reads to the end of the input.
  failsWith<N::Integer>(cat({{1, 1}, count(-1), {5}}), 11, "not enough bytes");
  // A Natural has no sign byte, so 11 is here one tag, eight bytes of count and two of magnitude.
  failsWith<N::Natural>(cat({{1}, count(-1), {5, 6}}), 11, "not enough bytes");
  // The short form reads its four bytes as a unit. With one byte there it fails at offset 1, just
  // after the tag, and not at the end of the input as the byte lists above do.
  failsWith<N::Integer>({0, 1}, 1, "not enough bytes");
}

// Tag 0 is followed by a full eight-byte word, so 2^64 - 1 is the last value of the short form and
// 2^64 the first that needs the count and the bytes.
TEST(Scalar, NaturalTakesAWordOrTheLongForm) {
  roundTrip(N::Natural(300), cat({{0}, count(300)}));
  roundTrip(N::Natural(~std::uint64_t(0)), cat({{0}, Bytes(8, 0xFF)}));
  roundTrip(N::naturalFromString("18446744073709551616").value(), cat({{1}, count(9), Bytes(8, 0), {1}}));
  // Small values are read from the long form too, here also with tag 9 and with a zero byte on
  // top.
  EXPECT_EQ(*everySplit<N::Natural>(cat({{1}, count(1), {0x2A}})).value, N::Natural(42));
  EXPECT_EQ(*everySplit<N::Natural>(cat({{9}, count(2), {0x2A, 0}})).value, N::Natural(42));
}

// Bytes run from low to high with no zeros at the high end, which is why 0 gives an empty list.
// The fold goes back: {0, 1} is 0 + 1 * 256, and {1, 0, 0} is still 1.
TEST(Scalar, ByteListsAndTheirFold) {
  EXPECT_EQ(DB::magnitudeBytes(N::Integer(0)), Bytes{});
  EXPECT_EQ(DB::magnitudeBytes(N::Integer(255)), Bytes{0xFF});
  EXPECT_EQ(DB::magnitudeBytes(N::Integer(256)), (Bytes{0, 1}));
  EXPECT_EQ(DB::magnitudeBytes(N::integerFromString("18446744073709551616").value()), cat({Bytes(8, 0), {1}}));
  EXPECT_EQ(DB::roll(Bytes{0, 1}), N::Integer(256));
  EXPECT_EQ(DB::roll(Bytes{0xFF}), N::Integer(255));
  EXPECT_EQ(DB::roll(Bytes{1, 0, 0}), N::Integer(1));
  EXPECT_EQ(DB::roll(Bytes{}), N::Integer(0));
  const Outcome<std::vector<std::uint8_t>> o = everySplit(DB::getByteList(3), {1, 2, 3, 4});
  EXPECT_EQ(*o.value, (Bytes{1, 2, 3}));
  EXPECT_EQ(o.rest, Bytes{4});
}

// A value is an Integer significand m followed by an eight-byte exponent e, meaning m * 2^e. For
// 1.0 m is 2^52, whose seventh byte is 0x10, and e is -52, whose last byte is 0xCC.
TEST(Scalar, FloatsAreSignificandAndExponent) {
  roundTrip(1.0, cat({{1, 1}, count(7), {0, 0, 0, 0, 0, 0, 0x10}, Bytes(7, 0xFF), {0xCC}}));
  roundTrip(-2.5, cat({{1, 0xFF}, count(7), {0, 0, 0, 0, 0, 0, 0x14}, Bytes(7, 0xFF), {0xCD}}));
  // Zero is the short Integer 0 in five bytes and the exponent 0 in eight.
  roundTrip(0.0, Bytes(13, 0));
  // A Float significand fits the short form: 1.0f is 0x800000 * 2^-23, and 0xE9 is the last byte
  // of -23.
  roundTrip(1.0f, cat({{0, 0, 0x80, 0, 0}, Bytes(7, 0xFF), {0xE9}}));
  roundTrip(-2.5f, cat({{0, 0xFF, 0x60, 0, 0}, Bytes(7, 0xFF), {0xEA}}));
  for (double d : {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                   std::numeric_limits<double>::denorm_min(), -3.0e-300, 1e23})
    EXPECT_EQ(DB::decode<double>(DB::encode(d)), d);
  for (float f : {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(), 3.25f})
    EXPECT_EQ(DB::decode<float>(DB::encode(f)), f);
  // A Float significand in the long form.
  EXPECT_EQ(*everySplit<float>(cat({{1, 1}, count(3), {0, 0, 0x80}, Bytes(7, 0xFF), {0xE9}})).value, 1.0f);
  // Known losses of the format: the sign of zero, and NaN, which reads back as an infinity.
  EXPECT_FALSE(std::signbit(DB::decode<double>(DB::encode(-0.0))));
  EXPECT_EQ(DB::decode<double>(DB::encode(std::numeric_limits<double>::infinity())),
            std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isinf(DB::decode<double>(DB::encode(std::numeric_limits<double>::quiet_NaN()))));
  // Out of range decodes to what the arithmetic gives.
  EXPECT_EQ(DB::decode<double>(lazy(cat({{0, 0, 0, 0, 1}, count(5000)}))),
            std::numeric_limits<double>::infinity());
  roundTrip(std::vector<double>{1.0, 0.0}, cat({count(2), encoded(1.0), encoded(0.0)}));
  // The significand takes five bytes and leaves one of the exponent's eight, so the failure is at
  // 5.
  failsWith<double>({0, 0, 0, 0, 1, 0}, 5, "not enough bytes");
}

// The form is an eight-byte count and then the bytes. Chunk borders are not written: "ab" and "c"
// encode just as "abc" does.
TEST(Scalar, ByteStringsOfAllKindsShareOneForm) {
  const Bytes abc = cat({count(3), {0x61, 0x62, 0x63}});
  EXPECT_EQ(encoded(DB::Strict(std::string_view("abc"))), abc);
  EXPECT_EQ(encoded(DB::LazyBytes({DB::Strict(std::string_view("ab")), DB::Strict(std::string_view("c"))})), abc);
  EXPECT_EQ(encoded(Data::ByteString::Short::ShortByteString(std::string_view("abc"))), abc);
  EXPECT_EQ(bytesOf(*everySplit<DB::Strict>(abc).value), (Bytes{0x61, 0x62, 0x63}));
  EXPECT_EQ(bytesOf(*everySplit<DB::LazyBytes>(abc).value), (Bytes{0x61, 0x62, 0x63}));
  EXPECT_EQ(everySplit<Data::ByteString::Short::ShortByteString>(abc).value->size(), 3u);
  for (const Bytes& e : {encoded(DB::Strict()), encoded(DB::LazyBytes()),
                         encoded(Data::ByteString::Short::ShortByteString())})
    EXPECT_EQ(e, count(0));
  // A count of 0 or less is the empty string and leaves the rest.
  const Outcome<DB::Strict> neg = everySplit<DB::Strict>(cat({Bytes(8, 0xFF), {0x41}}));
  // The eight 0xFF bytes are the count -1. Byte strings stop there, unlike the magnitude bytes of
  // an Integer, which a negative count reads to the end.
  EXPECT_TRUE(neg.value->empty());
  EXPECT_EQ(neg.rest, Bytes{0x41});
  // The three bytes present are not consumed: the failure is at 8, right after the count.
  failsWith<DB::Strict>(cat({count(5), {1, 2, 3}}), 8, "not enough bytes");
  failsWith<DB::LazyBytes>(cat({count(5), {1, 2, 3}}), 8, "not enough bytes");
}

TEST(Scalar, StrictReaderSlicesTheInputChunk) {
  const DB::Strict in(cat({count(3), {0x61, 0x62, 0x63, 0x64}}));
  const DB::Decoder<DB::Strict> d = DB::pushChunk(DB::runGetIncremental(DB::get<DB::Strict>()), in);
  ASSERT_TRUE(d.isDone());
  // The value starts eight bytes into the input, past the count, and shares its buffer, so nothing
  // was copied. The string lies whole within the one chunk that was pushed.
  EXPECT_EQ(d.value().data(), in.data() + 8);
  EXPECT_EQ(d.value().buffer(), in.buffer());
}
