#include "Kern/Lazy.hpp"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "Kern/Conc.hpp"
#include "Kern/Once.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KERN_LAZY_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define KERN_LAZY_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KERN_LAZY_ASAN)
#define KERN_LAZY_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__) && !defined(KERN_LAZY_TSAN)
#define KERN_LAZY_TSAN 1
#endif
#ifdef KERN_LAZY_ASAN
#include <sanitizer/common_interface_defs.h>
#endif
#ifdef KERN_LAZY_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace Kern::detail {

namespace {
// One running forceCell: the cells it has claimed and not finished are the
// one whose computation runs and those waiting for a dependency. The records
// of a thread's nested calls are chained, innermost first; a demand for any
// cell they hold is a value demanding itself.
struct Forcing {
  const Forcing* outer;
  const std::vector<LazyCellBase*>* frames;
  LazyCellBase* running;
};

// What a thread's forcing keeps: one trivially destructible record, so that
// reaching it costs no initialisation check.
struct ForceState {
  const Forcing* innermost;
  // Below this address the stack in use is running low; the maximum until
  // the thread's stack bounds are known.
  std::uintptr_t stackLimit;
  // Stack segments this thread has in use.
  std::size_t segments;
};
thread_local ForceState forceState{nullptr, std::numeric_limits<std::uintptr_t>::max(), 0};

bool claimedHere(const LazyCellBase* c) noexcept {
  for (const Forcing* f = forceState.innermost; f; f = f->outer) {
    if (f->running == c) return true;
    for (const LazyCellBase* x : *f->frames)
      if (x == c) return true;
  }
  return false;
}

// Back to pending, so that the next demand computes it again.
void unclaim(LazyCellBase* c) noexcept { c->publish(kPending); }

// Threads waiting for a cell sleep on one of a few shared condition
// variables, chosen by the cell's address, so that a cell carries no lock of
// its own. Never freed: detached threads may still wait at exit.
struct Stripe {
  std::mutex m;
  std::condition_variable_any cv;
};
constexpr std::size_t kStripes = 64;

// The stripes in use, and a set made ahead for the next child of fork(),
// which takes it over without allocating (it may find no memory left).
constinit std::atomic<Stripe*> liveStripes{nullptr};
constinit std::atomic<Stripe*> spareStripes{nullptr};

[[gnu::noinline, gnu::cold]] Stripe* firstStripes() {
  static constinit Kern::Once<Stripe* const> made;
  (void)made.get([] {
    std::unique_ptr<Stripe[]> spare(new Stripe[kStripes]);
    Stripe* s = new Stripe[kStripes];
    spareStripes.store(spare.release(), std::memory_order_release);
    liveStripes.store(s, std::memory_order_release);
    return s;
  });
  return liveStripes.load(std::memory_order_acquire);
}

Stripe& stripeOf(const LazyCellBase* c) {
  Stripe* s = liveStripes.load(std::memory_order_acquire);
  if (!s) [[unlikely]]
    s = firstStripes();
  return s[(reinterpret_cast<std::uintptr_t>(c) >> 4) % kStripes];
}

// Before a fork, in the parent: a spare in place of the one the last child
// took (two threads may fork at once). Without memory the child keeps these.
void spareBeforeFork() noexcept {
  if (!liveStripes.load(std::memory_order_acquire) || spareStripes.load(std::memory_order_acquire)) return;
  try {
    auto* fresh = new Stripe[kStripes];
    Stripe* none = nullptr;
    if (!spareStripes.compare_exchange_strong(none, fresh, std::memory_order_release, std::memory_order_relaxed))
      delete[] fresh;
  } catch (...) {
  }
}

// A child of fork() has only the forking thread, which was in no stripe: the
// parent's other threads may have left a stripe's lock (or its condition's
// own) taken, and their waits on its condition, so the spare stripes take
// their place (the old ones are abandoned, not destroyed). The cells the
// forking thread was evaluating are still its own.
void inChild() noexcept {
  if (Stripe* s = spareStripes.exchange(nullptr, std::memory_order_acquire))
    liveStripes.store(s, std::memory_order_relaxed);
  // Raised already: the fork generation's handler is the first to run.
  const std::uint32_t g = forkGeneration();
  for (const Forcing* f = forceState.innermost; f; f = f->outer) {
    if (f->running) f->running->claimedIn.store(g, std::memory_order_relaxed);
    for (LazyCellBase* x : *f->frames) x->claimedIn.store(g, std::memory_order_relaxed);
  }
}
[[maybe_unused]] const int stripesForkGuard = ::pthread_atfork(spareBeforeFork, nullptr, inChild);

bool underEvaluation(std::uint32_t st) noexcept { return st == kEvaluating || st == kEvaluatingWaited; }

[[noreturn, gnu::noinline, gnu::cold]] void throwLoop() { throw NonTermination(); }

// Sleeps until c leaves evaluation; an interruptible wait of the thread layer.
// Out of line, as the other rare steps of forceCell, to keep the frame that
// every nested evaluation adds small.
[[gnu::noinline]] void waitFor(LazyCellBase* c) {
  // Its evaluator is not in this process: no outcome would ever come.
  if (c->claimedIn.load(std::memory_order_relaxed) != forkGeneration() &&
      underEvaluation(c->state.load(std::memory_order_acquire)))
    throwLoop();
  Stripe& s = stripeOf(c);
  std::unique_lock<std::mutex> lk(s.m);
  Conc::interruptibleWait(lk, s.cv, [c] {
    // The flag tells the evaluating thread to come by the stripe when it is
    // done. It is set again at every check: a new claim (after an interrupted
    // evaluation) starts without it.
    std::uint32_t st = kEvaluating;
    if (c->state.compare_exchange_strong(st, kEvaluatingWaited, std::memory_order_acquire, std::memory_order_acquire))
      return false;
    return !underEvaluation(st);
  });
}
[[gnu::noinline, gnu::cold]] std::exception_ptr loopError() { return std::make_exception_ptr(NonTermination()); }
}  // namespace

