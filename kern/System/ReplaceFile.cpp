#include <System/ReplaceFile.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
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

// The file a path names once its symbolic links are followed, so that a
// write through a link replaces the file it points to, not the link.
std::string resolveLinks(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
    if (n < 0) raiseErrno("openBinaryFile", path, errno);
    target.resize(static_cast<std::size_t>(n));
    if (!target.empty() && target[0] != '/') {
      const std::size_t slash = p.rfind('/');
      if (slash != std::string::npos) target = p.substr(0, slash + 1) + target;
    }
    p = std::move(target);
  }
  raiseErrno("openBinaryFile", path, ELOOP);
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// ".<name>." before the writer's process id: the names of this target's
// temporary files.
std::string tempPrefix(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, base) + "." + path.substr(base) + ".";
}

// A name beside the target that does not exist yet: the prefix, the process
// id, "-" and 6 characters.
std::string freshName(const std::string& path, unsigned attempt) {
  static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::uint64_t x = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                    static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&path)) ^
                    (static_cast<std::uint64_t>(attempt) << 40) ^ static_cast<std::uint64_t>(::time(nullptr));
  std::string name = tempPrefix(path) + std::to_string(::getpid()) + "-";
  for (int i = 0; i < 6; ++i) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    name.push_back(digits[(x >> 33) % 36]);
  }
  return name;
}

// A writer killed between naming its file and the rename leaves the name
// behind (no call links an unnamed file over another); the next write of the
// same target removes the names of writers that no longer run.
void removeLeftovers(const std::string& path) {
  const std::string prefix = tempPrefix(path);
  const std::size_t slash = prefix.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : prefix.substr(0, slash == 0 ? 1 : slash);
  const std::string lead = prefix.substr(slash == std::string::npos ? 0 : slash + 1);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name(e->d_name);
    if (!name.starts_with(lead)) continue;
    const std::string_view rest = name.substr(lead.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || rest.size() != dash + 7) continue;
    long pid = 0;
    bool digits = true;
    for (const char c : rest.substr(0, dash)) {
      digits = digits && c >= '0' && c <= '9' && pid < 100000000;
      pid = pid * 10 + (c - '0');
    }
    if (!digits || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) (void)::unlinkat(::dirfd(d), e->d_name, 0);
  }
  ::closedir(d);
}

}  // namespace

void replaceFileWith(const std::string& given, const std::function<void(const Write&)>& produce,
                     const Options& options) {
  const std::string path = resolveLinks(given);
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    Fd f{::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
    if (f.fd < 0) raiseErrno("openBinaryFile", given, errno);
    produce([&](std::string_view c) { writeAll(f.fd, c, given); });
    f.close(given);
    return;
  }
  const auto fill = [&](const Fd& f) {
    if (exists && ::fchmod(f.fd, st.st_mode & 07777) != 0) raiseErrno("openBinaryFile", given, errno);
    produce([&](std::string_view c) { writeAll(f.fd, c, given); });
    if (options.sync) {
      if (::fsync(f.fd) != 0) raiseErrno("hClose", given, errno);
    } else {
      // Writeback started now, not by the rename: a file system that flushes
      // a file renamed over another (ext4) then has little left to do there,
      // which keeps the moment between naming and renaming short. Advice
      // only; a failure changes nothing.
      (void)::sync_file_range(f.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
  };
  removeLeftovers(path);
  // First choice: the unnamed file.
  {
    Fd f{::open(directoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, options.newMode)};
    if (f.fd >= 0) {
      fill(f);
      const std::string self = "/proc/self/fd/" + std::to_string(f.fd);
      for (unsigned attempt = 0;; ++attempt) {
        const std::string tmp = freshName(path, attempt);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
          if (::rename(tmp.c_str(), path.c_str()) != 0) {
            const int e = errno;
            ::unlink(tmp.c_str());
            raiseErrno("renameFile", given, e);
          }
          f.close(given);
          return;
        }
        if (errno == EEXIST && attempt < 100) continue;
        // No /proc or no links on this file system: the named way below.
        if (errno == ENOENT || errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV) break;
        raiseErrno("renameFile", given, errno);
      }
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
      raiseErrno("openBinaryFile", given, errno);
    }
  }
  for (unsigned attempt = 0;; ++attempt) {
    const std::string tmp = freshName(path, attempt);
    Fd f{::open(tmp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, options.newMode)};
    if (f.fd < 0) {
      if (errno == EEXIST && attempt < 100) continue;
      raiseErrno("openBinaryFile", given, errno);
    }
    try {
      fill(f);
      f.close(given);
      if (::rename(tmp.c_str(), path.c_str()) != 0) raiseErrno("renameFile", given, errno);
    } catch (...) {
      ::unlink(tmp.c_str());
      throw;
    }
    return;
  }
}

void replaceFile(const std::string& path, std::span<const std::string_view> chunks, const Options& options) {
  replaceFileWith(
      path, [&](const Write& write) {
        for (const std::string_view c : chunks) write(c);
      },
      options);
}

}  // namespace System::ReplaceFile
