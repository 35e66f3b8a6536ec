/*
 * Builds the descriptions of children, guards access to the fields of a handle's state, and
 * renders the public types as text. Both command forms share one struct, told apart by kind, and
 * proc and shell wrap them in a CreateProcess with default settings. The stream operators hand
 * over to Kern::showTo, and the Show instances at the end define how each type is written.
 */
#include <System/Process/Common.hpp>

#include <ostream>

namespace System::Process {

// Plain text becomes a shell line, not a program name: "ls -l" is split by the shell, whereas
// RawCommand would look for a program of that whole name.
CmdSpec CmdSpec::fromString(std::string commandLine) { return ShellCommand(std::move(commandLine)); }
CmdSpec ShellCommand(std::string commandLine) { return {CmdSpec::Kind::ShellCommand, std::move(commandLine), {}}; }
CmdSpec RawCommand(std::string program, std::vector<std::string> args) {
  return {CmdSpec::Kind::RawCommand, std::move(program), std::move(args)};
}

CreateProcess proc(std::string program, std::vector<std::string> args) {
  CreateProcess c;
  c.cmdspec = RawCommand(std::move(program), std::move(args));
  return c;
}
CreateProcess shell(std::string commandLine) {
  CreateProcess c;
  c.cmdspec = ShellCommand(std::move(commandLine));
  return c;
}

pid_t ProcessHandle__::phdlProcessHandle() const {
  // Both open kinds carry a pid. A closed state stores 0, which kill() takes as the caller's whole
  // process group, so it must not get out.
  if (kind_ == Kind::ClosedHandle) throw RecSelError("phdlProcessHandle");
  return pid_;
}
pid_t ProcessHandle__::phdlJobHandle() const {
  // The other two kinds store a job of 0, which stands for no job at all.
  if (kind_ != Kind::OpenExtHandle) throw RecSelError("phdlJobHandle");
  return job_;
}

std::ostream& operator<<(std::ostream& os, ExitCode e) { return Kern::showTo(os, e); }
std::ostream& operator<<(std::ostream& os, const CmdSpec& c) { return Kern::showTo(os, c); }
std::ostream& operator<<(std::ostream& os, const StdStream& s) { return Kern::showTo(os, s); }
std::ostream& operator<<(std::ostream& os, const CreateProcess& c) { return Kern::showTo(os, c); }

}  // namespace System::Process

namespace SP = System::Process;

void Kern::Show<SP::ExitCode>::showsPrec(int d, SP::ExitCode e, Kern::String& out) {
  // Code 0 is written without a number. Other codes, negative ones included, become the argument
  // of ExitFailure, and d tells how tightly the surrounding text binds.
  if (e.isSuccess())
    Kern::showString("ExitSuccess", out);
  else
    Kern::showConstructor(d, "ExitFailure", out, e.code());
}

void Kern::Show<SP::CmdSpec>::showsPrec(int d, const SP::CmdSpec& c, Kern::String& out) {
  if (c.kind == SP::CmdSpec::Kind::ShellCommand)
    Kern::showConstructor(d, "ShellCommand", out, c.text);
  else
    Kern::showConstructor(d, "RawCommand", out, c.text, c.args);
}

void Kern::Show<SP::StdStream>::showsPrec(int d, const SP::StdStream& s, Kern::String& out) {
  switch (s.kind) {
    case SP::StdStream::Kind::Inherit:
      return Kern::showString("Inherit", out);
    case SP::StdStream::Kind::CreatePipe:
      return Kern::showString("CreatePipe", out);
    case SP::StdStream::Kind::NoStream:
      return Kern::showString("NoStream", out);
    case SP::StdStream::Kind::UseHandle:
      // Relies on the rule that a UseHandle stream has its handle set; the UseHandle function
      // keeps it, and code that fills the struct by hand must too.
      return Kern::showConstructor(d, "UseHandle", out, *s.handle);
  }
}

void Kern::Show<SP::CreateProcess>::showsPrec(int d, const SP::CreateProcess& c, Kern::String& out) {
  using Kern::recordField;
  // The fields are listed by hand in the order of their declaration, so a field added to
  // CreateProcess has to be added here as well to show up.
  Kern::showRecord(d, "CreateProcess", out, recordField("cmdspec", c.cmdspec), recordField("cwd", c.cwd),
                   recordField("env", c.env), recordField("std_in", c.std_in), recordField("std_out", c.std_out),
                   recordField("std_err", c.std_err), recordField("close_fds", c.close_fds),
                   recordField("create_group", c.create_group), recordField("delegate_ctlc", c.delegate_ctlc),
                   recordField("detach_console", c.detach_console),
                   recordField("create_new_console", c.create_new_console),
                   recordField("new_session", c.new_session), recordField("child_group", c.child_group),
                   recordField("child_user", c.child_user), recordField("use_process_jobs", c.use_process_jobs));
}
