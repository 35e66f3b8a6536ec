/*
 * Turns key names into Key values and Key values into display text. Reading goes from parseKey
 * through breakAtDashes, with the last piece as the base key and the earlier ones as modifiers,
 * and then folds control or shift into a character key. Showing goes the other way, the modifier
 * words first and then the base key, with control characters spelled out again. All functions here
 * are free of shared mutable state.
 */
#include <System/Console/Promptly/Key.hpp>

#include <ostream>
#include <utility>

#include <Kern/Read.hpp>
#include <Kern/Unicode.hpp>

namespace System::Console::Promptly::Key {

using Kern::Char;
using Kern::String;

namespace {
String lowered(Kern::StringView s) {
  String out(s);
  for (Char& c : out) c = Kern::toLower(c);
  return out;
}
}  // namespace

// "ctrl-x" gives "ctrl" and "x", "a-" gives only "a", and "-" gives one empty piece. An empty name
// gives no pieces, which parseKey tests before it calls back().
std::vector<String> breakAtDashes(Kern::StringArg sArg) {
  const Kern::StringView s = sArg;
  std::vector<String> pieces;
  if (s.empty()) return pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dash = s.find(U'-', start);
    if (dash == Kern::StringView::npos) {
      pieces.emplace_back(s.substr(start));
      return pieces;
    }
    pieces.emplace_back(s.substr(start, dash - start));
    start = dash + 1;
    if (start == s.size()) return pieces;
  }
}

// Case is ignored, and a word that is no modifier leaves m as it was, so it does not make parseKey
// fail.
Modifier parseModifier(Kern::StringArg word, Modifier m) {
  const String w = lowered(word);
  if (w == U"control" || w == U"ctrl")
    m.hasControl = true;
  else if (w == U"meta")
    m.hasMeta = true;
  else if (w == U"shift")
    m.hasShift = true;
  return m;
}

std::optional<BaseKey> parseBaseKey(Kern::StringArg nameArg) {
  static const std::pair<const char32_t*, BaseKey> table[] = {
      {U"left", LeftKey},           {U"right", RightKey},
      {U"down", DownKey},           {U"up", UpKey},
      {U"killline", KillLine},      {U"home", Home},
      {U"end", End},                {U"pagedown", PageDown},
      {U"pageup", PageUp},          {U"backspace", Backspace},
      {U"delete", Delete},          {U"return", KeyChar(10)},
      {U"enter", KeyChar(10)},      {U"tab", KeyChar(9)},
      {U"esc", KeyChar(27)},        {U"escape", KeyChar(27)},
      {U"reversesearchhistory", SearchReverse}, {U"forwardsearchhistory", SearchForward},
  };
  const Kern::StringView name = nameArg;
  // Only the table lookup uses the lowered name; a single character is taken from the name as
  // written, so "X" stays a capital.
  const String low = lowered(name);
  for (const auto& [n, k] : table)
    if (low == n) return k;
  if (name.empty()) return std::nullopt;
  if (name[0] == U'f' || name[0] == U'F') {
    auto got = Kern::reads<std::int64_t>(name.substr(1));
    // The number must use up the whole rest: "f5" is FunKey(5). A lone "f" has no number after it
    // and falls through to the single-character case.
    if (got.size() == 1 && got[0].second.empty()) return FunKey(got[0].first);
  }
  if (name.size() == 1 && Kern::isPrint(name[0])) return KeyChar(name[0]);
  return std::nullopt;
}

std::optional<Key> parseKey(Kern::StringArg name) {
  const std::vector<String> pieces = breakAtDashes(name);
  if (pieces.empty()) return std::nullopt;
  const std::optional<BaseKey> base = parseBaseKey(pieces.back());
  if (!base) return std::nullopt;
  Modifier m = noModifier;
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) m = parseModifier(pieces[i], m);
  Key k{m, *base};
  // Folding applies to characters only; "ctrl-left" keeps hasControl on the arrow key.
  if (base->kind() != BaseKey::Kind::KeyChar) return k;
  // Control goes first: "ctrl-a" becomes 0x61 with bits 0x60 cleared, which is 1. Meta is kept, so
  // "ctrl-meta-x" is meta with KeyChar 24. When control and shift are both given, shift stays in
  // the modifier; shift without control turns "shift-x" into a plain 'X'.
  if (m.hasControl) {
    k.modifier.hasControl = false;
    k.baseKey = KeyChar(setControlBits(base->keyCharValue()));
  } else if (m.hasShift) {
    k.modifier.hasShift = false;
    k.baseKey = KeyChar(Kern::toUpper(base->keyCharValue()));
  }
  return k;
}

std::ostream& operator<<(std::ostream& os, const Modifier& m) { return Kern::showTo(os, m); }
std::ostream& operator<<(std::ostream& os, const BaseKey& k) { return Kern::showTo(os, k); }
std::ostream& operator<<(std::ostream& os, const Key& k) { return Kern::showTo(os, k); }

}  // namespace System::Console::Promptly::Key

namespace K = System::Console::Promptly::Key;

void Kern::Show<K::Modifier>::showsPrec(int, const K::Modifier& m, Kern::String& out) {
  bool first = true;
  auto word = [&](bool on, const char* w) {
    if (!on) return;
    if (!first) out.push_back(U'-');
    first = false;
    Kern::showString(w, out);
  };
  word(m.hasControl, "ctrl");
  word(m.hasMeta, "meta");
  word(m.hasShift, "shift");
}

void Kern::Show<K::BaseKey>::showsPrec(int, const K::BaseKey& k, Kern::String& out) {
  using Kind = K::BaseKey::Kind;
  // Indexed by the numeric value of Kind, so the order must follow the enum. The first two entries
  // are blanks for KeyChar and FunKey, which have their own cases.
  static const char* const names[] = {"",     "",    "Left",     "Right",  "Down",      "Up",
                                      "KillLine", "Home", "End", "PageDown", "PageUp", "Backspace",
                                      "Delete", "SearchReverse", "SearchForward"};
  switch (k.kind()) {
    case Kind::KeyChar: {
      const Kern::Char c = k.keyCharValue();
      // Tab, Return and Esc are tested before the control form, which would otherwise show them as
      // ctrl-i, ctrl-j and ctrl-{.
      if (c == 9) return Kern::showString("Tab", out);
      if (c == 10) return Kern::showString("Return", out);
      if (c == 27) return Kern::showString("Esc", out);
      if (Kern::isPrint(c)) return out.push_back(c);
      // Setting bits 0x60 undoes the control folding: 1 | 0x60 is 0x61, shown as "ctrl-a". 127 is
      // unchanged by it and not printable, so it takes the character's own Show form.
      if (Kern::isPrint(c | 0x60)) {
        Kern::showString("ctrl-", out);
        return out.push_back(c | 0x60);
      }
      return Kern::Show<Kern::Char>::showsPrec(0, c, out);
    }
    case Kind::FunKey:
      out.push_back(U'f');
      return Kern::showString(std::to_string(k.funKeyValue()), out);
    default:
      return Kern::showString(names[static_cast<int>(k.kind())], out);
  }
}

// Because control is folded into the character, meta with KeyChar 24 is shown as "meta-ctrl-x".
void Kern::Show<K::Key>::showsPrec(int, const K::Key& k, Kern::String& out) {
  if (k.modifier != K::noModifier) {
    Kern::Show<K::Modifier>::showsPrec(0, k.modifier, out);
    out.push_back(U'-');
  }
  Kern::Show<K::BaseKey>::showsPrec(0, k.baseKey, out);
}
