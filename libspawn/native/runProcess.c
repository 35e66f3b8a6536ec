/* Starting, waiting for and signalling child programs on POSIX systems.
 *
 * A start goes through posix_spawnp when the request can be said in spawn
 * attributes, and through vfork (fork when ids change) and exec otherwise. A
 * failure in the forked child travels back over a close-on-exec pipe as 12
 * bytes: the address of the static step text, then the errno value. */
#define _GNU_SOURCE
#include "runProcess.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif

static int32_t max_fd_cache = 0;

int32_t get_max_fd(void) {
  int32_t v = __atomic_load_n(&max_fd_cache, __ATOMIC_RELAXED);
  if (v != 0) return v;
  long n = sysconf(_SC_OPEN_MAX);
  v = (n == -1 || n > INT32_MAX) ? 256 : (int32_t)n;
  __atomic_store_n(&max_fd_cache, v, __ATOMIC_RELAXED);
  return v;
}

/* A pipe whose ends are close-on-exec and above the standard descriptors, so
 * that a parent that closed 0, 1 or 2 never has a pipe end land on a target. */
static int pipe_high(int p[2]) {
  if (pipe2(p, O_CLOEXEC) < 0) return -1;
  for (int i = 0; i < 2; i++) {
    if (p[i] > 2) continue;
    int nfd = fcntl(p[i], F_DUPFD_CLOEXEC, 3);
    if (nfd < 0) {
      int e = errno;
      close(p[0]);
      close(p[1]);
      errno = e;
      return -1;
    }
    close(p[i]);
    p[i] = nfd;
  }
  return 0;
}

static int plan_stream(int32_t req, int dir, struct std_handle* h, const char** failed_step) {
  if (req == SPAWN_REQ_NONE) {
    h->behavior = STREAM_CLOSE;
    h->fd = 0;
    h->child_end = 0;
  } else if (req == SPAWN_REQ_PIPE) {
    int p[2];
    if (pipe_high(p) < 0) {
      *failed_step = "pipe";
      return -1;
    }
    h->behavior = STREAM_PIPE;
    h->child_end = p[dir];
    h->parent_end = p[1 - dir];
  } else {
    h->behavior = STREAM_FD;
    h->fd = req;
    h->child_end = 0;
  }
  return 0;
}

static void close_pipe(struct std_handle* h) {
  if (h->behavior != STREAM_PIPE) return;
  if (h->parent_end >= 0) close(h->parent_end);
  if (h->child_end >= 0) close(h->child_end);
  h->parent_end = h->child_end = -1;
}

pid_t runInteractiveProcess(char* const argv[], const char* work_dir, char* const envp[], int32_t in_req,
                            int32_t out_req, int32_t err_req, int32_t* parent_in, int32_t* parent_out,
                            int32_t* parent_err, const gid_t* gid_ptr, const uid_t* uid_ptr, int32_t flags,
                            const char** failed_step) {
  return runInteractiveProcessDefaults(argv, work_dir, envp, in_req, out_req, err_req, parent_in, parent_out,
                                       parent_err, gid_ptr, uid_ptr, flags, NULL, failed_step);
}

pid_t runInteractiveProcessDefaults(char* const argv[], const char* work_dir, char* const envp[], int32_t in_req,
                                    int32_t out_req, int32_t err_req, int32_t* parent_in, int32_t* parent_out,
                                    int32_t* parent_err, const gid_t* gid_ptr, const uid_t* uid_ptr, int32_t flags,
                                    const sigset_t* to_default, const char** failed_step) {
  *failed_step = NULL;
  sigset_t defaults;
  if (to_default)
    defaults = *to_default;
  else
    sigemptyset(&defaults);
  if (flags & RESET_INT_HANDLER) sigaddset(&defaults, SIGINT);
  if (flags & RESET_QUIT_HANDLER) sigaddset(&defaults, SIGQUIT);
  struct std_handle h[3];
  const int32_t reqs[3] = {in_req, out_req, err_req};
  for (int i = 0; i < 3; i++) {
    if (plan_stream(reqs[i], i == 0 ? 0 : 1, &h[i], failed_step) < 0) {
      int e = errno;
      for (int j = 0; j < i; j++) close_pipe(&h[j]);
      errno = e;
      return -1;
    }
  }
  pid_t pid =
      do_spawn_posix(argv, work_dir, envp, &h[0], &h[1], &h[2], gid_ptr, uid_ptr, flags, &defaults, failed_step);
  if (pid == -2)
    pid = do_spawn_fork(argv, work_dir, envp, &h[0], &h[1], &h[2], gid_ptr, uid_ptr, flags, &defaults, failed_step);
  if (pid < 0) {
    int e = errno;
    for (int i = 0; i < 3; i++) close_pipe(&h[i]);
    errno = e;
    return -1;
  }
  int32_t* outs[3] = {parent_in, parent_out, parent_err};
  for (int i = 0; i < 3; i++) {
    if (h[i].behavior != STREAM_PIPE) continue;
    close(h[i].child_end);
    /* Already close-on-exec from creation; kept for descriptors made otherwise. */
    fcntl(h[i].parent_end, F_SETFD, FD_CLOEXEC);
    *outs[i] = h[i].parent_end;
  }
  return pid;
}

