// How a file is written whole, and what holds at each step.
//
// The ways. Anything but a regular file (a pipe, a device) is opened
// without waiting (a pipe nobody reads fails at once rather than holding
// the writer for good) and takes the bytes as the producer gives them.
// Every write to a descriptor holds SIGPIPE back (System::IO::writeFd): a
// reader that goes away raises ResourceVanished, never ends the process;
// the copies between the staged file, the copy and the target are between
// regular files, which raise no SIGPIPE. A regular file is staged first: the producer fills a file of the writer's
// alone (unnamed, O_TMPFILE, or a named temporary where there is none),
// which then
//  - is renamed over the target, where the target is new, or has one link
//    and the staged file can be given its owner, group, mode (set-id bits
//    included) and access ACL. The inode is new, so other extended
//    attributes are not carried over (a file capability, a security label,
//    user.* attributes): the new file has what its directory gives any new
//    file. The owner and group are given first, while the staged file is
//    still mode 0600 without an ACL: one with a name may be opened by
//    whoever its bits let in, and none is let in before its owner and
//    group are the target's (a writer that may give files away but not
//    change another's gives the rights with the target's group, as the
//    file's owner, and the owner last). The ACL is set (or one inherited
//    from the directory's default ACL removed) before the mode, so that the
//    ACL's mask, which the mode shows in the group's bits, never becomes the
//    owning group's rights.
//    The kernel's chmod clears the setgid bit of a file whose group the
//    writer is not in where it lacks CAP_FSETID, so such a writer's
//    renamed file loses it (02755 ends 0755), as any chmod would;
//  - or is copied over the target in place, where a rename would lose
//    something: a second link, or an owner, group, mode or ACL this writer
//    may not give a file (or an ACL that could not be read). The inode
//    stays, and with it all of those and every attribute; only the kernel
//    clears set-id bits on a write by a writer without CAP_FSETID, as on any
//    write. The staged file is made private again before the write waits
//    for the file's lock.
//
// Names beside the target, and who may make or remove them. The target's
// own name is replaced only by a rename onto it. ".<name>.replacing-<16
// random hex>" is a staged file with a name; its writer holds an open file
// description lock on it from before it is named until it is renamed, and
// any writer of the target, through any of its names in this directory,
// may remove one whose lock is free (its writer died): the temporaries are
// looked for beside each name the file has there. The recovery copy of a write in place is ".<name>.whole-<inode, 16
// hex>-<16 random hex>": a file of its writer's (mode 0600, no ACL, the
// staged file made so or, where that cannot be linked, a named copy made
// so before its contents are written, whatever a default ACL of the
// directory gives a new file) given a fresh name that must not exist, so that no entry anyone planted or left
// is ever taken, written through or renamed over; it holds the whole new
// contents from before the first byte of the file changes until the last
// is written, and its writer holds its lock all the while. A copy is found
// by the file's inode number, beside whichever of the file's names in this
// directory it was made. Its writer removes it once the file is whole; a
// stale one (its lock free) is removed by the next write of the same file,
// in place or by a rename over it, but only by a writer of the same user:
// another user's copy is not this writer's to remove (nor could it be, in a
// sticky directory), and stays. No other entry is removed or replaced, and
// one of these forms only once the name is seen, under the lock taken, to
// still be the file locked.
//
// A kill at each step. Before the staged file has a name: nothing is left.
// Between naming and renaming it: the temporary, which the next write of the
// file through any of its names in the directory removes. In place, before
// the copy is named: the old file, whole. From then until the last byte is
// written: the file torn and the copy whole, to be copied over it; the next
// write of the file that completes makes it whole again and removes the copy
// if it is of the same user.
//
// The lock. Writes in place of one file take turns under an open file
// description lock on the whole file, held from before the space is
// reserved until the last byte is written and flushed; a rename takes no
// lock (a reader sees the old file or the new one). A writer whose own
// process holds a record lock on the file (lockf, F_SETLK) would wait for
// itself for good: it writes under that lock instead, which keeps out every
// other process's writer (whose whole-file lock conflicts with any lock of
// this process's) but not this process's other threads, as no record lock
// does. Closing the write's descriptor then releases that lock, as any
// close of a descriptor of the file releases the process's record locks.
// An open file description lock cannot be told from another writer's: a
// caller holding one on the file waits for itself.
//
// Forks. An open file description lock (the target's, a temporary's, a
// copy's, a cleaner's) stays while any descriptor of the description
// does, and a forked child has a copy of each (close-on-exec helps only a
// child that execs). Every descriptor that may come to hold a lock is
// opened and closed under a gate the fork handler takes whole and is
// listed meanwhile; the child's handler points its copies at /dev/null (or
// closes them where there is none). So a child forked by another thread or
// by the producer never keeps a writer's lock: the next writer is not held
// up for the child's life, and what a killed writer left can be removed
// while the child lives. A descriptor lets its lock go and leaves the list
// under the gate, and is closed after it: the close of an unlinked file
// frees its blocks, which no fork waits for. A write belongs to the process
// that began it: a child the producer forks that returns into the write
// raises EBADF at its next step, before it writes, changes a mode or an
// owner, links, names or removes anything, or closes a number its handler
// closed (which another of its files may have taken since).
#include <System/ReplaceFile.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/ForkSafe.hpp>
#include <System/IO.hpp>

