// Support detection: each environment in a child process of its own, since
// TERM and INSIDE_EMACS are read once per process.
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <System/Console/ANSI.hpp>

#include "ForkRace.hpp"
#include "KernTest.hpp"

namespace {

namespace A = System::Console::ANSI;
using System::IO::Handle;

// The answers for a pty, a pipe, a file and a read-only terminal, as
// "ansi/colour" pairs ("10" is true, false), computed in a child with the
// given environment (nullopt: unset).
std::string answersIn(std::optional<std::string> term, std::optional<std::string> emacs, bool changeAfter = false) {
  int p[2];
  if (pipe(p) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    close(p[0]);
    if (term) setenv("TERM", term->c_str(), 1); else unsetenv("TERM");
    if (emacs) setenv("INSIDE_EMACS", emacs->c_str(), 1); else unsetenv("INSIDE_EMACS");
    int master, slave;
    openpty(&master, &slave, nullptr, nullptr, nullptr);
    int q[2];
    (void)!pipe(q);
    char name[] = "/tmp/escseq-detect-XXXXXX";
    int file = mkstemp(name);
    unlink(name);
    int readOnly = open(ttyname(slave), O_RDONLY | O_NOCTTY);
    std::vector<std::thread> ts;
    // The first demands race; each variable is still read once.
    for (int i = 0; i < 4; ++i) ts.emplace_back([] { (void)A::Internal::isNotDumb(); (void)A::Internal::insideEmacs(); });
    for (auto& t : ts) t.join();
    if (changeAfter) setenv("TERM", "dumb", 1);
    std::string out;
    for (int fd : {slave, q[1], file, readOnly}) {
      const Handle h = Handle::fromFd(fd, "h");
      out += A::hSupportsANSI(h) ? '1' : '0';
      out += A::hSupportsANSIColor(h) ? '1' : '0';
      out += A::hSupportsANSIWithoutEmulation(h) == std::optional<bool>(A::hSupportsANSI(h)) ? "" : "!";
      out += A::hNowSupportsANSI(h) == A::hSupportsANSI(h) ? ' ' : '!';
    }
    (void)!write(p[1], out.data(), out.size());
    _exit(0);
  }
  close(p[1]);
  std::string got;
  char buf[64];
  for (ssize_t n; (n = read(p[0], buf, sizeof buf)) > 0;) got.append(buf, std::size_t(n));
  close(p[0]);
  waitpid(pid, nullptr, 0);
  return got;
}

TEST(Detection, TermAndInsideEmacsForEachKindOfHandle) {
  // pty, pipe, file, read-only terminal
  struct Case {
    std::optional<std::string> term, emacs;
    const char* want;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "11 00 00 00 "},
      {"xterm", std::nullopt, "11 00 00 00 "},
      {"", std::nullopt, "11 00 00 00 "},
      {"dumb", std::nullopt, "00 00 00 00 "},
      // Kept so: colour for anything, terminal or not, when TERM
      // is dumb inside the editor.
      {"dumb", "", "01 01 01 01 "},
      {"dumb", "29.1,comint", "01 01 01 01 "},
      {"xterm", "29.1,comint", "11 00 00 00 "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(answersIn(c.term, c.emacs), c.want) << c.term.value_or("(unset)") << " " << c.emacs.value_or("(unset)");
}

TEST(Detection, EnvironmentIsReadOnce) {
  EXPECT_EQ(answersIn("xterm", std::nullopt, true), "11 00 00 00 ");
}

// A child forked while a thread of its parent writes to and asks about the
// handles still asks about them: the answer takes no lock that the parent's
// thread may have held at the fork.
TEST(Detection, AChildForkedAmidAnotherThreadsUseOfTheHandleStillAnswers) {
  const Handle out = System::IO::openFile("/dev/null", System::IO::IOMode::WriteMode);
  for (const Handle& h : {System::IO::stdoutHandle(), out}) {
    EXPECT_EQ(KernTest::childrenForkedAmidCalls(
                  [&] {
                    if (h == out) System::IO::hPutStrLn(out, "a line");
                    (void)System::IO::hIsWritable(h);
                    (void)System::IO::hIsTerminalDevice(h);
                  },
                  [&] { (void)A::hSupportsANSI(h); }, 100, std::chrono::seconds(5), 4),
              "")
        << h;
  }
}

}  // namespace
