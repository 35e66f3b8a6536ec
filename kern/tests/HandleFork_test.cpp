// A child forked while a thread of its parent is inside a handle's operation
// (writing, flushing, waiting to read) can use that handle: the lock the
// parent's thread held is taken over in the child, and what that thread had
// half written is the parent's, never the child's to write.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <Kern/Exception.hpp>
#include <System/IO.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "support/ForkRace.hpp"
#include "support/TempDirectory.hpp"

namespace {

namespace IO = System::IO;
using namespace std::chrono_literals;

// Descriptors 1 and 2 on a file for one scope, so that the test's own
// output stays clean; the standard handles keep their descriptors.
class StandardOnFile {
 public:
  explicit StandardOnFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    saved_[0] = ::dup(1);
    saved_[1] = ::dup(2);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~StandardOnFile() {
    ::dup2(saved_[0], 1);
    ::dup2(saved_[1], 2);
    ::close(saved_[0]);
    ::close(saved_[1]);
  }
  StandardOnFile(const StandardOnFile&) = delete;
  StandardOnFile& operator=(const StandardOnFile&) = delete;

 private:
  int saved_[2];
};

const std::string kParentLine(200, 'p');

// Every line of the file is the parent's whole or a child's; how many of
// each child's line there were.
std::string linesOf(const std::string& path, std::map<std::string, int>& childLines) {
  std::ifstream in(path);
  std::string line, bad;
  while (std::getline(in, line)) {
    if (line == kParentLine) continue;
    if (line.rfind("child ", 0) == 0 && line.size() <= 12) {
      ++childLines[line];
      continue;
    }
    if (bad.empty()) bad = "a torn line of " + std::to_string(line.size()) + " bytes";
  }
  return bad;
}

// The operations a child makes on a handle whose lock the parent's thread
// may have held at the fork; each of them takes one of its locks.
void everyOperation(const IO::Handle& h) {
  const std::string line = "child " + std::to_string(::getpid() % 100000);
  if (!IO::hIsWritable(h)) throw std::runtime_error("not writable");
  (void)IO::hGetBuffering(h);
  (void)IO::hGetEncoding(h);
  IO::hSetEncoding(h, Kern::TextCodec::utf8());
  IO::hPutStrLn(h, line);
  IO::hFlush(h);
  IO::hSetBuffering(h, IO::LineBuffering);
  IO::hPutStrLn(h, line);
  IO::hClose(h);
}

TEST(HandleFork, AChildForkedAmidAParentThreadsWritesWritesWholeLines) {
  KernTest::TempDirectory dir;
  struct Case {
    const char* name;
    std::function<IO::Handle(const std::string&)> handle;
  };
  const Case cases[] = {
      {"stdout", [](const std::string&) { return IO::stdoutHandle(); }},
      {"stderr", [](const std::string&) { return IO::stderrHandle(); }},
      // A handle the program opened, shared between its threads.
      {"opened", [](const std::string& path) { return IO::openFile(path, IO::IOMode::AppendMode); }},
  };
  for (const Case& c : cases) {
    const std::string path = dir.path + "/" + c.name;
    std::string failed;
    {
      const StandardOnFile standard(path);
      const IO::Handle h = c.handle(path);
      IO::hSetBuffering(h, IO::BlockBuffering());
      failed = KernTest::childrenForkedAmidCalls(
          [&] {
            IO::hPutStrLn(h, kParentLine);
            IO::hFlush(h);
          },
          [&] { everyOperation(h); }, 60, 5s);
      IO::hFlush(h);
    }
    EXPECT_EQ(failed, "") << c.name;
    std::map<std::string, int> childLines;
    EXPECT_EQ(linesOf(path, childLines), "") << c.name;
    for (const auto& [line, n] : childLines) EXPECT_EQ(n, 2) << c.name << ": " << line;
  }
}

// A parent thread waiting to read a pipe holds its input side for as long as
// it waits; a child that sets the handle's encoding, asks whether input is
// there or closes it still goes on.
TEST(HandleFork, AChildForkedWhileAParentThreadWaitsToReadUsesTheHandle) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  const IO::Handle in = IO::Handle::fromFd(fds[0], "<pipe>");
  std::atomic<bool> reading{false};
  std::thread reader([&] {
    reading = true;
    try {
      (void)IO::hGetLine(in);
    } catch (const Kern::IOError&) {
    }
  });
  while (!reading) std::this_thread::yield();
  std::this_thread::sleep_for(20ms);
  const std::string how = KernTest::runInChild(
      [&] {
        IO::hSetEncoding(in, Kern::TextCodec::mkUTF16LE(Kern::TextCodec::CodingFailureMode::ErrorOnCodingFailure));
        if (IO::hWaitForInput(in, 0)) return 3;
        IO::hSetBinaryMode(in, true);
        IO::hClose(in);
        return 0;
      },
      5s);
  EXPECT_EQ(how, "");
  ASSERT_EQ(::write(fds[1], "end\n", 4), 4);
  reader.join();
  ::close(fds[1]);
}

}  // namespace
