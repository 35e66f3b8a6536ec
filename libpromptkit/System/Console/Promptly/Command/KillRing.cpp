/*
 * Works out what a kill removes and the line it leaves, either by comparing the cursor before and
 * after a move or by asking a generic kill for both.
 */
#include <System/Console/Promptly/Command/KillRing.hpp>

namespace System::Console::Promptly::Command::KillRing {

KillHelper killAll() {
  return GenericKill{[](const InsertMode& im) { return std::pair{LineState::wholeLine(im), LineState::emptyIM()}; }};
}

// Relies on both states holding the same text. In abcd, moving from after c to after a compares 3
// with 1: the first 2 graphemes of moved.right, bc, are killed and ad stays.
std::pair<Graphemes, InsertMode> deleteFromDiffPrime(const InsertMode& old, const InsertMode& moved) {
  const std::size_t nL = old.left.size(), nN = moved.left.size();
  auto firstOf = [](const LineState::GSeq& q, std::size_t n) {
    Graphemes out;
    for (const auto& g : q) {
      if (out.size() == n) break;
      out.push_back(g);
    }
    return out;
  };
  if (nN < nL) return {firstOf(moved.right, nL - nN), InsertMode{moved.left, old.right}};
  return {firstOf(old.right, nN - nL), InsertMode{old.left, moved.right}};
}

std::pair<Graphemes, InsertMode> applyHelper(const KillHelper& h, const InsertMode& im) {
  if (const auto* m = std::get_if<SimpleMove>(&h)) return deleteFromDiffPrime(im, m->move(im));
  return std::get<GenericKill>(h).kill(im);
}

// The move is repeated before a single cut, so the killed text is one piece; a generic kill
// ignores the count.
std::pair<Graphemes, InsertMode> applyArgHelper(const KillHelper& h, const ArgMode<InsertMode>& a) {
  if (const auto* m = std::get_if<SimpleMove>(&h))
    return deleteFromDiffPrime(a.argState, LineState::repeatN(a.arg, m->move, a.argState));
  return std::get<GenericKill>(h).kill(a.argState);
}

}  // namespace System::Console::Promptly::Command::KillRing
