#include <System/ReplaceFile.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>

#include <Kern/Exception.hpp>

namespace System::ReplaceFile {

namespace {

[[noreturn]] void raiseErrno(const char* location, const std::string& path, int e) {
  throw Kern::errnoToIOError(location, e, path);
}

struct Fd {
  int fd;
  explicit Fd(int f) noexcept : fd(f) {}
  Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // Closes now, so that a failing close is seen.
  void close(const std::string& path) {
    const int f = fd;
    fd = -1;
    if (::close(f) != 0) raiseErrno("hClose", path, errno);
  }
  // A close that reports the file system's late write errors (NFS reports
  // them at each close) while the descriptor's lock stays held by a
  // duplicate of it.
  void flush(const std::string& path) {
    const int d = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (d < 0) raiseErrno("hClose", path, errno);
    const int f = fd;
    fd = d;
    if (::close(f) != 0) raiseErrno("hClose", path, errno);
  }
};

void writeAll(int fd, std::string_view c, const std::string& path) {
  const char* p = c.data();
  std::size_t n = c.size();
  while (n > 0) {
    const ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      raiseErrno("withBinaryFile", path, errno);
    }
    p += k;
    n -= static_cast<std::size_t>(k);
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

// What the target is, read from the file opened under its name (never from
// a second look at the name): the path once its symbolic links are
// followed, so that a write through a link replaces the file it points to,
// and the file found there, if any.
struct Look {
  std::string path;
  bool exists = false;
  struct stat st {};
};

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
// in place is ".<name>.whole-" and the target's inode number in 16 digits.
// A name too long to take whole is cut, and a hash of it appended, so that
// these names stay within the file system's limit.
constexpr std::string_view tempTag = ".replacing-";
constexpr std::string_view copyTag = ".whole-";
constexpr std::size_t tempRandom = 16;
constexpr std::size_t namePart = NAME_MAX - 1 - tempTag.size() - tempRandom;

std::string hex16(std::uint64_t x) {
  std::string s;
  for (std::size_t i = 0; i < 16; ++i) s.push_back("0123456789abcdef"[(x >> (4 * (15 - i))) & 15]);
  return s;
}

std::string leadOf(const std::string& path, std::string_view tag) {
  std::string base = baseOf(path);
  if (base.size() > namePart) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : base) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    base = base.substr(0, namePart - 9) + "~" + hex16(h).substr(8);
  }
  return "." + base + std::string(tag);
}

std::string tempLead(const std::string& path) { return leadOf(path, tempTag); }

std::string besideTarget(const std::string& path, const std::string& name) {
  const std::size_t slash = path.rfind('/');
  return path.substr(0, slash == std::string::npos ? 0 : slash + 1) + name;
}

bool isTempName(std::string_view name, std::string_view lead) {
  if (!name.starts_with(lead) || name.size() != lead.size() + tempRandom) return false;
  for (const char c : name.substr(lead.size())) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string freshName(const std::string& path) {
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
  return besideTarget(path, tempLead(path) + hex16(x));
}

std::string copyName(const std::string& path, const struct stat& target) {
  return besideTarget(path, leadOf(path, copyTag) + hex16(static_cast<std::uint64_t>(target.st_ino)));
}

// Every writer holds an open-file-description lock on its temporary file
// from before the file has a name until it is renamed; the kernel (and an
// NFS server) keeps it for the writer's life and drops it when the writer
// dies, whichever pid namespace or host it runs in. 0 or the errno.
int tryLock(int fd, short type) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &l) == 0 ? 0 : errno;
}

