// The parser-combinator layer under the URI grammar: parser state with a
// source position, the four outcomes of a run (success or failure, after
// consuming input or not), error values and their merging, sequencing,
// ordered choice, backtracking, optional steps, repetition, labels, the
// negative look-ahead and the end-of-input test, and the matchers the
// grammar bottoms out in.
//
// A parser is a value (Parser<T>) that can be copied and shared; rules that
// are constants are built once and handed out by reference.
#pragma once

#include <Kern/Char.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Network::URI::Parsec {

using Kern::Char;
using Kern::String;
using Kern::StringView;

struct SourcePos {
  StringView name;  // the source name ("" for every URI parse)
  int line = 1;
  int column = 1;
  friend bool operator==(const SourcePos& a, const SourcePos& b) {
    return a.line == b.line && a.column == b.column && a.name == b.name;
  }
  friend bool operator<(const SourcePos& a, const SourcePos& b) {
    if (a.name != b.name) return a.name < b.name;
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  }
};

// The position after c: the next tab stop of width 8 for a tab, the next
// line for a line feed, the next column otherwise.
[[nodiscard]] SourcePos updatePosChar(SourcePos p, Char c) noexcept;

enum class MessageKind { SysUnExpect, UnExpect, Expect, Message };
struct Message {
  MessageKind kind;
  String text;
  friend bool operator==(const Message&, const Message&) = default;
};

struct ParseError {
  SourcePos pos;
  std::vector<Message> messages;
  [[nodiscard]] bool isUnknown() const noexcept { return messages.empty(); }
  [[nodiscard]] bool has(MessageKind k, StringView text) const;
  // The texts of the messages of one kind, in order.
  [[nodiscard]] std::vector<String> texts(MessageKind k) const;
};

// The error with messages wins over an empty one; else the later position;
// at equal positions the messages are joined, a's first.
[[nodiscard]] ParseError mergeError(ParseError a, ParseError b);

struct State {
  StringView input;  // what is left
  SourcePos pos;
};

struct Consumed {};

template <class T>
struct Reply {
  bool consumed = false;
  bool ok = false;
  T value{};
  State state;  // on success: where the next step starts
  ParseError error;
};

template <class T>
class Parser {
 public:
  using value_type = T;
  using Fn = std::function<Reply<T>(const State&)>;
  Parser() = default;
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<Reply<T>, F&, const State&> &&
                                             !std::is_same_v<std::decay_t<F>, Parser>>>
  Parser(F f) : fn_(std::make_shared<Fn>(std::move(f))) {}
  Reply<T> operator()(const State& s) const { return (*fn_)(s); }

 private:
  std::shared_ptr<const Fn> fn_;
};

namespace detail {
template <class T>
Reply<T> emptyOk(T v, const State& s, ParseError e) {
  return Reply<T>{false, true, std::move(v), s, std::move(e)};
}
template <class T>
Reply<T> failure(bool consumed, ParseError e) {
  Reply<T> r;
  r.consumed = consumed;
  r.ok = false;
  r.error = std::move(e);
  return r;
}
// The text a message shows for a value: a character in single quotes, a
// string in double quotes, each with the standard escapes.
String quoteChar(Char c);
String quoteString(StringView s);
inline String quoted(Char c) { return quoteChar(c); }
inline String quoted(const String& s) { return quoteString(s); }
inline String quoted(std::monostate) { return U"()"; }
}  // namespace detail

// ---- building blocks ---------------------------------------------------------

// Success without consuming, with an empty error at the current position.
template <class T>
Parser<T> pure(T v) {
  return [v = std::move(v)](const State& s) { return detail::emptyOk(v, s, ParseError{s.pos, {}}); };
}

// Sequencing: k(x) runs on the state p left; consumed when either step
// consumed; an error of p is merged into that of a step that consumed nothing.
template <class T, class K, class U = typename std::invoke_result_t<K&, const T&>::value_type>
Parser<U> bind(Parser<T> p, K k) {
  return [p = std::move(p), k = std::move(k)](const State& s) -> Reply<U> {
    Reply<T> a = p(s);
    if (!a.ok) return detail::failure<U>(a.consumed, std::move(a.error));
    Reply<U> b = k(a.value)(a.state);
    if (b.consumed) return b;
    b.error = mergeError(std::move(a.error), std::move(b.error));
    b.consumed = a.consumed;
    return b;
  };
}

