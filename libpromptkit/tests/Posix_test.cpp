/*
 * Checks the parts of the Posix backend that turn a terminal's bytes and settings into values: key
 * decoding, window size, text encodings and the opening of terminal handles. Key sequences go into
 * a tree, and decodeKeys walks input through it; window sizes come from a list of sources tried in
 * order. Pseudo-terminals and pipes stand in for the user's terminal, so device calls meet real
 * descriptors. TERM, ROWS, COLUMNS and LC_ALL belong to the whole process, so tests that change
 * them must not run side by side in one process.
 */
#include <System/Console/Promptly/Backend/Posix.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <sstream>

#include <Kern/Exception.hpp>
#include <System/Console/Promptly/Recover.hpp>
#include <sys/wait.h>
#include <stdexcept>

namespace {

namespace P = System::Console::Promptly::Backend::Posix;
using namespace System::Console::Promptly::Key;
using System::Console::Promptly::Term::Layout;

Key meta(Key k) { return metaKey(k); }
Key ctrl(BaseKey b) { return ctrlKey(simpleKey(b)); }

// A pseudo-terminal pair; the slave side is a real terminal for tcgetattr
// and TIOCGWINSZ.
struct Pty {
  int master = -1, slave = -1;
  Pty() {
    // O_NOCTTY, here and for the slave, keeps the pair from becoming the test process's
    // controlling terminal.
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    // EXPECT rather than ASSERT throughout, since ASSERT expands to a return statement that a
    // constructor does not accept.
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave, 0);
  }
  ~Pty() {
    ::close(master);
    if (slave >= 0) ::close(slave);
  }
  // Sets the size through the master; the pair shares one window size, so TIOCGWINSZ on the slave
  // reports it. A failed ASSERT leaves just this helper, not the test that called it.
  void setSize(unsigned short rows, unsigned short cols) const {
    winsize ws{rows, cols, 0, 0};
    ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &ws), 0);
  }
  // Reads the current attributes first, so that everything but the two control characters stays as
  // it was.
  void setErase(cc_t erase, cc_t kill) const {
    termios t{};
    ASSERT_EQ(::tcgetattr(slave, &t), 0);
    t.c_cc[VERASE] = erase;
    t.c_cc[VKILL] = kill;
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &t), 0);
  }
  // A handle on a duplicate, so the handle's closing leaves slave open.
  System::IO::Handle handle() const { return System::IO::Handle::fromFd(::dup(slave), "pty"); }
};

// Sets a variable for a scope, or unsets it when the value is null. The destructor unsets it and
// does not bring back an earlier value. The name is kept as a pointer, so the string must outlive
// the object; the tests pass literals.
struct Env {
  const char* name;
  Env(const char* n, const char* v) : name(n) {
    if (v != nullptr)
      ::setenv(n, v, 1);
    else
      ::unsetenv(n);
  }
  ~Env() { ::unsetenv(name); }
};

TEST(KeyTree, BuiltinDecodingTable) {
  const P::TreeMap t = P::treeFromSequences(P::builtinKeySequences());
  // Where no sequence matches, ESC joins the character after it as a meta key and decoding resumes
  // behind that one. So "\x1b[1;5", cut off before its final letter, gives meta-[ and then '1',
  // ';' and '5' singly. ESC before a whole sequence makes that key meta, and ESC at the end of
  // input stands for itself.
  struct Case {
    const char32_t* in;
    std::vector<Key> keys;
  } cases[] = {
      {U"", {}},
      {U"abc", {simpleChar(U'a'), simpleChar(U'b'), simpleChar(U'c')}},
      {U"\x1b[A", {simpleKey(UpKey)}},
      {U"\x1b[1;5C", {ctrl(RightKey)}},
      {U"\x1b[OD", {ctrl(LeftKey)}},
      {U"\b", {simpleKey(Backspace)}},
      {U"\x1bx", {metaChar(U'x')}},
      {U"\x1b", {simpleChar(0x1B)}},
      {U"\x1b\x1b", {metaChar(0x1B)}},
      {U"\x1b\x1b[D", {meta(simpleKey(LeftKey))}},
      {U"\x1b[", {metaChar(U'[')}},
      {U"\x1b[1;5", {metaChar(U'['), simpleChar(U'1'), simpleChar(U';'), simpleChar(U'5')}},
      {U"\x1b[A\x1b[B", {simpleKey(UpKey), simpleKey(DownKey)}},
      {U"x\x1b", {simpleChar(U'x'), simpleChar(0x1B)}},
      {U"\x7f", {simpleChar(0x7F)}},
  };
  for (const auto& c : cases) EXPECT_EQ(P::decodeKeys(t, c.in), c.keys) << Kern::toUtf8(Kern::String(c.in));
}

