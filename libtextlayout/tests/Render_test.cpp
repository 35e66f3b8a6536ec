#include <Family/textlayout.hpp>

#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "KernTest.hpp"

using namespace Text::PrettyPrint::Boxes;
// The constructor Text, which the namespace ::Text would make ambiguous.
using TextC = ::Text::PrettyPrint::Boxes::Text;

namespace {

std::string rendered(const Box& b) { return Kern::toUtf8(render(b)); }
std::vector<std::string> lines(const Box& b) {
  std::vector<std::string> out;
  for (const Kern::String& l : renderBox(b)) out.push_back(Kern::toUtf8(l));
  return out;
}

// Characters 0 .. n-1 of "abcdefghij".
std::string letters(Int n) { return std::string("abcdefghij").substr(0, static_cast<std::size_t>(n)); }

}  // namespace

TEST(Render, BlankBoxesAndTheirSizes) {
  EXPECT_EQ(rendered(nullBox()), "");
  EXPECT_EQ(rendered(emptyBox(2, 3)), "   \n   \n");
  EXPECT_EQ(lines(emptyBox(3, 0)), (std::vector<std::string>{"", "", ""}));
  EXPECT_TRUE(lines(emptyBox(-1, 5)).empty());
  EXPECT_EQ(lines(emptyBox(2, -4)), (std::vector<std::string>{"", ""}));
  // A Row or Col of no boxes is blank at its size.
  EXPECT_EQ(rendered(Box(2, 3, Row{{}})), "   \n   \n");
  EXPECT_EQ(rendered(Box(2, 3, Col{{}})), "   \n   \n");
}

// The worked counts of takeAligned, along both axes: L items placed in n.
TEST(Render, TakeAlignedCounts) {
  struct Case {
    Int L, n;
    int before[4], after[4];  // pad (n >= L) or cut (n < L) counts per alignment
  };
  const Case cases[] = {
      {2, 5, {0, 2, 1, 3}, {3, 1, 2, 0}}, {3, 6, {0, 1, 2, 3}, {3, 2, 1, 0}}, {1, 4, {0, 1, 2, 3}, {3, 2, 1, 0}},
      {3, 5, {0, 1, 1, 2}, {2, 1, 1, 0}}, {5, 2, {0, 2, 1, 3}, {3, 1, 2, 0}}, {4, 1, {0, 1, 2, 3}, {3, 2, 1, 0}},
      {5, 4, {0, 1, 0, 1}, {1, 0, 1, 0}}, {6, 5, {0, 0, 1, 1}, {1, 1, 0, 0}},
  };
  const Alignment all[] = {AlignFirst, AlignCenter1, AlignCenter2, AlignLast};
  for (const Case& c : cases)
    for (int k = 0; k < 4; ++k) {
      const std::string s = letters(c.L);
      std::string want;
      if (c.n >= c.L)
        want = std::string(static_cast<std::size_t>(c.before[k]), ' ') + s +
               std::string(static_cast<std::size_t>(c.after[k]), ' ');
      else
        want = s.substr(static_cast<std::size_t>(c.before[k]),
                        static_cast<std::size_t>(c.L - c.before[k] - c.after[k]));
      ASSERT_EQ(want.size(), static_cast<std::size_t>(c.n));
      EXPECT_EQ(rendered(alignHoriz(all[k], c.n, text(s))), want + "\n") << c.L << " in " << c.n << " align " << k;
      // Vertically: one letter a row, blank rows as the fill.
      std::vector<Box> column;
      for (char ch : s) column.push_back(char_(static_cast<Char>(ch)));
      std::string down;
      for (char ch : want) down += std::string(1, ch) + "\n";
      EXPECT_EQ(rendered(alignVert(all[k], c.n, vcat(left, column))), down) << c.L << " in " << c.n << " align " << k;
    }
}