// p then q, the two values combined by f.
template <class T, class U, class F, class R = std::invoke_result_t<F&, T&&, U&&>>
Parser<R> seq(Parser<T> p, Parser<U> q, F f) {
  return [p = std::move(p), q = std::move(q), f = std::move(f)](const State& s) -> Reply<R> {
    Reply<T> a = p(s);
    if (!a.ok) return detail::failure<R>(a.consumed, std::move(a.error));
    Reply<U> b = q(a.state);
    if (!b.ok) {
      if (b.consumed) return detail::failure<R>(true, std::move(b.error));
      return detail::failure<R>(a.consumed, mergeError(std::move(a.error), std::move(b.error)));
    }
    Reply<R> r{a.consumed || b.consumed, true, f(std::move(a.value), std::move(b.value)), b.state,
               b.consumed ? std::move(b.error) : mergeError(std::move(a.error), std::move(b.error))};
    return r;
  };
}
template <class T, class U>
Parser<U> then(Parser<T> p, Parser<U> q) {
  return seq(std::move(p), std::move(q), [](T&&, U&& b) { return std::move(b); });
}
template <class T, class U>
Parser<T> before(Parser<T> p, Parser<U> q) {
  return seq(std::move(p), std::move(q), [](T&& a, U&&) { return std::move(a); });
}
// Two strings, joined.
Parser<String> cat(Parser<String> p, Parser<String> q);
Parser<String> cat(std::vector<Parser<String>> ps);

template <class T, class F, class R = std::invoke_result_t<F&, T&&>>
Parser<R> fmap(F f, Parser<T> p) {
  return [p = std::move(p), f = std::move(f)](const State& s) -> Reply<R> {
    Reply<T> a = p(s);
    if (!a.ok) return detail::failure<R>(a.consumed, std::move(a.error));
    return Reply<R>{a.consumed, true, f(std::move(a.value)), a.state, std::move(a.error)};
  };
}

// Ordered choice: q runs only when p failed without consuming; the errors
// are merged when q consumes nothing either.
template <class T>
Parser<T> orElse(Parser<T> p, Parser<T> q) {
  return [p = std::move(p), q = std::move(q)](const State& s) -> Reply<T> {
    Reply<T> a = p(s);
    if (a.ok || a.consumed) return a;
    Reply<T> b = q(s);
    if (b.consumed) return b;
    b.error = mergeError(std::move(a.error), std::move(b.error));
    return b;
  };
}
template <class T>
Parser<T> choice(std::vector<Parser<T>> ps) {
  Parser<T> r = ps.back();
  for (std::size_t i = ps.size() - 1; i-- > 0;) r = orElse(ps[i], r);
  return r;
}

// Backtracking: a failure after consuming becomes one without consuming.
template <class T>
Parser<T> try_(Parser<T> p) {
  return [p = std::move(p)](const State& s) -> Reply<T> {
    Reply<T> a = p(s);
    if (!a.ok) a.consumed = false;
    return a;
  };
}

// The default d, without consuming, when p fails without consuming.
template <class T>
Parser<T> option(T d, Parser<T> p) {
  return orElse(std::move(p), pure(std::move(d)));
}

// Zero or more runs, stopping at the first that fails without consuming; a
// run that fails after consuming fails the whole. (An item that succeeds
// without consuming also ends the repetition, rather than looping.)
template <class T>
Parser<std::vector<T>> many(Parser<T> p) {
  return [p = std::move(p)](const State& s) -> Reply<std::vector<T>> {
    std::vector<T> xs;
    State cur = s;
    bool consumed = false;
    for (;;) {
      Reply<T> a = p(cur);
      if (a.ok && a.consumed) {
        xs.push_back(std::move(a.value));
        cur = a.state;
        consumed = true;
        continue;
      }
      if (!a.ok && a.consumed) return detail::failure<std::vector<T>>(true, std::move(a.error));
      return Reply<std::vector<T>>{consumed, true, std::move(xs), cur, std::move(a.error)};
    }
  };
}
template <class T>
Parser<std::vector<T>> many1(Parser<T> p) {
  return seq(p, many(p), [](T&& x, std::vector<T>&& xs) {
    xs.insert(xs.begin(), std::move(x));
    return std::move(xs);
  });
}
// The pieces of a repetition of strings, joined.
[[nodiscard]] String concat(const std::vector<String>& xs);
Parser<String> manyCat(Parser<String> p);
Parser<String> many1Cat(Parser<String> p);

