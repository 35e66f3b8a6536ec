/*
 * Checks text and binary handles, environment lookups and directory queries against real pipes,
 * files and a pseudo-terminal. Data usually goes in through one handle and is read back through
 * another, so buffering and coding on both sides take part. Expected failures run inside a
 * callable whose IOError is caught and compared by kind, and sometimes by message or location.
 * Handles and temporary directories belong to a single test, but the environment variables changed
 * near the end are process-wide.
 */
#include <System/Directory.hpp>
#include <System/Environment.hpp>
#include <System/IO.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>

namespace {

using namespace System::IO;
using Kern::IOError;

// Owns one new directory and removes it with all its contents at scope end. Keep it to a single
// object: a copy would remove the same path when it is destroyed.
struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable array
    // and not a pointer to a literal.
    char t[] = "/tmp/kernioXXXXXX";
    path = ::mkdtemp(t);
  }
  ~TempDir() { std::system(("rm -rf " + path).c_str()); }
  std::string file(const std::string& n) const { return path + "/" + n; }
};

// The read end comes first and the write end second, the order in which pipe() fills its array.
std::pair<Handle, Handle> pipePair() {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  return {Handle::fromFd(fds[0], "r"), Handle::fromFd(fds[1], "w")};
}

// Runs f and returns a copy of the IOError it throws. Other exception types pass through to the
// test framework. If nothing is thrown, the failure is recorded and an OtherError comes back, a
// kind no caller expects, so the caller's comparison fails as well.
template <class F>
IOError ioErrorOf(F&& f) {
  try {
    f();
  } catch (const IOError& e) {
    return e;
  }
  ADD_FAILURE() << "no IOError";
  return IOError(IOError::Kind::OtherError, "", "");
}

TEST(Handles, TextRoundTripWithLinesCharactersAndEndOfFile) {
  TempDir d;
  const std::string p = d.file("t.txt");
  {
    Handle w = openFile(p, IOMode::WriteMode);
    // The line goes in as characters and the next one as UTF-8 bytes; both overloads must produce
    // text that decodes alike.
    hPutStr(w, U"h\u00e9llo\r\n");
    hPutStrLn(w, "w\xc3\xb6rld");
    hPutChar(w, U'\U0001F600');
    hClose(w);
  }
  Handle r = openFile(p, IOMode::ReadMode);
  EXPECT_EQ(hGetLine(r), U"h\u00e9llo\r");  // no newline translation
  EXPECT_FALSE(hIsEOF(r));
  EXPECT_EQ(hGetLine(r), U"w\u00f6rld");
  EXPECT_EQ(hGetChar(r), U'\U0001F600');
  EXPECT_TRUE(hIsEOF(r));
  // With nothing left, reading a line raises instead of returning an empty line, and the message
  // starts with the file's path.
  IOError e = ioErrorOf([&] { (void)hGetLine(r); });
  EXPECT_EQ(e.kind(), IOError::Kind::EOF_);
  EXPECT_STREQ(e.what(), (p + ": hGetLine: end of file").c_str());
  EXPECT_EQ(ioErrorOf([&] { (void)hGetChar(r); }).kind(), IOError::Kind::EOF_);
}

TEST(Handles, BinaryModeMovesBytesAsCharacters) {
  auto [rr, ww] = pipePair();
  const Handle r = rr, w = ww;
  hSetBinaryMode(w, true);
  hSetBinaryMode(r, true);
  // Binary mode is visible to callers as the absence of an encoding.
  EXPECT_FALSE(hGetEncoding(r).has_value());
  hPutStr(w, U"\u00ff\u0141");  // low 8 bits: FF 41
  hFlush(w);
  EXPECT_EQ(hGetChar(r), U'\u00ff');
  EXPECT_EQ(hGetChar(r), U'A');
}