void wakeWaiters(LazyCellBase* c) noexcept {
  Stripe& s = stripeOf(c);
  // Passing through the lock orders this wake-up after any waiter's last check.
  { std::lock_guard<std::mutex> lk(s.m); }
  s.cv.notify_all();
}

namespace {

// ---- stack segments ------------------------------------------------------------
//
// A computation that forces another cell recurses, so a long chain of them
// would run off the thread's stack. When less than stackMargin is left,
// forceCell continues on a fresh segment (same OS thread: thread records,
// masking and thread-locals stay) and switches back when it is done; what
// the evaluation raised there is caught on the segment and rethrown on the
// caller's stack. Segments nest as deep as the chain needs, up to
// maxSegmentBytes per thread; past that the demand raises StackOverflow
// ("stack overflow"), asynchronous, so that the cells go back to pending.

constexpr std::size_t maxSegmentBytes = std::size_t{1} << 30;
#ifdef KERN_LAZY_TSAN
// ThreadSanitizer records whole call stacks, at a cost that grows with their
// depth and up to a fixed depth: each fiber's stack is kept short, and so is
// the part of the thread's own stack used before the first switch.
constexpr std::size_t stackMargin = std::size_t{128} << 10;
constexpr std::size_t segmentBytes = std::size_t{1} << 20;
constexpr std::size_t ownStackUse = std::size_t{1} << 20;
#else
constexpr std::size_t stackMargin = std::size_t{256} << 10;
constexpr std::size_t segmentBytes = std::size_t{8} << 20;
#endif

std::size_t pageBytes() noexcept {
  static constinit Kern::Once<const std::size_t> page;
  return page.get([] { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); });
}

