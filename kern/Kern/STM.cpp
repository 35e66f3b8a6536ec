#include <Kern/STM.hpp>

#include <linux/membarrier.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <Kern/Conc.hpp>
#include <Kern/Weak.hpp>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KERN_STM_PAUSE() _mm_pause()
#else
#define KERN_STM_PAUSE() ((void)0)
#endif

namespace Kern::STM {

namespace detail {

namespace {

// One thread sleeping in retry; registered on every variable it read.
struct Waiter : RefCounted {
  static constexpr bool holdsNoRefs = true;
  std::mutex m;
  std::condition_variable_any cv;
  bool woken = false;
};

// Spins a little, then gives the processor away.
struct Spin {
  unsigned n = 0;
  void operator()() noexcept {
    if (++n < 64)
      KERN_STM_PAUSE();
    else
      std::this_thread::yield();
  }
};

// Weak keys that died while this thread ran a transaction: their finalisers
// run once it has finished, so that they may start transactions of their own.
thread_local std::vector<Kern::detail::WeakList*> deadKeys;
// Frees the thread's spare transaction when the thread ends; first touched
// when the thread makes its first transaction, which registers the destructor.
struct SpareHolder {
  bool armed = false;
  ~SpareHolder();
};
thread_local SpareHolder spareHolder;

}  // namespace

struct WaitList {
  std::vector<Ref<Waiter>> items;
};

[[gnu::tls_model("initial-exec")]] constinit thread_local bool tlsDeadKeys = false;
[[gnu::tls_model("initial-exec")]] constinit thread_local bool tlsRetired = false;
[[gnu::tls_model("initial-exec")]] constinit thread_local Tx* tlsCurrent = nullptr;
[[gnu::tls_model("initial-exec")]] constinit thread_local Tx* tlsSpare = nullptr;
alignas(64) std::atomic<std::size_t> longReaders{0};
alignas(64) constinit std::atomic<std::uint32_t> commitForks{0};
namespace {
bool registerMembarrier() noexcept {
  return ::syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}
// This thread's fork waits for the marked phases: its own later fork
// handlers may commit.
[[gnu::tls_model("initial-exec")]] constinit thread_local bool commitsShutHere = false;
}  // namespace
// Made as libkern loads; until then marks are full barriers.
bool expeditedForks = registerMembarrier();

namespace {
// Notified after the lock is let go, so the woken thread does not wake only
// to wait for the lock; the caller's reference keeps the waiter alive.
void wake(Waiter& w) noexcept {
  {
    std::lock_guard g(w.m);
    w.woken = true;
  }
  w.cv.notify_all();
}
}  // namespace

Tx*& currentTx() noexcept { return tlsCurrent; }

TVarCore::~TVarCore() { delete waiters; }

namespace {

// Every pin ever made; never freed, reused once their transaction record goes.
std::atomic<Pin*> pins{nullptr};

// Variables that died on this thread, not yet freed: `fresh` since the last
// look, `closed` waiting for the pins in `snap` (odd then) to move on.
struct Limbo {
  std::vector<TVarCore*> fresh, closed;
  std::vector<std::pair<const Pin*, std::uint64_t>> snap;
  bool busy = false;
};
[[gnu::tls_model("initial-exec")]] constinit thread_local Limbo* tlsLimbo = nullptr;
[[gnu::tls_model("initial-exec")]] constinit thread_local bool tlsLimboGone = false;

// The pins are read with acquire after the variable's count reached zero
// (an acquire-release step): a run that copied or dropped a handle of it did
// so after setting its pin and before that step, so its pin is seen odd.

// Waits, without allocating, until every transaction running now has ended.
void awaitRunning() noexcept {
  for (const Pin* p = pins.load(std::memory_order_acquire); p; p = p->next) {
    const std::uint64_t s = p->seq.load(std::memory_order_acquire);
    if (!(s & 1)) continue;
    Spin spin;
    while (p->seq.load(std::memory_order_acquire) == s) spin();
  }
}

void reclaim(Limbo& l) noexcept {
  l.busy = true;
  for (;;) {
    if (!l.closed.empty()) {
      for (const auto& [p, s] : l.snap)
        if (p->seq.load(std::memory_order_acquire) == s) {
          l.busy = false;
          return;
        }
      std::vector<TVarCore*> dead;
      dead.swap(l.closed);
      // Freeing may release further variables; they join `fresh`.
      for (TVarCore* c : dead) delete c;
      dead.clear();
      if (l.closed.capacity() < dead.capacity()) l.closed.swap(dead);
      continue;
    }
    if (l.fresh.empty()) {
      tlsRetired = false;
      l.busy = false;
      return;
    }
    l.closed.swap(l.fresh);
    l.snap.clear();
    try {
      for (const Pin* p = pins.load(std::memory_order_acquire); p; p = p->next)
        if (const std::uint64_t s = p->seq.load(std::memory_order_acquire); s & 1) l.snap.emplace_back(p, s);
    } catch (...) {
      l.snap.clear();
      awaitRunning();
    }
  }
}

// Frees what is left when the thread ends, waiting for the others' runs.
struct LimboHolder {
  bool armed = false;
  ~LimboHolder() {
    if (Limbo* l = tlsLimbo) {
      while (!l->fresh.empty() || !l->closed.empty()) {
        reclaim(*l);
        if (!l->closed.empty()) std::this_thread::yield();
      }
      tlsLimbo = nullptr;
      delete l;
    }
    tlsLimboGone = true;
  }
};
thread_local LimboHolder limboHolder;

Limbo* limbo() noexcept {
  if (tlsLimbo || tlsLimboGone) return tlsLimbo;
  try {
    limboHolder.armed = true;
    tlsLimbo = new Limbo();
  } catch (...) {
  }
  return tlsLimbo;
}

}  // namespace

void TVarCore::destroy(TVarCore* c) noexcept {
  if (Kern::detail::WeakList* w = c->weaks.load(std::memory_order_acquire)) {
    bool deferred = false;
    if (tlsCurrent) {
      try {
        deadKeys.push_back(w);
        tlsDeadKeys = true;
        deferred = true;
      } catch (...) {
      }
    }
    if (!deferred) Kern::detail::keyDied(w);
  }
  Limbo* l = limbo();
  if (l) {
    try {
      l->fresh.push_back(c);
      tlsRetired = true;
      if (!tlsCurrent && !l->busy) reclaim(*l);
      return;
    } catch (...) {
    }
  }
  // No room to defer: wait for the runs now going on, unless this thread's
  // own run may still hold the variable (then it is never freed).
  if (tlsCurrent) return;
  awaitRunning();
  delete c;
}

namespace {
// Runs with precedence take turns in the order they asked (a ticket each),
// one at a time in the process, so every starved run gets its turn.
alignas(64) std::atomic<std::uint64_t> nextTicket{0};
alignas(64) std::atomic<std::uint64_t> nowServing{0};
}  // namespace

struct TxAccess {
  static const Pin* pin(const Tx* tx) noexcept { return tx ? tx->pin_ : nullptr; }
  static bool hasPrecedence(const Tx* tx) noexcept { return tx && (tx->own_ & TVarCore::precedence); }
  // A run with precedence of a thread the child does not have: the words it
  // holds are let go of (its held_ is whole while own_ says so).
  static void releaseStray(const Tx& tx) noexcept {
    if (!hasPrecedence(&tx)) return;
    for (const TVarCore* v : tx.held_)
      if (v->owner.load(std::memory_order_relaxed) == tx.own_) v->unlock();
  }
};

namespace {
// A child of fork() has only the forking thread: the others' runs never end
// there, nor do their records give their pins back. Left odd, such a pin
// would keep every variable dropped in the child from being freed, and a
// thread's end waiting for it for good. A run with precedence among them
// would hold its variables for good, and the turns would never come past
// it, nor past a ticket another thread was waiting with; the forking
// thread's own run with precedence keeps its variables and its turn.
void strayRunsInChild() noexcept {
  const Pin* const running = TxAccess::pin(tlsCurrent);
  const Pin* const spare = TxAccess::pin(tlsSpare);
  commitsShutHere = false;
  commitForks.store(0, std::memory_order_relaxed);
  if (expeditedForks && !registerMembarrier()) expeditedForks = false;
  for (Pin* p = pins.load(std::memory_order_relaxed); p; p = p->next) {
    if (p == running || p == spare) continue;
    p->phase.store(0, std::memory_order_relaxed);
    if (p->tx && p->taken.load(std::memory_order_relaxed)) TxAccess::releaseStray(*p->tx);
    if (const std::uint64_t s = p->seq.load(std::memory_order_relaxed); s & 1)
      p->seq.store(s + 1, std::memory_order_relaxed);
    p->taken.store(false, std::memory_order_relaxed);
  }
  const bool mine = TxAccess::hasPrecedence(tlsCurrent);
  const std::uint64_t serving =
      mine ? nowServing.load(std::memory_order_relaxed) : nextTicket.load(std::memory_order_relaxed);
  nowServing.store(serving, std::memory_order_relaxed);
  nextTicket.store(mine ? serving + 1 : serving, std::memory_order_relaxed);
}
// The fork waits for the write phases marked on pins, after the fork holds
// (a phase waits for no hold's end, and a hold may wait for a phase's).
void shutCommits() noexcept {
  Kern::detail::forkGateShut();
  commitsShutHere = true;
  commitForks.fetch_add(1, std::memory_order_seq_cst);
  if (expeditedForks) (void)::syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
  const Pin* const running = TxAccess::pin(tlsCurrent);
  for (const Pin* p = pins.load(std::memory_order_acquire); p; p = p->next) {
    if (p == running) continue;
    Spin spin;
    while (p->phase.load(std::memory_order_acquire) != 0) spin();
  }
}
void openCommits() noexcept {
  if (!commitsShutHere) return;
  commitsShutHere = false;
  commitForks.fetch_sub(1, std::memory_order_seq_cst);
}
[[maybe_unused]] const int strayRunsForkGuard = ::pthread_atfork(shutCommits, openCommits, strayRunsInChild);
}  // namespace

Pin* acquirePin() {
  for (Pin* p = pins.load(std::memory_order_acquire); p; p = p->next) {
    bool free = false;
    if (!p->taken.load(std::memory_order_relaxed) &&
        p->taken.compare_exchange_strong(free, true, std::memory_order_acquire))
      return p;
  }
  auto* p = new Pin();
  p->taken.store(true, std::memory_order_relaxed);
  p->next = pins.load(std::memory_order_relaxed);
  while (!pins.compare_exchange_weak(p->next, p, std::memory_order_release, std::memory_order_relaxed)) {
  }
  return p;
}

}  // namespace detail

void Tx::enterPhaseSlow() noexcept {
  for (;;) {
    if (detail::commitsShutHere) return;
    pin_->phase.store(0, std::memory_order_release);
    detail::Spin spin;
    while (detail::commitForks.load(std::memory_order_acquire) != 0) spin();
    pin_->phase.store(1, std::memory_order_seq_cst);
    if (detail::commitForks.load(std::memory_order_seq_cst) == 0) return;
  }
}

namespace detail {

void reclaimRetired() noexcept {
  if (Limbo* l = tlsLimbo; l && !l->busy) reclaim(*l);
}

bool TVarCore::tryRetain() const noexcept {
  std::size_t n = refs.load(std::memory_order_relaxed);
  while (n != 0)
    if (refs.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel, std::memory_order_relaxed)) return true;
  return false;
}

void TVarCore::lockReadSlow() const noexcept {
  Spin spin;
  for (;;) {
    Kern::detail::forkHoldLeave();
    while (owner.load(std::memory_order_relaxed) != 0) spin();
    Kern::detail::forkHoldEnter();
    std::uintptr_t expect = 0;
    if (owner.compare_exchange_weak(expect, reading, std::memory_order_acquire)) return;
  }
}

}  // namespace detail

