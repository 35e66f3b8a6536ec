#include <System/Process/Posix.hpp>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/ForkSafe.hpp>
#include <Kern/Unicode.hpp>
#include <System/Signals.hpp>

#include "runProcess.h"

namespace System::Process {

namespace {

using Kern::Conc::MVar;

// Made on first use by whichever thread installs one first, so that a fork
// amid its making leaves the child either the whole variable or none.
template <class T>
MVar<T>& madeOnUse(std::atomic<MVar<T>*>& slot) {
  if (MVar<T>* m = slot.load(std::memory_order_acquire)) [[likely]]
    return *m;
  auto* fresh = new MVar<T>(Kern::Conc::newMVar(T{}));
  MVar<T>* seen = nullptr;
  if (slot.compare_exchange_strong(seen, fresh, std::memory_order_acq_rel, std::memory_order_acquire)) return *fresh;
  delete fresh;
  return *seen;
}

// Held for a child's whole start.
constinit std::atomic<MVar<std::monostate>*> creation{nullptr};
MVar<std::monostate>& creationLock() { return madeOnUse(creation); }

// The delegating children running. Each signal's own disposition, what the
// program sets meanwhile included, is kern's to keep; the delegation only
// holds SIGINT and SIGQUIT ignored while the count is above zero.
struct Delegation {
  long count;
};

constinit std::atomic<MVar<std::optional<Delegation>>*> delegation{nullptr};
MVar<std::optional<Delegation>>& delegationLock() { return madeOnUse(delegation); }
// A forked child runs none of its parent's delegations (kern drops the holds
// there) and starts none of its children, and may find either variable
// taken by a thread it lacks: it makes fresh ones when it first needs them,
// not here, where it may have no memory left. The old ones are kept, not
// destroyed, since their locks may be held by that thread.
MVar<std::optional<Delegation>>* abandonedDelegation = nullptr;
MVar<std::monostate>* abandonedCreation = nullptr;
void freshLocksInChild() noexcept {
  abandonedDelegation = delegation.exchange(nullptr, std::memory_order_relaxed);
  abandonedCreation = creation.exchange(nullptr, std::memory_order_relaxed);
}
[[maybe_unused]] const int childForkGuard = pthread_atfork(nullptr, nullptr, freshLocksInChild);

}  // namespace

// The C library's user and group look-ups take its own locks (the first
// also loads the look-up configuration and modules), which a child forked
// while another thread is inside one finds taken for good: each is made
// under a look-up's fork hold, so a fork waits for it a while, and a process
// forked past one makes none (EDEADLK). A module that registers fork
// handlers as it loads does so while a fork waits: the C library lets go of
// its handler list while each handler runs.
extern "C" int spawn_guarded_lookup(int (*look)(void*), void* arg) {
  const Kern::ForkLookupHold hold;
  if (!hold) {
    errno = EDEADLK;
    return -1;
  }
  return look(arg);
}

namespace {

[[noreturn, gnu::cold]] void raiseErrno(const std::string& location, int e) {
  throw Kern::errnoToIOError(location, e);
}

[[noreturn, gnu::cold]] void raiseStartFailure(std::string_view name, const char* step, int e) {
  raiseErrno(std::string(name) + ": " + (step ? step : ""), e);
}

[[noreturn, gnu::cold]] void raiseNotFd(const Handle& h) {
  throw Kern::IOError(Kern::IOError::Kind::IllegalOperation, "createProcess", "handle is not a file descriptor",
                      h.name());
}

[[noreturn, gnu::cold]] void raiseClosed(std::string_view name, const Handle& h) {
  throw Kern::IOError(Kern::IOError::Kind::IllegalOperation, std::string(name), "handle is closed", h.name());
}

[[noreturn, gnu::cold]] void raiseNul(std::string_view name) {
  throw Kern::IOError(Kern::IOError::Kind::InvalidArgument, std::string(name), "string contains a NUL character");
}

// A C string for the C layer; a NUL inside would silently cut the text short.
const char* cString(std::string_view name, const std::string& s) {
  if (s.find('\0') != std::string::npos) raiseNul(name);
  return s.c_str();
}

std::optional<Handle> pfdToHandle(const StdStream& s, std::int32_t fd) {
  if (s.kind != StdStream::Kind::CreatePipe) return std::nullopt;
  int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl | O_NONBLOCK);
  return Handle::fromFd(fd, "fd:" + std::to_string(fd));
}

// What a child that does not delegate resets to the default so that it
// starts with the program's dispositions, not a delegation's SIG_IGN: each
// of SIGINT and SIGQUIT that the program does not ignore (a caught one is
// reset by exec all the same).
std::int32_t programResets() {
  const auto ignored = [](int signal) {
    return System::Signals::currentHandler(signal).kind() == System::Signals::Handler::Kind::Ignore;
  };
  return (ignored(SIGINT) ? 0 : RESET_INT_HANDLER) | (ignored(SIGQUIT) ? 0 : RESET_QUIT_HANDLER);
}

}  // namespace

