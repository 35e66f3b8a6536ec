// The byte vectors of the scalar, list, tuple, optional and number
// encodings, in both directions and fed in every split.
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <Data/Binary.hpp>

#include "KernTest.hpp"
#include "SerialTest.hpp"

using namespace SerialTest;
namespace N = Kern::Num;

// Each roundTrip call checks the written bytes, then decodes them whole, in every two-chunk split
// and byte by byte. Negative numbers are two's complement, so -2 as int16 and 65534 as uint16 both
// give FF FE, and only the type asked for tells them apart.
TEST(Scalar, FixedWidthIntegersAreBigEndianInTheirWidth) {
  roundTrip<std::int16_t>(-2, {0xFF, 0xFE});
  roundTrip<std::uint16_t>(65534, {0xFF, 0xFE});
  roundTrip<std::int8_t>(-1, {0xFF});
  roundTrip<std::uint8_t>(7, {0x07});
  roundTrip<std::int32_t>(-2, {0xFF, 0xFF, 0xFF, 0xFE});
  roundTrip<std::uint32_t>(0x01020304, {1, 2, 3, 4});
  roundTrip<std::int64_t>(-1, Bytes(8, 0xFF));
  // 256 is 0x100, so the 1 lands in the second byte from the end; a swapped byte order would move
  // it.
  roundTrip<std::int64_t>(256, {0, 0, 0, 0, 0, 0, 1, 0});
  roundTrip<std::int64_t>(std::numeric_limits<std::int64_t>::min(), {0x80, 0, 0, 0, 0, 0, 0, 0});
  roundTrip<std::uint64_t>(~std::uint64_t(0), Bytes(8, 0xFF));
  // long long can be a distinct type from std::int64_t even at the same width, so it needs a check
  // of its own.
  roundTrip<long long>(1, count(1));
}

TEST(Scalar, UnitBoolAndOrdering) {
  roundTrip(std::monostate{}, {});
  roundTrip(true, {0x01});
  roundTrip(false, {0x00});
  roundTrip(Kern::Ordering::LT, {0x00});
  roundTrip(Kern::Ordering::GT, {0x02});
  // The byte is consumed before its value is refused, hence offset 1 and not 0.
  failsWith<bool>({0x02}, 1, "Could not map value 2 to Bool");
  failsWith<Kern::Ordering>({0xFF}, 1, "Could not map value 255 to Ordering");
  failsWith<bool>({}, 0, "not enough bytes");
  // Offset 10 is the 8 count bytes plus both elements: 01 is accepted, 02 is read and then
  // refused.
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
  // The expected values follow from removing the marker bits by exclusive or. For 80 41, 0x80 ^
  // 0xC0 is 0x40, shifted left by 6 that is 0x1000, and 0x41 ^ 0x80 adds 0xC1, giving 0x10C1.
  // Masking the bits instead would still pass the C3 29 row but not this one.
  for (const auto& [bytes, ch] : table) {
    const Outcome<char32_t> o = everySplit<char32_t>(bytes);
    // A failed ASSERT leaves the test, so the next line cannot read an empty optional.
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(static_cast<std::uint32_t>(*o.value), static_cast<std::uint32_t>(ch));
  }
  // 4 << 18 plus 0x10 << 12 is 0x110000, one past the last code point. All four bytes are read
  // before the range is checked.
  failsWith<char32_t>({0xF4, 0x90, 0x80, 0x80}, 4, "Not a valid Unicode code point!");
  failsWith<char32_t>({0xF8, 0x80, 0x80, 0x80}, 4, "Not a valid Unicode code point!");
  // The missing byte is where the read fails.
  failsWith<char32_t>({0xC3}, 1, "not enough bytes");
  // Both bytes that are present count towards the offset, because a character is consumed byte by
  // byte.
  failsWith<char32_t>({0xF0, 0x90}, 2, "not enough bytes");
}

TEST(Scalar, ListsAreCountThenElements) {
  roundTrip(std::vector<std::uint8_t>{1, 2, 3}, cat({count(3), {1, 2, 3}}));
  // These elements take no bytes, so the count is the whole encoding.
  roundTrip(std::vector<std::monostate>(3), count(3));
  // The count is of characters, not bytes: 5 here, over six bytes.
  roundTrip(Kern::String(U"h\u00E9llo"), cat({count(5), {0x68, 0xC3, 0xA9, 0x6C, 0x6C, 0x6F}}));
  roundTrip(std::vector<char32_t>{U'h', U'\u00E9'}, cat({count(2), {0x68, 0xC3, 0xA9}}));
  roundTrip(std::vector<std::vector<std::uint8_t>>{{1}, {}}, cat({count(2), count(1), {1}, count(0)}));
  roundTrip(std::vector<std::uint16_t>{1, 258}, cat({count(2), {0, 1, 1, 2}}));
  roundTrip(std::vector<std::int64_t>{1, -1}, cat({count(2), count(1), Bytes(8, 0xFF)}));
  roundTrip(std::vector<Kern::String>{U"a", U""}, cat({count(2), count(1), {0x61}, count(0)}));
  roundTrip(std::vector<std::int32_t>{}, count(0));
  failsWith<std::vector<std::uint8_t>>(cat({count(2), {1}}), 9, "not enough bytes");
  // The count is read as one unit, so three of its eight bytes leave the offset at 0.
  failsWith<std::vector<std::uint8_t>>({0, 0, 0}, 0, "not enough bytes");
}

