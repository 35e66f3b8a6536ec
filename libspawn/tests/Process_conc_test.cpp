// Starting, waiting, polling, termination, brackets, Ctrl-C delegation and
// the runners, with real programs. Every child started here is reaped.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <Kern/Conc.hpp>
#include <System/Process.hpp>

#include "KernTest.hpp"
#include "TempDirectory.hpp"

namespace SP = System::Process;
using namespace System::Process;
namespace Conc = Kern::Conc;
using namespace std::chrono_literals;

namespace {

// Runs pred about every 2 ms until it holds or the limit passes, so pred must stand being called
// many times. The steady clock keeps the limit right when the system time is set.
template <class F>
bool eventually(F pred, std::chrono::milliseconds limit = 10s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(2ms);
  }
  // One last try after the deadline: a condition that came true during the final sleep still
  // counts.
  return pred();
}

// True once pid no longer exists, not even as a zombie.
bool reaped(pid_t pid) {
  // Signal 0 delivers nothing and just tests whether the pid exists. A zombie still answers with
  // success, so ESRCH shows that the child was collected, not merely that it ended.
  return eventually([&] { return ::kill(pid, 0) < 0 && errno == ESRCH; });
}

// Gives a name and creates no file. The test program's pid keeps parallel runs apart and the
// counter keeps calls within one run apart, as in /tmp/spawn_test_812_pid_0 and then
// /tmp/spawn_test_812_pid_1.
std::string tempPath(const std::string& tag) {
  static int n = 0;
  return "/tmp/spawn_test_" + std::to_string(::getpid()) + "_" + tag + "_" + std::to_string(n++);
}

// A shell command line that writes its own pid to path and then sleeps as
// that same process.
std::string sleeperWritingPid(const std::string& path) { return "echo $$ > " + path + "; exec sleep 30"; }

// Returns 0 when no pid turned up within the limit of eventually, so callers test for a positive
// value before they use it; kill with pid 0 would address the caller's own process group.
pid_t readPid(const std::string& path) {
  pid_t pid = 0;
  eventually([&] {
    std::ifstream f(path);
    // The shell creates the file before echo writes into it. Reading the still empty file fails
    // the extraction, which leaves pid at 0 and makes the poll try again.
    return static_cast<bool>(f >> pid);
  });
  ::unlink(path.c_str());
  return pid;
}

// Hands back a copy of the IOError that f raises, so a test can check its fields one by one. An
// exception of another type passes through and fails the test.
template <class F>
Kern::IOError ioErrorOf(F f) {
  try {
    f();
  } catch (const Kern::IOError& e) {
    return e;
  }
  // ADD_FAILURE does not leave the function, so a blank error is returned and the caller's
  // remaining checks still run.
  ADD_FAILURE() << "no IOError raised";
  return Kern::IOError(Kern::IOError::Kind::OtherError, "", "");
}

// The count includes the descriptor that opendir holds itself. It is there in every call, so two
// counts can be compared with each other, but one count is not the exact number held by the rest
// of the program.
int openDescriptors() {
  int n = 0;
  DIR* d = ::opendir("/proc/self/fd");
  while (dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') n++;
  ::closedir(d);
  return n;
}

// A null new action makes sigaction report the current disposition without changing it. The tests
// compare the result with SIG_IGN or with markerHandler.
void (*sigintHandler())(int) {
  struct sigaction sa;
  ::sigaction(SIGINT, nullptr, &sa);
  return sa.sa_handler;
}
void (*sigquitHandler())(int) {
  struct sigaction sa;
  ::sigaction(SIGQUIT, nullptr, &sa);
  return sa.sa_handler;
}
// Does nothing when run; its address is what matters, as a value that tells a restored handler
// from the default one.
extern "C" void markerHandler(int) {}

// Installs a recognisable SIGINT/SIGQUIT handler for one test.
class MarkedHandlers {
 public:
  // Has to be constructed before the test's first delegation: the handlers found at that moment
  // are the ones expected back at the end.
  MarkedHandlers() {
    struct sigaction sa {};
    sa.sa_handler = markerHandler;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, &oldInt_);
    ::sigaction(SIGQUIT, &sa, &oldQuit_);
  }
  // As a destructor this also runs when a failed ASSERT leaves the test early, so the marker does
  // not leak into later tests.
  ~MarkedHandlers() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGQUIT, &oldQuit_, nullptr);
  }

 private:
  struct sigaction oldInt_, oldQuit_;
};

// Takes the request by value, so the caller's own copy keeps its setting.
CreateProcess delegating(CreateProcess cp) {
  cp.delegate_ctlc = true;
  return cp;
}

}  // namespace

