#include <System/ReplaceFile.hpp>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <Kern/Exception.hpp>

#include "ForkChild.hpp"
#include "TempDirectory.hpp"

namespace {

namespace RF = System::ReplaceFile;

// A fresh directory under /tmp that any user may write in.
struct Dir : KernTest::TempDirectory {
  Dir() : TempDirectory("replacefile") { ::chmod(path.c_str(), 0777); }
};

void put(const std::string& path, const std::string& bytes) {
  const std::string_view one[] = {bytes};
  RF::replaceFile(path, one);
}

// The exit code of a child that says the kernel refused it a namespace.
constexpr int refused = 77;

// Runs body in a forked child, whose return value is its exit code (an
// exception it lets out: 1, told on stderr); gives the exit code, or 128 and
// the signal that ended it.
template <class Body>
int inChild(Body&& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    int code = 1;
    try {
      code = body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child: %s\n", e.what());
    }
    ::_exit(code);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool writeTo(const char* path, const std::string& text) {
  std::ofstream f(path);
  f << text << std::flush;
  return f.good();
}

// Covers /proc with an empty file system, so that an unnamed file cannot be
// linked through /proc/self/fd.
bool coverProc() {
  return ::mount("none", "/proc", "tmpfs", 0, "size=4k") == 0 && ::access("/proc/self/fd", F_OK) != 0;
}

// Into a mount namespace of its own (and the namespaces of flags): a user
// without the privilege for it gets a user namespace of its own first, in
// which it keeps its ids. False where the kernel refuses them.
bool isolate(int flags) {
  if (::unshare(CLONE_NEWNS | flags) != 0) {
    const uid_t u = ::geteuid();
    const gid_t g = ::getegid();
    if (errno != EPERM || ::unshare(CLONE_NEWUSER | CLONE_NEWNS | flags) != 0) return false;
    if (!writeTo("/proc/self/setgroups", "deny") ||
        !writeTo("/proc/self/uid_map", std::to_string(u) + " " + std::to_string(u) + " 1") ||
        !writeTo("/proc/self/gid_map", std::to_string(g) + " " + std::to_string(g) + " 1")) {
      return false;
    }
  }
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool hideProc() { return isolate(0) && coverProc(); }

#define SKIP_IF_REFUSED(code) \
  if ((code) == refused) GTEST_SKIP() << "the kernel refuses this process a new mount or pid namespace (unshare)"

// The producer runs once, also where the unnamed file it filled cannot be
// linked: a producer that can give its data only once (from a pipe) leaves
// the whole of it, over an old file or a new one.
TEST(ReplaceFile, TheProducerRunsOnceWhereTheUnnamedFileCannotBeLinked) {
  for (const bool existed : {true, false}) {
    Dir d;
    if (existed) d.write("f", "old contents\n");
    std::string data;
    for (int i = 0; i < 5000; ++i) data += "line " + std::to_string(i) + " from a pipe\n";
    const int code = inChild([&] {
      if (!hideProc()) return refused;
      int p[2];
      if (::pipe(p) != 0) return 2;
      const pid_t feeder = ::fork();
      if (feeder == 0) {
        ::close(p[0]);
        for (std::size_t at = 0; at < data.size();)
          at += static_cast<std::size_t>(std::max<ssize_t>(0, ::write(p[1], data.data() + at, data.size() - at)));
        ::_exit(0);
      }
      ::close(p[1]);
      int runs = 0;
      RF::replaceFileWith(d.file("f"), [&](const RF::Write& write) {
        ++runs;
        char buf[4096];
        for (ssize_t k; (k = ::read(p[0], buf, sizeof buf)) > 0;) write({buf, static_cast<std::size_t>(k)});
      });
      ::waitpid(feeder, nullptr, 0);
      return runs == 1 ? 0 : 3;
    });
    SKIP_IF_REFUSED(code);
    EXPECT_EQ(code, 0) << "existed " << existed;
    EXPECT_TRUE(d.read("f") == data) << "existed " << existed << ": " << d.read("f").size() << " bytes";
    EXPECT_EQ(d.names(), std::vector<std::string>{"f"});
  }
}

// Files beside the target that only look like a writer's temporary files
// are the user's, and stay: every write of the target leaves them as they
// were.
TEST(ReplaceFile, FilesThatLookLikeTemporariesAreLeftAlone) {
  Dir d;
  const std::vector<std::string> regular = {
      ".notes.txt.30-backup",
      ".notes.txt.9999999-backup",
      ".notes.txt.123-abcdef",
      ".notes.txt.replacing-",
      ".notes.txt.replacing-0123456789abcde",  // one digit short
      ".notes.txt.replacing-0123456789ABCDEF",
      ".notes.txt.replacing-0123456789abcdef.bak",
      "notes.txt.replacing-0123456789abcdef",
  };
  for (const std::string& n : regular) d.write(n, "kept: " + n);
  // The form exactly, but no regular file.
  ASSERT_EQ(::symlink("notes.txt", d.file(".notes.txt.replacing-0123456789abcdef").c_str()), 0);
  ASSERT_EQ(::mkdir(d.file(".notes.txt.replacing-fedcba9876543210").c_str(), 0755), 0);
  const std::vector<std::string> before = d.names();
  d.write("notes.txt", "old");
  for (int i = 0; i < 3; ++i) {
    put(d.file("notes.txt"), "new " + std::to_string(i));
    std::vector<std::string> now = d.names();
    std::erase(now, "notes.txt");
    ASSERT_EQ(now, before);
  }
  for (const std::string& n : regular) EXPECT_EQ(d.read(n), "kept: " + n);
  EXPECT_EQ(d.read("notes.txt"), "new 2");
}

// A writer in a child of its own, with /proc hidden so that it names its
// temporary files, which writes large contents over target until told to
// stop. In a pid namespace of its own, it runs there as pid nsPid.
class Writer {
 public:
  Writer(const std::string& target, std::optional<pid_t> nsPid) {
    int go[2], stop[2];
    if (::pipe(go) != 0 || ::pipe(stop) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(go[0]);
      ::close(stop[1]);
      if (nsPid) {
        if (!isolate(CLONE_NEWPID)) ::_exit(refused);
        ::_exit(waitFor(inNamespace(target, *nsPid, go[1], stop[0])));
      }
      if (!hideProc()) ::_exit(refused);
      ::_exit(run(target, go[1], stop[0]));
    }
    ::close(go[1]);
    ::close(stop[0]);
    stop_ = stop[1];
    char c = 0;
    started_ = ::read(go[0], &c, 1) == 1;
    ::close(go[0]);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() {
    if (pid_ > 0) (void)finish();
    if (stop_ >= 0) ::close(stop_);
  }
  // Started and not ended.
  [[nodiscard]] bool running() {
    int status = 0;
    if (started_ && !code_ && ::waitpid(pid_, &status, WNOHANG) == pid_) {
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return started_ && !code_;
  }
  // Tells it to stop; its exit code.
  int finish() {
    if (stop_ >= 0) ::close(stop_);
    stop_ = -1;
    if (!code_) code_ = waitFor(pid_);
    pid_ = -1;
    return *code_;
  }
  void kill() const { ::kill(pid_, SIGKILL); }

 private:
  static int waitFor(pid_t p) {
    int status = 0;
    while (::waitpid(p, &status, 0) < 0) {
      if (errno != EINTR) return 126;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // The namespace's first process mounts its own /proc to choose the
  // writer's pid, which the writer then covers.
  static pid_t inNamespace(const std::string& target, pid_t nsPid, int go, int stop) {
    const pid_t init = ::fork();
    if (init != 0) return init;
    if (::mount("proc", "/proc", "proc", 0, nullptr) != 0) ::_exit(refused);
    writeTo("/proc/sys/kernel/ns_last_pid", std::to_string(nsPid - 1));
    const pid_t writer = ::fork();
    if (writer == 0) {
      if (::getpid() != nsPid || !coverProc()) ::_exit(4);
      ::_exit(run(target, go, stop));
    }
    ::_exit(waitFor(writer));
  }
  // Each write makes the file afresh, which takes the way through a named
  // temporary file whoever owns it.
  static int run(const std::string& target, int go, int stop) {
    const std::string big(8 << 20, 'w');
    (void)!::write(go, "x", 1);
    for (;;) {
      pollfd p{stop, POLLIN, 0};
      if (::poll(&p, 1, 0) != 0) return 0;
      try {
        ::unlink(target.c_str());
        put(target, big);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "writer: %s\n", e.what());
        return 1;
      }
    }
  }
  pid_t pid_ = -1;
  int stop_ = -1;
  bool started_ = false;
  std::optional<int> code_;
};

// Names beside the target other than the target: the temporaries of writers
// under way or killed.
std::vector<std::string> others(const Dir& d) {
  std::vector<std::string> n = d.names();
  std::erase(n, "f");
  return n;
}

// A pid no process of this namespace has.
pid_t freePid() {
  for (pid_t p = 30000;; --p) {
    if (::kill(p, 0) != 0 && errno == ESRCH) return p;
  }
}

// A writer whose pid means nothing here (another pid namespace, or another
// host of a shared file system) keeps its temporary file while ordinary
// writes of the same file run: each of its writes completes.
TEST(ReplaceFile, AWriterInAnotherPidNamespaceKeepsItsTemporary) {
  Dir d;
  d.write("f", "old");
  Writer w(d.file("f"), freePid());
  int overlapped = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (w.running() && overlapped < 20 && std::chrono::steady_clock::now() < deadline) {
    const bool busy = !others(d).empty();
    put(d.file("f"), "ordinary");
    overlapped += busy;
  }
  const int code = w.finish();
  SKIP_IF_REFUSED(code);
  EXPECT_EQ(code, 0) << "the other writer failed";
  EXPECT_GE(overlapped, 20) << "the writes did not overlap";
  put(d.file("f"), "last");
  EXPECT_EQ(d.names(), std::vector<std::string>{"f"});
  EXPECT_EQ(d.read("f"), "last");
}

// A writer killed while its temporary file has a name leaves it behind; the
// next write of the target removes it.
TEST(ReplaceFile, AKilledWritersTemporaryIsRemovedByTheNextWrite) {
  int caught = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int round = 0; round < 200 && caught < 3 && std::chrono::steady_clock::now() < deadline; ++round) {
    Dir d;
    d.write("f", "old");
    Writer w(d.file("f"), std::nullopt);
    while (w.running() && others(d).empty() && std::chrono::steady_clock::now() < deadline) {
    }
    w.kill();
    const int code = w.finish();
    SKIP_IF_REFUSED(code);
    ASSERT_EQ(code, 128 + SIGKILL);
    if (others(d).empty()) continue;  // renamed before the kill landed
    ++caught;
    put(d.file("f"), "next");
    EXPECT_EQ(d.names(), std::vector<std::string>{"f"});
    EXPECT_EQ(d.read("f"), "next");
  }
  EXPECT_EQ(caught, 3);
}

// A producer that raises leaves the old file, with all its links, and
// nothing else.
TEST(ReplaceFile, ARaisingProducerLeavesTheOldFile) {
  for (const bool linked : {false, true}) {
    Dir d;
    d.write("f", "old");
    if (linked) {
      ASSERT_EQ(::link(d.file("f").c_str(), d.file("g").c_str()), 0);
    }
    const std::vector<std::string> before = d.names();
    EXPECT_THROW(RF::replaceFileWith(d.file("f"),
                                     [](const RF::Write& write) {
                                       write("half");
                                       throw std::runtime_error("producer");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(d.names(), before);
    EXPECT_EQ(d.read("f"), "old");
    if (linked) {
      EXPECT_EQ(d.read("g"), "old");
    }
  }
}

// Drops a capability from this process's effective and permitted sets.
bool dropCapability(int cap) {
  __user_cap_header_struct h{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct d[2]{};
  if (::syscall(SYS_capget, &h, d) != 0) return false;
  d[cap / 32].effective &= ~(1u << (cap % 32));
  d[cap / 32].permitted &= ~(1u << (cap % 32));
  return ::syscall(SYS_capset, &h, d) == 0;
}

// Becomes the user uid with gid its only group, for good.
bool becomeUser(uid_t uid, gid_t gid) {
  return ::setgroups(1, &gid) == 0 && ::setresgid(gid, gid, gid) == 0 && ::setresuid(uid, uid, uid) == 0;
}

// Runs body in a child as the user uid, whose only group is gid; true if it
// returned true.
bool asUser(uid_t uid, gid_t gid, const std::function<bool()>& body) {
  return inChild([&] {
           if (!becomeUser(uid, gid)) return 2;
           return body() ? 0 : 3;
         }) == 0;
}

// Who writes and whose file it is. As root the ordinary writer is uid and
// gid 65534 with one supplementary group, the shared one; otherwise it is
// this user, and the shared group one of this user's other groups.
struct Ids {
  bool root = ::geteuid() == 0;
  uid_t ordinaryUid = root ? 65534 : ::geteuid();
  gid_t ordinaryGid = root ? 65534 : ::getegid();
  uid_t otherUid = 4343;
  std::optional<gid_t> shared;
  Ids() {
    if (root) {
      shared = 4242;
      return;
    }
    std::vector<gid_t> g(static_cast<std::size_t>(std::max(0, ::getgroups(0, nullptr))));
    g.resize(static_cast<std::size_t>(std::max(0, ::getgroups(static_cast<int>(g.size()), g.data()))));
    for (const gid_t x : g) {
      if (x != ordinaryGid) shared = x;
    }
  }
};

enum class Who { root, rootWithoutFowner, ordinary };
enum class Owner { ordinary, other };
enum class Group { ordinary, shared };

struct Case {
  const char* what;
  Who writer;
  Owner owner;
  Group group;
  mode_t mode;
  bool linked;
  mode_t after;  // the mode expected afterwards
  bool refusedWrite = false;
};

const Case ownershipCases[] = {
    {"a user's file with a second link, written by root", Who::root, Owner::ordinary, Group::ordinary, 0640, true,
     0640},
    {"a user's file written by root", Who::root, Owner::ordinary, Group::ordinary, 0640, false, 0640},
    {"a set-id program of the user, written by root", Who::root, Owner::ordinary, Group::ordinary, 06755, false, 06755},
    {"another user's set-id program of a shared group, written by root", Who::root, Owner::other, Group::shared, 06755,
     false, 06755},
    // A service that may give files away but not change another's file
    // keeps what it can by a rename, the rest by a write in place.
    {"a user's file written by root without CAP_FOWNER", Who::rootWithoutFowner, Owner::ordinary, Group::ordinary,
     0640, false, 0640},
    {"a user's set-id program written by root without CAP_FOWNER", Who::rootWithoutFowner, Owner::ordinary,
     Group::ordinary, 06755, false, 06755},
    {"one's own file with a second link", Who::ordinary, Owner::ordinary, Group::ordinary, 0640, true, 0640},
    {"one's own file of a shared group", Who::ordinary, Owner::ordinary, Group::shared, 0660, false, 0660},
    {"another's file of a shared group", Who::ordinary, Owner::other, Group::shared, 0660, false, 0660},
    // Written in place by a writer without the privilege to keep them, which
    // clears the set-id bits.
    {"another's set-id program of a shared group", Who::ordinary, Owner::other, Group::shared, 06775, false, 0775},
    {"another's file one may not write", Who::ordinary, Owner::other, Group::ordinary, 0644, false, 0644, true},
};

void checkOwnership(bool procHidden) {
  const Ids ids;
  for (const Case& c : ownershipCases) {
    if ((c.writer != Who::ordinary || c.owner == Owner::other) && !ids.root) continue;  // needs root to set up
    if (c.group == Group::shared && !ids.shared) {
      std::fprintf(stderr, "skipped (this user has no second group): %s\n", c.what);
      continue;
    }
    SCOPED_TRACE(c.what);
    Dir d;
    d.write("f", "old");
    const uid_t uid = c.owner == Owner::ordinary ? ids.ordinaryUid : ids.otherUid;
    const gid_t gid = c.group == Group::ordinary ? ids.ordinaryGid : *ids.shared;
    ASSERT_EQ(::chown(d.file("f").c_str(), uid, gid), 0);
    ASSERT_EQ(::chmod(d.file("f").c_str(), c.mode), 0);
    if (c.linked) {
      ASSERT_EQ(::link(d.file("f").c_str(), d.file("g").c_str()), 0);
    }
    const int code = inChild([&] {
      if (procHidden && !hideProc()) return refused;
      if (c.writer == Who::ordinary && ids.root) {
        const gid_t groups[] = {*ids.shared};
        if (::setgroups(1, groups) != 0 || ::setgid(ids.ordinaryGid) != 0 || ::setuid(ids.ordinaryUid) != 0) return 2;
      }
      if (c.writer == Who::rootWithoutFowner && !dropCapability(CAP_FOWNER)) return 2;
      try {
        put(d.file("f"), "new");
      } catch (const Kern::IOError& e) {
        if (c.refusedWrite) return 0;
        throw;
      }
      return c.refusedWrite ? 3 : 0;
    });
    if (code == refused) GTEST_SKIP() << "the kernel refuses this process a new mount namespace (unshare)";
    EXPECT_EQ(code, 0);
    struct stat st {};
    ASSERT_EQ(::stat(d.file("f").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);
    EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << (st.st_mode & 07777);
    if (st.st_uid != uid) {
      EXPECT_EQ(st.st_mode & 06000, 0u) << "set-id bits on a file whose owner changed";
    }
    EXPECT_EQ(st.st_nlink, c.linked ? 2u : 1u);
    EXPECT_EQ(d.read("f"), c.refusedWrite ? "old" : "new");
    if (c.linked) {
      EXPECT_EQ(d.read("g"), "new");
    }
    EXPECT_EQ(d.names(), c.linked ? (std::vector<std::string>{"f", "g"}) : std::vector<std::string>{"f"});
  }
}

// A replaced file keeps its owner, group, permissions and links; where the
// writer may not keep them, the file is written in place.
TEST(ReplaceFile, OwnerGroupModeAndLinksAreKept) { checkOwnership(false); }

// The same where the contents go to a named temporary file.
TEST(ReplaceFile, OwnerGroupModeAndLinksAreKeptOnTheNamedWayToo) { checkOwnership(true); }

// In a user namespace that cannot name a file's owner and group, they show
// as the overflow ids; a replacement that gave the file those would hand it
// to whoever they map to. The file keeps its real owner and group.
TEST(ReplaceFile, OwnerAndGroupThatTheUserNamespaceCannotNameAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to set up";
  Dir d;
  d.write("f", "old");
  ASSERT_EQ(::chown(d.file("f").c_str(), 4343, 4242), 0);
  ASSERT_EQ(::chmod(d.file("f").c_str(), 0666), 0);
  // Root and the overflow ids are named, the file's owner and group not;
  // only a process outside may write such a map.
  int ready[2], mapped[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(mapped), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    char c = 0;
    const bool isolated = ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
    (void)!::write(ready[1], isolated ? "y" : "n", 1);
    if (!isolated) ::_exit(refused);
    if (::read(mapped[0], &c, 1) != 1 || c != 'y') ::_exit(4);
    struct stat st {};
    if (::stat(d.file("f").c_str(), &st) != 0 || st.st_uid != 65534 || st.st_gid != 65534) ::_exit(2);
    try {
      put(d.file("f"), "new");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child: %s\n", e.what());
      ::_exit(1);
    }
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  const std::string proc = "/proc/" + std::to_string(child) + "/";
  const bool ok = c == 'y' && writeTo((proc + "uid_map").c_str(), "0 0 1\n65534 65534 1\n") &&
                  writeTo((proc + "gid_map").c_str(), "0 0 1\n65534 65534 1\n");
  (void)!::write(mapped[1], ok ? "y" : "n", 1);
  for (const int f : {ready[0], ready[1], mapped[0], mapped[1]}) ::close(f);
  int status = 0;
  ::waitpid(child, &status, 0);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  SKIP_IF_REFUSED(code);
  ASSERT_EQ(code, 0);
  struct stat st {};
  ASSERT_EQ(::stat(d.file("f").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4343u);
  EXPECT_EQ(st.st_gid, 4242u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(d.read("f"), "new");
  EXPECT_EQ(d.names(), std::vector<std::string>{"f"});
}

// Writers replacing one ordinary file at once, each its own contents, while
// a reader reads it: every read finds one writer's contents whole.
TEST(ReplaceFile, ConcurrentWritersOfAOneLinkFileLeaveEveryReadWhole) {
  Dir d;
  constexpr int writers = 8, rounds = 150;
  const auto contents = [](int w) { return std::string(20000 + 7919 * static_cast<std::size_t>(w), 'A' + w); };
  put(d.file("f"), contents(0));
  std::vector<pid_t> children;
  for (int w = 0; w < writers; ++w) {
    const pid_t child = ::fork();
    if (child == 0) {
      try {
        for (int i = 0; i < rounds; ++i) put(d.file("f"), contents(w));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "writer %d: %s\n", w, e.what());
        ::_exit(1);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  int reads = 0, torn = 0;
  std::string example;
  std::vector<int> codes;
  while (codes.size() < children.size()) {
    const std::string now = d.read("f");
    ++reads;
    const int w = now.empty() ? -1 : now[0] - 'A';
    if ((w < 0 || w >= writers || now != contents(w)) && torn++ == 0) {
      example = std::to_string(now.size()) + " bytes, first '" + now.substr(0, 1) + "'";
    }
    for (pid_t& c : children) {
      int status = 0;
      if (c > 0 && ::waitpid(c, &status, WNOHANG) == c) {
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        c = -1;
      }
    }
  }
  EXPECT_EQ(codes, std::vector<int>(writers, 0));
  EXPECT_EQ(torn, 0) << "of " << reads << " reads, for instance " << example;
  EXPECT_EQ(d.names(), std::vector<std::string>{"f"});
}

// A file's bytes, read in large pieces (quick in an unoptimised build too).
std::string slurp(const std::string& path) {
  std::string out;
  const int f = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  char buf[1 << 16];
  for (ssize_t k; f >= 0 && (k = ::read(f, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(k));
  if (f >= 0) ::close(f);
  return out;
}

// Two writers of a file with a second link, both written in place at once:
// the file holds one writer's contents whole, under both names.
TEST(ReplaceFile, TwoInPlaceWritersLeaveOneWritersContentsWhole) {
  const std::string a(2 << 20, 'a'), b(1 << 20, 'b');
  for (int round = 0; round < 30; ++round) {
    Dir d;
    d.write("f", "old");
    ASSERT_EQ(::link(d.file("f").c_str(), d.file("g").c_str()), 0);
    // Both have made their contents before either writes them.
    std::barrier made(2);
    const auto writer = [&](const std::string& contents) {
      RF::replaceFileWith(d.file("f"), [&](const RF::Write& write) {
        write(contents);
        made.arrive_and_wait();
      });
    };
    std::thread other(writer, std::cref(b));
    writer(a);
    other.join();
    const std::string now = slurp(d.file("f"));
    ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes, "
                                      << std::count(now.begin(), now.end(), 'a') << " a, "
                                      << std::count(now.begin(), now.end(), 'b') << " b";
    ASSERT_TRUE(slurp(d.file("g")) == now);
    ASSERT_EQ(d.names(), (std::vector<std::string>{"f", "g"}));
  }
}

// On a full file system a write in place fails before it changes a byte:
// the old file stays whole under both its names, and nothing is left
// beside it. Where there is room, the write goes through.
TEST(ReplaceFile, AWriteInPlaceThatDoesNotFitLeavesTheOldFile) {
  Dir d;
  const int code = inChild([&] {
    if (!isolate(0) || ::mount("tmpfs", d.path.c_str(), "tmpfs", 0, "size=64k") != 0) return refused;
    const std::string old(8 << 10, 'o');
    d.write("f", old);
    if (::link(d.file("f").c_str(), d.file("g").c_str()) != 0) return 2;
    try {
      put(d.file("f"), std::string(40 << 10, 'n'));
      std::fprintf(stderr, "the write did not fail\n");
      return 3;
    } catch (const Kern::IOError& e) {
      if (e.kind() != Kern::IOError::Kind::ResourceExhausted) {
        std::fprintf(stderr, "unexpected: %s\n", e.what());
        return 4;
      }
    }
    if (d.read("f") != old || d.read("g") != old) {
      std::fprintf(stderr, "the old file holds %zu bytes\n", d.read("f").size());
      return 5;
    }
    if (d.names() != std::vector<std::string>{"f", "g"}) return 6;
    const std::string fits(16 << 10, 'n');
    put(d.file("f"), fits);
    return d.read("g") == fits && d.names() == std::vector<std::string>{"f", "g"} ? 0 : 7;
  });
  SKIP_IF_REFUSED(code);
  EXPECT_EQ(code, 0);
}

#if defined(__x86_64__)
bool haveStrace() { return ::access("/usr/bin/strace", X_OK) == 0 || ::access("/bin/strace", X_OK) == 0; }

// A process traced from its start (strace, attached): the system call name
// is made to kill it at its n-th call. Gives the child's exit code, or 128
// and its signal; refused where it cannot be traced.
int underStrace(const std::vector<std::string>& injections, const std::function<int()>& body) {
  int go[2];
  if (::pipe2(go, O_CLOEXEC) != 0) return 2;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(go[1]);
    char c = 0;
    if (::read(go[0], &c, 1) != 1) ::_exit(refused);
    ::_exit(body());
  }
  ::close(go[0]);
  std::vector<std::string> args = {"strace", "-qq", "-o", "/dev/null", "-p", std::to_string(child)};
  for (const std::string& i : injections) {
    args.push_back("-e");
    args.push_back(i);
  }
  const pid_t tracer = ::fork();
  if (tracer == 0) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::close(2);
    ::execvp("strace", argv.data());
    ::_exit(127);
  }
  bool traced = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!traced && ::waitpid(tracer, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("TracerPid:")) traced = std::stoi(line.substr(10)) != 0;
    }
    if (!traced) ::usleep(1000);
  }
  // A child never traced is told so by the end of the pipe.
  if (traced) (void)!::write(go[1], "x", 1);
  ::close(go[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::kill(tracer, SIGTERM);
  ::waitpid(tracer, nullptr, 0);
  if (!traced) return refused;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A writer killed at any system call while it writes a file with a second
// link leaves the old contents or the new ones whole, or the file torn and
// the new contents whole beside it, under the copy's name; the next write
// removes what is left. The same where the kernel refuses to copy between
// the files, and the bytes go through a buffer.
TEST(ReplaceFile, AWriterKilledAtAnyStepOfAWriteInPlaceLeavesAWholeCopy) {
  if (!haveStrace()) GTEST_SKIP() << "no strace to kill the writer at a given system call";
  const std::string old(50000, 'o'), fresh(200000, 'n');
  const std::vector<std::string> calls = {
      "openat", "newfstatat", "fstat",   "fcntl",  "fallocate", "linkat", "rename",         "renameat",
      "renameat2", "copy_file_range", "pread64", "pwrite64", "ftruncate", "fsync", "unlink", "unlinkat",
      "close",  "write",  "sync_file_range", "readlinkat"};
  int kills = 0;
  for (const bool buffered : {false, true}) {
    for (const std::string& call : calls) {
      if (buffered && call != "pread64" && call != "pwrite64") continue;
      for (int n = 1;; ++n) {
        SCOPED_TRACE(call + " call " + std::to_string(n) + (buffered ? ", through a buffer" : ""));
        Dir d;
        d.write("f", old);
        ASSERT_EQ(::link(d.file("f").c_str(), d.file("g").c_str()), 0);
        std::vector<std::string> inject = {"inject=" + call + ":signal=KILL:when=" + std::to_string(n)};
        if (buffered) inject.push_back("inject=copy_file_range:error=EXDEV");
        const int code = underStrace(inject, [&] {
          put(d.file("f"), fresh);
          return 0;
        });
        if (code == refused) GTEST_SKIP() << "strace cannot trace a child here (ptrace refused)";
        ASSERT_TRUE(code == 0 || code == 128 + SIGKILL) << code;
        const std::string now = slurp(d.file("f"));
        ASSERT_TRUE(slurp(d.file("g")) == now);
        std::vector<std::string> copies;
        for (const std::string& name : d.names()) {
          if (name.starts_with(".f.whole-")) copies.push_back(name);
        }
        if (now != old && now != fresh) {
          ASSERT_EQ(copies.size(), 1u) << "torn (" << std::count(now.begin(), now.end(), 'n') << " n, "
                                       << std::count(now.begin(), now.end(), 'o') << " o) and no copy";
          ASSERT_TRUE(slurp(d.file(copies[0])) == fresh);
        }
        // Through either name: the copy belongs to the file, not to the
        // name it was written through.
        put(d.file(n % 2 == 0 ? "g" : "f"), "next");
        ASSERT_EQ(d.read("f"), "next");
        ASSERT_EQ(d.read("g"), "next");
        ASSERT_EQ(d.names(), (std::vector<std::string>{"f", "g"}));
        if (code == 0) break;
        ++kills;
      }
    }
  }
  EXPECT_GT(kills, 20);
}
#endif

// As root, in a sticky directory anyone may write in, where another user
// (uid 65534) owns the target or puts things in its way.
struct Sticky : Dir {
  std::string secret = file("secret");  // root's alone
  std::string dir = file("s");
  Sticky() {
    write("secret", "root's secret");
    ::chmod(secret.c_str(), 0600);
    ::mkdir(dir.c_str(), 0755);
    ::chmod(dir.c_str(), 01777);
  }
  [[nodiscard]] std::string in(const std::string& n) const { return dir + "/" + n; }
  // Runs body as the other user in a child; true if it returned true.
  static bool asOther(const std::function<bool()>& body) { return asUser(65534, 65534, body); }
};

// A symbolic link the other user planted is not followed (the kernel's
// protection of such directories would not follow it either), one of root's
// own is.
TEST(ReplaceFile, ALinkAnotherUserPlantedInAStickyDirectoryIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root and a second user";
  Sticky s;
  ASSERT_TRUE(Sticky::asOther([&] { return ::symlink(s.secret.c_str(), s.in("f").c_str()) == 0; }));
  try {
    put(s.in("f"), "planted");
    ADD_FAILURE() << "the planted link was followed";
  } catch (const Kern::IOError& e) {
    EXPECT_EQ(e.kind(), Kern::IOError::Kind::PermissionDenied) << e.what();
    EXPECT_NE(std::string(e.what()).find("symbolic link"), std::string::npos) << e.what();
  }
  EXPECT_EQ(s.read("secret"), "root's secret");
  ASSERT_EQ(::symlink(s.secret.c_str(), s.in("mine").c_str()), 0);
  put(s.in("mine"), "through root's link");
  EXPECT_EQ(s.read("secret"), "through root's link");
}

// The other user's file with a second link, which root writes in place, is
// swapped while root makes its contents: for a link to root's file, or for
// a pipe nobody reads. Root's bytes land in neither; the write fails at
// once, and the other user's file keeps its contents.
TEST(ReplaceFile, AFileSwappedInAStickyDirectoryWhileWrittenIsNotWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root and a second user";
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a pipe" : "a link");
    Sticky s;
    ASSERT_TRUE(Sticky::asOther([&] {
      const std::string_view one[] = {"the user's"};
      RF::replaceFile(s.in("f"), one);
      return ::link(s.in("f").c_str(), s.in("g").c_str()) == 0;
    }));
    const int code = inChild([&] {
      ::alarm(10);  // a write that blocks on the pipe
      try {
        RF::replaceFileWith(s.in("f"), [&](const RF::Write& write) {
          write("root's bytes");
          if (!Sticky::asOther([&] {
                const std::string swap = s.in("swap");
                return (fifo ? ::mkfifo(swap.c_str(), 0666) : ::symlink(s.secret.c_str(), swap.c_str())) == 0 &&
                       ::rename(swap.c_str(), s.in("f").c_str()) == 0;
              })) {
            ::_exit(2);
          }
        });
      } catch (const Kern::IOError& e) {
        std::fprintf(stderr, "refused: %s\n", e.what());
        return 0;
      }
      return 3;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(s.read("secret"), "root's secret");
    EXPECT_EQ(s.read("s/g"), "the user's");
  }
}

// Names as long as the file system takes, of a new file, a file replaced
// and a file written in place: the temporary names stay within the limit.
TEST(ReplaceFile, NamesNearTheLengthLimitAreWritten) {
  for (const std::size_t length : {std::size_t{227}, std::size_t{236}, std::size_t{255}}) {
    for (const int kind : {0, 1, 2}) {
      SCOPED_TRACE(std::to_string(length) + " bytes, kind " + std::to_string(kind));
      Dir d;
      const std::string name(length, 'n');
      if (kind > 0) d.write(name, "old");
      if (kind == 2) {
        ASSERT_EQ(::link(d.file(name).c_str(), d.file("g").c_str()), 0);
      }
      put(d.file(name), "new");
      EXPECT_EQ(d.read(name), "new");
      EXPECT_EQ(d.names(), kind == 2 ? (std::vector<std::string>{"g", name}) : std::vector<std::string>{name});
    }
  }
}

// The names in a directory, sorted.
std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string hex16(std::uint64_t x) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(x));
  return buf;
}

// An ACL as the kernel keeps it in an extended attribute: a version, then
// (tag, permissions, id) entries in order of tag and id, little-endian.
struct AclEntry {
  std::uint16_t tag;
  std::uint16_t perm;
  std::uint32_t id = 0xffffffffu;
};
constexpr std::uint16_t aclUserObj = 0x01, aclUser = 0x02, aclGroupObj = 0x04, aclMask = 0x10, aclOther = 0x20;
constexpr const char* accessAcl = "system.posix_acl_access";
constexpr const char* defaultAcl = "system.posix_acl_default";

std::string aclBytes(std::initializer_list<AclEntry> entries) {
  std::string b;
  const auto le = [&](std::uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((x >> (8 * i)) & 0xff));
  };
  le(2, 4);
  for (const AclEntry& e : entries) {
    le(e.tag, 2);
    le(e.perm, 2);
    le(e.id, 4);
  }
  return b;
}

// The file's access ACL, or "" where it has none.
std::string aclOf(const std::string& path) {
  char buf[1024];
  const ssize_t n = ::getxattr(path.c_str(), accessAcl, buf, sizeof buf);
  return n < 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

// What the user may do to the file: 1 read it, 2 write it.
int mayAs(uid_t uid, gid_t gid, const std::string& path) {
  return inChild([&] {
    if (!becomeUser(uid, gid)) return 100;
    int may = 0;
    for (const auto& [flags, bit] : {std::pair{O_RDONLY, 1}, std::pair{O_WRONLY, 2}}) {
      const int f = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
      if (f >= 0) may |= bit;
      if (f >= 0) ::close(f);
    }
    return may;
  });
}

// A file's ACL is kept, and none is made up: the user it names keeps the
// rights it gave, the owning group gains none of them (the mode shows the
// ACL's mask in the group's bits), and a file without one gets none from
// its directory's default ACL. On both ways of naming the new file.
TEST(ReplaceFile, AFilesAccessControlListIsKeptAndNoneIsMadeUp) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root and other users";
  constexpr uid_t named = 65534, member = 4343;
  constexpr gid_t group = 4242;
  const std::string fileAclBytes =
      aclBytes({{aclUserObj, 6}, {aclUser, 6, named}, {aclGroupObj, 0}, {aclMask, 6}, {aclOther, 0}});
  const std::string dirAclBytes =
      aclBytes({{aclUserObj, 7}, {aclUser, 6, named}, {aclGroupObj, 5}, {aclMask, 7}, {aclOther, 0}});
  for (const bool procHidden : {false, true}) {
    for (const bool fileAcl : {true, false}) {
      SCOPED_TRACE(std::string(fileAcl ? "a file with an ACL" : "a file without one, in a directory with a default ACL") +
                   (procHidden ? ", /proc hidden" : ""));
      Dir d;
      const std::string f = d.file("f");
      const auto set = [](const std::string& path, const char* name, const std::string& bytes) {
        return ::setxattr(path.c_str(), name, bytes.data(), bytes.size(), 0) == 0 ? 0 : errno;
      };
      if (!fileAcl) {
        const int e = set(d.path, defaultAcl, dirAclBytes);
        if (e == EOPNOTSUPP) GTEST_SKIP() << "no ACLs on this file system";
        ASSERT_EQ(e, 0) << std::strerror(e);
      }
      d.write("f", "old");
      ASSERT_EQ(::chown(f.c_str(), 0, group), 0);
      if (fileAcl) {
        ASSERT_EQ(::chmod(f.c_str(), 0600), 0);
        const int e = set(f, accessAcl, fileAclBytes);
        if (e == EOPNOTSUPP) GTEST_SKIP() << "no ACLs on this file system";
        ASSERT_EQ(e, 0) << std::strerror(e);
      } else {
        ASSERT_EQ(::removexattr(f.c_str(), accessAcl), 0) << "no ACL inherited";
        ASSERT_EQ(::chmod(f.c_str(), 0640), 0);
      }
      struct stat before {}, after {};
      ASSERT_EQ(::stat(f.c_str(), &before), 0);
      const std::string aclBefore = aclOf(f);
      const int namedMay = mayAs(named, named, f), memberMay = mayAs(member, group, f);
      ASSERT_EQ(namedMay, fileAcl ? 3 : 0);
      ASSERT_EQ(memberMay, fileAcl ? 0 : 1);
      const int code = inChild([&] {
        if (procHidden && !hideProc()) return refused;
        put(f, "new");
        return 0;
      });
      SKIP_IF_REFUSED(code);
      ASSERT_EQ(code, 0);
      EXPECT_EQ(d.read("f"), "new");
      ASSERT_EQ(::stat(f.c_str(), &after), 0);
      EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not replaced whole";
      EXPECT_EQ(after.st_mode, before.st_mode) << std::oct << after.st_mode;
      EXPECT_EQ(aclOf(f), aclBefore);
      EXPECT_EQ(mayAs(named, named, f), namedMay) << "the user the ACL names";
      EXPECT_EQ(mayAs(member, group, f), memberMay) << "a member of the file's group";
      EXPECT_EQ(d.names(), std::vector<std::string>{"f"});
    }
  }
}

// Entries another user put ahead where a copy of the file written in place
// would go (at the name a writer could guess from the inode number, and at
// one of the copies' form): whatever they are, a write in place by root or
// by the file's owner completes, and writes through none of them.
TEST(ReplaceFile, EntriesPlantedWhereACopyWouldGoDoNotStopAWriteInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root and other users";
  for (const bool directory : {true, false}) {
    for (const bool byRoot : {true, false}) {
      SCOPED_TRACE(std::string(directory ? "directories" : "files") + (byRoot ? ", root writes" : ", the owner writes"));
      Sticky s;
      ASSERT_TRUE(Sticky::asOther([&] {
        put(s.in("f"), "the user's");
        return ::link(s.in("f").c_str(), s.in("g").c_str()) == 0;
      }));
      struct stat st {};
      ASSERT_EQ(::stat(s.in("f").c_str(), &st), 0);
      const std::string guessed = ".f.whole-" + hex16(st.st_ino);
      const std::vector<std::string> planted = {guessed, guessed + "-0123456789abcdef", guessed + ".replacing"};
      ASSERT_TRUE(asUser(4343, 4343, [&] {
        for (const std::string& n : planted) {
          if (directory ? ::mkdir(s.in(n).c_str(), 0755) != 0 : !writeTo(s.in(n).c_str(), "planted")) return false;
        }
        return true;
      }));
      const auto write = [&] {
        put(s.in("f"), "new");
        return true;
      };
      if (byRoot) {
        EXPECT_NO_THROW(write());
      } else {
        EXPECT_TRUE(Sticky::asOther(write));
      }
      EXPECT_EQ(s.read("s/f"), "new");
      EXPECT_EQ(s.read("s/g"), "new");
      for (const std::string& n : planted) {
        struct stat p {};
        ASSERT_EQ(::lstat(s.in(n).c_str(), &p), 0) << n;
        EXPECT_EQ(p.st_uid, 4343u) << n;
        if (directory) {
          EXPECT_TRUE(S_ISDIR(p.st_mode)) << n;
        } else {
          EXPECT_EQ(s.read("s/" + n), "planted");
        }
      }
      std::vector<std::string> expected = planted;
      expected.insert(expected.end(), {"f", "g"});
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(namesIn(s.dir), expected);
    }
  }
}

#if defined(__x86_64__)
// A write in place killed at its last step (the truncate) leaves the file
// torn and, beside it, the whole new contents in a copy of the killed
// writer's own (mode 0600). The next write, whoever makes it and through
// whichever name, completes and leaves no copy of its own user's; a copy of
// another user's, which it may not remove, stays.
TEST(ReplaceFile, AWriteInPlaceKilledAtItsLastStepIsMadeWholeByTheNextWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root and other users";
  if (!haveStrace()) GTEST_SKIP() << "no strace to kill the writer at a given system call";
  enum class As { root, rootWithChownAlone, user65534, user4344 };
  const auto become = [](As a) {
    switch (a) {
      case As::root:
        return true;
      case As::rootWithChownAlone:
        return dropCapability(CAP_FOWNER) && dropCapability(CAP_FSETID);
      case As::user65534:
        return becomeUser(65534, 65534);
      case As::user4344:
        return becomeUser(4344, 4344);
    }
    return false;
  };
  struct KilledCase {
    const char* what;
    bool sticky;
    uid_t owner;
    mode_t mode;
    bool linked;
    As killed;
    uid_t killedUid;
    As next;
    const char* nextName;
    bool copyStays;
    // A default ACL on the directory, and /proc hidden from the killed
    // writer (so that its copy is a file made afresh there).
    bool defaultAcl = false;
  };
  const KilledCase cases[] = {
      {"root's file with a second link, written next through that link", false, 0, 0644, true, As::root, 0, As::root,
       "g", false},
      {"another's file in a sticky directory, by a second user, then by a third", true, 4343, 0666, false,
       As::user65534, 65534, As::user4344, "f", true},
      {"a user's set-id program, by root with CAP_CHOWN but not CAP_FOWNER or CAP_FSETID, then by root", false, 65534,
       04777, false, As::rootWithChownAlone, 0, As::root, "f", false},
      {"another's file in a directory with a default ACL, /proc hidden, by a second user, then by a third", false,
       4343, 0666, false, As::user65534, 65534, As::user4344, "f", true, true},
  };
  const std::string old(200000, 'o'), fresh(150000, 'n'), next(120000, 'x');
  for (const KilledCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sticky s;
    const std::string place = c.sticky ? s.dir : s.file("p");
    if (!c.sticky) {
      ASSERT_EQ(::mkdir(place.c_str(), 0777), 0);
    }
    ASSERT_EQ(::chmod(place.c_str(), c.sticky ? 01777 : 0777), 0);
    const std::string f = place + "/f";
    ASSERT_TRUE(writeTo(f.c_str(), old));
    ASSERT_EQ(::chown(f.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(::chmod(f.c_str(), c.mode), 0);
    if (c.linked) {
      ASSERT_EQ(::link(f.c_str(), (place + "/g").c_str()), 0);
    }
    if (c.defaultAcl) {
      const std::string dirAcl = aclBytes({{aclUserObj, 7}, {aclUser, 7, 4344}, {aclGroupObj, 7}, {aclMask, 7}, {aclOther, 7}});
      if (::setxattr(place.c_str(), defaultAcl, dirAcl.data(), dirAcl.size(), 0) != 0 && errno == EOPNOTSUPP) continue;
      ASSERT_EQ(aclOf(f), "");
    }
    const int code = underStrace({"inject=ftruncate:signal=KILL:when=1"}, [&] {
      if (c.defaultAcl && !hideProc()) return refused;
      if (!become(c.killed)) return 2;
      put(f, fresh);
      return 0;
    });
    if (code == refused) GTEST_SKIP() << "strace cannot trace a child here (ptrace refused)";
    ASSERT_EQ(code, 128 + SIGKILL);
    ASSERT_TRUE(slurp(f) == fresh + old.substr(fresh.size())) << "not torn";
    std::vector<std::string> copies;
    for (const std::string& n : namesIn(place)) {
      if (n.starts_with(".f.whole-")) copies.push_back(n);
    }
    ASSERT_EQ(copies.size(), 1u);
    const std::string copy = place + "/" + copies[0];
    struct stat cs {};
    ASSERT_EQ(::stat(copy.c_str(), &cs), 0);
    EXPECT_EQ(cs.st_uid, c.killedUid) << "the copy's owner";
    EXPECT_EQ(cs.st_mode & 07777, 0600u) << std::oct << (cs.st_mode & 07777);
    EXPECT_EQ(aclOf(copy), "") << "the copy's ACL";
    EXPECT_TRUE(slurp(copy) == fresh);
    const int nextCode = inChild([&] {
      if (!become(c.next)) return 2;
      put(place + "/" + c.nextName, next);
      return 0;
    });
    ASSERT_EQ(nextCode, 0);
    EXPECT_TRUE(slurp(f) == next) << slurp(f).size() << " bytes";
    std::vector<std::string> expected = {"f"};
    if (c.linked) expected.push_back("g");
    if (c.copyStays) expected.push_back(copies[0]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(place), expected);
  }
}

// A writer killed after naming its staged contents and before renaming them
// leaves the temporary beside the name it wrote through; a write through
// another of the file's names removes it. With /proc (the unnamed file is
// linked) and without (a named copy is made).
TEST(ReplaceFile, ATemporaryAKilledWriterLeftIsRemovedByAWriteThroughAnotherLink) {
  if (!haveStrace()) GTEST_SKIP() << "no strace to kill the writer at a given system call";
  const std::string old(100000, 'o');
  for (const bool procHidden : {false, true}) {
    SCOPED_TRACE(procHidden ? "/proc hidden" : "with /proc");
    Dir d;
    d.write("f", old);
    ASSERT_EQ(::link(d.file("f").c_str(), d.file("g").c_str()), 0);
    const int code = underStrace({"inject=renameat2:signal=KILL:when=1"}, [&] {
      if (procHidden && !hideProc()) return refused;
      put(d.file("f"), std::string(80000, 'n'));
      return 0;
    });
    if (code == refused) GTEST_SKIP() << "strace or a mount namespace refused here";
    ASSERT_EQ(code, 128 + SIGKILL);
    ASSERT_TRUE(d.read("f") == old);
    ASSERT_EQ(d.names().size(), 3u) << "the temporary";
    put(d.file("g"), "next");
    EXPECT_EQ(d.read("f"), "next");
    EXPECT_EQ(d.names(), (std::vector<std::string>{"f", "g"}));
  }
}

// A child forked while another thread writes a file in place, which never
// touches the file, does not hold the writer's lock: the next write of the
// file goes ahead at once, not once the child has ended. The writer is held
// at its truncate (strace) while the lock is seen and the child forked.
TEST(ReplaceFile, AChildForkedDuringAWriteInPlaceDoesNotKeepItsLock) {
  if (!haveStrace()) GTEST_SKIP() << "no strace to hold the writer at a given system call";
  Dir d;
  d.write("f", "old");
  ASSERT_EQ(::link(d.file("f").c_str(), d.file("g").c_str()), 0);
  const int code = underStrace({"inject=ftruncate:delay_enter=1000000:when=1"}, [&] {
    const int probe = ::open(d.file("f").c_str(), O_RDONLY | O_CLOEXEC);
    if (probe < 0) return 2;
    pid_t child = -1;
    std::thread forker([&] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      for (;;) {
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        if (::fcntl(probe, F_OFD_GETLK, &l) != 0 || std::chrono::steady_clock::now() > deadline) return;
        if (l.l_type != F_UNLCK) break;
        ::usleep(1000);
      }
      child = ::fork();
      if (child == 0) {
        ::sleep(6);
        ::_exit(0);
      }
    });
    put(d.file("f"), std::string(1 << 20, 'n'));
    forker.join();
    ::close(probe);
    if (child < 0) return 3;
    const auto start = std::chrono::steady_clock::now();
    put(d.file("g"), "next");
    const auto took = std::chrono::steady_clock::now() - start;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return took < std::chrono::seconds(3) ? 0 : 4;
  });
  if (code == refused) GTEST_SKIP() << "strace cannot trace a child here (ptrace refused)";
  EXPECT_EQ(code, 0) << "3: no lock seen; 4: the next write waited for the child";
  EXPECT_EQ(d.read("f"), "next");
  EXPECT_EQ(d.names(), (std::vector<std::string>{"f", "g"}));
}

// A child the producer forks, which goes on without exec and never touches
// the file, does not hold the writer's lock on its staged file: what the
// writer, killed before its rename, left is removed by the next write while
// that child lives.
TEST(ReplaceFile, AChildTheProducerForksDoesNotKeepTheTemporarysLock) {
  if (!haveStrace()) GTEST_SKIP() << "no strace to kill the writer at a given system call";
  Dir d;
  d.write("f", "old");
  int pids[2];
  ASSERT_EQ(::pipe2(pids, O_CLOEXEC), 0);
  const int code = underStrace({"inject=rename,renameat,renameat2:signal=KILL:when=1"}, [&] {
    RF::replaceFileWith(d.file("f"), [&](const RF::Write& write) {
      // The child gives up its copies in its fork handler, which runs when
      // it is first scheduled: the writer goes on once the child runs.
      int running[2];
      if (::pipe2(running, O_CLOEXEC) != 0) ::_exit(3);
      const pid_t child = ::fork();
      if (child == 0) {
        (void)!::write(running[1], "r", 1);
        ::sleep(6);
        ::_exit(0);
      }
      char r;
      (void)!::read(running[0], &r, 1);
      ::close(running[0]);
      ::close(running[1]);
      (void)!::write(pids[1], &child, sizeof child);
      write("new");
    });
    return 0;
  });
  ::close(pids[1]);
  pid_t child = -1;
  const bool forked = ::read(pids[0], &child, sizeof child) == static_cast<ssize_t>(sizeof child);
  ::close(pids[0]);
  if (code == refused) GTEST_SKIP() << "strace cannot trace a child here (ptrace refused)";
  ASSERT_TRUE(forked);
  ASSERT_EQ(code, 128 + SIGKILL);
  EXPECT_EQ(others(d).size(), 1u) << "the temporary the killed writer left";
  put(d.file("f"), "next");
  ::kill(child, SIGKILL);
  EXPECT_EQ(d.read("f"), "next");
  EXPECT_EQ(d.names(), std::vector<std::string>{"f"});
}
#endif

// A process holding a record lock (lockf, fcntl) on the file it writes in
// place is not held up by its own lock, whatever its range or type; another
// process's lock is waited for.
TEST(ReplaceFile, AWriteInPlaceWaitsForAnotherProcesssRecordLockButNotItsOwn) {
  struct LockCase {
    const char* what;
    bool lockf;
    short type;
    off_t start, length;
  };
  const LockCase cases[] = {
      {"lockf over the whole file", true, F_WRLCK, 0, 0},
      {"a read lock over a range", false, F_RDLCK, 1, 1},
  };
  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.what);
    Dir d;
    d.write("f", "old");
    ASSERT_EQ(::link(d.file("f").c_str(), d.file("g").c_str()), 0);
    const int code = inChild([&] {
      ::alarm(10);  // a writer waiting for its own lock
      const int fd = ::open(d.file("f").c_str(), O_RDWR | O_CLOEXEC);
      struct flock l {};
      l.l_type = c.type;
      l.l_whence = SEEK_SET;
      l.l_start = c.start;
      l.l_len = c.length;
      if (fd < 0 || (c.lockf ? ::lockf(fd, F_LOCK, 0) : ::fcntl(fd, F_SETLK, &l)) != 0) return 2;
      put(d.file("f"), "new");
      return d.read("g") == "new" ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
  }
  // Another process holds a lock (over the whole file, or over a range,
  // which leaves room for one of this process's), writes the file under it
  // a while later, and lets go: the write in place comes after its write.
  for (const off_t length : {off_t{0}, off_t{2}}) {
    SCOPED_TRACE(length == 0 ? "another's lock over the whole file" : "another's lock over a range");
    Dir d;
    d.write("f", "old");
    ASSERT_EQ(::link(d.file("f").c_str(), d.file("g").c_str()), 0);
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
      const int fd = ::open(d.file("f").c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0 || ::lockf(fd, F_LOCK, length) != 0) ::_exit(2);
      (void)!::write(held[1], "x", 1);
      ::usleep(300000);
      const std::string mine = "the lock holder's";
      ::_exit(::pwrite(fd, mine.data(), mine.size(), 0) == static_cast<ssize_t>(mine.size()) &&
                      ::ftruncate(fd, static_cast<off_t>(mine.size())) == 0
                  ? 0
                  : 3);
    }
    char x = 0;
    ASSERT_EQ(::read(held[0], &x, 1), 1);
    const int code = inChild([&] {
      ::alarm(10);
      put(d.file("f"), "after the lock");
      return 0;
    });
    int status = 0;
    ::waitpid(holder, &status, 0);
    ::close(held[0]);
    ::close(held[1]);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(d.read("g"), "after the lock");
  }
}

// A named pipe another user put at the name before the write: with no
// reader the write fails at once (rather than waiting for one for good);
// with a reader, the reader gets the bytes, more than the pipe holds; with
// a reader that goes away, the write raises and the writer lives.
TEST(ReplaceFile, ANamedPipeAtTheNameDoesNotBlockTheWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root and a second user";
  Sticky s;
  ASSERT_TRUE(Sticky::asOther([&] { return ::mkfifo(s.in("f").c_str(), 0666) == 0; }));
  const int alone = inChild([&] {
    ::alarm(10);
    try {
      put(s.in("f"), "root's bytes");
    } catch (const Kern::IOError& e) {
      std::fprintf(stderr, "refused: %s\n", e.what());
      return 0;
    }
    return 3;
  });
  EXPECT_EQ(alone, 0) << "no reader";
  const std::string big(1 << 20, 'p');
  const int read = inChild([&] {
    ::alarm(10);
    const int r = ::open(s.in("f").c_str(), O_RDWR | O_CLOEXEC);
    if (r < 0) return 2;
    std::string got;
    std::thread reader([&] {
      char buf[1 << 16];
      for (ssize_t k; got.size() < big.size() && (k = ::read(r, buf, sizeof buf)) > 0;) {
        got.append(buf, static_cast<std::size_t>(k));
      }
    });
    put(s.in("f"), big);
    reader.join();
    return got == big ? 0 : 3;
  });
  EXPECT_EQ(read, 0) << "with a reader";
  // A reader that takes a few bytes and goes away: the write raises, and
  // the writer lives on (no SIGPIPE ends it).
  int ready[2];
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  const pid_t reader = ::fork();
  if (reader == 0) {
    ::alarm(10);
    const int r = ::open(s.in("f").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    (void)!::write(ready[1], "x", 1);
    pollfd p{r, POLLIN, 0};
    char buf[10];
    ::_exit(r >= 0 && ::poll(&p, 1, -1) == 1 && ::read(r, buf, sizeof buf) > 0 && ::close(r) == 0 ? 0 : 2);
  }
  ::close(ready[1]);
  char x = 0;
  ASSERT_EQ(::read(ready[0], &x, 1), 1);
  ::close(ready[0]);
  const int gone = inChild([&] {
    ::alarm(10);
    try {
      put(s.in("f"), big);
    } catch (const Kern::IOError& e) {
      std::fprintf(stderr, "raised: %s\n", e.what());
      return e.kind() == Kern::IOError::Kind::ResourceVanished ? 0 : 4;
    }
    return 3;
  });
  int status = 0;
  ::waitpid(reader, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader";
  EXPECT_EQ(gone, 0) << "a reader that goes away (" << SIGPIPE + 128 << ": killed by SIGPIPE)";
}

// Makes every open of an unnamed file (O_TMPFILE) fail as on a file system
// that has none (EOPNOTSUPP), for this thread and what it starts; false
// where the kernel refuses the filter.
bool refuseUnnamedFiles() {
#if defined(__x86_64__)
  constexpr std::uint32_t unnamed = __O_TMPFILE;
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 8),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 2),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
      BPF_STMT(BPF_JMP | BPF_JA | BPF_K, 2),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_open, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
      BPF_STMT(BPF_ALU | BPF_AND | BPF_K, unnamed),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unnamed, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
  };
  sock_fprog prog{static_cast<unsigned short>(std::size(code)), code};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0) {
    return false;
  }
  const int probe = ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (probe >= 0) ::close(probe);
  return probe < 0 && errno == EOPNOTSUPP;
#else
  return false;
#endif
}

// A /dev of this mount namespace's own, so that whatever a write does to
// /dev/null stays there: a null device of its own, none at all, or a
// regular file in its place.
enum class Null { device, missing, file };
constexpr const char* nullStandIn = "not the null device\n";

bool ownDev(Null n) {
  if (::mount("none", "/dev", "tmpfs", 0, "size=64k,mode=0755") != 0) return false;
  if (n == Null::device) return ::mknod("/dev/null", S_IFCHR | 0666, makedev(1, 3)) == 0 && ::chmod("/dev/null", 0666) == 0;
  if (n == Null::file) return writeTo("/dev/null", nullStandIn) && ::chmod("/dev/null", 0666) == 0;
  return true;
}

// /dev/null as ownDev made it.
bool nullUntouched(Null n) {
  struct stat st {};
  if (n == Null::missing) return ::lstat("/dev/null", &st) != 0;
  if (::lstat("/dev/null", &st) != 0 || (st.st_mode & 07777) != 0666 || st.st_uid != 0 || st.st_gid != 0) return false;
  if (n == Null::device) return S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3);
  std::ifstream in("/dev/null", std::ios::binary);
  return S_ISREG(st.st_mode) && std::string(std::istreambuf_iterator<char>(in), {}) == nullStandIn;
}

// What the producer's child does: childGoesOn runs in it just before it
// returns into the write, childAfter once the write has raised there.
struct ForkedChild {
  bool first;  // the child goes on before the parent, or after its write
  std::function<bool()> goesOn = [] { return true; };
  std::function<bool()> after = [] { return true; };
};

constexpr int childCompleted = 24;

// Writes path with a producer that gives 1 MiB, forks, and gives another
// in the parent (then raises, where parentRaises). Gives the child's exit
// code: 0 where its write raised EBADF.
int writeForking(const std::string& path, const ForkedChild& c, bool parentRaises) {
  int gate[2];
  if (::pipe2(gate, O_CLOEXEC) != 0) return 2;
  struct Raised {};
  pid_t child = -1;
  int childStatus = -1;
  const auto reap = [&] {
    if (childStatus < 0) (void)::waitpid(child, &childStatus, 0);
  };
  try {
    RF::replaceFileWith(path, [&](const RF::Write& write) {
      write(std::string(1 << 20, 'a'));
      child = ::fork();
      if (child < 0) throw std::runtime_error("fork");
      if (child == 0) {
        char x;
        if (!c.first && ::read(gate[0], &x, 1) != 1) ::_exit(20);
        if (!c.goesOn()) ::_exit(21);
        return;
      }
      if (c.first) reap();
      write(std::string(1 << 20, 'b'));
      if (parentRaises) throw Raised{};
    });
  } catch (const Kern::IOError& e) {
    if (child == 0) ::_exit(e.errnoValue() != EBADF ? 22 : c.after() ? 0 : 23);
    throw;
  } catch (const Raised&) {
  } catch (...) {
    if (child == 0) ::_exit(25);
    throw;
  }
  if (child == 0) ::_exit(childCompleted);
  (void)!::write(gate[1], "x", 1);
  reap();
  ::close(gate[0]);
  ::close(gate[1]);
  return WIFEXITED(childStatus) ? WEXITSTATUS(childStatus) : 128 + WTERMSIG(childStatus);
}

enum class Target { absent, present, linked };

// A child the producer forks that returns into the write (a worker forked
// without exec that goes on through its caller's code) never completes it:
// it raises EBADF before it changes a mode, an owner, a link or a name,
// whether it goes on before or after the parent, whether the parent's write
// completes or raises, with unnamed files or without; the file, its
// directory and /dev/null (the child's fork handler parks its copies there)
// keep nothing of the child's.
TEST(ReplaceFile, AChildTheProducerForksNeverCompletesTheWrite) {
  const bool root = ::geteuid() == 0;
  const std::string whole = std::string(1 << 20, 'a') + std::string(1 << 20, 'b');
  for (const Target target : {Target::absent, Target::present, Target::linked}) {
    for (const bool named : {false, true}) {
      for (const bool childFirst : {true, false}) {
        for (const bool parentRaises : {false, true}) {
          SCOPED_TRACE(testing::Message() << "target " << static_cast<int>(target) << ", named " << named
                                          << ", child first " << childFirst << ", parent raises " << parentRaises);
          Dir d;
          if (target != Target::absent) {
            d.write("f", "old contents\n");
            // As root, another user's file, which the staged one is given.
            if (root) {
              ASSERT_EQ(::chown(d.file("f").c_str(), 4343, 4343), 0);
            }
            ASSERT_EQ(::chmod(d.file("f").c_str(), 0640), 0);
          }
          if (target == Target::linked) {
            ASSERT_EQ(::link(d.file("f").c_str(), d.file("g").c_str()), 0);
          }
          const int code = inChild([&] {
            // Not root: no mount namespace is needed, as the real /dev/null
            // is not this user's to change.
            if (root && (!isolate(0) || !ownDev(Null::device))) return refused;
            if (named && !refuseUnnamedFiles()) return refused;
            const int child = writeForking(d.file("f"), ForkedChild{childFirst}, parentRaises);
            if (child != 0) return 40 + child;
            return !root || nullUntouched(Null::device) ? 0 : 30;
          });
          if (code == refused) GTEST_SKIP() << "no mount namespace or no seccomp filter here";
          EXPECT_EQ(code, 0) << "40 + 24: the child completed the write; 30: /dev/null changed";
          const std::vector<std::string> names = target == Target::linked ? std::vector<std::string>{"f", "g"}
                                                 : target == Target::present || !parentRaises
                                                     ? std::vector<std::string>{"f"}
                                                     : std::vector<std::string>{};
          EXPECT_EQ(d.names(), names);
          if (target != Target::absent || !parentRaises) {
            EXPECT_TRUE(d.read("f") == (parentRaises ? "old contents\n" : whole)) << d.read("f").size() << " bytes";
          }
        }
      }
    }
  }
}

// The same where /dev/null is missing, so that the child's fork handler
// closes its copies (whose numbers the child's next files then take), or is
// a regular file: none of the child's files, nor that one, is written,
// linked, renamed, closed or changed in mode or owner.
TEST(ReplaceFile, AChildTheProducerForksTouchesNothingWhateverDevNullIs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a /dev of its own";
  Dir logs;
  for (const Null n : {Null::missing, Null::file}) {
    for (const bool childFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << "/dev/null " << static_cast<int>(n) << ", child first " << childFirst);
      Dir d;
      d.write("f", "old contents\n");
      ASSERT_EQ(::chown(d.file("f").c_str(), 4343, 4343), 0);
      std::vector<int> opened;
      ForkedChild c{childFirst};
      // The child's own files take every free number below 64, the ones
      // its handler freed among them.
      c.goesOn = [&] {
        for (int fd; (fd = ::open(logs.file("log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) >= 0;) {
          opened.push_back(fd);
          if (fd >= 64) break;
        }
        return !opened.empty();
      };
      c.after = [&] {
        return std::all_of(opened.begin(), opened.end(), [](int fd) { return ::write(fd, "log\n", 4) == 4; });
      };
      const int code = inChild([&] {
        if (!isolate(0) || !ownDev(n)) return refused;
        const int child = writeForking(d.file("f"), c, false);
        if (child != 0) return 40 + child;
        return nullUntouched(n) ? 0 : 30;
      });
      if (code == refused) GTEST_SKIP() << "the kernel refuses this process a new mount namespace (unshare)";
      EXPECT_EQ(code, 0) << "40 + 23: a file of the child's closed; 40 + 24: the child completed the write";
      EXPECT_TRUE(d.read("f") == std::string(1 << 20, 'a') + std::string(1 << 20, 'b')) << d.read("f").size();
      EXPECT_EQ(d.names(), std::vector<std::string>{"f"});
      struct stat st {};
      ASSERT_EQ(::stat(d.file("f").c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, 4343u);
      EXPECT_EQ(logs.read("log").find_first_not_of("log\n"), std::string::npos) << "the child's log file changed";
      ASSERT_EQ(::stat(logs.file("log").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600);
      EXPECT_EQ(st.st_uid, 0u);
      ::unlink(logs.file("log").c_str());
    }
  }
}

#if defined(__x86_64__)
// Where the staged file has a name (no unnamed files, or an unnamed one that
// cannot be linked and is copied), others may try to open it: it carries no
// group, other or ACL bit until its owner and group are the target's, nor
// while the write waits to go in place. A user of the writer's primary group
// only, who may not open the file, tries to open and rewrite every other
// entry of the directory while the writer is held after each change of
// rights (strace) or waits for another writer's lock.
TEST(ReplaceFile, AStagedFileWithANameIsNeverOpenToTheWritersGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root and other users";
  if (!haveStrace()) GTEST_SKIP() << "no strace to hold the writer at a given system call";
  constexpr uid_t writer = 4401, owner = 4403, intruder = 4404;
  constexpr gid_t primary = 4400, shared = 4402;
  struct IntruderCase {
    const char* what;
    bool ownFile;  // else another's, which is written in place
    bool lockHeld;
    bool procHidden;  // else no unnamed files at all
  };
  const IntruderCase cases[] = {
      {"one's own file of a shared group", true, false, false},
      {"another's file of a shared group", false, false, false},
      {"another's file while another writer holds its lock", false, true, false},
      {"one's own file, the unnamed file copied", true, false, true},
      {"another's file while its lock is held, the unnamed file copied", false, true, true},
  };
  const std::string text = "the writer's new contents\n";
  for (const IntruderCase& c : cases) {
    SCOPED_TRACE(c.what);
    Dir d;
    d.write("f", "old contents\n");
    ASSERT_EQ(::chown(d.file("f").c_str(), c.ownFile ? writer : owner, shared), 0);
    ASSERT_EQ(::chmod(d.file("f").c_str(), 0660), 0);
    int stop[2];
    ASSERT_EQ(::pipe2(stop, O_CLOEXEC), 0);
    const pid_t spy = ::fork();
    if (spy == 0) {
      ::close(stop[1]);
      if (!becomeUser(intruder, primary)) ::_exit(99);
      int opened = 0;
      for (pollfd p{stop[0], POLLIN, 0}; ::poll(&p, 1, 0) == 0;) {
        const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(d.path.c_str()), ::closedir);
        while (const dirent* e = dir ? ::readdir(dir.get()) : nullptr) {
          const std::string n = e->d_name;
          if (n == "." || n == ".." || n == "f") continue;
          const int fd = ::open(d.file(n).c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
          const int rd = fd < 0 ? ::open(d.file(n).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
          if (fd >= 0) (void)!::pwrite(fd, "the intruder's", 14, 0);
          opened += fd >= 0 || rd >= 0;
          for (const int x : {fd, rd}) {
            if (x >= 0) ::close(x);
          }
        }
        ::usleep(300);
      }
      ::_exit(std::min(opened, 98));
    }
    ::close(stop[0]);
    pid_t holder = -1;
    if (c.lockHeld) {
      int ready[2];
      ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
      holder = ::fork();
      if (holder == 0) {
        const int fd = ::open(d.file("f").c_str(), O_RDWR | O_CLOEXEC);
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &l) != 0) ::_exit(2);
        (void)!::write(ready[1], "x", 1);
        ::usleep(400000);
        ::_exit(0);
      }
      ::close(ready[1]);
      char x = 0;
      ASSERT_EQ(::read(ready[0], &x, 1), 1);
      ::close(ready[0]);
    }
    const int code = underStrace({"inject=fchmod,fchown,fsetxattr,fremovexattr:delay_exit=30000"}, [&] {
      if (c.procHidden ? !hideProc() : !refuseUnnamedFiles()) return refused;
      const gid_t groups[] = {shared};
      if (::setgroups(1, groups) != 0 || ::setresgid(primary, primary, primary) != 0 ||
          ::setresuid(writer, writer, writer) != 0) {
        return 2;
      }
      put(d.file("f"), text);
      return 0;
    });
    ::close(stop[1]);
    int status = 0;
    ::waitpid(spy, &status, 0);
    if (holder > 0) ::waitpid(holder, nullptr, 0);
    if (code == refused) GTEST_SKIP() << "strace, a seccomp filter or a mount namespace refused here";
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 99);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "times the intruder opened an entry beside the file";
    EXPECT_EQ(d.read("f"), text);
    EXPECT_EQ(d.names(), std::vector<std::string>{"f"});
    struct stat st {};
    ASSERT_EQ(::stat(d.file("f").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.ownFile ? writer : owner);
    EXPECT_EQ(st.st_gid, shared);
    EXPECT_EQ(st.st_mode & 07777, 0660);
  }
}
#endif

// A fork never waits for the close of a big file: beside a loop of writes
// in place of 64 MiB on tmpfs (whose recovery copy is freed at its close),
// hardly a fork that spans a write's end takes half of what such a close
// takes here. In a process
// of its own, whose forks are not slowed by what earlier tests left mapped
// (a sanitizer's quarantine).
constexpr const char* freshForks = "REPLACEFILE_TEST_FRESH_FORKS";

TEST(ReplaceFile, AForkDoesNotWaitForABigFilesClose) {
  if (std::getenv(freshForks) == nullptr) {
    EXPECT_EQ(KernTest::runTestAfresh("ReplaceFile.AForkDoesNotWaitForABigFilesClose", freshForks, std::chrono::seconds(120)), "");
    return;
  }
  std::string t = "/dev/shm/replacefileXXXXXX";
  if (::mkdtemp(t.data()) == nullptr) GTEST_SKIP() << "no /dev/shm";
  const std::string dir = t;
  constexpr std::size_t mib = 1 << 20, size = 64;
  const std::string chunk(mib, 'x');
  using Clock = std::chrono::steady_clock;
  // The close of an unlinked file of that size, the least of three.
  Clock::duration close = Clock::duration::max();
  for (int i = 0; i < 3; ++i) {
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    for (std::size_t k = 0; k < size; ++k) ASSERT_EQ(::write(fd, chunk.data(), mib), static_cast<ssize_t>(mib));
    const auto start = Clock::now();
    ::close(fd);
    close = std::min(close, Clock::now() - start);
  }
  const std::string f = dir + "/f", g = dir + "/g";
  put(f, "old");
  ASSERT_EQ(::link(f.c_str(), g.c_str()), 0);
  // Each big close a fork meets would hold it for about that close (about
  // half the writes' closes meet one; the others' is a child's last close).
  constexpr int writes = 20;
  std::atomic<bool> done{false};
  std::vector<Clock::time_point> ends;
  std::thread writer([&] {
    for (int i = 0; i < writes; ++i) {
      RF::replaceFileWith(f, [&](const RF::Write& write) {
        for (std::size_t k = 0; k < size; ++k) write(chunk);
      });
      ends.push_back(Clock::now());
    }
    done = true;
  });
  Clock::duration longest{};
  const auto us = [](Clock::duration x) { return std::chrono::duration_cast<std::chrono::microseconds>(x).count(); };
  int forks = 0, held = 0;
  // A fork held by a close ends just after the write that closed returns:
  // counted are the forks over half a close long that span a write's end.
  std::vector<std::pair<Clock::time_point, Clock::time_point>> long_;
  while (!done) {
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    const auto end = Clock::now();
    longest = std::max(longest, end - start);
    if (end - start > close / 2) long_.emplace_back(start, end);
    ++forks;
    ::waitpid(child, nullptr, 0);
  }
  writer.join();
  for (const auto& fork : long_) {
    held += std::any_of(ends.begin(), ends.end(), [&](Clock::time_point e) { return fork.first < e && e < fork.second; });
  }
  struct stat st {};
  EXPECT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(static_cast<std::size_t>(st.st_size), size * mib);
  EXPECT_EQ(st.st_nlink, 2u);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  // A fork that waits for closes is held at about half the writes' ends
  // (10); on a loaded machine one or two may span an end by chance.
  EXPECT_LE(held, 3) << "forks held over half a close's " << us(close) << " us, of " << forks
                              << " (the longest " << us(longest) << " us)";
}

}  // namespace
