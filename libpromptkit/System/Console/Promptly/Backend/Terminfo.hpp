// The terminfo backend: the line drawn and redrawn with the terminal's own
// capabilities. It never asks the terminal where its cursor is; it keeps its
// own account of the screen (the cursor's place relative to the start of the
// input, and the cells drawn on each row) and moves only relatively, from
// that account and the current width. Each operation collects its output
// and writes it at its end in one write; an operation that fails writes
// nothing of its batch.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <Control/Monad/Catch.hpp>
#include <Kern/Show.hpp>
#include <System/Console/Promptly/Backend/Posix.hpp>
#include <System/Console/Promptly/Backend/TermCaps.hpp>
#include <System/Console/Promptly/Term.hpp>

namespace System::Console::Promptly::Backend::Terminfo {

using LineState::Graphemes;
using LineState::LineChars;
using TermCaps::CountOutput;
using TermCaps::Terminal;
using TermCaps::TermOutput;

// What the drawing needs of a description. A count of 0 moves nothing.
struct Actions {
  CountOutput leftA;
  CountOutput rightA;
  CountOutput upA;
  TermOutput clearToLineEnd;
  TermOutput nl;
  TermOutput cr;
  TermOutput bellAudible;  // empty without bel
  TermOutput bellVisual;   // empty without flash
  CountOutput clearAllA;   // the count of lines affected
  TermOutput wrapLine;     // after the last column: " " and one left with xenl, else nothing
};

// Nothing when am, a move, el, clear, the newline or cr is missing.
[[nodiscard]] std::optional<Actions> buildActions(const Terminal& t);
// kcub1 kcuf1 kcuu1 kcud1 kbs kdch1 khome kend knp kpp kent, those present.
[[nodiscard]] std::vector<Posix::KeySequence> terminalKeySequences(const Terminal& t);

// Where the cursor is, counted from the row where the input's display starts.
struct TermPos {
  std::int64_t termRow = 0;
  std::int64_t termCol = 0;
  friend bool operator==(const TermPos&, const TermPos&) = default;
};
// The cells drawn on each row since the last reset, and the row recorded last.
struct TermRows {
  std::map<std::int64_t, std::int64_t> rowLengths;
  std::int64_t lastRow = 0;
  friend bool operator==(const TermRows&, const TermRows&) = default;
};
inline constexpr TermPos homePos{};
[[nodiscard]] inline TermRows emptyRows() { return {}; }
[[nodiscard]] std::int64_t cellsOnRow(const TermRows& rows, std::int64_t r);
[[nodiscard]] TermRows recordRow(TermRows rows, std::int64_t r, std::int64_t n);

// Output still to be made for a terminal: capability requests in order,
// turned into terminal output only when written.
struct Cap {
  enum class Kind : std::uint8_t {
    Text, LeftA, RightA, UpA, ClearToLineEnd, Nl, Cr, BellAudible, BellVisual, ClearAllA, WrapLine
  };
  Kind kind = Kind::Text;
  std::int64_t count = 0;  // of LeftA, RightA, UpA, ClearAllA
  Kern::String text;       // of Text
  friend bool operator==(const Cap&, const Cap&) = default;
};
using CapOutput = std::vector<Cap>;
[[nodiscard]] CapOutput textCap(Kern::String s);
[[nodiscard]] CapOutput capOf(Cap::Kind k, std::int64_t count = 0);
// c n times in a row; nothing for n <= 0.
[[nodiscard]] CapOutput repeatCap(std::int64_t n, const CapOutput& c);
CapOutput& operator+=(CapOutput& a, const CapOutput& b);
[[nodiscard]] TermOutput applyCaps(const Actions& a, const CapOutput& c);

// The drawing context of one read: the cursor's place and the drawn rows as
// state, the window's width asked for when needed, and the writer that sends
// a batch to the terminal.
class Draw {
 public:
  using Writer = std::function<void(const CapOutput&)>;
  Draw(std::function<Term::Layout()> layout, Writer write, TermRows rows = {}, TermPos pos = homePos)
      : layout_(std::move(layout)), write_(std::move(write)), rows_(std::move(rows)), pos_(pos) {}
  [[nodiscard]] Term::Layout layout() const { return layout_(); }
  [[nodiscard]] TermPos& pos() noexcept { return pos_; }
  [[nodiscard]] const TermPos& pos() const noexcept { return pos_; }
  [[nodiscard]] TermRows& rows() noexcept { return rows_; }
  [[nodiscard]] const TermRows& rows() const noexcept { return rows_; }
  void write(const CapOutput& c) const { write_(c); }
  void reset() {
    rows_ = emptyRows();
    pos_ = homePos;
  }

