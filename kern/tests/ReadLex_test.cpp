// The lexer: lexemes, escapes and literals.
#include <Kern/Read.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Show.hpp>

#include "ReadTest.hpp"

using namespace Kern;
using KernTest::utf8;

// ---- the lexer --------------------------------------------------------------------------

TEST(Lex, LexemeTable) {
  // Leaving out frac or exp means the text has no such part, which is not the same as a part whose
  // digits are zero.
  auto num = [](int base, std::string digits, std::optional<std::string> frac = {},
                std::optional<std::string> exp = {}) {
    return Lexeme::number({base, digits, frac, exp});
  };
  struct Case {
    const char32_t* text;
    // Empty when the text has no valid lexeme. The end of input is not such a failure but a lexeme
    // of its own, eof.
    std::optional<Lexeme> lexeme;
    // The text left after the lexeme. Blanks before a lexeme are skipped and blanks after it stay,
    // so "  foo bar" leaves " bar". It is not compared when no lexeme is expected.
    const char32_t* rest;
  };
  // A lexeme takes the longest run that fits, so .. is reserved punctuation but ... is an ordinary
  // symbol. A minus is never part of a number. A fraction, exponent or base prefix counts only
  // when a valid digit follows: 1.e5 stops after 1, 1e+ leaves e+, and 0o9 is 0 with o9 left.
  // Number parts are normalized, so 1F becomes 1f and the exponent +03 becomes 3.
  const Case cases[] = {
      {U"", Lexeme::eof(), U""},
      {U"  \t\n ", Lexeme::eof(), U""},
      {U"  foo bar", Lexeme::ident(U"foo"), U" bar"},
      {U"x'_1' y", Lexeme::ident(U"x'_1'"), U" y"},
      {U"_under", Lexeme::ident(U"_under"), U""},
      {U"\u00e9t\u00e9!", Lexeme::ident(U"\u00e9t\u00e9"), U"!"},
      {U"fromListN3", Lexeme::ident(U"fromListN3"), U""},
      {U"(x", Lexeme::punc(U"("), U"x"},
      {U"`f`", Lexeme::punc(U"`"), U"f`"},
      {U",;", Lexeme::punc(U","), U";"},
      {U"{}", Lexeme::punc(U"{"), U"}"},
      {U"+++ 1", Lexeme::symbol(U"+++"), U" 1"},
      {U":| [2]", Lexeme::symbol(U":|"), U" [2]"},
      {U"-5", Lexeme::symbol(U"-"), U"5"},
      {U"= 1", Lexeme::punc(U"="), U" 1"},
      {U"->", Lexeme::punc(U"->"), U""},
      {U"..", Lexeme::punc(U".."), U""},
      {U"...", Lexeme::symbol(U"..."), U""},
      {U"\\x", Lexeme::punc(U"\\"), U"x"},
      {U"\u2200x", Lexeme::symbol(U"\u2200"), U"x"},
      {U"'a'b", Lexeme::charLit(U'a'), U"b"},
      {U"'\\''", Lexeme::charLit(U'\''), U""},
      {U"'\"'", Lexeme::charLit(U'"'), U""},
      {U"'''", std::nullopt, U""},
      {U"''", std::nullopt, U""},
      {U"'ab'", std::nullopt, U""},
      {U"\"hi\" x", Lexeme::stringLit(U"hi"), U" x"},
      {U"\"\"", Lexeme::stringLit(U""), U""},
      {U"\"open", std::nullopt, U""},
      {U"123 ", num(10, "123"), U" "},
      {U"007", num(10, "007"), U""},
      {U"1.5e-3x", num(10, "1", "5", "-3"), U"x"},
      {U"1.5E+03", num(10, "1", "5", "3"), U""},
      {U"2e-0", num(10, "2", {}, "0"), U""},
      {U"1.e5", num(10, "1"), U".e5"},
      {U"1e", num(10, "1"), U"e"},
      {U"1e+", num(10, "1"), U"e+"},
      {U"3.14.", num(10, "3", "14"), U"."},
      {U"0x1Fg", num(16, "1f"), U"g"},
      {U"0X1f", num(16, "1f"), U""},
      {U"0o17 ", num(8, "17"), U" "},
      {U"0O78", num(8, "7"), U"8"},
      {U"0x", num(10, "0"), U"x"},
      {U"0o9", num(10, "0"), U"o9"},
      {U"0x1.5", num(16, "1"), U".5"},
      {U"\u0007", std::nullopt, U""},
  };
  for (const auto& c : cases) {
    auto got = lexAt(c.text, 0);
    // This assertion leaves the test on a mismatch, so past the next line both optionals are known
    // to hold a value.
    ASSERT_EQ(got.has_value(), c.lexeme.has_value()) << utf8(c.text);
    if (!got) continue;
    EXPECT_EQ(got->first, *c.lexeme) << utf8(c.text);
    // The second member is the offset in the whole text, skipped blanks included, where the next
    // lexeme would start.
    EXPECT_EQ(utf8(StringView(c.text).substr(got->second)), utf8(c.rest)) << utf8(c.text);
  }
}