using detail::TVarCore;

struct Tx::Index {
  std::unordered_map<const TVarCore*, std::size_t> reads, writes;
};

namespace {
constexpr std::size_t indexFrom = 16;

// Commit counts for long read logs. A transaction whose log is long checks
// it whole only when some commit has counted itself since the last whole
// check; otherwise the new entry alone. Commits count themselves (after
// locking, before installing) only while some such transaction runs, so
// that short transactions pay one load of a line that rarely changes.
constexpr std::size_t countFrom = 64;
constexpr unsigned slotCount = 64;
struct alignas(64) Slot {
  std::atomic<std::uint64_t> n{0};
};
Slot slots[slotCount];
std::atomic<unsigned> nextSlot{0};
using detail::longReaders;

std::uint64_t commitCount() noexcept {
  std::uint64_t sum = 0;
  for (const Slot& s : slots) sum += s.n.load(std::memory_order_seq_cst);
  return sum;
}

// Appends e to a log (and to its index when there is one).
template <class Entry>
void appendLogged(std::vector<Entry>& log, std::unordered_map<const TVarCore*, std::size_t>* index, Entry e) {
  if (index) index->emplace(e.var, log.size());
  try {
    log.push_back(e);
  } catch (...) {
    if (index) index->erase(e.var);
    throw;
  }
}
}  // namespace

