// Threads with identity, per-thread masking of asynchronous exceptions, and
// MVar, the blocking one-slot lock.
//
// Every thread (made by forkIO or not) has a record with an id, a masking
// state and a queue of asynchronous exceptions thrown to it. Those are raised
// in the thread only at defined points:
//   - when it is unmasked and calls checkInterrupts(), yield(), threadDelay(),
//     or leaves a mask (mask, uninterruptibleMask, restore, interruptible)
//     into the unmasked state;
//   - at every blocking wait of this layer (takeMVar, putMVar, readMVar while
//     they wait, threadDelay, throwTo waiting for delivery, every wait that
//     goes through interruptibleWait, and every descriptor wait of
//     System::IO), unless it is masked uninterruptibly.
// Ordinary code is never interrupted in the middle: C++ has no safe way to do
// that, so a thread that neither blocks nor checks keeps running.
//
// Blocking waits of other facilities. A facility that lets a thread wait for
// a condition (a deferred value being evaluated elsewhere, a transaction
// retrying) waits through interruptibleWait with its own std::mutex and a
// std::condition_variable_any:
//
//   std::unique_lock lk(cell.m);
//   Kern::Conc::interruptibleWait(lk, cell.cv, [&] { return cell.ready; });
//
// It returns with lk held and the predicate true, or raises the thread's
// pending asynchronous exception with lk held; in the second case the
// predicate was false, under lk, from the decision to raise until the raise,
// so a facility that hands a resource to one particular waiter can withdraw
// that waiter in a catch block without losing anything. Wakers change the
// state under lk and notify the condition variable as usual. The mutex and
// the condition variable must outlive the call (the waiter's own reference
// keeps them), and the caller must not call throwTo while holding a mutex
// that the target may be waiting with.
#pragma once

#include <atomic>
#include <chrono>
#include <compare>
#include <concepts>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Ref.hpp>
#include <Kern/Show.hpp>

namespace Kern::Conc {

enum class MaskingState : std::uint8_t { Unmasked, MaskedInterruptible, MaskedUninterruptible };

namespace detail {
// The part of a thread's record that every mask change and every check for
// pending exceptions reads, kept inline so that those are a field access.
struct ThreadHot {
  explicit ThreadHot(MaskingState s) noexcept : mask(s) {}
  MaskingState mask;                    // read and written by the owner alone
  std::atomic<bool> hasPending{false};  // set by throwers under the record's lock
};
// The calling thread's record, null until the thread first needs one.
extern constinit thread_local ThreadHot* tlsHot [[gnu::tls_model("initial-exec")]];
// Out of line: a record for a thread that has none yet, and the delivery of
// the first pending exception (none when its thrower has withdrawn it).
ThreadHot& adoptHot() noexcept;
void deliverPending(ThreadHot& h);

// The calling thread's record, made on first use; it lives as long as the thread.
inline ThreadHot& hot() noexcept {
  if (ThreadHot* h = tlsHot) return *h;
  return adoptHot();
}
// The checks of checkInterrupts, with the record in hand. The flag is a hint
// (the queue itself is read under the record's lock), so a relaxed read
// serves and leaves the caller's own loads and stores free to move around it.
inline void checkPending(ThreadHot& h) {
  if (h.mask == MaskingState::Unmasked && h.hasPending.load(std::memory_order_relaxed)) deliverPending(h);
}

struct ThreadRec;
void retain(ThreadRec* r) noexcept;
void release(ThreadRec* r) noexcept;
std::uint64_t idOf(const ThreadRec* r) noexcept;

// A non-owning reference to a predicate, so the waiting loop lives in the library.
struct PredRef {
  void* obj;
  bool (*call)(void*);
  bool operator()() const { return call(obj); }
  template <class P>
  static PredRef of(P& p) {
    return PredRef{static_cast<void*>(&p), [](void* o) { return static_cast<bool>((*static_cast<P*>(o))()); }};
  }
};

bool waitSlow(std::unique_lock<std::mutex>& lk, std::condition_variable_any& cv, PredRef pred,
              const std::chrono::steady_clock::time_point* deadline);

// Puts e, an exception delivered to the calling thread and caught where it
// may not propagate (a destructor), back at the head of the thread's queue,
// to be raised again at its next delivery point. False when no memory was
// to be had for it.
bool raiseAgainLater(std::exception_ptr e) noexcept;

// The calling thread's own wake-up condition variable, for waiters that a
// waker addresses one by one.
std::condition_variable_any& selfWakeCv();

inline void setMaskingState(MaskingState s) noexcept { hot().mask = s; }

// Waits in poll(2) until fd is ready for events, with a limit (milliseconds,
// negative: none); whether it became ready in time. A wait that blocks
// polls an event descriptor of its own beside fd, and throwTo writes it, so
// an exception thrown meanwhile ends the wait at once, and an idle wait
// never wakes.
bool awaitFdFor(int fd, short events, int milliseconds);

// read(2) of fd after a wait that found it ready, for a descriptor whose
// input may still go before the read (a terminal, shared and never made
// non-blocking): an exception thrown meanwhile ends the read with EINTR, so
// that the caller goes back to its wait and takes it there. With a bound
// (milliseconds, not negative) the read also ends with EINTR once that long
// has passed. A signal does it, SIGURG, taken for this unless the program
// has a handler of its own for it.
std::ptrdiff_t readEndedByThrows(int fd, void* buf, std::size_t size, int boundMilliseconds);

// The body of a forked thread.
struct Task {
  virtual ~Task() = default;
  virtual void run() = 0;
};
}  // namespace detail

// The identity of a thread. Copies name the same thread; it stays valid (and
// comparable) after the thread has ended.
class ThreadId {
 public:
  ThreadId(const ThreadId& o) noexcept : rec_(o.rec_), id_(o.id_) { detail::retain(rec_); }
  ThreadId(ThreadId&& o) noexcept : rec_(std::exchange(o.rec_, nullptr)), id_(o.id_) {}
  ThreadId& operator=(ThreadId o) noexcept {
    std::swap(rec_, o.rec_);
    std::swap(id_, o.id_);
    return *this;
  }
  ~ThreadId() { detail::release(rec_); }

