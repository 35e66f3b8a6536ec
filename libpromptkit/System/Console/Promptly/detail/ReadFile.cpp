/*
 * Opens the path once and judges the descriptor it got, not the name again, then reads in chunks
 * up to end of file. The limit is tested twice: on the reported size, and on the bytes that really
 * arrive.
 */
#include <System/Console/Promptly/detail/ReadFile.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <Kern/Exception.hpp>

namespace System::Console::Promptly::detail {

namespace {
[[noreturn]] void tooLarge(const std::string& path, std::size_t limit) {
  throw Kern::IOError(Kern::IOError::Kind::ResourceExhausted, "readRegularFile",
                      "larger than " + std::to_string(limit) + " bytes", path);
}
}  // namespace

std::string readRegularFile(const std::string& path, std::size_t limit) {
  // c_str() ends at the first NUL for open, so a name with one inside would open the shorter path
  // before it.
  if (path.find('\0') != std::string::npos)
    throw Kern::IOError(Kern::IOError::Kind::InvalidArgument, "openFile", "embedded NUL in path", path);
  int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) throw Kern::errnoToIOError("openFile", errno, path);
  // Closes the descriptor on the return and on every throw below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw Kern::errnoToIOError("openFile", errno, path);
  if (!S_ISREG(st.st_mode))
    throw Kern::IOError(Kern::IOError::Kind::InappropriateType, "openFile", "not a regular file", path);
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit) tooLarge(path, limit);
  // Not blocking was for the open only.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) throw Kern::errnoToIOError("openFile", errno, path);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      throw Kern::errnoToIOError("hGetContents", errno, path);
    }
    // bytes.size() never exceeds limit, so the subtraction below cannot wrap: with limit 10 and 8
    // bytes held, 2 more are kept and 3 more are refused.
    if (r == 0) return bytes;
    // A file that grows while read, or one whose size says nothing (/proc).
    if (static_cast<std::size_t>(r) > limit - bytes.size()) tooLarge(path, limit);
    bytes.append(buf, static_cast<std::size_t>(r));
  }
}

}  // namespace System::Console::Promptly::detail
