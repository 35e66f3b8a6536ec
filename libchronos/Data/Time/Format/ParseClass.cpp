#include <Data/Time/Format/ParseClass.hpp>

#include <Kern/Unicode.hpp>
#include <Kern/Once.hpp>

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
    } else if (Kern::isSpace(c)) {
      add(Step{Step::Space, c, !(i < f.size() && Kern::isSpace(f[i])), {}});
    } else {
      add(Step{Step::Literal, c, false, {}});
    }
  }
}

// Runs the steps from `at`; literal and space steps loop, letters recurse.
void walk(const std::vector<Step>& steps, std::size_t at, Input& in, std::size_t pos, Specifiers& acc,
          Emit<Specifiers> k) {
  for (; at < steps.size(); ++at) {
    const Step& s = steps[at];
    if (s.kind == Step::Literal) {
      if (pos >= in.size() || !(s.c == U'%' ? in[pos] == U'%' : sameUpper(s.c, in[pos]))) return;
      ++pos;
    } else if (s.kind == Step::Space) {
      if (pos >= in.size() || !Kern::isSpace(in[pos])) return;
      ++pos;
      if (s.skipAfter)
        while (pos < in.size() && Kern::isSpace(in[pos])) ++pos;
    } else {
      Input::Nest nest(in);
      if (!nest.ok) return;
      s.reader.run(in, pos, [&](String&& text, std::size_t q) {
        acc.emplace_back(s.c, std::move(text));
        walk(steps, at + 1, in, q, acc, k);
        acc.pop_back();
      });
      return;
    }
  }
  if (in.spend()) k(acc, pos);
}

}  // namespace

Reader<Specifiers> parseSpecifiersWith(SubstituteFn substitute, LetterFn letter, const TimeLocale& l, StringView fmt) {
  auto c = std::make_shared<Compiled>();
  compile(substitute, letter, l, fmt, 0, *c);
  return Reader<Specifiers>([c](Input& in, std::size_t pos, Emit<Specifiers> k) {
    if (c->tooBig) return in.giveUp();
    Specifiers acc;
    walk(c->steps, 0, in, pos, acc, k);
  });
}

}  // namespace Data::Time::Format