  // The thread's number, unique in the process, counting from 1.
  [[nodiscard]] std::uint64_t number() const noexcept { return id_; }
  // "ThreadId N"
  [[nodiscard]] std::string show() const { return "ThreadId " + std::to_string(id_); }

  friend bool operator==(const ThreadId& a, const ThreadId& b) noexcept { return a.id_ == b.id_; }
  friend std::strong_ordering operator<=>(const ThreadId& a, const ThreadId& b) noexcept { return a.id_ <=> b.id_; }

  // Takes over a reference to the record.
  ThreadId(detail::ThreadRec* rec, AdoptRef) noexcept : rec_(rec), id_(detail::idOf(rec)) {}
  detail::ThreadRec* rec() const noexcept { return rec_; }

 private:
  detail::ThreadRec* rec_;
  std::uint64_t id_;
};

[[nodiscard]] ThreadId myThreadId();

namespace detail {
ThreadId forkTask(std::unique_ptr<Task> task);

// Diagnostics for tests: how many exceptions thrown to the thread wait for
// delivery, and whether it is inside a blocking wait of the layer.
std::size_t pendingExceptions(const ThreadId& t);
bool isBlocked(const ThreadId& t);
}  // namespace detail

// Runs f on a new detached OS thread, which starts in the caller's masking
// state. An exception that escapes f ends the thread; other than ThreadKilled
// it is reported on stderr as "<program>: <exception>".
template <class F>
ThreadId forkIO(F&& f) {
  struct Body final : detail::Task {
    explicit Body(F&& g) : fn(std::forward<F>(g)) {}
    void run() override { fn(); }
    std::decay_t<F> fn;
  };
  return detail::forkTask(std::make_unique<Body>(std::forward<F>(f)));
}

// Raises e in thread t and returns once t has raised it (or t has ended).
// Thrown to the calling thread itself, e is raised at once, masked or not.
// The wait for delivery is interruptible.
void throwTo(const ThreadId& t, std::exception_ptr e);
template <class E>
requires(!std::same_as<std::decay_t<E>, std::exception_ptr>) void throwTo(const ThreadId& t, E&& e) {
  throwTo(t, std::make_exception_ptr(std::forward<E>(e)));
}
inline void killThread(const ThreadId& t) { throwTo(t, ThreadKilled()); }

// Raises a pending asynchronous exception when the thread is unmasked.
inline void checkInterrupts() {
  if (detail::ThreadHot* h = detail::tlsHot) detail::checkPending(*h);
}
void yield();
// Sleeps at least the given number of microseconds; interruptible.
void threadDelay(std::int64_t microseconds);

// A thread without a record yet is unmasked.
[[nodiscard]] inline MaskingState getMaskingState() noexcept {
  detail::ThreadHot* h = detail::tlsHot;
  return h ? h->mask : MaskingState::Unmasked;
}

// Waits until pred() holds; see the head of this file.
template <class Pred>
void interruptibleWait(std::unique_lock<std::mutex>& lk, std::condition_variable_any& cv, Pred pred) {
  if (pred()) return;
  detail::waitSlow(lk, cv, detail::PredRef::of(pred), nullptr);
}

// As interruptibleWait, giving up at the deadline; the result is pred().
template <class Pred>
bool interruptibleWaitUntil(std::unique_lock<std::mutex>& lk, std::condition_variable_any& cv,
                            std::chrono::steady_clock::time_point deadline, Pred pred) {
  if (pred()) return true;
  return detail::waitSlow(lk, cv, detail::PredRef::of(pred), &deadline);
}

namespace detail {
// Sets a masking state for a scope and puts the old one back.
class MaskScope {
 public:
  explicit MaskScope(MaskingState s) noexcept : old_(getMaskingState()) { setMaskingState(s); }
  MaskScope(const MaskScope&) = delete;
  MaskScope& operator=(const MaskScope&) = delete;
  ~MaskScope() { setMaskingState(old_); }
  MaskingState old() const noexcept { return old_; }