// The limit for the thread's own stack: its lowest address plus the margin
// (a quarter of the stack for small ones); 0 (never switch) when unknown.
std::uintptr_t threadStackLimit() noexcept {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* low = nullptr;
  std::size_t size = 0;
  const int rc = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  if (rc != 0 || !low) return 0;
  const std::uintptr_t limit = reinterpret_cast<std::uintptr_t>(low) + std::min(stackMargin, size / 4);
#ifdef KERN_LAZY_TSAN
  if (size > ownStackUse) return std::max(limit, reinterpret_cast<std::uintptr_t>(low) + size - ownStackUse);
#endif
  return limit;
}

// One mapping: a guard page at the low end, then the stack.
struct Segment {
  void* base = nullptr;
};

// The last segment given back, kept for the next switch; unmapped when the thread ends.
struct SpareSegment {
  Segment seg;
  ~SpareSegment() {
    if (seg.base) munmap(seg.base, segmentBytes);
  }
};
thread_local SpareSegment spare;

bool takeSegment(Segment& out) noexcept {
  if (spare.seg.base) {
    out = std::exchange(spare.seg, Segment{});
    return true;
  }
  void* p = mmap(nullptr, segmentBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                 -1, 0);
  if (p == MAP_FAILED) return false;
  if (mprotect(p, pageBytes(), PROT_NONE) != 0) {
    munmap(p, segmentBytes);
    return false;
  }
  out.base = p;
  return true;
}

void giveBack(Segment seg) noexcept {
  if (spare.seg.base)
    munmap(seg.base, segmentBytes);
  else
    spare.seg = seg;
}

// One switch: what runs on the segment and how to come back.
struct SegmentRun {
  LazyCellBase* root;
  std::exception_ptr error;
  ucontext_t caller;
  ucontext_t callee;
#ifdef KERN_LAZY_ASAN
  void* fakeStack = nullptr;
  const void* callerBottom = nullptr;
  std::size_t callerSize = 0;
#endif
#ifdef KERN_LAZY_TSAN
  void* callerFiber = nullptr;
  void* fiber = nullptr;
#endif
};
// The run a new segment starts with (makecontext passes no pointer portably).
thread_local SegmentRun* startingRun = nullptr;

void segmentMain() {
  SegmentRun* run = startingRun;
#ifdef KERN_LAZY_ASAN
  __sanitizer_finish_switch_fiber(nullptr, &run->callerBottom, &run->callerSize);
#endif
  try {
    forceCell(run->root);
  } catch (...) {
    run->error = std::current_exception();
  }
#ifdef KERN_LAZY_ASAN
  // The segment is left for good: no fake stack to keep.
  __sanitizer_start_switch_fiber(nullptr, run->callerBottom, run->callerSize);
#endif
#ifdef KERN_LAZY_TSAN
  __tsan_switch_to_fiber(run->callerFiber, 0);
#endif
  swapcontext(&run->callee, &run->caller);
  __builtin_unreachable();
}

[[noreturn, gnu::cold]] void throwStackOverflow() { throw AsyncException(AsyncException::Kind::StackOverflow); }

