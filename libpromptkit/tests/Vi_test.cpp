/*
 * Drives the Vi key maps by typing key sequences into a line read and comparing what comes out:
 * the last screen, the bells, the logged draws, the returned text or the top of the kill ring.
 * Table cases go through runTable, which adds Enter; on and at first bring the cursor to a known
 * grapheme. The ring, the history cell and the terminal belong to the fixture, so what one read
 * leaves there is met by the next read of the same test. Random lines are checked against a small
 * reference of the motions, and undo against the lines seen on the way.
 */
#include <System/Console/Promptly/Vi.hpp>
#include <gtest/gtest.h>

#include <random>

#include <System/Console/Promptly.hpp>

#include "support/KeyReading.hpp"

namespace {

namespace PK = System::Console::Promptly;
namespace L = PK::LineState;
using namespace promptkit_test;
using PK::Key::DownKey;
using PK::Key::LeftKey;
using PK::Key::RightKey;
using PK::Key::UpKey;

struct ViLines : KeyLines {
  ViLines() { prefs.editMode = PK::Prefs::EditMode::Vi; }
  // Gives a readable text for an empty ring, so a failed comparison prints "(none)" and no empty
  // optional is dereferenced. An empty entry gives "" and stays distinguishable from it.
  std::string top() {
    auto t = PK::Command::KillRing::peek(ring);
    return t ? Kern::toUtf8(L::graphemesToString(*t)) : "(none)";
  }
};

// An initial line and keys.
struct Keys {
  // The one-argument constructor is implicit on purpose: a table entry may be a bare key sequence
  // or the result of on and at.
  std::string line;
  KeySeq ks;
  Keys(KeySeq k) : ks(std::move(k)) {}  // NOLINT: a plain key sequence on an empty line
  Keys(std::string l, KeySeq k) : line(std::move(l)), ks(std::move(k)) {}
};

// In command mode the cursor is on the grapheme after the bar.
struct Case {
  const char* name;
  Keys keys;  // Enter follows
  std::string screen;
  // A case that leaves this out asserts silence, not indifference.
  int bells = 0;
};

// The log is taken before the read, so the bells counted after it belong to this case alone. A
// failed ASSERT leaves only this function, skipping the cases after it; the calling test goes on.
void runTable(ViLines& f, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (void)f.term.takeLog();
    ASSERT_TRUE(f.read(c.keys.ks + enter, c.keys.line).has_value());
    EXPECT_EQ(f.term.screen, c.screen);
    EXPECT_EQ(f.bells(), c.bells);
  }
}

// The line given, Escape, the cursor to the start or to pos, then keys.
Keys on(const std::string& line, const KeySeq& ks) { return {line, esc + Tx("0") + ks}; }
// Uses pos single l keys and no count, so cases about counts start with none pending. In "foo
// bar", pos 4 is the b. Since l stops on the last grapheme, pos must be below the length.
Keys at(const std::string& line, int pos, const KeySeq& ks) {
  KeySeq k = esc + Tx("0");
  for (int i = 0; i < pos; ++i) k = k + Tx("l");
  return {line, k + ks};
}

// Escape moves from an insert position onto the grapheme to its left: after abc that is c. At the
// start nothing is to the left, so the cursor stays on a.
TEST_F(ViLines, ModesAndTheTopMaps) {
  runTable(*this, {
      {"Escape after abc puts the cursor on c", Tx("abc") + esc, "ab|c"},
      {"Escape at the start of a line", Tx("ab") + K(LeftKey) + K(LeftKey) + esc, "|ab"},
      {"Escape on an empty line", esc, "|"},
      {"an unbound key in command mode rings", Tx("ab") + esc + Tx("z"), "a|b", 1},
      {"Escape in command mode changes nothing", Tx("ab") + esc + esc, "a|b"},
      {". first changes nothing", on("ab", Tx(".")), "|ab"},
  });
}