TEST(Wait, ExitCodesAndRepeatedWaits) {
  // Death by a signal shows as the negated signal number: SIGTERM is 15, hence -15. An ordinary
  // exit keeps its code up to 255. In the scripts $$ is the shell's own pid, so the shell kills
  // itself.
  const std::pair<const char*, ExitCode> cases[] = {{"exit 0", ExitSuccess()},
                                                    {"exit 3", ExitFailure(3)},
                                                    {"exit 255", ExitFailure(255)},
                                                    {"kill -TERM $$", ExitFailure(-15)},
                                                    {"kill -9 $$", ExitFailure(-9)},
                                                    {"kill -INT $$", ExitFailure(-2)}};
  for (const auto& [script, code] : cases) {
    ProcessHandle ph = spawnCommand(script);
    EXPECT_EQ(waitForProcess(ph), code) << script;
    // The first wait has already collected the child, and asking the kernel again would fail with
    // ECHILD. The repeated wait and the poll below therefore have to answer from the code kept in
    // the handle.
    EXPECT_EQ(waitForProcess(ph), code) << script;
    EXPECT_EQ(getProcessExitCode(ph), code) << script;
  }
}

TEST(Wait, PollingTerminationAndAConcurrentWaiter) {
  ProcessHandle ph = spawnProcess("sleep", {"30"});
  // Kept in a copy because getPid gives nothing once the child is collected, while the last check
  // still needs the number.
  std::optional<pid_t> pid = getPid(ph);
  ASSERT_TRUE(pid);
  EXPECT_EQ(getProcessExitCode(ph), std::nullopt);
  auto result = Conc::newEmptyMVar<ExitCode>();
  (void)Conc::forkIO([ph, result] { result.put(waitForProcess(ph)); });
  // An empty waitpidLock means that the forked waiter holds it. Without this pause the poll below
  // could run before the waiter had started, and would not test the contended case.
  ASSERT_TRUE(eventually([&] { return Conc::isEmptyMVar(ph.waitpidLock); }));
  // The blocked waiter owns the collection: a poll answers at once.
  EXPECT_EQ(getProcessExitCode(ph), std::nullopt);
  terminateProcess(ph);
  EXPECT_EQ(result.take(), ExitFailure(-15));
  EXPECT_EQ(getProcessExitCode(ph), ExitFailure(-15));
  EXPECT_EQ(getPid(ph), std::nullopt);
  terminateProcess(ph);  // collected: nothing happens
  EXPECT_TRUE(reaped(*pid));
}

namespace {

struct RacedCollection {
  ExitCode code;
  int failures = 0;  // signals refused (ESRCH: the pid was already free)
  std::string firstFailure;
};

// Collects the child on another thread while this one signals it without
// pause, until the collection is done.
RacedCollection collectWhileSignalling(const ProcessHandle& ph,
                                       const std::function<void(const ProcessHandle&)>& signal) {
  auto result = Conc::newEmptyMVar<ExitCode>();
  (void)Conc::forkIO([ph, result] { result.put(waitForProcess(ph)); });
  RacedCollection r;
  // Spins without sleeping, so that signals fall just before, during and just after the moment of
  // collection. The result variable stays full until the take below, which therefore does not
  // block.
  while (Conc::isEmptyMVar(result)) {
    try {
      signal(ph);
    } catch (const Kern::IOError& e) {
      // The old count is compared, so the text of the first refusal is kept and later ones only
      // raise the count.
      if (r.failures++ == 0) r.firstFailure = e.what();
    }
  }
  r.code = result.take();
  return r;
}

}  // namespace

// A signal to the child while another thread collects it: the collection
// and the closed state are one step, so no signal goes to the pid once it is
// free (another process may already have it): no ESRCH, ever.
TEST(Wait, SignalsRacingTheCollectionNeverReachAFreedPid) {
  const std::pair<const char*, std::function<void(const ProcessHandle&)>> signallers[] = {
      {"terminateProcess", [](const ProcessHandle& p) { terminateProcess(p); }},
      {"interruptProcessGroupOf", [](const ProcessHandle& p) { interruptProcessGroupOf(p); }},
  };
  for (const auto& [name, signal] : signallers) {
    int failures = 0;
    std::string first;
    // The window between freeing the pid and closing the handle would be short, so one round could
    // miss it; many rounds make a hit likely.
    for (int round = 0; round < 100; round++) {
      CreateProcess cp = proc("sleep", {"30"});
      cp.create_group = true;  // SIGINT to the child's group, never to the test's
      RacedCollection r = collectWhileSignalling(std::get<3>(createProcess(cp)), signal);
      // Both signals are accepted because the loop serves both signallers: terminateProcess ends
      // the child with SIGTERM, interruptProcessGroupOf with SIGINT.
      EXPECT_TRUE(r.code == ExitFailure(-SIGTERM) || r.code == ExitFailure(-SIGINT)) << name << ": " << r.code;
      // Keeps the text of the first failing round. If rounds 0 to 4 have no refusal and round 5
      // has three, first is overwritten with empty text until round 5 sets it; from round 6 on
      // failures is 3 and first stays.
      if (failures == 0) first = r.firstFailure;
      failures += r.failures;
    }
    EXPECT_EQ(failures, 0) << name << ": " << first;
  }
}

