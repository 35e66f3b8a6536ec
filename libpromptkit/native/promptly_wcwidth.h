/* Column widths of code points for terminals, exported under plain names. */
#ifndef PROMPTLY_WCWIDTH_H
#define PROMPTLY_WCWIDTH_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 for NUL and combining characters, -1 for other control characters
 * (and negative values), 2 for wide East Asian characters, 1 otherwise. */
int promptly_mk_wcwidth(int ucs);
/* The sum over at most n code points, stopping at a 0; -1 when one is -1. */
int promptly_mk_wcswidth(const int* pwcs, size_t n);
/* As above, with the East Asian ambiguous characters as 2. */
int promptly_mk_wcwidth_cjk(int ucs);
int promptly_mk_wcswidth_cjk(const int* pwcs, size_t n);

#ifdef __cplusplus
}
#endif

#endif
