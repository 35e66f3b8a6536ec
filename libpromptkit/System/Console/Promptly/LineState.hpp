// The edited line: graphemes, and the immutable line states that know where
// the cursor is. Every operation returns a new state; an edit that cannot
// apply at a line end returns the state unchanged.
//
// InsertMode keeps the graphemes left of the cursor nearest first and those
// right of it in reading order, as persistent sequences, so that steps and
// edits at the cursor are constant time and old states stay valid for undo.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <Data/Sequence.hpp>
#include <Kern/Char.hpp>
#include <Kern/Face.hpp>
#include <Kern/Show.hpp>

namespace System::Console::Promptly::LineState {

struct Grapheme {
  Kern::Char gBaseChar = 0;
  Kern::String combiningChars;
  [[nodiscard]] Kern::Char baseChar() const noexcept { return gBaseChar; }
  friend bool operator==(const Grapheme&, const Grapheme&) = default;
};
using Graphemes = std::vector<Grapheme>;
// (graphemes before the cursor, the prompt included; graphemes from the cursor on)
using LineChars = std::pair<Graphemes, Graphemes>;

// Category Mn only, and never U+10FFFE or U+10FFFF.
[[nodiscard]] bool isCombiningChar(Kern::Char c) noexcept;
// Leading combining characters dropped; U+0001 dropped; ESC ... U+0002 one grapheme.
[[nodiscard]] Graphemes stringToGraphemes(Kern::StringArg s);
[[nodiscard]] Kern::String graphemesToString(const Graphemes& gs);
// The same of a run of them (a row cut out of a longer text, say).
[[nodiscard]] Kern::String graphemesToString(std::span<const Grapheme> gs);
[[nodiscard]] Grapheme baseGrapheme(Kern::Char c);
[[nodiscard]] Grapheme modifyBaseChar(const std::function<Kern::Char(Kern::Char)>& f, Grapheme g);
[[nodiscard]] Graphemes mapBaseChars(const std::function<Kern::Char(Kern::Char)>& f, const Graphemes& gs);

using GSeq = Data::Sequence::Seq<Grapheme>;

struct InsertMode {
  GSeq left;   // nearest to the cursor first
  GSeq right;  // in reading order
  // Both lengths first: lines told apart by length cost no walk.
  friend bool operator==(const InsertMode& a, const InsertMode& b) {
    return a.left.size() == b.left.size() && a.right.size() == b.right.size() && a.left == b.left &&
           a.right == b.right;
  }
};
[[nodiscard]] inline InsertMode emptyIM() { return {}; }
[[nodiscard]] InsertMode IMode(const Graphemes& leftNearestFirst, const Graphemes& right);

class CommandMode {
 public:
  CommandMode() = default;  // CEmpty
  CommandMode(GSeq left, Grapheme cur, GSeq right) : full_(true), left_(std::move(left)), cur_(std::move(cur)), right_(std::move(right)) {}
  [[nodiscard]] bool isEmpty() const noexcept { return !full_; }
  [[nodiscard]] const GSeq& left() const noexcept { return left_; }
  [[nodiscard]] const Grapheme& cur() const noexcept { return cur_; }
  [[nodiscard]] const GSeq& right() const noexcept { return right_; }

