/*
 * Moves bytes over file descriptors whose state is shared by all copies of a handle. Copies point
 * to one State, whose mutex guards the descriptor and the blocking flag; the name and isFd are set
 * at construction and read without it. Reads and writes fetch the descriptor under the lock but
 * make their system calls outside it, so a long transfer does not hold up other callers. On EAGAIN
 * they wait in awaitFd and then try again.
 */
#include <System/Process/Handle.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <ostream>

#include <Kern/Conc.hpp>
#include <Kern/Exception.hpp>

namespace System::Process {

struct Handle::State {
  std::string name;
  bool isFd;
  mutable std::mutex m;
  int fd;
  bool blocking = true;
  State(std::string n, bool f, int d) : name(std::move(n)), isFd(f), fd(d) {}
  ~State() {
    // close() leaves -1 here, so a handle closed by hand is not closed a second time.
    if (fd >= 0) ::close(fd);
  }
};

Handle Handle::fromFd(int fd, std::string name) {
  auto s = std::make_shared<State>(std::move(name), true, fd);
  int fl = ::fcntl(fd, F_GETFL);
  // If the flags cannot be read the handle counts as blocking. The pipe ends from pfdToHandle
  // normally have O_NONBLOCK set already, so they are recorded as non-blocking.
  s->blocking = fl < 0 || !(fl & O_NONBLOCK);
  return Handle(std::move(s));
}

Handle Handle::withoutFd(std::string name) { return Handle(std::make_shared<State>(std::move(name), false, -1)); }

const std::string& Handle::name() const noexcept { return s_->name; }
bool Handle::isFd() const noexcept { return s_->isFd; }
bool Handle::isOpen() const {
  std::lock_guard lk(s_->m);
  // A handle without a descriptor counts as open even after close().
  return s_->isFd ? s_->fd >= 0 : true;
}
int Handle::fd() const {
  std::lock_guard lk(s_->m);
  return s_->fd;
}
bool Handle::isBlocking() const {
  std::lock_guard lk(s_->m);
  return s_->blocking;
}

void Handle::setBlocking(bool blocking) const {
  std::lock_guard lk(s_->m);
  // Closed and non-descriptor handles are left alone without an error, and their recorded flag
  // does not change.
  if (s_->fd < 0) return;
  int fl = ::fcntl(s_->fd, F_GETFL);
  if (fl < 0) throw Kern::errnoToIOError("setBlocking", errno);
  int want = blocking ? (fl & ~O_NONBLOCK) : (fl | O_NONBLOCK);
  if (want != fl && ::fcntl(s_->fd, F_SETFL, want) < 0) throw Kern::errnoToIOError("setBlocking", errno);
  s_->blocking = blocking;
}

void Handle::close() const {
  int fd;
  {
    std::lock_guard lk(s_->m);
    fd = s_->fd;
    // Taking the descriptor out under the lock means that of two racing close() calls only one
    // sees a value of 0 or more.
    s_->fd = -1;
  }
  if (fd >= 0) ::close(fd);
}

void awaitFd(int fd, short events) {
  for (;;) {
    Kern::Conc::interruptible([] {});
    pollfd p{fd, events, 0};
    // A bounded wait, so that an exception thrown meanwhile is seen soon.
    int r = ::poll(&p, 1, 20);
    // Errors and hang-ups also make poll return above zero; the caller's next read or write then
    // reports them. A timeout gives 0 and goes round again.
    if (r > 0) return;
    if (r < 0 && errno != EINTR) throw Kern::errnoToIOError("poll", errno);
  }
}

namespace {
[[noreturn, gnu::cold]] void closedHandle(const char* where, const Handle& h) {
  throw Kern::IOError(Kern::IOError::Kind::IllegalOperation, where, "handle is closed", h.name());
}

// SIGPIPE held back on this thread for one write; a SIGPIPE the write raised
// is taken off again, so the process-wide disposition stays untouched.
class PipeSignalBlock {
 public:
  PipeSignalBlock() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &old_);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE already pending before the write belongs to someone else, so the destructor must
    // leave it.
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~PipeSignalBlock() {
    if (!wasPending_ && raised_) {
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      timespec zero{0, 0};
      // The zero timeout takes the pending signal without waiting. This must precede restoring the
      // mask, which would otherwise deliver it.
      while (sigtimedwait(&pipe, nullptr, &zero) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  void raised() noexcept { raised_ = true; }

 private:
  sigset_t old_;
  bool wasPending_ = false;
  bool raised_ = false;
};
}  // namespace

void Handle::write(std::string_view bytes) const {
  int fd = this->fd();
  // A handle made by withoutFd also holds -1 and ends up here, even when bytes is empty.
  if (fd < 0) closedHandle("hPutStr", *this);
  PipeSignalBlock block;
  while (!bytes.empty()) {
    ssize_t r = ::write(fd, bytes.data(), bytes.size());
    if (r >= 0) {
      // A write may be partial: if 4 of 10 bytes go out, the loop carries on with the other 6.
      bytes.remove_prefix(static_cast<std::size_t>(r));
      continue;
    }
    int e = errno;
    if (e == EINTR) continue;
    if (e == EAGAIN || e == EWOULDBLOCK) {
      awaitFd(fd, POLLOUT);
      continue;
    }
    if (e == EPIPE) block.raised();
    throw Kern::errnoToIOError("hPutStr", e, name());
  }
}

std::size_t Handle::readSome(char* buf, std::size_t n) const {
  int fd = this->fd();
  if (fd < 0) closedHandle("hGetContents", *this);
  for (;;) {
    ssize_t r = ::read(fd, buf, n);
    if (r >= 0) return static_cast<std::size_t>(r);
    int e = errno;
    if (e == EINTR) continue;
    if (e == EAGAIN || e == EWOULDBLOCK) {
      awaitFd(fd, POLLIN);
      continue;
    }
    throw Kern::errnoToIOError("hGetContents", e, name());
  }
}

void Handle::readAllInto(std::string& out) const {
  // If a later read throws, the chunks already appended stay in out.
  char buf[1 << 16];
  while (std::size_t got = readSome(buf, sizeof buf)) out.append(buf, got);
}

std::string hGetContents(const Handle& h) {
  std::string s;
  h.readAllInto(s);
  return s;
}

namespace {
const Handle& standard(int fd) {
  // Never destroyed: the standard descriptors outlive every static.
  static const Handle* hs[3] = {};
  static std::once_flag once;
  // Makes first use from several threads build each handle once; fd must be 0, 1 or 2.
  std::call_once(once, [] {
    hs[0] = new Handle(Handle::fromFd(0, "<stdin>"));
    hs[1] = new Handle(Handle::fromFd(1, "<stdout>"));
    hs[2] = new Handle(Handle::fromFd(2, "<stderr>"));
  });
  return *hs[fd];
}
}  // namespace

const Handle& stdinHandle() { return standard(0); }
const Handle& stdoutHandle() { return standard(1); }
const Handle& stderrHandle() { return standard(2); }

std::ostream& operator<<(std::ostream& os, const Handle& h) { return Kern::showTo(os, h); }

}  // namespace System::Process
