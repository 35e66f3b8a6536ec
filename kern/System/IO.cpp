#include <System/IO.hpp>

#include <fcntl.h>
#include <linux/futex.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <ostream>
#include <vector>

#include <Kern/Conc.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Once.hpp>
#include <System/Signals/TerminalRestore.hpp>

namespace System::IO {

using Kern::TextCodec::CodingProgress;
using Kern::TextCodec::TextDecoder;
using Kern::TextCodec::TextEncoding;

namespace {
constexpr std::size_t kDefaultBlock = 8192;
constexpr std::size_t kReadChunk = 8192;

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
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~PipeSignalBlock() {
    if (!wasPending_ && raised_) {
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      timespec zero{0, 0};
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

// Writes what a handle holds as its last copy goes: SIGPIPE held back, a full
// non-blocking descriptor waited for, errors ignored (nothing can report them).
void writeOnDrop(int fd, std::string_view bytes) noexcept {
  PipeSignalBlock block;
  while (!bytes.empty()) {
    const ssize_t r = ::write(fd, bytes.data(), bytes.size());
    if (r > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(r));
      continue;
    }
    if (r == 0) return;
    const int e = errno;
    if (e == EINTR) continue;
    if (e == EAGAIN || e == EWOULDBLOCK) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, -1) < 0 && errno != EINTR) return;
      continue;
    }
    if (e == EPIPE) block.raised();
    return;
  }
}

// A run of decoded characters and the bytes it came from, so that
// characters read ahead can go back to their bytes: for a byte read, a new
// encoding, or a write that must land where the reader stands.
struct Span {
  enum class Kind : std::uint8_t { Bytes, Decoded, Recovered };
  std::size_t chars;   // its first character, in inChars
  std::size_t bytes;   // its first byte, in inBytes
  std::size_t end;     // past its last byte
  std::int64_t state;  // the decoder's state at its start
  Kind kind;           // Bytes: a byte a character; Recovered: taken whole
};

// How a read after a poll that found input keeps from blocking when the
// input has gone meanwhile (a terminal's Ctrl-C discards it, another reader
// of the pipe takes it): a blocked read would be no delivery point, and an
// exception thrown to the reader would wait for the next byte. The open
// file description's O_NONBLOCK is shared with every other process that
// has it, so it is never set for this.
enum class ReadWay : std::uint8_t {
  Unknown,  // not looked at yet
  Plain,    // never blocks (a regular file), or nothing better is to be had
  NoWait,   // preadv2's RWF_NOWAIT (a pipe)
  Receive,  // recv's MSG_DONTWAIT (a socket)
  Ended,    // its own description, the read ended by a throw (a terminal)
  OwnOpen,  // a non-blocking description of its own (a named pipe)
};

// The name of the thread that holds a handle's lock: a count that a new
// thread never shares with one that ended, in this process or its parents
// (a child's count goes on from its parent's), where a thread id is reused.
constinit std::atomic<std::uint64_t> threadSerials{0};
constinit thread_local std::uint64_t ownSerial [[gnu::tls_model("initial-exec")]] = 0;

std::uint64_t serialOfThisThread() noexcept {
  if (ownSerial == 0) [[unlikely]]
    ownSerial = threadSerials.fetch_add(1, std::memory_order_relaxed) + 1;
  return ownSerial;
}

// The thread that forked this process: of the locks held at the fork, its
// own are the only ones whose holder is still here.
constinit std::atomic<std::uint64_t> forker{0};
void noteForker() noexcept { forker.store(serialOfThisThread(), std::memory_order_relaxed); }
[[maybe_unused]] const int forkerGuard = ::pthread_atfork(nullptr, nullptr, noteForker);

// What a child that takes over a handle's lock makes anew of what it guards.
void renewInput(Handle::State& s) noexcept;
void renewOutput(Handle::State& s) noexcept;
void renewEncoding(Handle::State& s) noexcept;

// A lock of one handle, which a forked child takes over from a holder it
// does not have. It is held across a write or a wait for input, which may
// last, so a fork cannot wait for it as it waits for a fork hold; instead
// it carries the fork generation it was taken in and its holder: taken in
// an earlier generation by any thread but the one that forked, it is held
// by a thread of the parent, and the child's first taker takes it, making
// what it guards anew, since that thread may have been amid changing it.
class HandleLock {
 public:
  using Renew = void (*)(Handle::State&) noexcept;
  HandleLock(Handle::State* s, Renew renew) noexcept : s_(s), renew_(renew) {}
  HandleLock(const HandleLock&) = delete;
  HandleLock& operator=(const HandleLock&) = delete;

