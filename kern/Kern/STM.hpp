// Software transactional memory: variables that transactions read and write,
// each transaction one atomic step.
//
// The shape of the interface (namespace Kern::STM):
//
//   class Tx;                      the handle of the running transaction
//   template <class T> class TVar; a transactional variable; a handle, == is identity
//   template <class A> using STM = std::function<A(Tx&)>;   a transaction kept as a value
//
//   A transaction is any callable taking Tx&, e.g. [&](Kern::STM::Tx& tx) { ... }.
//   atomically(f)            runs f(tx) as one atomic step and gives its result
//   newTVar(tx, x)           a new variable, inside a transaction
//   newTVarIO(x)             a new variable, outside any transaction
//   readTVar(tx, v)          the value (a copy, stored as given: a Lazy stays unforced)
//   readTVarIO(v)            the committed value, outside any transaction
//   writeTVar(tx, v, x)      buffered; visible to others when the transaction commits
//   retry(tx)                abandons the run; it runs again once a variable it read changes
//   atomicallyWhen(f)        as atomically, f giving an optional: an empty one waits as retry does
//   orElse(tx, f, g)         f(tx); when f retries, f's writes are undone and g(tx) runs
//   throwSTM(tx, e)          raises e; atomically discards every write and passes e on
//   catchSTM<E>(tx, f, h)    f(tx); on an E, f's writes are undone and h(tx, e) runs
//   currentTransaction()     the running transaction of this thread, or null
//   mkWeak(v, fin)           a weak reference keyed on v's variable (Kern/Weak.hpp)
//
// How it works. Every variable has a version, bumped by each commit that
// writes it, and a small lock word. A transaction logs the version of every
// variable it reads and checks the whole log again after each new read, so it
// only ever sees one consistent state (code inside a transaction never meets
// a half-done commit). Writes are buffered in the transaction. At commit the
// written variables are locked in address order, the read log is checked
// once more, the new values go in and the versions move on; transactions over
// disjoint variables share nothing and commit in parallel. A conflict runs the
// transaction again from the start, so the callable may run more than once
// and should do nothing but transactional steps. The logs hold no
// references: a variable whose last handle goes while transactions run is
// freed once those have ended (see Pin).
//
// retry registers the thread on every variable the transaction read and
// sleeps until a commit writes one of them; the sleep is an interruptible wait
// of Kern/Conc.hpp, so killThread and throwTo reach a thread blocked there. A
// retry that has read no variable could never wake and raises
// BlockedIndefinitelyOnSTM instead.
//
// Fork. A lock word held for reading or for a commit is held under a
// Kern::ForkHold: the copy, or the write phase (no user code there but the
// values' moves, no wait for anything held across user code), is bounded
// work, and a fork waits for it, so a forked child never finds such a word
// taken, nor half a commit in. A commit of one word value, which runs no
// user code at all, marks its pin instead, which a fork waits for likewise.
// A run with precedence holds its words across user code, which a fork
// cannot wait for; a child lets go of those of its parent's other threads
// (their runs had not committed, so the variables hold their old values)
// and serves the next run with precedence at once.
//
// retry and conflicts travel as C++ exceptions of internal types that do not
// derive from std::exception; code inside a transaction must not swallow them
// with catch (...) (rethrowing is fine).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/ForkSafe.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/PtrEq.hpp>
#include <Kern/Ref.hpp>
#include <Kern/Weak.hpp>

namespace Kern::STM {

class Tx;
template <class T>
class TVar;

template <class A>
using STM = std::function<A(Tx&)>;

namespace detail {

struct WaitList;
struct TxAccess;

// A thread's transaction announces itself here: the count is odd while a
// run is going on. Logs hold no references; a variable whose last handle
// has gone is freed only once every count that was odd at its death has
// moved on (see TVarCore::destroy).
struct alignas(64) Pin {
  std::atomic<std::uint64_t> seq{0};
  std::atomic<bool> taken{false};
  Pin* next = nullptr;
  // Set while its record's commit of a word value is in its write phase.
  std::atomic<std::uint32_t> phase{0};
  // The record that took it, for a forked child to find the runs that its
  // parent's other threads left there.
  Tx* tx = nullptr;
};

// The part of a variable that does not depend on its type. Each variable has
// cache lines of its own, so that threads working on neighbouring variables
// do not slow each other down.
struct alignas(64) TVarCore {
  TVarCore() noexcept = default;
  TVarCore(const TVarCore&) = delete;
  TVarCore& operator=(const TVarCore&) = delete;
  virtual ~TVarCore();

