// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <System/Console/ANSI.hpp>
#include <System/Console/ANSI/Codes.hpp>
#include <System/Console/ANSI/Types.hpp>

#include "KernTest.hpp"

namespace face {
using System::Console::ANSI::clearScreen;
using System::Console::ANSI::cursorPosition;
using System::Console::ANSI::getCursorPosition;
using System::Console::ANSI::getLayerColor;
using System::Console::ANSI::getReportedCursorPosition;
using System::Console::ANSI::getReportedLayerColor;
using System::Console::ANSI::getTerminalSize;
using System::Console::ANSI::hGetCursorPosition;
using System::Console::ANSI::hGetLayerColor;
using System::Console::ANSI::hGetTerminalSize;
using System::Console::ANSI::hNowSupportsANSI;
using System::Console::ANSI::hSetSGR;
using System::Console::ANSI::hSupportsANSI;
using System::Console::ANSI::hSupportsANSIColor;
using System::Console::ANSI::hSupportsANSIWithoutEmulation;
using System::Console::ANSI::layerColor;
using System::Console::ANSI::setSGR;
using System::Console::ANSI::Codes::csi;
using System::Console::ANSI::Codes::csiPrime;
using System::Console::ANSI::Codes::hyperlinkWithParamsCode;
using System::Console::ANSI::Codes::osc;
using System::Console::ANSI::Codes::setSGRCode;
using System::Console::ANSI::Codes::sgrToCode;
using System::Console::ANSI::Codes::sgrToCodePrime;
using System::Console::ANSI::Types::Layer;
using System::Console::ANSI::Types::SGR;
}  // namespace face

namespace {

// The using-declarations above only prove that the names exist. This test calls a builder and an
// action through the `ANSI` namespace itself, without `Codes` or `Types`, so it also fails if the
// names reached that way stop working together, such as attribute values that `setSGRCode` no
// longer takes.
TEST(PublicNames, SequencesThroughThePublicModules) {
  namespace A = System::Console::ANSI;
  // The curly underline keeps its colon form beside an ordinary parameter: `4:3`, a semicolon,
  // then 91, which is the bright foreground base 90 plus 1 for red.
  EXPECT_EQ(A::setSGRCode({A::SetUnderline{A::UnderlineCurly}, A::SetNamedColor{A::LayerForeground, A::ToneBright, A::ColorRed}}),
            "\x1b[4:3;91m");
  // A string stream stands in for a handle here, so the text can be compared without a terminal or
  // a flush.
  std::ostringstream os;
  A::hCursorForward(os, 3);
  EXPECT_EQ(os.str(), "\x1b[3C");
}

}  // namespace
