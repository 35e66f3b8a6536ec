// Holding a terminal's owner at a given step: a child stopped and continued
// from here, and a pseudo-terminal whose output is full.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace KernTest {

// Runs body in a child of its own process group (so that its stop is not
// discarded) which stops itself; once it is stopped whileStopped runs here,
// then the child is continued and its body's result is its exit status.
template <class Body, class Check>
void stopAndContinue(const std::string& what, Body body, Check whileStopped) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0) << what;
  if (pid == 0) {
    ::setpgid(0, 0);
    std::_Exit(body());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid) << what;
  ASSERT_TRUE(WIFSTOPPED(status)) << what;
  whileStopped();
  ::kill(pid, SIGCONT);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid) << what;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what;
}

// Fills the output of the pseudo-terminal whose master is given, so that
// the next write to its slave waits until the master is read.
inline void fillOutput(int master) {
  const int filler = ::open(::ptsname(master), O_WRONLY | O_NONBLOCK | O_NOCTTY);
  ASSERT_GE(filler, 0);
  const std::string block(4096, 'f');
  while (::write(filler, block.data(), block.size()) > 0) {
  }
  ::close(filler);
}

}  // namespace KernTest