  // Reference counting for Kern::Ref, always through the atomic count (no
  // sole-owner shortcut) so that a weak reference can take a reference only
  // while the count is above zero.
  void retain() const noexcept { refs.fetch_add(1, std::memory_order_relaxed); }
  bool releaseRef() const noexcept { return refs.fetch_sub(1, std::memory_order_acq_rel) == 1; }
  [[nodiscard]] std::size_t refCount() const noexcept { return refs.load(std::memory_order_acquire); }
  bool tryRetain() const noexcept;
  // The last handle has gone: weak finalisers run now, the variable itself
  // is freed once no transaction that may have logged it still runs.
  static void destroy(TVarCore* c) noexcept;

  // 0: free; 1: a reader copies the value; otherwise the committing Tx, with
  // `precedence` set while it holds the variable for a whole run (see
  // Tx::takePrecedence): a commit that meets such a lock gives up at once.
  static constexpr std::uintptr_t reading = 1;
  static constexpr std::uintptr_t precedence = 2;
  // Held for reading under a fork hold, which a wait for the word (whose
  // holder may be a run with precedence) does without.
  void lockRead() const noexcept {
    Kern::detail::forkHoldEnter();
    std::uintptr_t expect = 0;
    if (!owner.compare_exchange_weak(expect, reading, std::memory_order_acquire)) lockReadSlow();
  }
  void lockReadSlow() const noexcept;
  void unlock() const noexcept { owner.store(0, std::memory_order_release); }
  // Lets go of the word and of the fork hold taken with it.
  void unlockHeld() const noexcept {
    unlock();
    Kern::detail::forkHoldLeave();
  }

  mutable std::atomic<std::size_t> refs{1};
  mutable std::atomic<std::uintptr_t> owner{0};
  std::atomic<std::uint64_t> version{0};
  WaitList* waiters = nullptr;  // under the lock word
  std::atomic<Kern::detail::WeakList*> weaks{nullptr};
};

template <class T>
struct TVarNode final : TVarCore {
  template <class... A>
  explicit TVarNode(A&&... a) : value(std::forward<A>(a)...) {}
  T value;
};

// A buffered write: the new value, which commit swaps with the variable's,
// so that afterwards it holds the old one (freed with the log, outside locks).
struct Pending {
  explicit Pending(bool word) noexcept : word(word) {}
  virtual ~Pending() = default;
  virtual void swapInto(TVarCore* v) noexcept = 0;
  // A word value: its swap runs no user code.
  const bool word;
};

// Values that one machine load copies are read without taking the lock
// word: the copy is kept when no commit held the variable around it and the
// version did not move (a sequence lock); commits store them atomically.
template <class T>
inline constexpr bool wordValue = std::is_trivially_copyable_v<T> &&
                                  (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8) &&
                                  alignof(T) >= sizeof(T);

template <class T>
struct PendingOf final : Pending {
  template <class U>
  explicit PendingOf(U&& u) : Pending(wordValue<T>), value(std::forward<U>(u)) {}
  void swapInto(TVarCore* v) noexcept override {
    T& slot = static_cast<TVarNode<T>*>(v)->value;
    if constexpr (wordValue<T>) {
      T old = slot;  // only the lock holder writes it
      // Release: a reader that sees the new value also sees the lock taken.
      __atomic_store(&slot, &value, __ATOMIC_RELEASE);
      value = old;
    } else {
      using std::swap;
      swap(slot, value);
    }
  }
  T value;
};

// The internal signals; not std::exceptions, so user handlers of
// std::exception let them through.
struct RetrySignal {};
struct ConflictSignal {};

struct Checkpoint {
  std::size_t writes, undo, floor;
};

// Holds a variable's lock word for reading and releases it on every path.
class ReadLock {
 public:
  explicit ReadLock(const TVarCore* v) noexcept : v_(v) { v->lockRead(); }
  ReadLock(const ReadLock&) = delete;
  ReadLock& operator=(const ReadLock&) = delete;
  ~ReadLock() { v_->unlockHeld(); }

