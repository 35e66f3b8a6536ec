/*
 * Checks the terminfo drawing at two levels. The redraw tests run it against a recording screen,
 * which takes capability requests as plain values, so that moves, wrapping and clearing can be
 * compared without a terminal. The later tests turn the same requests into bytes for installed and
 * freshly compiled terminal descriptions and read them back through a pipe. A Draw keeps the
 * cursor position and the row lengths, each Term operation reads and updates both, and most tests
 * compare this account as well as the output. Window size, choice of backend and keypad strings
 * are checked last.
 */
#include <System/Console/Promptly/Backend/Terminfo.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <stdexcept>

#include <System/Console/Promptly/LineState.hpp>

#include "TermEnv.hpp"

namespace {

namespace T = System::Console::Promptly::Backend::Terminfo;
namespace C = System::Console::Promptly::Backend::TermCaps;
namespace P = System::Console::Promptly::Backend::Posix;
namespace L = System::Console::Promptly::LineState;
namespace K = System::Console::Promptly::Key;
namespace IO = System::IO;
using System::Console::Promptly::Term::Layout;
using T::Cap;
using T::CapOutput;
using T::TermPos;
using T::TermRows;
using Kind = Cap::Kind;

// The capability requests of the redraw, by the names the drawing uses.
Cap text(const char32_t* s) { return Cap{Kind::Text, 0, s}; }
// A distance of zero is a valid request: the expected outputs below hold leftA(0) wherever the
// redraw ends with the cursor already in place.
Cap leftA(std::int64_t n) { return Cap{Kind::LeftA, n, {}}; }
Cap rightA(std::int64_t n) { return Cap{Kind::RightA, n, {}}; }
Cap upA(std::int64_t n) { return Cap{Kind::UpA, n, {}}; }
const Cap el{Kind::ClearToLineEnd, 0, {}};
const Cap nl{Kind::Nl, 0, {}};
const Cap cr{Kind::Cr, 0, {}};
const Cap wrap{Kind::WrapLine, 0, {}};

// The cursor stands between the two parts, so line(U"pqab", U"c") has it on the c, with four cells
// to its left.
L::LineChars line(const char32_t* before, const char32_t* after) {
  return {L::stringToGraphemes(before), L::stringToGraphemes(after)};
}
// The second argument is the last row in use. It is given apart from the map because entries below
// it may remain after a line gets shorter.
TermRows rows(std::map<std::int64_t, std::int64_t> m, std::int64_t last) { return TermRows{std::move(m), last}; }

// A drawing context at a settable size, recording each write.
struct Screen {
  std::int64_t width = 80, height = 24;
  std::vector<CapOutput> writes;
  // Both lambdas hold this: the size is read at each call and the writes land in this object's
  // vector, so a Screen must stay where it was built.
  std::shared_ptr<T::Draw> d = std::make_shared<T::Draw>([this] { return Layout{width, height}; },
                                                         [this](const CapOutput& c) { writes.push_back(c); });
  // Built from d, so it has to be declared after it. Tests draw through term and look at the
  // account through d.
  System::Console::Promptly::Term::Term term = T::drawTerm(d);
  // The default initializers have already made d and term by the time the body runs; the body only
  // replaces the account they start from.
  Screen(std::int64_t w, TermRows r, TermPos p) : width(w) {
    d->rows() = std::move(r);
    d->pos() = p;
  }
  Screen() = default;
};

TEST(TerminfoState, TextForms) {
  EXPECT_EQ(Kern::show(TermPos{-1, 3}), U"TermPos {termRow = -1, termCol = 3}");
  EXPECT_EQ(Kern::show(T::homePos), U"TermPos {termRow = 0, termCol = 0}");
  Kern::String atArg;
  // At precedence 11, that of a constructor's argument, the record is put in parentheses; the
  // plain show above leaves them out.
  Kern::showsPrec(11, T::homePos, atArg);
  EXPECT_EQ(atArg, U"(TermPos {termRow = 0, termCol = 0})");
  EXPECT_EQ(Kern::show(T::emptyRows()), U"TermRows {rowLengths = fromList [], lastRow = 0}");
  EXPECT_EQ(Kern::show(rows({{0, 10}, {1, 4}}, 1)), U"TermRows {rowLengths = fromList [(0,10),(1,4)], lastRow = 1}");
  EXPECT_EQ(Kern::show(std::vector<TermPos>{{0, 1}, {2, 3}}),
            U"[TermPos {termRow = 0, termCol = 1},TermPos {termRow = 2, termCol = 3}]");
  // A row with no entry counts as zero cells rather than failing.
  EXPECT_EQ(T::cellsOnRow(rows({{1, 4}}, 1), 0), 0);
  // Recording a row also makes it the last one: row 0 goes from 3 to 7 cells and lastRow from 2 to
  // 0, while the entry for row 2 stays.
  EXPECT_EQ(T::recordRow(rows({{0, 3}, {2, 5}}, 2), 0, 7), rows({{0, 7}, {2, 5}}, 0));
}

// A catch handler and the release of a failed use start from the states of
// their start; a batch that fails writes nothing and changes nothing.
TEST(TerminfoState, FailuresRollTheStateBack) {
  Screen s(80, rows({{0, 4}}, 0), {0, 4});
  // The body moves to column 3 before it throws, yet the handler reads column 4, the column from
  // before the body ran.
  const int got = s.d->catchRestoring<std::runtime_error>(
      [&]() -> int {
        s.d->pos() = {3, 3};
        throw std::runtime_error("x");
      },
      [&](const std::runtime_error&) { return static_cast<int>(s.d->pos().termCol); });
  EXPECT_EQ(got, 4);
  TermPos seenByRelease{};
  // The acquire step moves to {0, 1} and the use to {5, 5} before failing. The release sees {0,
  // 1}: what the acquire did is kept and what the use did is undone.
  EXPECT_THROW((void)s.d->generalBracket([&] { s.d->pos() = {0, 1}; return 0; },
                                         [&](int, const auto&) { seenByRelease = s.d->pos(); return 0; },
                                         [&](int) -> int {
                                           s.d->pos() = {5, 5};
                                           throw std::runtime_error("use");
                                         }),
               std::runtime_error);
  EXPECT_EQ(seenByRelease, (TermPos{0, 1}));
  // On success the use's result comes first and the release's second: the acquire gives 1, the use
  // 2, and the release gets that 2 and gives 3. The position set by the use stays.
  const auto [b, c] = s.d->generalBracket([] { return 1; }, [&](int, const auto& ec) { return ec.value() + 1; },
                                          [&](int a) { s.d->pos() = {0, 9}; return a + 1; });
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(s.d->pos(), (TermPos{0, 9}));

  s.d->pos() = {0, 4};
  // The text is queued before the throw, so this shows that output and account are both held back
  // until the batch ends normally.
  EXPECT_THROW(T::runDrawBatch(*s.d,
                               [&](T::DrawBatch& batch) {
                                 T::writeWrapped(batch, L::stringToGraphemes(U"abc"));
                                 throw std::runtime_error("in batch");
                               }),
               std::runtime_error);
  EXPECT_TRUE(s.writes.empty());
  EXPECT_EQ(s.d->pos(), (TermPos{0, 4}));
  EXPECT_EQ(s.d->rows(), rows({{0, 4}}, 0));
}

// Each case starts from an account and gives the whole output and the account after it. In the
// wrapped deletion, 25 cells at width 10 fill rows of 10, 10 and 5; going back 23 cells from {2,
// 5} ends at {0, 2}. The three rows are then cleared downwards and the cursor returns. Rows 1 and
// 2 keep their lengths, but lastRow becomes 0. At an exact fill the cursor is on row 1 while
// lastRow is still 0.
TEST(TerminfoRedraw, LineDifferencesTable) {
  const Kern::String nine = U"abcdefghi";
  struct Case {
    const char* what;
    std::int64_t width;
    TermRows rowsBefore;
    TermPos posBefore;
    L::LineChars from, to;
    CapOutput out;
    TermPos posAfter;
    TermRows rowsAfter;
  } cases[] = {
      {"unchanged", 80, rows({{0, 4}}, 0), {0, 4}, line(U"pqab", U""), line(U"pqab", U""), {}, {0, 4}, rows({{0, 4}}, 0)},
      {"typing at the end", 80, rows({{0, 4}}, 0), {0, 4}, line(U"pqab", U""), line(U"pqabc", U""),
       {text(U"c"), leftA(0)}, {0, 5}, rows({{0, 5}}, 0)},
      {"one left", 80, rows({{0, 5}}, 0), {0, 5}, line(U"pqabc", U""), line(U"pqab", U"c"), {leftA(1)}, {0, 4},
       rows({{0, 5}}, 0)},
      {"one right", 80, rows({{0, 5}}, 0), {0, 4}, line(U"pqab", U"c"), line(U"pqabc", U""), {rightA(1)}, {0, 5},
       rows({{0, 5}}, 0)},
      {"exact fill", 10, {}, {0, 0}, line(U"", U""), line(U"abcdefghij", U""), {text(U"abcdefghij"), wrap, leftA(0)},
       {1, 0}, rows({{0, 10}}, 0)},
      {"wide grapheme at the margin", 10, {}, {0, 0}, line(U"", U""), line(U"abcdefghi\u4e2d", U""),
       {text(nine.c_str()), text(U" "), text(U"\u4e2d"), leftA(0)}, {1, 2}, rows({{0, 9}, {1, 2}}, 1)},
      {"several rows: a wide grapheme pushed over, combining marks, full rows", 4, {}, {0, 0}, line(U"", U""),
       line(U"abc\u4e2dde\u0301\u4e2d\u4e2df", U""),
       {text(U"abc"), text(U" "), text(U"\u4e2dde\u0301"), wrap, text(U"\u4e2d\u4e2d"), wrap, text(U"f"), leftA(0)},
       {3, 1}, rows({{0, 3}, {1, 4}, {2, 4}, {3, 1}}, 3)},
      {"shortening at the end", 80, rows({{0, 8}}, 0), {0, 8}, line(U"pqabcdef", U""), line(U"pqabc", U""),
       {leftA(3), el, leftA(0)}, {0, 5}, rows({{0, 5}}, 0)},
      {"deleting wrapped text", 10, rows({{0, 10}, {1, 10}, {2, 5}}, 2), {2, 5},
       line(U"> abcdefghijklmnopqrstuvw", U""), line(U"> ", U""),
       {cr, upA(2), rightA(2), el, nl, el, nl, el, cr, upA(2), rightA(2)}, {0, 2}, rows({{0, 2}, {1, 10}, {2, 5}}, 0)},
      {"insert in the middle", 80, rows({{0, 5}}, 0), {0, 3}, line(U"pqa", U"bc"), line(U"pqaX", U"bc"),
       {text(U"X"), text(U"bc"), leftA(2)}, {0, 4}, rows({{0, 6}}, 0)},
  };
  for (const Case& c : cases) {
    Screen s(c.width, c.rowsBefore, c.posBefore);
    s.term.drawLineDiff(c.from, c.to);
    // Stops the test here, because writes[0] is read next. An unchanged line also makes one write,
    // an empty one.
    ASSERT_EQ(s.writes.size(), 1U) << c.what;
    EXPECT_EQ(s.writes[0], c.out) << c.what << ": " << Kern::toUtf8(Kern::show(s.writes[0]));
    EXPECT_EQ(s.d->pos(), c.posAfter) << c.what << ": " << s.d->pos();
    EXPECT_EQ(s.d->rows(), c.rowsAfter) << c.what << ": " << s.d->rows();
  }
}

// Moves count cells by the recorded row lengths, not the width. From {1, 4}, going back 5 uses the
// 4 cells of row 1 and one of the 10 on row 0, ending at column 9. If row 0 holds only 9, because
// a wide grapheme was pushed over, going back 2 from {1, 2} ends at column 9 too. A move past the
// start of row 0 is not clamped: 3 back from column 1 gives -2.
TEST(TerminfoRedraw, MovesFromTheAccount) {
  struct Case {
    TermRows r;
    TermPos from;
    std::int64_t by;
    TermPos to;
    CapOutput out;
  } cases[] = {
      {rows({{0, 10}, {1, 4}}, 1), {1, 4}, -4, {1, 0}, {leftA(4)}},
      {rows({{0, 10}, {1, 4}}, 1), {1, 4}, -5, {0, 9}, {cr, upA(1), rightA(9)}},
      {rows({{0, 9}, {1, 2}}, 1), {1, 2}, -2, {0, 9}, {cr, upA(1), rightA(9)}},
      {rows({{0, 10}, {1, 4}}, 1), {0, 8}, 2, {1, 0}, {cr, nl, rightA(0)}},
      {rows({{0, 4}}, 0), {0, 1}, -3, {0, -2}, {leftA(3)}},
  };
  for (const auto& c : cases) {
    Screen s(10, c.r, c.from);
    T::runDrawBatch(*s.d, [&](T::DrawBatch& b) { T::moveCursorBy(b, c.by); });
    EXPECT_EQ(s.d->pos(), c.to) << c.from << " by " << c.by;
    EXPECT_EQ(s.writes.at(0), c.out) << c.from << " by " << c.by;
  }
  // A column beyond the width takes nothing on its row and goes on below.
  Screen s(10, rows({{0, 12}}, 0), {0, 12});
  // Column 12 at width 10 leaves no room, hence the two empty texts before "ab" appears on row 1.
  // The recorded 12 cells of row 0 are left as they were.
  T::runDrawBatch(*s.d, [&](T::DrawBatch& b) { T::writeWrapped(b, L::stringToGraphemes(U"ab")); });
  EXPECT_EQ(s.writes.at(0), (CapOutput{text(U""), text(U""), text(U"ab")}));
  EXPECT_EQ(s.d->pos(), (TermPos{1, 2}));
  EXPECT_EQ(s.d->rows(), rows({{0, 12}, {1, 2}}, 1));
}

// A row always takes a grapheme, so writing ends however narrow the window.
TEST(TerminfoRedraw, NarrowWidthsEnd) {
  // At width 1 each two-cell grapheme gets a row of its own, so two of them end at {2, 0}. Zero
  // and negative widths likewise advance one row for each grapheme.
  struct Case {
    std::int64_t width;
    const char32_t* s;
    TermPos end;
  } cases[] = {{1, U"\u4e2d\u4e2d", {2, 0}}, {0, U"ab", {2, 0}}, {-3, U"a", {1, 0}}, {2, U"\u4e2d\u4e2d", {2, 0}},
               {1, U"abc", {3, 0}}};
  for (const auto& c : cases) {
    Screen s(c.width, {}, T::homePos);
    s.term.drawLineDiff({}, line(c.s, U""));
    EXPECT_EQ(s.d->pos(), c.end) << c.width;
    s.term.reposition(Layout{}, line(c.s, U"x"));
    EXPECT_EQ(s.writes.size(), 2U);
  }
}

TEST(TerminfoRedraw, Repositioning) {
  // The cursor is on row 0 and the last row is 2, so two newlines lead down to it. The lower rows
  // are cleared on the way up, and the line is drawn again from an empty account.
  Screen s(80, rows({{0, 80}, {1, 80}, {2, 3}}, 2), {0, 4});
  s.term.reposition(Layout{40, 24}, line(U"ab", U""));
  EXPECT_EQ(s.writes.at(0), (CapOutput{cr, nl, nl, el, upA(1), el, upA(1), text(U"ab"), leftA(0)}));
  EXPECT_EQ(s.d->pos(), (TermPos{0, 2}));
  EXPECT_EQ(s.d->rows(), rows({{0, 2}}, 0));
  // Here the cursor is already on the last row, so no newline comes before the clearing. The
  // closing leftA(1) steps back over the "c" after the cursor.
  Screen t(80, rows({{0, 80}, {1, 5}}, 1), {1, 3});
  t.term.reposition(Layout{}, line(U"ab", U"c"));
  EXPECT_EQ(t.writes.at(0), (CapOutput{cr, el, upA(1), text(U"ab"), text(U"c"), leftA(1)}));
}

TEST(TerminfoOutput, OneWritePerBatch) {
  const Cap nlc = nl;
  {
    Screen s(80, rows({{0, 5}}, 0), {0, 5});
    s.term.moveToNextLine(line(U"abcde", U""));
    EXPECT_EQ(s.writes, (std::vector<CapOutput>{{nlc}}));
    EXPECT_EQ(s.d->pos(), T::homePos);
  }
  {
    // After an exact fill the cursor's row is below the last recorded one; one newline is still
    // written.
    Screen s(10, rows({{0, 10}}, 0), {1, 0});
    s.term.moveToNextLine({});
    EXPECT_EQ(s.writes, (std::vector<CapOutput>{{nlc}}));
  }
  {
    // From row 0 with the last row at 2, two newlines reach the end of the line and a third leaves
    // it.
    Screen s(10, rows({{0, 10}, {1, 10}, {2, 1}}, 2), {0, 3});
    s.term.moveToNextLine({});
    EXPECT_EQ(s.writes, (std::vector<CapOutput>{{nlc, nlc, nlc}}));
    EXPECT_EQ(s.d->pos(), T::homePos);
    EXPECT_EQ(s.d->rows(), T::emptyRows());
  }
  Screen s(80, rows({{0, 5}, {1, 2}}, 1), {1, 2});
  s.term.printLines({});
  EXPECT_TRUE(s.writes.empty());
  // Each printed line is a write of its own with its newline inside, even when the line is empty,
  // and the drawing account is not touched.
  s.term.printLines({U"one", U""});
  EXPECT_EQ(s.writes, (std::vector<CapOutput>{{text(U"one"), nlc}, {text(U""), nlc}}));
  EXPECT_EQ(s.d->pos(), (TermPos{1, 2}));
  s.writes.clear();
  // The clear request carries the window's height, 24 here. The position goes home, but the row
  // lengths stay as they were.
  s.term.clearLayout();
  EXPECT_EQ(s.writes, (std::vector<CapOutput>{{Cap{Kind::ClearAllA, 24, {}}}}));
  EXPECT_EQ(s.d->pos(), T::homePos);
  EXPECT_EQ(s.d->rows(), rows({{0, 5}, {1, 2}}, 1));
  s.writes.clear();
  s.term.ringBell(true);
  s.term.ringBell(false);
  s.term.drawLineDiff(line(U"a", U""), line(U"a", U""));
  EXPECT_EQ(s.writes, (std::vector<CapOutput>{{Cap{Kind::BellAudible, 0, {}}}, {Cap{Kind::BellVisual, 0, {}}}, {}}));
}

// ---- over terminal descriptions ---------------------------------------------

// Every capability the drawing needs; each test description adds or drops some.
const std::string base = "\tcub1=^H, cuf1=\\E[C, cuu1=\\E[A, el=\\E[K, clear=\\E[H\\E[2J, cr=\\r, ind=\\n,";
// Reads base while being initialized, so it must stay below it. The entries differ in what matters
// to the tests: noam lacks am, nobell has a size but neither bel nor xenl, and twokeys has xenl
// and two keys but no size.
const std::string scratchSource =
    "noam|all but am,\n" + base + " bel=^G,\n" +
    "nobell|no bells,\n\tam, cols#100, lines#30,\n" + base + "\n" +
    "twokeys|two key capabilities,\n\tam, xenl,\n" + base + " kcub1=\\E[D, kent=\\EOM,\n";

// The bytes an output makes for a description, through a pipe.
std::pair<IO::Handle, IO::Handle> openPipe() {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  return {IO::Handle::fromFd(fds[0], "pipe-r"), IO::Handle::fromFd(fds[1], "pipe-w")};
}
struct Pipe {
  std::pair<IO::Handle, IO::Handle> ends = openPipe();
  // Taken from ends, which has to be declared first, as members are initialized in order of
  // declaration.
  IO::Handle r = ends.first, w = ends.second;
  std::string take() {
    std::string got;
    // A zero timeout makes an empty pipe return "" at once instead of blocking. The bytes are read
    // from the descriptor itself, so whatever a handle still buffers is not seen.
    for (pollfd pfd{r.fd(), POLLIN, 0}; ::poll(&pfd, 1, 0) == 1;) {
      char buf[512];
      const ssize_t n = ::read(r.fd(), buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }
  P::Handles handles() const { return P::Handles{P::Encoder::externalHandle(r), P::Encoder::externalHandle(w), [] {}}; }
};

TEST(TerminfoActions, OverInstalledDescriptions) {
  const C::Terminal xterm = C::setupTerm("xterm");
  const auto a = T::buildActions(xterm);
  ASSERT_TRUE(a);
  Pipe p;
  const auto bytes = [&](const C::TermOutput& o) {
    C::hRunTermOutput(p.w, xterm, o);
    return p.take();
  };
  // A zero move makes no bytes, so the leftA(0) requests in the tables above cost the terminal
  // nothing.
  EXPECT_EQ(bytes(a->leftA(0)), "");
  EXPECT_EQ(bytes(a->leftA(1)), "\b");
  EXPECT_EQ(bytes(a->leftA(3)), "\x1b[3D");
  EXPECT_EQ(bytes(a->rightA(2)), "\x1b[2C");
  EXPECT_EQ(bytes(a->upA(1)), "\x1b[A");
  // The newline includes a carriage return, which is why the clearing of wrapped rows can follow
  // it directly with el from column 0.
  EXPECT_EQ(bytes(a->nl), "\r\n");
  EXPECT_EQ(bytes(a->clearToLineEnd), "\x1b[K");
  EXPECT_EQ(bytes(a->bellAudible), "\a");
  // At the right margin the space forces the delayed wrap onto the next row, and the backspace
  // returns to that row's first column.
  EXPECT_EQ(bytes(a->wrapLine), " \b");
  // The deletion of wrapped text, as the terminal gets it: one write.
  Screen s(10, rows({{0, 10}, {1, 10}, {2, 5}}, 2), {2, 5});
  auto shared = std::make_shared<const T::Actions>(*a);
  // Only the starting account is borrowed from s; the output of this Draw goes to the pipe.
  T::Draw d([] { return Layout{10, 24}; }, T::terminalWriter(shared, xterm, p.w), s.d->rows(), s.d->pos());
  // The deleter does nothing because d lives on the stack. The Term is a temporary, gone at the
  // end of the statement and so before d.
  T::drawTerm(std::shared_ptr<T::Draw>(&d, [](T::Draw*) {}))
      .drawLineDiff(line(U"> abcdefghijklmnopqrstuvw", U""), line(U"> ", U""));
  EXPECT_EQ(p.take(), "\r\x1b[2A\x1b[2C\x1b[K\r\n\x1b[K\r\n\x1b[K\r\x1b[2A\x1b[2C");

  const std::vector<P::KeySequence> keys = T::terminalKeySequences(xterm);
  ASSERT_EQ(keys.size(), 11U);
  EXPECT_EQ(keys.front(), (P::KeySequence{U"\x1bOD", K::simpleKey(K::LeftKey)}));
  EXPECT_EQ(keys.back().second, K::simpleChar(U'\n'));

  const auto vt100 = T::buildActions(C::setupTerm("vt100"));
  ASSERT_TRUE(vt100);
  EXPECT_FALSE(vt100->wrapLine.empty());
  // A known terminal with too few capabilities gives an empty result, whereas an unknown name
  // throws.
  EXPECT_FALSE(T::buildActions(C::setupTerm("dumb")));
  EXPECT_THROW((void)C::setupTerm("no-such-terminal-here"), C::SetupTermError);
}

TEST(TerminfoActions, OverCompiledDescriptions) {
  promptkit_test::ScratchTerminfo db(scratchSource);
  ASSERT_TRUE(db.ok) << "tic failed";
  // It has every cursor capability and a bell, so the absent am alone is enough for it to be
  // declined.
  EXPECT_FALSE(T::buildActions(C::setupTerm("noam")));
  const C::Terminal nobell = C::setupTerm("nobell");
  const auto a = T::buildActions(nobell);
  ASSERT_TRUE(a);
  // Bells and the forced wrap are optional: without them the actions are still built, with empty
  // outputs in their place.
  EXPECT_TRUE(a->bellAudible.empty());
  EXPECT_TRUE(a->bellVisual.empty());
  EXPECT_TRUE(a->wrapLine.empty());
  EXPECT_TRUE(T::terminalKeySequences(nobell).empty());
  // Layout puts the width first, so cols#100 and lines#30 become {100, 30}.
  EXPECT_EQ(T::terminalSizeSource(nobell)(), (Layout{100, 30}));
  const C::Terminal two = C::setupTerm("twokeys");
  EXPECT_EQ(T::terminalKeySequences(two), (std::vector<P::KeySequence>{{U"\x1b[D", K::simpleKey(K::LeftKey)},
                                                                        {U"\x1bOM", K::simpleChar(U'\n')}}));
  EXPECT_FALSE(T::terminalSizeSource(two)());
  EXPECT_FALSE(T::buildActions(two)->wrapLine.empty());
  // The bell of a terminal without one still makes its one, empty, write.
  Pipe p;
  auto shared = std::make_shared<const T::Actions>(*a);
  auto d = std::make_shared<T::Draw>([] { return Layout{80, 24}; }, T::terminalWriter(shared, nobell, p.w));
  T::drawTerm(d).ringBell(false);
  EXPECT_EQ(p.take(), "");
}

TEST(TerminfoSetUp, ChoosesOrDeclines) {
  promptkit_test::ScratchTerminfo db(scratchSource);
  ASSERT_TRUE(db.ok);
  // Cleared so that a size in the environment of the test run cannot take the place of the one
  // from the description.
  promptkit_test::ScopedEnv rowsUnset("ROWS", nullptr), colsUnset("COLUMNS", nullptr);
  Pipe p;
  // Declining is reported by an empty result even for an unknown name, where setupTerm itself
  // throws.
  for (const char* term : {"dumb", "", "noam", "no-such-terminal-here"}) {
    promptkit_test::ScopedEnv t("TERM", term);
    EXPECT_FALSE(T::runTerminfoDraw(p.handles(), {})) << term;
  }
  {
    promptkit_test::ScopedEnv t("TERM", nullptr);
    EXPECT_FALSE(T::runTerminfoDraw(p.handles(), {}));
  }
  promptkit_test::ScopedEnv t("TERM", "nobell");
  auto rt = T::runTerminfoDraw(p.handles(), {});
  ASSERT_TRUE(rt);
  const auto& ops = std::get<System::Console::Promptly::Term::TermOps>(rt->termOps);
  // A pipe has no window size, so the size comes from the description.
  EXPECT_EQ(ops.getLayout(), (Layout{100, 30}));
  // Setting up writes nothing to the terminal.
  EXPECT_EQ(p.take(), "");

  // A device that knows its size wins over the description.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  // The structure has rows before columns, the reverse of Layout: 40 and 120 here are expected
  // back as {120, 40}.
  const winsize ws{40, 120, 0, 0};
  ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &ws), 0);
  const IO::Handle tty = IO::Handle::fromFd(slave, "pty");
  // TERM is still "nobell", so the description would have given {100, 30}.
  auto onPty = T::runTerminfoDraw(P::Handles{P::Encoder::externalHandle(tty), P::Encoder::externalHandle(tty), [] {}}, {});
  ASSERT_TRUE(onPty);
  EXPECT_EQ(std::get<System::Console::Promptly::Term::TermOps>(onPty->termOps).getLayout(), (Layout{120, 40}));
  tty.close();
  ::close(master);
}

TEST(TerminfoSetUp, KeypadAroundEveryScope) {
  Pipe p;
  const C::Terminal xterm = C::setupTerm("xterm");
  const P::ScopeWrapper keypad = T::keypadScope(xterm, p.handles());
  // The flush puts "body" into the pipe before the leave string and before take reads the
  // descriptor.
  keypad([&] { IO::hPutBytes(p.w, "body"); IO::hFlush(p.w); });
  EXPECT_EQ(p.take(), "\x1b[?1h\x1b=body\x1b[?1l\x1b>");
  // The leave string goes out when the body throws too, and the exception carries on to the
  // caller.
  EXPECT_THROW(keypad([] { throw std::runtime_error("read failed"); }), std::runtime_error);
  EXPECT_EQ(p.take(), "\x1b[?1h\x1b=\x1b[?1l\x1b>");
  promptkit_test::ScratchTerminfo db(scratchSource);
  // This description has no keypad strings, so the wrapper adds no bytes around the body.
  const P::ScopeWrapper none = T::keypadScope(C::setupTerm("nobell"), p.handles());
  none([] {});
  EXPECT_EQ(p.take(), "");
}

}  // namespace