TEST(Scalar, StringReadersAgreeWithTheListOfCharacters) {
  // Strings of 0 to 33 characters: one-byte runs with a wider or odd
  // sequence (overlong, surrogate, unchecked continuation, too large) at
  // each place. The string readers must give what the character list reader
  // gives, however the input is fed, as values, failures and offsets.
  const Bytes odd[] = {{0xC3, 0xA9}, {0xE2, 0x82, 0xAC}, {0xF0, 0x9F, 0x98, 0x80}, {0xC0, 0x80},
                       {0xED, 0xA0, 0x80}, {0xC3, 0x29},  {0x80, 0x41},            {0xF4, 0x90, 0x80, 0x80}};
  std::vector<std::pair<std::int64_t, Bytes>> strings;  // count, bytes
  // The lengths lie on and around 4, 8 and 16, where a reader that handles one-byte runs in blocks
  // would change its path.
  for (const std::int64_t n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33}) {
    Bytes ascii;
    for (std::int64_t i = 0; i < n; ++i) ascii.push_back(static_cast<std::uint8_t>('a' + i % 26));
    strings.emplace_back(n, ascii);
    // Up to 9 characters every position is tried, beyond that every third, which limits the number
    // of inputs.
    for (std::int64_t at = 0; at < n; at += (n > 9 ? 3 : 1))
      for (const Bytes& o : odd) {
        // The odd sequence replaces the character at this position, so n stays the right count.
        // With n = 5 and at = 2 the input is "ab", the sequence, then "de".
        Bytes b(ascii.begin(), ascii.begin() + at);
        b.insert(b.end(), o.begin(), o.end());
        b.insert(b.end(), ascii.begin() + at + 1, ascii.end());
        strings.emplace_back(n, b);
      }
  }
  const auto same = [](const auto& got, const Outcome<std::vector<char32_t>>& want, auto convert) {
    EXPECT_EQ(got.ok, want.ok);
    EXPECT_EQ(got.offset, want.offset);
    EXPECT_EQ(got.message, want.message);
    EXPECT_EQ(got.rest, want.rest);
    if (got.ok && want.ok) {
      // The values are compared only when both decodings succeeded; on a failure the optionals are
      // empty.
      EXPECT_TRUE(*got.value == convert(*want.value));
    }
  };
  const auto chars = [](const std::vector<char32_t>& v) { return Kern::String(v.begin(), v.end()); };
  const auto utf8 = [&](const std::vector<char32_t>& v) { return Kern::toUtf8(chars(v)); };
  for (const auto& [n, b] : strings) {
    const Bytes in = cat({count(n), b});
    SCOPED_TRACE(testing::PrintToString(in));
    // The character list reader is the reference; both string readers are held to it.
    const Outcome<std::vector<char32_t>> want = everySplit<std::vector<char32_t>>(in);
    same(everySplit<Kern::String>(in), want, chars);
    same(everySplit<std::string>(in), want, utf8);
    // As the second element of a list, after "xy" (18 bytes on).
    const Bytes list = cat({count(2), count(2), {0x78, 0x79}, in});
    const Outcome<std::vector<Kern::String>> asList = everySplit<std::vector<Kern::String>>(list);
    const Outcome<std::vector<std::string>> asUtf8List = everySplit<std::vector<std::string>>(list);
    for (const auto& [ok, offset, message] : {std::tuple(asList.ok, asList.offset, asList.message),
                                              std::tuple(asUtf8List.ok, asUtf8List.offset, asUtf8List.message)}) {
      EXPECT_EQ(ok, want.ok);
      // The list count, the count of "xy" and its two bytes come first, 8 + 8 + 2, so the second
      // element ends or fails 18 bytes later than it does alone.
      EXPECT_EQ(offset, want.offset + 18);
      EXPECT_EQ(message, want.message);
    }
    if (asList.ok && want.ok) {
      EXPECT_TRUE(*asList.value == (std::vector<Kern::String>{U"xy", chars(*want.value)}));
      EXPECT_TRUE(*asUtf8List.value == (std::vector<std::string>{"xy", utf8(*want.value)}));
    }
  }
}

