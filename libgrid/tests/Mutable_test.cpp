/*
 * Exercises mutable arrays of the state thread, of the I/O context and of storable memory:
 * creation, checked access, freezing, thawing and casts. Many tests run inside runST, where the
 * type of the token st supplies the array's state tag; the others name RealWorld or use the I/O
 * and storable kinds. Sharing is told from copying by writing through one handle and reading
 * through another, so the order of the freezes, thaws and writes matters. The type Plain supplies
 * a minimal MArray table, to test what the inherited defaults add.
 */
#include <gtest/gtest.h>

#include <Control/Monad/ST.hpp>
#include <Data/Array/Base.hpp>
#include <Data/Array/IO.hpp>
#include <Data/Array/ST.hpp>
#include <Data/Array/Storable/Internals.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>

#include <cstdint>
#include <cstring>
#include <vector>

#include "KernTest.hpp"

using namespace Data::Array::Base;
using Control::Monad::ST::runST;
using Data::Array::IO::Internals::IOUArray;
using KernTest::errorText;

namespace {

TEST(MutableOps, ListAndGeneratorCreation) {
  runST([](auto st) {
    using A = STUArrayOf<decltype(st), Int, Int>;
    EXPECT_EQ(getElems(newListArray<A>({0, 4}, {1, 2, 3})), (std::vector<Int>{1, 2, 3, 0, 0}));
    EXPECT_EQ(getElems(newListArray<A>({0, 4}, {1, 2, 3, 4, 5, 6, 7})), (std::vector<Int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(getElems(newListArray<A>({1, 0}, {1})).empty());
    std::vector<Int> order;
    // The generator logs its calls, so order shows that it runs once for each index, in ascending
    // order.
    auto g = newGenArray<A>({1, 3}, [&](Int i) {
      order.push_back(i);
      return i * i;
    });
    EXPECT_EQ(order, (std::vector<Int>{1, 2, 3}));
    EXPECT_EQ(getAssocs(g), (std::vector<std::pair<Int, Int>>{{1, 1}, {2, 4}, {3, 9}}));
    return 0;
  });
  // Boxed: the rest of a short list holds the placeholder.
  using B = STArray<RealWorld, Int, Int>;
  auto b = newListArray<B>({0, 2}, {5});
  EXPECT_EQ(readArray(b, 0), 5);
  EXPECT_EQ(errorText([&] { (void)readArray(b, 1); }), "MArray: undefined array element");
  try {
    (void)readArray(b, 2);
    // Reached only if the read raised nothing; without it the test would pass in that case.
    ADD_FAILURE();
  } catch (const Kern::ErrorCall& e) {
    // An assertion that ends the test, because the lines below dereference the call stack and must
    // not run without one.
    ASSERT_TRUE(e.callStack());
    EXPECT_EQ(e.callStack()->front().loc.startLine, 823);
    EXPECT_EQ(e.callStack()->front().loc.startCol, 16);
    EXPECT_EQ(e.callStack()->front().loc.endCol, 21);
  }
}

// Every mutable array record counts its elements with size() and empty().
TEST(MutableOps, SizeAndEmpty) {
  runST([](auto st) {
    using A = STUArrayOf<decltype(st), Int, Int>;
    const auto u = newListArray<A>({1, 3}, {1});
    EXPECT_EQ(u.size(), 3u);
    EXPECT_TRUE(newListArray<A>({1, 0}, {}).empty());
    return 0;
  });
  const auto b = newListArray<STArray<RealWorld, Int, Int>>({0, 4}, {5});
  const auto io = newArray<IOUArray<Int, Int>>({0, 1}, 0);
  const auto s = newArray<Data::Array::Storable::Internals::StorableArray<Int, double>>({2, 1}, 0.0);
  EXPECT_EQ(b.size(), 5u);
  EXPECT_EQ(io.size(), 2u);
  EXPECT_TRUE(s.empty() && !io.empty() && !b.empty());
}

TEST(MutableOps, ListArraySTAndItsCoreFailure) {
  runST([](auto st) {
    auto a = listArrayST(st, Bounds<Int>{1, 3}, std::vector<Int>{4, 5});
    EXPECT_EQ(readArray(a, 2), 5);
    // Two values cover indices 1 and 2; index 3 holds the failing placeholder in the boxed array
    // and 0 in the unboxed one below.
    EXPECT_EQ(errorText([&] { (void)readArray(a, 3); }), "MArray: undefined array element");
    auto u = listUArrayST<STUArrayOf<decltype(st), Int, Int>>({1, 3}, std::vector<Int>{4, 5});
    EXPECT_EQ(getElems(u), (std::vector<Int>{4, 5, 0}));
    return 0;
  });
}

TEST(MutableOps, CheckedReadWriteModify) {
  runST([](auto st) {
    using A = STUArrayOf<decltype(st), Int, Int>;
    auto a = newArray<A>({0, 9}, 1);
    EXPECT_EQ(errorText([&] { (void)readArray(a, 10); }), "Ix.index: index out of range");
    EXPECT_NE(errorText([&] { writeArray(a, -1, 3); }), "");
    writeArray(a, 9, 4);
    modifyArray(a, 9, [](Int x) { return x * 10; });
    modifyArrayPrime(a, 0, [](Int x) { return x + 1; });
    EXPECT_EQ(readArray(a, 9), 40);
    EXPECT_EQ(readArray(a, 0), 2);
    auto m = mapArray<STUArrayOf<decltype(st), Int, double>>([](Int x) { return x / 4.0; }, a);
    EXPECT_EQ(getBounds(m), (Bounds<Int>{0, 9}));
    EXPECT_EQ(readArray(m, 9), 10.0);
    auto r = mapIndices<A>({1, 3}, [](Int i) { return 10 - i; }, a);
    // Result index i reads a at 10 - i, so 1, 2, 3 read 9, 8, 7, and of these only index 9 holds
    // 40.
    EXPECT_EQ(getElems(r), (std::vector<Int>{40, 1, 1}));
    EXPECT_NE(errorText([&] { (void)mapIndices<A>({1, 3}, [](Int i) { return 20 - i; }, a); }), "");
    return 0;
  });
  // A deferred element type holds the placeholder: reading it succeeds, demanding it fails.
  auto unset = newArray_<STArray<RealWorld, Int, Kern::Lazy<Int>>>({0, 1});
  const Kern::Lazy<Int> got = readArray(unset, 1);
  EXPECT_EQ(errorText([&] { (void)got.value(); }), "MArray: undefined array element");
  EXPECT_TRUE(Kern::ptrEq(got, readArray(unset, 0)));  // one shared placeholder
  // A deferred element: modifyArray keeps f pending, modifyArray' runs it and keeps the old element on failure.
  using L = STArray<RealWorld, Int, Kern::Lazy<Int>>;
  auto l = newArray<L>({0, 0}, Kern::Lazy<Int>(1));
  // boom itself returns normally and only its deferred result fails, so the failure below shows
  // that modifyArrayPrime demands the result and does not merely call f.
  const auto boom = [](const Kern::Lazy<Int>&) -> Kern::Lazy<Int> {
    return Kern::Lazy<Int>::defer([]() -> Int { Kern::error("boom"); });
  };
  // This f raises as soon as it is called, yet modifyArray returns: the call waits until the
  // element is demanded.
  modifyArray(l, 0, [](const Kern::Lazy<Int>&) -> Int { Kern::error("boom"); });
  EXPECT_EQ(errorText([&] { (void)readArray(l, 0).value(); }), "boom");
  // The slot still holds the failing element, so a good one is put back before the next case.
  writeArray(l, 0, Kern::Lazy<Int>(1));
  EXPECT_EQ(errorText([&] { modifyArrayPrime(l, 0, boom); }), "boom");
  EXPECT_EQ(readArray(l, 0).value(), 1);
}

// A table left to the defaults: newArray writes after unsafeNewArray_, and
// raises "Negative range size" only after it ran.
struct Plain {
  using index_type = Int;
  using element_type = Int;
  // Copies of a Plain share one vector, which also lets unsafeWrite change elements through a
  // const Plain.
  std::shared_ptr<std::vector<Int>> v;
};
int allocations = 0;

}  // namespace

template <>
struct Data::Array::Base::MArray<Plain> : MArrayDefaults<MArray<Plain>, Plain> {
  using index_type = Int;
  using element_type = Int;
  // The bounds are derived from the size and start at 0: three elements give {0, 2}, none gives
  // {0, -1}. Another lower bound passed at creation is not kept.
  static Bounds<Int> getBounds(const Plain& a) { return {0, static_cast<Int>(a.v->size()) - 1}; }
  static Int getNumElements(const Plain& a) { return static_cast<Int>(a.v->size()); }
  static Plain unsafeNewArray_(const Bounds<Int>& b) {
    ++allocations;
    // Clamping at 0 keeps a reversed range from turning into a huge unsigned size: {5, 2} gives
    // -2, taken as 0.
    return {std::make_shared<std::vector<Int>>(static_cast<std::size_t>(std::max<Int>(0, b.second - b.first + 1)))};
  }
  static Int unsafeRead(const Plain& a, Int k) { return (*a.v)[static_cast<std::size_t>(k)]; }
  static void unsafeWrite(const Plain& a, Int k, Int x) { (*a.v)[static_cast<std::size_t>(k)] = x; }
};

namespace {

TEST(MutableOps, TableDefaults) {
  const Plain p = newArray<Plain>({0, 2}, 7);
  EXPECT_EQ(getElems(p), (std::vector<Int>{7, 7, 7}));
  // A plain element type cannot hold the placeholder: newArray_ by default refuses.
  EXPECT_EQ(errorText([] { (void)newArray_<Plain>({0, 2}); }), "MArray: undefined array element");
}

TEST(FreezeThaw, SharingAgainstCopying) {
  runST([](auto st) {
    using A = STUArrayOf<decltype(st), Int, Int>;
    auto m = newListArray<A>({1, 3}, {1, 2, 3});
    const auto copy = freezeSTUArray(m);
    const auto shared = unsafeFreezeSTUArray(m);
    const auto generic = unsafeFreeze<UArray<Int, Int>>(m);
    // Written after the three freezes, so each read below tells a shared block (100) from a copy
    // (1).
    writeArray(m, 1, 100);
    EXPECT_EQ(at(copy, 1), 1);
    EXPECT_EQ(at(shared, 1), 100);
    // The generic unsafeFreeze made a copy here, unlike unsafeFreezeSTUArray.
    EXPECT_EQ(at(generic, 1), 1);
    auto t = thawSTUArray(st, shared);
    auto u = unsafeThawSTUArray(st, shared);
    // t is a copy and u uses the block of shared: -2 stays in t, while -3 shows through shared.
    writeArray(t, 2, -2);
    writeArray(u, 3, -3);
    EXPECT_EQ(at(shared, 2), 2);
    EXPECT_EQ(at(shared, 3), -3);
    EXPECT_EQ(getElems(thaw<A>(copy)), (std::vector<Int>{1, 2, 3}));
    EXPECT_EQ(freezeSTUArray(newArray_<A>({1, 0})).payload->size(), 0);
    // Identity of mutable arrays: the same block.
    EXPECT_TRUE(u == m);
    EXPECT_FALSE(t == m);
    EXPECT_TRUE(Kern::ptrEq(u, m));
    return 0;
  });
  const auto r = runSTUArray([](auto st) {
    auto m = newArray<STUArrayOf<decltype(st), Int, Int>>({0, 2}, 5);
    writeArray(m, 1, 6);
    return m;
  });
  EXPECT_EQ(elems(r), (std::vector<Int>{5, 6, 5}));
  const auto rb = runSTArray([](auto st) { return newListArray<STArrayOf<decltype(st), Int, Int>>({0, 1}, {8, 9}); });
  EXPECT_EQ(elems(rb), (std::vector<Int>{8, 9}));
  // Boxed arrays of the I/O context.
  auto io = thawIOArray(rb);
  auto ioShared = unsafeThawIOArray(rb);
  writeArray(io, 0, 1);
  writeArray(ioShared, 1, 2);
  // Index 0 was written through the copy and index 1 through the sharing handle, so rb sees only
  // the 2.
  EXPECT_EQ(elems(rb), (std::vector<Int>{8, 2}));
  EXPECT_EQ(elems(freezeIOArray(io)), (std::vector<Int>{1, 9}));
}

TEST(FreezeThaw, Casts) {
  runST([](auto st) {
    using W32 = STUArrayOf<decltype(st), Int, std::uint32_t>;
    auto a = newListArray<W32>({0, 3}, {0x04030201, 0, 0, 0});
    // The cast keeps the count of 4 rather than covering all 16 bytes, so only the first word is
    // seen, its low byte first as on a little-endian machine.
    auto b = castSTUArray<std::uint8_t>(a);
    EXPECT_EQ(getNumElements(b), 4);
    EXPECT_EQ(getElems(b), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    auto i = newArray<STUArrayOf<decltype(st), Int, Int>>({0, 0}, 0x3FF0000000000000);
    // The integer holds the IEEE 754 bit pattern of the double 1.0; the cast reinterprets the bits
    // and converts nothing.
    EXPECT_EQ(readArray(castSTUArray<double>(i), 0), 1.0);
    // A cast to a wider type whose count would pass the block is refused.
    auto bytes = newArray_<STUArrayOf<decltype(st), Int, std::uint8_t>>({0, 15});
    EXPECT_NE(errorText([&] { (void)castSTUArray<std::uint32_t>(bytes); }), "");
    auto bools = newArray_<STUArrayOf<decltype(st), Int, bool>>({0, 64});
    // 65 bools are packed into two 64-bit words, 16 bytes, too few for 65 one-byte elements; the 8
    // bools below fill one word, which just holds 8.
    EXPECT_NE(errorText([&] { (void)castSTUArray<std::uint8_t>(bools); }), "");
    EXPECT_EQ(getNumElements(castSTUArray<std::uint8_t>(newArray_<STUArrayOf<decltype(st), Int, bool>>({0, 7}))), 8);
    return 0;
  });
}

TEST(GlobalState, IOUArrays) {
  using A = IOUArray<Int, Int>;
  auto a = newArray_<A>({0, 3});
  EXPECT_EQ(getElems(a), (std::vector<Int>{0, 0, 0, 0}));
  const auto u = listArray<UArray<Int, Int>>({0, 2}, {1, 2, 3});
  using Data::Array::IO::Internals::thawIOUArray;
  using Data::Array::IO::Internals::unsafeThawIOUArray;
  auto s1 = unsafeThawIOUArray(u), s2 = unsafeThawIOUArray(u), c = thawIOUArray(u);
  EXPECT_TRUE(s1 == s2);
  EXPECT_FALSE(c == s1);
  writeArray(s1, 0, 9);
  writeArray(c, 1, 9);
  // s1 shares the block of u, so its 9 shows here, while c was copied before that write and still
  // starts with 1.
  EXPECT_EQ(elems(u), (std::vector<Int>{9, 2, 3}));
  EXPECT_EQ(elems(Data::Array::IO::Internals::unsafeFreezeIOUArray(c)), (std::vector<Int>{1, 9, 3}));
  auto w8 = newArray<IOUArray<Int, std::uint8_t>>({0, 15}, 1);
  EXPECT_NE(errorText([&] { (void)Data::Array::IO::Internals::castIOUArray<std::uint32_t>(w8); }), "");
}

TEST(Storable, FixedAddressAndSizes) {
  using Data::Array::Storable::Internals::StorableArray;
  using S = StorableArray<Int, std::int32_t>;
  auto a = newArray<S>({1, 4}, 7);
  EXPECT_EQ(getNumElements(a), 4);
  EXPECT_EQ(getElems(a), (std::vector<std::int32_t>{7, 7, 7, 7}));
  // The raw pointer counts from 0, so p[2] is index 1 + 2 = 3.
  Data::Array::Storable::Internals::withStorableArray(a, [](std::int32_t* p) { p[2] = 99; });
  EXPECT_EQ(readArray(a, 3), 99);
  auto z = newArray_<S>({0, 99});
  EXPECT_EQ(getElems(z), std::vector<std::int32_t>(100, 0));
  EXPECT_EQ(newArray<S>({1, 0}, 1).count, 0);
  // A count whose byte size does not fit is refused, not wrapped.
  using Big = StorableArray<Int, std::int64_t>;
  // 2^61 + 1 elements of 8 bytes make 2^64 + 8 bytes, which would wrap to 8 in 64 bits.
  EXPECT_THROW((void)newArray_<Big>({0, (Int{1} << 61)}), std::bad_alloc);
  // The same memory under bounds that start at 0: index 0 here is index 1 of a.
  auto other = Data::Array::Storable::Internals::unsafe::unsafeForeignPtrToStorableArray<Int>(a.ptr, {0, 3});
  writeArray(other, 0, -1);
  EXPECT_EQ(readArray(a, 1), -1);
}

}  // namespace
