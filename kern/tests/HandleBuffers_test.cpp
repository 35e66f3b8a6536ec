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

// A skipped byte is never a character, so nothing marks it in the decoded
// run: it must still come back to a raw read or a new codec when it is the
// last thing decoded, at the end of a read chunk, of the file or of bytes
// put back.
TEST(HandleBuffers, SkippedBytesStayInFrontOfTheNextRawReadWhereverTheyFall) {
  KernTest::TempDirectory d("kernbuf");
  const std::string chunk(8191, 'a');  // one read chunk ends after the next byte
  struct Case {
    const char* name;
    std::string bytes;
    std::function<void(const Handle&)> steps;
    std::string rest;
  };
  const auto skipping = [](const Handle& h) { hSetEncoding(h, TC::mkUTF8(TC::CodingFailureMode::IgnoreCodingFailure)); };
  const std::vector<Case> cases = {
      {"at a chunk's end, then a look ahead", chunk + "\xff" "B",
       [&](const Handle& h) {
         skipping(h);
         std::string buf(chunk.size(), '\0');
         EXPECT_EQ(h.readSome(buf.data(), buf.size()), chunk.size());
         EXPECT_EQ(hLookAhead(h), U'B');
       },
       "\xff" "B"},
      {"a run across a chunk's end", std::string(8190, 'a') + "\xfe\xff\xfd" "B",
       [&](const Handle& h) {
         skipping(h);
         std::string buf(8190, '\0');
         EXPECT_EQ(h.readSome(buf.data(), buf.size()), 8190U);
         EXPECT_TRUE(hWaitForInput(h, 0));
       },
       "\xfe\xff\xfd" "B"},
      {"a character after them read: gone", chunk + "\xff" "BC",
       [&](const Handle& h) {
         skipping(h);
         std::string buf(chunk.size(), '\0');
         EXPECT_EQ(h.readSome(buf.data(), buf.size()), chunk.size());
         EXPECT_EQ(hGetChar(h), U'B');
       },
       "C"},
      {"at the file's end", "ab\xff",
       [&](const Handle& h) {
         skipping(h);
         EXPECT_EQ(hGetChar(h), U'a');
         EXPECT_EQ(hGetChar(h), U'b');
         EXPECT_TRUE(hIsEOF(h));
       },
       "\xff"},
      {"only skipped bytes", "\xff\xfe",
       [&](const Handle& h) {
         skipping(h);
         EXPECT_TRUE(hIsEOF(h));
         EXPECT_TRUE(hIsEOF(h));
       },
       "\xff\xfe"},
      {"at the end of bytes put back", "rest",
       [&](const Handle& h) {
         hSetBinaryMode(h, true);
         hUnGetChars(h, Kern::StringView(U"\n\u00ac"));
         skipping(h);
         EXPECT_EQ(hGetChar(h), U'\n');
       },
       "\xac" "rest"},
      {"then a new codec", "ab\xc3",
       [&](const Handle& h) {
         skipping(h);
         EXPECT_EQ(hGetChar(h), U'a');
         EXPECT_EQ(hGetChar(h), U'b');
         EXPECT_TRUE(hIsEOF(h));
         hSetBinaryMode(h, true);
         EXPECT_EQ(hGetChar(h), U'\u00c3');
       },
       ""},
  };
  for (const Case& c : cases)
    for (const bool onPipe : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (onPipe ? " (pipe)" : " (file)"));
      const Handle h = onPipe ? pipeWith(c.bytes) : fileWith(d, c.bytes);
      c.steps(h);
      EXPECT_TRUE(hGetContents(h) == c.rest);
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
      // Characters put back are no part of the file: a write lands where
      // the reader stands in the file, and they are still read first.
      {"a put-back, then a write",
       [](const Handle& h) {
         EXPECT_EQ(hGetLine(h), U"line1");
         hUnGetChars(h, Kern::StringView(U"XY"));
         hPutStr(h, "W");
         hFlush(h);
         EXPECT_EQ(hGetChar(h), U'X');
         EXPECT_EQ(hGetLine(h), U"Yine2");
       },
       "line1\nWine2\nline3\n"},
      {"a put-back longer than what was read, then a write",
       [](const Handle& h) {
         EXPECT_EQ(hGetChar(h), U'l');
         hUnGetChars(h, Kern::StringView(U"X\u00e9Z"));
         hPutStr(h, "Q");
         EXPECT_EQ(hGetContents(h), "X\xc3\xa9Zne1\nline2\nline3\n");
       },
       "lQne1\nline2\nline3\n"},
      {"a put-back partly read, then writes between reads",
       [](const Handle& h) {
         EXPECT_EQ(hGetChar(h), U'l');
         hUnGetChars(h, Kern::StringView(U"XYZ"));
         EXPECT_EQ(hGetChar(h), U'X');
         hPutStr(h, "1");
         EXPECT_EQ(hLookAhead(h), U'Y');
         hPutStr(h, "2");
         EXPECT_EQ(hGetLine(h), U"YZe1");
         hPutStr(h, "3");
       },
       "l12e1\n3ine2\nline3\n"},
      {"a put-back in binary mode, then a write",
       [](const Handle& h) {
         hSetBinaryMode(h, true);
         char buf[6];
         EXPECT_EQ(h.readSome(buf, sizeof buf), 6U);
         hUnGetChars(h, Kern::StringView(U"ab"));
         h.write("L");
         EXPECT_EQ(hGetContents(h), "abine2\nline3\n");
       },
       "line1\nLine2\nline3\n"},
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

// An operation on a handle, by the name its errors give.
struct Step {
  const char* name;
  std::function<void(const Handle&)> run;
};

// Runs the step on a closed handle, which must raise that it is closed.
void expectClosed(const Handle& h, const Step& step) {
  try {
    step.run(h);
    ADD_FAILURE() << "no IOError";
  } catch (const Kern::IOError& e) {
    EXPECT_EQ(e.kind(), Kern::IOError::Kind::IllegalOperation);
    EXPECT_EQ(e.location(), step.name);
    EXPECT_EQ(e.description(), "handle is closed");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
}

// What a closed handle had read ahead or been given back is not read: every
// read raises as a write does.
TEST(HandleBuffers, AClosedHandleReadsNothingItHeld) {
  KernTest::TempDirectory d("kernbuf");
  const std::vector<Step> holding = {
      {"characters decoded ahead", [](const Handle& h) { EXPECT_EQ(hLookAhead(h), U'h'); }},
      {"bytes read ahead",
       [](const Handle& h) {
         char c;
         EXPECT_EQ(h.readSome(&c, 1), 1U);
       }},
      {"characters put back", [](const Handle& h) { hUnGetChars(h, Kern::StringView(U"xy")); }},
  };
  char buf[4];
  const std::vector<Step> reads = {
      {"hGetChar", [](const Handle& h) { (void)hGetChar(h); }},
      {"hGetLine", [](const Handle& h) { (void)hGetLine(h); }},
      {"hLookAhead", [](const Handle& h) { (void)hLookAhead(h); }},
      {"hIsEOF", [](const Handle& h) { (void)hIsEOF(h); }},
      {"hWaitForInput", [](const Handle& h) { (void)hWaitForInput(h, 0); }},
      {"hGetContents", [&](const Handle& h) { (void)h.readSome(buf, sizeof buf); }},
      {"hGetContents", [](const Handle& h) { (void)hGetContents(h); }},
      {"hUnGetChars", [](const Handle& h) { hUnGetChars(h, Kern::StringView(U"z")); }},
  };
  for (const bool onPipe : {false, true})
    for (const Step& before : holding)
      for (const Step& read : reads) {
        SCOPED_TRACE(std::string(onPipe ? "pipe, " : "file, ") + before.name + ", then " + read.name);
        const Handle h = onPipe ? pipeWith(kText) : fileWith(d, kText);
        before.run(h);
        hClose(h);
        expectClosed(h, read);
      }
}

// A closed handle says it is closed for every write, before its codec
// looks at the text: a character the codec cannot encode changes nothing.
TEST(HandleBuffers, AClosedHandleRefusesTextItCannotEncodeAsClosed) {
  KernTest::TempDirectory d("kernbuf");
  // Every write names itself hPutStr in its errors.
  const std::vector<std::pair<const char*, Step>> writes = {
      {"hPutChar", {"hPutStr", [](const Handle& h) { hPutChar(h, U'\xDC80'); }}},
      {"hPutStr", {"hPutStr", [](const Handle& h) { hPutStr(h, Kern::StringView(U"a\xDC80")); }}},
      {"hPutStrLn", {"hPutStr", [](const Handle& h) { hPutStrLn(h, Kern::StringView(U"a\xDC80")); }}},
      {"encodable hPutStr", {"hPutStr", [](const Handle& h) { hPutStr(h, Kern::StringView(U"ab")); }}},
      {"hPutStr of UTF-8", {"hPutStr", [](const Handle& h) { hPutStr(h, std::string_view("a\xc3\xa9")); }}},
      {"hPutStrLn of UTF-8", {"hPutStr", [](const Handle& h) { hPutStrLn(h, std::string_view("a\xc3\xa9")); }}},
  };
  for (const TC::TextEncoding& e : {TC::utf16le(), TC::utf8()})
    for (const IOMode mode : {IOMode::WriteMode, IOMode::ReadWriteMode})
      for (const auto& [name, write] : writes) {
        SCOPED_TRACE(e.textEncodingName + ", " + (mode == IOMode::WriteMode ? "write, " : "read-write, ") + name);
        const Handle h = openFile(d.file("w"), mode);
        hSetEncoding(h, e);
        hClose(h);
        expectClosed(h, write);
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