// The same race where it does harm: in a pid namespace of its own (this test
// program again, as its first process), a bystander takes each child's pid
// the moment it is free, and must never receive the SIGTERM meant for the
// child.
TEST(Wait, ABystanderOnTheFreedPidIsNeverSignalled) {
  // The test runs twice: outside, where this variable is unset, it starts itself again through
  // unshare; inside, where the variable is set, it does the real work below the if block.
  static const char* const inside = "SPAWN_TEST_IN_PID_NAMESPACE";
  if (!::getenv(inside)) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a pid namespace";
    if (::access("/usr/bin/unshare", X_OK) != 0) GTEST_SKIP() << "no unshare program";
    char self[4096];
    // readlink writes no terminating NUL, hence the byte held back here. The check that n is
    // positive must come before self[n], since a failed call returns -1.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    // With --fork the program becomes the first child in the new namespace and so has pid 1;
    // --mount-proc gives it a /proc that matches. The filter keeps the inner run to this one test.
    CreateProcess cp = proc("/usr/bin/unshare", {"--pid", "--fork", "--mount-proc", self,
                                                 "--gtest_filter=Wait.ABystanderOnTheFreedPidIsNeverSignalled"});
    Environment env;
    // Setting cp.env replaces the whole environment, so the present one is copied before the
    // marker is added. The split is at the first equals sign: A=b=c becomes A with the value b=c.
    for (char** e = environ; *e; e++) {
      std::string kv = *e;
      std::size_t eq = kv.find('=');
      if (eq != std::string::npos) env.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    }
    env.emplace_back(inside, "1");
    cp.env = env;
    auto [code, out, err] = readCreateProcessWithExitCode(cp, "");
    // Without a RUN line the inner test never began, which means unshare could not set up the
    // namespace. That is a reason to skip, not a failure.
    if (out.find("[ RUN") == std::string::npos) GTEST_SKIP() << "no pid namespace: " << err;
    EXPECT_EQ(code, ExitSuccess()) << out << err;
    // A skipped inner test also exits with 0, so the skip is recognised by its text and passed on;
    // otherwise it would look like a pass.
    if (out.find("[  SKIPPED ]") != std::string::npos) GTEST_SKIP() << "skipped inside the namespace: " << out;
    return;
  }
  // From here on the code runs inside the namespace. The check stops a run in which the variable
  // was set by hand, where choosing pids would disturb the whole system.
  ASSERT_EQ(::getpid(), 1);
  // This file holds the last pid given out in the namespace. Writing pid - 1 to it makes the next
  // fork try pid first.
  const int lastPid = ::open("/proc/sys/kernel/ns_last_pid", O_WRONLY | O_CLOEXEC);
  if (lastPid < 0) GTEST_SKIP() << "cannot choose the next pid: " << std::strerror(errno);
  int bystanders = 0, killed = 0, failures = 0;
  for (int round = 0; round < 200; round++) {
    ProcessHandle ph = spawnProcess("sleep", {"30"});
    const pid_t pid = *getPid(ph);
    std::atomic<bool> stop{false};
    pid_t bystander = 0;
    // The thread shares pid, stop, bystander and lastPid by reference. bystander is a plain
    // variable because the main thread reads it after join.
    std::thread taker([&] {
      while (!stop.load()) {
        if (::kill(pid, 0) == 0) continue;  // running or not yet collected
        const std::string before = std::to_string(pid - 1);
        if (::pwrite(lastPid, before.data(), before.size(), 0) < 0) return;
        pid_t p = ::fork();
        if (p == 0)
          for (;;) ::pause();
        // The fork got the freed number, so this process stays as the bystander. With another
        // number, the branch below kills and reaps it and the loop tries again.
        if (p == pid) {
          bystander = p;
          return;
        }
        if (p > 0) {
          ::kill(p, SIGKILL);
          ::waitpid(p, nullptr, 0);
        }
      }
    });
    RacedCollection r = collectWhileSignalling(ph, [](const ProcessHandle& p) { terminateProcess(p); });
    failures += r.failures;
    // Set after the collection and before join; otherwise a taker that never gets the pid would
    // loop forever.
    stop.store(true);
    taker.join();
    // The taker may be stopped before it gets the pid. Such a round says nothing about stray
    // signals and is not counted.
    if (bystander == 0) continue;
    bystanders++;
    ::kill(bystander, SIGKILL);
    int st = 0;
    ::waitpid(bystander, &st, 0);
    // The status tells which signal ended the bystander first. If a stray SIGTERM had already
    // killed it, the SIGKILL above changes nothing and the status still says SIGTERM.
    if (WIFSIGNALED(st) && WTERMSIG(st) == SIGTERM) killed++;
  }
  ::close(lastPid);
  EXPECT_EQ(killed, 0) << "bystanders killed, of " << bystanders;
  EXPECT_EQ(failures, 0);
  // Without at least one bystander the zero counts above would prove nothing.
  EXPECT_GT(bystanders, 0);
}

