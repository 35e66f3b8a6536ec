/*
 * Exercises primitive arrays from building through access, copying, resizing, freezing and pinning
 * to comparison, printing and joining. Tests build inputs with arr, get distinct storage from
 * copyOf and read results back as vectors through elems. Several of them rest on the difference
 * between calls that share storage, such as unsafeFreezePrimArray and unsafeThawPrimArray, and
 * calls that copy it, such as freezePrimArray and clonePrimArray. Probe, an element type whose
 * equality keeps a log, gets its Prim instance between two stretches of the unnamed namespace.
 */
#include <Data/Primitive/PrimArray.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Show.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"
#include "Ranges.hpp"

#include <cmath>
#include <limits>
#include <list>
#include <ranges>
#include <string>
#include <vector>

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;
using Kern::Ordering;

namespace {

template <class T>
std::vector<T> elems(const PrimArray<T>& a) {
  return std::vector<T>(a.begin(), a.end());
}

template <class T>
PrimArray<T> arr(std::initializer_list<T> xs) {
  return primArrayFromList<T>(xs);
}

// A copy with fresh storage.
template <class T>
PrimArray<T> copyOf(const PrimArray<T>& a) {
  return clonePrimArray(a, 0, a.size());
}

using KernTest::errorText;

// Both texts are compared in full, so a changed word or prefix in the library's message fails the
// tests that use them.
const char* const kLess = "Data.Primitive.PrimArray.fromListN: list length less than specified size";
const char* const kGreater = "Data.Primitive.PrimArray.fromListN: list length greater than specified size";

TEST(PrimArrayFromList, LengthErrors) {
  EXPECT_EQ(errorText([] { (void)primArrayFromListN<Int>(3, {1, 2}); }), kLess);
  EXPECT_EQ(errorText([] { (void)primArrayFromListN<Int>(2, {1, 2, 3}); }), kGreater);
  EXPECT_EQ(errorText([] { (void)primArrayFromListN<Int>(0, {1}); }), kGreater);
  EXPECT_EQ(errorText([] { (void)primArrayFromListN<Int>(2, rsupport::Counting<Int>()); }), kGreater);
  EXPECT_EQ(sizeofPrimArray(primArrayFromListN<Int>(0, std::vector<Int>{})), 0);
  // Counts beyond memory or negative meet the list before any allocation,
  // for the prim and the byte array builders alike.
  const struct {
    Int n;
    std::vector<Int> xs;
    // A negative count can give either text. With -1 and one element the list is too long, while
    // with -7 and no elements the list ends without meeting the count, which is reported as too
    // short.
    bool less;
  } counts[] = {{1000000000, {1}, true}, {Int{1} << 62, {}, true}, {-1, {1}, false}, {-7, {}, true}};
  const std::string byteLess = "Data.Primitive.ByteArray.byteArrayFromListN: list length less than specified size";
  const std::string byteGreater =
      "Data.Primitive.ByteArray.byteArrayFromListN: list length greater than specified size";
  for (const auto& c : counts) {
    EXPECT_EQ(errorText([&] { (void)primArrayFromListN<Int>(c.n, c.xs); }), c.less ? kLess : kGreater) << c.n;
    EXPECT_EQ(errorText([&] { (void)(void)byteArrayFromListN<Int>(c.n, c.xs); }), c.less ? byteLess : byteGreater)
        << c.n;
  }
  rsupport::SinglePass<Int> in({1, 2});
  EXPECT_EQ(errorText([&] { (void)primArrayFromListN<Int>(1000000000, in); }), kLess);
  rsupport::SinglePass<Int> exact({8, 9});
  EXPECT_EQ(elems(primArrayFromListN<Int>(2, exact)), (std::vector<Int>{8, 9}));
  // The call stack is checked as well as the text, so the exception is caught here instead of
  // going through errorText. FAIL covers the case where nothing is thrown.
  try {
    (void)primArrayFromListN<Int>(1, std::vector<Int>{});
    FAIL();
  } catch (const Kern::ErrorCall& e) {
    Kern::CallStack want{
        {"error", {"libmemcells", "Data.Primitive.PrimArray", "Data/Primitive/PrimArray", 226, 19, 226, 24}}};
    EXPECT_EQ(e.callStack(), want);
  }
}

// Elements are evaluated as they are written, after the length is taken.
TEST(PrimArrayFromList, ElementsAreForcedInOrderWhenWritten) {
  std::vector<int> order;
  // Each deferred element records its index when it runs. It captures i by value because the loop
  // variable has moved on, and gone out of scope, by the time the builder forces the element.
  std::vector<Kern::Lazy<Int>> xs;
  for (Int i = 0; i < 3; ++i)
    xs.push_back(Kern::Lazy<Int>::defer([&order, i]() -> Int {
      order.push_back(static_cast<int>(i));
      if (i == 2) throw Kern::ErrorCall("undefined element");
      return i * 10;
    }));
  EXPECT_EQ(errorText([&] { (void)primArrayFromList<Int>(xs); }), "undefined element");
  // The log shows that each element ran once and in list order, and that the exception from
  // element 2 came after 0 and 1 had been evaluated.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  // A std::list offers no indexing, so the builder has to manage with iteration alone.
  std::list<Int> l{4, 5, 6};
  EXPECT_EQ(elems(primArrayFromList<Int>(l)), (std::vector<Int>{4, 5, 6}));
}

TEST(PrimArrayToList, ReadsOnlyTheDemandedElement) {
  PrimArray<Int> a = arr<Int>({7, 8, 9});
  auto l = primArrayToList(a);
  EXPECT_EQ(std::ranges::distance(l), 3);
  EXPECT_EQ(l[1], 8);
  EXPECT_EQ(std::vector<Int>(l.begin(), l.end()), (std::vector<Int>{7, 8, 9}));
}

TEST(PrimArrayAccess, ReadWriteSetAndCounts) {
  auto m = newPrimArray<Word16>(IO{}, 5);
  setPrimArray(m, 0, 5, 0);
  // The arguments are offset, count and value: slots 1 to 3 take 0xABCD, slot 0 keeps the earlier
  // 0 and slot 4 is overwritten with 7 below.
  setPrimArray(m, 1, 3, 0xABCD);
  writePrimArray(m, 4, 7);
  EXPECT_EQ(readPrimArray(m, 0), 0);
  EXPECT_EQ(readPrimArray(m, 3), 0xABCD);
  EXPECT_EQ(getSizeofMutablePrimArray(m), 5);
  PrimArray<Word16> f = unsafeFreezePrimArray(m);
  EXPECT_EQ(elems(f), (std::vector<Word16>{0, 0xABCD, 0xABCD, 0xABCD, 7}));
  EXPECT_EQ(sizeofPrimArray(unsafeFreezePrimArray(newPrimArray<Int>(IO{}, 0))), 0);
}

TEST(PrimArrayAccess, TrailingBytesBelongToNoElement) {
  auto m = newByteArray(IO{}, 7);
  PrimArray<Word32> a = byteArrayToPrimArray<Word32>(unsafeFreezeByteArray(m));
  // Seven bytes hold 7 / 4 = 1 whole Word32, with three bytes left over. The conversion back must
  // still give the same seven-byte storage, not one trimmed to four.
  EXPECT_EQ(sizeofPrimArray(a), 1);
  EXPECT_TRUE(sameByteArray(primArrayToByteArray(a), a.byteArray()));
}

TEST(PrimArrayCopy, OverlappingCopiesMatchACopyThroughATemporary) {
  // The pairs cover a destination above the source, below it and equal to it. For offsets 2 and 0
  // the result is 0,1,0,1,2,3,6; copying upward in place without care would reread overwritten
  // slots and give 0,1,0,1,0,1,6.
  for (auto [doff, soff] : {std::pair{2, 0}, std::pair{0, 2}, std::pair{1, 1}}) {
    // The thaw reuses the storage it is given, so each round thaws its own copy and the writes of
    // one round can't reach the next.
    auto m = unsafeThawPrimArray(IO{}, copyOf(arr<Int>({0, 1, 2, 3, 4, 5, 6})));
    std::vector<Int> want{0, 1, 2, 3, 4, 5, 6};
    std::vector<Int> tmp(want.begin() + soff, want.begin() + soff + 4);
    std::copy(tmp.begin(), tmp.end(), want.begin() + doff);
    copyMutablePrimArray(m, doff, m, soff, 4);
    EXPECT_EQ(elems(unsafeFreezePrimArray(m)), want) << doff << soff;
  }
  auto dst = newPrimArray<Int>(IO{}, 3);
  setPrimArray(dst, 0, 3, -1);
  // Destination offset 1, source offset 1, count 2: the elements 6 and 7 move across and slot 0
  // keeps its -1.
  copyPrimArray(dst, 1, arr<Int>({5, 6, 7}), 1, 2);
  EXPECT_EQ(elems(unsafeFreezePrimArray(dst)), (std::vector<Int>{-1, 6, 7}));
  Int raw[3] = {0, 0, 0};
  copyPrimArrayToPtr(raw, arr<Int>({1, 2, 3}), 1, 2);
  EXPECT_EQ(raw[0], 2);
  EXPECT_EQ(raw[1], 3);
  auto m2 = newPrimArray<Int>(IO{}, 2);
  copyPtrToMutablePrimArray(m2, 0, raw, 2);
  // At this point raw is 2,3,0 and m2 is 2,3. Writing two elements from raw + 1 makes raw 2,2,3,
  // which ends exactly at the last slot.
  copyMutablePrimArrayToPtr(raw + 1, m2, 0, 2);
  EXPECT_EQ(raw[2], 3);
}

TEST(PrimArrayResize, ShrinkAndGrowKeepThePrefix) {
  auto m = unsafeThawPrimArray(IO{}, copyOf(arr<Int>({1, 2, 3, 4})));
  shrinkMutablePrimArray(m, 2);
  EXPECT_EQ(getSizeofMutablePrimArray(m), 2);
  // The old handle is moved into the call, and from here on the test uses the returned one. Only
  // slots 0 and 1 are read back, since the other 98 have not been written.
  auto g = resizeMutablePrimArray(std::move(m), 100);
  EXPECT_EQ(getSizeofMutablePrimArray(g), 100);
  EXPECT_EQ(readPrimArray(g, 0), 1);
  EXPECT_EQ(readPrimArray(g, 1), 2);
}

TEST(PrimArrayFreeze, IdentityOfSharedStorageAndIndependenceOfCopies) {
  auto m = newPrimArray<Int>(IO{}, 3);
  setPrimArray(m, 0, 3, 1);
  // Freezing and thawing without a copy gives a second handle to the same storage, which is why
  // the later write of 9 through m is seen through back.
  auto back = unsafeThawPrimArray(IO{}, unsafeFreezePrimArray(m));
  EXPECT_TRUE(sameMutablePrimArray(m, back));
  EXPECT_TRUE(m == back);
  auto clone = cloneMutablePrimArray(m, 0, 3);
  EXPECT_FALSE(sameMutablePrimArray(m, clone));
  EXPECT_FALSE(m == clone);
  // This copies two elements from offset 1, so slot 1 of m corresponds to slot 0 of frozen. The
  // writes to m and to thawed below would both show up in frozen if either call had shared
  // storage.
  PrimArray<Int> frozen = freezePrimArray(m, 1, 2);
  auto thawed = thawPrimArray(IO{}, frozen, 0, 2);
  writePrimArray(m, 1, 9);
  writePrimArray(thawed, 0, 8);
  EXPECT_EQ(elems(frozen), (std::vector<Int>{1, 1}));
  EXPECT_EQ(readPrimArray(back, 1), 9);
  EXPECT_EQ(sizeofPrimArray(freezePrimArray(m, 0, 0)), 0);
  // Two fresh arrays with equal contents are not the same array.
  auto a = newPrimArray<Int>(IO{}, 1), b = newPrimArray<Int>(IO{}, 1);
  writePrimArray(a, 0, 1);
  writePrimArray(b, 0, 1);
  EXPECT_FALSE(a == b);
}

TEST(PrimArrayPinned, AlignedPinnedArraysAreAlignedToTheElement) {
  auto m = newAlignedPinnedPrimArray<std::complex<double>>(IO{}, 3);
  EXPECT_TRUE(isMutablePrimArrayPinned(m));
  // The address is checked modulo 8, the alignment of the double parts, and not modulo the 16
  // bytes that a complex element occupies.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mutablePrimArrayContents(m)) % 8, 0u);
  EXPECT_TRUE(isPrimArrayPinned(unsafeFreezePrimArray(newPinnedPrimArray<Int>(IO{}, 1))));
  EXPECT_FALSE(isPrimArrayPinned(arr<Int>({1})));
  PrimArray<Int> a = arr<Int>({3, 4});
  // The pointer is used inside the callback and does not leave it; what comes out is the element
  // value 4.
  EXPECT_EQ(withPrimArrayContents(IO{}, a, [](const Int* p) { return p[1]; }), 4);
}

// Allocation sizes whose byte count overflows raise instead of allocating a
// small array that later writes would run past.
TEST(PrimArrayAlloc, OverflowingByteCountsRaise) {
  const Int huge = (Int{1} << 61) + 1;  // times 8 wraps to 8
  EXPECT_THROW((void)newPrimArray<Int>(IO{}, huge), Kern::ArithException);
  EXPECT_THROW((void)newPinnedPrimArray<Int>(IO{}, huge), Kern::ArithException);
  EXPECT_THROW((void)newAlignedPinnedPrimArray<Int>(IO{}, huge), Kern::ArithException);
  EXPECT_THROW((void)replicatePrimArray<Int>(huge, 0), Kern::ArithException);
  // A list builder checks the list first: the length error, not the size's.
  EXPECT_EQ(errorText([&] { (void)primArrayFromListN<Int>(huge, std::vector<Int>{}); }), kLess);
  // The source has a single element, so the size has to be rejected before any copying starts.
  EXPECT_THROW((void)clonePrimArray(arr<Int>({1}), 0, huge), Kern::ArithException);
  auto m = newPrimArray<Int>(IO{}, 1);
  EXPECT_THROW((void)resizeMutablePrimArray(m, huge), Kern::ArithException);
  // Minus one element is -8 bytes, which fits in an Int. This is therefore not the overflow case,
  // and a different exception type is expected.
  EXPECT_THROW((void)newPrimArray<Int>(IO{}, -1), std::bad_alloc);
}

// ---- instances ----------------------------------------------------------------

TEST(PrimArrayEq, IdentityLengthAndElements) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  PrimArray<double> withNan = arr<double>({1.0, nan});
  // An array equals itself by identity, without looking at its elements. The copy has other
  // storage, so its elements are compared, and NaN is not equal to NaN.
  EXPECT_TRUE(withNan == withNan);
  EXPECT_EQ(compare(withNan, withNan), Ordering::EQ);
  EXPECT_FALSE(withNan == copyOf(withNan));
  EXPECT_TRUE(withNan != copyOf(withNan));
  EXPECT_TRUE(arr<Int>({1, 2}) == arr<Int>({1, 2}));
  EXPECT_FALSE(arr<Int>({1, 2}) == arr<Int>({1, 3}));
  // Same elements, different byte lengths.
  auto seven = newByteArray(IO{}, 7), four = newByteArray(IO{}, 4);
  // Both arrays are zeroed so that their one whole Word32 is equal. What is left to tell them
  // apart is the byte length, 7 against 4, and it decides both equality and order.
  std::memset(seven.contents(), 0, 7);
  std::memset(four.contents(), 0, 4);
  PrimArray<Word32> a = byteArrayToPrimArray<Word32>(unsafeFreezeByteArray(seven));
  PrimArray<Word32> b = byteArrayToPrimArray<Word32>(unsafeFreezeByteArray(four));
  EXPECT_FALSE(a == b);
  EXPECT_EQ(compare(b, a), Ordering::LT);
  EXPECT_EQ(compare(a, b), Ordering::GT);
}

