// Descriptor waits (awaitFd and the handle reads built on it) as delivery
// points: woken at once by an exception thrown to the waiter, silent while
// idle, and still closed to delivery under an uninterruptible mask.
#include <System/IO.hpp>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ConcTest.hpp"
#include <Kern/Conc.hpp>

namespace {

using namespace Kern::Conc;
using namespace ConcTest;
using namespace std::chrono_literals;
using System::IO::Handle;
using Clock = std::chrono::steady_clock;

struct Pipe {
  Handle r, w;
};
Pipe makePipe() {
  int fds[2] = {-1, -1};
  EXPECT_EQ(::pipe(fds), 0);
  return {Handle::fromFd(fds[0], "r"), Handle::fromFd(fds[1], "w")};
}

struct Wait {
  const char* name;
  std::function<void(const Handle&)> run;
};

// Each blocks on an empty pipe until input comes (or for a minute).
const std::vector<Wait>& waits() {
  static const std::vector<Wait> all = {
      {"awaitFd", [](const Handle& h) { System::IO::awaitFd(h.fd(), POLLIN); }},
      {"awaitFdFor a minute", [](const Handle& h) { (void)System::IO::awaitFdFor(h.fd(), POLLIN, 60000); }},
      {"hGetChar", [](const Handle& h) { (void)System::IO::hGetChar(h); }},
      {"hWaitForInput without limit", [](const Handle& h) { (void)System::IO::hWaitForInput(h, -1); }},
      {"hWaitForInput a minute", [](const Handle& h) { (void)System::IO::hWaitForInput(h, 60000); }},
      {"hGetLine masked", [](const Handle& h) { mask_([&] { (void)System::IO::hGetLine(h); }); }},
  };
  return all;
}

// Like eventually, but gives up soon: a wait that never reports itself
// blocked should fail the test, not stall it.
template <class P>
bool within(std::chrono::milliseconds limit, P p) {
  const auto end = Clock::now() + limit;
  while (!p()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

double median(std::vector<double> xs) {
  std::nth_element(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(xs.size() / 2), xs.end());
  return xs[xs.size() / 2];
}

// Context switches of one thread of this process so far.
long switchesOf(long tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/status");
  long total = 0;
  std::string line;
  while (std::getline(in, line))
    if (line.find("ctxt_switches:") != std::string::npos) total += std::stol(line.substr(line.find(':') + 1));
  return total;
}

TEST(FdWait, AKillWakesABlockedWaitAtOnce) {
  for (const Wait& w : waits()) {
    std::vector<double> ms;
    for (int run = 0; run < 5; ++run) {
      Pipe p = makePipe();
      Child c = spawn([&] { w.run(p.r); });
      EXPECT_TRUE(within(500ms, [&] { return detail::isBlocked(c.id); })) << w.name;
      // Well into the wait, where a wait in time slices would sit mid-slice.
      std::this_thread::sleep_for(30ms);
      const auto t0 = Clock::now();
      killThread(c.id);  // returns once delivered
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      EXPECT_TRUE(raised<Kern::ThreadKilled>(c.join())) << w.name;
    }
    EXPECT_LT(median(ms), 5.0) << w.name;
  }
}

TEST(FdWait, AnIdleWaitNeverWakesAndInputEndsIt) {
  for (const Wait& w : waits()) {
    Pipe p = makePipe();
    std::atomic<long> tid{0};
    Child c = spawn([&] {
      tid = static_cast<long>(::syscall(SYS_gettid));
      w.run(p.r);
    });
    EXPECT_TRUE(within(500ms, [&] { return detail::isBlocked(c.id); })) << w.name;
    const long before = switchesOf(tid);
    std::this_thread::sleep_for(300ms);
    // A wait in 20 ms slices would have woken some 15 times.
    EXPECT_LE(switchesOf(tid) - before, 1) << w.name;
    System::IO::hPutStr(p.w, "x\n");
    System::IO::hFlush(p.w);
    EXPECT_EQ(c.join(), nullptr) << w.name;
  }
}

TEST(FdWait, ALimitedWaitEndsOnTimeWithoutInput) {
  Pipe p = makePipe();
  for (int limit : {0, 40}) {
    auto t0 = Clock::now();
    EXPECT_FALSE(System::IO::awaitFdFor(p.r.fd(), POLLIN, limit));
    EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(limit));
    t0 = Clock::now();
    EXPECT_FALSE(System::IO::hWaitForInput(p.r, limit));
    EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(limit));
  }
  System::IO::hPutStr(p.w, "x");
  System::IO::hFlush(p.w);
  EXPECT_TRUE(System::IO::awaitFdFor(p.r.fd(), POLLIN, 0));
  EXPECT_TRUE(System::IO::hWaitForInput(p.r, 0));
}

TEST(FdWait, UnderAnUninterruptibleMaskTheKillWaitsForTheInput) {
  Pipe p = makePipe();
  std::atomic<bool> waitEnded{false};
  Child c = spawn([&] {
    uninterruptibleMask_([&] {
      System::IO::awaitFd(p.r.fd(), POLLIN);
      waitEnded = true;
    });
  });
  EXPECT_TRUE(within(500ms, [&] { return detail::isBlocked(c.id); }));
  Child killer = spawn([&] { killThread(c.id); });
  ASSERT_TRUE(within(2s, [&] { return detail::pendingExceptions(c.id) == 1; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(waitEnded);
  EXPECT_TRUE(detail::isBlocked(c.id));
  System::IO::hPutStr(p.w, "x");
  System::IO::hFlush(p.w);
  EXPECT_TRUE(raised<Kern::ThreadKilled>(c.join()));
  EXPECT_TRUE(waitEnded);
  EXPECT_EQ(killer.join(), nullptr);
}

// An input shared with others: bytes a poll has found readable may go
// before the read (a terminal's Ctrl-C discards its unread input, another
// reader of the pipe takes them).
struct SharedInput {
  std::optional<Handle> reader;  // read on a thread
  int give = -1;                 // a byte written here arrives at the reader
  int thief = -1;                // takes the bytes away without waiting
  bool flush = false;            // a terminal: tcflush discards them instead
  std::vector<int> keep;         // descriptors closed at the end
  ~SharedInput() {
    for (int fd : keep) ::close(fd);
  }
};

void shareTerminal(SharedInput& in) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  termios raw{};
  ASSERT_EQ(::tcgetattr(slave, &raw), 0);
  ::cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &raw), 0);
  in.reader = Handle::fromFd(::dup(slave), "terminal");
  in.give = master;
  in.thief = slave;
  in.flush = true;
  in.keep = {master, slave};
}

// The thief is a non-blocking open file description of its own.
void sharePipe(SharedInput& in) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  in.reader = Handle::fromFd(::dup(fds[0]), "pipe");
  in.give = fds[1];
  in.thief = ::open(("/proc/self/fd/" + std::to_string(fds[0])).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(in.thief, 0);
  in.keep = {fds[0], fds[1], in.thief};
}

void shareFifo(SharedInput& in) {
  char dir[] = "/tmp/kernfifoXXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string fifo = std::string(dir) + "/f";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int r = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  in.give = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  in.thief = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ::unlink(fifo.c_str());
  ::rmdir(dir);
  ASSERT_GE(r, 0);
  in.reader = Handle::fromFd(r, "named pipe");
  in.keep = {in.give, in.thief};
}

void shareSocket(SharedInput& in) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  in.reader = Handle::fromFd(::dup(fds[0]), "socket");
  in.give = fds[1];
  in.thief = fds[0];
  in.keep = {fds[0], fds[1]};
}

