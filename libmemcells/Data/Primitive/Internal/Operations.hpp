// Element fills as steps over a mutable byte array or a raw address, and the
// exported C memory functions beneath them.
#pragma once

#include <Data/Primitive/Internal/Storage.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>

extern "C" {
void lmprimitive_memcpy(void* dst, std::ptrdiff_t doff, const void* src, std::ptrdiff_t soff, std::size_t len);
void lmprimitive_memmove(void* dst, std::ptrdiff_t doff, const void* src, std::ptrdiff_t soff, std::size_t len);
int lmprimitive_memcmp(const void* a, const void* b, std::size_t len);
int lmprimitive_memcmp_offset(const void* a, std::ptrdiff_t aoff, const void* b, std::ptrdiff_t boff, std::size_t len);
// A count with its top bit set (a negative count passed through) fills nothing.
void lmprimitive_memset_Word8(void* p, std::ptrdiff_t off, std::size_t n, std::uintptr_t v);
// The wrappers below pass offset and count unscaled: four elements from element 3 on arrive as 3
// and 4, not as the byte figures 6 and 8.
void lmprimitive_memset_Word16(void* p, std::ptrdiff_t off, std::size_t n, std::uint16_t v);
void lmprimitive_memset_Word32(void* p, std::ptrdiff_t off, std::size_t n, std::uint32_t v);
void lmprimitive_memset_Word64(void* p, std::ptrdiff_t off, std::size_t n, std::uint64_t v);
void lmprimitive_memset_Word(void* p, std::ptrdiff_t off, std::size_t n, std::uintptr_t v);
void lmprimitive_memset_Ptr(void* p, std::ptrdiff_t off, std::size_t n, void* v);
void lmprimitive_memset_Float(void* p, std::ptrdiff_t off, std::size_t n, float v);
void lmprimitive_memset_Double(void* p, std::ptrdiff_t off, std::size_t n, double v);
void lmprimitive_memset_Char(void* p, std::ptrdiff_t off, std::size_t n, std::uint32_t v);
}

namespace Data::Primitive::Internal::Operations {

using ::Data::Primitive::Int;
using ::Data::Primitive::MutableByteArray;
using Word = std::uint64_t;

// setKindArray# fills inside a mutable byte array, setKindOffAddr# at a raw
// address; offsets and counts are in elements.
#define LMPRIMITIVE_FILL_PAIR(Kind, Raw, Fn, Conv)                                            \
  template <class S>                                                                          \
  void set##Kind##ArrayRaw(const MutableByteArray<S>& a, Int off, Word n, Raw v) {            \
    Fn(a.contents(), static_cast<std::ptrdiff_t>(off), static_cast<std::size_t>(n), Conv(v)); \
  }                                                                                           \
  inline void set##Kind##OffAddrRaw(void* p, Int off, Word n, Raw v) {                        \
    Fn(p, static_cast<std::ptrdiff_t>(off), static_cast<std::size_t>(n), Conv(v));            \
  }

#define LMPRIMITIVE_SAME(v) (v)
// Two casts, because the Word8 fill takes its value in a full word: an Int8 of -1 becomes 255
// first and stays 255 when widened, where one direct cast would set every bit of the word.
#define LMPRIMITIVE_BITS8(v) static_cast<std::uintptr_t>(static_cast<std::uint8_t>(v))
#define LMPRIMITIVE_BITS16(v) static_cast<std::uint16_t>(v)
#define LMPRIMITIVE_BITS32(v) static_cast<std::uint32_t>(v)
#define LMPRIMITIVE_BITS64(v) static_cast<std::uint64_t>(v)
#define LMPRIMITIVE_BITSW(v) static_cast<std::uintptr_t>(v)
// The C function takes its value as void*, so const is dropped here; the cast changes neither the
// address nor what it points to.
#define LMPRIMITIVE_ADDR(v) const_cast<void*>(static_cast<const void*>(v))