 private:
  MaskingState old_;
};

// Runs f in state s; when the thread ends up unmasked afterwards, pending
// exceptions are raised after f's result is in hand.
template <class F>
std::invoke_result_t<F> runIn(MaskingState s, F&& f) {
  using R = std::invoke_result_t<F>;
  MaskingState outer = getMaskingState();
  if (s == outer) return std::forward<F>(f)();
  if constexpr (std::is_void_v<R>) {
    {
      MaskScope scope(s);
      if (s == MaskingState::Unmasked) checkInterrupts();
      std::forward<F>(f)();
    }
    if (outer == MaskingState::Unmasked) checkInterrupts();
  } else if constexpr (std::is_reference_v<R>) {
    std::remove_reference_t<R>* p;
    {
      MaskScope scope(s);
      if (s == MaskingState::Unmasked) checkInterrupts();
      p = std::addressof(static_cast<std::remove_reference_t<R>&>(std::forward<F>(f)()));
    }
    if (outer == MaskingState::Unmasked) checkInterrupts();
    return static_cast<R>(*p);
  } else {
    std::optional<R> r;
    {
      MaskScope scope(s);
      if (s == MaskingState::Unmasked) checkInterrupts();
      r.emplace(std::forward<F>(f)());
    }
    if (outer == MaskingState::Unmasked) checkInterrupts();
    return std::move(*r);
  }
}
}  // namespace detail

// The restore function handed to the body of mask: runs an action in the
// masking state found when the mask was entered.
class Restore {
 public:
  explicit Restore(MaskingState s) noexcept : state_(s) {}
  template <class G>
  decltype(auto) operator()(G&& g) const {
    return detail::runIn(state_, std::forward<G>(g));
  }
  MaskingState state() const noexcept { return state_; }

 private:
  MaskingState state_;
};

// mask(f): f(restore) masked interruptibly, unless the thread is already masked.
template <class F>
decltype(auto) mask(F&& f) {
  MaskingState s = getMaskingState();
  Restore restore(s);
  if (s != MaskingState::Unmasked) return std::forward<F>(f)(restore);
  return detail::runIn(MaskingState::MaskedInterruptible,
                       [&]() -> decltype(auto) { return std::forward<F>(f)(restore); });
}

template <class F>
decltype(auto) uninterruptibleMask(F&& f) {
  MaskingState s = getMaskingState();
  Restore restore(s);
  return detail::runIn(MaskingState::MaskedUninterruptible,
                       [&]() -> decltype(auto) { return std::forward<F>(f)(restore); });
}

template <class F>
decltype(auto) mask_(F&& f) {
  return mask([&](const Restore&) -> decltype(auto) { return std::forward<F>(f)(); });
}

template <class F>
decltype(auto) uninterruptibleMask_(F&& f) {
  return uninterruptibleMask([&](const Restore&) -> decltype(auto) { return std::forward<F>(f)(); });
}

// For destructors and noexcept bodies, which must not raise: masks the
// thread uninterruptibly for the scope, and puts the old state back at its
// end without delivering. What was thrown to the thread meanwhile stays
// pending for its next delivery point after the scope.
class UninterruptibleScope {
 public:
  UninterruptibleScope() noexcept : scope_(MaskingState::MaskedUninterruptible) {}
  UninterruptibleScope(const UninterruptibleScope&) = delete;
  UninterruptibleScope& operator=(const UninterruptibleScope&) = delete;

