// The byte vectors of the scalar, list, tuple, optional and number
// encodings, in both directions and fed in every split.
#include <cmath>
#include <limits>

#include <Data/Binary.hpp>

#include "KernTest.hpp"
#include "SerialTest.hpp"

using namespace SerialTest;
namespace N = Kern::Num;

namespace {

template <class T>
void failsWith(const Bytes& in, std::int64_t offset, const std::string& message) {
  const Outcome<T> o = everySplit<T>(in);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.offset, offset);
  EXPECT_EQ(o.message, message);
}

}  // namespace

TEST(Scalar, FixedWidthIntegersAreBigEndianInTheirWidth) {
  roundTrip<std::int16_t>(-2, {0xFF, 0xFE});
  roundTrip<std::uint16_t>(65534, {0xFF, 0xFE});
  roundTrip<std::int8_t>(-1, {0xFF});
  roundTrip<std::uint8_t>(7, {0x07});
  roundTrip<std::int32_t>(-2, {0xFF, 0xFF, 0xFF, 0xFE});
  roundTrip<std::uint32_t>(0x01020304, {1, 2, 3, 4});
  roundTrip<std::int64_t>(-1, Bytes(8, 0xFF));
  roundTrip<std::int64_t>(256, {0, 0, 0, 0, 0, 0, 1, 0});
  roundTrip<std::int64_t>(std::numeric_limits<std::int64_t>::min(), {0x80, 0, 0, 0, 0, 0, 0, 0});
  roundTrip<std::uint64_t>(~std::uint64_t(0), Bytes(8, 0xFF));
  roundTrip<long long>(1, count(1));
}

TEST(Scalar, UnitBoolAndOrdering) {
  roundTrip(std::monostate{}, {});
  roundTrip(true, {0x01});
  roundTrip(false, {0x00});
  roundTrip(Kern::Ordering::LT, {0x00});
  roundTrip(Kern::Ordering::GT, {0x02});
  failsWith<bool>({0x02}, 1, "Could not map value 2 to Bool");
  failsWith<Kern::Ordering>({0xFF}, 1, "Could not map value 255 to Ordering");
  failsWith<bool>({}, 0, "not enough bytes");
  failsWith<std::vector<bool>>(cat({count(2), {0x01, 0x02}}), 10, "Could not map value 2 to Bool");
}

TEST(Scalar, CharactersAreUtf8) {
  const std::pair<char32_t, Bytes> table[] = {
      {U'A', {0x41}},
      {U'\u00E9', {0xC3, 0xA9}},
      {U'\u07FF', {0xDF, 0xBF}},
      {U'\u0800', {0xE0, 0xA0, 0x80}},
      {U'\u20AC', {0xE2, 0x82, 0xAC}},
      {char32_t(0xD800), {0xED, 0xA0, 0x80}},
      {U'\uFFFF', {0xEF, 0xBF, 0xBF}},
      {U'\U00010000', {0xF0, 0x90, 0x80, 0x80}},
      {U'\U0001F600', {0xF0, 0x9F, 0x98, 0x80}},
      {U'\U0010FFFF', {0xF4, 0x8F, 0xBF, 0xBF}},
  };
  for (const auto& [ch, bytes] : table) roundTrip(ch, bytes);
}

TEST(Scalar, CharacterReaderTakesTheFormatsForms) {
  // Overlong forms, unchecked continuation bytes.
  const std::pair<Bytes, char32_t> table[] = {
      {{0xC0, 0x80}, 0},         {{0xE0, 0x80, 0x80}, 0},     {{0xC3, 0x29}, 0xE9},
      {{0x80, 0x41}, 0x10C1},    {{0xF0, 0, 0, 0}, 0x82080},  {{0xED, 0xA0, 0x80}, 0xD800},
  };
  for (const auto& [bytes, ch] : table) {
    const Outcome<char32_t> o = everySplit<char32_t>(bytes);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(static_cast<std::uint32_t>(*o.value), static_cast<std::uint32_t>(ch));
  }
  failsWith<char32_t>({0xF4, 0x90, 0x80, 0x80}, 4, "Not a valid Unicode code point!");
  failsWith<char32_t>({0xF8, 0x80, 0x80, 0x80}, 4, "Not a valid Unicode code point!");
  // The missing byte is where the read fails.
  failsWith<char32_t>({0xC3}, 1, "not enough bytes");
  failsWith<char32_t>({0xF0, 0x90}, 2, "not enough bytes");
}

