#include <System/Signals.hpp>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>

#include <Kern/Conc.hpp>
#include <Kern/ForkSafe.hpp>
#include <Kern/Exception.hpp>

namespace System::Signals {

namespace {

// A caught signal adds one to its count and writes a byte on the wake pipe,
// which a dispatcher thread of the same process reads; the dispatcher runs
// each signal's action as many times as its count says. The byte is only a
// wake-up: the write end never blocks, and a full pipe loses nothing, since
// a dispatcher that has bytes to read has the counts to take. A child of
// fork() gets a pipe and a dispatcher of its own (see the fork handlers
// below), so its signals stay its own.
std::mutex actionsLock;  // the actions, the pipe and the dispatcher
// Shared and never copied nor destroyed under the lock: a function's copy
// and destructor are the program's code, which may take a first hold of the
// fork gate and so wait for a fork whose handler waits for the lock.
using Action = std::shared_ptr<const std::function<void()>>;
std::array<Action, NSIG> actions;
std::array<std::atomic<Immediate>, NSIG> immediates{};
static_assert(std::atomic<Immediate>::is_always_lock_free, "the handler reads it");
std::array<std::atomic<unsigned long>, NSIG> caught{};
static_assert(std::atomic<unsigned long>::is_always_lock_free, "the handler counts");
int wakeRead = -1;
std::atomic<int> wakeWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads it");
bool dispatching = false;  // a dispatcher of this process reads wakeRead
// Per signal, under actionsLock: the holds in force, and while there are
// any, the program's own disposition (the one in force is SIG_IGN).
std::array<long, NSIG> holds{};
std::array<struct sigaction, NSIG> programs{};
// Under actionsLock: the NoHoldBegins alive, the beginHolds waiting for them
// to end (which new ones wait behind), and which process they belong to (a
// forked child's number differs, so its copies of its parent's count nothing).
long startsUnderway = 0;
long holdsWaiting = 0;
unsigned long processNumber = 0;
std::condition_variable startsOrHoldsChanged;
// The mask actions run with: the one in force where the dispatcher started
// (the dispatcher itself takes no signal). Set before it starts.
sigset_t programMask;

extern "C" void onSignal(int signo) {
  const int saved = errno;
  if (const Immediate now = immediates[static_cast<std::size_t>(signo)].load(std::memory_order_acquire)) now(signo);
  // Counted before the wake-up, so that the read it causes finds the count.
  caught[static_cast<std::size_t>(signo)].fetch_add(1, std::memory_order_release);
  const auto b = static_cast<unsigned char>(signo);
  [[maybe_unused]] const auto n = ::write(wakeWrite.load(std::memory_order_relaxed), &b, 1);
  errno = saved;
}

// Tells once, on standard error, that a caught signal's action waits for a
// thread. No allocation: memory may be what ran out.
void tellActionWaits(int signo, const char* why) noexcept {
  char line[256];
  const int n = std::snprintf(line, sizeof line, "%s: the action of signal %d waits for a thread: %s\n",
                              program_invocation_short_name, signo, why);
  if (n > 0) (void)!::write(2, line, std::min(static_cast<std::size_t>(n), sizeof line - 1));
}

// Starts the signal's action on a thread of its own. While none can be made
// (the process at its thread, pid or memory limit) it waits and tries again,
// so the action still runs once a thread can be had, and no later signal is
// lost meanwhile: their counts wait. Running it here instead
// would stop the dispatching for as long as the action takes, and one that
// waits for another signal's action would wait for good.
void startAction(int signo) noexcept {
  bool told = false;
  for (unsigned pause = 1000;; pause = std::min(pause * 2, 100000u)) {
    try {
      Action act;
      {
        std::lock_guard<std::mutex> g(actionsLock);
        act = actions[static_cast<std::size_t>(signo)];
      }
      if (!act) return;
      const auto run = [act] {
        ::pthread_sigmask(SIG_SETMASK, &programMask, nullptr);
        (*act)();
      };
      (void)Kern::Conc::forkIO(run);
      return;
    } catch (const std::exception& e) {
      if (!told) tellActionWaits(signo, e.what());
      told = true;
    } catch (...) {
      if (!told) tellActionWaits(signo, "unknown exception");
      told = true;
    }
    ::usleep(pause);
  }
}

// Each wake-up takes every count there is, whatever its bytes say: a count
// taken before its byte is read leaves a wake-up that finds nothing.
extern "C" void* dispatch(void* readEnd) {
  const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(readEnd));
  for (;;) {
    unsigned char bytes[256];
    const auto n = ::read(fd, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return nullptr;
    for (int signo = 1; signo < NSIG; ++signo)
      for (unsigned long k = caught[static_cast<std::size_t>(signo)].exchange(0, std::memory_order_acquire); k > 0; --k)
        startAction(signo);
  }
}

// Moves a descriptor above the standard ones, which a program that closed
// them (a daemon leaving its terminal) opens or writes again; 0 or an errno
// value, the descriptor closed on failure.
int aboveStandard(int& fd) noexcept {
  if (fd > 2) return 0;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  const int e = errno;
  ::close(fd);
  fd = moved;
  return moved < 0 ? e : 0;
}

// With actionsLock held; 0 or an errno value. Only system calls and thread
// creation, so that a child of fork() may call them.
int openWakePipe() noexcept {
  if (wakeRead >= 0) return 0;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  int e = aboveStandard(fds[0]);
  if (e == 0) e = aboveStandard(fds[1]);
  if (e == 0 && ::fcntl(fds[1], F_SETFL, O_NONBLOCK) != 0) e = errno;  // a handler never waits
  if (e != 0) {
    for (const int fd : fds)
      if (fd >= 0) ::close(fd);
    return e;
  }
  wakeRead = fds[0];
  wakeWrite.store(fds[1], std::memory_order_relaxed);
  return 0;
}
// Starts the dispatcher if none runs. It takes no signal itself.
int startDispatcher() noexcept {
  if (dispatching) return 0;
  if (const int e = openWakePipe()) return e;
  sigset_t all;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &programMask);
  pthread_t t;
  const int e = ::pthread_create(&t, nullptr, dispatch, reinterpret_cast<void*>(static_cast<std::intptr_t>(wakeRead)));
  ::pthread_sigmask(SIG_SETMASK, &programMask, nullptr);
  if (e != 0) return e;
  ::pthread_detach(t);
  dispatching = true;
  return 0;
}

// Around fork(): the lock is held, so the child finds the state whole, and
// signals are blocked in the forking thread, so none reaches the child before
// it has a pipe of its own. The parent's holds stay the parent's: the child
// puts the program's dispositions back in force. Where the parent had a
// pipe, the child replaces it with its own and starts a dispatcher at once
// while it has catching actions, unless it is to exec (ForkForExec); if
// that fails, or then, the next catching handler installed starts one, and
// the counts wait. Where it had none, nothing catches, and the
// child opens no descriptor until a handler needs one.
sigset_t maskAtFork;
constinit thread_local bool forkForExec = false;
void beforeFork() noexcept {
  Kern::detail::forkGateShut();  // a holder may still install a handler
  actionsLock.lock();
  sigset_t all;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &maskAtFork);
}
void afterForkInParent() noexcept {
  ::pthread_sigmask(SIG_SETMASK, &maskAtFork, nullptr);
  actionsLock.unlock();
}
void afterForkInChild() noexcept {
  for (int signal = 1; signal < NSIG; ++signal)
    if (holds[static_cast<std::size_t>(signal)] > 0) {
      ::sigaction(signal, &programs[static_cast<std::size_t>(signal)], nullptr);
      holds[static_cast<std::size_t>(signal)] = 0;
    }
  // Its parent's other threads are not here to end their starts or to wait,
  // and the condition may hold their record: a fresh one.
  startsUnderway = 0;
  holdsWaiting = 0;
  ++processNumber;
  new (&startsOrHoldsChanged) std::condition_variable;
  dispatching = false;
  for (std::atomic<unsigned long>& c : caught) c.store(0, std::memory_order_relaxed);  // the parent's to run
  if (wakeRead >= 0) {
    ::close(wakeRead);
    ::close(wakeWrite.load(std::memory_order_relaxed));
    wakeRead = -1;
    wakeWrite.store(-1, std::memory_order_relaxed);
    (void)openWakePipe();
  }
  // Unblocked first, so that the dispatcher's actions get this mask.
  ::pthread_sigmask(SIG_SETMASK, &maskAtFork, nullptr);
  if (!forkForExec && wakeRead >= 0)
    for (const Action& a : actions)
      if (a) {
        (void)startDispatcher();
        break;
      }
  actionsLock.unlock();
}
[[maybe_unused]] const int forkGuard = pthread_atfork(beforeFork, afterForkInParent, afterForkInChild);

}  // namespace