TEST(KeyTree, ShorterSequenceDoesNotCatchAFailedLongerOne) {
  const Key k = simpleKey(FunKey(7));
  auto seqs = P::builtinKeySequences();
  // Gives a key to a prefix of the arrow sequences. It counts when input ends there, but in
  // "\x1b[x" the walk goes on to 'x', fails, and does not fall back to this key: the result is
  // meta-[ and 'x'.
  seqs.emplace_back(U"\x1b[", k);
  const P::TreeMap t = P::treeFromSequences(seqs);
  EXPECT_EQ(P::decodeKeys(t, U"\x1b["), std::vector<Key>{k});
  EXPECT_EQ(P::decodeKeys(t, U"\x1b[D"), std::vector<Key>{simpleKey(LeftKey)});
  EXPECT_EQ(P::decodeKeys(t, U"\x1b[x"), (std::vector<Key>{metaChar(U'['), simpleChar(U'x')}));
}

TEST(KeyTree, InsertionIsAValueAndReplacesEqualSequences) {
  const P::TreeMap a = P::treeFromSequences({{U"ab", simpleChar(U'1')}});
  // Inserting returns a new tree, so a must still answer '1' after b replaces the same sequence
  // with '2'.
  const P::TreeMap b = P::treeInsert(U"ab", simpleChar(U'2'), a);
  const P::TreeMap c = P::treeInsert(U"a", simpleChar(U'3'), b);
  EXPECT_EQ(P::matchSequence(a, U"abz")->first, simpleChar(U'1'));
  // The second half of the pair is the number of characters used: 2 of the 3 in "abz", leaving 'z'
  // for the next step.
  EXPECT_EQ(P::matchSequence(b, U"abz"), std::make_optional(std::pair{simpleChar(U'2'), std::size_t{2}}));
  EXPECT_EQ(P::matchSequence(c, U"a"), std::make_optional(std::pair{simpleChar(U'3'), std::size_t{1}}));
  EXPECT_EQ(P::matchSequence(c, U"ab")->first, simpleChar(U'2'));
  // "a" is an inner node without a key in this tree, so reaching it is no match.
  EXPECT_FALSE(P::matchSequence(a, U"a"));
  EXPECT_FALSE(P::matchSequence(a, U""));
  try {
    (void)P::treeInsert(U"", simpleChar(U'x'), a);
    ADD_FAILURE();
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Can't insert empty list into a treemap!");
  }
}

TEST(KeyTree, PrintedFormAndLines) {
  const P::TreeMap t = P::treeFromSequences({{U"ab", simpleChar(U'x')}, {U"\x1b", simpleKey(UpKey)}});
  std::ostringstream os;
  os << t;
  EXPECT_EQ(os.str().rfind("TreeMap fromList [('\\ESC',", 0), 0u) << os.str();
  const std::vector<Kern::String> lines = P::mapLines(t);
  // Two lines for ESC and its key, then 'a', its Nothing, the child 'b' and that child's key.
  // Siblings come in character order, and indentation grows by one space a level.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], U"'\\ESC'");
  EXPECT_EQ(lines[2], U"'a'");
  EXPECT_EQ(lines[3], U" Nothing");
  EXPECT_EQ(lines[4], U" 'b'");
  EXPECT_EQ(lines[5].rfind(U"  Just ", 0), 0u);
}

