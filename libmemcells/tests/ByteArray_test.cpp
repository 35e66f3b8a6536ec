/*
 * Checks raw byte arrays by the bytes, sizes and addresses they end up with. A typical test
 * allocates a mutable array, writes it through a typed view, freezes it and compares the result
 * with a plain vector. Whether two handles share storage matters as much as their contents: the
 * unsafe conversions must alias, while the copying ones must not see later writes. Offsets and
 * counts are in elements for the typed calls and in bytes for the untyped ones. Values read at
 * another width than they were written in assume a little-endian machine.
 */
#include <Data/Primitive/ByteArray.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"
#include "Ranges.hpp"

#include <cstring>
#include <limits>
#include <list>
#include <ranges>
#include <string>
#include <vector>

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;
using Kern::Ordering;

namespace {

ByteArray bytes(std::vector<std::uint8_t> v) { return byteArrayFromList<Word8>(v); }

// Copies from the raw pointer over size() bytes, so comparisons use the current length and not the
// room allocated behind it.
std::vector<std::uint8_t> toVec(const ByteArray& a) {
  return std::vector<std::uint8_t>(a.contents(), a.contents() + a.size());
}

using KernTest::errorText;

TEST(ByteArrayAlloc, SizesPinningAndAlignment) {
  auto a = newByteArray(IO{}, 10);
  EXPECT_EQ(sizeofMutableByteArray(a), 10);
  EXPECT_FALSE(isMutableByteArrayPinned(a));
  // Ordinary, unpinned arrays still start on a 16-byte boundary.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.contents()) % 16, 0u);
  auto p = newPinnedByteArray(IO{}, 3);
  EXPECT_TRUE(isMutableByteArrayPinned(p));
  // Alignments that do not divide 16, powers of two or not, are honoured too.
  for (Int align : {1, 3, 8, 12, 16, 24, 48, 64, 80, 96, 4096, 4097}) {
    auto q = newAlignedPinnedByteArray(IO{}, 100, align);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(q.contents()) % static_cast<std::uintptr_t>(align), 0u) << align;
    EXPECT_TRUE(isByteArrayPinned(unsafeFreezeByteArray(q)));
    // Touches all 100 bytes after the start was moved to its boundary; a block without room for
    // that shift would be overrun here.
    std::memset(q.contents(), 1, 100);
  }
  EXPECT_EQ(sizeofByteArray(emptyByteArray()), 0);
  // A negative size is refused as a failed allocation, and is not converted to a huge unsigned
  // one.
  EXPECT_THROW((void)newByteArray(IO{}, -1), std::bad_alloc);
}

TEST(ByteArrayResize, ShrinkIsInPlaceAndGrowthKeepsTheContents) {
  auto a = newByteArray(IO{}, 16);
  for (int i = 0; i < 16; ++i) writeByteArray<Word8>(a, i, static_cast<Word8>(i));
  shrinkMutableByteArray(a, 5);
  EXPECT_EQ(getSizeofMutableByteArray(a), 5);
  // The array now counts 5 bytes but was allocated with 16, so 12 still fits and both handles keep
  // naming one block.
  auto same = resizeMutableByteArray(a, 12);  // within the old room: in place
  EXPECT_TRUE(sameMutableByteArray(a, same));
  EXPECT_EQ(getSizeofMutableByteArray(same), 12);
  // Growing beyond the room while another handle holds it copies.
  auto grown = resizeMutableByteArray(same, 1000);
  // The old handle a must not follow the move: it still names the block that was outgrown.
  EXPECT_FALSE(sameMutableByteArray(a, grown));
  EXPECT_EQ(getSizeofMutableByteArray(grown), 1000);
  // Only bytes 0 to 4 are checked. The shrink to 5 gave up the rest, and growing again promises
  // nothing about what they hold.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(readByteArray<Word8>(grown, i), i);
  // The sole handle may be moved in and grown where it lies.
  auto big = resizeMutableByteArray(std::move(grown), 100000);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(readByteArray<Word8>(big, i), i);
  auto pinned = newPinnedByteArray(IO{}, 4);
  auto pinnedGrown = resizeMutableByteArray(std::move(pinned), 64);
  // Pinning belongs to the block, so a growth has to carry it over, as it does the alignment
  // below.
  EXPECT_TRUE(isMutableByteArrayPinned(pinnedGrown));
  auto aligned = newAlignedPinnedByteArray(IO{}, 8, 256);
  writeByteArray<Int>(aligned, 0, -3);
  auto alignedGrown = resizeMutableByteArray(std::move(aligned), 5000);
  // 5000 bytes do not fit the old 8-byte request, so the grown block has to meet the 256-byte
  // boundary again.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(alignedGrown.contents()) % 256, 0u);
  EXPECT_EQ(readByteArray<Int>(alignedGrown, 0), -3);
  // A growth that moves keeps an alignment that is not a power of two.
  auto odd = newAlignedPinnedByteArray(IO{}, 8, 12);
  writeByteArray<Int>(odd, 0, 41);
  auto oddGrown = resizeMutableByteArray(std::move(odd), 4000);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(oddGrown.contents()) % 12, 0u);
  EXPECT_EQ(readByteArray<Int>(oddGrown, 0), 41);
}