  void lock() noexcept {
    std::uint32_t w = 0;
    if (!word_.compare_exchange_strong(w, marked(kHeld), std::memory_order_acquire, std::memory_order_relaxed))
        [[unlikely]]
      lockSlow(w);
    owner_.store(serialOfThisThread(), std::memory_order_relaxed);
  }
  void unlock() noexcept {
    owner_.store(0, std::memory_order_relaxed);
    if (word_.exchange(0, std::memory_order_release) & kWaiters) [[unlikely]]
      (void)::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word_), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
  }

 private:
  static constexpr std::uint32_t kHeld = 1, kWaiters = 2, kFlags = 3;
  static std::uint32_t marked(std::uint32_t flags) noexcept { return Kern::detail::forkGeneration() << 2 | flags; }

  [[gnu::noinline]] void lockSlow(std::uint32_t w) noexcept {
    // Taken here after a wait, other waiters may remain: it wakes one as it
    // lets go.
    const std::uint32_t mine = marked(kHeld | kWaiters);
    for (;;) {
      if (w == 0) {
        if (word_.compare_exchange_weak(w, mine, std::memory_order_acquire, std::memory_order_relaxed)) return;
        continue;
      }
      if ((w & ~kFlags) != (mine & ~kFlags) &&
          owner_.load(std::memory_order_relaxed) != forker.load(std::memory_order_relaxed)) {
        if (!word_.compare_exchange_weak(w, mine, std::memory_order_acquire, std::memory_order_relaxed)) continue;
        if (renew_) renew_(*s_);
        return;
      }
      if (!(w & kWaiters)) {
        if (!word_.compare_exchange_weak(w, w | kWaiters, std::memory_order_relaxed)) continue;
        w |= kWaiters;
      }
      (void)::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word_), FUTEX_WAIT_PRIVATE, w, nullptr, nullptr, 0);
      w = word_.load(std::memory_order_relaxed);
    }
  }

  // 0 free; else the generation it was taken in, above kHeld and kWaiters.
  std::atomic<std::uint32_t> word_{0};
  // The holder's serial; 0 while it is taken or let go.
  std::atomic<std::uint64_t> owner_{0};
  Handle::State* s_;
  Renew renew_;
};

}  // namespace

struct Handle::State {
  std::string name;
  bool isFd;
  // Taken by setBlocking and close; a read of fd needs no lock.
  mutable HandleLock m{this, nullptr};
  std::atomic<int> fd;
  bool blocking = true;
  bool readable = true, writable = true;
  // A regular file open for both: reads and writes share its one position.
  bool sharedPosition = false;

  HandleLock rm{this, renewInput};  // the input side; taken before wm where both are
  std::string inBytes;
  std::size_t inPos = 0;  // the bytes before are decoded
  Kern::String inChars;
  std::size_t charPos = 0;
  std::size_t charsFrom = 0;  // the byte the characters start from
  // Past the bytes of the last character. Bytes the decoder skipped lie
  // between it and inPos; they stay in front of a byte read or a new codec
  // until a character after them is read.
  std::size_t charsEnd = 0;
  // How many bytes at the front of inBytes were put back rather than read:
  // no part of the file, so a write never seeks back over them.
  std::size_t putBack = 0;
  std::vector<Span> spans;
  std::optional<TextDecoder> decoder;
  ReadWay readWay = ReadWay::Unknown;

  HandleLock wm{this, renewOutput};  // the output side
  std::string outBuf;
  std::optional<BufferMode> buffering;  // decided on first use when unset

  // The encoding, read by both sides. It changes under rm, wm and em
  // together, so either side's lock alone also keeps it still.
  HandleLock em{this, renewEncoding};
  std::optional<TextEncoding> encoding = Kern::TextCodec::utf8();
  // Set while the encoding is assigned: a child that takes em over from a
  // thread it does not have finds out whether the value is whole.
  std::atomic<bool> encodingChanging{false};

  State(std::string n, bool f, int d) : name(std::move(n)), isFd(f), fd(d) {}
  ~State() {
    if (fd < 0) return;
    if (!outBuf.empty()) writeOnDrop(fd, outBuf);
    ::close(fd);
  }
};

namespace {

// What the parent's thread held, half changed or whole, is abandoned (never
// freed: it may point anywhere): read ahead, it is the parent's to read;
// buffered, it is the parent's to write, and written here as well it would
// come out twice or torn.
void renewInput(Handle::State& s) noexcept {
  ::new (&s.inBytes) std::string();
  ::new (&s.inChars) Kern::String();
  ::new (&s.spans) std::vector<Span>();
  ::new (&s.decoder) std::optional<TextDecoder>();
  s.inPos = s.charPos = s.charsFrom = s.charsEnd = s.putBack = 0;
  s.readWay = ReadWay::Unknown;
  // The encoding too, when that thread was changing it.
  const std::lock_guard el(s.em);
}

void renewOutput(Handle::State& s) noexcept {
  ::new (&s.outBuf) std::string();
  const std::lock_guard el(s.em);
}

// Under em: an encoding caught half assigned gives way to UTF-8.
void renewEncoding(Handle::State& s) noexcept {
  if (!s.encodingChanging.load(std::memory_order_seq_cst)) return;
  ::new (&s.encoding) std::optional<TextEncoding>();
  try {
    s.encoding = Kern::TextCodec::utf8();
  } catch (...) {
    // Binary mode, which needs no codec.
  }
  s.encodingChanging.store(false, std::memory_order_seq_cst);
}

}  // namespace