[[gnu::noinline, gnu::cold]] void forceOnFreshStack(LazyCellBase* root) {
  ForceState& state = forceState;
  if (state.stackLimit == std::numeric_limits<std::uintptr_t>::max()) {
    // First demand on this thread: learn its stack, then look again.
    state.stackLimit = threadStackLimit();
    forceCell(root);
    return;
  }
  Segment seg;
  if ((state.segments + 1) * segmentBytes > maxSegmentBytes || !takeSegment(seg)) throwStackOverflow();
  SegmentRun run{root, nullptr, {}, {}};
  const std::size_t guard = pageBytes();
  if (getcontext(&run.callee) != 0) {
    giveBack(seg);
    throwStackOverflow();
  }
  run.callee.uc_stack.ss_sp = static_cast<char*>(seg.base) + guard;
  run.callee.uc_stack.ss_size = segmentBytes - guard;
  run.callee.uc_link = nullptr;
  makecontext(&run.callee, &segmentMain, 0);

  const std::uintptr_t outerLimit = state.stackLimit;
  state.stackLimit = reinterpret_cast<std::uintptr_t>(seg.base) + guard + stackMargin;
  ++state.segments;
  startingRun = &run;
#ifdef KERN_LAZY_ASAN
  __sanitizer_start_switch_fiber(&run.fakeStack, run.callee.uc_stack.ss_sp, run.callee.uc_stack.ss_size);
#endif
#ifdef KERN_LAZY_TSAN
  run.callerFiber = __tsan_get_current_fiber();
  run.fiber = __tsan_create_fiber(0);
  __tsan_switch_to_fiber(run.fiber, 0);
#endif
  // A failed switch (the signal mask could not be set) never left this stack.
  const bool switched = swapcontext(&run.caller, &run.callee) == 0;
#ifdef KERN_LAZY_ASAN
  __sanitizer_finish_switch_fiber(run.fakeStack, nullptr, nullptr);
#endif
#ifdef KERN_LAZY_TSAN
  if (!switched) __tsan_switch_to_fiber(run.callerFiber, 0);
  __tsan_destroy_fiber(run.fiber);
#endif
  --state.segments;
  state.stackLimit = outerLimit;
  giveBack(seg);
  if (!switched) throwStackOverflow();
  if (run.error) std::rethrow_exception(run.error);
}

}  // namespace

void forceCell(LazyCellBase* root) {
  // Claimed cells waiting for the outcome of a dependency, innermost last;
  // each holds a reference to the cell it waits for.
  ForceState& state = forceState;
  if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < state.stackLimit) [[unlikely]] {
    forceOnFreshStack(root);
    return;
  }
  std::vector<LazyCellBase*> frames;
  Forcing me{state.innermost, &frames, nullptr};
  struct Scope {
    ForceState& s;
    Forcing& f;
    Scope(ForceState& t, Forcing& g) noexcept : s(t), f(g) { s.innermost = &f; }
    ~Scope() { s.innermost = f.outer; }
  } scope(state, me);
  LazyCellBase* cur = root;
  try {
    for (;;) {
      LazyCellBase* done = nullptr;
      std::exception_ptr loop;
      std::uint32_t st = cur->state.load(std::memory_order_acquire);
      if (st >= kValue) {
        done = cur;
      } else if (st == kPending) {
        // Room first, so that nothing can fail between the claim and its record.
        if (frames.size() == frames.capacity()) frames.reserve(frames.size() * 2 + 16);
        // Every claimer in this process stores the same generation; the
        // claim publishes it to the threads that then wait.
        cur->claimedIn.store(forkGeneration(), std::memory_order_relaxed);
        if (!cur->state.compare_exchange_weak(st, kEvaluating, std::memory_order_acq_rel, std::memory_order_acquire))
          continue;
        me.running = cur;
        LazyCellBase* dep = cur->ops->start(cur);
        me.running = nullptr;
        if (dep) {
          frames.push_back(cur);
          cur = dep;
          continue;
        }
        done = cur;
      } else if (claimedHere(cur)) {
        if (frames.empty()) throwLoop();
        loop = loopError();
      } else {
        // Another thread computes it: sleep until it publishes an outcome.
        waitFor(cur);
        continue;
      }
      // Hand the outcome to the cells waiting for it, innermost first.
      for (;;) {
        if (frames.empty()) return;
        LazyCellBase* top = frames.back();
        LazyCellBase* dep = top->ops->resume(top, done, loop ? &loop : nullptr);
        if (dep) {
          cur = dep;
          break;
        }
        frames.pop_back();
        done = top;
        loop = nullptr;
      }
    }
  } catch (...) {
    // Interrupted: every cell this call still holds goes back to pending.
    if (me.running) unclaim(me.running);
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) unclaim(*it);
    throw;
  }
}

}  // namespace Kern::detail
