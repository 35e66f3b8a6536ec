#include <Data/Binary.hpp>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>

#include <Kern/Exception.hpp>

namespace Data::Binary::detail {

void raiseMessage(const std::string& message) { throw Kern::ErrorCall(message); }

namespace {

[[noreturn]] void raiseErrno(const char* location, const std::string& path, int e) {
  throw Kern::errnoToIOError(location, e, path);
}

void writeAll(int fd, const LazyBytes& bytes, const std::string& path) {
  for (const Strict& c : bytes.chunks()) {
    const std::uint8_t* p = c.data();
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
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

namespace {

// The file a path names once its symbolic links are followed, so that a
// write through a link replaces the file it points to, not the link. A
// dangling link names the file it would point to.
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

// A name beside the target that does not exist yet.
std::string freshName(const std::string& path, unsigned attempt) {
  static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::uint64_t x = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
                    static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&path)) ^
                    (static_cast<std::uint64_t>(attempt) << 40) ^ static_cast<std::uint64_t>(::time(nullptr));
  std::string name = path + ".";
  for (int i = 0; i < 6; ++i) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    name.push_back(digits[(x >> 33) % 36]);
  }
  return name;
}

void writeSynced(const Fd& f, const LazyBytes& bytes, const std::string& path) {
  writeAll(f.fd, bytes, path);
  if (::fsync(f.fd) != 0) raiseErrno("hClose", path, errno);
}

}  // namespace

void writeFileChunks(const std::string& given, const LazyBytes& bytes) {
  const std::string path = resolveLinks(given);
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    // A pipe or a device is written in place.
    Fd f{::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
    if (f.fd < 0) raiseErrno("openBinaryFile", given, errno);
    writeAll(f.fd, bytes, given);
    return;
  }
  // The new file takes the old one's permissions; a file made afresh gets
  // 0666 less the umask, which open applies (the umask is never changed,
  // so other threads' files keep theirs).
  const auto keepMode = [&](const Fd& f) {
    if (exists && ::fchmod(f.fd, st.st_mode & 07777) != 0) raiseErrno("openBinaryFile", given, errno);
  };
  // First choice: an unnamed file, named only just before it replaces the
  // target, so a process killed while writing leaves nothing behind.
  {
    Fd f{::open(directoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)};
    if (f.fd >= 0) {
      keepMode(f);
      writeSynced(f, bytes, given);
      const std::string self = "/proc/self/fd/" + std::to_string(f.fd);
      for (unsigned attempt = 0;; ++attempt) {
        const std::string tmp = freshName(path, attempt);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
          if (::rename(tmp.c_str(), path.c_str()) != 0) {
            const int e = errno;
            ::unlink(tmp.c_str());
            raiseErrno("renameFile", given, e);
          }
          const int fd = f.fd;
          f.fd = -1;
          if (::close(fd) != 0) raiseErrno("hClose", given, errno);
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
  // A named temporary file beside the target, renamed over it once complete.
  for (unsigned attempt = 0;; ++attempt) {
    const std::string tmp = freshName(path, attempt);
    Fd f{::open(tmp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666)};
    if (f.fd < 0) {
      if (errno == EEXIST && attempt < 100) continue;
      raiseErrno("openBinaryFile", given, errno);
    }
    try {
      keepMode(f);
      writeSynced(f, bytes, given);
      const int fd = f.fd;
      f.fd = -1;
      if (::close(fd) != 0) raiseErrno("hClose", given, errno);
      if (::rename(tmp.c_str(), path.c_str()) != 0) raiseErrno("renameFile", given, errno);
    } catch (...) {
      ::unlink(tmp.c_str());
      throw;
    }
    return;
  }
}

FileReader::FileReader(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (fd_ < 0) raiseErrno("openBinaryFile", path, errno);
}

FileReader::~FileReader() { ::close(fd_); }

Strict FileReader::next() {
  std::shared_ptr<std::uint8_t[]> buf(new std::uint8_t[defaultChunkSize]);
  for (;;) {
    const ssize_t k = ::read(fd_, buf.get(), defaultChunkSize);
    if (k < 0) {
      if (errno == EINTR) continue;
      raiseErrno("hGetSome", path_, errno);
    }
    const std::uint8_t* p = buf.get();
    return Strict::fromShared(std::move(buf), p, static_cast<std::size_t>(k));
  }
}

}  // namespace Data::Binary::detail
