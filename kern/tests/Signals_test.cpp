#include <System/Signals.hpp>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/ForkSafe.hpp>
#include <System/IO.hpp>

#include "support/ForkRace.hpp"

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
  void send(pid_t p) const { (void)!::write(fds[1], &p, sizeof p); }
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

bool heldNotIgnored(int signal) {
  const sigset_t held = Sig::heldNotIgnored();
  return sigismember(&held, signal) == 1;
}

// What a launcher's child must set to the default: the held signals the
// program does not ignore, whatever it set before or during the hold, and
// none once the holds have ended.
TEST(SignalHolds, HeldNotIgnoredIsWhatTheProgramDoesNotIgnore) {
  const Sig::Handler before = Sig::currentHandler(SIGUSR2);
  struct sigaction foreign {};
  foreign.sa_sigaction = foreignHandler;
  foreign.sa_flags = SA_SIGINFO;
  sigemptyset(&foreign.sa_mask);
  ASSERT_EQ(::sigaction(SIGUSR2, &foreign, nullptr), 0);
  const Sig::Handler theirs = Sig::currentHandler(SIGUSR2);
  ASSERT_EQ(theirs.kind(), Sig::Handler::Kind::Foreign);
  const struct {
    const char* name;
    Sig::Handler program;
  } cases[] = {{"default", Sig::Handler::defaultAction()},
               {"ignored", Sig::Handler::ignore()},
               {"caught", Sig::Handler::catching([] {})},
               {"foreign", theirs}};
  for (const auto& c : cases)
    for (const bool setDuring : {false, true}) {
      const std::string where = std::string(c.name) + (setDuring ? ", set during the hold" : "");
      const bool reset = c.program.kind() != Sig::Handler::Kind::Ignore;
      (void)Sig::installHandler(SIGUSR2, setDuring ? Sig::Handler::ignore() : c.program);
      EXPECT_FALSE(heldNotIgnored(SIGUSR2)) << where << ", no hold yet";
      Sig::beginHold(SIGUSR2);
      Sig::beginHold(SIGUSR2);
      if (setDuring) (void)Sig::installHandler(SIGUSR2, c.program);
      EXPECT_EQ(heldNotIgnored(SIGUSR2), reset) << where;
      EXPECT_FALSE(heldNotIgnored(SIGUSR1)) << where;
      Sig::endHold(SIGUSR2);
      EXPECT_EQ(heldNotIgnored(SIGUSR2), reset) << where << ", one hold left";
      Sig::endHold(SIGUSR2);
      EXPECT_FALSE(heldNotIgnored(SIGUSR2)) << where << ", no hold left";
    }
  (void)Sig::installHandler(SIGUSR2, before);
}