/* ---- the posix_spawnp path ---- */

/* Open and close-on-exec; a closed descriptor stays as it is. */
static int is_cloexec(int fd) {
  int fl = fcntl(fd, F_GETFD);
  return fl >= 0 && (fl & FD_CLOEXEC);
}

static int add_stream_actions(posix_spawn_file_actions_t* fa, int t, const struct std_handle* h,
                              const char** failed_step) {
  switch (h->behavior) {
    case STREAM_FD:
      /* A dup2 onto itself is how a spawn action clears close-on-exec, which
       * would otherwise close a descriptor already on its slot. */
      if ((h->fd != t || is_cloexec(t)) && posix_spawn_file_actions_adddup2(fa, h->fd, t) != 0) {
        *failed_step = "posix_spawn_file_actions_adddup2";
        return -1;
      }
      return 0;
    case STREAM_PIPE:
      if (h->child_end != t) {
        if (posix_spawn_file_actions_adddup2(fa, h->child_end, t) != 0) {
          *failed_step = "posix_spawn_file_actions_adddup2(child_end)";
          return -1;
        }
        if (posix_spawn_file_actions_addclose(fa, h->child_end) != 0) {
          *failed_step = "posix_spawn_file_actions_addclose(child_end)";
          return -1;
        }
      }
      if (posix_spawn_file_actions_addclose(fa, h->parent_end) != 0) {
        *failed_step = "posix_spawn_file_actions_addclose(parent_end)";
        return -1;
      }
      return 0;
    case STREAM_CLOSE:
      /* Opening first makes the close valid whether or not t is open. */
      if (posix_spawn_file_actions_addopen(fa, t, "/dev/null", O_RDONLY, 0) != 0) {
        *failed_step = "posix_spawn_file_actions_addopen";
        return -1;
      }
      if (posix_spawn_file_actions_addclose(fa, t) != 0) {
        *failed_step = "posix_spawn_file_actions_addclose";
        return -1;
      }
      return 0;
    default:
      *failed_step = "posix_spawn_file_actions_addclose(invalid behavior)";
      return -1;
  }
}

/* A given descriptor below 3 that goes to another standard slot could be
 * overwritten by an earlier slot's dup2; spawn actions cannot move it aside. */
static int needs_reorder(const struct std_handle* h[3]) {
  for (int t = 0; t < 3; t++)
    if (h[t]->behavior == STREAM_FD && h[t]->fd >= 0 && h[t]->fd < 3 && h[t]->fd != t) return 1;
  return 0;
}

/* A dup2 action onto itself clears close-on-exec from glibc 2.29 on; before,
 * a descriptor on its own slot that needs it goes the fork path. */
#if defined(__GLIBC__) && defined(__GLIBC_PREREQ)
#if !__GLIBC_PREREQ(2, 29)
#define SPAWN_DUP2_KEEPS_CLOEXEC 1
#endif
#endif
static int needs_cloexec_cleared(const struct std_handle* h[3]) {
#ifdef SPAWN_DUP2_KEEPS_CLOEXEC
  for (int t = 0; t < 3; t++)
    if (h[t]->behavior == STREAM_FD && h[t]->fd == t && is_cloexec(t)) return 1;
#else
  (void)h;
#endif
  return 0;
}

