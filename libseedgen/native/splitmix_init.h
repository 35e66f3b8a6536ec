/* A 64-bit seed from the system. */
#ifndef SEEDGEN_SPLITMIX_INIT_H
#define SEEDGEN_SPLITMIX_INIT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Eight bytes of /dev/urandom. When the device cannot be opened or gives
   fewer than eight bytes, a mix of the time of day, the processor time, the
   process id and a stack address: different between runs, but guessable.
   The generators seeded from it are not fit for keys, tokens or any secret. */
uint64_t splitmix_init(void);

/* The same from another device path, so that the fallbacks can be tested. */
uint64_t splitmix_init_from(const char* path);

/* The fallback seed alone. */
uint64_t splitmix_fallback_seed(void);

#ifdef __cplusplus
}
#endif

#endif