// Equality reads from the last element down, so a difference only in
// element 0 is found after every other element was compared.
struct Probe {
  int v;
  // Points to a vector owned by the running test; while it is null, comparisons are not recorded.
  static inline std::vector<int>* log = nullptr;
  friend bool operator==(const Probe& a, const Probe& b) {
    if (log) log->push_back(a.v);
    return a.v == b.v;
  }
};

}  // namespace

// The specialization has to stand outside the unnamed namespace and before the first array of
// Probe is used, which is why that namespace is closed and reopened around it.
template <>
struct Data::Primitive::Prim<Probe> : PrimVia<Probe, int> {};

namespace {

TEST(PrimArrayEq, ComparesFromTheLastElementDown) {
  std::vector<int> log;
  Probe::log = &log;
  auto x = primArrayFromList<Probe>({Probe{0}, Probe{1}, Probe{2}});
  auto y = primArrayFromList<Probe>({Probe{9}, Probe{1}, Probe{2}});
  EXPECT_FALSE(x == y);
  // The pointer is cleared before the local vector goes out of scope, so that a later comparison
  // can't write to a dead log.
  Probe::log = nullptr;
  // A comparison running upward would have stopped at the differing element 0 and logged just 0.
  EXPECT_EQ(log, (std::vector<int>{2, 1, 0}));
}

TEST(PrimArrayOrd, LexicographicThenByLength) {
  struct Case {
    std::vector<Int> x, y;
    Ordering want;
  };
  // The first differing element decides even against a longer array, so {2} is above {1, 5}.
  // Length counts after a full tie, which puts {1, 2} below {1, 2, 0} although the extra element
  // is 0.
  for (const Case& c : std::vector<Case>{{{1, 2}, {1, 2, 3}, Ordering::LT},
                                         {{2}, {1, 5}, Ordering::GT},
                                         {{}, {}, Ordering::EQ},
                                         {{1, 2}, {1, 2, 0}, Ordering::LT},
                                         {{3, 1}, {3, 1}, Ordering::EQ}}) {
    auto x = primArrayFromList<Int>(c.x), y = primArrayFromList<Int>(c.y);
    EXPECT_EQ(compare(x, y), c.want);
    EXPECT_EQ(x <= y, c.want != Ordering::GT);
    EXPECT_EQ(x < y, c.want == Ordering::LT);
    EXPECT_EQ(x > y, c.want == Ordering::GT);
    EXPECT_EQ(x >= y, c.want != Ordering::LT);
  }
}

TEST(PrimArrayOrd, NaNElementsFollowTheDerivedOperators) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto n = arr<double>({nan}), one = arr<double>({1.0});
  EXPECT_FALSE(n <= one);
  EXPECT_FALSE(one <= n);
  // All these results follow from <=, which is false both ways round with NaN. Here n < one is the
  // negation of one <= n and so true, while n >= one is one <= n itself and so false.
  EXPECT_TRUE(n < one);
  EXPECT_TRUE(one < n);
  EXPECT_FALSE(n >= one);
  EXPECT_TRUE(n > one);
  EXPECT_EQ(compare(n, one), Ordering::GT);
  // max picks its second argument when the first is <= it, and otherwise the first; min does the
  // reverse. With NaN the test fails, so max gives n and min gives one. For equal arrays it holds,
  // so max gives b and min gives a.
  EXPECT_TRUE(Kern::ptrEq(max(n, one), n));
  EXPECT_TRUE(Kern::ptrEq(min(n, one), one));
  auto a = arr<Int>({1}), b = arr<Int>({1});
  EXPECT_TRUE(Kern::ptrEq(max(a, b), b));
  EXPECT_TRUE(Kern::ptrEq(min(a, b), a));
}

