// A terminal's modes put back when a signal ends or stops the process.
//
// While an object is armed, SIGTERM, SIGHUP, SIGQUIT and SIGINT write its
// leave string and put back the modes found when it was made, then take their
// default action, so the process still ends by that signal; SIGTSTP does the
// same and, once the process goes on, sets the modes that were in force at
// arm() again (or, outside arm() and release(), the ones of the stop's
// start) and writes the enter string; SIGCONT sets arm()'s and runs
// onContinue on a thread of its own (under the restorer's lock, which a fork
// waits for: short work that waits for no other thread). Only the signals
// whose disposition is the default one when the first object is armed are
// handled, and only until the last one is disarmed: a program's own handler
// and an ignored signal stay as they are.
//
// Objects armed one inside another (a terminal query during a line edit)
// are put back newest first, so the terminal ends as the outermost one found
// it, and set again oldest first after a stop.
//
// The work is done inside the signal handler, with async-signal-safe calls
// only (tcgetattr, tcsetattr, write, sigaction, raise): a thread started for
// the signal would run after the default action has been given up, and the
// handles' locks may be held by the very thread the signal interrupted. The
// handler waits for no terminal's output: of the leave and enter strings it
// writes what the terminal takes at once, and a full or paused terminal gets
// none of the rest.
//
// A handler on one thread and a change of the modes on another exclude each
// other (ModesChange below), so that a stop is never left raw by a change
// based on modes read before the handler put its own back.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <functional>
#include <string>

namespace System::Signals {

// Held around a reading of a terminal's modes and the change based on it
// (or around modes read to put back later): meanwhile no restorer's handler
// puts modes back or sets them again. The restorers' signals wait on this
// thread until it ends; a handler on another thread waits for it (up to
// 200 ms), and it waits for a handler at work to finish. Nested on one
// thread, the inner ones do nothing.
class ModesChange {
 public:
  ModesChange() noexcept;
  ModesChange(const ModesChange&) = delete;
  ModesChange& operator=(const ModesChange&) = delete;
  ~ModesChange();

 private:
  sigset_t mask_{};
  bool outermost_;
};

class TerminalRestore {
 public:
  // Reads the modes to put back from inFd now. leave and enter go to outFd.
  explicit TerminalRestore(int inFd, int outFd = -1, std::string leave = {}, std::string enter = {},
                           std::function<void()> onContinue = {});
  TerminalRestore(const TerminalRestore&) = delete;
  TerminalRestore& operator=(const TerminalRestore&) = delete;
  // From now on, with the modes in force now as the ones to set again after
  // a stop or a SIGCONT. At most eight objects are armed (or guard) at once;
  // one past them is left unguarded. Arming twice does nothing.
  void arm();
  // From now on, as arm() does, but while the owner is still setting its
  // modes: once a stop ends, the modes in force as it began are set again,
  // and a SIGCONT alone sets none. arm() afterwards takes the modes of then.
  void guard();
  // The owner begins putting its modes back: from now on it is as after
  // guard(), arm()'s modes never set again. Nothing when not armed.
  void release() noexcept;
  ~TerminalRestore();

 private:
  void take(bool reading);

  int inFd_, outFd_;
  termios found_{};
  bool haveModes_ = false;
  std::string leave_, enter_;
  std::function<void()> onContinue_;
  std::ptrdiff_t slot_ = -1;
  bool readingTaken_ = false;
};

}  // namespace System::Signals
