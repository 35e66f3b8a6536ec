#include "splitmix_init.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

uint64_t splitmix_fallback_seed(void) {
  struct timeval tv;
  tv.tv_sec = 0;
  tv.tv_usec = 0;
  gettimeofday(&tv, NULL);
  uint64_t c = (uint64_t)clock();
  uint64_t pid = (uint64_t)(uint32_t)getpid();
  /* A stack address adds the process's address-space randomisation. */
  volatile int here = 0;
  uint64_t addr = (uint64_t)(uintptr_t)&here;
  uint64_t seed = (uint64_t)tv.tv_sec ^ (uint64_t)tv.tv_usec ^ (c << 16) ^ (pid << 32);
  return seed ^ ((addr << 29) | (addr >> 35));
}

/* Unbuffered and close-on-exec: the eight bytes alone are read, and a
   thread that starts a program while a library loads passes no descriptor on. */
uint64_t splitmix_init_from(const char* path) {
  int fd;
  do fd = open(path, O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return splitmix_fallback_seed();
  unsigned char buf[8];
  memset(buf, 0, sizeof buf);
  size_t got = 0;
  while (got < sizeof buf) {
    ssize_t r = read(fd, buf + got, sizeof buf - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += (size_t)r;
  }
  close(fd);
  /* A short read must not hand every process the same constant seed. */
  if (got != sizeof buf) return splitmix_fallback_seed();
  uint64_t v;
  memcpy(&v, buf, sizeof v);
  return v;
}

uint64_t splitmix_init(void) { return splitmix_init_from("/dev/urandom"); }
