/*
 * Runs the UTF-8 and UTF-16LE codecs both ways, through whole-input helpers and through the
 * incremental decoder that works on buffers. The failure mode given when an encoding is made
 * decides whether bad input raises an error, is dropped, is replaced or is escaped so that it can
 * be restored. Random text covers the round trips, and fixed byte sequences pin down the failures.
 * The last test changes the file system encoding, which outlives a single call, and so must put it
 * back before it ends.
 */
#include <Kern/TextCodec.hpp>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "KernTest.hpp"

namespace {

using namespace Kern::TextCodec;
using Bytes = std::vector<std::uint8_t>;
using Mode = CodingFailureMode;

Kern::String decode(const TextEncoding& e, const Bytes& b) { return decodeAll(e, b.data(), b.size()); }

// Gives 0 to 40 characters. Of ten equally likely kinds, 0-3 pick ASCII, 4-6 the rest of the basic
// plane, 7-8 the planes above it and 9 a surrogate.
Kern::String randomText(std::mt19937& g, bool surrogates) {
  std::uniform_int_distribution<int> len(0, 40), kind(0, 9);
  std::uniform_int_distribution<Kern::Char> ascii(0, 0x7F), bmp(0x80, 0xFFFF), astral(0x10000, 0x10FFFF),
      sur(0xD800, 0xDFFF);
  Kern::String s;
  for (int n = len(g); n > 0; --n) {
    const int k = kind(g);
    Kern::Char c = k < 4 ? ascii(g) : k < 7 ? bmp(g) : k < 9 ? astral(g) : sur(g);
    // The filter has to follow the choice, because the basic plane range 0x80..0xFFFF contains the
    // surrogates too. Replacing rather than skipping keeps the chosen length.
    if (!surrogates && c >= 0xD800 && c <= 0xDFFF) c = U'x';
    s.push_back(c);
  }
  return s;
}
bool isSurrogate(Kern::Char c) { return c >= 0xD800 && c <= 0xDFFF; }

TEST(TextCodec, StrictCodecsRoundTripEveryScalarValue) {
  // The fixed seed makes a failing text come back on the next run with the same standard library.
  std::mt19937 g(3);
  for (const TextEncoding* e : {&utf8(), &utf16le()})
    for (int i = 0; i < 500; ++i) {
      const Kern::String s = randomText(g, false);
      EXPECT_EQ(decode(*e, encodeAll(*e, s)), s) << e->textEncodingName;
    }
  EXPECT_EQ(encodeAll(utf8(), U"\u00e9\U0001F600"), (Bytes{0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}));
  // U+1F600 less 0x10000 is 0xF600; its upper ten bits are 0x3D and its lower ten 0x200. That
  // gives the units D83D and DE00, each stored low byte first.
  EXPECT_EQ(encodeAll(utf16le(), U"\U0001F600"), (Bytes{0x3D, 0xD8, 0x00, 0xDE}));
}

TEST(TextCodec, StrictDecodersRefuseMalformedInput) {
  const std::vector<Bytes> bad = {{0xFF},
                                  {0xC0, 0x80},              // overlong
                                  {0xE0, 0x80, 0x80},        // overlong
                                  {0xED, 0xA0, 0x80},        // a surrogate
                                  {0xF4, 0x90, 0x80, 0x80},  // above U+10FFFF
                                  {0x41, 0xE2, 0x82},        // cut off at the end
                                  {0x80}};
  for (const Bytes& b : bad) EXPECT_NE(KernTest::errorText([&] { (void)decode(utf8(), b); }), "");
  // The message must name the byte that failed, 0xff, and not the good 0x41 that the input starts
  // with.
  EXPECT_EQ(KernTest::errorText([] { (void)decode(utf8(), {0x41, 0xFF}); }),
            "recoverDecode: invalid argument (cannot decode byte sequence starting at byte 0xff)");
  EXPECT_EQ(KernTest::errorText([] { (void)encodeAll(utf8(), U"a\xD800"); }),
            "recoverEncode: invalid argument (cannot encode character U+D800)");
  // In order: a low half with no high half before it, a high half followed by "A", an odd single
  // byte, and a high half at the end of the input.
  for (const Bytes& b : std::vector<Bytes>{{0x00, 0xDC}, {0x00, 0xD8, 0x41, 0x00}, {0x41}, {0x00, 0xD8}})
    EXPECT_NE(KernTest::errorText([&] { (void)decode(utf16le(), b); }), "");
}

TEST(TextCodec, ASurrogatePairSplitAcrossBuffersWaitsForItsSecondHalf) {
  TextDecoder d = utf16le().mkTextDecoder();
  std::uint8_t bytes[] = {0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE};
  Kern::Char chars[4] = {};
  ByteBuffer in{bytes, 6, 0, 4};  // the pair's second half is not here yet
  CharBuffer out{chars, 4, 0, 0};
  // A high half at the end of the buffer is not yet an error, since more bytes may complete it.
  // Only "A" is consumed, and a caller must keep the unread bytes when it refills.
  EXPECT_EQ(d.encode(in, out), CodingProgress::InputUnderflow);
  EXPECT_EQ(out.wr, 1u);
  EXPECT_EQ(in.rd, 2u);  // the high half stays unread
  // Moving the write position to 6 exposes the low half, and decoding resumes at byte 2.
  in.wr = 6;
  EXPECT_EQ(d.encode(in, out), CodingProgress::InputUnderflow);
  EXPECT_EQ(out.wr, 2u);
  EXPECT_EQ(chars[1], 0x1F600u);
}

TEST(TextCodec, RecoveryModes) {
  // One bad byte lies in the middle and one sequence is cut off at the end, so recovery is tested
  // in both places.
  const Bytes mixed = {'a', 0xFF, 'b', 0xC3};
  EXPECT_EQ(decode(mkUTF8(Mode::IgnoreCodingFailure), mixed), U"ab");
  EXPECT_EQ(decode(mkUTF8(Mode::TransliterateCodingFailure), mixed), U"a\uFFFDb\uFFFD");
  // A byte b that cannot be decoded becomes U+DC00 + b, so 0xFF gives U+DCFF. The literal is split
  // because "b" is a hex digit and would otherwise be read as part of the escape.
  EXPECT_EQ(decode(mkUTF8(Mode::RoundtripFailure), mixed), U"a\xDCFF"
                                                           U"b\xDCC3");
  EXPECT_EQ(encodeAll(mkUTF8(Mode::IgnoreCodingFailure), U"a\xD800z"), (Bytes{'a', 'z'}));
  EXPECT_EQ(encodeAll(mkUTF8(Mode::TransliterateCodingFailure), U"a\xD800z"), (Bytes{'a', '?', 'z'}));
  // The replacement goes through the target encoding as well, so in UTF-16LE the question mark
  // takes two bytes.
  EXPECT_EQ(encodeAll(mkUTF16LE(Mode::TransliterateCodingFailure), U"\xDC00"), (Bytes{'?', 0}));
  // Round trip escapes only the bytes 0x80..0xFF.
  EXPECT_NE(KernTest::errorText([] { (void)encodeAll(mkUTF8(Mode::RoundtripFailure), U"\xDC41"); }), "");
  // A replacement needs room: recovery leaves a full output alone.
  std::uint8_t in[] = {0xFF};
  Kern::Char none[1];
  ByteBuffer ib{in, 1, 0, 1};
  CharBuffer ob{none, 0, 0, 0};
  recoverDecode(Mode::TransliterateCodingFailure, ib, ob);
  EXPECT_EQ(ib.rd, 0u);
}

TEST(TextCodec, EncodeThenDecodeRoundTripsInEveryMode) {
  std::mt19937 g(11);
  for (int i = 0; i < 400; ++i) {
    const Kern::String s = randomText(g, true);
    Kern::String kept, replaced;
    bool lone = false;
    // Works out what the dropping and the replacing modes must yield. Each surrogate counts alone,
    // even a high half followed by a low one, because the text holds code points and not UTF-16
    // units.
    for (Kern::Char c : s) {
      lone = lone || isSurrogate(c);
      if (!isSurrogate(c)) kept.push_back(c);
      replaced.push_back(isSurrogate(c) ? U'?' : c);
    }
    for (auto mk : {&mkUTF8, &mkUTF16LE}) {
      const TextEncoding strict = mk(Mode::ErrorOnCodingFailure);
      EXPECT_EQ(KernTest::errorText([&] { (void)encodeAll(strict, s); }).empty(), !lone);
      // Decoding with the strict codec also proves that the recovered output is well formed.
      EXPECT_EQ(decode(strict, encodeAll(mk(Mode::IgnoreCodingFailure), s)), kept);
      EXPECT_EQ(decode(strict, encodeAll(mk(Mode::TransliterateCodingFailure), s)), replaced);
    }
    // Any bytes decode in the round-trip mode and encode back to themselves.
    Bytes raw = encodeAll(mkUTF8(Mode::IgnoreCodingFailure), s);
    // The position may equal the size, so the extra byte can land at the very end, and an empty
    // text works too. The byte is drawn as int because the standard distributions are not defined
    // for 8-bit types.
    std::uniform_int_distribution<int> pos(0, static_cast<int>(raw.size())), byte(0x80, 0xFF);
    raw.insert(raw.begin() + pos(g), static_cast<std::uint8_t>(byte(g)));
    const TextEncoding rt = mkUTF8(Mode::RoundtripFailure);
    EXPECT_EQ(encodeAll(rt, decode(rt, raw)), raw);
  }
}

TEST(TextCodec, TheFileSystemEncodingIsReadAtEveryCall) {
  EXPECT_EQ(getFileSystemEncoding().textEncodingName, "UTF-8");
  const Bytes odd = {'x', 0xFE};
  // 0xFE never occurs in UTF-8, so getting it back shows that the initial encoding keeps
  // undecodable bytes.
  EXPECT_EQ(encodeAll(getFileSystemEncoding(), decode(getFileSystemEncoding(), odd)), odd);
  const TextEncoding saved = getFileSystemEncoding();
  setFileSystemEncoding(mkUTF16LE(Mode::ErrorOnCodingFailure));
  EXPECT_EQ(getFileSystemEncoding().textEncodingName, "UTF-16LE");
  // The checks above are EXPECTs, which do not leave the test when they fail, so the restore still
  // runs and later tests see the initial encoding.
  setFileSystemEncoding(saved);
  EXPECT_EQ(getFileSystemEncoding().textEncodingName, "UTF-8");
  // The fill reports an area that is too small.
  TextEncoder enc = utf8().mkTextEncoder();
  Kern::String two = U"\u00e9";
  // The one character needs two bytes: room for one is refused, and an exact fit succeeds. The
  // same encoder serves both calls, so a refused fill must leave it usable.
  EXPECT_FALSE(tryFillBuffer(enc, CharBuffer{two.data(), 1, 0, 1}, 1));
  EXPECT_EQ(tryFillBuffer(enc, CharBuffer{two.data(), 1, 0, 1}, 2), (Bytes{0xC3, 0xA9}));
}

}  // namespace
