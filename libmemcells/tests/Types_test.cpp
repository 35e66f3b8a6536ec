/*
 * Checks how element types are sized, aligned, stored, read back and filled in byte arrays and at
 * raw addresses. Two local types, Sum and Nosy, get Prim implementations first, because the tests
 * use them beside the built-in element types. The round-trip helper writes through one interface
 * and reads through the others, while the layout and fill tests compare exact bytes or overlapping
 * views of one array. The expected numbers assume 8-byte pointers and little-endian storage. The
 * tests share no state, as each builds its own arrays.
 */
#include <Data/Primitive/ByteArray.hpp>
#include <Data/Primitive/MachDeps.hpp>
#include <Data/Primitive/Types.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <vector>

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;

namespace {

// A single-field wrapper of the kind the wrapper implementations cover.
template <class A>
struct Sum {
  A getSum;
  // roundTrip compares elements with ==, so an element type used there needs this operator.
  friend bool operator==(const Sum&, const Sum&) = default;
};

// An implementation that examines its value argument for the size and
// leaves the type forms to the defaults.
struct Nosy {
  int v;
};

}  // namespace

// This specialisation stands outside the unnamed namespace because a template can be specialised
// only in a namespace that encloses it.
template <class A>
struct Data::Primitive::Prim<Sum<A>> : PrimVia<Sum<A>, A> {};

template <>
struct Data::Primitive::Prim<Nosy> : PrimDefaults<Nosy, Prim<Nosy>> {
  // Both branches give 4; what counts is that x.get() is called. With a real value, as in
  // sizeOf(Nosy{1}), it yields 4, but sizeOfType has no value to offer and raises the error tested
  // below.
  static Int sizeOfRaw(Unexamined<Nosy> x) { return x.get().v ? 4 : 4; }
  // The argument is ignored here, so alignmentOfType<Nosy>() works through the same defaults.
  static Int alignmentRaw(Unexamined<Nosy>) { return 4; }
  // A Nosy is stored as its int, so index i counts 4-byte elements: i = 2 reads bytes 8 to 11.
  static Nosy indexByteArrayRaw(const ByteArray& a, Int i) { return {Prim<int>::indexByteArrayRaw(a, i)}; }
  template <class S>
  static Nosy readByteArrayRaw(const MutableByteArray<S>& a, Int i) {
    return {Prim<int>::readByteArrayRaw(a, i)};
  }
  template <class S>
  static void writeByteArrayRaw(const MutableByteArray<S>& a, Int i, const Nosy& x) {
    Prim<int>::writeByteArrayRaw(a, i, x.v);
  }
  static Nosy indexOffAddrRaw(const void* p, Int i) { return {Prim<int>::indexOffAddrRaw(p, i)}; }
  static Nosy readOffAddrRaw(const void* p, Int i) { return {Prim<int>::readOffAddrRaw(p, i)}; }
  static void writeOffAddrRaw(void* p, Int i, const Nosy& x) { Prim<int>::writeOffAddrRaw(p, i, x.v); }
};

