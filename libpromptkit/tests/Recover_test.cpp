/*
 * Checks that transliterateFailure turns an encoding that stops at bad data into one that puts a
 * replacement there and goes on. Decoding is tried on UTF-8, both whole and by driving the decoder
 * step by step; encoding uses a small ASCII encoder made here, with or without a question mark.
 */
#include <System/Console/Promptly/Recover.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Kern::TextCodec;
using System::Console::Promptly::Recover::transliterateFailure;

// An encoder for ASCII, optionally unable to write '?' as well.
TextEncoding ascii(bool withQuestionMark) {
  TextEncoding e;
  e.textEncodingName = "ASCII";
  // The tests use this encoding for writing alone, so the decoder is borrowed from UTF-8.
  e.mkTextDecoder = [] { return utf8().mkTextDecoder(); };
  e.mkTextEncoder = [withQuestionMark] {
    TextEncoder c;
    c.encode = [withQuestionMark](CharBuffer& in, ByteBuffer& out) {
      while (!in.isEmpty()) {
        const Kern::Char ch = in.raw[in.rd];
        // Stops with rd still at the refused character, so that the recovery finds it there.
        if (ch > 0x7F || (!withQuestionMark && ch == U'?')) return CodingProgress::InvalidSequence;
        if (out.room() == 0) return CodingProgress::OutputUnderflow;
        out.raw[out.wr++] = static_cast<std::uint8_t>(ch);
        ++in.rd;
      }
      return CodingProgress::InputUnderflow;
    };
    // The encoder's own recovery throws, so a test passes just when the wrapped encoding uses
    // another one.
    c.recover = [](CharBuffer&, ByteBuffer&) { throw std::runtime_error("unrecovered"); };
    return c;
  };
  return e;
}

std::string encoded(const TextEncoding& e, const Kern::String& s) {
  std::vector<std::uint8_t> b = encodeAll(e, s);
  return std::string(b.begin(), b.end());
}

TEST(Recover, DecodingReplacesEachBadByteAndGoesOn) {
  const TextEncoding e = transliterateFailure(utf8());
  EXPECT_EQ(e.textEncodingName, utf8().textEncodingName);
  // 0xC3 opens a two-byte sequence that 'b' cannot continue. The lone 0xC3 is replaced and the 'b'
  // survives.
  const std::uint8_t bad[] = {'a', 0xFF, 'b'}, cut[] = {'a', 0xC3, 'b'};
  EXPECT_EQ(decodeAll(e, bad, 3), U"a\uFFFDb");
  EXPECT_EQ(decodeAll(e, cut, 3), U"a\uFFFDb");
  // The driver hands the recovery an output with room: with a one-element
  // output per step every bad byte still lands.
  TextDecoder d = e.mkTextDecoder();
  std::uint8_t many[] = {0xFF, 0xFE, 'x'};
  ByteBuffer in{many, 3, 0, 3};
  Kern::String got;
  while (!in.isEmpty()) {
    Kern::Char one = 0;
    // Each turn has a fresh output of one element: 0xFF fills the first, 0xFE the second, and x
    // the third.
    CharBuffer out{&one, 1, 0, 0};
    if (d.encode(in, out) == CodingProgress::InvalidSequence && out.room() > 0) d.recover(in, out);
    got.append(&one, out.wr);
  }
  EXPECT_EQ(got, U"\uFFFD\uFFFDx");
}

TEST(Recover, EncodingWritesAQuestionMarkWithoutTouchingTheInput) {
  const Kern::String text = U"a\u6f22b";
  EXPECT_EQ(encoded(transliterateFailure(ascii(true)), text), "a?b");
  EXPECT_EQ(text, U"a\u6f22b");
  // When the question mark cannot be written either, the character is left out, and so is the real
  // '?' of the text.
  EXPECT_EQ(encoded(transliterateFailure(ascii(false)), U"a\u6f22?b"), "ab");
  EXPECT_EQ(transliterateFailure(ascii(true)).textEncodingName, "ASCII");
}

}  // namespace
