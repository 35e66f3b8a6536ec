#include <Kern/Conc.hpp>
#include <Kern/Once.hpp>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <new>
#include <thread>

namespace Kern::Conc {

namespace detail {

namespace {

// One throwTo waiting for delivery; it lives on the thrower's stack. An
// entry without a thrower (wake null) is an exception raised again later,
// on the heap, freed when it is taken.
struct ThrowEntry {
  std::exception_ptr exception;
  ThrowEntry* next = nullptr;
  std::mutex m;                       // guards done
  std::condition_variable_any* wake;  // the thrower's
  bool done = false;
};

std::atomic<std::uint64_t> nextThreadNumber{1};

}  // namespace

// Lock order: a facility's mutex (for a thrower waiting for delivery, its
// ThrowEntry's `m`), then the waiting thread's own `m`; a ThrowEntry's `m` is
// taken only with no lock held but a facility's; a condition variable's
// internal mutex comes last. Nobody holds a thread's `m` while taking a
// facility's mutex: throwers wake a waiter through its condition variable
// alone, which is safe because the waiter gives up `m` and the facility's
// mutex atomically with going to sleep.
// The inline part (ThreadHot) holds the masking state and hasPending, which
// mirrors !pending.empty() for the unmasked fast check.
struct ThreadRec : ThreadHot {
  explicit ThreadRec(MaskingState s)
      : ThreadHot(s), number(nextThreadNumber.fetch_add(1, std::memory_order_relaxed)) {}

  std::atomic<std::size_t> refs{1};
  const std::uint64_t number;
  std::atomic<bool> blocked{false};     // for diagnostics
  std::condition_variable_any wake;     // the owner's own waits

  std::mutex m;  // guards the fields below
  ThrowEntry* pendingHead = nullptr;
  ThrowEntry* pendingTail = nullptr;
  std::condition_variable_any* waitingOn = nullptr;
  // While the owner waits on a descriptor: the event descriptor it polls
  // beside it, which a thrower writes.
  int wakeFd = -1;
  // While the owner is in readEndedByThrows: the thread a thrower signals.
  bool reading = false;
  pthread_t reader{};
  bool finished = false;

  // Owner only: the exceptions last raised here by delivery, by identity,
  // so that a handler can tell them from its own code's whatever their
  // type; the latest last. A few, for one delivered while another is still
  // being handled. The same object delivered again (raised again later by
  // a destructor) moves to the end instead of taking another slot, so
  // re-deliveries never push out one still propagating; nor do others
  // delivered while a handler of one holds it.
  static constexpr std::size_t deliveredKept = 4;
  std::exception_ptr delivered[deliveredKept];
  [[noreturn]] void raiseDelivered(std::exception_ptr x) {
    // The slot given up: x's own, else a free one, else the oldest but the
    // one being handled here.
    std::size_t i = deliveredKept;
    for (std::size_t j = 0; j < deliveredKept && i == deliveredKept; ++j)
      if (delivered[j] == x) i = j;
    for (std::size_t j = 0; j < deliveredKept && i == deliveredKept; ++j)
      if (!delivered[j]) i = j;
    if (i == deliveredKept) i = delivered[0] == std::current_exception() ? 1 : 0;
    for (; i + 1 < deliveredKept; ++i) delivered[i].swap(delivered[i + 1]);
    delivered[deliveredKept - 1] = x;
    std::rethrow_exception(std::move(x));
  }
  bool wasDelivered(const std::exception_ptr& x) const noexcept {
    for (const std::exception_ptr& d : delivered)
      if (d && d == x) return true;
    return false;
  }
  // x raised again synchronously: no longer one being delivered, unless a
  // handler here still holds it as the delivery it may rethrow.
  void forgetDelivered(const std::exception_ptr& x) noexcept {
    for (std::exception_ptr& d : delivered)
      if (d == x) {
        if (std::current_exception() != x) d = nullptr;
        return;
      }
  }

  // Under m: wakes a blocking wait of the owner, if it is in one.
  void wakeWaiter() noexcept {
    if (waitingOn) waitingOn->notify_all();
    if (wakeFd >= 0) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
    }
    if (reading) ::pthread_kill(reader, SIGURG);
  }

