// Text readers: how a value is read back from its source text.
//
// Read<T> is specialised per type with
//   static ReadPrec<T> readPrec();                          // required
//   static ReadPrec<std::vector<T>> readListPrec();         // from ReadDefaults<T>
// Readers work on lexemes of the core lexer (lex, lexP, expectP), so white
// space between lexemes is skipped. A reader is run at the precedence of its
// context (0 to 11): a constructor application needs parentheses above 10, a
// negative number above 6; `parens` accepts any number of enclosing
// parentheses, inside which the precedence starts again at 0.
//
// A derived reader for a type with constructors reads, for example,
//   parens(alt(readCon(U"Leaf", [] { return Tree{}; }),
//              readCon(U"Node", mkNode, readPrec<Tree>(), readPrec<int>())))
// and a record `P {x = 1, y = 2}`
//   parens(readRecord(U"P", mkP, readField(U"x", readPrec<int>()),
//                                readField(U"y", readPrec<int>())))
// A type that contains itself builds its reader through delayP.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "Kern/Char.hpp"
#include "Kern/Either.hpp"
#include "Kern/NonEmpty.hpp"
#include "Kern/Ordering.hpp"
#include "Kern/ReadDecl.hpp"
#include "Kern/ReadP.hpp"
#include "Kern/Unicode.hpp"
#include <Kern/Once.hpp>

namespace Kern {

// ---- lexemes -------------------------------------------------------------------

// A numeric literal with its exact digits. Decimal literals may have a
// fraction and an exponent; 0x/0o literals are whole numbers in base 16 or 8.
struct Number {
  int base = 10;
  // The whole part: ASCII digits of the base, as written except that hex
  // digits are lower case.
  std::string digits;
  // Base 10 only: the digits after the point, when there is a point.
  std::optional<std::string> fraction;
  // Base 10 only: the exponent in decimal, "-" before it when negative,
  // without leading zeros.
  std::optional<std::string> exponent;

  friend bool operator==(const Number&, const Number&) = default;
};

class Lexeme {
 public:
  enum class Kind : std::uint8_t { Char, String, Punc, Ident, Symbol, Number, EOF_ };

  Lexeme() : kind_(Kind::EOF_) {}
  static Lexeme charLit(Kern::Char c) { return Lexeme(Kind::Char, Kern::String(1, c)); }
  static Lexeme stringLit(Kern::String s) { return Lexeme(Kind::String, std::move(s)); }
  static Lexeme punc(Kern::String s) { return Lexeme(Kind::Punc, std::move(s)); }
  static Lexeme ident(Kern::String s) { return Lexeme(Kind::Ident, std::move(s)); }
  static Lexeme symbol(Kern::String s) { return Lexeme(Kind::Symbol, std::move(s)); }
  static Lexeme number(Kern::Number n) {
    Lexeme l(Kind::Number, {});
    l.number_ = std::move(n);
    return l;
  }
  static Lexeme eof() { return Lexeme(); }

  Kind kind() const noexcept { return kind_; }
  bool is(Kind k, Kern::StringView text) const noexcept { return kind_ == k && text_ == text; }
  // The character of a Char lexeme.
  Kern::Char charValue() const { return text_.empty() ? 0 : text_[0]; }
  // The text of a String, Punc, Ident or Symbol lexeme (the character of a Char).
  const Kern::String& text() const noexcept { return text_; }
  const Kern::Number& number() const noexcept { return number_; }

  friend bool operator==(const Lexeme&, const Lexeme&) = default;

