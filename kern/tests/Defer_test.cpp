/*
 * Checks when Kern::deferTo runs its function: at once for a plain slot type, at the first demand
 * for a Lazy one. The type checks come first, then call counters and isEvaluated show the moment
 * of evaluation, and the last test covers a function that throws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include <Kern/Defer.hpp>

namespace {

using Kern::Lazy;

// A plain slot gives the function's result type without reference or const; a Lazy slot gives Lazy
// of it, and a result that is Lazy already gains no second layer.
static_assert(std::is_same_v<Kern::DeferredOf<int, int (*)(int), int>, int>);
static_assert(std::is_same_v<Kern::DeferredOf<Lazy<int>, long (*)(int), int>, Lazy<long>>);
static_assert(std::is_same_v<Kern::DeferredOf<Lazy<int>, Lazy<long> (*)(int), int>, Lazy<long>>);
static_assert(std::is_same_v<Kern::DeferredOf<int, const std::string& (*)(int), int>, std::string>);
static_assert(std::is_same_v<Kern::DeferredIf<Kern::anyLazy<int, Lazy<char>>, int>, Lazy<int>>);
static_assert(std::is_same_v<Kern::DeferredIf<Kern::anyLazy<int, char>, Lazy<int>>, Lazy<int>>);

TEST(Defer, PlainSlotsComputeAtOnce) {
  int calls = 0;
  // The comma expression counts the call and returns the int 42, which becomes a long on the way
  // out.
  long v = Kern::deferTo<long>([&](int a, int b) { return ++calls, a * b; }, 6, 7);
  EXPECT_EQ(v, 42);
  EXPECT_EQ(calls, 1);
  // A move-only argument passes straight through.
  auto p = std::make_unique<int>(5);
  EXPECT_EQ(Kern::deferTo<int>([](std::unique_ptr<int> q) { return *q; }, std::move(p)), 5);
}

TEST(Defer, LazySlotsWaitForTheDemand) {
  int calls = 0;
  std::string arg = "ab";
  Lazy<std::string> v = Kern::deferTo<Lazy<std::string>>(
      [&](std::string s, int n) {
        ++calls;
        return std::string(static_cast<std::size_t>(n), '-') + s;
      },
      arg, 2);
  arg = "changed";  // the argument was copied into the cell
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(v.isEvaluated());
  EXPECT_EQ(v.value(), "--ab");
  EXPECT_EQ(v.value(), "--ab");
  EXPECT_EQ(calls, 1);
}

TEST(Defer, LazyResultsConvertOrContinue) {
  // A result of another type converts to the slot's value type.
  Lazy<long> widened = Kern::deferTo<Lazy<long>>([](int x) { return x + 1; }, 1);
  EXPECT_EQ(widened.value(), 2);
  // A result that is itself deferred is continued with, not wrapped.
  Lazy<int> inner = Kern::delay([] { return 9; });
  Lazy<int> chained = Kern::deferTo<Lazy<int>>([](Lazy<int> x) { return x; }, inner);
  EXPECT_FALSE(inner.isEvaluated());
  EXPECT_EQ(chained.value(), 9);
  EXPECT_TRUE(inner.isEvaluated());
}

TEST(Defer, AFailureIsKeptInTheCell) {
  // The return type is spelled out because a lambda that only throws would deduce void, which is
  // no int.
  Lazy<int> v = Kern::deferTo<Lazy<int>>([](int x) -> int { throw std::runtime_error("no " + std::to_string(x)); }, 3);
  EXPECT_THROW(v.value(), std::runtime_error);
  EXPECT_THROW(v.value(), std::runtime_error);
}

}  // namespace
