// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <System/Process.hpp>

namespace face {
using System::Process::callCommand;
using System::Process::callProcess;
using System::Process::cleanupProcess;
using System::Process::CmdSpec;
using System::Process::createProcess;
using System::Process::CreateProcess;
using System::Process::ExitCode;
using System::Process::getPid;
using System::Process::getProcessExitCode;
using System::Process::proc;
using System::Process::ProcessHandle;
using System::Process::readCreateProcess;
using System::Process::readCreateProcessWithExitCode;
using System::Process::readProcess;
using System::Process::readProcessWithExitCode;
using System::Process::shell;
using System::Process::showCommandForUser;
using System::Process::spawnProcess;
using System::Process::StdStream;
using System::Process::terminateProcess;
using System::Process::waitForProcess;
}  // namespace face

namespace {

TEST(PublicNames, RunnerThroughThePublicModule) {
  EXPECT_EQ(System::Process::readProcess("tr", {"a-z", "A-Z"}, "hello\n"), "HELLO\n");
}

}  // namespace