namespace {

// Returns a copy, so writes made to the array afterwards do not show in the result.
std::vector<std::uint8_t> bytesOf(const MutableByteArray<RealWorld>& a) {
  return std::vector<std::uint8_t>(a.contents(), a.contents() + a.size());
}

TEST(PrimSizes, SizesAndAlignmentsOfTheListedTypes) {
  EXPECT_EQ(sizeOfType<Int>(), 8);
  EXPECT_EQ(alignmentOfType<Int>(), 8);
  EXPECT_EQ(sizeOfType<char32_t>(), 4);
  EXPECT_EQ(alignmentOfType<char32_t>(), 4);
  EXPECT_EQ(sizeOfType<CShort>(), 2);
  EXPECT_EQ(alignmentOfType<CShort>(), 2);
  EXPECT_EQ(sizeOfType<CBool>(), 1);
  EXPECT_EQ(sizeOfType<std::complex<double>>(), 16);
  // A complex number aligns as one component does, so the alignment is 8 although the size is 16.
  EXPECT_EQ(alignmentOfType<std::complex<double>>(), 8);
  EXPECT_EQ(sizeOfType<Sum<Word32>>(), 4);
  EXPECT_EQ(alignmentOfType<Sum<Word32>>(), 4);
  EXPECT_EQ(sizeOfType<IntPtr>(), 8);
  EXPECT_EQ(sizeOfType<StablePtr<int>>(), 8);
  EXPECT_EQ(sizeOfType<void (*)(int)>(), 8);
  EXPECT_EQ(sizeOf(3.0f), 4);
  EXPECT_EQ(MachDeps::sIZEOF_CHAR, 4);
  EXPECT_EQ(MachDeps::sIZEOF_INT16, 2);
}

TEST(PrimSizes, DefaultTypeSizeThroughAnExaminingSizeOfRaisesTheMistake) {
  try {
    (void)sizeOfType<Nosy>();
    // Reached only when the call above returns normally, which would mean the mistake went
    // unnoticed.
    FAIL();
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Data.Primitive.Types: implementation mistake in `Prim` instance");
    EXPECT_FALSE(e.callStack().has_value());
  }
  EXPECT_EQ(sizeOf(Nosy{1}), 4);
  EXPECT_EQ(alignmentOfType<Nosy>(), 4);
}

// Every element kind written at several element offsets, then read back by
// all three readers (index, read, address), with the neighbours untouched.
template <class T>
void roundTrip(std::vector<T> values) {
  const Int w = sizeOfType<T>();
  // The array holds 8 elements, so even offset 6 leaves one element behind it to reveal a write
  // that runs too far.
  for (Int i : {0, 1, 3, 6}) {
    auto a = newByteArray(IO{}, 8 * w);
    std::memset(a.contents(), 0x5A, static_cast<std::size_t>(8 * w));
    for (const T& v : values) {
      writeByteArray<T>(a, i, v);
      // Test values must equal themselves, so a NaN cannot be put in the lists.
      EXPECT_TRUE(readByteArray<T>(a, i) == v);
      EXPECT_TRUE(Prim<T>::readOffAddrRaw(a.contents(), i) == v);
      // f is read before the next write to a, so the check does not depend on whether freezing
      // shares the storage.
      ByteArray f = unsafeFreezeByteArray(a);
      EXPECT_TRUE(indexByteArray<T>(f, i) == v);
      for (Int b = 0; b < 8 * w; ++b) {
        // With w = 4 and i = 3, bytes 12 to 15 are skipped and the other 28 must still hold the
        // filler.
        if (b < i * w || b >= (i + 1) * w) {
          EXPECT_EQ(a.contents()[b], 0x5A) << "byte " << b;
        }
      }
      std::vector<std::uint8_t> raw(static_cast<std::size_t>(w));
      Prim<T>::writeOffAddrRaw(raw.data(), 0, v);
      // Comparing bytes is stricter than ==: 0.0f and -0.0f are equal as values but differ in the
      // sign bit.
      EXPECT_EQ(0, std::memcmp(raw.data(), a.contents() + i * w, static_cast<std::size_t>(w)));
    }
  }
}

TEST(PrimRoundTrip, EveryElementKindAtOffsets) {
  roundTrip<unsigned char>({0, 1, 0xFF});
  roundTrip<signed char>({-128, -1, 0, 127});
  roundTrip<char>({'a', '\0', '\x7f'});
  roundTrip<unsigned short>({0, 0xABCD, 0xFFFF});
  roundTrip<short>({-32768, -1, 12345});
  roundTrip<unsigned int>({0, 0xDEADBEEF});
  roundTrip<int>({std::numeric_limits<int>::min(), -1, 7});
  roundTrip<wchar_t>({L'x', static_cast<wchar_t>(-5)});
  roundTrip<unsigned long>({0, 0xFFFFFFFFFFFFFFFFul, 0x0102030405060708ul});
  roundTrip<long>({std::numeric_limits<long>::min(), -1, 42});
  roundTrip<unsigned long long>({0, 0x8000000000000000ull});
  roundTrip<long long>({-9, 1ll << 62});
  roundTrip<float>({0.0f, -0.0f, 1.5f, -2.0f, std::numeric_limits<float>::infinity()});
  roundTrip<double>({0.0, -1e300, 3.25});
  roundTrip<char32_t>({U'a', U'\x10FFFF', 0});
  // Only the address of x matters; the pointers are stored and compared, never followed.
  int x = 0;
  roundTrip<int*>({nullptr, &x});
  roundTrip<void (*)()>({nullptr, +[] {}});
  roundTrip<StablePtr<int>>({StablePtr<int>{&x}});
  roundTrip<IntPtr>({IntPtr{-1}, IntPtr{5}});
  roundTrip<WordPtr>({WordPtr{~0ul}});
  roundTrip<std::complex<float>>({{1.5f, -2.0f}, {0, 0}});
  roundTrip<std::complex<double>>({{-1.0, 1e10}});
  roundTrip<Sum<Word32>>({Sum<Word32>{7}, Sum<Word32>{0xFFFFFFFF}});
}

TEST(PrimLayout, IntMinusOneAtIndexTwoSetsBytesSixteenToTwentyThree) {
  auto a = newByteArray(IO{}, 32);
  std::memset(a.contents(), 0, 32);
  writeByteArray<Int>(a, 2, -1);
  auto b = bytesOf(a);
  // Element 2 of 8-byte elements starts at byte 16, and -1 in two's complement has all bits set,
  // hence eight 0xFF bytes.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(b[i], (i >= 16 && i < 24) ? 0xFF : 0) << i;
  EXPECT_EQ(readByteArray<Int>(a, 2), -1);
  EXPECT_EQ(readByteArray<Int>(a, 1), 0);
}

TEST(PrimLayout, MaximalCharIsStoredLittleEndian) {
  auto a = newByteArray(IO{}, 4);
  writeByteArray<char32_t>(a, 0, U'\x10FFFF');
  EXPECT_EQ(bytesOf(a), (std::vector<std::uint8_t>{0xFF, 0xFF, 0x10, 0x00}));
}

TEST(PrimLayout, ComplexElementIsTwoComponentElements) {
  auto a = newByteArray(IO{}, 32);
  // One element is 8 bytes, so element 1 starts at byte 8, which is float index 2; the real part
  // comes first.
  writeByteArray<std::complex<float>>(a, 1, {1.5f, -2.0f});
  EXPECT_EQ(readByteArray<float>(a, 2), 1.5f);
  EXPECT_EQ(readByteArray<float>(a, 3), -2.0f);
}

TEST(PrimFill, Word16FillChangesOnlyItsElements) {
  auto a = newByteArray(IO{}, 10);
  std::memset(a.contents(), 0, 10);
  setByteArray<Word16>(a, 1, 3, 0x0102);
  // 0x0102 is stored as 2, 1. Elements 1 to 3 take bytes 2 to 7, leaving two zero bytes at either
  // end.
  EXPECT_EQ(bytesOf(a), (std::vector<std::uint8_t>{0, 0, 2, 1, 2, 1, 2, 1, 0, 0}));
}

// Fills of a count of 0 or below write nothing, for every kind of fill:
// the C-backed fills, the 8-bit byte fill, the default loops and Complex.
TEST(PrimFill, NonPositiveCountsWriteNothing) {
  // The minimum is the hardest count: multiplied by an element size it overflows, and converted to
  // an unsigned size it becomes 2^63.
  for (Int n : {Int{0}, Int{-1}, Int{-5}, std::numeric_limits<Int>::min()}) {
    auto a = newByteArray(IO{}, 64);
    // No fill value below consists of 0x33 bytes, so even one stored element would show.
    std::memset(a.contents(), 0x33, 64);
    setByteArray<Word8>(a, 0, n, 0);
    setByteArray<Int8>(a, 0, n, 1);
    setByteArray<Word16>(a, 0, n, 0);
    setByteArray<Word32>(a, 1, n, 9);
    setByteArray<Int>(a, 0, n, 0);
    setByteArray<Int>(a, 0, n, -1);
    setByteArray<unsigned long long>(a, 0, n, 5);
    setByteArray<float>(a, 0, n, -0.0f);
    setByteArray<double>(a, 0, n, 2.0);
    setByteArray<char32_t>(a, 0, n, U'x');
    setByteArray<int*>(a, 0, n, nullptr);
    setByteArray<std::complex<double>>(a, 0, n, {1, 2});
    setByteArray<Nosy>(a, 0, n, Nosy{4});
    Prim<Int>::setOffAddrRaw(a.contents(), 0, n, 7);
    Prim<Word8>::setOffAddrRaw(a.contents(), 0, n, 7);
    for (auto b : bytesOf(a)) ASSERT_EQ(b, 0x33) << "count " << n;
  }
}

TEST(PrimFill, FillsStoreEveryElementAndOnlyThose) {
  auto a = newByteArray(IO{}, 80);
  std::memset(a.contents(), 0, 80);
  setByteArray<std::complex<double>>(a, 1, 2, {1.0, -3.0});
  // Complex elements 1 and 2 cover doubles 2 to 5, so doubles 1 and 6 are the untouched
  // neighbours.
  EXPECT_EQ(readByteArray<double>(a, 1), 0.0);
  EXPECT_EQ(readByteArray<double>(a, 2), 1.0);
  EXPECT_EQ(readByteArray<double>(a, 3), -3.0);
  EXPECT_EQ(readByteArray<double>(a, 4), 1.0);
  EXPECT_EQ(readByteArray<double>(a, 5), -3.0);
  EXPECT_EQ(readByteArray<double>(a, 6), 0.0);
  // This fill must follow the checks above: ints 2 to 4 are bytes 8 to 19, which overwrite double
  // 1 and half of double 2.
  setByteArray<Nosy>(a, 2, 3, Nosy{-2});
  for (Int i = 0; i < 20; ++i) EXPECT_EQ(readByteArray<int>(a, i) == -2, i >= 2 && i < 5) << i;
}

TEST(PrimStorable, ByteOffsetsAreBytesAndElementOffsetsAreElements) {
  std::uint8_t buf[32];
  for (int i = 0; i < 32; ++i) buf[i] = static_cast<std::uint8_t>(i);
  using PS = PrimStorable<Word32>;
  // Bytes 3 to 6 hold 3, 4, 5, 6, and the lowest address is the least significant byte. Element
  // offset 3 below starts at byte 12 instead.
  EXPECT_EQ(PS::peekByteOff(buf, 3).getPrimStorable, 0x06050403u);
  EXPECT_EQ(PS::peekElemOff(buf, 3).getPrimStorable, 0x0F0E0D0Cu);
  // The word lands in bytes 1 to 4 as DD, CC, BB, AA; the two checks look at its ends.
  PS::pokeByteOff(buf, 1, PS{0xAABBCCDD});
  EXPECT_EQ(buf[1], 0xDD);
  EXPECT_EQ(buf[4], 0xAA);
  EXPECT_EQ(PrimStorable<double>::sizeOf(PrimStorable<double>{}), 8);
  EXPECT_EQ(PrimStorable<double>::alignment(PrimStorable<double>{}), 8);
}

}  // namespace
