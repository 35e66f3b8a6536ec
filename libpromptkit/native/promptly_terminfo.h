/* A thin binding over the terminfo database of ncurses, so that its macros
 * never meet C++ code. Descriptions are opaque pointers; none of these
 * functions is safe to call from two threads at once (the callers hold one
 * lock around them). */
#ifndef PROMPTLY_TERMINFO_H
#define PROMPTLY_TERMINFO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The description named name (NULL: TERM), set up for the descriptor fd;
 * NULL when there is none, with the library's error code in *err. Its cols
 * and lines are the description's (absent when it has none), whatever the
 * window or the environment say. The description that was current before
 * stays current. */
void* promptly_ti_setup(const char* name, int fd, int* err);
/* Makes t current and answers the one that was. */
void* promptly_ti_set_cur(void* t);
/* Frees a description that is not current. */
void promptly_ti_free(void* t);
/* Lookups in the current description: a flag's value (negative when the name
 * is no flag), a number (negative when absent), a string (NULL when absent). */
int promptly_ti_flag(const char* cap);
int promptly_ti_num(const char* cap);
const char* promptly_ti_str(const char* cap);
/* Parameter substitution with no, respectively one parameter; the result
 * lives until the next call. */
const char* promptly_ti_parm0(const char* cap);
const char* promptly_ti_parm1(const char* cap, long p1);
/* The bytes of a capability with its padding for affcnt affected lines,
 * handed one at a time to put. */
void promptly_ti_puts(const char* cap, int affcnt, void (*put)(void* ctx, int c), void* ctx);

#ifdef __cplusplus
}
#endif

#endif
