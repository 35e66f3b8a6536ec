#include <Data/Time/Format/ParseClass.hpp>

#include <Kern/Unicode.hpp>
#include <Kern/Once.hpp>

#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <vector>

namespace Data::Time::Format {

namespace R = Kern::Readings;
using R::Emit;
using R::Input;

namespace {

bool sameUpper(Char a, Char b) { return a == b || Kern::toUpper(a) == Kern::toUpper(b); }

// Every-length digit runs from `least` digits on, as texts.
Reader<String> digitRuns(std::size_t least) {
  return Reader<String>([least](Input& in, std::size_t pos, Emit<String> k) {
    std::size_t end = pos;
    while (end < in.size() && R::isAsciiDigit(in[end]) && end - pos < maxDigitRun) ++end;
    for (std::size_t n = least; pos + n <= end; ++n) {
      if (!in.spend()) return;
      k(String(in.text().substr(pos, n)), pos + n);
    }
  });
}

Reader<std::monostate> spaces() { return R::skipWhile(Kern::isSpace); }

Reader<String> prefixed(const char32_t* p, Reader<String> r) {
  return R::map(std::move(r), [p](String&& s) { return String(p) + s; });
}

Reader<String> longestText(Reader<StringView> r) {
  return R::map(std::move(r), [](StringView v) { return String(v); });
}

std::vector<String> firsts(const std::vector<std::pair<String, String>>& xs) {
  std::vector<String> r;
  for (const auto& x : xs) r.push_back(x.first);
  return r;
}
std::vector<String> seconds(const std::vector<std::pair<String, String>>& xs) {
  std::vector<String> r;
  for (const auto& x : xs) r.push_back(x.second);
  return r;
}

}  // namespace

Reader<String> paddedDigitRun(PaddingSide side, ParseNumericPadding padding, bool allowEmpty, std::size_t n) {
  switch (padding) {
    case ParseNumericPadding::ZeroPadding: return longestText(R::exactly(n, R::isAsciiDigit));
    case ParseNumericPadding::NoPadding: return digitRuns(allowEmpty ? 0 : 1);
    case ParseNumericPadding::SpacePadding:
      if (side == PaddingSide::PrePadding) return R::thenR(spaces(), digitRuns(allowEmpty ? 0 : 1));
      return R::thenL(digitRuns(allowEmpty ? 0 : 1), spaces());
  }
  return {};
}

Reader<String> caselessString(String s) { return R::stringBy(std::move(s), sameUpper); }

Reader<String> caselessOneOf(const std::vector<String>& patterns) {
  std::vector<Reader<String>> alts;
  alts.reserve(patterns.size());
  for (const auto& p : patterns) alts.push_back(caselessString(p));
  return R::choice(std::move(alts));
}

Reader<String> withOptionalMinus(Reader<String> p) {
  return R::altLeft(R::thenR(R::literal(U"-"), prefixed(U"-", p)), p);
}

Reader<String> numericZoneOffset() {
  static constinit Kern::Once<const Reader<String>> r;
  return r.get([] {
    return Reader<String>([](Input& in, std::size_t pos, Emit<String> k) {
      if (pos >= in.size() || (in[pos] != U'+' && in[pos] != U'-')) return;
      const Char sign = in[pos];
      auto digits2 = [&](std::size_t at) {
        return at + 2 <= in.size() && R::isAsciiDigit(in[at]) && R::isAsciiDigit(in[at + 1]);
      };
      if (!digits2(pos + 1)) return;
      auto tail = [&](std::size_t at) {
        if (!digits2(at) || !in.spend()) return;
        k(String{sign, in[pos + 1], in[pos + 2], in[at], in[at + 1]}, at + 2);
      };
      if (pos + 3 < in.size() && in[pos + 3] == U':') tail(pos + 4);
      tail(pos + 3);
    });
  });
}

std::optional<String> timeSubstituteTimeSpecifier(const TimeLocale& l, Char c) {
  switch (c) {
    case U'c': return l.dateTimeFmt;
    case U'x': return l.dateFmt;
    case U'X': return l.timeFmt;
    case U'r': return l.time12Fmt;
    case U'R': return String(U"%H:%M");
    case U'T': return String(U"%H:%M:%S");
    case U'D': return String(U"%m/%d/%y");
    case U'F': return String(U"%Y-%m-%d");
    case U'h': return String(U"%b");
    default: return std::nullopt;
  }
}

Reader<String> timeParseTimeSpecifier(const TimeLocale& l, std::optional<ParseNumericPadding> pad, Char c) {
  using P = ParseNumericPadding;
  auto digits = [&](P def, std::size_t n) { return paddedDigitRun(PaddingSide::PrePadding, pad.value_or(def), false, n); };
  switch (c) {
    case U'C':
    case U'f': return withOptionalMinus(digits(P::SpacePadding, 2));
    case U'Y':
    case U'G': return withOptionalMinus(digits(P::SpacePadding, 4));
    case U'y':
    case U'g':
    case U'm':
    case U'd':
    case U'V':
    case U'U':
    case U'W':
    case U'H':
    case U'I':
    case U'M':
    case U'S': return digits(P::ZeroPadding, 2);
    case U'e':
    case U'k':
    case U'l': return digits(P::SpacePadding, 2);
    case U'j': return digits(P::ZeroPadding, 3);
    case U'q': return paddedDigitRun(PaddingSide::PostPadding, pad.value_or(P::ZeroPadding), true, 12);
    case U'Q':
      return R::altLeft(R::thenR(R::literal(U"."),
                                 paddedDigitRun(PaddingSide::PostPadding, pad.value_or(P::NoPadding), true, 12)),
                        R::pure(String()));
    case U'B': return caselessOneOf(firsts(l.months));
    case U'b': return caselessOneOf(seconds(l.months));
    case U'A': return caselessOneOf(firsts(l.wDays));
    case U'a': return caselessOneOf(seconds(l.wDays));
    case U'P':
    case U'p': return caselessOneOf({l.amPm.first, l.amPm.second});
    case U'u': return caselessOneOf({U"1", U"2", U"3", U"4", U"5", U"6", U"7"});
    case U'w': return caselessOneOf({U"0", U"1", U"2", U"3", U"4", U"5", U"6"});
    case U'z': return numericZoneOffset();
    case U'Z': return R::altLeft(longestText(R::munch(Kern::isLetter, 1)), numericZoneOffset());
    case U's': {
      auto run = longestText(R::munch(R::isAsciiDigit, 1));
      return R::altLeft(R::thenR(R::literal(U"-"), prefixed(U"-", run)), run);
    }
    default: return {};
  }
}

namespace {

// The decimal body with prefix p: spaces, digits, then nothing, '.' alone or
// '.' and digits.
Reader<String> decimalBody(const char32_t* p) {
  auto afterDot = R::alt(R::pure(String(U".")), prefixed(U".", digitRuns(1)));
  auto tail = R::alt(R::pure(String()), R::thenR(R::literal(U"."), afterDot));
  auto body = R::map(R::seq(digitRuns(1), tail), [p](std::pair<String, String>&& x) { return String(p) + x.first + x.second; });
  return R::thenR(spaces(), std::move(body));
}

}  // namespace

Reader<String> durationParseTimeSpecifier(const TimeLocale&, std::optional<ParseNumericPadding> pad, Char c) {
  auto signedRun = [&](std::size_t n) {
    auto run = paddedDigitRun(PaddingSide::PrePadding, pad.value_or(ParseNumericPadding::NoPadding), false, n);
    return R::alt(R::thenR(R::literal(U"-"), prefixed(U"-", run)), run);
  };
  switch (c) {
    case U'y':
    case U'b':
    case U'w':
    case U'd':
    case U'D':
    case U'h':
    case U'm': return signedRun(1);
    case U'B':
    case U'H':
    case U'M': return signedRun(2);
    case U'S':
    case U's': return R::alt(R::thenR(R::literal(U"-"), decimalBody(U"-")), decimalBody(U""));
    default: return {};
  }
}

// ---- the walk -------------------------------------------------------------------------------

namespace {

struct Step {
  enum Kind { Literal, Space, Letter } kind;
  Char c = 0;
  bool skipAfter = false;  // Space: skip the input's following white space
  Reader<String> reader;   // Letter
};

struct Compiled {
  std::vector<Step> steps;
  std::size_t letters = 0;
  std::size_t lastLetter = 0;  // the last letter's step
  bool tooBig = false;
  std::int64_t compositesLeft = maxCompositeExpansions;
};

void compile(SubstituteFn substitute, LetterFn letter, const TimeLocale& l, StringView f, int depth, Compiled& out) {
  std::size_t i = 0;
  auto add = [&](Step s) {
    if (out.steps.size() >= maxParseSteps) {
      out.tooBig = true;
      return;
    }
    out.steps.push_back(std::move(s));
  };
  while (i < f.size() && !out.tooBig) {
    const Char c = f[i++];
    if (c == U'%') {
      if (i >= f.size()) return;
      std::optional<ParseNumericPadding> pad;
      Char x = f[i++];
      if (x == U'-' || x == U'_' || x == U'0') {
        pad = x == U'-' ? ParseNumericPadding::NoPadding
                        : x == U'_' ? ParseNumericPadding::SpacePadding : ParseNumericPadding::ZeroPadding;
        if (i >= f.size()) return;
        x = f[i++];
      }
      if (x == U'E') {
        if (i >= f.size()) return;
        x = f[i++];
      }
      if (x == U'%') {
        add(Step{Step::Literal, U'%', false, {}});
        continue;
      }
      if (auto sub = substitute(l, x)) {
        if (depth < maxFormatDepth && --out.compositesLeft >= 0) compile(substitute, letter, l, *sub, depth + 1, out);
        continue;
      }
      add(Step{Step::Letter, x, false, letter(l, pad, x)});
      if (!out.tooBig) {
        ++out.letters;
        out.lastLetter = out.steps.size() - 1;
      }
    } else if (Kern::isSpace(c)) {
      add(Step{Step::Space, c, !(i < f.size() && Kern::isSpace(f[i])), {}});
    } else {
      add(Step{Step::Literal, c, false, {}});
    }
  }
}

// Matches the literal and space steps from `at` on, up to the next letter
// or the end; false when the input does not match them.
[[gnu::always_inline]] inline bool plainSteps(const std::vector<Step>& steps, std::size_t& at, const Input& in,
                                              std::size_t& pos) {
  for (; at < steps.size(); ++at) {
    const Step& s = steps[at];
    if (s.kind == Step::Letter) return true;
    if (s.kind == Step::Literal) {
      if (pos >= in.size() || !(s.c == U'%' ? in[pos] == U'%' : sameUpper(s.c, in[pos]))) return false;
      ++pos;
    } else {
      if (pos >= in.size() || !Kern::isSpace(in[pos])) return false;
      ++pos;
      if (s.skipAfter)
        while (pos < in.size() && Kern::isSpace(in[pos])) ++pos;
    }
  }
  return true;
}

// Past its first letters the walk keeps its own stack, one level per letter
// on the way, so that a format of any length is read on any thread's stack.
// A letter's reader is run at once over a copy of the input's bound, its
// readings kept with the steps it had taken before each; the walk spends
// those steps on the input as it reaches each reading, and the rest after
// the last, which is the order a reader calling the rest of the walk from
// inside would spend them in, so the readings found before the bound is
// spent are the same. A copy is given a few steps first and more each time
// its readings are used up (the reader run again, past the readings already
// followed), so that readings the walk never reaches before the bound is
// spent deeper down are not made. The last letter, with only plain steps
// after it, calls them from inside.
struct Reading {
  Reading(String&& t, std::size_t p, std::size_t s) noexcept : text(std::move(t)), pos(p), stepsBefore(s) {}
  String text;
  std::size_t pos;
  std::size_t stepsBefore;  // the reader's steps up to this reading
};
struct Level {
  std::size_t at, pos;       // the letter's step, and where its reader starts
  std::size_t bound;         // the input's steps left when the letter was reached
  std::size_t first;         // its readings in the shared list, from here to the end
  std::size_t next = 0;      // the next of them to follow
  std::size_t cap = 0;       // the copy's steps in the last run
  std::size_t followed = 0;  // readings followed, over all runs
  std::size_t spent = 0;     // of its reader's steps, those spent on the input
  std::size_t steps = 0;     // its reader's steps in the last run
  bool ranOut = false;       // the last run found the copy's steps spent
};

constexpr std::size_t firstCap = 8;

// Runs the level's reader with a copy of `cap` steps, keeping the readings
// past those already followed.
template <class Readings>
void runLetter(const Step& s, const Input& in, Level& l, std::size_t cap, Readings& readings) {
  readings.erase(readings.begin() + static_cast<std::ptrdiff_t>(l.first), readings.end());
  l.next = l.first;
  l.cap = cap;
  Input copy(in.text(), cap);
  const bool whole = cap == l.bound;
  std::size_t seen = 0;
  s.reader.run(copy, l.pos, [&](String&& text, std::size_t q) {
    // Past its own cap a reader is cut short: what it yields then is not
    // what it would yield with the steps the input has.
    if (seen++ < l.followed || (!whole && copy.exhausted())) return;
    readings.emplace_back(std::move(text), q, cap - copy.left());
  });
  l.steps = cap - copy.left();
  l.ranOut = copy.exhausted();
}

// Spends on `in` the level's steps up to `upto`; false once the bound is spent.
bool spendUpTo(Input& in, Level& l, std::size_t upto) {
  const std::size_t n = upto - l.spent;
  l.spent = upto;
  return in.spend(n);
}

void walkDeep(const Compiled& c, std::size_t at, Input& in, std::size_t pos, Specifiers& acc, Emit<Specifiers> k) {
  const std::vector<Step>& steps = c.steps;
  // A usual format's stack fits in the frame: no allocation for it.
  alignas(std::max_align_t) std::byte room[4096];
  std::pmr::monotonic_buffer_resource arena(room, sizeof room);
  std::pmr::vector<Level> levels(&arena);
  std::pmr::vector<Reading> readings(&arena);
  levels.reserve(std::min<std::size_t>(c.letters, 16));
  readings.reserve(32);
  // Every level entered is left, whatever the continuation throws.
  struct Leave {
    Input& in;
    const std::pmr::vector<Level>& levels;
    ~Leave() {
      for (std::size_t n = levels.size(); n > 0; --n) in.leave();
    }
  } leave{in, levels};
  for (;;) {
    // Forward from `at` at `pos` to the next letter.
    if (plainSteps(steps, at, in, pos)) {
      if (at == steps.size()) {
        if (in.spend()) k(acc, pos);
      } else if (at == c.lastLetter) {
        const Input::Nest nest(in);
        const Step& s = steps[at];
        if (nest.ok)
          s.reader.run(in, pos, [&](String&& text, std::size_t q) {
            std::size_t rest = at + 1;
            if (!plainSteps(steps, rest, in, q) || !in.spend()) return;
            acc.emplace_back(s.c, std::move(text));
            k(acc, q);
            acc.pop_back();
          });
      } else {
        levels.push_back(Level{at, pos, in.left(), readings.size()});
        if (!in.enter()) {
          in.leave();
          levels.pop_back();
        } else {
          Level& l = levels.back();
          runLetter(steps[at], in, l, std::min(l.bound, firstCap), readings);
        }
      }
    }
    // Back to the innermost letter with a reading left to follow.
    for (;;) {
      if (levels.empty()) return;
      Level& l = levels.back();
      if (l.next > l.first) acc.pop_back();
      while (l.next == readings.size() && l.ranOut && l.cap < l.bound)
        runLetter(steps[l.at], in, l, std::min(l.bound, l.cap * 2), readings);
      if (l.next < readings.size()) {
        Reading& r = readings[l.next++];
        ++l.followed;
        if (!spendUpTo(in, l, r.stepsBefore)) return;
        acc.emplace_back(steps[l.at].c, std::move(r.text));
        pos = r.pos;
        at = l.at + 1;
        break;
      }
      if (!spendUpTo(in, l, l.steps)) return;
      if (l.ranOut) {
        // Its reader stopped there: nothing more is read.
        in.giveUp();
        return;
      }
      readings.erase(readings.begin() + static_cast<std::ptrdiff_t>(l.first), readings.end());
      levels.pop_back();
      in.leave();
    }
  }
}

// The first letters on the way call the rest of the walk from inside their
// readers, as many as a usual format has: that costs a bounded stack and
// nothing else. The rest go on walkDeep's stack.
constexpr int nativeLetters = 16;

void walk(const Compiled& c, std::size_t at, Input& in, std::size_t pos, Specifiers& acc, Emit<Specifiers> k,
          int depth) {
  if (!plainSteps(c.steps, at, in, pos)) return;
  if (at == c.steps.size()) {
    if (in.spend()) k(acc, pos);
    return;
  }
  if (depth == nativeLetters) return walkDeep(c, at, in, pos, acc, k);
  const Step& s = c.steps[at];
  const Input::Nest nest(in);
  if (!nest.ok) return;
  s.reader.run(in, pos, [&](String&& text, std::size_t q) {
    acc.emplace_back(s.c, std::move(text));
    walk(c, at + 1, in, q, acc, k, depth + 1);
    acc.pop_back();
  });
}

}  // namespace

Reader<Specifiers> parseSpecifiersWith(SubstituteFn substitute, LetterFn letter, const TimeLocale& l, StringView fmt) {
  auto c = std::make_shared<Compiled>();
  compile(substitute, letter, l, fmt, 0, *c);
  return Reader<Specifiers>([c](Input& in, std::size_t pos, Emit<Specifiers> k) {
    if (c->tooBig) return in.giveUp();
    Specifiers acc;
    walk(*c, 0, in, pos, acc, k, 0);
  });
}

}  // namespace Data::Time::Format
