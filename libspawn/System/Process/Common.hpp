// What describes a child before it starts (CmdSpec, StdStream,
// CreateProcess) and what stands for it afterwards (ProcessHandle and its
// state, ProcRetHandles), with the exit code of a child.
//
// Strings are UTF-8: programs, arguments, command lines, environments and
// paths go to the system byte for byte.
//
// A ShellCommand runs "/bin/sh -c <text>": any outside text in it can change
// what runs. Build commands from outside input with proc / RawCommand, whose
// arguments reach the program as they are.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Conc.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/Show.hpp>
#include <System/IO.hpp>

namespace System::Process {

// The handles of kern, under the names this library has always offered.
using System::IO::awaitFd;
using System::IO::Handle;
using System::IO::hClose;
using System::IO::hGetContents;
using System::IO::hPutStr;
using System::IO::stderrHandle;
using System::IO::stdinHandle;
using System::IO::stdoutHandle;

// ---- exit codes --------------------------------------------------------------

// ExitSuccess, or ExitFailure with a code: the exit status of the child, or
// minus the signal number that killed it.
class ExitCode {
 public:
  constexpr ExitCode() noexcept = default;
  [[nodiscard]] static constexpr ExitCode fromCode(int code) noexcept { return ExitCode(code); }
  [[nodiscard]] constexpr bool isSuccess() const noexcept { return code_ == 0; }
  // 0 for ExitSuccess.
  [[nodiscard]] constexpr int code() const noexcept { return code_; }
  friend constexpr bool operator==(ExitCode, ExitCode) noexcept = default;
  // ExitSuccess first, then the failures by code.
  friend constexpr std::strong_ordering operator<=>(ExitCode a, ExitCode b) noexcept {
    if (a.isSuccess() || b.isSuccess()) return b.isSuccess() <=> a.isSuccess();
    return a.code_ <=> b.code_;
  }

 private:
  constexpr explicit ExitCode(int c) noexcept : code_(c) {}
  int code_ = 0;
};
[[nodiscard]] constexpr ExitCode ExitSuccess() noexcept { return ExitCode(); }
[[nodiscard]] constexpr ExitCode ExitFailure(int code) noexcept { return ExitCode::fromCode(code); }

// ---- what to run ---------------------------------------------------------------

struct CmdSpec {
  enum class Kind : std::uint8_t { ShellCommand, RawCommand };
  Kind kind = Kind::RawCommand;
  // The command line (ShellCommand) or the program (RawCommand).
  std::string text;
  // The arguments of a RawCommand; empty for a ShellCommand.
  std::vector<std::string> args;

  // The string-literal form: a shell command. Explicit on purpose, so that no
  // string turns into a shell command unseen.
  [[nodiscard]] static CmdSpec fromString(std::string commandLine);

  friend bool operator==(const CmdSpec&, const CmdSpec&) = default;
};
[[nodiscard]] CmdSpec ShellCommand(std::string commandLine);
[[nodiscard]] CmdSpec RawCommand(std::string program, std::vector<std::string> args);

// ---- standard streams ----------------------------------------------------------

struct StdStream {
  enum class Kind : std::uint8_t { Inherit, UseHandle, CreatePipe, NoStream };
  Kind kind = Kind::Inherit;
  // Set for UseHandle only.
  std::optional<Handle> handle;
  // UseHandle values are equal when they hold the same handle (identity).
  friend bool operator==(const StdStream&, const StdStream&) = default;
};
[[nodiscard]] inline StdStream Inherit() { return {}; }
[[nodiscard]] inline StdStream UseHandle(Handle h) { return {StdStream::Kind::UseHandle, std::move(h)}; }
[[nodiscard]] inline StdStream CreatePipe() { return {StdStream::Kind::CreatePipe, std::nullopt}; }
[[nodiscard]] inline StdStream NoStream() { return {StdStream::Kind::NoStream, std::nullopt}; }

// ---- the description -------------------------------------------------------------

struct CreateProcess {
  CmdSpec cmdspec;
  std::optional<std::string> cwd;
  std::optional<std::vector<std::pair<std::string, std::string>>> env;
  StdStream std_in;
  StdStream std_out;
  StdStream std_err;
  bool close_fds = false;
  bool create_group = false;
  bool delegate_ctlc = false;
  bool detach_console = false;
  bool create_new_console = false;
  bool new_session = false;
  std::optional<gid_t> child_group;
  std::optional<uid_t> child_user;
  bool use_process_jobs = false;

