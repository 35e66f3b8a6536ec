#include <gtest/gtest.h>

#include <Data/Array/IO.hpp>
#include <Kern/Exception.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using namespace Data::Array::Base;
using namespace Data::Array::IO;

namespace {

using Bytes = IOUArray<Int, std::uint8_t>;

// A pipe holding the given bytes, its write end closed.
FdHandle pipeWith(const std::string& bytes) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  FdHandle w(fds[1]);
  if (!bytes.empty()) hPutBuf(w, bytes.data(), static_cast<Int>(bytes.size()));
  return FdHandle(fds[0]);
}

std::string sizeFailure(const char* where, const FdHandle& h, const Bytes& a, Int count) {
  try {
    if (std::string(where) == "hGetArray")
      (void)hGetArray(h, a, count);
    else
      hPutArray(h, a, count);
  } catch (const Kern::IOError& e) {
    EXPECT_EQ(e.kind(), Kern::IOError::Kind::InvalidArgument);
    EXPECT_EQ(e.location(), where);
    EXPECT_FALSE(e.errnoValue());
    EXPECT_FALSE(e.file());
    return e.description();
  }
  return "";
}

TEST(Handles, SizeChecks) {
  const auto a = newArray<Bytes>({10, 25}, 7);
  const FdHandle closed;
  EXPECT_EQ(hGetArray(closed, a, 0), 0);  // no I/O at all
  hPutArray(closed, a, 0);
  for (const char* where : {"hGetArray", "hPutArray"}) {
    const FdHandle h = pipeWith("");
    EXPECT_EQ(sizeFailure(where, h, a, 17), "illegal buffer size 17");
    EXPECT_EQ(sizeFailure(where, h, a, -1), "illegal buffer size (-1)");
  }
  // A record whose count exceeds its block's bytes (as a cast could make)
  // is held to the block.
  const Bytes wide{{0, 64, 65, Payload::make(16, true)}};
  const FdHandle h = pipeWith(std::string(65, 'x'));
  EXPECT_EQ(sizeFailure("hGetArray", h, wide, 65), "illegal buffer size 65");
  EXPECT_EQ(hGetArray(h, wide, 16), 16);
}

TEST(Handles, ReadsAndWrites) {
  const auto a = newArray<Bytes>({10, 19}, 0);
  const FdHandle h = pipeWith("abc");
  EXPECT_EQ(hGetArray(h, a, 10), 3);  // the end of the input after 3 bytes
  EXPECT_EQ(getElems(a), (std::vector<std::uint8_t>{'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(hGetArray(h, a, 4), 0);  // at the end: nothing changes
  EXPECT_EQ(readArray(a, 10), 'a');
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  FdHandle r(fds[0]);
  {
    FdHandle w(fds[1]);
    writeArray(a, 13, 'd');
    hPutArray(w, a, 4);  // indices 10 to 13
  }
  char buf[8] = {};
  EXPECT_EQ(hGetBuf(r, buf, 8), 4);
  EXPECT_EQ(std::string(buf, 4), "abcd");
}

// A descriptor someone set non-blocking is waited for: a read takes what is
// there and then what comes after, a write puts every byte out.
TEST(Handles, NonBlockingDescriptorsAreWaitedFor) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  for (const int fd : fds) ASSERT_EQ(::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK), 0);
  const FdHandle r(fds[0]);
  FdHandle w(fds[1]);
  std::string out(200'000, '\0');
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>('a' + i % 23);
  {
    // Ten bytes are there at once; the rest comes a while later.
    hPutBuf(w, out.data(), 10);
    std::thread later([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      hPutBuf(w, out.data() + 10, 10);
    });
    char in[20] = {};
    EXPECT_EQ(hGetBuf(r, in, 20), 20);
    later.join();
    EXPECT_EQ(std::string(in, 20), out.substr(0, 20));
  }
  // More than the pipe holds, drained by a reader that starts late.
  std::string got;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<char> in(out.size());
    got.assign(in.data(), static_cast<std::size_t>(hGetBuf(r, in.data(), static_cast<Int>(in.size()))));
  });
  hPutBuf(w, out.data(), static_cast<Int>(out.size()));
  reader.join();
  EXPECT_EQ(got.size(), out.size());
  EXPECT_TRUE(got == out);
}

// A reader that went away is an IOError for the writer, never SIGPIPE for
// the process: checked in a child whose SIGPIPE has its default action, and
// the signal is neither left pending nor left blocked.
TEST(Handles, AWriteToAPipeWithoutReaderRaisesAndTheProcessLives) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);
    ::signal(SIGPIPE, SIG_DFL);
    const FdHandle w(fds[1]);
    const auto a = newArray<Bytes>({0, 3}, 'x');
    int outcome = 1;
    try {
      hPutArray(w, a, 4);
    } catch (const Kern::IOError& e) {
      outcome = e.kind() == Kern::IOError::Kind::ResourceVanished && e.errnoValue() == EPIPE &&
                        e.location() == "hPutBuf"
                    ? 0
                    : 2;
    }
    sigset_t pending, mask;
    sigpending(&pending);
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    if (sigismember(&pending, SIGPIPE) || sigismember(&mask, SIGPIPE)) outcome = 3;
    ::_exit(outcome);
  }
  ::close(fds[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

}  // namespace