 private:
  detail::MaskScope scope_;
};

// Runs f unmasked when the thread is masked interruptibly, otherwise as it is.
template <class F>
decltype(auto) interruptible(F&& f) {
  if (getMaskingState() == MaskingState::MaskedInterruptible)
    return detail::runIn(MaskingState::Unmasked, std::forward<F>(f));
  if (getMaskingState() == MaskingState::Unmasked) checkInterrupts();
  return std::forward<F>(f)();
}

// Runs action; if it raises, runs handler (masked) and raises the same
// exception again, unless the handler raises its own.
template <class A, class H>
decltype(auto) onException(A&& action, H&& handler) {
  try {
    return std::forward<A>(action)();
  } catch (...) {
    mask_(std::forward<H>(handler));
    throw;
  }
}

// acquire and release run masked, use in the caller's state; release runs
// once whether use returns or raises. The result is a value: the resource
// lives in this frame, so a reference use gave into it would dangle.
template <class Acq, class Rel, class Use>
auto bracket(Acq&& acquire, Rel&& release, Use&& use) {
  return mask([&](const Restore& restore) {
    auto resource = std::forward<Acq>(acquire)();
    using R = std::remove_cvref_t<decltype(use(resource))>;
    if constexpr (std::is_void_v<R>) {
      onException([&] { restore([&] { use(resource); }); }, [&] { release(resource); });
      release(resource);
    } else {
      R r =
          onException([&]() -> R { return restore([&]() -> R { return use(resource); }); }, [&] { release(resource); });
      release(resource);
      return r;
    }
  });
}

template <class A, class F>
auto finally(A&& action, F&& finaliser) {
  return bracket([] { return 0; }, [&](int) { finaliser(); }, [&](int) -> decltype(auto) { return action(); });
}

namespace detail {
template <class T, bool InFrame = std::is_nothrow_move_constructible_v<T>>
class MVarHand;
}  // namespace detail

// A lock that is empty or holds one value. A handle: copies name the same
// variable, and == is identity. Blocked takers (and readers) and blocked
// putters are served first come, first served; a value is handed directly to
// the first waiting taker, so no later arrival can overtake it. A put whose
// copy or move throws serves nobody: every waiter stays queued and the put
// raises with the variable left empty; after a take, a blocked putter whose
// value fails to move in raises that exception from its put, the take
// returns its value and the next putter is tried. A take that finds the
// value moves it once, straight into its result, and empties the variable
// only then, so a move that throws leaves the value where it was. A blocked
// take is handed the value by the put and moves it once more into its
// result: when that move throws, the take raises and the value is gone. The
// helpers below (withMVar, modifyMVar_, modifyMVar, swapMVar) put back
// without ever losing the value.
template <class T>
class MVar {
  using Slot = std::optional<T>;
  // A slot the content can live in: the variable's own, or a spare one of
  // the boxes it keeps for its helpers, which take a whole box and put a
  // whole one back.
  struct Box : Slot {
    Box* next = nullptr;  // in the list of spare boxes
    // Emptied outside the lock by the helper that last held it; it stays in
    // the spare list meanwhile, and nobody takes it until that is done.
    std::atomic<bool> busy{false};
  };
  struct Waiter {
    Waiter* prev = nullptr;
    Waiter* next = nullptr;
    std::condition_variable_any* cv = &detail::selfWakeCv();
    bool done = false;
  };
  struct TakeWaiter : Waiter {
    Slot own;
    Slot* into = &own;  // where a put moves the value: own, or a helper's box
    // What copying or moving the value to own raised; never set for a box,
    // since a put whose move fails raises itself and a put-back swaps boxes.
    std::exception_ptr error;
    // into is a helper's box, which a full one may replace.
    bool boxed() const noexcept { return into != &own; }
  };
  struct PutWaiter : Waiter {
    T* value = nullptr;        // a put's value, moved in
    Box* box = nullptr;        // or a helper's full box, which goes in whole
    std::exception_ptr error;  // what moving the value in raised
  };
  struct List {
    Waiter* head = nullptr;
    Waiter* tail = nullptr;
    bool empty() const noexcept { return head == nullptr; }
    void push(Waiter* w) noexcept {
      w->prev = tail;
      w->next = nullptr;
      (tail ? tail->next : head) = w;
      tail = w;
    }
    void remove(Waiter* w) noexcept {
      (w->prev ? w->prev->next : head) = w->next;
      (w->next ? w->next->prev : tail) = w->prev;
      w->prev = w->next = nullptr;
    }
    Waiter* pop() noexcept {
      Waiter* w = head;
      if (w) remove(w);
      return w;
    }
  };
  struct State : RefCounted {
    std::mutex m;
    // The content is one box: the variable's own at first, later perhaps
    // another one a helper brought. A helper takes the whole box and puts a
    // whole one back, so its value never has to move on the way back.
    Box own;
    Box* value = &own;
    List takers, readers, putters;
    // Empty boxes for the helpers, and ones being emptied outside the lock
    // (marked busy), so that a helper allocates only when more of them hold
    // boxes at once than the variable keeps: one at hand, up to kMore others
    // in a list, and the variable's own besides.
    static constexpr unsigned kMore = 4;
    Box* spare = nullptr;
    Box* more = nullptr;
    unsigned mores = 0;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
      drop(spare);
      for (Box* b = more; b;) drop(std::exchange(b, b->next));
      drop(value);
    }
    bool full() const noexcept { return value->has_value(); }

