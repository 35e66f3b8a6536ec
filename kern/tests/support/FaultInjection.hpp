// Element types whose copy, hash or comparison throws at the N-th call, and
// the sweep that runs an operation for N = 1, 2, ... until it completes: how
// a test finds what a container leaves behind when user code throws, or
// when memory runs out.
//
//   FaultInjection::sweep([&] { m2 = insert(k, v, m); },       // the operation
//                         [&](bool threw) { ... checks ... }); // after each run
//
// sweepStrong(op, snapshot) and sweepBasic(setup, op, use, drop) run such a
// sweep and check the strong guarantee of a persistent container or the
// basic one of a mutable container after every run.
//
// With the kind Alloc the N-th allocation fails instead: operator new (every
// form) and kern's node pool throw std::bad_alloc, the nothrow forms and
// malloc and its kin return null. That needs the allocation functions of
// FailingAllocation.hpp, included in one file of the test program; they also
// count the heap bytes in use (`heapBytes()`), which the sweeps check come
// back after every run, whatever the kind.
//
// Every live Tricky is registered, so a destructor run on an object that was
// never built (or twice) and an object never destroyed are both seen
// (`FaultInjection::Ledger::faults()`, `live()`), independently of ASan.
// Moves never throw, as the standard containers assume of element types.
// Single-threaded: the ledger is one per process.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include <Kern/Hashable.hpp>
#include <Kern/NodePool.hpp>
#include <Kern/Show.hpp>

namespace FaultInjection {

// What was thrown at the planned call.
struct Injected : std::runtime_error {
  Injected() : std::runtime_error("injected failure") {}
};

// Any is every call of user code; Alloc, an allocation, is asked for apart.
enum Kind : unsigned { Copy = 1, Hash = 2, Compare = 4, Any = 7, Alloc = 8 };

// The sweeps a container gets: user code throwing, then allocations
// failing; and the note a test's message carries for the second.
inline constexpr unsigned sweptKinds[] = {Any, Alloc};
inline const char* noteFor(unsigned kinds) { return (kinds & Alloc) != 0 ? " (allocation failing)" : ""; }

namespace detail {
// The plan, constant-initialised: allocations are counted from the first
// one the program makes, before any constructor has run.
struct Plan {
  long countdown = 0;
  unsigned kinds = Any;
  long calls = 0;
  long faults = 0;
  bool fired = false;     // the planned failure happened in this run
  int quiet = 0;          // inside the ledger: its allocations neither count nor fail
  bool replaced = false;  // FailingAllocation.hpp is linked in
  std::atomic<long long> heapBytes{0};
};
inline constinit Plan plan{};

// Counts the ledger's own allocations out.
struct Quiet {
  Quiet() noexcept { ++plan.quiet; }
  ~Quiet() { --plan.quiet; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;
};
}  // namespace detail

class Ledger {
 public:
  // The n-th call (n >= 1) of the given kinds from now fails; 0 disarms.
  static void arm(long n, unsigned kinds = Any) {
    detail::plan.countdown = n;
    detail::plan.kinds = kinds;
    detail::plan.fired = false;
  }
  static void disarm() { detail::plan.countdown = 0; }
  // Calls of the kinds counted since the last reset; the sweep's bound.
  static long calls() { return detail::plan.calls; }
  static long live() { return static_cast<long>(objects().size()); }
  // Destructions or uses of objects not alive: each one a fault.
  static long faults() { return detail::plan.faults; }
  // Whether the planned failure has happened since the plan was armed.
  static bool fired() { return detail::plan.fired; }
  static void reset() {
    detail::Plan& s = detail::plan;
    s.countdown = 0;
    s.calls = 0;
    s.faults = 0;
    s.fired = false;
  }

  static void tick(Kind k) {
    if (due(k)) throw Injected();
  }
  // Whether this call of kind k is the one planned to fail (counting it).
  static bool due(Kind k) noexcept {
    detail::Plan& s = detail::plan;
    if ((s.kinds & k) == 0 || s.quiet != 0) return false;
    ++s.calls;
    if (s.countdown > 0 && --s.countdown == 0) {
      s.fired = true;
      return true;
    }
    return false;
  }
  static void born(const void* p) {
    const detail::Quiet q;
    if (!objects().insert(p).second) fault("built twice at one address without a destruction", p);
  }
  static void died(const void* p) {
    const detail::Quiet q;
    if (objects().erase(p) == 0) fault("destroyed but never built, or destroyed twice", p);
  }
  static void used(const void* p) {
    if (objects().count(p) == 0) fault("used but not alive", p);
  }

