// The exception hierarchy of the platform layer.
//
// Every exception of the family derives from SomeException; what() is
// exactly the text the family's documentation gives for it.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kern {

class SomeException : public std::exception {
 public:
  explicit SomeException(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  [[nodiscard]] const std::string& message() const noexcept { return message_; }
  // The longer form a top-level handler prints; the message by default.
  virtual std::string displayException() const { return message_; }
  // Asynchronous exceptions are the ones thrown to a thread from outside.
  virtual bool isAsync() const noexcept { return false; }

 private:
  std::string message_;
};

// A source location of a call-site record.
struct SrcLoc {
  std::string package;
  std::string module;
  std::string file;
  int startLine = 0;
  int startCol = 0;
  int endLine = 0;
  int endCol = 0;
  friend bool operator==(const SrcLoc&, const SrcLoc&) = default;
};

// One entry of a call-site record: the function called, and where.
struct CallSite {
  std::string function;
  SrcLoc loc;
  friend bool operator==(const CallSite&, const CallSite&) = default;
};

// Innermost call first.
using CallStack = std::vector<CallSite>;

[[nodiscard]] std::string prettyCallStack(const CallStack& stack);

// The failure raised by `error`: a message, and where it was raised when known.
class ErrorCall : public SomeException {
 public:
  explicit ErrorCall(std::string message, std::optional<CallStack> stack = std::nullopt)
      : SomeException(std::move(message)), stack_(std::move(stack)) {}
  [[nodiscard]] const std::optional<CallStack>& callStack() const noexcept { return stack_; }
  std::string displayException() const override;

 private:
  std::optional<CallStack> stack_;
};

[[noreturn]] void error(std::string message, std::optional<CallStack> stack = std::nullopt);
[[noreturn]] void errorWithoutStackTrace(std::string message);
// "Prelude.undefined"
[[noreturn]] void undefined(std::optional<CallStack> stack = std::nullopt);

class ArithException : public SomeException {
 public:
  enum class Kind : std::uint8_t { Overflow, Underflow, LossOfPrecision, DivideByZero, Denormal, RatioZeroDenominator };
  explicit ArithException(Kind kind) : SomeException(text(kind)), kind_(kind) {}
  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  static const char* text(Kind kind) noexcept;
  friend bool operator==(const ArithException& a, const ArithException& b) { return a.kind_ == b.kind_; }

 private:
  Kind kind_;
};

[[noreturn]] void raiseOverflow();
[[noreturn]] void raiseUnderflow();
[[noreturn]] void raiseDivZero();

class IOError : public SomeException {
 public:
  enum class Kind : std::uint8_t {
    AlreadyExists,
    NoSuchThing,
    ResourceBusy,
    ResourceExhausted,
    EOF_,
    IllegalOperation,
    PermissionDenied,
    UserError,
    UnsatisfiedConstraints,
    SystemError,
    ProtocolError,
    OtherError,
    InvalidArgument,
    InappropriateType,
    HardwareFault,
    UnsupportedOperation,
    TimeExpired,
    ResourceVanished,
    Interrupted
  };
  IOError(Kind kind, std::string location, std::string description, std::optional<std::string> file = std::nullopt,
          std::optional<int> errnoValue = std::nullopt);
  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] const std::string& location() const noexcept { return location_; }
  [[nodiscard]] const std::string& description() const noexcept { return description_; }
  [[nodiscard]] const std::optional<std::string>& file() const noexcept { return file_; }
  [[nodiscard]] const std::optional<int>& errnoValue() const noexcept { return errno_; }
  static const char* kindText(Kind kind) noexcept;

 private:
  Kind kind_;
  std::string location_, description_;
  std::optional<std::string> file_;
  std::optional<int> errno_;
};

// An IOError of kind UserError, as raised by a user's failure.
[[nodiscard]] IOError userError(std::string description);
// An IOError built from errno after a failed system call.
[[nodiscard]] IOError errnoToIOError(std::string location, int errnoValue,
                                     std::optional<std::string> file = std::nullopt);

class PatternMatchFail : public SomeException {
 public:
  using SomeException::SomeException;
};

class AssertionFailed : public SomeException {
 public:
  using SomeException::SomeException;
};

// A value that demanded itself while being evaluated: "<<loop>>".
class NonTermination : public SomeException {
 public:
  NonTermination() : SomeException("<<loop>>") {}
};

class BlockedIndefinitelyOnMVar : public SomeException {
 public:
  BlockedIndefinitelyOnMVar() : SomeException("thread blocked indefinitely in an MVar operation") {}
};

class BlockedIndefinitelyOnSTM : public SomeException {
 public:
  BlockedIndefinitelyOnSTM() : SomeException("thread blocked indefinitely in an STM transaction") {}
};

class Deadlock : public SomeException {
 public:
  Deadlock() : SomeException("<<deadlock>>") {}
};

// The root of the exceptions that are thrown to a thread from outside.
class SomeAsyncException : public SomeException {
 public:
  using SomeException::SomeException;
  bool isAsync() const noexcept override { return true; }
};

class AsyncException : public SomeAsyncException {
 public:
  enum class Kind : std::uint8_t { StackOverflow, HeapOverflow, ThreadKilled, UserInterrupt };
  explicit AsyncException(Kind kind) : SomeAsyncException(text(kind)), kind_(kind) {}
  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  static const char* text(Kind kind) noexcept;

 private:
  Kind kind_;
};

class ThreadKilled : public AsyncException {
 public:
  ThreadKilled() : AsyncException(Kind::ThreadKilled) {}
};

class UserInterrupt : public AsyncException {
 public:
  UserInterrupt() : AsyncException(Kind::UserInterrupt) {}
};

// The message of an arbitrary exception pointer, for reporting.
[[nodiscard]] std::string describe(const std::exception_ptr& e);

namespace detail {
// True for an exception that interrupts rather than fails what it leaves:
// one this thread was handed by Kern::Conc::throwTo (the very object, as
// rethrown by `throw;` or std::rethrow_exception; a copy thrown anew is the
// handler's own), or a SomeException whose isAsync() holds.
[[nodiscard]] bool isAsyncException(const std::exception_ptr& e) noexcept;
// Called just before e, a failure a value kept, is rethrown: it is this
// thread's own from here on, synchronous even if it was once delivered to
// the thread by throwTo. (Not a call that raises: one frame fewer to unwind.)
void keptFailureRaised(const std::exception_ptr& e) noexcept;
}  // namespace detail

}  // namespace Kern
