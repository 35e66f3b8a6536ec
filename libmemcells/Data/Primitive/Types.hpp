// The interface of element types stored unboxed.
//
// Prim<T> is specialised per element type. Its static members, in order:
//   sizeOfTypeRaw(), sizeOfRaw(x), alignmentOfTypeRaw(), alignmentRaw(x),
//   indexByteArrayRaw(a, i), readByteArrayRaw(ma, i),
//   writeByteArrayRaw(ma, i, x), setByteArrayRaw(ma, off, n, x),
//   indexOffAddrRaw(p, i), readOffAddrRaw(p, i), writeOffAddrRaw(p, i, x),
//   setOffAddrRaw(p, off, n, x).
// The boxed queries sizeOfType<T>(), sizeOf(x), alignmentOfType<T>() and
// alignment(x) are free functions over them.
// Indexes, offsets and counts are in elements. Element i lies at byte
// i * size, in the machine's little-endian order; loads and stores go through
// memcpy, so no alignment is assumed. PrimDefaults<T, Self> supplies the
// slots that may be left out.
#pragma once

#include <Data/Primitive/Internal/Operations.hpp>
#include <Data/Primitive/Internal/Storage.hpp>
#include <Foreign/StablePtr.hpp>
#include <Kern/Exception.hpp>

#include <bit>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <Kern/Once.hpp>

namespace Data::Primitive {

using Word = std::uint64_t;
using Int8 = std::int8_t;
using Int16 = std::int16_t;
using Int32 = std::int32_t;
using Int64 = std::int64_t;
using Word8 = std::uint8_t;
using Word16 = std::uint16_t;
using Word32 = std::uint32_t;
using Word64 = std::uint64_t;

// The C and POSIX types are the platform's own types.
using CChar = char;
using CSChar = signed char;
using CUChar = unsigned char;
using CBool = unsigned char;
using CCc = unsigned char;
using CShort = short;
using CUShort = unsigned short;
using CInt = int;
using CUInt = unsigned int;
using CWchar = wchar_t;
using CSigAtomic = int;
using CPid = int;
using CKey = int;
using CClockId = int;
using Fd = int;
using CGid = unsigned int;
using CUid = unsigned int;
using CId = unsigned int;
using CMode = unsigned int;
using CTcflag = unsigned int;
using CSpeed = unsigned int;
using CUSeconds = unsigned int;
using CLong = long;
using CULong = unsigned long;
using CLLong = long long;
using CULLong = unsigned long long;
using CPtrdiff = long;
using CIntPtr = long;
using CIntMax = long;
using CSsize = long;
using COff = long;
using CBlkSize = long;
using CBlkCnt = long;
using CTime = long;
using CClock = long;
using CSUSeconds = long;
using CSize = unsigned long;
using CUIntPtr = unsigned long;
using CUIntMax = unsigned long;
using CDev = unsigned long;
using CIno = unsigned long;
using CNlink = unsigned long;
using CRLim = unsigned long;
using CFsBlkCnt = unsigned long;
using CFsFilCnt = unsigned long;
using CTimer = unsigned long;
using CFloat = float;
using CDouble = double;

// Address-sized integers: the bits of Int and Word, filled as addresses.
struct IntPtr {
  // The signed and the unsigned wrapper order the same bits differently: with every bit set the
  // value is -1 here, below 0, but the largest value in WordPtr. Both are trivially copyable and
  // address-sized, which the bit_cast in bitsOf needs when they are filled through FillPtr.
  std::intptr_t value = 0;
  friend bool operator==(IntPtr, IntPtr) = default;
  friend auto operator<=>(IntPtr, IntPtr) = default;
};
struct WordPtr {
  std::uintptr_t value = 0;
  friend bool operator==(WordPtr, WordPtr) = default;
  friend auto operator<=>(WordPtr, WordPtr) = default;
};
// A stable reference to a value of type A, as an address (the platform's).
using ::Foreign::StablePtr;

// Left undefined, so a type without a specialisation is incomplete and IsPrim<T> is simply false
// for it.
template <class T>
struct Prim;

// Checks one slot only; the others are looked up when a function that uses them is instantiated.
template <class T>
concept IsPrim = requires {
  { Prim<T>::sizeOfTypeRaw() } -> std::convertible_to<Int>;
};

// Must not return: get() would go on to dereference the null pointer that a placeholder holds.
[[noreturn]] void primDummyError();

// The value argument of sizeOf and alignment: never examined by a correct
// implementation. It may be a placeholder, which raises when examined.
template <class T>
class Unexamined {
 public:
  // Keeps the address of x, not a copy, so x must outlive this object. sizeOf and alignment meet
  // this by building it inside the call from their own reference parameter.
  Unexamined(const T& x) noexcept : p_(&x) {}  // NOLINT: implicit by design
  static Unexamined dummy() noexcept { return Unexamined(Kind::Dummy); }
  static Unexamined undefined() noexcept { return Unexamined(Kind::Undefined); }
  // The kind is tested first because p_ is null for both placeholders; a query that needs the
  // value thus raises where it would otherwise read through null.
  const T& get() const {
    if (kind_ == Kind::Dummy) primDummyError();
    if (kind_ == Kind::Undefined) Kern::undefined();
    return *p_;
  }

