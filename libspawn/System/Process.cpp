/*
 * Starts children, waits for and signals them, and builds runners on top that feed input and
 * collect output. The state in phandle holds the pid until the status is collected, then the exit
 * code. Waiting and polling take waitpidLock first and the state lock second; a signal takes the
 * state lock alone, so it still gets through while another thread waits. The collecting runners
 * start their reader threads before they write input, and wait for the child after its output has
 * ended. In the runners' bracket an exception leads to cleanupProcess, which leaves the reaping to
 * a thread.
 */
#include <System/Process.hpp>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "runProcess.h"

namespace System::Process {

namespace {

namespace Conc = Kern::Conc;

[[noreturn, gnu::cold]] void raiseErrno(const char* location, int e) { throw Kern::errnoToIOError(location, e); }

// Stops this child's delegation (once, whichever path sees its end first),
// then raises UserInterrupt when it died of SIGINT or SIGQUIT.
void endDelegation(const ProcessHandle& h, ExitCode e) {
  detail::releaseDelegation(h);
  detail::raiseIfCtrlC(e);
}

// Waits, as a delivery point of asynchronous exceptions, until pid can be
// collected without blocking.
void awaitExit(pid_t pid) {
  // A process descriptor becomes readable when its process ends, so the wait needs no polling and
  // collects nothing.
  int pfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pfd >= 0) {
    try {
      // An asynchronous exception can arrive here; the handler closes the descriptor before
      // passing it on, or it would leak.
      awaitFd(pfd, POLLIN);
    } catch (...) {
      ::close(pfd);
      throw;
    }
    ::close(pfd);
    return;
  }
  if (errno == ESRCH) return;  // not a child any more: the collection reports it
  // Without process descriptors: look without collecting, a little slower each time.
  std::int64_t delay = 50;
  for (;;) {
    // Cleared in each round, because si_pid still being 0 after a successful call is the sign that
    // the child is running.
    siginfo_t si{};
    // WNOWAIT leaves the status in place: the real collection must happen later, under the state
    // lock.
    int r = ::waitid(P_PID, static_cast<id_t>(pid), &si, WEXITED | WNOHANG | WNOWAIT);
    // Any failure but EINTR ends the wait without a report; the collection that follows meets the
    // error and raises it.
    if (r < 0 && errno != EINTR) return;
    if (r == 0 && si.si_pid != 0) return;
    Conc::threadDelay(delay);
    // The pauses run 50, 100, 200 and so on to 6400 and 12800, then stay there, since 12800 is no
    // longer below 10000.
    if (delay < 10000) delay *= 2;
  }
}

// Lets f fail with EPIPE and nothing else: a child may end or close its input before reading all
// of it, which is no failure of the runner. Both the kind and the errno must match.
template <class F>
void ignoreBrokenPipe(F&& f) {
  try {
    f();
  } catch (const Kern::IOError& e) {
    if (!(e.kind() == Kern::IOError::Kind::ResourceVanished && e.errnoValue() == EPIPE)) throw;
  }
}

bool isStandard(const Handle& h) { return h == stdinHandle() || h == stdoutHandle() || h == stderrHandle(); }

// Closes a handle given to a child. The three standard handles are spared, since the parent itself
// goes on using them; an absent handle is ignored.
void maybeClose(const std::optional<Handle>& h) {
  if (h && !isStandard(*h)) h->close();
}

// Runs reader on its own thread while body(wait) runs here; wait() blocks
// until the reader is done and raises its exception. When body raises, the
// reader is killed first.
template <class Reader, class Body>
decltype(auto) withReaderThread(Reader reader, Body&& body) {
  // Carries the reader's outcome: a null pointer for a normal end, otherwise the exception it died
  // of.
  auto cell = Conc::newEmptyMVar<std::exception_ptr>();
  // Masked so that no asynchronous exception falls between the fork and the try block below, where
  // the thread would be left running with nobody to kill it.
  return Conc::mask([&](const Conc::Restore& restore) -> decltype(auto) {
    // The new thread runs the reader in the caller's masking state, taken from restore, but
    // catches and reports outside it, so that the report is not cut off.
    Conc::ThreadId tid = Conc::forkIO([cell, reader = std::move(reader), st = restore.state()]() mutable {
      std::exception_ptr e;
      try {
        const Conc::Restore inCallerState(st);
        inCallerState(reader);
      } catch (...) {
        // Everything is caught, so that the put below is reached; without it wait() would block
        // for good.
        e = std::current_exception();
      }
      cell.put(e);
    });
    // Taking empties the cell and the reader fills it once, so body may call wait() one time at
    // most.
    auto wait = [cell] {
      if (std::exception_ptr e = cell.take()) std::rethrow_exception(e);
    };
    try {
      return restore([&]() -> decltype(auto) { return body(wait); });
    } catch (...) {
      Conc::killThread(tid);
      throw;
    }
  });
}

// Sends the input and then closes the pipe, which is what lets a child reading to end of file
// finish. The close has its own guard, so it still happens after the write met a broken pipe, and
// it happens for empty input too.
void feed(const Handle& in, std::string_view input) {
  if (!input.empty()) ignoreBrokenPipe([&] { in.write(input); });
  ignoreBrokenPipe([&] { in.close(); });
}

struct CommandWords {
  std::string command;
  std::vector<std::string> args;
};
// Splits a command for a failure text. A shell line stays whole as the command, so it appears
// there unquoted; the arguments of a raw command are kept apart and get quoted one by one.
CommandWords commandWords(const CmdSpec& c) {
  if (c.kind == CmdSpec::Kind::ShellCommand) return {c.text, {}};
  return {c.text, c.args};
}

[[noreturn, gnu::cold]] void raiseMissing(const char* text) { Kern::errorWithoutStackTrace(text); }

// A drain: the handle read to end of file into a string of its own.
auto drainInto(Handle h, std::shared_ptr<std::string> into) {
  // The closure holds its own handle copy and a share of the string, so both outlive the caller's
  // frame if the thread does.
  return [h = std::move(h), into = std::move(into)] { h.readAllInto(*into); };
}
// A drain that keeps nothing.
auto drainAway(Handle h) {
  return [h = std::move(h)] {
    char buf[1 << 16];
    // The same 64 KiB buffer is overwritten in each round; a read of 0 bytes means end of file.
    while (h.readSome(buf, sizeof buf) != 0) {
    }
  };
}

// Runs a child to its end and passes on its code. If the wait is interrupted, the bracket
// terminates the child; after a normal return there is nothing left to clean up.
ExitCode waitBracketed(std::string_view name, const CreateProcess& cp) {
  return withCreateProcessNamed(
      name, cp, [](const std::optional<Handle>&, const std::optional<Handle>&, const std::optional<Handle>&,
                   const ProcessHandle& ph) { return waitForProcess(ph); });
}

}  // namespace