    // Under m: an empty box for a helper, a spare one that is not being
    // emptied, or a new one.
    Box* pop() {
      if (Box* b = spare; b && !b->busy.load(std::memory_order_acquire)) {
        spare = nullptr;
        return b;
      }
      return popMore();
    }
    [[gnu::noinline]] Box* popMore() {
      for (Box** p = &more; *p; p = &(*p)->next)
        if (!(*p)->busy.load(std::memory_order_acquire)) {
          Box* b = *p;
          *p = b->next;
          --mores;
          return b;
        }
      return new Box;
    }
    // Under m: keeps b among the spares, unless there are enough already.
    bool keep(Box* b) noexcept {
      if (spare) return keepMore(b);
      spare = b;
      return true;
    }
    [[gnu::noinline]] bool keepMore(Box* b) noexcept {
      if (mores >= kMore && b != &own) return false;
      b->next = more;
      more = b;
      ++mores;
      return true;
    }
    // Under m: keeps b, given back empty by a helper (if any), or frees it.
    void push(Box* b) noexcept {
      if (b && !keep(b)) delete b;
    }
    // Under m: keeps b, which still holds the value its helper is about to
    // drop or move out, busy: nobody takes it until unbusy(b). False when
    // it is not kept.
    bool park(Box* b) noexcept {
      b->busy.store(true, std::memory_order_relaxed);
      if (keep(b)) return true;
      b->busy.store(false, std::memory_order_relaxed);
      return false;
    }
    // Without m, once b's value is gone.
    static void unbusy(Box* b) noexcept { b->busy.store(false, std::memory_order_release); }
    void drop(Box* b) noexcept {
      if (b != &own) delete b;
    }

    // Under m, with the variable empty: serve every blocked reader, then the
    // first blocked taker, else keep the value. All or nothing: the values
    // go in place first and the waiters leave their lists only when every
    // copy and move is done, so one that throws leaves them all queued and
    // the put raises with the variable still empty.
    void fill(T&& x) {
      try {
        if constexpr (std::is_copy_constructible_v<T>)
          for (Waiter* w = readers.head; w; w = w->next) static_cast<TakeWaiter*>(w)->own.emplace(x);
        if (Waiter* w = takers.head)
          static_cast<TakeWaiter*>(w)->into->emplace(std::move(x));
        else
          value->emplace(std::move(x));
      } catch (...) {
        for (Waiter* w = readers.head; w; w = w->next) static_cast<TakeWaiter*>(w)->own.reset();
        throw;
      }
      while (Waiter* w = readers.pop()) wake(*w);
      if (Waiter* w = takers.pop()) wake(*w);
    }
    // Under m, with the variable full: the value moved straight into the
    // caller's result, R(tag..., value). The variable is emptied and refilled
    // only once that move is done, so one that throws leaves it full.
    template <class R, class... Tag>
    R moveOut(Tag... tag) {
      struct Emptied {
        State& s;
        const int unwinding = std::uncaught_exceptions();
        ~Emptied() {
          if (std::uncaught_exceptions() != unwinding) return;
          s.value->reset();
          s.refill();
        }
      } done{*this};
      return R(tag..., std::move(**value));
    }
    // Under m, with the variable empty: refill from the first blocked putter
    // whose value goes in. A putter whose move throws is handed the exception
    // (its put raises) and the next one is tried, so no putter is left queued
    // unserved; a helper's box goes in whole and it gets the empty one.
    void refill() noexcept {
      if (!putters.empty()) refillFromPutters();
    }
    [[gnu::noinline]] void refillFromPutters() noexcept {
      while (Waiter* w = putters.pop()) {
        auto* p = static_cast<PutWaiter*>(w);
        if (p->box) {
          std::swap(value, p->box);
        } else {
          try {
            value->emplace(std::move(*p->value));
          } catch (...) {
            p->error = std::current_exception();
          }
        }
        wake(*p);
        if (full()) break;
      }
    }
    // Under m: waits while empty, then takes the whole box that holds the
    // value in exchange for hand, an empty box; hand then holds the value.
    void lend(std::unique_lock<std::mutex>& lk, Box*& hand) {
      if (full()) {
        std::swap(value, hand);
        refill();
        return;
      }
      TakeWaiter w;
      w.into = hand;
      wait(lk, takers, w);
      hand = static_cast<Box*>(w.into);
    }
    // Under m: puts the value in hand back, never losing it. Every blocked
    // reader gets a copy, or the exception its copy raised; the first
    // blocked taker whose move takes the value gets it (one whose move
    // throws gets that exception instead), else the whole box goes in.
    // When the variable has been filled meanwhile, waits as a putter. hand
    // is left with an empty box.
    void giveBack(std::unique_lock<std::mutex>& lk, Box*& hand) {
      if (!full() && readers.empty() && takers.empty())
        std::swap(value, hand);
      else
        giveBackToWaiters(lk, hand);
    }
    [[gnu::noinline]] void giveBackToWaiters(std::unique_lock<std::mutex>& lk, Box*& hand) {
      if (full()) {
        PutWaiter w;
        w.box = hand;
        wait(lk, putters, w);
        hand = w.box;
        return;
      }
      if (serve(**hand, &hand))
        hand->reset();  // what a taker's move left, so that the box goes back empty
      else
        std::swap(value, hand);
    }
    // Under m: as giveBack, for a helper that holds v in its own frame, T's
    // moves being unable to throw: v moves in, or to the first taker.
    void putBack(std::unique_lock<std::mutex>& lk, T& v) {
      if (!full() && readers.empty() && takers.empty())
        value->emplace(std::move(v));
      else
        putBackToWaiters(lk, v);
    }
    [[gnu::noinline]] void putBackToWaiters(std::unique_lock<std::mutex>& lk, T& v) {
      if (full()) {
        PutWaiter w;
        w.value = &v;
        wait(lk, putters, w);
        if (w.error) std::rethrow_exception(w.error);
        return;
      }
      if (!serve(v, nullptr)) value->emplace(std::move(v));
    }
    // Under m, with the variable empty: every blocked reader gets a copy of
    // v, or the exception its copy raised; then the first blocked taker
    // whose move takes v gets it (one whose move throws gets that exception
    // instead), and a helper's box (v in *hand) goes to a waiting helper
    // whole. Whether a taker has it.
    bool serve(T& v, Box** hand) {
      if constexpr (std::is_copy_constructible_v<T>)
        while (Waiter* w = readers.pop()) {
          auto* r = static_cast<TakeWaiter*>(w);
          try {
            r->own.emplace(std::as_const(v));
          } catch (...) {
            r->error = std::current_exception();
          }
          wake(*r);
        }
      while (Waiter* w = takers.pop()) {
        auto* t = static_cast<TakeWaiter*>(w);
        if (t->boxed()) {
          Box* full = std::exchange(*hand, static_cast<Box*>(t->into));
          t->into = full;
          wake(*t);
          return true;
        }
        try {
          t->into->emplace(std::move(v));
          wake(*t);
          return true;
        } catch (...) {
          t->error = std::current_exception();
          wake(*t);
        }
      }
      return false;
    }
    static void wake(Waiter& w) noexcept {
      w.done = true;
      w.cv->notify_all();
    }
    // Out of line: the waiter is listed only until it is served or leaves,
    // which the compiler cannot see where the waiter is a local.
    [[gnu::noinline]] void wait(std::unique_lock<std::mutex>& lk, List& list, Waiter& w) {
      list.push(&w);
      try {
        interruptibleWait(lk, *w.cv, [&] { return w.done; });
      } catch (...) {
        // Raised only while not served, so nothing is lost by leaving.
        if (!w.done) list.remove(&w);
        throw;
      }
    }
  };

