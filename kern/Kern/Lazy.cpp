#include "Kern/Lazy.hpp"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Kern/Conc.hpp"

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
thread_local const Forcing* innermost = nullptr;

bool claimedHere(const LazyCellBase* c) noexcept {
  for (const Forcing* f = innermost; f; f = f->outer) {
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

Stripe& stripeOf(const LazyCellBase* c) {
  static Stripe* const stripes = new Stripe[kStripes];
  return stripes[(reinterpret_cast<std::uintptr_t>(c) >> 4) % kStripes];
}

bool underEvaluation(std::uint32_t st) noexcept { return st == kEvaluating || st == kEvaluatingWaited; }

// Sleeps until c leaves evaluation; an interruptible wait of the thread layer.
void waitFor(LazyCellBase* c) {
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
}  // namespace

void wakeWaiters(LazyCellBase* c) noexcept {
  Stripe& s = stripeOf(c);
  // Passing through the lock orders this wake-up after any waiter's last check.
  { std::lock_guard<std::mutex> lk(s.m); }
  s.cv.notify_all();
}

bool isAsyncException(const std::exception_ptr& e) noexcept {
  try {
    std::rethrow_exception(e);
  } catch (const SomeException& x) {
    return x.isAsync();
  } catch (...) {
    return false;
  }
}

void forceCell(LazyCellBase* root) {
  // Claimed cells waiting for the outcome of a dependency, innermost last;
  // each holds a reference to the cell it waits for.
  std::vector<LazyCellBase*> frames;
  Forcing me{innermost, &frames, nullptr};
  struct Scope {
    Forcing& f;
    explicit Scope(Forcing& g) noexcept : f(g) { innermost = &f; }
    ~Scope() { innermost = f.outer; }
  } scope(me);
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
        if (!cur->state.compare_exchange_weak(st, kEvaluating, std::memory_order_acquire, std::memory_order_acquire))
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
        if (frames.empty()) throw NonTermination();
        loop = std::make_exception_ptr(NonTermination());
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
