// Terminal actions and queries: every control sequence of the builders as
// an action on an output handle (h-forms), on a std::ostream, and on
// standard output (plain forms); the queries of the cursor position, the
// layer colours and the screen size; the support checks.
//
// An action writes its builder's text: no newline, no flush, the handle's
// buffering and encoding apply; an empty text writes nothing. The queries
// write to the handle and read the reply from standard input, with its echo
// off and unbuffered for the duration (both restored on every path). When
// standard input is no terminal they give nothing at once, without writing,
// discarding or reading anything, so a pipe's or file's data is not lost.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <Data/Colour/RGB.hpp>
#include <Kern/ReadP.hpp>
#include <System/Console/ANSI/Codes.hpp>
#include <System/Console/ANSI/Internal.hpp>
#include <System/IO.hpp>

namespace System::Console::ANSI {

using namespace System::Console::ANSI::Types;
using namespace System::Console::ANSI::Codes;
using System::IO::Handle;
using Internal::getReportedCursorPosition;
using Internal::getReportedLayerColor;
using Internal::hNowSupportsANSI;
using Internal::hSupportsANSI;
using Internal::hSupportsANSIColor;


void hCursorUp(const Handle& h, std::int64_t n);
void hCursorUp(std::ostream& os, std::int64_t n);
void cursorUp(std::int64_t n);
void hCursorDown(const Handle& h, std::int64_t n);
void hCursorDown(std::ostream& os, std::int64_t n);
void cursorDown(std::int64_t n);
void hCursorForward(const Handle& h, std::int64_t n);
void hCursorForward(std::ostream& os, std::int64_t n);
void cursorForward(std::int64_t n);
void hCursorBackward(const Handle& h, std::int64_t n);
void hCursorBackward(std::ostream& os, std::int64_t n);
void cursorBackward(std::int64_t n);
void hCursorDownLine(const Handle& h, std::int64_t n);
void hCursorDownLine(std::ostream& os, std::int64_t n);
void cursorDownLine(std::int64_t n);
void hCursorUpLine(const Handle& h, std::int64_t n);
void hCursorUpLine(std::ostream& os, std::int64_t n);
void cursorUpLine(std::int64_t n);
void hSetCursorColumn(const Handle& h, std::int64_t n);
void hSetCursorColumn(std::ostream& os, std::int64_t n);
void setCursorColumn(std::int64_t n);
void hSetCursorPosition(const Handle& h, std::int64_t n, std::int64_t m);
void hSetCursorPosition(std::ostream& os, std::int64_t n, std::int64_t m);
void setCursorPosition(std::int64_t n, std::int64_t m);
void hSaveCursor(const Handle& h);
void hSaveCursor(std::ostream& os);
void saveCursor();
void hRestoreCursor(const Handle& h);
void hRestoreCursor(std::ostream& os);
void restoreCursor();
void hReportCursorPosition(const Handle& h);
void hReportCursorPosition(std::ostream& os);
void reportCursorPosition();
void hHideCursor(const Handle& h);
void hHideCursor(std::ostream& os);
void hideCursor();
void hShowCursor(const Handle& h);
void hShowCursor(std::ostream& os);
void showCursor();
void hUseAlternateScreenBuffer(const Handle& h);
void hUseAlternateScreenBuffer(std::ostream& os);
void useAlternateScreenBuffer();
void hUseNormalScreenBuffer(const Handle& h);
void hUseNormalScreenBuffer(std::ostream& os);
void useNormalScreenBuffer();
void hHyperlinkWithParams(const Handle& h, const std::vector<std::pair<Kern::String, Kern::String>>& params, Kern::StringArg target, Kern::StringArg text);
void hHyperlinkWithParams(std::ostream& os, const std::vector<std::pair<Kern::String, Kern::String>>& params, Kern::StringArg target, Kern::StringArg text);
void hyperlinkWithParams(const std::vector<std::pair<Kern::String, Kern::String>>& params, Kern::StringArg target, Kern::StringArg text);
void hHyperlink(const Handle& h, Kern::StringArg target, Kern::StringArg text);
void hHyperlink(std::ostream& os, Kern::StringArg target, Kern::StringArg text);
void hyperlink(Kern::StringArg target, Kern::StringArg text);
void hHyperlinkWithId(const Handle& h, Kern::StringArg id, Kern::StringArg target, Kern::StringArg text);
void hHyperlinkWithId(std::ostream& os, Kern::StringArg id, Kern::StringArg target, Kern::StringArg text);
void hyperlinkWithId(Kern::StringArg id, Kern::StringArg target, Kern::StringArg text);
void hSetTitle(const Handle& h, Kern::StringArg title);
void hSetTitle(std::ostream& os, Kern::StringArg title);
void setTitle(Kern::StringArg title);
void hReportLayerColor(const Handle& h, Layer layer);
void hReportLayerColor(std::ostream& os, Layer layer);
void reportLayerColor(Layer layer);
void hSetSGR(const Handle& h, const std::vector<SGR>& sgrs);
void hSetSGR(std::ostream& os, const std::vector<SGR>& sgrs);
void setSGR(const std::vector<SGR>& sgrs);
void hClearFromCursorToScreenEnd(const Handle& h);
void hClearFromCursorToScreenEnd(std::ostream& os);
void clearFromCursorToScreenEnd();
void hClearFromCursorToScreenBeginning(const Handle& h);
void hClearFromCursorToScreenBeginning(std::ostream& os);
void clearFromCursorToScreenBeginning();
void hClearScreen(const Handle& h);
void hClearScreen(std::ostream& os);
void clearScreen();
void hClearFromCursorToLineEnd(const Handle& h);
void hClearFromCursorToLineEnd(std::ostream& os);
void clearFromCursorToLineEnd();
void hClearFromCursorToLineBeginning(const Handle& h);
void hClearFromCursorToLineBeginning(std::ostream& os);
void clearFromCursorToLineBeginning();
void hClearLine(const Handle& h);
void hClearLine(std::ostream& os);
void clearLine();
void hScrollPageUp(const Handle& h, std::int64_t n);
void hScrollPageUp(std::ostream& os, std::int64_t n);
void scrollPageUp(std::int64_t n);
void hScrollPageDown(const Handle& h, std::int64_t n);
void hScrollPageDown(std::ostream& os, std::int64_t n);
void scrollPageDown(std::int64_t n);

// ---- reports ----

// ESC "[" row ";" column "R", 1-based as reported.
[[nodiscard]] const Kern::ReadP<std::pair<std::int64_t, std::int64_t>>& cursorPosition();
// ESC "]" "10" (foreground) or "11" (background) ";rgb:" r/g/b in 1 to 4
// hexadecimal digits each, the same count, then BEL or ESC ""; channels
// scaled to 16 bits.
[[nodiscard]] Kern::ReadP<Data::Colour::RGB::RGB<std::uint16_t>> layerColor(Layer layer);

// (row, column), 0-based.
[[nodiscard]] std::optional<std::pair<std::int64_t, std::int64_t>> hGetCursorPosition(const Handle& h);
[[nodiscard]] std::optional<std::pair<std::int64_t, std::int64_t>> getCursorPosition();
// The underline layer raises ErrorCall after echo and buffering are restored.
[[nodiscard]] std::optional<Data::Colour::RGB::RGB<std::uint16_t>> hGetLayerColor(const Handle& h, Layer layer);
[[nodiscard]] std::optional<Data::Colour::RGB::RGB<std::uint16_t>> getLayerColor(Layer layer);
// (rows, columns): the cursor moved to row and column 10000, asked, moved back.
[[nodiscard]] std::optional<std::pair<std::int64_t, std::int64_t>> hGetTerminalSize(const Handle& h);
[[nodiscard]] std::optional<std::pair<std::int64_t, std::int64_t>> getTerminalSize();

// Always present: hSupportsANSI's answer.
[[nodiscard]] std::optional<bool> hSupportsANSIWithoutEmulation(const Handle& h);

}  // namespace System::Console::ANSI
