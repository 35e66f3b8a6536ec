#include "splitmix_init.h"

#include <stdio.h>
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

uint64_t splitmix_init_from(const char* path) {
  FILE* f = fopen(path, "r");
  if (f == NULL) return splitmix_fallback_seed();
  unsigned char buf[8];
  memset(buf, 0, sizeof buf);
  size_t got = fread(buf, 8, 1, f);
  fclose(f);
  /* A short read must not hand every process the same constant seed. */
  if (got != 1) return splitmix_fallback_seed();
  uint64_t v;
  memcpy(&v, buf, sizeof v);
  return v;
}

uint64_t splitmix_init(void) { return splitmix_init_from("/dev/urandom"); }