TEST(Wait, AnInterruptedWaitLeavesTheHandleUsable) {
  ProcessHandle ph = spawnProcess("sleep", {"30"});
  auto done = Conc::newEmptyMVar<bool>();
  Conc::ThreadId t = Conc::forkIO([ph, done] {
    try {
      (void)waitForProcess(ph);
      done.put(false);
    } catch (const Kern::ThreadKilled&) {
      done.put(true);
    }
  });
  // Killing the thread before it holds the lock would test an exception outside the wait.
  ASSERT_TRUE(eventually([&] { return Conc::isEmptyMVar(ph.waitpidLock); }));
  Conc::killThread(t);
  EXPECT_TRUE(done.take());
  // Both locks are back; the child is still open and collectable.
  EXPECT_EQ(getProcessExitCode(ph), std::nullopt);
  terminateProcess(ph);
  EXPECT_EQ(waitForProcess(ph), ExitFailure(-15));
}

TEST(Wait, ALostStatusIsAnErrorNotASuccess) {
  ProcessHandle ph = spawnCommand("exit 0");
  pid_t pid = *getPid(ph);
  EXPECT_EQ(waitForProcess(ph), ExitSuccess());
  // A handle that claims an open child under a pid already collected. The kernel answers ECHILD,
  // which has to come out as an error that names the operation called; reading it as exit code 0
  // would hide the loss.
  ProcessHandle stale = mkProcessHandle(pid, false);
  Kern::IOError e = ioErrorOf([&] { (void)getProcessExitCode(stale); });
  EXPECT_EQ(e.location(), "getProcessExitCode");
  EXPECT_EQ(e.errnoValue(), std::optional<int>(ECHILD));
  Kern::IOError w = ioErrorOf([&] { (void)waitForProcess(stale); });
  EXPECT_EQ(w.location(), "waitForProcess");
  EXPECT_EQ(w.errnoValue(), std::optional<int>(ECHILD));
}

TEST(Wait, PollingAChildThatEnded) {
  ProcessHandle ph = spawnCommand("exit 4");
  std::optional<ExitCode> e;
  // The predicate stores each poll's answer in e, so the code that ended the loop can be checked
  // afterwards.
  ASSERT_TRUE(eventually([&] { return (e = getProcessExitCode(ph)).has_value(); }));
  EXPECT_EQ(*e, ExitFailure(4));
  EXPECT_EQ(waitForProcess(ph), ExitFailure(4));
}

TEST(Wait, ExternalHandles) {
  ProcessHandle ph(Conc::newMVar(ProcessHandle__::OpenExtHandle(1, 2)), false, Conc::newMVar(std::monostate{}));
  EXPECT_EQ(waitForProcess(ph), ExitFailure(-1));
  EXPECT_EQ(KernTest::errorText([&] { terminateProcess(ph); }),
            "terminateProcess with OpenExtHandle should not happen on POSIX.");
  EXPECT_EQ(getPid(ph), std::nullopt);
}

TEST(Brackets, WithCreateProcessTerminatesAndClosesOnReturn) {
  CreateProcess cp = proc("sleep", {"30"});
  cp.std_in = CreatePipe();
  cp.std_out = CreatePipe();
  // Copies taken out of the bracket, so that their state can be looked at once it has closed them.
  std::optional<Handle> in, out;
  ProcessHandle ph = withCreateProcess(cp, [&](const std::optional<Handle>& i, const std::optional<Handle>& o,
                                               const std::optional<Handle>& e, const ProcessHandle& p) {
    EXPECT_FALSE(e);
    in = i;
    out = o;
    return p;
  });
  EXPECT_FALSE(in->isOpen());
  EXPECT_FALSE(out->isOpen());
  // The code -15 shows that the bracket ended the child with SIGTERM, and that the handle returned
  // from it can still be waited on.
  EXPECT_EQ(waitForProcess(ph), ExitFailure(-15));
}

TEST(Brackets, ExceptionInTheActionCleansUp) {
  std::optional<pid_t> pid;
  EXPECT_EQ(KernTest::errorText([&] {
              withCreateProcess(proc("sleep", {"30"}), [&](auto&&, auto&&, auto&&, const ProcessHandle& p) {
                pid = getPid(p);
                Kern::error("boom");
              });
            }),
            "boom");
  ASSERT_TRUE(pid);
  // Nothing in this test waits for the child, so the bracket's clean-up has to see to its
  // collection.
  EXPECT_TRUE(reaped(*pid));
}