// Exactly k runs in sequence.
template <class T>
Parser<std::vector<T>> count(int k, Parser<T> p) {
  Parser<std::vector<T>> r = pure(std::vector<T>{});
  for (int i = 0; i < k; ++i)
    r = seq(std::move(r), p, [](std::vector<T>&& xs, T&& x) {
      xs.push_back(std::move(x));
      return std::move(xs);
    });
  return r;
}

// At least min and at most max runs, greedy, never backtracking; after the
// max-th no further run is tried.
template <class T>
Parser<std::vector<T>> countBetween(int min, int max, Parser<T> item) {
  return [=](const State& s) -> Reply<std::vector<T>> {
    std::vector<T> xs;
    State cur = s;
    bool consumed = false;
    ParseError err{s.pos, {}};
    for (int i = 0; i < max || i < min; ++i) {
      Reply<T> a = item(cur);
      if (!a.ok) {
        if (a.consumed || i < min)
          return detail::failure<std::vector<T>>(consumed || a.consumed,
                                                 a.consumed ? std::move(a.error) : mergeError(std::move(err), std::move(a.error)));
        err = mergeError(std::move(err), std::move(a.error));
        return Reply<std::vector<T>>{consumed, true, std::move(xs), cur, std::move(err)};
      }
      xs.push_back(std::move(a.value));
      if (a.consumed) {
        consumed = true;
        err = std::move(a.error);
      } else {
        err = mergeError(std::move(err), std::move(a.error));
      }
      cur = a.state;
    }
    return Reply<std::vector<T>>{consumed, true, std::move(xs), cur, std::move(err)};
  };
}

namespace detail {
void setExpect(ParseError& e, const std::vector<String>& labels);
}
// On a failure without consuming, and on a success without consuming whose
// error is not empty, the expected items become the labels.
template <class T>
Parser<T> labels(Parser<T> p, std::vector<String> ls) {
  return [p = std::move(p), ls = std::move(ls)](const State& s) -> Reply<T> {
    Reply<T> a = p(s);
    if (!a.consumed && (!a.ok || !a.error.isUnknown())) detail::setExpect(a.error, ls);
    return a;
  };
}
template <class T>
Parser<T> label(Parser<T> p, String l) {
  return labels(std::move(p), std::vector<String>{std::move(l)});
}

template <class T>
Parser<T> unexpected(String item) {
  return [item = std::move(item)](const State& s) {
    return detail::failure<T>(false, ParseError{s.pos, {Message{MessageKind::UnExpect, item}}});
  };
}
template <class T>
Parser<T> fail(String msg) {
  return [msg = std::move(msg)](const State& s) {
    return detail::failure<T>(false, ParseError{s.pos, {Message{MessageKind::Message, msg}}});
  };
}

// Succeeds without consuming when p fails here (after consuming or not);
// fails without consuming, the matched value as unexpected item, when p
// succeeds.
template <class T>
Parser<std::monostate> notFollowedBy(Parser<T> p) {
  Parser<std::monostate> refuse =
      bind(try_(std::move(p)), [](const T& v) { return unexpected<std::monostate>(detail::quoted(v)); });
  return try_(orElse(std::move(refuse), pure(std::monostate{})));
}

// ---- matchers ------------------------------------------------------------------

Parser<Char> satisfy(std::function<bool(Char)> pred);
Parser<Char> char_(Char c);
Parser<String> string(String s);
// Shared constants.
const Parser<Char>& hexDigit();
const Parser<Char>& digit();
const Parser<Char>& anyChar();  // does not advance the position
const Parser<String>& hexPair();
Parser<String> asString(Parser<Char> p);

// At the end of input, success without consuming; else failure without
// consuming, labelled "end of input".
const Parser<std::monostate>& eof();

// ---- running ---------------------------------------------------------------------

template <class T>
struct Result {
  std::optional<T> value;
  ParseError error;  // meaningful when there is no value
  State state;       // where the parse stopped, on success
  bool consumed = false;
};

template <class T>
Result<T> runParser(const Parser<T>& p, StringView input, StringView name = {}) {
  Reply<T> r = p(State{input, SourcePos{name, 1, 1}});
  Result<T> out;
  out.consumed = r.consumed;
  if (r.ok) {
    out.value = std::move(r.value);
    out.state = r.state;
  }
  out.error = std::move(r.error);
  return out;
}

}  // namespace Network::URI::Parsec
