/*
 * Converts between text and bytes or 16-bit units, both through resumable codecs and through
 * direct whole-string functions. The codec steps move data from one buffer to another, advance the
 * read and write positions, and return the reason they stopped; the DF and EF functions pair each
 * step with a recovery action, and the mk functions bundle both into a TextEncoding. encodeWithTE
 * and decodeWithTE run such an encoding and turn exceptions into a Left value. The Posix functions
 * use the file system encoding, while the Windows ones convert units directly without a codec.
 */
#include <System/OsPath/Encoding/Internal.hpp>

#include <ostream>

#include <System/OsPath/Data/ByteString/Short.hpp>
#include <Kern/Once.hpp>

namespace System::OsPath::Encoding::Internal {

namespace TC = Kern::TextCodec;
using TC::CodingProgress;

namespace {
// Serves both the exception's stored text and showEncodingException, so the two agree.
Kern::String textOf(const Kern::String& message, const std::optional<std::uint8_t>& byte) {
  Kern::String out;
  if (!byte) {
    out = U"Cannot decode input: ";
  } else {
    static const char digits[] = "0123456789abcdef";
    out = U"Cannot decode byte '\\x";
    // The high digit is left out when it is zero: byte 0x0a appears as '\xa' and byte 0xff as
    // '\xff'.
    if (*byte >= 16) out.push_back(static_cast<Kern::Char>(digits[*byte >> 4]));
    out.push_back(static_cast<Kern::Char>(digits[*byte & 15]));
    out += U"': ";
  }
  out += message;
  return out;
}
}  // namespace

// The base class is initialised before the members, so textOf reads message before it is moved
// into message_.
EncodingException::EncodingException(Kern::String message, std::optional<std::uint8_t> byte)
    : Kern::SomeException(Kern::toUtf8(textOf(message, byte))), message_(std::move(message)), byte_(byte) {}

Kern::String showEncodingException(const EncodingException& e) { return textOf(e.messageText(), e.byte()); }
std::ostream& operator<<(std::ostream& os, const EncodingException& e) { return Kern::showTo(os, e); }

// Surrogate code points in s are copied through as single units rather than rejected, which lets
// unpaired surrogates from cWcharsToChars return to the same units.
std::vector<std::uint16_t> charsToCWchars(Kern::StringView s) {
  std::vector<std::uint16_t> out;
  out.reserve(s.size());
  for (Kern::Char c : s) {
    if (c <= 0xFFFF) {
      out.push_back(static_cast<std::uint16_t>(c));
    } else {
      // For U+1F600, v is 0xF600: its upper bits give 0xD800 + 0x3D = 0xD83D and its lower ten
      // give 0xDC00 + 0x200 = 0xDE00.
      const Kern::Char v = c - 0x10000;
      out.push_back(static_cast<std::uint16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
    }
  }
  return out;
}
// Joins a high surrogate with a directly following low one and keeps every other unit as a
// character of the same value, so no input fails.
Kern::String cWcharsToChars(std::span<const std::uint16_t> units) {
  Kern::String out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint16_t u = units[i];
    // The bound on i + 1 must be tested before units[i + 1] is read; a high surrogate in last
    // place therefore falls to the else branch.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      out.push_back((static_cast<Kern::Char>(u - 0xD800) << 10) + (units[i + 1] - 0xDC00) + 0x10000);
      ++i;
    } else {
      out.push_back(u);
    }
  }
  return out;
}
// One character per unit: surrogate pairs stay as two characters, unlike in cWcharsToChars.
Kern::String cWcharsToChars_UCS2(std::span<const std::uint16_t> units) {
  return Kern::String(units.begin(), units.end());
}

