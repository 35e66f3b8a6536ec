#include "Kern/Read.hpp"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <locale.h>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "Kern/Exception.hpp"
#include "Kern/Unicode.hpp"
#include <Kern/ForkSafe.hpp>
#include <Kern/Once.hpp>

namespace Kern {

// ---- primitive parsers ----------------------------------------------------------

int& detail::readNesting() noexcept {
  thread_local int depth = 0;
  return depth;
}

// Pieces of text by the text they belong to and their distances from its
// end: the distances are the same in a copy of the rest of the text, which
// the read knows as the text itself.
struct detail::UnpaidSpans {
  struct Key {
    std::uint64_t text;
    std::size_t from, to;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    std::size_t operator()(const Key& k) const noexcept {
      return std::hash<std::size_t>()(k.from) ^ (k.to * 0x9e3779b97f4a7c15u) ^ (k.text * 0xc2b2ae3d27d4eb4fu);
    }
  };
  std::unordered_map<Key, std::int64_t, Hash> taken;
};

detail::UnpaidScope*& detail::UnpaidScope::current() noexcept {
  thread_local UnpaidScope* innermost = nullptr;
  return innermost;
}

detail::UnpaidCopyOf*& detail::UnpaidCopyOf::current() noexcept {
  thread_local UnpaidCopyOf* innermost = nullptr;
  return innermost;
}

namespace {
// A text of the running read, by its number, and where it ends.
struct Named {
  std::uint64_t text;
  const Char* end;
};

// The text of the running read that `in` lies in: a read's own, or one it
// was given a copy of. Nothing for a text no read names (a parser run by
// hand over some other string): the allocator gives a freed string's place
// to the next one, so where such a text lies cannot tell it apart from the
// texts before it.
std::optional<Named> textOf(const detail::UnpaidScope* innermost, StringView in) noexcept {
  const std::less<const Char*> before;
  const Char* const b = in.data();
  const Char* const e = b + in.size();
  const auto within = [&](const Char* from, const Char* to) { return !before(b, from) && !before(to, e); };
  for (const detail::UnpaidScope* s = innermost; s; s = s->outer)
    if (within(s->begin, s->end)) return Named{s->text, s->end};
  for (const detail::UnpaidCopyOf* c = detail::UnpaidCopyOf::current(); c; c = c->outer)
    if (within(c->data, c->data + c->size)) return Named{c->text, c->data + c->size};
  return std::nullopt;
}
}  // namespace

detail::UnpaidScope::UnpaidScope(StringView t) noexcept : begin(t.data()), end(t.data() + t.size()) {
  outer = current();
  if (!outer) {
    // A text longer than the counter holds pays for all anyone could ask.
    left = unpaidAllowance + static_cast<std::int64_t>(std::min<std::size_t>(t.size(), std::size_t(1) << 62));
  } else {
    root = outer->root;
    text = ++root->lastText;
    for (const UnpaidCopyOf* c = UnpaidCopyOf::current(); c; c = c->outer)
      if (c->data == t.data() && c->size == t.size()) {
        text = c->text;
        break;
      }
  }
  current() = this;
}

detail::UnpaidScope::~UnpaidScope() { current() = outer; }

detail::UnpaidCopyOf::UnpaidCopyOf(StringView in, StringView copy) noexcept {
  const UnpaidScope* const read = UnpaidScope::current();
  if (!read) return;
  outer = current();
  data = copy.data();
  size = copy.size();
  // The copy's pieces are told apart by their distances from its end, which
  // are their distances from the end of `in`: it is known as the text `in`
  // ends, and else as a text of its own for as long as it lives.
  const std::optional<Named> named = textOf(read, in);
  text = named && named->end == in.data() + in.size() ? named->text : ++read->root->lastText;
  current() = this;
  installed = true;
}

detail::UnpaidCopyOf::~UnpaidCopyOf() {
  if (installed) current() = outer;
}

bool takeUnpaid(StringView in, std::size_t from, std::size_t to, std::int64_t n) {
  detail::UnpaidScope* const innermost = detail::UnpaidScope::current();
  if (!innermost) return n <= unpaidAllowance;
  if (n <= 0) return true;
  detail::UnpaidScope* const read = innermost->root;
  const std::optional<Named> named = textOf(innermost, in);
  if (!named) {
    // Nothing it took before can be known as its own: it takes in full.
    if (n > read->left) return false;
    read->left -= n;
    return true;
  }
  // Distances from the end of the text `in` lies in.
  const auto past = static_cast<std::size_t>(named->end - (in.data() + in.size()));
  if (!read->spans) read->spans = std::make_unique<detail::UnpaidSpans>();
  std::int64_t& took = read->spans->taken[{named->text, past + (in.size() - from), past + (in.size() - to)}];
  const std::int64_t more = n - took;
  if (more <= 0) return true;
  if (more > read->left) return false;
  read->left -= more;
  took = n;
  return true;
}

detail::ParenMemo*& detail::parenMemo() noexcept {
  thread_local ParenMemo* innermost = nullptr;
  return innermost;
}

ReadP<Char> get() {
  static constinit Kern::Once<const ReadP<Char>> p;
  return p.get([] {
    return ReadP<Char>([](StringView in, std::size_t pos, ReadResults<Char>& out) {
      if (pos < in.size()) out.emplace_back(in[pos], pos + 1);
    });
  });
}

ReadP<StringView> look() {
  static constinit Kern::Once<const ReadP<StringView>> p;
  return p.get([] {
    return ReadP<StringView>(
        [](StringView in, std::size_t pos, ReadResults<StringView>& out) { out.emplace_back(in.substr(pos), pos); });
  });
}

ReadP<std::monostate> eof() {
  static constinit Kern::Once<const ReadP<std::monostate>> p;
  return p.get([] {
    return ReadP<std::monostate>([](StringView in, std::size_t pos, ReadResults<std::monostate>& out) {
      if (pos == in.size()) out.emplace_back(std::monostate{}, pos);
    });
  });
}

ReadP<std::monostate> skipSpaces() {
  static constinit Kern::Once<const ReadP<std::monostate>> p;
  return p.get([] {
    return ReadP<std::monostate>([](StringView in, std::size_t pos, ReadResults<std::monostate>& out) {
      while (pos < in.size() && isSpace(in[pos])) ++pos;
      out.emplace_back(std::monostate{}, pos);
    });
  });
}

ReadP<Char> char_(Char c) {
  return ReadP<Char>([c](StringView in, std::size_t pos, ReadResults<Char>& out) {
    if (pos < in.size() && in[pos] == c) out.emplace_back(c, pos + 1);
  });
}

ReadP<String> string(String s) {
  return ReadP<String>([s = std::move(s)](StringView in, std::size_t pos, ReadResults<String>& out) {
    if (in.substr(pos).starts_with(s)) out.emplace_back(s, pos + s.size());
  });
}

// ---- the lexer ----------------------------------------------------------------------

namespace {

constexpr std::uint32_t maxChar = 0x10FFFF;

bool isPuncChar(Char c) {
  switch (c) {
    case U',':
    case U';':
    case U'(':
    case U')':
    case U'[':
    case U']':
    case U'{':
    case U'}':
    case U'`':
      return true;
    default:
      return false;
  }
}

bool isSymbolChar(Char c) {
  if (isPuncChar(c)) return false;
  switch (generalCategory(c)) {
    case GeneralCategory::MathSymbol:
    case GeneralCategory::CurrencySymbol:
    case GeneralCategory::ModifierSymbol:
    case GeneralCategory::OtherSymbol:
    case GeneralCategory::DashPunctuation:
      return true;
    case GeneralCategory::OtherPunctuation:
      return c != U'\'' && c != U'"';
    case GeneralCategory::ConnectorPunctuation:
      return c != U'_';
    default:
      return false;
  }
}

bool isIdStart(Char c) { return c == U'_' || isAlpha(c); }
bool isIdChar(Char c) { return c == U'_' || c == U'\'' || isAlphaNum(c); }

// The value of c as a digit of base, or -1.
int digitValue(Char c, int base) {
  int v;
  if (c >= U'0' && c <= U'9')
    v = static_cast<int>(c - U'0');
  else if (c >= U'a' && c <= U'f')
    v = static_cast<int>(c - U'a') + 10;
  else if (c >= U'A' && c <= U'F')
    v = static_cast<int>(c - U'A') + 10;
  else
    return -1;
  return v < base ? v : -1;
}

// The maximal run of digits of base at pos (empty when there is none).
std::size_t digitsEnd(StringView in, std::size_t pos, int base) {
  while (pos < in.size() && digitValue(in[pos], base) >= 0) ++pos;
  return pos;
}

int baseChar(Char c) {
  switch (c) {
    case U'o':
    case U'O':
      return 8;
    case U'x':
    case U'X':
      return 16;
    default:
      return 0;
  }
}

struct AsciiName {
  const char32_t* name;
  Char value;
};

// SOH comes before SO so that "\SOH" is the one character SOH; "\SO" followed
// by an H is written "\SO\&H".
constexpr AsciiName asciiNames[] = {
    {U"NUL", 0},  {U"SOH", 1},  {U"SO", 14},  {U"STX", 2},  {U"ETX", 3},  {U"EOT", 4},   {U"ENQ", 5},
    {U"ACK", 6},  {U"BEL", 7},  {U"BS", 8},   {U"HT", 9},   {U"LF", 10},  {U"VT", 11},   {U"FF", 12},
    {U"CR", 13},  {U"SI", 15},  {U"DLE", 16}, {U"DC1", 17}, {U"DC2", 18}, {U"DC3", 19},  {U"DC4", 20},
    {U"NAK", 21}, {U"SYN", 22}, {U"ETB", 23}, {U"CAN", 24}, {U"EM", 25},  {U"SUB", 26},  {U"ESC", 27},
    {U"FS", 28},  {U"GS", 29},  {U"RS", 30},  {U"US", 31},  {U"SP", 32},  {U"DEL", 127},
};

struct CharItem {
  Char c;
  bool escaped;
  std::size_t end;
};

// The escape after a backslash at pos.
std::optional<CharItem> lexEscape(StringView in, std::size_t pos) {
  if (pos >= in.size()) return std::nullopt;
  const Char c = in[pos];
  switch (c) {
    case U'a':
      return CharItem{7, true, pos + 1};
    case U'b':
      return CharItem{8, true, pos + 1};
    case U'f':
      return CharItem{12, true, pos + 1};
    case U'n':
      return CharItem{10, true, pos + 1};
    case U'r':
      return CharItem{13, true, pos + 1};
    case U't':
      return CharItem{9, true, pos + 1};
    case U'v':
      return CharItem{11, true, pos + 1};
    case U'\\':
    case U'"':
    case U'\'':
      return CharItem{c, true, pos + 1};
    default:
      break;
  }
  if (c == U'^') {
    if (pos + 1 < in.size() && in[pos + 1] >= U'@' && in[pos + 1] <= U'_')
      return CharItem{in[pos + 1] - U'@', true, pos + 2};
    return std::nullopt;
  }
  int base = baseChar(c);
  std::size_t start = pos + (base != 0 ? 1 : 0);
  if (base == 0) base = 10;
  const std::size_t end = digitsEnd(in, start, base);
  if (end != start) {
    std::uint64_t v = 0;
    for (std::size_t i = start; i < end; ++i) {
      v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digitValue(in[i], base));
      if (v > maxChar) return std::nullopt;
    }
    return CharItem{static_cast<Char>(v), true, end};
  }
  if (start != pos) return std::nullopt;  // "\x" or "\o" without digits
  const StringView rest = in.substr(pos);
  for (const auto& a : asciiNames)
    if (rest.starts_with(a.name)) return CharItem{a.value, true, pos + std::char_traits<char32_t>::length(a.name)};
  return std::nullopt;
}

std::optional<CharItem> lexCharItem(StringView in, std::size_t pos) {
  if (pos >= in.size()) return std::nullopt;
  if (in[pos] != U'\\') return CharItem{in[pos], false, pos + 1};
  return lexEscape(in, pos + 1);
}

std::optional<std::pair<Lexeme, std::size_t>> lexCharLiteral(StringView in, std::size_t pos) {
  auto item = lexCharItem(in, pos + 1);
  if (!item || (!item->escaped && item->c == U'\'')) return std::nullopt;
  if (item->end >= in.size() || in[item->end] != U'\'') return std::nullopt;
  return std::pair{Lexeme::charLit(item->c), item->end + 1};
}

std::optional<std::pair<Lexeme, std::size_t>> lexStringLiteral(StringView in, std::size_t pos) {
  String s;
  std::size_t at = pos + 1;
  for (;;) {
    if (at >= in.size()) return std::nullopt;
    if (in[at] == U'\\' && at + 1 < in.size()) {
      const Char n = in[at + 1];
      if (n == U'&') {  // the empty escape
        at += 2;
        continue;
      }
      if (isSpace(n)) {  // a gap: white space between two backslashes
        std::size_t e = at + 1;
        while (e < in.size() && isSpace(in[e])) ++e;
        if (e >= in.size() || in[e] != U'\\') return std::nullopt;
        at = e + 1;
        continue;
      }
    }
    auto item = lexCharItem(in, at);
    if (!item) return std::nullopt;
    at = item->end;
    if (item->c == U'"' && !item->escaped) return std::pair{Lexeme::stringLit(std::move(s)), at};
    s.push_back(item->c);
  }
}

std::string asciiDigits(StringView in, std::size_t from, std::size_t to) {
  std::string out;
  out.reserve(to - from);
  for (std::size_t i = from; i < to; ++i) {
    Char c = in[i];
    if (c >= U'A' && c <= U'F') c += 0x20;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

std::optional<std::pair<Lexeme, std::size_t>> lexNumber(StringView in, std::size_t pos) {
  if (in[pos] == U'0' && pos + 1 < in.size()) {
    if (const int base = baseChar(in[pos + 1])) {
      const std::size_t end = digitsEnd(in, pos + 2, base);
      if (end != pos + 2) return std::pair{Lexeme::number({base, asciiDigits(in, pos + 2, end), {}, {}}), end};
    }
  }
  Number n;
  std::size_t at = digitsEnd(in, pos, 10);
  n.digits = asciiDigits(in, pos, at);
  if (at + 1 < in.size() && in[at] == U'.') {
    const std::size_t end = digitsEnd(in, at + 1, 10);
    if (end != at + 1) {
      n.fraction = asciiDigits(in, at + 1, end);
      at = end;
    }
  }
  if (at < in.size() && (in[at] == U'e' || in[at] == U'E')) {
    std::size_t s = at + 1;
    bool negative = false;
    if (s < in.size() && (in[s] == U'-' || in[s] == U'+')) {
      negative = in[s] == U'-';
      ++s;
    }
    const std::size_t end = digitsEnd(in, s, 10);
    if (end != s) {
      std::size_t first = s;
      while (first + 1 < end && in[first] == U'0') ++first;
      std::string e = asciiDigits(in, first, end);
      if (negative && e != "0") e.insert(e.begin(), '-');
      n.exponent = std::move(e);
      at = end;
    }
  }
  return std::pair{Lexeme::number(std::move(n)), at};
}

bool isReservedOp(StringView s) {
  static constexpr const char32_t* reserved[] = {U"..", U"::", U"=", U"\\", U"|", U"<-", U"->", U"@", U"~", U"=>"};
  for (const char32_t* r : reserved)
    if (s == r) return true;
  return false;
}

std::size_t skipWhite(StringView in, std::size_t pos) {
  while (pos < in.size() && isSpace(in[pos])) ++pos;
  return pos;
}

}  // namespace

std::optional<std::pair<Lexeme, std::size_t>> lexAt(StringView in, std::size_t pos) {
  pos = skipWhite(in, pos);
  if (pos >= in.size()) return std::pair{Lexeme::eof(), pos};
  const Char c = in[pos];
  if (c == U'\'') return lexCharLiteral(in, pos);
  if (c == U'"') return lexStringLiteral(in, pos);
  if (isPuncChar(c)) return std::pair{Lexeme::punc(String(1, c)), pos + 1};
  if (isSymbolChar(c)) {
    std::size_t end = pos + 1;
    while (end < in.size() && isSymbolChar(in[end])) ++end;
    String s(in.substr(pos, end - pos));
    if (isReservedOp(s)) return std::pair{Lexeme::punc(std::move(s)), end};
    return std::pair{Lexeme::symbol(std::move(s)), end};
  }
  if (isIdStart(c)) {
    std::size_t end = pos + 1;
    while (end < in.size() && isIdChar(in[end])) ++end;
    return std::pair{Lexeme::ident(String(in.substr(pos, end - pos))), end};
  }
  if (c >= U'0' && c <= U'9') return lexNumber(in, pos);
  return std::nullopt;
}

ReadP<Lexeme> lex() {
  static constinit Kern::Once<const ReadP<Lexeme>> p;
  return p.get([] {
    return ReadP<Lexeme>([](StringView in, std::size_t pos, ReadResults<Lexeme>& out) {
      if (auto l = lexAt(in, pos)) out.push_back(std::move(*l));
    });
  });
}

ReadPrec<Lexeme> lexP() {
  static constinit Kern::Once<const ReadPrec<Lexeme>> p;
  return p.get([] { return lift(lex()); });
}

ReadP<std::monostate> expect(Lexeme l) {
  return ReadP<std::monostate>([l = std::move(l)](StringView in, std::size_t pos, ReadResults<std::monostate>& out) {
    auto got = lexAt(in, pos);
    if (got && got->first == l) out.emplace_back(std::monostate{}, got->second);
  });
}

ReadPrec<std::monostate> expectP(Lexeme l) { return lift(expect(std::move(l))); }

std::vector<std::pair<String, String>> lex(const String& s) {
  const StringView in(s);
  const std::size_t start = skipWhite(in, 0);
  auto l = lexAt(in, start);
  if (!l) return {};
  return {{String(in.substr(start, l->second - start)), String(in.substr(l->second))}};
}

ReadPrec<std::monostate> expectName(StringView name) {
  auto isOperatorName = [](StringView n) {
    if (n.empty()) return false;
    const Char c = n[0];
    if (c == U':') return true;
    static constexpr StringView symbolChars = U"!#$%&*+./<=>?@\\^|~-";
    return symbolChars.find(c) != StringView::npos || (c > 0x7F && isSymbol(c));
  };
  if (isOperatorName(name))
    return expectP(Lexeme::punc(U"(")).then(expectP(Lexeme::symbol(String(name)))).then(expectP(Lexeme::punc(U")")));
  if (name.size() > 1 && name.back() == U'#')
    return expectP(Lexeme::ident(String(name.substr(0, name.size() - 1)))).then(expectP(Lexeme::symbol(U"#")));
  return expectP(Lexeme::ident(String(name)));
}

// ---- numbers ----------------------------------------------------------------------

std::optional<NumberDigits> numberToInteger(const Number& n) {
  if (n.fraction || n.exponent) return std::nullopt;
  return NumberDigits{n.base, n.digits};
}

std::optional<std::uint64_t> numberToWord64(const Number& n) {
  if (n.fraction || n.exponent) return std::nullopt;
  std::uint64_t v = 0;
  const auto base = static_cast<std::uint64_t>(n.base);
  for (char c : n.digits) v = v * base + static_cast<std::uint64_t>(digitValue(static_cast<Char>(c), n.base));
  return v;
}

namespace {
constexpr std::int64_t exponentLimit = std::int64_t{1} << 62;

// The exponent's value, clamped to +-2^62.
std::int64_t exponentValue(const Number& n) {
  if (!n.exponent) return 0;
  const std::string& e = *n.exponent;
  const bool negative = !e.empty() && e[0] == '-';
  std::int64_t v = 0;
  for (std::size_t i = negative ? 1 : 0; i < e.size(); ++i) {
    const int digit = e[i] - '0';
    if (v > (exponentLimit - digit) / 10) {
      v = exponentLimit;
      break;
    }
    v = v * 10 + digit;
  }
  return negative ? -v : v;
}

// The whole number in base 8 rewritten in base 16 (3 bits per octal digit).
std::string octalToHex(const std::string& oct) {
  std::string bits;
  bits.reserve(oct.size() * 3 + 3);
  for (char c : oct) {
    const int d = c - '0';
    bits.push_back(static_cast<char>('0' + ((d >> 2) & 1)));
    bits.push_back(static_cast<char>('0' + ((d >> 1) & 1)));
    bits.push_back(static_cast<char>('0' + (d & 1)));
  }
  while (bits.size() % 4 != 0) bits.insert(bits.begin(), '0');
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bits.size() / 4);
  for (std::size_t i = 0; i < bits.size(); i += 4) {
    const int v = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 + (bits[i + 2] - '0') * 2 + (bits[i + 3] - '0');
    out.push_back(hex[v]);
  }
  return out;
}

// Text that strtod reads as exactly the literal's value.
std::string strtodText(const Number& n) {
  if (n.base == 16) return "0x" + n.digits;
  if (n.base == 8) return "0x" + octalToHex(n.digits);
  std::string t = n.digits;
  if (n.fraction) t += "." + *n.fraction;
  if (n.exponent) t += "e" + *n.exponent;
  return t;
}

locale_t cLocale() {
  static constinit Kern::Once<const locale_t> loc;
  return loc.get([] {
    const Kern::ForkHold hold;  // newlocale takes the C library's locale lock
    return newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  });
}
}  // namespace

ScaledDigits numberToScaledDigits(const Number& n) {
  ScaledDigits s{n.base, n.digits, exponentValue(n)};
  if (n.fraction) {
    s.digits += *n.fraction;
    s.exponent -= static_cast<std::int64_t>(n.fraction->size());
    if (s.exponent < -exponentLimit) s.exponent = -exponentLimit;
  }
  return s;
}

double numberToDouble(const Number& n) {
  const std::string t = strtodText(n);
  return strtod_l(t.c_str(), nullptr, cLocale());
}

float numberToFloat(const Number& n) {
  const std::string t = strtodText(n);
  return strtof_l(t.c_str(), nullptr, cLocale());
}

std::string numberText(const Number& n) {
  if (n.base == 16) return "0x" + n.digits;
  if (n.base == 8) return "0o" + n.digits;
  return strtodText(n);
}

// ---- the readers of the basic types --------------------------------------------------

namespace detail {

[[noreturn]] void throwRead(const char* message) { throw ErrorCall(message); }

ReadPrec<std::uint64_t> readWrappedInteger() {
  static constinit Kern::Once<const ReadPrec<std::uint64_t>> p;
  return p.get([] {
    return readNumber<std::uint64_t>(
        [](const Lexeme& l) -> std::optional<std::uint64_t> {
          if (l.kind() != Lexeme::Kind::Number) return std::nullopt;
          return numberToWord64(l.number());
        },
        [](std::uint64_t v) { return std::uint64_t{0} - v; });
  });
}

namespace {
template <class F>
ReadPrec<F> readFractional(F (*convert)(const Number&)) {
  return readNumber<F>(
      [convert](const Lexeme& l) -> std::optional<F> {
        switch (l.kind()) {
          case Lexeme::Kind::Number:
            return convert(l.number());
          case Lexeme::Kind::Ident:
            if (l.text() == U"NaN") return std::numeric_limits<F>::quiet_NaN();
            if (l.text() == U"Infinity") return std::numeric_limits<F>::infinity();
            return std::nullopt;
          default:
            return std::nullopt;
        }
      },
      [](F x) { return -x; });
}
}  // namespace

ReadPrec<double> readDouble() {
  static constinit Kern::Once<const ReadPrec<double>> p;
  return p.get([] { return readFractional<double>(&numberToDouble); });
}

ReadPrec<float> readFloat() {
  static constinit Kern::Once<const ReadPrec<float>> p;
  return p.get([] { return readFractional<float>(&numberToFloat); });
}

ReadPrec<Char> readChar() {
  static constinit Kern::Once<const ReadPrec<Char>> p;
  return p.get([] {
    return parens(ReadPrec<Char>([](StringView in, std::size_t pos, int, ReadResults<Char>& out) {
      auto l = lexAt(in, pos);
      if (l && l->first.kind() == Lexeme::Kind::Char) out.emplace_back(l->first.charValue(), l->second);
    }));
  });
}

// A string literal or the list form of characters. Each form has its own
// parentheses, so a parenthesised text has one parse, not two.
ReadPrec<String> readString() {
  static constinit Kern::Once<const ReadPrec<String>> p;
  return p.get([] {
    return alt(parens(ReadPrec<String>([](StringView in, std::size_t pos, int, ReadResults<String>& out) {
                 auto l = lexAt(in, pos);
                 if (l && l->first.kind() == Lexeme::Kind::String) out.emplace_back(l->first.text(), l->second);
               })),
               list(readChar()).map([](std::vector<Char> cs) { return String(cs.begin(), cs.end()); }));
  });
}

ReadPrec<bool> readBool() {
  static constinit Kern::Once<const ReadPrec<bool>> p;
  return p.get([] {
    return parens(choose<bool>({{U"False", ReadPrec<bool>::pure(false)}, {U"True", ReadPrec<bool>::pure(true)}}));
  });
}

ReadPrec<Ordering> readOrdering() {
  static constinit Kern::Once<const ReadPrec<Ordering>> p;
  return p.get([] {
    return parens(choose<Ordering>({{U"LT", ReadPrec<Ordering>::pure(Ordering::LT)},
                                    {U"EQ", ReadPrec<Ordering>::pure(Ordering::EQ)},
                                    {U"GT", ReadPrec<Ordering>::pure(Ordering::GT)}}));
  });
}

ReadPrec<std::monostate> readUnit() {
  static constinit Kern::Once<const ReadPrec<std::monostate>> p;
  return p.get([] { return parens(paren(ReadPrec<std::monostate>::pure({}))); });
}

}  // namespace detail

}  // namespace Kern