Tx::Tx()
    : seed_(reinterpret_cast<std::uintptr_t>(this) | 1),
      slot_(nextSlot.fetch_add(1, std::memory_order_relaxed) % slotCount),
      pin_(detail::acquirePin()) {
  try {
    reads_.reserve(shortLog);
    writes_.reserve(shortLog);
  } catch (...) {
    pin_->taken.store(false, std::memory_order_release);
    throw;
  }
  pin_->tx = this;
}

Tx::~Tx() {
  discard();
  pin_->tx = nullptr;
  pin_->taken.store(false, std::memory_order_release);
  delete index_;
  for (char* b : blocks_) ::operator delete(b);
}

void* Tx::allocateSlow(std::size_t n, std::size_t align) {
  const std::size_t size = std::max(blockSize, n + align);
  blocks_.reserve(blocks_.size() + 1);
  auto* b = static_cast<char*>(::operator new(size));
  blocks_.push_back(b);
  top_ = b;
  end_ = b + size;
  return allocate(n, align);
}

detail::SpareHolder::~SpareHolder() {
  delete tlsSpare;
  tlsSpare = nullptr;
}

Tx& Tx::begin() {
  if (detail::tlsCurrent) error("Control.Concurrent.STM.atomically was nested");
  Tx* tx = std::exchange(detail::tlsSpare, nullptr);
  if (!tx) {
    detail::spareHolder.armed = true;
    tx = new Tx();
  }
  tx->attempts_ = 0;
  tx->pinOn();
  detail::tlsCurrent = tx;
  return *tx;
}