  friend bool operator==(const CreateProcess&, const CreateProcess&) = default;
};

// A description running program with args directly, every other field default.
[[nodiscard]] CreateProcess proc(std::string program, std::vector<std::string> args);
// A description running the command line through /bin/sh -c. Unsafe with
// outside input in the text; prefer proc.
[[nodiscard]] CreateProcess shell(std::string commandLine);

// ---- handles ----------------------------------------------------------------------

// The state of a child: started (OpenHandle), an external handle pair
// (OpenExtHandle, never made by this library), or collected (ClosedHandle).
class ProcessHandle__ {
 public:
  enum class Kind : std::uint8_t { OpenHandle, OpenExtHandle, ClosedHandle };
  [[nodiscard]] static ProcessHandle__ OpenHandle(pid_t pid) noexcept { return {Kind::OpenHandle, pid, 0, {}}; }
  [[nodiscard]] static ProcessHandle__ OpenExtHandle(pid_t pid, pid_t job) noexcept {
    return {Kind::OpenExtHandle, pid, job, {}};
  }
  [[nodiscard]] static ProcessHandle__ ClosedHandle(ExitCode e) noexcept { return {Kind::ClosedHandle, 0, 0, e}; }

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  // Raise the record-selector error on the alternatives without the field.
  [[nodiscard]] pid_t phdlProcessHandle() const;
  [[nodiscard]] pid_t phdlJobHandle() const;
  // The code of a ClosedHandle.
  [[nodiscard]] ExitCode exitCode() const noexcept { return code_; }

 private:
  ProcessHandle__(Kind k, pid_t p, pid_t j, ExitCode e) noexcept : kind_(k), pid_(p), job_(j), code_(e) {}
  Kind kind_;
  pid_t pid_;
  pid_t job_;
  ExitCode code_;
};

// The record-selector error: "No match in record selector <field>".
class RecSelError : public Kern::SomeException {
 public:
  explicit RecSelError(const std::string& field) : SomeException("No match in record selector " + field) {}
};

namespace detail {
// Whether this child still counts in the Ctrl-C delegation; shared by the
// copies of a handle, so that the count is given back exactly once.
using DelegationToken = std::shared_ptr<std::atomic<bool>>;
}  // namespace detail

// The parent's handle to a child. Copies share the state lock and the
// waiting lock.
struct ProcessHandle {
  Kern::Conc::MVar<ProcessHandle__> phandle;
  bool mb_delegate_ctlc;
  // Full while no thread blocks waiting for the child.
  Kern::Conc::MVar<std::monostate> waitpidLock;
  detail::DelegationToken delegation;

  ProcessHandle(Kern::Conc::MVar<ProcessHandle__> ph, bool delegate, Kern::Conc::MVar<std::monostate> lock)
      : phandle(std::move(ph)),
        mb_delegate_ctlc(delegate),
        waitpidLock(std::move(lock)),
        delegation(std::make_shared<std::atomic<bool>>(delegate)) {}
};

struct ProcRetHandles {
  std::optional<Handle> hStdInput;
  std::optional<Handle> hStdOutput;
  std::optional<Handle> hStdError;
  ProcessHandle procHandle;
};

std::ostream& operator<<(std::ostream& os, ExitCode e);
std::ostream& operator<<(std::ostream& os, const CmdSpec& c);
std::ostream& operator<<(std::ostream& os, const StdStream& s);
std::ostream& operator<<(std::ostream& os, const CreateProcess& c);

}  // namespace System::Process

template <>
struct Kern::Show<System::Process::ExitCode> : Kern::ShowDefaults<System::Process::ExitCode> {
  static void showsPrec(int d, System::Process::ExitCode e, Kern::String& out);
};
template <>
struct Kern::Show<System::Process::CmdSpec> : Kern::ShowDefaults<System::Process::CmdSpec> {
  static void showsPrec(int d, const System::Process::CmdSpec& c, Kern::String& out);
};
template <>
struct Kern::Show<System::Process::StdStream> : Kern::ShowDefaults<System::Process::StdStream> {
  static void showsPrec(int d, const System::Process::StdStream& s, Kern::String& out);
};
template <>
struct Kern::Show<System::Process::CreateProcess> : Kern::ShowDefaults<System::Process::CreateProcess> {
  static void showsPrec(int d, const System::Process::CreateProcess& c, Kern::String& out);
};

KERN_STD_FORMATTER(System::Process::ExitCode);
KERN_STD_FORMATTER(System::Process::CmdSpec);
KERN_STD_FORMATTER(System::Process::StdStream);
KERN_STD_FORMATTER(System::Process::CreateProcess);
