/*
 * Tests a single mutable cell, first through its atomic operations on one thread, then through
 * plain access, identity and pinned storage, and last under contention. The atomic operations hand
 * back the value from before the change, and the compare-and-swap loop depends on this to know
 * whether it won. The contended test uses three separate cells whose final values can be worked
 * out whatever the order of the threads.
 */
#include <Data/Primitive/PrimVar.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;

namespace {
constexpr Int kMax = std::numeric_limits<Int>::max();
constexpr Int kMin = std::numeric_limits<Int>::min();
}  // namespace

TEST(PrimVar, AtomicOperationsYieldTheOldValue) {
  IO io;
  struct Case {
    const char* name;
    Int (*op)(const PrimVar<Control::Monad::Primitive::RealWorld, Int>&, Int);
    Int start, operand, yields, stores;
  };
  // Each row gives start, operand, returned value and stored value. For nand of 0 and -1, the and
  // is 0 and its complement -1 is stored, while the old 0 is returned.
  const Case cases[] = {
      {"add wraps", fetchAddInt, kMax, 1, kMax, kMin},
      {"sub wraps", fetchSubInt, kMin, 1, kMin, kMax},
      {"nand of 0", fetchNandInt, 0, -1, 0, -1},
      {"nand of -1", fetchNandInt, -1, -1, -1, 0},
      {"and", fetchAndInt, 0b1100, 0b1010, 0b1100, 0b1000},
      {"or", fetchOrInt, 0b1100, 0b1010, 0b1100, 0b1110},
      {"xor", fetchXorInt, 0b1100, 0b1010, 0b1100, 0b0110},
  };
  for (const Case& c : cases) {
    auto v = newPrimVar<Int>(io, c.start);
    EXPECT_EQ(c.op(v, c.operand), c.yields) << c.name;
    EXPECT_EQ(atomicReadInt(v), c.stores) << c.name;
  }
  auto v = newPrimVar<Int>(io, 5);
  // The result differs from the expected 4, and that difference is how a caller learns that
  // nothing was stored.
  EXPECT_EQ(casInt(v, 4, 9), 5);  // no swap: the current value comes back
  EXPECT_EQ(readPrimVar(v), 5);
  EXPECT_EQ(casInt(v, 5, 9), 5);  // swap: the expected value comes back
  EXPECT_EQ(readPrimVar(v), 9);
  atomicWriteInt(v, -3);
  EXPECT_EQ(atomicReadInt(v), -3);
}

TEST(PrimVar, PlainAccessesIdentityAndStorage) {
  IO io;
  auto v = newPrimVar<double>(io, 1.5);
  modifyPrimVar(v, [](double x) { return x * 2; });
  EXPECT_EQ(readPrimVar(v), 3.0);
  writePrimVar(v, 0.25);
  EXPECT_EQ(readPrimVar(v), 0.25);
  auto w = newPrimVar<double>(io, 0.25);
  EXPECT_TRUE(v == v);
  EXPECT_FALSE(v == w);
  EXPECT_EQ(primVarToMutablePrimArray(v).size(), 1);
  EXPECT_TRUE(sameMutablePrimArray(primVarToMutablePrimArray(v), v.array()));
  auto p = newPinnedPrimVar<Int>(io, 7);
  EXPECT_EQ(*primVarContents(p), 7);
  EXPECT_TRUE(isMutablePrimArrayPinned(p.array()));
  auto a = newAlignedPinnedPrimVar<Int>(io, 8);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(primVarContents(a)) % alignof(Int), 0u);
  // The function runs before the cell is written, so an exception from it leaves 0.25 in place.
  EXPECT_THROW((void)modifyPrimVar(v, [](double) -> double { throw Kern::ErrorCall("no"); }), Kern::ErrorCall);
  EXPECT_EQ(readPrimVar(v), 0.25);
}

TEST(PrimVarConc, CountersAreExactUnderContention) {
  IO io;
  auto add = newPrimVar<Int>(io, 0);
  auto casCount = newPrimVar<Int>(io, 0);
  auto bits = newPrimVar<Int>(io, 0);
  constexpr int kThreads = 8, kRounds = 20000;
  std::vector<std::thread> ts;
  for (int t = 0; t < kThreads; ++t)
    ts.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        fetchAddInt(add, 3);
        fetchSubInt(add, 1);
        // The swap succeeded exactly when it returns the expected old value. Otherwise another
        // thread got in between, and the loop reads again before retrying, so no increment is
        // lost.
        Int old = atomicReadInt(casCount);
        while (casInt(casCount, old, old + 1) != old) old = atomicReadInt(casCount);
        // Each thread toggles its own bit an even number of times and sets one.
        fetchXorInt(bits, Int(1) << (t + 8));
        fetchOrInt(bits, Int(1) << t);
        fetchXorInt(bits, Int(1) << (t + 8));
      }
    });
  // The threads refer to the local cells by reference, so they must have ended before the totals
  // are read and the cells go out of scope.
  for (auto& th : ts) th.join();
  // Each round adds 3 and takes away 1, which gives 8 * 20000 * 2 = 320000.
  EXPECT_EQ(atomicReadInt(add), Int(kThreads) * kRounds * 2);
  EXPECT_EQ(atomicReadInt(casCount), Int(kThreads) * kRounds);
  // Bits 0 to 7 end up set and the toggled bits 8 to 15 cancel out, leaving 255.
  EXPECT_EQ(atomicReadInt(bits), (Int(1) << kThreads) - 1);
}