TEST(Handles, BlockBufferedOutputWaitsForFlushOrClose) {
  auto [rr, ww] = pipePair();
  // Plain variables are needed because lambdas cannot capture structured bindings before C++20.
  // The copies stand for the same handle: closing w below gives the reader end of file although ww
  // still exists.
  const Handle r = rr, w = ww;
  EXPECT_EQ(hGetBuffering(w), BlockBuffering());
  hPutStr(w, "x");
  // A zero timeout polls, so this shows that the byte is still held in the writer's buffer.
  EXPECT_FALSE(hWaitForInput(r, 0));
  hFlush(w);
  EXPECT_TRUE(hWaitForInput(r, 0));
  EXPECT_EQ(hLookAhead(r), U'x');
  EXPECT_EQ(hGetChar(r), U'x');
  hSetBuffering(w, LineBuffering);
  hPutStr(w, "a");
  // No line feed has been written yet, so line buffering holds the "a" back; the feed in the next
  // write releases it as part of "ab".
  EXPECT_FALSE(hWaitForInput(r, 10));
  hPutStr(w, "b\nc");
  EXPECT_EQ(hGetLine(r), U"ab");
  hClose(w);  // sends "c"
  EXPECT_EQ(hGetChar(r), U'c');
  // At end of file the wait raises rather than answering false, which keeps "nothing yet" distinct
  // from "nothing ever".
  EXPECT_EQ(ioErrorOf([&] { (void)hWaitForInput(r, 0); }).kind(), IOError::Kind::EOF_);
  EXPECT_EQ(ioErrorOf([&] { hPutStr(w, "late"); }).kind(), IOError::Kind::IllegalOperation);
}

// Characters put back come before everything unread, buffered or not.
TEST(Handles, CharactersPutBackAreReadFirst) {
  auto [rr, ww] = pipePair();
  const Handle r = rr, w = ww;
  hSetBuffering(w, NoBuffering);
  hPutStr(w, "xyz\n");
  EXPECT_EQ(hGetChar(r), U'x');
  // Two characters go back in reading order: the next reads give U+00E9, then b, then the unread
  // "yz".
  hUnGetChars(r, Kern::StringView(U"\u00e9b"));
  // Putting back an empty string must leave the earlier characters in place.
  hUnGetChars(r, Kern::StringView());
  EXPECT_TRUE(hWaitForInput(r, 0));
  EXPECT_EQ(hLookAhead(r), U'\u00e9');
  EXPECT_EQ(hGetChar(r), U'\u00e9');
  // The b put back earlier is still waiting, and a goes in front of it, so the line reads a, b, y,
  // z.
  hUnGetChars(r, Kern::StringView(U"a"));
  EXPECT_EQ(hGetLine(r), U"abyz");
  hClose(w);
  // Characters can be put back even when the writer is gone; the handle is at end of file again
  // only once they are read.
  hUnGetChars(r, Kern::StringView(U"q"));
  EXPECT_FALSE(hIsEOF(r));
  EXPECT_EQ(hGetChar(r), U'q');
  EXPECT_TRUE(hIsEOF(r));

  // A byte read after them gets them as the handle's bytes, then the rest.
  auto [r2, w2] = pipePair();
  hPutStr(w2, "tail\n");
  hClose(w2);
  EXPECT_EQ(hGetChar(r2), U't');
  // The t already read returns behind U+00E9. hGetContents yields bytes, so U+00E9 appears as C3
  // A9, followed by t and the unread "ail".
  hUnGetChars(r2, Kern::StringView(U"\u00e9t"));
  EXPECT_EQ(hGetContents(r2), "\xc3\xa9tail\n");
}

TEST(Handles, AUtf8SequenceSplitAcrossWritesDecodesWhole) {
  auto [rr, ww] = pipePair();
  const Handle r = rr, w = ww;
  // Without buffering each hPutBytes reaches the pipe at once, so the reader sees E2 82 before the
  // final AC of U+20AC.
  hSetBuffering(w, NoBuffering);
  hPutBytes(w, "\xe2\x82");
  EXPECT_FALSE(hWaitForInput(r, 0));  // a partial character is no input yet
  hPutBytes(w, "\xac");
  EXPECT_TRUE(hWaitForInput(r, 0));
  EXPECT_EQ(hGetChar(r), U'\u20ac');
}

