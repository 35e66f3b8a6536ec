/*
 * Checks the UTF-8 codec on lists and strings, and the single decoding step that the byte
 * containers use. The codec tests run tables through both the string form and the lazy list form,
 * and endless lists show that the lazy form reads no further than it is asked to. The step tests
 * compare stepAt with refStep, a separate reference, over exhaustive short inputs and boundary
 * bytes. The two decoders treat some malformed input differently, so an expected value from one
 * group must not be carried over to the other.
 */
#include <Codec/Binary/UTF8/String.hpp>
#include <Codec/Binary/UTF8/detail/Step.hpp>
#include <Kern/Exception.hpp>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "UnicodecTest.hpp"

namespace {

namespace S = Codec::Binary::UTF8::String;
using namespace UnicodecTest;
// The bytes EF BF BD decode to this character too, so an R in a result does not by itself prove
// that the input was malformed.
constexpr char32_t R = 0xFFFD;

TEST(ListCodec, DecodesByTheListVariant) {
  struct Case {
    Bytes in;
    std::u32string out;
  };
  // One R can stand for several bytes: a truncated F0 9F 98 gives one, and so does the whole
  // five-byte F8 form, while two stray 0x80 give two. A byte that cannot continue the sequence is
  // kept, so C3 41 ends in 'A'.
  const Case cases[] = {
      {{}, U""},
      {{0x41, 0xC3, 0xA9}, U"A\u00E9"},
      {{0xC3}, {R}},
      {{0xF0, 0x9F, 0x98}, {R}},
      {{0xC3, 0x41}, {R, U'A'}},
      {{0xE2, 0x82, 0x41}, {R, U'A'}},
      {{0x80, 0x80}, {R, R}},
      {{0xFE}, {R}},
      {{0xFF}, {R}},
      {{0xC0, 0x80}, {R}},  // one, both bytes consumed
      {{0xE0, 0x80, 0x80}, {R}},
      {{0xED, 0xA0, 0x80}, {R}},
      {{0xEF, 0xBF, 0xBE}, {R}},
      {{0xEF, 0xBF, 0xBF}, {R}},
      {{0xEF, 0xBF, 0xBD}, {R}},
      {{0xF4, 0x90, 0x80, 0x80}, {R}},
      {{0xF8, 0x88, 0x80, 0x80, 0x80}, {R}},
      {{0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, {R}},
      {{0xF8, 0x88, 0x80, 0x80, 0x80, 0x41}, {R, U'A'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::u32string(S::decode(std::span<const std::uint8_t>(c.in))), c.out);
    EXPECT_EQ(all(S::decode(byteList(c.in))), std::vector<char32_t>(c.out.begin(), c.out.end()));
  }
}

TEST(ListCodec, EncodesByTheTable) {
  struct Case {
    char32_t c;
    Bytes out;
  };
  // The values sit on both sides of each change of length. For 0x7FF the eleven bits are all ones:
  // five go into 0xC0 | 0x1F = 0xDF and six into 0x80 | 0x3F = 0xBF.
  for (const Case& c : {Case{0x7F, {0x7F}}, Case{0x80, {0xC2, 0x80}}, Case{0x7FF, {0xDF, 0xBF}},
                        Case{0x800, {0xE0, 0xA0, 0x80}}, Case{0xFFFF, {0xEF, 0xBF, 0xBF}},
                        Case{0x10000, {0xF0, 0x90, 0x80, 0x80}}, Case{0x10FFFF, {0xF4, 0x8F, 0xBF, 0xBF}},
                        Case{0xD800, {0xED, 0xA0, 0x80}}})
    EXPECT_EQ(S::encodeChar(c.c), c.out) << std::hex << unsigned(c.c);
  EXPECT_EQ(S::encode(U"A\u20AC\U0001D11E"), (Bytes{0x41, 0xE2, 0x82, 0xAC, 0xF0, 0x9D, 0x84, 0x9E}));
  EXPECT_EQ(all(S::encode(charList(U"A\u20AC"))), (Bytes{0x41, 0xE2, 0x82, 0xAC}));
  EXPECT_TRUE(S::encode(U"").empty());
  // The encoder accepts a surrogate and the decoder refuses its bytes, so such a character does
  // not survive the round trip.
  EXPECT_EQ(S::decode(std::span<const std::uint8_t>(S::encodeChar(0xD800))), std::u32string({R}));
}

TEST(ListCodec, DecodeOfEncodeIsTheIdentityOnScalarValues) {
  // Surrogates, U+FFFE and U+FFFF are left out because they decode to U+FFFD. That leaves 0x110000
  // - 0x800 - 2 = 1112062 characters.
  std::u32string all;
  for (char32_t c = 0; c <= 0x10FFFF; ++c)
    if ((c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF) all.push_back(c);
  EXPECT_EQ(std::u32string(S::decode(std::span<const std::uint8_t>(S::encode(all)))), all);
  EXPECT_EQ(std::u32string(S::decodeString(S::encodeString(all))), all);
}

TEST(ListCodec, WorksOnEndlessInput) {
  // An endless list of 0x41, made as it is walked.
  struct Endless {
    static S::ByteList make() {
      // The deferral ends the recursion: the arguments of cons are evaluated at once, so without
      // it make() would call itself without end.
      return S::ByteList::defer([] { return S::ByteList::cons(std::uint8_t(0x41), make()); });
    }
  };
  EXPECT_EQ(Kern::take(1000, S::decode(Endless::make())), std::vector<char32_t>(1000, U'A'));
  struct EndlessChars {
    static S::CharList make() {
      return S::CharList::defer([] { return S::CharList::cons(char32_t(0xE9), make()); });
    }
  };
  EXPECT_EQ(Kern::take(4, S::encode(EndlessChars::make())), (Bytes{0xC3, 0xA9, 0xC3, 0xA9}));
}

TEST(ListCodec, ByteValuedStrings) {
  // In these strings each character stands for one byte, so U+00E9 becomes the two characters
  // U+00C3 and U+00A9.
  EXPECT_EQ(std::u32string(S::encodeString(U"\u00E9")), U"\u00C3\u00A9");
  EXPECT_EQ(std::u32string(S::decodeString(U"\u00C3\u00A9")), U"\u00E9");
  struct Case {
    std::u32string in;
    bool wellFormed;
  };
  // U+0180 passes as a continuation although it is above 0xFF: 0x180 & 0xC0 is 0x80, as for a real
  // continuation byte. U+0100 in first place fails.
  for (const Case& c : {Case{U"", true}, Case{U"\u00C3\u00A9", true}, Case{U"\u00C3", false}, Case{U"\u00E9", false},
                        Case{U"\u0100", false}, Case{U"\u00ED\u00A0\u0080", false},
                        Case{U"\u00E0\u0080\u0080", false}, Case{U"\u00C3\u0180", true},
                        Case{U"\u00C0\u0080", false}, Case{U"\u00F8\u0088\u0080\u0080\u0080", false},
                        Case{U"abc", true}}) {
    EXPECT_EQ(S::isUTF8Encoded(c.in), c.wellFormed) << Kern::toUtf8(c.in);
    EXPECT_EQ(S::isUTF8Encoded(charList(c.in)), c.wellFormed);
  }
  // A string that is already well formed comes back unchanged; U+00E9 alone is not, so the next
  // line sees it encoded.
  EXPECT_EQ(std::u32string(S::utf8Encode(U"\u00C3\u00A9")), U"\u00C3\u00A9");
  EXPECT_EQ(std::u32string(S::utf8Encode(U"\u00E9")), U"\u00C3\u00A9");
}

TEST(ListCodec, DecodeStringRaisesTheRangeErrorOnlyWhenItIsReached) {
  // The list is built without an error although U+0100, tag 256, is in it. The characters before
  // it can be read, and the error comes when its own cell is looked at.
  const S::CharList xs = S::decodeString(charList(U"ab\u0100c"));
  EXPECT_EQ(xs.head(), U'a');
  EXPECT_EQ(xs.tail().head(), U'b');
  try {
    (void)xs.tail().tail().head();
    FAIL() << "no error";
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Enum.toEnum{Word8}: tag (256) is outside of bounds (0,255)");
  }
  // The string form decodes everything at once, so the call itself throws.
  EXPECT_THROW((void)S::decodeString(U"\u0100"), Kern::ErrorCall);
}

// The container step against the reference written from its decoding table:
// every byte string of one and two bytes, and of three and four bytes over
// the boundary values of every class.
TEST(ContainerStep, EqualsTheTableOnEveryShortInput) {
  namespace D = Codec::Binary::UTF8::detail;
  // A failed ASSERT leaves just this lambda, so the loops that call it carry on with the next
  // input.
  const auto check = [](const std::uint8_t* p, std::size_t n) {
    const auto s = D::stepAt(p, n);
    const RefStep r = refStep(p, n);
    ASSERT_EQ(s.c, r.c) << std::hex << int(p[0]) << " " << n;
    ASSERT_EQ(int(s.n), r.n) << std::hex << int(p[0]) << " " << n;
  };
  std::uint8_t b[4];
  // The high byte of x is the first byte and the low byte the second, so 65536 rounds cover every
  // pair.
  for (int x = 0; x < 65536; ++x) {
    b[0] = std::uint8_t(x >> 8), b[1] = std::uint8_t(x);
    check(b, 1);
    check(b, 2);
  }
  // The values lie beside the limits where a second or third byte changes the verdict: 0x8F and
  // 0x90 after F0 and F4, 0x9F and 0xA0 after E0 and ED, 0xBE and 0xBF after EF BF.
  const std::uint8_t edges[] = {0x00, 0x41, 0x7F, 0x80, 0x81, 0x8F, 0x90, 0x9F, 0xA0, 0xBE, 0xBF, 0xC0, 0xC1, 0xC2,
                                0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xF7, 0xF8, 0xFC, 0xFF};
  for (std::uint8_t x : edges)
    for (std::uint8_t y : edges)
      for (std::uint8_t z : edges)
        for (std::uint8_t w : edges) {
          b[0] = x, b[1] = y, b[2] = z, b[3] = w;
          check(b, 3);
          check(b, 4);
        }
}

TEST(ContainerStep, DiffersFromTheListVariantInTheTwoListedCases) {
  // The list codec gives a single R for each of these two inputs; the step moves on one byte at a
  // time here.
  EXPECT_EQ(refChars({0xF8, 0x88, 0x80, 0x80, 0x80}), std::u32string(5, R));
  EXPECT_EQ(refChars({0xC0, 0x80}), std::u32string(2, R));
  namespace D = Codec::Binary::UTF8::detail;
  const Bytes b{0xF0, 0x9F, 0x98, 0x41};
  // The step takes the three bytes that belong together and stops before 0x41, which the next step
  // reads as 'A'.
  EXPECT_EQ(D::stepAt(b.data(), 4).n, 3u);
  EXPECT_EQ(D::stepAt(b.data() + 3, 1).c, U'A');
}

}  // namespace
