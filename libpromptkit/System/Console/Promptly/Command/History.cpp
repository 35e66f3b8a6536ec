/*
 * Turns stored lines into a log of past and future entries, steps through that log and runs one
 * incremental search step. The line shown sits in neither list, so a move has to put it into one
 * of them. A search state carries its term and the entry found; a search step returns new values
 * and leaves its arguments unchanged.
 */
#include <System/Console/Promptly/Command/History.hpp>

#include <ostream>

namespace System::Console::Promptly::Command::History {

// Keeps the order of histLines(), so its first line is the first one a step back reaches.
HistLog histLog(const Promptly::History::History& h) {
  HistLog log;
  log.pastHistory.reserve(h.histLines().size());
  for (const Kern::String& line : h.histLines()) log.pastHistory.push_back(LineState::stringToGraphemes(line));
  return log;
}

const char* directionName(Direction d) noexcept { return d == Direction::Forward ? "i-search" : "reverse-i-search"; }

// For the term ab in reverse this builds (reverse-i-search)`ab': and then the found entry's text
// left of the cursor.
Graphemes beforeCursor(const Graphemes&, const SearchMode& s) {
  Graphemes out = LineState::stringToGraphemes(std::string("(") + directionName(s.direction) + ")`");
  out.insert(out.end(), s.searchTerm.begin(), s.searchTerm.end());
  for (const auto& g : LineState::stringToGraphemes(U"': ")) out.push_back(g);
  const Graphemes left = LineState::beforeCursor({}, s.foundHistory);
  out.insert(out.end(), left.begin(), left.end());
  return out;
}
Graphemes afterCursor(const SearchMode& s) { return LineState::afterCursor(s.foundHistory); }
Kern::String toResult(const SearchMode& s) { return LineState::toResult(s.foundHistory); }

std::optional<std::pair<Graphemes, HistLog>> prevHistoryM(const Graphemes& line, HistLog log) {
  if (log.pastHistory.empty()) return std::nullopt;
  Graphemes e = std::move(log.pastHistory.front());
  log.pastHistory.erase(log.pastHistory.begin());
  log.futureHistory.insert(log.futureHistory.begin(), line);
  return std::pair{std::move(e), std::move(log)};
}

// Lets a backward step serve as a forward one; callers swap again afterwards to restore the roles.
HistLog reversed(HistLog log) {
  std::swap(log.pastHistory, log.futureHistory);
  return log;
}

SearchMode startSearchMode(Direction d, const InsertMode& s) { return SearchMode{{}, s, d}; }

// The leftmost match wins. The left part comes from reverse iterators because it is kept nearest
// the cursor first: term cd in abcde gives left b, a and right c, d, e.
std::optional<InsertMode> findInLine(const Graphemes& term, const Graphemes& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line.size() - i < term.size()) break;
    if (std::equal(term.begin(), term.end(), line.begin() + static_cast<std::ptrdiff_t>(i)))
      return LineState::IMode(Graphemes(line.rend() - static_cast<std::ptrdiff_t>(i), line.rend()),
                              Graphemes(line.begin() + static_cast<std::ptrdiff_t>(i), line.end()));
  }
  return std::nullopt;
}

// A combining character joins the last grapheme of the term; with an empty term it is dropped.
SearchMode addChar(Kern::Char c, SearchMode s) {
  if (LineState::isCombiningChar(c)) {
    if (!s.searchTerm.empty()) s.searchTerm.back().combiningChars.push_back(c);
    return s;
  }
  s.searchTerm.push_back(LineState::baseGrapheme(c));
  return s;
}

Graphemes saveSM(const SearchMode& s) { return LineState::listSave(s.foundHistory); }

std::optional<std::pair<SearchMode, HistLog>> searchBackwards(bool stay, const SearchMode& s, const HistLog& log) {
  // After typing, the entry shown may still match; the log then does not move.
  if (stay)
    if (auto here = findInLine(s.searchTerm, saveSM(s))) return std::pair{SearchMode{s.searchTerm, *here, s.direction}, log};
  auto found = findFirstIn<InsertMode>([&](const Graphemes& e) { return findInLine(s.searchTerm, e); }, s.direction,
                                       saveSM(s), log);
  if (!found) return std::nullopt;
  return std::pair{SearchMode{s.searchTerm, std::move(found->first), s.direction}, std::move(found->second)};
}

std::ostream& operator<<(std::ostream& os, Direction d) {
  return os << (d == Direction::Forward ? "Forward" : "Reverse");
}

}  // namespace System::Console::Promptly::Command::History
