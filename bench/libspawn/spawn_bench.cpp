// Spawn-and-wait latency of `true`, and 100 MB through `cat` with both output
// streams read, against raw posix_spawnp, popen and a hand-written poll loop.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <System/Process.hpp>

#include "ratio.hpp"

// POSIX leaves this declaration to the program. The raw spawns pass it on so that the child gets
// this process's environment, including the PATH.
extern char** environ;

namespace SP = System::Process;

namespace {

void familySpawnTrue(benchmark::State& st) {
  for (auto _ : st) {
    SP::ExitCode e = SP::waitForProcess(SP::spawnProcess("true", {}));
    benchmark::DoNotOptimize(e);
  }
}

void rawSpawnTrue(benchmark::State& st) {
  // argv takes pointers to non-const char, so the name is a writable array and not a literal. The
  // list must end with a null pointer.
  char prog[] = "true";
  char* argv[] = {prog, nullptr};
  for (auto _ : st) {
    pid_t pid;
    if (posix_spawnp(&pid, "true", nullptr, nullptr, argv, environ) != 0) st.SkipWithError("posix_spawnp");
    int status;
    // Collects the child as well as waiting for it; otherwise each iteration would leave a zombie
    // behind.
    waitpid(pid, &status, 0);
    benchmark::DoNotOptimize(status);
  }
}

void popenTrue(benchmark::State& st) {
  for (auto _ : st) {
    // popen starts a shell that runs the command, so this row includes the shell's start. pclose
    // waits for it and returns its status.
    FILE* f = popen("true", "r");
    int status = pclose(f);
    benchmark::DoNotOptimize(status);
  }
}

const std::string& input() {
  // 100 * 2^20 = 104857600 bytes, far more than a pipe holds, so writing and reading have to
  // overlap.
  static const std::string s(100u << 20, 'x');
  return s;
}

void familyCat(benchmark::State& st) {
  for (auto _ : st) {
    auto [code, out, err] = SP::readProcessWithExitCode("cat", {}, input());
    if (out.size() != input().size() || !code.isSuccess()) st.SkipWithError("short output");
    benchmark::DoNotOptimize(err);
  }
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * input().size()));
}

// The baseline: one thread, three non-blocking pipes, one poll loop.
void pollCat(benchmark::State& st) {
  // With the signal ignored, writing to a pipe whose reader is gone fails with EPIPE instead of
  // ending the process. The setting is process-wide and stays after this benchmark.
  signal(SIGPIPE, SIG_IGN);
  for (auto _ : st) {
    int in[2], out[2], err[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. If cat inherited the write end
    // of its own input, it would never see end of file. The dup2 copies on 0, 1 and 2 do not carry
    // the flag.
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) st.SkipWithError("pipe");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    char prog[] = "cat";
    char* argv[] = {prog, nullptr};
    pid_t pid;
    posix_spawnp(&pid, "cat", &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    // The parent has to give up its copies of the write ends, or its reads would never reach end
    // of file.
    close(out[1]);
    close(err[1]);
    // A blocking write could wait for cat while cat waits for its full output pipe to be drained,
    // and neither would go on.
    for (int fd : {in[1], out[0], err[0]}) fcntl(fd, F_SETFL, O_NONBLOCK);
    std::string o, e;
    const std::string& data = input();
    std::size_t off = 0;
    int wfd = in[1];
    char buf[1 << 16];
    int open = 2;
    while (open > 0 || wfd >= 0) {
      // Rebuilt each round because descriptors turn to -1 once closed, and poll skips negative
      // ones.
      pollfd p[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {wfd, POLLOUT, 0}};
      poll(p, 3, -1);
      for (int i = 0; i < 2; i++) {
        // POLLHUP can come without POLLIN once the writer has closed; the read then returns 0 and
        // the stream is closed below.
        if (p[i].fd < 0 || !(p[i].revents & (POLLIN | POLLHUP))) continue;
        ssize_t r = read(p[i].fd, buf, sizeof buf);
        if (r > 0) {
          (i == 0 ? o : e).append(buf, static_cast<std::size_t>(r));
        } else if (r == 0) {
          close(p[i].fd);
          (i == 0 ? out[0] : err[0]) = -1;
          open--;
        }
      }
      if (wfd >= 0 && (p[2].revents & (POLLOUT | POLLERR))) {
        ssize_t r = write(wfd, data.data() + off, data.size() - off);
        if (r > 0) off += static_cast<std::size_t>(r);
        // An error other than a full pipe counts as the end of the input, so the block below
        // closes the descriptor and the loop can finish.
        if (r < 0 && errno != EAGAIN) off = data.size();
        if (off == data.size()) {
          // Closing the pipe is what gives cat its end of file; without it cat would not exit and
          // the output streams would stay open.
          close(wfd);
          wfd = -1;
        }
      }
    }
    int status;
    waitpid(pid, &status, 0);
    if (o.size() != data.size()) st.SkipWithError("short output");
    benchmark::DoNotOptimize(e);
  }
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * input().size()));
}

}  // namespace

BENCHMARK(familySpawnTrue)->Name("family:spawn_wait_true")->UseRealTime();
BENCHMARK(rawSpawnTrue)->Name("posix_spawnp:spawn_wait_true")->UseRealTime();
BENCHMARK(popenTrue)->Name("popen:spawn_wait_true")->UseRealTime();
BENCHMARK(familyCat)->Name("family:cat_100MB_both_streams")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(pollCat)->Name("poll_loop:cat_100MB_both_streams")->Unit(benchmark::kMillisecond)->UseRealTime();

FAMILY_BENCH_MAIN();
