// The C start layer: both start paths, the step texts of failures, status
// encoding, descriptor set-up, and that no child is left behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TempDirectory.hpp"
#include "runProcess.h"

namespace {

struct Start {
  pid_t pid;
  int err;
  const char* step;
  int32_t in = -1, out = -1, errFd = -1;
};

Start start(std::vector<std::string> args, int32_t inReq, int32_t outReq, int32_t errReq, int32_t flags = 0,
            const char* dir = nullptr, const gid_t* gid = nullptr, const uid_t* uid = nullptr) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Start s{};
  s.step = "untouched";
  s.pid = runInteractiveProcess(argv.data(), dir, nullptr, inReq, outReq, errReq, &s.in, &s.out, &s.errFd, gid, uid,
                                flags, &s.step);
  s.err = errno;
  return s;
}

int32_t waitCode(pid_t pid) {
  int32_t code = 12345;
  EXPECT_EQ(waitForProcess(pid, &code), 0);
  return code;
}

std::string readAll(int fd) {
  std::string s;
  char buf[4096];
  for (;;) {
    ssize_t r = read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    s.append(buf, static_cast<std::size_t>(r));
  }
  close(fd);
  return s;
}

// No child of this process is left, running or unreaped.
void expectNoChildren() {
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// Runs body in a forked helper process (so it may change its own standard
// descriptors) and gives its exit status.
template <class F>
int inHelper(F body) {
  pid_t p = fork();
  if (p == 0) _exit(body());
  int st = 0;
  waitpid(p, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : 200;
}

const int32_t forkFlags[] = {0, RUN_PROCESS_IN_CLOSE_FDS};

// The mask of blocked signals of a process, as /proc shows it.
std::string blockedSignals(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("SigBlk:", 0) == 0) return line.substr(line.find_first_not_of(" \t", 7));
  return "missing";
}

// PATH set for one test (the test program runs no other thread meanwhile).
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path) {
    if (const char* p = ::getenv("PATH")) old_ = p;
    ::setenv("PATH", path.c_str(), 1);
  }
  ~ScopedPath() {
    if (old_)
      ::setenv("PATH", old_->c_str(), 1);
    else
      ::unsetenv("PATH");
  }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace

TEST(NativeSpawn, ExitCodesAndSignals) {
  for (int32_t flags : forkFlags) {
    const std::pair<const char*, int32_t> cases[] = {
        {"exit 0", 0}, {"exit 3", 3}, {"exit 255", 255}, {"kill -9 $$", -9}, {"kill -TERM $$", -15}};
    for (const auto& [script, code] : cases) {
      Start s = start({"/bin/sh", "-c", script}, 0, 1, 2, flags);
      ASSERT_GT(s.pid, 0) << s.step;
      EXPECT_EQ(s.step, nullptr);
      EXPECT_EQ(waitCode(s.pid), code) << script << " flags " << flags;
    }
  }
  expectNoChildren();
}

TEST(NativeSpawn, MissingProgramNamesItsStep) {
  Start s = start({"/nonexistent/program"}, 0, 1, 2);
  EXPECT_EQ(s.pid, -1);
  EXPECT_STREQ(s.step, "posix_spawnp");
  EXPECT_EQ(s.err, ENOENT);
  // The fork path reports exec's error through the 12-byte report and reaps
  // the child, which exited with 127.
  for (int32_t flags : {RUN_PROCESS_IN_CLOSE_FDS, RUN_PROCESS_IN_NEW_GROUP, RUN_PROCESS_NEW_SESSION}) {
    Start f = start({"/nonexistent/program"}, SPAWN_REQ_PIPE, SPAWN_REQ_PIPE, 2, flags);
    EXPECT_EQ(f.pid, -1);
    EXPECT_STREQ(f.step, "exec");
    EXPECT_EQ(f.err, ENOENT);
  }
  Start d = start({"/bin/true"}, 0, 1, 2, 0, "/nonexistent/dir");
  EXPECT_EQ(d.pid, -1);
  EXPECT_STREQ(d.step, "chdir");
  EXPECT_EQ(d.err, ENOENT);
  expectNoChildren();
}