 private:
  static std::unordered_set<const void*>& objects() {
    static std::unordered_set<const void*> s;
    return s;
  }
  static void fault(const char* what, const void* p) {
    ++detail::plan.faults;
    std::fprintf(stderr, "FaultInjection: object %p %s\n", p, what);
  }
};

// Bytes of heap in use, as the replaced allocation functions count them (0
// in a program without them): what a run that keeps nothing gives back.
inline long long heapBytes() { return detail::plan.heapBytes.load(std::memory_order_relaxed); }

// A value with an integer payload. Its hash is hashOf(payload), settable so
// that tests can build collisions and chosen trie shapes.
class Tricky {
 public:
  static inline std::int64_t (*hashOf)(long) = [](long v) { return static_cast<std::int64_t>(v); };

  Tricky(long v = 0) : v_(v) { Ledger::born(this); }  // NOLINT: converting, as tests build from numbers
  Tricky(const Tricky& o) : v_(o.v_) {
    Ledger::used(&o);
    Ledger::tick(Copy);
    Ledger::born(this);
  }
  Tricky(Tricky&& o) noexcept : v_(o.v_) {
    Ledger::used(&o);
    Ledger::born(this);
  }
  Tricky& operator=(const Tricky& o) {
    Ledger::used(this);
    Ledger::used(&o);
    Ledger::tick(Copy);
    v_ = o.v_;
    return *this;
  }
  Tricky& operator=(Tricky&& o) noexcept {
    Ledger::used(this);
    Ledger::used(&o);
    v_ = o.v_;
    return *this;
  }
  ~Tricky() { Ledger::died(this); }

  [[nodiscard]] long value() const {
    Ledger::used(this);
    return v_;
  }
  [[nodiscard]] std::int64_t hash() const {
    Ledger::used(this);
    Ledger::tick(Hash);
    return hashOf(v_);
  }
  friend bool operator==(const Tricky& a, const Tricky& b) {
    Ledger::used(&a);
    Ledger::used(&b);
    Ledger::tick(Compare);
    return a.v_ == b.v_;
  }
  friend auto operator<=>(const Tricky& a, const Tricky& b) {
    Ledger::used(&a);
    Ledger::used(&b);
    Ledger::tick(Compare);
    return a.v_ <=> b.v_;
  }
  friend std::ostream& operator<<(std::ostream& os, const Tricky& t) { return os << "Tricky " << t.v_; }