ForkForExec::ForkForExec() noexcept : outer_(!forkForExec) { forkForExec = true; }
ForkForExec::~ForkForExec() {
  if (outer_) forkForExec = false;
}

Handler Handler::defaultAction() { return Handler{}; }
Handler Handler::ignore() {
  Handler h;
  h.kind_ = Kind::Ignore;
  return h;
}
Handler Handler::catching(std::function<void()> action, Immediate immediate) {
  Handler h;
  h.kind_ = Kind::Catch;
  h.action_ = std::move(action);
  h.immediate_ = immediate;
  return h;
}

namespace {
// Reads the kind of a raw disposition; ours carries its action and immediate
// part. With the lock held.
void classify(int signal, Handler::Kind& kind, Action& action, Immediate& immediate,
              const struct sigaction& raw) {
  const bool plain = (raw.sa_flags & SA_SIGINFO) == 0;
  if (plain && raw.sa_handler == onSignal) {
    kind = Handler::Kind::Catch;
    action = actions[static_cast<std::size_t>(signal)];
    immediate = immediates[static_cast<std::size_t>(signal)].load(std::memory_order_relaxed);
  } else if (plain && raw.sa_handler == SIG_DFL) {
    kind = Handler::Kind::Default;
  } else if (plain && raw.sa_handler == SIG_IGN) {
    kind = Handler::Kind::Ignore;
  } else {
    kind = Handler::Kind::Foreign;
  }
}

void checkSignal(int signal, const char* where) {
  if (signal <= 0 || signal >= NSIG) throw Kern::errnoToIOError(where, EINVAL);
}
}  // namespace

