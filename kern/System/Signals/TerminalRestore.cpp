#include <System/Signals/TerminalRestore.hpp>

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include <Kern/ForkSafe.hpp>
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

void writeAll(int fd, const std::string& s) noexcept {
  const char* p = s.data();
  std::size_t n = s.size();
  while (n > 0 && fd >= 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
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
    writeAll(s.outFd, s.leave);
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
    writeAll(s.outFd, s.enter);
  }
}

// Ending and stopping signals. When the default action stops the process,
// it goes on here once continued.
void onLeaving(int signal) noexcept {
  const int saved = errno;
  handlersRunning.fetch_add(1);
  leaveAll();
  takeDefaultAction(signal);
  enterAll(true);
  handlersRunning.fetch_sub(1);
  errno = saved;
}

void onContinued(int) noexcept {
  const int saved = errno;
  handlersRunning.fetch_add(1);
  enterAll(false);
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

constexpr std::array<int, 6> guarded{SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGTSTP, SIGCONT};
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
void uninstallOurs() {
  for (std::size_t i = 0; i < guarded.size(); ++i) {
    if (!ours[i]) continue;
    ours[i] = false;
    const Handler now = currentHandler(guarded[i]);
    if (now.kind() == Handler::Kind::Catch && now.immediate() == immediateFor(guarded[i]))
      (void)installHandler(guarded[i], Handler::defaultAction());
  }
}

}  // namespace

TerminalRestore::TerminalRestore(int inFd, int outFd, std::string leave, std::string enter,
                                 std::function<void()> onContinue)
    : inFd_(inFd), outFd_(outFd), leave_(std::move(leave)), enter_(std::move(enter)),
      onContinue_(std::move(onContinue)) {
  haveModes_ = inFd_ >= 0 && ::tcgetattr(inFd_, &found_) == 0;
}

void TerminalRestore::guard() { take(false); }

void TerminalRestore::arm() { take(true); }

void TerminalRestore::release() noexcept {
  if (slot_ >= 0) slots[static_cast<std::size_t>(slot_)].reading.store(false);
}

void TerminalRestore::take(bool reading) {
  if (!haveModes_ || (slot_ >= 0 && (!reading || readingTaken_))) return;
  termios now{};
  if (reading && ::tcgetattr(inFd_, &now) != 0) return;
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
    if (armedCount++ == 0) installWhereDefault();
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
  if (--armedCount == 0) uninstallOurs();
}

}  // namespace System::Signals