void Tx::finish(Tx& tx) noexcept {
  tx.discard();
  tx.pinOff();
  detail::tlsCurrent = nullptr;
  finishRest(tx);
}

void Tx::finishRest(Tx& tx) noexcept {
  if (!detail::tlsSpare)
    detail::tlsSpare = &tx;
  else
    delete &tx;
  if (detail::tlsDeadKeys) {
    detail::tlsDeadKeys = false;
    while (!detail::deadKeys.empty()) {
      Kern::detail::WeakList* w = detail::deadKeys.back();
      detail::deadKeys.pop_back();
      Kern::detail::keyDied(w);
    }
  }
  if (detail::tlsRetired) detail::reclaimRetired();
}

void Tx::buildIndex() {
  auto* ix = new Index();
  try {
    for (std::size_t i = 0; i < reads_.size(); ++i) ix->reads.emplace(reads_[i].var, i);
    for (std::size_t i = 0; i < writes_.size(); ++i) ix->writes.emplace(writes_[i].var, i);
  } catch (...) {
    delete ix;
    throw;
  }
  index_ = ix;
}

std::size_t Tx::indexedWrite(const TVarCore* v) const noexcept {
  auto it = index_->writes.find(v);
  return it == index_->writes.end() ? npos : it->second;
}

void Tx::addWrite(TVarCore* v, detail::Pending* p) {
  // A variable already in the read log is kept alive by it.
  appendLogged(writes_, index_ ? &index_->writes : nullptr, WriteEntry{v, p});
  if (!index_ && writes_.size() > indexFrom) buildIndex();
}