 private:
  const TVarCore* v_;
};

// A copy of the value under the lock word, with the version it had.
template <class T>
[[gnu::noinline]] T readLocked(const TVarNode<T>* n, std::uint64_t* version) {
  ReadLock lock(n);
  if (version) *version = n->version.load(std::memory_order_relaxed);
  return n->value;
}

// A copy of the value of a variable whose lock word the caller holds.
template <class T>
[[gnu::noinline]] T readOwned(const TVarNode<T>* n, std::uint64_t* version) {
  *version = n->version.load(std::memory_order_relaxed);
  return n->value;
}

template <class T>
[[gnu::always_inline]] inline T readCommitted(const TVarNode<T>* n, std::uint64_t* version) {
  if constexpr (wordValue<T>) {
    const auto byCommit = [](std::uintptr_t o) { return o != 0 && o != TVarCore::reading; };
    if (!byCommit(n->owner.load(std::memory_order_acquire))) {
      const std::uint64_t v = n->version.load(std::memory_order_acquire);
      T out;
      __atomic_load(&n->value, &out, __ATOMIC_ACQUIRE);
      // The second look at the lock word acquires, so a commit's release
      // of it brings that commit's version along.
      if (!byCommit(n->owner.load(std::memory_order_acquire)) && n->version.load(std::memory_order_relaxed) == v) {
        if (version) *version = v;
        return out;
      }
    }
    return readLocked(n, version);
  } else {
    ReadLock lock(n);
    if (version) *version = n->version.load(std::memory_order_relaxed);
    return n->value;
  }
}

Tx*& currentTx() noexcept;

// The thread's running transaction and its spare record, kept for the next
// atomically so that starting one allocates nothing.
[[gnu::tls_model("initial-exec")]] extern constinit thread_local Tx* tlsCurrent;
[[gnu::tls_model("initial-exec")]] extern constinit thread_local Tx* tlsSpare;
// Weak keys died inside the running transaction (their finalisers wait).
[[gnu::tls_model("initial-exec")]] extern constinit thread_local bool tlsDeadKeys;
// Variables died on this thread and wait to be freed.
[[gnu::tls_model("initial-exec")]] extern constinit thread_local bool tlsRetired;
// Long readers running (see Tx::logReadLong); commits count themselves while
// it is not zero.
extern std::atomic<std::size_t> longReaders;
// Forks in progress, each waiting for the write phases marked on pins; a
// phase about to begin waits for them instead (see Tx::enterPhase).
extern std::atomic<std::uint32_t> commitForks;
// A fork makes every running thread pass a full barrier (membarrier), so a
// mark needs no barrier of its own.
extern bool expeditedForks;
}  // namespace detail

// The handle of a running transaction. Only atomically makes one; a
// transaction receives it by reference and hands it to every step. Each
// thread keeps its own, on cache lines of its own.
class alignas(64) Tx {
 public:
  Tx(const Tx&) = delete;
  Tx& operator=(const Tx&) = delete;
  ~Tx();

