#include <System/Signals.hpp>
#include <gtest/gtest.h>

#include <dirent.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <Kern/Exception.hpp>
#include <System/IO.hpp>

namespace {

namespace Sig = System::Signals;

// Each run of the action reports the pid it ran in on a pipe that forked
// workers share with the test.
struct PidReports {
  int fds[2] = {-1, -1};
  PidReports() { EXPECT_EQ(::pipe(fds), 0); }
  PidReports(const PidReports&) = delete;
  PidReports& operator=(const PidReports&) = delete;
  ~PidReports() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  [[nodiscard]] std::function<void()> action() const {
    const int w = fds[1];
    return [w] {
      const pid_t self = ::getpid();
      (void)!::write(w, &self, sizeof self);
    };
  }
  // The next report, if one comes within the time.
  [[nodiscard]] std::optional<pid_t> next(int ms = 5000) const {
    if (!System::IO::awaitFdFor(fds[0], POLLIN, ms)) return std::nullopt;
    pid_t p = 0;
    if (::read(fds[0], &p, sizeof p) != static_cast<ssize_t>(sizeof p)) return std::nullopt;
    return p;
  }
};

// Keeps running, without exec and without installing anything, until killed.
[[noreturn]] void work() {
  for (;;) ::pause();
}

enum class ForkFrom { mainThread, otherThread, worker };

// A forked worker that keeps running until destroyed: forked by this thread,
// by a thread of its own, or by a worker forked first (the worker of a
// worker; pid is then the inner one's).
struct Worker {
  pid_t pid = -1, outer = -1;
  explicit Worker(ForkFrom from) {
    if (from == ForkFrom::otherThread) {
      std::thread([this] {
        pid = ::fork();
        if (pid == 0) work();
      }).join();
    } else if (from == ForkFrom::worker) {
      int told[2];
      EXPECT_EQ(::pipe(told), 0);
      outer = ::fork();
      if (outer == 0) {
        const pid_t inner = ::fork();
        if (inner == 0) work();
        (void)!::write(told[1], &inner, sizeof inner);
        ::waitpid(inner, nullptr, 0);
        std::_Exit(0);
      }
      EXPECT_EQ(::read(told[0], &pid, sizeof pid), static_cast<ssize_t>(sizeof pid));
      ::close(told[0]);
      ::close(told[1]);
    } else {
      pid = ::fork();
      if (pid == 0) work();
    }
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  ~Worker() {
    ::kill(pid, SIGKILL);
    ::waitpid(outer >= 0 ? outer : pid, nullptr, 0);
  }
};

// Restores SIGUSR1 as the test found it.
struct Usr1Scope {
  Sig::Handler before;
  explicit Usr1Scope(const Sig::Handler& h) : before(Sig::installHandler(SIGUSR1, h)) {}
  Usr1Scope(const Usr1Scope&) = delete;
  Usr1Scope& operator=(const Usr1Scope&) = delete;
  ~Usr1Scope() { (void)Sig::installHandler(SIGUSR1, before); }
};

// A worker's caught signal runs the action in the worker, the parent's in
// the parent: workers forked from the main thread and from another while a
// third changes dispositions, and a worker's own worker.
TEST(SignalsFork, AWorkersCaughtSignalsRunInTheWorker) {
  PidReports reports;
  const Usr1Scope scope(Sig::Handler::catching(reports.action()));
  const pid_t self = ::getpid();
  std::vector<std::unique_ptr<Worker>> workers;
  {
    // Another thread keeps changing a disposition while the workers are
    // forked. No other thread allocates meanwhile: a sanitizer's allocator
    // may be left locked in a child forked while another thread allocates.
    std::atomic<bool> done{false};
    std::atomic<int> rounds{0};
    std::thread installer([&] {
      while (!done.load()) {
        (void)Sig::installHandler(SIGUSR2, Sig::Handler::ignore());
        (void)Sig::installHandler(SIGUSR2, Sig::Handler::defaultAction());
        rounds.fetch_add(1);
      }
    });
    while (rounds.load() < 100) std::this_thread::yield();  // past the thread's own start
    workers.reserve(3);
    for (const ForkFrom from : {ForkFrom::mainThread, ForkFrom::otherThread, ForkFrom::worker})
      workers.push_back(std::make_unique<Worker>(from));
    done.store(true);
    installer.join();
  }
  for (std::size_t i = 0; i < workers.size(); ++i) {
    ASSERT_GT(workers[i]->pid, 0) << i;
    for (int round = 0; round < 3; ++round) {
      ASSERT_EQ(::kill(workers[i]->pid, SIGUSR1), 0);
      EXPECT_EQ(reports.next(), std::optional<pid_t>(workers[i]->pid)) << "worker " << i << ", round " << round;
    }
  }
  ASSERT_EQ(::kill(self, SIGUSR1), 0);
  EXPECT_EQ(reports.next(), std::optional<pid_t>(self));
  EXPECT_EQ(reports.next(200), std::nullopt);
}

extern "C" void foreignHandler(int, siginfo_t*, void*) {}

void (*rawHandler(int signal))(int) {
  struct sigaction sa {};
  ::sigaction(signal, nullptr, &sa);
  return sa.sa_handler;
}

// While held, a signal is ignored, and the program's disposition is set,
// reported and given back apart from it; the last hold's end puts the
// program's latest choice in force, a foreign sigaction exactly.
TEST(SignalHolds, TheProgramsDispositionLivesBesideTheHold) {
  struct sigaction foreign {}, before {};
  foreign.sa_sigaction = foreignHandler;
  foreign.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&foreign.sa_mask);
  sigaddset(&foreign.sa_mask, SIGUSR1);
  ASSERT_EQ(::sigaction(SIGUSR2, &foreign, &before), 0);