// ---- life cycle -----------------------------------------------------------------

ProcessHandles createProcess(const CreateProcess& cp) {
  ProcRetHandles r = createProcess_Internal("createProcess", cp);
  // Comes after the start, when the child has its own copies. If the start raises, this loop is
  // not reached and the caller's handles stay open.
  for (const StdStream* s : {&cp.std_in, &cp.std_out, &cp.std_err})
    if (s->kind == StdStream::Kind::UseHandle) maybeClose(s->handle);
  return unwrapHandles(r);
}

ExitCode waitForProcess(const ProcessHandle& h) {
  // The lock is held for the whole wait: a second waiter queues here and then finds the stored
  // code, while getProcessExitCode sees it taken and returns nothing.
  return Conc::withMVar(h.waitpidLock, [&](const std::monostate&) -> ExitCode {
    ProcessHandle__ s = Conc::readMVar(h.phandle);
    // A repeated call ends here, so it neither touches the pid again nor raises UserInterrupt a
    // second time.
    if (s.kind() == ProcessHandle__::Kind::ClosedHandle) return s.exitCode();
    if (s.kind() == ProcessHandle__::Kind::OpenExtHandle) return ExitFailure(-1);
    pid_t pid = s.phdlProcessHandle();
    for (;;) {
      awaitExit(pid);
      // The collection and the stored state are one step under the state
      // lock, which every signal to the child takes too: no signal reaches
      // the pid once it is free. Nothing may interrupt it either, since the
      // status exists only once. The child has ended, so nothing blocks here.
      auto [result, closedNow] = Conc::uninterruptibleMask_([&] {
        return modifyProcessHandle(h, [&](const ProcessHandle__& st) {
          using P = std::pair<ProcessHandle__, std::pair<std::optional<ExitCode>, bool>>;
          switch (st.kind()) {
            case ProcessHandle__::Kind::OpenHandle: {
              std::int32_t code = 0;
              std::int32_t r;
              // The global C function, not the method below: negative is an error, 0 means still
              // running, and otherwise code has been filled in.
              while ((r = ::getProcessExitCode(pid, &code)) < 0)
                if (errno != EINTR) raiseErrno("waitForProcess", errno);
              if (r == 0) return P{st, {std::nullopt, false}};
              ExitCode e = ExitCode::fromCode(code);
              return P{ProcessHandle__::ClosedHandle(e), {e, true}};
            }
            // The state was closed since it was read above. Its code is used, and false keeps this
            // call from ending the delegation again.
            case ProcessHandle__::Kind::ClosedHandle:
              return P{st, {st.exitCode(), false}};
            case ProcessHandle__::Kind::OpenExtHandle:
              break;
          }
          throw Kern::userError("waitForProcess(OpenExtHandle): this cannot happen");
        });
      });
      if (!result) continue;  // not collectable yet after all: wait again
      // Done after the new state is stored: when this raises UserInterrupt, the exit code is
      // already kept and a later call returns it.
      if (closedNow && h.mb_delegate_ctlc) endDelegation(h, *result);
      return *result;
    }
  });
}

