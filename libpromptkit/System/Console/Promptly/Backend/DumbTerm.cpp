/*
 * Draws the edited line with printed text, backspaces and carriage returns alone. runDumbTerm
 * hands posixRunTerm a backend whose closures share one Dumb and, through it, the Window with the
 * cursor's column. drawLineDiff prints small changes and falls back to refitLine when the visible
 * frame must move. Both rely on window->pos matching the screen, so it is reset before a read.
 */
#include <System/Console/Promptly/Backend/DumbTerm.hpp>

#include <System/Console/Promptly/Backend/WCWidth.hpp>

namespace System::Console::Promptly::Backend::DumbTerm {

namespace {

using LineState::Graphemes;
using LineState::LineChars;
using namespace WCWidth;

// Callers pass differences of widths, which can be negative; cast unchecked, such a count would
// become a huge size.
Kern::String repeat(std::int64_t n, Kern::Char c) {
  return n > 0 ? Kern::String(static_cast<std::size_t>(n), c) : Kern::String{};
}
Kern::String backs(std::int64_t n) { return repeat(n, U'\b'); }
Kern::String spaces(std::int64_t n) { return repeat(n, U' '); }
Kern::String clearDeadText(std::int64_t n) { return n > 0 ? spaces(n) + backs(n) : Kern::String{}; }
Kern::String text(const Graphemes& gs) { return LineState::graphemesToString(gs); }

// The last frame of at most w columns of xs, and its width. A frame takes
// at least one grapheme, so a width too narrow for one still ends. The
// frames are walked by index: only the last is copied.
std::pair<Graphemes, std::int64_t> lastFrame(std::int64_t w, const Graphemes& xs) {
  const auto from = [&](std::size_t i) { return Graphemes(xs.begin() + static_cast<std::ptrdiff_t>(i), xs.end()); };
  std::size_t i = 0;
  for (;;) {
    const auto [end, left] = fitWidth(w, xs, i);
    // Tested first because for empty xs end equals i as well, and the branch below would then step
    // past the end.
    if (end == xs.size()) return {from(i), w - left};
    if (end == i) {
      // Not even one grapheme fits: it makes a frame of its own.
      if (xs.size() - i == 1) return {from(i), gWidth(xs[i])};
      ++i;
    } else {
      i = end;
    }
  }
}

struct Dumb {
  std::function<void(const Kern::String&)> printText;
  std::function<Term::Layout()> layout;
  std::shared_ptr<Window> window;

  [[nodiscard]] std::int64_t maxWidth() const { return layout().width - 1; }

  // Redraws the whole row. With w = 9, p = 3 and k = 4 it prints 7 columns of text, 2 spaces that
  // wipe older text, and 6 backspaces that bring the cursor back to column 3.
  void refitLine(const LineChars& line) const {
    const std::int64_t w = maxWidth();
    auto [xs, p] = lastFrame(w, line.first);
    window->pos = p;
    const auto [ys, k] = takeWidth(w - p, line.second);
    printText(U"\r" + text(xs) + text(ys) + spaces(w - k - p) + backs(w - p));
  }

  void drawLineDiff(const LineChars& from, const LineChars& to) const {
    const std::int64_t p = window->pos;
    const std::int64_t w = maxWidth();
    const auto [xs1, xs2] = Term::matchInit(from.first, to.first);
    const std::int64_t xw1 = gsWidth(xs1), xw2 = gsWidth(xs2);
    const std::int64_t newP = p + xw2 - xw1;
    // Backspaces cannot reach a change that starts left of the visible frame, and a cursor at
    // column w or beyond needs the line scrolled.
    if (xw1 > p || newP >= w) return refitLine(to);
    window->pos = newP;
    const auto concat = [](Graphemes a, const Graphemes& b) {
      a.insert(a.end(), b.begin(), b.end());
      return a;
    };
    if (xs1.empty() && xs2.empty() && from.second == to.second) return;
    // A pure move left keeps the text, so backspaces do; the next case moves right by printing the
    // passed graphemes again.
    if (xs2.empty() && concat(xs1, from.second) == to.second) return printText(backs(xw1));
    if (xs1.empty() && from.second == concat(xs2, to.second)) return printText(text(xs2));
    const auto [ys2, yw2] = takeWidth(w - newP, to.second);
    const std::int64_t yw1 = takeWidth(w - p, from.second).second;
    // Columns the old text filled beyond the new. Deleting c from abc with de after the cursor
    // gives 1 - 0 + 2 - 2 = 1, so one space wipes the old e.
    const std::int64_t extra = xw1 - xw2 + yw1 - yw2;
    printText(backs(xw1) + text(xs2) + text(ys2) + clearDeadText(extra) + backs(yw2));
  }
};

}  // namespace

Term::Term dumbTerm(std::function<void(const Kern::String&)> printText, std::function<Term::Layout()> layout,
                    std::shared_ptr<Window> window) {
  auto d = std::make_shared<const Dumb>(Dumb{std::move(printText), std::move(layout), std::move(window)});
  Term::Term t;
  t.reposition = [d](const Term::Layout&, const LineChars& line) { d->refitLine(line); };
  t.moveToNextLine = [d](const LineChars&) { d->printText(U"\r\n"); };
  t.printLines = [d](const std::vector<Kern::String>& lines) {
    for (const auto& l : lines) d->printText(l + U"\r\n");
  };
  t.drawLineDiff = [d](const LineChars& from, const LineChars& to) { d->drawLineDiff(from, to); };
  t.clearLayout = [d] { d->printText(U"\r" + spaces(d->maxWidth()) + U"\r"); };
  t.ringBell = [d](bool audible) {
    if (audible) d->printText(U"\a");
  };
  return t;
}

Term::RunTerm runDumbTerm(Posix::Handles h, Posix::PrefsSource prefs) {
  auto window = std::make_shared<Window>();
  const std::vector<Posix::SizeSource> layouts = Posix::posixLayouts(h);
  const auto backend = [window, layouts](const Posix::Handles& hs) {
    const System::IO::Handle out = hs.ehOut();
    return dumbTerm(
        [out](const Kern::String& s) {
          System::IO::hPutStr(out, s);
          // Output is line-buffered during a read, and a redraw has no newline to push it out.
          System::IO::hFlush(out);
        },
        [layouts] { return Posix::tryGetLayouts(layouts); }, window);
  };
  // Resets the shared Window in place, since the drawing closures keep their pointer to it across
  // reads.
  const Posix::ScopeWrapper freshWindow = [window](const std::function<void()>& read) {
    *window = Window{};
    read();
  };
  return Posix::posixRunTerm(std::move(h), layouts, {}, freshWindow, backend, std::move(prefs));
}

}  // namespace System::Console::Promptly::Backend::DumbTerm
