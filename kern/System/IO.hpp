// Handles: buffered, optionally text-coded streams over file descriptors.
//
// A Handle is a shared reference: copies name the same handle, == is that
// identity (two handles over one descriptor differ). It owns its descriptor
// and closes it once, by hClose or when the last copy goes (pending output is
// flushed first, waiting for a full descriptor as hFlush does; errors are then
// ignored and SIGPIPE never reaches the process).
//
// Text. A handle is in text mode with an encoding (UTF-8 unless set) or in
// binary mode, where a character is one byte (written as its low 8 bits).
// There is no newline translation. Raw byte operations (hPutBytes, readSome,
// hGetContents) bypass the codec and see the bytes as they are.
//
// Position. Every read continues where the one before stopped, whatever the
// kinds of both: a byte read after a text read starts with the bytes of the
// characters decoded ahead but not read, and a new encoding or binary mode
// decodes anew from the first character not read. Bytes a codec skipped
// count as not read until a character after them is: a byte read or a new
// codec gets them back. A regular file open for both reading and writing
// has one position: a read first writes what the buffer holds, and a write
// lands where the reader stands in the file (the read-ahead goes back to
// the file; characters put back stay, to be read first).
//
// Buffering. Output is held by the buffer mode: NoBuffering writes at once,
// LineBuffering at each line feed, BlockBuffering when the block is full;
// hFlush and hClose write what is held. A terminal starts line-buffered,
// anything else block-buffered. On a terminal used for input, NoBuffering
// also turns the terminal's line editing off (characters arrive one by one)
// and any other mode turns it back on.
//
// Input waits (a read with nothing buffered, hWaitForInput, hIsEOF) are
// delivery points for asynchronous exceptions. Reading past the end raises
// the IOError of kind EOF_. On a closed handle every read, put-back, write
// and flush raises the IllegalOperation IOError "handle is closed" (what it
// had buffered is not read); the mode setters and queries do not, so that
// a mode put back on the way out of a scope never raises. Echo queries on
// something that is not a terminal answer false, and setting echo there
// does nothing. Closing a handle while another thread reads or writes it is
// the caller's fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <Kern/Char.hpp>
#include <Kern/Face.hpp>
#include <Kern/Show.hpp>
#include <Kern/TextCodec.hpp>

namespace System::IO {

enum class IOMode : std::uint8_t { ReadMode, WriteMode, AppendMode, ReadWriteMode };

struct BufferMode {
  enum class Kind : std::uint8_t { NoBuffering, LineBuffering, BlockBuffering };
  Kind kind = Kind::BlockBuffering;
  // For BlockBuffering: the block size, or the default.
  std::optional<std::size_t> size;
  friend bool operator==(const BufferMode&, const BufferMode&) = default;
};
inline constexpr BufferMode NoBuffering{BufferMode::Kind::NoBuffering, std::nullopt};
inline constexpr BufferMode LineBuffering{BufferMode::Kind::LineBuffering, std::nullopt};
[[nodiscard]] inline BufferMode BlockBuffering(std::optional<std::size_t> size = std::nullopt) {
  return {BufferMode::Kind::BlockBuffering, size};
}

class Handle {
 public:
  // Takes over fd; the name is what the handle's text form and its errors show.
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

  // Flushes, then closes once; later calls do nothing. The standard handles
  // are closed too when asked.
  void close() const;
  // Writes every byte at once, after what the buffer holds. A reader that
  // went away raises the IOError of kind ResourceVanished with errno EPIPE
  // (SIGPIPE never reaches the process).
  void write(std::string_view bytes) const;
  // Up to n bytes (buffered input first), 0 at end of file.
  [[nodiscard]] std::size_t readSome(char* buf, std::size_t n) const;
  // Everything up to end of file, appended to out.
  void readAllInto(std::string& out) const;

  friend bool operator==(const Handle& a, const Handle& b) noexcept { return a.s_ == b.s_; }

  struct State;
  [[nodiscard]] State& state() const noexcept { return *s_; }