std::optional<ExitCode> getProcessExitCode(const ProcessHandle& h) {
  // Masked from the tryTake to the handler that gives the lock back; an exception between the two
  // would leave waitpidLock empty and block later waiters.
  return Conc::mask([&](const Conc::Restore& restore) -> std::optional<ExitCode> {
    // Another thread is waiting or polling and will store the code itself; returning at once keeps
    // this call from blocking behind it.
    if (!h.waitpidLock.tryTake()) return std::nullopt;
    auto body = [&]() -> std::optional<ExitCode> {
      auto [result, closedNow] = modifyProcessHandle(h, [&](const ProcessHandle__& st) {
        using P = std::pair<ProcessHandle__, std::pair<std::optional<ExitCode>, bool>>;
        if (st.kind() == ProcessHandle__::Kind::ClosedHandle) return P{st, {st.exitCode(), false}};
        std::int32_t code = 0;
        std::int32_t r;
        while ((r = ::getProcessExitCode(st.phdlProcessHandle(), &code)) < 0)
          if (errno != EINTR) raiseErrno("getProcessExitCode", errno);
        if (r == 0) return P{st, {std::nullopt, false}};
        ExitCode e = ExitCode::fromCode(code);
        return P{ProcessHandle__::ClosedHandle(e), {e, true}};
      });
      if (result && closedNow && h.mb_delegate_ctlc) endDelegation(h, *result);
      return result;
    };
    // The lock goes back exactly once: here when body raises, which includes UserInterrupt from
    // endDelegation, or on the next line when it returns.
    auto r = Conc::onException([&] { return restore(body); }, [&] { h.waitpidLock.put(std::monostate{}); });
    h.waitpidLock.put(std::monostate{});
    return r;
  });
}

void terminateProcess(const ProcessHandle& h) {
  // The signal is sent while the state is held, so the pid cannot be collected between the check
  // of the kind and the call.
  withProcessHandle(h, [](const ProcessHandle__& s) {
    switch (s.kind()) {
      case ProcessHandle__::Kind::ClosedHandle:
        return;
      case ProcessHandle__::Kind::OpenExtHandle:
        Kern::error("terminateProcess with OpenExtHandle should not happen on POSIX.");
      case ProcessHandle__::Kind::OpenHandle:
        while (::terminateProcess(s.phdlProcessHandle()) < 0)
          if (errno != EINTR) raiseErrno("terminateProcess", errno);
    }
  });
}

std::optional<pid_t> getPid(const ProcessHandle& h) {
  // A snapshot: the child may be collected by another thread right after this, so the pid is no
  // ground for sending signals directly.
  ProcessHandle__ s = Conc::readMVar(h.phandle);
  if (s.kind() == ProcessHandle__::Kind::OpenHandle) return s.phdlProcessHandle();
  return std::nullopt;
}

pid_t getCurrentPid() noexcept { return ::getpid(); }

void cleanupProcess(const ProcessHandles& hs) {
  const std::optional<Handle>& in = std::get<0>(hs);
  const std::optional<Handle>& out = std::get<1>(hs);
  const std::optional<Handle>& err = std::get<2>(hs);
  const ProcessHandle& ph = std::get<3>(hs);
  // First the signal, then the pipes. On a child already collected this does nothing, and the
  // reaper below finds the stored code.
  terminateProcess(ph);
  if (in) ignoreBrokenPipe([&] { in->close(); });
  if (out) out->close();
  if (err) err->close();
  // Given back now and not when the child is reaped, since the reaper may take a while and the
  // caller should have its Ctrl-C handling back.
  if (ph.mb_delegate_ctlc) detail::releaseDelegation(ph);
  // The copy shares the state and both locks but has its own flag. Clearing that flag keeps
  // UserInterrupt from being raised in the reaper thread, where no caller could receive it.
  ProcessHandle reaper = ph;
  reaper.mb_delegate_ctlc = false;
  (void)Conc::forkIO([reaper] { (void)waitForProcess(reaper); });
}

