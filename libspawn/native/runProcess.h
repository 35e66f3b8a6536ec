/* The C layer of libspawn: starting a child program, waiting for it and
 * signalling it. Failures return -1 with errno set; a failed start also names
 * the failed step by a static text in *failed_step. */
#ifndef LIBSPAWN_RUNPROCESS_H
#define LIBSPAWN_RUNPROCESS_H

#include <signal.h>
#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Stream requests: a new pipe, no stream, or else a descriptor of the parent. */
#define SPAWN_REQ_PIPE (-1)
#define SPAWN_REQ_NONE (-2)

/* Flag bits of runInteractiveProcess. */
#define RUN_PROCESS_IN_CLOSE_FDS 0x1
#define RUN_PROCESS_IN_NEW_GROUP 0x2
#define RUN_PROCESS_DETACHED 0x4
#define RUN_PROCESS_NEW_SESSION 0x8
#define RUN_PROCESS_NEW_CONSOLE 0x10
/* SIGINT, SIGQUIT or both set to the default in the child. */
#define RESET_INT_HANDLER 0x20
#define RESET_QUIT_HANDLER 0x40
#define RESET_INT_QUIT_HANDLERS (RESET_INT_HANDLER | RESET_QUIT_HANDLER)

enum std_handle_behavior { STREAM_CLOSE = 0, STREAM_FD = 1, STREAM_PIPE = 2 };

struct std_handle {
  int32_t behavior;
  union {
    int32_t fd;
    int32_t parent_end;
  };
  int32_t child_end;
};

/* The child's process id, or -1 with errno and *failed_step set. parent_in,
 * parent_out and parent_err receive the parent's pipe ends (close-on-exec) of
 * the streams requested as pipes, on success only. */
pid_t runInteractiveProcess(char* const argv[], const char* work_dir, char* const envp[], int32_t in_req,
                            int32_t out_req, int32_t err_req, int32_t* parent_in, int32_t* parent_out,
                            int32_t* parent_err, const gid_t* gid_ptr, const uid_t* uid_ptr, int32_t flags,
                            const char** failed_step);
/* As runInteractiveProcess, and every signal of *to_default (none when NULL)
 * is set to the default in the child too: one the parent ignores only for a
 * while (a hold) must not stay ignored in the program started. */
pid_t runInteractiveProcessDefaults(char* const argv[], const char* work_dir, char* const envp[], int32_t in_req,
                                    int32_t out_req, int32_t err_req, int32_t* parent_in, int32_t* parent_out,
                                    int32_t* parent_err, const gid_t* gid_ptr, const uid_t* uid_ptr, int32_t flags,
                                    const sigset_t* to_default, const char** failed_step);

/* The two start paths; -2 from do_spawn_posix declines the request. Each
 * sets the signals of *to_default to the default in the child. */
pid_t do_spawn_posix(char* const argv[], const char* work_dir, char* const envp[], const struct std_handle* in,
                     const struct std_handle* out, const struct std_handle* err, const gid_t* gid_ptr,
                     const uid_t* uid_ptr, int32_t flags, const sigset_t* to_default, const char** failed_step);
/* do_spawn_fork sets parent_end to -1 for each pipe end it has closed. */
pid_t do_spawn_fork(char* const argv[], const char* work_dir, char* const envp[], struct std_handle* in,
                    struct std_handle* out, struct std_handle* err, const gid_t* gid_ptr,
                    const uid_t* uid_ptr, int32_t flags, const sigset_t* to_default, const char** failed_step);

/* Runs look(arg) and returns its result, errno as look left it: the fork
 * path's user and group look-ups go through it (defined by the C++ side,
 * which keeps a fork from landing amid them). In a process forked past
 * another thread's look-up it runs nothing and fails with EDEADLK. */
int spawn_guarded_lookup(int (*look)(void*), void* arg);

/* The descriptor limit, cached; 256 when the system tells none. */
int32_t get_max_fd(void);

/* Exit codes: the exit status, or minus the signal number of a killed child. */
int32_t waitForProcess(pid_t pid, int32_t* code_out);
/* 1 when ended (code stored), 0 while running, -1 on failure (also when the
 * status is lost: ECHILD). */
int32_t getProcessExitCode(pid_t pid, int32_t* code_out);
int32_t terminateProcess(pid_t pid);

#ifdef __cplusplus
}
#endif

#endif