Handler installHandler(int signal, const Handler& h) {
  checkSignal(signal, "installHandler");
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  switch (h.kind_) {
    case Handler::Kind::Default:
      sa.sa_handler = SIG_DFL;
      break;
    case Handler::Kind::Ignore:
      sa.sa_handler = SIG_IGN;
      break;
    case Handler::Kind::Catch:
      sa.sa_handler = onSignal;
      sa.sa_flags = SA_RESTART;
      break;
    case Handler::Kind::Foreign:
      sa = h.raw_;
      break;
  }
  Handler old;
  // Before the lock, so that the copy is made, and the replaced action let
  // go, outside it.
  Action fresh, oldAction;
  if (h.kind_ == Handler::Kind::Catch && h.action_) fresh = std::make_shared<const std::function<void()>>(h.action_);
  std::unique_lock<std::mutex> g(actionsLock);
  if (h.kind_ == Handler::Kind::Catch)
    if (const int e = startDispatcher()) throw Kern::errnoToIOError("installHandler", e);
  const auto at = static_cast<std::size_t>(signal);
  const Immediate oldImmediate = immediates[at].load(std::memory_order_relaxed);
  // Set before the disposition, so that a delivery right after it finds it.
  if (h.kind_ == Handler::Kind::Catch) immediates[at].store(h.immediate_, std::memory_order_release);
  if (holds[at] > 0) {
    old.raw_ = programs[at];
    programs[at] = sa;
  } else if (::sigaction(signal, &sa, &old.raw_) != 0) {
    immediates[at].store(oldImmediate, std::memory_order_release);
    throw Kern::errnoToIOError("installHandler", errno);
  }
  classify(signal, old.kind_, oldAction, old.immediate_, old.raw_);
  if (old.kind_ == Handler::Kind::Catch) old.immediate_ = oldImmediate;
  actions[at].swap(fresh);
  // An immediate part replaced by no handler of ours stays: a delivery that
  // began just before still runs it, and the disposition put back by a
  // handler that took the default action meanwhile still has it.
  g.unlock();
  if (oldAction) old.action_ = *oldAction;
  return old;
}