TEST(ByteArrayFreeze, UnsafeFormsShareAndCopyingFormsCopy) {
  auto a = newByteArray(IO{}, 4);
  setByteArray<Word8>(a, 0, 4, 7);
  // No bytes are copied, so f and a are two views of one block, and a later write through a shows
  // in f too.
  ByteArray f = unsafeFreezeByteArray(a);
  auto back = unsafeThawByteArray(IO{}, f);
  EXPECT_TRUE(sameMutableByteArray(a, back));
  EXPECT_TRUE(sameByteArray(f, unsafeFreezeByteArray(back)));

  // The four copies are taken before the write to a below; the order matters, since a copy made
  // afterwards would hold the 9 as well.
  ByteArray copy = freezeByteArray(a, 1, 2);
  auto thawed = thawByteArray(IO{}, f, 0, 4);
  auto clone = cloneMutableByteArray(a, 0, 4);
  ByteArray pure = cloneByteArray(f, 2, 2);
  // Index 1 lies inside copy, thawed and clone, so any of these that shared storage with a would
  // now read 9 and not 7. The range of pure starts at 2 and misses it.
  writeByteArray<Word8>(a, 1, 9);
  EXPECT_EQ(toVec(copy), (std::vector<std::uint8_t>{7, 7}));
  EXPECT_EQ(readByteArray<Word8>(thawed, 1), 7);
  EXPECT_EQ(readByteArray<Word8>(clone, 1), 7);
  EXPECT_FALSE(sameMutableByteArray(a, thawed));
  EXPECT_FALSE(sameMutableByteArray(a, clone));
  EXPECT_EQ(toVec(pure), (std::vector<std::uint8_t>{7, 7}));
  // Empty ranges are valid for the three copying forms and give arrays of size 0.
  EXPECT_EQ(sizeofByteArray(freezeByteArray(a, 0, 0)), 0);
  EXPECT_EQ(sizeofMutableByteArray(thawByteArray(IO{}, f, 0, 0)), 0);
  EXPECT_EQ(sizeofMutableByteArray(cloneMutableByteArray(a, 2, 0)), 0);
}

TEST(ByteArrayCopy, OverlappingCopiesWithinOneArrayMove) {
  // Both functions run with the target after the source and before it, as a plain forward loop
  // goes wrong in just one of the two directions.
  for (bool useMove : {false, true})
    for (auto [doff, soff] : {std::pair{2, 0}, std::pair{0, 2}}) {
      auto a = newByteArray(IO{}, 8);
      for (int i = 0; i < 8; ++i) writeByteArray<Word8>(a, i, static_cast<Word8>(i));
      std::vector<std::uint8_t> want(a.contents(), a.contents() + 8);
      // The expected bytes go through a separate buffer, so overlap cannot disturb them. Moving 5
      // bytes from 0 to 2 gives 0 1 0 1 2 3 4 7; a forward byte loop would reread its own output
      // and give 0 1 0 1 0 1 0 7.
      std::vector<std::uint8_t> tmp(want.begin() + soff, want.begin() + soff + 5);
      std::copy(tmp.begin(), tmp.end(), want.begin() + doff);
      if (useMove)
        moveByteArray(a, doff, a, soff, 5);
      else
        copyMutableByteArray(a, doff, a, soff, 5);
      EXPECT_EQ(toVec(unsafeFreezeByteArray(a)), want) << useMove << doff;
    }
}

