/*
 * Builds the message texts of the exception family and throws its common members. The kind-to-text
 * functions are static, so a constructor can call them while the object is still being built; the
 * finished text goes into the SomeException base, and what() reads it from there. A failed system
 * call travels from an errno value through kindOfErrno into an IOError, while describe goes the
 * other way, from an exception pointer back to a string.
 */
#include <Kern/Exception.hpp>

#include <cerrno>
#include <cstring>

namespace Kern {

std::string prettyCallStack(const CallStack& stack) {
  std::string out = "CallStack (from HasCallStack):";
  for (const CallSite& s : stack) {
    out += "\n  ";
    out += s.function;
    out += ", called at ";
    out += s.loc.file;
    out += ":" + std::to_string(s.loc.startLine) + ":" + std::to_string(s.loc.startCol);
    out += " in ";
    out += s.loc.package;
    out += ":";
    out += s.loc.module;
  }
  return out;
}

// An absent stack and an empty one are treated alike, so the call-stack header is never printed
// without entries. The stack shows up only here; what() stays the bare message.
std::string ErrorCall::displayException() const {
  if (!stack_ || stack_->empty()) return message();
  return message() + "\n" + prettyCallStack(*stack_);
}

void error(std::string message, std::optional<CallStack> stack) {
  throw ErrorCall(std::move(message), std::move(stack));
}

// Passes no stack, so displayException() returns just the message.
void errorWithoutStackTrace(std::string message) { throw ErrorCall(std::move(message)); }

void undefined(std::optional<CallStack> stack) { throw ErrorCall("Prelude.undefined", std::move(stack)); }

// There is no default label, which lets a compiler warn when a new Kind lacks a text. The return
// after the switch serves values outside the enumerators.
const char* ArithException::text(Kind kind) noexcept {
  switch (kind) {
    case Kind::Overflow:
      return "arithmetic overflow";
    case Kind::Underflow:
      return "arithmetic underflow";
    case Kind::LossOfPrecision:
      return "loss of precision";
    case Kind::DivideByZero:
      return "divide by zero";
    case Kind::Denormal:
      return "denormal";
    case Kind::RatioZeroDenominator:
      return "Ratio has zero denominator";
  }
  return "arithmetic exception";
}

void raiseOverflow() { throw ArithException(ArithException::Kind::Overflow); }
void raiseUnderflow() { throw ArithException(ArithException::Kind::Underflow); }
void raiseDivZero() { throw ArithException(ArithException::Kind::DivideByZero); }

// OtherError and the fallback both give "failed", so a text cannot be mapped back to one kind;
// compare kind() instead.
const char* IOError::kindText(Kind kind) noexcept {
  switch (kind) {
    case Kind::AlreadyExists:
      return "already exists";
    case Kind::NoSuchThing:
      return "does not exist";
    case Kind::ResourceBusy:
      return "resource busy";
    case Kind::ResourceExhausted:
      return "resource exhausted";
    case Kind::EOF_:
      return "end of file";
    case Kind::IllegalOperation:
      return "illegal operation";
    case Kind::PermissionDenied:
      return "permission denied";
    case Kind::UserError:
      return "user error";
    case Kind::UnsatisfiedConstraints:
      return "unsatisfied constraints";
    case Kind::SystemError:
      return "system error";
    case Kind::ProtocolError:
      return "protocol error";
    case Kind::OtherError:
      return "failed";
    case Kind::InvalidArgument:
      return "invalid argument";
    case Kind::InappropriateType:
      return "inappropriate type";
    case Kind::HardwareFault:
      return "hardware fault";
    case Kind::UnsupportedOperation:
      return "unsupported operation";
    case Kind::TimeExpired:
      return "timeout";
    case Kind::ResourceVanished:
      return "resource vanished";
    case Kind::Interrupted:
      return "interrupted";
  }
  return "failed";
}

// Joins the parts as "file: location: kind (description)" and drops the separators of missing
// ones. File "a.txt", location "open", NoSuchThing and description "gone" give "a.txt: open: does
// not exist (gone)". A file that is present but empty still adds its ": ".
static std::string ioErrorText(IOError::Kind kind, const std::string& location, const std::string& description,
                               const std::optional<std::string>& file) {
  std::string out;
  if (file) out += *file + ": ";
  if (!location.empty()) out += location + ": ";
  out += IOError::kindText(kind);
  if (!description.empty()) out += " (" + description + ")";
  return out;
}

// The base class is initialised before the members, so ioErrorText reads the strings while they
// are still whole; only afterwards are they moved into the fields.
IOError::IOError(Kind kind, std::string location, std::string description, std::optional<std::string> file,
                 std::optional<int> errnoValue)
    : SomeException(ioErrorText(kind, location, description, file)),
      kind_(kind),
      location_(std::move(location)),
      description_(std::move(description)),
      file_(std::move(file)),
      errno_(errnoValue) {}

// With an empty location the text is "user error (description)", or plain "user error" when the
// description is empty too.
IOError userError(std::string description) { return IOError(IOError::Kind::UserError, "", std::move(description)); }

// Many errno values fold into one kind, so the exact number survives only in the IOError's
// errnoValue(). Unlisted numbers, 0 included, become OtherError.
static IOError::Kind kindOfErrno(int e) {
  using K = IOError::Kind;
  switch (e) {
    case EEXIST:
      return K::AlreadyExists;
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ESRCH:
      return K::NoSuchThing;
    case EBUSY:
    case ETXTBSY:
      return K::ResourceBusy;
    case ENOMEM:
    case ENOSPC:
    case EMFILE:
    case ENFILE:
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so a label of its own would be a
    // duplicate case there.
    case EAGAIN:
    case EMLINK:
      return K::ResourceExhausted;
    case EACCES:
    case EPERM:
    case EROFS:
      return K::PermissionDenied;
    case EINVAL:
    case EBADF:
    case ENAMETOOLONG:
    case ELOOP:
      return K::InvalidArgument;
    case EISDIR:
    case ENOTTY:
      return K::InappropriateType;
    case EPIPE:
    case ECONNRESET:
      return K::ResourceVanished;
    case EINTR:
      return K::Interrupted;
    case ETIMEDOUT:
      return K::TimeExpired;
    case ENOSYS:
    case EOPNOTSUPP:
      return K::UnsupportedOperation;
    case EIO:
      return K::HardwareFault;
    default:
      return K::OtherError;
  }
}

// The errno value comes in as a parameter, so the caller must save it before another library call
// changes it. The strerror text is copied into a std::string, so later use of its buffer does not
// alter the exception.
IOError errnoToIOError(std::string location, int errnoValue, std::optional<std::string> file) {
  return IOError(kindOfErrno(errnoValue), std::move(location), std::strerror(errnoValue), std::move(file), errnoValue);
}

const char* AsyncException::text(Kind kind) noexcept {
  switch (kind) {
    case Kind::StackOverflow:
      return "stack overflow";
    case Kind::HeapOverflow:
      return "heap overflow";
    case Kind::ThreadKilled:
      return "thread killed";
    case Kind::UserInterrupt:
      return "user interrupt";
  }
  return "asynchronous exception";
}

// Rethrowing a null pointer is undefined, hence the early return of an empty string. The text
// comes from what(), so an ErrorCall is reported without its call stack.
std::string describe(const std::exception_ptr& e) {
  if (!e) return "";
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace Kern