TEST(NativeSpawn, PipesAndAbsentStreams) {
  for (int32_t flags : forkFlags) {
    Start s = start({"/bin/sh", "-c", "cat; echo err >&2; test -e /proc/self/fd/0 <&-; echo $? >&2"},
                    SPAWN_REQ_PIPE, SPAWN_REQ_PIPE, SPAWN_REQ_PIPE, flags);
    ASSERT_GT(s.pid, 0);
    for (int fd : {s.in, s.out, s.errFd}) EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    ASSERT_EQ(write(s.in, "abc", 3), 3);
    close(s.in);
    EXPECT_EQ(readAll(s.out), "abc");
    EXPECT_EQ(readAll(s.errFd), "err\n1\n");
    EXPECT_EQ(waitCode(s.pid), 0);

    // A stream asked as absent starts closed, on both paths.
    Start n = start({"/bin/sh", "-c", "if [ -e /proc/self/fd/0 ]; then echo open; else echo closed; fi"},
                    SPAWN_REQ_NONE, SPAWN_REQ_PIPE, 2, flags);
    ASSERT_GT(n.pid, 0);
    EXPECT_EQ(readAll(n.out), "closed\n") << flags;
    EXPECT_EQ(waitCode(n.pid), 0);
  }
  expectNoChildren();
}

TEST(NativeSpawn, CloseFdsClosesInheritedDescriptors) {
  int leaked = open("/dev/null", O_RDONLY);  // inheritable on purpose
  ASSERT_GE(leaked, 3);
  const std::string test = "test -e /proc/self/fd/" + std::to_string(leaked);
  Start keep = start({"/bin/sh", "-c", test}, 0, 1, 2, 0);
  EXPECT_EQ(waitCode(keep.pid), 0);
  Start closed = start({"/bin/sh", "-c", test}, 0, 1, 2, RUN_PROCESS_IN_CLOSE_FDS);
  EXPECT_EQ(waitCode(closed.pid), 1);
  close(leaked);
  EXPECT_GT(get_max_fd(), 0);
}

TEST(NativeSpawn, GroupAndSession) {
  Start g = start({"/bin/sh", "-c", "ps -o pgid= -p $$ 2>/dev/null || cut -d' ' -f5 /proc/$$/stat"}, 0,
                  SPAWN_REQ_PIPE, 2, RUN_PROCESS_IN_NEW_GROUP);
  ASSERT_GT(g.pid, 0);
  std::string pgid = readAll(g.out);
  EXPECT_EQ(std::stoi(pgid), g.pid);
  EXPECT_EQ(waitCode(g.pid), 0);
  // Both flags: the child's own setsid wins, also when a real fork (a given
  // group) lets the parent run on before the child.
  const gid_t ownGroup = getgid();
  for (const gid_t* gid : {static_cast<const gid_t*>(nullptr), geteuid() == 0 ? &ownGroup : nullptr}) {
    Start s = start({"/bin/sh", "-c", "cut -d' ' -f5,6 /proc/$$/stat"}, 0, SPAWN_REQ_PIPE, 2,
                    RUN_PROCESS_NEW_SESSION | RUN_PROCESS_IN_NEW_GROUP, nullptr, gid);
    ASSERT_GT(s.pid, 0);
    EXPECT_EQ(readAll(s.out), std::to_string(s.pid) + " " + std::to_string(s.pid) + "\n");
    EXPECT_EQ(waitCode(s.pid), 0);
  }
}

TEST(NativeSpawn, SwappedStandardHandlesKeepTheirTargets) {
  // Standard output and error handed over crosswise: out goes to 2, err to 1.
  int a[2], b[2];
  ASSERT_EQ(pipe(a), 0);
  ASSERT_EQ(pipe(b), 0);
  int rc = inHelper([&] {
    dup2(a[1], 1);
    dup2(b[1], 2);
    close(a[0]);
    close(b[0]);
    Start s = start({"/bin/sh", "-c", "echo out; echo err >&2"}, 0, 2, 1);
    if (s.pid < 0) return 1;
    int32_t code;
    return waitForProcess(s.pid, &code) == 0 && code == 0 ? 0 : 2;
  });
  close(a[1]);
  close(b[1]);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(readAll(a[0]), "err\n");
  EXPECT_EQ(readAll(b[0]), "out\n");
}

