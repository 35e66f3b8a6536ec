/*
 * Runs eight threads against one shared MutVar and then checks that its final content accounts for
 * every update. The variants are a pair value, a one-word value, a function that sometimes throws,
 * and deferred values. Checks on the total run after inThreads has joined its threads, so they
 * read a settled variable.
 */
#include <Data/Primitive/MutVar.hpp>
#include <Kern/Lazy.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;
using Kern::Lazy;

namespace {
constexpr int kThreads = 8;
constexpr int kRounds = 5000;

// The lambdas may hold f by reference because every thread is joined before the return. An
// exception that escapes f would terminate the process, so callers catch what they expect.
template <class F>
void inThreads(F f) {
  std::vector<std::thread> ts;
  for (int t = 0; t < kThreads; ++t) ts.emplace_back([&f, t] { f(t); });
  for (auto& th : ts) th.join();
}
}  // namespace

TEST(MutVarConc, AtomicModifyLosesNoUpdateUnderContention) {
  IO io;
  auto v = newMutVar(io, std::pair<long, std::string>(0, ""));
  // Each thread appends to its own inner vector, so the recording needs no lock.
  std::vector<std::vector<long>> seen(kThreads);
  inThreads([&](int t) {
    for (int i = 0; i < kRounds; ++i)
      seen[t].push_back(atomicModifyMutVar(v, [](const std::pair<long, std::string>& x) {
        return std::pair<std::pair<long, std::string>, long>({x.first + 1, std::to_string(x.first + 1)}, x.first);
      }));
  });
  auto final = readMutVar(v);
  EXPECT_EQ(final.first, long(kThreads) * kRounds);
  // The text is always derived from the number, so a mix of two updates would show here as a
  // mismatch.
  EXPECT_EQ(final.second, std::to_string(final.first));
  // Every old value was handed out exactly once.
  std::vector<char> hit(std::size_t(kThreads) * kRounds, 0);
  for (auto& s : seen)
    for (long x : s) ++hit[std::size_t(x)];
  EXPECT_TRUE(std::all_of(hit.begin(), hit.end(), [](char c) { return c == 1; }));

  // The same over a one-word value, which takes the compare-and-swap path.
  auto w = newMutVar(io, 0L);
  // Values left from the first run would be counted a second time below.
  for (auto& s : seen) s.clear();
  inThreads([&](int t) {
    for (int i = 0; i < kRounds; ++i)
      seen[t].push_back(atomicModifyMutVar(w, [](long x) { return std::pair<long, long>(x + 1, x); }));
  });
  EXPECT_EQ(readMutVar(w), long(kThreads) * kRounds);
  std::fill(hit.begin(), hit.end(), 0);
  for (auto& s : seen)
    for (long x : s) ++hit[std::size_t(x)];
  EXPECT_TRUE(std::all_of(hit.begin(), hit.end(), [](char c) { return c == 1; }));
}

TEST(MutVarConc, StrictAtomicModifyWithFailuresKeepsACountOfTheSuccesses) {
  IO io;
  auto v = newMutVar(io, 0L);
  inThreads([&](int t) {
    for (int i = 0; i < kRounds; ++i) {
      try {
        atomicModifyMutVarPrime(v, [t, i](long x) {
          if ((i + t) % 3 == 0) throw Kern::ErrorCall("skip");
          return std::pair<long, long>(x + 1, x);
        });
      } catch (const Kern::ErrorCall&) {
      }
    }
  });
  // Of 40000 calls 13333 throw, so 26667 increments must remain.
  long want = 0;
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kRounds; ++i) want += (i + t) % 3 != 0;
  EXPECT_EQ(readMutVar(v), want);
}

TEST(MutVarConc, DeferredModifyIsSharedAcrossThreads) {
  IO io;
  auto v = newMutVar(io, Lazy<long>(0));
  inThreads([&](int) {
    for (int i = 0; i < 500; ++i) {
      Lazy<long> r =
          atomicModifyMutVar(v, [](const Lazy<long>& x) { return std::pair<long, long>(x.value() + 1, x.value()); });
      r.value();  // forcing keeps the chain of deferred values short
      // By now this may be another thread's later update, so its value is not compared with r.
      readMutVar(v).value();
    }
  });
  EXPECT_EQ(readMutVar(v).value(), long(kThreads) * 500);
}