std::size_t Tx::findRead(const TVarCore* v) const noexcept {
  if (index_) {
    auto it = index_->reads.find(v);
    return it == index_->reads.end() ? npos : it->second;
  }
  for (std::size_t i = 0; i < reads_.size(); ++i)
    if (reads_[i].var == v) return i;
  return npos;
}

void Tx::logReadLong(TVarCore* v, std::uint64_t version) {
  if (std::size_t seen = findRead(v); seen != npos) {
    // The same variable again: the copy is the one seen before exactly when
    // the version is.
    if (reads_[seen].version != version) throw detail::ConflictSignal{};
    return;
  }
  appendLogged(reads_, index_ ? &index_->reads : nullptr, ReadEntry{v, version});
  if (!index_ && reads_.size() > indexFrom) buildIndex();
  if (reads_.size() < countFrom) {
    if (!validate(false)) throw detail::ConflictSignal{};
    return;
  }
  // A commit that has not counted itself took its locks before this
  // transaction counted itself as a long reader (both sequentially
  // consistent), so a whole check after that sees its variables locked or
  // changed; one that counts itself changes the sum. With the sum as at the
  // last whole check, the entries checked then still hold.
  if (!counted_) {
    longReaders.fetch_add(1, std::memory_order_seq_cst);
    counted_ = true;
    sumValid_ = false;
  }
  const std::uint64_t sum = commitCount();
  if (sumValid_ && sum == seenSum_) {
    const ReadEntry& e = reads_.back();
    detail::Spin spin;
    for (;;) {
      const std::uintptr_t o = e.var->owner.load(std::memory_order_seq_cst);
      if (o == 0 || o == own_) break;
      spin();
    }
    if (e.var->version.load(std::memory_order_seq_cst) != e.version) throw detail::ConflictSignal{};
    return;
  }
  seenSum_ = sum;
  sumValid_ = false;
  if (!validate(false)) throw detail::ConflictSignal{};
  sumValid_ = true;
}

bool Tx::validate(bool committing) const noexcept {
  const std::uintptr_t self = own_;
  for (const ReadEntry& e : reads_) {
    detail::Spin spin;
    for (;;) {
      std::uintptr_t o = e.var->owner.load(std::memory_order_seq_cst);
      if (o == 0 || o == self) break;
      // Another commit holds it. At commit time we hold locks ourselves, so
      // waiting could deadlock: give up and run again. Before, wait for it
      // to finish and look at the version it leaves.
      if (committing && o != TVarCore::reading) return false;
      spin();
    }
    if (e.var->version.load(std::memory_order_seq_cst) != e.version) return false;
  }
  return true;
}

void Tx::unlockWrites(std::size_t n) noexcept {
  for (std::size_t i = 0; i < n; ++i) writes_[i].var->unlock();
}

bool Tx::commit() {
  if (writes_.empty()) return true;  // every read was checked as it was made
  if (writes_.size() > 1)
    std::sort(writes_.begin(), writes_.end(),
              [](const WriteEntry& a, const WriteEntry& b) { return std::less<>()(a.var, b.var); });
  if (index_)
    for (std::size_t i = 0; i < writes_.size(); ++i) index_->writes[writes_[i].var] = i;
  if (woken_.capacity() < writes_.size()) {
    try {
      woken_.reserve(writes_.size());
    } catch (...) {
      // No room: sleepers past it are woken under their variable's lock.
    }
  }
  if (!writePhase()) return false;
  for (detail::WaitList& l : woken_)
    for (auto& r : l.items) detail::wake(*r);
  woken_.clear();
  return true;
}