TEST(Render, PlacingAndJoining) {
  EXPECT_EQ(rendered(alignHoriz(AlignFirst, 3, text("abcde"))), "abc\n");
  EXPECT_EQ(rendered(alignHoriz(AlignLast, 3, text("abcde"))), "cde\n");
  EXPECT_EQ(rendered(alignHoriz(AlignCenter1, 3, text("abcde"))), "bcd\n");
  EXPECT_EQ(rendered(alignHoriz(AlignCenter2, 3, text("abcde"))), "bcd\n");
  EXPECT_EQ(rendered(alignHoriz(AlignCenter1, 4, text("abcde"))), "bcde\n");
  EXPECT_EQ(rendered(alignHoriz(AlignCenter2, 4, text("abcde"))), "abcd\n");
  const Box two = vcat(left, {text("p"), text("q")});
  EXPECT_EQ(rendered(hcat(top, {two, text("xy")})), "pxy\nq  \n");
  EXPECT_EQ(rendered(hcat(bottom, {two, text("xy")})), "p  \nqxy\n");
  EXPECT_EQ(rendered(moveDown(1, text("ab"))), "  \nab\n");
  EXPECT_EQ(rendered(moveRight(2, text("ab"))), "  ab\n");
  EXPECT_EQ(rendered(moveUp(-1, two)), "p\n");
  EXPECT_EQ(rendered(moveDown(-1, two)), "q\n");
  EXPECT_EQ(rendered(moveLeft(-1, text("ab"))), "a\n");
  EXPECT_EQ(rendered(moveRight(-1, text("ab"))), "b\n");
  EXPECT_EQ(rendered(besideSpaced(text("a"), two)), "a p\n  q\n");
  EXPECT_EQ(rendered(aboveSpaced(text("ab"), text("c"))), "ab\n  \nc \n");
  EXPECT_EQ(rendered(align(center1, center2, 3, 4, char_(U'*'))), "    \n *  \n    \n");
  // A hand-built Row draws every box at the row's height, a Col at the
  // column's width, whatever their own sizes.
  EXPECT_EQ(rendered(Box(2, 4, Row{{text("ab"), emptyBox(7, 1), text("c")}})), "ab c\n    \n");
  EXPECT_EQ(rendered(Box(3, 2, Col{{Box(1, 9, TextC{U"xyz"}), emptyBox(1, 0), text("q")}})), "xy\n  \nq \n");
  // A newline in a Text is written inside its line.
  EXPECT_EQ(rendered(vcat(left, {text("a\nb"), text("c")})), "a\nb\nc  \n");
  // Code points, not bytes.
  EXPECT_EQ(rendered(alignHoriz(right, 3, text("\xc3\xa9"))), "  \xc3\xa9\n");
}

// Any box the combinators build renders max(r, 0) lines of max(c, 0)
// characters (no text here holds a newline).
TEST(Render, EveryRenderingHasTheBoxSize) {
  std::mt19937_64 g(36);
  const Alignment all[] = {AlignFirst, AlignCenter1, AlignCenter2, AlignLast};
  std::function<Box(int)> make = [&](int depth) -> Box {
    const Int n = static_cast<Int>(g() % 9) - 3;
    const Alignment a = all[g() % 4], b = all[g() % 4];
    switch (depth <= 0 ? g() % 3 : g() % 13) {
      case 0:
        return emptyBox(n, static_cast<Int>(g() % 7) - 2);
      case 1:
        return text(letters(static_cast<Int>(g() % 11)));
      case 2:
        return char_(U'\u4e2d');
      case 3:
        return align(a, b, n, static_cast<Int>(g() % 9) - 2, make(depth - 1));
      case 4:
        return alignHoriz(a, n, make(depth - 1));
      case 5:
        return alignVert(a, n, make(depth - 1));
      case 6:
        return g() % 2 ? moveUp(n, make(depth - 1)) : moveDown(n, make(depth - 1));
      case 7:
        return g() % 2 ? moveLeft(n, make(depth - 1)) : moveRight(n, make(depth - 1));
      case 8:
      case 9: {
        std::vector<Box> bs;
        for (std::size_t k = g() % 4; k > 0; --k) bs.push_back(make(depth - 1));
        return g() % 2 ? hcat(a, bs) : vcat(a, bs);
      }
      case 10: {
        std::vector<Box> bs;
        for (std::size_t k = g() % 4; k > 0; --k) bs.push_back(make(depth - 1));
        return g() % 2 ? hsep(n, a, bs) : vsep(n, a, bs);
      }
      case 11:
        return g() % 2 ? punctuateH(a, make(0), {make(depth - 1), make(depth - 1)})
                       : punctuateV(a, make(0), {make(depth - 1), make(depth - 1)});
      default:
        return g() % 2 ? besideSpaced(make(depth - 1), make(depth - 1)) : aboveSpaced(make(depth - 1), make(depth - 1));
    }
  };
  for (int round = 0; round < 2000; ++round) {
    const Box b = make(static_cast<int>(g() % 5));
    const Int r = std::max<Int>(b.rows(), 0), c = std::max<Int>(b.cols(), 0);
    const std::vector<Kern::String> ls = renderBox(b);
    ASSERT_EQ(static_cast<Int>(ls.size()), r) << KernTest::shown(b);
    for (const Kern::String& l : ls) ASSERT_EQ(static_cast<Int>(l.size()), c) << KernTest::shown(b);
    Kern::String joined;
    for (const Kern::String& l : ls) joined += l + U"\n";
    ASSERT_EQ(render(b), joined);
  }
}

TEST(Render, PrintBoxStreamsTheRendering) {
  std::vector<Box> rows;
  for (int i = 0; i < 100000; ++i) rows.push_back(text(std::to_string(i % 977)));
  const Box tall = vcat(right, rows);
  std::ostringstream captured;
  std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
  printBox(tall);
  printBox(besideSpaced(text("\xc3\xa9"), nullBox()));
  printBox(nullBox());
  std::cout.rdbuf(old);
  EXPECT_EQ(captured.str(), rendered(tall) + "\xc3\xa9 \n");
}

