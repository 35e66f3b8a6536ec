#include <System/Console/Promptly/RunCommand.hpp>

namespace System::Console::Promptly::RunCommand {

void ringByStyle(const Term::Term& t, Prefs::BellStyle style) {
  if (style == Prefs::BellStyle::VisualBell) t.ringBell(false);
  if (style == Prefs::BellStyle::AudibleBell) t.ringBell(true);
}

Term::Term showingVisibleLines(const Term::Term& t, const Graphemes& prompt) {
  Term::Term v = t;
  const auto shown = [prompt](const LineChars& l) { return LineState::visibleLine(prompt, l); };
  v.reposition = [r = t.reposition, shown](const Term::Layout& old, const LineChars& l) { r(old, shown(l)); };
  v.moveToNextLine = [m = t.moveToNextLine, shown](const LineChars& l) { m(shown(l)); };
  v.drawLineDiff = [d = t.drawLineDiff, shown](const LineChars& from, const LineChars& to) { d(shown(from), shown(to)); };
  return v;
}

std::vector<Kern::String> splitLines(const Kern::String& s) {
  std::vector<Kern::String> out;
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t nl = s.find(U'\n', start);
    if (nl == Kern::String::npos) nl = s.size();
    out.push_back(s.substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

}  // namespace System::Console::Promptly::RunCommand