// The characters before an undecodable byte are read first, however the
// bytes arrived; the error comes when the reader reaches that byte, and
// again at each later read.
TEST(Handles, CharactersBeforeAnUndecodableByteAreReadFirst) {
  // A bad byte right after a full batch of characters (the handle decodes 256 at a time) too.
  const std::string many(256, 'm');
  // The cases are an invalid byte with text after it, a sequence cut off by end of file, a bad
  // byte after 256 one-byte characters, and a cut sequence after 255 letters plus U+00E9, which is
  // 256 characters in 257 bytes.
  for (const auto& [good, bad] : {std::pair<std::string, std::string>{"ab", "\xff" "cd"}, {"ab", "\xe2\x82"},
                                  {many, "\xff"}, {many.substr(1) + "\xc3\xa9", "\xc3"}}) {
    auto [rr, ww] = pipePair();
    const Handle r = rr, w = ww;
    hSetBuffering(w, NoBuffering);
    hSetEncoding(r, Kern::TextCodec::utf8());
    hPutBytes(w, good + bad);
    // Closing the writer matters for the truncated cases: while the pipe is open, an incomplete
    // sequence just means more input is awaited.
    hClose(w);
    Kern::String read;
    // Counts characters, not bytes, so the loop stops exactly before the undecodable byte.
    for (std::size_t n = Kern::fromUtf8(good).size(); n > 0; --n) read.push_back(hGetChar(r));
    EXPECT_EQ(read, Kern::fromUtf8(good));
    // The second pass shows that a failed read does not consume the bad byte.
    for (int again = 0; again < 2; ++again) {
      const IOError e = ioErrorOf([&] { (void)hGetChar(r); });
      EXPECT_EQ(e.location(), "recoverDecode") << good.size();
      EXPECT_EQ(e.kind(), IOError::Kind::InvalidArgument) << good.size();
    }
  }
}

// A codec of fixed-width units (1, 2 or 4 bytes, either byte order) for
// the code points below limit, as a user would make one for a handle; it
// only encodes.
Kern::TextCodec::TextEncoding unitCodec(std::string name, int width, bool bigEndian, Kern::Char limit) {
  namespace TC = Kern::TextCodec;
  auto encoder = [width, bigEndian, limit] {
    TC::TextEncoder e;
    e.encode = [width, bigEndian, limit](TC::CharBuffer& in, TC::ByteBuffer& out) {
      // The read position moves only after a whole unit is written. On a full output buffer or a
      // character at or above limit, it still points at that character, so the caller can retry or
      // recover from there without a partial unit in the output.
      for (;; ++in.rd) {
        if (in.isEmpty()) return TC::CodingProgress::InputUnderflow;
        const Kern::Char c = in.raw[in.rd];
        if (c >= limit) return TC::CodingProgress::InvalidSequence;
        if (out.room() < static_cast<std::size_t>(width)) return TC::CodingProgress::OutputUnderflow;
        // With width 2, U+20AC gives shifts 8 then 0 for big endian, writing 20 AC, and 0 then 8
        // for little endian, writing AC 20.
        for (int i = 0; i < width; ++i)
          out.raw[out.wr++] = static_cast<std::uint8_t>(c >> (8 * (bigEndian ? width - 1 - i : i)));
      }
    };
    e.recover = [width](TC::CharBuffer& in, TC::ByteBuffer& out) {
      TC::recoverEncode(TC::CodingFailureMode::ErrorOnCodingFailure, in, out, static_cast<std::size_t>(width));
    };
    return e;
  };
  // A placeholder that consumes nothing and always asks for more input. It suffices because
  // handles given these codecs are only written to.
  auto decoder = [] {
    TC::TextDecoder d;
    d.encode = [](TC::ByteBuffer&, TC::CharBuffer&) { return TC::CodingProgress::InputUnderflow; };
    d.recover = [](TC::ByteBuffer&, TC::CharBuffer&) {};
    return d;
  };
  return {std::move(name), decoder, encoder};
}