pid_t do_spawn_posix(char* const argv[], const char* work_dir, char* const envp[], const struct std_handle* in,
                     const struct std_handle* out, const struct std_handle* err, const gid_t* gid_ptr,
                     const uid_t* uid_ptr, int32_t flags, const sigset_t* to_default, const char** failed_step) {
  const struct std_handle* hs[3] = {in, out, err};
  if (gid_ptr || uid_ptr || (flags & RUN_PROCESS_IN_CLOSE_FDS) || needs_reorder(hs) || needs_cloexec_cleared(hs))
    return -2;
  posix_spawn_file_actions_t fa;
  posix_spawnattr_t attr;
  if (posix_spawn_file_actions_init(&fa) != 0) {
    *failed_step = "posix_spawn_file_actions_init";
    return -1;
  }
  if (posix_spawnattr_init(&attr) != 0) {
    posix_spawn_file_actions_destroy(&fa);
    *failed_step = "posix_spawnattr_init";
    return -1;
  }
  pid_t result = -1;
  if (work_dir || (flags & (RUN_PROCESS_IN_NEW_GROUP | RUN_PROCESS_NEW_SESSION))) {
    result = -2;
    goto done;
  }
  for (int t = 0; t < 3; t++)
    if (add_stream_actions(&fa, t, hs[t], failed_step) < 0) goto done;
  /* The child starts with no signal blocked, whatever the starting thread
   * blocks (a signal action, a thread that keeps signals to another). */
  short spawn_flags = POSIX_SPAWN_SETSIGMASK;
  {
    sigset_t none;
    if (sigemptyset(&none) != 0 || posix_spawnattr_setsigmask(&attr, &none) != 0) {
      *failed_step = "posix_spawnattr_setsigmask";
      goto done;
    }
  }
  if (!sigisemptyset(to_default)) {
    if (posix_spawnattr_setsigdefault(&attr, to_default) != 0) {
      *failed_step = "posix_spawnattr_setsigdefault";
      goto done;
    }
    spawn_flags |= POSIX_SPAWN_SETSIGDEF;
  }
  if (posix_spawnattr_setflags(&attr, spawn_flags) != 0) {
    *failed_step = "posix_spawnattr_setflags";
    goto done;
  }
  {
    pid_t pid;
    int r = posix_spawnp(&pid, argv[0], &fa, &attr, argv, envp ? envp : environ);
    if (r != 0) {
      errno = r;
      *failed_step = "posix_spawnp";
    } else {
      result = pid;
    }
  }
done:;
  int e = errno;
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  errno = e;
  return result;
}

/* ---- the fork path ---- */

/* What the child needs of a user, looked up in the parent: after vfork, or
 * after fork in a threaded parent, the look-ups (malloc, NSS) are not safe. */
struct ids {
  int have_gid, have_uid;
  gid_t gid;
  uid_t uid;
  gid_t* groups;
  int ngroups;
};

struct user_lookup {
  const uid_t* uid_ptr;
  struct ids* ids;
  const char** failed_step;
};

/* The user's entry and groups, through spawn_guarded_lookup. */
static int look_up_user(void* arg) {
  const uid_t* uid_ptr = ((struct user_lookup*)arg)->uid_ptr;
  struct ids* ids = ((struct user_lookup*)arg)->ids;
  const char** failed_step = ((struct user_lookup*)arg)->failed_step;
  long sz = sysconf(_SC_GETPW_R_SIZE_MAX);
  size_t len = sz > 0 ? (size_t)sz : 16384;
  char* buf = NULL;
  struct passwd pw, *res = NULL;
  int r;
  for (;;) {
    char* nb = realloc(buf, len);
    if (!nb) {
      free(buf);
      *failed_step = "getpwuid";
      errno = ENOMEM;
      return -1;
    }
    buf = nb;
    r = getpwuid_r(*uid_ptr, &pw, buf, len, &res);
    if (r != ERANGE || len > (1u << 24)) break;
    len *= 2;
  }
  if (r != 0 || !res) {
    free(buf);
    *failed_step = "getpwuid";
    errno = r != 0 ? r : ENOENT;
    return -1;
  }
  /* Without a given group the child takes the user's own, not the parent's. */
  if (!ids->have_gid) {
    ids->have_gid = 1;
    ids->gid = pw.pw_gid;
  }
  int n = 32;
  gid_t* gs = NULL;
  for (;;) {
    gid_t* ng = realloc(gs, (size_t)n * sizeof(gid_t));
    if (!ng) {
      free(gs);
      free(buf);
      *failed_step = "initgroups";
      errno = ENOMEM;
      return -1;
    }
    gs = ng;
    int want = n;
    if (getgrouplist(pw.pw_name, ids->gid, gs, &want) >= 0) {
      n = want;
      break;
    }
    if (want <= n) want = n * 2;
    if (want > 65536) {
      free(gs);
      free(buf);
      *failed_step = "initgroups";
      errno = EINVAL;
      return -1;
    }
    n = want;
  }
  free(buf);
  ids->groups = gs;
  ids->ngroups = n;
  return 0;
}

