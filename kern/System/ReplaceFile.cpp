#include <System/ReplaceFile.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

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

// A name beside the target that does not exist yet: ".<name>.<6 characters>",
// hidden as the target's own directory listing would want it.
std::string freshName(const std::string& path, unsigned attempt) {
  static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::uint64_t x = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                    static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&path)) ^
                    (static_cast<std::uint64_t>(attempt) << 40) ^ static_cast<std::uint64_t>(::time(nullptr));
  const std::size_t slash = path.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::string name = path.substr(0, base) + "." + path.substr(base) + ".";
  for (int i = 0; i < 6; ++i) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    name.push_back(digits[(x >> 33) % 36]);
  }
  return name;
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
    if (options.sync && ::fsync(f.fd) != 0) raiseErrno("hClose", given, errno);
  };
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
