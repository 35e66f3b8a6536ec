#include <System/Console/ANSI/Internal.hpp>

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>

#include <Kern/Exception.hpp>
#include <System/Console/ANSI/Types.hpp>
#include <System/Environment.hpp>
#include <Kern/Once.hpp>

namespace System::Console::ANSI::Internal {

namespace {

Kern::CallStack site(int line, int c1, int c2) {
  return Kern::CallStack{Kern::CallSite{
      "error", Kern::SrcLoc{"escseq", "System.Console.ANSI.Internal", "unix/System/Console/ANSI/Internal", line, c1,
                            line, c2}}};
}

// Which characters may stand between a report's start and its terminator
// (null: any); one that may not shows that what was read is no report.
using BodyChar = bool (*)(Kern::Char);

bool cursorBodyChar(Kern::Char c) { return (c >= U'0' && c <= U'9') || c == U';'; }
bool colourBodyChar(Kern::Char c) {
  return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F') || c == U'/';
}

// Reads one report; nothing when the deadline passes first. What was read
// and is not the report (keys typed before, around or instead of it, a start
// that turned out to be something else) goes back in front of the unread
// input in the order it came, on every path: all of it when no report came.
std::optional<Kern::String> readReport(Kern::StringView start, const std::vector<Kern::String>& terminators,
                                       BodyChar body) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::microseconds(500000);
  const System::IO::Handle& in = System::IO::stdinHandle();
  // In the order read: aside, then report, then again.
  Kern::String aside, report;
  std::deque<Kern::Char> again;  // read, to be looked at once more
  bool done = false;
  struct GiveBack {
    const System::IO::Handle& in;
    const Kern::String &aside, &report;
    const std::deque<Kern::Char>& again;
    const bool& done;
    ~GiveBack() {
      try {
        Kern::String back = aside;
        if (!done) back += report;
        back.append(again.begin(), again.end());
        System::IO::hUnGetChars(in, back);
      } catch (...) {
      }
    }
  } giveBack{in, aside, report, again, done};
  auto next = [&]() -> std::optional<Kern::Char> {
    if (!again.empty()) {
      const Kern::Char c = again.front();
      again.pop_front();
      return c;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || !System::IO::hWaitForInput(in, int(left))) return std::nullopt;
    return System::IO::hGetChar(in);
  };
  // The report so far was none: its first character is set aside and the
  // rest, with c, looked at again, as a report may start inside it.
  auto noReport = [&](Kern::Char c) {
    again.push_front(c);
    if (report.empty()) {
      aside.push_back(again.front());
      again.pop_front();
      return;
    }
    for (std::size_t i = report.size(); i-- > 1;) again.push_front(report[i]);
    aside.push_back(report[0]);
    report.clear();
  };
  const Kern::String* term = nullptr;  // the terminator being matched
  std::size_t matched = 0;             // of its characters
  while (auto c = next()) {
    if (report.size() < start.size()) {
      if (*c == start[report.size()])
        report.push_back(*c);
      else
        noReport(*c);
      continue;
    }
    if (term) {
      if (*c == (*term)[matched]) {
        report.push_back(*c);
        if (++matched == term->size()) {
          done = true;
          return report;
        }
        continue;
      }
      // Not that terminator after all: what matched of it is body, if it may be.
      const bool asBody = !body || std::all_of(term->begin(), term->begin() + std::ptrdiff_t(matched), body);
      term = nullptr;
      if (!asBody) {
        noReport(*c);
        continue;
      }
    }
    for (const auto& t : terminators)
      if (!t.empty() && t[0] == *c) {
        term = &t;
        break;
      }
    if (term) {
      report.push_back(*c);
      matched = 1;
      if (term->size() == 1) {
        done = true;
        return report;
      }
    } else if (!body || body(*c)) {
      report.push_back(*c);
    } else {
      noReport(*c);
    }
  }
  return std::nullopt;
}

Kern::String reportOf(Kern::StringView start, const std::vector<Kern::String>& terminators, BodyChar body) {
  auto r = readReport(start, terminators, body);
  return r ? std::move(*r) : Kern::String();
}

}  // namespace

Kern::String getReport(Kern::StringView start, const std::vector<Kern::String>& terminators) {
  if (terminators.empty()) Kern::error("getReport requires a list of terminating sequences.", site(34, 18, 23));
  return reportOf(start, terminators, nullptr);
}

Kern::String getReportedCursorPosition() { return reportOf(U"\x1b[", {Kern::String(U"R")}, cursorBodyChar); }

Kern::String getReportedLayerColor(Types::Layer layer) {
  if (layer == Types::LayerUnderline)
    Kern::error("getReportedLayerColor does not support underlining.", site(25, 3, 8));
  return reportOf(layer == Types::LayerForeground ? U"\x1b]10;rgb:" : U"\x1b]11;rgb:",
                  {Kern::String(U"\x07"), Kern::String(U"\x1b\\")}, colourBodyChar);
}

bool isNotDumb() {
  static constinit Kern::Once<const bool> v;
  return v.get([] {
    auto t = System::Environment::lookupEnv("TERM");
    return !t || *t != U"dumb";
  });
}
bool insideEmacs() {
  static constinit Kern::Once<const bool> v;
  return v.get([] { return System::Environment::lookupEnv("INSIDE_EMACS").has_value(); });
}

bool hSupportsANSI(const System::IO::Handle& h) {
  const bool w = System::IO::hIsWritable(h);
  const bool t = System::IO::hIsTerminalDevice(h);
  return w && t && isNotDumb();
}
bool hNowSupportsANSI(const System::IO::Handle& h) { return hSupportsANSI(h); }
bool hSupportsANSIColor(const System::IO::Handle& h) {
  const bool w = System::IO::hIsWritable(h);
  const bool t = System::IO::hIsTerminalDevice(h);
  if (w && t) return isNotDumb() || insideEmacs();
  return insideEmacs() && !isNotDumb();
}

}  // namespace System::Console::ANSI::Internal