static int lookup_ids(const gid_t* gid_ptr, const uid_t* uid_ptr, struct ids* ids, const char** failed_step) {
  memset(ids, 0, sizeof *ids);
  if (gid_ptr) {
    ids->have_gid = 1;
    ids->gid = *gid_ptr;
  }
  if (!uid_ptr) return 0;
  ids->have_uid = 1;
  ids->uid = *uid_ptr;
  struct user_lookup l = {uid_ptr, ids, failed_step};
  const int r = spawn_guarded_lookup(look_up_user, &l);
  if (r < 0 && !*failed_step) *failed_step = "getpwuid";
  return r;
}

static void report_child_failure(int fd, const char* step) __attribute__((noreturn));
static void report_child_failure(int fd, const char* step) {
  int e = errno;
  ssize_t r = write(fd, &step, sizeof step);
  r = write(fd, &e, sizeof e);
  (void)r;
  _exit(127);
}

static void setup_std_handle_fork(int t, const struct std_handle* h, int fd_move, int errfd) {
  switch (h->behavior) {
    case STREAM_FD: {
      int src = fd_move >= 0 ? fd_move : h->fd;
      if (src != t) {
        if (dup2(src, t) < 0) report_child_failure(errfd, "dup2");
      } else {
        /* Already on its slot: only close-on-exec stands in the way. */
        int fl = fcntl(t, F_GETFD);
        if (fl >= 0 && (fl & FD_CLOEXEC) && fcntl(t, F_SETFD, fl & ~FD_CLOEXEC) < 0)
          report_child_failure(errfd, "fcntl");
      }
      return;
    }
    case STREAM_PIPE:
      if (h->child_end != t) {
        if (dup2(h->child_end, t) < 0) report_child_failure(errfd, "dup2(child_end)");
        if (close(h->child_end) < 0) report_child_failure(errfd, "close(child_end)");
      }
      if (close(h->parent_end) < 0) report_child_failure(errfd, "close(parent_end)");
      return;
    case STREAM_CLOSE:
      /* Already closed is what was asked for. */
      if (close(t) < 0 && errno != EBADF) report_child_failure(errfd, "close");
      return;
    default:
      report_child_failure(errfd, "setup_std_handle_fork(invalid behavior)");
  }
}

static void close_from_3(int keep, int32_t max_fd) {
  if (syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) == 0) return;
  /* Without the kernel's help: the error pipe stays, everything else closes. */
  if (keep > 3 && syscall(SYS_close_range, 3u, (unsigned)keep - 1, 0u) == 0 &&
      syscall(SYS_close_range, (unsigned)keep + 1, ~0u, 0u) == 0)
    return;
  if (keep == 3 && syscall(SYS_close_range, 4u, ~0u, 0u) == 0) return;
  for (int fd = 3; fd < max_fd; fd++)
    if (fd != keep) close(fd);
}

/* The program looked up as posix_spawnp looks it up (the caller's PATH),
 * without execvp's retry of a refused file through /bin/sh: a file that the
 * kernel will not run fails with ENOEXEC on both start paths. Returns only on
 * failure, with errno set. */
static void exec_search(char* const argv[], char* const envp[], const char* search_path) {
  const char* file = argv[0];
  if (file[0] == '\0') {
    errno = ENOENT;
    return;
  }
  if (strchr(file, '/')) {
    execve(file, argv, envp);
    return;
  }
  size_t file_len = strlen(file) + 1;
  if (file_len > NAME_MAX + 1) {
    errno = ENAMETOOLONG;
    return;
  }
  char buf[strlen(search_path) + file_len + 1];
  int got_eacces = 0;
  for (const char* p = search_path;;) {
    const char* end = strchrnul(p, ':');
    /* An empty entry is the working directory. */
    size_t n = (size_t)(end - p);
    memcpy(buf, p, n);
    if (n) buf[n++] = '/';
    memcpy(buf + n, file, file_len);
    execve(buf, argv, envp);
    switch (errno) {
      case EACCES:
        got_eacces = 1;
        /* fall through */
      case ENOENT:
      case ESTALE:
      case ENOTDIR:
      case ENODEV:
      case ETIMEDOUT:
        break;
      default:
        return; /* found, but it would not run: ENOEXEC among others */
    }
    if (*end == '\0') break;
    p = end + 1;
  }
  if (got_eacces) errno = EACCES;
}