TEST(Scalar, ListsAreCountThenElements) {
  roundTrip(std::vector<std::uint8_t>{1, 2, 3}, cat({count(3), {1, 2, 3}}));
  roundTrip(std::vector<std::monostate>(3), count(3));
  roundTrip(Kern::String(U"h\u00E9llo"), cat({count(5), {0x68, 0xC3, 0xA9, 0x6C, 0x6C, 0x6F}}));
  roundTrip(std::vector<char32_t>{U'h', U'\u00E9'}, cat({count(2), {0x68, 0xC3, 0xA9}}));
  roundTrip(std::vector<std::vector<std::uint8_t>>{{1}, {}}, cat({count(2), count(1), {1}, count(0)}));
  roundTrip(std::vector<std::uint16_t>{1, 258}, cat({count(2), {0, 1, 1, 2}}));
  roundTrip(std::vector<std::int64_t>{1, -1}, cat({count(2), count(1), Bytes(8, 0xFF)}));
  roundTrip(std::vector<Kern::String>{U"a", U""}, cat({count(2), count(1), {0x61}, count(0)}));
  roundTrip(std::vector<std::int32_t>{}, count(0));
  failsWith<std::vector<std::uint8_t>>(cat({count(2), {1}}), 9, "not enough bytes");
  failsWith<std::vector<std::uint8_t>>({0, 0, 0}, 0, "not enough bytes");
}

TEST(Scalar, UntrustedCountsEndAtOnce) {
  // A negative count fails where it was read, whatever the element type.
  failsWith<std::vector<std::monostate>>(count(-1), 8, "negative count -1");
  failsWith<std::vector<std::uint16_t>>(cat({count(-1), {0, 1, 0, 2}}), 8, "negative count -1");
  // A huge count of elements that occupy no bytes cannot be held to the input.
  failsWith<std::vector<std::monostate>>(count(std::int64_t(1) << 62), 8, "too many elements that occupy no bytes");
  // A huge count of real elements reads what is there and then runs out.
  failsWith<std::vector<std::uint8_t>>(cat({count(std::int64_t(1) << 62), {1, 2}}), 10, "not enough bytes");
  roundTrip(std::vector<std::monostate>(1000), count(1000));
}

TEST(Scalar, OptionalAndEither) {
  roundTrip(std::optional<std::uint8_t>(), {0x00});
  roundTrip(std::optional<std::uint8_t>(7), {0x01, 0x07});
  roundTrip(std::optional<std::optional<std::uint8_t>>(std::optional<std::uint8_t>()), {0x01, 0x00});
  using E = Kern::Either<std::uint8_t, std::uint8_t>;
  roundTrip(E::left(1), {0x00, 0x01});
  roundTrip(E::right(1), {0x01, 0x01});
  roundTrip(std::vector<std::optional<std::uint8_t>>{std::nullopt, 1}, cat({count(2), {0x00, 0x01, 0x01}}));
  // Any tag but 00 is the second constructor.
  EXPECT_EQ(*everySplit<std::optional<std::uint8_t>>({0x02, 0x05}).value, std::optional<std::uint8_t>(5));
  EXPECT_EQ(*everySplit<E>({0xFF, 0x05}).value, E::right(5));
  const Outcome<std::optional<std::uint8_t>> n = everySplit<std::optional<std::uint8_t>>({0x00, 0x07});
  EXPECT_EQ(n.rest, Bytes{0x07});
  failsWith<std::optional<std::uint8_t>>({}, 0, "not enough bytes");
  failsWith<std::optional<std::uint8_t>>({0x01}, 1, "not enough bytes");
}

