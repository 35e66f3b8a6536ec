/*
 * Checks the plain and the CJK width functions against fixed values, first for single code points
 * and then for strings, where widths add up until a zero or the length limit.
 */
#include <promptly_wcwidth.h>
#include <gtest/gtest.h>

namespace {

TEST(Widths, TheTableOfCodePoints) {
  struct Case {
    // c is a signed int, so that a negative value can be passed as well; width is the plain result
    // and cjk the other one.
    int c, width, cjk;
  } cases[] = {
      {0, 0, 0},        {0x07, -1, -1},   {0x1B, -1, -1},   {0x7F, -1, -1},   {0x85, -1, -1},
      {0x9F, -1, -1},   {0xA0, 1, 1},     {0xA1, 1, 2},     {0x301, 0, 0},    {0x200B, 0, 0},
      {0xAD, 1, 1},     {0x1160, 0, 0},   {0x1100, 2, 2},   {0x115F, 2, 2},   {0x2329, 2, 2},
      {0x232B, 1, 1},   {0x3000, 2, 2},   {0x303F, 1, 1},   {0xAC00, 2, 2},   {0xD7A3, 2, 2},
      {0xD7A4, 1, 1},   {0xFF01, 2, 2},   {0xFF61, 1, 1},   {0x20000, 2, 2},  {0x3FFFD, 2, 2},
      {0x3FFFE, 1, 1},  {0xE0001, 0, 0},  {0xE01F0, 1, 1},  {-5, -1, -1},     {0x110000, 1, 1},
      {0x391, 1, 2},    {0xE000, 1, 2},   {0xFFFD, 1, 2},   {0x10FFFD, 1, 2}, {'a', 1, 1},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(promptly_mk_wcwidth(k.c), k.width) << std::hex << k.c;
    EXPECT_EQ(promptly_mk_wcwidth_cjk(k.c), k.cjk) << std::hex << k.c;
  }
}

TEST(Widths, Strings) {
  // The cut array goes on after its zero, which must end the sum before b and c.
  const int ab[] = {'a', 'b', 0}, accent[] = {'a', 0x301, 0}, bell[] = {'a', 7, 'b', 0}, cut[] = {'a', 0, 'b', 'c'},
            wide[] = {0x3000, 0xA1, 0};
  EXPECT_EQ(promptly_mk_wcswidth(ab, 9), 2);
  EXPECT_EQ(promptly_mk_wcswidth(accent, 9), 1);
  // One control character makes the whole result -1, not a partial sum.
  EXPECT_EQ(promptly_mk_wcswidth(bell, 9), -1);
  EXPECT_EQ(promptly_mk_wcswidth(cut, 4), 1);
  EXPECT_EQ(promptly_mk_wcswidth(ab, 1), 1);
  EXPECT_EQ(promptly_mk_wcswidth(ab, 0), 0);
  EXPECT_EQ(promptly_mk_wcswidth(wide, 9), 3);
  // Only 0xA1 differs here: 2 + 1 before, 2 + 2 now.
  EXPECT_EQ(promptly_mk_wcswidth_cjk(wide, 9), 4);
  EXPECT_EQ(promptly_mk_wcswidth_cjk(bell, 9), -1);
}

}  // namespace
