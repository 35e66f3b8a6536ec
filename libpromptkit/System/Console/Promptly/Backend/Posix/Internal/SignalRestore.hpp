// The terminal of one read put back when a signal ends or stops the process.
//
// SIGTERM, SIGHUP, SIGQUIT and SIGINT put back the modes the read found (and
// send the keypad's leave string), then take their default action; SIGTSTP
// does the same and, once the process goes on, sets the reading modes again;
// SIGCONT sets the reading modes and asks for a redraw. Only the signals
// whose disposition is the default one when the first read is armed are
// handled, and only until the last one is disarmed: a program's own handler,
// an ignored signal and the SIGINT of `wrapInterrupt` stay as they are.
//
// The work is done inside the signal handler, with async-signal-safe calls
// only (tcsetattr, write, sigaction, raise): a thread started for the signal
// would run after the default action has been given up, and the handles'
// locks may be held by the very thread the signal interrupted.
#pragma once

#include <termios.h>

#include <cstddef>
#include <functional>

#include <System/Console/Promptly/Backend/Posix.hpp>

namespace System::Console::Promptly::Backend::Posix::Internal {

class SignalRestore {
 public:
  // Reads the modes to put back from inFd now.
  SignalRestore(int inFd, int outFd, KeypadStrings keypad, std::function<void()> onContinue);
  SignalRestore(const SignalRestore&) = delete;
  SignalRestore& operator=(const SignalRestore&) = delete;
  // From now on, with the modes in force now as the reading modes. At most
  // a few reads are armed at once; one past them is left unguarded.
  void arm();
  ~SignalRestore();

 private:
  int inFd_, outFd_;
  termios cooked_{};
  bool haveModes_ = false;
  KeypadStrings keypad_;
  std::function<void()> onContinue_;
  std::ptrdiff_t slot_ = -1;
};

}  // namespace System::Console::Promptly::Backend::Posix::Internal