namespace System::ReplaceFile {

namespace {

[[noreturn]] void raiseErrno(const char* location, const std::string& path, int e) {
  throw Kern::errnoToIOError(location, e, path);
}

// The descriptors on which this process's writers take their locks. An
// open file description lock goes only with the last descriptor of the
// description, and a forked child gets a copy of each, close-on-exec or
// not: a child that goes on without exec would hold the lock for its whole
// life. The child's fork handler lets its copies go at once. Each is
// entered from its open to its close under the gate, held shared, which a
// fork takes whole, so that no fork falls between a descriptor and its
// entry (the list's own mutex is then free, and the child walks it
// without). Entries live in their descriptors' owners: nothing is
// allocated under the gate.
struct Held {
  int fd = -1;
  bool listed = false;
  Held* prev = nullptr;
  Held* next = nullptr;
};

// The gate is a mutex and a count, not a read-write lock: a child can let
// the mutex go on its one thread, where a read-write lock knows its writer
// by a thread id the child's thread does not have. A fork waiting to close
// it goes before later passers.
constinit pthread_mutex_t gateMutex = PTHREAD_MUTEX_INITIALIZER;
constinit pthread_cond_t gateChanged = PTHREAD_COND_INITIALIZER;
constinit unsigned gatePassing = 0;
constinit bool gateClosing = false;
constinit std::mutex heldMutex;
constinit Held* heldList = nullptr;

// How many forks this process is from the one that loaded this library:
// each child's handler counts one more. A write belongs to the process
// that began it; a child forked by the producer, which may return into the
// write on the writer's own thread, has given up its copies of the write's
// descriptors (the numbers may hold /dev/null, or nothing, or another file
// of the child's by then) and must not take one more step of it.
constinit std::atomic<unsigned> forkDepth{0};

[[noreturn]] void raiseForked(const std::string& given) {
  throw Kern::IOError(Kern::IOError::Kind::InvalidArgument, "withBinaryFile",
                      "the write was begun by the parent of this forked process, which completes it", given, EBADF);
}

struct Writer {
  unsigned depth = forkDepth.load(std::memory_order_relaxed);
  [[nodiscard]] bool here() const noexcept { return forkDepth.load(std::memory_order_relaxed) == depth; }
  // Before each step of the write: EBADF in a child forked since.
  void check(const std::string& given) const {
    if (!here()) raiseForked(given);
  }
};

struct HeldGate {
  HeldGate() noexcept {
    (void)::pthread_mutex_lock(&gateMutex);
    while (gateClosing) (void)::pthread_cond_wait(&gateChanged, &gateMutex);
    ++gatePassing;
    (void)::pthread_mutex_unlock(&gateMutex);
  }
  ~HeldGate() {
    (void)::pthread_mutex_lock(&gateMutex);
    if (--gatePassing == 0 && gateClosing) (void)::pthread_cond_broadcast(&gateChanged);
    (void)::pthread_mutex_unlock(&gateMutex);
  }
  HeldGate(const HeldGate&) = delete;
  HeldGate& operator=(const HeldGate&) = delete;
};

void enter(Held& h) noexcept {
  const std::lock_guard l(heldMutex);
  h.listed = true;
  h.prev = nullptr;
  h.next = heldList;
  if (heldList != nullptr) heldList->prev = &h;
  heldList = &h;
}

void leave(Held& h) noexcept {
  const std::lock_guard l(heldMutex);
  if (!h.listed) return;  // dropped by a fork, in the child
  (h.prev != nullptr ? h.prev->next : heldList) = h.next;
  if (h.next != nullptr) h.next->prev = h.prev;
  h.prev = h.next = nullptr;
  h.listed = false;
}

// The gate's mutex stays held from here to the fork's end.
void lockHeldForFork() {
  Kern::detail::forkGateShut();
  (void)::pthread_mutex_lock(&gateMutex);
  gateClosing = true;
  while (gatePassing > 0) (void)::pthread_cond_wait(&gateChanged, &gateMutex);
}
void unlockHeldInParent() {
  gateClosing = false;
  (void)::pthread_cond_broadcast(&gateChanged);
  (void)::pthread_mutex_unlock(&gateMutex);
}

// Only async-signal-safe calls. Each copy is made /dev/null rather than
// closed, so that its number stays taken for the owner that may still
// close it here (the forking thread, forked from a producer), which takes
// no other step of its write (forkDepth). Where there is no /dev/null the
// copy is closed, and its fd marked -1 so that the owner does not close the
// number again, which the child's next file may have taken.
void dropHeldInChild() {
  forkDepth.fetch_add(1, std::memory_order_relaxed);
  for (Held* h = heldList; h != nullptr;) {
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null < 0 || ::dup3(null, h->fd, O_CLOEXEC) < 0) {
      ::close(h->fd);
      h->fd = -1;
    }
    if (null >= 0) ::close(null);
    Held* const next = h->next;
    h->listed = false;
    h->prev = h->next = nullptr;
    h = next;
  }
  heldList = nullptr;
  // The condition afresh: it may hold the record of the parent's waiters.
  gateClosing = false;
  gatePassing = 0;
  gateChanged = PTHREAD_COND_INITIALIZER;
  (void)::pthread_mutex_unlock(&gateMutex);
}

[[maybe_unused]] const int heldForkGuard = ::pthread_atfork(lockHeldForFork, unlockHeldInParent, dropHeldInChild);

struct Fd {
  int fd;
  explicit Fd(int f) noexcept : fd(f) {}
  Fd(Fd&& o) noexcept : fd(o.fd), held(std::move(o.held)) { o.fd = -1; }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) (void)release();
  }
  // A descriptor that may come to hold a lock, opened by open() (a
  // descriptor or -1, allocating nothing) so that a forked child never
  // keeps a copy.
  template <class Open>
  void openHeld(Open&& open) {
    auto h = std::make_unique<Held>();
    int e = 0;
    {
      const HeldGate g;
      fd = open();
      e = errno;
      if (fd >= 0) {
        h->fd = fd;
        enter(*h);
      }
    }
    if (fd >= 0) held = std::move(h);
    errno = e;  // the open's, for the caller
  }
  // Closes now, so that a failing close is seen.
  void close(const std::string& path) {
    if (release() != 0) raiseErrno("hClose", path, errno);
  }
  // A close that reports the file system's late write errors (NFS reports
  // them at each close) while the descriptor's lock stays held by a
  // duplicate of it.
  void flush(const std::string& path) {
    int e = 0;
    {
      // Nothing allocated under the gate (the error is made after it),
      // which a fork handler taking an allocator's lock first would wait
      // for.
      std::optional<HeldGate> g;
      if (held) g.emplace();
      const int d = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
      if (d < 0) {
        e = errno;
      } else {
        const int f = fd;
        fd = d;
        if (held) held->fd = d;
        if (::close(f) != 0) e = errno;
      }
    }
    if (e != 0) raiseErrno("hClose", path, e);
  }

 private:
  std::unique_ptr<Held> held;

  // 0 or the close's -1, errno set. A listed descriptor lets its lock go
  // and leaves the list under the gate, and is closed after it: the close
  // of the last descriptor of an unlinked file frees its blocks, which a
  // fork must not wait for, and a child forked between gets a copy that
  // holds no lock.
  int release() noexcept {
    const int f = fd;
    fd = -1;
    if (held) {
      {
        const HeldGate g;
        if (held->listed) {
          struct flock l {};
          l.l_type = F_UNLCK;
          l.l_whence = SEEK_SET;
          (void)::fcntl(f, F_OFD_SETLK, &l);
          leave(*held);
        }
      }
      const bool closed = held->fd < 0;  // by a fork's child handler
      held.reset();
      if (closed) return 0;
    }
    return ::close(f);
  }
};

