/*
 * Converts between characters and UTF-8 bytes, lazily over lists and in one go over contiguous
 * input. The position types share more, peek and next, so one decoding step and one
 * well-formedness test serve the different input forms; peek and next may be called only while
 * more() holds. Decoding puts a replacement character for a bad sequence and goes on, whereas the
 * test gives up at the first one.
 */
#include <Codec/Binary/UTF8/String.hpp>

#include <string>

#include <Codec/Binary/UTF8/detail/Step.hpp>
#include <Kern/Exception.hpp>

namespace Codec::Binary::UTF8::String {

namespace {

using detail::kReplacement;

// A lead byte 0xC0 to 0xFD: the continuations it wants, the bits it starts
// the value with, and the least value of its length.
struct Lead {
  int k;
  std::uint32_t v, least;
};
// Callers must have ruled out c below 0xC0 and above 0xFD. For 0xE2 the result is two
// continuations, starting bits 2 and least value 0x800.
Lead leadOf(std::uint32_t c) {
  if (c < 0xE0) return {1, c & 0x1F, 0x80};
  if (c < 0xF0) return {2, c & 0x0F, 0x800};
  if (c < 0xF8) return {3, c & 0x07, 0x10000};
  if (c < 0xFC) return {4, c & 0x03, 0x200000};
  return {5, c & 0x01, 0x4000000};
}

// One character of the list variant at p (which has a byte), p left where
// decoding goes on: after the sequence, or at the byte that broke it.
template <class P>
Char listStep(P& p) {
  const std::uint32_t c = p.peek();
  // The lead byte is consumed before any check, so every call advances and the decoding loops end.
  p.next();
  if (c < 0x80) return Char(c);
  if (c < 0xC0 || c >= 0xFE) return kReplacement;
  // Five and six byte forms are read to their end although their values cannot pass the final
  // check, so a complete one gives a single replacement.
  auto [k, v, least] = leadOf(c);
  for (int i = 0; i < k; ++i) {
    if (!p.more()) return kReplacement;
    const std::uint32_t d = p.peek();
    // The offending byte is not consumed, as it may start a character itself: E2 41 gives a
    // replacement, then "A".
    if ((d & 0xC0) != 0x80) return kReplacement;
    p.next();
    // E2 82 AC: v goes from 2 to 0x82 to 0x20AC.
    v = (v << 6) | (d & 0x3F);
  }
  // v < least catches overlong forms: C0 80 gives 0, below 0x80.
  if (v < least || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF) || v == 0xFFFE || v == 0xFFFF) return kReplacement;
  return Char(v);
}

struct SpanPos {
  std::span<const std::uint8_t> s;
  std::size_t i = 0;
  bool more() const { return i < s.size(); }
  std::uint32_t peek() const { return s[i]; }
  void next() { ++i; }
};

struct ListPos {
  ByteList xs;
  bool more() const { return !xs.null(); }
  std::uint32_t peek() const { return xs.head(); }
  void next() { xs = xs.tail(); }
};

// Characters taken as bytes, each checked when it is reached.
std::uint8_t toWord8(Char c) {
  if (c > 0xFF)
    Kern::errorWithoutStackTrace("Enum.toEnum{Word8}: tag (" + std::to_string(std::uint32_t(c)) +
                                 ") is outside of bounds (0,255)");
  return std::uint8_t(c);
}

struct CharsAsBytesPos {
  CharList xs;
  bool more() const { return !xs.null(); }
  std::uint32_t peek() const { return toWord8(xs.head()); }
  void next() { xs = xs.tail(); }
};

template <class P>
CharList decodeFrom(P p) {
  // p is copied into the closure and read only when the cell is forced, so an error from toWord8
  // also waits until then.
  return CharList::defer([p]() mutable -> CharList {
    if (!p.more()) return CharList::nil();
    // This has to come before the move below, because it advances p to where the rest of the list
    // starts.
    const Char c = listStep(p);
    return CharList::cons(c, decodeFrom(std::move(p)));
  });
}

// The well-formedness test over positions of characters.
template <class P>
bool wellFormed(P p) {
  while (p.more()) {
    const std::uint32_t c = p.peek();
    p.next();
    if (c < 0x80) continue;
    // Positions here carry whole characters, so values above 0xFF can turn up and are no bytes.
    if (c > 0xFF || c < 0xC0 || c >= 0xFE) return false;
    auto [k, v, least] = leadOf(c);
    for (int i = 0; i < k; ++i) {
      if (!p.more()) return false;
      const std::uint32_t d = p.peek();
      if ((d & 0xC0) != 0x80) return false;
      p.next();
      v = (v << 6) | (d & 0x3F);
    }
    // Two bytes reach at most 0x7FF, so only the overlong check can fail.
    if (k == 1) {
      if (v < 0x80) return false;
    } else if (v < least || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF) || v == 0xFFFE || v == 0xFFFF) {
      return false;
    }
  }
  return true;
}

