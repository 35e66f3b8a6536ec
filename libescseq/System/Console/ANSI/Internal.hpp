// Reading terminal reports from standard input, and whether a handle leads
// to a terminal that interprets control sequences.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <Kern/Char.hpp>
#include <System/Console/ANSI/Types.hpp>
#include <System/IO.hpp>

namespace System::Console::ANSI::Internal {

// One report from standard input: the start text, then characters up to one
// of the terminators. The whole reading has one deadline, 500000 us after it
// starts, and gives the empty text when it passes. Characters read that are
// not the report (keys typed before or after it, a start text that broke
// off) are put back in front of the handle's unread input in the order they
// came (System::IO::hUnGetChars), so the next reads get them; when no report
// comes in time, everything read is put back. No terminators raise ErrorCall
// "getReport requires a list of terminating sequences.".
[[nodiscard]] Kern::String getReport(Kern::StringView start, const std::vector<Kern::String>& terminators);
// Start ESC "[", terminator "R", only digits and ";" between (any other
// character shows that what came so far was no report).
[[nodiscard]] Kern::String getReportedCursorPosition();
// Start ESC "]10;rgb:" or ESC "]11;rgb:", terminators BEL and ESC "\", only
// hexadecimal digits and "/" between; the underline layer raises ErrorCall
// "getReportedLayerColor does not support underlining.".
[[nodiscard]] Kern::String getReportedLayerColor(Types::Layer layer);

// TERM unset or other than "dumb"; INSIDE_EMACS set. Each read once per
// process, on first use.
[[nodiscard]] bool isNotDumb();
[[nodiscard]] bool insideEmacs();

// Writable, a terminal, and TERM not dumb (both handle queries made first).
[[nodiscard]] bool hSupportsANSI(const System::IO::Handle& h);
[[nodiscard]] bool hNowSupportsANSI(const System::IO::Handle& h);
// As hSupportsANSI, or TERM dumb inside the editor that sets INSIDE_EMACS.
[[nodiscard]] bool hSupportsANSIColor(const System::IO::Handle& h);

}  // namespace System::Console::ANSI::Internal