TEST(ByteArrayCopy, TypedCopiesToAndFromAddressesCountElements) {
  ByteArray src = byteArrayFromList<Word16>({1, 2, 3, 4});
  Word16 out[4] = {0, 0, 0, 0};
  // Offset 1 and count 2 are in Word16 units: elements 2 and 3 are copied, and out[2] stays 0 to
  // show that nothing more was written.
  copyByteArrayToPtr(out, src, 1, 2);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 3);
  EXPECT_EQ(out[2], 0);
  auto m = newByteArray(IO{}, 8);
  std::memset(m.contents(), 0, 8);
  // The target offset is in elements too: index 2 of Word16 is byte 4, so the values fill bytes 4
  // to 7.
  copyPtrToMutableByteArray(m, 2, out, 2);
  EXPECT_EQ(readByteArray<Word16>(m, 2), 2);
  EXPECT_EQ(readByteArray<Word16>(m, 3), 3);
  std::uint8_t raw[3] = {0, 0, 0};
  // The address form counts bytes. Offset 2 is the start of element 1, and three bytes give 2, 0,
  // 3: the low byte of 2, its high byte, then the low byte of 3.
  copyByteArrayToAddr(raw, src, 2, 3);
  EXPECT_EQ(raw[0], 2);
  EXPECT_EQ(raw[2], 3);
  copyMutableByteArrayToPtr(out, m, 3, 1);
  EXPECT_EQ(out[0], 3);
}

TEST(ByteArrayChars, CharactersAreSingleBytes) {
  auto a = newByteArray(IO{}, 2);
  // The character is cut to its low byte, so 0x141 is stored as 0x41, which reads back as the
  // letter A.
  writeCharArray(a, 1, U'\x141');
  EXPECT_EQ(readCharArray(a, 1), U'\x41');
  EXPECT_EQ(indexCharArray(unsafeFreezeByteArray(a), 1), U'A');
  fillByteArray(a, 0, 2, 0xFF);
  // A byte above 0x7F widens without its sign: 0xFF comes back as character 255.
  EXPECT_EQ(readCharArray(a, 0), U'\xFF');
}

TEST(ByteArrayCompare, UnsignedLexicographicRanges) {
  // 0x80 against 0x7F tells unsigned from signed order: as signed bytes they are -128 and 127, and
  // the result would turn round.
  ByteArray a = bytes({1, 0x80, 3});
  ByteArray b = bytes({1, 0x7F, 3});
  EXPECT_EQ(compareByteArrays(a, 0, a, 0, 3), Ordering::EQ);
  EXPECT_EQ(compareByteArrays(a, 0, b, 0, 3), Ordering::GT);
  EXPECT_EQ(compareByteArrays(b, 0, a, 0, 3), Ordering::LT);
  EXPECT_EQ(compareByteArrays(a, 2, b, 2, 1), Ordering::EQ);
  // With length 0 no byte is compared, so the ranges are equal whatever the offsets.
  EXPECT_EQ(compareByteArrays(a, 0, b, 1, 0), Ordering::EQ);
}

TEST(ByteArrayFold, WholeElementsOnlyAndStopsWhenTheRestIsNotDemanded) {
  // Ten bytes hold two whole Word32 values, 1 and 2. The two trailing 9s do not fill a third and
  // must not reach the callback.
  ByteArray a = bytes({1, 0, 0, 0, 2, 0, 0, 0, 9, 9});
  int visits = 0;
  auto all = foldrByteArray<Word32>(
      [&](Word32 x, auto rest) {
        ++visits;
        // The callback receives the rest of the fold as a function, and the walk goes on because
        // it is called. Each result then goes in front of the later ones, which keeps the array's
        // order.
        auto r = rest();
        r.insert(r.begin(), x);
        return r;
      },
      std::vector<Word32>{}, a);
  EXPECT_EQ(all, (std::vector<Word32>{1, 2}));
  EXPECT_EQ(visits, 2);
  visits = 0;
  Word32 first = foldrByteArray<Word32>(
      [&](Word32 x, auto) {
        // This callback ignores the rest, so the fold ends after one visit with the first element
        // as its result.
        ++visits;
        return x;
      },
      Word32{0}, a);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(visits, 1);
}

