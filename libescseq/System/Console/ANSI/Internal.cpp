#include <System/Console/ANSI/Internal.hpp>

#include <chrono>
#include <optional>

#include <Kern/Exception.hpp>
#include <System/Console/ANSI/Types.hpp>
#include <System/Environment.hpp>

namespace System::Console::ANSI::Internal {

namespace {

Kern::CallStack site(int line, int c1, int c2) {
  return Kern::CallStack{Kern::CallSite{
      "error", Kern::SrcLoc{"escseq", "System.Console.ANSI.Internal", "unix/System/Console/ANSI/Internal", line, c1,
                            line, c2}}};
}

// Reads one report; nothing when the deadline passes first.
std::optional<Kern::String> readReport(Kern::StringView start, const std::vector<Kern::String>& terminators) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::microseconds(500000);
  const System::IO::Handle& in = System::IO::stdinHandle();
  Kern::String report;
  auto next = [&]() -> std::optional<Kern::Char> {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || !System::IO::hWaitForInput(in, int(left))) return std::nullopt;
    const Kern::Char c = System::IO::hGetChar(in);
    report.push_back(c);
    return c;
  };
  for (Kern::Char expected : start) {
    auto c = next();
    if (!c) return std::nullopt;
    if (*c != expected) return report;
  }
  for (;;) {
    auto c = next();
    if (!c) return std::nullopt;
    const Kern::String* entry = nullptr;
    for (const auto& t : terminators)
      if (!t.empty() && t[0] == *c) {
        entry = &t;
        break;
      }
    if (!entry) continue;
    std::size_t i = 1;
    for (; i < entry->size(); ++i) {
      auto d = next();
      if (!d) return std::nullopt;
      if (*d != (*entry)[i]) break;
    }
    if (i == entry->size()) return report;
  }
}

}  // namespace

Kern::String getReport(Kern::StringView start, const std::vector<Kern::String>& terminators) {
  if (terminators.empty()) Kern::error("getReport requires a list of terminating sequences.", site(34, 18, 23));
  auto r = readReport(start, terminators);
  return r ? std::move(*r) : Kern::String();
}

Kern::String getReportedCursorPosition() { return getReport(U"\x1b[", {Kern::String(U"R")}); }

Kern::String getReportedLayerColor(Types::Layer layer) {
  if (layer == Types::LayerUnderline)
    Kern::error("getReportedLayerColor does not support underlining.", site(25, 3, 8));
  return getReport(layer == Types::LayerForeground ? U"\x1b]10;rgb:" : U"\x1b]11;rgb:",
                   {Kern::String(U"\x07"), Kern::String(U"\x1b\\")});
}

bool isNotDumb() {
  static const bool v = [] {
    auto t = System::Environment::lookupEnv("TERM");
    return !t || *t != U"dumb";
  }();
  return v;
}
bool insideEmacs() {
  static const bool v = System::Environment::lookupEnv("INSIDE_EMACS").has_value();
  return v;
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
