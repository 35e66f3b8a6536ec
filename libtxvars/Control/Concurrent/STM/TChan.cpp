/*
 * Builds the exceptions that broadcast read ends hold, one per constructor, each made on first use
 * and then shared.
 */
#include <Control/Concurrent/STM/TChan.hpp>

#include <string>
#include <Kern/Once.hpp>

namespace Control::Concurrent::STM::detail {

namespace {
std::exception_ptr failure(const char* message, int line, int c1, int c2) {
  // The line goes in twice, so the reported span starts and ends on it: 103, 22 to 103, 27.
  Kern::CallStack at{{"error",
                      {"txvars", "Control.Concurrent.STM.TChan", "libtxvars/Control/Concurrent/STM/TChan.cpp", line,
                       c1, line, c2}}};
  return std::make_exception_ptr(Kern::ErrorCall(message, std::move(at)));
}
}  // namespace

std::exception_ptr broadcastFailure() {
  static constinit Kern::Once<const std::exception_ptr> e;
  return e.get(
      [] { return failure("reading from a TChan created by newBroadcastTChan; use dupTChan first", 103, 22, 27); });
}

// Has its own cached exception because the message names the constructor used.
std::exception_ptr broadcastFailureIO() {
  static constinit Kern::Once<const std::exception_ptr> e;
  return e.get(
      [] { return failure("reading from a TChan created by newBroadcastTChanIO; use dupTChan first", 113, 24, 29); });
}

}  // namespace Control::Concurrent::STM::detail
