/*
 * Checks boxes without rendering them: their sizes, the tree of contents the joins build, their
 * shown text, and the reading of alignments. Tables of cases drive the size and reading tests, and
 * the sizes are computed only when rows() or cols() asks for them, which one test proves with a
 * size that throws. The expected text of very deep boxes is built by loops, since it nests as far
 * as the boxes do.
 */
#include <Family/textlayout.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "KernTest.hpp"

using namespace Text::PrettyPrint::Boxes;
// The constructor Text, which the namespace ::Text would make ambiguous.
using TextC = ::Text::PrettyPrint::Boxes::Text;
using KernTest::showAt;
using KernTest::shown;

namespace {

// The defaulted comparison lets one EXPECT_EQ check both dimensions of a box.
struct Size {
  Int rows, cols;
  friend bool operator==(const Size&, const Size&) = default;
};
Size size(const Box& b) { return {b.rows(), b.cols()}; }

}  // namespace

TEST(Boxes, SizesOfTheBuildingBlocksAndJoins) {
  // Unequal in both dimensions, so a join that mixed up its sum and its maximum would give a wrong
  // size.
  const Box b23 = emptyBox(2, 3), b15 = emptyBox(1, 5);
  struct Case {
    const char* what;
    Box box;
    Size want;
  };
  // Along the join sizes add up, gaps included: hsep 2 gives 1+2+2+2+3 = 10 columns, vsep 1 gives
  // 2+1+1+1+1 = 6 rows, and punctuateV gives 1+2+1 = 4 rows. Across it the largest size counts,
  // but never less than 0: rows of -2 and -1 give 0, while the columns beside them still add up to
  // 3-5 = -2. A move adds its distance to one dimension, so moveUp by -3 turns 1 row into -2.
  const std::vector<Case> cases = {
      {"nullBox", nullBox(), {0, 0}},
      {"emptyBox 0 0", emptyBox(0, 0), {0, 0}},
      {"hcat of none", hcat(top, std::vector<Box>{}), {0, 0}},
      {"vcat of none", vcat(left, std::vector<Box>{}), {0, 0}},
      {"char", char_(U'x'), {1, 1}},
      {"text empty", text(""), {1, 0}},
      {"text with a newline", text("a\nb"), {1, 3}},
      {"text counts code points", text("\xc3\xa9\xe4\xb8\xad"), {1, 2}},
      {"vcat", vcat(left, {b23, b15}), {3, 5}},
      {"hcat", hcat(top, {b23, b15}), {2, 8}},
      {"<>", beside(b23, b15), {2, 8}},
      {"<+>", besideSpaced(b23, b15), {2, 9}},
      {"//", above(b23, b15), {3, 5}},
      {"/+/", aboveSpaced(b23, b15), {4, 5}},
      {"hsep 2", hsep(2, top, {text("a"), text("bb"), text("ccc")}), {1, 10}},
      {"hsep of one", hsep(2, top, {text("ccc")}), {1, 3}},
      {"vsep 1", vsep(1, left, {b23, b15, b15}), {6, 5}},
      {"punctuateH", punctuateH(top, text(","), {text("a"), text("b"), text("c")}), {1, 5}},
      {"punctuateV", punctuateV(left, emptyBox(2, 7), {b15, b15}), {4, 7}},
      {"hcat of negative rows", hcat(top, {emptyBox(-2, 3), emptyBox(-1, -5)}), {0, -2}},
      {"vcat of negative cols", vcat(left, {emptyBox(3, -2), emptyBox(-1, -5)}), {2, 0}},
      {"moveLeft 3", moveLeft(3, text("ab")), {1, 5}},
      {"moveRight 2", moveRight(2, text("ab")), {1, 4}},
      {"moveDown 1", moveDown(1, text("ab")), {2, 2}},
      {"moveUp -3", moveUp(-3, text("ab")), {-2, 2}},
      {"alignHoriz", alignHoriz(center1, 7, b23), {2, 7}},
      {"alignVert", alignVert(bottom, 9, b23), {9, 3}},
      {"align", align(right, bottom, 4, 6, b23), {4, 6}},
  };
  for (const Case& c : cases) EXPECT_EQ(size(c.box), c.want) << c.what;
}

