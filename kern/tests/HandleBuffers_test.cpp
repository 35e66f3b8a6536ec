// What a handle buffers: every kind of read continues where the one before
// stopped, a new encoding decodes what was not read yet, a file open for
// reading and writing has one position, and a dropped handle's output
// reaches its pipe.
#include <System/IO.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <Kern/Exception.hpp>
#include <TempDirectory.hpp>

namespace {

using namespace System::IO;
namespace TC = Kern::TextCodec;

// One read, checked against the bytes still to come; the number of bytes it
// took.
struct Read {
  const char* name;
  std::function<std::size_t(const Handle&, const std::string&)> run;
};

std::size_t utf8Width(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

const std::vector<Read>& reads() {
  static const std::vector<Read> all = {
      {"hGetLine",
       [](const Handle& h, const std::string& rest) {
         const std::size_t nl = rest.find('\n');
         EXPECT_EQ(Kern::toUtf8(hGetLine(h)), rest.substr(0, nl));
         return nl + 1;
       }},
      {"hGetChar",
       [](const Handle& h, const std::string& rest) {
         const std::size_t w = utf8Width(static_cast<unsigned char>(rest[0]));
         EXPECT_EQ(Kern::toUtf8(Kern::String(1, hGetChar(h))), rest.substr(0, w));
         return w;
       }},
      {"hLookAhead",
       [](const Handle& h, const std::string& rest) {
         const std::size_t w = utf8Width(static_cast<unsigned char>(rest[0]));
         EXPECT_EQ(Kern::toUtf8(Kern::String(1, hLookAhead(h))), rest.substr(0, w));
         return std::size_t{0};
       }},
      {"hIsEOF",
       [](const Handle& h, const std::string&) {
         EXPECT_FALSE(hIsEOF(h));
         return std::size_t{0};
       }},
      {"hWaitForInput",
       [](const Handle& h, const std::string&) {
         EXPECT_TRUE(hWaitForInput(h, 5000));
         return std::size_t{0};
       }},
      {"readSome",
       [](const Handle& h, const std::string& rest) {
         char buf[3];
         const std::size_t n = h.readSome(buf, sizeof buf);
         EXPECT_EQ(std::string(buf, n), rest.substr(0, 3));
         return n;
       }},
      {"hGetContents",
       [](const Handle& h, const std::string& rest) {
         EXPECT_EQ(hGetContents(h), rest);
         return rest.size();
       }},
  };
  return all;
}

// "h" and "é" make three bytes, so a three-byte read ends on a character.
const std::string kText =
    "h\xc3\xa9"
    "ader\nl\xc3\xafne2\nrest of the file \xe2\x9c\x93\n";

Handle fileWith(const KernTest::TempDirectory& d, const std::string& bytes) {
  d.write("f", bytes);
  return openFile(d.file("f"), IOMode::ReadMode);
}

// A pipe holding the bytes, its writer gone.
Handle pipeWith(const std::string& bytes) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fds[1]);
  return Handle::fromFd(fds[0], "pipe");
}

TEST(HandleBuffers, EveryReadContinuesWhereAnyOtherStopped) {
  KernTest::TempDirectory d("kernbuf");
  for (const bool onPipe : {false, true})
    for (const Read& first : reads())
      for (const Read& second : reads()) {
        SCOPED_TRACE(std::string(onPipe ? "pipe: " : "file: ") + first.name + " then " + second.name);
        const Handle h = onPipe ? pipeWith(kText) : fileWith(d, kText);
        std::size_t at = first.run(h, kText);
        if (at < kText.size()) at += second.run(h, kText.substr(at));
        // Whatever is left comes whole, once.
        EXPECT_EQ(hGetContents(h), kText.substr(at));
        EXPECT_TRUE(hIsEOF(h));
      }
}

