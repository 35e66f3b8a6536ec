/*
 * Supplies the character matchers that the combinators build on, with position tracking and error
 * merging. A matcher reads a State and returns a Reply: success hands on a shorter view of the
 * input and the new position, while failure carries messages and a consumed flag that decides
 * whether orElse may try its alternative. The constant parsers are built on first use and shared.
 */
#include <Network/URI/Parsec.hpp>

#include <Kern/Show.hpp>
#include <Kern/Once.hpp>

namespace Network::URI::Parsec {

SourcePos updatePosChar(SourcePos p, Char c) noexcept {
  if (c == U'\n') {
    ++p.line;
    p.column = 1;
  } else if (c == U'\t') {
    // Columns count from 1, so the stops are 9, 17, 25: a tab at column 4 gives 4 + 8 - 3 = 9, and
    // one at column 9 gives 17.
    p.column = p.column + 8 - ((p.column - 1) % 8);
  } else {
    ++p.column;
  }
  return p;
}

bool ParseError::has(MessageKind k, StringView text) const {
  for (const Message& m : messages)
    if (m.kind == k && m.text == text) return true;
  return false;
}

std::vector<String> ParseError::texts(MessageKind k) const {
  std::vector<String> out;
  for (const Message& m : messages)
    if (m.kind == k) out.push_back(m.text);
  return out;
}

ParseError mergeError(ParseError a, ParseError b) {
  // Emptiness is tested before position, so an empty error never displaces messages: those at
  // column 3 beat an empty error at column 5. Two empty errors fall through to the position tests.
  if (b.messages.empty() && !a.messages.empty()) return a;
  if (a.messages.empty() && !b.messages.empty()) return b;
  if (a.pos < b.pos) return b;
  if (b.pos < a.pos) return a;
  a.messages.insert(a.messages.end(), std::make_move_iterator(b.messages.begin()),
                    std::make_move_iterator(b.messages.end()));
  return a;
}

namespace detail {

String quoteChar(Char c) {
  String out(1, U'\'');
  if (c == U'\'')
    out.append(U"\\'");
  else
    Kern::showLitChar(c, out);
  out.push_back(U'\'');
  return out;
}

String quoteString(StringView s) {
  String out(1, U'"');
  Kern::showLitString(s, out);
  out.push_back(U'"');
  return out;
}

// The other kinds of message keep their order and come ahead of the labels. With no labels, one
// Expect with empty text is written.
void setExpect(ParseError& e, const std::vector<String>& labels) {
  std::vector<Message> kept;
  for (Message& m : e.messages)
    if (m.kind != MessageKind::Expect) kept.push_back(std::move(m));
  if (labels.empty()) {
    kept.push_back(Message{MessageKind::Expect, String()});
  } else {
    for (const String& l : labels) kept.push_back(Message{MessageKind::Expect, l});
  }
  e.messages = std::move(kept);
}

}  // namespace detail

String concat(const std::vector<String>& xs) {
  std::size_t n = 0;
  for (const String& x : xs) n += x.size();
  String out;
  out.reserve(n);
  for (const String& x : xs) out.append(x);
  return out;
}

Parser<String> cat(Parser<String> p, Parser<String> q) {
  return seq(std::move(p), std::move(q), [](String&& a, String&& b) {
    a.append(b);
    return std::move(a);
  });
}
Parser<String> cat(std::vector<Parser<String>> ps) {
  // ps must not be empty, since front needs an element.
  Parser<String> r = ps.front();
  for (std::size_t i = 1; i < ps.size(); ++i) r = cat(std::move(r), ps[i]);
  return r;
}

Parser<String> manyCat(Parser<String> p) {
  return fmap([](std::vector<String>&& xs) { return concat(xs); }, many(std::move(p)));
}
Parser<String> many1Cat(Parser<String> p) {
  return fmap([](std::vector<String>&& xs) { return concat(xs); }, many1(std::move(p)));
}

namespace {
ParseError sysUnexpected(SourcePos pos, String what) {
  return ParseError{pos, {Message{MessageKind::SysUnExpect, std::move(what)}}};
}
}  // namespace

Parser<Char> satisfy(std::function<bool(Char)> pred) {
  return [pred = std::move(pred)](const State& s) -> Reply<Char> {
    // Both failures report nothing consumed, so orElse may try its alternative. Empty text stands
    // for the end of input; otherwise the character is shown quoted.
    if (s.input.empty()) return detail::failure<Char>(false, sysUnexpected(s.pos, String()));
    const Char c = s.input.front();
    if (!pred(c)) return detail::failure<Char>(false, sysUnexpected(s.pos, detail::quoteString(StringView(&c, 1))));
    const SourcePos np = updatePosChar(s.pos, c);
    return Reply<Char>{true, true, c, State{s.input.substr(1), np}, ParseError{np, {}}};
  };
}

Parser<Char> char_(Char c) {
  Parser<Char> m = [c](const State& s) -> Reply<Char> {
    if (s.input.empty()) return detail::failure<Char>(false, sysUnexpected(s.pos, String()));
    const Char x = s.input.front();
    if (x != c) return detail::failure<Char>(false, sysUnexpected(s.pos, detail::quoteString(StringView(&x, 1))));
    const SourcePos np = updatePosChar(s.pos, x);
    return Reply<Char>{true, true, x, State{s.input.substr(1), np}, ParseError{np, {}}};
  };
  return label(std::move(m), detail::quoteString(StringView(&c, 1)));
}

Parser<String> string(String str) {
  return [str = std::move(str)](const State& s) -> Reply<String> {
    if (str.empty()) return detail::emptyOk(String(), s, ParseError{s.pos, {}});
    const String expect = detail::quoteString(str);
    auto err = [&](std::size_t i) {
      String met = i < s.input.size() ? detail::quoteString(s.input.substr(i, 1)) : String();
      return ParseError{s.pos, {Message{MessageKind::SysUnExpect, std::move(met)}, Message{MessageKind::Expect, expect}}};
    };
    // A mismatch after the first character counts as consumed: "ab" against "ax" fails at i = 1,
    // and orElse stops there unless try_ wraps the parser, while "xb" fails at i = 0 and lets the
    // alternative run. Either way the error lies at the start of the string.
    for (std::size_t i = 0; i < str.size(); ++i)
      if (i >= s.input.size() || s.input[i] != str[i]) return detail::failure<String>(i > 0, err(i));
    SourcePos np = s.pos;
    for (Char c : str) np = updatePosChar(np, c);
    return Reply<String>{true, true, str, State{s.input.substr(str.size()), np}, ParseError{np, {}}};
  };
}

namespace {
bool isHexDigit(Char c) {
  return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}
bool isDecDigit(Char c) { return c >= U'0' && c <= U'9'; }
}  // namespace

const Parser<Char>& hexDigit() {
  static constinit Kern::Once<const Parser<Char>> p;
  return p.get([] { return satisfy(isHexDigit); });
}
const Parser<Char>& digit() {
  static constinit Kern::Once<const Parser<Char>> p;
  return p.get([] { return satisfy(isDecDigit); });
}
const Parser<Char>& anyChar() {
  static constinit Kern::Once<const Parser<Char>> p;
  return p.get([] {
    return [](const State& s) -> Reply<Char> {
      if (s.input.empty()) return detail::failure<Char>(false, sysUnexpected(s.pos, String()));
      // The position stays put, so the error that notFollowedBy raises from the resulting state
      // lies at the character itself, not one column past it.
      return Reply<Char>{true, true, s.input.front(), State{s.input.substr(1), s.pos}, ParseError{s.pos, {}}};
    };
  });
}
Parser<String> asString(Parser<Char> p) {
  return fmap([](Char c) { return String(1, c); }, std::move(p));
}
const Parser<String>& hexPair() {
  static constinit Kern::Once<const Parser<String>> p;
  return p.get([] {
    // Once the first digit is taken, a bad second one is a consumed failure: "4G" needs try_
    // around the pair before an alternative can run.
    return seq(hexDigit(), hexDigit(), [](Char a, Char b) {
      String s;
      s.push_back(a);
      s.push_back(b);
      return s;
    });
  });
}

const Parser<std::monostate>& eof() {
  static constinit Kern::Once<const Parser<std::monostate>> p;
  // On "x" anyChar succeeds, which notFollowedBy turns into a failure with 'x' as unexpected; on
  // empty input anyChar fails and the test succeeds, and the label stays in the error for later
  // merging.
  return p.get([] { return label(notFollowedBy(anyChar()), U"end of input"); });
}

}  // namespace Network::URI::Parsec
