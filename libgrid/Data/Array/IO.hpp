// The arrays of the I/O context, and byte transfer between a file
// descriptor and an IOUArray of Word8.
#pragma once

#include <Data/Array/Base.hpp>
#include <Data/Array/IO/Internals.hpp>

#include <cstdint>

namespace Data::Array::IO {

using Base::IOArray;
using Internals::IOUArray;

// A file descriptor that is closed with its owner.
class FdHandle {
 public:
  FdHandle() = default;
  explicit FdHandle(int fd) noexcept : fd_(fd) {}
  FdHandle(const FdHandle&) = delete;
  FdHandle& operator=(const FdHandle&) = delete;
  FdHandle(FdHandle&& o) noexcept : fd_(o.release()) {}
  FdHandle& operator=(FdHandle&& o) noexcept;
  ~FdHandle();
  [[nodiscard]] int fd() const noexcept { return fd_; }
  int release() noexcept {
    const int f = fd_;
    fd_ = -1;
    return f;
  }
  void close();

 private:
  int fd_ = -1;
};

// hGetBuf: reads up to count bytes, fewer only at the end of the input.
// Both wait for a non-blocking descriptor rather than stop early.
[[nodiscard]] Base::Int hGetBuf(const FdHandle& h, void* buf, Base::Int count);
// hPutBuf: writes all count bytes. A reader that went away raises the
// IOError of kind ResourceVanished (errno EPIPE); SIGPIPE never reaches the
// process.
void hPutBuf(const FdHandle& h, const void* buf, Base::Int count);

// hGetArray: reads up to count bytes into the array from offset 0; the
// number read. hPutArray: writes the first count bytes. A count below 0,
// above the element count or above the block's byte length raises the
// IOError "illegal buffer size".
Base::Int hGetArray(const FdHandle& h, const IOUArray<Base::Int, std::uint8_t>& a, Base::Int count);
void hPutArray(const FdHandle& h, const IOUArray<Base::Int, std::uint8_t>& a, Base::Int count);

}  // namespace Data::Array::IO