bool conflicts(int e) { return e == EAGAIN || e == EACCES; }
// A file system without locks: no cleanup can take the file either.
bool lockless(int e) { return e == ENOLCK || e == EINVAL || e == EOPNOTSUPP; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A writer killed between naming its file and the rename leaves the name
// behind; the next write of the same target removes it. Removed is only a
// regular file of the temporaries' exact form whose lock is free, once the
// name is seen, under that lock, to still be the file locked.
void removeLeftovers(const std::string& path) {
  const std::string lead = tempLead(path);
  DIR* d = ::opendir(directoryOf(path).c_str());
  if (!d) return;
  const int dir = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    if (!isTempName(e->d_name, lead)) continue;
    struct stat seen, opened;
    if (::fstatat(dir, e->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode)) continue;
    // A read lock is enough to meet a writer's write lock; a file the
    // cleaner may not read is tried for writing.
    short type = F_RDLCK;
    Fd f{::openat(dir, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0 && errno == EACCES) {
      type = F_WRLCK;
      f.fd = ::openat(dir, e->d_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    if (f.fd < 0 || ::fstat(f.fd, &opened) != 0 || !sameFile(seen, opened) || tryLock(f.fd, type) != 0) continue;
    if (::fstatat(dir, e->d_name, &seen, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(seen, opened)) {
      (void)::unlinkat(dir, e->d_name, 0);
    }
  }
  ::closedir(d);
}

// A file that is the writer's alone, locked before any other writer's
// cleanup can take it: the unnamed kind (name empty until it is linked) or a
// named one, removed again when dropped unless it was renamed.
struct Temp {
  Fd f{-1};
  std::string name;
  Temp() = default;
  Temp(Temp&& o) noexcept : f(std::move(o.f)), name(std::move(o.name)) { o.name.clear(); }
  Temp& operator=(Temp&&) = delete;
  ~Temp() {
    if (!name.empty()) ::unlink(name.c_str());
  }
};

Temp namedTemp(const std::string& path, mode_t mode, const std::string& given) {
  for (unsigned attempt = 0;; ++attempt) {
    Temp t;
    const std::string name = freshName(path);
    t.f.fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode);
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
    t.name = name;
    return t;
  }
}

// The unnamed file, locked, or where the file system has none a named one.
Temp stagingFile(const std::string& path, mode_t mode, const std::string& given) {
  Temp t;
  t.f.fd = ::open(directoryOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (t.f.fd < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
      raiseErrno("openBinaryFile", given, errno);
    }
    return namedTemp(path, mode, given);
  }
  // Nothing to meet yet: the file gets a name only once it is locked.
  const int e = tryLock(t.f.fd, F_WRLCK);
  if (e != 0 && !lockless(e)) raiseErrno("openBinaryFile", given, e);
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

// Gives the new file the old one's owner, group and permissions; false where
// the writer may not give it that owner or group, or may not keep the mode
// once the file is the owner's (a writer with the privilege to give files
// away but not to change another's file: set-id bits, which a change of
// owner clears, cannot be put back then). The mode but its set-id bits is
// set first, so that only those need setting once the owner is given.
bool adopt(int fd, const struct stat& old, const std::string& given) {
  if (!nameable(old.st_uid, "/proc/sys/kernel/overflowuid", "/proc/self/uid_map") ||
      !nameable(old.st_gid, "/proc/sys/kernel/overflowgid", "/proc/self/gid_map")) {
    return false;
  }
  const mode_t mode = old.st_mode & 07777;
  struct stat now;
  if (::fstat(fd, &now) != 0) raiseErrno("openBinaryFile", given, errno);
  if ((now.st_mode & 07777) != (mode & ~06000) && ::fchmod(fd, mode & ~06000) != 0) {
    if (errno == EPERM) return false;
    raiseErrno("openBinaryFile", given, errno);
  }
  if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
    const uid_t u = now.st_uid != old.st_uid ? old.st_uid : static_cast<uid_t>(-1);
    const gid_t g = now.st_gid != old.st_gid ? old.st_gid : static_cast<gid_t>(-1);
    if (::fchown(fd, u, g) != 0) {
      // EINVAL: an owner this user namespace cannot name.
      if (errno == EPERM || errno == EINVAL) return false;
      raiseErrno("openBinaryFile", given, errno);
    }
  }
  if (::fstat(fd, &now) != 0) raiseErrno("openBinaryFile", given, errno);
  if ((now.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0) {
    if (errno == EPERM) return false;
    raiseErrno("openBinaryFile", given, errno);
  }
  return true;
}

void settle(Fd& f, const Options& options, const std::string& given) {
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
// are copied). adoptFrom, where given, is the file whose owner, group and
// mode the copy gets; nothing where it cannot get them.
std::optional<Temp> named(Temp& t, const std::string& path, mode_t mode, const struct stat* adoptFrom,
                          const Options& options, const std::string& given) {
  if (!t.name.empty() || linkFresh(t, path, given)) return std::move(t);
  Temp copy = namedTemp(path, mode, given);
  if (adoptFrom != nullptr && !adopt(copy.f.fd, *adoptFrom, given)) return std::nullopt;
  (void)copyAll(t.f.fd, copy.f.fd, given);
  settle(copy.f, options, given);
  return copy;
}

void renameOver(Temp& t, const std::string& path, const std::string& given) {
  if (::rename(t.name.c_str(), path.c_str()) != 0) raiseErrno("renameFile", given, errno);
  t.name.clear();
  t.f.close(given);
}

// Waits for the open file description lock on the whole of fd; false on a
// file system without locks.
bool lockWait(int fd, const std::string& given) {
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  while (::fcntl(fd, F_OFD_SETLKW, &l) != 0) {
    if (errno == EINTR) continue;
    if (lockless(errno)) return false;
    raiseErrno("openBinaryFile", given, errno);
  }
  return true;
}

enum class Done { yes, lookAgain };

// The staged contents written over the old file itself, which keeps its
// owner, group, permissions and every link to it (a reader may see it half
// written, as with any write in place). Only the file that was looked at is
// written, under a lock that one in-place writer of it holds at a time; the
// space is reserved before a byte changes, and from then until the last
// byte is written the whole new contents stay under the copy's name.
Done writeInPlace(Temp& staged, const Look& target, const Options& options, const std::string& given) {
  Fd f{::open(target.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  // A link, a pipe without a reader, or nothing at all put there since.
  if (f.fd < 0 && (errno == ELOOP || errno == ENXIO || errno == ENOENT)) return Done::lookAgain;
  if (f.fd < 0) raiseErrno("openBinaryFile", given, errno);
  struct stat st;
  if (::fstat(f.fd, &st) != 0) raiseErrno("openBinaryFile", given, errno);
  if (!sameFile(st, target.st)) return Done::lookAgain;
  (void)lockWait(f.fd, given);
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
  // The copy of a writer killed while writing this file in place is
  // replaced only now, by one whole as well, this writer holding the lock.
  std::optional<Temp> copy = named(staged, target.path, 0600, nullptr, options, given);
  const std::string kept = copyName(target.path, st);
  if (::rename(copy->name.c_str(), kept.c_str()) != 0) raiseErrno("renameFile", given, errno);
  // From here a failure leaves the copy, which the next in-place write of
  // this file that completes removes.
  copy->name.clear();
  const off_t size = copyAll(copy->f.fd, f.fd, given);
  if (::ftruncate(f.fd, size) != 0) raiseErrno("withBinaryFile", given, errno);
  if (options.sync && ::fsync(f.fd) != 0) raiseErrno("hClose", given, errno);
  f.flush(given);
  (void)::unlink(kept.c_str());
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
    // known to be the file that was looked at.
    Fd f{::open(first.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0) raiseErrno("openBinaryFile", given, errno);
    struct stat st;
    if (::fstat(f.fd, &st) != 0) raiseErrno("openBinaryFile", given, errno);
    if (sameFile(st, first.st)) {
      produce([&](std::string_view c) { writeAll(f.fd, c, given); });
      return f.close(given);
    }
    if (attempt == 100) raiseErrno("openBinaryFile", given, EAGAIN);
    first = look(given);
  }
  removeLeftovers(first.path);
  // A file that exists is staged private to the writer until it has the old
  // one's owner and permissions.
  const mode_t mode = first.exists ? 0600 : options.newMode;
  Temp t = stagingFile(first.path, mode, given);
  produce([&](std::string_view c) { writeAll(t.f.fd, c, given); });
  settle(t.f, options, given);
  for (unsigned attempt = 0;; ++attempt) {
    if (attempt == 1000) raiseErrno("openBinaryFile", given, EAGAIN);
    const Look target = look(given);
    if (target.exists && !S_ISREG(target.st.st_mode)) raiseReplacedKind(given);
    // No link left: another writer renamed its file over this one.
    if (target.exists && target.st.st_nlink == 0) continue;
    // A second link would be split from the file by a rename, an owner or
    // mode that cannot be kept lost: those are written in place.
    if (!target.exists || (target.st.st_nlink == 1 && adopt(t.f.fd, target.st, given))) {
      std::optional<Temp> n = named(t, target.path, mode, target.exists ? &target.st : nullptr, options, given);
      if (n) return renameOver(*n, target.path, given);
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