// The count shows only in draws made while it is pending, so the log is searched; the final screen
// has lost it.
TEST_F(ViLines, CountsKeepFourDigitsAndEndWithTheKeyAfterThem) {
  ASSERT_TRUE(read(on("ab", Tx("12345")).ks + enter, "ab").has_value());
  const std::vector<std::string> log = term.takeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "draw (arg: 1234) |ab"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "draw (arg: 12345) |ab"), log.end());
  EXPECT_EQ(term.screen, "|ab");  // Enter drops the count before it ends the line
}

// Apart from the last, these sequences hold no Enter, so Ctrl-D itself must end the read. An empty
// line gives nullopt in both modes; otherwise the text is returned whole, even with b to the right
// of the cursor.
TEST_F(ViLines, ControlDAndEnter) {
  EXPECT_EQ(read(Tx("\x04")), std::nullopt);
  EXPECT_EQ(read(esc + Tx("\x04")), std::nullopt);
  EXPECT_EQ(read(Tx("ab") + K(LeftKey) + Tx("\x04")), "ab");
  EXPECT_EQ(read(Tx("ab") + esc + Tx("0\x04")), "ab");
  EXPECT_EQ(read(Tx("ab") + esc + Tx("3") + enter), "ab");
}

// The stored command keeps its count apart: 3x. on abcdefg removes abc and then d, while x3.
// removes a and then bcd. Typed text is stored as one run, which a key such as Left cuts: ab,
// Left, c stores only c, so . turns acb into accb. With 3~ on ab the steps are A, B and then b
// again, because the cursor can't pass the last grapheme.
TEST_F(ViLines, CountsAndRepeat) {
  runTable(*this, {
      {"0 is a movement", at("abc", 2, Tx("0")), "|abc"},
      {"10l", on("abcdefghijkl", Tx("10l")), "abcdefghij|kl"},
      {"a count before i is dropped", on("ab", Tx("3ix")), "x|ab"},
      {"3x then . deletes three then one", on("abcdefg", Tx("3x.")), "|efg"},
      {"x, 3, . deletes one then three", on("abcdefg", Tx("x3.")), "|efg"},
      {". after typing inserts the text again", Tx("abc") + esc + Tx("."), "ababc|c"},
      {"2. inserts it twice", Tx("abc") + esc + Tx("2."), "ababcabc|c"},
      {"a run ends at a non-character key", Tx("ab") + K(LeftKey) + Tx("c") + esc + Tx("."), "ac|cb"},
      {"~ past the end flips the last again", on("ab", Tx("3~")), "A|b"},
      {"X at the start changes nothing", on("ab", Tx("X")), "|ab"},
      {"X deletes left", at("abc", 2, Tx("X")), "a|c"},
      {"r then Escape leaves the line", on("ab", Tx("r") + esc), "|ab"},
      {"r replaces", on("ab", Tx("rx")), "|xb"},
      {"R overwrites", on("xyz", Tx("Rab") + esc), "ab|z"},
      {"R appends past the end", on("x", Tx("Rabc") + esc), "ab|c"},
      {"R on an empty line appends", esc + Tx("Rab") + esc, "a|b"},
  });
}

