// Text codecs: decoders (bytes to characters) and encoders (characters to
// bytes) that step over buffers, with the four recovery modes.
//
// A codec instance (BufferCodec) has a step, a recovery step, a close
// action and a state getter and setter. The step converts as much of the
// input buffer as it can into the output buffer and reports why it stopped:
// InputUnderflow (the input ran out, possibly leaving an incomplete sequence
// unread), OutputUnderflow (no room for the next result) or InvalidSequence
// (the input at the read position is invalid). The recovery step is called
// after a step stopped early with input left (an invalid sequence, or an
// incomplete one at the true end of input); it acts by the codec's failure
// mode: raise, skip the offending input, write a replacement (U+FFFD when
// decoding, '?' when encoding), or round trip (an undecodable byte 0x80..0xFF
// becomes the lone surrogate U+DC80..U+DCFF, which encodes back to the same
// byte). A replacement is written only when the output has room; otherwise
// recovery returns without advancing, and the caller makes room first. No
// step or recovery writes its input buffer.
//
// A TextEncoding is a name and two factories, each giving a fresh instance.
// The codecs here are strict UTF-8 and UTF-16LE (`utf8`, `utf16le`; any mode
// with `mkUTF8`, `mkUTF16LE`). The file-system encoding is process-wide,
// read at every call without a lock: UTF-8 in the round-trip mode until a
// program sets another with `setFileSystemEncoding` (each encoding set is
// kept for the life of the process, so that a read never waits for a set).
//
// Errors raised by recovery are IOErrors of the invalid-argument kind, at
// "recoverDecode" ("cannot decode byte sequence starting at byte 0x..") or
// "recoverEncode" ("cannot encode character U+....").
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <Kern/Char.hpp>

namespace Kern::TextCodec {

enum class CodingProgress : std::uint8_t { InputUnderflow, OutputUnderflow, InvalidSequence };
enum class CodingFailureMode : std::uint8_t {
  ErrorOnCodingFailure,
  IgnoreCodingFailure,
  TransliterateCodingFailure,
  RoundtripFailure
};

// A window on storage the caller owns: elements [rd, wr) are the input
// still to read; [wr, size) is room to write.
template <class E>
struct Buffer {
  E* raw = nullptr;
  std::size_t size = 0;
  std::size_t rd = 0;
  std::size_t wr = 0;
  [[nodiscard]] std::size_t available() const noexcept { return wr - rd; }
  [[nodiscard]] std::size_t room() const noexcept { return size - wr; }
  [[nodiscard]] bool isEmpty() const noexcept { return rd == wr; }
};
using ByteBuffer = Buffer<std::uint8_t>;
using CharBuffer = Buffer<Char>;

template <class From, class To>
struct BufferCodec {
  std::function<CodingProgress(Buffer<From>&, Buffer<To>&)> encode;
  std::function<void(Buffer<From>&, Buffer<To>&)> recover;
  std::function<void()> close = [] {};
  std::function<std::int64_t()> getState = [] { return std::int64_t{0}; };
  std::function<void(std::int64_t)> setState = [](std::int64_t) {};
};
using TextDecoder = BufferCodec<std::uint8_t, Char>;
using TextEncoder = BufferCodec<Char, std::uint8_t>;

struct TextEncoding {
  std::string textEncodingName;
  std::function<TextDecoder()> mkTextDecoder;
  std::function<TextEncoder()> mkTextEncoder;
};

// The recovery steps of the modes. `unitBytes` is the width in which an
// encoder writes its replacement '?' (1 for byte codecs, 2 for 16-bit ones).
void recoverDecode(CodingFailureMode mode, ByteBuffer& in, CharBuffer& out);
void recoverEncode(CodingFailureMode mode, CharBuffer& in, ByteBuffer& out, std::size_t unitBytes = 1);
[[noreturn]] void raiseDecodeError(std::uint8_t byte);
[[noreturn]] void raiseEncodeError(Char c);

// Runs the encoder over every character of `in` into a fresh area of `size`
// bytes, recovering on invalid and trailing incomplete input; the bytes, or
// nothing when the area was too small.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> tryFillBuffer(TextEncoder& enc, CharBuffer in,
                                                                     std::size_t size);
// Whole conversions with a fresh instance, closed at the end, raising what
// recovery raises.
[[nodiscard]] std::vector<std::uint8_t> encodeAll(const TextEncoding& e, StringArg text);
[[nodiscard]] String decodeAll(const TextEncoding& e, const std::uint8_t* bytes, std::size_t n);

[[nodiscard]] TextEncoding mkUTF8(CodingFailureMode mode);
[[nodiscard]] TextEncoding mkUTF16LE(CodingFailureMode mode);
[[nodiscard]] const TextEncoding& utf8();
[[nodiscard]] const TextEncoding& utf16le();

// The encoding of the environment's locale (LC_ALL, LC_CTYPE, LANG), strict,
// read anew at each call; the process's own locale is not touched. ASCII and
// ISO-8859-1 have codecs of their own; every other name is decoded as UTF-8.
[[nodiscard]] TextEncoding localeEncoding();

[[nodiscard]] TextEncoding getFileSystemEncoding();
void setFileSystemEncoding(TextEncoding e);

}  // namespace Kern::TextCodec
