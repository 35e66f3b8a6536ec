// Interposes the C library's getpwuid_r in the one test program that
// includes this (in one source file): each look-up runs under a lock that
// stands for the C library's own, held slowUserLookupsMicros longer on the
// threads that set it, so that forks land inside.
#pragma once

#include <dlfcn.h>
#include <pthread.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>

namespace KernTest {
inline pthread_mutex_t userLookupLock = PTHREAD_MUTEX_INITIALIZER;
inline thread_local unsigned slowUserLookupsMicros = 0;
}  // namespace KernTest

extern "C" int getpwuid_r(uid_t uid, passwd* pw, char* buf, size_t len, passwd** result) {
  using Real = int (*)(uid_t, passwd*, char*, size_t, passwd**);
  static constinit std::atomic<Real> real{nullptr};
  if (!real.load()) real.store(reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "getpwuid_r")));
  ::pthread_mutex_lock(&KernTest::userLookupLock);
  const int r = real.load()(uid, pw, buf, len, result);
  if (KernTest::slowUserLookupsMicros != 0) ::usleep(KernTest::slowUserLookupsMicros);
  ::pthread_mutex_unlock(&KernTest::userLookupLock);
  return r;
}