// A motion without a target runs to the end of the line in its direction, and command mode then
// shows the last grapheme: fz on abc gives ab|c. A t whose character is already adjacent looks for
// the next one: from 1 in abcabc, tc skips the c at 2 and stops at 4, before the c at 5.
TEST_F(ViLines, Movements) {
  runTable(*this, {
      {"w", on("foo bar", Tx("w")), "foo |bar"},
      {"w with no next word", at("foo bar", 4, Tx("w")), "foo ba|r"},
      {"w onto punctuation", on("foo.bar", Tx("w")), "foo|.bar"},
      {"e", on("foo bar", Tx("e")), "fo|o bar"},
      {"e from a word's end", at("foo bar", 2, Tx("e")), "foo ba|r"},
      {"b", at("foo bar", 4, Tx("b")), "|foo bar"},
      {"b over punctuation", at("foo..bar", 5, Tx("b")), "foo|..bar"},
      {"W", on("foo.bar baz", Tx("W")), "foo.bar |baz"},
      {"E", on("foo.bar baz", Tx("E")), "foo.ba|r baz"},
      {"B", at("foo.bar baz", 8, Tx("B")), "|foo.bar baz"},
      {"$ onto the last", on("abc", Tx("$")), "ab|c"},
      {"^", on("  abc", Tx("$^")), "  |abc"},
      {"^ on blanks", on("   ", Tx("^")), "  | "},
      {"2w, 3w", on("foo bar baz qux", Tx("2w")), "foo bar |baz qux"},
      {"9w stops on the last", on("foo bar", Tx("9w")), "foo ba|r"},
      {"f c", on("abcabc", Tx("fc")), "ab|cabc"},
      {"F c", at("abcabc", 5, Tx("Fc")), "ab|cabc"},
      {"t c from 0", on("abcabc", Tx("tc")), "a|bcabc"},
      {"t c from 1 lands on 4", at("abcabc", 1, Tx("tc")), "abca|bc"},
      {"T a from 5", at("abcabc", 5, Tx("Ta")), "abca|bc"},
      {"T b from 2", at("abcabc", 2, Tx("Tb")), "|abcabc"},
      {"f not found: the last", on("abc", Tx("fz")), "ab|c"},
      {"f then Escape", on("abc", Tx("2f") + esc), "|abc"},
      {"% between the outer parentheses", at("f(a(b)c)", 1, Tx("%")), "f(a(b)c|)"},
      {"% back", at("f(a(b)c)", 7, Tx("%")), "f|(a(b)c)"},
      {"% with no partner", at("(ab", 0, Tx("%")), "|(ab"},
      {"h at the start, l at the end", on("ab", Tx("hh$l ") + KeySeq{PKK::simpleKey(RightKey)}), "a|b"},
  });
}

// Operators work on the range between cursor and target, so they differ from the bare motions.
// From 1 in abcabc, dtc removes just the b, although tc alone would jump to 4. A count before the
// operator is dropped: 2d3w removes three words, not six. When the range reaches the end of the
// line, the cursor falls back onto the last grapheme left, as in "foo| ".
TEST_F(ViLines, Operators) {
  runTable(*this, {
      {"dw", at("foo bar baz", 4, Tx("dw")), "foo |baz"},
      {"dw at the end", at("foo bar", 4, Tx("dw")), "foo| "},
      {"dw before punctuation", on("foo.bar", Tx("dw")), "|.bar"},
      {"de", at("foo bar baz", 4, Tx("de")), "foo | baz"},
      {"de from a blank", at("foo bar", 3, Tx("de")), "fo|o"},
      {"dE", on("a.b c", Tx("dE")), "| c"},
      {"dW", on("a.b c", Tx("dW")), "|c"},
      {"db", at("foo bar", 5, Tx("db")), "foo |ar"},
      {"db to the previous word", at("foo bar", 4, Tx("db")), "|bar"},
      {"dh at the start", on("abc", Tx("dh")), "|abc"},
      {"dh", at("abc", 2, Tx("dh")), "a|c"},
      {"dl at the end", at("abc", 2, Tx("dl")), "a|b"},
      {"d$", at("abc def", 2, Tx("d$")), "a|b"},
      {"d0", at("abc def", 4, Tx("d0")), "|def"},
      {"df c", on("abcabc", Tx("dfc")), "|abc"},
      {"df c on a c", at("abcabc", 2, Tx("dfc")), "ab|abc"},
      {"dt c", on("abcabc", Tx("dtc")), "|cabc"},
      {"dt c adjacent", at("abcabc", 1, Tx("dtc")), "a|cabc"},
      {"dF a", at("abcabc", 5, Tx("dFa")), "abc|c"},
      {"dT c", at("abcabc", 5, Tx("dTc")), "abc|c"},
      {"dF c with none before", at("abcabc", 2, Tx("dFc")), "|cabc"},
      {"d%", at("x(a)y", 1, Tx("d%")), "x|y"},
      {"d% from the closing one", at("x(a)y", 3, Tx("d%")), "x|y"},
      {"d2w", on("foo bar baz qux", Tx("d2w")), "|baz qux"},
      {"2d3w is three words", on("a b c d e", Tx("2d3w")), "|d e"},
      {"d10w", on("a b c d e f g h i j k l", Tx("d10w")), "|k l"},
      {"d0 after an operator is the movement", at("abc", 2, Tx("d0")), "|c"},
      {"3dd is dd", on("foo bar", Tx("3dd")), "|"},
      {"d then z rings after the abandon", on("ab", Tx("dz")), "|ab", 1},
      {"cw keeps the blank", on("foo bar", Tx("cwx")), "x| bar"},
      {"cc", on("foo bar", Tx("ccx")), "x|"},
      {"c then Up stays in command mode, Up pending", on("ab", Tx("c") + K(UpKey)), "|ab"},
      {"c, f, Escape", on("ab", Tx("cf") + esc), "|ab"},
      {"yw changes nothing", at("foo bar", 4, Tx("yw")), "foo |bar"},
      {"yw then P", at("foo bar", 4, Tx("ywP")), "foo ba|rbar"},
      {"D", at("abcd", 2, Tx("D")), "a|b"},
      {"D on the first empties", on("abcd", Tx("D")), "|"},
      {"KillLine", at("abcd", 2, K(PK::Key::KillLine)), "|cd"},
      {"s on the last", at("abc", 2, Tx("sx")), "ax|b"},
      {"s on the middle", at("abc", 1, Tx("sx")), "ax|c"},
      {"S", on("abc", Tx("Sx")), "x|"},
      {"C", at("abc", 1, Tx("Cx")), "ax|"},
      {"u after dd", on("abc", Tx("ddu")), "|abc"},
      {"dw then . deletes the next word", on("a b c", Tx("dw.")), "|c"},
      // The typed x is the last recorded command, not the change.
      {"cw, x, Escape, w, . inserts x", on("ab cd", Tx("cwx") + esc + Tx("w.")), "x x|cd"},
      {"dw then . deletes the next word", on("a b c", Tx("dw.")), "|c"},
  });
}

