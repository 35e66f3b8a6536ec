// A terminal's modes put back when a signal ends or stops the process.
//
// While an object is armed, SIGTERM, SIGHUP, SIGQUIT and SIGINT write its
// leave string and put back the modes found when it was made, then take their
// default action, so the process still ends by that signal; SIGTSTP does the
// same and, once the process goes on, sets the modes that were in force at
// arm() again and writes the enter string; SIGCONT sets them too and runs
// onContinue on a thread of its own (under the restorer's lock, which a fork
// waits for: short work that waits for no other thread). Only the signals whose disposition is
// the default one when the first object is armed are handled, and only until
// the last one is disarmed: a program's own handler and an ignored signal
// stay as they are.
//
// Objects armed one inside another (a terminal query during a line edit)
// are put back newest first, so the terminal ends as the outermost one found
// it, and set again oldest first after a stop.
//
// The work is done inside the signal handler, with async-signal-safe calls
// only (tcsetattr, write, sigaction, raise): a thread started for the signal
// would run after the default action has been given up, and the handles'
// locks may be held by the very thread the signal interrupted.
#pragma once

#include <termios.h>

#include <cstddef>
#include <functional>
#include <string>

namespace System::Signals {

class TerminalRestore {
 public:
  // Reads the modes to put back from inFd now. leave and enter go to outFd.
  explicit TerminalRestore(int inFd, int outFd = -1, std::string leave = {}, std::string enter = {},
                           std::function<void()> onContinue = {});
  TerminalRestore(const TerminalRestore&) = delete;
  TerminalRestore& operator=(const TerminalRestore&) = delete;
  // From now on, with the modes in force now as the ones to set again after
  // a stop. At most eight objects are armed at once; one past them is left
  // unguarded. Arming twice does nothing.
  void arm();
  ~TerminalRestore();

 private:
  int inFd_, outFd_;
  termios found_{};
  bool haveModes_ = false;
  std::string leave_, enter_;
  std::function<void()> onContinue_;
  std::ptrdiff_t slot_ = -1;
};

}  // namespace System::Signals