Handler currentHandler(int signal) {
  checkSignal(signal, "currentHandler");
  Handler h;
  Action action;  // copied after the lock
  {
    std::lock_guard<std::mutex> g(actionsLock);
    const auto at = static_cast<std::size_t>(signal);
    if (holds[at] > 0)
      h.raw_ = programs[at];
    else if (::sigaction(signal, nullptr, &h.raw_) != 0)
      throw Kern::errnoToIOError("currentHandler", errno);
    classify(signal, h.kind_, action, h.immediate_, h.raw_);
  }
  if (action) h.action_ = *action;
  return h;
}

void beginHold(int signal) {
  checkSignal(signal, "beginHold");
  std::unique_lock<std::mutex> g(actionsLock);
  const auto at = static_cast<std::size_t>(signal);
  if (holds[at] == 0 && startsUnderway > 0) {
    ++holdsWaiting;
    startsOrHoldsChanged.wait(g, [] { return startsUnderway == 0; });
    if (--holdsWaiting == 0) startsOrHoldsChanged.notify_all();
  }
  if (holds[at] == 0) {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    if (::sigaction(signal, &ign, &programs[at]) != 0) throw Kern::errnoToIOError("beginHold", errno);
  }
  ++holds[at];
}

void endHold(int signal) {
  checkSignal(signal, "endHold");
  std::lock_guard<std::mutex> g(actionsLock);
  const auto at = static_cast<std::size_t>(signal);
  if (holds[at] == 0 || --holds[at] > 0) return;
  if (::sigaction(signal, &programs[at], nullptr) != 0) throw Kern::errnoToIOError("endHold", errno);
}

sigset_t heldNotIgnored() {
  sigset_t held;
  sigemptyset(&held);
  std::lock_guard<std::mutex> g(actionsLock);
  for (int signal = 1; signal < NSIG; ++signal) {
    const auto at = static_cast<std::size_t>(signal);
    const struct sigaction& program = programs[at];
    if (holds[at] > 0 && ((program.sa_flags & SA_SIGINFO) != 0 || program.sa_handler != SIG_IGN))
      sigaddset(&held, signal);
  }
  return held;
}

NoHoldBegins::NoHoldBegins() {
  std::unique_lock<std::mutex> g(actionsLock);
  startsOrHoldsChanged.wait(g, [] { return holdsWaiting == 0; });
  ++startsUnderway;
  process_ = processNumber;
}

NoHoldBegins::~NoHoldBegins() {
  std::lock_guard<std::mutex> g(actionsLock);
  if (process_ == processNumber && --startsUnderway == 0 && holdsWaiting > 0) startsOrHoldsChanged.notify_all();
}

void takeDefaultAction(int signal) noexcept {
  // Only calls that are async-signal-safe. Inside the signal's own handler
  // the signal is blocked, so raising it only makes it pending: it is taken
  // when unblocked, with the default disposition then in force.
  const int saved = errno;
  struct sigaction dfl {}, old {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  if (::sigaction(signal, &dfl, &old) != 0) return;
  sigset_t one, mask;
  sigemptyset(&one);
  sigaddset(&one, signal);
  ::raise(signal);
  ::sigprocmask(SIG_UNBLOCK, &one, &mask);
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  ::sigaction(signal, &old, nullptr);
  errno = saved;
}

}  // namespace System::Signals
