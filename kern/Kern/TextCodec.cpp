/*
 * Converts between bytes and characters by small step functions that advance the cursors of two
 * buffers until input, room or validity runs out. decoderOf and encoderOf pair a step with a
 * recovery closure bound to one failure mode, and the TextEncoding factories build such a pair
 * afresh at each call. The whole-text conversions alternate step and recovery until the input is
 * empty; they rely on a stopped step leaving its read cursor at the first unconverted element. The
 * file-system encoding is the one setting shared by the process, held behind an atomic pointer.
 */
#include <Kern/TextCodec.hpp>

#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <atomic>
#include <memory>

#include <Kern/Exception.hpp>
#include <Kern/ForkSafe.hpp>
#include <Kern/Once.hpp>

namespace Kern::TextCodec {

void raiseDecodeError(std::uint8_t byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned>(byte));
  throw IOError(IOError::Kind::InvalidArgument, "recoverDecode",
                std::string("cannot decode byte sequence starting at byte ") + hex);
}
// At least four digits are printed, so 0xE9 reads U+00E9; the buffer has space for the eight
// digits of any 32-bit value.
void raiseEncodeError(Char c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  throw IOError(IOError::Kind::InvalidArgument, "recoverEncode", std::string("cannot encode character ") + code);
}

namespace {
// The input must not be empty, as the byte at the read cursor is fetched before the mode is looked
// at. Returning with both cursors unmoved means the output had no room.
void recoverDecodeIn(CodingFailureMode mode, ByteBuffer& in, CharBuffer& out, std::size_t unitBytes) {
  const std::uint8_t b = in.raw[in.rd];
  // Clamped so that the read cursor cannot pass the write cursor: a lone last byte of UTF-16 input
  // skips 1, not 2.
  const std::size_t skip = in.available() < unitBytes ? in.available() : unitBytes;
  switch (mode) {
    case CodingFailureMode::ErrorOnCodingFailure:
      // Never returns, so control does not fall into the next case.
      raiseDecodeError(b);
    case CodingFailureMode::IgnoreCodingFailure:
      in.rd += skip;
      return;
    case CodingFailureMode::TransliterateCodingFailure:
      if (out.room() == 0) return;
      out.raw[out.wr++] = 0xFFFD;
      in.rd += skip;
      return;
    case CodingFailureMode::RoundtripFailure:
      // Bytes below 0x80 are refused because they would become U+DC00..U+DC7F, which recoverEncode
      // does not turn back. Byte 0xE9 becomes U+DCE9. This mode consumes one byte whatever
      // unitBytes is.
      if (b < 0x80) raiseDecodeError(b);
      if (out.room() == 0) return;
      out.raw[out.wr++] = 0xDC00 + b;
      in.rd += 1;
      return;
  }
}
}  // namespace

void recoverDecode(CodingFailureMode mode, ByteBuffer& in, CharBuffer& out) { recoverDecodeIn(mode, in, out, 1); }

// Needs at least one unread character. As in decoding, unmoved cursors tell the caller that the
// replacement did not fit.
void recoverEncode(CodingFailureMode mode, CharBuffer& in, ByteBuffer& out, std::size_t unitBytes) {
  const Char c = in.raw[in.rd];
  switch (mode) {
    case CodingFailureMode::ErrorOnCodingFailure:
      raiseEncodeError(c);
    case CodingFailureMode::IgnoreCodingFailure:
      in.rd += 1;
      return;
    case CodingFailureMode::TransliterateCodingFailure:
      if (out.room() < unitBytes) return;
      out.raw[out.wr++] = '?';
      // Zero bytes fill up the unit after '?', which makes it little-endian: 3F 00 for a width of
      // 2.
      for (std::size_t k = 1; k < unitBytes; ++k) out.raw[out.wr++] = 0;
      in.rd += 1;
      return;
    case CodingFailureMode::RoundtripFailure:
      // Only the surrogates made by round-trip decoding are accepted; U+DCE9 gives back byte 0xE9,
      // and any other character raises.
      if (c < 0xDC80 || c > 0xDCFF) raiseEncodeError(c);
      if (out.room() == 0) return;
      out.raw[out.wr++] = static_cast<std::uint8_t>(c - 0xDC00);
      in.rd += 1;
      return;
  }
}

