// A worker forked (without exec) while another thread starts a child as a
// given user starts one as a user too: the C library's user and group
// look-ups, made for such a start, are never left amid a look-up by a thread
// the worker does not have.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

#include <System/Process.hpp>

#include "ForkRace.hpp"

using namespace System::Process;

namespace {
// Stands for the C library's own locks, held across the look-up: longer on
// the thread that loops, so that the forks land inside.
pthread_mutex_t lookupLock = PTHREAD_MUTEX_INITIALIZER;
thread_local bool slowLookups = false;
}  // namespace

extern "C" int getpwuid_r(uid_t uid, passwd* pw, char* buf, size_t len, passwd** result) {
  using Real = int (*)(uid_t, passwd*, char*, size_t, passwd**);
  static constinit std::atomic<Real> real{nullptr};
  if (!real.load()) real.store(reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "getpwuid_r")));
  ::pthread_mutex_lock(&lookupLock);
  const int r = real.load()(uid, pw, buf, len, result);
  if (slowLookups) ::usleep(1000);
  ::pthread_mutex_unlock(&lookupLock);
  return r;
}

namespace {

void startAsUser() {
  CreateProcess cp = proc("true", {});
  cp.child_user = ::getuid();
  const ProcessHandle h = std::get<3>(createProcess(cp));
  if (waitForProcess(h) != ExitSuccess()) throw std::runtime_error("the child failed");
}

TEST(ForkLocks, AWorkerStartsAChildAsAUserWhileAnotherThreadDoes) {
  if (::geteuid() != 0) GTEST_SKIP() << "a start as a given user needs root";
  // The process's first look-up is made before any fork can race it.
  startAsUser();
  EXPECT_EQ(KernTest::childrenForkedAmidCalls(
                [] {
                  slowLookups = true;
                  startAsUser();
                },
                startAsUser, 60),
            "");
}

}  // namespace