  // The handler of an E runs from the states the body started from.
  template <class E, class B, class H>
  decltype(auto) catchRestoring(B&& body, H&& handler) {
    const TermRows rows = rows_;
    const TermPos pos = pos_;
    try {
      return std::forward<B>(body)();
    } catch (const E& e) {
      rows_ = rows;
      pos_ = pos;
      return std::forward<H>(handler)(e);
    }
  }
  // release(ExitCase) runs after use; when use fails, from the states
  // acquire left, and the exception goes on after it.
  template <class Acq, class Rel, class Use>
  auto generalBracket(Acq&& acquire, Rel&& release, Use&& use) {
    auto a = std::forward<Acq>(acquire)();
    const TermRows rows = rows_;
    const TermPos pos = pos_;
    using B = decltype(use(a));
    std::optional<B> b;
    try {
      b.emplace(use(a));
    } catch (...) {
      rows_ = rows;
      pos_ = pos;
      (void)release(a, Control::Monad::Catch::ExitCase<B>::exception(std::current_exception()));
      throw;
    }
    auto c = release(a, Control::Monad::Catch::ExitCase<B>::success(*b));
    return std::pair{std::move(*b), std::move(c)};
  }

 private:
  std::function<Term::Layout()> layout_;
  Writer write_;
  TermRows rows_;
  TermPos pos_;
};

// A body that emits as well as draws.
class DrawBatch {
 public:
  explicit DrawBatch(Draw& d) noexcept : d_(d) {}
  [[nodiscard]] Draw& draw() noexcept { return d_; }
  void emitCap(const CapOutput& c) { out_ += c; }
  [[nodiscard]] const CapOutput& output() const noexcept { return out_; }

 private:
  Draw& d_;
  CapOutput out_;
};

// Runs the body and writes what it emitted, once, even when that is nothing.
// When the body or the write fails, nothing of the batch is written and the
// states are as before it.
template <class F>
decltype(auto) runDrawBatch(Draw& d, F&& body) {
  const TermRows rows = d.rows();
  const TermPos pos = d.pos();
  try {
    DrawBatch batch(d);
    if constexpr (std::is_void_v<std::invoke_result_t<F, DrawBatch&>>) {
      std::forward<F>(body)(batch);
      d.write(batch.output());
    } else {
      auto x = std::forward<F>(body)(batch);
      d.write(batch.output());
      return x;
    }
  } catch (...) {
    d.rows() = rows;
    d.pos() = pos;
    throw;
  }
}

// The rows of drawn text below the cursor's row, at least 0.
[[nodiscard]] std::int64_t linesBelow(const Draw& d);

// The redraw and its parts.
[[nodiscard]] CapOutput cursorMovement(TermPos from, TermPos to);
[[nodiscard]] TermPos offsetPosition(std::int64_t k, std::int64_t width, const TermRows& rows, TermPos pos);
void moveCursorTo(DrawBatch& b, TermPos target);
void moveCursorBy(DrawBatch& b, std::int64_t k);
// A row always takes at least one grapheme, so a grapheme wider than the
// whole row still ends the writing. The width is asked once, and the cost
// is linear in the text however many rows it takes.
void writeWrapped(DrawBatch& b, const Graphemes& gs);
void eraseStaleText(DrawBatch& b, const TermRows& oldRows);
void drawLineDiffT(DrawBatch& b, const LineChars& from, const LineChars& to);

// The drawing operations over a context.
[[nodiscard]] Term::Term drawTerm(std::shared_ptr<Draw> d);
// A writer of batches to the output handle for the description.
[[nodiscard]] Draw::Writer terminalWriter(std::shared_ptr<const Actions> a, Terminal t, System::IO::Handle out);

// cols by lines of the description; nothing when either is missing.
[[nodiscard]] Posix::SizeSource terminalSizeSource(const Terminal& t);
// smkx before the body and rmkx after it, on every way out.
[[nodiscard]] Posix::ScopeWrapper keypadScope(const Terminal& t, const Posix::Handles& h);
// Nothing when TERM names no usable description; the set-up writes nothing.
[[nodiscard]] std::optional<Term::RunTerm> runTerminfoDraw(Posix::Handles h, Posix::PrefsSource prefs);

std::ostream& operator<<(std::ostream& os, const TermPos& p);
std::ostream& operator<<(std::ostream& os, const TermRows& r);
std::ostream& operator<<(std::ostream& os, const Cap& c);

}  // namespace System::Console::Promptly::Backend::Terminfo

template <>
struct Kern::Show<System::Console::Promptly::Backend::Terminfo::TermPos>
    : Kern::ShowDefaults<System::Console::Promptly::Backend::Terminfo::TermPos> {
  static void showsPrec(int d, const System::Console::Promptly::Backend::Terminfo::TermPos& p, Kern::String& out);
};
template <>
struct Kern::Show<System::Console::Promptly::Backend::Terminfo::TermRows>
    : Kern::ShowDefaults<System::Console::Promptly::Backend::Terminfo::TermRows> {
  static void showsPrec(int d, const System::Console::Promptly::Backend::Terminfo::TermRows& r, Kern::String& out);
};
template <>
struct Kern::Show<System::Console::Promptly::Backend::Terminfo::Cap>
    : Kern::ShowDefaults<System::Console::Promptly::Backend::Terminfo::Cap> {
  static void showsPrec(int d, const System::Console::Promptly::Backend::Terminfo::Cap& c, Kern::String& out);
};