std::size_t threadsOfThisProcess() {
  std::size_t n = 0;
  DIR* d = ::opendir("/proc/self/task");
  while (const dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') ++n;
  ::closedir(d);
  return n;
}

std::set<int> openDescriptors() {
  std::set<int> fds;
  DIR* d = ::opendir("/proc/self/fd");
  while (const dirent* e = ::readdir(d))
    if (e->d_name[0] != '.' && std::atoi(e->d_name) != ::dirfd(d)) fds.insert(std::atoi(e->d_name));
  ::closedir(d);
  return fds;
}

// Waits (up to 5 s) until the actions that ran have ended, leaving this
// thread and the dispatcher: a sanitizer's allocator may be left locked in a
// child forked while another thread allocates.
void awaitActionsEnded() {
  for (int i = 0; i < 500 && threadsOfThisProcess() > 2; ++i) ::usleep(10000);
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

// A mask of a process's status ("SigBlk", ...) as the kernel shows it.
unsigned long long statusMask(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stoull(line.substr(field.size() + 1), nullptr, 16);
  return ~0ULL;
}
std::string commandOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}
unsigned long long bitsOf(const sigset_t& s) {
  unsigned long long bits = 0;
  for (int signal = 1; signal <= 64 && signal < NSIG; ++signal)
    if (sigismember(&s, signal) == 1) bits |= 1ULL << (signal - 1);
  return bits;
}

// The child's wait status once it has ended; one still running after the
// time (5 s) is killed (SIGKILL) first.
int endOf(pid_t child, int seconds = 5) {
  int status = 0;
  for (int i = 0; i < seconds * 100; ++i) {
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return status;
}

// An action runs with the program's signal mask (the one where the
// dispatcher started), not the dispatcher's, which takes no signal; so does
// what it starts: a program (which a SIGTERM ends), a signal it raises, a
// worker it forks (whose own caught signals run its actions).
TEST(SignalActions, AnActionAndWhatItStartsHaveTheProgramsMask) {
  sigset_t mine;
  ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &mine), 0);
  enum class Does { exec, raise, fork };
  std::atomic<Does> does{Does::exec};
  PidReports reports;
  const pid_t self = ::getpid();
  const Usr1Scope scope(Sig::Handler::catching([&reports, &does, self] {
    if (::getpid() != self) return reports.send(::getpid());  // in the worker
    switch (does.load()) {
      case Does::exec: {
        const pid_t program = ::fork();
        if (program == 0) {
          ::execl("/bin/sleep", "sleep", "30", nullptr);
          ::_exit(127);
        }
        return reports.send(program);
      }
      case Does::raise:
        ::raise(SIGUSR2);
        return;
      case Does::fork:
        if (::fork() == 0) {
          reports.send(-::getpid());  // under way
          work();
        }
        return;
    }
  }));

  awaitActionsEnded();
  ASSERT_EQ(::kill(self, SIGUSR1), 0);
  const std::optional<pid_t> program = reports.next();
  ASSERT_TRUE(program);
  for (int i = 0; i < 500 && commandOf(*program) != "sleep"; ++i) ::usleep(10000);  // past the exec
  EXPECT_EQ(statusMask(*program, "SigBlk"), bitsOf(mine));
  ASSERT_EQ(::kill(*program, SIGTERM), 0);
  const int status = endOf(*program);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;

  {
    const Sig::Handler before = Sig::installHandler(SIGUSR2, Sig::Handler::catching([&reports] { reports.send(0); }));
    does.store(Does::raise);
    ASSERT_EQ(::kill(self, SIGUSR1), 0);
    EXPECT_EQ(reports.next(), std::optional<pid_t>(0)) << "the raised signal's action did not run";
    (void)Sig::installHandler(SIGUSR2, before);
  }

  does.store(Does::fork);
  awaitActionsEnded();
  ASSERT_EQ(::kill(self, SIGUSR1), 0);
  std::optional<pid_t> worker = reports.next();
  ASSERT_TRUE(worker);
  worker = -*worker;
  EXPECT_EQ(statusMask(*worker, "SigBlk"), bitsOf(mine));
  ASSERT_EQ(::kill(*worker, SIGUSR1), 0);
  EXPECT_EQ(reports.next(), worker);
  ::kill(*worker, SIGKILL);
  ::waitpid(*worker, nullptr, 0);
}

// In a forked child: puts its standard error on a pipe (said) and its thread
// limit where no thread can be made (was, the limit before). 0, 1 or 2 when
// a step fails, 77 where no limit can be set.
int atTheThreadLimit(int (&said)[2], rlimit& was) {
  if (::pipe(said) != 0 || ::dup2(said[1], 2) != 2) return 1;
  // Root has no thread limit: a user of its own that has one.
  if (::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0) return 77;
  if (::getrlimit(RLIMIT_NPROC, &was) != 0) return 2;
  const rlimit none{1, was.rlim_max};  // this process alone is at it already
  if (::setrlimit(RLIMIT_NPROC, &none) != 0) return 77;
  pthread_t t;
  if (::pthread_create(&t, nullptr, [](void*) -> void* { return nullptr; }, nullptr) == 0) {
    ::pthread_join(t, nullptr);
    return 77;
  }
  return 0;
}

// Runs a forked child's steps; its exit code tells the first that failed,
// 77 where no thread limit can be set.
void expectTheChildsSteps(const std::function<int()>& steps, int seconds = 5) {
  const pid_t child = ::fork();
  if (child == 0) std::_Exit(steps());
  ASSERT_GT(child, 0);
  const int status = endOf(child, seconds);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no thread limit can be set here";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? "died of signal " + std::to_string(WTERMSIG(status))
                              : "failed at step " + std::to_string(WEXITSTATUS(status)));
}