static void child_main(char* const argv[], const char* work_dir, char* const envp[], const struct std_handle* hs[3],
                       const struct ids* ids, int32_t flags, const sigset_t* to_default, int32_t max_fd,
                       const char* search_path, int rfd, int wfd) __attribute__((noreturn));
static void child_main(char* const argv[], const char* work_dir, char* const envp[], const struct std_handle* hs[3],
                       const struct ids* ids, int32_t flags, const sigset_t* to_default, int32_t max_fd,
                       const char* search_path, int rfd, int wfd) {
  close(rfd);
  if (flags & RUN_PROCESS_NEW_SESSION) (void)setsid();
  if (flags & RUN_PROCESS_IN_NEW_GROUP) (void)setpgid(0, 0);
  if (ids->have_gid) {
    if (setgid(ids->gid) < 0) report_child_failure(wfd, "setgid");
    if (ids->have_uid) {
      if (setgroups((size_t)ids->ngroups, ids->groups) < 0) report_child_failure(wfd, "initgroups");
    } else if (geteuid() == 0) {
      /* A privileged parent's supplementary groups do not go with a new group. */
      if (setgroups(1, &ids->gid) < 0) report_child_failure(wfd, "setgroups");
    }
  }
  if (ids->have_uid && setuid(ids->uid) < 0) report_child_failure(wfd, "setuid");
  /* The parent's handlers must never run here (the memory may be the parent's). */
  for (int s = 1; s < NSIG; s++) {
    struct sigaction sa;
    if (sigaction(s, NULL, &sa) == 0 && sa.sa_handler != SIG_DFL && sa.sa_handler != SIG_IGN) {
      sa.sa_handler = SIG_DFL;
      sa.sa_flags = 0;
      sigemptyset(&sa.sa_mask);
      sigaction(s, &sa, NULL);
    }
  }
  /* No signal blocked, whatever the starting thread blocks. */
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, NULL);
  if (work_dir && chdir(work_dir) < 0) report_child_failure(wfd, "chdir");
  /* A given descriptor below 3 is first moved aside, so no earlier slot's
   * dup2 overwrites it (swapped handles, handles over 0..2). */
  int moved[3] = {-1, -1, -1};
  for (int t = 0; t < 3; t++) {
    if (hs[t]->behavior == STREAM_FD && hs[t]->fd >= 0 && hs[t]->fd < 3 && hs[t]->fd != t) {
      moved[t] = fcntl(hs[t]->fd, F_DUPFD_CLOEXEC, 3);
      if (moved[t] < 0) report_child_failure(wfd, "dup2");
    }
  }
  for (int t = 0; t < 3; t++) setup_std_handle_fork(t, hs[t], moved[t], wfd);
  if (flags & RUN_PROCESS_IN_CLOSE_FDS) close_from_3(wfd, max_fd);
  /* What the parent ignores only for a while (a hold, a delegation) is the
   * default here, as exec leaves every handler the parent catches. */
  {
    struct sigaction dfl;
    memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int s = 1; s < NSIG; s++)
      if (sigismember(to_default, s) == 1) sigaction(s, &dfl, NULL);
  }
  exec_search(argv, envp ? envp : environ, search_path);
  report_child_failure(wfd, "exec");
}

static ssize_t read_full(int fd, void* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = read(fd, (char*)buf + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    got += (size_t)r;
  }
  return (ssize_t)got;
}

static void close_parent_ends(struct std_handle* hs[3]) {
  for (int i = 0; i < 3; i++) {
    if (hs[i]->behavior == STREAM_PIPE && hs[i]->parent_end >= 0) {
      close(hs[i]->parent_end);
      hs[i]->parent_end = -1;
    }
  }
}