// ---- runners ----------------------------------------------------------------------

void raiseProcessFailure(std::string_view name, const std::string& command, const std::vector<std::string>& args,
                         int code) {
  // For example, name callProcess, command cp, arguments a and b and code 1 give: callProcess: cp
  // "a" "b" (exit 1).
  std::string loc(name);
  loc += ": ";
  loc += command;
  for (const std::string& a : args) {
    loc += ' ';
    loc += Kern::showUtf8(a);
  }
  loc += " (exit " + std::to_string(code) + ")";
  throw Kern::IOError(Kern::IOError::Kind::OtherError, std::move(loc), "");
}

ProcessHandle spawnProcess(const std::string& program, const std::vector<std::string>& args) {
  // No stream is a pipe in this description, so the process handle is the one part worth
  // returning.
  return std::get<3>(createProcess_("spawnProcess", proc(program, args)));
}
ProcessHandle spawnCommand(const std::string& commandLine) {
  return std::get<3>(createProcess_("spawnCommand", shell(commandLine)));
}
ProcessHandle runCommand(const std::string& commandLine) {
  return std::get<3>(createProcess_("runCommand", shell(commandLine)));
}

namespace {
void callChecked(std::string_view name, CreateProcess cp) {
  // Set on this function's own copy. With it, a child that dies of Ctrl-C raises UserInterrupt
  // from the wait, before the exit code is looked at.
  cp.delegate_ctlc = true;
  ExitCode e = waitBracketed(name, cp);
  if (!e.isSuccess()) {
    CommandWords w = commandWords(cp.cmdspec);
    raiseProcessFailure(name, w.command, w.args, e.code());
  }
}
}  // namespace

void callProcess(const std::string& program, const std::vector<std::string>& args) {
  callChecked("callProcess", proc(program, args));
}
void callCommand(const std::string& commandLine) { callChecked("callCommand", shell(commandLine)); }

ExitCode system(const std::string& commandLine) {
  // Refused before anything starts: an empty line would otherwise go to the shell as a command.
  if (commandLine.empty()) throw Kern::IOError(Kern::IOError::Kind::InvalidArgument, "system", "null command");
  CreateProcess cp = shell(commandLine);
  cp.delegate_ctlc = true;
  return waitBracketed("system", cp);
}

ExitCode rawSystem(const std::string& program, const std::vector<std::string>& args) {
  CreateProcess cp = proc(program, args);
  cp.delegate_ctlc = true;
  return waitBracketed("rawSystem", cp);
}

std::string readCreateProcess(const CreateProcess& cp0, std::string_view input) {
  // Input and output are forced to pipes whatever the caller set; standard error keeps the
  // caller's choice, hence the two branches below.
  CreateProcess cp = cp0;
  cp.std_in = CreatePipe();
  cp.std_out = CreatePipe();
  auto [code, output] = withCreateProcessNamed(
      "readCreateProcess", cp,
      [&](const std::optional<Handle>& in, const std::optional<Handle>& out, const std::optional<Handle>& err,
          const ProcessHandle& ph) {
        if (!in) raiseMissing("readCreateProcess: Failed to get a stdin handle.");
        if (!out) raiseMissing("readCreateProcess: Failed to get a stdout handle.");
        auto text = std::make_shared<std::string>();
        // Runs with the output reader already started. If all input were written first, a child
        // that echoes 1 MB would fill its output pipe and stop reading, and both sides would
        // block.
        auto exchange = [&](auto&& waitOut) {
          feed(*in, input);
          waitOut();
          out->close();
        };
        if (err) {
          // A piped standard error that nobody read would fill and stall the
          // child; it is drained, dropped and closed like the output.
          withReaderThread(drainAway(*err), [&](auto&& waitErr) {
            withReaderThread(drainInto(*out, text), [&](auto&& waitOut) {
              exchange(waitOut);
              waitErr();
              err->close();
            });
          });
        } else {
          withReaderThread(drainInto(*out, text), exchange);
        }
        // The readers have seen end of file by now, so the child cannot be stuck on a full pipe,
        // and nobody else touches text when it is moved out.
        ExitCode e = waitForProcess(ph);
        return std::pair<ExitCode, std::string>(e, std::move(*text));
      });
  // Raised outside the bracket, so a failing exit code does not run cleanupProcess on a child that
  // is already collected.
  if (!code.isSuccess()) {
    CommandWords w = commandWords(cp0.cmdspec);
    raiseProcessFailure("readCreateProcess", w.command, w.args, code.code());
  }
  // A structured binding is not moved on return by itself; without std::move the whole output
  // would be copied.
  return std::move(output);
}