// In a child with a catching SIGUSR1 that reports to the test: with no
// thread to be had (its thread limit reached), a caught signal leaves the
// process alive and its action waiting, said on standard error; once threads
// can be had again that action runs, and so does a later signal's.
int actionsAtTheThreadLimit(const PidReports& reports) {
  int said[2];
  rlimit was{};
  if (const int failed = atTheThreadLimit(said, was)) return failed;
  ::raise(SIGUSR1);
  pollfd p{said[0], POLLIN, 0};
  if (::poll(&p, 1, 5000) != 1) return 3;  // nothing said of the wait
  char text[512] = {};
  if (::read(said[0], text, sizeof text - 1) <= 0 || std::strstr(text, "waits for a thread") == nullptr) return 4;
  if (reports.next(100)) return 5;  // ran without a thread
  if (::setrlimit(RLIMIT_NPROC, &was) != 0) return 6;
  if (reports.next() != ::getpid()) return 7;  // the waiting action
  ::raise(SIGUSR1);
  if (reports.next() != ::getpid()) return 8;  // a later one
  return reports.next(200) ? 9 : 0;
}

TEST(SignalActions, AnActionWaitsForAThreadWhenNoneCanBeMade) {
  PidReports reports;
  const Usr1Scope scope(Sig::Handler::catching(reports.action()));
  awaitActionsEnded();
  expectTheChildsSteps([&reports] { return actionsAtTheThreadLimit(reports); });
}

// The size of the wake pipe once made as small as a pipe can be (a page),
// so that a burst past it is short: every write end of a pipe but the
// given descriptors is shrunk. 0 when there is none.
long shrinkPipesBut(const std::set<int>& mine) {
  long size = 0;
  for (const int fd : openDescriptors()) {
    char link[64] = {};
    if (mine.count(fd) != 0 || ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1) <= 0)
      continue;
    if (std::strncmp(link, "pipe:", 5) == 0 && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY)
      size = std::max(size, static_cast<long>(::fcntl(fd, F_SETPIPE_SZ, 4096)));
  }
  return size;
}

// Four times as many caught signals as the wake pipe holds bytes, while the
// dispatcher waits for a thread for the first: the handler never waits (the
// raising thread goes on; an alarm ends the child if it stays), and once
// threads can be had the action runs once for each signal, no more.
std::atomic<long> burstRuns{0};
int aBurstAtTheThreadLimit() {
  int said[2];
  rlimit was{};
  if (const int failed = atTheThreadLimit(said, was)) return failed;
  const long burst = 4 * shrinkPipesBut({2, said[0], said[1]});
  if (burst <= 0) return 3;
  ::alarm(20);
  for (long i = 0; i < burst; ++i) ::raise(SIGUSR1);
  ::alarm(0);
  if (burstRuns.load() != 0) return 4;  // ran without a thread
  if (::setrlimit(RLIMIT_NPROC, &was) != 0) return 5;
  for (int i = 0; i < 4000 && burstRuns.load() < burst; ++i) ::usleep(10000);
  if (burstRuns.load() != burst) return 6;
  ::usleep(200000);
  return burstRuns.load() == burst ? 0 : 7;
}

TEST(SignalActions, ABurstWhileNoThreadCanBeMadeBlocksNoHandlerAndLosesNoSignal) {
  const Usr1Scope scope(Sig::Handler::catching([] { burstRuns.fetch_add(1); }));
  awaitActionsEnded();
  expectTheChildsSteps(aBurstAtTheThreadLimit, 60);
}

