/*
 * Holds the text being edited as graphemes around a cursor and gives the moves, edits and display
 * forms on it. Insert mode has the cursor between two sequences, the left one stored nearest the
 * cursor first and the right one in reading order, so steps and edits work on the two fronts.
 * Command mode puts the cursor on a grapheme of its own, or is empty; many of its operations
 * convert to insert mode, work there and convert back. Functions return new states and leave their
 * arguments as they were. Before display, visibleLine rewrites control characters of the input
 * while leaving the prompt's alone.
 */
#include <System/Console/Promptly/LineState.hpp>

#include <algorithm>
#include <ostream>

#include <Kern/Unicode.hpp>

namespace System::Console::Promptly::LineState {

using Kern::Char;
using Kern::String;

namespace {
// Both conversions keep the order front to back; neither reverses a left side.
Graphemes toVec(const GSeq& s) { return s.toList(); }
GSeq fromVec(const Graphemes& v) {
  GSeq s;
  for (const Grapheme& g : v) s = std::move(s).snoc(g);
  return s;
}
// Puts the graphemes, in reading order, in front of a nearest-first list.
GSeq pushReading(const Graphemes& gs, GSeq left) {
  for (const Grapheme& g : gs) left = std::move(left).cons(g);
  return left;
}
}  // namespace

// The range test spares ordinary text below U+0300 the category lookup. Only non-spacing marks
// count; any other kind of mark becomes a grapheme of its own.
bool isCombiningChar(Char c) noexcept {
  if (c < 0x300 || c >= 0x10FFFE) return false;
  return Kern::generalCategory(c) == Kern::GeneralCategory::NonSpacingMark;
}

// Splits text into base characters with the marks that follow them. Marks with no base before
// them, at the start or just after a control marker, are dropped. The markers 0x01 and 0x02 are
// not stored, so graphemesToString does not give them back.
Graphemes stringToGraphemes(Kern::StringArg sArg) {
  const Kern::StringView s = sArg;
  Graphemes out;
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto dropCombining = [&] {
    while (i < n && isCombiningChar(s[i])) ++i;
  };
  dropCombining();
  while (i < n) {
    const Char c = s[i];
    if (c == 0x01) {
      ++i;
      dropCombining();
      continue;
    }
    if (c == 0x1B) {
      // An escape sequence closed by 0x02 becomes one grapheme: ESC as base and the text between
      // as its combining characters, so ESC "[1m" 0x02 "a" gives two graphemes. Without a closing
      // 0x02, ESC is taken as an ordinary character below.
      const std::size_t stx = s.find(Char(0x02), i + 1);
      if (stx != Kern::StringView::npos) {
        out.push_back(Grapheme{c, String(s.substr(i + 1, stx - i - 1))});
        i = stx + 1;
        dropCombining();
        continue;
      }
    }
    Grapheme g{c, {}};
    ++i;
    while (i < n && isCombiningChar(s[i])) g.combiningChars.push_back(s[i++]);
    out.push_back(std::move(g));
  }
  return out;
}

// The explicit span selects the other overload; passing gs as it is would call this function again
// without end.
String graphemesToString(const Graphemes& gs) { return graphemesToString(std::span<const Grapheme>(gs)); }

String graphemesToString(std::span<const Grapheme> gs) {
  String out;
  for (const Grapheme& g : gs) {
    out.push_back(g.gBaseChar);
    out.append(g.combiningChars);
  }
  return out;
}

Grapheme baseGrapheme(Char c) { return Grapheme{c, {}}; }

// Only the base changes; the marks stay on it.
Grapheme modifyBaseChar(const std::function<Char(Char)>& f, Grapheme g) {
  g.gBaseChar = f(g.gBaseChar);
  return g;
}

Graphemes mapBaseChars(const std::function<Char(Char)>& f, const Graphemes& gs) {
  Graphemes out;
  out.reserve(gs.size());
  for (const Grapheme& g : gs) out.push_back(modifyBaseChar(f, g));
  return out;
}

// The left argument is already nearest first: "ab" before the cursor and "c" after it is IMode({b,
// a}, {c}).
InsertMode IMode(const Graphemes& leftNearestFirst, const Graphemes& right) {
  return InsertMode{fromVec(leftNearestFirst), fromVec(right)};
}

Graphemes wholeLine(const InsertMode& im) {
  Graphemes out;
  out.reserve(im.left.size() + im.right.size());
  // Reversing the left side restores reading order; the right side is in that order already.
  im.left.appendReversedTo(out);
  im.right.appendTo(out);
  return out;
}

Graphemes beforeCursor(const Graphemes& prefix, const InsertMode& s) {
  Graphemes out;
  out.reserve(prefix.size() + s.left.size());
  out.insert(out.end(), prefix.begin(), prefix.end());
  s.left.appendReversedTo(out);
  return out;
}
Graphemes afterCursor(const InsertMode& s) { return toVec(s.right); }
Graphemes beforeCursor(const Graphemes& prefix, const CommandMode& s) {
  if (s.isEmpty()) return prefix;
  Graphemes out;
  out.reserve(prefix.size() + s.left().size());
  out.insert(out.end(), prefix.begin(), prefix.end());
  s.left().appendReversedTo(out);
  return out;
}
// The grapheme under the cursor counts as after it, so the drawn cursor stands at its left edge.
Graphemes afterCursor(const CommandMode& s) {
  if (s.isEmpty()) return {};
  Graphemes out;
  out.reserve(1 + s.right().size());
  out.push_back(s.cur());
  s.right().appendTo(out);
  return out;
}
Graphemes beforeCursor(const Graphemes& prefix, const Password& s) {
  Graphemes out = prefix;
  // One mask character is shown for each typed character; with no mask set, only the prefix shows
  // and even the length stays hidden.
  if (s.passwordChar)
    for (std::size_t i = 0; i < s.passwordState.size(); ++i) out.push_back(baseGrapheme(*s.passwordChar));
  return out;
}
// The message takes the place of the prefix, which is ignored.
Graphemes beforeCursor(const Graphemes&, const Message& s) { return stringToGraphemes(s.messageText); }

namespace {
// The ranges are those below 0x20, 0x7F, and 0x80 to 0x9F, the same ones that caretForm rewrites.
bool isControl(Char c) noexcept { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

// The combining characters are tested too, since stringToGraphemes can store the body of an escape
// sequence there.
bool hasControl(const Grapheme& g) {
  if (isControl(g.gBaseChar)) return true;
  for (Char c : g.combiningChars)
    if (isControl(c)) return true;
  return false;
}

void appendVisible(const Graphemes& gs, Graphemes& out) {
  for (const Grapheme& g : gs) {
    if (!hasControl(g)) {
      out.push_back(g);
      continue;
    }
    String shown;
    for (Char c : String(1, g.gBaseChar) + g.combiningChars) shown += caretForm(c);
    // The caret text is split again so that each shown character is a grapheme: a base of 1
    // carrying an accent becomes '^' and then 'A' with the accent. No marker is lost in the split,
    // as caretForm has already replaced every control character.
    for (Grapheme& v : stringToGraphemes(shown)) out.push_back(std::move(v));
  }
}

Graphemes visible(const Graphemes& gs) {
  if (std::none_of(gs.begin(), gs.end(), hasControl)) return gs;
  Graphemes out;
  appendVisible(gs, out);
  return out;
}
}  // namespace

// Flipping bit 0x40 gives the letter: 1 becomes "^A" and 0x7F becomes "^?". The upper range first
// loses 0x80, so 0x9B gives 0x1B and then "M-^[".
String caretForm(Char c) {
  if (c < 0x20 || c == 0x7F) return String{U'^', static_cast<Char>(c ^ 0x40)};
  if (c >= 0x80 && c < 0xA0) return String{U'M', U'-', U'^', static_cast<Char>((c - 0x80) ^ 0x40)};
  return String(1, c);
}

namespace {
// Whether the line is shown as it is; else where its caret form starts.
std::optional<std::size_t> shownFrom(const Graphemes& prompt, const LineChars& line) {
  const Graphemes& first = line.first;
  // The prompt is exempt only when the line really starts with it, since its escape sequences are
  // meant for the terminal. If it does not, cut is 0 and the whole line is tested.
  const bool prompted = first.size() >= prompt.size() && std::equal(prompt.begin(), prompt.end(), first.begin());
  const std::size_t cut = prompted ? prompt.size() : 0;
  const bool clean = std::none_of(first.begin() + static_cast<std::ptrdiff_t>(cut), first.end(), hasControl) &&
                     std::none_of(line.second.begin(), line.second.end(), hasControl);
  if (clean) return std::nullopt;
  return cut;
}
LineChars inCaretForm(const LineChars& line, std::size_t cut) {
  const Graphemes& first = line.first;
  const auto at = first.begin() + static_cast<std::ptrdiff_t>(cut);
  // Graphemes before the cut are copied untouched; those after it, and everything right of the
  // cursor, go through the caret form.
  Graphemes before(first.begin(), at);
  appendVisible(Graphemes(at, first.end()), before);
  return {std::move(before), visible(line.second)};
}
}  // namespace

LineChars visibleLine(const Graphemes& prompt, const LineChars& line) {
  const std::optional<std::size_t> cut = shownFrom(prompt, line);
  return cut ? inCaretForm(line, *cut) : line;
}

LineChars visibleLine(const Graphemes& prompt, LineChars&& line) {
  const std::optional<std::size_t> cut = shownFrom(prompt, line);
  // A line with nothing to rewrite is moved out and not copied. The cut is worked out first, while
  // the line is still whole.
  return cut ? inCaretForm(line, *cut) : std::move(line);
}

// argPrefix(3) gives "(arg: 3) ", with the space at the end.
Graphemes argPrefix(int n) {
  Graphemes out;
  for (Char c : U"(arg: " + Kern::fromUtf8(std::to_string(n)) + U") ") out.push_back(baseGrapheme(c));
  return out;
}

String toResult(const InsertMode& s) { return graphemesToString(wholeLine(s)); }
String toResult(const CommandMode& s) {
  if (s.isEmpty()) return {};
  return graphemesToString(wholeLine(insertFromCommandMode(s)));
}
// The password is stored newest character first, so it is read backwards here.
String toResult(const Password& s) { return String(s.passwordState.rbegin(), s.passwordState.rend()); }

// The cursor goes in front of the current grapheme, while appendFromCommandMode puts it behind:
// with the cursor on b in "abc", this gives "a|bc" and the other "ab|c".
InsertMode insertFromCommandMode(const CommandMode& cm) {
  if (cm.isEmpty()) return emptyIM();
  return InsertMode{cm.left(), cm.right().cons(cm.cur())};
}
InsertMode appendFromCommandMode(const CommandMode& cm) {
  if (cm.isEmpty()) return emptyIM();
  return InsertMode{cm.left().cons(cm.cur()), cm.right()};
}
// Prefers the grapheme left of the cursor and takes the right one only at the start of the line:
// "ab|c" lands on b, where enterCommandModeRight lands on c. Both give CEmpty only when the whole
// line is empty.
CommandMode enterCommandMode(const InsertMode& im) {
  if (!im.left.empty()) return CMode(im.left.dropFront(), im.left.front(), im.right);
  if (!im.right.empty()) return CMode(GSeq(), im.right.front(), im.right.dropFront());
  return CEmpty();
}
CommandMode enterCommandModeRight(const InsertMode& im) {
  if (!im.right.empty()) return CMode(im.left, im.right.front(), im.right.dropFront());
  if (!im.left.empty()) return CMode(im.left.dropFront(), im.left.front(), im.right);
  return CEmpty();
}

// One grapheme passes from the front of one side to the front of the other; at the edge the state
// comes back unchanged, which callers that loop must test for.
InsertMode goLeft(const InsertMode& s) {
  if (s.left.empty()) return s;
  return InsertMode{s.left.dropFront(), s.right.cons(s.left.front())};
}
InsertMode goRight(const InsertMode& s) {
  if (s.right.empty()) return s;
  return InsertMode{s.left.cons(s.right.front()), s.right.dropFront()};
}
// Rebuilds the whole line as the right side, whereas moveToEnd only pushes the right side onto the
// left.
InsertMode moveToStart(const InsertMode& s) { return InsertMode{GSeq(), fromVec(wholeLine(s))}; }
InsertMode moveToEnd(const InsertMode& s) {
  return InsertMode{pushReading(toVec(s.right), s.left), GSeq()};
}
CommandMode goLeft(const CommandMode& s) {
  if (s.isEmpty() || s.left().empty()) return s;
  return CMode(s.left().dropFront(), s.left().front(), s.right().cons(s.cur()));
}
// Stops on the last grapheme, since command mode has no position after the end.
CommandMode goRight(const CommandMode& s) {
  if (s.isEmpty() || s.right().empty()) return s;
  return CMode(s.left().cons(s.cur()), s.right().front(), s.right().dropFront());
}
CommandMode moveToStart(const CommandMode& s) {
  if (s.isEmpty()) return s;
  // After the move the cursor is before the first grapheme, so entering to the right lands on it.
  // moveToEnd enters to the left for the same reason and lands on the last.
  return enterCommandModeRight(moveToStart(insertFromCommandMode(s)));
}
CommandMode moveToEnd(const CommandMode& s) {
  if (s.isEmpty()) return s;
  return enterCommandMode(moveToEnd(insertFromCommandMode(s)));
}

// A combining mark joins the grapheme left of the cursor; at the start of the line there is none
// and the mark is dropped.
InsertMode insertChar(Char c, const InsertMode& s) {
  if (!isCombiningChar(c)) return InsertMode{s.left.cons(baseGrapheme(c)), s.right};
  if (s.left.empty()) return s;
  Grapheme g = s.left.front();
  g.combiningChars.push_back(c);
  return InsertMode{s.left.dropFront().cons(std::move(g)), s.right};
}
// Marks that begin the text are dropped by the split and do not join the grapheme left of the
// cursor, unlike in insertChar.
InsertMode insertString(Kern::StringArg text, const InsertMode& s) {
  return insertGraphemes(stringToGraphemes(text), s);
}
InsertMode insertGraphemes(const Graphemes& gs, const InsertMode& s) {
  return InsertMode{pushReading(gs, s.left), s.right};
}
// Overwrites the grapheme right of the cursor, or appends at the end of the line. A combining mark
// overwrites nothing: it joins the grapheme on the left or, at the start of the line, the one on
// the right.
InsertMode replaceCharIM(Char c, const InsertMode& s) {
  if (!isCombiningChar(c))
    return InsertMode{s.left.cons(baseGrapheme(c)), s.right.empty() ? s.right : s.right.dropFront()};
  if (!s.left.empty()) return insertChar(c, s);
  if (s.right.empty()) return s;
  Grapheme g = s.right.front();
  g.combiningChars.push_back(c);
  return InsertMode{s.left, s.right.dropFront().cons(std::move(g))};
}
InsertMode deleteNext(const InsertMode& s) { return s.right.empty() ? s : InsertMode{s.left, s.right.dropFront()}; }
InsertMode deletePrev(const InsertMode& s) { return s.left.empty() ? s : InsertMode{s.left.dropFront(), s.right}; }
// Swaps the graphemes on either side of the cursor and steps past them: "xa|by" becomes "xba|y".
// At the end of the line the last two are swapped, "xyz|" to "xzy|"; with fewer than two there, or
// at the start, nothing changes.
InsertMode transposeChars(const InsertMode& s) {
  if (s.left.empty()) return s;
  if (!s.right.empty()) {
    const Grapheme a = s.left.front(), b = s.right.front();
    return InsertMode{s.left.dropFront().cons(b).cons(a), s.right.dropFront()};
  }
  if (s.left.size() < 2) return s;
  const Grapheme last = s.left.front();
  const GSeq rest = s.left.dropFront();
  return InsertMode{rest.dropFront().cons(last).cons(rest.front()), s.right};
}
std::size_t lengthToEnd(const InsertMode& s) { return s.right.size(); }

// May take no step at all: the predicate is tested on the neighbour's base character before each
// move.
InsertMode skipLeft(const CharPred& f, const InsertMode& s) {
  InsertMode r = s;
  while (!r.left.empty() && f(r.left.front().gBaseChar)) r = goLeft(r);
  return r;
}
InsertMode skipRight(const CharPred& f, const InsertMode& s) {
  InsertMode r = s;
  while (!r.right.empty() && f(r.right.front().gBaseChar)) r = goRight(r);
  return r;
}
// Takes one step before testing, so a repeated call leaves a place that already matches and finds
// the next one. With no match it ends at the start of the line, which the caller cannot tell from
// a match there.
InsertMode goLeftUntil(const StatePred& f, const InsertMode& s) {
  if (s.left.empty()) return s;
  InsertMode r = goLeft(s);
  while (!r.left.empty() && !f(r)) r = goLeft(r);
  return r;
}
InsertMode goRightUntil(const StatePred& f, const InsertMode& s) {
  if (s.right.empty()) return s;
  InsertMode r = goRight(s);
  while (!r.right.empty() && !f(r)) r = goRight(r);
  return r;
}

namespace {
// Through the ends only: walking a sequence from its start first lays out
// its whole back part, which would make every position test O(n).
bool nth(const GSeq& q, std::size_t i, const CharPred& f) {
  if (q.size() <= i) return false;
  if (i == 0) return f(q.front().gBaseChar);
  return nth(q.dropFront(), i - 1, f);
}
}  // namespace

bool overChar(const CharPred& f, const InsertMode& s) { return nth(s.right, 0, f); }
// Looks one past the grapheme at the cursor; with fewer than two on the right the answer is false.
bool beforeChar(const CharPred& f, const InsertMode& s) { return nth(s.right, 1, f); }
bool afterChar(const CharPred& f, const InsertMode& s) { return nth(s.left, 0, f); }
// True where a run of matching characters begins after one that does not match. The start of the
// line has no left neighbour and is never reported; goLeftUntil stops there by itself.
bool atStart(const CharPred& f, const InsertMode& s) {
  return !s.left.empty() && !s.right.empty() && !f(s.left.front().gBaseChar) && f(s.right.front().gBaseChar);
}
// True when the grapheme right of the cursor is the last of a matching run and another follows it,
// so a run that reaches the end of the line is not reported.
bool atEnd(const CharPred& f, const InsertMode& s) {
  if (s.right.size() < 2) return false;
  return f(s.right.front().gBaseChar) && !nth(s.right, 1, f);
}

// The next grapheme moves under the cursor, or the previous one when the last was deleted;
// deleting the only one leaves CEmpty.
CommandMode deleteChar(const CommandMode& cm) {
  if (cm.isEmpty()) return cm;
  if (!cm.right().empty()) return CMode(cm.left(), cm.right().front(), cm.right().dropFront());
  if (!cm.left().empty()) return CMode(cm.left().dropFront(), cm.left().front(), cm.right());
  return CEmpty();
}
CommandMode replaceChar(Char c, const CommandMode& cm) {
  if (cm.isEmpty()) return cm;
  Grapheme g = cm.cur();
  // A combining mark is added to the current grapheme instead of replacing it.
  if (isCombiningChar(c))
    g.combiningChars.push_back(c);
  else
    g = baseGrapheme(c);
  return CMode(cm.left(), std::move(g), cm.right());
}
CommandMode pasteGraphemesBefore(const Graphemes& gs, const CommandMode& cm) {
  // Must come first: end() - 1 and back() below need at least one grapheme.
  if (gs.empty()) return cm;
  if (cm.isEmpty()) return listRestore<CommandMode>(gs);
  // The cursor on the last pasted grapheme, the old one right of it.
  GSeq left = pushReading(Graphemes(gs.begin(), gs.end() - 1), cm.left());
  return CMode(std::move(left), gs.back(), cm.right().cons(cm.cur()));
}
CommandMode pasteGraphemesAfter(const Graphemes& gs, const CommandMode& cm) {
  if (gs.empty()) return cm;
  if (cm.isEmpty()) return listRestore<CommandMode>(gs);
  // The old current grapheme goes to the left side before the pasted ones: pasting "xy" with the
  // cursor on b in "ab" gives "abxy" with the cursor on y. Pasting before gives "axyb", also on y.
  GSeq left = pushReading(Graphemes(gs.begin(), gs.end() - 1), cm.left().cons(cm.cur()));
  return CMode(std::move(left), gs.back(), cm.right());
}
// f sees the cursor in front of the current grapheme, and the result lands on the grapheme right
// of f's cursor, or on the last one if f ended at the end of the line. An empty line reaches f as
// an empty insert mode.
CommandMode withCommandMode(const std::function<InsertMode(const InsertMode&)>& f, const CommandMode& cm) {
  return enterCommandModeRight(f(insertFromCommandMode(cm)));
}
CommandMode applyCmdArg(const std::function<InsertMode(const InsertMode&)>& f, const ArgMode<CommandMode>& a) {
  // The repeats run inside one conversion, because re-entering command mode at the end of the line
  // steps back. Deleting next twice with the cursor on b in "ab" leaves "a"; converting after each
  // would delete a as well.
  return withCommandMode([&](const InsertMode& im) { return repeatN(a.arg, f, im); }, a.argState);
}

// Each character is stored by itself at the front, combining marks included, so deletePasswordChar
// takes back exactly the last one added and does nothing when none is left.
Password addPasswordChar(Char c, Password p) {
  p.passwordState.insert(p.passwordState.begin(), c);
  return p;
}
Password deletePasswordChar(Password p) {
  if (!p.passwordState.empty()) p.passwordState.erase(p.passwordState.begin());
  return p;
}

std::ostream& operator<<(std::ostream& os, const Grapheme& g) { return Kern::showTo(os, g); }
std::ostream& operator<<(std::ostream& os, const InsertMode& s) { return Kern::showTo(os, s); }
std::ostream& operator<<(std::ostream& os, const CommandMode& s) { return Kern::showTo(os, s); }

}  // namespace System::Console::Promptly::LineState

namespace L = System::Console::Promptly::LineState;

void Kern::Show<L::Grapheme>::showsPrec(int, const L::Grapheme& g, Kern::String& out) {
  Kern::String text(1, g.gBaseChar);
  text.append(g.combiningChars);
  Kern::shows(text, out);
}
void Kern::Show<L::InsertMode>::showsPrec(int d, const L::InsertMode& s, Kern::String& out) {
  // Parentheses are needed when the value stands as an argument of a constructor, precedence 11.
  // The left side is printed as stored, nearest the cursor first.
  Kern::showParen(d >= 11, out, [&] {
    Kern::showString("IMode ", out);
    Kern::shows(s.left.toList(), out);
    out.push_back(U' ');
    Kern::shows(s.right.toList(), out);
  });
}
void Kern::Show<L::CommandMode>::showsPrec(int d, const L::CommandMode& s, Kern::String& out) {
  if (s.isEmpty()) return Kern::showString("CEmpty", out);
  Kern::showParen(d >= 11, out, [&] {
    Kern::showString("CMode ", out);
    Kern::shows(s.left().toList(), out);
    out.push_back(U' ');
    Kern::showsPrec(11, s.cur(), out);
    out.push_back(U' ');
    Kern::shows(s.right().toList(), out);
  });
}