TEST(Creation, HandedOverHandlesAndPipeNames) {
  const std::string path = tempPath("out");
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  Handle file = Handle::fromFd(fd, path);
  CreateProcess cp = shell("echo to-file");
  cp.std_out = UseHandle(file);
  cp.std_in = CreatePipe();
  auto [in, out, err, ph] = createProcess(cp);
  // Without the close, the parent would go on holding a descriptor it had handed over.
  EXPECT_FALSE(file.isOpen());  // the parent's copy is closed, the child wrote through its own
  ASSERT_TRUE(in);
  EXPECT_EQ(in->name(), "fd:" + std::to_string(in->fd()));
  EXPECT_FALSE(out);
  EXPECT_FALSE(err);
  EXPECT_EQ(waitForProcess(ph), ExitSuccess());
  std::ifstream f(path);
  std::string line;
  std::getline(f, line);
  EXPECT_EQ(line, "to-file");
  ::unlink(path.c_str());

  // A variable named std does not get in the way of std::get below: lookup of a name before ::
  // ignores variables.
  CreateProcess std = shell("true");
  std.std_out = UseHandle(stdoutHandle());
  EXPECT_EQ(waitForProcess(std::get<3>(createProcess(std))), ExitSuccess());
  // The program's own standard output is the exception to closing handed-over handles; closing it
  // would silence the rest of the test run.
  EXPECT_TRUE(stdoutHandle().isOpen());

  CreateProcess bad = proc("true", {});
  bad.std_err = UseHandle(Handle::withoutFd("memory"));
  // Located at createProcess whichever operation started it.
  Kern::IOError e = ioErrorOf([&] { (void)readCreateProcess(bad, ""); });
  EXPECT_EQ(e.kind(), Kern::IOError::Kind::IllegalOperation);
  EXPECT_EQ(e.location(), "createProcess");
  Kern::IOError e2 = ioErrorOf([&] { (void)createProcess(bad); });
  EXPECT_EQ(e2.location(), "createProcess");
  EXPECT_EQ(e2.description(), "handle is not a file descriptor");
  EXPECT_EQ(e2.file(), std::optional<std::string>("true"));
}

TEST(Creation, EnvironmentDirectoryAndNul) {
  CreateProcess cp = proc("/usr/bin/env", {});
  // An empty environment differs from one left unset: here env prints nothing, while the request
  // named inherit below sees the variable set in this process.
  cp.env = Environment{};
  EXPECT_EQ(readCreateProcess(cp, ""), "");
  cp.env = Environment{{"A", "1"}, {"B", "x y"}};
  EXPECT_EQ(readCreateProcess(cp, ""), "A=1\nB=x y\n");
  CreateProcess inherit = shell("echo ${SPAWN_TEST_VAR-unset}");
  ::setenv("SPAWN_TEST_VAR", "inherited", 1);
  EXPECT_EQ(readCreateProcess(inherit, ""), "inherited\n");
  ::unsetenv("SPAWN_TEST_VAR");
  CreateProcess dir = proc("pwd", {});
  dir.cwd = "/tmp";
  EXPECT_EQ(readCreateProcess(dir, ""), "/tmp\n");
  // A NUL would cut an argument short and run something else.
  Kern::IOError e = ioErrorOf([] { (void)readProcess("echo", {std::string("a\0b", 3)}, ""); });
  EXPECT_EQ(e.kind(), Kern::IOError::Kind::InvalidArgument);
}

// Whichever start path a request takes (cwd and close_fds take the fork
// path), a file the kernel refuses is an IOError, never a run through
// /bin/sh; a NUL in the program's name is named whole in the message.
TEST(Creation, BothPathsRefuseTheSameFiles) {
  KernTest::TempDirectory dir("spawn_refused");
  // The file is executable but has no #! line, so the kernel refuses it with ENOEXEC. A fallback
  // to /bin/sh would run it and create the file ran, which the last check of the test would
  // notice.
  dir.write("plain", "touch " + dir.file("ran") + "\n");
  ASSERT_EQ(::chmod(dir.file("plain").c_str(), 0755), 0);
  const std::string nul("ech\0o", 5);
  // Round 0 is the plain request, round 1 sets cwd and round 2 sets close_fds; the expected errors
  // are the same in all three.
  for (int path = 0; path < 3; path++) {
    auto request = [path](const std::string& program) {
      CreateProcess cp = proc(program, {});
      if (path == 1) cp.cwd = "/";
      if (path == 2) cp.close_fds = true;
      return cp;
    };
    Kern::IOError e = ioErrorOf([&] { (void)createProcess(request(dir.file("plain"))); });
    EXPECT_EQ(e.errnoValue(), std::optional<int>(ENOEXEC)) << path << ": " << e.what();
    EXPECT_EQ(e.file(), std::optional<std::string>(dir.file("plain"))) << path;

    Kern::IOError n = ioErrorOf([&] { (void)createProcess(request(nul)); });
    EXPECT_EQ(n.kind(), Kern::IOError::Kind::InvalidArgument) << path;
    EXPECT_EQ(std::string(n.what()),
              "\"ech\\NULo\": createProcess: invalid argument (string contains a NUL character)");
  }
  EXPECT_EQ(dir.names(), std::vector<std::string>{"plain"});
}