// A worker forked while a hold is in force starts without it: the program's
// disposition is in force there, and one the worker installs takes effect
// (a catching action of its own, which reports the worker's pid negated).
TEST(SignalHolds, AWorkerForkedDuringAHoldStartsWithoutIt) {
  PidReports reports;
  const Sig::Handler before = Sig::installHandler(SIGUSR2, Sig::Handler::catching(reports.action()));
  for (const bool installs : {false, true}) {
    awaitActionsEnded();
    Sig::beginHold(SIGUSR2);
    const pid_t worker = ::fork();
    if (worker == 0) {
      if (installs) {
        (void)Sig::installHandler(SIGUSR2, Sig::Handler::catching([&reports] { reports.send(-::getpid()); }));
        for (int i = 0; i < 3; ++i) ::raise(SIGUSR2);
      }
      work();
    }
    Sig::endHold(SIGUSR2);
    ASSERT_GT(worker, 0);
    for (int round = 0; round < 3; ++round) {
      if (!installs) {
        ASSERT_EQ(::kill(worker, SIGUSR2), 0);
      }
      const std::optional<pid_t> got = reports.next();
      EXPECT_EQ(got, std::optional<pid_t>(installs ? -worker : worker))
          << (installs ? "installed" : "inherited") << ", round " << round;
      if (!got) break;
    }
    EXPECT_EQ(reports.next(200), std::nullopt);
    ::kill(worker, SIGKILL);
    ::waitpid(worker, nullptr, 0);
  }
  (void)Sig::installHandler(SIGUSR2, before);
}

bool ignoredInForce(int signal) {
  struct sigaction sa {};
  ::sigaction(signal, nullptr, &sa);
  return sa.sa_handler == SIG_IGN;
}

// A hold waits for the NoHoldBegins alive to end. A worker forked meanwhile,
// from inside one and with a hold waiting, has neither: its own holds and
// NoHoldBegins go on at once, and leaving the scope of its parent's copy
// counts nothing off its own.
TEST(SignalHolds, AHoldWaitsForTheStartsUnderwayButNotInAForkedWorker) {
  std::optional<Sig::NoHoldBegins> underway(std::in_place);
  std::atomic<bool> begun{false};
  std::thread holder([&] {
    Sig::beginHold(SIGUSR2);
    begun.store(true);
  });
  ::usleep(100000);
  EXPECT_FALSE(begun.load());
  EXPECT_FALSE(ignoredInForce(SIGUSR2));
  const pid_t worker = ::fork();
  if (worker == 0) {
    ::alarm(10);
    {
      const Sig::NoHoldBegins own;
      underway.reset();
      const Sig::NoHoldBegins another;
    }
    Sig::beginHold(SIGUSR2);
    if (!ignoredInForce(SIGUSR2)) std::_Exit(1);
    Sig::endHold(SIGUSR2);
    if (ignoredInForce(SIGUSR2)) std::_Exit(2);
    std::_Exit(0);
  }
  ASSERT_GT(worker, 0);
  const int status = endOf(worker, 15);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? "died of signal " + std::to_string(WTERMSIG(status))
                              : "failed at step " + std::to_string(WEXITSTATUS(status)));
  EXPECT_FALSE(begun.load());
  underway.reset();
  holder.join();
  EXPECT_TRUE(ignoredInForce(SIGUSR2));
  Sig::endHold(SIGUSR2);
  EXPECT_FALSE(ignoredInForce(SIGUSR2));
}

// A worker's wake pipe never takes the standard descriptors, which a program
// that closed them (a daemon leaving its terminal) opens or writes again:
// the worker of a program that closed 0 and 1 finds them closed and what it
// writes there is no signal to it; one that puts /dev/null on 0 and then
// installs a handler has it run.
TEST(SignalsFork, AWorkersWakePipeLeavesTheStandardDescriptorsAlone) {
  PidReports reports;
  const Usr1Scope scope(Sig::Handler::catching(reports.action()));
  for (const bool reopens : {false, true}) {
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    awaitActionsEnded();
    const pid_t outer = ::fork();
    if (outer == 0) {
      ::close(0);
      if (!reopens) ::close(1);
      const pid_t worker = ::fork();
      if (worker == 0) {
        if (reopens) {
          ::close(0);
          if (::open("/dev/null", O_RDONLY) != 0) std::_Exit(1);
          (void)Sig::installHandler(SIGTERM, Sig::Handler::catching(reports.action()));
        } else {
          const bool closed = ::fcntl(0, F_GETFD) < 0 && ::fcntl(1, F_GETFD) < 0;
          (void)!::write(1, "\n\n\nok, working\n", 15);
          if (!closed) std::_Exit(1);
        }
        reports.send(-::getpid());
        work();
      }
      (void)!::write(told[1], &worker, sizeof worker);
      int status = 0;
      ::waitpid(worker, &status, 0);
      std::_Exit(0);
    }
    pid_t worker = -1;
    ASSERT_EQ(::read(told[0], &worker, sizeof worker), static_cast<ssize_t>(sizeof worker));
    ::close(told[0]);
    ::close(told[1]);
    const char* where = reopens ? "/dev/null on 0" : "0 and 1 closed";
    EXPECT_EQ(reports.next(), std::optional<pid_t>(-worker)) << where;
    EXPECT_EQ(reports.next(300), std::nullopt) << where;
    ASSERT_EQ(::kill(worker, reopens ? SIGTERM : SIGUSR1), 0);
    EXPECT_EQ(reports.next(), std::optional<pid_t>(worker)) << where;
    ::kill(worker, SIGKILL);
    ::waitpid(outer, nullptr, 0);
  }
}