 private:
  enum class Kind : unsigned char { Value, Dummy, Undefined };
  explicit Unexamined(Kind k) noexcept : kind_(k) {}
  const T* p_ = nullptr;
  Kind kind_ = Kind::Value;
};

// The generic fill loops: nothing for a count of 0 or less.
template <class T, class P = Prim<T>, class S>
void defaultSetByteArrayRaw(const MutableByteArray<S>& a, Int off, Int n, const T& x) {
  // P is the implementation whose write slot is used; PrimDefaults passes Self, so a type's own
  // writer sets each element. With off 3 and n 2 the elements written are 3 and 4.
  for (Int k = 0; k < n; ++k) P::writeByteArrayRaw(a, off + k, x);
}

template <class T, class P = Prim<T>>
void defaultSetOffAddrRaw(void* p, Int off, Int n, const T& x) {
  for (Int k = 0; k < n; ++k) P::writeOffAddrRaw(p, off + k, x);
}

// The defaults of the optional slots; Self is the implementation.
template <class T, class Self>
struct PrimDefaults {
  // This slot and sizeOfRaw are defined through each other, as are the two alignment slots. An
  // implementation must define at least one of each pair, or the calls go round without end. If it
  // defines only sizeOfRaw, this passes a dummy, which raises should that function examine it.
  static Int sizeOfTypeRaw() { return Self::sizeOfRaw(Unexamined<T>::dummy()); }
  static Int sizeOfRaw(Unexamined<T>) { return Self::sizeOfTypeRaw(); }
  static Int alignmentOfTypeRaw() { return Self::alignmentRaw(Unexamined<T>::dummy()); }
  static Int alignmentRaw(Unexamined<T>) { return Self::alignmentOfTypeRaw(); }
  template <class S>
  static void setByteArrayRaw(const MutableByteArray<S>& a, Int off, Int n, const T& x) {
    defaultSetByteArrayRaw<T, Self>(a, off, n, x);
  }
  static void setOffAddrRaw(void* p, Int off, Int n, const T& x) { defaultSetOffAddrRaw<T, Self>(p, off, n, x); }
};

namespace detail {

// The cast of sizeof to Int keeps the product signed, so a negative i steps back from base: with a
// 4-byte T, i = 3 reads from byte 12 and i = -1 from byte -4. T must be default-constructible and
// trivially copyable, and the caller answers for the bounds.
template <class T>
inline T loadAt(const void* base, Int i) noexcept {
  T x;
  std::memcpy(&x, static_cast<const std::byte*>(base) + i * static_cast<Int>(sizeof(T)), sizeof(T));
  return x;
}

template <class T>
inline void storeAt(void* base, Int i, const T& x) noexcept {
  std::memcpy(static_cast<std::byte*>(base) + i * static_cast<Int>(sizeof(T)), &x, sizeof(T));
}

// Gives the unsigned image that the C fills take. bit_cast compiles only if T and Bits have equal
// size, so pairing an element with a fill of the wrong width is rejected at compile time; a 16-bit
// -1 becomes 0xFFFF. Pointers take the other branch, where the integer cast makes no such check.
template <class Bits, class T>
inline Bits bitsOf(T x) noexcept {
  if constexpr (std::is_pointer_v<T>)
    return static_cast<Bits>(reinterpret_cast<std::uintptr_t>(x));
  else
    return std::bit_cast<Bits>(x);
}

// How each width fills; the 8-bit byte-array fill is the plain byte fill.
struct Fill8 {
  template <class T>
  static void array(void* p, Int off, Int n, T x) noexcept {
    // A negative n cast to size_t would become a huge length, and memset has no guard of its own.
    // One element is one byte, so off needs no scaling.
    if (n > 0)
      std::memset(static_cast<std::byte*>(p) + off, static_cast<int>(bitsOf<std::uint8_t>(x)),
                  static_cast<std::size_t>(n));
  }
  template <class T>
  static void addr(void* p, Int off, Int n, T x) noexcept {
    // No test of n here: a negative count arrives with its top bit set, which
    // lmprimitive_memset_Word8 treats as empty.
    lmprimitive_memset_Word8(p, off, static_cast<std::size_t>(n), bitsOf<std::uint8_t>(x));
  }
};
// Turns x into its bits once and hands them to Fn, which scales off and n by its own element
// width. That width must be sizeof(T), or the fill would not line up with loadAt and storeAt.
template <class Bits, auto Fn>
struct FillWith {
  template <class T>
  static void array(void* p, Int off, Int n, T x) noexcept {
    Fn(p, off, static_cast<std::size_t>(n), bitsOf<Bits>(x));
  }
  template <class T>
  static void addr(void* p, Int off, Int n, T x) noexcept {
    Fn(p, off, static_cast<std::size_t>(n), bitsOf<Bits>(x));
  }
};
// Serves raw pointers, StablePtr, IntPtr and WordPtr alike: each becomes a uintptr_t first and
// then the void* that the C function takes.
struct FillPtr {
  template <class T>
  static void array(void* p, Int off, Int n, T x) noexcept {
    lmprimitive_memset_Ptr(p, off, static_cast<std::size_t>(n), reinterpret_cast<void*>(bitsOf<std::uintptr_t>(x)));
  }
  template <class T>
  static void addr(void* p, Int off, Int n, T x) noexcept {
    array(p, off, n, x);
  }
};
using Fill16 = FillWith<std::uint16_t, &lmprimitive_memset_Word16>;
using Fill32 = FillWith<std::uint32_t, &lmprimitive_memset_Word32>;
using Fill64 = FillWith<std::uint64_t, &lmprimitive_memset_Word64>;
using FillWord = FillWith<std::uintptr_t, &lmprimitive_memset_Word>;
using FillChar = FillWith<std::uint32_t, &lmprimitive_memset_Char>;
// Not a template, as the C function takes the float itself and copies its bits; -0.0 therefore
// keeps its sign bit in the filled elements.
struct FillFloat {
  static void array(void* p, Int off, Int n, float x) noexcept {
    lmprimitive_memset_Float(p, off, static_cast<std::size_t>(n), x);
  }
  static void addr(void* p, Int off, Int n, float x) noexcept { array(p, off, n, x); }
};
struct FillDouble {
  static void array(void* p, Int off, Int n, double x) noexcept {
    lmprimitive_memset_Double(p, off, static_cast<std::size_t>(n), x);
  }
  static void addr(void* p, Int off, Int n, double x) noexcept { array(p, off, n, x); }
};

}  // namespace detail

// The implementation of a fixed-width element: size = alignment = sizeof(T).
template <class T, class Fill>
struct PrimFixed {
  static constexpr Int sizeOfTypeRaw() noexcept { return sizeof(T); }
  // Ignores its argument, so even a placeholder gives the size without raising.
  static constexpr Int sizeOfRaw(Unexamined<T>) noexcept { return sizeof(T); }
  static constexpr Int alignmentOfTypeRaw() noexcept { return sizeof(T); }
  static constexpr Int alignmentRaw(Unexamined<T>) noexcept { return sizeof(T); }
  // Element i starts i * sizeof(T) bytes into the contents. No bound is checked, so i must lie
  // from 0 to one less than the element count.
  static T indexByteArrayRaw(const ByteArray& a, Int i) noexcept { return detail::loadAt<T>(a.contents(), i); }
  template <class S>
  static T readByteArrayRaw(const MutableByteArray<S>& a, Int i) noexcept {
    return detail::loadAt<T>(a.contents(), i);
  }
  template <class S>
  static void writeByteArrayRaw(const MutableByteArray<S>& a, Int i, T x) noexcept {
    detail::storeAt<T>(a.contents(), i, x);
  }
  template <class S>
  static void setByteArrayRaw(const MutableByteArray<S>& a, Int off, Int n, T x) noexcept {
    Fill::array(a.contents(), off, n, x);
  }
  static T indexOffAddrRaw(const void* p, Int i) noexcept { return detail::loadAt<T>(p, i); }
  static T readOffAddrRaw(const void* p, Int i) noexcept { return detail::loadAt<T>(p, i); }
  static void writeOffAddrRaw(void* p, Int i, T x) noexcept { detail::storeAt<T>(p, i, x); }
  static void setOffAddrRaw(void* p, Int off, Int n, T x) noexcept { Fill::addr(p, off, n, x); }
};

// clang-format off
template <> struct Prim<unsigned char> : PrimFixed<unsigned char, detail::Fill8> {};
// The specialisations name the built-in types, not the aliases above, so an alias finds its match
// whichever built-in type the platform gives it. Adding one for Int64 beside those for long and
// long long would define the same type twice.
template <> struct Prim<signed char> : PrimFixed<signed char, detail::Fill8> {};
template <> struct Prim<char> : PrimFixed<char, detail::Fill8> {};
template <> struct Prim<unsigned short> : PrimFixed<unsigned short, detail::Fill16> {};
template <> struct Prim<short> : PrimFixed<short, detail::Fill16> {};
template <> struct Prim<unsigned int> : PrimFixed<unsigned int, detail::Fill32> {};
template <> struct Prim<int> : PrimFixed<int, detail::Fill32> {};
// Relies on a 4-byte wchar_t; with another width the fill does not compile.
template <> struct Prim<wchar_t> : PrimFixed<wchar_t, detail::Fill32> {};
template <> struct Prim<unsigned long> : PrimFixed<unsigned long, detail::FillWord> {};
template <> struct Prim<long> : PrimFixed<long, detail::FillWord> {};
template <> struct Prim<unsigned long long> : PrimFixed<unsigned long long, detail::Fill64> {};
template <> struct Prim<long long> : PrimFixed<long long, detail::Fill64> {};
template <> struct Prim<float> : PrimFixed<float, detail::FillFloat> {};
template <> struct Prim<double> : PrimFixed<double, detail::FillDouble> {};
template <> struct Prim<char32_t> : PrimFixed<char32_t, detail::FillChar> {};
template <class A> struct Prim<A*> : PrimFixed<A*, detail::FillPtr> {};
template <class A> struct Prim<StablePtr<A>> : PrimFixed<StablePtr<A>, detail::FillPtr> {};
template <> struct Prim<IntPtr> : PrimFixed<IntPtr, detail::FillPtr> {};
template <> struct Prim<WordPtr> : PrimFixed<WordPtr, detail::FillPtr> {};
// clang-format on

// Complex numbers: element i is the pair of A-elements 2i (real part) and
// 2i + 1 (imaginary part).
template <class A>
struct Prim<std::complex<A>> : PrimDefaults<std::complex<A>, Prim<std::complex<A>>> {
  using C = std::complex<A>;
  using PA = Prim<A>;
  // Cached per component type: the first call works the size out from sizeOfRaw, later calls
  // return the stored number.
  static Int sizeOfTypeRaw() {
    static constinit Kern::Once<const Int> n;
    return n.get([] { return sizeOfRaw(Unexamined<C>::dummy()); });
  }
  // Twice the component's size, so 16 for a complex double. The argument is ignored and the
  // component gets the undefined placeholder, so A's sizeOfRaw must work from the type alone.
  static Int sizeOfRaw(Unexamined<C>) { return 2 * PA::sizeOfRaw(Unexamined<A>::undefined()); }
  static Int alignmentOfTypeRaw() {
    static constinit Kern::Once<const Int> n;
    return n.get([] { return alignmentRaw(Unexamined<C>::dummy()); });
  }
  // Not doubled: a pair needs only the alignment of its component, 8 for a complex double beside
  // its size of 16.
  static Int alignmentRaw(Unexamined<C>) { return PA::alignmentRaw(Unexamined<A>::undefined()); }
  static C indexByteArrayRaw(const ByteArray& a, Int i) {
    // With double components and i = 1 these are the A-elements 2 and 3, at bytes 16 and 24, which
    // agrees with element 1 of size 16.
    A re = PA::indexByteArrayRaw(a, 2 * i);
    A im = PA::indexByteArrayRaw(a, 2 * i + 1);
    return C(re, im);
  }
  template <class S>
  static C readByteArrayRaw(const MutableByteArray<S>& a, Int i) {
    A re = PA::readByteArrayRaw(a, 2 * i);
    A im = PA::readByteArrayRaw(a, 2 * i + 1);
    return C(re, im);
  }
  template <class S>
  static void writeByteArrayRaw(const MutableByteArray<S>& a, Int i, const C& x) {
    PA::writeByteArrayRaw(a, 2 * i, x.real());
    PA::writeByteArrayRaw(a, 2 * i + 1, x.imag());
  }
  template <class S>
  static void setByteArrayRaw(const MutableByteArray<S>& a, Int off, Int n, const C& x) {
    // The two parts alternate, so A's own fill, which repeats one value, cannot be used. With off
    // 3 and n 2 the A-elements 6 to 9 are written; an n of 0 or less writes nothing.
    for (Int k = 0; k < n; ++k) {
      PA::writeByteArrayRaw(a, 2 * (off + k), x.real());
      PA::writeByteArrayRaw(a, 2 * (off + k) + 1, x.imag());
    }
  }
  static C indexOffAddrRaw(const void* p, Int i) {
    A re = PA::indexOffAddrRaw(p, 2 * i);
    A im = PA::indexOffAddrRaw(p, 2 * i + 1);
    return C(re, im);
  }
  static C readOffAddrRaw(const void* p, Int i) {
    A re = PA::readOffAddrRaw(p, 2 * i);
    A im = PA::readOffAddrRaw(p, 2 * i + 1);
    return C(re, im);
  }
  static void writeOffAddrRaw(void* p, Int i, const C& x) {
    PA::writeOffAddrRaw(p, 2 * i, x.real());
    PA::writeOffAddrRaw(p, 2 * i + 1, x.imag());
  }
  static void setOffAddrRaw(void* p, Int off, Int n, const C& x) {
    for (Int k = 0; k < n; ++k) {
      PA::writeOffAddrRaw(p, 2 * (off + k), x.real());
      PA::writeOffAddrRaw(p, 2 * (off + k) + 1, x.imag());
    }
  }
};

// The implementation of a single-field wrapper W of an A (Sum, Down,
// Identity, ...): every slot is A's, the wrapper converted bit for bit.
//   template <class A> struct Prim<Sum<A>> : PrimVia<Sum<A>, A> {};
template <class W, class A>
struct PrimVia {
  // bit_cast requires these conditions; equal size also means that W adds nothing to A, so an
  // array of W has the byte layout of an array of A.
  static_assert(sizeof(W) == sizeof(A) && std::is_trivially_copyable_v<W> && std::is_trivially_copyable_v<A>);
  using PA = Prim<A>;
  static W wrap(const A& a) noexcept { return std::bit_cast<W>(a); }
  static A unwrap(const W& w) noexcept { return std::bit_cast<A>(w); }
  static Int sizeOfTypeRaw() { return PA::sizeOfTypeRaw(); }
  static Int sizeOfRaw(Unexamined<W>) { return PA::sizeOfTypeRaw(); }
  static Int alignmentOfTypeRaw() { return PA::alignmentOfTypeRaw(); }
  static Int alignmentRaw(Unexamined<W>) { return PA::alignmentOfTypeRaw(); }
  static W indexByteArrayRaw(const ByteArray& a, Int i) { return wrap(PA::indexByteArrayRaw(a, i)); }
  template <class S>
  static W readByteArrayRaw(const MutableByteArray<S>& a, Int i) {
    return wrap(PA::readByteArrayRaw(a, i));
  }
  template <class S>
  static void writeByteArrayRaw(const MutableByteArray<S>& a, Int i, const W& x) {
    PA::writeByteArrayRaw(a, i, unwrap(x));
  }
  template <class S>
  static void setByteArrayRaw(const MutableByteArray<S>& a, Int off, Int n, const W& x) {
    // Unwraps once and uses A's own fill, so a wrapped double gets the bulk fill of FillDouble
    // instead of a loop of single writes.
    PA::setByteArrayRaw(a, off, n, unwrap(x));
  }
  static W indexOffAddrRaw(const void* p, Int i) { return wrap(PA::indexOffAddrRaw(p, i)); }
  static W readOffAddrRaw(const void* p, Int i) { return wrap(PA::readOffAddrRaw(p, i)); }
  static void writeOffAddrRaw(void* p, Int i, const W& x) { PA::writeOffAddrRaw(p, i, unwrap(x)); }
  static void setOffAddrRaw(void* p, Int off, Int n, const W& x) { PA::setOffAddrRaw(p, off, n, unwrap(x)); }
};

// Boxed size queries.
template <IsPrim T>
Int sizeOfType() {
  return Prim<T>::sizeOfTypeRaw();
}
template <IsPrim T>
Int sizeOf(const T& x) {
  return Prim<T>::sizeOfRaw(Unexamined<T>(x));
}
template <IsPrim T>
Int alignmentOfType() {
  return Prim<T>::alignmentOfTypeRaw();
}
template <IsPrim T>
Int alignment(const T& x) {
  return Prim<T>::alignmentRaw(Unexamined<T>(x));
}

// Any Prim type seen through the storable interface.
template <class A>
struct PrimStorable {
  A getPrimStorable;

