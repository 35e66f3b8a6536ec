#include <Data/Array/IO.hpp>
#include <Kern/Exception.hpp>
#include <System/IO.hpp>

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace Data::Array::IO {

FdHandle& FdHandle::operator=(FdHandle&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.release();
  }
  return *this;
}
FdHandle::~FdHandle() {
  if (fd_ >= 0) ::close(fd_);
}
void FdHandle::close() {
  const int f = release();
  if (f >= 0 && ::close(f) != 0) throw Kern::errnoToIOError("hClose", errno);
}

namespace {
[[noreturn]] [[gnu::cold]] void illegalBufferSize(const char* where, Base::Int count) {
  // The count as a signed integer at precedence 9: a negative one in parentheses.
  std::string n = std::to_string(count);
  if (count < 0) n = "(" + n + ")";
  throw Kern::IOError(Kern::IOError::Kind::InvalidArgument, where, "illegal buffer size " + n);
}
void checkCount(const char* where, const IOUArray<Base::Int, std::uint8_t>& a, Base::Int count) {
  // The block's byte length bounds the count too: a cast array may count
  // more elements than its block holds bytes.
  if (count < 0 || count > a.st.count || count > Base::payloadBytes(a.st.payload)) illegalBufferSize(where, count);
}
}  // namespace

Base::Int hGetBuf(const FdHandle& h, void* buf, Base::Int count) {
  auto* p = static_cast<char*>(buf);
  Base::Int got = 0;
  while (got < count) {
    const ssize_t r = ::read(h.fd(), p + got, static_cast<std::size_t>(count - got));
    if (r < 0) {
      if (errno == EINTR) continue;
      // A descriptor someone set non-blocking is waited for, as kern's
      // handles wait: what was read so far stays counted.
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        System::IO::awaitFd(h.fd(), POLLIN);
        continue;
      }
      throw Kern::errnoToIOError("hGetBuf", errno);
    }
    if (r == 0) break;
    got += r;
  }
  return got;
}

void hPutBuf(const FdHandle& h, const void* buf, Base::Int count) {
  if (count <= 0) return;
  // kern's write: a reader that went away raises rather than sending SIGPIPE.
  System::IO::writeFd(h.fd(), std::string_view(static_cast<const char*>(buf), static_cast<std::size_t>(count)),
                      "hPutBuf");
}

Base::Int hGetArray(const FdHandle& h, const IOUArray<Base::Int, std::uint8_t>& a, Base::Int count) {
  if (count == 0) return 0;
  checkCount("hGetArray", a, count);
  // Bytes reach the array only after the read has returned.
  std::unique_ptr<std::byte[]> buf(new std::byte[static_cast<std::size_t>(count)]);
  const Base::Int r = hGetBuf(h, buf.get(), count);
  if (r > 0) std::memcpy(a.st.payload->data(), buf.get(), static_cast<std::size_t>(r));
  return r;
}

void hPutArray(const FdHandle& h, const IOUArray<Base::Int, std::uint8_t>& a, Base::Int count) {
  if (count == 0) return;
  checkCount("hPutArray", a, count);
  std::unique_ptr<std::byte[]> buf(new std::byte[static_cast<std::size_t>(count)]);
  if (count > 0) std::memcpy(buf.get(), a.st.payload->data(), static_cast<std::size_t>(count));
  hPutBuf(h, buf.get(), count);
}

}  // namespace Data::Array::IO