namespace {

[[noreturn, gnu::cold]] void closedHandle(const char* where, const Handle& h) {
  throw Kern::IOError(Kern::IOError::Kind::IllegalOperation, where, "handle is closed", h.name());
}
[[noreturn, gnu::cold]] void endOfFile(const char* where, const Handle& h) {
  throw Kern::IOError(Kern::IOError::Kind::EOF_, where, "", h.name());
}

void refuseNul(const std::string& path, const char* where) {
  if (path.find('\0') != std::string::npos)
    throw Kern::IOError(Kern::IOError::Kind::InvalidArgument, where, "embedded NUL in path", path);
}

void writeAll(int fd, std::string_view bytes, const char* where, const std::string* file) {
  PipeSignalBlock block;
  while (!bytes.empty()) {
    ssize_t r = ::write(fd, bytes.data(), bytes.size());
    if (r >= 0) {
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
    throw Kern::errnoToIOError(where, e, file ? std::optional<std::string>(*file) : std::nullopt);
  }
}

void rawWrite(const Handle& h, int fd, std::string_view bytes, const char* where) {
  if (fd < 0) closedHandle(where, h);
  writeAll(fd, bytes, where, &h.name());
}

bool isTerminalFd(int fd) { return fd >= 0 && ::isatty(fd) == 1; }

BufferMode bufferingOf(Handle::State& s) {
  if (!s.buffering) s.buffering = isTerminalFd(s.fd) ? LineBuffering : BlockBuffering();
  return *s.buffering;
}

// Under wm: writes what the buffer holds; the buffer is emptied even when
// the write fails, so a broken stream does not raise twice for one text.
void flushLocked(const Handle& h, Handle::State& s, const char* where) {
  if (s.outBuf.empty()) return;
  std::string out;
  out.swap(s.outBuf);
  rawWrite(h, h.fd(), out, where);
}

void putLocked(const Handle& h, Handle::State& s, std::string_view bytes, const char* where) {
  if (h.fd() < 0) closedHandle(where, h);
  const BufferMode mode = bufferingOf(s);
  const std::size_t block = mode.size.value_or(kDefaultBlock);
  if (mode.kind == BufferMode::Kind::NoBuffering || (s.outBuf.empty() && bytes.size() >= block)) {
    flushLocked(h, s, where);
    rawWrite(h, h.fd(), bytes, where);
    return;
  }
  s.outBuf.append(bytes);
  if ((mode.kind == BufferMode::Kind::LineBuffering && bytes.find('\n') != std::string_view::npos) ||
      s.outBuf.size() >= block)
    flushLocked(h, s, where);
}

std::optional<TextEncoding> encodingOf(Handle::State& s) {
  std::lock_guard lk(s.em);
  return s.encoding;
}

// Under wm or rm, which keep the encoding still: the bytes of text, and with
// lineFeed of a U+000A after it. A line feed is a character like any other,
// one unit of a wide codec, and is encoded in the same run as the text.
std::string encodeFor(const Handle::State& s, Kern::StringView text, bool lineFeed = false) {
  const std::optional<TextEncoding>& e = s.encoding;
  if (!e) {
    std::string out;
    out.reserve(text.size() + 1);
    for (Kern::Char c : text) out.push_back(static_cast<char>(static_cast<std::uint8_t>(c)));
    if (lineFeed) out.push_back('\n');
    return out;
  }
  if (e->textEncodingName == "UTF-8") {
    // The common case without a codec instance; a lone surrogate still goes
    // through the codec, which decides what becomes of it.
    bool plain = true;
    for (Kern::Char c : text)
      if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        plain = false;
        break;
      }
    if (plain && !lineFeed) return Kern::toUtf8(text);
    if (plain) {
      // Room for the line feed, where an ASCII line needs no more.
      std::string out;
      out.reserve(text.size() + 1);
      Kern::appendToUtf8(text, out);
      out.push_back('\n');
      return out;
    }
  }
  std::vector<std::uint8_t> bytes;
  if (!lineFeed) {
    bytes = Kern::TextCodec::encodeAll(*e, text);
  } else {
    // The text and its line feed as one run; a short line's copy stays on
    // the stack, and a long one's is written once, not cleared first.
    constexpr std::size_t kShort = 128;
    if (text.size() < kShort) {
      Kern::Char small[kShort];
      std::copy(text.begin(), text.end(), small);
      small[text.size()] = U'\n';
      bytes = Kern::TextCodec::encodeAll(*e, Kern::StringView(small, text.size() + 1));
    } else {
      Kern::String large;
      large.reserve(text.size() + 1);
      large.append(text).push_back(U'\n');
      bytes = Kern::TextCodec::encodeAll(*e, large);
    }
  }
  return std::string(bytes.begin(), bytes.end());
}

// Under rm, with no character left unread: forgets what was read, keeping
// the bytes after the reader (skipped ones included).
void forgetRead(Handle::State& s) {
  const std::size_t read = s.charsEnd;
  s.inChars.clear();
  s.charPos = 0;
  s.spans.clear();
  s.inBytes.erase(0, read);
  s.inPos -= read;
  s.putBack -= std::min(s.putBack, read);
  s.charsFrom = s.charsEnd = 0;
}

// Under rm: where in inBytes the reader stands, past the bytes of every
// character read. Within a decoded run the bytes are found by decoding it
// again, from its start, just as far.
std::size_t readPosition(const Handle::State& s, const std::optional<TextEncoding>& e) {
  if (s.charPos == s.inChars.size()) return s.charsEnd;
  if (s.charPos == 0) return s.charsFrom;
  const auto after = std::upper_bound(s.spans.begin(), s.spans.end(), s.charPos - 1,
                                      [](std::size_t c, const Span& sp) { return c < sp.chars; });
  const Span& sp = *(after - 1);
  const std::size_t read = s.charPos - sp.chars;
  const std::size_t count = (after == s.spans.end() ? s.inChars.size() : after->chars) - sp.chars;
  if (read == count || sp.kind == Span::Kind::Recovered) return sp.end;
  if (sp.kind == Span::Kind::Bytes) return sp.bytes + read;
  TextDecoder again = e->mkTextDecoder();
  again.setState(sp.state);
  auto* raw = reinterpret_cast<std::uint8_t*>(const_cast<char*>(s.inBytes.data()));
  Kern::TextCodec::ByteBuffer in{raw, sp.end, sp.bytes, sp.end};
  std::vector<Kern::Char> area(read);
  Kern::TextCodec::CharBuffer out{area.data(), read, 0, 0};
  while (out.wr < read) {
    const std::size_t before = in.rd;
    (void)again.encode(in, out);
    if (in.rd == before) break;
  }
  return in.rd;
}

// Under rm: the characters decoded but not read go back to their bytes, to
// be read as bytes or decoded anew.
void unreadChars(Handle::State& s, const std::optional<TextEncoding>& e) {
  const std::size_t at = readPosition(s, e);
  if (s.charPos < s.inChars.size() || at != s.inPos) {
    s.inPos = at;
    s.decoder.reset();
  }
  s.charsEnd = at;
  forgetRead(s);
}

// Under rm: whether the reader stands before inPos, so that a byte read must
// first give back characters not read or bytes skipped.
bool standsBehind(const Handle::State& s) { return s.charPos < s.inChars.size() || s.charsEnd != s.inPos; }

// Under rm: reads and put-backs on a closed handle raise, whatever it holds.
void refuseClosed(const Handle& h, const char* where) {
  if (h.isFd() && h.fd() < 0) closedHandle(where, h);
}

ReadWay readWayOf(const Handle::State& s, int fd) {
  // A description of its own would read what the handle may not.
  if (!s.readable) return ReadWay::Plain;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return ReadWay::Plain;
  if (S_ISFIFO(st.st_mode)) return ReadWay::NoWait;
  if (S_ISSOCK(st.st_mode)) return ReadWay::Receive;
  // A terminal is read through the handle's own description, never one
  // opened again by its path, which after a hang-up would be a live one and
  // through /dev/tty the controlling terminal of the moment. A
  // pseudo-terminal's master keeps the plain read it always had.
  int n = 0;
  if (S_ISCHR(st.st_mode) && ::isatty(fd) == 1 && ::ioctl(fd, TIOCGPTN, &n) != 0) return ReadWay::Ended;
  return ReadWay::Plain;
}

// How long the read after a poll of hWaitForInput's may wait: input that
// the poll found is read at once.
constexpr int kReadyReadMilliseconds = 10;

// Under rm: a read that does not wait for input that is not there (EAGAIN),
// or with `wait` a read whose wait a thrown exception ends (EINTR).
ssize_t readReady(Handle::State& s, int fd, char* buf, std::size_t size, bool wait) {
  switch (s.readWay) {
    case ReadWay::Unknown:
      s.readWay = readWayOf(s, fd);
      return readReady(s, fd, buf, size, wait);
    case ReadWay::NoWait: {
      iovec v{buf, size};
      const ssize_t r = ::preadv2(fd, &v, 1, -1, RWF_NOWAIT);
      if (r >= 0 || (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)) return r;
      // A named pipe, or a kernel without it for pipes.
      s.readWay = ReadWay::OwnOpen;
      return readReady(s, fd, buf, size, wait);
    }
    case ReadWay::Receive:
      return ::recv(fd, buf, size, MSG_DONTWAIT);
    case ReadWay::Ended: {
      const ssize_t r = Kern::Conc::detail::readEndedByThrows(fd, buf, size, wait ? -1 : kReadyReadMilliseconds);
      if (r < 0 && errno == EINTR && !wait) errno = EAGAIN;
      return r;
    }
    case ReadWay::OwnOpen: {
      // Opened for this read only, so that no descriptor stays behind; where
      // it cannot be (no /proc, no right to open the pipe), the read is a
      // plain one.
      char path[40];
      std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
      const int own = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (own < 0) return ::read(fd, buf, size);
      const ssize_t r = ::read(own, buf, size);
      const int e = errno;
      ::close(own);
      errno = e;
      return r;
    }
    case ReadWay::Plain:
      break;
  }
  return ::read(fd, buf, size);
}

enum class Filled : std::uint8_t { Bytes, End, Gone };

// Under rm: reads more bytes into inBytes, waiting for them, or with
// `wait` false after a poll of the caller's: Gone when they went meanwhile.
Filled fillBytes(const Handle& h, Handle::State& s, const char* where, bool wait = true) {
  int fd = h.fd();
  if (!s.isFd) return Filled::End;
  if (fd < 0) closedHandle(where, h);
  if (s.charPos == s.inChars.size()) forgetRead(s);
  if (s.sharedPosition) {
    // What was written goes first: the read starts past it.
    std::lock_guard wl(s.wm);
    flushLocked(h, s, where);
  }
  char buf[kReadChunk];
  for (;;) {
    if (wait) awaitFd(fd, POLLIN);
    ssize_t r = readReady(s, fd, buf, sizeof buf, wait);
    if (r > 0) {
      s.inBytes.append(buf, static_cast<std::size_t>(r));
      return Filled::Bytes;
    }
    if (r == 0) return Filled::End;
    int e = errno;
    if (e == EINTR) continue;
    if (e == EAGAIN || e == EWOULDBLOCK) {
      if (wait) continue;
      return Filled::Gone;
    }
    throw Kern::errnoToIOError(where, e, h.name());
  }
}

// Under rm: decodes buffered bytes into inChars; whether a character came.
// atEnd: no more bytes will come, so an incomplete sequence is recovered.
bool decodeSome(Handle::State& s, bool atEnd) {
  if (s.charPos == s.inChars.size()) {
    s.inChars.clear();
    s.charPos = 0;
    s.spans.clear();
    s.charsFrom = s.charsEnd;
  }
  const std::size_t before = s.inChars.size();
  std::optional<TextEncoding> e = encodingOf(s);
  if (!e) {
    if (s.inPos < s.inBytes.size())
      s.spans.push_back({s.inChars.size(), s.inPos, s.inBytes.size(), 0, Span::Kind::Bytes});
    for (; s.inPos < s.inBytes.size(); ++s.inPos)
      s.inChars.push_back(static_cast<Kern::Char>(static_cast<std::uint8_t>(s.inBytes[s.inPos])));
    if (s.inChars.size() > before) s.charsEnd = s.inPos;
    return s.inChars.size() > before;
  }
  if (!s.decoder) s.decoder = e->mkTextDecoder();
  while (s.inPos < s.inBytes.size()) {
    auto* raw = reinterpret_cast<std::uint8_t*>(s.inBytes.data());
    Kern::TextCodec::ByteBuffer in{raw, s.inBytes.size(), s.inPos, s.inBytes.size()};
    Kern::Char area[256];
    Kern::TextCodec::CharBuffer out{area, 256, 0, 0};
    const std::int64_t state = s.decoder->getState();
    const CodingProgress p = s.decoder->encode(in, out);
    if (out.wr > 0) {
      s.spans.push_back({s.inChars.size(), s.inPos, in.rd, state, Span::Kind::Decoded});
      s.charsEnd = in.rd;
    }
    const std::size_t decoded = out.wr, recoveredFrom = in.rd;
    const bool stuck =
        p == CodingProgress::InvalidSequence || (p == CodingProgress::InputUnderflow && atEnd && !in.isEmpty());
    // A recovery that raises waits until the reader reaches the bad input:
    // the characters before it are read first. One that replaces goes on.
    bool deferred = false;
    if (stuck) {
      try {
        s.decoder->recover(in, out);
      } catch (const Kern::IOError&) {
        if (out.wr == 0 && s.charPos == s.inChars.size()) throw;
        deferred = true;
      }
      if (out.wr > decoded) {
        s.spans.push_back({s.inChars.size() + decoded, recoveredFrom, in.rd, 0, Span::Kind::Recovered});
        s.charsEnd = in.rd;
      }
    }
    s.inChars.append(area, out.wr);
    const bool moved = in.rd != s.inPos || out.wr > 0;
    s.inPos = in.rd;
    if (!moved || deferred || (p == CodingProgress::InputUnderflow && !atEnd)) break;
  }
  return s.inChars.size() > before;
}

// Under rm: makes at least one character available; false at end of file.
bool needChar(const Handle& h, Handle::State& s, const char* where) {
  if (s.charPos < s.inChars.size()) return true;
  for (;;) {
    if (decodeSome(s, false)) return true;
    if (fillBytes(h, s, where) == Filled::End) return decodeSome(s, true);
  }
}

// Under rm, where reads and writes share the file's position: the bytes
// read ahead go back to the file, so that a write lands where the reader
// stands in it. Bytes put back and not read yet stay, to be read first.
void dropReadAhead(const Handle& h, Handle::State& s, const char* where) {
  const int fd = h.fd();
  if (fd < 0 || (s.inBytes.empty() && s.inChars.empty())) return;
  unreadChars(s, s.charPos < s.inChars.size() ? encodingOf(s) : std::nullopt);
  const std::size_t ahead = s.inBytes.size() - s.putBack;
  if (ahead > 0) {
    if (::lseek(fd, -static_cast<off_t>(ahead), SEEK_CUR) < 0) throw Kern::errnoToIOError(where, errno, h.name());
    s.inBytes.resize(s.putBack);
    s.decoder.reset();
  }
}

// The locks of a write: the output side's, and where the position is
// shared, the input side's first, its read-ahead dropped.
struct WriteLock {
  std::unique_lock<HandleLock> rl, wl;
  WriteLock(const Handle& h, const char* where) : rl(inputSideFor(h, where)), wl(h.state().wm) {}