TEST_F(ViLines, AbandonedOperatorsStoreNothing) {
  // A marker entry: any push by the keys below would cover it.
  ring = PK::Command::KillRing::push(L::stringToGraphemes(U"r"), ring);
  // x is stored; d z and c Up abandon: . still deletes one grapheme, nothing was pushed.
  ASSERT_TRUE(read(on("abcdef", Tx("x") + Tx("dz") + Tx("c") + K(UpKey) + Tx(".")).ks + enter, "abcdef").has_value());
  // The x removes a and the . removes b. Had an abandoned operator replaced the stored command,
  // the . would not have taken exactly one more grapheme.
  EXPECT_EQ(term.screen, "|cdef");
  // Also shows that x and its repetition delete without pushing to the ring.
  EXPECT_EQ(top(), "r");
  // Undo steps back over the . and the x only: the abandoned operators recorded nothing.
  ASSERT_TRUE(read(on("abcdef", Tx("x") + Tx("dz") + Tx(".uu")).ks + enter, "abcdef").has_value());
  EXPECT_EQ(term.screen, "|abcdef");
}

// These cases end in insert mode, so here the bar is an insert position and may stand after the
// last grapheme. KillLine removes what is left of it: ab goes, cd stays.
TEST_F(ViLines, InsertModeKeys) {
  runTable(*this, {
      {"KillLine", Tx("abcd") + K(LeftKey) + K(LeftKey) + K(PK::Key::KillLine), "|cd"},
      {"ctrl-w", Tx("foo bar") + Ctl('w'), "foo |"},
      {"I, A", Tx("b") + esc + Tx("Ia") + esc + Tx("Ac"), "abc|"},
      {"i, a on an empty line", esc + Tx("ix") + esc + Tx("ay"), "xy|"},
  });
}