 private:
  long v_;
};

// Runs op with the n-th call of the given kinds failing, for n = 1, 2, ...,
// until a run completes without the planned failure; after each run, calls
// check(threw). Returns the number of runs. A run that throws something
// else than the failure planned (or, for an allocation, than what the code
// makes of it) propagates. setup, run before each attempt with the plan
// disarmed, builds the operation's inputs afresh where a failed run may not
// be repeated. With step > 1, n goes 1, 1 + step, ...: for operations whose
// calls grow faster than their input, each place a call is made from is
// still met.
inline long sweep(const std::function<void()>& op, const std::function<void(bool threw)>& check,
                  unsigned kinds = Any, const std::function<void()>& setup = {}, long limit = 100000,
                  long step = 1) {
  if ((kinds & Alloc) != 0 && !detail::plan.replaced)
    throw std::logic_error("FaultInjection::sweep: no failing allocation functions in this program");
  for (long n = 1;; n += step) {
    Ledger::disarm();
    if (setup) setup();
    Ledger::arm(n, kinds);
    bool threw = false;
    try {
      op();
    } catch (const Injected&) {
      threw = true;
    } catch (...) {
      if (!Ledger::fired()) {
        Ledger::disarm();
        throw;
      }
      threw = true;
    }
    Ledger::disarm();
    check(threw);
    if (!Ledger::fired()) return n;
    if (n >= limit) throw std::logic_error("FaultInjection::sweep: the operation never completed");
  }
}

// What a run must give back: live objects, heap bytes and the node pool's
// bytes in use, taken before it and compared after.
struct Footprint {
  long live;
  long long heap;
  std::size_t pool;
  static Footprint now() { return {Ledger::live(), heapBytes(), Kern::NodePool::stats().inUseBytes}; }
  // What differs first, with the ledger's faults: "" when nothing.
  [[nodiscard]] std::string since() const {
    const Footprint f = now();
    if (Ledger::faults() != 0) return std::to_string(Ledger::faults()) + " uses or destructions of objects not alive";
    if (f.live != live) return std::to_string(f.live - live) + " more objects live than before";
    if (f.heap != heap) return std::to_string(f.heap - heap) + " more heap bytes in use than before";
    if (f.pool != pool)
      return "pool bytes in use " + std::to_string(pool) + " -> " + std::to_string(f.pool);
    return "";
  }
};

// The strong guarantee of a persistent container: op is swept and after
// every run there is no fault, as many objects live and heap and pool bytes
// in use as before (op keeps nothing it made) and snapshot(), a plain
// reading of the inputs, is what it was. "" when it holds, else what broke
// first, at which run.
template <class Snapshot>
std::string sweepStrong(const std::function<void()>& op, Snapshot snapshot, unsigned kinds = Any) {
  Ledger::reset();
  const auto before = snapshot();
  Footprint start{};
  std::string broke;
  long n = 0;
  const std::function<void(bool)> check = [&](bool threw) {
    ++n;
    if (!broke.empty()) return;
    std::string why = start.since();
    if (why.empty() && !(snapshot() == before)) why = "the inputs changed";
    if (!why.empty()) broke = "run " + std::to_string(n) + (threw ? " (threw): " : " (completed): ") + why;
  };
  op();  // what a first use builds once for good is no leak
  Ledger::reset();
  start = Footprint::now();  // once the check is built, which may take heap
  sweep(op, check, kinds);
  return broke;
}

// The basic guarantee of a mutable container: setup() builds it afresh
// before each run, op edits it; after every run use() must read it whole
// and edit it again and drop() destroy it, with no fault and as many live
// objects, heap and pool bytes as a run without failures leaves. "" when
// it holds, else what broke first.
inline std::string sweepBasic(const std::function<void()>& setup, const std::function<void()>& op,
                              const std::function<void()>& use, const std::function<void()>& drop,
                              unsigned kinds = Any) {
  Footprint start{};
  std::string broke;
  long n = 0;
  const std::function<void(bool)> check = [&](bool threw) {
    ++n;
    auto at = [&] { return "run " + std::to_string(n) + (threw ? " (threw): " : " (completed): "); };
    if (broke.empty() && Ledger::faults() != 0)
      broke = at() + std::to_string(Ledger::faults()) + " uses or destructions of objects not alive";
    use();
    if (broke.empty() && Ledger::faults() != 0) broke = at() + "the container is unusable after it";
    drop();
    if (!broke.empty()) return;
    const std::string why = start.since();
    if (!why.empty()) broke = at() + why + " after destruction";
  };
  // The footprint to come back to is taken after a run without failures:
  // what setup keeps aside (the tests' expected contents) and what a first
  // use builds once for good count in.
  setup();
  op();
  drop();
  Ledger::reset();
  start = Footprint::now();
  sweep(op, check, kinds, setup);
  return broke;
}

}  // namespace FaultInjection

template <>
struct Kern::Hashable<FaultInjection::Tricky> : Kern::HashableBase<FaultInjection::Tricky, Kern::Hashable<FaultInjection::Tricky>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const FaultInjection::Tricky& t) {
    return Kern::hashInt(salt, t.hash());
  }
  static std::int64_t hash(const FaultInjection::Tricky& t) { return t.hash(); }
};

template <>
struct std::hash<FaultInjection::Tricky> {
  std::size_t operator()(const FaultInjection::Tricky& t) const { return static_cast<std::size_t>(t.hash()); }
};

template <>
struct Kern::Show<FaultInjection::Tricky> : Kern::ShowDefaults<FaultInjection::Tricky> {
  static void showsPrec(int d, const FaultInjection::Tricky& t, Kern::String& out) {
    Kern::Show<long>::showsPrec(d, t.value(), out);
  }
};