 private:
  explicit Handle(std::shared_ptr<State> s) noexcept : s_(std::move(s)) {}
  std::shared_ptr<State> s_;
};

// The process's standard streams (descriptors 0, 1, 2), named "<stdin>",
// "<stdout>" and "<stderr>"; always the same handle each. Standard error
// starts unbuffered.
[[nodiscard]] const Handle& stdinHandle();
[[nodiscard]] const Handle& stdoutHandle();
[[nodiscard]] const Handle& stderrHandle();
[[nodiscard]] inline const Handle& stdin_() { return stdinHandle(); }
[[nodiscard]] inline const Handle& stdout_() { return stdoutHandle(); }
[[nodiscard]] inline const Handle& stderr_() { return stderrHandle(); }

// Opening and closing. WriteMode creates (mode 0666 less the umask) or
// empties the file; AppendMode creates or appends.
[[nodiscard]] Handle openFile(const std::string& path, IOMode mode);
[[nodiscard]] Handle openBinaryFile(const std::string& path, IOMode mode);
// A new file in dir whose name is the template with a unique part before its
// extension, created with mode 0600, open for reading and writing: its path
// and handle.
[[nodiscard]] std::pair<std::string, Handle> openTempFile(const std::string& dir, std::string_view nameTemplate);
inline void hClose(const Handle& h) { h.close(); }

// Output. UTF-8 text goes out unchanged to a UTF-8 or binary handle, and
// is recoded for a handle of another encoding. hPutStrLn's line feed is
// U+000A in the handle's encoding, as one within the text would be. Each
// write takes the encoding in force when it gets the handle's output side.
void hPutStr(const Handle& h, std::string_view utf8);
void hPutStr(const Handle& h, Kern::StringView s);
void hPutStrLn(const Handle& h, std::string_view utf8);
void hPutStrLn(const Handle& h, Kern::StringView s);
void hPutChar(const Handle& h, Kern::Char c);
// Bytes as they are, through the buffer.
void hPutBytes(const Handle& h, std::string_view bytes);
void hFlush(const Handle& h);

// Input.
// The next line without its line feed; a last line without one counts too.
[[nodiscard]] Kern::String hGetLine(const Handle& h);
[[nodiscard]] Kern::Char hGetChar(const Handle& h);
// The next character, left to read again.
[[nodiscard]] Kern::Char hLookAhead(const Handle& h);
// Puts characters back in front of the unread input: the next reads give
// them first, in order (for a reader that took more than was meant for it).
// They are no part of a file: a write in between lands where the reader
// stands in the file and leaves them to be read first.
void hUnGetChars(const Handle& h, Kern::StringView chars);
// Whether the input is at its end (waits for input to tell).
[[nodiscard]] bool hIsEOF(const Handle& h);
// Whether input is available within the time (0: a poll, negative: no
// limit); at end of file, the EOF_ IOError.
[[nodiscard]] bool hWaitForInput(const Handle& h, int milliseconds);
// Reads to end of file, bytes as they are.
[[nodiscard]] std::string hGetContents(const Handle& h);

// Modes and queries.
void hSetBuffering(const Handle& h, BufferMode mode);
[[nodiscard]] BufferMode hGetBuffering(const Handle& h);
void hSetEcho(const Handle& h, bool on);
[[nodiscard]] bool hGetEcho(const Handle& h);
[[nodiscard]] bool hIsTerminalDevice(const Handle& h);
[[nodiscard]] bool hIsReadable(const Handle& h);
[[nodiscard]] bool hIsWritable(const Handle& h);
void hSetBinaryMode(const Handle& h, bool binary);
void hSetEncoding(const Handle& h, Kern::TextCodec::TextEncoding e);
// The encoding, or nothing in binary mode.
[[nodiscard]] std::optional<Kern::TextCodec::TextEncoding> hGetEncoding(const Handle& h);

// Waits until fd is ready for events (poll flags), delivering asynchronous
// exceptions meanwhile; with a limit (milliseconds, negative: none), whether
// it became ready in time.
void awaitFd(int fd, short events);
[[nodiscard]] bool awaitFdFor(int fd, short events, int milliseconds);
// Writes every byte to fd as a handle's write does: a full non-blocking
// descriptor is waited for, and a reader that went away raises the IOError
// of kind ResourceVanished (errno EPIPE) at where, SIGPIPE held back so it
// never reaches the process. For code that keeps a bare descriptor.
void writeFd(int fd, std::string_view bytes, const char* where);

std::ostream& operator<<(std::ostream& os, const Handle& h);

}  // namespace System::IO

// "{handle: <name>}"
template <>
struct Kern::Show<System::IO::Handle> : Kern::ShowDefaults<System::IO::Handle> {
  static void showsPrec(int, const System::IO::Handle& h, Kern::String& out) {
    Kern::showString("{handle: ", out);
    out.append(Kern::fromUtf8(h.name()));
    out.push_back(U'}');
  }
};
KERN_STD_FORMATTER(System::IO::Handle);