bool Tx::writePhase() noexcept {
  const Kern::ForkHold hold;
  const std::uintptr_t self = own_;
  // Address order: two commits never wait for each other in a cycle. A
  // variable held by a run with precedence may stay held for a whole run,
  // which may in turn wait for what this commit holds: give up at once.
  for (std::size_t i = 0; i < writes_.size(); ++i) {
    TVarCore* v = writes_[i].var;
    detail::Spin spin;
    for (;;) {
      std::uintptr_t o = v->owner.load(std::memory_order_relaxed);
      if (o == self) break;  // held with precedence by this run
      if (o == 0 && v->owner.compare_exchange_weak(o, self, std::memory_order_seq_cst)) break;
      if (o & TVarCore::precedence) {
        for (std::size_t k = 0; k < i; ++k)
          if (writes_[k].var->owner.load(std::memory_order_relaxed) == self) writes_[k].var->unlock();
        return false;
      }
      spin();
    }
  }
  if (!validate(true)) {
    unlockWrites(writes_.size());
    return false;
  }
  // Counted before any value goes in; the installs' releases carry it.
  if (longReaders.load(std::memory_order_seq_cst) != 0) countCommit();
  for (const WriteEntry& w : writes_) {
    TVarCore* v = w.var;
    w.pending->swapInto(v);
    v->version.store(v->version.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    if (v->waiters && !v->waiters->items.empty()) {
      if (woken_.size() < woken_.capacity()) {
        woken_.emplace_back();
        woken_.back().items.swap(v->waiters->items);
      } else {
        for (auto& r : v->waiters->items) detail::wake(*r);
        v->waiters->items.clear();
      }
    }
    v->unlock();
  }
  return true;
}

void Tx::countCommit() noexcept { slots[slot_].n.fetch_add(1, std::memory_order_relaxed); }

bool Tx::wakeAndUnlock(TVarCore* v, bool word) noexcept {
  std::vector<Ref<detail::Waiter>> woken;
  woken.swap(v->waiters->items);
  v->unlock();
  leavePhase(word);
  for (auto& r : woken) detail::wake(*r);
  return true;
}

namespace {

void deregister(TVarCore* v, const detail::Waiter* w) noexcept {
  detail::ReadLock lock(v);
  if (!v->waiters) return;
  auto& items = v->waiters->items;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == w) {
      std::swap(items[i], items.back());
      items.pop_back();
      return;
    }
}

}  // namespace

void Tx::waitForChange(bool spinFirst) {
  // Nothing this run holds may stay held while it sleeps.
  if (!held_.empty()) releaseHeld();
  if (reads_.empty()) throw BlockedIndefinitelyOnSTM();
  // Between busy threads the change often comes within microseconds: look
  // for it a little before paying for a sleep and a wake-up.
  for (int round = 0; spinFirst && round < 50; ++round) {
    for (int i = 0; i < 16; ++i) KERN_STM_PAUSE();
    if (!validate(false)) return;
  }
  // The sleep must not hold up the freeing of variables, so the run stops
  // announcing itself; the variables read are held by references meanwhile.
  // One whose last handle has already gone can never change again and is
  // dropped from the log.
  std::vector<Ref<TVarCore>> held;
  held.reserve(reads_.size());
  std::size_t live = 0;
  for (const ReadEntry& e : reads_)
    if (e.var->tryRetain()) {
      held.emplace_back(e.var, adoptRef);
      reads_[live++] = e;
    }
  if (live != reads_.size()) {
    reads_.resize(live);
    delete std::exchange(index_, nullptr);
  }
  // Declared after `held`: the pin is back before the references go.
  struct Repin {
    Tx& tx;
    ~Repin() { tx.pinOn(); }
  };
  pinOff();
  Repin repin{*this};
  Ref<detail::Waiter> w = makeRef<detail::Waiter>();
  std::size_t registered = 0;
  auto leave = [&]() noexcept {
    for (std::size_t i = 0; i < registered; ++i) deregister(reads_[i].var, w.get());
  };
  try {
    for (const ReadEntry& e : reads_) {
      detail::ReadLock lock(e.var);
      if (!e.var->waiters) e.var->waiters = new detail::WaitList();
      e.var->waiters->items.push_back(w);
      ++registered;
    }
    // A commit before the registration changed a version; one after it finds us.
    if (validate(false)) {
      std::unique_lock lk(w->m);
      Kern::Conc::interruptibleWait(lk, w->cv, [&] { return w->woken; });
    }
  } catch (...) {
    leave();
    throw;
  }
  leave();
}