TEST(Boxes, JoinsWrapEveryBoxAtTheSharedSize) {
  // The heights are 2 and 1, so both boxes are wrapped at height 2, the shorter one included.
  const Box h = hcat(bottom, {emptyBox(2, 3), text("x")});
  ASSERT_EQ(h.content().kind(), Content::Kind::Row);
  for (const Box& w : h.content().boxes()) {
    EXPECT_EQ(w.rows(), 2);
    EXPECT_EQ(w.content().kind(), Content::Kind::SubBox);
    // A horizontal join aligns only vertically; the other axis gets AlignFirst, as each wrapper
    // keeps its box's own width.
    EXPECT_EQ(w.content().horizontal(), AlignFirst);
    EXPECT_EQ(w.content().vertical(), AlignLast);
  }
  // The width stays that of "x"; only the height is shared.
  EXPECT_EQ(h.content().boxes()[1].cols(), 1);
  const Box v = vcat(center2, {emptyBox(2, 3), text("x")});
  for (const Box& w : v.content().boxes()) {
    EXPECT_EQ(w.cols(), 3);
    EXPECT_EQ(w.content().horizontal(), AlignCenter2);
  }
  // The sizes wait for the first demand: a size that fails when computed
  // fails only then, from the join and from every wrapped box.
  using Shared = ::Text::PrettyPrint::Boxes::detail::Dim::Shared;
  // The height throws "no size" once it is demanded, while the width is a plain 1.
  const Box bad(::Text::PrettyPrint::Boxes::detail::Dim(Shared::failing(Kern::ErrorCall("no size")), 0), 1, Blank{});
  const Box joined = hcat(top, {text("a"), bad});
  // Counting the boxes must not demand a height, or this line would throw.
  EXPECT_EQ(joined.content().boxes().size(), 2u);
  EXPECT_EQ(KernTest::errorText([&] { (void)joined.rows(); }), "no size");
  // Box 0 wraps "a", which has a good height of its own, but the shared height is a maximum that
  // needs the bad one too.
  EXPECT_EQ(KernTest::errorText([&] { (void)joined.content().boxes()[0].rows(); }), "no size");
  // Moving a joined box waits as well.
  const Box moved = moveDown(2, moveRight(1, joined));
  EXPECT_EQ(KernTest::errorText([&] { (void)moved.rows(); }), "no size");
  // The join is 2+1 = 3 columns wide, and the move adds 3.
  EXPECT_EQ(moveLeft(3, hcat(top, {text("ab"), emptyBox(2, 1)})).cols(), 6);
}

TEST(Boxes, ShowForms) {
  EXPECT_EQ(shown(text("ab")), "Box {rows = 1, cols = 2, content = Text \"ab\"}");
  // At precedence 11 a constructor with arguments is put in parentheses; Blank below has none and
  // stays bare.
  EXPECT_EQ(showAt(11, text("ab")), "(Box {rows = 1, cols = 2, content = Text \"ab\"})");
  EXPECT_EQ(shown(emptyBox(-1, 0)), "Box {rows = -1, cols = 0, content = Blank}");
  EXPECT_EQ(showAt(11, Content(Blank{})), "Blank");
  EXPECT_EQ(showAt(11, Content(TextC{U"a\"b\n"})), "(Text \"a\\\"b\\n\")");
  // The box grows from 1 to 2 columns and its old content is aligned last, which leaves the new
  // blank column on the left.
  EXPECT_EQ(shown(moveRight(1, char_(U'x'))),
            "Box {rows = 1, cols = 2, content = SubBox AlignLast AlignFirst "
            "(Box {rows = 1, cols = 1, content = Text \"x\"})}");
  // In a Row or Col list a box is not in parentheses.
  EXPECT_EQ(shown(Box(1, 0, Row{{nullBox(), nullBox()}})),
            "Box {rows = 1, cols = 0, content = Row [Box {rows = 0, cols = 0, content = Blank},"
            "Box {rows = 0, cols = 0, content = Blank}]}");
  EXPECT_EQ(shown(Box(0, 0, Col{{}})), "Box {rows = 0, cols = 0, content = Col []}");
  EXPECT_EQ(showAt(11, AlignCenter1), "AlignCenter1");
  // The aliases are equal to constructors, so the constructor names are what is shown.
  EXPECT_EQ(shown(std::vector<Alignment>{top, right}), "[AlignFirst,AlignLast]");
  std::ostringstream os;
  os << center2 << ' ' << char_(U'z');
  EXPECT_EQ(os.str(), "AlignCenter2 Box {rows = 1, cols = 1, content = Text \"z\"}");
}