// `in` is a copy, so a failed attempt leaves the caller's cursors alone and a retry with a larger
// area starts from the first character.
std::optional<std::vector<std::uint8_t>> tryFillBuffer(TextEncoder& enc, CharBuffer in, std::size_t size) {
  std::vector<std::uint8_t> area(size);
  ByteBuffer out{area.data(), size, 0, 0};
  while (true) {
    const CodingProgress p = enc.encode(in, out);
    // Tested before the progress code, so output that fills the area exactly still counts as
    // success.
    if (in.isEmpty()) break;
    if (p == CodingProgress::OutputUnderflow) return std::nullopt;
    // Recovery reports lack of room only by moving nothing. Without this comparison the loop would
    // repeat the same step forever; skipping a character moves rd alone and counts as progress.
    const std::size_t rd = in.rd, wr = out.wr;
    enc.recover(in, out);
    if (in.rd == rd && out.wr == wr) return std::nullopt;  // no room for the replacement
  }
  area.resize(out.wr);
  return area;
}

namespace {
// Closes the codec on each way out of the scope, including an exception from recovery. Declare it
// after the codec it refers to, so that it is destroyed first.
template <class Codec>
struct Closing {
  Codec& codec;
  ~Closing() { codec.close(); }
};
}  // namespace

std::vector<std::uint8_t> encodeAll(const TextEncoding& e, StringArg text) {
  TextEncoder enc = e.mkTextEncoder();
  Closing<TextEncoder> closing{enc};
  // No step or recovery here writes its input, so the caller's text serves as it is.
  Char* chars = const_cast<Char*>(text.data());
  // The extra one keeps the size above zero for empty text, so doubling always grows it. Three
  // characters of two bytes each fail at size 4 and fit at 8.
  for (std::size_t size = text.size() + 1;; size *= 2) {
    CharBuffer in{chars, text.size(), 0, text.size()};
    if (auto bytes = tryFillBuffer(enc, in, size)) return std::move(*bytes);
  }
}

String decodeAll(const TextEncoding& e, const std::uint8_t* bytes, std::size_t n) {
  TextDecoder dec = e.mkTextDecoder();
  Closing<TextDecoder> closing{dec};
  ByteBuffer in{const_cast<std::uint8_t*>(bytes), n, 0, n};
  // At least 1, since a zero-sized area could never make progress.
  const std::size_t chunk = n > 0 ? n : 1;
  String result;
  String area(chunk, U'\0');
  while (true) {
    CharBuffer out{area.data(), chunk, 0, 0};
    const CodingProgress p = dec.encode(in, out);
    // Recovery is for invalid input and for a sequence cut off at the end; a full area just needs
    // the next pass, which reuses it from the start. With UTF-8 and replacement, the cut-off bytes
    // E2 82 give two U+FFFD, one per byte.
    if (!in.isEmpty() && p != CodingProgress::OutputUnderflow) dec.recover(in, out);
    result.append(area.data(), out.wr);
    if (in.isEmpty()) return result;
  }
}

// ---- UTF-8

namespace {

// Strict decoding: overlong forms, surrogates and values above U+10FFFF are invalid. A sequence is
// consumed only once all its bytes have been checked, so any stop leaves rd at its lead byte.
CodingProgress utf8Decode(ByteBuffer& in, CharBuffer& out) {
  const std::uint8_t* p = in.raw;
  while (true) {
    if (in.rd == in.wr) return CodingProgress::InputUnderflow;
    if (out.wr == out.size) return CodingProgress::OutputUnderflow;
    const std::uint8_t b0 = p[in.rd];
    if (b0 < 0x80) {
      // A run of ASCII at once.
      std::size_t n = in.wr - in.rd, room = out.size - out.wr;
      // Bounded by both input and room, so the inner loop needs no separate checks on either
      // buffer.
      if (room < n) n = room;
      std::size_t k = 0;
      while (k < n && p[in.rd + k] < 0x80) {
        out.raw[out.wr + k] = p[in.rd + k];
        ++k;
      }
      in.rd += k;
      out.wr += k;
      continue;
    }
    std::size_t len;
    // The allowed range of the second byte, narrowed below for four lead bytes; later bytes always
    // use 0x80..0xBF.
    std::uint8_t lo = 0x80, hi = 0xBF;
    Char c;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2;
      c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3;
      c = b0 & 0x0F;
      // After E0 a second byte below A0 would encode a value under U+0800; after ED one above 9F
      // would give a surrogate.
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4;
      c = b0 & 0x07;
      // F0 needs at least 90 to reach U+10000, and F4 at most 8F to stay within U+10FFFF.
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      return CodingProgress::InvalidSequence;
    }
    const std::size_t have = in.wr - in.rd;
    for (std::size_t k = 1; k < len; ++k) {
      // Bytes that are present are checked before a missing one is reported, so E0 80 is invalid
      // at once rather than incomplete.
      if (k >= have) return CodingProgress::InputUnderflow;
      const std::uint8_t b = p[in.rd + k];
      if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return CodingProgress::InvalidSequence;
      // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      c = (c << 6) | (b & 0x3F);
    }
    out.raw[out.wr++] = c;
    in.rd += len;
  }
}