TEST(KeyTree, SourcesAndPrecedenceOnARealTerminal) {
  Pty pty;
  pty.setErase(0x7F, 0x15);
  Env term("TERM", "xterm");
  System::Console::Promptly::Prefs::Prefs p;
  // Stored newest first: the file had the K line, then the Right line.
  const Key k = simpleKey(FunKey(3));
  // Earlier entries win, so "\x1b[D" ends as RightKey although the last entry, for xterm, maps it
  // to k. The vt100 entry does not apply under TERM=xterm, which leaves "\x1b[B" as the builtin
  // DownKey.
  p.customKeySequences = {{std::nullopt, U"\x1b[D", simpleKey(RightKey)},
                          {Kern::String(U"vt100"), U"\x1b[B", k},
                          {Kern::String(U""), U"", k},
                          {Kern::String(U"xterm"), U"\x1b[D", k}};
  // The empty sequence has to be dropped on the way, because treeInsert throws on one. The 0x7F
  // entry loses to the terminal's own erase character, hence Backspace below.
  const std::vector<P::KeySequence> terminal{{U"\x1bOA", simpleKey(UpKey)}, {U"", simpleKey(Home)}, {U"\x7f", k}};
  const P::TreeMap t = P::collectKeySequences(pty.handle(), terminal, p);
  EXPECT_EQ(P::decodeKeys(t, U"\x7f\x15"), (std::vector<Key>{simpleKey(Backspace), simpleKey(KillLine)}));
  EXPECT_EQ(P::decodeKeys(t, U"\x1b[D\x1bOA\x1b[B"),
            (std::vector<Key>{simpleKey(RightKey), simpleKey(UpKey), simpleKey(DownKey)}));

  // _POSIX_VDISABLE marks a control character as switched off. It must yield no sequence, and 0x15
  // then decodes as a plain character.
  pty.setErase(_POSIX_VDISABLE, _POSIX_VDISABLE);
  EXPECT_TRUE(P::terminalControlKeys(pty.handle()).empty());
  const P::TreeMap plain = P::collectKeySequences(pty.handle(), {}, {});
  EXPECT_EQ(P::decodeKeys(plain, U"\x15"), std::vector<Key>{simpleChar(0x15)});
}

TEST(KeyTree, CustomSequenceForTheEmptyTerminalNameAppliesWithTermUnset) {
  Env term("TERM", nullptr);
  System::Console::Promptly::Prefs::Prefs p;
  // An unset TERM counts as the empty name: the first entry is chosen and the xterm one left out.
  p.customKeySequences = {{Kern::String(U""), U"q", simpleKey(Home)}, {Kern::String(U"xterm"), U"r", simpleKey(End)}};
  EXPECT_EQ(P::termCustomKeySequences(p), (std::vector<P::KeySequence>{{U"q", simpleKey(Home)}}));
}

TEST(KeyTree, NotATerminalOrNotADescriptor) {
  // A pipe has a descriptor but no terminal attributes, so the terminal query itself fails. The
  // handle without a descriptor fails before any system call, which is why its error carries no
  // errno.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[1]);
  const auto pipeIn = System::IO::Handle::fromFd(fds[0], "pipe");
  EXPECT_THROW((void)P::terminalControlKeys(pipeIn), Kern::IOError);
  try {
    (void)P::terminalControlKeys(System::IO::Handle::withoutFd("mem"));
    ADD_FAILURE();
  } catch (const Kern::IOError& e) {
    EXPECT_EQ(e.kind(), Kern::IOError::Kind::IllegalOperation);
    EXPECT_EQ(e.location(), "unsafeHandleToFd");
    EXPECT_EQ(e.description(), "handle is not a file descriptor");
    EXPECT_FALSE(e.errnoValue());
  }
}

TEST(KeyTree, BlockHoldsWhatArrivedTogether) {
  Pty pty;
  termios t{};
  ASSERT_EQ(::tcgetattr(pty.slave, &t), 0);
  ::cfmakeraw(&t);
  // Without raw mode the line discipline would hold the bytes back until a newline, and the read
  // would not see them.
  ASSERT_EQ(::tcsetattr(pty.slave, TCSANOW, &t), 0);
  const auto h = pty.handle();
  ASSERT_EQ(::write(pty.master, "\x1b[Ax", 4), 4);
  ::usleep(20000);
  EXPECT_EQ(P::readKeyBlock(h), U"\x1b[Ax");
}

