/*
 * Sends the control sequences built by the code functions to an output. Every action comes in
 * three forms, for a handle, for a std::ostream and for standard output, and each one makes a
 * single call to its builder and passes the text to one of the two put helpers. Nothing is kept
 * between calls: cursor, colour and screen state live in the terminal. The forms differ only in
 * where the text goes, so a change to a sequence belongs in its builder.
 */
#include <System/Console/ANSI.hpp>

#include <ostream>

namespace System::Console::ANSI {

namespace {
// Builders return an empty text when there is nothing to do, for instance for a move by 0; the
// test then keeps the handle from being touched at all.
void put(const Handle& h, const std::string& s) {
  if (!s.empty()) System::IO::hPutStr(h, std::string_view(s));
}
// write is unformatted output, so a field width or fill set on the stream neither pads the
// sequence nor is used up by it. An empty text writes no characters.
void put(std::ostream& os, const std::string& s) { os.write(s.data(), std::streamsize(s.size())); }
}  // namespace


// A count of 0 writes nothing; 3 writes ESC [3A. The other three plain cursor moves and the scroll
// actions treat their count the same way.
void hCursorUp(const Handle& h, std::int64_t n) { put(h, cursorUpCode(n)); }
void hCursorUp(std::ostream& os, std::int64_t n) { put(os, cursorUpCode(n)); }
// The plain forms ask for the standard output handle on each call and keep no copy of it.
void cursorUp(std::int64_t n) { put(System::IO::stdoutHandle(), cursorUpCode(n)); }
void hCursorDown(const Handle& h, std::int64_t n) { put(h, cursorDownCode(n)); }
void hCursorDown(std::ostream& os, std::int64_t n) { put(os, cursorDownCode(n)); }
void cursorDown(std::int64_t n) { put(System::IO::stdoutHandle(), cursorDownCode(n)); }
void hCursorForward(const Handle& h, std::int64_t n) { put(h, cursorForwardCode(n)); }
void hCursorForward(std::ostream& os, std::int64_t n) { put(os, cursorForwardCode(n)); }
void cursorForward(std::int64_t n) { put(System::IO::stdoutHandle(), cursorForwardCode(n)); }
void hCursorBackward(const Handle& h, std::int64_t n) { put(h, cursorBackwardCode(n)); }
void hCursorBackward(std::ostream& os, std::int64_t n) { put(os, cursorBackwardCode(n)); }
void cursorBackward(std::int64_t n) { put(System::IO::stdoutHandle(), cursorBackwardCode(n)); }
// Unlike the plain moves, a count of 0 still writes something: ESC [1G, which takes the cursor to
// the start of the current line.
void hCursorDownLine(const Handle& h, std::int64_t n) { put(h, cursorDownLineCode(n)); }
void hCursorDownLine(std::ostream& os, std::int64_t n) { put(os, cursorDownLineCode(n)); }
void cursorDownLine(std::int64_t n) { put(System::IO::stdoutHandle(), cursorDownLineCode(n)); }
void hCursorUpLine(const Handle& h, std::int64_t n) { put(h, cursorUpLineCode(n)); }
void hCursorUpLine(std::ostream& os, std::int64_t n) { put(os, cursorUpLineCode(n)); }
void cursorUpLine(std::int64_t n) { put(System::IO::stdoutHandle(), cursorUpLineCode(n)); }
// Columns count from 0 here and from 1 in the sequence: 0 writes ESC [1G.
void hSetCursorColumn(const Handle& h, std::int64_t n) { put(h, setCursorColumnCode(n)); }
void hSetCursorColumn(std::ostream& os, std::int64_t n) { put(os, setCursorColumnCode(n)); }
void setCursorColumn(std::int64_t n) { put(System::IO::stdoutHandle(), setCursorColumnCode(n)); }
// n is the row and m the column, both from 0: (2, 4) writes ESC [3;5H.
void hSetCursorPosition(const Handle& h, std::int64_t n, std::int64_t m) { put(h, setCursorPositionCode(n, m)); }
void hSetCursorPosition(std::ostream& os, std::int64_t n, std::int64_t m) { put(os, setCursorPositionCode(n, m)); }
void setCursorPosition(std::int64_t n, std::int64_t m) { put(System::IO::stdoutHandle(), setCursorPositionCode(n, m)); }
// The position is stored by the terminal, not by this program; hRestoreCursor sends the matching
// request to go back to it.
void hSaveCursor(const Handle& h) { put(h, saveCursorCode()); }
void hSaveCursor(std::ostream& os) { put(os, saveCursorCode()); }
void saveCursor() { put(System::IO::stdoutHandle(), saveCursorCode()); }
void hRestoreCursor(const Handle& h) { put(h, restoreCursorCode()); }
void hRestoreCursor(std::ostream& os) { put(os, restoreCursorCode()); }
void restoreCursor() { put(System::IO::stdoutHandle(), restoreCursorCode()); }
// Only sends the question. The terminal's answer arrives as input, and the caller has to read it,
// or it will turn up among the typed characters.
void hReportCursorPosition(const Handle& h) { put(h, reportCursorPositionCode()); }
void hReportCursorPosition(std::ostream& os) { put(os, reportCursorPositionCode()); }
void reportCursorPosition() { put(System::IO::stdoutHandle(), reportCursorPositionCode()); }
// The cursor stays hidden until a show sequence is sent, even after the program ends, so callers
// should pair the two on every exit path.
void hHideCursor(const Handle& h) { put(h, hideCursorCode()); }
void hHideCursor(std::ostream& os) { put(os, hideCursorCode()); }
void hideCursor() { put(System::IO::stdoutHandle(), hideCursorCode()); }
void hShowCursor(const Handle& h) { put(h, showCursorCode()); }
void hShowCursor(std::ostream& os) { put(os, showCursorCode()); }
void showCursor() { put(System::IO::stdoutHandle(), showCursorCode()); }
// Also a lasting terminal mode: useNormalScreenBuffer has to follow to bring the former screen
// back.
void hUseAlternateScreenBuffer(const Handle& h) { put(h, useAlternateScreenBufferCode()); }
void hUseAlternateScreenBuffer(std::ostream& os) { put(os, useAlternateScreenBufferCode()); }
void useAlternateScreenBuffer() { put(System::IO::stdoutHandle(), useAlternateScreenBufferCode()); }
void hUseNormalScreenBuffer(const Handle& h) { put(h, useNormalScreenBufferCode()); }
void hUseNormalScreenBuffer(std::ostream& os) { put(os, useNormalScreenBufferCode()); }
void useNormalScreenBuffer() { put(System::IO::stdoutHandle(), useNormalScreenBufferCode()); }
// Writes the opening sequence, the text and the closing sequence in one put, so no other output of
// this code can fall between them. Parameters and target are filtered by the builder; the text is
// only encoded as UTF-8, so it may carry styling sequences of its own.
void hHyperlinkWithParams(const Handle& h, const std::vector<std::pair<Kern::String, Kern::String>>& params, Kern::StringArg target, Kern::StringArg text) { put(h, hyperlinkWithParamsCode(params, target, text)); }
void hHyperlinkWithParams(std::ostream& os, const std::vector<std::pair<Kern::String, Kern::String>>& params, Kern::StringArg target, Kern::StringArg text) { put(os, hyperlinkWithParamsCode(params, target, text)); }
void hyperlinkWithParams(const std::vector<std::pair<Kern::String, Kern::String>>& params, Kern::StringArg target, Kern::StringArg text) { put(System::IO::stdoutHandle(), hyperlinkWithParamsCode(params, target, text)); }
void hHyperlink(const Handle& h, Kern::StringArg target, Kern::StringArg text) { put(h, hyperlinkCode(target, text)); }
void hHyperlink(std::ostream& os, Kern::StringArg target, Kern::StringArg text) { put(os, hyperlinkCode(target, text)); }
void hyperlink(Kern::StringArg target, Kern::StringArg text) { put(System::IO::stdoutHandle(), hyperlinkCode(target, text)); }
// The id travels as the single parameter "id"; terminals use it to treat separate pieces of text
// as one link.
void hHyperlinkWithId(const Handle& h, Kern::StringArg id, Kern::StringArg target, Kern::StringArg text) { put(h, hyperlinkWithIdCode(id, target, text)); }
void hHyperlinkWithId(std::ostream& os, Kern::StringArg id, Kern::StringArg target, Kern::StringArg text) { put(os, hyperlinkWithIdCode(id, target, text)); }
void hyperlinkWithId(Kern::StringArg id, Kern::StringArg target, Kern::StringArg text) { put(System::IO::stdoutHandle(), hyperlinkWithIdCode(id, target, text)); }
// Characters that do not count as printable are dropped from the title before it is sent.
void hSetTitle(const Handle& h, Kern::StringArg title) { put(h, setTitleCode(title)); }
void hSetTitle(std::ostream& os, Kern::StringArg title) { put(os, setTitleCode(title)); }
void setTitle(Kern::StringArg title) { put(System::IO::stdoutHandle(), setTitleCode(title)); }
// Only the foreground and background layers have a query; for the underline layer the text is
// empty and nothing is written.
void hReportLayerColor(const Handle& h, Layer layer) { put(h, reportLayerColorCode(layer)); }
void hReportLayerColor(std::ostream& os, Layer layer) { put(os, reportLayerColorCode(layer)); }
void reportLayerColor(Layer layer) { put(System::IO::stdoutHandle(), reportLayerColorCode(layer)); }
// An empty list is not a no-op: it writes ESC [m, which terminals read as a reset of all
// attributes. All commands of one list share a single sequence and take effect in list order.
void hSetSGR(const Handle& h, const std::vector<SGR>& sgrs) { put(h, setSGRCode(sgrs)); }
void hSetSGR(std::ostream& os, const std::vector<SGR>& sgrs) { put(os, setSGRCode(sgrs)); }
void setSGR(const std::vector<SGR>& sgrs) { put(System::IO::stdoutHandle(), setSGRCode(sgrs)); }
void hClearFromCursorToScreenEnd(const Handle& h) { put(h, clearFromCursorToScreenEndCode()); }
void hClearFromCursorToScreenEnd(std::ostream& os) { put(os, clearFromCursorToScreenEndCode()); }
void clearFromCursorToScreenEnd() { put(System::IO::stdoutHandle(), clearFromCursorToScreenEndCode()); }
void hClearFromCursorToScreenBeginning(const Handle& h) { put(h, clearFromCursorToScreenBeginningCode()); }
void hClearFromCursorToScreenBeginning(std::ostream& os) { put(os, clearFromCursorToScreenBeginningCode()); }
void clearFromCursorToScreenBeginning() { put(System::IO::stdoutHandle(), clearFromCursorToScreenBeginningCode()); }
// Erasing does not move the cursor. To start again at the top left, follow it with
// setCursorPosition(0, 0).
void hClearScreen(const Handle& h) { put(h, clearScreenCode()); }
void hClearScreen(std::ostream& os) { put(os, clearScreenCode()); }
void clearScreen() { put(System::IO::stdoutHandle(), clearScreenCode()); }
// The line forms differ from the screen forms in their final letter, K instead of J, and leave all
// other lines alone.
void hClearFromCursorToLineEnd(const Handle& h) { put(h, clearFromCursorToLineEndCode()); }
void hClearFromCursorToLineEnd(std::ostream& os) { put(os, clearFromCursorToLineEndCode()); }
void clearFromCursorToLineEnd() { put(System::IO::stdoutHandle(), clearFromCursorToLineEndCode()); }
void hClearFromCursorToLineBeginning(const Handle& h) { put(h, clearFromCursorToLineBeginningCode()); }
void hClearFromCursorToLineBeginning(std::ostream& os) { put(os, clearFromCursorToLineBeginningCode()); }
void clearFromCursorToLineBeginning() { put(System::IO::stdoutHandle(), clearFromCursorToLineBeginningCode()); }
void hClearLine(const Handle& h) { put(h, clearLineCode()); }
void hClearLine(std::ostream& os) { put(os, clearLineCode()); }
void clearLine() { put(System::IO::stdoutHandle(), clearLineCode()); }
// Scrolling moves the page contents and leaves the cursor where it is on the screen.
void hScrollPageUp(const Handle& h, std::int64_t n) { put(h, scrollPageUpCode(n)); }
void hScrollPageUp(std::ostream& os, std::int64_t n) { put(os, scrollPageUpCode(n)); }
void scrollPageUp(std::int64_t n) { put(System::IO::stdoutHandle(), scrollPageUpCode(n)); }
void hScrollPageDown(const Handle& h, std::int64_t n) { put(h, scrollPageDownCode(n)); }
void hScrollPageDown(std::ostream& os, std::int64_t n) { put(os, scrollPageDownCode(n)); }
void scrollPageDown(std::int64_t n) { put(System::IO::stdoutHandle(), scrollPageDownCode(n)); }

}  // namespace System::Console::ANSI