  // The buffered write of this transaction to v, if any.
  [[nodiscard]] detail::Pending* pendingFor(const detail::TVarCore* v) const noexcept {
    std::size_t i = findWrite(v);
    return i == npos ? nullptr : writes_[i].pending;
  }
  // Logs a read of v at the given version and checks the log; raises a
  // conflict when the state seen is no longer consistent. Short logs take
  // the inline path.
  void logRead(detail::TVarCore* v, std::uint64_t version) {
    if (index_ || reads_.size() >= shortLog || reads_.size() == reads_.capacity()) return logReadLong(v, version);
    for (const ReadEntry& e : reads_)
      if (e.var == v) {
        // The same variable again: the copy is the one seen before exactly
        // when the version is.
        if (e.version != version) throw detail::ConflictSignal{};
        return;
      }
    reads_.push_back(ReadEntry{v, version});
    // One variable read is consistent by itself.
    if (reads_.size() == 1) return;
    const std::uintptr_t self = own_;
    for (const ReadEntry& e : reads_) {
      const std::uintptr_t o = e.var->owner.load(std::memory_order_seq_cst);
      if ((o != 0 && o != self) || e.var->version.load(std::memory_order_seq_cst) != e.version) {
        if (!validate(false)) throw detail::ConflictSignal{};
        return;
      }
    }
  }
  void logReadLong(detail::TVarCore* v, std::uint64_t version);

  template <class T, class U>
  void write(detail::TVarNode<T>* v, U&& x) {
    if (std::size_t i = findWrite(v); i != npos) return overwrite<T>(i, std::forward<U>(x));
    detail::Pending* p = make<T>(std::forward<U>(x));
    if (index_ || writes_.size() >= shortLog || writes_.size() == writes_.capacity()) return addWrite(v, p);
    writes_.push_back(WriteEntry{v, p});
  }

  [[nodiscard]] detail::Checkpoint checkpoint() noexcept;
  // Undoes the writes made since the checkpoint; the reads stay logged.
  void rollback(const detail::Checkpoint& c) noexcept;
  // Ends a nested step that returned: its writes now belong to the enclosing one.
  void keep(const detail::Checkpoint& c) noexcept;