namespace {
constexpr unsigned precedenceAfter = 3;
}  // namespace

void Tx::takePrecedence() noexcept {
  // Waiting holds nothing: the run being served never waits for this thread.
  const std::uint64_t ticket = detail::nextTicket.fetch_add(1, std::memory_order_relaxed);
  for (unsigned n = 0; detail::nowServing.load(std::memory_order_acquire) != ticket; ++n) {
    if (n < 64)
      KERN_STM_PAUSE();
    else
      std::this_thread::yield();
  }
  held_.swap(wanted_);
  wanted_.clear();
  std::sort(held_.begin(), held_.end(), std::less<>());
  held_.erase(std::unique(held_.begin(), held_.end()), held_.end());
  setOwn(reinterpret_cast<std::uintptr_t>(this) | TVarCore::precedence);
  // In address order, like commits; a commit holding one of them finishes or
  // gives up without waiting for anything held here.
  for (TVarCore* v : held_) {
    detail::Spin spin;
    for (;;) {
      std::uintptr_t expect = 0;
      if (v->owner.load(std::memory_order_relaxed) == 0 &&
          v->owner.compare_exchange_weak(expect, own_, std::memory_order_seq_cst))
        break;
      spin();
    }
  }
}

void Tx::releaseHeld() noexcept {
  // A commit of this run may already have released some of them.
  for (TVarCore* v : held_)
    if (v->owner.load(std::memory_order_relaxed) == own_) v->unlock();
  setOwn(reinterpret_cast<std::uintptr_t>(this));
  held_.clear();
  detail::nowServing.fetch_add(1, std::memory_order_release);
}

// Only this thread reads own_, and a forked child, which sees the thread's
// stores up to some point: held_ is whole there whenever own_ says precedence.
void Tx::setOwn(std::uintptr_t w) noexcept { __atomic_store_n(&own_, w, __ATOMIC_RELEASE); }

void Tx::backoff() noexcept {
  ++attempts_;
  // Failed again and again: the next run takes what this one read first.
  if (attempts_ >= precedenceAfter && held_.empty() && !reads_.empty()) {
    try {
      wanted_.reserve(reads_.size());
      for (const ReadEntry& e : reads_) wanted_.push_back(e.var);
    } catch (...) {
      wanted_.clear();
    }
  }
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 7;
  seed_ ^= seed_ << 17;
  unsigned limit = 1u << std::min(attempts_, 10u);
  for (unsigned i = static_cast<unsigned>(seed_ % limit); i > 0; --i) KERN_STM_PAUSE();
  if (attempts_ > 10) std::this_thread::yield();
}

detail::Checkpoint Tx::checkpoint() noexcept {
  detail::Checkpoint c{writes_.size(), undo_.size(), floor_};
  floor_ = writes_.size();
  return c;
}

void Tx::rollback(const detail::Checkpoint& c) noexcept {
  while (undo_.size() > c.undo) {
    writes_[undo_.back().index].pending = undo_.back().old;
    undo_.pop_back();
  }
  while (writes_.size() > c.writes) {
    TVarCore* v = writes_.back().var;
    if (index_) index_->writes.erase(v);
    writes_.pop_back();
  }
  floor_ = c.floor;
}

void Tx::keep(const detail::Checkpoint& c) noexcept { floor_ = c.floor; }

void Tx::discardLong() noexcept {
  if (counted_) {
    longReaders.fetch_sub(1, std::memory_order_seq_cst);
    counted_ = false;
  }
  sumValid_ = false;
  for (detail::Pending* p : made_) p->~Pending();
  made_.clear();
  while (blocks_.size() > 1) {
    ::operator delete(blocks_.back());
    blocks_.pop_back();
  }
  resetArena();
  writes_.clear();
  reads_.clear();
  undo_.clear();
  delete std::exchange(index_, nullptr);
  floor_ = 0;
  if (!held_.empty()) releaseHeld();
  if (!wanted_.empty()) takePrecedence();
}

}  // namespace Kern::STM
