#include <Data/Primitive/MutVar.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;
using Control::Monad::Primitive::runST;
using Kern::Lazy;

TEST(MutVar, ReadsWritesAndComparesByIdentity) {
  IO io;
  auto v = newMutVar(io, std::string("a"));
  auto w = newMutVar(io, std::string("a"));
  EXPECT_TRUE(v == v);
  EXPECT_FALSE(v == w);
  auto alias = v;
  writeMutVar(alias, std::string("b"));
  EXPECT_EQ(readMutVar(v), "b");
  modifyMutVar(v, [](std::string s) { return s + "c"; });
  modifyMutVarPrime(v, [](std::string s) { return s + "d"; });
  EXPECT_EQ(readMutVar(v), "bcd");
  int r = runST([](auto st) {
    auto x = newMutVar(st, 1);
    writeMutVar(x, 2);
    return readMutVar(x);
  });
  EXPECT_EQ(r, 2);
}

TEST(MutVar, AtomicModifyGivesTheSecondComponent) {
  IO io;
  auto v = newMutVar(io, 10);
  EXPECT_EQ(atomicModifyMutVar(v, [](int x) { return std::pair<int, std::string>(x + 1, "old " + std::to_string(x)); }),
            "old 10");
  EXPECT_EQ(readMutVar(v), 11);
  EXPECT_EQ(atomicModifyMutVarPrime(v, [](int x) { return std::pair<int, int>(x * 2, x); }), 11);
  EXPECT_EQ(readMutVar(v), 22);
}

TEST(MutVar, DeferredAtomicModifyAppliesTheFunctionOnceOnDemand) {
  IO io;
  auto calls = std::make_shared<int>(0);
  auto v = newMutVar(io, Lazy<int>(1));
  Lazy<int> result = atomicModifyMutVar(v, [calls](const Lazy<int>& x) {
    ++*calls;
    return std::pair<int, int>(x.value() + 1, x.value() * 100);
  });
  EXPECT_EQ(*calls, 0);  // nothing is applied by the operation
  Lazy<int> held = readMutVar(v);
  EXPECT_FALSE(held.isEvaluated());
  EXPECT_EQ(held.value(), 2);
  EXPECT_EQ(result.value(), 100);
  EXPECT_EQ(*calls, 1);  // the application is shared by both components

  // A plain modify of a deferred variable defers the application too.
  modifyMutVar(v, [](const Lazy<int>& x) { return x.value() * 3; });
  EXPECT_FALSE(readMutVar(v).isEvaluated());
  EXPECT_EQ(readMutVar(v).value(), 6);
}

TEST(MutVar, StrictAtomicModifyKeepsTheOldValueWhenTheFunctionRaises) {
  IO io;
  auto v = newMutVar(io, 5);
  EXPECT_THROW((void)atomicModifyMutVarPrime(v, [](int) -> std::pair<int, int> { throw Kern::ErrorCall("f failed"); }),
               Kern::ErrorCall);
  EXPECT_EQ(readMutVar(v), 5);

  // Over deferred values: a new value that fails when forced is not installed.
  auto lv = newMutVar(io, Lazy<int>(7));
  EXPECT_THROW((void)atomicModifyMutVarPrime(lv,
                                             [](const Lazy<int>&) {
                                               return std::pair<Lazy<int>, int>(
                                                   Lazy<int>::failing(Kern::ErrorCall("new value")), 0);
                                             }),
               Kern::ErrorCall);
  EXPECT_EQ(readMutVar(lv).value(), 7);
  // The strict form forces both components it stores and yields.
  Lazy<int> b = atomicModifyMutVarPrime(lv, [](const Lazy<int>& x) {
    return std::pair<Lazy<int>, Lazy<int>>(x.map([](int y) { return y + 1; }), Lazy<int>::defer([] { return 3; }));
  });
  EXPECT_TRUE(b.isEvaluated());
  EXPECT_TRUE(readMutVar(lv).isEvaluated());
  EXPECT_EQ(readMutVar(lv).value(), 8);
}

// Each deferred update forces the one before it (25,000 of them once
// overflowed the stack), so forcing the last one
// demands a chain as deep as the number of updates; it must not need a
// stack that deep.
TEST(MutVar, ALongChainOfDeferredUpdatesForcesWithoutExhaustingTheStack) {
  IO io;
  auto v = newMutVar(io, Lazy<long>(0L));
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MUTVAR_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(MUTVAR_TEST_SANITIZED)
  // Sanitized frames are several times larger, and the segments' total is bounded.
  constexpr long kUpdates = 50000;
#else
  constexpr long kUpdates = 200000;
#endif
  for (long i = 0; i < kUpdates; ++i)
    (void)atomicModifyMutVar(v, [](const Lazy<long>& x) { return std::pair<long, long>(x.value() + 1, 0L); });
  EXPECT_EQ(readMutVar(v).value(), kUpdates);
}