TEST_F(ViLines, SearchWalksTheHistory) {
  // Added oldest first, so "git status" is the nearest entry when walking back. The cases share
  // this cell, which works because the fixture turns autoAddHistory off.
  for (const char* l : {"git log", "make", "git status"}) cell = PK::History::addHistory(Kern::fromUtf8(l), cell);
  // A newline inside the keys submits the search line, and runTable's Enter ends the read. In the
  // failed search case, /make finds make, /xyz rings, k goes on to "git log", and N then finds
  // make again towards newer entries, which it could not do if xyz had become the search text.
  runTable(*this, {
      {"/git", esc + Tx("/git\n"), "|git status"},
      {"n", esc + Tx("/git\nn"), "|git log"},
      {"n again rings", esc + Tx("/git\nnn"), "|git log", 1},
      {"N", esc + Tx("/git\nnnN"), "|git status", 1},
      {"? first rings", Tx("x") + esc + Tx("?git\n"), "|x", 1},
      {"n with no search", esc + Tx("n"), "|git status"},
      {"/ Enter repeats the last, towards older entries", esc + Tx("/make\n/\n"), "|make", 1},
      {"a failed search keeps lastSearch", esc + Tx("/make\n/xyz\nkN"), "|make", 1},
      {"Escape in the search line", Tx("q") + esc + Tx("/m") + esc, "|q"},
      {"Up in the search line walks from the line", Tx("q") + esc + Tx("/m") + K(UpKey), "|git status"},
      {"k and j", esc + Tx("kkj"), "|git status"},
      {"on the first occurrence", esc + Tx("/t\n"), "gi|t status"},
  });
}

TEST_F(ViLines, TheSearchLineShowsItsCharacterAndText) {
  // Looks for the wanted draw anywhere in the log, because the search line is gone from the screen
  // by the end: the added Escape closes it and must bring back the x.
  const auto drawn = [&](const KeySeq& ks, const std::string& want) {
    (void)term.takeLog();
    ASSERT_TRUE(read(esc + ks + esc + enter, "x").has_value());
    const std::vector<std::string> log = term.takeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "draw " + want), log.end()) << want;
    EXPECT_EQ(term.screen, "|x");
  };
  drawn(Tx("/ab"), "/ab|");
  // The search line is edited at an insert position: after Left the x goes between a and b.
  drawn(Tx("?ab") + K(LeftKey) + Tx("x"), "?ax|b");
  drawn(Tx("/") + K(PK::Key::Backspace), "/|");
  drawn(Tx("/ab") + K(LeftKey) + K(PK::Key::Delete), "/a|");
}

TEST_F(ViLines, TheViStateLivesForOneLine) {
  for (const char* l : {"abc"}) cell = PK::History::addHistory(Kern::fromUtf8(l), cell);
  settings.autoAddHistory = false;
  // Leaves behind a command to repeat, the x, and a search text, b; the second read then tries to
  // use both.
  ASSERT_TRUE(read(on("xyz", Tx("x/b\n")).ks + enter, "xyz").has_value());
  ASSERT_TRUE(read(on("xyz", Tx(".n")).ks + enter, "xyz").has_value());
  EXPECT_EQ(term.screen, "|abc");  // . did nothing; n searched the empty text
}

// About 250000 keys in one read, to exercise long typed runs, long movement runs and large counts.
TEST_F(ViLines, LongRunsStayBoundedAndLinear) {
  KeySeq ks(100000, PKK::simpleChar(U'a'));
  ks.push_back(PKK::simpleChar(27));
  for (int i = 0; i < 25000; ++i) {
    // Goes left, right, left, right, so the cursor is back on the last grapheme after every round.
    const KeySeq step = Tx("hlh ");
    ks.insert(ks.end(), step.begin(), step.end());
  }
  const KeySeq tail = Tx("9999~0R") + KeySeq(50000, PKK::simpleChar(U'b')) + esc + Tx("9999.") + enter;
  ks.insert(ks.end(), tail.begin(), tail.end());
  // Typed as one burst, not through read. A bell drops the rest of its burst, so a ring on the way
  // would lose the keys after it, the closing Enter included.
  term.type(ks);
  const std::optional<Kern::String> r = PK::getInputLine(in, U"");
  ASSERT_TRUE(r.has_value());
  // The 50000 typed b's overwrite half of the a's, and repeating with 9999 must not lengthen the
  // line either.
  ASSERT_EQ(r->size(), 100000u);
  EXPECT_EQ(r->substr(0, 3), U"bbb");
}

