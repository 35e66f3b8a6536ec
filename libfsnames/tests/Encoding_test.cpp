// The OS string codecs, the unit conversions, encoding with a given codec,
// the file-system paths and the exception's text.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <System/OsPath/Data/ByteString/Short.hpp>
#include <System/OsPath/Encoding/Internal.hpp>

#include "KernTest.hpp"

namespace {

namespace E = System::OsPath::Encoding::Internal;
namespace TC = Kern::TextCodec;
using Data::ByteString::Short::ShortByteString;
using Mode = TC::CodingFailureMode;

// Turns a Left into a thrown exception, so that the tests can compare plain values and an
// unexpected failure still fails the test.
Kern::String decodedOrThrow(const TC::TextEncoding& e, const ShortByteString& b) {
  auto r = E::decodeWithTE(e, b);
  if (r.isLeft()) throw r.fromLeft();
  return r.fromRight();
}
ShortByteString encodedOrThrow(const TC::TextEncoding& e, Kern::StringView s) {
  auto r = E::encodeWithTE(e, s);
  if (r.isLeft()) throw r.fromLeft();
  return r.fromRight();
}

TEST(Encoding, UnitCodecsOnTheirExamples) {
  // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give the high half D83D and its
  // lower ten, 0x200, the low half DE00; each is stored low byte first.
  EXPECT_EQ(encodedOrThrow(E::utf16le_b(), U"\U0001F600"), (ShortByteString{0x3D, 0xD8, 0x00, 0xDE}));
  EXPECT_EQ(decodedOrThrow(E::utf16le_b(), {0x3D, 0xD8, 0x00, 0xDE}), U"\U0001F600");
  EXPECT_EQ(encodedOrThrow(E::utf16le_b(), U"\xD800"), (ShortByteString{0x00, 0xD8}));
  EXPECT_EQ(decodedOrThrow(E::utf16le_b(), {0x00, 0xD8}), U"\xD800");
  // The literal is split in two because a hex escape takes every hex digit that follows, and the A
  // would become part of it.
  EXPECT_EQ(decodedOrThrow(E::utf16le_b(), {0x00, 0xD8, 0x41, 0x00}), U"\xD800" U"A");
  // A low half before a high half is no pair, so the two stay separate characters.
  EXPECT_EQ(decodedOrThrow(E::utf16le_b(), {0x00, 0xDC, 0x00, 0xD8}), U"\xDC00\xD800");
  EXPECT_EQ(decodedOrThrow(E::utf16le_b(), {}), U"");
  EXPECT_TRUE(encodedOrThrow(E::utf16le_b(), U"").empty());
  // UCS-2 never joins units: the bytes that gave one character above give two here.
  EXPECT_EQ(decodedOrThrow(E::ucs2le(), {0x3D, 0xD8, 0x00, 0xDE}), U"\xD83D\xDE00");
  EXPECT_EQ(encodedOrThrow(E::ucs2le(), U"\xD800"), (ShortByteString{0x00, 0xD8}));
  // A character above 0xFFFF has no single unit, so the default UCS-2 codec fails instead of
  // writing a pair.
  const auto astral = E::encodeWithTE(E::ucs2le(), U"\U0001F600");
  ASSERT_TRUE(astral.isLeft());
  EXPECT_FALSE(astral.fromLeft().byte());
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test.
  EXPECT_EQ(std::string(astral.fromLeft().what()).rfind("Cannot decode input: ", 0), 0u);
  // An odd trailing byte: the decoding error for that byte, as a value.
  const auto odd = E::decodeWithTE(E::utf16le_b(), {0x41, 0x00, 0x42});
  ASSERT_TRUE(odd.isLeft());
  EXPECT_FALSE(odd.fromLeft().byte());
  // The offending byte 0x42 appears in the message only; byte() stays empty, as checked above.
  EXPECT_EQ(odd.fromLeft().messageText(),
            U"recoverDecode: invalid argument (cannot decode byte sequence starting at byte 0x42)");
  EXPECT_EQ(E::utf16le_b().textEncodingName, "UTF-16LE_b");
  EXPECT_EQ(E::mkUcs2le(Mode::IgnoreCodingFailure).textEncodingName, "UCS-2LE");
}

TEST(Encoding, APairSplitAcrossARefillStaysOneCharacter) {
  TC::TextDecoder d = E::utf16le_b_DF(Mode::ErrorOnCodingFailure);
  std::uint8_t bytes[] = {0x3D, 0xD8, 0x00, 0xDE};
  Kern::Char chars[2] = {};
  // The write index is 2, so the decoder sees only the high half D83D although the array already
  // holds all four bytes.
  TC::ByteBuffer in{bytes, 4, 0, 2};
  TC::CharBuffer out{chars, 2, 0, 0};
  EXPECT_EQ(d.encode(in, out), TC::CodingProgress::InputUnderflow);
  EXPECT_EQ(out.wr, 0u);  // the high half is kept, not written alone
  // Moving the write index to 4 plays the part of a refill. The same decoder and buffers must
  // carry on, or the high half from the first call would be lost.
  in.wr = 4;
  d.encode(in, out);
  ASSERT_EQ(out.wr, 1u);
  EXPECT_EQ(chars[0], 0x1F600u);
}

TEST(Encoding, EveryUnitSequenceRoundTripsThroughTheTotalCodec) {
  // A fixed seed, so that a failing sequence comes up again on the next run.
  std::mt19937 g(5);
  std::uniform_int_distribution<int> len(0, 20), kind(0, 3);
  std::uniform_int_distribution<std::uint16_t> any(0, 0xFFFF), sur(0xD800, 0xDFFF);
  for (int i = 0; i < 500; ++i) {
    std::vector<std::uint16_t> units;
    // About a quarter of the units are drawn from the surrogates alone. Drawn from the full range
    // they would make up 2048 of 65536, or one in 32, and pairs would hardly occur.
    for (int n = len(g); n > 0; --n) units.push_back(kind(g) == 0 ? sur(g) : any(g));
    const ShortByteString bytes = System::OsPath::Data::ByteString::Short::packWord16(units);
    // The failure mode must make no difference here, because every whole-unit sequence decodes and
    // whatever was decoded can be encoded again.
    for (Mode m : {Mode::ErrorOnCodingFailure, Mode::IgnoreCodingFailure, Mode::TransliterateCodingFailure,
                   Mode::RoundtripFailure}) {
      const TC::TextEncoding codec = E::mkUTF16le_b(m);
      EXPECT_EQ(encodedOrThrow(codec, decodedOrThrow(codec, bytes)), bytes);
      const TC::TextEncoding ucs = E::mkUcs2le(m);
      // Decoded UCS-2 characters are all at most 0xFFFF, so encoding them never meets the one case
      // this codec refuses.
      EXPECT_EQ(encodedOrThrow(ucs, decodedOrThrow(ucs, bytes)), bytes);
    }
    EXPECT_EQ(E::cWcharsToChars(units), decodedOrThrow(E::utf16le_b(), bytes));
    // Joining pairs loses nothing: splitting the characters again gives the same units.
    EXPECT_EQ(E::charsToCWchars(E::cWcharsToChars(units)), units);
  }
  // Encoding random code points (lone surrogates too) and decoding again.
  std::uniform_int_distribution<Kern::Char> cp(0, 0x10FFFF);
  for (int i = 0; i < 300; ++i) {
    Kern::String s;
    for (int n = len(g); n > 0; --n) s.push_back(kind(g) == 0 ? Kern::Char(sur(g)) : cp(g));
    // High-then-low surrogate characters decode back as one: compare units.
    EXPECT_EQ(E::charsToCWchars(decodedOrThrow(E::utf16le_b(), encodedOrThrow(E::utf16le_b(), s))),
              E::charsToCWchars(s));
    // The expected texts for the two lenient modes: characters above 0xFFFF are dropped in one and
    // turned into a question mark in the other, while surrogates stay in both.
    Kern::String bmpOnly, replaced;
    for (Kern::Char c : s) {
      if (c <= 0xFFFF) bmpOnly.push_back(c);
      replaced.push_back(c <= 0xFFFF ? c : U'?');
    }
    // Only the encoder is lenient; the output is read back with the default codec, which shows
    // that the bytes left are whole units.
    EXPECT_EQ(decodedOrThrow(E::ucs2le(), encodedOrThrow(E::mkUcs2le(Mode::IgnoreCodingFailure), s)), bmpOnly);
    EXPECT_EQ(decodedOrThrow(E::ucs2le(), encodedOrThrow(E::mkUcs2le(Mode::TransliterateCodingFailure), s)),
              replaced);
  }
}

TEST(Encoding, UnitConversions) {
  EXPECT_EQ(E::cWcharsToChars(std::vector<std::uint16_t>{0xD83D, 0xDE00}), U"\U0001F600");
  EXPECT_EQ(E::cWcharsToChars(std::vector<std::uint16_t>{0xD83D}), U"\xD83D");
  // The last code point less 0x10000 is 0xFFFFF, so both halves carry ten set bits: DBFF and DFFF.
  EXPECT_EQ(E::charsToCWchars(U"\U0010FFFF"), (std::vector<std::uint16_t>{0xDBFF, 0xDFFF}));
  // The UCS2 variant leaves the same two units apart that cWcharsToChars joined above.
  EXPECT_EQ(E::cWcharsToChars_UCS2(std::vector<std::uint16_t>{0xD83D, 0xDE00}), U"\xD83D\xDE00");
  EXPECT_EQ(E::cWcharsToChars_UCS1(0x41), U'A');
}

TEST(Encoding, ExceptionTextsAndEquality) {
  // The byte is shown in lowercase hex without padding, so 0x0A reads \xa and zero reads \x0.
  // Without a byte the wording changes to "input".
  EXPECT_EQ(E::showEncodingException(E::EncodingError(U"x", 0x0A)), U"Cannot decode byte '\\xa': x");
  EXPECT_EQ(E::showEncodingException(E::EncodingError(U"x", 0x00)), U"Cannot decode byte '\\x0': x");
  EXPECT_EQ(E::showEncodingException(E::EncodingError(U"x", 0xFF)), U"Cannot decode byte '\\xff': x");
  EXPECT_EQ(E::showEncodingException(E::EncodingError(U"x", std::nullopt)), U"Cannot decode input: x");
  EXPECT_EQ(std::string(E::EncodingError(U"x", 0x0A).what()), "Cannot decode byte '\\xa': x");
  EXPECT_EQ(KernTest::shown(E::EncodingError(U"m", std::nullopt)), "Cannot decode input: m");
  // Equality covers the byte as well as the message; a missing byte differs from a present one.
  EXPECT_FALSE(E::EncodingError(U"m", std::nullopt) == E::EncodingError(U"m", 1));
  EXPECT_TRUE(E::EncodingError(U"m", 1) == E::EncodingError(U"m", 1));
}

TEST(Encoding, FileSystemPaths) {
  // The default file-system encoding escapes undecodable bytes and restores them.
  const System::OsString::Internal::Types::PosixString raw{ShortByteString{'a', 0xFF, 0xC3, 0xA9}};
  const Kern::String text = E::decodeWithBasePosix(raw);
  // 0xFF cannot occur in UTF-8 and is escaped as 0xDC00 + 0xFF, which is U+DCFF. C3 A9 is well
  // formed and decodes normally, so only the bad byte is escaped.
  EXPECT_EQ(text, U"a\xDCFF\u00e9");
  EXPECT_EQ(E::encodeWithBasePosix(text), raw);
  // The callback's result is handed back by withFilePathPosix; 2 comes out only if it saw the two
  // UTF-8 bytes of the character.
  const std::size_t n = E::withFilePathPosix(U"\u00e9", [](const std::uint8_t* p, std::size_t len) {
    return len == 2 && p[0] == 0xC3 ? len : 0;
  });
  EXPECT_EQ(n, 2u);
  const std::uint8_t bytes[] = {'h', 'i'};
  // The array has no terminating zero, so the length given must bound the read.
  EXPECT_EQ(E::peekFilePathPosix(bytes, 2), U"hi");
  // A lone surrogate outside the escapes cannot be written.
  EXPECT_NE(KernTest::errorText([] { (void)E::encodeWithBasePosix(U"\xD800"); }), "");
  EXPECT_TRUE(E::encodeWithBaseWindows(U"").getWindowsString().empty());
  EXPECT_EQ(E::encodeWithBaseWindows(U"\U0001F600").getWindowsString(), (ShortByteString{0x3D, 0xD8, 0x00, 0xDE}));
  EXPECT_EQ(E::decodeWithBaseWindows(E::encodeWithBaseWindows(U"a\xDC00")), U"a\xDC00");
  // Packs both things to check into one number: two units times 1000, plus the second unit 'b'
  // (98), makes 2098.
  EXPECT_EQ(E::withFilePathWin(U"ab", [](std::int64_t count, const std::uint16_t* p) { return count * 1000 + p[1]; }),
            2000 + 'b');
  // With a count of zero, a null pointer is accepted and gives the empty text.
  EXPECT_EQ(E::peekFilePathWin(nullptr, 0), U"");
  EXPECT_NE(KernTest::errorText([] {
              (void)E::decodeWithBaseWindows(System::OsString::Internal::Types::WindowsString(ShortByteString{1}));
            }).find("Uneven number of bytes: 1"),
            std::string::npos);
}

}  // namespace
