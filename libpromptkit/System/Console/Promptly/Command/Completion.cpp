/*
 * Holds the text work of completion that needs no command context: making display texts printable,
 * laying them out in columns, and inserting a candidate or the prefix shared by several.
 * listingLines measures the caret forms from visibleText, so its padding matches what is printed.
 */
#include <System/Console/Promptly/Command/Completion.hpp>

namespace System::Console::Promptly::Command::Completion {

using Kern::String;

String visibleText(Kern::StringArg sArg) {
  const Kern::StringView s = sArg;
  String out;
  out.reserve(s.size());
  for (Kern::Char c : s) out += LineState::caretForm(c);
  return out;
}

std::vector<String> listingLines(const std::vector<String>& displays, std::int64_t sw) {
  std::vector<String> shown;
  std::vector<std::int64_t> widths;
  std::int64_t most = 0;
  for (const String& d : displays) {
    shown.push_back(visibleText(d));
    widths.push_back(Backend::WCWidth::gsWidth(LineState::stringToGraphemes(shown.back())));
    most = std::max(most, widths.back());
  }
  const std::int64_t colWidth = most + 2 < sw ? most + 2 : sw;
  const std::size_t n = shown.size();
  // A screen too narrow for a text plus two spaces gets one text per line. This also catches a
  // width of 0 or less, so the division below never has a zero divisor.
  if (colWidth >= sw) return shown;
  const std::size_t cols = std::max<std::size_t>(1, static_cast<std::size_t>(sw / colWidth));
  const std::size_t rows = n / cols + (n % cols ? 1 : 0);
  std::vector<String> lines;
  for (std::size_t i = 0; i < rows; ++i) {
    String line;
    std::vector<std::size_t> cells;
    // Fills by column: widths 3, 5, 4 on 20 columns give colWidth 7, 2 columns and 2 rows, holding
    // texts 0 and 2, then 1.
    for (std::size_t j = i; j < n; j += rows) cells.push_back(j);
    for (std::size_t k = 0; k < cells.size(); ++k) {
      line += shown[cells[k]];
      if (k + 1 < cells.size())
        for (std::int64_t pad = colWidth - widths[cells[k]]; pad > 0; --pad) line.push_back(U' ');
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

InsertMode insertCompletion(const Completion& c, const InsertMode& s) {
  return LineState::insertString(c.isFinished ? c.replacement + U" " : c.replacement, s);
}

String commonPrefix(const std::vector<Completion>& cs) {
  // front() below needs at least one candidate.
  if (cs.empty()) return {};
  String p = cs.front().replacement;
  for (const Completion& c : cs) {
    std::size_t i = 0;
    while (i < p.size() && i < c.replacement.size() && p[i] == c.replacement[i]) ++i;
    p.resize(i);
  }
  return p;
}

}  // namespace System::Console::Promptly::Command::Completion
