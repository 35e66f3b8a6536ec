// POSIX signal dispositions with catching handlers: a caught signal's action
// runs on a new thread of Kern/Conc.hpp, never in the signal handler, so it
// may lock, allocate and throw to other threads. Installing gives back the
// disposition it replaced, a program's own sigaction included, so that
// installing that one again restores it exactly.
#pragma once

#include <signal.h>

#include <functional>

namespace System::Signals {

class Handler {
 public:
  enum class Kind : unsigned char { Default, Ignore, Catch, Foreign };
  [[nodiscard]] static Handler defaultAction();
  [[nodiscard]] static Handler ignore();
  [[nodiscard]] static Handler catching(std::function<void()> action);
  [[nodiscard]] Kind kind() const noexcept { return kind_; }

 private:
  friend Handler installHandler(int signal, const Handler& h);
  Kind kind_ = Kind::Default;
  std::function<void()> action_;
  struct sigaction raw_ {};
};

// Sets the disposition of the signal and returns the one it replaced.
// Throws an IOError when the signal cannot be handled.
Handler installHandler(int signal, const Handler& h);

}  // namespace System::Signals
