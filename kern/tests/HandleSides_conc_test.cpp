// A handle's input and output sides under threads: on a socket a writer
// never waits for a reader blocked on the other side; on a file open for
// reading and writing, reads, writes and encoding switches from several
// threads keep one position without deadlock.
#include <System/IO.hpp>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include <Kern/Exception.hpp>
#include <TempDirectory.hpp>

namespace {

using namespace System::IO;
using namespace std::chrono_literals;

TEST(HandleSides, AWriteOnASocketDoesNotWaitForABlockedRead) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  const Handle h = Handle::fromFd(fds[0], "socket");
  ASSERT_TRUE(hIsReadable(h) && hIsWritable(h));
  std::thread reader([&] { EXPECT_EQ(hGetLine(h), U"pong"); });
  std::this_thread::sleep_for(20ms);  // the reader waits on the socket
  auto written = std::async(std::launch::async, [&] {
    hPutStrLn(h, "ping");
    hFlush(h);
  });
  const bool inTime = written.wait_for(10s) == std::future_status::ready;
  EXPECT_TRUE(inTime) << "the write waited for the read";
  pollfd p{fds[1], POLLIN, 0};
  if (inTime && ::poll(&p, 1, 10'000) == 1) {
    char buf[5] = {};
    EXPECT_EQ(::read(fds[1], buf, 5), 5);
    EXPECT_EQ(std::string(buf, 5), "ping\n");
  }
  ASSERT_EQ(::write(fds[1], "pong\n", 5), 5);
  reader.join();
  written.wait();
  ::close(fds[1]);
}

TEST(HandleSides, ReadsWritesAndSwitchesOnOneFileFromThreads) {
  KernTest::TempDirectory d("kernsides");
  std::string start(4097, 'a');
  start.back() = '\n';
  d.write("rw", start);
  const Handle h = openFile(d.file("rw"), IOMode::ReadWriteMode);
  constexpr int kRounds = 300;
  std::thread writer([&] {
    for (int i = 0; i < kRounds; ++i) hPutStr(h, "bb\n");
  });
  std::thread reader([&] {
    for (int i = 0; i < kRounds; ++i) {
      try {
        if (!hIsEOF(h)) (void)hGetLine(h);
      } catch (const Kern::IOError& e) {
        EXPECT_EQ(e.kind(), Kern::IOError::Kind::EOF_);
      }
    }
  });
  std::thread switcher([&] {
    for (int i = 0; i < kRounds; ++i) hSetBinaryMode(h, i % 2 == 0);
  });
  writer.join();
  reader.join();
  switcher.join();
  hClose(h);
  // Every byte is one the file had or a write put there.
  const std::string after = d.read("rw");
  EXPECT_GE(after.size(), 4097U);
  EXPECT_LE(after.size(), 4097U + 3 * kRounds);
  EXPECT_EQ(after.find_first_not_of("ab\n"), std::string::npos);
}

}  // namespace
