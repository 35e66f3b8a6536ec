// Element types whose copy, hash or comparison throws at the N-th call, and
// the sweep that runs an operation for N = 1, 2, ... until it completes: how
// a test finds what a container leaves behind when user code throws.
//
//   FaultInjection::sweep([&] { m2 = insert(k, v, m); },       // the operation
//                         [&](bool threw) { ... checks ... }); // after each run
//
// sweepStrong(op, snapshot) and sweepBasic(setup, op, use, drop) run such a
// sweep and check the strong guarantee of a persistent container or the
// basic one of a mutable container after every run.
//
// Every live Tricky is registered, so a destructor run on an object that was
// never built (or twice) and an object never destroyed are both seen
// (`FaultInjection::Ledger::faults()`, `live()`), independently of ASan.
// Moves never throw, as the standard containers assume of element types.
// Single-threaded: the ledger is one per process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include <Kern/Hashable.hpp>
#include <Kern/Show.hpp>

namespace FaultInjection {

// What was thrown at the planned call.
struct Injected : std::runtime_error {
  Injected() : std::runtime_error("injected failure") {}
};

enum Kind : unsigned { Copy = 1, Hash = 2, Compare = 4, Any = 7 };

class Ledger {
 public:
  // The n-th call (n >= 1) of the given kinds from now throws; 0 disarms.
  static void arm(long n, unsigned kinds = Any) {
    state().countdown = n;
    state().kinds = kinds;
  }
  static void disarm() { state().countdown = 0; }
  // Calls of the kinds counted since the last reset; the sweep's bound.
  static long calls() { return state().calls; }
  static long live() { return static_cast<long>(state().objects.size()); }
  // Destructions or uses of objects not alive: each one a fault.
  static long faults() { return state().faults; }
  static void reset() {
    State& s = state();
    s.countdown = 0;
    s.calls = 0;
    s.faults = 0;
  }

  static void tick(Kind k) {
    State& s = state();
    if ((s.kinds & k) == 0) return;
    ++s.calls;
    if (s.countdown > 0 && --s.countdown == 0) throw Injected();
  }
  static void born(const void* p) {
    if (!state().objects.insert(p).second) fault("built twice at one address without a destruction", p);
  }
  static void died(const void* p) {
    if (state().objects.erase(p) == 0) fault("destroyed but never built, or destroyed twice", p);
  }
  static void used(const void* p) {
    if (state().objects.count(p) == 0) fault("used but not alive", p);
  }

 private:
  struct State {
    long countdown = 0;
    unsigned kinds = Any;
    long calls = 0;
    long faults = 0;
    std::unordered_set<const void*> objects;
  };
  static State& state() {
    static State s;
    return s;
  }
  static void fault(const char* what, const void* p) {
    ++state().faults;
    std::fprintf(stderr, "FaultInjection: object %p %s\n", p, what);
  }
};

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

// Runs op with the n-th call of the given kinds throwing, for n = 1, 2, ...,
// until a run completes without the injected failure; after each run, calls
// check(threw). Returns the number of runs. A run that throws something else
// propagates. setup, run before each attempt with the plan disarmed, builds
// the operation's inputs afresh where a failed run may not be repeated.
// With step > 1, n goes 1, 1 + step, ...: for operations whose calls grow
// faster than their input, each place a call is made from is still met.
inline long sweep(const std::function<void()>& op, const std::function<void(bool threw)>& check,
                  unsigned kinds = Any, const std::function<void()>& setup = {}, long limit = 100000,
                  long step = 1) {
  for (long n = 1;; n += step) {
    Ledger::disarm();
    if (setup) setup();
    Ledger::arm(n, kinds);
    bool threw = false;
    try {
      op();
    } catch (const Injected&) {
      threw = true;
    }
    Ledger::disarm();
    check(threw);
    if (!threw) return n;
    if (n >= limit) throw std::logic_error("FaultInjection::sweep: the operation never completed");
  }
}

// The strong guarantee of a persistent container: op is swept and after
// every run there is no fault, as many objects live as before (op keeps
// nothing it made) and snapshot(), a plain reading of the inputs, is what
// it was. "" when it holds, else what broke first, at which run.
template <class Snapshot>
std::string sweepStrong(const std::function<void()>& op, Snapshot snapshot, unsigned kinds = Any) {
  Ledger::reset();
  const long live = Ledger::live();
  const auto before = snapshot();
  std::string broke;
  long n = 0;
  sweep(op,
        [&](bool threw) {
          ++n;
          if (!broke.empty()) return;
          const std::string at = "run " + std::to_string(n) + (threw ? " (threw): " : " (completed): ");
          if (Ledger::faults() != 0)
            broke = at + std::to_string(Ledger::faults()) + " uses or destructions of objects not alive";
          else if (Ledger::live() != live)
            broke = at + std::to_string(Ledger::live() - live) + " more objects live than before";
          else if (!(snapshot() == before))
            broke = at + "the inputs changed";
        },
        kinds);
  return broke;
}

// The basic guarantee of a mutable container: setup() builds it afresh
// before each run, op edits it; after every run use() must read it whole
// and edit it again and drop() destroy it, with no fault and as many live
// objects as before setup. "" when it holds, else what broke first.
inline std::string sweepBasic(const std::function<void()>& setup, const std::function<void()>& op,
                              const std::function<void()>& use, const std::function<void()>& drop,
                              unsigned kinds = Any) {
  Ledger::reset();
  const long live = Ledger::live();
  std::string broke;
  long n = 0;
  sweep(op,
        [&](bool threw) {
          ++n;
          const std::string at = "run " + std::to_string(n) + (threw ? " (threw): " : " (completed): ");
          if (broke.empty() && Ledger::faults() != 0)
            broke = at + std::to_string(Ledger::faults()) + " uses or destructions of objects not alive";
          use();
          if (broke.empty() && Ledger::faults() != 0) broke = at + "the container is unusable after it";
          drop();
          if (broke.empty() && Ledger::faults() != 0) broke = at + "destroying the container faults";
          if (broke.empty() && Ledger::live() != live)
            broke = at + std::to_string(Ledger::live() - live) + " objects left alive after destruction";
        },
        kinds, setup);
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