  void push(ThrowEntry* e) noexcept {
    e->next = nullptr;
    (pendingTail ? pendingTail->next : pendingHead) = e;
    pendingTail = e;
    hasPending.store(true, std::memory_order_release);
  }
  void pushFront(ThrowEntry* e) noexcept {
    e->next = pendingHead;
    pendingHead = e;
    if (!pendingTail) pendingTail = e;
    hasPending.store(true, std::memory_order_release);
  }
  bool unlink(ThrowEntry* e) noexcept {
    ThrowEntry* prev = nullptr;
    for (ThrowEntry* p = pendingHead; p; prev = p, p = p->next) {
      if (p != e) continue;
      (prev ? prev->next : pendingHead) = p->next;
      if (pendingTail == p) pendingTail = prev;
      hasPending.store(pendingHead != nullptr, std::memory_order_release);
      return true;
    }
    return false;
  }
  // Under m: unlinks the first pending exception. Its thrower is released by
  // deliver() once every lock is given up but the caller's facility lock.
  ThrowEntry* takePending() noexcept {
    ThrowEntry* e = pendingHead;
    if (e) unlink(e);
    return e;
  }
  // The thrower may return (and its entry vanish) as soon as done is set.
  static std::exception_ptr deliver(ThrowEntry* e) noexcept {
    std::exception_ptr x = e->exception;
    if (!e->wake) {
      delete e;
      return x;
    }
    std::lock_guard g(e->m);
    e->done = true;
    e->wake->notify_all();
    return x;
  }
  // The thread has ended: throwers to it return at once from now on.
  void finish() noexcept {
    ThrowEntry* list;
    {
      std::lock_guard g(m);
      finished = true;
      list = pendingHead;
      pendingHead = pendingTail = nullptr;
      hasPending.store(false, std::memory_order_release);
    }
    while (ThrowEntry* e = list) {
      list = e->next;
      deliver(e);
    }
    for (std::exception_ptr& d : delivered) d = nullptr;
  }
};

// Initial-exec: read on every mask change, so no lookup through the TLS resolver.
constinit thread_local ThreadHot* tlsHot [[gnu::tls_model("initial-exec")]] = nullptr;

namespace {

thread_local bool tlsGone = false;

// Owns the record of the thread it lives in; ends it at thread exit.
struct Holder {
  ThreadRec* rec = nullptr;
  ~Holder() {
    if (!rec) return;
    rec->finish();
    tlsHot = nullptr;
    tlsGone = true;
    release(std::exchange(rec, nullptr));
  }
};
thread_local Holder holder;

ThreadRec& adoptCurrent() {
  auto* r = new ThreadRec(MaskingState::Unmasked);
  tlsHot = r;
  // A thread that asks again while its thread-locals are being destroyed
  // gets a record nobody ends; it can only be thrown to by its own code.
  if (!tlsGone) holder.rec = r;
  return *r;
}

inline ThreadRec& current() {
  if (ThreadHot* h = tlsHot) return static_cast<ThreadRec&>(*h);
  return adoptCurrent();
}

// A facility's lock together with the waiter's record lock, released and
// retaken as one by the condition variable.
struct DualLock {
  std::unique_lock<std::mutex>& outer;
  std::unique_lock<std::mutex>& inner;
  void lock() {
    outer.lock();
    inner.lock();
  }
  void unlock() {
    inner.unlock();
    outer.unlock();
  }
};

struct BlockedFlag {
  ThreadRec& r;
  explicit BlockedFlag(ThreadRec& rec) : r(rec) { r.blocked.store(true, std::memory_order_release); }
  ~BlockedFlag() { r.blocked.store(false, std::memory_order_release); }
};

std::exception_ptr takePendingNow(ThreadRec& me) {
  ThrowEntry* e;
  {
    std::lock_guard g(me.m);
    e = me.takePending();
  }
  return e ? ThreadRec::deliver(e) : nullptr;
}

// The waiting loop. When raw is given, an exception taken is handed back
// undelivered (the caller delivers it after giving up lk) instead of raised.
bool waitImpl(std::unique_lock<std::mutex>& lk, std::condition_variable_any& cv, PredRef pred,
              const std::chrono::steady_clock::time_point* deadline, ThrowEntry** raw) {
  ThreadRec& me = current();
  BlockedFlag flag(me);
  if (me.mask == MaskingState::MaskedUninterruptible) {
    if (deadline) return cv.wait_until(lk, *deadline, pred);
    cv.wait(lk, pred);
    return true;
  }
  std::unique_lock<std::mutex> rl(me.m);
  DualLock both{lk, rl};
  me.waitingOn = &cv;
  ThrowEntry* e = nullptr;
  bool ok = true;
  for (;;) {
    if (pred()) break;
    // Decided with the facility's lock held since pred() was seen false,
    // so the caller can withdraw cleanly when this raises.
    if ((e = me.takePending())) break;
    if (!deadline) {
      cv.wait(both);
    } else if (cv.wait_until(both, *deadline) == std::cv_status::timeout) {
      ok = pred();
      break;
    }
  }
  me.waitingOn = nullptr;
  rl.unlock();
  if (!e) return ok;
  if (raw) {
    *raw = e;
    return false;
  }
  me.raiseDelivered(ThreadRec::deliver(e));
}

void reportUncaught(const std::exception_ptr& e) {
  std::string text;
  try {
    std::rethrow_exception(e);
  } catch (const SomeException& x) {
    text = x.displayException();
  } catch (const std::exception& x) {
    text = x.what();
  } catch (...) {
    text = "unknown exception";
  }
  std::string line = std::string(program_invocation_short_name) + ": " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void retain(ThreadRec* r) noexcept {
  if (r) r->refs.fetch_add(1, std::memory_order_relaxed);
}

void release(ThreadRec* r) noexcept {
  if (r && r->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete r;
}

std::uint64_t idOf(const ThreadRec* r) noexcept { return r->number; }

std::condition_variable_any& selfWakeCv() { return current().wake; }

ThreadHot& adoptHot() noexcept { return current(); }

void deliverPending(ThreadHot& h) {
  auto& me = static_cast<ThreadRec&>(h);
  if (std::exception_ptr e = takePendingNow(me)) me.raiseDelivered(std::move(e));
}

bool raiseAgainLater(std::exception_ptr e) noexcept {
  ThreadRec& me = current();
  auto* entry = new (std::nothrow) ThrowEntry;
  if (!entry) return false;
  entry->exception = std::move(e);
  entry->wake = nullptr;
  std::lock_guard g(me.m);
  if (me.finished) {
    delete entry;
    return true;
  }
  me.pushFront(entry);
  return true;
}

bool waitSlow(std::unique_lock<std::mutex>& lk, std::condition_variable_any& cv, PredRef pred,
              const std::chrono::steady_clock::time_point* deadline) {
  return waitImpl(lk, cv, pred, deadline, nullptr);
}

namespace {
// The time left to a deadline in whole milliseconds, rounded up so that a
// wait never ends just before it.
int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  using namespace std::chrono;
  const auto left = deadline - steady_clock::now();
  if (left <= steady_clock::duration::zero()) return 0;
  return static_cast<int>(std::min<long long>(ceil<milliseconds>(left).count(), 1 << 30));
}

// What poll(2) returned, its failure raised; EINTR counts as nothing ready.
int polled(int r, int err) {
  if (r < 0 && err != EINTR) throw errnoToIOError("poll", err);
  return r;
}

// errno is read once the call has returned: as an argument beside the call
// it might be read before.
int pollOnce(pollfd* fds, nfds_t n, int timeout) {
  const int r = ::poll(fds, n, timeout);
  return polled(r, errno);
}

// Without an event descriptor to be woken by, a wait polls in slices this
// long and looks for a thrown exception between them.
constexpr int wakeSliceMilliseconds = 20;
}  // namespace

bool awaitFdFor(int fd, short events, int milliseconds) {
  ThreadRec& me = current();
  BlockedFlag flag(me);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
  const auto limit = [&] { return milliseconds < 0 ? -1 : millisecondsLeft(deadline); };
  const bool interruptible = me.mask != MaskingState::MaskedUninterruptible;
  // fd alone, in slices of at most `slice` (negative: one wait to the limit),
  // each slice begun by delivering a pending exception when `deliver`.
  const auto pollAlone = [&](int slice, bool deliver) {
    for (;;) {
      if (deliver)
        if (std::exception_ptr e = takePendingNow(me)) me.raiseDelivered(std::move(e));
      int t = limit();
      if (slice >= 0 && (t < 0 || t > slice)) t = slice;
      pollfd p{fd, events, 0};
      if (pollOnce(&p, 1, t) > 0) return true;
      if (milliseconds >= 0 && limit() == 0) return false;
    }
  };
  if (interruptible)
    if (std::exception_ptr e = takePendingNow(me)) me.raiseDelivered(std::move(e));
  pollfd ready{fd, events, 0};
  if (pollOnce(&ready, 1, 0) > 0) return true;
  if (milliseconds == 0) return false;
  if (!interruptible) return pollAlone(-1, false);
  // One event descriptor for the wait, not kept for the thread: a program
  // that counts its descriptors finds none left behind.
  struct WakeFd {
    int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ~WakeFd() {
      if (fd >= 0) ::close(fd);
    }
  } wake;
  // None to be had (the descriptor table full): the wait must still wait.
  if (wake.fd < 0) return pollAlone(wakeSliceMilliseconds, true);
  for (;;) {
    {
      std::unique_lock g(me.m);
      if (ThrowEntry* e = me.takePending()) {
        g.unlock();
        me.raiseDelivered(ThreadRec::deliver(e));
      }
      me.wakeFd = wake.fd;
    }
    pollfd p[2] = {{fd, events, 0}, {wake.fd, POLLIN, 0}};
    const int r = ::poll(p, 2, limit());
    const int err = errno;
    {
      std::lock_guard g(me.m);
      me.wakeFd = -1;
    }
    if (p[1].revents != 0) {
      std::uint64_t count;
      [[maybe_unused]] const ssize_t n = ::read(wake.fd, &count, sizeof count);
    }
    if (polled(r, err) > 0 && p[0].revents != 0) return true;
    if (milliseconds >= 0 && limit() == 0) return false;
  }
}

namespace {
// SIGURG ends a read with EINTR only with a handler, set without
// SA_RESTART. It is ignored by default and comes of itself only to a
// program that asks for it for a socket: one that has set a disposition of
// its own keeps it, and its reads are plain ones.
bool readSignalHandled() {
  static const bool handled = [] {
    struct sigaction old {};
    if (::sigaction(SIGURG, nullptr, &old) != 0) return false;
    if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) return false;
    struct sigaction sa {};
    sa.sa_handler = [](int) {};
    ::sigemptyset(&sa.sa_mask);
    return ::sigaction(SIGURG, &sa, nullptr) == 0;
  }();
  return handled;
}

// The thread's timer that bounds a read, made at its first bounded read; a
// forked child, which has no timers, makes its own.
class ReadTimer {
 public:
  ReadTimer(const ReadTimer&) = delete;
  ReadTimer& operator=(const ReadTimer&) = delete;
  ~ReadTimer() {
    if (made_ && fork_ == Kern::detail::forkGeneration()) ::timer_delete(id_);
  }
  static ReadTimer& mine() {
    static thread_local ReadTimer t;
    return t;
  }
  // Fires every `milliseconds` until disarmed, so that a read begun only
  // after the first is ended by the next.
  bool arm(int milliseconds) {
    if (!made_ || fork_ != Kern::detail::forkGeneration()) {
      sigevent ev{};
      ev.sigev_notify = SIGEV_THREAD_ID;
      ev.sigev_signo = SIGURG;
      ev._sigev_un._tid = ::gettid();
      made_ = ::timer_create(CLOCK_MONOTONIC, &ev, &id_) == 0;
      fork_ = Kern::detail::forkGeneration();
      if (!made_) return false;
    }
    const long ns = std::max(milliseconds, 1) * 1000000L;
    const timespec every{ns / 1000000000L, ns % 1000000000L};
    const itimerspec on{every, every};
    return ::timer_settime(id_, 0, &on, nullptr) == 0;
  }
  void disarm() {
    const itimerspec off{};
    ::timer_settime(id_, 0, &off, nullptr);
  }

 private:
  ReadTimer() = default;
  timer_t id_{};
  bool made_ = false;
  std::uint32_t fork_ = 0;
};
}  // namespace

std::ptrdiff_t readEndedByThrows(int fd, void* buf, std::size_t size, int boundMilliseconds) {
  if (!readSignalHandled()) return ::read(fd, buf, size);
  ThreadRec& me = current();
  {
    std::lock_guard g(me.m);
    // One thrown already is taken by the wait the caller goes back to.
    if (me.pendingHead && me.mask != MaskingState::MaskedUninterruptible) {
      errno = EINTR;
      return -1;
    }
    me.reader = ::pthread_self();
    me.reading = true;
  }
  // A signal that lands after the look above but before the read begins
  // is lost: the thrower, which saw this thread reading, sends it again.
  BlockedFlag flag(me);
  const bool bounded = boundMilliseconds >= 0 && ReadTimer::mine().arm(boundMilliseconds);
  const ssize_t r = ::read(fd, buf, size);
  const int e = errno;
  if (bounded) ReadTimer::mine().disarm();
  {
    std::lock_guard g(me.m);
    me.reading = false;
  }
  errno = e;
  return r;
}

ThreadId forkTask(std::unique_ptr<Task> task) {
  auto* rec = new ThreadRec(getMaskingState());
  ThreadId id(rec, adoptRef);
  retain(rec);  // the thread's own reference, handed to its Holder
  try {
    std::thread([rec, body = std::move(task)]() mutable {
      tlsHot = rec;
      holder.rec = rec;
      try {
        if (rec->mask == MaskingState::Unmasked) checkInterrupts();
        body->run();
      } catch (const ThreadKilled&) {
      } catch (...) {
        reportUncaught(std::current_exception());
      }
      body.reset();
      rec->finish();
    }).detach();
  } catch (...) {
    release(rec);
    throw;
  }
  return id;
}

std::size_t pendingExceptions(const ThreadId& t) {
  ThreadRec* r = t.rec();
  std::lock_guard g(r->m);
  std::size_t n = 0;
  for (ThrowEntry* e = r->pendingHead; e; e = e->next) ++n;
  return n;
}

bool isBlocked(const ThreadId& t) { return t.rec()->blocked.load(std::memory_order_acquire); }

}  // namespace detail

using detail::ThreadRec;
using detail::ThrowEntry;

ThreadId myThreadId() {
  ThreadRec& me = detail::current();
  detail::retain(&me);
  return ThreadId(&me, adoptRef);
}

void yield() {
  checkInterrupts();
  std::this_thread::yield();
}

void threadDelay(std::int64_t microseconds) {
  checkInterrupts();
  if (microseconds <= 0) {
    std::this_thread::yield();
    return;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
  std::mutex m;
  std::unique_lock lk(m);
  std::condition_variable_any& cv = detail::selfWakeCv();
  // Wake-ups meant for nobody in particular are spurious here; wait out the deadline.
  while (!interruptibleWaitUntil(lk, cv, deadline, [] { return false; })) {
    if (std::chrono::steady_clock::now() >= deadline) return;
  }
}

void throwTo(const ThreadId& t, std::exception_ptr e) {
  ThreadRec& me = detail::current();
  ThreadRec& target = *t.rec();
  if (&target == &me) me.raiseDelivered(std::move(e));
  ThrowEntry entry;
  entry.exception = std::move(e);
  entry.wake = &me.wake;
  bool reading;
  {
    std::lock_guard g(target.m);
    if (target.finished) return;
    target.push(&entry);
    reading = target.reading;
    target.wakeWaiter();
  }
  std::unique_lock lk(entry.m);
  auto done = [&] { return entry.done; };
  if (done()) return;
  ThrowEntry* mine = nullptr;
  // The signal that ends a terminal read is lost where it lands just before
  // the read begins: it is sent again while the target is still reading.
  while (reading) {
    const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
    if (detail::waitImpl(lk, me.wake, detail::PredRef::of(done), &next, &mine) || mine) break;
    lk.unlock();
    {
      std::lock_guard g(target.m);
      reading = target.reading;
      if (reading) ::pthread_kill(target.reader, SIGURG);
    }
    lk.lock();
  }
  if (!mine && !done()) detail::waitImpl(lk, me.wake, detail::PredRef::of(done), nullptr, &mine);
  if (!mine) return;
  // Interrupted ourselves: withdraw ours unless the target has already taken
  // it, then release our own thrower (so that, when it is our target, what
  // we withdrew is gone once its throw returns), and where the target took
  // ours, wait until it lets go (it may be waiting for its own thrower:
  // that is why ours is released first).
  lk.unlock();
  bool withdrawn;
  {
    std::lock_guard g(target.m);
    withdrawn = target.unlink(&entry);
  }
  std::exception_ptr x = ThreadRec::deliver(mine);
  if (!withdrawn) {
    lk.lock();
    me.wake.wait(lk, done);
  }
  me.raiseDelivered(std::move(x));
}

}  // namespace Kern::Conc

namespace Kern::detail {

bool isAsyncException(const std::exception_ptr& e) noexcept {
  if (!e) return false;
  if (const Conc::detail::ThreadHot* h = Conc::detail::tlsHot)
    if (static_cast<const Conc::detail::ThreadRec*>(h)->wasDelivered(e)) return true;
  try {
    std::rethrow_exception(e);
  } catch (const SomeException& x) {
    return x.isAsync();
  } catch (...) {
    return false;
  }
}

void keptFailureRaised(const std::exception_ptr& e) noexcept {
  if (Conc::detail::ThreadHot* h = Conc::detail::tlsHot) static_cast<Conc::detail::ThreadRec*>(h)->forgetDelivered(e);
}

}  // namespace Kern::detail