TEST(Scalar, TuplesAreTheirComponentsInOrder) {
  roundTrip(std::pair<std::uint8_t, std::uint8_t>{1, 2}, {1, 2});
  roundTrip(std::tuple<std::uint16_t, std::uint8_t, std::uint8_t>{0x0102, 3, 4}, {1, 2, 3, 4});
  using Unit = std::monostate;
  roundTrip(std::tuple<Unit, Unit, Unit, Unit, Unit, Unit, Unit, Unit, Unit, Unit>{}, {});
  roundTrip(std::tuple<std::uint8_t, std::int64_t, bool, char32_t, std::uint8_t, std::uint8_t, std::uint8_t,
                       std::uint8_t, std::uint8_t, std::uint8_t>{1, 2, true, U'a', 5, 6, 7, 8, 9, 10},
            cat({{1}, count(2), {1, 0x61, 5, 6, 7, 8, 9, 10}}));
  // Nesting does not show: each reads what the others write.
  using P = std::pair<std::pair<std::uint8_t, std::uint8_t>, std::uint8_t>;
  using Q = std::pair<std::uint8_t, std::pair<std::uint8_t, std::uint8_t>>;
  using R = std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>;
  EXPECT_EQ(encoded(P{{1, 2}, 3}), encoded(Q{1, {2, 3}}));
  EXPECT_EQ(*everySplit<R>(encoded(Q{1, {2, 3}})).value, (R{1, 2, 3}));
  roundTrip(std::vector<std::pair<std::uint8_t, std::uint8_t>>{{1, 2}, {3, 4}}, cat({count(2), {1, 2, 3, 4}}));
  failsWith<R>({1}, 1, "not enough bytes");
}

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
  EXPECT_EQ(encoded(everySplit<N::Integer>(cat({{1, 1}, count(1), {5}})).value.value()), (Bytes{0, 0, 0, 0, 5}));
  failsWith<N::Integer>(cat({{1, 1}, count(3), {5}}), 11, "not enough bytes");
  failsWith<N::Integer>(cat({{1, 1}, count(-1), {5}}), 10, "negative count -1");
  failsWith<N::Integer>({0, 1}, 1, "not enough bytes");
}

TEST(Scalar, NaturalTakesAWordOrTheLongForm) {
  roundTrip(N::Natural(300), cat({{0}, count(300)}));
  roundTrip(N::Natural(~std::uint64_t(0)), cat({{0}, Bytes(8, 0xFF)}));
  roundTrip(N::naturalFromString("18446744073709551616").value(), cat({{1}, count(9), Bytes(8, 0), {1}}));
  EXPECT_EQ(*everySplit<N::Natural>(cat({{1}, count(1), {0x2A}})).value, N::Natural(42));
  EXPECT_EQ(*everySplit<N::Natural>(cat({{9}, count(2), {0x2A, 0}})).value, N::Natural(42));
}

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

TEST(Scalar, FloatsAreSignificandAndExponent) {
  roundTrip(1.0, cat({{1, 1}, count(7), {0, 0, 0, 0, 0, 0, 0x10}, Bytes(7, 0xFF), {0xCC}}));
  roundTrip(-2.5, cat({{1, 0xFF}, count(7), {0, 0, 0, 0, 0, 0, 0x14}, Bytes(7, 0xFF), {0xCD}}));
  roundTrip(0.0, Bytes(13, 0));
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
  failsWith<double>({0, 0, 0, 0, 1, 0}, 5, "not enough bytes");
}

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
  EXPECT_TRUE(neg.value->empty());
  EXPECT_EQ(neg.rest, Bytes{0x41});
  failsWith<DB::Strict>(cat({count(5), {1, 2, 3}}), 8, "not enough bytes");
  failsWith<DB::LazyBytes>(cat({count(5), {1, 2, 3}}), 8, "not enough bytes");
}

TEST(Scalar, StrictReaderSlicesTheInputChunk) {
  const DB::Strict in(cat({count(3), {0x61, 0x62, 0x63, 0x64}}));
  const DB::Decoder<DB::Strict> d = DB::pushChunk(DB::runGetIncremental(DB::get<DB::Strict>()), in);
  ASSERT_TRUE(d.isDone());
  EXPECT_EQ(d.value().data(), in.data() + 8);
  EXPECT_EQ(d.value().buffer(), in.buffer());
}
