// POSIX signal dispositions with catching handlers: a caught signal's action
// runs on a new thread of Kern/Conc.hpp, never in the signal handler, so it
// may lock, allocate and throw to other threads. Installing gives back the
// disposition it replaced, a program's own sigaction included, so that
// installing that one again restores it exactly.
//
// While no thread can be made (the process at its thread, pid or memory
// limit), a caught signal's action waits and is tried again until one can,
// said once on standard error ("<program>: the action of signal N waits for
// a thread: ..."); the process lives on and later signals wait behind it.
//
// An action's thread has the signal mask that was in force where the
// dispatcher started (the installing thread's), so what it starts (threads,
// workers, programs) has it too; the dispatcher itself takes no signal.
//
// A child of fork() that goes on without exec runs its own caught signals'
// actions, on a dispatcher of its own, never its parent's. It starts with
// no holds, the program's dispositions in force. While the program has a
// catching handler, that dispatcher starts in the fork, so the child has two
// threads from birth: what needs a single thread there (unshare of a user
// namespace, setns into a mount namespace: EINVAL) needs ForkForExec.
//
// A catching handler may also have an immediate part: a function run inside
// the signal handler itself, before the action is handed to its thread. It
// must be async-signal-safe (no locks, no allocation); it is for what cannot
// wait for a thread, such as putting a terminal back before the process ends.
// It also runs for a delivery that began just before its handler was
// replaced by the default or by ignoring.
#pragma once

#include <signal.h>

#include <functional>

namespace System::Signals {

using Immediate = void (*)(int signal) noexcept;

class Handler {
 public:
  enum class Kind : unsigned char { Default, Ignore, Catch, Foreign };
  [[nodiscard]] static Handler defaultAction();
  [[nodiscard]] static Handler ignore();
  [[nodiscard]] static Handler catching(std::function<void()> action, Immediate immediate = nullptr);
  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] Immediate immediate() const noexcept { return immediate_; }

 private:
  friend Handler installHandler(int signal, const Handler& h);
  friend Handler currentHandler(int signal);
  Kind kind_ = Kind::Default;
  std::function<void()> action_;
  Immediate immediate_ = nullptr;
  struct sigaction raw_ {};
};

// Sets the program's disposition of the signal and returns the one it
// replaced (in force at once unless a hold is).
// Throws an IOError when the signal cannot be handled.
Handler installHandler(int signal, const Handler& h);
// The program's disposition, left as it is.
[[nodiscard]] Handler currentHandler(int signal);

// Ignores the signal while at least one hold is in force, for a parent that
// leaves a signal to its children for a while (Ctrl-C to a child program).
// Holds from any threads overlap; a forked child has none of them. Meanwhile the program's own disposition is
// kept apart: installHandler sets and returns it and currentHandler reports
// it, and the last hold's end puts the one then chosen in force. Throws an
// IOError when the signal cannot be handled.
//
// A program started meanwhile would inherit the hold's SIG_IGN, which no
// exec resets: a launcher that does not use fork() (vfork, posix_spawn: no
// fork handler runs) sets the signals of heldNotIgnored to the default in
// its child, as libspawn does.
void beginHold(int signal);
// Ends one hold; nothing when none is in force.
void endHold(int signal);
// The signals held now whose program disposition does not ignore them: what
// a child about to exec sets to the default so that it starts with the
// program's dispositions (a caught or foreign one is the default after exec).
[[nodiscard]] sigset_t heldNotIgnored();

// While one lives no hold begins, so what heldNotIgnored gives stays true
// until a child started meanwhile has its dispositions: a launcher keeps one
// from that read to the child's start. Any number may live at once, on any
// threads; a beginHold that would put SIG_IGN in force waits until none
// does, and new ones wait behind it. So the thread that keeps one must not
// begin a hold meanwhile, nor wait for another start (libspawn keeps one
// inside its own start). A forked child has none of its parent's.
class NoHoldBegins {
 public:
  NoHoldBegins();
  NoHoldBegins(const NoHoldBegins&) = delete;
  NoHoldBegins& operator=(const NoHoldBegins&) = delete;
  ~NoHoldBegins();

 private:
  unsigned long process_;
};

// While one lives, the calling thread's forks are taken as ones whose child
// execs or ends at once (a process launcher's): the child starts no
// dispatcher thread, and starts one only if it installs a catching handler.
class ForkForExec {
 public:
  ForkForExec() noexcept;
  ForkForExec(const ForkForExec&) = delete;
  ForkForExec& operator=(const ForkForExec&) = delete;
  ~ForkForExec();

 private:
  bool outer_;
};

// Takes the signal's default action at once in the calling thread, also
// from inside a handler of that signal: the process ends, stops (and goes on
// here when continued) or goes on. Whatever disposition was in force is back
// when it returns. Async-signal-safe.
void takeDefaultAction(int signal) noexcept;

}  // namespace System::Signals