  explicit MVar(Ref<State> s) noexcept : s_(std::move(s)) {}
  template <class, bool>
  friend class detail::MVarHand;

 public:
  static MVar newEmpty() { return MVar(makeRef<State>()); }
  static MVar make(T x) {
    MVar m = newEmpty();
    m.s_->value->emplace(std::move(x));
    return m;
  }

  T take() const {
    State& s = *s_;
    std::unique_lock lk(s.m);
    if (s.full()) return s.template moveOut<T>();
    TakeWaiter w;
    s.wait(lk, s.takers, w);
    if (w.error) std::rethrow_exception(w.error);
    return std::move(*w.own);
  }
  T read() const {
    State& s = *s_;
    std::unique_lock lk(s.m);
    if (s.full()) return **s.value;
    TakeWaiter w;
    s.wait(lk, s.readers, w);
    if (w.error) std::rethrow_exception(w.error);
    return std::move(*w.own);
  }
  void put(T x) const {
    State& s = *s_;
    std::unique_lock lk(s.m);
    if (!s.full()) {
      s.fill(std::move(x));
      return;
    }
    PutWaiter w;
    w.value = &x;
    s.wait(lk, s.putters, w);
    if (w.error) std::rethrow_exception(w.error);
  }
  std::optional<T> tryTake() const {
    State& s = *s_;
    std::lock_guard lk(s.m);
    if (!s.full()) return std::nullopt;
    return s.template moveOut<std::optional<T>>(std::in_place);
  }
  bool tryPut(T x) const {
    State& s = *s_;
    std::lock_guard lk(s.m);
    if (s.full()) return false;
    s.fill(std::move(x));
    return true;
  }
  std::optional<T> tryRead() const {
    State& s = *s_;
    std::lock_guard lk(s.m);
    if (!s.full()) return std::nullopt;
    return **s.value;
  }
  bool isEmpty() const {
    State& s = *s_;
    std::lock_guard lk(s.m);
    return !s.full();
  }

