/*
 * Draws an edited line on a terminal that wraps at its right margin, working from a record of the
 * cursor position and the cells used on each row. runTerminfoDraw sets up the description, builds
 * the Actions and joins key sequences, size sources, keypad scope and Draw into one backend. The
 * drawing functions emit abstract Cap values into a DrawBatch and update the Draw's position and
 * rows alongside; applyCaps turns those values into terminal output. Record and emitted caps must
 * stay in step, because later moves are computed from the record alone.
 */
#include <System/Console/Promptly/Backend/Terminfo.hpp>

#include <ostream>
#include <span>

#include <Kern/Conc.hpp>
#include <Kern/ShowMap.hpp>
#include <System/Console/Promptly/Backend/WCWidth.hpp>

namespace System::Console::Promptly::Backend::Terminfo {

namespace {

using Kind = Cap::Kind;

Kern::String bytesToChars(const std::string& s) {
  Kern::String r;
  // Going through unsigned char keeps high bytes in the range 128 to 255; a signed char would turn
  // them into huge character values.
  for (unsigned char c : s) r.push_back(c);
  return r;
}

}  // namespace

// Gives nothing as soon as a required capability is missing, since each early return leaves r
// empty. The whole build runs under withCurTerm, and the lookups inside take the same recursive
// lock again.
std::optional<Actions> buildActions(const Terminal& t) {
  std::optional<Actions> r;
  TermCaps::withCurTerm(t, [&] {
    // Automatic margins are required: writeWrapped fills a row to its edge and emits no newline,
    // relying on the terminal to go to the next row.
    if (!TermCaps::getFlag(t, "am")) return;
    auto left = TermCaps::combinedMove(t, "cub1", "cub");
    if (!left) return;
    auto right = TermCaps::combinedMove(t, "cuf1", "cuf");
    if (!right) return;
    auto up = TermCaps::combinedMove(t, "cuu1", "cuu");
    if (!up) return;
    auto el = TermCaps::stringOutput(t, "el");
    if (!el) return;
    auto clear = TermCaps::clearScreenOutput(t);
    if (!clear) return;
    auto nl = TermCaps::newlineOutput(t);
    if (!nl) return;
    auto cr = TermCaps::stringOutput(t, "cr");
    if (!cr) return;
    Actions a;
    a.leftA = std::move(*left);
    a.rightA = std::move(*right);
    a.upA = std::move(*up);
    a.clearToLineEnd = std::move(*el);
    a.clearAllA = std::move(*clear);
    a.nl = std::move(*nl);
    a.cr = std::move(*cr);
    // The bells are optional; a missing one becomes an empty output, so ringing it writes nothing.
    a.bellAudible = TermCaps::stringOutput(t, "bel").value_or(TermOutput{});
    a.bellVisual = TermCaps::visualBellOutput(t).value_or(TermOutput{});
    // With xenl the cursor stays at the margin after a full row until another character arrives.
    // The space forces the wrap, and the move left returns to column 0 of the new row.
    if (TermCaps::getFlag(t, "xenl")) a.wrapLine = TermOutput::text(U" ") + a.leftA(1);
    r = std::move(a);
  });
  return r;
}

std::vector<Posix::KeySequence> terminalKeySequences(const Terminal& t) {
  using namespace Key;
  static const std::pair<const char*, Promptly::Key::Key> table[] = {
      {"kcub1", simpleKey(LeftKey)}, {"kcuf1", simpleKey(RightKey)}, {"kcuu1", simpleKey(UpKey)},
      {"kcud1", simpleKey(DownKey)}, {"kbs", simpleKey(Backspace)},  {"kdch1", simpleKey(Delete)},
      {"khome", simpleKey(Home)},    {"kend", simpleKey(End)},       {"knp", simpleKey(PageDown)},
      {"kpp", simpleKey(PageUp)},    {"kent", simpleChar(U'\n')}};
  std::vector<Posix::KeySequence> r;
  for (const auto& [cap, key] : table)
    if (const auto s = TermCaps::getStr(t, cap)) r.emplace_back(bytesToChars(*s), key);
  return r;
}

std::int64_t cellsOnRow(const TermRows& rows, std::int64_t r) {
  const auto it = rows.rowLengths.find(r);
  return it == rows.rowLengths.end() ? 0 : it->second;
}

// lastRow becomes r even when it was larger before, and the lengths of other rows are kept. A
// caller that needs the earlier extent must copy the rows first, as drawLineDiffT does.
TermRows recordRow(TermRows rows, std::int64_t r, std::int64_t n) {
  rows.rowLengths[r] = n;
  rows.lastRow = r;
  return rows;
}

CapOutput textCap(Kern::String s) { return {Cap{Kind::Text, 0, std::move(s)}}; }
CapOutput capOf(Cap::Kind k, std::int64_t count) { return {Cap{k, count, {}}}; }

CapOutput repeatCap(std::int64_t n, const CapOutput& c) {
  CapOutput r;
  for (std::int64_t i = 0; i < n; ++i) r += c;
  return r;
}

CapOutput& operator+=(CapOutput& a, const CapOutput& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Translates caps in order. The count matters only for the three moves and for ClearAllA, where it
// is the number of lines to pad for.
TermOutput applyCaps(const Actions& a, const CapOutput& c) {
  TermOutput o;
  for (const Cap& x : c) {
    switch (x.kind) {
      case Kind::Text: o += TermOutput::text(x.text); break;
      case Kind::LeftA: o += a.leftA(x.count); break;
      case Kind::RightA: o += a.rightA(x.count); break;
      case Kind::UpA: o += a.upA(x.count); break;
      case Kind::ClearToLineEnd: o += a.clearToLineEnd; break;
      case Kind::Nl: o += a.nl; break;
      case Kind::Cr: o += a.cr; break;
      case Kind::BellAudible: o += a.bellAudible; break;
      case Kind::BellVisual: o += a.bellVisual; break;
      case Kind::ClearAllA: o += a.clearAllA(x.count); break;
      case Kind::WrapLine: o += a.wrapLine; break;
    }
  }
  return o;
}

std::int64_t linesBelow(const Draw& d) {
  return std::max<std::int64_t>(0, d.rows().lastRow - d.pos().termRow);
}

// Gives the caps for a move without touching the record. An unchanged position yields LeftA 0,
// which combinedMove renders as nothing. Between rows it goes through column 0: from (2,5) to
// (0,3) it is Cr, UpA 2, RightA 3.
CapOutput cursorMovement(TermPos from, TermPos to) {
  const auto [r1, c1] = from;
  const auto [r2, c2] = to;
  if (r1 == r2) return c2 > c1 ? capOf(Kind::RightA, c2 - c1) : capOf(Kind::LeftA, c1 - c2);
  CapOutput o = capOf(Kind::Cr);
  if (r2 < r1)
    o += capOf(Kind::UpA, r1 - r2);
  else
    o += repeatCap(r2 - r1, capOf(Kind::Nl));
  o += capOf(Kind::RightA, c2);
  return o;
}

// Finds the position k cells away by turning pos into an offset from the start of row 0 and
// walking the rows again. With width 10, rows of 10 and 4 cells, pos (1,4) and k = -6, the offset
// is 10 + 4 - 6 = 8, giving (0,8).
TermPos offsetPosition(std::int64_t k, std::int64_t width, const TermRows& rows, TermPos pos) {
  std::int64_t m = k + pos.termCol;
  for (std::int64_t j = 0; j < pos.termRow; ++j) m += cellsOnRow(rows, j);
  for (std::int64_t r = 0;; ++r) {
    const std::int64_t size = cellsOnRow(rows, r);
    // An offset at the end of a short row stays there, but at the end of a full row it belongs to
    // column 0 of the next: offset 10 in a row of 10 gives (1,0). A row without cells ends the
    // walk, so the loop stops past the recorded text.
    if (m < size || (m == size && m < width) || size <= 0) return {r, m};
    m -= size;
  }
}

void moveCursorTo(DrawBatch& b, TermPos target) {
  const TermPos from = b.draw().pos();
  // from was copied before this line overwrites the record; the caps must be computed from the old
  // position.
  b.draw().pos() = target;
  b.emitCap(cursorMovement(from, target));
}

void moveCursorBy(DrawBatch& b, std::int64_t k) {
  Draw& d = b.draw();
  moveCursorTo(b, offsetPosition(k, d.layout().width, d.rows(), d.pos()));
}

namespace {

void cursorLeftBy(DrawBatch& b, std::int64_t n) {
  if (n > 0) moveCursorBy(b, -n);
}
void cursorRightBy(DrawBatch& b, std::int64_t n) {
  if (n > 0) moveCursorBy(b, n);
}

CapOutput blankFill(std::int64_t n) {
  return textCap(n >= 1 ? Kern::String(static_cast<std::size_t>(n), U' ') : Kern::String{});
}

Graphemes concat(Graphemes a, const Graphemes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// Each row is taken by its indices into gs, so a long text costs its length,
// not a copy of what is left for every row; one width serves all its rows.
void writeWrapped(DrawBatch& b, const Graphemes& gs) {
  Draw& d = b.draw();
  if (gs.empty()) return;
  const std::int64_t w = d.layout().width;
  std::size_t i = 0;
  while (i < gs.size()) {
    const auto [r, c] = d.pos();
    // fitWidth yields the index after the last grapheme that fits and the cells left over. At
    // column 9 of 10 a grapheme two cells wide does not fit, so end stays i, left is 1, and the
    // row is closed at 9 cells.
    auto [end, left] = WCWidth::fitWidth(w - c, gs, i);
    if (end == i && c <= 0) {
      // Too wide for a whole row: it is written alone on the row.
      end = i + 1;
      left = (w - c) - WCWidth::gWidth(gs[i]);
    }
    // Length of the row after this piece. With w = 10, c = 8 and two single cells written, left is
    // 0 and lw is 10. An overwide grapheme makes left negative and lw larger than w.
    const std::int64_t lw = c + ((w - c) - left);
    b.emitCap(textCap(LineState::graphemesToString(std::span<const LineState::Grapheme>(gs).subspan(i, end - i))));
    d.rows() = recordRow(std::move(d.rows()), r, lw);
    // Text that ends exactly at the margin does not stop here: it falls through to the wrap, so
    // the cursor ends at column 0 of the next row.
    if (end == gs.size() && lw < w) {
      d.pos() = {r, lw};
      return;
    }
    d.pos() = {r + 1, 0};
    // A full row needs only WrapLine. A short one is padded with blanks up to the margin, which
    // also covers old characters there; for an overwide row w - lw is negative and blankFill gives
    // empty text.
    b.emitCap(lw == w ? capOf(Kind::WrapLine) : blankFill(w - lw));
    i = end;
  }
}

// Clears what the previous drawing left after the cursor. If the old text reached row 2 and the
// new one ends at (0,5), extra is 2: clear row 0 from column 5, then twice a newline and a clear.
// The recorded position becomes (2,0), from which the caller moves back.
void eraseStaleText(DrawBatch& b, const TermRows& oldRows) {
  Draw& d = b.draw();
  const auto [r, c] = d.pos();
  const std::int64_t extra = oldRows.lastRow - r;
  if (extra < 0 || (extra == 0 && cellsOnRow(oldRows, r) <= c)) return;
  d.rows() = recordRow(std::move(d.rows()), r, c);
  if (extra != 0) d.pos() = {r + extra, 0};
  CapOutput o = capOf(Kind::ClearToLineEnd);
  CapOutput next = capOf(Kind::Nl);
  next += capOf(Kind::ClearToLineEnd);
  o += repeatCap(extra, next);
  b.emitCap(o);
}

void drawLineDiffT(DrawBatch& b, const LineChars& from, const LineChars& to) {
  const auto& [xs1, ys1] = from;
  const auto& [xs2, ys2] = to;
  // matchInit strips the start that both texts before the cursor share, so only the differing
  // parts xs1p and xs2p need work.
  const auto [xs1p, xs2p] = Term::matchInit(xs1, xs2);
  if (xs1p.empty() && xs2p.empty() && ys1 == ys2) return;
  // The text is the same and only the cursor moved, so nothing is rewritten: from "abc" with the
  // cursor at its end to "ab" before and "c" after, xs1p is "c" and the cursor goes left by its
  // width. The next line is the same case to the right.
  if (xs2p.empty() && concat(xs1p, ys1) == ys2) return cursorLeftBy(b, WCWidth::gsWidth(xs1p));
  if (xs1p.empty() && ys1 == concat(xs2p, ys2)) return cursorRightBy(b, WCWidth::gsWidth(xs2p));
  // Copied before writing, because writeWrapped replaces row lengths and lastRow, which
  // eraseStaleText must compare with the old ones.
  const TermRows oldRows = b.draw().rows();
  cursorLeftBy(b, WCWidth::gsWidth(xs1p));
  writeWrapped(b, xs2p);
  // The cursor belongs after xs2p; the position is kept while the text behind it is written and
  // stale cells are erased.
  const TermPos p = b.draw().pos();
  writeWrapped(b, ys2);
  eraseStaleText(b, oldRows);
  moveCursorTo(b, p);
}

namespace {

// Redraws the line from scratch. It goes down to the last recorded row, then clears and climbs one
// row at a time to row 0: from row 1 with two rows below, three times. Position and row count are
// read before reset discards them, and the diff from an empty line then writes all of s.
void repositionT(DrawBatch& b, const LineChars& s) {
  Draw& d = b.draw();
  const TermPos pos = d.pos();
  const std::int64_t l = linesBelow(d);
  CapOutput o = capOf(Kind::Cr);
  o += repeatCap(l, capOf(Kind::Nl));
  CapOutput up = capOf(Kind::ClearToLineEnd);
  up += capOf(Kind::UpA, 1);
  o += repeatCap(l + pos.termRow, up);
  b.emitCap(o);
  d.reset();
  drawLineDiffT(b, LineChars{}, s);
}

}  // namespace

Term::Term drawTerm(std::shared_ptr<Draw> d) {
  Term::Term t;
  t.reposition = [d](const Term::Layout&, const LineChars& s) {
    runDrawBatch(*d, [&](DrawBatch& b) { repositionT(b, s); });
  };
  t.moveToNextLine = [d](const LineChars&) {
    runDrawBatch(*d, [&](DrawBatch& b) {
      // One newline more than the rows below the cursor puts it on the row after the whole text,
      // even when it stood in the middle.
      b.emitCap(repeatCap(linesBelow(*d) + 1, capOf(Kind::Nl)));
      d->reset();
    });
  };
  // Lines go out as they are, without writeWrapped and without changing the recorded rows or
  // position.
  t.printLines = [d](const std::vector<Kern::String>& ls) {
    for (const Kern::String& s : ls)
      runDrawBatch(*d, [&](DrawBatch& b) {
        b.emitCap(textCap(s));
        b.emitCap(capOf(Kind::Nl));
      });
  };
  t.drawLineDiff = [d](const LineChars& from, const LineChars& to) {
    runDrawBatch(*d, [&](DrawBatch& b) { drawLineDiffT(b, from, to); });
  };
  t.clearLayout = [d] {
    runDrawBatch(*d, [&](DrawBatch& b) {
      b.emitCap(capOf(Kind::ClearAllA, d->layout().height));
      d->pos() = homePos;
    });
  };
  t.ringBell = [d](bool audible) {
    runDrawBatch(*d, [&](DrawBatch& b) { b.emitCap(capOf(audible ? Kind::BellAudible : Kind::BellVisual)); });
  };
  return t;
}

Draw::Writer terminalWriter(std::shared_ptr<const Actions> a, Terminal t, System::IO::Handle out) {
  return [a = std::move(a), t = std::move(t), out = std::move(out)](const CapOutput& c) {
    TermCaps::hRunTermOutput(out, t, applyCaps(*a, c));
  };
}

Posix::SizeSource terminalSizeSource(const Terminal& t) {
  return [t]() -> std::optional<Term::Layout> {
    const auto cols = TermCaps::getNum(t, "cols");
    const auto lines = TermCaps::getNum(t, "lines");
    // Both numbers are needed; one alone gives no layout.
    if (!cols || !lines) return std::nullopt;
    return Term::Layout{*cols, *lines};
  };
}

// Turns keypad mode on around body and off again whether body returns or throws. A capability that
// the description lacks sends nothing. After a normal return an IOError from sending rmkx goes to
// the caller.
Posix::ScopeWrapper keypadScope(const Terminal& t, const Posix::Handles& h) {
  return [t, out = h.ehOut()](const std::function<void()>& body) {
    const auto send = [&](const char* cap) {
      if (const auto o = TermCaps::stringOutput(t, cap)) TermCaps::hRunTermOutput(out, t, *o);
    };
    send("smkx");
    // Left masked, as a bracket's release: what is thrown to the thread
    // meanwhile is raised once the keypad is back.
    Kern::Conc::mask([&](const Kern::Conc::Restore& restore) {
      try {
        restore(body);
      } catch (...) {
        try {
          send("rmkx");
        } catch (const Kern::IOError&) {
          // The body's exception is the one to go on with.
        }
        throw;
      }
      send("rmkx");
    });
  };
}

// Gives nothing when TERM's description cannot be set up or lacks what buildActions requires,
// leaving the caller to choose another backend.
std::optional<Term::RunTerm> runTerminfoDraw(Posix::Handles h, Posix::PrefsSource prefs) {
  std::optional<Terminal> t;
  try {
    t.emplace(TermCaps::setupTermFromEnv());
  } catch (const TermCaps::SetupTermError&) {
    return std::nullopt;
  }
  std::optional<Actions> actions = buildActions(*t);
  if (!actions) return std::nullopt;
  auto a = std::make_shared<const Actions>(std::move(*actions));
  std::vector<Posix::SizeSource> layouts = Posix::posixLayouts(h);
  layouts.push_back(terminalSizeSource(*t));
  // The size function takes its own copy of layouts, since the original is moved into posixRunTerm
  // below.
  auto draw = std::make_shared<Draw>([layouts] { return Posix::tryGetLayouts(layouts); },
                                     terminalWriter(a, *t, h.ehOut()));
  const Posix::ScopeWrapper keypad = keypadScope(*t, h);
  // Each read draws from a fresh account of the screen.
  Posix::ScopeWrapper wrapper = [keypad, draw](const std::function<void()>& read) {
    keypad([&] {
      draw->reset();
      read();
    });
  };
  const auto backend = [draw](const Posix::Handles&) { return drawTerm(draw); };
  std::vector<Posix::KeySequence> keys = terminalKeySequences(*t);
  // The same strings as bytes, for a signal that ends or stops the process
  // in the middle of a read.
  const auto bytes = [&](const char* cap) {
    const auto o = TermCaps::stringOutput(*t, cap);
    return o ? TermCaps::renderTermOutput(h.ehOut(), *t, *o) : std::string();
  };
  // Rendered now, while h is still whole: the lambda refers to h, which the return statement moves
  // from.
  Posix::KeypadStrings keypadBytes{bytes("smkx"), bytes("rmkx")};
  return Posix::posixRunTerm(std::move(h), std::move(layouts), std::move(keys), std::move(wrapper), backend,
                             std::move(prefs), std::move(keypadBytes));
}

std::ostream& operator<<(std::ostream& os, const TermPos& p) { return Kern::showTo(os, p); }
std::ostream& operator<<(std::ostream& os, const TermRows& r) { return Kern::showTo(os, r); }
std::ostream& operator<<(std::ostream& os, const Cap& c) { return Kern::showTo(os, c); }

}  // namespace System::Console::Promptly::Backend::Terminfo

namespace T = System::Console::Promptly::Backend::Terminfo;

void Kern::Show<T::TermPos>::showsPrec(int d, const T::TermPos& p, Kern::String& out) {
  Kern::showRecord(d, "TermPos", out, Kern::recordField("termRow", p.termRow), Kern::recordField("termCol", p.termCol));
}

void Kern::Show<T::TermRows>::showsPrec(int d, const T::TermRows& r, Kern::String& out) {
  Kern::showRecord(d, "TermRows", out, Kern::recordField("rowLengths", r.rowLengths),
                   Kern::recordField("lastRow", r.lastRow));
}

void Kern::Show<T::Cap>::showsPrec(int d, const T::Cap& c, Kern::String& out) {
  // Indexed by the value of kind, so the names must keep the order of the enumerators.
  static constexpr const char* names[] = {"textCap",    "leftA", "rightA",      "upA",        "clearToLineEnd", "nl",
                                          "cr",         "bellAudible", "bellVisual", "clearAllA", "wrapLine"};
  const char* name = names[static_cast<std::size_t>(c.kind)];
  const auto applied = [&](const auto& arg) {
    // An applied name is put in parentheses only as an argument: LeftA with count 3 shows as leftA
    // 3 at precedence 0 and as (leftA 3) at 11.
    Kern::showParen(d > 10, out, [&] {
      Kern::showString(name, out);
      out.push_back(U' ');
      Kern::showsPrec(11, arg, out);
    });
  };
  switch (c.kind) {
    case T::Cap::Kind::Text: return applied(c.text);
    case T::Cap::Kind::LeftA:
    case T::Cap::Kind::RightA:
    case T::Cap::Kind::UpA:
    case T::Cap::Kind::ClearAllA: return applied(c.count);
    // The remaining kinds carry no argument, so their count is not shown.
    default: Kern::showString(name, out);
  }
}