// A line's feed is the codec's U+000A, whatever the codec and the overload:
// a line and then more text give the bytes of the whole text in one write.
TEST(Handles, ALineEndsWithTheLineFeedOfItsCodec) {
  namespace TC = Kern::TextCodec;
  using Setup = std::function<void(const Handle&)>;
  const auto coded = [](TC::TextEncoding e) -> Setup { return [e](const Handle& h) { hSetEncoding(h, e); }; };
  // The limits match the unit widths: one 16-bit unit holds code points below 0x10000 and one byte
  // those below 0x100, so this codec never needs surrogate pairs.
  const std::vector<std::pair<const char*, Setup>> codecs = {
      {"UTF-8", coded(TC::utf8())},
      {"UTF-8, round trip", coded(TC::mkUTF8(TC::CodingFailureMode::RoundtripFailure))},
      {"UTF-16LE", coded(TC::utf16le())},
      {"UTF-16LE, replacing", coded(TC::mkUTF16LE(TC::CodingFailureMode::TransliterateCodingFailure))},
      {"UTF-16BE", coded(unitCodec("UTF-16BE", 2, true, 0x10000))},
      {"UTF-32LE", coded(unitCodec("UTF-32LE", 4, false, 0x110000))},
      {"UTF-32BE", coded(unitCodec("UTF-32BE", 4, true, 0x110000))},
      {"ISO-8859-1", coded(unitCodec("ISO-8859-1", 1, false, 0x100))},
      {"binary", [](const Handle& h) { hSetBinaryMode(h, true); }},
  };
  using Write = std::function<void(const Handle&, const std::string&)>;
  // Pairs the line-writing and plain-writing calls of one overload, so that a comparison never
  // mixes the two text types.
  struct Overload {
    const char* name;
    Write putLine, put;
  };
  const std::vector<Overload> overloads = {
      {"UTF-8", [](const Handle& h, const std::string& t) { hPutStrLn(h, t); },
       [](const Handle& h, const std::string& t) { hPutStr(h, t); }},
      {"characters", [](const Handle& h, const std::string& t) { hPutStrLn(h, Kern::fromUtf8(t)); },
       [](const Handle& h, const std::string& t) { hPutStr(h, Kern::fromUtf8(t)); }},
  };
  TempDir d;
  // Returns the file's bytes after write has run on a handle prepared by setup. The handle is
  // closed first so that buffered output is in the file, and reading uses a new handle without
  // setup, so the codec under test only encodes.
  const auto written = [&](const Setup& setup, const std::function<void(const Handle&)>& write) {
    const Handle h = openFile(d.file("lines"), IOMode::WriteMode);
    setup(h);
    write(h);
    hClose(h);
    std::string bytes;
    openFile(d.file("lines"), IOMode::ReadMode).readAllInto(bytes);
    return bytes;
  };
  // Short lines, and long ones either side of where the handle's copy of a
  // line leaves the stack.
  std::vector<std::string> lines = {"a\u00e9", "", std::string(127, 'l'), std::string(128, 'l')};
  // This makes 129 characters but 130 UTF-8 bytes, so the two overloads see different lengths.
  // U+00E9 is below 0x100 and therefore fits every codec in the table.
  lines.back().append("\u00e9");
  // Nine codecs, two overloads and four lines make 72 combinations, which is why the trace below
  // names all three.
  for (const auto& [codec, setup] : codecs)
    for (const Overload& o : overloads)
      for (const std::string& line : lines) {
        const Write& put = o.put;
        SCOPED_TRACE(std::string(codec) + ", " + o.name + ", \"" + line.substr(0, 8) + "\", " +
                     std::to_string(line.size()) + " bytes");
        // The reference is the line, its feed and a following c in a single call. The c shows that
        // text after the feed still lands in the right place.
        const std::string whole = written(setup, [&](const Handle& h) { put(h, line + "\nc"); });
        EXPECT_EQ(written(setup,
                          [&](const Handle& h) {
                            o.putLine(h, line);
                            put(h, "c");
                          }),
                  whole);
        // The line feed as a character, too.
        EXPECT_EQ(written(setup,
                          [&](const Handle& h) {
                            put(h, line);
                            hPutChar(h, U'\n');
                            put(h, "c");
                          }),
                  whole);
      }
}

TEST(Handles, NonTerminalsAnswerFalseToEchoAndTerminalQueries) {
  auto [rr, ww] = pipePair();
  const Handle r = rr, w = ww;
  EXPECT_FALSE(hIsTerminalDevice(r));
  EXPECT_FALSE(hGetEcho(r));
  // On a pipe this must be silently ignored, not raise.
  hSetEcho(r, true);  // nothing to set
  EXPECT_FALSE(hGetEcho(r));
  EXPECT_TRUE(hIsReadable(r));
  EXPECT_FALSE(hIsWritable(r));
  EXPECT_TRUE(hIsWritable(w));
}

TEST(Handles, OnAPseudoTerminalEchoAndLineEditingAreSet) {
  // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  // Both grantpt and unlockpt have to succeed before the other side can be opened by name.
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  Handle m = Handle::fromFd(master, "master");
  Handle t = openFile(::ptsname(master), IOMode::ReadWriteMode);
  EXPECT_TRUE(hIsTerminalDevice(t));
  EXPECT_EQ(hGetBuffering(t), LineBuffering);
  EXPECT_TRUE(hGetEcho(t));
  hSetEcho(t, false);
  EXPECT_FALSE(hGetEcho(t));
  hSetBuffering(t, NoBuffering);
  termios a{};
  // Reads the settings from the device itself, so the check does not depend on what the handle
  // remembers.
  ASSERT_EQ(::tcgetattr(t.fd(), &a), 0);
  EXPECT_EQ(a.c_lflag & ICANON, 0u);
  // Without line editing a character arrives before any line end.
  hSetBuffering(m, NoBuffering);
  hPutStr(m, "q");
  // The long timeout is only an upper bound for delivery through the terminal driver.
  EXPECT_TRUE(hWaitForInput(t, 2000));
  EXPECT_EQ(hGetChar(t), U'q');
  // Going back to line buffering must also turn the terminal's line editing on again.
  hSetBuffering(t, LineBuffering);
  ASSERT_EQ(::tcgetattr(t.fd(), &a), 0);
  EXPECT_NE(a.c_lflag & ICANON, 0u);
}

