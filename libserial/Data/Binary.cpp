#include <Data/Binary.hpp>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

void writeFileChunks(const std::string& path, const LazyBytes& bytes) {
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    // A pipe or a device is written in place.
    Fd f{::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
    if (f.fd < 0) raiseErrno("openBinaryFile", path, errno);
    writeAll(f.fd, bytes, path);
    return;
  }
  // A temporary file beside the target, renamed over it once complete.
  std::string tmp = path + ".XXXXXX";
  Fd f{::mkstemp(tmp.data())};
  if (f.fd < 0) raiseErrno("openBinaryFile", path, errno);
  try {
    // The new file keeps the old one's permissions (or the usual ones).
    ::fchmod(f.fd, exists ? (st.st_mode & 07777) : 0666 & ~[] {
      const mode_t m = ::umask(0);
      ::umask(m);
      return m;
    }());
    writeAll(f.fd, bytes, path);
    if (::fsync(f.fd) != 0) raiseErrno("hClose", path, errno);
    const int fd = f.fd;
    f.fd = -1;
    if (::close(fd) != 0) raiseErrno("hClose", path, errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) raiseErrno("renameFile", path, errno);
  } catch (...) {
    ::unlink(tmp.c_str());
    throw;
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