/* A start reported as failed leaves no child behind, running or unreaped. */
static void discard_child(pid_t pid) {
  kill(pid, SIGKILL);
  while (waitpid(pid, NULL, 0) < 0 && errno == EINTR) {
  }
}

pid_t do_spawn_fork(char* const argv[], const char* work_dir, char* const envp[], struct std_handle* in,
                    struct std_handle* out, struct std_handle* err, const gid_t* gid_ptr, const uid_t* uid_ptr,
                    int32_t flags, const sigset_t* to_default, const char** failed_step) {
  struct std_handle* hs[3] = {in, out, err};
  const struct std_handle* chs[3] = {in, out, err};
  struct ids ids;
  if (lookup_ids(gid_ptr, uid_ptr, &ids, failed_step) < 0) return -1;
  int32_t max_fd = (flags & RUN_PROCESS_IN_CLOSE_FDS) ? get_max_fd() : 0;
  int ep[2];
  if (pipe_high(ep) < 0) {
    int e = errno;
    free(ids.groups);
    errno = e;
    *failed_step = "pipe";
    return -1;
  }
  /* Read here: the environment is not the child's to look through. */
  const char* search_path = getenv("PATH");
  if (!search_path) search_path = "/bin:/usr/bin";
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  /* Changing ids in a vfork child would run the C library's all-threads id
   * switch on the parent's memory; a real fork gives the child its own. */
  pid_t pid = (ids.have_gid || ids.have_uid) ? fork() : vfork();
  if (pid == 0) child_main(argv, work_dir, envp, chs, &ids, flags, to_default, max_fd, search_path, ep[0], ep[1]);
  int saved = errno;
  pid_t result;
  if (pid < 0) {
    pthread_sigmask(SIG_SETMASK, &old, NULL);
    close(ep[0]);
    close(ep[1]);
    free(ids.groups);
    errno = saved;
    *failed_step = "fork";
    return -1;
  }
  /* With a new session the child's setsid makes the group; a setpgid from
   * here first (the fork case) would make that setsid fail. */
  if ((flags & RUN_PROCESS_IN_NEW_GROUP) && !(flags & RUN_PROCESS_NEW_SESSION)) (void)setpgid(pid, pid);
  close(ep[1]);
  fcntl(ep[0], F_SETFD, FD_CLOEXEC);
  const char* step = NULL;
  ssize_t r = read_full(ep[0], &step, sizeof step);
  if (r == 0) {
    result = pid;
  } else if (r == (ssize_t)sizeof step) {
    *failed_step = step;
    int child_errno = 0;
    ssize_t r2 = read_full(ep[0], &child_errno, sizeof child_errno);
    int e;
    if (r2 < 0) {
      e = errno;
      *failed_step = "read pipe";
    } else if (r2 == (ssize_t)sizeof child_errno) {
      e = child_errno;
    } else {
      e = EIO;
      *failed_step = "read pipe bad length";
    }
    while (waitpid(pid, NULL, 0) < 0 && errno == EINTR) {
    }
    close_parent_ends(hs);
    errno = e;
    result = -1;
  } else {
    int e = r < 0 ? errno : EIO;
    *failed_step = r < 0 ? "read pipe" : "read pipe bad length";
    discard_child(pid);
    errno = e;
    result = -1;
  }
  saved = errno;
  close(ep[0]);
  pthread_sigmask(SIG_SETMASK, &old, NULL);
  free(ids.groups);
  errno = saved;
  return result;
}

/* ---- waiting and signalling ---- */

static int32_t decode_status(int st) {
  if (WIFEXITED(st)) return WEXITSTATUS(st);
  if (WIFSIGNALED(st)) return -WTERMSIG(st);
  return 0;
}

int32_t waitForProcess(pid_t pid, int32_t* code_out) {
  int st;
  if (waitpid(pid, &st, 0) < 0) return -1;
  *code_out = decode_status(st);
  return 0;
}

int32_t getProcessExitCode(pid_t pid, int32_t* code_out) {
  *code_out = 0;
  int st;
  pid_t r = waitpid(pid, &st, WNOHANG);
  if (r > 0) {
    *code_out = decode_status(st);
    return 1;
  }
  if (r == 0) return 0;
  /* ECHILD means the status is gone: a failure, never a success. */
  return -1;
}

int32_t terminateProcess(pid_t pid) { return kill(pid, SIGTERM) == 0 ? 0 : -1; }