TEST(NativeSpawn, ParentWithClosedStandardDescriptors) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  for (int32_t flags : forkFlags) {
    int rc = inHelper([&] {
      close(report[0]);
      close(0);
      close(1);
      close(2);
      Start s = start({"/bin/cat"}, SPAWN_REQ_PIPE, SPAWN_REQ_PIPE, SPAWN_REQ_NONE, flags);
      if (s.pid < 0) return 1;
      if (write(s.in, "through", 7) != 7) return 2;
      close(s.in);
      std::string got = readAll(s.out);
      int32_t code;
      if (waitForProcess(s.pid, &code) != 0 || code != 0) return 3;
      return got == "through" ? 0 : 4;
    });
    EXPECT_EQ(rc, 0) << flags;
  }
  close(report[1]);
  close(report[0]);
}

TEST(NativeWait, PollAndTerminate) {
  Start s = start({"/bin/sleep", "30"}, 0, 1, 2);
  ASSERT_GT(s.pid, 0);
  int32_t code = 77;
  EXPECT_EQ(getProcessExitCode(s.pid, &code), 0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(terminateProcess(s.pid), 0);
  while (getProcessExitCode(s.pid, &code) == 0) usleep(1000);
  EXPECT_EQ(code, -15);
  // A status that is gone is a failure, never an exit with 0.
  EXPECT_EQ(getProcessExitCode(s.pid, &code), -1);
  EXPECT_EQ(errno, ECHILD);
  EXPECT_EQ(waitForProcess(s.pid, &code), -1);
  EXPECT_EQ(errno, ECHILD);
  EXPECT_EQ(terminateProcess(s.pid), -1);
  EXPECT_EQ(errno, ESRCH);
  expectNoChildren();
}

TEST(NativeIds, UserWithoutGroupTakesTheUsersGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  const uid_t nobody = 65534;
  Start s = start({"/bin/sh", "-c", "id -u; id -g; id -G"}, 0, SPAWN_REQ_PIPE, 2, 0, nullptr, nullptr, &nobody);
  ASSERT_GT(s.pid, 0) << s.step;
  EXPECT_EQ(readAll(s.out), "65534\n65534\n65534\n");
  EXPECT_EQ(waitCode(s.pid), 0);
  // A group alone drops a root parent's supplementary groups.
  const gid_t group = 65534;
  Start g = start({"/bin/sh", "-c", "id -g; id -G"}, 0, SPAWN_REQ_PIPE, 2, 0, nullptr, &group, nullptr);
  ASSERT_GT(g.pid, 0) << g.step;
  EXPECT_EQ(readAll(g.out), "65534\n65534\n");
  EXPECT_EQ(waitCode(g.pid), 0);
  const uid_t unknown = 4000000;
  Start u = start({"/bin/true"}, 0, 1, 2, 0, nullptr, nullptr, &unknown);
  EXPECT_EQ(u.pid, -1);
  EXPECT_STREQ(u.step, "getpwuid");
  expectNoChildren();
}

TEST(NativeSpawn, ChildStartsWithNoSignalBlocked) {
  // Started from a thread that blocks every signal (as a signal action's
  // thread does), the child must still be one that SIGTERM ends.
  for (int32_t flags : forkFlags) {
    Start s{};
    std::thread starter([&] {
      sigset_t all;
      sigfillset(&all);
      pthread_sigmask(SIG_SETMASK, &all, nullptr);
      s = start({"/bin/sleep", "30"}, 0, 1, 2, flags);
    });
    starter.join();
    ASSERT_GT(s.pid, 0) << s.step;
    EXPECT_EQ(blockedSignals(s.pid), "0000000000000000") << "flags " << flags;
    EXPECT_EQ(terminateProcess(s.pid), 0);
    int32_t code = 0;
    for (int i = 0; i < 2000 && getProcessExitCode(s.pid, &code) == 0; i++) usleep(1000);
    if (code == 0) {  // SIGTERM did nothing: end it anyway
      kill(s.pid, SIGKILL);
      code = waitCode(s.pid);
    }
    EXPECT_EQ(code, -15) << "flags " << flags;
  }
  expectNoChildren();
}

TEST(NativeSpawn, CloseOnExecDescriptorOnItsOwnSlotReachesTheChild) {
  // A program that closed a standard descriptor and opened something
  // close-on-exec there hands that descriptor over as the same slot.
  KernTest::TempDirectory dir("spawn_slot");
  const std::string log = dir.file("log");
  for (int32_t flags : forkFlags) {
    int rc = inHelper([&] {
      close(1);
      if (open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) != 1) return 1;
      Start s = start({"/bin/echo", "logged"}, 0, 1, 2, flags);
      if (s.pid < 0) return 2;
      int32_t code;
      return waitForProcess(s.pid, &code) == 0 && code == 0 ? 0 : 3;
    });
    EXPECT_EQ(rc, 0) << "flags " << flags;
    EXPECT_EQ(dir.read("log"), "logged\n") << "flags " << flags;

    int report[2];
    ASSERT_EQ(pipe(report), 0);
    rc = inHelper([&] {
      close(report[0]);
      close(0);
      int p[2];
      if (pipe2(p, O_CLOEXEC) != 0 || p[0] != 0) return 1;
      if (write(p[1], "ping", 4) != 4) return 2;
      close(p[1]);
      Start s = start({"/bin/cat"}, 0, report[1], 2, flags);
      if (s.pid < 0) return 3;
      int32_t code;
      return waitForProcess(s.pid, &code) == 0 && code == 0 ? 0 : 4;
    });
    close(report[1]);
    EXPECT_EQ(rc, 0) << "flags " << flags;
    EXPECT_EQ(readAll(report[0]), "ping") << "flags " << flags;
  }
}