  friend bool operator==(const MVar& a, const MVar& b) noexcept { return a.s_ == b.s_; }

 private:
  Ref<State> s_;
};

namespace detail {
// What a helper that takes the value and puts one back holds: the box with
// the value taken and, for the forms that put a new value back, a box for
// that one. The boxes come from the variable's spares and go back to them;
// the values left in them are dropped outside the variable's lock. The
// caller's handle keeps the variable alive meanwhile.
template <class T>
class MVarHand<T, false> {
  using State = typename MVar<T>::State;
  using Box = typename MVar<T>::Box;

 public:
  explicit MVarHand(const MVar<T>& m) noexcept : s_(*m.s_) {}
  MVarHand(const MVarHand&) = delete;
  MVarHand& operator=(const MVarHand&) = delete;
  ~MVarHand() {
    if (held_) {
      held_->reset();
      if (parked_) State::unbusy(std::exchange(held_, nullptr));
    }
    if (fresh_) fresh_->reset();
    if (!held_ && !fresh_) return;
    std::lock_guard lk(s_.m);
    if (held_) s_.push(held_);
    if (fresh_) s_.push(fresh_);
  }

  const T& value() const noexcept { return **held_; }
  // Builds the value to put back, in its box.
  template <class... A>
  void store(A&&... a) {
    fresh_->emplace(std::forward<A>(a)...);
  }
  // The value taken, moved once into the caller's result.
  T release() { return T(std::move(**held_)); }

  // A box for the value to put back, before anything is taken.
  void reserve() {
    std::lock_guard lk(s_.m);
    fresh_ = s_.pop();
  }
  // Waits while empty, then takes the value; with fresh, a box for a new
  // value comes with it.
  void lend(bool fresh) {
    std::unique_lock lk(s_.m);
    lendIn(lk, fresh);
  }
  // Puts the value taken back.
  void giveBack() {
    std::unique_lock lk(s_.m);
    s_.giveBack(lk, held_);
    s_.push(std::exchange(held_, nullptr));
    s_.push(std::exchange(fresh_, nullptr));
  }
  // Puts the new value back in place of the one taken, which is dropped
  // (or moved out by release) after the lock.
  void replace() {
    std::unique_lock lk(s_.m);
    replaceIn(lk);
  }
  // Takes the value and puts the new one back, under one lock.
  void exchange() {
    std::unique_lock lk(s_.m);
    lendIn(lk, false);
    replaceIn(lk);
  }

 private:
  void lendIn(std::unique_lock<std::mutex>& lk, bool fresh) {
    held_ = s_.pop();
    if (fresh) fresh_ = s_.pop();
    s_.lend(lk, held_);
  }
  void replaceIn(std::unique_lock<std::mutex>& lk) {
    s_.giveBack(lk, fresh_);
    s_.push(std::exchange(fresh_, nullptr));
    parked_ = s_.park(held_);
  }

  State& s_;
  Box* held_ = nullptr;   // empty until the value is taken
  Box* fresh_ = nullptr;  // for the value to put back
  bool parked_ = false;   // held_ is among the spares, busy
};

// The same for a value whose moves cannot throw: the values wait in the
// helper's own frame and move back into the variable, or to a waiter,
// whole; nothing is allocated.
template <class T>
class MVarHand<T, true> {
  using State = typename MVar<T>::State;

 public:
  explicit MVarHand(const MVar<T>& m) noexcept : m_(m) {}
  MVarHand(const MVarHand&) = delete;
  MVarHand& operator=(const MVarHand&) = delete;

  const T& value() const noexcept { return *held_; }
  template <class... A>
  void store(A&&... a) {
    fresh_.emplace(std::forward<A>(a)...);
  }
  T release() noexcept { return T(std::move(*held_)); }

  void reserve() noexcept {}
  void lend(bool) { held_.emplace(m_.take()); }
  void giveBack() { putBack(*held_); }
  void replace() { putBack(*fresh_); }
  void exchange() {
    lend(false);
    replace();
  }

 private:
  void putBack(T& v) {
    State& s = *m_.s_;
    std::unique_lock lk(s.m);
    s.putBack(lk, v);
  }

  const MVar<T>& m_;
  std::optional<T> held_, fresh_;  // the value taken, the one to put back
};
}  // namespace detail

