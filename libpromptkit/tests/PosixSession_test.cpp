#include <System/Console/Promptly/Backend/Posix.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <Kern/Conc.hpp>
#include <thread>

namespace {

namespace P = System::Console::Promptly::Backend::Posix;
namespace T = System::Console::Promptly::Term;
namespace IO = System::IO;
using namespace System::Console::Promptly::Key;

struct Pty {
  int master = -1;
  IO::Handle in, out;
  Pty() : in(IO::Handle::withoutFd("none")), out(IO::Handle::withoutFd("none")) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    in = IO::Handle::fromFd(::open(::ptsname(master), O_RDWR | O_NOCTTY), "pty-in");
    out = IO::Handle::fromFd(::open(::ptsname(master), O_WRONLY | O_NOCTTY), "pty-out");
  }
  ~Pty() {
    in.close();
    out.close();
    ::close(master);
  }
  P::Handles handles(bool* closed = nullptr) const {
    return {P::Encoder::externalHandle(in), P::Encoder::externalHandle(out), [closed] {
              if (closed) *closed = true;
            }};
  }
  termios attrs() const {
    termios t{};
    EXPECT_EQ(::tcgetattr(in.fd(), &t), 0);
    return t;
  }
  std::string drain() const {
    std::string s;
    char buf[256];
    while (IO::awaitFdFor(master, POLLIN, 50)) {
      const auto n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, static_cast<std::size_t>(n));
    }
    return s;
  }
};

T::Term noDrawing(const P::Handles&) { return {}; }

TEST(PosixSession, FileFormReadsLinesAndClosesNothing) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "one\ntwo", 7), 7);
  ::close(fds[1]);
  const IO::Handle in = IO::Handle::fromFd(fds[0], "pipe");
  T::RunTerm rt = P::fileRunTerm(in);
  auto& ops = std::get<T::FileOps>(rt.termOps);
  EXPECT_EQ(ops.getLocaleLine(), std::optional<Kern::String>(U"one"));
  EXPECT_EQ(ops.getLocaleLine(), std::optional<Kern::String>(U"two"));
  EXPECT_EQ(ops.getLocaleLine(), std::nullopt);
  EXPECT_EQ(ops.getLocaleChar(), std::nullopt);
  rt.closeTerm();
  EXPECT_TRUE(in.isOpen());
}

TEST(PosixSession, EventScopeSetsModesAndRestoresThemOnAnException) {
  Pty pty;
  const termios before = pty.attrs();
  const auto winchBefore = System::Signals::installHandler(SIGWINCH, System::Signals::Handler::ignore());
  bool closed = false;
  T::RunTerm rt = P::posixRunTerm(pty.handles(&closed), {}, {}, [](const std::function<void()>& f) { f(); },
                                  noDrawing, nullptr);
  auto& ops = std::get<T::TermOps>(rt.termOps);
  EXPECT_THROW(ops.withGetEvent([&](const T::EventWait&) {
                 const termios inside = pty.attrs();
                 EXPECT_EQ(inside.c_lflag & (ICANON | ECHO), 0u);
                 EXPECT_NE(inside.c_lflag & ISIG, 0u);
                 throw std::runtime_error("out");
               }),
               std::runtime_error);
  const termios after = pty.attrs();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(System::Signals::installHandler(SIGWINCH, winchBefore).kind(), System::Signals::Handler::Kind::Ignore);

  // Keys, a resize during the read, and prints queued outside reads.
  ops.withGetEvent([&](const T::EventWait& next) {
    ASSERT_EQ(::write(pty.master, "a\x1b[A", 4), 4);
    const T::Event e = next();
    ASSERT_EQ(e.kind(), T::Event::Kind::KeyInput);
    EXPECT_EQ(e.keys(), (std::vector<Key>{simpleChar(U'a'), simpleKey(UpKey)}));
    ::raise(SIGWINCH);
    EXPECT_EQ(next().kind(), T::Event::Kind::WindowResize);
  });
  ops.externalPrint(U"later");
  rt.closeTerm();
  EXPECT_TRUE(closed);
  EXPECT_NE(pty.drain().find("later\r\n"), std::string::npos);
}

TEST(PosixSession, CtrlCInsideWrapInterruptStopsTheWait) {
  Pty pty;
  T::RunTerm rt = P::posixRunTerm(pty.handles(), {}, {}, [](const std::function<void()>& f) { f(); }, noDrawing,
                                  nullptr);
  auto& ops = std::get<T::TermOps>(rt.termOps);
  std::thread([] {
    ::usleep(100000);
    ::kill(::getpid(), SIGINT);
  }).detach();
  EXPECT_THROW(rt.wrapInterrupt([&] { ops.withGetEvent([](const T::EventWait& next) { (void)next(); }); }),
               T::Interrupt);
  // The stopped reader took nothing: the next key arrives in the next read.
  ASSERT_EQ(::write(pty.master, "z", 1), 1);
  ops.withGetEvent([](const T::EventWait& next) {
    EXPECT_EQ(next().keys(), std::vector<Key>{simpleChar(U'z')});
  });
}

}  // namespace