TEST(WindowSize, SourcesTable) {
  using Src = P::SizeSource;
  const auto give = [](std::optional<Layout> l) -> Src { return [l] { return l; }; };
  // A size is taken when both sides exceed 2: {3, 3} passes, while {3, 2} and {2, 30} move on to
  // the next source. With no source left the answer is 80 by 24.
  struct Case {
    std::vector<Src> sources;
    Layout want;
  } cases[] = {
      {{}, {80, 24}},
      {{give(std::nullopt)}, {80, 24}},
      {{give(Layout{0, 0})}, {80, 24}},
      {{give(Layout{3, 3})}, {3, 3}},
      {{give(Layout{3, 2}), give(Layout{100, 50})}, {100, 50}},
      {{give(Layout{2, 30})}, {80, 24}},
      {{give(Layout{120, 40}), give(Layout{100, 50})}, {120, 40}},
  };
  for (const auto& c : cases) EXPECT_EQ(P::tryGetLayouts(c.sources), c.want);
}

TEST(WindowSize, EnvironmentTable) {
  // Layout holds the width first, so ROWS=40 and COLUMNS=120 give {120, 40}. Both variables must
  // parse in full; "8O" ends in a letter and fails. A negative number does parse, and
  // tryGetLayouts is what turns it down.
  struct Case {
    const char* rows;
    const char* cols;
    std::optional<Layout> want;
  } cases[] = {
      {"3", "3", Layout{3, 3}},     {"40", "120", Layout{120, 40}}, {"40", nullptr, std::nullopt},
      {nullptr, "80", std::nullopt}, {"abc", "80", std::nullopt},   {"24", "8O", std::nullopt},
      {"-5", "80", Layout{80, -5}},
  };
  for (const auto& c : cases) {
    Env r("ROWS", c.rows), k("COLUMNS", c.cols);
    EXPECT_EQ(P::windowSizeFromEnvironment(), c.want) << (c.rows ? c.rows : "-") << ' ' << (c.cols ? c.cols : "-");
  }
  Env r("ROWS", "-5"), k("COLUMNS", "80");
  EXPECT_EQ(P::tryGetLayouts({P::windowSizeFromEnvironment}), P::fallbackLayout);
}

TEST(WindowSize, DeviceWinsAndAZeroSizeIsPassedOver) {
  Pty pty;
  const auto h = pty.handle();
  Env r("ROWS", "30"), k("COLUMNS", "90");
  // The first source captures h by reference, so h has to outlive the list.
  const std::vector<P::SizeSource> sources{[&] { return P::windowSizeFromDevice(h); }, P::windowSizeFromEnvironment};
  pty.setSize(40, 120);
  EXPECT_EQ(P::tryGetLayouts(sources), (Layout{120, 40}));
  pty.setSize(0, 0);
  EXPECT_EQ(P::windowSizeFromDevice(h), (Layout{0, 0}));
  // The device answers {0, 0}, which is a value but too small, so the environment's 30 rows and 90
  // columns are used.
  EXPECT_EQ(P::tryGetLayouts(sources), (Layout{90, 30}));
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[1]);
  EXPECT_FALSE(P::windowSizeFromDevice(System::IO::Handle::fromFd(fds[0], "pipe")));
}

}  // namespace

