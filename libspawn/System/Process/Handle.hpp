// Handles over file descriptors: the parent's ends of a child's pipes and the
// handles a caller hands to a child.
//
// A Handle is a shared reference: copies name the same handle, == is that
// identity (two handles over one descriptor differ). It owns its descriptor
// and closes it once, by close() or when the last copy goes. Reads and writes
// move bytes unchanged (text is UTF-8 throughout the library). Waits for a
// non-blocking descriptor are delivery points for asynchronous exceptions.
// Closing a handle while another thread reads or writes it is the caller's
// fault.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include <Kern/Face.hpp>
#include <Kern/Show.hpp>

namespace System::Process {

class Handle {
 public:
  // Takes over fd; the name is what the handle's text form shows.
  [[nodiscard]] static Handle fromFd(int fd, std::string name);
  // A handle whose device is not a descriptor (an in-memory stream).
  [[nodiscard]] static Handle withoutFd(std::string name);

  [[nodiscard]] const std::string& name() const noexcept;
  [[nodiscard]] bool isFd() const noexcept;
  [[nodiscard]] bool isOpen() const;
  // The descriptor, or -1 when closed or not a descriptor.
  [[nodiscard]] int fd() const;
  // O_NONBLOCK off (true) or on (false), recorded in the handle.
  void setBlocking(bool blocking) const;
  [[nodiscard]] bool isBlocking() const;

  // Closes once; later calls do nothing. The standard handles are closed too
  // when asked.
  void close() const;
  // Writes every byte. A reader that went away raises the IOError of kind
  // ResourceVanished with errno EPIPE (SIGPIPE never reaches the process).
  void write(std::string_view bytes) const;
  // Up to n bytes, 0 at end of file.
  [[nodiscard]] std::size_t readSome(char* buf, std::size_t n) const;
  // Everything up to end of file, appended to out.
  void readAllInto(std::string& out) const;

  friend bool operator==(const Handle& a, const Handle& b) noexcept { return a.s_ == b.s_; }

  struct State;

 private:
  explicit Handle(std::shared_ptr<State> s) noexcept : s_(std::move(s)) {}
  std::shared_ptr<State> s_;
};

// The process's standard streams (descriptors 0, 1, 2), named "<stdin>",
// "<stdout>" and "<stderr>"; always the same handle each.
[[nodiscard]] const Handle& stdinHandle();
[[nodiscard]] const Handle& stdoutHandle();
[[nodiscard]] const Handle& stderrHandle();

inline void hClose(const Handle& h) { h.close(); }
inline void hPutStr(const Handle& h, std::string_view s) { h.write(s); }
// Reads to end of file.
[[nodiscard]] std::string hGetContents(const Handle& h);

// Waits until fd is ready for events (poll flags), delivering asynchronous
// exceptions meanwhile.
void awaitFd(int fd, short events);

std::ostream& operator<<(std::ostream& os, const Handle& h);

}  // namespace System::Process

// "{handle: <name>}"
template <>
struct Kern::Show<System::Process::Handle> : Kern::ShowDefaults<System::Process::Handle> {
  static void showsPrec(int, const System::Process::Handle& h, Kern::String& out) {
    Kern::showString("{handle: ", out);
    out.append(Kern::fromUtf8(h.name()));
    out.push_back(U'}');
  }
};
KERN_STD_FORMATTER(System::Process::Handle);