// A box built by a long fold of joins is sized, drawn and released without
// a recursion as deep as the fold (200,000 levels overflowed the stack when
// released).
TEST(Render, DeepFoldsOfJoins) {
  const std::size_t n = 200000;
  {
    Box down = text("x");
    for (std::size_t i = 0; i < n; ++i) down = above(down, char_(U'y'));
    EXPECT_EQ(down.rows(), static_cast<Int>(n + 1));
    Kern::String lines = U"x\n";
    for (std::size_t i = 0; i < n; ++i) lines += U"y\n";
    EXPECT_EQ(render(down), lines);
  }
  // Never sized nor drawn: the deferred sizes of the chain go with it.
  Box never = nullBox();
  for (std::size_t i = 0; i < n / 4; ++i) never = moveRight(1, beside(char_(U'z'), never));
}

// Widths with no room for the newline after a line, or lines too many for
// memory, are refused as out of memory by every way of rendering; a box of
// no rows renders to nothing whatever its width.
TEST(Render, WidthsAtTheLimitAreOutOfMemory) {
  struct Case {
    const char* what;
    Box box;
  };
  const Case refused[] = {
      {"one line of INT64_MAX", emptyBox(1, INT64_MAX)},
      {"INT64_MAX lines of INT64_MAX", emptyBox(INT64_MAX, INT64_MAX)},
      {"one line of INT64_MAX - 1", emptyBox(1, INT64_MAX - 1)},
      {"two lines of half the range", emptyBox(2, INT64_MAX / 2)},
      {"INT64_MAX empty lines", emptyBox(INT64_MAX, 0)},
      {"text placed in the widest line", alignHoriz(right, INT64_MAX, text("ab"))},
      {"a join as wide as the range", hcat(top, {emptyBox(1, INT64_MAX - 3), text("abc")})},
  };
  std::ostringstream captured;
  std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
  for (const Case& c : refused) {
    EXPECT_THROW((void)render(c.box), std::bad_alloc) << c.what;
    EXPECT_THROW((void)renderBox(c.box), std::bad_alloc) << c.what;
    // printBox of INT64_MAX empty lines streams them a band at a time instead.
    if (c.box.cols() != 0) {
      EXPECT_THROW(printBox(c.box), std::bad_alloc) << c.what;
    }
  }
  for (const Box& b : {emptyBox(0, INT64_MAX), emptyBox(-5, INT64_MAX), hcat(top, {emptyBox(0, INT64_MAX)})}) {
    EXPECT_EQ(render(b), U"");
    EXPECT_TRUE(renderBox(b).empty());
    printBox(b);
  }
  std::cout.rdbuf(old);
  EXPECT_EQ(captured.str(), "");
}

// A box placed in one of the widest sizes and that in a small one lands
// where the two shifts leave it: the wide size's share cancels, whatever it
// is, along both axes; content placed far outside the block is cut away.
TEST(Render, PlacingThroughTheWidestSizesCancels) {
  const Alignment all[] = {AlignFirst, AlignCenter1, AlignCenter2, AlignLast};
  // Where "abc" lands in 5 columns, and one row in 5, per alignment.
  const char* const across[] = {"abc  ", " abc ", " abc ", "  abc"};
  const int down[] = {0, 2, 2, 4};
  for (const Int wide : {INT64_MAX, INT64_MAX - 1, INT64_MAX / 2 + 1, Int{10}})
    for (int a = 0; a < 4; ++a) {
      SCOPED_TRACE(std::to_string(wide) + ", " + std::to_string(a));
      const Alignment al = all[a];
      EXPECT_EQ(rendered(alignHoriz(al, 5, alignHoriz(al, wide, text("abc")))), std::string(across[a]) + "\n");
      std::vector<std::string> rows(5, "abc");
      for (int r = 0; r < 5; ++r)
        if (r != down[a]) rows[static_cast<std::size_t>(r)] = "   ";
      EXPECT_EQ(lines(alignVert(al, 5, alignVert(al, wide, text("abc")))), rows);
      std::vector<std::string> both(5, "     ");
      both[static_cast<std::size_t>(down[a])] = across[a];
      EXPECT_EQ(lines(align(al, al, 5, 5, align(al, al, wide, wide, text("abc")))), both);
    }
  // A text whose box claims the widest size starts far left of the block.
  const Box claimed(1, INT64_MAX, TextC{U"abc"});
  const char* const claimedIn5[] = {"abc  ", "     ", "     ", "     "};
  for (int a = 0; a < 4; ++a) EXPECT_EQ(rendered(alignHoriz(all[a], 5, claimed)), std::string(claimedIn5[a]) + "\n");
}
