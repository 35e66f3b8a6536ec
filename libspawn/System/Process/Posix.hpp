// Process creation on POSIX systems: a description becomes C values, the C
// layer starts the child under one process-wide lock, and the parent's pipe
// ends become handles. Also Ctrl-C delegation, shell quoting, pipes and the
// two disciplined ways to use a handle's state.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include <Kern/Conc.hpp>
#include <System/Process/Common.hpp>

namespace System::Process {

// The parent's optional standard input, output and error handles and the
// child's handle.
using ProcessHandles = std::tuple<std::optional<Handle>, std::optional<Handle>, std::optional<Handle>, ProcessHandle>;

// Starts the child. name (the public operation) goes into error locations:
// "<name>: <failed step>", with the program as the error's file name.
[[nodiscard]] ProcRetHandles createProcess_Internal(std::string_view name, const CreateProcess& cp);
[[nodiscard]] ProcessHandles createProcess_(std::string_view name, const CreateProcess& cp);
[[nodiscard]] ProcessHandles unwrapHandles(const ProcRetHandles& r);

inline constexpr std::int64_t defaultSignal = -1;
inline constexpr std::int64_t ignoreSignal = -1;
[[nodiscard]] constexpr bool isDefaultSignal(std::int64_t s) noexcept { return s == defaultSignal; }
// As createProcess_, delegating Ctrl-C when both signal values are given and -1.
[[nodiscard]] ProcessHandles runGenProcess_(std::string_view name, const CreateProcess& cp,
                                            std::optional<std::int64_t> intSignal,
                                            std::optional<std::int64_t> quitSignal);

[[nodiscard]] ProcessHandle mkProcessHandle(pid_t pid, bool delegatesCtlc);
inline void closePHANDLE(pid_t) noexcept {}

// The stream request for the C layer: the descriptor for Inherit and
// UseHandle (switched to blocking), -1 for a pipe, -2 for none.
[[nodiscard]] std::int32_t mbFd(std::string_view name, int stdFd, const StdStream& s);

// The action's IOErrors carry path as their file name.
template <class F>
decltype(auto) withFilePathException(const std::string& path, F&& action) {
  try {
    return std::forward<F>(action)();
  } catch (const Kern::IOError& e) {
    throw Kern::IOError(e.kind(), e.location(), e.description(), path, e.errnoValue());
  }
}

// f(state) gives (new state, result); the old state comes back if f raises.
template <class F>
auto modifyProcessHandle(const ProcessHandle& h, F&& f) {
  return Kern::Conc::modifyMVar(h.phandle, std::forward<F>(f));
}
template <class F>
decltype(auto) withProcessHandle(const ProcessHandle& h, F&& f) {
  return Kern::Conc::withMVar(h.phandle, std::forward<F>(f));
}

// (read end, write end) of a new pipe, both close-on-exec.
[[nodiscard]] std::pair<Handle, Handle> createPipe();
[[nodiscard]] std::pair<int, int> createPipeFd();

// SIGINT to the child's process group; nothing when the handle is not open.
void interruptProcessGroupOf(const ProcessHandle& h);

// One word quoted for a POSIX shell: '' for the empty word; unchanged when
// every character is a letter, a digit or one of -_.,/ (letters beyond ASCII
// count: safe only under a locale that passes them through); otherwise in
// single quotes, a quote written '\''.
[[nodiscard]] std::string translate(std::string_view word);

// Ctrl-C delegation: while at least one delegating child runs the parent
// ignores SIGINT and SIGQUIT (a hold of kern's System/Signals.hpp), and the
// program's own dispositions, set meanwhile included, return with the last.
// A child that does not delegate starts with the program's dispositions.
// So does every child for any other held signal (a SIGTERM the program
// leaves to its children): a hold is the parent's alone, so the child has
// the default where the program does not ignore the signal.
void startDelegateControlC();
void stopDelegateControlC();
// Stops, then raises UserInterrupt when the child died of SIGINT or SIGQUIT.
void endDelegateControlC(ExitCode e);

namespace detail {
// Gives the handle's count back to the delegation if it still holds one;
// true when it did. Every path that ends a child's delegation goes here, so
// a child is stopped once however many paths see its end.
bool releaseDelegation(const ProcessHandle& h);
// UserInterrupt when the code tells a death by SIGINT or SIGQUIT.
void raiseIfCtrlC(ExitCode e);
// Whether delegation is active, and the count (for tests).
[[nodiscard]] std::optional<long> delegationCount();
}  // namespace detail

}  // namespace System::Process
