#include <System/Signals/TerminalRestore.hpp>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <thread>

#include <Kern/ForkSafe.hpp>
#include <Kern/Once.hpp>
#include <System/Signals.hpp>

namespace System::Signals {

namespace {

// What a handler reads of one armed object. A slot is filled while its state
// is `filling` and read by handlers only once it is `armed`; a disarmed slot
// is reused only after every handler that may have seen it has finished.
struct Slot {
  enum : int { free, filling, armed };
  std::atomic<int> state{free};
  int inFd = -1, outFd = -1;
  unsigned long armedAt = 0;  // when it was armed, counted in arms
  termios found{}, armedModes{};
  // Whether armedModes are the ones to set again (between arm and release);
  // armedModes are written before it is first set and never after.
  std::atomic<bool> reading{false};
  // The modes in force as a stop began, set again once it ends where the
  // owner is not reading; read and written by the stopping handler only.
  termios atStop{};
  bool stopped = false;
  std::string leave, enter;
  std::function<void()> onContinue;  // under `lock`, never read by a handler
};

std::array<Slot, 8> slots;
std::atomic<int> handlersRunning{0};
// Arming, disarming and the dispositions. Fork-safe, so that a child forked
// while another thread arms finds it free: what it covers is bounded (the
// handlers installed through the signal machinery, whose own fork handler
// runs after a fork's wait for the holders of this kind, and onContinue).
constinit Kern::ForkSafeMutex lock;
int armedCount = 0;
unsigned long arms = 0;  // under `lock`

// A description of the terminal open at fd of its own, which does not wait
// to write; -1 where there is none (not a terminal, or no /proc).
int ownNonBlocking(int fd) noexcept {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return -1;
  char path[32] = "/proc/self/fd/";
  char digits[12];
  int n = 0;
  for (unsigned v = static_cast<unsigned>(fd); n == 0 || v != 0; v /= 10) digits[n++] = char('0' + v % 10);
  char* p = path + 14;
  while (n > 0) *p++ = digits[--n];
  *p = '\0';
  // A multiplexer's path opens another terminal, and the controlling
  // terminal's (or the console's) the one of now, which may be another.
  struct stat a {};
  if (::fstat(fd, &a) != 0 || (major(a.st_rdev) == 5 && minor(a.st_rdev) <= 1)) return -1;
  const int own = ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat b {};
  if (own >= 0 && (::fstat(own, &b) != 0 || a.st_rdev != b.st_rdev)) {
    ::close(own);
    return -1;
  }
  return own;
}

// Writes what the terminal takes at once. A blocking write waits while the
// terminal is full or paused, and while another thread's write holds it,
// even where poll found room for a part: so the write goes through a
// description of the terminal's own that does not wait. Where none can be
// opened, nothing is written once poll finds no room.
void writeAtOnce(int fd, const std::string& s) noexcept {
  if (fd < 0 || s.empty()) return;
  const int own = ownNonBlocking(fd);
  const char* p = s.data();
  std::size_t n = s.size();
  while (n > 0) {
    if (own < 0) {
      pollfd pf{fd, POLLOUT, 0};
      if (::poll(&pf, 1, 0) != 1 || (pf.revents & POLLOUT) == 0) break;
    }
    const ssize_t w = ::write(own >= 0 ? own : fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  if (own >= 0) ::close(own);
}

constexpr std::array<int, 6> guarded{SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGTSTP, SIGCONT};

sigset_t guardedSet() noexcept {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : guarded) sigaddset(&set, signal);
  return set;
}

// Handlers and changes of the modes under way, one word: the fork
// generation counted in (a word of an earlier one was counted by threads of
// a parent, and counts nothing here), whether a handler is at work, the
// handlers, the changes.
constexpr std::uint64_t oneChange = 1, oneHandler = std::uint64_t{1} << 16, countMask = 0x7fff;
constexpr std::uint64_t atWork = std::uint64_t{1} << 31;
constinit std::atomic<std::uint64_t> inUse{0};

std::uint64_t ofThisProcess(std::uint64_t w) noexcept {
  const std::uint64_t g = Kern::detail::forkGeneration();
  return (w >> 32) == g ? w : g << 32;
}
std::uint64_t changes(std::uint64_t w) noexcept { return ofThisProcess(w) & countMask; }
std::uint64_t handlers(std::uint64_t w) noexcept { return (ofThisProcess(w) >> 16) & countMask; }

// Counts one in, unless `unlessHandlers` and a handler is at work.
bool countIn(std::uint64_t one, bool unlessHandlers) noexcept {
  std::uint64_t w = inUse.load();
  for (;;) {
    const std::uint64_t now = ofThisProcess(w);
    if (unlessHandlers && handlers(now) != 0) return false;
    if (inUse.compare_exchange_weak(w, now + one)) return true;
  }
}
void countOut(std::uint64_t one, std::uint64_t alsoClear = 0) noexcept {
  std::uint64_t w = inUse.load();
  for (;;) {
    const std::uint64_t now = ofThisProcess(w);
    if ((now & (countMask * one)) == 0) return;  // counted in by a parent
    if (inUse.compare_exchange_weak(w, (now - one) & ~alsoClear)) return;
  }
}

// The thread installing or taking out the handlers, counted as a change
// meanwhile but with its signals left as they are: a dispatcher that the
// signal machinery starts there gives the actions that thread's mask.
std::atomic<pid_t> disposing{0};
struct Disposing {
  Disposing() noexcept {
    while (!countIn(oneChange, true)) ::sched_yield();
    disposing.store(static_cast<pid_t>(::syscall(SYS_gettid)));
  }
  Disposing(const Disposing&) = delete;
  Disposing& operator=(const Disposing&) = delete;
  ~Disposing() {
    disposing.store(0);
    countOut(oneChange);
  }
};

// One handler at work at a time, and none while the modes are changed
// elsewhere (a handler on the disposing thread does not wait for it): from
// here, changes begun on other threads and the work of another handler end
// first, or 200 ms pass. Neither ever runs on this thread meanwhile, where
// the restorers' signals wait until it ends.
struct Handling {
  sigset_t mask{};
  bool working = false;
};
Handling beginHandling() noexcept {
  Handling h;
  const sigset_t ours = guardedSet();
  ::sigprocmask(SIG_BLOCK, &ours, &h.mask);
  countIn(oneHandler, false);
  const std::uint64_t itself = disposing.load() == static_cast<pid_t>(::syscall(SYS_gettid)) ? 1 : 0;
  timespec start{}, now{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (std::uint64_t w = inUse.load();;) {
    const std::uint64_t mine = ofThisProcess(w);
    if ((mine & atWork) == 0 && changes(mine) <= itself) {
      if (inUse.compare_exchange_weak(w, mine | atWork)) {
        h.working = true;
        return h;
      }
      continue;
    }
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    if ((now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) > 200000000L) return h;
    ::sched_yield();
    w = inUse.load();
  }
}
void endHandling(const Handling& h) noexcept {
  countOut(oneHandler, h.working ? atWork : 0);
  ::sigprocmask(SIG_SETMASK, &h.mask, nullptr);
}

// The armed slots in the order they were armed. Each object found the modes
// the ones armed before it set, so they are put back newest first and set
// again oldest first.
struct ArmedInOrder {
  std::array<Slot*, slots.size()> at{};
  std::size_t n = 0;
  ArmedInOrder() noexcept {
    for (Slot& s : slots) {
      if (s.state.load() != Slot::armed) continue;
      std::size_t i = n++;
      for (; i > 0 && at[i - 1]->armedAt > s.armedAt; --i) at[i] = at[i - 1];
      at[i] = &s;
    }
  }
};

void leaveAll() noexcept {
  const ArmedInOrder armed;
  for (std::size_t i = armed.n; i-- > 0;) {
    Slot& s = *armed.at[i];
    s.stopped = ::tcgetattr(s.inFd, &s.atStop) == 0;
    writeAtOnce(s.outFd, s.leave);
    ::tcsetattr(s.inFd, TCSANOW, &s.found);
  }
}

// After a stop of our own, every slot goes on as it was as the stop began;
// after a SIGCONT alone, only a reading one sets its modes again: the others'
// owners are setting or putting back modes of their own.
void enterAll(bool afterOurStop) noexcept {
  const ArmedInOrder armed;
  for (std::size_t i = 0; i < armed.n; ++i) {
    Slot& s = *armed.at[i];
    if (s.reading.load()) {
      ::tcsetattr(s.inFd, TCSANOW, &s.armedModes);
    } else if (afterOurStop && s.stopped) {
      ::tcsetattr(s.inFd, TCSANOW, &s.atStop);
    } else {
      continue;
    }
    writeAtOnce(s.outFd, s.enter);
  }
}

// Ending and stopping signals. When the default action stops the process,
// it goes on here once continued.
void onLeaving(int signal) noexcept {
  const int saved = errno;
  handlersRunning.fetch_add(1);
  const Handling h = beginHandling();
  leaveAll();
  takeDefaultAction(signal);
  enterAll(true);
  endHandling(h);
  handlersRunning.fetch_sub(1);
  errno = saved;
}

void onContinued(int) noexcept {
  const int saved = errno;
  handlersRunning.fetch_add(1);
  const Handling h = beginHandling();
  enterAll(false);
  endHandling(h);
  handlersRunning.fetch_sub(1);
  errno = saved;
}

// Runs on a thread of its own after SIGCONT's immediate part.
void continueAll() {
  std::lock_guard g(lock);
  const ArmedInOrder armed;
  for (std::size_t i = 0; i < armed.n; ++i)
    if (armed.at[i]->onContinue) armed.at[i]->onContinue();
}

std::array<bool, guarded.size()> ours{};

Immediate immediateFor(int signal) { return signal == SIGCONT ? onContinued : onLeaving; }

void installWhereDefault() {
  for (std::size_t i = 0; i < guarded.size(); ++i) {
    const int signal = guarded[i];
    ours[i] = currentHandler(signal).kind() == Handler::Kind::Default;
    if (ours[i])
      (void)installHandler(signal, Handler::catching(signal == SIGCONT ? continueAll : std::function<void()>{},
                                                     immediateFor(signal)));
  }
}

// Puts the default back where the disposition is still the one installed.
// Both run apart from the handlers (Disposing): a handler taking its
// default action has the default in force for the moment and sets its own
// disposition again after.
void uninstallOurs() {
  for (std::size_t i = 0; i < guarded.size(); ++i) {
    if (!ours[i]) continue;
    ours[i] = false;
    const Handler now = currentHandler(guarded[i]);
    if (now.kind() == Handler::Kind::Catch && now.immediate() == immediateFor(guarded[i]))
      (void)installHandler(guarded[i], Handler::defaultAction());
  }
}

constinit thread_local int changesHere = 0;

}  // namespace

ModesChange::ModesChange() noexcept : outermost_(changesHere++ == 0) {
  if (!outermost_) return;
  const sigset_t ours = guardedSet();
  ::pthread_sigmask(SIG_BLOCK, &ours, &mask_);
  while (!countIn(oneChange, true)) ::sched_yield();
}

ModesChange::~ModesChange() {
  --changesHere;
  if (!outermost_) return;
  countOut(oneChange);
  ::pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
}

TerminalRestore::TerminalRestore(int inFd, int outFd, std::string leave, std::string enter,
                                 std::function<void()> onContinue)
    : inFd_(inFd), outFd_(outFd), leave_(std::move(leave)), enter_(std::move(enter)),
      onContinue_(std::move(onContinue)) {
  if (inFd_ < 0) return;
  const ModesChange reading;
  haveModes_ = ::tcgetattr(inFd_, &found_) == 0;
}

void TerminalRestore::guard() { take(false); }

void TerminalRestore::arm() { take(true); }

void TerminalRestore::release() noexcept {
  if (slot_ >= 0) slots[static_cast<std::size_t>(slot_)].reading.store(false);
}

void TerminalRestore::take(bool reading) {
  if (!haveModes_ || (slot_ >= 0 && (!reading || readingTaken_))) return;
  termios now{};
  if (reading) {
    const ModesChange read;
    if (::tcgetattr(inFd_, &now) != 0) return;
  }
  if (slot_ >= 0) {
    Slot& s = slots[static_cast<std::size_t>(slot_)];
    s.armedModes = now;
    readingTaken_ = true;
    s.reading.store(true);
    return;
  }
  std::lock_guard g(lock);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Slot& s = slots[i];
    int expected = Slot::free;
    if (!s.state.compare_exchange_strong(expected, Slot::filling)) continue;
    s.inFd = inFd_;
    s.outFd = outFd_;
    s.found = found_;
    s.armedModes = now;
    s.reading.store(reading);
    readingTaken_ = reading;
    s.stopped = false;
    s.leave = leave_;
    s.enter = enter_;
    s.onContinue = onContinue_;
    s.armedAt = ++arms;
    s.state.store(Slot::armed);
    slot_ = static_cast<std::ptrdiff_t>(i);
    if (armedCount++ == 0) {
      const Disposing apart;
      installWhereDefault();
    }
    return;
  }
}

TerminalRestore::~TerminalRestore() {
  if (slot_ < 0) return;
  std::lock_guard g(lock);
  Slot& s = slots[static_cast<std::size_t>(slot_)];
  s.state.store(Slot::filling);
  // A handler that saw the slot armed finishes before it is touched.
  while (handlersRunning.load() != 0) std::this_thread::yield();
  s.reading.store(false);
  s.onContinue = nullptr;
  s.state.store(Slot::free);
  if (--armedCount == 0) {
    const Disposing apart;
    uninstallOurs();
  }
}

}  // namespace System::Signals