// A plain reference of the motions over ASCII text and insert positions.
struct RefLine {
  std::string s;
  int n() const { return static_cast<int>(s.size()); }
  // Classes: 0 blank, 1 word, 2 other. The cast is needed because isalnum is undefined for
  // negative values.
  static int cls(char c) { return c == ' ' || c == '\t' ? 0 : (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? 1 : 2; }
  bool word(int p) const { return cls(s[p]) == 1; }
  bool other(int p) const { return cls(s[p]) == 2; }
  bool big(int p) const { return cls(s[p]) != 0; }
  // Position 0 is not a start, having nothing before it; left stops there through its own bound.
  template <class F>
  bool atStart(F f, int p) const { return p > 0 && p < n() && !f(p - 1) && f(p); }
  // The last grapheme is not reported as an end, so e in the last word runs on to n.
  template <class F>
  bool atEnd(F f, int p) const { return p + 1 < n() && f(p) && !f(p + 1); }
  // Steps once before testing, so a motion leaves a position that already matches. Without a match
  // the result is n, the position after the last grapheme.
  template <class T>
  int right(int p, T t) const {
    if (p == n()) return p;
    for (++p; p < n() && !t(p);) ++p;
    return p;
  }
  template <class T>
  int left(int p, T t) const {
    if (p == 0) return p;
    for (--p; p > 0 && !t(p);) --p;
    return p;
  }
  // Returns an insert position from 0 to n, not clamped to the last grapheme as the command mode
  // cursor is. For w on foo.bar from 0, positions 1 and 2 are no starts and 3 is, since the dot
  // begins a run of the other class.
  int move(char k, int p) const {
    auto W = [&](int q) { return word(q); };
    auto O = [&](int q) { return other(q); };
    auto B = [&](int q) { return big(q); };
    switch (k) {
      case 'h': return std::max(p - 1, 0);
      case 'l': case ' ': return std::min(p + 1, n());
      case '0': return 0;
      case '$': return n();
      case '^': { int q = 0; while (q < n() && cls(s[q]) == 0) ++q; return q; }
      case 'w': return right(p, [&](int q) { return atStart(W, q) || atStart(O, q); });
      case 'W': return right(p, [&](int q) { return atStart(B, q); });
      case 'b': return left(p, [&](int q) { return atStart(W, q) || atStart(O, q); });
      case 'B': return left(p, [&](int q) { return atStart(B, q); });
      case 'e': return right(p, [&](int q) { return atEnd(W, q) || atEnd(O, q); });
      case 'E': return right(p, [&](int q) { return atEnd(B, q); });
    }
    return p;
  }
};

TEST_F(ViLines, RandomLinesDYAndPAgainstAReference) {
  // A fixed seed, with values taken by % from the generator, gives the same lines on each run and
  // platform; the standard distributions would not promise that.
  std::mt19937 rng(37);
  const std::string alphabet = "ab_9 .-\t";
  const std::string motions = "hl 0$^wWbBeE";
  for (int round = 0; round < 150; ++round) {
    RefLine ref;
    // At least 1, so the cursor index drawn below is valid.
    const int n = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) ref.s.push_back(alphabet[rng() % alphabet.size()]);
    const int i = static_cast<int>(rng() % n);
    const char m = motions[rng() % motions.size()];
    // e and E after an operator stop after the word: the reference's own rule.
    int q = ref.move(m, i);
    if (m == 'e' || m == 'E') {
      // The negated classes make atStart find the first position after a run. On "foo bar" from 0,
      // move gives 2 for e, but this gives 3, so de removes the whole of foo.
      auto stop = [&](int x) {
        return m == 'e' ? ref.atStart([&](int y) { return !ref.word(y); }, x) || ref.atStart([&](int y) { return !ref.other(y); }, x)
                        : ref.atStart([&](int y) { return !ref.big(y); }, x);
      };
      q = ref.right(i, stop);
    }
    // The range is half-open, and the motion may go backwards, leaving q before i.
    const int lo = std::min(i, q), hi = std::max(i, q);
    const std::string after = ref.s.substr(0, lo) + ref.s.substr(hi);
    SCOPED_TRACE("line \"" + ref.s + "\" at " + std::to_string(i) + " d" + m);
    KeySeq moveTo = esc + Tx("0");
    for (int k = 0; k < i; ++k) moveTo = moveTo + Tx("l");
    EXPECT_EQ(read(moveTo + Tx(std::string("d") + m) + enter, ref.s), after);
    // An empty range, such as h from 0, must leave "" on top, not the entry of the round before.
    EXPECT_EQ(top(), ref.s.substr(lo, hi - lo));
    EXPECT_EQ(read(moveTo + Tx(std::string("y") + m) + enter, ref.s), ref.s);
    EXPECT_EQ(top(), ref.s.substr(lo, hi - lo));
    // A deletion that leaves text after it, then P, gives the line back.
    if (hi < n && hi > lo && lo == i) {
      // Text must remain to the right, as otherwise the cursor steps back after the deletion: dw
      // on the bar of "foo bar" leaves "foo| ", and P would paste before the blank.
      EXPECT_EQ(read(moveTo + Tx(std::string("d") + m + "P") + enter, ref.s), ref.s);
    }
  }
}