TEST(Runners, SuccessFailureSignalAndMissingProgram) {
  EXPECT_NO_THROW(callProcess("true", {}));
  EXPECT_NO_THROW(callCommand("exit 0"));
  EXPECT_EQ(readProcess("cat", {}, "abc"), "abc");
  EXPECT_EQ(readProcess("cat", {}, ""), "");
  EXPECT_EQ(SP::system("exit 7"), ExitFailure(7));
  EXPECT_EQ(rawSystem("sh", {"-c", "kill -TERM $$"}), ExitFailure(-15));
  EXPECT_EQ(readProcessWithExitCode("sh", {"-c", "cat; echo e >&2; exit 2"}, "in"),
            std::make_tuple(ExitFailure(2), std::string("in"), std::string("e\n")));

  struct Failing {
    const char* what;
    std::function<void()> run;
    std::string location;
  };
  // The location holds the command and its exit code, with signals as negative numbers.
  // readProcess reports under the name readCreateProcess, while the missing programs below show
  // the name of the operation before posix_spawnp.
  const Failing cases[] = {
      {"callProcess", [] { callProcess("false", {}); }, "callProcess: false (exit 1)"},
      {"callCommand", [] { callCommand("exit 3"); }, "callCommand: exit 3 (exit 3)"},
      {"readProcess", [] { (void)readProcess("sh", {"-c", "exit 2"}, ""); },
       "readCreateProcess: sh \"-c\" \"exit 2\" (exit 2)"},
      {"readProcess signal", [] { (void)readProcess("sh", {"-c", "kill -9 $$"}, ""); },
       "readCreateProcess: sh \"-c\" \"kill -9 $$\" (exit -9)"},
  };
  for (const Failing& c : cases) {
    Kern::IOError e = ioErrorOf(c.run);
    EXPECT_EQ(e.kind(), Kern::IOError::Kind::OtherError) << c.what;
    EXPECT_EQ(e.location(), c.location) << c.what;
    EXPECT_EQ(e.description(), "") << c.what;
  }

  const std::pair<std::function<void()>, std::string> missing[] = {
      {[] { callProcess("/nonexistent/prog", {}); }, "callProcess: posix_spawnp"},
      {[] { (void)readProcess("/nonexistent/prog", {}, "x"); }, "readCreateProcess: posix_spawnp"},
      {[] { (void)readProcessWithExitCode("/nonexistent/prog", {}, ""); },
       "readCreateProcessWithExitCode: posix_spawnp"},
      {[] { (void)rawSystem("/nonexistent/prog", {}); }, "rawSystem: posix_spawnp"},
      {[] { (void)spawnProcess("/nonexistent/prog", {}); }, "spawnProcess: posix_spawnp"},
  };
  for (const auto& [run, location] : missing) {
    Kern::IOError e = ioErrorOf(run);
    EXPECT_EQ(e.location(), location);
    EXPECT_EQ(e.file(), std::optional<std::string>("/nonexistent/prog"));
    EXPECT_EQ(e.errnoValue(), std::optional<int>(ENOENT));
    EXPECT_EQ(e.kind(), Kern::IOError::Kind::NoSuchThing);
  }

  // An empty command is turned down before any system call is made for it, hence an error with no
  // errno value.
  Kern::IOError null = ioErrorOf([] { (void)SP::system(""); });
  EXPECT_EQ(null.kind(), Kern::IOError::Kind::InvalidArgument);
  EXPECT_EQ(null.location(), "system");
  EXPECT_EQ(null.description(), "null command");
  EXPECT_EQ(null.errnoValue(), std::nullopt);
}

TEST(Runners, LargeStreamsDoNotStall) {
  // 3 << 20 is 3145728 bytes, far more than a pipe holds by default, so a runner that wrote all
  // input before reading any output would block together with cat.
  std::string big(3 << 20, 'x');
  // Marks the start of each 4096-byte block with a changing letter: a at 0, b at 4096, and a again
  // at 106496. A lost or swapped block then shows up, which plain x bytes would hide.
  for (std::size_t i = 0; i < big.size(); i += 4096) big[i] = static_cast<char>('a' + (i / 4096) % 26);
  EXPECT_EQ(readProcess("cat", {}, big), big);
  // A child that ignores its input and exits: the broken pipe is no failure.
  EXPECT_EQ(readProcess("true", {}, big), "");
  // Much output on both streams, in either order, before reading any input.
  for (const char* script : {"head -c 3000000 /dev/zero >&2; head -c 2000000 /dev/zero",
                             "head -c 3000000 /dev/zero; head -c 2000000 /dev/zero >&2"}) {
    auto [code, out, err] = readProcessWithExitCode("sh", {"-c", script}, big);
    EXPECT_EQ(code, ExitSuccess());
    // The two scripts send 3000000 and 2000000 bytes to opposite streams, so the sum is the same
    // for both.
    EXPECT_EQ(out.size() + err.size(), 5000000u) << script;
  }
  auto [code, out, err] = readProcessWithExitCode("sh", {"-c", "tee /dev/stderr"}, big);
  EXPECT_EQ(code, ExitSuccess());
  EXPECT_EQ(out, big);
  EXPECT_EQ(err, big);
}

TEST(Runners, PipedStandardErrorOfReadCreateProcessIsDrainedAndClosed) {
  CreateProcess cp = shell("head -c 2000000 /dev/zero >&2; echo done");
  cp.std_err = CreatePipe();
  int before = openDescriptors();
  // The shell writes 2000000 bytes to standard error before it reaches echo. If nobody drained
  // that pipe, the shell would block and done would never arrive.
  EXPECT_EQ(readCreateProcess(cp, ""), "done\n");
  EXPECT_EQ(openDescriptors(), before);
}