// The text form follows a box as deep as rendering does: a long fold of
// joins (each join two boxes deep) and a long chain of placings (30,000 of
// either overflowed the stack).
TEST(Boxes, DeepBoxesShow) {
  const int n = 50000;
  {
    Box fold = text("x");
    for (int i = 0; i < n; ++i) fold = beside(fold, char_(U'y'));
    // Level i (from n down to 1) is a Row of the fold of i - 1 wrapped, then y.
    std::string want;
    // The opening parts come outermost first. Level i holds x and i times y, so it is i+1 columns
    // wide, and its first wrapped box is i wide.
    for (int i = n; i >= 1; --i)
      want += "Box {rows = 1, cols = " + std::to_string(i + 1) + ", content = Row [Box {rows = 1, cols = " +
              std::to_string(i) + ", content = SubBox AlignFirst AlignFirst (";
    want += "Box {rows = 1, cols = 1, content = Text \"x\"}";
    // The closing part of a level holds no number, so the same text serves all n levels.
    for (int i = 1; i <= n; ++i)
      want += ")},Box {rows = 1, cols = 1, content = SubBox AlignFirst AlignFirst "
              "(Box {rows = 1, cols = 1, content = Text \"y\"})}]}";
    std::ostringstream os;
    os << fold;
    // A plain comparison, because EXPECT_EQ would print both huge strings on failure.
    EXPECT_TRUE(os.str() == want);
  }
  {
    Box chain = char_(U'z');
    // Placing in width 1 leaves the size at 1 by 1 at each of the 100,000 levels, so only the
    // nesting grows.
    for (int i = 0; i < 2 * n; ++i) chain = alignHoriz(center1, 1, chain);
    // The content alone, in parentheses.
    std::string want = "(SubBox AlignCenter1 AlignFirst ";
    // Starts at 1 because the outermost SubBox is already opened above without a Box around it;
    // its lone parenthesis is closed last.
    for (int i = 1; i < 2 * n; ++i) want += "(Box {rows = 1, cols = 1, content = SubBox AlignCenter1 AlignFirst ";
    want += "(Box {rows = 1, cols = 1, content = Text \"z\"})";
    for (int i = 1; i < 2 * n; ++i) want += "})";
    want += ")";
    EXPECT_TRUE(showAt(11, chain.content()) == want);
  }
}

TEST(Boxes, ReadingAnAlignment) {
  struct Case {
    const char* in;
    // Empty where the whole input must be refused.
    std::optional<Alignment> want;
  };
  // Blanks and balanced parentheses may surround a name, but the name must be a whole token, so
  // AlignFirstX fails, and nothing may be left over, so a stray closing parenthesis fails too.
  const Case cases[] = {
      {"AlignFirst", AlignFirst},
      {"  AlignLast ", AlignLast},
      {"((AlignCenter2))", AlignCenter2},
      {" ( ( AlignCenter1 ) ) ", AlignCenter1},
      {"center2", std::nullopt},
      {"top", std::nullopt},
      {"AlignFirstX", std::nullopt},
      {"(AlignFirst", std::nullopt},
      {"AlignFirst)", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Kern::readMaybe<Alignment>(std::string_view(c.in)), c.want) << c.in;
  EXPECT_EQ(Kern::readMaybe<std::vector<Alignment>>(std::string_view("[AlignFirst, (AlignLast)]")),
            (std::vector<Alignment>{AlignFirst, AlignLast}));
  std::istringstream is("AlignCenter1 (AlignLast) nope");
  // The starting values differ from what a and b should receive, and c starts with a value that
  // appears nowhere in the input, so a wrong write to it would show.
  Alignment a = AlignFirst, b = AlignFirst, c = AlignCenter2;
  is >> a >> b;
  EXPECT_EQ(a, AlignCenter1);
  // Each extraction stops after one value, parentheses included, and leaves the rest of the stream
  // to the next.
  EXPECT_EQ(b, AlignLast);
  is >> c;
  EXPECT_TRUE(is.fail());
  // A failed read sets the stream's fail state and leaves the target as it was.
  EXPECT_EQ(c, AlignCenter2);
}