TEST_F(ViLines, UndoReturnsToEachRecordedLineInOrder) {
  std::mt19937 rng(7);
  // Each of these changes a non-empty line (the ring holds Q for the pastes).
  const std::vector<std::string> edits = {"x", "dw", "p", "P", "D", "d$", "3x", "2P"};
  const std::string start = "ab cd ef gh";
  const auto lineAfter = [&](const std::string& keys) {
    // Resets the ring for each replay, since the deletions of an earlier one would change what p
    // and P paste.
    ring = PK::Command::KillRing::push(L::stringToGraphemes(U"Q"), {});
    // Replays from the start line, with the cursor on the c of cd, so edits can touch both sides.
    return *read(esc + Tx("0w" + keys) + enter, start);
  };
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> lines = {start};
    std::string keys;
    // Stops at an empty line, where a deletion would have nothing to change.
    for (int k = 0; k < 5 && !lines.back().empty(); ++k) {
      keys += edits[rng() % edits.size()];
      // A movement between edits must not count as a step for u.
      if (rng() % 2) keys += "0";
      lines.push_back(lineAfter(keys));
      // Each edit must change the text, or the number of u keys below would not match the recorded
      // lines.
      ASSERT_NE(lines.back(), lines[lines.size() - 2]) << keys;
    }
    std::string undos;
    // Walks down without wrapping the unsigned index: with six lines k runs from 4 to 0, one u
    // more each time.
    for (std::size_t k = lines.size() - 1; k-- > 0;) {
      undos += "u";
      EXPECT_EQ(lineAfter(keys + undos), lines[k]) << keys << " " << undos;
    }
  }
}

TEST(ViClasses, WordClassesAndBraces) {
  using namespace PK::Vi;
  EXPECT_TRUE(isWordChar(U'_'));
  EXPECT_TRUE(isWordChar(U'7'));
  EXPECT_FALSE(isWordChar(U'-'));
  EXPECT_TRUE(isOtherChar(U'-'));
  // Blanks belong to neither class, and the no-break space 0xA0 counts as one of them.
  for (Kern::Char c : {U' ', U'\t', U'_', U'a', Kern::Char(0xA0)}) EXPECT_FALSE(isOtherChar(c)) << static_cast<unsigned>(c);
  EXPECT_EQ(matchingRightBrace(U'[').value_or(0), U']');
  EXPECT_EQ(matchingLeftBrace(U'}').value_or(0), U'{');
  EXPECT_FALSE(matchingLeftBrace(U'(').has_value());
  // Only the pair in question counts.
  const L::InsertMode s = L::IMode({}, L::stringToGraphemes(U"( [ ) ]"));
  // From the ( at 0 the partner is the ) at 4, so four graphemes lie before the cursor. The [
  // between them is ignored, though its own partner comes later.
  EXPECT_EQ(L::graphemesToString(L::beforeCursor({}, findMatchingBrace(s))), U"( [ ");
  // Both braces go with the text between them.
  const auto [deleted, rest] = deleteMatchingBrace(s);
  EXPECT_EQ(L::graphemesToString(deleted), U"( [ )");
  EXPECT_EQ(L::toResult(rest), U" ]");
}

}  // namespace