namespace {
inline Kern::Char unitAt(const std::uint8_t* p) noexcept { return static_cast<Kern::Char>(p[0] | (p[1] << 8)); }
inline void putUnit(std::uint8_t* o, Kern::Char u) noexcept {
  o[0] = static_cast<std::uint8_t>(u & 0xFF);
  o[1] = static_cast<std::uint8_t>((u >> 8) & 0xFF);
}
bool isHigh(Kern::Char u) noexcept { return u >= 0xD800 && u <= 0xDBFF; }

// The parameter pairs decides what happens to characters above 0xFFFF: true writes a surrogate
// pair, false stops with InvalidSequence. Positions advance only after a complete write, so at
// every return in.rd still points at the first character not yet encoded.
template <bool pairs>
CodingProgress encodeUnits(TC::CharBuffer& in, TC::ByteBuffer& out) {
  while (true) {
    // Tested before the output room, so finished input reports InputUnderflow even when the output
    // is full as well.
    if (in.rd == in.wr) return CodingProgress::InputUnderflow;
    if (out.size - out.wr < 2) return CodingProgress::OutputUnderflow;
    const Kern::Char c = in.raw[in.rd];
    if (c < 0x10000) {
      putUnit(out.raw + out.wr, c);
      out.wr += 2;
      in.rd += 1;
      continue;
    }
    if (!pairs) return CodingProgress::InvalidSequence;
    // Room for both halves is needed up front; otherwise a pair could be cut with its character
    // still unread.
    if (out.size - out.wr < 4) return CodingProgress::OutputUnderflow;
    const Kern::Char v = c - 0x10000;
    putUnit(out.raw + out.wr, 0xD800 + (v >> 10));
    putUnit(out.raw + out.wr + 2, 0xDC00 + (v & 0x3FF));
    out.wr += 4;
    in.rd += 1;
  }
}
}  // namespace

// Decodes until the output is full or the remaining input cannot be decided, and leaves undecided
// bytes unread for the next call. Unpaired surrogates come out as characters of their own value,
// so InvalidSequence does not occur here.
CodingProgress utf16le_b_decode(TC::ByteBuffer& in, TC::CharBuffer& out) {
  while (true) {
    if (out.wr == out.size) return CodingProgress::OutputUnderflow;
    const std::size_t have = in.wr - in.rd;
    if (have < 2) return CodingProgress::InputUnderflow;
    const Kern::Char u1 = unitAt(in.raw + in.rd);
    // With only two or three bytes left the next unit cannot be read in full. A unit that is not a
    // high surrogate cannot start a pair and is written at once.
    if (have < 4) {
      // A high surrogate may be the first half of a pair the next buffer completes.
      if (isHigh(u1)) return CodingProgress::InputUnderflow;
      out.raw[out.wr++] = u1;
      in.rd += 2;
      continue;
    }
    const Kern::Char u2 = unitAt(in.raw + in.rd + 2);
    if (isHigh(u1) && u2 >= 0xDC00 && u2 <= 0xDFFF) {
      out.raw[out.wr++] = ((u1 - 0xD800) << 10) + (u2 - 0xDC00) + 0x10000;
      in.rd += 4;
    } else {
      out.raw[out.wr++] = u1;
      // Only the first unit is consumed, because the second may start a pair itself: D83D D83D
      // DE00 decodes to D83D followed by U+1F600.
      in.rd += 2;
    }
  }
}
CodingProgress utf16le_b_encode(TC::CharBuffer& in, TC::ByteBuffer& out) { return encodeUnits<true>(in, out); }
// Needs no look-ahead, since every unit stands alone; a single leftover byte stays unread and
// reports InputUnderflow.
CodingProgress ucs2le_decode(TC::ByteBuffer& in, TC::CharBuffer& out) {
  while (true) {
    if (out.wr == out.size) return CodingProgress::OutputUnderflow;
    if (in.wr - in.rd < 2) return CodingProgress::InputUnderflow;
    out.raw[out.wr++] = unitAt(in.raw + in.rd);
    in.rd += 2;
  }
}
CodingProgress ucs2le_encode(TC::CharBuffer& in, TC::ByteBuffer& out) { return encodeUnits<false>(in, out); }

