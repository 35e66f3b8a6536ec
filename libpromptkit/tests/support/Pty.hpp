// A pseudo-terminal for one test: the master side, and the slave opened
// twice as the session's input and output handles.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include <System/Console/Promptly/Backend/Posix.hpp>

namespace promptkit_test {

struct Pty {
  int master = -1;
  System::IO::Handle in, out;
  Pty() : in(System::IO::Handle::withoutFd("none")), out(System::IO::Handle::withoutFd("none")) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    in = System::IO::Handle::fromFd(::open(::ptsname(master), O_RDWR | O_NOCTTY), "pty-in");
    out = System::IO::Handle::fromFd(::open(::ptsname(master), O_WRONLY | O_NOCTTY), "pty-out");
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  ~Pty() {
    in.close();
    out.close();
    ::close(master);
  }
  [[nodiscard]] System::Console::Promptly::Backend::Posix::Handles handles(bool* closed = nullptr) const {
    namespace E = System::Console::Promptly::Backend::Posix::Encoder;
    return {E::externalHandle(in), E::externalHandle(out), [closed] {
              if (closed) *closed = true;
            }};
  }
  [[nodiscard]] termios attrs() const {
    termios t{};
    EXPECT_EQ(::tcgetattr(in.fd(), &t), 0);
    return t;
  }
  // What the session wrote, until nothing comes for quietMs (with 0: what
  // is there now).
  std::string drain(int quietMs = 50) const {
    std::string s;
    char buf[256];
    while (System::IO::awaitFdFor(master, POLLIN, quietMs)) {
      const auto n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, static_cast<std::size_t>(n));
    }
    return s;
  }
};

}  // namespace promptkit_test