  Sig::beginHold(SIGUSR2);
  EXPECT_EQ(rawHandler(SIGUSR2), SIG_IGN);
  EXPECT_EQ(Sig::currentHandler(SIGUSR2).kind(), Sig::Handler::Kind::Foreign);
  Sig::beginHold(SIGUSR2);
  const Sig::Handler theirs = Sig::installHandler(SIGUSR2, Sig::Handler::catching([] {}));
  EXPECT_EQ(theirs.kind(), Sig::Handler::Kind::Foreign);
  EXPECT_EQ(Sig::currentHandler(SIGUSR2).kind(), Sig::Handler::Kind::Catch);
  Sig::endHold(SIGUSR2);
  EXPECT_EQ(rawHandler(SIGUSR2), SIG_IGN);
  Sig::endHold(SIGUSR2);
  EXPECT_EQ(Sig::currentHandler(SIGUSR2).kind(), Sig::Handler::Kind::Catch);
  EXPECT_NE(rawHandler(SIGUSR2), SIG_IGN);
  Sig::endHold(SIGUSR2);  // none in force: nothing
  EXPECT_EQ(Sig::currentHandler(SIGUSR2).kind(), Sig::Handler::Kind::Catch);

  Sig::beginHold(SIGUSR2);
  EXPECT_EQ(Sig::installHandler(SIGUSR2, theirs).kind(), Sig::Handler::Kind::Catch);
  Sig::endHold(SIGUSR2);
  struct sigaction now {};
  ASSERT_EQ(::sigaction(SIGUSR2, &before, &now), 0);
  EXPECT_EQ(now.sa_sigaction, foreignHandler);
  EXPECT_EQ(now.sa_flags & (SA_SIGINFO | SA_RESTART), SA_SIGINFO | SA_RESTART);
  EXPECT_EQ(sigismember(&now.sa_mask, SIGUSR1), 1);

  EXPECT_THROW(Sig::beginHold(SIGKILL), Kern::IOError);
  EXPECT_THROW(Sig::beginHold(0), Kern::IOError);
  EXPECT_EQ(Sig::currentHandler(SIGKILL).kind(), Sig::Handler::Kind::Default);
}

std::size_t threadsOfThisProcess() {
  std::size_t n = 0;
  DIR* d = ::opendir("/proc/self/task");
  while (const dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') ++n;
  ::closedir(d);
  return n;
}

// A fork marked as one for exec starts no dispatcher in the child (a
// launcher's child execs at once); the child's own catching handler starts
// one, and the signal caught in between is not lost.
TEST(SignalsFork, AForkForExecStartsNoDispatcherUntilOneIsNeeded) {
  PidReports reports;
  const Usr1Scope scope(Sig::Handler::catching(reports.action()));
  int status = 0;
  const pid_t child = [] {
    const Sig::ForkForExec execs;
    return ::fork();
  }();
  if (child == 0) {
    if (threadsOfThisProcess() != 1) std::_Exit(1);
    ::raise(SIGUSR1);
    (void)Sig::installHandler(SIGUSR2, Sig::Handler::catching([] {}));
    ::pause();  // until killed, once the action has reported
  }
  ASSERT_GT(child, 0);
  EXPECT_EQ(reports.next(), std::optional<pid_t>(child));
  ::kill(child, SIGKILL);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the child had threads at its start";
}

}  // namespace
