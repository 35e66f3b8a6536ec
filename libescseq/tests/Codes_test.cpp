// The control-sequence builders, byte for byte.
#include <System/Console/ANSI/Codes.hpp>

#include "KernTest.hpp"

namespace {

using namespace System::Console::ANSI::Codes;
using Data::Colour::Internal::RGB;

// A count of 0 must give no text for the plain moves and scrolls, because terminals take a
// parameter of 0 as 1 and would move. The line moves still have to reach the first column, so
// their 0 becomes `\x1b[1G`. Negative counts are written as they are.
TEST(Builders, CountedMovesAndConstants) {
  // Positions count from 0 and the sequences from 1, so column -1 gives 0, and INT64_MAX wraps to
  // the lowest 64-bit value. In `csiPrime`, semicolons join parameters and colons join their
  // parts; a `nullopt` part leaves an empty place, hence the double colon in `58:2::10:20:30`.
  const std::pair<std::string, std::string> cases[] = {
      {cursorUpCode(0), ""},
      {cursorDownCode(0), ""},
      {cursorForwardCode(0), ""},
      {cursorBackwardCode(0), ""},
      {scrollPageUpCode(0), ""},
      {scrollPageDownCode(0), ""},
      {cursorUpCode(5), "\x1b[5A"},
      {cursorDownCode(5), "\x1b[5B"},
      {cursorForwardCode(5), "\x1b[5C"},
      {cursorBackwardCode(5), "\x1b[5D"},
      {scrollPageUpCode(5), "\x1b[5S"},
      {scrollPageDownCode(5), "\x1b[5T"},
      {cursorUpCode(-3), "\x1b[-3A"},
      {cursorBackwardCode(-1), "\x1b[-1D"},
      {cursorDownLineCode(0), "\x1b[1G"},
      {cursorUpLineCode(0), "\x1b[1G"},
      {cursorDownLineCode(2), "\x1b[2E"},
      {cursorUpLineCode(2), "\x1b[2F"},
      {setCursorPositionCode(0, 0), "\x1b[1;1H"},
      {setCursorColumnCode(-1), "\x1b[0G"},
      {setCursorColumnCode(INT64_MAX), "\x1b[-9223372036854775808G"},
      {saveCursorCode(), "\x1b" "7"},
      {restoreCursorCode(), "\x1b" "8"},
      {reportCursorPositionCode(), "\x1b[6n"},
      {clearFromCursorToScreenEndCode(), "\x1b[0J"},
      {clearFromCursorToScreenBeginningCode(), "\x1b[1J"},
      {clearScreenCode(), "\x1b[2J"},
      {clearFromCursorToLineEndCode(), "\x1b[0K"},
      {clearFromCursorToLineBeginningCode(), "\x1b[1K"},
      {clearLineCode(), "\x1b[2K"},
      {useAlternateScreenBufferCode(), "\x1b[?1049h"},
      {useNormalScreenBufferCode(), "\x1b[?1049l"},
      {hideCursorCode(), "\x1b[?25l"},
      {showCursorCode(), "\x1b[?25h"},
      {reportLayerColorCode(LayerForeground), "\x1b]10;?\x1b\\"},
      {reportLayerColorCode(LayerBackground), "\x1b]11;?\x1b\\"},
      {reportLayerColorCode(LayerUnderline), ""},
      {csi({}, "m"), "\x1b[m"},
      {csiPrime({{58, {2, std::nullopt, 10, 20, 30}}, {4, {3}}}, "m"), "\x1b[58:2::10:20:30;4:3m"},
      {osc("2", "t\xc3\xa9"), "\x1b]2;t\xc3\xa9\x1b\\"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

// An empty list and an explicit reset differ in bytes, `\x1b[m` against `\x1b[0m`, though
// terminals read a missing parameter as 0.
TEST(Builders, GraphicRendition) {
  EXPECT_EQ(setSGRCode({}), "\x1b[m");
  EXPECT_EQ(setSGRCode({ResetAttributes{}}), "\x1b[0m");
  EXPECT_EQ(setSGRCode({SetUnderline{UnderlineCurly}, SetNamedColor{LayerForeground, ToneBright, ColorRed}}),
            "\x1b[4:3;91m");
  // The underline layer has no short colour codes, so a named colour goes out as a palette index:
  // white is 7, and the bright tone adds 8, giving 15.
  EXPECT_EQ(setSGRCode({SetNamedColor{LayerUnderline, ToneBright, ColorWhite}}), "\x1b[58:5:15m");
  // Channels are linear light and are converted to sRGB: 0.5 becomes about 0.735, and times 255
  // that rounds to 188, not 128. The empty part after the 2 is the colour space, left out.
  EXPECT_EQ(setSGRCode({SetTrueColor{LayerUnderline, RGB(1.0f, 0.5f, 0.0f)}}), "\x1b[58:2::255:188:0m");
  EXPECT_EQ(setSGRCode({SetTrueColor{LayerForeground, RGB(1.0f, 0.0f, 0.0f)}}), "\x1b[38;2;255;0;0m");
  // Channels outside 0 to 1 are clamped, so 2.0 gives 255 and -1.0 gives 0.
  EXPECT_EQ(setSGRCode({SetTrueColor{LayerBackground, RGB(2.0f, -1.0f, 0.0f)}}), "\x1b[48;2;255;0;0m");
  // A curly underline needs a part after a colon, which a plain list of numbers can't hold, so
  // `sgrToCode` gives an empty list. `sgrToCodePrime` returns it on its left side as a
  // `Parameter`, here 4 with the part 3.
  EXPECT_TRUE(sgrToCode(SetUnderline{UnderlineCurly}).empty());
  EXPECT_EQ(sgrToCodePrime(SetUnderline{UnderlineCurly}).fromLeft(), (Parameter{4, {3}}));
  struct Case {
    SGR sgr;
    std::vector<std::int64_t> plain;
  };
  const Case cases[] = {
      {SetIntensity{IntensityBold}, {1}},        {SetIntensity{IntensityFaint}, {2}},
      {SetIntensity{IntensityNormal}, {22}},     {SetItalic{true}, {3}},
      {SetItalic{false}, {23}},                  {SetUnderline{UnderlineSingle}, {4}},
      {SetUnderline{UnderlineDouble}, {21}},     {SetUnderline{UnderlineNone}, {24}},
      {SetBlink{BlinkSlow}, {5}},                {SetBlink{BlinkRapid}, {6}},
      {SetBlink{BlinkOff}, {25}},                {SetVisibility{true}, {28}},
      {SetVisibility{false}, {8}},               {SetReverse{true}, {7}},
      {SetReverse{false}, {27}},                 {SetNamedColor{LayerForeground, ToneNormal, ColorCyan}, {36}},
      {SetNamedColor{LayerBackground, ToneNormal, ColorBlack}, {40}},
      {SetNamedColor{LayerBackground, ToneBright, ColorWhite}, {107}},
      {SetIndexedColor{LayerForeground, 200}, {38, 5, 200}},
      {SetIndexedColor{LayerBackground, 7}, {48, 5, 7}},
      {RestoreDefaultColor{LayerForeground}, {39}}, {RestoreDefaultColor{LayerBackground}, {49}},
      {RestoreDefaultColor{LayerUnderline}, {59}},
  };
  // The index printed on failure is the position of the attribute's alternative in `SGR`, which
  // tells the rows apart by kind.
  for (const auto& c : cases) EXPECT_EQ(sgrToCode(c.sgr), c.plain) << c.sgr.index();
  EXPECT_EQ(sgrToCodePrime(SetNamedColor{LayerUnderline, ToneNormal, ColorBlue}).fromLeft(), (Parameter{58, {5, 4}}));
  EXPECT_EQ(sgrToCodePrime(SetIndexedColor{LayerUnderline, 255}).fromLeft(), (Parameter{58, {5, 255}}));
}

TEST(Builders, TitlesDropUnprintableCharacters) {
  // The newline, the escape and U+2028 are dropped, while the space and the accented letter stay.
  // The literal is split after `\x1b` because the `c` behind it would otherwise be read as another
  // hex digit.
  EXPECT_EQ(setTitleCode("a\nb\x1b" "c d\xe2\x80\xa8" "\xc3\xa9"), "\x1b]0;abc d\xc3\xa9\x1b\\");
  // A zero-width space and a private-use character count as unprintable too, although neither is a
  // control character.
  EXPECT_EQ(setTitleCode(Kern::String(U"x\u200by\U000F0000z")), "\x1b]0;xyz\x1b\\");
}

TEST(Builders, HyperlinksAndTheirSafeForm) {
  EXPECT_EQ(hyperlinkWithIdCode("x", "u", "t"), "\x1b]8;id=x;u\x1b\\t\x1b]8;;\x1b\\");
  // The semicolon in the target stays: the parameter field ends at the first one, and here that
  // field is empty.
  EXPECT_EQ(hyperlinkCode("https://example.org/a?b=c;d", "text"),
            "\x1b]8;;https://example.org/a?b=c;d\x1b\\text\x1b]8;;\x1b\\");
  EXPECT_EQ(hyperlinkWithParamsCode({{U"id", U"1"}, {U"k", U"v"}}, "u", "t"), "\x1b]8;id=1:k=v;u\x1b\\t\x1b]8;;\x1b\\");
  // Hostile targets and parameters cannot end the command or add one.
  const std::pair<std::string, std::string> hostile[] = {
      {hyperlinkCode("https://e.org/\x1b\\\x1b]0;owned\x07", "t"), "\x1b]8;;https://e.org/\\]0;owned\x1b\\t\x1b]8;;\x1b\\"},
      {hyperlinkCode("u\x07\x1b[2J", "t"), "\x1b]8;;u[2J\x1b\\t\x1b]8;;\x1b\\"},
      {hyperlinkWithIdCode("a;b:c=d\x1b", "u", "t"), "\x1b]8;id=abc=d;u\x1b\\t\x1b]8;;\x1b\\"},
      {hyperlinkWithParamsCode({{U"k=;:\u0085", U"v;:w=\u2028"}}, "u", "t"), "\x1b]8;k=vw=;u\x1b\\t\x1b]8;;\x1b\\"},
  };
  for (const auto& [got, want] : hostile) {
    EXPECT_EQ(got, want);
    // A link has four escapes: one opens and one ends the command before the text, and the closing
    // command has the same pair. A fifth would mean that one from the input got through.
    // Parameters also lose `;` and `:`, which separate fields and pairs; a key loses `=` as well,
    // but a value keeps it, so `v;:w=` becomes `vw=`.
    EXPECT_EQ(std::count(got.begin(), got.end(), '\x1b'), 4);
  }
  // The link text is the caller's own.
  EXPECT_EQ(hyperlinkCode("u", "a\x1b[1mb"), "\x1b]8;;u\x1b\\a\x1b[1mb\x1b]8;;\x1b\\");
}

}  // namespace