// As kern's writes do, SIGPIPE held back: a reader of a pipe at the name
// that goes away raises ResourceVanished rather than ending the process.
void writeAll(int fd, std::string_view c, const std::string& path) {
  try {
    System::IO::writeFd(fd, c, "withBinaryFile");
  } catch (const Kern::IOError& e) {
    throw Kern::IOError(e.kind(), e.location(), e.description(), path, e.errnoValue());
  }
}

// All of from (read from its start) written to to at its start; gives the
// length.
off_t copyAll(int from, int to, const std::string& path) {
  off_t in = 0, out = 0;
  for (;;) {
    const ssize_t k = ::copy_file_range(from, &in, to, &out, std::size_t{1} << 30, 0);
    if (k > 0) continue;
    if (k == 0) return out;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
      raiseErrno("withBinaryFile", path, errno);
    }
    break;
  }
  // No copy in the kernel between these two: through a buffer.
  char buf[1 << 16];
  for (;;) {
    const ssize_t k = ::pread(from, buf, sizeof buf, in);
    if (k < 0) {
      if (errno == EINTR) continue;
      raiseErrno("withBinaryFile", path, errno);
    }
    if (k == 0) return out;
    in += k;
    for (ssize_t done = 0; done < k;) {
      const ssize_t w = ::pwrite(to, buf + done, static_cast<std::size_t>(k - done), out);
      if (w < 0) {
        if (errno == EINTR) continue;
        raiseErrno("withBinaryFile", path, errno);
      }
      done += w;
      out += w;
    }
  }
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The last component; "." for a path ending in a slash, which then names the
// directory itself.
std::string baseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  return base.empty() ? "." : base;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// What the target is, read from the file opened under its name (never from
// a second look at the name): the path once its symbolic links are
// followed, so that a write through a link replaces the file it points to,
// and the file found there, if any, with its access ACL ("" for none;
// nothing where it could not be read from that file).
struct Look {
  std::string path;
  bool exists = false;
  struct stat st {};
  std::optional<std::string> acl = std::string();
};

constexpr const char* aclName = "system.posix_acl_access";

// The access ACL of the file that fd (opened O_PATH) is, read through
// /proc, or where there is none from the name path once that is seen to
// still name the file.
std::optional<std::string> accessAcl(int fd, const std::string& path, const struct stat& st) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (const bool byName : {false, true}) {
    const auto get = [&](char* buf, std::size_t n) {
      return byName ? ::lgetxattr(path.c_str(), aclName, buf, n) : ::getxattr(self.c_str(), aclName, buf, n);
    };
    std::string bytes;
    ssize_t n = -1;
    // One that grows between the two reads is read again.
    for (int attempt = 0; attempt < 8; ++attempt) {
      n = get(nullptr, 0);
      if (n <= 0) break;
      bytes.resize(static_cast<std::size_t>(n));
      n = get(bytes.data(), bytes.size());
      if (n >= 0) bytes.resize(static_cast<std::size_t>(n));
      if (n >= 0 || errno != ERANGE) break;
    }
    if (n < 0 && errno == ENOENT && !byName) continue;  // no /proc
    if (n < 0 && errno != ENODATA && errno != EOPNOTSUPP) return std::nullopt;
    if (n < 0) bytes.clear();
    struct stat now;
    if (byName && (::lstat(path.c_str(), &now) != 0 || !sameFile(now, st))) return std::nullopt;
    return bytes;
  }
  return std::nullopt;
}

// A link in a sticky directory that anyone may write in, owned by neither
// this user nor the directory's owner, may have been put there by anyone:
// the kernel's protection of such directories would not follow it.
bool untrustedLink(const struct stat& link, const struct stat& dir) {
  return (dir.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH) && link.st_uid != ::geteuid() &&
         link.st_uid != dir.st_uid;
}