TEST(Scalar, UntrustedCountsEndAtOnce) {
  // A negative count never runs down: elements that take bytes are read
  // until the input runs out; one that takes none fails at once.
  failsWith<std::vector<std::monostate>>(count(-1), 8, "negative count -1");
  // Two whole elements are read, 8 + 4 = 12, and the third finds nothing.
  failsWith<std::vector<std::uint16_t>>(cat({count(-1), {0, 1, 0, 2}}), 12, "not enough bytes");
  // One element is read, then a lone byte is left. A fixed-width number is consumed whole or not
  // at all, so the offset stays at 10.
  failsWith<std::vector<std::uint16_t>>(cat({count(-7), {0, 1, 0}}), 10, "not enough bytes");
  failsWith<std::vector<bool>>(cat({count(-1), {1, 0, 5}}), 11, "Could not map value 5 to Bool");
  failsWith<Kern::String>(cat({count(-1), {0x61, 0x62}}), 10, "not enough bytes");
  // The second pair reads its first component before the input ends, so the offset is 11: a pair
  // is not one unit.
  failsWith<std::vector<std::pair<std::int8_t, std::int8_t>>>(cat({count(-1), {1, 2, 3}}), 11, "not enough bytes");
  // A huge count of elements that occupy no bytes cannot be held to the input.
  failsWith<std::vector<std::monostate>>(count(std::int64_t(1) << 62), 8, "too many elements that occupy no bytes");
  // A huge count of real elements reads what is there and then runs out.
  failsWith<std::vector<std::uint8_t>>(cat({count(std::int64_t(1) << 62), {1, 2}}), 10, "not enough bytes");
  roundTrip(std::vector<std::monostate>(1000), count(1000));
}

TEST(Scalar, OptionalAndEither) {
  roundTrip(std::optional<std::uint8_t>(), {0x00});
  roundTrip(std::optional<std::uint8_t>(7), {0x01, 0x07});
  // The outer optional holds an empty inner one, so the tags are 01 for the outer and 00 for the
  // inner.
  roundTrip(std::optional<std::optional<std::uint8_t>>(std::optional<std::uint8_t>()), {0x01, 0x00});
  using E = Kern::Either<std::uint8_t, std::uint8_t>;
  roundTrip(E::left(1), {0x00, 0x01});
  roundTrip(E::right(1), {0x01, 0x01});
  roundTrip(std::vector<std::optional<std::uint8_t>>{std::nullopt, 1}, cat({count(2), {0x00, 0x01, 0x01}}));
  // Any tag but 00 is the second constructor.
  EXPECT_EQ(*everySplit<std::optional<std::uint8_t>>({0x02, 0x05}).value, std::optional<std::uint8_t>(5));
  EXPECT_EQ(*everySplit<E>({0xFF, 0x05}).value, E::right(5));
  const Outcome<std::optional<std::uint8_t>> n = everySplit<std::optional<std::uint8_t>>({0x00, 0x07});
  // After tag 00 nothing more is read, so the 07 stays in the leftover.
  EXPECT_EQ(n.rest, Bytes{0x07});
  failsWith<std::optional<std::uint8_t>>({}, 0, "not enough bytes");
  failsWith<std::optional<std::uint8_t>>({0x01}, 1, "not enough bytes");
}

TEST(Scalar, TuplesAreTheirComponentsInOrder) {
  roundTrip(std::pair<std::uint8_t, std::uint8_t>{1, 2}, {1, 2});
  roundTrip(std::tuple<std::uint16_t, std::uint8_t, std::uint8_t>{0x0102, 3, 4}, {1, 2, 3, 4});
  using Unit = std::monostate;
  // Components that take no bytes leave nothing behind: a tuple writes neither a count nor
  // separators.
  roundTrip(std::tuple<Unit, Unit, Unit, Unit, Unit, Unit, Unit, Unit, Unit, Unit>{}, {});
  roundTrip(std::tuple<std::uint8_t, std::int64_t, bool, char32_t, std::uint8_t, std::uint8_t, std::uint8_t,
                       std::uint8_t, std::uint8_t, std::uint8_t>{1, 2, true, U'a', 5, 6, 7, 8, 9, 10},
            cat({{1}, count(2), {1, 0x61, 5, 6, 7, 8, 9, 10}}));
  // Nesting does not show: each reads what the others write.
  using P = std::pair<std::pair<std::uint8_t, std::uint8_t>, std::uint8_t>;
  using Q = std::pair<std::uint8_t, std::pair<std::uint8_t, std::uint8_t>>;
  using R = std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>;
  // Both are just 01 02 03.
  EXPECT_EQ(encoded(P{{1, 2}, 3}), encoded(Q{1, {2, 3}}));
  EXPECT_EQ(*everySplit<R>(encoded(Q{1, {2, 3}})).value, (R{1, 2, 3}));
  roundTrip(std::vector<std::pair<std::uint8_t, std::uint8_t>>{{1, 2}, {3, 4}}, cat({count(2), {1, 2, 3, 4}}));
  failsWith<R>({1}, 1, "not enough bytes");
}