 private:
  bool full_ = false;
  GSeq left_;
  Grapheme cur_;
  GSeq right_;
};
[[nodiscard]] inline CommandMode CEmpty() { return {}; }
[[nodiscard]] inline CommandMode CMode(GSeq l, Grapheme g, GSeq r) { return {std::move(l), std::move(g), std::move(r)}; }

template <class S>
struct ArgMode {
  int arg = 0;
  S argState;
  template <class F>
  [[nodiscard]] auto fmap(F&& f) const -> ArgMode<std::invoke_result_t<F, const S&>> {
    return {arg, f(argState)};
  }
};

struct Password {
  Kern::String passwordState;  // newest first
  std::optional<Kern::Char> passwordChar;
};

struct Message {
  Kern::String messageText;
};

// ---- LineState, Result, Save, Move --------------------------------------

[[nodiscard]] Graphemes beforeCursor(const Graphemes& prefix, const InsertMode& s);
[[nodiscard]] Graphemes afterCursor(const InsertMode& s);
[[nodiscard]] Graphemes beforeCursor(const Graphemes& prefix, const CommandMode& s);
[[nodiscard]] Graphemes afterCursor(const CommandMode& s);
[[nodiscard]] Graphemes beforeCursor(const Graphemes& prefix, const Password& s);
[[nodiscard]] inline Graphemes afterCursor(const Password&) { return {}; }
[[nodiscard]] Graphemes beforeCursor(const Graphemes& prefix, const Message& s);
[[nodiscard]] inline Graphemes afterCursor(const Message&) { return {}; }
[[nodiscard]] Graphemes argPrefix(int n);
template <class S>
[[nodiscard]] Graphemes beforeCursor(const Graphemes&, const ArgMode<S>& a) {
  return beforeCursor(argPrefix(a.arg), a.argState);
}
template <class S>
[[nodiscard]] Graphemes afterCursor(const ArgMode<S>& a) {
  return afterCursor(a.argState);
}

[[nodiscard]] Kern::String toResult(const InsertMode& s);
[[nodiscard]] Kern::String toResult(const CommandMode& s);
[[nodiscard]] Kern::String toResult(const Password& s);
template <class S>
[[nodiscard]] Kern::String toResult(const ArgMode<S>& a) {
  return toResult(a.argState);
}

// The caret form of a control character ("^[" for escape, "^?" for DEL,
// "M-^[" for C1 ones); any other character as it is.
[[nodiscard]] Kern::String caretForm(Kern::Char c);
// The line as it is shown: the control characters that follow the prompt
// (recalled history entries, pasted text) in caret form, so that none goes
// raw to the terminal. The prompt, which may carry escape sequences on
// purpose, stays as it is; a line that does not start with it (a message, a
// count prefix) is shown wholly in caret form.
[[nodiscard]] LineChars visibleLine(const Graphemes& prompt, const LineChars& line);
// The same, taking a line that is shown as it is without a copy.
[[nodiscard]] LineChars visibleLine(const Graphemes& prompt, LineChars&& line);

template <class S>
[[nodiscard]] LineChars lineChars(const Graphemes& prefix, const S& s) {
  return {beforeCursor(prefix, s), afterCursor(s)};
}

[[nodiscard]] InsertMode insertFromCommandMode(const CommandMode& cm);
[[nodiscard]] InsertMode appendFromCommandMode(const CommandMode& cm);
[[nodiscard]] CommandMode enterCommandMode(const InsertMode& im);
[[nodiscard]] CommandMode enterCommandModeRight(const InsertMode& im);

// save and restore, by the type restored into.
template <class S>
struct Save;
template <>
struct Save<InsertMode> {
  static InsertMode save(const InsertMode& s) { return s; }
  static InsertMode restore(const InsertMode& im) { return im; }
};
template <>
struct Save<CommandMode> {
  static InsertMode save(const CommandMode& s) { return insertFromCommandMode(s); }
  static CommandMode restore(const InsertMode& im) { return enterCommandModeRight(im); }
};
template <class S>
struct Save<ArgMode<S>> {
  static InsertMode save(const ArgMode<S>& a) { return Save<S>::save(a.argState); }
  static ArgMode<S> restore(const InsertMode& im) { return {0, Save<S>::restore(im)}; }
};
template <class S>
[[nodiscard]] InsertMode save(const S& s) {
  return Save<S>::save(s);
}
template <class S>
[[nodiscard]] S restore(const InsertMode& im) {
  return Save<S>::restore(im);
}
// The whole line in reading order; and the state with the cursor at its end.
[[nodiscard]] Graphemes wholeLine(const InsertMode& im);
template <class S>
[[nodiscard]] Graphemes listSave(const S& s) {
  return wholeLine(save(s));
}
template <class S>
[[nodiscard]] S listRestore(const Graphemes& gs) {
  return restore<S>(IMode(Graphemes(gs.rbegin(), gs.rend()), {}));
}

[[nodiscard]] InsertMode goLeft(const InsertMode& s);
[[nodiscard]] InsertMode goRight(const InsertMode& s);
[[nodiscard]] InsertMode moveToStart(const InsertMode& s);
[[nodiscard]] InsertMode moveToEnd(const InsertMode& s);
[[nodiscard]] CommandMode goLeft(const CommandMode& s);
[[nodiscard]] CommandMode goRight(const CommandMode& s);
[[nodiscard]] CommandMode moveToStart(const CommandMode& s);
[[nodiscard]] CommandMode moveToEnd(const CommandMode& s);

// ---- InsertMode edits ----------------------------------------------------

[[nodiscard]] InsertMode insertChar(Kern::Char c, const InsertMode& s);
[[nodiscard]] InsertMode insertString(Kern::StringArg text, const InsertMode& s);
[[nodiscard]] InsertMode insertGraphemes(const Graphemes& gs, const InsertMode& s);
[[nodiscard]] InsertMode replaceCharIM(Kern::Char c, const InsertMode& s);
[[nodiscard]] InsertMode deleteNext(const InsertMode& s);
[[nodiscard]] InsertMode deletePrev(const InsertMode& s);
[[nodiscard]] InsertMode transposeChars(const InsertMode& s);
[[nodiscard]] std::size_t lengthToEnd(const InsertMode& s);
using CharPred = std::function<bool(Kern::Char)>;
[[nodiscard]] InsertMode skipLeft(const CharPred& f, const InsertMode& s);
[[nodiscard]] InsertMode skipRight(const CharPred& f, const InsertMode& s);
using StatePred = std::function<bool(const InsertMode&)>;
[[nodiscard]] InsertMode goLeftUntil(const StatePred& f, const InsertMode& s);
[[nodiscard]] InsertMode goRightUntil(const StatePred& f, const InsertMode& s);
[[nodiscard]] bool overChar(const CharPred& f, const InsertMode& s);
[[nodiscard]] bool beforeChar(const CharPred& f, const InsertMode& s);
[[nodiscard]] bool afterChar(const CharPred& f, const InsertMode& s);
[[nodiscard]] bool atStart(const CharPred& f, const InsertMode& s);
[[nodiscard]] bool atEnd(const CharPred& f, const InsertMode& s);

// ---- CommandMode edits -----------------------------------------------------

[[nodiscard]] CommandMode deleteChar(const CommandMode& cm);
[[nodiscard]] CommandMode replaceChar(Kern::Char c, const CommandMode& cm);
[[nodiscard]] CommandMode pasteGraphemesBefore(const Graphemes& gs, const CommandMode& cm);
[[nodiscard]] CommandMode pasteGraphemesAfter(const Graphemes& gs, const CommandMode& cm);
[[nodiscard]] CommandMode withCommandMode(const std::function<InsertMode(const InsertMode&)>& f, const CommandMode& cm);

// ---- ArgMode, Password -----------------------------------------------------

template <class S>
[[nodiscard]] ArgMode<S> startArg(int n, S s) {
  return {n, std::move(s)};
}
template <class S>
[[nodiscard]] ArgMode<S> addNum(int d, const ArgMode<S>& a) {
  if (a.arg >= 1000) return a;
  return {a.arg * 10 + d, a.argState};
}
template <class S, class F>
[[nodiscard]] S repeatN(int n, F&& f, S s) {
  for (int i = 0; i < std::max(n, 1); ++i) s = f(s);
  return s;
}
template <class S, class F>
[[nodiscard]] S applyArg(F&& f, const ArgMode<S>& a) {
  return repeatN(a.arg, f, a.argState);
}
[[nodiscard]] CommandMode applyCmdArg(const std::function<InsertMode(const InsertMode&)>& f,
                                      const ArgMode<CommandMode>& a);
[[nodiscard]] Password addPasswordChar(Kern::Char c, Password p);
[[nodiscard]] Password deletePasswordChar(Password p);

std::ostream& operator<<(std::ostream& os, const Grapheme& g);
std::ostream& operator<<(std::ostream& os, const InsertMode& s);
std::ostream& operator<<(std::ostream& os, const CommandMode& s);

}  // namespace System::Console::Promptly::LineState

template <>
struct Kern::Show<System::Console::Promptly::LineState::Grapheme>
    : Kern::ShowDefaults<System::Console::Promptly::LineState::Grapheme> {
  static void showsPrec(int, const System::Console::Promptly::LineState::Grapheme& g, Kern::String& out);
};
template <>
struct Kern::Show<System::Console::Promptly::LineState::InsertMode>
    : Kern::ShowDefaults<System::Console::Promptly::LineState::InsertMode> {
  static void showsPrec(int d, const System::Console::Promptly::LineState::InsertMode& s, Kern::String& out);
};
template <>
struct Kern::Show<System::Console::Promptly::LineState::CommandMode>
    : Kern::ShowDefaults<System::Console::Promptly::LineState::CommandMode> {
  static void showsPrec(int d, const System::Console::Promptly::LineState::CommandMode& s, Kern::String& out);
};
KERN_STD_FORMATTER(System::Console::Promptly::LineState::Grapheme);
KERN_STD_FORMATTER(System::Console::Promptly::LineState::InsertMode);
KERN_STD_FORMATTER(System::Console::Promptly::LineState::CommandMode);