CodingProgress utf8Encode(CharBuffer& in, ByteBuffer& out) {
  while (true) {
    if (in.rd == in.wr) return CodingProgress::InputUnderflow;
    const Char c = in.raw[in.rd];
    std::size_t len = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    // Checked before room, so an invalid character is reported as such even when the output is
    // full.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return CodingProgress::InvalidSequence;
    // A character is written whole or not at all, so no partial sequence is left in the output.
    if (out.size - out.wr < len) return CodingProgress::OutputUnderflow;
    std::uint8_t* o = out.raw + out.wr;
    switch (len) {
      case 1:
        o[0] = static_cast<std::uint8_t>(c);
        break;
      case 2:
        o[0] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
        o[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        break;
      case 3:
        // U+20AC splits into 2, 02 and 2C, written as E2 82 AC.
        o[0] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
        o[1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
        o[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        break;
      default:
        o[0] = static_cast<std::uint8_t>(0xF0 | (c >> 18));
        o[1] = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
        o[2] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
        o[3] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    }
    out.wr += len;
    in.rd += 1;
  }
}

// ---- UTF-16LE, strict: lone surrogates neither decode nor encode.

CodingProgress utf16leDecode(ByteBuffer& in, CharBuffer& out) {
  const std::uint8_t* p = in.raw;
  while (true) {
    // Room is tested before input, so a full output reports OutputUnderflow even with nothing left
    // to read; callers must test the input for emptiness themselves.
    if (out.wr == out.size) return CodingProgress::OutputUnderflow;
    const std::size_t have = in.wr - in.rd;
    if (have < 2) return CodingProgress::InputUnderflow;
    const Char u1 = p[in.rd] | (p[in.rd + 1] << 8);
    if (u1 < 0xD800 || u1 > 0xDFFF) {
      out.raw[out.wr++] = u1;
      in.rd += 2;
      continue;
    }
    // A low surrogate cannot come first. A high one needs two more bytes, and without them it
    // counts as incomplete, not invalid.
    if (u1 >= 0xDC00) return CodingProgress::InvalidSequence;
    if (have < 4) return CodingProgress::InputUnderflow;
    const Char u2 = p[in.rd + 2] | (p[in.rd + 3] << 8);
    if (u2 < 0xDC00 || u2 > 0xDFFF) return CodingProgress::InvalidSequence;
    // Each half carries ten bits: D83D DE00 gives 0xF400 + 0x200 + 0x10000 = U+1F600.
    out.raw[out.wr++] = ((u1 - 0xD800) << 10) + (u2 - 0xDC00) + 0x10000;
    in.rd += 4;
  }
}

CodingProgress utf16leEncode(CharBuffer& in, ByteBuffer& out) {
  while (true) {
    if (in.rd == in.wr) return CodingProgress::InputUnderflow;
    const Char c = in.raw[in.rd];
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return CodingProgress::InvalidSequence;
    std::uint8_t* o = out.raw + out.wr;
    if (c < 0x10000) {
      if (out.size - out.wr < 2) return CodingProgress::OutputUnderflow;
      o[0] = static_cast<std::uint8_t>(c);
      o[1] = static_cast<std::uint8_t>(c >> 8);
      out.wr += 2;
    } else {
      if (out.size - out.wr < 4) return CodingProgress::OutputUnderflow;
      // The inverse of the decoder's sum: U+1F600 leaves v = 0xF600, so h = D83D and l = DE00,
      // stored as 3D D8 00 DE.
      const Char v = c - 0x10000, h = 0xD800 + (v >> 10), l = 0xDC00 + (v & 0x3FF);
      o[0] = static_cast<std::uint8_t>(h);
      o[1] = static_cast<std::uint8_t>(h >> 8);
      o[2] = static_cast<std::uint8_t>(l);
      o[3] = static_cast<std::uint8_t>(l >> 8);
      out.wr += 4;
    }
    in.rd += 1;
  }
}

// One byte a character, for the code points below `limit` (0x80 ASCII,
// 0x100 ISO-8859-1).
template <class From, class To, Char limit>
CodingProgress singleByteStep(Buffer<From>& in, Buffer<To>& out) {
  // Both cursors advance only after a character is stored, so each return leaves them at the
  // unconverted one. With limit 0x100 the decoding direction never meets an invalid byte.
  for (;; ++in.rd, ++out.wr) {
    if (in.rd == in.wr) return CodingProgress::InputUnderflow;
    if (static_cast<Char>(in.raw[in.rd]) >= limit) return CodingProgress::InvalidSequence;
    if (out.wr == out.size) return CodingProgress::OutputUnderflow;
    out.raw[out.wr] = static_cast<To>(in.raw[in.rd]);
  }
}

// The step goes in the `encode` field for decoders too. Mode and width are captured by value, and
// the close and state hooks keep their defaults, as these steps hold no state between calls.
template <class Step>
TextDecoder decoderOf(Step step, CodingFailureMode mode, std::size_t unitBytes) {
  TextDecoder d;
  d.encode = step;
  d.recover = [mode, unitBytes](ByteBuffer& in, CharBuffer& out) { recoverDecodeIn(mode, in, out, unitBytes); };
  return d;
}
template <class Step>
TextEncoder encoderOf(Step step, CodingFailureMode mode, std::size_t unitBytes) {
  TextEncoder e;
  e.encode = step;
  e.recover = [mode, unitBytes](CharBuffer& in, ByteBuffer& out) { recoverEncode(mode, in, out, unitBytes); };
  return e;
}

}  // namespace

TextEncoding mkUTF8(CodingFailureMode mode) {
  return {"UTF-8", [mode] { return decoderOf(utf8Decode, mode, 1); },
          [mode] { return encoderOf(utf8Encode, mode, 1); }};
}
TextEncoding mkUTF16LE(CodingFailureMode mode) {
  // Width 2 makes recovery skip or replace whole 16-bit units.
  return {"UTF-16LE", [mode] { return decoderOf(utf16leDecode, mode, 2); },
          [mode] { return encoderOf(utf16leEncode, mode, 2); }};
}
TextEncoding localeEncoding() {
  // A locale object of its own, so the process's locale stays as it is. The
  // C library makes it under a lock of its own, which a fork must not find
  // taken: the call is made under a hold that a fork waits for.
  std::string name = "UTF-8";
  {
    Kern::ForkHold hold;
    if (const locale_t loc = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
      // The name is copied into the string before freelocale, after which the C library's text may
      // no longer be valid. If newlocale fails, the name stays "UTF-8".
      name = ::nl_langinfo_l(CODESET, loc);
      ::freelocale(loc);
    }
  }
  // A constexpr constant, so the lambdas below can use it without a capture.
  constexpr auto mode = CodingFailureMode::ErrorOnCodingFailure;
  if (name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII")
    return {name, [] { return decoderOf(singleByteStep<std::uint8_t, Char, 0x80>, mode, 1); },
            [] { return encoderOf(singleByteStep<Char, std::uint8_t, 0x80>, mode, 1); }};
  if (name == "ISO-8859-1")
    return {name, [] { return decoderOf(singleByteStep<std::uint8_t, Char, 0x100>, mode, 1); },
            [] { return encoderOf(singleByteStep<Char, std::uint8_t, 0x100>, mode, 1); }};
  TextEncoding e = mkUTF8(mode);
  // Keeps the locale's own codeset name, though the codec behind it is UTF-8.
  e.textEncodingName = name;
  return e;
}
const TextEncoding& utf8() {
  static constinit Kern::Once<const TextEncoding> e;
  return e.get([] { return mkUTF8(CodingFailureMode::ErrorOnCodingFailure); });
}
const TextEncoding& utf16le() {
  static constinit Kern::Once<const TextEncoding> e;
  return e.get([] { return mkUTF16LE(CodingFailureMode::ErrorOnCodingFailure); });
}

namespace {
// The file-system encoding, read by every environment look-up and file name:
// published whole and never changed or freed, so that a read takes no lock
// (nor can a fork leave one taken). Each encoding set stays, linked from the
// one after it; a program sets it once or a few times.
struct FsEncoding {
  TextEncoding e;
  const FsEncoding* before;
};
// Null until the first set, when readers fall back on fsDefault. Constant initialization makes it
// usable during the start-up of other translation units.
constinit std::atomic<const FsEncoding*> fsEncoding{nullptr};

const FsEncoding& fsDefault() {
  static constinit Kern::Once<const FsEncoding> e;
  return e.get([] { return FsEncoding{mkUTF8(CodingFailureMode::RoundtripFailure), nullptr}; });
}
}  // namespace

TextEncoding getFileSystemEncoding() {
  // Acquire pairs with the release in setFileSystemEncoding, so a reader that sees the pointer
  // also sees the finished encoding. The caller gets a copy.
  const FsEncoding* p = fsEncoding.load(std::memory_order_acquire);
  return p != nullptr ? p->e : fsDefault().e;
}
void setFileSystemEncoding(TextEncoding e) {
  auto* next = new FsEncoding{std::move(e), fsEncoding.load(std::memory_order_relaxed)};
  // A failed exchange stores the current head in next->before, so the link is right when the
  // exchange succeeds, even with several setters at once. Until then no other thread can see
  // `next`; afterwards it must not be changed or deleted.
  while (!fsEncoding.compare_exchange_weak(next->before, next, std::memory_order_release, std::memory_order_relaxed)) {
  }
}

}  // namespace Kern::TextCodec