// Each use defines two functions, here setWord8ArrayRaw and setWord8OffAddrRaw. Signed kinds share
// the fill of the unsigned kind of the same width, since the conversion keeps the bits: an Int16
// of -2 is filled as 65534. The wrappers do not compare off and n with the array's size, so the
// caller must keep the range inside it.
LMPRIMITIVE_FILL_PAIR(Word8, std::uint8_t, lmprimitive_memset_Word8, LMPRIMITIVE_BITS8)
LMPRIMITIVE_FILL_PAIR(Word16, std::uint16_t, lmprimitive_memset_Word16, LMPRIMITIVE_BITS16)
LMPRIMITIVE_FILL_PAIR(Word32, std::uint32_t, lmprimitive_memset_Word32, LMPRIMITIVE_BITS32)
LMPRIMITIVE_FILL_PAIR(Word64, std::uint64_t, lmprimitive_memset_Word64, LMPRIMITIVE_BITS64)
LMPRIMITIVE_FILL_PAIR(Word, std::uint64_t, lmprimitive_memset_Word, LMPRIMITIVE_BITSW)
LMPRIMITIVE_FILL_PAIR(Int8, std::int8_t, lmprimitive_memset_Word8, LMPRIMITIVE_BITS8)
LMPRIMITIVE_FILL_PAIR(Int16, std::int16_t, lmprimitive_memset_Word16, LMPRIMITIVE_BITS16)
LMPRIMITIVE_FILL_PAIR(Int32, std::int32_t, lmprimitive_memset_Word32, LMPRIMITIVE_BITS32)
LMPRIMITIVE_FILL_PAIR(Int64, std::int64_t, lmprimitive_memset_Word64, LMPRIMITIVE_BITS64)
LMPRIMITIVE_FILL_PAIR(Int, std::int64_t, lmprimitive_memset_Word, LMPRIMITIVE_BITSW)
LMPRIMITIVE_FILL_PAIR(Addr, const void*, lmprimitive_memset_Ptr, LMPRIMITIVE_ADDR)
LMPRIMITIVE_FILL_PAIR(StablePtr, const void*, lmprimitive_memset_Ptr, LMPRIMITIVE_ADDR)
LMPRIMITIVE_FILL_PAIR(Float, float, lmprimitive_memset_Float, LMPRIMITIVE_SAME)
LMPRIMITIVE_FILL_PAIR(Double, double, lmprimitive_memset_Double, LMPRIMITIVE_SAME)
LMPRIMITIVE_FILL_PAIR(WideChar, char32_t, lmprimitive_memset_Char, LMPRIMITIVE_BITS32)

#undef LMPRIMITIVE_FILL_PAIR
#undef LMPRIMITIVE_SAME
#undef LMPRIMITIVE_BITS8
#undef LMPRIMITIVE_BITS16
#undef LMPRIMITIVE_BITS32
#undef LMPRIMITIVE_BITS64
#undef LMPRIMITIVE_BITSW
#undef LMPRIMITIVE_ADDR

// The address of the first payload byte.
template <class S>
void* mutableByteArrayContentsShim(const MutableByteArray<S>& a) noexcept {
  // Points into the Block, so it is good only while some handle holds that Block; a resize that
  // moves the bytes leaves it dangling.
  return a.contents();
}

// The value is held by the caller's reference while the action runs.
template <class T, class F>
decltype(auto) keepAliveLiftedLiftedRaw(const T&, F&& action) {
  // decltype(auto) passes on exactly what the action returns, references included; a reference
  // into the held value lasts no longer than the caller's own hold on it.
  return std::forward<F>(action)();
}

// Takes the same steps as the lifted form: the value is not read, only bound by reference, so a
// temporary argument lives until the full calling expression ends.
template <class T, class F>
decltype(auto) keepAliveUnliftedLiftedRaw(const T&, F&& action) {
  return std::forward<F>(action)();
}

}  // namespace Data::Primitive::Internal::Operations
