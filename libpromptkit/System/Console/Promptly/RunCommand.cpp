/*
 * Rings the bell as the preferences ask and cuts printed text into rows for the command loop.
 */
#include <System/Console/Promptly/RunCommand.hpp>

namespace System::Console::Promptly::RunCommand {

void ringByStyle(const Term::Term& t, Prefs::BellStyle style) {
  // NoBell matches neither test, so nothing rings.
  if (style == Prefs::BellStyle::VisualBell) t.ringBell(false);
  if (style == Prefs::BellStyle::AudibleBell) t.ringBell(true);
}

std::vector<Kern::String> splitLines(const Kern::String& s) {
  std::vector<Kern::String> out;
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t nl = s.find(U'\n', start);
    // An unended last line runs to the size; start then becomes size + 1, ending the loop.
    if (nl == Kern::String::npos) nl = s.size();
    out.push_back(s.substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

}  // namespace System::Console::Promptly::RunCommand