// The decoding step is stored in the field named encode. The mode is captured by value because the
// recovery action outlives this call.
TC::TextDecoder utf16le_b_DF(CodingFailureMode mode) {
  TC::TextDecoder d;
  d.encode = utf16le_b_decode;
  d.recover = [mode](TC::ByteBuffer& in, TC::CharBuffer& out) {
    // At the end of input a held high surrogate is written as it is.
    if (in.available() >= 2 && isHigh(unitAt(in.raw + in.rd))) {
      // Without room nothing is consumed, so the held unit is still there for a later attempt.
      if (out.room() == 0) return;
      out.raw[out.wr++] = unitAt(in.raw + in.rd);
      in.rd += 2;
      return;
    }
    // Other leftovers, such as a single trailing byte, are handled according to the mode.
    TC::recoverDecode(mode, in, out);
  };
  return d;
}
namespace {
template <class Step>
TC::TextEncoder unitEncoder(Step step, CodingFailureMode mode) {
  TC::TextEncoder e;
  e.encode = step;
  e.recover = [mode](TC::CharBuffer& in, TC::ByteBuffer& out) { TC::recoverEncode(mode, in, out, 2); };
  return e;
}
}  // namespace
TC::TextEncoder utf16le_b_EF(CodingFailureMode mode) { return unitEncoder(utf16le_b_encode, mode); }
TC::TextDecoder ucs2le_DF(CodingFailureMode mode) {
  TC::TextDecoder d;
  d.encode = ucs2le_decode;
  d.recover = [mode](TC::ByteBuffer& in, TC::CharBuffer& out) { TC::recoverDecode(mode, in, out); };
  return d;
}
TC::TextEncoder ucs2le_EF(CodingFailureMode mode) { return unitEncoder(ucs2le_encode, mode); }
// Holds factories rather than codecs: each call of a stored lambda builds a new decoder or encoder
// with the chosen mode.
TextEncoding mkUTF16le_b(CodingFailureMode mode) {
  return {"UTF-16LE_b", [mode] { return utf16le_b_DF(mode); }, [mode] { return utf16le_b_EF(mode); }};
}
TextEncoding mkUcs2le(CodingFailureMode mode) {
  return {"UCS-2LE", [mode] { return ucs2le_DF(mode); }, [mode] { return ucs2le_EF(mode); }};
}
// The shared instance is fixed to ErrorOnCodingFailure; a different mode needs its own encoding
// from mkUTF16le_b.
const TextEncoding& utf16le_b() {
  static constinit Kern::Once<const TextEncoding> e;
  return e.get([] { return mkUTF16le_b(CodingFailureMode::ErrorOnCodingFailure); });
}
const TextEncoding& ucs2le() {
  static constinit Kern::Once<const TextEncoding> e;
  return e.get([] { return mkUcs2le(CodingFailureMode::ErrorOnCodingFailure); });
}

namespace {
Kern::String displayText(const std::exception& e) {
  // The more specific type must be tried first, as what() is the fallback for other standard
  // exceptions.
  if (const auto* s = dynamic_cast<const Kern::SomeException*>(&e)) return Kern::fromUtf8(s->displayException());
  return Kern::fromUtf8(e.what());
}
}  // namespace

// Everything derived from std::exception becomes a Left, including a failed allocation; other
// thrown types pass through.
Kern::Either<EncodingException, ShortByteString> encodeWithTE(const TextEncoding& enc, Kern::StringView s) {
  try {
    const std::vector<std::uint8_t> bytes = TC::encodeAll(enc, s);
    return Kern::Right(ShortByteString(bytes));
  } catch (const std::exception& e) {
    return Kern::Left(EncodingError(displayText(e), std::nullopt));
  }
}
Kern::Either<EncodingException, Kern::String> decodeWithTE(const TextEncoding& enc, const ShortByteString& bytes) {
  try {
    return Kern::Right(TC::decodeAll(enc, bytes.data(), bytes.size()));
  } catch (const std::exception& e) {
    return Kern::Left(EncodingError(displayText(e), std::nullopt));
  }
}

// Exceptions from the codec are not caught here, so the Posix functions pass them on instead of
// returning an Either as encodeWithTE does.
std::vector<std::uint8_t> encodeFileSystem(Kern::StringView s) { return TC::encodeAll(TC::getFileSystemEncoding(), s); }
PosixString encodeWithBasePosix(Kern::StringView s) { return PosixString(ShortByteString(encodeFileSystem(s))); }
Kern::String peekFilePathPosix(const std::uint8_t* p, std::size_t n) {
  return TC::decodeAll(TC::getFileSystemEncoding(), p, n);
}
Kern::String decodeWithBasePosix(const PosixString& s) {
  return peekFilePathPosix(s.getPosixString().data(), s.getPosixString().size());
}

WindowsString encodeWithBaseWindows(Kern::StringView s) {
  return WindowsString(Data::ByteString::Short::packWord16(charsToCWchars(s)));
}
Kern::String peekFilePathWin(const std::uint16_t* p, std::int64_t count) {
  // Stops a negative count before the cast makes it a huge length, and leaves p unread when there
  // is nothing to decode.
  if (count <= 0) return Kern::String();
  return cWcharsToChars(std::span<const std::uint16_t>(p, static_cast<std::size_t>(count)));
}
// unpackWord16 raises the unevenness error for an odd byte count; any even string decodes,
// unpaired surrogates included.
Kern::String decodeWithBaseWindows(const WindowsString& s) {
  return cWcharsToChars(Data::ByteString::Short::unpackWord16(s.getWindowsString()));
}

}  // namespace System::OsPath::Encoding::Internal
