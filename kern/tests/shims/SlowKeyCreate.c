// Preloaded by kern_NodePoolFork_test into a fresh process: a
// pthread_key_create that, on any thread but the main one, says it has been
// entered and takes 300 ms before making the key, so that a fork by the
// main thread lands inside it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static int entered;

int kern_test_key_create_entered(void) { return __atomic_load_n(&entered, __ATOMIC_ACQUIRE); }

int pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
  int (*real)(pthread_key_t*, void (*)(void*)) =
      (int (*)(pthread_key_t*, void (*)(void*)))dlsym(RTLD_NEXT, "pthread_key_create");
  if (!real) return EAGAIN;
  if (getpid() != (pid_t)syscall(SYS_gettid)) {
    __atomic_store_n(&entered, 1, __ATOMIC_RELEASE);
    const struct timespec wait = {0, 300 * 1000 * 1000};
    nanosleep(&wait, NULL);
  }
  return real(key, destructor);
}
