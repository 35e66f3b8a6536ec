// A child forked when no memory is left, in a program that loads every
// library of the family (see the top-level CMakeLists.txt) and has used
// lazy values' wait stripes, this library's locks and a catching signal
// handler, runs to its exit: no fork handler of the family allocates or
// throws in the child.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>

#include <Kern/Lazy.hpp>
#include <System/Process.hpp>
#include <System/Process/Posix.hpp>
#include <System/Signals.hpp>

#include "ForkChild.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FORK_NO_MEMORY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FORK_NO_MEMORY_ASAN 1
#endif

namespace {
// While set, operator new fails as it does when memory has run out.
std::atomic<bool> refuse{false};
}  // namespace

void* operator new(std::size_t n) {
  if (!refuse.load(std::memory_order_relaxed))
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace std::chrono_literals;

// Takes what malloc has left, the address space capped at its size now.
void exhaustMalloc() {
#ifndef FORK_NO_MEMORY_ASAN
  long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  if (pages <= 0) return;
  rlimit as{};
  ::getrlimit(RLIMIT_AS, &as);
  as.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
  ::setrlimit(RLIMIT_AS, &as);
  // Kept in a list through the blocks themselves, never freed: the process ends.
  void* kept = nullptr;
  for (std::size_t size = std::size_t{1} << 20; size >= sizeof(void*); size /= 2)
    while (void* p = std::malloc(size)) {
      *static_cast<void**>(p) = kept;
      kept = p;
    }
#endif
}

// Waits for pid without allocating: 0 when it exited with 0.
int waitBare(pid_t pid) {
  int status = 0;
  for (int i = 0; i < 5000; ++i) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 10 + (status & 0x7f);
    if (done < 0) return 9;
    ::usleep(1000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return 8;
}

TEST(ForkNoMemory, AChildForkedWithNoMemoryLeftRunsToItsExit) {
  const std::string how = KernTest::runInChild(
      [] {
        // The wait stripes in use: a value forced while another thread evaluates it.
        std::atomic<bool> started{false};
        const auto slow = Kern::delay([&] {
          started = true;
          std::this_thread::sleep_for(20ms);
          return 1;
        });
        std::thread t([&] { (void)slow.force(); });
        while (!started.load()) std::this_thread::yield();
        (void)slow.force();
        t.join();
        // This library's locks: a child started and waited for, with Ctrl-C delegated.
        System::Process::startDelegateControlC();
        System::Process::stopDelegateControlC();
        System::Process::callProcess("true", {});
        // The signal machinery's pipe and dispatcher, which a child makes its own.
        (void)System::Signals::installHandler(SIGUSR1, System::Signals::Handler::catching([] {}));
        // A first fork as things are, then one with nothing left.
        const pid_t warm = ::fork();
        if (warm == 0) ::_exit(0);
        if (warm < 0 || waitBare(warm) != 0) return 3;
        refuse = true;
        exhaustMalloc();
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(0);
        if (pid < 0) return 4;
        return waitBare(pid);
      },
      20s);
  EXPECT_EQ(how, "");
}

}  // namespace