Look look(const std::string& given) {
  std::string p = given;
  for (int hops = 0; hops < 40; ++hops) {
    const Fd dir{::open(directoryOf(p).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0) raiseErrno("openBinaryFile", given, errno);
    Look l{p};
    const Fd f{::openat(dir.fd, baseOf(p).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)};
    if (f.fd < 0) {
      if (errno == ENOENT) return l;
      raiseErrno("openBinaryFile", given, errno);
    }
    if (::fstat(f.fd, &l.st) != 0) raiseErrno("openBinaryFile", given, errno);
    if (!S_ISLNK(l.st.st_mode)) {
      l.exists = true;
      if (S_ISREG(l.st.st_mode)) l.acl = accessAcl(f.fd, p, l.st);
      return l;
    }
    struct stat d;
    if (::fstat(dir.fd, &d) != 0) raiseErrno("openBinaryFile", given, errno);
    if (untrustedLink(l.st, d)) {
      throw Kern::IOError(Kern::IOError::Kind::PermissionDenied, "openBinaryFile",
                          "not following the symbolic link " + p +
                              ", owned by neither this user nor the owner of its sticky, world-writable directory",
                          given, EACCES);
    }
    std::string target(static_cast<std::size_t>(l.st.st_size > 0 ? l.st.st_size : 256) + 1, '\0');
    const ssize_t n = ::readlinkat(f.fd, "", target.data(), target.size());
    if (n < 0) raiseErrno("openBinaryFile", given, errno);
    target.resize(static_cast<std::size_t>(n));
    if (!target.empty() && target[0] != '/') {
      const std::size_t slash = p.rfind('/');
      if (slash != std::string::npos) target = p.substr(0, slash + 1) + target;
    }
    p = std::move(target);
  }
  raiseErrno("openBinaryFile", given, ELOOP);
}

// A temporary file of this target is named ".<name>.replacing-" and 16
// lowercase hexadecimal digits drawn at random: a form of its own, which the
// cleanup below matches exactly. The copy kept while the target is written
// in place is ".<name>.whole-", the target's inode number in 16 digits, "-"
// and 16 random digits. A name too long to take whole is cut, and a hash of
// it appended, so that these names stay within the file system's limit.
constexpr std::string_view tempTag = ".replacing-";
constexpr std::string_view copyTag = ".whole-";
constexpr std::size_t tempRandom = 16;
constexpr std::size_t copyRest = 16 + 1 + tempRandom;

std::string hex16(std::uint64_t x) {
  std::string s;
  for (std::size_t i = 0; i < 16; ++i) s.push_back("0123456789abcdef"[(x >> (4 * (15 - i))) & 15]);
  return s;
}

bool isHex(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "." and the target's name, cut where the tag and rest bytes after it
// would not fit, and the tag.
std::string leadOf(const std::string& path, std::string_view tag, std::size_t rest) {
  std::string base = baseOf(path);
  const std::size_t room = NAME_MAX - 1 - tag.size() - rest;
  if (base.size() > room) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : base) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    base = base.substr(0, room - 9) + "~" + hex16(h).substr(8);
  }
  return "." + base + std::string(tag);
}

std::string tempLead(const std::string& path) { return leadOf(path, tempTag, tempRandom); }

std::string besideTarget(const std::string& path, const std::string& name) {
  const std::size_t slash = path.rfind('/');
  return path.substr(0, slash == std::string::npos ? 0 : slash + 1) + name;
}

bool isTempName(std::string_view name, std::string_view lead) {
  return name.starts_with(lead) && name.size() == lead.size() + tempRandom && isHex(name.substr(lead.size()));
}

// What names the copies of the file whose inode number is ino.
std::string copyMark(ino_t ino) { return std::string(copyTag) + hex16(static_cast<std::uint64_t>(ino)); }

// A copy of the file whose copyMark is mark, beside any of its names:
// ".<name>.whole-<inode>-<random>", or without the random part, as earlier
// writers named it.
bool isCopyOf(std::string_view name, std::string_view mark) {
  const auto marked = [&](std::string_view head) {
    return head.size() >= 2 + mark.size() && head.starts_with('.') && head.ends_with(mark);
  };
  constexpr std::size_t randomPart = 1 + tempRandom;
  return marked(name) || (name.size() > randomPart && name[name.size() - randomPart] == '-' &&
                          isHex(name.substr(name.size() - tempRandom)) &&
                          marked(name.substr(0, name.size() - randomPart)));
}

std::string randomHex() {
  std::uint64_t x = 0;
  if (::getrandom(&x, sizeof x, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof x)) {
    // No entropy yet (early boot): a mix of what differs between writers.
    static std::atomic<std::uint64_t> counter{0};
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    x = (static_cast<std::uint64_t>(::getpid()) << 32 ^ static_cast<std::uint64_t>(t.tv_nsec) ^
         static_cast<std::uint64_t>(t.tv_sec) << 20 ^ ++counter) *
        0x9E3779B97F4A7C15ull;
  }
  return hex16(x);
}

std::string freshName(const std::string& path) { return besideTarget(path, tempLead(path) + randomHex()); }

std::string freshCopyName(const std::string& path, const struct stat& target) {
  return besideTarget(path, leadOf(path, copyTag, copyRest) + hex16(static_cast<std::uint64_t>(target.st_ino)) + "-" +
                                randomHex());
}

// Every writer holds an open-file-description lock on its temporary file
// from before the file has a name until it is renamed; the kernel (and an
// NFS server) keeps it for the writer's life and drops it when the writer
// dies, whichever pid namespace or host it runs in. 0 or the errno.
int lockAll(int fd, int command, short type) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  return ::fcntl(fd, command, &l) == 0 ? 0 : errno;
}

int tryLock(int fd, short type) { return lockAll(fd, F_OFD_SETLK, type); }

bool conflicts(int e) { return e == EAGAIN || e == EACCES; }
// A file system without locks: no cleanup can take the file either.
bool lockless(int e) { return e == ENOLCK || e == EINVAL || e == EOPNOTSUPP; }

