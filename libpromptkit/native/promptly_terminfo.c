#include "promptly_terminfo.h"

#include <curses.h>
#include <term.h>

void* promptly_ti_setup(const char* name, int fd, int* err) {
  TERMINAL* old = cur_term;
  *err = 0;
  /* The description's own cols and lines, not the window's size nor
   * LINES and COLUMNS: those are the caller's sources of the size. */
  use_env(FALSE);
  const int r = setupterm(name, fd, err);
  use_env(TRUE);
  if (r != OK) {
    (void)set_curterm(old);
    return NULL;
  }
  return set_curterm(old);
}

void* promptly_ti_set_cur(void* t) { return set_curterm((TERMINAL*)t); }

void promptly_ti_free(void* t) {
  if (t != NULL) (void)del_curterm((TERMINAL*)t);
}

int promptly_ti_flag(const char* cap) { return tigetflag(cap); }
int promptly_ti_num(const char* cap) { return tigetnum(cap); }

const char* promptly_ti_str(const char* cap) {
  const char* s = tigetstr(cap);
  return s == (const char*)-1 ? NULL : s;
}

const char* promptly_ti_parm0(const char* cap) { return tiparm(cap); }
const char* promptly_ti_parm1(const char* cap, long p1) { return tiparm(cap, p1); }

/* tputs knows no context argument: the one of the running call is kept per
 * thread. */
static _Thread_local void (*current_put)(void*, int);
static _Thread_local void* current_ctx;

static int put_one(int c) {
  current_put(current_ctx, c);
  return c;
}

void promptly_ti_puts(const char* cap, int affcnt, void (*put)(void* ctx, int c), void* ctx) {
  current_put = put;
  current_ctx = ctx;
  (void)tputs(cap, affcnt, put_one);
}