TEST(NativeSpawn, BothPathsAgreeOnFilesTheKernelRefuses) {
  // The program search of both paths: a file without "#!" is refused with
  // ENOEXEC (never run through /bin/sh), one without the execute bit gives
  // EACCES, found by path or through PATH.
  KernTest::TempDirectory dir("spawn_exec");
  const std::string marker = dir.file("ran");
  dir.write("plain", "touch " + marker + "\n");
  dir.write("unexecutable", "#!/bin/sh\ntouch " + marker + "\n");
  ASSERT_EQ(chmod(dir.file("plain").c_str(), 0755), 0);
  ASSERT_EQ(chmod(dir.file("unexecutable").c_str(), 0644), 0);
  const ScopedPath path("/nonexistent:" + dir.path + ":/usr/bin:/bin");
  const std::pair<std::string, int> cases[] = {
      {dir.file("plain"), ENOEXEC}, {"plain", ENOEXEC},
      {dir.file("unexecutable"), EACCES}, {"unexecutable", EACCES},
      {"no-such-program-here", ENOENT}, {"", ENOENT},
      {"true", 0},
  };
  for (const auto& [program, expected] : cases) {
    for (int32_t flags : forkFlags) {
      Start s = start({program}, 0, 1, 2, flags);
      if (expected == 0) {
        ASSERT_GT(s.pid, 0) << program << " flags " << flags << ": " << s.step;
        EXPECT_EQ(waitCode(s.pid), 0);
        continue;
      }
      EXPECT_EQ(s.pid, -1) << program << " flags " << flags;
      EXPECT_EQ(s.err, expected) << program << " flags " << flags << ": " << std::strerror(s.err);
      EXPECT_STREQ(s.step, flags ? "exec" : "posix_spawnp") << program;
    }
  }
  EXPECT_NE(access(marker.c_str(), F_OK), 0) << "a refused file ran";
  expectNoChildren();
}