TEST(HandleBuffers, ByteReadsGetTheBytesTheCharactersCameFrom) {
  KernTest::TempDirectory d("kernbuf");
  Kern::String roundTripped = U"a";
  roundTripped.push_back(0xDCFF);
  struct Case {
    const char* name;
    TC::TextEncoding encoding;
    std::string bytes;
    Kern::String firstLine;
    std::size_t restAt;  // where the bytes after the first line start
  };
  const std::vector<Case> cases = {
      // A replaced byte goes back as itself, not as the replacement; a
      // skipped one is still there for a byte read.
      {"replacement", TC::mkUTF8(TC::CodingFailureMode::TransliterateCodingFailure),
       "a\xff\nb\xfe\xff"
       "c\nrest",
       U"a\uFFFD", 3},
      {"skipping", TC::mkUTF8(TC::CodingFailureMode::IgnoreCodingFailure),
       "a\xff\n\xff"
       "b\xfe\nrest",
       U"a", 3},
      {"round trip", TC::mkUTF8(TC::CodingFailureMode::RoundtripFailure),
       "a\xff\n\xc3"
       "b\xfe\nrest",
       roundTripped, 3},
      {"UTF-16LE", TC::utf16le(), std::string("a\0\n\0\xe9\0z\0\n\0", 10), U"a", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle h = fileWith(d, c.bytes);
    hSetEncoding(h, c.encoding);
    EXPECT_EQ(hGetLine(h), c.firstLine);
    // The next line is decoded already; it comes back as the bytes it was.
    EXPECT_EQ(hGetContents(h), c.bytes.substr(c.restAt));
  }
}

TEST(HandleBuffers, ANewEncodingDecodesWhatWasNotReadYet) {
  KernTest::TempDirectory d("kernbuf");
  const std::string bytes = "first\ncaf\xc3\xa9\nn\xc3\xa9\n";
  struct Case {
    const char* name;
    std::function<void(const Handle&)> before, after;
    Kern::String second, third;
  };
  const std::vector<Case> cases = {
      {"binary to text", [](const Handle& h) { hSetBinaryMode(h, true); },
       [](const Handle& h) { hSetBinaryMode(h, false); }, U"caf\u00e9", U"n\u00e9"},
      {"binary to UTF-8", [](const Handle& h) { hSetBinaryMode(h, true); },
       [](const Handle& h) { hSetEncoding(h, TC::utf8()); }, U"caf\u00e9", U"n\u00e9"},
      {"text to binary", [](const Handle&) {}, [](const Handle& h) { hSetBinaryMode(h, true); }, U"caf\u00c3\u00a9",
       U"n\u00c3\u00a9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool onPipe : {false, true}) {
      const Handle h = onPipe ? pipeWith(bytes) : fileWith(d, bytes);
      c.before(h);
      EXPECT_EQ(hGetLine(h), U"first");
      c.after(h);
      EXPECT_EQ(hGetLine(h), c.second);
      EXPECT_EQ(hGetLine(h), c.third);
      EXPECT_TRUE(hIsEOF(h));
    }
  }
  // A switch after a look ahead: the character looked at is decoded anew.
  const Handle h = fileWith(d, "\xc3\xa9");
  hSetBinaryMode(h, true);
  EXPECT_EQ(hLookAhead(h), U'\u00c3');
  hSetBinaryMode(h, false);
  EXPECT_EQ(hGetChar(h), U'\u00e9');
}

TEST(HandleBuffers, ReadsAndWritesOnOneFileShareItsPosition) {
  KernTest::TempDirectory d("kernbuf");
  const std::string start = "line1\nline2\nline3\n";
  struct Case {
    const char* name;
    std::function<void(const Handle&)> steps;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"a line read, then a write",
       [](const Handle& h) {
         EXPECT_EQ(hGetLine(h), U"line1");
         hPutStr(h, "LINE2\n");
       },
       "line1\nLINE2\nline3\n"},
      {"a write, then reads, then a write",
       [](const Handle& h) {
         hPutStr(h, "AB");
         EXPECT_EQ(hGetLine(h), U"ne1");
         EXPECT_EQ(hGetChar(h), U'l');
         hPutStrLn(h, "X");
         EXPECT_EQ(hGetContents(h), "e2\nline3\n");
       },
       "ABne1\nlX\ne2\nline3\n"},
      {"a look ahead, then a write",
       [](const Handle& h) {
         EXPECT_EQ(hGetLine(h), U"line1");
         EXPECT_EQ(hLookAhead(h), U'l');
         hPutChar(h, U'L');
         EXPECT_EQ(hGetLine(h), U"ine2");
       },
       "line1\nLine2\nline3\n"},
      {"bytes read, then written unbuffered",
       [](const Handle& h) {
         hSetBuffering(h, NoBuffering);
         char buf[2];
         EXPECT_EQ(h.readSome(buf, 2), 2U);
         h.write("NE");
         EXPECT_FALSE(hIsEOF(h));
         hPutBytes(h, "!");
         EXPECT_EQ(hGetLine(h), U"");
       },
       "liNE!\nline2\nline3\n"},
      {"at the end, a write appends",
       [](const Handle& h) {
         EXPECT_EQ(hGetContents(h).size(), 18U);
         hPutStr(h, "line4\n");
         EXPECT_TRUE(hIsEOF(h));
       },
       "line1\nline2\nline3\nline4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.write("rw", start);
    const Handle h = openFile(d.file("rw"), IOMode::ReadWriteMode);
    c.steps(h);
    hClose(h);
    EXPECT_EQ(d.read("rw"), c.file);
  }
}

// Runs work in a forked child with SIGPIPE at its default action; how the
// child ended (a wait status).
template <class Work>
int inChild(Work&& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    work();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(HandleBuffers, ADroppedHandleNeverRaisesSigpipe) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);  // the reader is gone
  const int status = inChild([&] {
    {
      const Handle w = Handle::fromFd(fds[1], "w");
      hPutStr(w, "held in the buffer");
    }
    // Nothing stays pending or blocked behind the handle.
    sigset_t pending, mask;
    sigpending(&pending);
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    if (sigismember(&pending, SIGPIPE) || sigismember(&mask, SIGPIPE)) ::_exit(3);
  });
  ::close(fds[1]);
  EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

TEST(HandleBuffers, ADroppedHandleWaitsForAFullNonBlockingPipe) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK), 0);
  std::string bytes(200'000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 23);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    {
      const Handle w = Handle::fromFd(fds[1], "w");
      hSetBuffering(w, BlockBuffering(1 << 20));
      hPutStr(w, bytes);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  ::usleep(20'000);  // the child meets a full pipe
  std::string got;
  char buf[4096];
  for (ssize_t r; (r = ::read(fds[0], buf, sizeof buf)) != 0;)
    if (r > 0) got.append(buf, static_cast<std::size_t>(r));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(got.size(), bytes.size());
  EXPECT_TRUE(got == bytes);
}

}  // namespace