 private:
  static std::unique_lock<HandleLock> inputSideFor(const Handle& h, const char* where) {
    Handle::State& s = h.state();
    if (!s.sharedPosition) return {};
    std::unique_lock rl(s.rm);
    dropReadAhead(h, s, where);
    return rl;
  }
};

struct Standard {
  const Handle* hs[3] = {};
};

Standard& standards() {
  // Never destroyed: the standard descriptors outlive every static; what
  // standard output holds is written at exit.
  static constinit Kern::Once<Standard* const> st;
  return *st.get([] {
    auto* s = new Standard;
    s->hs[0] = new Handle(Handle::fromFd(0, "<stdin>"));
    s->hs[1] = new Handle(Handle::fromFd(1, "<stdout>"));
    s->hs[2] = new Handle(Handle::fromFd(2, "<stderr>"));
    // Set on the handle only: through hSetBuffering, a standard error that is
    // a terminal opened for reading and writing would lose canonical mode
    // before the program has asked for anything.
    s->hs[2]->state().buffering = NoBuffering;
    std::atexit([] {
      try {
        hFlush(*standards().hs[1]);
      } catch (...) {
      }
    });
    return s;
  });
}

int openFlags(IOMode mode) {
  switch (mode) {
    case IOMode::ReadMode:
      return O_RDONLY;
    case IOMode::WriteMode:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case IOMode::AppendMode:
      return O_WRONLY | O_CREAT | O_APPEND;
    case IOMode::ReadWriteMode:
      return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

Handle openWith(const std::string& path, IOMode mode, bool binary) {
  refuseNul(path, "openFile");
  int fd;
  do fd = ::open(path.c_str(), openFlags(mode) | O_CLOEXEC | O_NOCTTY, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) throw Kern::errnoToIOError("openFile", errno, path);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw Kern::IOError(Kern::IOError::Kind::InappropriateType, "openFile", "is a directory", path);
  }
  Handle h = Handle::fromFd(fd, path);
  if (binary) hSetBinaryMode(h, true);
  return h;
}

}  // namespace

Handle Handle::fromFd(int fd, std::string name) {
  auto s = std::make_shared<State>(std::move(name), true, fd);
  int fl = ::fcntl(fd, F_GETFL);
  s->blocking = fl < 0 || !(fl & O_NONBLOCK);
  if (fl >= 0) {
    s->readable = (fl & O_ACCMODE) != O_WRONLY;
    s->writable = (fl & O_ACCMODE) != O_RDONLY;
  }
  struct stat st {};
  s->sharedPosition = s->readable && s->writable && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  return Handle(std::move(s));
}

Handle Handle::withoutFd(std::string name) { return Handle(std::make_shared<State>(std::move(name), false, -1)); }

const std::string& Handle::name() const noexcept { return s_->name; }
bool Handle::isFd() const noexcept { return s_->isFd; }
bool Handle::isOpen() const { return s_->isFd ? s_->fd.load(std::memory_order_acquire) >= 0 : true; }
int Handle::fd() const { return s_->fd.load(std::memory_order_acquire); }
bool Handle::isBlocking() const {
  std::lock_guard lk(s_->m);
  return s_->blocking;
}

void Handle::setBlocking(bool blocking) const {
  std::lock_guard lk(s_->m);
  const int fd = s_->fd.load(std::memory_order_relaxed);
  if (fd < 0) return;
  int fl = ::fcntl(fd, F_GETFL);
  if (fl < 0) throw Kern::errnoToIOError("setBlocking", errno);
  int want = blocking ? (fl & ~O_NONBLOCK) : (fl | O_NONBLOCK);
  if (want != fl && ::fcntl(fd, F_SETFL, want) < 0) throw Kern::errnoToIOError("setBlocking", errno);
  s_->blocking = blocking;
}

void Handle::close() const {
  std::exception_ptr failed;
  {
    std::lock_guard wl(s_->wm);
    try {
      if (fd() >= 0) flushLocked(*this, *s_, "hClose");
    } catch (...) {
      failed = std::current_exception();
    }
  }
  int fd;
  {
    std::lock_guard lk(s_->m);
    fd = s_->fd.exchange(-1, std::memory_order_acq_rel);
  }
  if (fd >= 0) ::close(fd);
  if (failed) std::rethrow_exception(failed);
}

void Handle::write(std::string_view bytes) const {
  WriteLock lock(*this, "hPutStr");
  flushLocked(*this, *s_, "hPutStr");
  rawWrite(*this, fd(), bytes, "hPutStr");
}

std::size_t Handle::readSome(char* buf, std::size_t n) const {
  Handle::State& s = *s_;
  std::lock_guard rl(s.rm);
  refuseClosed(*this, "hGetContents");
  if (standsBehind(s)) unreadChars(s, s.charPos < s.inChars.size() ? encodingOf(s) : std::nullopt);
  if (s.inPos == s.inBytes.size() && fillBytes(*this, s, "hGetContents") == Filled::End) return 0;
  const std::size_t got = std::min(n, s.inBytes.size() - s.inPos);
  std::memcpy(buf, s.inBytes.data() + s.inPos, got);
  s.inPos += got;
  s.charsEnd = s.inPos;
  if (s.inChars.empty()) s.charsFrom = s.inPos;
  return got;
}

void Handle::readAllInto(std::string& out) const {
  char buf[1 << 16];
  while (std::size_t got = readSome(buf, sizeof buf)) out.append(buf, got);
}

std::string hGetContents(const Handle& h) {
  std::string s;
  h.readAllInto(s);
  return s;
}

bool awaitFdFor(int fd, short events, int milliseconds) {
  return Kern::Conc::detail::awaitFdFor(fd, events, milliseconds);
}

void awaitFd(int fd, short events) { (void)awaitFdFor(fd, events, -1); }

void writeFd(int fd, std::string_view bytes, const char* where) { writeAll(fd, bytes, where, nullptr); }

const Handle& stdinHandle() { return *standards().hs[0]; }
const Handle& stdoutHandle() { return *standards().hs[1]; }
const Handle& stderrHandle() { return *standards().hs[2]; }

Handle openFile(const std::string& path, IOMode mode) { return openWith(path, mode, false); }
Handle openBinaryFile(const std::string& path, IOMode mode) { return openWith(path, mode, true); }

std::pair<std::string, Handle> openTempFile(const std::string& dir, std::string_view nameTemplate) {
  const std::size_t dot = nameTemplate.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? nameTemplate : nameTemplate.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : nameTemplate.substr(dot);
  std::string path = dir.empty() ? std::string(".") : dir;
  if (path.back() != '/') path.push_back('/');
  path.append(stem).append("XXXXXX").append(ext);
  refuseNul(path, "openTempFile");
  std::vector<char> buf(path.begin(), path.end());
  buf.push_back('\0');
  int fd = ::mkostemps(buf.data(), static_cast<int>(ext.size()), O_CLOEXEC);
  if (fd < 0) throw Kern::errnoToIOError("openTempFile", errno, dir);
  std::string made(buf.data());
  return {made, Handle::fromFd(fd, made)};
}

void hPutBytes(const Handle& h, std::string_view bytes) {
  WriteLock lock(h, "hPutStr");
  putLocked(h, h.state(), bytes, "hPutStr");
}

namespace {
// Under wm, which every change of the encoding holds as well.
bool takesUtf8AsItIs(const Handle::State& s) { return !s.encoding || s.encoding->textEncodingName == "UTF-8"; }

// Encodes under the write lock, once the handle is known to be open: a
// closed handle says so whatever the text holds, and a new encoding cannot
// come between the encoding and the write.
void putText(const Handle& h, Kern::StringView text, bool newline) {
  WriteLock lock(h, "hPutStr");
  if (h.fd() < 0) closedHandle("hPutStr", h);
  putLocked(h, h.state(), encodeFor(h.state(), text, newline), "hPutStr");
}

// UTF-8 text, as it is or recoded, chosen under the write lock as putText
// chooses: an encoding set after the choice waits for the write.
void putUtf8(const Handle& h, std::string_view utf8, bool newline) {
  WriteLock lock(h, "hPutStr");
  Handle::State& s = h.state();
  if (takesUtf8AsItIs(s)) {
    putLocked(h, s, utf8, "hPutStr");
    if (newline) putLocked(h, s, "\n", "hPutStr");
    return;
  }
  if (h.fd() < 0) closedHandle("hPutStr", h);
  // Decoded with room for the line feed, which then needs no copy of its own.
  Kern::String text;
  text.reserve(utf8.size() + (newline ? 1 : 0));
  Kern::appendFromUtf8(utf8, text);
  if (newline) text.push_back(U'\n');
  putLocked(h, s, encodeFor(s, text), "hPutStr");
}
}  // namespace

void hPutStr(const Handle& h, Kern::StringView s) { putText(h, s, false); }
void hPutStr(const Handle& h, std::string_view utf8) { putUtf8(h, utf8, false); }
void hPutStrLn(const Handle& h, Kern::StringView s) { putText(h, s, true); }
void hPutStrLn(const Handle& h, std::string_view utf8) { putUtf8(h, utf8, true); }

void hPutChar(const Handle& h, Kern::Char c) { putText(h, Kern::StringView(&c, 1), false); }

void hFlush(const Handle& h) {
  std::lock_guard wl(h.state().wm);
  if (h.fd() < 0) {
    if (h.isFd()) closedHandle("hFlush", h);
    return;
  }
  flushLocked(h, h.state(), "hFlush");
}

Kern::String hGetLine(const Handle& h) {
  Handle::State& s = h.state();
  std::lock_guard rl(s.rm);
  refuseClosed(h, "hGetLine");
  if (!needChar(h, s, "hGetLine")) endOfFile("hGetLine", h);
  Kern::String line;
  while (needChar(h, s, "hGetLine")) {
    const Kern::Char c = s.inChars[s.charPos++];
    if (c == U'\n') break;
    line.push_back(c);
  }
  return line;
}

Kern::Char hGetChar(const Handle& h) {
  Handle::State& s = h.state();
  std::lock_guard rl(s.rm);
  refuseClosed(h, "hGetChar");
  if (!needChar(h, s, "hGetChar")) endOfFile("hGetChar", h);
  return s.inChars[s.charPos++];
}

Kern::Char hLookAhead(const Handle& h) {
  Handle::State& s = h.state();
  std::lock_guard rl(s.rm);
  refuseClosed(h, "hLookAhead");
  if (!needChar(h, s, "hLookAhead")) endOfFile("hLookAhead", h);
  return s.inChars[s.charPos];
}

void hUnGetChars(const Handle& h, Kern::StringView chars) {
  Handle::State& s = h.state();
  std::lock_guard rl(s.rm);
  refuseClosed(h, "hUnGetChars");
  if (chars.empty()) return;
  std::string bytes = encodeFor(s, chars);
  // As bytes in front of the unread ones, so that a byte read, or a read
  // after a new encoding, finds them where they were put.
  unreadChars(s, encodingOf(s));
  s.inBytes.insert(0, bytes);
  s.putBack += bytes.size();
}

bool hIsEOF(const Handle& h) {
  Handle::State& s = h.state();
  std::lock_guard rl(s.rm);
  refuseClosed(h, "hIsEOF");
  return !needChar(h, s, "hIsEOF");
}

bool hWaitForInput(const Handle& h, int milliseconds) {
  Handle::State& s = h.state();
  std::lock_guard rl(s.rm);
  refuseClosed(h, "hWaitForInput");
  if (s.charPos < s.inChars.size() || decodeSome(s, false)) return true;
  if (!s.isFd) endOfFile("hWaitForInput", h);
  const int fd = h.fd();
  if (fd < 0) closedHandle("hWaitForInput", h);
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
  for (;;) {
    // Rounded up: a wait cut to whole milliseconds must not end early.
    int left = milliseconds < 0
                   ? -1
                   : static_cast<int>(std::max<long long>(
                         0, std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    if (!awaitFdFor(fd, POLLIN, left)) return false;
    // The read waits no more than this wait does.
    const Filled filled = fillBytes(h, s, "hWaitForInput", false);
    if (filled == Filled::End) {
      if (decodeSome(s, true)) return true;
      endOfFile("hWaitForInput", h);
    }
    if (filled == Filled::Bytes && decodeSome(s, false)) return true;
    if (milliseconds >= 0 && Clock::now() >= deadline) return false;
  }
}

void hSetBuffering(const Handle& h, BufferMode mode) {
  Handle::State& s = h.state();
  {
    std::lock_guard wl(s.wm);
    if (h.fd() >= 0 && !s.outBuf.empty()) flushLocked(h, s, "hSetBuffering");
    s.buffering = mode;
  }
  const int fd = h.fd();
  if (s.readable && isTerminalFd(fd)) {
    const System::Signals::ModesChange change;
    termios t{};
    if (::tcgetattr(fd, &t) != 0) throw Kern::errnoToIOError("hSetBuffering", errno, h.name());
    if (mode.kind == BufferMode::Kind::NoBuffering) {
      t.c_lflag &= ~static_cast<tcflag_t>(ICANON);
      t.c_cc[VMIN] = 1;
      t.c_cc[VTIME] = 0;
    } else {
      t.c_lflag |= ICANON;
    }
    if (::tcsetattr(fd, TCSANOW, &t) != 0) throw Kern::errnoToIOError("hSetBuffering", errno, h.name());
  }
}

BufferMode hGetBuffering(const Handle& h) {
  std::lock_guard wl(h.state().wm);
  return bufferingOf(h.state());
}

void hSetEcho(const Handle& h, bool on) {
  const int fd = h.fd();
  if (!isTerminalFd(fd)) return;
  const System::Signals::ModesChange change;
  termios t{};
  if (::tcgetattr(fd, &t) != 0) throw Kern::errnoToIOError("hSetEcho", errno, h.name());
  if (on)
    t.c_lflag |= ECHO;
  else
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  if (::tcsetattr(fd, TCSANOW, &t) != 0) throw Kern::errnoToIOError("hSetEcho", errno, h.name());
}

bool hGetEcho(const Handle& h) {
  const int fd = h.fd();
  if (!isTerminalFd(fd)) return false;
  // Read as a change is: the echo found is the one its caller puts back.
  const System::Signals::ModesChange change;
  termios t{};
  if (::tcgetattr(fd, &t) != 0) throw Kern::errnoToIOError("hGetEcho", errno, h.name());
  return (t.c_lflag & ECHO) != 0;
}

bool hIsTerminalDevice(const Handle& h) { return isTerminalFd(h.fd()); }
bool hIsReadable(const Handle& h) {
  if (!h.isOpen()) closedHandle("hIsReadable", h);
  return h.state().readable;
}
bool hIsWritable(const Handle& h) {
  if (!h.isOpen()) closedHandle("hIsWritable", h);
  return h.state().writable;
}

namespace {
// The encoding, or binary mode with none: the rest of the input decoded anew.
void setEncoding(Handle::State& s, std::optional<TextEncoding> e) {
  std::lock_guard rl(s.rm);
  std::lock_guard wl(s.wm);
  std::lock_guard el(s.em);
  unreadChars(s, s.encoding);
  s.encodingChanging.store(true, std::memory_order_seq_cst);
  s.encoding = std::move(e);
  s.encodingChanging.store(false, std::memory_order_seq_cst);
  s.decoder.reset();
}
}  // namespace

void hSetEncoding(const Handle& h, TextEncoding e) { setEncoding(h.state(), std::move(e)); }

void hSetBinaryMode(const Handle& h, bool binary) {
  setEncoding(h.state(), binary ? std::nullopt : std::optional<TextEncoding>(Kern::TextCodec::utf8()));
}

std::optional<TextEncoding> hGetEncoding(const Handle& h) { return encodingOf(h.state()); }

std::ostream& operator<<(std::ostream& os, const Handle& h) { return Kern::showTo(os, h); }

}  // namespace System::IO
