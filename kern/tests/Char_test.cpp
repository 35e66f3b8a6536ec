/*
 * Checks the conversion between UTF-8 bytes and strings of code points, then the Unicode category,
 * predicate and case functions. Several tests walk a table of inputs and expected answers and
 * attach the current row to a failure message. The conversion tests compare whole strings,
 * ill-formed input included, where U+FFFD takes the place of what cannot be converted. No test
 * leaves state behind for another, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include <Kern/Char.hpp>
#include <Kern/Unicode.hpp>

namespace {

using Kern::Char;
using Kern::fromUtf8;
using Kern::GeneralCategory;
using Kern::String;
using Kern::toUtf8;

// Besides a few ordinary characters, the rows are the first and last code points of each encoded
// length: one byte ends at 0x7F, two at 0x7FF, three at 0xFFFF and four at 0x10FFFF. 0xD7FF and
// 0xE000 are the neighbours of the surrogate range, which has no encoding of its own.
TEST(Utf8, EncodesTheBoundariesOfEachLength) {
  struct Case {
    Char c;
    // A std::string with an explicit length of 1 is needed for the first row: a plain literal
    // would end at its zero byte and give an empty string.
    std::string bytes;
  } const cases[] = {
      {0x00, std::string("\0", 1)},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xD7FF, "\xED\x9F\xBF"},
      {0xE000, "\xEE\x80\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<unsigned>(k.c));
    EXPECT_EQ(toUtf8(String(1, k.c)), k.bytes);
    EXPECT_EQ(fromUtf8(k.bytes), String(1, k.c));
  }
}

TEST(Utf8, RoundTripsEveryScalarValue) {
  String all;
  // Surrogates are left out because toUtf8 writes them as U+FFFD, so they would not come back
  // equal. That leaves 0x110000 - 0x800 = 1,112,064 values, converted as one string.
  for (Char c = 0; c <= 0x10FFFF; ++c)
    if (c < 0xD800 || c > 0xDFFF) all.push_back(c);
  EXPECT_EQ(fromUtf8(toUtf8(all)), all);
}

TEST(Utf8, WritesSurrogatesAndOutOfRangeValuesAsReplacement) {
  const String in = {U'a', 0xD800, 0xDFFF, 0x110000, 0xFFFFFFFF, U'b'};
  // The final b has a literal of its own because a hex escape takes in every hex digit that
  // follows, and b is one. Four bad values give four replacements, and the letters around them
  // survive.
  EXPECT_EQ(toUtf8(in),
            "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
            "b");
}

// Bytes that begin a valid sequence but break off are replaced together, while a byte that cannot
// continue its predecessor starts a new replacement. E2 82 is a good start of a three-byte form,
// so it gives one U+FFFD; in E0 80 80 the first 80 may not follow E0, so each of the three bytes
// gives its own. Literals are split before a letter that a hex escape would swallow.
TEST(Utf8, ReplacesEachMaximalIllFormedSubsequence) {
  struct Case {
    std::string bytes;
    String text;
  } const cases[] = {
      {"\x80", U"\uFFFD"},
      {"\xBF\x80", U"\uFFFD\uFFFD"},
      {"a\xC0\xAF"
       "b",
       U"a\uFFFD\uFFFDb"},  // overlong lead
      {"\xC2", U"\uFFFD"},  // truncated at the end
      {"\xC2"
       "a",
       U"\uFFFDa"},
      {"\xE2\x82", U"\uFFFD"},  // truncated three-byte form: one replacement
      {"\xE2\x82"
       "a",
       U"\uFFFDa"},
      {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},  // overlong
      {"\xE0\x9F\xBF", U"\uFFFD\uFFFD\uFFFD"},
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xED\xBF\xBF", U"\uFFFD\uFFFD\uFFFD"},
      {"\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // overlong
      {"\xF0\x9F\x98", U"\uFFFD"},
      {"\xF0\x9F\x98"
       "a",
       U"\uFFFDa"},
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xF5\x80", U"\uFFFD\uFFFD"},
      {"\xFF\xFE", U"\uFFFD\uFFFD"},
      // The example of the Unicode standard's chapter on conformance.
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", U"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.bytes);
    EXPECT_EQ(fromUtf8(k.bytes), k.text);
  }
}

TEST(Utf8, HandlesNonAsciiAtEveryOffsetOfTheAsciiFastPath) {
  // Leads of 0 to 19 put the two-byte and four-byte characters at every offset modulo 16, and so
  // modulo 8 too. The trail lengths vary how much ASCII is left after them, down to none.
  for (std::size_t lead = 0; lead < 20; ++lead) {
    for (std::size_t trail = 0; trail < 10; ++trail) {
      const std::string bytes = std::string(lead, 'x') + "\xC3\xA9\xF0\x9F\x98\x80" + std::string(trail, 'y');
      const String text = String(lead, U'x') + U"\u00E9\U0001F600" + String(trail, U'y');
      // ASSERT rather than EXPECT ends the test at the first bad pair instead of reporting up to
      // 200 of them.
      ASSERT_EQ(fromUtf8(bytes), text) << lead << " " << trail;
      ASSERT_EQ(toUtf8(text), bytes) << lead << " " << trail;
      // A stray byte at the same place.
      ASSERT_EQ(fromUtf8(std::string(lead, 'x') + "\x80" + std::string(trail, 'y')),
                String(lead, U'x') + U"\uFFFD" + String(trail, U'y'));
    }
  }
}

TEST(Utf8, AppendsAfterExistingContent) {
  String s = U"ab";
  // The append functions must keep what the target already holds, so both targets start out
  // non-empty.
  Kern::appendFromUtf8("c\xC3\xA9", s);
  EXPECT_EQ(s, U"abc\u00E9");
  std::string b = "x";
  Kern::appendToUtf8(U"\u00E9", b);
  EXPECT_EQ(b, "x\xC3\xA9");
  EXPECT_EQ(fromUtf8(""), U"");
  EXPECT_EQ(toUtf8(U""), "");
}

// The public functions are compared with their ICU counterparts for each of the first 256 code
// points. Results may lie outside that range: 0xFF has the upper case 0x178.
TEST(Unicode, Latin1TableAgreesWithTheDatabase) {
  for (Char c = 0; c < 256; ++c) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    EXPECT_EQ(Kern::generalCategory(c), Kern::detail::generalCategoryIcu(c));
    EXPECT_EQ(Kern::toUpper(c), Kern::detail::toUpperIcu(c));
    EXPECT_EQ(Kern::toLower(c), Kern::detail::toLowerIcu(c));
    EXPECT_EQ(Kern::toTitle(c), Kern::detail::toTitleIcu(c));
  }
}

TEST(Unicode, GeneralCategoryOfOneCharacterOfEachCategory) {
  using G = GeneralCategory;
  // Pins three enumerator values, the first among them, so that renumbering the enum stops the
  // build here.
  static_assert(static_cast<int>(G::UppercaseLetter) == 0 && static_cast<int>(G::Space) == 22 &&
                static_cast<int>(G::NotAssigned) == 29);
  struct Case {
    Char c;
    G g;
  } const cases[] = {
      {U'A', G::UppercaseLetter},
      {0x0391, G::UppercaseLetter},
      {U'a', G::LowercaseLetter},
      {0x0430, G::LowercaseLetter},
      {0x01C5, G::TitlecaseLetter},
      {0x02B0, G::ModifierLetter},
      {0x05D0, G::OtherLetter},
      {0x4E00, G::OtherLetter},
      {0x0301, G::NonSpacingMark},
      {0x0903, G::SpacingCombiningMark},
      {0x20DD, G::EnclosingMark},
      {0x0660, G::DecimalNumber},
      {0x2160, G::LetterNumber},
      {0x00BD, G::OtherNumber},
      {U'_', G::ConnectorPunctuation},
      {U'-', G::DashPunctuation},
      {U'(', G::OpenPunctuation},
      {U')', G::ClosePunctuation},
      {0x00AB, G::InitialQuote},
      {0x00BB, G::FinalQuote},
      {U'!', G::OtherPunctuation},
      {U'+', G::MathSymbol},
      {0x20AC, G::CurrencySymbol},
      {U'^', G::ModifierSymbol},
      {0x1F600, G::OtherSymbol},
      {0x3000, G::Space},
      {0x2028, G::LineSeparator},
      {0x2029, G::ParagraphSeparator},
      {0x0085, G::Control},
      {0x200B, G::Format},
      {0xD800, G::Surrogate},
      {0xE000, G::PrivateUse},
      {0x0378, G::NotAssigned},
      {0x10FFFF, G::NotAssigned},
      {0x110000, G::NotAssigned},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<unsigned>(k.c));
    EXPECT_EQ(Kern::generalCategory(k.c), k.g);
  }
}

TEST(Unicode, Predicates) {
  using P = bool (*)(Char) noexcept;
  struct Case {
    const char* name;
    P p;
    // Characters for which the predicate must answer true, and near misses for which it must
    // answer false, such as '/' and ':', the ASCII neighbours of the digits.
    std::u32string yes, no;
  } const cases[] = {
      {"isSpace", Kern::isSpace, U" \t\n\v\f\r\u00A0\u1680\u2000\u200A\u202F\u3000",
       U"a\u0085\u200B\u2028\u2029\u180E"},
      {"isDigit", Kern::isDigit, U"0123456789", U"/:a\u0660\uFF10"},
      {"isOctDigit", Kern::isOctDigit, U"01234567", U"89/"},
      {"isHexDigit", Kern::isHexDigit, U"0123456789abcdefABCDEF", U"gG@`/:\uFF21"},
      {"isUpper", Kern::isUpper, U"AZ\u00C0\u0391\u0410\u01C5", U"az1\u00DF\u03B1"},
      {"isLower", Kern::isLower, U"az\u00DF\u00FF\u03B1\u0430", U"AZ\u01C5\u02B0"},
      {"isAlpha", Kern::isAlpha, U"aZ\u00AA\u02B0\u05D0\u4E00", U"1_\u0301\u0660"},
      {"isLetter", Kern::isLetter, U"a\u01C5\u05D0", U"1\u2160"},
      {"isAlphaNum", Kern::isAlphaNum, U"a1\u0660\u2160\u00BD\u05D0", U"_ \u0301!"},
      {"isNumber", Kern::isNumber, U"9\u0660\u2160\u00B2", U"a\u0301"},
      {"isMark", Kern::isMark, U"\u0301\u0903\u20DD", U"a1"},
      {"isPunctuation", Kern::isPunctuation, U"_-()!\u00AB\u00BB\u00BF", U"+$a"},
      {"isSymbol", Kern::isSymbol, U"+$^\u00A9\u20AC\U0001F600", U"!a"},
      {"isSeparator", Kern::isSeparator, U" \u00A0\u2028\u2029\u3000", U"\t\n_"},
      {"isControl", Kern::isControl, U"\u0000\n\u001F\u007F\u0085\u009F", U" a\u00AD"},
      {"isPrint", Kern::isPrint, U" a~\u00A0\u00E9\u4E00\U0001F600", U"\n\u007F\u0085\u00AD\u2028\uE000\u0378"},
  };
  for (const auto& k : cases) {
    // The message carries the predicate's name and the code point as a number, since many of these
    // characters would not show in a log.
    for (Char c : k.yes) EXPECT_TRUE(k.p(c)) << k.name << " " << static_cast<unsigned>(c);
    for (Char c : k.no) EXPECT_FALSE(k.p(c)) << k.name << " " << static_cast<unsigned>(c);
  }
  // Surrogates and values beyond the code space are neither printable nor letters.
  for (Char c : {Char{0xD800}, Char{0xDFFF}, Char{0x110000}}) {
    EXPECT_FALSE(Kern::isPrint(c));
    EXPECT_FALSE(Kern::isAlpha(c));
    EXPECT_FALSE(Kern::isSpace(c));
  }
}

TEST(Unicode, SimpleCaseMaps) {
  struct Case {
    // Title case has a column of its own because it can differ from upper case: 0x01C6 goes to
    // 0x01C4 in upper but 0x01C5 in title. The maps are not inverses either: 0x1E9E lowers to
    // 0x00DF, whose upper case is itself. Values without a mapping, surrogates and out-of-range
    // ones included, come back unchanged.
    Char c, upper, lower, title;
  } const cases[] = {
      {U'a', U'A', U'a', U'A'},
      {U'Z', U'Z', U'z', U'Z'},
      {U'1', U'1', U'1', U'1'},
      {0x00E9, 0x00C9, 0x00E9, 0x00C9},
      {0x00DF, 0x00DF, 0x00DF, 0x00DF},  // no single-character upper case
      {0x00FF, 0x0178, 0x00FF, 0x0178},
      {0x00B5, 0x039C, 0x00B5, 0x039C},
      {0x00D7, 0x00D7, 0x00D7, 0x00D7},
      {0x03B1, 0x0391, 0x03B1, 0x0391},
      {0x0410, 0x0410, 0x0430, 0x0410},
      {0x01C4, 0x01C4, 0x01C6, 0x01C5},
      {0x01C6, 0x01C4, 0x01C6, 0x01C5},
      {0x0130, 0x0130, 0x0069, 0x0130},
      {0x1E9E, 0x1E9E, 0x00DF, 0x1E9E},
      {0x10428, 0x10400, 0x10428, 0x10400},
      {0x4E00, 0x4E00, 0x4E00, 0x4E00},
      {0xD800, 0xD800, 0xD800, 0xD800},
      {0x110000, 0x110000, 0x110000, 0x110000},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<unsigned>(k.c));
    EXPECT_EQ(Kern::toUpper(k.c), k.upper);
    EXPECT_EQ(Kern::toLower(k.c), k.lower);
    EXPECT_EQ(Kern::toTitle(k.c), k.title);
  }
}

}  // namespace
