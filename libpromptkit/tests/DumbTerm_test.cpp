/*
 * Runs the drawing operations of the dumb terminal with writes going into a vector, and checks the
 * exact characters together with the cursor column kept in the shared Window. The usable width is
 * one less than the width given, so 80 columns draw 79.
 */
#include <System/Console/Promptly/Backend/DumbTerm.hpp>
#include <gtest/gtest.h>

#include <System/Console/Promptly/LineState.hpp>

namespace {

namespace D = System::Console::Promptly::Backend::DumbTerm;
namespace L = System::Console::Promptly::LineState;
using System::Console::Promptly::Term::Layout;

// The drawing operations over a record of writes at a settable width.
struct Fixture {
  std::vector<Kern::String> writes;
  std::int64_t width = 80;
  // Shared with t, so a test can set and read pos; declared before t, whose initializer uses it.
  std::shared_ptr<D::Window> window = std::make_shared<D::Window>();
  System::Console::Promptly::Term::Term t =
      D::dumbTerm([this](const Kern::String& s) { writes.push_back(s); }, [this] { return Layout{width, 24}; }, window);
  Kern::String all() const {
    Kern::String s;
    for (const auto& w : writes) s += w;
    return s;
  }
};

L::LineChars line(const char32_t* before, const char32_t* after) {
  return {L::stringToGraphemes(before), L::stringToGraphemes(after)};
}

TEST(DumbTerm, SimpleOperations) {
  Fixture f;
  f.t.ringBell(false);
  EXPECT_TRUE(f.writes.empty());
  f.t.ringBell(true);
  f.t.printLines({U"a", U"b"});
  f.t.printLines({});
  f.t.moveToNextLine(line(U"x", U""));
  EXPECT_EQ(f.writes, (std::vector<Kern::String>{U"\a", U"a\r\n", U"b\r\n", U"\r\n"}));
  for (auto [w, want] : {std::pair{80, U"\r" + Kern::String(79, U' ') + U"\r"}, {1, Kern::String(U"\r\r")},
                         {0, Kern::String(U"\r\r")}}) {
    Fixture g;
    g.width = w;
    g.t.clearLayout();
    EXPECT_EQ(g.all(), want) << w;
  }
}

TEST(DumbTerm, DifferencesTable) {
  // Row four deletes c before de: step back, write de, blank the old last column, then three steps
  // back to column 2. In row six column 1 cannot hold the three letters before the cursor, so the
  // row is cleared whole.
  struct Case {
    std::int64_t pos;
    L::LineChars from, to;
    Kern::String out;
    std::int64_t posAfter;
  } cases[] = {
      {2, line(U"ab", U""), line(U"abc", U""), U"c", 3},
      {3, line(U"abc", U""), line(U"ab", U"c"), U"\b", 2},
      {2, line(U"ab", U"c"), line(U"abc", U""), U"c", 3},
      {3, line(U"abc", U"de"), line(U"ab", U"de"), U"\bde \b\b\b", 2},
      {3, line(U"abc", U"de"), line(U"abc", U"de"), U"", 3},
      {1, line(U"abc", U""), line(U"", U""), U"\r" + Kern::String(79, U' ') + Kern::String(79, U'\b'), 0},
      {0, line(U"", U""), line(U"\u4e2d", U""), U"\u4e2d", 2},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.window->pos = c.pos;
    f.t.drawLineDiff(c.from, c.to);
    EXPECT_EQ(f.all(), c.out) << Kern::toUtf8(c.out);
    EXPECT_EQ(f.window->pos, c.posAfter);
  }
}

TEST(DumbTerm, ScrollsToTheLastFrameAtTheEdge) {
  Fixture f;
  f.width = 11;  // w = 10
  const auto ten = line(U"abcdefghij", U"");
  f.t.reposition(Layout{}, ten);
  EXPECT_EQ(f.all(), U"\rabcdefghij");
  EXPECT_EQ(f.window->pos, 10);
  f.writes.clear();
  f.window->pos = 9;
  // Nine columns plus j and k pass the edge at 10, so the frame that begins with k is drawn: k,
  // nine blanks, nine steps back to column 1.
  f.t.drawLineDiff(line(U"abcdefghi", U""), line(U"abcdefghijk", U""));
  EXPECT_EQ(f.all(), U"\rk" + Kern::String(9, U' ') + Kern::String(9, U'\b'));
  EXPECT_EQ(f.window->pos, 1);
  // A wide grapheme that does not fit ends the prefix of the tail.
  f.writes.clear();
  // Two columns are left after h; x takes one and the wide grapheme needs two, so a blank fills
  // the row and y is not drawn.
  f.t.reposition(Layout{}, line(U"abcdefgh", U"x\u4e2dy"));
  EXPECT_EQ(f.all(), U"\rabcdefghx \b\b");
}

TEST(DumbTerm, NarrowWidthsEnd) {
  // At most one column is usable here, too few for the wide graphemes, yet both calls have to
  // return.
  for (std::int64_t w : {0, 1, 2}) {
    Fixture f;
    f.width = w;
    f.t.drawLineDiff(line(U"", U""), line(U"ab\u4e2d\u4e2d", U"c"));
    f.t.drawLineDiff(line(U"ab\u4e2d\u4e2d", U"c"), line(U"a", U"b"));
    EXPECT_FALSE(f.writes.empty()) << w;
    EXPECT_EQ(f.writes.front().front(), U'\r');
  }
}

}  // namespace
