// Records, their equality and text forms, shell quoting and exit codes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <System/Process.hpp>

#include "KernTest.hpp"

using namespace System::Process;
using KernTest::showAt;
using KernTest::shown;

// A command built by proc starts with its streams inherited, its flags off and its optional fields
// empty, so the first text pins the defaults and the second shows how assigned values print: a set
// optional gains Just.
TEST(CreateProcessShow, ProcShowsEveryFieldInOrder) {
  EXPECT_EQ(shown(proc("ls", {"-l"})),
            "CreateProcess {cmdspec = RawCommand \"ls\" [\"-l\"], cwd = Nothing, env = Nothing, std_in = Inherit, "
            "std_out = Inherit, std_err = Inherit, close_fds = False, create_group = False, delegate_ctlc = False, "
            "detach_console = False, create_new_console = False, new_session = False, child_group = Nothing, "
            "child_user = Nothing, use_process_jobs = False}");
  CreateProcess c = shell("echo \"hi\"");
  c.cwd = "/tmp";
  c.env = Environment{{"A", "1"}};
  c.std_out = CreatePipe();
  c.std_err = NoStream();
  c.child_group = 5;
  c.child_user = 7;
  c.use_process_jobs = true;
  EXPECT_EQ(shown(c),
            "CreateProcess {cmdspec = ShellCommand \"echo \\\"hi\\\"\", cwd = Just \"/tmp\", env = Just "
            "[(\"A\",\"1\")], std_in = Inherit, std_out = CreatePipe, std_err = NoStream, close_fds = False, "
            "create_group = False, delegate_ctlc = False, detach_console = False, create_new_console = False, "
            "new_session = False, child_group = Just 5, child_user = Just 7, use_process_jobs = True}");
  // The stream operator has to give the same text; its first 48 characters end at the first letter
  // of cwd.
  std::ostringstream os;
  os << proc("true", {});
  EXPECT_EQ(os.str().substr(0, 48), "CreateProcess {cmdspec = RawCommand \"true\" [], c");
}

TEST(CreateProcessShow, Precedence) {
  // A duplicate of descriptor 1 keeps the handle from wrapping the test's own standard output.
  const Handle h = Handle::fromFd(::dup(1), "fd:x");
  struct Case {
    std::string at10, at11, want10, want11;
  };
  // At precedence 11 a value that carries arguments or fields gains parentheses, while a bare name
  // such as Inherit stays as it is. A negative argument is wrapped even at 10, hence ExitFailure
  // (-9). The record is cut to 15 characters, or 16 where the opening parenthesis adds one.
  const Case cases[] = {
      {showAt(10, ShellCommand("a")), showAt(11, ShellCommand("a")), "ShellCommand \"a\"", "(ShellCommand \"a\")"},
      {showAt(10, RawCommand("p", {})), showAt(11, RawCommand("p", {})), "RawCommand \"p\" []",
       "(RawCommand \"p\" [])"},
      {showAt(10, Inherit()), showAt(11, Inherit()), "Inherit", "Inherit"},
      {showAt(10, CreatePipe()), showAt(11, NoStream()), "CreatePipe", "NoStream"},
      {showAt(10, UseHandle(h)), showAt(11, UseHandle(h)), "UseHandle {handle: fd:x}", "(UseHandle {handle: fd:x})"},
      {showAt(10, proc("p", {})).substr(0, 15), showAt(11, proc("p", {})).substr(0, 16), "CreateProcess {",
       "(CreateProcess {"},
      {showAt(10, ExitFailure(-9)), showAt(11, ExitFailure(3)), "ExitFailure (-9)", "(ExitFailure 3)"},
      {showAt(10, ExitSuccess()), showAt(11, ExitSuccess()), "ExitSuccess", "ExitSuccess"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.at10, c.want10);
    EXPECT_EQ(c.at11, c.want11);
  }
}

TEST(Records, Equality) {
  EXPECT_EQ(CmdSpec::fromString("ls -l"), shell("ls -l").cmdspec);
  EXPECT_NE(CmdSpec::fromString("ls"), RawCommand("ls", {}));
  // An empty argument still counts as an argument, so the lists differ in length.
  EXPECT_NE(RawCommand("ls", {"a"}), RawCommand("ls", {"a", ""}));
  // Handles compare by identity, not by descriptor.
  const Handle a = Handle::fromFd(::dup(1), "same");
  // Both handles carry the same label and duplicate the same descriptor, so nothing but identity
  // can tell them apart.
  const Handle b = Handle::fromFd(::dup(1), "same");
  EXPECT_EQ(UseHandle(a), UseHandle(a));
  EXPECT_NE(UseHandle(a), UseHandle(b));
  CreateProcess p = proc("x", {}), q = p;
  q.use_process_jobs = true;
  EXPECT_NE(p, q);
  EXPECT_NE(shown(p), shown(q));
  q.use_process_jobs = false;
  EXPECT_EQ(p, q);
}

// An open handle has no job field and a closed one has no process field; reading an absent field
// raises an error that names the selector.
TEST(Records, SelectorsRaiseOnMissingFields) {
  EXPECT_EQ(ProcessHandle__::OpenHandle(12).phdlProcessHandle(), 12);
  EXPECT_EQ(ProcessHandle__::OpenExtHandle(3, 4).phdlJobHandle(), 4);
  EXPECT_EQ(KernTest::errorText([] { (void)ProcessHandle__::OpenHandle(1).phdlJobHandle(); }),
            "No match in record selector phdlJobHandle");
  EXPECT_EQ(KernTest::errorText([] { (void)ProcessHandle__::ClosedHandle(ExitSuccess()).phdlProcessHandle(); }),
            "No match in record selector phdlProcessHandle");
}

TEST(ExitCodes, OrderSuccessFirst) {
  // Success sorts below a negative code too, so the order isn't that of plain numbers with success
  // as 0.
  EXPECT_LT(ExitSuccess(), ExitFailure(-9));
  EXPECT_LT(ExitFailure(-9), ExitFailure(1));
  EXPECT_EQ(ExitFailure(2), ExitFailure(2));
}

// An empty word becomes '' so that it survives as an argument. A single quote can't stand inside
// single quotes, so the quoting closes, adds \' and reopens: it's gives 'it'\''s'.
TEST(Quoting, Translate) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "''"},
      {"abc-_.,/09", "abc-_.,/09"},
      {"my file", "'my file'"},
      {"it's", "'it'\\''s'"},
      {"'", "''\\'''"},
      {"$HOME", "'$HOME'"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},  // letters beyond ASCII count as safe
      {"a*b", "'a*b'"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(translate(in), out) << in;
  // The program and its arguments are quoted one by one, then joined by spaces; with no arguments
  // no trailing space is left.
  EXPECT_EQ(showCommandForUser("ls", {"-l", "my file"}), "ls -l 'my file'");
  EXPECT_EQ(showCommandForUser("my prog", {}), "'my prog'");
}

TEST(Signals, DefaultSignalValues) {
  EXPECT_TRUE(isDefaultSignal(defaultSignal));
  // ignoreSignal counts as a default signal as well, unlike an ordinary number such as 2.
  EXPECT_TRUE(isDefaultSignal(ignoreSignal));
  EXPECT_FALSE(isDefaultSignal(2));
}
