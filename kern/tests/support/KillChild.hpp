// A child process killed (SIGKILL) a while after it has started some work,
// for tests of what a killed writer leaves behind.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace KernTest {

// Forks; the child runs work() (then ends); the parent waits until the child
// is under way, lets it run for the delay, kills it and reaps it.
template <class Work>
void killDuring(Work&& work, std::chrono::microseconds delay) {
  int ready[2];
  if (::pipe(ready) != 0) std::abort();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    (void)!::write(ready[1], "x", 1);
    work();
    ::_exit(0);
  }
  ::close(ready[1]);
  char c;
  (void)!::read(ready[0], &c, 1);
  ::close(ready[0]);
  ::usleep(static_cast<useconds_t>(delay.count()));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
}

}  // namespace KernTest