  // Used by atomically.
  static Tx& begin();
  // begin, inline when the thread's spare record is there.
  static Tx& enter() {
    Tx* tx = detail::tlsSpare;
    if (!tx || detail::tlsCurrent) [[unlikely]]
      return begin();
    detail::tlsSpare = nullptr;
    tx->attempts_ = 0;
    tx->pinOn();
    detail::tlsCurrent = tx;
    return *tx;
  }
  // finish, inline when the record goes back as the spare and no key died.
  static void leave(Tx& tx) noexcept {
    tx.discard();
    tx.pinOff();
    detail::tlsCurrent = nullptr;
    if (detail::tlsSpare || detail::tlsDeadKeys || detail::tlsRetired) [[unlikely]]
      return finishRest(tx);
    detail::tlsSpare = &tx;
  }
  // Nothing to commit: every read was checked as it was made.
  [[nodiscard]] bool readOnly() const noexcept { return writes_.empty(); }
  bool commit();
  // commit, inline for one written variable and a short read log: one CAS
  // on its lock word, the log checked, the value in, one release store.
  // Anything unusual (a read variable held by someone) takes the general path.
  bool commitFast() {
    if (writes_.size() != 1 || index_) return commit();
    const WriteEntry& w = writes_[0];
    detail::TVarCore* v = w.var;
    // The write phase, which a fork waits for, begins before the lock word.
    const bool word = w.pending->word;
    enterPhase(word);
    std::uintptr_t expect = 0;
    if (!v->owner.compare_exchange_strong(expect, own_, std::memory_order_seq_cst)) {
      leavePhase(word);
      return commit();
    }
    for (const ReadEntry& e : reads_) {
      if (e.var != v && e.var->owner.load(std::memory_order_seq_cst) != 0) {
        v->unlock();
        leavePhase(word);
        return commit();
      }
      if (e.var->version.load(std::memory_order_seq_cst) != e.version) {
        v->unlock();
        leavePhase(word);
        return false;
      }
    }
    if (detail::longReaders.load(std::memory_order_seq_cst) != 0) countCommit();
    w.pending->swapInto(v);
    v->version.store(v->version.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    // A variable some thread once slept on keeps its wait list; only then
    // is there anyone to wake.
    if (v->waiters) [[unlikely]]
      return wakeAndUnlock(v, word);
    v->unlock();
    leavePhase(word);
    return true;
  }
  // A write phase that runs no user code (a word value's) marks the pin; any
  // other is a fork hold, so that what the values' moves take nests in it.
  void enterPhase(bool word) noexcept {
    if (!word) return Kern::detail::forkHoldEnter();
    if (detail::expeditedForks) [[likely]] {
      pin_->phase.store(1, std::memory_order_relaxed);
      std::atomic_signal_fence(std::memory_order_seq_cst);
      if (detail::commitForks.load(std::memory_order_relaxed) == 0) [[likely]]
        return;
    } else {
      pin_->phase.store(1, std::memory_order_seq_cst);
      if (detail::commitForks.load(std::memory_order_seq_cst) == 0) return;
    }
    enterPhaseSlow();
  }
  void enterPhaseSlow() noexcept;
  void leavePhase(bool word) noexcept {
    if (!word) return Kern::detail::forkHoldLeave();
    pin_->phase.store(0, std::memory_order_release);
  }
  // spinFirst: look for the change a little before sleeping (for threads
  // that wait on each other's steps; not for one waiting on outside events).
  void waitForChange(bool spinFirst = true);
  // Drops the logs and the buffered writes, ready for the next run.
  void discard() noexcept {
    if (index_ || counted_ || !undo_.empty() || blocks_.size() > 1 || !held_.empty() || !wanted_.empty())
      return discardLong();
    for (detail::Pending* p : made_) p->~Pending();
    made_.clear();
    writes_.clear();
    reads_.clear();
    resetArena();
    floor_ = 0;
  }
  void discardLong() noexcept;
  static void finish(Tx& tx) noexcept;
  static void finishRest(Tx& tx) noexcept;
  void countCommit() noexcept;
  // Lets go of v and ends the write phase, then wakes v's sleepers.
  bool wakeAndUnlock(detail::TVarCore* v, bool word) noexcept;
  void backoff() noexcept;

  // While this run holds variables with precedence, a variable it holds is
  // read as it stands (no one else can change it).
  [[nodiscard]] bool holds(const detail::TVarCore* v) const noexcept {
    return (own_ & detail::TVarCore::precedence) && v->owner.load(std::memory_order_relaxed) == own_;
  }

 private:
  Tx();
  struct WriteEntry {
    detail::TVarCore* var;
    detail::Pending* pending;
  };
  // The pin's count odd (a run going on) or even; only this thread writes it.
  // Release suffices: a handle copied or dropped inside the run changes the
  // variable's reference count after the pin, so the thread that drops the
  // last handle sees the pin.
  void pinOn() noexcept { pin_->seq.store(pin_->seq.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
  void pinOff() noexcept { pinOn(); }
  struct ReadEntry {
    detail::TVarCore* var;
    std::uint64_t version;
  };
  struct Undo {
    std::size_t index;
    detail::Pending* old;
  };
  static constexpr std::size_t npos = ~std::size_t(0);

  // Buffered writes live in an arena of the transaction, reused by the
  // thread's next one.
  void* allocate(std::size_t n, std::size_t align) {
    auto at = (reinterpret_cast<std::uintptr_t>(top_) + (align - 1)) & ~std::uintptr_t(align - 1);
    if (at + n > reinterpret_cast<std::uintptr_t>(end_)) return allocateSlow(n, align);
    top_ = reinterpret_cast<char*>(at + n);
    return reinterpret_cast<void*>(at);
  }
  void* allocateSlow(std::size_t n, std::size_t align);
  void resetArena() noexcept {
    top_ = blocks_.empty() ? nullptr : blocks_[0];
    end_ = blocks_.empty() ? nullptr : blocks_[0] + blockSize;
  }
  static constexpr std::size_t blockSize = 4096;
  static constexpr std::size_t shortLog = 8;
  // Only buffered values with something to destroy are remembered.
  template <class T, class U>
  detail::Pending* make(U&& x) {
    constexpr bool destroy = !std::is_trivially_destructible_v<T>;
    if (destroy && made_.size() == made_.capacity()) made_.reserve(made_.empty() ? 8 : 2 * made_.size());
    void* mem = allocate(sizeof(detail::PendingOf<T>), alignof(detail::PendingOf<T>));
    auto* p = new (mem) detail::PendingOf<T>(std::forward<U>(x));
    if (destroy) made_.push_back(p);
    return p;
  }
  template <class T, class U>
  void overwrite(std::size_t i, U&& x) {
    detail::Pending* p = make<T>(std::forward<U>(x));
    if (i < floor_) undo_.push_back(Undo{i, writes_[i].pending});
    writes_[i].pending = p;
  }
  [[nodiscard]] std::size_t findWrite(const detail::TVarCore* v) const noexcept {
    if (index_) return indexedWrite(v);
    for (std::size_t i = 0; i < writes_.size(); ++i)
      if (writes_[i].var == v) return i;
    return npos;
  }
  void addWrite(detail::TVarCore* v, detail::Pending* p);
  [[nodiscard]] std::size_t findRead(const detail::TVarCore* v) const noexcept;
  [[nodiscard]] std::size_t indexedWrite(const detail::TVarCore* v) const noexcept;
  void buildIndex();
  bool validate(bool committing) const noexcept;
  void unlockWrites(std::size_t n) noexcept;
  // Locks the writes, checks the reads and puts the values in, as one fork
  // hold; false, with nothing held, on a conflict.
  bool writePhase() noexcept;

  std::vector<ReadEntry> reads_;
  std::vector<WriteEntry> writes_;
  std::vector<Undo> undo_;
  std::vector<detail::Pending*> made_;
  // The wait lists a commit takes from the variables it writes, whose
  // sleepers it wakes once it has let go of everything: room for them is
  // made before the write phase, which allocates nothing.
  std::vector<detail::WaitList> woken_;
  std::vector<char*> blocks_;  // the arena; the first is kept between transactions
  char* top_ = nullptr;
  char* end_ = nullptr;
  // Positions by variable once the logs grow past a few entries.
  struct Index;
  Index* index_ = nullptr;
  std::size_t floor_ = 0;  // writes below it belong to enclosing steps
  unsigned attempts_ = 0;
  std::uint64_t seed_;
  // Long read logs: the commit count seen at the last full check (see logReadLong).
  bool counted_ = false, sumValid_ = false;
  std::uint64_t seenSum_ = 0;
  unsigned slot_;
  detail::Pin* pin_;
  // The word this run writes into the lock words it takes: the record's
  // address, with TVarCore::precedence while it runs with precedence (set
  // once held_ is whole, cleared once it is let go of: see setOwn).
  std::uintptr_t own_ = reinterpret_cast<std::uintptr_t>(this);
  void setOwn(std::uintptr_t w) noexcept;
  // A run that failed validation again and again takes the locks of what it
  // read last time before it starts, so that writers cannot invalidate it
  // again (one such run at a time in the process); released when it ends.
  std::vector<detail::TVarCore*> held_, wanted_;
  void takePrecedence() noexcept;
  friend struct detail::TxAccess;
  void releaseHeld() noexcept;
};

// The transaction running on this thread, or null outside atomically (for
// interfaces whose slots take no handle, such as the mutable-array table).
[[nodiscard]] inline Tx* currentTransaction() noexcept { return detail::currentTx(); }

// A transactional variable holding a T. A handle: copies name the same
// variable; == and hashing go by identity, never by content.
template <class T>
class TVar {
 public:
  using value_type = T;

  [[nodiscard]] detail::TVarNode<T>* node() const noexcept { return n_.get(); }
  [[nodiscard]] const Ref<detail::TVarNode<T>>& ref() const noexcept { return n_; }
  static TVar adopt(Ref<detail::TVarNode<T>> r) noexcept { return TVar(std::move(r)); }

  friend bool operator==(const TVar& a, const TVar& b) noexcept { return a.n_ == b.n_; }

 private:
  explicit TVar(Ref<detail::TVarNode<T>> r) noexcept : n_(std::move(r)) {}
  Ref<detail::TVarNode<T>> n_;
};

// A new variable holding x, outside any transaction (also usable while a
// constant is being computed).
template <class T>
[[nodiscard]] TVar<std::decay_t<T>> newTVarIO(T&& x) {
  using V = std::decay_t<T>;
  return TVar<V>::adopt(makeRef<detail::TVarNode<V>>(std::forward<T>(x)));
}

// As newTVarIO, the value built in place from the arguments.
template <class V, class... A>
[[nodiscard]] TVar<V> newTVarIOWith(A&&... a) {
  return TVar<V>::adopt(makeRef<detail::TVarNode<V>>(std::forward<A>(a)...));
}

// A new variable inside a transaction. Nothing is logged: a variable made by
// a run that does not commit is simply unreachable.
template <class T>
[[nodiscard]] TVar<std::decay_t<T>> newTVar(Tx&, T&& x) {
  return newTVarIO(std::forward<T>(x));
}

template <class T>
[[nodiscard, gnu::always_inline]] inline T readTVar(Tx& tx, const TVar<T>& v) {
  detail::TVarNode<T>* n = v.node();
  if (detail::Pending* p = tx.pendingFor(n)) return static_cast<detail::PendingOf<T>*>(p)->value;
  std::uint64_t version;
  T out = tx.holds(n) ? detail::readOwned(n, &version) : detail::readCommitted(n, &version);
  tx.logRead(n, version);
  return out;
}

template <class T>
[[nodiscard]] T readTVarIO(const TVar<T>& v) {
  return detail::readCommitted(v.node(), nullptr);
}

template <class T, class U>
void writeTVar(Tx& tx, const TVar<T>& v, U&& x) {
  static_assert(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>,
                "a TVar's value is swapped in at commit, which must not fail");
  tx.write<T>(v.node(), std::forward<U>(x));
}

[[noreturn]] inline void retry(Tx&) { throw detail::RetrySignal{}; }

namespace detail {
// Raises an exception object, or the exception an exception pointer holds.
template <class E>
[[noreturn]] void raise(E&& e) {
  if constexpr (std::is_same_v<std::decay_t<E>, std::exception_ptr>)
    std::rethrow_exception(e);
  else
    throw std::forward<E>(e);
}
}  // namespace detail

template <class E>
[[noreturn]] void throwSTM(Tx&, E&& e) {
  detail::raise(std::forward<E>(e));
}

namespace detail {
// Runs the nested step f from checkpoint c; when it returns, its writes join
// the enclosing step's.
template <class F>
std::invoke_result_t<F&, Tx&> nested(Tx& tx, const Checkpoint& c, F& f) {
  if constexpr (std::is_void_v<std::invoke_result_t<F&, Tx&>>) {
    std::invoke(f, tx);
    tx.keep(c);
  } else {
    std::invoke_result_t<F&, Tx&> r = std::invoke(f, tx);
    tx.keep(c);
    return r;
  }
}
}  // namespace detail

// f(tx), or, when f retries, g(tx) with f's writes undone (f's reads still
// count for the wait of a retry of the whole).
template <class F, class G>
decltype(auto) orElse(Tx& tx, F&& f, G&& g) {
  detail::Checkpoint c = tx.checkpoint();
  try {
    return detail::nested(tx, c, f);
  } catch (const detail::RetrySignal&) {
    tx.rollback(c);
  }
  return std::invoke(std::forward<G>(g), tx);
}

// f(tx), or, when f raises an E, h(tx, e) with f's writes undone. Writes made
// before catchSTM stay.
template <class E, class F, class H>
decltype(auto) catchSTM(Tx& tx, F&& f, H&& h) {
  detail::Checkpoint c = tx.checkpoint();
  try {
    return detail::nested(tx, c, f);
  } catch (const E& e) {
    tx.rollback(c);
    return std::invoke(std::forward<H>(h), tx, e);
  }
}

// Runs f(tx) as one atomic transaction and returns its result. An exception
// leaving f discards every write and reaches the caller. Calling atomically
// inside a transaction raises ErrorCall.
template <class F>
std::invoke_result_t<F&, Tx&> atomically(F&& f) {
  using R = std::invoke_result_t<F&, Tx&>;
  Tx& tx = Tx::enter();
  struct Finish {
    Tx& tx;
    ~Finish() { Tx::leave(tx); }
  } finish{tx};
  for (;;) {
    try {
      if constexpr (std::is_void_v<R>) {
        std::invoke(f, tx);
        if (tx.readOnly() || tx.commitFast()) return;
      } else {
        R r = std::invoke(f, tx);
        if (tx.readOnly() || tx.commitFast()) return r;
      }
      tx.backoff();
    } catch (const detail::RetrySignal&) {
      tx.waitForChange();
    } catch (const detail::ConflictSignal&) {
      tx.backoff();
    }
    tx.discard();
  }
}

// As atomically, for a transaction that gives an optional: a run that gives
// none waits, as retry does, until a variable it read changes, and runs
// again; the value of the first run that gives one is the result. The wait
// raises nothing and goes to sleep at once, so a thread that waits for
// outside events at every step (an event loop) pays neither for an exception
// nor for a spin that the event never ends.
template <class F>
typename std::invoke_result_t<F&, Tx&>::value_type atomicallyWhen(F&& f) {
  using R = std::invoke_result_t<F&, Tx&>;
  static_assert(std::is_same_v<R, std::optional<typename R::value_type>>, "the transaction gives a std::optional");
  Tx& tx = Tx::enter();
  struct Finish {
    Tx& tx;
    ~Finish() { Tx::leave(tx); }
  } finish{tx};
  for (;;) {
    try {
      R r = std::invoke(f, tx);
      if (!r)
        tx.waitForChange(false);
      else if (tx.readOnly() || tx.commitFast())
        return std::move(*r);
      else
        tx.backoff();
    } catch (const detail::RetrySignal&) {
      tx.waitForChange();
    } catch (const detail::ConflictSignal&) {
      tx.backoff();
    }
    tx.discard();
  }
}

// A weak reference keyed on v's variable, whose value is v (or a V made from
// v, for a structure that is nothing but its variable); fin runs once the
// variable's last handle has gone (or at finalize()).
template <class V = void, class T>
[[nodiscard]] auto mkWeak(const TVar<T>& v, std::function<void()> fin) {
  using W = std::conditional_t<std::is_void_v<V>, TVar<T>, V>;
  auto e = makeRef<Kern::detail::WeakEntry>();
  e->key = static_cast<const detail::TVarCore*>(v.node());
  e->tryRetain = [](const void* k) { return static_cast<const detail::TVarCore*>(k)->tryRetain(); };
  e->finaliser = std::move(fin);
  Kern::detail::addWeak(v.node()->weaks, e);
  return Kern::Weak<W>(std::move(e), [](const void* k) -> W {
    auto* core = const_cast<detail::TVarCore*>(static_cast<const detail::TVarCore*>(k));
    return W(TVar<T>::adopt(Ref<detail::TVarNode<T>>(static_cast<detail::TVarNode<T>*>(core), adoptRef)));
  });
}

}  // namespace Kern::STM

template <class T>
struct Kern::PtrEq<Kern::STM::TVar<T>> {
  static bool same(const Kern::STM::TVar<T>& a, const Kern::STM::TVar<T>& b) noexcept { return a == b; }
};

template <class T>
struct Kern::Hashable<Kern::STM::TVar<T>> : Kern::HashableBase<Kern::STM::TVar<T>, Kern::Hashable<Kern::STM::TVar<T>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Kern::STM::TVar<T>& v) noexcept {
    return Kern::hashWord(salt, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(v.node())));
  }
};

template <class T>
struct std::hash<Kern::STM::TVar<T>> {
  std::size_t operator()(const Kern::STM::TVar<T>& v) const noexcept {
    return std::hash<const void*>()(static_cast<const void*>(v.node()));
  }
};