TEST(Lex, EscapeTable) {
  struct Case {
    const char32_t* literal;  // the body of a string literal
    // Empty when one bad escape must make the whole literal fail.
    std::optional<String> value;
  };
  // Numeric escapes take every digit that follows, so 1234 and then a 5 need the empty escape
  // between them. Control escapes subtract 64 from the character: A is 65 and gives 1, the
  // underscore is 95 and gives 31. Lower-case letters have no control form.
  const Case cases[] = {
      {U"\\a\\b\\f\\n\\r\\t\\v\\\\\\\"\\'", String(U"\a\b\f\n\r\t\v\\\"'")},
      {U"\\NUL\\SOH\\STX\\ETX\\EOT\\ENQ\\ACK\\BEL", String{0, 1, 2, 3, 4, 5, 6, 7}},
      {U"\\BS\\HT\\LF\\VT\\FF\\CR\\SO\\SI", String{8, 9, 10, 11, 12, 13, 14, 15}},
      {U"\\DLE\\DC1\\DC2\\DC3\\DC4\\NAK\\SYN\\ETB", String{16, 17, 18, 19, 20, 21, 22, 23}},
      {U"\\CAN\\EM\\SUB\\ESC\\FS\\GS\\RS\\US\\SP\\DEL", String{24, 25, 26, 27, 28, 29, 30, 31, 32, 127}},
      {U"\\SOH", String{1}},            // the longer name wins
      {U"\\SO\\&H", String{14, U'H'}},  // SO, then H
      {U"\\SOx", String{14, U'x'}},
      {U"\\1234\\&5", String{1234, U'5'}},
      {U"\\12345", String{12345}},
      {U"\\x7F\\x7f\\X41", String{127, 127, 65}},
      {U"\\o17\\O17", String{15, 15}},
      {U"\\1114111", String{0x10FFFF}},
      {U"\\1114112", std::nullopt},  // beyond the last code point
      {U"\\x110000", std::nullopt},
      {U"\\99999999999999999999999", std::nullopt},
      {U"\\^A\\^@\\^_\\^[", String{1, 0, 31, 27}},
      {U"\\^a", std::nullopt},
      {U"a\\&b\\&", String(U"ab")},
      {U"ab\\   \n\t  \\cd", String(U"abcd")},  // a gap
      {U"ab\\ cd", std::nullopt},               // a gap that does not close
      {U"\\x", std::nullopt},
      {U"\\o8", std::nullopt},
      {U"\\q", std::nullopt},
      {U"\\SX", std::nullopt},
      {U"line\nbreak\u00e9\U0001F600", String(U"line\nbreak\u00e9\U0001F600")},
  };
  for (const auto& c : cases) {
    // The quotes are added here, so a row that needs a quote inside its body has to escape it.
    const String text = U"\"" + String(c.literal) + U"\"";
    EXPECT_EQ(readMaybe<String>(text), c.value) << utf8(text);
  }
  // In a character literal the empty escape is no character.
  EXPECT_EQ(readMaybe<Char>(U"'\\SOH'"), std::optional<Char>(1));
  EXPECT_EQ(readMaybe<Char>(U"'\\1234'"), std::optional<Char>(1234));
  EXPECT_EQ(readMaybe<Char>(U"'\\&'"), std::nullopt);
  // Z is 90, and 90 - 64 = 26.
  EXPECT_EQ(readMaybe<Char>(U"'\\^Z'"), std::optional<Char>(26));
}

TEST(Lex, ShownStringsAndCharactersReadBack) {
  String all;
  for (Char c = 0; c < 400; ++c) all.push_back(c);
  // Edges of the encodings: the last two-byte UTF-8 value, a lone surrogate, both sides of the
  // 16-bit limit and the last code point.
  for (Char c : {0x7FFu, 0xD800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) all.push_back(c);
  // Escapes that need the empty escape after them.
  for (const char32_t* tricky : {U"\x0EH", U"\u04D25",
                                 U"\x7F"
                                 U"1",
                                 U"\\&", U"\"\\"})
    all += tricky;
  // Reading everything as one string puts each escape next to a neighbour that could extend it.
  // U+04D2 is 1234, so shown before a 5 without a separator it would read back as the single
  // character 12345.
  EXPECT_EQ(read<String>(show(all)), all);
  // Alone, a character has no neighbour but has other quoting needs: the single quote must be
  // escaped here, the double quote need not be. The cast makes a failure print the code point.
  for (Char c : all) EXPECT_EQ(read<Char>(show(c)), c) << static_cast<std::uint32_t>(c);
  // A comma or bracket inside quotes must not be taken for list syntax, and an empty string must
  // survive as an element.
  EXPECT_EQ(read<std::vector<String>>(show(std::vector<String>{U"a,b", U"", U"]"})),
            (std::vector<String>{U"a,b", U"", U"]"}));
}

TEST(Lex, PreludeStyleLexYieldsTheSourceText) {
  using S = std::vector<std::pair<String, String>>;
  EXPECT_EQ(lex(String(U"  foo bar")), (S{{U"foo", U" bar"}}));
  // The lexeme comes back as written, quotes and backslash included, instead of as the decoded
  // string.
  EXPECT_EQ(lex(String(U"\"a\\nb\" x")), (S{{U"\"a\\nb\"", U" x"}}));
  EXPECT_EQ(lex(String(U"1.5e3)")), (S{{U"1.5e3", U")"}}));
  // Blanks alone give one result with an empty lexeme, whereas the malformed literal below gives
  // no result at all.
  EXPECT_EQ(lex(String(U"   ")), (S{{U"", U""}}));
  EXPECT_EQ(lex(String(U"'ab'")), S{});
}
