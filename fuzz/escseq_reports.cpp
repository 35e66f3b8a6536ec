// The report parsers and getReport over arbitrary bytes. The parsers never
// throw and complete in at most one way; getReport, reading the bytes from
// standard input (a pipe, so the input ends), returns a prefix of them or
// raises the input's I/O error (its end, or bytes that are no UTF-8).
#include <System/Console/ANSI.hpp>

#include <unistd.h>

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
  try {
    report = data[0] % 2 == 0 ? A::getReportedCursorPosition() : A::getReportedLayerColor(A::LayerBackground);
  } catch (const Kern::IOError&) {
    report.clear();
  }
  fuzz::check(text.compare(0, report.size(), report) == 0, "the report is no prefix of the input", bytes);
  // What remains is left for the next reader.
  try {
    while (System::IO::hWaitForInput(System::IO::stdinHandle(), 0)) (void)System::IO::hGetChar(System::IO::stdinHandle());
  } catch (const Kern::IOError&) {
  }
  return 0;
}