TEST(ByteArrayFromList, LengthErrorsCarryTheirTexts) {
  EXPECT_EQ(sizeofByteArray(byteArrayFromListN<Int>(0, std::vector<Int>{})), 0);
  EXPECT_EQ(errorText([] {
              (void)byteArrayFromListN<Word8>(3, {1, 2});
            }),
            "Data.Primitive.ByteArray.byteArrayFromListN: list length less than specified size");
  EXPECT_EQ(errorText([] {
              (void)byteArrayFromListN<Word8>(2, {1, 2, 3});
            }),
            "Data.Primitive.ByteArray.byteArrayFromListN: list length greater than specified size");
  // The cell past n is looked at, but no element after it is read.
  int reads = 0;
  const rsupport::Counting<Word8> counted(Word8(255), &reads);
  EXPECT_EQ(errorText([&] { (void)byteArrayFromListN<Word8>(2, counted); }),
            "Data.Primitive.ByteArray.byteArrayFromListN: list length greater than specified size");
  // Two elements were read for n = 2. Finding that a third exists is enough to raise the error
  // without reading its value.
  EXPECT_EQ(reads, 2);
  try {
    (void)byteArrayFromListN<Word8>(1, {});
  } catch (const Kern::ErrorCall& e) {
    // ASSERT guards the dereferences below: an absent or empty call stack ends the test here and
    // front() is not reached.
    ASSERT_TRUE(e.callStack().has_value());
    ASSERT_EQ(e.callStack()->size(), 1u);
    EXPECT_EQ(e.callStack()->front().function, "error");
    EXPECT_EQ(e.callStack()->front().loc.module, "Data.Primitive.ByteArray");
    EXPECT_EQ(e.callStack()->front().loc.file, "Data/Primitive/ByteArray");
  }
  // A linked list has no contiguous storage, so the builder has to walk the range. Two Int
  // elements take 16 bytes.
  std::list<Int> l{5, -6};
  ByteArray fromList = byteArrayFromList<Int>(l);
  EXPECT_EQ(indexByteArray<Int>(fromList, 1), -6);
  EXPECT_EQ(sizeofByteArray(fromList), 16);
}

// 2^61 elements of 8 bytes are 2^64 bytes, which wraps to 0 in 64 bits. Unchecked, that would
// allocate an empty block and then write past it.
TEST(ByteArrayFromList, OverflowingByteCountRaisesInsteadOfWrapping) {
  // A range that claims 2^61 elements fits the count, and the byte count of
  // that many words overflows.
  EXPECT_THROW((void)byteArrayFromListN<Int>(Int{1} << 61, rsupport::SizedCounting<Int>(Int{1} << 61)),
               Kern::ArithException);
}

TEST(ByteArrayRun, RunByteArrayFreezesWithoutACopy) {
  const std::uint8_t* seen = nullptr;
  ByteArray r = runByteArray([&](auto st) {
    auto m = newByteArray(st, 3);
    fillByteArray(m, 0, 3, 4);
    // Keeps the address from inside the action. The frozen result must report the same one, which
    // proves that the mutable block itself was handed over.
    seen = m.contents();
    return m;
  });
  EXPECT_EQ(r.contents(), seen);
  EXPECT_EQ(toVec(r), (std::vector<std::uint8_t>{4, 4, 4}));
}

TEST(ByteArrayMonoid, ConcatenationAndRepetition) {
  ByteArray a = bytes({1, 2}), b = bytes({3});
  EXPECT_EQ(toVec(appendByteArray(a, b)), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(toVec(concatByteArrays({a, b, a})), (std::vector<std::uint8_t>{1, 2, 3, 1, 2}));
  EXPECT_EQ(toVec(stimesByteArray(3, b)), (std::vector<std::uint8_t>{3, 3, 3}));
  EXPECT_EQ(sizeofByteArray(stimesByteArray(0, a)), 0);
  // The largest Int times 2 bytes does not fit an Int, so the size calculation has to raise before
  // anything is allocated.
  EXPECT_THROW((void)stimesByteArray(std::numeric_limits<Int>::max(), a), Kern::ArithException);
}

}  // namespace