  // The argument only selects the type; the size is worked out once for each A and kept.
  static Int sizeOf(const PrimStorable&) {
    static constinit Kern::Once<const Int> n;
    return n.get([] { return Prim<A>::sizeOfTypeRaw(); });
  }
  [[nodiscard]] static Int alignment(const PrimStorable&) {
    static constinit Kern::Once<const Int> n;
    return n.get([] { return Prim<A>::alignmentOfTypeRaw(); });
  }
  static PrimStorable peekElemOff(const void* p, Int i) { return {Prim<A>::readOffAddrRaw(p, i)}; }
  static void pokeElemOff(void* p, Int i, const PrimStorable& x) { Prim<A>::writeOffAddrRaw(p, i, x.getPrimStorable); }
  static PrimStorable peekByteOff(const void* p, Int off) {
    // Moves the base by off bytes and reads element 0, since readOffAddrRaw can only step in whole
    // elements. With A = double and off = 12 this reads bytes 12 to 19; the memcpy in loadAt makes
    // such an unaligned place readable.
    return {Prim<A>::readOffAddrRaw(static_cast<const std::byte*>(p) + off, 0)};
  }
  static void pokeByteOff(void* p, Int off, const PrimStorable& x) {
    Prim<A>::writeOffAddrRaw(static_cast<std::byte*>(p) + off, 0, x.getPrimStorable);
  }
  static PrimStorable peek(const void* p) { return {Prim<A>::readOffAddrRaw(p, 0)}; }
  static void poke(void* p, const PrimStorable& x) { Prim<A>::writeOffAddrRaw(p, 0, x.getPrimStorable); }
};

}  // namespace Data::Primitive
