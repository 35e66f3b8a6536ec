// A line read through a backend that writes elsewhere neither writes nor
// waits for standard output that is no terminal: a thread of the program
// blocked on a full standard output pipe (holding that handle) does not
// stop the line.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <System/Console/Promptly.hpp>
#include <System/Console/Promptly/Backend/Posix.hpp>
#include <System/Console/Promptly/Backend/Posix/Encoder.hpp>
#include <System/IO.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "ForkChild.hpp"

namespace {

namespace PK = System::Console::Promptly;
namespace P = PK::Backend::Posix;
namespace IO = System::IO;
using namespace std::chrono_literals;

// In a process of its own: what it leaves behind (a thread blocked for good,
// descriptor 1 on a pipe nobody reads) ends with it.
int lineBesideABlockedStandardOutput() {
  std::fflush(stdout);
  int full[2], input[2];
  if (::pipe2(full, O_CLOEXEC) != 0 || ::pipe2(input, O_CLOEXEC) != 0) return 10;
  ::dup2(full[1], 1);
  std::thread([] { IO::hPutStr(IO::stdoutHandle(), std::string(1 << 20, 'x')); }).detach();
  std::this_thread::sleep_for(50ms);
  if (::write(input[1], "line\n", 5) != 5) return 11;
  ::close(input[1]);
  const IO::Handle in = IO::Handle::fromFd(input[0], "<input>");
  const IO::Handle out = IO::openFile("/dev/null", IO::IOMode::WriteMode);
  const PK::InputT::Behavior elsewhere([in, out] {
    return P::posixFileRunTerm(P::Handles{P::Encoder::externalHandle(in), P::Encoder::externalHandle(out), [] {}});
  });
  std::optional<Kern::String> line;
  PK::InputT::runInputTBehavior(elsewhere, PK::InputT::defaultSettings(),
                                [&](PK::InputT::InputT& ctx) { line = PK::getInputLine(ctx, U"> "); });
  return line == std::optional<Kern::String>(U"line") ? 0 : 12;
}

TEST(PromptStdout, ALineWrittenElsewhereDoesNotWaitForABlockedStandardOutput) {
  if (std::getenv("PROMPT_STDOUT_FRESH")) ::_exit(lineBesideABlockedStandardOutput());
  EXPECT_EQ(KernTest::runTestAfresh("PromptStdout.ALineWrittenElsewhereDoesNotWaitForABlockedStandardOutput",
                                    "PROMPT_STDOUT_FRESH", 10s),
            "");
}

}  // namespace
