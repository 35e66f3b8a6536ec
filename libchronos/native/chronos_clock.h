/* The C side of libchronos: the local-time query and the clock constant. */
#ifndef CHRONOS_CLOCK_H
#define CHRONOS_CLOCK_H

#include <stddef.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The value get_current_timezone_seconds returns when localtime_r fails. */
#define CHRONOS_TZ_FAILED 2147483648L

/* tzset, then localtime_r of t: the offset east of UTC in seconds, *dst the
   daylight-saving flag and *name the abbreviation (owned by the C library,
   valid only until its next zone call); CHRONOS_TZ_FAILED, leaving both
   untouched, when localtime_r fails. The bare C call: a fork while it runs
   may leave the C library's zone lock taken in the child, which the C++
   queries (getTimeZone and the others) prevent. */
long get_current_timezone_seconds(time_t t, int* dst, char** name);

/* The same, copying the abbreviation into name (at most len - 1 bytes and a
   NUL) before returning, so that no pointer into the C library's state
   outlives the call. */
long chronos_timezone_seconds_copy(time_t t, int* dst, char* name, size_t len);

/* CLOCK_REALTIME. */
clockid_t chronos_clock_realtime(void);

#ifdef __cplusplus
}
#endif

#endif