std::string readProcess(const std::string& program, const std::vector<std::string>& args, std::string_view input) {
  // A failure therefore names readCreateProcess as its location, and standard error is inherited.
  return readCreateProcess(proc(program, args), input);
}

std::tuple<ExitCode, std::string, std::string> readCreateProcessWithExitCode(const CreateProcess& cp0,
                                                                             std::string_view input) {
  CreateProcess cp = cp0;
  cp.std_in = CreatePipe();
  cp.std_out = CreatePipe();
  cp.std_err = CreatePipe();
  return withCreateProcessNamed(
      "readCreateProcessWithExitCode", cp,
      [&](const std::optional<Handle>& in, const std::optional<Handle>& out, const std::optional<Handle>& err,
          const ProcessHandle& ph) {
        if (!in) raiseMissing("readCreateProcessWithExitCode: Failed to get a stdin handle.");
        if (!out) raiseMissing("readCreateProcessWithExitCode: Failed to get a stdout handle.");
        if (!err) raiseMissing("readCreateProcessWithExitCode: Failed to get a stderr handle.");
        auto outText = std::make_shared<std::string>();
        auto errText = std::make_shared<std::string>();
        // Both readers run before the input is fed, so neither output pipe can fill up and stall
        // the child, in whatever order it writes to them.
        withReaderThread(drainInto(*out, outText), [&](auto&& waitOut) {
          withReaderThread(drainInto(*err, errText), [&](auto&& waitErr) {
            feed(*in, input);
            waitOut();
            waitErr();
            out->close();
            err->close();
          });
        });
        // A failing code is returned together with both texts instead of being raised.
        ExitCode e = waitForProcess(ph);
        return std::tuple<ExitCode, std::string, std::string>(e, std::move(*outText), std::move(*errText));
      });
}

std::tuple<ExitCode, std::string, std::string> readProcessWithExitCode(const std::string& program,
                                                                       const std::vector<std::string>& args,
                                                                       std::string_view input) {
  return readCreateProcessWithExitCode(proc(program, args), input);
}

namespace {
StdStream mbToStd(const std::optional<Handle>& h) { return h ? UseHandle(*h) : Inherit(); }

CreateProcess rawWith(const std::string& program, const std::vector<std::string>& args,
                      std::optional<std::string> cwd, std::optional<Environment> env) {
  CreateProcess cp = proc(program, args);
  cp.cwd = std::move(cwd);
  cp.env = std::move(env);
  return cp;
}

std::tuple<Handle, Handle, Handle, ProcessHandle> interactive(std::string_view name, CreateProcess cp) {
  // All three must be pipes, because the handles are dereferenced below without a check.
  cp.std_in = CreatePipe();
  cp.std_out = CreatePipe();
  cp.std_err = CreatePipe();
  auto [in, out, err, ph] = createProcess_(name, cp);
  return {*in, *out, *err, ph};
}
}  // namespace

ProcessHandle runProcess(const std::string& program, const std::vector<std::string>& args,
                         std::optional<std::string> cwd, std::optional<Environment> env, std::optional<Handle> in,
                         std::optional<Handle> out, std::optional<Handle> err) {
  CreateProcess cp = rawWith(program, args, std::move(cwd), std::move(env));
  cp.std_in = mbToStd(in);
  cp.std_out = mbToStd(out);
  cp.std_err = mbToStd(err);
  // createProcess_ leaves UseHandle handles open, so they are closed here once the child has
  // started; if the start raises, they stay open for the caller.
  ProcessHandle ph = std::get<3>(createProcess_("runProcess", cp));
  maybeClose(in);
  maybeClose(out);
  maybeClose(err);
  return ph;
}

std::tuple<Handle, Handle, Handle, ProcessHandle> runInteractiveCommand(const std::string& commandLine) {
  return interactive("runInteractiveCommand", shell(commandLine));
}

std::tuple<Handle, Handle, Handle, ProcessHandle> runInteractiveProcess(const std::string& program,
                                                                        const std::vector<std::string>& args,
                                                                        std::optional<std::string> cwd,
                                                                        std::optional<Environment> env) {
  return interactive("runInteractiveProcess", rawWith(program, args, std::move(cwd), std::move(env)));
}

std::string showCommandForUser(const std::string& program, const std::vector<std::string>& args) {
  // Without arguments the result is the quoted program alone, with no trailing space.
  std::string out = translate(program);
  for (const std::string& a : args) {
    out += ' ';
    out += translate(a);
  }
  return out;
}

}  // namespace System::Process