namespace {

namespace E = System::Console::Promptly::Backend::Posix::Encoder;
namespace IO = System::IO;

struct PipeHandles {
  IO::Handle r, w;
  static PipeHandles open() {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    return {IO::Handle::fromFd(fds[0], "pipe-r"), IO::Handle::fromFd(fds[1], "pipe-w")};
  }
};

TEST(Encoding, ToleratesBadBytesAndUnwritableCharacters) {
  ::setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(E::promptlyEncoding().textEncodingName, "UTF-8");
  // 0xFF cannot occur in UTF-8. It must become one U+FFFD without swallowing the 'b' after it,
  // both in a direct decode and through a handle.
  const std::uint8_t bad[] = {0x61, 0xFF, 0x62};
  EXPECT_EQ(Kern::TextCodec::decodeAll(E::promptlyEncoding(), bad, 3), U"a\uFFFDb");

  const PipeHandles p = PipeHandles::open();
  const E::ExternalHandle in = E::externalHandle(p.r);
  ASSERT_EQ(::write(p.w.fd(), bad, 3), 3);
  E::withCodingMode(in, [&] {
    EXPECT_EQ(IO::hGetChar(p.r), U'a');
    EXPECT_EQ(IO::hGetChar(p.r), 0xFFFDu);
    EXPECT_EQ(IO::hGetChar(p.r), U'b');
  });

  // An encoding that cannot write U+00E9, as a C locale's could not.
  ::setenv("LC_ALL", "C", 1);
  // Built while LC_ALL is still "C"; the checks below use this object after the variable is gone.
  const auto ascii = System::Console::Promptly::Recover::transliterateFailure(Kern::TextCodec::localeEncoding());
  ::unsetenv("LC_ALL");
  EXPECT_EQ(ascii.textEncodingName, "ANSI_X3.4-1968");
  const auto bytes = Kern::TextCodec::encodeAll(ascii, U"x\u00e9y");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "x?y");
  // In ASCII the two bytes of a UTF-8 é are two separate errors, so two replacement characters
  // come out.
  const std::uint8_t high[] = {0x41, 0xC3, 0xA9};
  EXPECT_EQ(Kern::TextCodec::decodeAll(ascii, high, 3), U"A\uFFFD\uFFFD");
}

TEST(Encoding, OtherModeHandleGetsItsOwnEncodingBack) {
  const PipeHandles p = PipeHandles::open();
  const E::ExternalHandle other = E::externalHandle(p.w);
  const auto utf16 = Kern::TextCodec::mkUTF16LE(Kern::TextCodec::CodingFailureMode::ErrorOnCodingFailure);
  // A handle in binary mode has no encoding, which is reported here as "binary".
  const auto nameOf = [&] {
    const auto e = IO::hGetEncoding(p.w);
    return e ? e->textEncodingName : std::string("binary");
  };
  IO::hSetBinaryMode(p.w, true);
  EXPECT_THROW(E::withCodingMode(other, [&] {
                 EXPECT_EQ(nameOf(), E::promptlyEncoding().textEncodingName);
                 IO::hSetEncoding(p.w, utf16);  // an inner change is undone too
                 throw std::runtime_error("out");
               }),
               std::runtime_error);
  EXPECT_EQ(nameOf(), "binary");

  IO::hSetEncoding(p.w, utf16);
  E::withCodingMode(other, [&] {
    // The inner scope puts back what it found, which is the outer scope's encoding, so the outer
    // one still holds afterwards. UTF-16LE returns when the outer scope ends.
    E::withCodingMode(other, [&] { EXPECT_EQ(nameOf(), E::promptlyEncoding().textEncodingName); });
    EXPECT_EQ(nameOf(), E::promptlyEncoding().textEncodingName);
  });
  EXPECT_EQ(nameOf(), "UTF-16LE");

  // A CodingMode handle is neither read nor set.
  const E::ExternalHandle coding{E::ExternalMode::CodingMode, p.w};
  EXPECT_EQ(E::withCodingMode(coding, [&] { return nameOf(); }), "UTF-16LE");
}

TEST(Handles, NoTerminalGivesNothing) {
  // Standard input of a test run is not a terminal; a child without a
  // controlling terminal cannot open "/dev/tty" either.
  if (!IO::hIsTerminalDevice(IO::stdinHandle())) {
    EXPECT_FALSE(P::stdinTTYHandles());
  }
  // The child calls setsid to lose its controlling terminal, which the test process itself must
  // keep. It reports through its exit status, and _exit skips the exit handlers and stream
  // flushing inherited from the parent.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    ::_exit(P::ttyHandles() || P::stdinTTYHandles() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // WIFEXITED comes first because WEXITSTATUS means nothing for a child ended by a signal.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