// ---- delegation --------------------------------------------------------------

void startDelegateControlC() {
  Kern::Conc::modifyMVar_(delegationLock(), [](const std::optional<Delegation>& s) -> std::optional<Delegation> {
    if (s) return Delegation{s->count + 1};
    System::Signals::beginHold(SIGINT);
    try {
      System::Signals::beginHold(SIGQUIT);
    } catch (...) {
      System::Signals::endHold(SIGINT);
      throw;
    }
    return Delegation{1};
  });
}

void stopDelegateControlC() {
  Kern::Conc::modifyMVar_(delegationLock(), [](const std::optional<Delegation>& s) -> std::optional<Delegation> {
    if (!s) return s;
    if (s->count != 1) return Delegation{s->count - 1};
    System::Signals::endHold(SIGINT);
    System::Signals::endHold(SIGQUIT);
    return std::nullopt;
  });
}

void endDelegateControlC(ExitCode e) {
  stopDelegateControlC();
  detail::raiseIfCtrlC(e);
}

namespace detail {
void raiseIfCtrlC(ExitCode e) {
  auto sig = static_cast<std::int32_t>(-static_cast<std::int64_t>(e.code()));
  if (!e.isSuccess() && (sig == SIGINT || sig == SIGQUIT)) throw Kern::UserInterrupt();
}
bool releaseDelegation(const ProcessHandle& h) {
  if (!h.delegation || !h.delegation->exchange(false)) return false;
  stopDelegateControlC();
  return true;
}
std::optional<long> delegationCount() {
  auto s = Kern::Conc::readMVar(delegationLock());
  if (!s) return std::nullopt;
  return s->count;
}
}  // namespace detail

// ---- creation ----------------------------------------------------------------

ProcessHandle mkProcessHandle(pid_t pid, bool delegatesCtlc) {
  return ProcessHandle(Kern::Conc::newMVar(ProcessHandle__::OpenHandle(pid)), delegatesCtlc,
                       Kern::Conc::newMVar(std::monostate{}));
}

std::int32_t mbFd(std::string_view name, int stdFd, const StdStream& s) {
  switch (s.kind) {
    case StdStream::Kind::Inherit:
      return stdFd;
    case StdStream::Kind::CreatePipe:
      return SPAWN_REQ_PIPE;
    case StdStream::Kind::NoStream:
      return SPAWN_REQ_NONE;
    case StdStream::Kind::UseHandle: {
      const Handle& h = *s.handle;
      if (!h.isFd()) raiseNotFd(h);
      int fd = h.fd();
      if (fd < 0) raiseClosed(name, h);
      h.setBlocking(true);
      return fd;
    }
  }
  return stdFd;
}

