// The MVar helpers (withMVar, modifyMVar_, modifyMVar, swapMVar) on one
// thread, under the replaced allocation functions: once a variable is warm
// they allocate nothing, whether the value waits in the helper's frame (its
// moves cannot throw) or in one of the variable's boxes (they may); and with
// the n-th allocation or copy failing, nested helpers on one variable leave
// it holding one value, usable, with no object, box or byte kept.
#include <Kern/Conc.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "FailingAllocation.hpp"
#include "FaultInjection.hpp"

namespace {

namespace FI = FaultInjection;
using namespace Kern::Conc;
using FI::Tricky;

// A move-only value whose moves cannot throw: it waits in the helper's frame.
struct MoveOnly {
  long v;
  explicit MoveOnly(long x) : v(x) {}
  MoveOnly(MoveOnly&&) noexcept = default;
  MoveOnly& operator=(MoveOnly&&) noexcept = default;
};
// Values whose moves may throw (they never do here): they wait in boxes.
// Boxed's payload is a Tricky, so the ledger sees every live copy.
struct Boxed {
  Tricky t;
  explicit Boxed(long x) : t(x) {}
  Boxed(const Boxed&) = default;
  Boxed(Boxed&& o) noexcept(false) : t(std::move(o.t)) {}
  Boxed& operator=(const Boxed&) = default;
  [[nodiscard]] long value() const { return t.value(); }
};
struct MoveOnlyBoxed {
  long v;
  explicit MoveOnlyBoxed(long x) : v(x) {}
  MoveOnlyBoxed(MoveOnlyBoxed&& o) noexcept(false) : v(o.v) {}
};
static_assert(std::is_nothrow_move_constructible_v<MoveOnly> && std::is_nothrow_move_constructible_v<Tricky>);
static_assert(!std::is_nothrow_move_constructible_v<Boxed> && !std::is_nothrow_move_constructible_v<MoveOnlyBoxed>);

template <class V>
V make(long n) {
  if constexpr (std::is_same_v<V, bool>)
    return n % 2 != 0;
  else if constexpr (std::is_same_v<V, std::string>)
    return std::to_string(n);  // short enough to need no heap
  else
    return V(n);
}
long num(long v) { return v; }
long num(const std::string& s) { return std::stol(s); }
long num(const MoveOnly& x) { return x.v; }
long num(const MoveOnlyBoxed& x) { return x.v; }
long num(const Boxed& x) { return x.value(); }
long num(const Tricky& x) { return x.value(); }

// The allocations f makes, as the replaced allocation functions count them.
long allocationsIn(const std::function<void()>& f) {
  FI::Ledger::reset();
  FI::Ledger::arm(0, FI::Alloc);
  f();
  const long n = FI::Ledger::calls();
  FI::Ledger::arm(0, FI::Any);
  FI::Ledger::reset();
  return n;
}

template <class V>
void helpersAllocateNothingOnceWarm(const char* name) {
  SCOPED_TRACE(name);
  auto m = newMVar(make<V>(1));
  const auto calls = [&] {
    for (int i = 0; i < 50; ++i) {
      withMVar(m, [](const V&) {});
      modifyMVar_(m, [](const V& v) { return make<V>(num(v) + 1); });
      EXPECT_EQ(modifyMVar(m, [](const V& v) { return std::pair(make<V>(num(v) + 1), 7); }), 7);
      (void)swapMVar(m, make<V>(3));
    }
  };
  calls();  // warm: the boxes a variable keeps for its helpers
  EXPECT_EQ(allocationsIn(calls), 0);
  EXPECT_EQ(num(takeMVar(m)), num(make<V>(3)));
}

TEST(MVarHelpers, AllocateNothingPerCallOnceWarm) {
  helpersAllocateNothingOnceWarm<int>("int");
  helpersAllocateNothingOnceWarm<bool>("bool");
  helpersAllocateNothingOnceWarm<std::string>("std::string");
  helpersAllocateNothingOnceWarm<MoveOnly>("move-only");
  helpersAllocateNothingOnceWarm<Boxed>("a move that may throw");
  helpersAllocateNothingOnceWarm<MoveOnlyBoxed>("move-only, a move that may throw");
}

// Empties the variable as the enclosing helper found it, whatever raised.
template <class V>
struct Drain {
  const MVar<V>& m;
  ~Drain() { (void)tryTakeMVar(m); }
};

// A helper holding the value while a put fills the variable and three more
// helpers and a reader use it (several boxes held at once), then a swap; the
// n-th copy, or the n-th allocation (a new variable's boxes), failing. After
// each run the variable holds one value and the helpers go on; dropped, it
// keeps no object and no byte.
template <class V>
std::string nestedHelpersSweep(unsigned kinds) {
  std::optional<MVar<V>> m;
  return FI::sweepBasic([&] { m = newMVar(V(1)); },
                        [&] {
                          modifyMVar_(*m, [&](const V& v) {
                            putMVar(*m, V(10));
                            const Drain<V> drain{*m};
                            EXPECT_EQ(num(readMVar(*m)), 10);
                            withMVar(*m, [](const V& w) { EXPECT_EQ(num(w), 10); });
                            EXPECT_EQ(modifyMVar(*m, [](const V& w) { return std::pair(V(num(w) + 1), num(w)); }), 10);
                            EXPECT_EQ(num(swapMVar(*m, V(20))), 11);
                            EXPECT_EQ(num(takeMVar(*m)), 20);
                            return V(num(v) + 1);
                          });
                          EXPECT_EQ(num(swapMVar(*m, V(5))), 2);
                        },
                        [&] {
                          ASSERT_FALSE(isEmptyMVar(*m)) << "the value was lost";
                          EXPECT_EQ(FI::Ledger::live(), 1) << "values other than the variable's live";
                          modifyMVar_(*m, [](const V& v) { return V(num(v) + 100); });
                          EXPECT_GE(num(*tryReadMVar(*m)), 101);
                        },
                        [&] { m.reset(); }, kinds);
}

TEST(MVarHelpers, NestedHelpersLoseNothingWhenACopyOrAnAllocationFails) {
  for (const unsigned kinds : FI::sweptKinds) {
    EXPECT_EQ(nestedHelpersSweep<Tricky>(kinds), "") << "in the frame" << FI::noteFor(kinds);
    EXPECT_EQ(nestedHelpersSweep<Boxed>(kinds), "") << "in boxes" << FI::noteFor(kinds);
  }
}

}  // namespace