 private:
  Lexeme(Kind k, Kern::String s) : kind_(k), text_(std::move(s)) {}
  Kind kind_;
  Kern::String text_;
  Kern::Number number_;
};

// Skips white space and reads one lexeme at pos: the lexeme and the index
// after it, or nothing when no lexeme starts there. At the end of the input
// the lexeme is EOF. The lexer is deterministic: it never has two results.
std::optional<std::pair<Lexeme, std::size_t>> lexAt(StringView in, std::size_t pos);

namespace detail {
// After white space, the punctuation character c (one of ",;()[]{}`", each a
// lexeme of its own): the index after it, or nothing.
inline std::optional<std::size_t> puncAt(StringView in, std::size_t pos, Char c) noexcept {
  while (pos < in.size() && isSpace(in[pos])) ++pos;
  if (pos < in.size() && in[pos] == c) return pos + 1;
  return std::nullopt;
}
}  // namespace detail

// One lexeme, after white space.
ReadP<Lexeme> lex();
ReadPrec<Lexeme> lexP();
// One lexeme, which must equal l.
ReadP<std::monostate> expect(Lexeme l);
ReadPrec<std::monostate> expectP(Lexeme l);

// The list-of-successes lexer over texts: the source text of the next lexeme
// (white space skipped) and the rest; ("", "") at the end of the input.
std::vector<std::pair<String, String>> lex(const String& s);

// ---- numbers --------------------------------------------------------------------

struct NumberDigits {
  int base;
  std::string digits;
  friend bool operator==(const NumberDigits&, const NumberDigits&) = default;
};

// The digits of a whole number (no fraction, no exponent), for a
// multiprecision reader; nothing for other numbers.
std::optional<NumberDigits> numberToInteger(const Number& n);
// The low 64 bits of a whole number, as a conversion to a machine word keeps them.
std::optional<std::uint64_t> numberToWord64(const Number& n);

// The exact value as digits (the whole part and the fraction, in n.base)
// times 10 to the exponent. Exponents beyond +-2^62 are clamped there.
struct ScaledDigits {
  int base;
  std::string digits;
  std::int64_t exponent;
  friend bool operator==(const ScaledDigits&, const ScaledDigits&) = default;
};
ScaledDigits numberToScaledDigits(const Number& n);

// The value correctly rounded (to nearest, ties to even); beyond the range
// infinity, below it zero.
double numberToDouble(const Number& n);
float numberToFloat(const Number& n);

// The source form of the literal ("12", "0x1f", "1.5e-3").
std::string numberText(const Number& n);

// ---- the reader combinators of the core ---------------------------------------------

// "(", p at precedence 0, ")".
template <class T>
ReadPrec<T> paren(ReadPrec<T> p) {
  return expectP(Lexeme::punc(U"(")).then(reset(std::move(p))).followedBy(expectP(Lexeme::punc(U")")));
}

namespace detail {
// What parens(p) reads inside the parentheses that open at one position:
// each value (shared with the levels around it) and the index after its
// closing parentheses.
template <class T>
using ParenLevel = std::vector<std::pair<std::shared_ptr<const T>, std::size_t>>;

struct ParenTableBase {
  virtual ~ParenTableBase() = default;
};
// One parser's levels, by the position of their opening parenthesis. The
// copy of the parser keeps its identity from being reused while the table lives.
template <class T>
struct ParenTable final : ParenTableBase {
  explicit ParenTable(ReadPrec<T> q) : p(std::move(q)) {}
  ReadPrec<T> p;
  std::unordered_map<std::size_t, ParenLevel<T>> at;
};

// The levels already read on one input, shared by every parens that runs on
// it inside the outermost one that needed them (a component's reader inside
// a tuple's parentheses meets the same parentheses again). Tables are kept
// per parser and per depth of delayed parsers, whose limit can change what
// a parser reads.
struct ParenMemo {
  struct KeyHash {
    std::size_t operator()(const std::pair<const void*, int>& k) const noexcept {
      return std::hash<const void*>()(k.first) ^ (static_cast<std::size_t>(k.second) * 0x9e3779b97f4a7c15u);
    }
  };
  StringView in;
  ParenMemo* outer;
  std::unordered_map<std::pair<const void*, int>, std::unique_ptr<ParenTableBase>, KeyHash> tables;
};
// This thread's innermost memo.
ParenMemo*& parenMemo() noexcept;

struct ParenMemoScope {
  explicit ParenMemoScope(StringView in) : memo{in, parenMemo(), {}} { parenMemo() = &memo; }
  ~ParenMemoScope() { parenMemo() = memo.outer; }
  ParenMemoScope(const ParenMemoScope&) = delete;
  ParenMemoScope& operator=(const ParenMemoScope&) = delete;
  ParenMemo memo;
};

// The values of level `inner` and of p at precedence 0 at `from` that one
// closing parenthesis follows, in that order, the parenthesis consumed.
template <class T>
ParenLevel<T> closeLevel(const ReadPrec<T>& p, StringView in, std::size_t from, const ParenLevel<T>* inner) {
  ParenLevel<T> level;
  ReadResults<T> got;
  p.run(in, from, minPrec, got);
  for (auto& [x, q] : got)
    if (auto close = puncAt(in, q, U')')) level.emplace_back(std::make_shared<const T>(std::move(x)), *close);
  if (inner)
    for (const auto& [x, q] : *inner)
      if (auto close = puncAt(in, q, U')')) level.emplace_back(x, *close);
  return level;
}

// Appends what parens(p) reads inside the parentheses opening at pos, where
// at least two open. Each level is read once per input: the positions are
// walked inwards up to one already known (or the innermost), then the
// levels are made outwards, each from the one inside it.
// Out of line, so that the frame of every parens (recursive readers nest
// them) stays small where no two parentheses open.
template <class T>
[[gnu::noinline]] void readDeepParens(const ReadPrec<T>& p, StringView in, std::size_t pos, ReadResults<T>& out) {
  std::optional<ParenMemoScope> scope;
  ParenMemo* memo = parenMemo();
  if (!memo || memo->in.data() != in.data() || memo->in.size() != in.size()) memo = &scope.emplace(in).memo;
  auto& slot = memo->tables[{ParserIdentity::of(p), readNesting()}];
  if (!slot) slot = std::make_unique<ParenTable<T>>(p);
  auto& table = static_cast<ParenTable<T>&>(*slot);

  auto known = table.at.find(pos);
  if (known == table.at.end()) {
    std::vector<std::size_t> opens;  // positions of an opening parenthesis, outermost first
    const ParenLevel<T>* inner = nullptr;
    std::size_t at = pos;
    for (;;) {
      auto open = puncAt(in, at, U'(');
      if (!open) break;
      if (auto it = table.at.find(at); it != table.at.end()) {
        inner = &it->second;
        break;
      }
      opens.push_back(at);
      at = *open;
    }
    for (std::size_t i = opens.size(); i-- > 0;) {
      const std::size_t from = i + 1 < opens.size() ? opens[i + 1] : at;
      ParenLevel<T> level = closeLevel(p, in, from, inner);
      inner = &table.at.insert_or_assign(opens[i], std::move(level)).first->second;
    }
    known = table.at.find(pos);
  }
  for (const auto& [x, q] : known->second) out.emplace_back(*x, q);
}
}  // namespace detail

// p, or p inside any number of parentheses (at precedence 0 inside them).
// No stack is used per parenthesis, and the time is linear in the text: the
// readers of a composite value's components meet the parentheses around it
// again, so inside two or more the levels are read once per input (see
// readDeepParens).
template <class T>
ReadPrec<T> parens(ReadPrec<T> p) {
  return ReadPrec<T>([p = std::move(p)](StringView in, std::size_t pos, int d, ReadResults<T>& out) {
    p.run(in, pos, d, out);
    auto open = detail::puncAt(in, pos, U'(');
    if (!open) return;
    if (detail::puncAt(in, *open, U'(')) {
      detail::readDeepParens(p, in, pos, out);
      return;
    }
    ReadResults<T> inner;
    p.run(in, *open, minPrec, inner);
    for (auto& [x, q] : inner)
      if (auto close = detail::puncAt(in, q, U')')) out.emplace_back(std::move(x), *close);
  });
}

// The list form "[a,b,c]" ("[]" for none), elements at precedence 0, in any
// number of parentheses. Elements are read in a loop, so long lists cost no stack.
template <class T>
ReadPrec<std::vector<T>> list(ReadPrec<T> elem) {
  ReadPrec<std::vector<T>> body(
      [elem = std::move(elem)](StringView in, std::size_t pos, int, ReadResults<std::vector<T>>& out) {
        auto open = detail::puncAt(in, pos, U'[');
        if (!open) return;
        if (auto close = detail::puncAt(in, *open, U']')) out.emplace_back(std::vector<T>{}, *close);
        // States that expect an element next.
        std::vector<std::pair<std::vector<T>, std::size_t>> states{{std::vector<T>{}, *open}}, next;
        ReadResults<T> got;
        while (!states.empty()) {
          next.clear();
          for (auto& [acc, at] : states) {
            got.clear();
            elem.run(in, at, minPrec, got);
            for (std::size_t i = 0; i < got.size(); ++i) {
              std::size_t after = got[i].second;
              while (after < in.size() && isSpace(in[after])) ++after;
              if (after == in.size() || (in[after] != U']' && in[after] != U',')) continue;
              const bool closes = in[after] == U']';
              ++after;
              std::vector<T> grown;
              if (i + 1 == got.size()) {
                grown = std::move(acc);
              } else {
                grown.reserve(acc.size() + 1);
                grown = acc;
              }
              grown.push_back(std::move(got[i].first));
              if (closes)
                out.emplace_back(std::move(grown), after);
              else
                next.emplace_back(std::move(grown), after);
            }
          }
          std::swap(states, next);
        }
      });
  return parens(std::move(body));
}

// Reads an identifier or symbol lexeme and runs the parser paired with it.
template <class T>
ReadPrec<T> choose(std::vector<std::pair<String, ReadPrec<T>>> alts) {
  return ReadPrec<T>([alts = std::move(alts)](StringView in, std::size_t pos, int d, ReadResults<T>& out) {
    auto l = lexAt(in, pos);
    if (!l) return;
    const auto k = l->first.kind();
    if (k != Lexeme::Kind::Ident && k != Lexeme::Kind::Symbol) return;
    for (const auto& [name, p] : alts)
      if (l->first.text() == name) p.run(in, l->second, d, out);
  });
}

// The core number reader: an optional "-" (allowed at precedence 6 and below),
// then one lexeme that convert turns into a value or rejects; in any number of
// parentheses. convert: (const Lexeme&) -> std::optional<T>; negate: T -> T.
template <class T, class Convert, class Negate>
ReadPrec<T> readNumber(Convert convert, Negate negate) {
  ReadPrec<T> body([convert = std::move(convert), negate = std::move(negate)](StringView in, std::size_t pos, int d,
                                                                              ReadResults<T>& out) {
    auto first = lexAt(in, pos);
    if (!first) return;
    if (first->first.is(Lexeme::Kind::Symbol, U"-")) {
      if (d > 6) return;
      auto second = lexAt(in, first->second);
      if (!second) return;
      if (std::optional<T> v = convert(second->first)) out.emplace_back(negate(std::move(*v)), second->second);
      return;
    }
    if (std::optional<T> v = convert(first->first)) out.emplace_back(std::move(*v), first->second);
  });
  return parens(std::move(body));
}

// A constructor or field name: an identifier, "(" symbol ")" for an operator
// name, or the identifier and the symbol "#" for a name that ends in '#'.
ReadPrec<std::monostate> expectName(StringView name);

// ---- the interface ------------------------------------------------------------------

// Read<T, void> is declared in Kern/ReadDecl.hpp.

template <class T>
concept Readable = requires {
  { Read<T>::readPrec() } -> std::convertible_to<ReadPrec<T>>;
  { Read<T>::readListPrec() } -> std::convertible_to<ReadPrec<std::vector<T>>>;
};

// The default list reader: the list form over readPrec.
template <class T>
struct ReadDefaults {
  static ReadPrec<std::vector<T>> readListPrec() { return list(Read<T>::readPrec()); }
};

template <class T>
ReadPrec<T> readPrec() {
  return Read<T>::readPrec();
}
template <class T>
ReadPrec<std::vector<T>> readListPrec() {
  return Read<T>::readListPrec();
}

// Every parse at precedence d, with the rest of the text.
template <class T>
std::vector<std::pair<T, String>> readsPrec(int d, StringArg s) {
  return readPrec_to_S(Read<T>::readPrec(), d, s);
}
template <class T>
std::vector<std::pair<T, String>> reads(StringArg s) {
  return readPrec_to_S(Read<T>::readPrec(), minPrec, s);
}
template <class T>
std::vector<std::pair<std::vector<T>, String>> readList(StringArg s) {
  return readPrec_to_S(Read<T>::readListPrec(), minPrec, s);
}

namespace detail {
enum class WholeRead : std::uint8_t { One, None, Many };
inline constexpr const char* readNoParse = "Prelude.read: no parse";
inline constexpr const char* readAmbiguous = "Prelude.read: ambiguous parse";

// The parses of all of s by p (white space around it allowed).
template <class T>
WholeRead readWholeWith(const ReadPrec<T>& p, StringView s, std::optional<T>& value) {
  const UnpaidScope budget(s);
  ReadResults<T> rs;
  p.run(s, 0, minPrec, rs);
  std::size_t found = 0;
  for (auto& [x, pos] : rs) {
    std::size_t end = pos;
    while (end < s.size() && isSpace(s[end])) ++end;
    if (end != s.size()) continue;
    if (++found > 1) return WholeRead::Many;
    value.emplace(std::move(x));
  }
  return found == 1 ? WholeRead::One : WholeRead::None;
}
template <class T>
WholeRead readWhole(StringView s, std::optional<T>& value) {
  return readWholeWith(Read<T>::readPrec(), s, value);
}
[[noreturn]] void throwRead(const char* message);
}  // namespace detail

// The one parse of the whole text, or the reason there is none:
// "Prelude.read: no parse" or "Prelude.read: ambiguous parse".
template <class T>
Either<std::string, T> readEither(StringView s) {
  std::optional<T> v;
  switch (detail::readWhole<T>(s, v)) {
    case detail::WholeRead::One:
      return Right(std::move(*v));
    case detail::WholeRead::Many:
      return Left(std::string(detail::readAmbiguous));
    default:
      return Left(std::string(detail::readNoParse));
  }
}
template <class T>
std::optional<T> readMaybe(StringView s) {
  std::optional<T> v;
  if (detail::readWhole<T>(s, v) == detail::WholeRead::One) return v;
  return std::nullopt;
}
// The one parse of the whole text; ErrorCall with the texts of readEither otherwise.
template <class T>
T read(StringView s) {
  std::optional<T> v;
  switch (detail::readWhole<T>(s, v)) {
    case detail::WholeRead::One:
      return std::move(*v);
    case detail::WholeRead::Many:
      detail::throwRead(detail::readAmbiguous);
    default:
      detail::throwRead(detail::readNoParse);
  }
}

// The same over UTF-8 text.
template <class T>
Either<std::string, T> readEither(std::string_view s) {
  return readEither<T>(StringView(fromUtf8(s)));
}
template <class T>
std::optional<T> readMaybe(std::string_view s) {
  return readMaybe<T>(StringView(fromUtf8(s)));
}
template <class T>
T read(std::string_view s) {
  return read<T>(StringView(fromUtf8(s)));
}

// ---- helpers for the readers of constructors -------------------------------------------

namespace detail {
template <class A>
ReadPrec<std::tuple<A>> readSeq(ReadPrec<A> p) {
  return p.map([](A a) { return std::tuple<A>(std::move(a)); });
}
template <class A, class B, class... R>
auto readSeq(ReadPrec<A> p, ReadPrec<B> q, ReadPrec<R>... rs) {
  auto rest = readSeq(std::move(q), std::move(rs)...);
  using Rest = typename decltype(rest)::value_type;
  return p.bind([rest](A a) {
    return rest.map([a = std::move(a)](Rest t) { return std::tuple_cat(std::tuple<A>(a), std::move(t)); });
  });
}
// p1 "," p2 "," ... pn
template <class A>
ReadPrec<std::tuple<A>> readSeqSep(const ReadPrec<std::monostate>&, ReadPrec<A> p) {
  return readSeq(std::move(p));
}
template <class A, class B, class... R>
auto readSeqSep(const ReadPrec<std::monostate>& sep, ReadPrec<A> p, ReadPrec<B> q, ReadPrec<R>... rs) {
  auto rest = readSeqSep(sep, std::move(q), std::move(rs)...);
  using Rest = typename decltype(rest)::value_type;
  return p.followedBy(sep).bind([rest](A a) {
    return rest.map([a = std::move(a)](Rest t) { return std::tuple_cat(std::tuple<A>(a), std::move(t)); });
  });
}
}  // namespace detail

// A prefix constructor: its name, then each field at precedence 11; the
// application needs precedence 10 or less. A constructor without fields
// reads at every precedence. Enclose the alternatives of a type in parens.
template <class F, class... A>
auto readCon(String name, F f, ReadPrec<A>... fields) {
  using T = std::decay_t<std::invoke_result_t<const F&, A&&...>>;
  if constexpr (sizeof...(A) == 0) {
    return expectName(name).map([f = std::move(f)](std::monostate) { return f(); });
  } else {
    return prec(10, expectName(name)
                        .then(detail::readSeq(step(std::move(fields))...))
                        .map([f = std::move(f)](std::tuple<A...> t) -> T { return std::apply(f, std::move(t)); }));
  }
}

// A record field "name = value", the value at precedence 0.
template <class T>
ReadPrec<T> readField(StringView name, ReadPrec<T> value) {
  return expectName(name).then(expectP(Lexeme::punc(U"="))).then(reset(std::move(value)));
}

// A record "Con {f1 = v1, f2 = v2}" from readField parsers, at precedence 11
// or less. Enclose the alternatives of a type in parens.
template <class F, class A0, class... A>
auto readRecord(String name, F f, ReadPrec<A0> field0, ReadPrec<A>... fields) {
  using T = std::decay_t<std::invoke_result_t<const F&, A0&&, A&&...>>;
  return prec(11, expectName(name)
                      .then(expectP(Lexeme::punc(U"{")))
                      .then(detail::readSeqSep(expectP(Lexeme::punc(U",")), std::move(field0), std::move(fields)...))
                      .followedBy(expectP(Lexeme::punc(U"}")))
                      .map([f = std::move(f)](std::tuple<A0, A...> t) -> T { return std::apply(f, std::move(t)); }));
}

// An infix constructor "l op r" of precedence p, both sides at p + 1. The
// operator is a symbol, or an identifier in backquotes.
template <class F, class L, class R>
auto readInfixCon(int p, String op, F f, ReadPrec<L> l, ReadPrec<R> r) {
  using T = std::decay_t<std::invoke_result_t<const F&, L&&, R&&>>;
  ReadPrec<std::monostate> opP;
  if (!op.empty() &&
      (op[0] == U':' || !(op[0] == U'_' || (op[0] >= U'a' && op[0] <= U'z') || (op[0] >= U'A' && op[0] <= U'Z'))))
    opP = expectP(Lexeme::symbol(op));
  else
    opP = expectP(Lexeme::punc(U"`")).then(expectName(op)).then(expectP(Lexeme::punc(U"`")));
  return prec(p, detail::readSeq(step(std::move(l)), opP.then(step(std::move(r))))
                     .map([f = std::move(f)](std::tuple<L, R> t) -> T { return std::apply(f, std::move(t)); }));
}

// The readers of the lifted interfaces: parens(prec(10, reader)).
template <class T>
ReadPrec<T> readData(ReadPrec<T> reader) {
  return parens(prec(10, std::move(reader)));
}
// name, then one field at precedence 11, given to cons.
template <class A, class F>
auto readUnaryWith(ReadPrec<A> rp, String name, F cons) {
  return expectName(name).then(step(std::move(rp))).map(std::move(cons));
}
// name, then two fields at precedence 11, given to cons.
template <class A, class B, class F>
auto readBinaryWith(ReadPrec<A> rp1, ReadPrec<B> rp2, String name, F cons) {
  using T = std::decay_t<std::invoke_result_t<const F&, A&&, B&&>>;
  return expectName(name)
      .then(detail::readSeq(step(std::move(rp1)), step(std::move(rp2))))
      .map([cons = std::move(cons)](std::tuple<A, B> t) -> T { return std::apply(cons, std::move(t)); });
}

// The same over list-of-successes functions. g: (const String&) -> parses.
// With b, at least one pair of parentheses is required; else any number.
template <class G>
auto readParen(bool b, G g) {
  using R = std::decay_t<std::invoke_result_t<const G&, const String&>>;
  using T = typename R::value_type::first_type;
  ReadPrec<T> inner([g = std::move(g)](StringView in, std::size_t pos, int, ReadResults<T>& out) {
    const String rest(in.substr(pos));
    for (auto& [x, r] : g(rest))
      if (r.size() <= rest.size()) out.emplace_back(std::move(x), in.size() - r.size());
  });
  ReadPrec<T> any = parens(inner);
  ReadPrec<T> p = b ? paren(any) : any;
  return ReadS<T>([p](const String& s) { return readPrec_to_S(p, minPrec, StringView(s)); });
}
// readParen (d > 10), then one lexeme's text given with the rest to reader:
// (const String& word, const String& rest) -> parses.
template <class F>
auto readsData(F reader, int d) {
  using R = std::decay_t<std::invoke_result_t<const F&, const String&, const String&>>;
  using T = typename R::value_type::first_type;
  return readParen(d > 10, [reader = std::move(reader)](const String& s) {
    std::vector<std::pair<T, String>> out;
    for (auto& [word, rest] : lex(s))
      for (auto& r : reader(word, rest)) out.push_back(std::move(r));
    return out;
  });
}
// When word is name, the field read by rp at precedence 11 and given to cons.
// rp: (int, const String&) -> parses.
template <class RP, class F>
auto readsUnaryWith(RP rp, StringView name, F cons, const String& word, const String& s) {
  using R = std::decay_t<std::invoke_result_t<const RP&, int, const String&>>;
  using A = typename R::value_type::first_type;
  using T = std::decay_t<std::invoke_result_t<const F&, A&&>>;
  std::vector<std::pair<T, String>> out;
  if (word != name) return out;
  for (auto& [x, rest] : rp(11, s)) out.emplace_back(cons(std::move(x)), std::move(rest));
  return out;
}
template <class RP1, class RP2, class F>
auto readsBinaryWith(RP1 rp1, RP2 rp2, StringView name, F cons, const String& word, const String& s) {
  using R1 = std::decay_t<std::invoke_result_t<const RP1&, int, const String&>>;
  using R2 = std::decay_t<std::invoke_result_t<const RP2&, int, const String&>>;
  using A = typename R1::value_type::first_type;
  using B = typename R2::value_type::first_type;
  using T = std::decay_t<std::invoke_result_t<const F&, A&&, B&&>>;
  std::vector<std::pair<T, String>> out;
  if (word != name) return out;
  for (auto& [x, r1] : rp1(11, s))
    for (auto& [y, r2] : rp2(11, r1)) out.emplace_back(cons(A(x), std::move(y)), std::move(r2));
  return out;
}

// ---- instances -------------------------------------------------------------------------

namespace detail {
template <class T>
inline constexpr bool isReadMachineInt =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

// The low 64 bits of a whole number, negated in two's complement after "-".
ReadPrec<std::uint64_t> readWrappedInteger();
ReadPrec<double> readDouble();
ReadPrec<float> readFloat();
ReadPrec<Char> readChar();
ReadPrec<String> readString();
ReadPrec<bool> readBool();
ReadPrec<Ordering> readOrdering();
ReadPrec<std::monostate> readUnit();
}  // namespace detail

// Machine integers and words: out-of-range literals keep their low bits.
template <class T>
struct Read<T, std::enable_if_t<detail::isReadMachineInt<T>>> : ReadDefaults<T> {
  static ReadPrec<T> readPrec() {
    static constinit Kern::Once<const ReadPrec<T>> p;
    return p.get([] { return detail::readWrappedInteger().map([](std::uint64_t v) { return static_cast<T>(v); }); });
  }
};

template <>
struct Read<double> : ReadDefaults<double> {
  static ReadPrec<double> readPrec() { return detail::readDouble(); }
};
template <>
struct Read<float> : ReadDefaults<float> {
  static ReadPrec<float> readPrec() { return detail::readFloat(); }
};
template <>
struct Read<bool> : ReadDefaults<bool> {
  static ReadPrec<bool> readPrec() { return detail::readBool(); }
};
template <>
struct Read<Ordering> : ReadDefaults<Ordering> {
  static ReadPrec<Ordering> readPrec() { return detail::readOrdering(); }
};
template <>
struct Read<std::monostate> : ReadDefaults<std::monostate> {
  static ReadPrec<std::monostate> readPrec() { return detail::readUnit(); }
};
template <>
struct Read<std::tuple<>> : ReadDefaults<std::tuple<>> {
  static ReadPrec<std::tuple<>> readPrec() {
    static constinit Kern::Once<const ReadPrec<std::tuple<>>> p;
    return p.get([] { return detail::readUnit().map([](std::monostate) { return std::tuple<>(); }); });
  }
};

// A character literal; a list of characters is a string literal or the list form.
template <>
struct Read<Char> {
  static ReadPrec<Char> readPrec() { return detail::readChar(); }
  static ReadPrec<std::vector<Char>> readListPrec() {
    static constinit Kern::Once<const ReadPrec<std::vector<Char>>> p;
    return p.get(
        [] { return detail::readString().map([](String s) { return std::vector<Char>(s.begin(), s.end()); }); });
  }
};
template <>
struct Read<String> : ReadDefaults<String> {
  static ReadPrec<String> readPrec() { return detail::readString(); }
};
// UTF-8 text, read as a string.
template <>
struct Read<std::string> : ReadDefaults<std::string> {
  static ReadPrec<std::string> readPrec() {
    static constinit Kern::Once<const ReadPrec<std::string>> p;
    return p.get([] { return detail::readString().map([](String s) { return toUtf8(s); }); });
  }
};

template <class T>
struct Read<std::vector<T>> : ReadDefaults<std::vector<T>> {
  static ReadPrec<std::vector<T>> readPrec() {
    static constinit Kern::Once<const ReadPrec<std::vector<T>>> p;
    return p.get([] { return Read<T>::readListPrec(); });
  }
};

// Tuples: "(a,b)", elements at precedence 0.
template <class A, class B>
struct Read<std::pair<A, B>> : ReadDefaults<std::pair<A, B>> {
  static ReadPrec<std::pair<A, B>> readPrec() {
    static constinit Kern::Once<const ReadPrec<std::pair<A, B>>> p;
    return p.get([] {
      return parens(paren(detail::readSeqSep(expectP(Lexeme::punc(U",")), Read<A>::readPrec(), Read<B>::readPrec())
                              .map([](std::tuple<A, B> t) {
                                return std::pair<A, B>(std::move(std::get<0>(t)), std::move(std::get<1>(t)));
                              })));
    });
  }
};
template <class A0, class A1, class... A>
struct Read<std::tuple<A0, A1, A...>> : ReadDefaults<std::tuple<A0, A1, A...>> {
  static ReadPrec<std::tuple<A0, A1, A...>> readPrec() {
    static constinit Kern::Once<const ReadPrec<std::tuple<A0, A1, A...>>> p;
    return p.get([] {
      return parens(paren(detail::readSeqSep(expectP(Lexeme::punc(U",")), Read<A0>::readPrec(), Read<A1>::readPrec(),
                                             Read<A>::readPrec()...)));
    });
  }
};

// "Nothing" or "Just x", x at precedence 11.
template <class T>
struct Read<std::optional<T>> : ReadDefaults<std::optional<T>> {
  static ReadPrec<std::optional<T>> readPrec() {
    static constinit Kern::Once<const ReadPrec<std::optional<T>>> p;
    return p.get([] {
      return parens(alt(readCon(U"Nothing", [] { return std::optional<T>(); }),
                        readCon(
                            U"Just", [](T x) { return std::optional<T>(std::move(x)); }, Read<T>::readPrec())));
    });
  }
};

template <class L, class R>
struct Read<Either<L, R>> : ReadDefaults<Either<L, R>> {
  static ReadPrec<Either<L, R>> readPrec() {
    static constinit Kern::Once<const ReadPrec<Either<L, R>>> p;
    return p.get([] {
      return parens(alt(readCon(
                            U"Left", [](L x) { return Either<L, R>::left(std::move(x)); }, Read<L>::readPrec()),
                        readCon(
                            U"Right", [](R x) { return Either<L, R>::right(std::move(x)); }, Read<R>::readPrec())));
    });
  }
};

// "x :| [y, z]", infix of precedence 5.
template <class T>
struct Read<NonEmpty<T>> : ReadDefaults<NonEmpty<T>> {
  static ReadPrec<NonEmpty<T>> readPrec() {
    static constinit Kern::Once<const ReadPrec<NonEmpty<T>>> p;
    return p.get([] {
      return parens(readInfixCon(
          5, U":|",
          [](T h, std::vector<T> t) {
            return NonEmpty<T>{std::move(h), std::move(t)};
          },
          Read<T>::readPrec(), Read<std::vector<T>>::readPrec()));
    });
  }
};

}  // namespace Kern