template <class T>
[[nodiscard]] MVar<T> newEmptyMVar() {
  return MVar<T>::newEmpty();
}
template <class T>
[[nodiscard]] MVar<std::decay_t<T>> newMVar(T&& x) {
  return MVar<std::decay_t<T>>::make(std::forward<T>(x));
}
template <class T>
T takeMVar(const MVar<T>& m) {
  return m.take();
}
// Waits while empty, then yields a copy and leaves the value, as one step.
template <class T>
T readMVar(const MVar<T>& m) {
  return m.read();
}
template <class T, class U>
void putMVar(const MVar<T>& m, U&& x) {
  m.put(T(std::forward<U>(x)));
}
template <class T>
std::optional<T> tryTakeMVar(const MVar<T>& m) {
  return m.tryTake();
}
template <class T, class U>
bool tryPutMVar(const MVar<T>& m, U&& x) {
  return m.tryPut(T(std::forward<U>(x)));
}
template <class T>
std::optional<T> tryReadMVar(const MVar<T>& m) {
  return m.tryRead();
}
// True when empty at that moment; may be out of date when it returns.
template <class T>
bool isEmptyMVar(const MVar<T>& m) {
  return m.isEmpty();
}

// The helpers below take the value masked and put it (or the new one) back
// without ever losing it, and allocate nothing once warm. A value whose
// moves cannot throw waits in the helper's own frame and moves back whole.
// Any other waits in a box, one of a few the variable keeps for its
// helpers, and the box goes back whole: the value never moves on the way
// back. Either way a blocked reader whose copy throws gets that exception,
// a blocked taker whose move throws gets that exception and the next taker,
// or the variable, the value; so nobody is left waiting while the variable
// is full. A put-back that finds the variable filled meanwhile (by another
// thread's put) waits for room, interruptibly, and an exception that ends
// that wait drops the value held.

// Takes the value, puts x in its place, and returns the value taken: moved
// once more into the result after the swap, so a move that throws there
// loses the old value (the new one is in the variable).
template <class T, class U>
T swapMVar(const MVar<T>& m, U&& x) {
  detail::MVarHand<T> hand(m);
  hand.reserve();
  hand.store(std::forward<U>(x));
  mask_([&] { hand.exchange(); });
  return hand.release();
}

// Takes the value, runs io on it in the caller's masking state, puts the value
// back whether io returns or raises.
template <class T, class F>
auto withMVar(const MVar<T>& m, F&& io) {
  return mask([&](const Restore& restore) {
    detail::MVarHand<T> held(m);
    held.lend(false);
    using R = std::remove_cvref_t<std::invoke_result_t<F, const T&>>;
    auto run = [&]() -> R { return restore([&]() -> R { return io(held.value()); }); };
    if constexpr (std::is_void_v<R>) {
      onException(run, [&] { held.giveBack(); });
      held.giveBack();
    } else {
      R r = onException(run, [&] { held.giveBack(); });
      held.giveBack();
      return r;
    }
  });
}

// Replaces the value with io(value); on an exception (io's, or one raised
// while its result is stored) the old value is put back.
template <class T, class F>
void modifyMVar_(const MVar<T>& m, F&& io) {
  mask([&](const Restore& restore) {
    detail::MVarHand<T> held(m);
    held.lend(true);
    onException([&] { held.store(restore([&]() -> T { return io(held.value()); })); }, [&] { held.giveBack(); });
    held.replace();
  });
}

// io(value) gives the pair (new value, result); on an exception the old value
// is put back.
template <class T, class F>
auto modifyMVar(const MVar<T>& m, F&& io) {
  using P = std::invoke_result_t<F, const T&>;
  using B = std::tuple_element_t<1, P>;
  return mask([&](const Restore& restore) -> B {
    detail::MVarHand<T> held(m);
    held.lend(true);
    P p =
        onException([&]() -> P { return restore([&]() -> P { return io(held.value()); }); }, [&] { held.giveBack(); });
    onException([&] { held.store(std::move(std::get<0>(p))); }, [&] { held.giveBack(); });
    held.replace();
    return B(std::move(std::get<1>(p)));
  });
}

}  // namespace Kern::Conc

// "ThreadId N", in parentheses above precedence 10.
template <>
struct Kern::Show<Kern::Conc::ThreadId> : Kern::ShowDefaults<Kern::Conc::ThreadId> {
  static void showsPrec(int d, const Kern::Conc::ThreadId& t, Kern::String& out) {
    Kern::showParen(d > 10, out, [&] { Kern::showString(t.show(), out); });
  }
};

namespace Kern::Conc {
inline std::ostream& operator<<(std::ostream& os, const ThreadId& t) { return Kern::showTo(os, t); }
}  // namespace Kern::Conc
KERN_STD_FORMATTER(Kern::Conc::ThreadId);

template <>
struct Kern::Hashable<Kern::Conc::ThreadId>
    : Kern::HashableBase<Kern::Conc::ThreadId, Kern::Hashable<Kern::Conc::ThreadId>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Kern::Conc::ThreadId& t) noexcept {
    return Kern::Hashable<std::uint64_t>::hashWithSalt(salt, t.number());
  }
};

template <>
struct std::hash<Kern::Conc::ThreadId> {
  std::size_t operator()(const Kern::Conc::ThreadId& t) const noexcept {
    return std::hash<std::uint64_t>()(t.number());
  }
};