TEST(PrimArrayShow, ListFormsOfTheElements) {
  PrimArray<Int> a = arr<Int>({1, 2, 3});
  EXPECT_EQ(Kern::show(a), U"[1,2,3]");
  Kern::String out;
  // Precedence 11 would bring parentheses around a constructor application; the bracketed list
  // form needs none.
  Kern::showsPrec(11, a, out);
  EXPECT_EQ(out, U"[1,2,3]");
  EXPECT_EQ(Kern::show(arr<Int>({})), U"[]");
  EXPECT_EQ(Kern::show(arr<Int>({-4})), U"[-4]");
  // Character elements are shown as one string literal, with the inner quote escaped, instead of
  // as a bracketed list.
  EXPECT_EQ(Kern::show(arr<char32_t>({U'h', U'"', U'i'})), U"\"h\\\"i\"");
  Kern::String two;
  Kern::showList(std::vector<PrimArray<Int>>{arr<Int>({1, 2}), arr<Int>({3})}, two);
  EXPECT_EQ(two, U"[[1,2],[3]]");
}

TEST(PrimArrayMonoid, ConcatenationAlwaysMakesANewArray) {
  PrimArray<Int> x = arr<Int>({1, 2});
  PrimArray<Int> e = Kern::mempty<PrimArray<Int>>();
  PrimArray<Int> r = Kern::mappend(e, x);
  EXPECT_TRUE(r == x);
  // Joining with the empty array could have handed x back, but the result must be equal to x and
  // still be a different object.
  EXPECT_FALSE(Kern::ptrEq(r, x));
  EXPECT_EQ(elems(append(x, arr<Int>({3}))), (std::vector<Int>{1, 2, 3}));
  EXPECT_EQ(elems(mconcat(std::vector<PrimArray<Int>>{x, x})), (std::vector<Int>{1, 2, 1, 2}));
  EXPECT_EQ(elems(sconcat(arr<Int>({0}), {x})), (std::vector<Int>{0, 1, 2}));
  EXPECT_EQ(elems(stimes(2, x)), (std::vector<Int>{1, 2, 1, 2}));
  // Trailing bytes are copied like any other.
  auto seven = newByteArray(IO{}, 7);
  auto odd = byteArrayToPrimArray<Word32>(unsafeFreezeByteArray(seven));
  // All 7 + 7 bytes are kept. Fourteen bytes have room for three Word32 elements, although each
  // operand held one.
  EXPECT_EQ(append(odd, odd).byteArray().size(), 14);
  rnf(x);
}

}  // namespace