// Removes name from dir where it is a regular file (this user's, where
// onlyMine) whose lock is free, once the name is seen, under that lock, to
// still be the file locked.
bool removeIfFree(int dir, const char* name, bool onlyMine) {
  struct stat seen, opened;
  if (::fstatat(dir, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode)) return false;
  if (onlyMine && seen.st_uid != ::geteuid()) return false;
  // A read lock is enough to meet a writer's write lock; a file the
  // cleaner may not read is tried for writing.
  short type = F_RDLCK;
  Fd f{-1};
  f.openHeld([&] { return ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
  if (f.fd < 0 && errno == EACCES) {
    type = F_WRLCK;
    f.openHeld([&] { return ::openat(dir, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
  }
  if (f.fd < 0 || ::fstat(f.fd, &opened) != 0 || !sameFile(seen, opened) || tryLock(f.fd, type) != 0) return false;
  return ::fstatat(dir, name, &seen, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(seen, opened) &&
         ::unlinkat(dir, name, 0) == 0;
}

struct CloseDir {
  void operator()(DIR* d) const noexcept { ::closedir(d); }
};

// A writer killed between naming its file and the rename leaves the name
// behind, and one killed while it writes a file in place leaves the copy:
// the next write of the same target removes the temporaries, and where
// removeCopies the copies of file that are this user's (a copy of another
// user's is that user's to use or remove). The temporaries are looked for
// beside each of file's names in the directory, since a writer through
// another of them may have left one. True where a copy of file is seen and
// left.
bool sweep(const std::string& path, const struct stat* file, bool removeCopies) {
  std::vector<std::string> leads = {tempLead(path)};
  const std::string mark = file != nullptr ? copyMark(file->st_ino) : std::string();
  const std::unique_ptr<DIR, CloseDir> d(::opendir(directoryOf(path).c_str()));
  if (!d) return false;
  const int dir = ::dirfd(d.get());
  if (file != nullptr && file->st_nlink > 1) {
    const std::string own = baseOf(path);
    while (const dirent* e = ::readdir(d.get())) {
      struct stat st;
      if (e->d_ino == file->st_ino && e->d_name != own && ::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          sameFile(st, *file)) {
        leads.push_back(tempLead(e->d_name));
      }
    }
    ::rewinddir(d.get());
  }
  bool left = false;
  while (const dirent* e = ::readdir(d.get())) {
    if (file != nullptr && isCopyOf(e->d_name, mark)) {
      left |= !removeCopies || !removeIfFree(dir, e->d_name, true);
    } else if (std::any_of(leads.begin(), leads.end(),
                           [&](const std::string& lead) { return isTempName(e->d_name, lead); })) {
      (void)removeIfFree(dir, e->d_name, false);
    }
  }
  return left;
}

// A file that is the writer's alone, locked before any other writer's
// cleanup can take it: the unnamed kind (name empty until it is linked) or a
// named one, removed again when dropped unless it was renamed (by its
// writer's process only: a forked child's name is its parent's). made is
// its state when made: the owner and group it has as the writer's.
struct Temp {
  Fd f{-1};
  std::string name;
  struct stat made {};
  Writer writer;
  Temp() = default;
  Temp(Temp&& o) noexcept : f(std::move(o.f)), name(std::move(o.name)), made(o.made), writer(o.writer) {
    o.name.clear();
  }
  Temp& operator=(Temp&&) = delete;
  ~Temp() {
    if (!name.empty() && writer.here()) ::unlink(name.c_str());
  }
};

Temp namedTemp(const std::string& path, mode_t mode, const std::string& given) {
  for (unsigned attempt = 0;; ++attempt) {
    Temp t;
    const std::string name = freshName(path);
    t.f.openHeld([&] { return ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode); });
    if (t.f.fd < 0) {
      if (errno == EEXIST && attempt < 100) continue;
      raiseErrno("openBinaryFile", given, errno);
    }
    // Between the open and the lock another writer's cleanup may have taken
    // the file: it then removes it, and this writer draws another name.
    const int e = tryLock(t.f.fd, F_WRLCK);
    struct stat named, mine;
    if (e != 0 && !conflicts(e) && !lockless(e)) raiseErrno("openBinaryFile", given, e);
    if (conflicts(e) ||
        (e == 0 && (::stat(name.c_str(), &named) != 0 || ::fstat(t.f.fd, &mine) != 0 || !sameFile(named, mine)))) {
      if (attempt < 100) continue;
      raiseErrno("openBinaryFile", given, EAGAIN);
    }
    if (::fstat(t.f.fd, &t.made) != 0) raiseErrno("openBinaryFile", given, errno);
    t.name = name;
    return t;
  }
}

// The unnamed file, locked, or where the file system has none a named one.
Temp stagingFile(const std::string& path, mode_t mode, const std::string& given) {
  Temp t;
  const std::string dir = directoryOf(path);
  t.f.openHeld([&] { return ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode); });
  if (t.f.fd < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
      raiseErrno("openBinaryFile", given, errno);
    }
    return namedTemp(path, mode, given);
  }
  // Nothing to meet yet: the file gets a name only once it is locked.
  const int e = tryLock(t.f.fd, F_WRLCK);
  if (e != 0 && !lockless(e)) raiseErrno("openBinaryFile", given, e);
  if (::fstat(t.f.fd, &t.made) != 0) raiseErrno("openBinaryFile", given, errno);
  return t;
}

// The first bytes of a small file of the kernel's, or "" where it cannot be
// read.
std::string kernelSetting(const char* path) {
  Fd f{::open(path, O_RDONLY | O_CLOEXEC)};
  char buf[256];
  const ssize_t k = f.fd < 0 ? -1 : ::read(f.fd, buf, sizeof buf);
  return k > 0 ? std::string(buf, static_cast<std::size_t>(k)) : std::string();
}

// An id this user namespace cannot name shows as the overflow id, which a
// replacement would then give the file for real: a file showing that id is
// taken at its word only in the initial namespace, where every id maps to
// itself.
bool nameable(unsigned id, const char* overflowSetting, const char* map) {
  const std::string o = kernelSetting(overflowSetting);
  if (id != (o.empty() ? 65534u : std::strtoul(o.c_str(), nullptr, 10))) return true;
  unsigned long inside = 1, outside = 1, count = 0;
  const std::string m = kernelSetting(map);
  char end = 0;
  return std::sscanf(m.c_str(), "%lu %lu %lu%c", &inside, &outside, &count, &end) == 4 && inside == 0 && outside == 0 &&
         count == 4294967295ul && end == '\n' && m.find('\n') == m.size() - 1;
}

// The old file's access ACL, then its mode, on fd: false where this writer
// may not set them (or the ACL names an id this user namespace cannot).
// The ACL first, which also sets the permission bits (its mask in the
// group's), so that the group never holds the mask's rights; an ACL
// inherited from the directory's default goes.
bool giveRights(int fd, const Look& old, const std::string& given) {
  const int r = old.acl->empty() ? ::fremovexattr(fd, aclName)
                                 : ::fsetxattr(fd, aclName, old.acl->data(), old.acl->size(), 0);
  if (r != 0 && (!old.acl->empty() || (errno != ENODATA && errno != EOPNOTSUPP))) {
    if (errno == EPERM || errno == EINVAL || errno == EOPNOTSUPP) return false;
    raiseErrno("openBinaryFile", given, errno);
  }
  const mode_t mode = old.st.st_mode & 07777;
  struct stat now;
  if (::fstat(fd, &now) != 0) raiseErrno("openBinaryFile", given, errno);
  if ((now.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0) {
    if (errno == EPERM) return false;
    raiseErrno("openBinaryFile", given, errno);
  }
  return true;
}

// 0 or the errno of giving fd the owner u and the group g (-1: unchanged).
int giveOwner(int fd, uid_t u, gid_t g, const std::string& given) {
  if (::fchown(fd, u, g) == 0) return 0;
  // EINVAL: an id this user namespace cannot name.
  if (errno == EPERM || errno == EINVAL) return errno;
  raiseErrno("openBinaryFile", given, errno);
}

// Gives the staged file t, private to the writer, the old one's owner,
// group, permissions and access ACL; false where the writer may not give it
// that owner, group or ACL (or the ACL could not be read), or may not keep
// the mode once the file is the owner's. The owner and group come first,
// while t is still private: a staged file with a name (no unnamed files
// here) may be opened by whoever its bits let in, and none may be let in
// before its owner and group are the old file's. A writer that may give
// files away but not change another's (CAP_CHOWN without CAP_FOWNER) then
// gives the rights as the file's owner with the old file's group, and the
// owner last; set-id bits, which that change of owner clears and which it
// may not put back, send such a file in place, given no rights at all.
bool adopt(Temp& t, const Look& old, const std::string& given) {
  t.writer.check(given);
  if (!old.acl || !nameable(old.st.st_uid, "/proc/sys/kernel/overflowuid", "/proc/self/uid_map") ||
      !nameable(old.st.st_gid, "/proc/sys/kernel/overflowgid", "/proc/self/gid_map")) {
    return false;
  }
  const int fd = t.f.fd;
  struct stat now;
  if (::fstat(fd, &now) != 0) raiseErrno("openBinaryFile", given, errno);
  const bool ownerChanges = now.st_uid != old.st.st_uid;
  if (ownerChanges || now.st_gid != old.st.st_gid) {
    const uid_t u = ownerChanges ? old.st.st_uid : static_cast<uid_t>(-1);
    const gid_t g = now.st_gid != old.st.st_gid ? old.st.st_gid : static_cast<gid_t>(-1);
    if (giveOwner(fd, u, g, given) != 0) return false;
  }
  if (giveRights(fd, old, given)) return true;
  if (!ownerChanges || (old.st.st_mode & 06000) != 0) return false;
  return giveOwner(fd, now.st_uid, static_cast<gid_t>(-1), given) == 0 && giveRights(fd, old, given) &&
         giveOwner(fd, old.st.st_uid, static_cast<gid_t>(-1), given) == 0;
}

// Mode 0600 and no ACL on fd; where lenient, a refusal (the file another's
// now, for a writer without CAP_FOWNER) is let pass. EPERM on the mode: a
// file system that keeps no modes (vfat).
void dropRights(int fd, const struct stat& now, bool lenient, const std::string& given) {
  if ((now.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0 && errno != EPERM) {
    raiseErrno("openBinaryFile", given, errno);
  }
  if (::fremovexattr(fd, aclName) != 0 && errno != ENODATA && errno != EOPNOTSUPP && !(lenient && errno == EPERM)) {
    raiseErrno("openBinaryFile", given, errno);
  }
}

// Makes t the writer's again (the owner and group it was made with), mode
// 0600 and without an ACL, whatever a partial adopt gave it: so is every
// copy kept beside a file written in place. The rights go first, while it
// still has the owner and group that adopt gave it, so that the writer's
// group is never let in; the owner is put back only where adopt changed
// it, which took the privilege to do so.
void makePrivate(Temp& t, const std::string& given) {
  t.writer.check(given);
  struct stat now;
  if (::fstat(t.f.fd, &now) != 0) raiseErrno("openBinaryFile", given, errno);
  if (now.st_uid == t.made.st_uid && now.st_gid == t.made.st_gid) return dropRights(t.f.fd, now, false, given);
  dropRights(t.f.fd, now, true, given);
  if (::fchown(t.f.fd, t.made.st_uid, t.made.st_gid) != 0) raiseErrno("openBinaryFile", given, errno);
  if (::fstat(t.f.fd, &now) != 0) raiseErrno("openBinaryFile", given, errno);
  dropRights(t.f.fd, now, false, given);
}

void settle(Temp& t, const Options& options, const std::string& given) {
  t.writer.check(given);
  Fd& f = t.f;
  if (options.sync) {
    if (::fsync(f.fd) != 0) raiseErrno("hClose", given, errno);
  } else {
    // Writeback started now, not by the rename: a file system that flushes
    // a file renamed over another (ext4) then has little left to do there,
    // which keeps the moment between naming and renaming short. Advice
    // only; a failure changes nothing.
    (void)::sync_file_range(f.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  f.flush(given);
}

// Gives the unnamed file t a fresh temporary name beside path; false where
// it cannot be linked (no /proc, or no links on this file system).
bool linkFresh(Temp& t, const std::string& path, const std::string& given) {
  t.writer.check(given);
  const std::string self = "/proc/self/fd/" + std::to_string(t.f.fd);
  for (unsigned attempt = 0;; ++attempt) {
    std::string name = freshName(path);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      t.name = std::move(name);
      return true;
    }
    if (errno == EEXIST && attempt < 100) continue;
    if (errno == ENOENT || errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV) return false;
    raiseErrno("renameFile", given, errno);
  }
}

// The staged contents under a temporary name of their own: t itself, or
// where it cannot be named a named copy of it (the contents, produced once,
// are copied). adoptFrom, where given, is the file whose owner, group,
// mode and ACL the copy gets; nothing where it cannot get them. A private
// copy is made the writer's alone (mode 0600, no ACL, whatever the
// directory's default ACL gives a new file), as t already is.
enum class Kind { asMade, privately };
std::optional<Temp> named(Temp& t, const std::string& path, mode_t mode, const Look* adoptFrom, Kind kind,
                          const Options& options, const std::string& given) {
  t.writer.check(given);
  if (!t.name.empty() || linkFresh(t, path, given)) return std::move(t);
  Temp copy = namedTemp(path, mode, given);
  if (kind == Kind::privately) makePrivate(copy, given);
  if (adoptFrom != nullptr && !adopt(copy, *adoptFrom, given)) return std::nullopt;
  (void)copyAll(t.f.fd, copy.f.fd, given);
  settle(copy, options, given);
  return copy;
}

void renameOver(Temp& t, const std::string& path, const std::string& given) {
  t.writer.check(given);
  if (::rename(t.name.c_str(), path.c_str()) != 0) raiseErrno("renameFile", given, errno);
  t.name.clear();
  t.f.close(given);
}

// Takes the open file description lock on the whole of fd, waiting while
// another holds a lock in its way; false where it is not taken: on a file
// system without locks, or where a record lock of this process's own is in
// the way (which this writer would wait for for good, and which keeps every
// other process's writer out as well). A whole-file write lock of
// another's, which excludes any lock of this process's, is waited for in the
// kernel; any other lock of another's by looking again, since a lock of this
// process's may sit behind it.
bool lockWhole(int fd, const std::string& given) {
  for (useconds_t pause = 1000;;) {
    int e = tryLock(fd, F_WRLCK);
    if (conflicts(e)) {
      struct flock l {};
      l.l_type = F_WRLCK;
      l.l_whence = SEEK_SET;
      e = ::fcntl(fd, F_OFD_GETLK, &l) == 0 ? 0 : errno;
      if (e == 0 && l.l_type == F_UNLCK) continue;  // let go meanwhile
      // l_pid is the process of a record lock, -1 for an open file
      // description's.
      if (e == 0 && l.l_pid == ::getpid()) return false;
      if (e == 0 && !(l.l_type == F_WRLCK && l.l_start == 0 && l.l_len == 0)) {
        ::usleep(pause);
        pause = std::min<useconds_t>(pause * 2, 50000);
        continue;
      }
      if (e == 0) e = lockAll(fd, F_OFD_SETLKW, F_WRLCK);
    }
    if (e == 0) return true;
    if (e == EINTR) continue;
    if (lockless(e)) return false;
    raiseErrno("openBinaryFile", given, e);
  }
}

// Gives the staged file a fresh name of the copy's form beside the target,
// and that name; never one that exists.
std::string nameCopy(Temp& t, const std::string& path, const struct stat& target, const std::string& given) {
  t.writer.check(given);
  for (unsigned attempt = 0;; ++attempt) {
    std::string name = freshCopyName(path, target);
    int r = ::renameat2(AT_FDCWD, t.name.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE);
    // A file system that cannot refuse to replace: 64 random bits that no
    // one could have guessed stand in for the refusal.
    if (r != 0 && (errno == EINVAL || errno == ENOSYS)) r = ::rename(t.name.c_str(), name.c_str());
    if (r == 0) {
      t.name.clear();
      return name;
    }
    if (errno == EEXIST && attempt < 100) continue;
    raiseErrno("renameFile", given, errno);
  }
}

enum class Done { yes, lookAgain };

// The staged contents written over the old file itself, which keeps its
// owner, group, permissions, ACL, attributes and every link to it (a reader
// may see it half written, as with any write in place). Only the file that
// was looked at is written, under a lock that one in-place writer of it
// holds at a time; the space is reserved before a byte changes, and from
// then until the last byte is written the whole new contents stay in a copy
// of this writer's beside it.
Done writeInPlace(Temp& staged, const Look& target, const Options& options, const std::string& given) {
  // Private before any wait: what a partial adopt gave it lets no one in
  // while another writer holds the file.
  makePrivate(staged, given);
  Fd f{-1};
  f.openHeld([&] { return ::open(target.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
  // A link, a pipe without a reader, or nothing at all put there since.
  if (f.fd < 0 && (errno == ELOOP || errno == ENXIO || errno == ENOENT)) return Done::lookAgain;
  if (f.fd < 0) raiseErrno("openBinaryFile", given, errno);
  struct stat st;
  if (::fstat(f.fd, &st) != 0) raiseErrno("openBinaryFile", given, errno);
  if (!sameFile(st, target.st)) return Done::lookAgain;
  (void)lockWhole(f.fd, given);
  // Replaced by a rename while this writer waited.
  if (::fstat(f.fd, &st) != 0) raiseErrno("openBinaryFile", given, errno);
  if (st.st_nlink == 0) return Done::lookAgain;
  struct stat staging;
  if (::fstat(staged.f.fd, &staging) != 0) raiseErrno("withBinaryFile", given, errno);
  if (staging.st_size > 0) {
    int r;
    while ((r = ::fallocate(f.fd, FALLOC_FL_KEEP_SIZE, 0, staging.st_size)) != 0 && errno == EINTR) {
    }
    if (r != 0 && errno != EOPNOTSUPP && errno != ENOSYS) raiseErrno("withBinaryFile", given, errno);
  }
  std::optional<Temp> copy = named(staged, target.path, 0600, nullptr, Kind::privately, options, given);
  const std::string kept = nameCopy(*copy, target.path, st, given);
  // From here a failure leaves the copy, which the next write of this file
  // that completes removes; a copy that a writer killed earlier left is
  // stale now, this writer's being whole and newer.
  (void)sweep(target.path, &st, true);
  const off_t size = copyAll(copy->f.fd, f.fd, given);
  if (::ftruncate(f.fd, size) != 0) raiseErrno("withBinaryFile", given, errno);
  if (options.sync && ::fsync(f.fd) != 0) raiseErrno("hClose", given, errno);
  f.flush(given);
  struct stat mine, now;
  if (::fstat(copy->f.fd, &mine) == 0 && ::lstat(kept.c_str(), &now) == 0 && sameFile(mine, now)) {
    (void)::unlink(kept.c_str());
  }
  f.close(given);
  return Done::yes;
}

// The error where a regular file, whose new contents are made, was replaced
// by something else (a pipe that would block the writer for good, a
// device) before they could be written.
[[noreturn]] void raiseReplacedKind(const std::string& given) {
  throw Kern::IOError(Kern::IOError::Kind::ResourceBusy, "openBinaryFile",
                      "replaced by a file that is not a regular file while the new contents were made", given, EBUSY);
}

}  // namespace

void replaceFileWith(const std::string& given, const std::function<void(const Write&)>& produce,
                     const Options& options) {
  Look first = look(given);
  for (unsigned attempt = 0; first.exists && !S_ISREG(first.st.st_mode); ++attempt) {
    // Anything else takes the bytes as the producer gives them, once it is
    // known to be the file that was looked at. Opened without waiting, so
    // that a pipe nobody reads fails at once rather than holding the writer
    // for good; then written with waits as any file.
    Fd f{::open(first.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0 && errno == ENXIO && S_ISFIFO(first.st.st_mode)) {
      throw Kern::IOError(Kern::IOError::Kind::NoSuchThing, "openBinaryFile", "no process reads this named pipe",
                          given, ENXIO);
    }
    if (f.fd < 0) raiseErrno("openBinaryFile", given, errno);
    const int flags = ::fcntl(f.fd, F_GETFL);
    if (flags < 0 || ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) raiseErrno("openBinaryFile", given, errno);
    struct stat st;
    if (::fstat(f.fd, &st) != 0) raiseErrno("openBinaryFile", given, errno);
    if (sameFile(st, first.st)) {
      const Writer writer;
      produce([&](std::string_view c) {
        writer.check(given);
        writeAll(f.fd, c, given);
      });
      writer.check(given);
      return f.close(given);
    }
    if (attempt == 100) raiseErrno("openBinaryFile", given, EAGAIN);
    first = look(given);
  }
  const bool copies = sweep(first.path, first.exists ? &first.st : nullptr, false);
  // A file that exists is staged private to the writer until it has the old
  // one's owner and permissions.
  const mode_t mode = first.exists ? 0600 : options.newMode;
  Temp t = stagingFile(first.path, mode, given);
  produce([&](std::string_view c) {
    t.writer.check(given);
    writeAll(t.f.fd, c, given);
  });
  settle(t, options, given);
  for (unsigned attempt = 0;; ++attempt) {
    if (attempt == 1000) raiseErrno("openBinaryFile", given, EAGAIN);
    const Look target = look(given);
    if (target.exists && !S_ISREG(target.st.st_mode)) raiseReplacedKind(given);
    // No link left: another writer renamed its file over this one.
    if (target.exists && target.st.st_nlink == 0) continue;
    // A second link would be split from the file by a rename, an owner,
    // mode or ACL that cannot be kept lost: those are written in place.
    if (!target.exists || (target.st.st_nlink == 1 && adopt(t, target, given))) {
      std::optional<Temp> n =
          named(t, target.path, mode, target.exists ? &target : nullptr, Kind::asMade, options, given);
      if (n) {
        renameOver(*n, target.path, given);
        // The file renamed over has no name left: a copy of it that a write
        // in place left is stale. Looked for where one was seen, or where
        // the file is not the one first looked at, or was written since.
        if (target.exists && (copies || !first.exists || !sameFile(first.st, target.st) ||
                              first.st.st_ctim.tv_sec != target.st.st_ctim.tv_sec ||
                              first.st.st_ctim.tv_nsec != target.st.st_ctim.tv_nsec)) {
          (void)sweep(target.path, &target.st, true);
        }
        return;
      }
    }
    if (writeInPlace(t, target, options, given) == Done::yes) return;
  }
}

void replaceFile(const std::string& path, std::span<const std::string_view> chunks, const Options& options) {
  replaceFileWith(
      path,
      [&](const Write& write) {
        for (const std::string_view c : chunks) write(c);
      },
      options);
}

}  // namespace System::ReplaceFile