TEST(Handles, OpeningRefusesDirectoriesMissingFilesAndNul) {
  TempDir d;
  // A read-only open() of a directory succeeds on POSIX systems, so the refusal has to come from a
  // separate check.
  EXPECT_EQ(ioErrorOf([&] { (void)openFile(d.path, IOMode::ReadMode); }).kind(), IOError::Kind::InappropriateType);
  EXPECT_EQ(ioErrorOf([&] { (void)openFile(d.file("none"), IOMode::ReadMode); }).kind(), IOError::Kind::NoSuchThing);
  // The explicit length keeps the NUL in the string; passed on as a C string, the name would end
  // at "a" and a different file would be created.
  EXPECT_EQ(ioErrorOf([&] { (void)openFile(d.file(std::string("a\0b", 3)), IOMode::WriteMode); }).kind(),
            IOError::Kind::InvalidArgument);
}

TEST(Handles, TempFilesAreNewPrivateAndDistinct) {
  TempDir d;
  // Both calls use the same template, so the names can differ only by what openTempFile adds, and
  // the extension must stay at the end.
  auto [p1, h1] = openTempFile(d.path, "hist.tmp");
  auto [p2, h2] = openTempFile(d.path, "hist.tmp");
  EXPECT_NE(p1, p2);
  EXPECT_EQ(p1.substr(p1.size() - 4), ".tmp");
  struct stat st {};
  ASSERT_EQ(::stat(p1.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  hPutStr(h1, "z");
  hClose(h1);
  EXPECT_EQ(hGetContents(openFile(p1, IOMode::ReadMode)), "z");
}

TEST(Environment, GetEnvRaisesOnUnsetAndLookupAnswersNothing) {
  using namespace System::Environment;
  ::setenv("KERN_IO_TEST_VAR", "v\xc3\xa9", 1);
  EXPECT_EQ(getEnv("KERN_IO_TEST_VAR"), U"v\u00e9");
  ::unsetenv("KERN_IO_TEST_VAR");
  EXPECT_EQ(lookupEnv("KERN_IO_TEST_VAR"), std::nullopt);
  // The six characters include the NUL. The lookup answers nothing instead of cutting the name to
  // PATH, which is normally set.
  EXPECT_EQ(lookupEnv(std::string("PATH\0x", 6)), std::nullopt);
  IOError e = ioErrorOf([] { (void)getEnv("KERN_IO_TEST_VAR"); });
  EXPECT_STREQ(e.what(), "KERN_IO_TEST_VAR: getEnv: does not exist (no environment variable)");
}

TEST(Directory, QueriesListDotEntriesAndRefuseNul) {
  using namespace System::Directory;
  TempDir d;
  std::fclose(std::fopen(d.file("f").c_str(), "w"));
  ::mkdir(d.file("sub").c_str(), 0700);
  std::vector<std::string> names = getDirectoryContents(d.path);
  // Directory order is unspecified, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "f", "sub"}));
  EXPECT_TRUE(doesDirectoryExist(d.file("sub")));
  EXPECT_FALSE(doesDirectoryExist(d.file("f")));
  EXPECT_TRUE(doesFileExist(d.file("f")));
  EXPECT_FALSE(doesFileExist(d.file("sub")));
  // A missing path is a plain false here, whereas listing a missing directory raises.
  EXPECT_FALSE(doesFileExist(d.file("none")));
  // "sub\0x" would otherwise be asked as "sub".
  EXPECT_EQ(ioErrorOf([&] { (void)doesDirectoryExist(d.file(std::string("sub\0x", 5))); }).kind(),
            IOError::Kind::InvalidArgument);
  EXPECT_EQ(ioErrorOf([&] { (void)getDirectoryContents(d.file("none")); }).kind(), IOError::Kind::NoSuchThing);
  const char* old = std::getenv("HOME");
  // Copied before HOME changes, because setenv may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  ::setenv("HOME", "", 1);
  EXPECT_EQ(getHomeDirectory(), "");
  ::setenv("HOME", saved.c_str(), 1);
}

}  // namespace
