// The report parsers and getReport over arbitrary bytes. The parsers never
// throw and complete in at most one way; getReport, reading the bytes from
// standard input (a pipe, so the input ends), takes a report out of them and
// leaves the rest to read in order, or raises the input's I/O error (its end,
// or bytes that are no UTF-8).
#include <System/Console/ANSI.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "RoundTrip.hpp"

namespace A = System::Console::ANSI;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4096) return 0;
  const std::string bytes(fuzz::asText(data + 1, size - 1));
  const Kern::String text = Kern::fromUtf8(bytes);
  fuzz::check(Kern::readP_to_S(A::cursorPosition(), text).size() <= 1, "two cursor reports", bytes);
  for (A::Layer l : {A::LayerForeground, A::LayerBackground, A::LayerUnderline})
    fuzz::check(Kern::readP_to_S(A::layerColor(l), text).size() <= 1, "two colour reports", bytes);

  int p[2];
  if (pipe(p) != 0) return 0;
  if (write(p[1], bytes.data(), bytes.size()) != ssize_t(bytes.size())) return 0;
  close(p[1]);
  dup2(p[0], 0);
  close(p[0]);
  Kern::String report;
  bool read = true;
  try {
    report = data[0] % 2 == 0 ? A::getReportedCursorPosition() : A::getReportedLayerColor(A::LayerBackground);
  } catch (const Kern::IOError&) {
    read = false;
  }
  // What the report did not take is left for the next reader, in order:
  // the input is that rest with the report put in at one place.
  Kern::String rest;
  bool whole = true;
  try {
    while (System::IO::hWaitForInput(System::IO::stdinHandle(), 0)) rest.push_back(System::IO::hGetChar(System::IO::stdinHandle()));
  } catch (const Kern::IOError& e) {
    whole = e.kind() == Kern::IOError::Kind::EOF_;
  }
  if (read && whole) {
    fuzz::check(rest.size() + report.size() == text.size(), "the report and the rest are not the input", bytes);
    std::size_t same = 0, sameEnd = 0;
    while (same < rest.size() && rest[same] == text[same]) ++same;
    while (sameEnd < rest.size() && rest[rest.size() - 1 - sameEnd] == text[text.size() - 1 - sameEnd]) ++sameEnd;
    bool found = false;
    for (std::size_t i = rest.size() - std::min(sameEnd, rest.size()); !found && i <= same && i <= rest.size(); ++i)
      found = text.compare(i, report.size(), report) == 0;
    fuzz::check(found, "the rest is not the input without the report", bytes);
  }
  return 0;
}