ProcRetHandles createProcess_Internal(std::string_view name, const CreateProcess& cp) {
  std::string program;
  std::vector<std::string> args;
  if (cp.cmdspec.kind == CmdSpec::Kind::ShellCommand) {
    program = "/bin/sh";
    args = {"-c", cp.cmdspec.text};
  } else {
    program = cp.cmdspec.text;
    args = cp.cmdspec.args;
  }
  // A name holding a NUL is named in its text form: the message is a C
  // string, which the raw name would cut short.
  const std::string named = program.find('\0') == std::string::npos ? program : Kern::showUtf8(program);
  return withFilePathException(named, [&]() -> ProcRetHandles {
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(cString(name, program)));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(cString(name, a)));
    argv.push_back(nullptr);

    std::vector<std::string> envText;
    std::vector<char*> envp;
    if (cp.env) {
      envText.reserve(cp.env->size());
      for (const auto& [k, v] : *cp.env) envText.push_back(k + "=" + v);
      for (const std::string& s : envText) envp.push_back(const_cast<char*>(cString(name, s)));
      envp.push_back(nullptr);
    }
    const char* workDir = cp.cwd ? cString(name, *cp.cwd) : nullptr;
    gid_t gid = cp.child_group.value_or(0);
    uid_t uid = cp.child_user.value_or(0);

    std::int32_t inReq = mbFd(name, 0, cp.std_in);
    std::int32_t outReq = mbFd(name, 1, cp.std_out);
    std::int32_t errReq = mbFd(name, 2, cp.std_err);

    std::int32_t flags = (cp.close_fds ? RUN_PROCESS_IN_CLOSE_FDS : 0) | (cp.create_group ? RUN_PROCESS_IN_NEW_GROUP : 0) |
                         (cp.detach_console ? RUN_PROCESS_DETACHED : 0) |
                         (cp.create_new_console ? RUN_PROCESS_NEW_CONSOLE : 0) |
                         (cp.new_session ? RUN_PROCESS_NEW_SESSION : 0) |
                         (cp.delegate_ctlc ? RESET_INT_QUIT_HANDLERS : programResets());

    std::int32_t pin = -1, pout = -1, perr = -1;
    const char* step = nullptr;
    pid_t pid = -1;
    int err = 0;
    // From the delegation's start to the handle that will end it, nothing may
    // slip away with the count taken.
    Kern::Conc::mask_([&] {
      if (cp.delegate_ctlc) startDelegateControlC();
      try {
        Kern::Conc::withMVar(creationLock(), [&](const std::monostate&) {
          const System::Signals::ForkForExec execs;
          // The holds in force are the parent's alone (a SIGTERM left to the
          // children): what they ignore is the default in the child, and no
          // hold begins before the child has its dispositions.
          const System::Signals::NoHoldBegins steady;
          const sigset_t held = System::Signals::heldNotIgnored();
          pid = runInteractiveProcessDefaults(argv.data(), workDir, cp.env ? envp.data() : nullptr, inReq, outReq,
                                              errReq, &pin, &pout, &perr, cp.child_group ? &gid : nullptr,
                                              cp.child_user ? &uid : nullptr, flags, &held, &step);
          err = errno;
        });
      } catch (...) {
        if (cp.delegate_ctlc && pid < 0) stopDelegateControlC();
        throw;
      }
      if (pid < 0 && cp.delegate_ctlc) stopDelegateControlC();
    });
    if (pid < 0) raiseStartFailure(name, step, err);
    return ProcRetHandles{pfdToHandle(cp.std_in, pin), pfdToHandle(cp.std_out, pout), pfdToHandle(cp.std_err, perr),
                          mkProcessHandle(pid, cp.delegate_ctlc)};
  });
}

ProcessHandles unwrapHandles(const ProcRetHandles& r) {
  return {r.hStdInput, r.hStdOutput, r.hStdError, r.procHandle};
}

ProcessHandles createProcess_(std::string_view name, const CreateProcess& cp) {
  return unwrapHandles(createProcess_Internal(name, cp));
}

ProcessHandles runGenProcess_(std::string_view name, const CreateProcess& cp, std::optional<std::int64_t> intSignal,
                              std::optional<std::int64_t> quitSignal) {
  if (intSignal && quitSignal && isDefaultSignal(*intSignal) && isDefaultSignal(*quitSignal)) {
    CreateProcess d = cp;
    d.delegate_ctlc = true;
    return createProcess_(name, d);
  }
  return createProcess_(name, cp);
}

// ---- pipes, groups, quoting ------------------------------------------------------

std::pair<int, int> createPipeFd() {
  int p[2];
  if (pipe2(p, O_CLOEXEC) < 0) raiseErrno("createPipe", errno);
  return {p[0], p[1]};
}

std::pair<Handle, Handle> createPipe() {
  auto [r, w] = createPipeFd();
  return {Handle::fromFd(r, "<file descriptor: " + std::to_string(r) + ">"),
          Handle::fromFd(w, "<file descriptor: " + std::to_string(w) + ">")};
}

void interruptProcessGroupOf(const ProcessHandle& h) {
  withProcessHandle(h, [](const ProcessHandle__& s) {
    if (s.kind() != ProcessHandle__::Kind::OpenHandle) return;
    pid_t pgid = getpgid(s.phdlProcessHandle());
    if (pgid < 0) raiseErrno("getProcessGroupIDOf", errno);
    if (killpg(pgid, SIGINT) < 0) raiseErrno("signalProcessGroup", errno);
  });
}

std::string translate(std::string_view word) {
  if (word.empty()) return "''";
  bool safe = true;
  for (Kern::Char c : Kern::fromUtf8(word)) {
    if (!(Kern::isAlphaNum(c) || c == U'-' || c == U'_' || c == U'.' || c == U',' || c == U'/')) {
      safe = false;
      break;
    }
  }
  if (safe) return std::string(word);
  std::string out = "'";
  for (char c : word) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  out += '\'';
  return out;
}

}  // namespace System::Process