struct ViewPos {
  std::u32string_view s;
  std::size_t i = 0;
  bool more() const { return i < s.size(); }
  std::uint32_t peek() const { return s[i]; }
  void next() { ++i; }
};

struct CharPos {
  CharList xs;
  bool more() const { return !xs.null(); }
  std::uint32_t peek() const { return xs.head(); }
  void next() { xs = xs.tail(); }
};

// The bytes of the characters as a list of T, one character's bytes at a time.
template <class T>
Kern::LazyList<T> encodeList(const CharList& chars) {
  return Kern::LazyList<T>::defer([chars]() -> Kern::LazyList<T> {
    if (chars.null()) return Kern::LazyList<T>::nil();
    std::uint8_t b[4];
    const std::size_t n = detail::encodeTo(chars.head(), b);
    // The recursive call returns a deferred list, so only one character is encoded per forcing;
    // its bytes are then put in front, last one first.
    Kern::LazyList<T> out = encodeList<T>(chars.tail());
    for (std::size_t i = n; i-- > 0;) out = Kern::LazyList<T>::cons(T(b[i]), std::move(out));
    return out;
  });
}

}  // namespace

CharList decode(const ByteList& bytes) { return decodeFrom(ListPos{bytes}); }

Kern::String decode(std::span<const std::uint8_t> bytes) {
  Kern::String out;
  // Each step consumes at least one byte for one character, so the byte count is an upper bound.
  out.reserve(bytes.size());
  SpanPos p{bytes};
  while (p.more()) out.push_back(listStep(p));
  return out;
}
Kern::String decode(std::string_view bytes) {
  return decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

ByteList encode(const CharList& chars) { return encodeList<std::uint8_t>(chars); }

std::vector<std::uint8_t> encode(Kern::StringArg chars) {
  // Room for four bytes per character, cut down to the o bytes written.
  std::vector<std::uint8_t> out(4 * chars.size());
  std::size_t o = 0;
  for (Char c : chars) o += detail::encodeTo(c, out.data() + o);
  out.resize(o);
  return out;
}

std::vector<std::uint8_t> encodeChar(Char c) {
  std::uint8_t b[4];
  return std::vector<std::uint8_t>(b, b + detail::encodeTo(c, b));
}

CharList encodeString(const CharList& chars) { return encodeList<Char>(chars); }

Kern::String encodeString(Kern::StringArg chars) {
  const std::vector<std::uint8_t> bytes = encode(chars);
  // Each byte is widened to a character of the same value, 0 to 255.
  return Kern::String(std::u32string(bytes.begin(), bytes.end()));
}

CharList decodeString(const CharList& chars) { return decodeFrom(CharsAsBytesPos{chars}); }

// All characters are checked before decoding starts, so one above 0xFF raises even at the very
// end; the list form raises only on reaching it.
Kern::String decodeString(Kern::StringArg chars) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(chars.size());
  for (Char c : chars) bytes.push_back(toWord8(c));
  return decode(std::span<const std::uint8_t>(bytes));
}

bool isUTF8Encoded(Kern::StringArg chars) { return wellFormed(ViewPos{chars}); }
bool isUTF8Encoded(const CharList& chars) { return wellFormed(CharPos{chars}); }

Kern::String utf8Encode(Kern::StringArg chars) {
  // Text that already reads as UTF-8 bytes is returned unchanged, which avoids encoding twice: the
  // characters C3 A9 stay, while a lone E9 fails the test and becomes C3 A9.
  if (isUTF8Encoded(chars)) return Kern::String(std::u32string(chars));
  return encodeString(chars);
}

}  // namespace Codec::Binary::UTF8::String