// Run in a fresh copy of this program, where nothing has installed a handler:
// a child forked there opens no descriptor of its own, and a wake pipe made
// once the program has closed 0 and 1 leaves them closed. 0 when both hold.
int freshProgram() {
  const std::set<int> before = openDescriptors();
  const pid_t child = ::fork();
  if (child == 0) std::_Exit(openDescriptors() == before ? 0 : 1);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 2;
  ::close(0);
  ::close(1);
  (void)Sig::installHandler(SIGUSR1, Sig::Handler::catching([] {}));
  return ::fcntl(0, F_GETFD) < 0 && ::fcntl(1, F_GETFD) < 0 ? 0 : 3;
}
constexpr const char* freshVariable = "KERN_SIGNALS_TEST_FRESH";
[[maybe_unused]] const int freshRun = [] {
  if (std::getenv(freshVariable) != nullptr) std::_Exit(freshProgram());
  return 0;
}();

// See freshProgram: 1 where the child opened descriptors, 3 where the
// program's pipe took the closed standard ones.
TEST(SignalsFork, WithoutAHandlerAChildMakesNoWakePipe) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back(std::string(freshVariable) + "=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char name[] = "kern_Signals_test";
  char* const argv[] = {name, nullptr};
  pid_t fresh = -1;
  ASSERT_EQ(::posix_spawn(&fresh, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(fresh, &status, 0), fresh);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// An action whose copy or destructor takes a first hold of the fork gate,
// as the program's code may: the hold waits for a fork in progress, so the
// signal machinery's fork handler must not wait for its lock meanwhile.
struct HoldingAction {
  bool onCopy = false, onDestroy = false;
  HoldingAction(bool copy, bool destroy) : onCopy(copy), onDestroy(destroy) {}
  HoldingAction(const HoldingAction& o) : onCopy(o.onCopy), onDestroy(o.onDestroy) {
    if (onCopy) Kern::ForkHold hold;
  }
  HoldingAction& operator=(const HoldingAction&) = delete;
  ~HoldingAction() {
    if (onDestroy) Kern::ForkHold hold;
  }
  void operator()() const {}
};

TEST(SignalsFork, AForkReturnsWhileAnActionsCopyOrDestructorTakesAFirstHold) {
  const struct {
    const char* name;
    std::function<void()> loop;
  } cases[] = {
      {"installHandler copies the action", [] {
         (void)Sig::installHandler(SIGUSR2, Sig::Handler::catching(HoldingAction(true, false)));
       }},
      {"installHandler lets the replaced action go", [] {
         (void)Sig::installHandler(SIGUSR2, Sig::Handler::catching(HoldingAction(false, true)));
       }},
      {"currentHandler copies the action", [] {
         (void)Sig::installHandler(SIGUSR2, Sig::Handler::catching(HoldingAction(true, false)));
         for (int i = 0; i < 10; ++i) (void)Sig::currentHandler(SIGUSR2);
       }},
  };
  // Each case in a child of its own (the helper's), so the test's own
  // SIGUSR2 stays as it was.
  for (const auto& c : cases) EXPECT_EQ(KernTest::forksAmidCalls(c.loop), "") << c.name;
}

}  // namespace
