/*
 * Checks how text is broken into lines, stacked into paragraphs and split into columns. The
 * helpers turn the library's strings into UTF-8, so the expected values can be plain literals; the
 * sizes are checked apart from the rendered text.
 */
#include <Family/textlayout.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Text::PrettyPrint::Boxes;

namespace {

std::vector<std::string> flowed(Int w, std::string_view s) {
  std::vector<std::string> out;
  for (const Kern::String& l : flow(w, s)) out.push_back(Kern::toUtf8(l));
  return out;
}
std::string rendered(const Box& b) { return Kern::toUtf8(render(b)); }

}  // namespace

TEST(Flow, GreedyFilling) {
  using Lines = std::vector<std::string>;
  // The first two words need 4+1+5 = 10 characters, so they share a line at width 10 but not at 9.
  EXPECT_EQ(flowed(10, "abcd efghi jk"), (Lines{"abcd efghi", "jk"}));
  EXPECT_EQ(flowed(9, "abcd efghi jk"), (Lines{"abcd", "efghi jk"}));
  // A word longer than the width is cut to it and the rest is dropped, not carried over.
  EXPECT_EQ(flowed(10, "abcdefghijklmno"), (Lines{"abcdefghij"}));
  EXPECT_EQ(flowed(10, "ab abcdefghijklmno cd"), (Lines{"ab", "abcdefghij", "cd"}));
  EXPECT_EQ(flowed(20, " \t one  \n\n two\t\tthree \r\n"), (Lines{"one two three"}));
  // At width 0 or less each word still yields a line, cut to nothing.
  EXPECT_EQ(flowed(0, "a bb ccc"), (Lines{"", "", ""}));
  EXPECT_EQ(flowed(-3, "a bb"), (Lines{"", ""}));
  EXPECT_TRUE(flowed(5, " \n\t ").empty());
  EXPECT_TRUE(flowed(5, "").empty());
  // Non-breaking space is white space; characters are code points.
  EXPECT_EQ(flowed(3, "\xc3\xa9\xc3\xa9\xc2\xa0x"), (Lines{"\xc3\xa9\xc3\xa9", "x"}));
}

TEST(Flow, Paragraphs) {
  const Box zero = para(left, 0, "a bb ccc");
  EXPECT_EQ(zero.rows(), 3);
  EXPECT_EQ(zero.cols(), 0);
  const Box none = para(left, 10, "   ");
  EXPECT_EQ(none.rows(), 0);
  EXPECT_EQ(none.cols(), 0);
  // Aligned within the longest line, not within the width.
  const Box last = para(AlignLast, 8, "abcdefg hijk");
  EXPECT_EQ(last.rows(), 2);
  EXPECT_EQ(last.cols(), 7);
  // The longest line has 7 characters, so "hijk" gets 3 blanks: all in front here, 2 in front for
  // AlignCenter1 and 1 for AlignCenter2.
  EXPECT_EQ(rendered(last), "abcdefg\n   hijk\n");
  EXPECT_EQ(rendered(para(AlignCenter1, 8, "abcdefg hijk")), "abcdefg\n  hijk \n");
  EXPECT_EQ(rendered(para(AlignCenter2, 8, "abcdefg hijk")), "abcdefg\n hijk  \n");
}

TEST(Flow, Columns) {
  // Seven lines of width 2 into columns of 3.
  const std::vector<Box> cs = columns(left, 2, 3, "a b c d e f g");
  // Seven lines in groups of three make 3+3+1; the last group is padded to 3 rows.
  ASSERT_EQ(cs.size(), 3u);
  for (const Box& c : cs) EXPECT_EQ(c.rows(), 3);
  EXPECT_EQ(rendered(cs[0]), "a\nb\nc\n");
  EXPECT_EQ(rendered(cs[2]), "g\n \n \n");
  EXPECT_EQ(rendered(hsep(1, top, cs)), "a d g\nb e  \nc f  \n");
  // Groups differ in width.
  const std::vector<Box> ws = columns(right, 4, 1, "abc d");
  ASSERT_EQ(ws.size(), 2u);
  EXPECT_EQ(ws[0].cols(), 3);
  EXPECT_EQ(ws[1].cols(), 1);
  EXPECT_TRUE(columns(left, 10, 3, " ").empty());
  // A height of 0 or less gives no boxes.
  EXPECT_TRUE(columns(left, 10, 0, "a b c").empty());
  EXPECT_TRUE(columns(left, 10, -2, "a b c").empty());
}
