#define _DEFAULT_SOURCE
#include "chronos_clock.h"

#include <string.h>

static long query(time_t t, int* dst, const char** name) {
  time_t local = t;
  struct tm tm;
  tzset();
  if (localtime_r(&local, &tm) == NULL) return CHRONOS_TZ_FAILED;
  *dst = tm.tm_isdst;
  *name = tm.tm_zone;
  return tm.tm_gmtoff;
}

long get_current_timezone_seconds(time_t t, int* dst, char** name) {
  const char* zone = NULL;
  int flag = 0;
  long r = query(t, &flag, &zone);
  if (r == CHRONOS_TZ_FAILED) return r;
  *dst = flag;
  *name = (char*)zone;
  return r;
}

long chronos_timezone_seconds_copy(time_t t, int* dst, char* name, size_t len) {
  const char* zone = NULL;
  int flag = 0;
  long r = query(t, &flag, &zone);
  if (r == CHRONOS_TZ_FAILED) return r;
  *dst = flag;
  if (len > 0) {
    size_t n = zone ? strlen(zone) : 0;
    if (n >= len) n = len - 1;
    if (n > 0) memcpy(name, zone, n);
    name[n] = '\0';
  }
  return r;
}

clockid_t chronos_clock_realtime(void) { return CLOCK_REALTIME; }
