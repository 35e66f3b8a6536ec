// Actions write their builder's text; the report parsers and getReport's errors.
#include <fcntl.h>
#include <unistd.h>

#include <sstream>

#include <System/Console/ANSI.hpp>

#include "KernTest.hpp"

namespace {

namespace A = System::Console::ANSI;
using KernTest::errorText;

// What the actions write to a handle over a pipe, once flushed.
template <class F>
std::string written(F&& act) {
  // The read loop starts only after `act` has returned, so what the actions write has to fit in
  // the pipe's own buffer; more would block the writer for good.
  int p[2];
  EXPECT_EQ(pipe(p), 0);
  {
    const auto h = System::IO::Handle::fromFd(p[1], "pipe");
    act(h);
    // Closing flushes the handle and closes the write end. Without that the loop below would never
    // see end of file, since `read` returns 0 only once no writer is left.
    System::IO::hClose(h);
  }
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(p[0], buf, sizeof buf)) > 0;) out.append(buf, std::size_t(n));
  close(p[0]);
  return out;
}

// The count of 0 and the underline layer add nothing to the expected text, so the cursor position
// is followed directly by the italic code. Row 0, column 0 comes out as `1;1`.
TEST(Actions, WriteTheBuilderTextToHandlesAndStreams) {
  EXPECT_EQ(written([](const auto& h) {
              A::hSetCursorPosition(h, 0, 0);
              A::hCursorUp(h, 0);
              A::hReportLayerColor(h, A::LayerUnderline);
              A::hSetSGR(h, {A::SetItalic{true}});
              A::hHyperlink(h, "u", "t");
            }),
            "\x1b[1;1H\x1b[3m\x1b]8;;u\x1b\\t\x1b]8;;\x1b\\");
  std::ostringstream os;
  A::hClearScreen(os);
  A::hScrollPageDown(os, 0);
  A::hSetTitle(os, "t");
  EXPECT_EQ(os.str(), "\x1b[2J\x1b]0;t\x1b\\");
}

TEST(Actions, AHandleHoldsTheTextUntilFlushed) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  const auto h = System::IO::Handle::fromFd(p[1], "pipe");
  System::IO::hSetBuffering(h, System::IO::BlockBuffering());
  A::hSetSGR(h, {A::ResetAttributes{}});
  // With the read end non-blocking, an empty pipe gives -1 at once; a blocking read would hang
  // here, before the flush.
  fcntl(p[0], F_SETFL, O_NONBLOCK);
  char c;
  EXPECT_EQ(read(p[0], &c, 1), -1);
  System::IO::hFlush(h);
  EXPECT_EQ(read(p[0], &c, 1), 1);
  close(p[0]);
}

TEST(Reports, Parsers) {
  auto pos = [](const char* s) { return Kern::readP_to_S(A::cursorPosition(), Kern::String(s)); };
  // The parser gives a list of results, each a value paired with the input left over. One entry
  // means the report reads in one way only.
  ASSERT_EQ(pos("\x1b[12;40R").size(), 1u);
  // The numbers stay as the terminal sent them, counted from 1.
  EXPECT_EQ(pos("\x1b[12;40R")[0].first, (std::pair<std::int64_t, std::int64_t>{12, 40}));
  EXPECT_EQ(Kern::toUtf8(pos("\x1b[1;2Rrest")[0].second), "rest");
  // These lack a row, a column, the semicolon or the escape character. The last has a whole report
  // after a broken one, which must not be skipped to.
  for (const char* s : {"\x1b[;40R", "\x1b[12;R", "\x1b[12:40R", "[12;40R", "\x1b[5;7\x1b[5;7R"})
    EXPECT_TRUE(pos(s).empty()) << s;
  using C = Data::Colour::RGB::RGB<std::uint16_t>;
  auto col = [](A::Layer l, const char* s) { return Kern::readP_to_S(A::layerColor(l), Kern::String(s)); };
  EXPECT_EQ(col(A::LayerBackground, "\x1b]11;rgb:ffff/0000/8080\x07")[0].first, (C{65535, 0, 32896}));
  // Shorter channels fill the high bits of the 16: `ff` becomes 0xff00, 65280, and the single
  // digit `F` below becomes 0xf000, 61440.
  EXPECT_EQ(col(A::LayerForeground, "\x1b]10;rgb:ff/00/80\x1b\\")[0].first, (C{65280, 0, 32768}));
  EXPECT_EQ(col(A::LayerForeground, "\x1b]10;rgb:F/0/8\x07")[0].first, (C{61440, 0, 32768}));
  EXPECT_EQ(col(A::LayerUnderline, "\x1b];rgb:1/2/3\x07")[0].first, (C{4096, 8192, 12288}));
  // In turn: channels of unequal length, five digits, the background's number for a foreground
  // query, empty channels, and no terminator.
  for (const char* s : {"\x1b]10;rgb:ffff/ff/ffff\x07", "\x1b]10;rgb:fffff/fffff/fffff\x07", "\x1b]11;rgb:f/0/8\x07",
                        "\x1b]10;rgb://\x07", "\x1b]10;rgb:f/0/8"})
    EXPECT_TRUE(col(A::LayerForeground, s).empty()) << s;
}

TEST(Reports, Errors) {
  try {
    (void)A::Internal::getReport(U"\x1b[", {});
    FAIL();
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "getReport requires a list of terminating sequences.");
    ASSERT_TRUE(e.callStack());
    EXPECT_EQ(e.callStack()->at(0).loc.file, "unix/System/Console/ANSI/Internal");
    EXPECT_EQ(e.callStack()->at(0).loc.startLine, 34);
  }
  EXPECT_EQ(errorText([] { (void)A::getReportedLayerColor(A::LayerUnderline); }),
            "getReportedLayerColor does not support underlining.");
}

}  // namespace