void takeAway(const SharedInput& in) {
  if (in.flush) {
    ::tcflush(in.thief, TCIFLUSH);
    return;
  }
  char b[64];
  while (::recv(in.thief, b, sizeof b, MSG_DONTWAIT) > 0 || (errno == ENOTSOCK && ::read(in.thief, b, sizeof b) > 0)) {
  }
}

// within, polling without sleeping: each round's steps take microseconds.
template <class P>
bool soon(std::chrono::milliseconds limit, P p) {
  const auto end = Clock::now() + limit;
  while (!p()) {
    if (Clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

int available(int fd) {
  int n = 0;
  return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

// A reader whose input went between its poll and its read still ends at
// once: the read never blocks there. One reader is killed in hGetChar's
// wait; the other polls with hWaitForInput(0) under an uninterruptible mask
// (as a key reader takes the rest of a block) and is asked to stop, and a
// poll of 0 must not wait either. Each round gives a byte, waits for it to
// be readable and a little more (0 to 39 us, sweeping the window between
// the reader's poll and its read), takes it away and ends the reader, which
// must end within a second; one that does not is let go by another byte.
TEST(FdWait, AReaderEndsAtOnceWhenTheInputAPollFoundHasGone) {
  struct Reader {
    const char* name;
    bool killed;  // otherwise stopped by the flag
  };
  using Make = void (*)(SharedInput&);
  for (const Reader r : {Reader{"hGetChar killed", true}, Reader{"hWaitForInput(0) masked, stopped", false}})
    for (const Make make : {Make(shareTerminal), Make(sharePipe), Make(shareFifo), Make(shareSocket)}) {
      SharedInput in;
      make(in);
      ASSERT_GE(in.give, 0);
      const Handle& h = *in.reader;
      int stalled = 0;
      for (int round = 0; round < 400 && stalled == 0; ++round) {
        std::atomic<bool> stop{false};
        Child reader = spawn([&] {
          if (r.killed) {
            for (;;) (void)System::IO::hGetChar(h);
          }
          uninterruptibleMask_([&] {
            while (!stop) {
              if (System::IO::hWaitForInput(h, 0)) (void)System::IO::hGetChar(h);
            }
          });
        });
        if (r.killed) {
          ASSERT_TRUE(soon(2s, [&] { return detail::isBlocked(reader.id); })) << h.name();
        }
        ASSERT_EQ(::write(in.give, "x", 1), 1);
        const auto start = Clock::now();
        while (available(in.thief) == 0 && Clock::now() - start < 300us) {
        }
        const auto until = Clock::now() + std::chrono::microseconds(round % 40);
        while (Clock::now() < until) {
        }
        takeAway(in);
        std::optional<Child> killer;
        if (r.killed) {
          killer = spawn([&] { killThread(reader.id); });
        } else {
          stop = true;
        }
        if (!soon(1s, [&] { return !isEmptyMVar(reader.end); })) {
          ++stalled;
          ASSERT_EQ(::write(in.give, "x", 1), 1);
        }
        if (killer) {
          EXPECT_EQ(killer->join(), nullptr);
        }
        const std::exception_ptr end = reader.join();
        EXPECT_TRUE(r.killed ? raised<Kern::ThreadKilled>(end) : end == nullptr) << r.name << ", " << h.name();
      }
      EXPECT_EQ(stalled, 0) << r.name << ", " << h.name() << ": the reader waited for the next byte";
    }
}

// The descriptor table full: the soft limit lowered to just above the
// highest open descriptor and every free number below it taken. Both are
// given back at the end.
class FullDescriptorTable {
 public:
  FullDescriptorTable() {
    EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &old_), 0);
    int highest = 0;
    DIR* d = ::opendir("/proc/self/fd");
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') highest = std::max(highest, std::stoi(e->d_name));
    ::closedir(d);
    rlimit low = old_;
    low.rlim_cur = static_cast<rlim_t>(highest) + 1;
    EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    for (;;) {
      const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        EXPECT_EQ(errno, EMFILE);
        break;
      }
      taken_.push_back(fd);
    }
  }
  FullDescriptorTable(const FullDescriptorTable&) = delete;
  FullDescriptorTable& operator=(const FullDescriptorTable&) = delete;
  ~FullDescriptorTable() {
    for (int fd : taken_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &old_);
  }

 private:
  rlimit old_{};
  std::vector<int> taken_;
};

// The wait w ended by input from another thread, then by a kill, which
// must come within a bounded time; with the descriptor table full when full.
void inputThenKill(const Wait& w, bool full) {
  Pipe input = makePipe(), idle = makePipe();
  std::optional<FullDescriptorTable> table;
  if (full) table.emplace();
  Child reader = spawn([&] { w.run(input.r); });
  EXPECT_TRUE(within(500ms, [&] { return detail::isBlocked(reader.id); })) << w.name;
  std::this_thread::sleep_for(30ms);
  System::IO::hPutStr(input.w, "x\n");
  System::IO::hFlush(input.w);
  EXPECT_EQ(reader.join(), nullptr) << w.name;

  Child killed = spawn([&] { w.run(idle.r); });
  EXPECT_TRUE(within(500ms, [&] { return detail::isBlocked(killed.id); })) << w.name;
  std::this_thread::sleep_for(30ms);
  const auto t0 = Clock::now();
  killThread(killed.id);
  EXPECT_LT(Clock::now() - t0, 1s) << w.name;
  EXPECT_TRUE(raised<Kern::ThreadKilled>(killed.join())) << w.name;
}

// With no descriptor to spare for waking it, a wait still waits. Each runs
// first with descriptors to spare: the sanitizers' type checks need one the
// first time they meet a type, and would fail for want of it.
TEST(FdWait, AtTheDescriptorLimitAWaitStillWaitsAndAKillStillEndsIt) {
  for (const Wait& w : waits()) {
    inputThenKill(w, false);
    inputThenKill(w, true);
  }
}

}  // namespace