TEST(Runners, RunProcessClosesHandedOverHandles) {
  auto [r, w] = createPipe();
  ProcessHandle ph = runProcess("sh", {"-c", "echo hi"}, std::nullopt, std::nullopt, std::nullopt, w, stderrHandle());
  EXPECT_FALSE(w.isOpen());
  EXPECT_TRUE(stderrHandle().isOpen());
  // Reading to the end returns only when no write end is left open; the parent's copy w must be
  // closed by then, or this would hang.
  EXPECT_EQ(hGetContents(r), "hi\n");
  EXPECT_EQ(waitForProcess(ph), ExitSuccess());

  auto [in, out, err, ph2] = runInteractiveCommand("cat; echo e >&2");
  hPutStr(in, "ping");
  // cat ends at end of input, so the write end has to be closed before the output is read to its
  // end.
  hClose(in);
  EXPECT_EQ(hGetContents(out), "ping");
  EXPECT_EQ(hGetContents(err), "e\n");
  EXPECT_EQ(waitForProcess(ph2), ExitSuccess());
}

TEST(Runners, WritingToAGoneReaderRaisesBrokenPipe) {
  auto hs = runInteractiveProcess("true", {}, std::nullopt, std::nullopt);
  const Handle& in = std::get<0>(hs);
  // Waiting first makes sure that the child's read end is gone, so the write fails for certain and
  // not by timing.
  EXPECT_EQ(waitForProcess(std::get<3>(hs)), ExitSuccess());
  Kern::IOError e = ioErrorOf([&] { hPutStr(in, std::string(1 << 20, 'x')); });
  EXPECT_EQ(e.kind(), Kern::IOError::Kind::ResourceVanished);
  EXPECT_EQ(e.errnoValue(), std::optional<int>(EPIPE));
  sigset_t pending;
  sigpending(&pending);
  // A write to a broken pipe also raises SIGPIPE. If it were blocked and left pending here, it
  // would strike as soon as the thread unblocked it.
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

// An asynchronous exception while a runner waits terminates the child, gives
// the delegation back and reaps the child.
TEST(Interruption, EveryWaitingFormCleansUp) {
  const std::pair<const char*, std::function<void(const std::string&)>> forms[] = {
      {"callCommand", [](const std::string& c) { callCommand(c); }},
      {"system", [](const std::string& c) { (void)SP::system(c); }},
      {"readCreateProcess", [](const std::string& c) { (void)readCreateProcess(shell(c), "input"); }},
      {"readCreateProcessWithExitCode",
       [](const std::string& c) { (void)readCreateProcessWithExitCode(shell(c), "input"); }},
      {"withCreateProcess",
       [](const std::string& c) {
         withCreateProcess(delegating(shell(c)),
                           [](auto&&, auto&&, auto&&, const ProcessHandle& p) { return waitForProcess(p); });
       }},
  };
  for (const auto& form : forms) {
    const char* name = form.first;
    const std::function<void(const std::string&)>& run = form.second;
    const std::string path = tempPath("pid");
    const std::string command = sleeperWritingPid(path);
    auto finished = Conc::newEmptyMVar<std::monostate>();
    Conc::ThreadId t = Conc::forkIO([&run, command, finished] {
      try {
        run(command);
      } catch (...) {
        // finished is filled on both ways out, or the take below would hang. The exception is then
        // thrown on, as the runner raised it.
        finished.put(std::monostate{});
        throw;
      }
      finished.put(std::monostate{});
    });
    // The pid appears once the command really runs, so the kill below hits a runner with a live
    // child. exec keeps the pid, so it names the sleep itself.
    pid_t pid = readPid(path);
    ASSERT_GT(pid, 0) << name;
    Conc::killThread(t);
    // Also keeps run valid: the thread refers to this loop's form, and the loop must not move on
    // before the thread has finished with it.
    finished.take();
    EXPECT_TRUE(reaped(pid)) << name;
    EXPECT_EQ(detail::delegationCount(), std::nullopt) << name;
  }
}

TEST(Delegation, HandlersSwapOnceAndComeBackWithTheLastChild) {
  MarkedHandlers marked;
  auto a = createProcess(delegating(proc("sleep", {"30"})));
  EXPECT_EQ(sigintHandler(), SIG_IGN);
  EXPECT_EQ(sigquitHandler(), SIG_IGN);
  auto b = createProcess(delegating(proc("sleep", {"30"})));
  EXPECT_EQ(detail::delegationCount(), std::optional<long>(2));
  terminateProcess(std::get<3>(a));
  EXPECT_EQ(waitForProcess(std::get<3>(a)), ExitFailure(-15));
  EXPECT_EQ(detail::delegationCount(), std::optional<long>(1));
  // One delegated child is left, so the signals must stay ignored; the end of the first child just
  // lowers the count from 2 to 1.
  EXPECT_EQ(sigintHandler(), SIG_IGN);
  terminateProcess(std::get<3>(b));
  EXPECT_EQ(waitForProcess(std::get<3>(b)), ExitFailure(-15));
  EXPECT_EQ(detail::delegationCount(), std::nullopt);
  EXPECT_EQ(sigintHandler(), &markerHandler);
  EXPECT_EQ(sigquitHandler(), &markerHandler);
}

TEST(Delegation, AWaitInsideTheBracketEndsTheChildOnce) {
  MarkedHandlers marked;
  // This second child keeps the count visible. It stands at 1, goes to 2 in the bracket and back
  // to 1 in the wait; if the clean-up gave the delegation back again, other's share would be lost
  // and the check below would fail.
  auto other = createProcess(delegating(proc("sleep", {"30"})));
  ExitCode e = withCreateProcess(delegating(shell("exit 5")), [](auto&&, auto&&, auto&&, const ProcessHandle& p) {
    return waitForProcess(p);
  });
  EXPECT_EQ(e, ExitFailure(5));
  // The bracket's clean-up must not stop the same child again.
  EXPECT_EQ(detail::delegationCount(), std::optional<long>(1));
  EXPECT_EQ(sigintHandler(), SIG_IGN);
  // Nor must an interrupted runner.
  EXPECT_THROW(callProcess("sh", {"-c", "kill -INT $$"}), Kern::UserInterrupt);
  EXPECT_EQ(detail::delegationCount(), std::optional<long>(1));
  cleanupProcess(other);
  // cleanupProcess gives the delegation back itself, before the wait below fetches the exit code.
  EXPECT_EQ(detail::delegationCount(), std::nullopt);
  EXPECT_EQ(waitForProcess(std::get<3>(other)), ExitFailure(-15));
  EXPECT_EQ(sigintHandler(), &markerHandler);
}

TEST(Delegation, ChildDyingOfCtrlCInterruptsTheWaiter) {
  MarkedHandlers marked;
  EXPECT_THROW(callProcess("sh", {"-c", "kill -INT $$"}), Kern::UserInterrupt);
  EXPECT_THROW((void)SP::system("kill -QUIT $$"), Kern::UserInterrupt);
  EXPECT_EQ(detail::delegationCount(), std::nullopt);
  EXPECT_EQ(sigintHandler(), &markerHandler);
  // The child really gets Ctrl-C: SIGINT to its group ends it, not the parent.
  CreateProcess cp = delegating(proc("sleep", {"30"}));
  // The child gets a group of its own, so the SIGINT sent to that group does not reach the test
  // program.
  cp.create_group = true;
  auto hs = createProcess(cp);
  interruptProcessGroupOf(std::get<3>(hs));
  EXPECT_THROW(waitForProcess(std::get<3>(hs)), Kern::UserInterrupt);
  interruptProcessGroupOf(std::get<3>(hs));  // closed: nothing
  EXPECT_EQ(detail::delegationCount(), std::nullopt);

  // Only death by SIGINT (-2) or SIGQUIT (-3) raises. 130 is how a shell reports a command ended
  // by SIGINT, 128 + 2, but here it is an ordinary exit code, as is a positive 2.
  const std::pair<ExitCode, bool> codes[] = {{ExitFailure(-2), true},   {ExitFailure(-3), true},
                                             {ExitFailure(-15), false}, {ExitFailure(130), false},
                                             {ExitSuccess(), false},    {ExitFailure(2), false}};
  for (const auto& [code, raises] : codes) {
    startDelegateControlC();
    bool raised = false;
    try {
      endDelegateControlC(code);
    } catch (const Kern::UserInterrupt&) {
      raised = true;
    }
    EXPECT_EQ(raised, raises) << code.code();
    // The delegation must be given back whether or not the call threw.
    EXPECT_EQ(detail::delegationCount(), std::nullopt);
  }
  stopDelegateControlC();  // with nothing delegated: harmless
  EXPECT_EQ(detail::delegationCount(), std::nullopt);
}

TEST(Delegation, FailedStartsAndSignalValues) {
  EXPECT_THROW((void)rawSystem("/nonexistent/prog", {}), Kern::IOError);
  // A start that fails has no child whose end could give the delegation back, so the failing call
  // must do that itself.
  EXPECT_EQ(detail::delegationCount(), std::nullopt);
  // Delegation is expected for the first pair alone, where both values are -1. One -1 beside an
  // empty value or beside 2 must leave the handlers and the count as they were.
  const std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> values[] = {
      {-1, -1}, {-1, std::nullopt}, {std::nullopt, -1}, {-1, 2}};
  for (const auto& [i, q] : values) {
    auto hs = runGenProcess_("runGenProcess_", proc("sleep", {"30"}), i, q);
    bool both = i && q && *i == -1 && *q == -1;
    EXPECT_EQ(std::get<3>(hs).mb_delegate_ctlc, both);
    EXPECT_EQ(detail::delegationCount().has_value(), both);
    terminateProcess(std::get<3>(hs));
    (void)waitForProcess(std::get<3>(hs));
    EXPECT_EQ(detail::delegationCount(), std::nullopt);
  }
}
