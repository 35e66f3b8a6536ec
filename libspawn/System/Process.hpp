// Child processes: starting one from a description, waiting for it, polling
// and signalling it, brackets that always clean up, and the runners that feed
// a child's input and collect its output.
//
// Safety notes:
// - The shell forms (shell, spawnCommand, runCommand, callCommand, system,
//   runInteractiveCommand, CmdSpec::fromString) run "/bin/sh -c <text>": any
//   outside text in the command line can change what runs. With outside input
//   use the argument-vector forms (proc, spawnProcess, callProcess,
//   readProcess, rawSystem), whose arguments reach the program unchanged.
// - Failure texts hold the command line (program and arguments), so whatever
//   is on a command line reaches wherever the caller reports errors. The
//   library itself writes nothing anywhere.
// - Waits (for a child, for pipe data) are delivery points of asynchronous
//   exceptions; an exception in a bracket terminates the child and a thread
//   of the library reaps it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <Kern/Conc.hpp>
#include <System/Process/Common.hpp>
#include <System/IO.hpp>
#include <System/Process/Posix.hpp>

namespace System::Process {

using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts the child; UseHandle handles other than the standard ones are
// closed in the parent afterwards (the child keeps its copy, open whatever
// its close-on-exec flag). The child starts with no signal blocked. A file
// the kernel refuses to run is an IOError (ENOEXEC), never run by /bin/sh.
[[nodiscard]] ProcessHandles createProcess(const CreateProcess& cp);

// SIGTERM to the child, the parent's pipe ends closed, the delegation given
// back, and a thread that reaps the child; returns without waiting.
void cleanupProcess(const ProcessHandles& hs);

// Blocks until the child ends; the same code on every later call. A child
// that delegated Ctrl-C and died of SIGINT or SIGQUIT raises UserInterrupt.
ExitCode waitForProcess(const ProcessHandle& h);
// The code once the child has ended; nothing while it runs or while another
// thread waits for it.
std::optional<ExitCode> getProcessExitCode(const ProcessHandle& h);
// SIGTERM; nothing once the status is collected (a collection and a signal
// exclude each other, so the signal never reaches a pid after its child was
// collected and another process took it).
void terminateProcess(const ProcessHandle& h);
[[nodiscard]] std::optional<pid_t> getPid(const ProcessHandle& h);
[[nodiscard]] pid_t getCurrentPid() noexcept;

// Runs action(in, out, err, handle) on a new child; cleanupProcess runs
// afterwards, also when the action returns normally.
template <class F>
decltype(auto) withCreateProcess(const CreateProcess& cp, F&& action) {
  return Kern::Conc::mask([&](const Kern::Conc::Restore& restore) -> decltype(auto) {
    ProcessHandles hs = createProcess(cp);
    auto run = [&]() -> decltype(auto) { return restore([&]() -> decltype(auto) { return std::apply(action, hs); }); };
    using R = decltype(run());
    if constexpr (std::is_void_v<R>) {
      Kern::Conc::onException(run, [&] { cleanupProcess(hs); });
      cleanupProcess(hs);
    } else {
      R r = Kern::Conc::onException(run, [&] { cleanupProcess(hs); });
      cleanupProcess(hs);
      return r;
    }
  });
}

// The runners' bracket: errors carry name, UseHandle handles stay open, and
// only an exception cleans up.
template <class F>
decltype(auto) withCreateProcessNamed(std::string_view name, const CreateProcess& cp, F&& action) {
  return Kern::Conc::mask([&](const Kern::Conc::Restore& restore) -> decltype(auto) {
    ProcessHandles hs = createProcess_(name, cp);
    return Kern::Conc::onException(
        [&]() -> decltype(auto) { return restore([&]() -> decltype(auto) { return std::apply(action, hs); }); },
        [&] { cleanupProcess(hs); });
  });
}

// ---- runners -------------------------------------------------------------------

[[nodiscard]] ProcessHandle spawnProcess(const std::string& program, const std::vector<std::string>& args);
// Shell form: see the safety notes.
[[nodiscard]] ProcessHandle spawnCommand(const std::string& commandLine);
// Shell form: see the safety notes.
[[nodiscard]] ProcessHandle runCommand(const std::string& commandLine);

// Wait; a non-zero code raises "callProcess: <program> "<arg>"... (exit <code>)".
void callProcess(const std::string& program, const std::vector<std::string>& args);
// Shell form: see the safety notes.
void callCommand(const std::string& commandLine);

// Wait and return the code; an exception while waiting terminates and reaps
// the child. Shell form: see the safety notes.
ExitCode system(const std::string& commandLine);
ExitCode rawSystem(const std::string& program, const std::vector<std::string>& args);

// Feeds input, returns the whole standard output; a non-zero code raises. A
// piped standard error is drained and dropped.
[[nodiscard]] std::string readCreateProcess(const CreateProcess& cp, std::string_view input);
[[nodiscard]] std::string readProcess(const std::string& program, const std::vector<std::string>& args,
                                      std::string_view input);
// Feeds input, returns the code, the standard output and the standard error.
[[nodiscard]] std::tuple<ExitCode, std::string, std::string> readCreateProcessWithExitCode(const CreateProcess& cp,
                                                                                         std::string_view input);
[[nodiscard]] std::tuple<ExitCode, std::string, std::string> readProcessWithExitCode(
    const std::string& program, const std::vector<std::string>& args, std::string_view input);

[[nodiscard]] ProcessHandle runProcess(const std::string& program, const std::vector<std::string>& args,
                                       std::optional<std::string> cwd, std::optional<Environment> env,
                                       std::optional<Handle> in, std::optional<Handle> out,
                                       std::optional<Handle> err);
// Shell form: see the safety notes.
[[nodiscard]] std::tuple<Handle, Handle, Handle, ProcessHandle> runInteractiveCommand(const std::string& commandLine);
[[nodiscard]] std::tuple<Handle, Handle, Handle, ProcessHandle> runInteractiveProcess(
    const std::string& program, const std::vector<std::string>& args, std::optional<std::string> cwd,
    std::optional<Environment> env);

// program and arguments, each quoted by translate, joined by single spaces.
[[nodiscard]] std::string showCommandForUser(const std::string& program, const std::vector<std::string>& args);

// The failure of a runner: an IOError of kind OtherError located at
// "<name>: <command> "<arg>"... (exit <code>)".
[[noreturn]] void raiseProcessFailure(std::string_view name, const std::string& command,
                                      const std::vector<std::string>& args, int code);

}  // namespace System::Process
