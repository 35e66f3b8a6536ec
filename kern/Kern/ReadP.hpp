// List-of-successes parsers: ReadP<T> over a text, and ReadPrec<T>, the same
// indexed by the precedence of the surrounding context.
//
// A parser reads the one input text by index (nothing is copied while it
// runs) and yields every way it can succeed: a value and the index where the
// rest of the text begins. Running a parser is not committed: `alt` keeps the
// results of both sides; `altLeft` uses its right side only when the left
// side has no result at all.
//
// Order of results. readP_to_S and readPrec_to_S give the results ordered by
// the amount of text consumed, least first; results that consumed the same
// amount keep the order of the alternatives that made them (left before
// right, and for a sequence the order of the first parser's results).
//
// Parsers are immutable values that share their insides: copying one is a
// reference-count increment. A parser for a recursive grammar refers to
// itself through delayP, which builds its body on first use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Kern/Char.hpp"

namespace Kern {

// What a parser yields: each value with the index of the rest of the input.
template <class T>
using ReadResults = std::vector<std::pair<T, std::size_t>>;

// The classic list-of-successes function: every parse with the rest of the text.
template <class T>
using ReadS = std::function<std::vector<std::pair<T, String>>(const String&)>;

template <class T>
class ReadP;
template <class T>
class ReadPrec;

namespace detail {
template <class X>
struct IsReadP : std::false_type {};
template <class X>
struct IsReadP<ReadP<X>> : std::true_type {};
template <class X>
struct IsReadPrec : std::false_type {};
template <class X>
struct IsReadPrec<ReadPrec<X>> : std::true_type {};
struct ParserIdentity;

// Results ordered by the input consumed, ties in the order they were made.
template <class T>
void sortByPosition(ReadResults<T>& rs) {
  std::stable_sort(rs.begin(), rs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

template <class T>
std::vector<std::pair<T, String>> withRest(ReadResults<T>&& rs, StringView in) {
  sortByPosition(rs);
  std::vector<std::pair<T, String>> out;
  out.reserve(rs.size());
  for (auto& [x, pos] : rs) out.emplace_back(std::move(x), String(in.substr(pos)));
  return out;
}

// x at each end position of `ends`, in order; x itself moves into the last.
template <class T, class U>
void emitAtEnds(T& x, const ReadResults<U>& ends, ReadResults<T>& out) {
  for (std::size_t i = 0; i < ends.size(); ++i) {
    if (i + 1 == ends.size())
      out.emplace_back(std::move(x), ends[i].second);
    else
      out.emplace_back(x, ends[i].second);
  }
}
}  // namespace detail

// ---- ReadP -------------------------------------------------------------------

template <class T>
class ReadP {
 public:
  using value_type = T;
  using Fn = std::function<void(StringView in, std::size_t pos, ReadResults<T>& out)>;

  // The parser without results (pfail).
  ReadP() = default;
  // From a function that appends its results to `out`.
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, ReadP> &&
           std::is_invocable_v<const F&, StringView, std::size_t, ReadResults<T>&>) explicit ReadP(F f)
      : f_(std::make_shared<const Fn>(std::move(f))) {}

  void run(StringView in, std::size_t pos, ReadResults<T>& out) const {
    if (f_) (*f_)(in, pos, out);
  }

  static ReadP pure(T x) {
    return ReadP([x = std::move(x)](StringView, std::size_t pos, ReadResults<T>& out) { out.emplace_back(x, pos); });
  }

  // fmap: f applied to every result.
  template <class F>
  auto map(F f) const {
    using U = std::decay_t<std::invoke_result_t<const F&, T&&>>;
    return ReadP<U>([p = *this, f = std::move(f)](StringView in, std::size_t pos, ReadResults<U>& out) {
      ReadResults<T> tmp;
      p.run(in, pos, tmp);
      out.reserve(out.size() + tmp.size());
      for (auto& [x, q] : tmp) out.emplace_back(f(std::move(x)), q);
    });
  }

  // >>=: for every result x, the results of f(x) on the rest.
  template <class F>
  auto bind(F f) const {
    using P = std::decay_t<std::invoke_result_t<const F&, T&&>>;
    static_assert(detail::IsReadP<P>::value, "bind: the function must return a ReadP");
    using U = typename P::value_type;
    return ReadP<U>([p = *this, f = std::move(f)](StringView in, std::size_t pos, ReadResults<U>& out) {
      ReadResults<T> tmp;
      p.run(in, pos, tmp);
      for (auto& [x, q] : tmp) f(std::move(x)).run(in, q, out);
    });
  }

  // >>: this, then q; q's results.
  template <class U>
  ReadP<U> then(ReadP<U> q) const {
    return ReadP<U>([p = *this, q = std::move(q)](StringView in, std::size_t pos, ReadResults<U>& out) {
      ReadResults<T> tmp;
      p.run(in, pos, tmp);
      for (auto& r : tmp) q.run(in, r.second, out);
    });
  }

  // <*: this, then q; this parser's results at the positions after q.
  template <class U>
  ReadP followedBy(ReadP<U> q) const {
    return ReadP([p = *this, q = std::move(q)](StringView in, std::size_t pos, ReadResults<T>& out) {
      ReadResults<T> tmp;
      p.run(in, pos, tmp);
      ReadResults<U> after;
      for (auto& [x, at] : tmp) {
        after.clear();
        q.run(in, at, after);
        detail::emitAtEnds(x, after, out);
      }
    });
  }

 private:
  std::shared_ptr<const Fn> f_;
};

template <class T>
ReadP<std::decay_t<T>> pureP(T&& x) {
  return ReadP<std::decay_t<T>>::pure(std::forward<T>(x));
}

template <class T>
ReadP<T> pfail() {
  return ReadP<T>();
}

// +++: every result of p and every result of q.
template <class T>
ReadP<T> alt(ReadP<T> p, ReadP<T> q) {
  return ReadP<T>([p = std::move(p), q = std::move(q)](StringView in, std::size_t pos, ReadResults<T>& out) {
    p.run(in, pos, out);
    q.run(in, pos, out);
  });
}
template <class T>
ReadP<T> operator|(ReadP<T> p, ReadP<T> q) {
  return alt(std::move(p), std::move(q));
}

// <++: the results of p; those of q only when p has none.
template <class T>
ReadP<T> altLeft(ReadP<T> p, ReadP<T> q) {
  return ReadP<T>([p = std::move(p), q = std::move(q)](StringView in, std::size_t pos, ReadResults<T>& out) {
    const std::size_t before = out.size();
    p.run(in, pos, out);
    if (out.size() == before) q.run(in, pos, out);
  });
}

// Every result of every parser, in order; no parser gives no result.
template <class T>
ReadP<T> choice(std::vector<ReadP<T>> ps) {
  return ReadP<T>([ps = std::move(ps)](StringView in, std::size_t pos, ReadResults<T>& out) {
    for (const auto& p : ps) p.run(in, pos, out);
  });
}

// How deeply delayed parsers may run inside one another on one thread; a
// text nested deeper has no parse (rather than exhausting the stack).
inline constexpr int maxReadNesting = 1000;

namespace detail {
// This thread's count of delayed parsers running inside one another.
int& readNesting() noexcept;

struct NestingGuard {
  NestingGuard() noexcept : ok(++readNesting() <= maxReadNesting) {}
  ~NestingGuard() { --readNesting(); }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  bool ok;
};
}  // namespace detail

// What a reader builds beyond what its text spells out (the positions of an
// array that no pair of the text names) is memory no input paid for. A read
// has one budget for all of it, taken by every value that needs some, so
// that values nested in one another cannot multiply it: unpaidAllowance
// units, and one more per character of the text. readP_to_S,
// readPrec_to_S and the readers of whole texts (read, readMaybe, readEither,
// readFrom) each run one read.
inline constexpr std::int64_t unpaidAllowance = std::int64_t(1) << 20;
// Takes n units for the value read from in[from, to) out of the budget of
// the read running on this thread; false, taking nothing, when fewer are
// left. A piece of text read again (a parser that tries alternatives, or a
// read inside another over the rest of the text, may read it more than
// once) takes only what it asks beyond what it took before; a read inside
// another over a text of its own (a string the outer one decoded) takes
// for its pieces apart, however alike the texts look. Inside a read, a
// parser run by hand over part of a read's text is known as that text; one
// run over a text no read names (a string the outer read decoded) takes
// every request in full, since nothing tells it apart from an alike text
// that stood at the same place before. A parser run by
// itself (not through one of the readers above) measures each n against
// unpaidAllowance alone.
[[nodiscard]] bool takeUnpaid(StringView in, std::size_t from, std::size_t to, std::int64_t n);

namespace detail {
struct UnpaidSpans;

// The budget of one read for the time it runs. The outermost read owns it;
// a read that runs inside another takes from the outer one's and names its
// text there, so that pieces of different texts are charged apart even
// where they look alike, while a copy of the rest of a text (what the
// list-of-successes bridges hand on) is known as that text.
class UnpaidScope {
 public:
  explicit UnpaidScope(StringView text) noexcept;
  ~UnpaidScope();
  UnpaidScope(const UnpaidScope&) = delete;
  UnpaidScope& operator=(const UnpaidScope&) = delete;

  // This thread's running read's budget, or null outside a read.
  static UnpaidScope*& current() noexcept;

  // The outermost read's: what is left, and what each piece of text took
  // (made when the first one takes some).
  std::int64_t left = 0;
  std::unique_ptr<UnpaidSpans> spans;
  std::uint64_t lastText = 0;

  UnpaidScope* outer = nullptr;
  UnpaidScope* root = this;
  const Char* begin;     // where this read's text begins
  const Char* end;       // and ends
  std::uint64_t text = 0;  // which text it is, within the outermost read
};

// For its lifetime, `copy` (the rest of `in` from some position on) is
// known to the running read as the text `in` itself.
class UnpaidCopyOf {
 public:
  UnpaidCopyOf(StringView in, StringView copy) noexcept;
  ~UnpaidCopyOf();
  UnpaidCopyOf(const UnpaidCopyOf&) = delete;
  UnpaidCopyOf& operator=(const UnpaidCopyOf&) = delete;

  // The copies known now, innermost first.
  static UnpaidCopyOf*& current() noexcept;

  UnpaidCopyOf* outer = nullptr;
  const Char* data = nullptr;
  std::size_t size = 0;
  std::uint64_t text = 0;
  bool installed = false;
};

// The body of a delayed parser, built once; the cell is shared by the copies.
template <class F, class P>
struct DelayCell {
  explicit DelayCell(F f) : make(std::move(f)) {}
  const P& body() {
    std::call_once(once, [this] { built.emplace(make()); });
    return *built;
  }
  F make;
  std::once_flag once;
  std::optional<P> built;
};
}  // namespace detail

// A parser whose body is made on first use (for grammars that refer to
// themselves: a parser may use itself through delayP). Each run counts
// towards maxReadNesting.
template <class F>
auto delayP(F f) {
  using P = std::decay_t<std::invoke_result_t<F&>>;
  using T = typename P::value_type;
  auto cell = std::make_shared<detail::DelayCell<F, P>>(std::move(f));
  if constexpr (detail::IsReadP<P>::value) {
    return ReadP<T>([cell](StringView in, std::size_t pos, ReadResults<T>& out) {
      detail::NestingGuard guard;
      if (guard.ok) cell->body().run(in, pos, out);
    });
  } else {
    static_assert(detail::IsReadPrec<P>::value, "delayP: the function must return a ReadP or a ReadPrec");
    return ReadPrec<T>([cell](StringView in, std::size_t pos, int d, ReadResults<T>& out) {
      detail::NestingGuard guard;
      if (guard.ok) cell->body().run(in, pos, d, out);
    });
  }
}

// ---- primitive parsers (Read.cpp) ---------------------------------------------

// The next character.
ReadP<Char> get();
// The rest of the input, without consuming it. The view refers to the text
// being parsed and is valid only while the parse runs.
ReadP<StringView> look();
// Succeeds only at the end of the input.
ReadP<std::monostate> eof();
// Skips white space (isSpace).
ReadP<std::monostate> skipSpaces();
// The character c.
ReadP<Char> char_(Char c);
// The exact text s; yields s.
ReadP<String> string(String s);

// A character for which pred holds.
template <class Pred>
ReadP<Char> satisfy(Pred pred) {
  return ReadP<Char>([pred = std::move(pred)](StringView in, std::size_t pos, ReadResults<Char>& out) {
    if (pos < in.size() && pred(in[pos])) out.emplace_back(in[pos], pos + 1);
  });
}

// The longest prefix, possibly empty, of characters for which pred holds
// (one result only: it does not backtrack into shorter prefixes).
template <class Pred>
ReadP<String> munch(Pred pred) {
  return ReadP<String>([pred = std::move(pred)](StringView in, std::size_t pos, ReadResults<String>& out) {
    std::size_t end = pos;
    while (end < in.size() && pred(in[end])) ++end;
    out.emplace_back(String(in.substr(pos, end - pos)), end);
  });
}

// As munch, with at least one character.
template <class Pred>
ReadP<String> munch1(Pred pred) {
  return ReadP<String>([pred = std::move(pred)](StringView in, std::size_t pos, ReadResults<String>& out) {
    std::size_t end = pos;
    while (end < in.size() && pred(in[end])) ++end;
    if (end != pos) out.emplace_back(String(in.substr(pos, end - pos)), end);
  });
}

namespace detail {
// Repeats p from the given states, yielding every state reached (the given
// ones too when emitFirst). A repetition of p that consumes nothing is not
// continued, so a p that can succeed on empty input cannot loop forever.
template <class T>
void repeatFrom(const ReadP<T>& p, StringView in, std::vector<std::pair<std::vector<T>, std::size_t>> states,
                bool emitFirst, ReadResults<std::vector<T>>& out) {
  bool emit = emitFirst;
  ReadResults<T> step;
  std::vector<std::pair<std::vector<T>, std::size_t>> next;
  while (!states.empty()) {
    next.clear();
    for (auto& [acc, at] : states) {
      step.clear();
      p.run(in, at, step);
      for (auto& [x, q] : step) {
        if (q == at) continue;
        std::vector<T> grown;
        grown.reserve(acc.size() + 1);
        grown = acc;
        grown.push_back(std::move(x));
        next.emplace_back(std::move(grown), q);
      }
      if (emit) out.emplace_back(std::move(acc), at);
    }
    emit = true;
    std::swap(states, next);
  }
}
}  // namespace detail

// Zero or more p: every number of repetitions, fewest first.
template <class T>
ReadP<std::vector<T>> many(ReadP<T> p) {
  return ReadP<std::vector<T>>([p = std::move(p)](StringView in, std::size_t pos, ReadResults<std::vector<T>>& out) {
    detail::repeatFrom(p, in, {{std::vector<T>{}, pos}}, true, out);
  });
}

// One or more p.
template <class T>
ReadP<std::vector<T>> many1(ReadP<T> p) {
  return ReadP<std::vector<T>>([p = std::move(p)](StringView in, std::size_t pos, ReadResults<std::vector<T>>& out) {
    detail::repeatFrom(p, in, {{std::vector<T>{}, pos}}, false, out);
  });
}

// One or more p separated by sep.
template <class T, class S>
ReadP<std::vector<T>> sepBy1(ReadP<T> p, ReadP<S> sep) {
  return ReadP<std::vector<T>>(
      [p, rest = sep.then(p)](StringView in, std::size_t pos, ReadResults<std::vector<T>>& out) {
        ReadResults<T> first;
        p.run(in, pos, first);
        std::vector<std::pair<std::vector<T>, std::size_t>> states;
        states.reserve(first.size());
        for (auto& [x, q] : first) states.emplace_back(std::vector<T>{std::move(x)}, q);
        detail::repeatFrom(rest, in, std::move(states), true, out);
      });
}

// Zero or more p separated by sep.
template <class T, class S>
ReadP<std::vector<T>> sepBy(ReadP<T> p, ReadP<S> sep) {
  return alt(sepBy1(std::move(p), std::move(sep)), ReadP<std::vector<T>>::pure({}));
}

// open, p, close; p's value.
template <class O, class C, class T>
ReadP<T> between(ReadP<O> open, ReadP<C> close, ReadP<T> p) {
  return open.then(std::move(p).followedBy(std::move(close)));
}

// p, or x without consuming anything (both, when p succeeds).
template <class T>
ReadP<T> option(T x, ReadP<T> p) {
  return alt(std::move(p), ReadP<T>::pure(std::move(x)));
}

// p or nothing, the value dropped.
template <class T>
ReadP<std::monostate> optional(ReadP<T> p) {
  return alt(std::move(p).then(ReadP<std::monostate>::pure({})), ReadP<std::monostate>::pure({}));
}

// Every parse of the whole p on s, each with the rest of s (in the order above).
template <class T>
std::vector<std::pair<T, String>> readP_to_S(const ReadP<T>& p, StringArg s) {
  const detail::UnpaidScope budget(s);
  ReadResults<T> rs;
  p.run(s, 0, rs);
  return detail::withRest(std::move(rs), s);
}
template <class T>
ReadS<T> readP_to_S(ReadP<T> p) {
  return [p = std::move(p)](const String& s) { return readP_to_S(p, StringView(s)); };
}

// A parser from a list-of-successes function: it is given the rest of the
// input, and each rest it returns must be a suffix of what it was given.
template <class T>
ReadP<T> readS_to_P(ReadS<T> f) {
  return ReadP<T>([f = std::move(f)](StringView in, std::size_t pos, ReadResults<T>& out) {
    const String rest(in.substr(pos));
    const detail::UnpaidCopyOf same(in, rest);
    for (auto& [x, r] : f(rest)) {
      if (r.size() > rest.size()) continue;
      out.emplace_back(std::move(x), in.size() - r.size());
    }
  });
}

// ---- ReadPrec ------------------------------------------------------------------

namespace detail {
// What tells two parsers apart: copies of one parser share it.
struct ParserIdentity {
  template <class T>
  static const void* of(const ReadPrec<T>& p) noexcept {
    return p.f_.get();
  }
};
}  // namespace detail

// The lowest precedence, that of a whole text.
inline constexpr int minPrec = 0;

template <class T>
class ReadPrec {
 public:
  using value_type = T;
  using Fn = std::function<void(StringView in, std::size_t pos, int d, ReadResults<T>& out)>;

  // The parser without results.
  ReadPrec() = default;
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, ReadPrec> &&
           std::is_invocable_v<const F&, StringView, std::size_t, int, ReadResults<T>&>) explicit ReadPrec(F f)
      : f_(std::make_shared<const Fn>(std::move(f))) {}

  void run(StringView in, std::size_t pos, int d, ReadResults<T>& out) const {
    if (f_) (*f_)(in, pos, d, out);
  }

  static ReadPrec pure(T x) {
    return ReadPrec(
        [x = std::move(x)](StringView, std::size_t pos, int, ReadResults<T>& out) { out.emplace_back(x, pos); });
  }

  template <class F>
  auto map(F f) const {
    using U = std::decay_t<std::invoke_result_t<const F&, T&&>>;
    return ReadPrec<U>([p = *this, f = std::move(f)](StringView in, std::size_t pos, int d, ReadResults<U>& out) {
      ReadResults<T> tmp;
      p.run(in, pos, d, tmp);
      out.reserve(out.size() + tmp.size());
      for (auto& [x, q] : tmp) out.emplace_back(f(std::move(x)), q);
    });
  }

  // f(x) runs at the same precedence as this parser.
  template <class F>
  auto bind(F f) const {
    using P = std::decay_t<std::invoke_result_t<const F&, T&&>>;
    static_assert(detail::IsReadPrec<P>::value, "bind: the function must return a ReadPrec");
    using U = typename P::value_type;
    return ReadPrec<U>([p = *this, f = std::move(f)](StringView in, std::size_t pos, int d, ReadResults<U>& out) {
      ReadResults<T> tmp;
      p.run(in, pos, d, tmp);
      for (auto& [x, q] : tmp) f(std::move(x)).run(in, q, d, out);
    });
  }

  template <class U>
  ReadPrec<U> then(ReadPrec<U> q) const {
    return ReadPrec<U>([p = *this, q = std::move(q)](StringView in, std::size_t pos, int d, ReadResults<U>& out) {
      ReadResults<T> tmp;
      p.run(in, pos, d, tmp);
      for (auto& r : tmp) q.run(in, r.second, d, out);
    });
  }

  template <class U>
  ReadPrec followedBy(ReadPrec<U> q) const {
    return ReadPrec([p = *this, q = std::move(q)](StringView in, std::size_t pos, int d, ReadResults<T>& out) {
      ReadResults<T> tmp;
      p.run(in, pos, d, tmp);
      ReadResults<U> after;
      for (auto& [x, at] : tmp) {
        after.clear();
        q.run(in, at, d, after);
        detail::emitAtEnds(x, after, out);
      }
    });
  }

 private:
  friend struct detail::ParserIdentity;
  std::shared_ptr<const Fn> f_;
};

template <class T>
ReadPrec<std::decay_t<T>> purePrec(T&& x) {
  return ReadPrec<std::decay_t<T>>::pure(std::forward<T>(x));
}

template <class T>
ReadPrec<T> pfailPrec() {
  return ReadPrec<T>();
}

// A ReadP that ignores the precedence.
template <class T>
ReadPrec<T> lift(ReadP<T> p) {
  return ReadPrec<T>(
      [p = std::move(p)](StringView in, std::size_t pos, int, ReadResults<T>& out) { p.run(in, pos, out); });
}

// prec n p: fails when the surrounding precedence exceeds n, else runs p at n.
template <class T>
ReadPrec<T> prec(int n, ReadPrec<T> p) {
  return ReadPrec<T>([n, p = std::move(p)](StringView in, std::size_t pos, int d, ReadResults<T>& out) {
    if (d <= n) p.run(in, pos, n, out);
  });
}

// p at one precedence higher.
template <class T>
ReadPrec<T> step(ReadPrec<T> p) {
  return ReadPrec<T>(
      [p = std::move(p)](StringView in, std::size_t pos, int d, ReadResults<T>& out) { p.run(in, pos, d + 1, out); });
}

// p at the lowest precedence.
template <class T>
ReadPrec<T> reset(ReadPrec<T> p) {
  return ReadPrec<T>(
      [p = std::move(p)](StringView in, std::size_t pos, int, ReadResults<T>& out) { p.run(in, pos, minPrec, out); });
}

template <class T>
ReadPrec<T> alt(ReadPrec<T> p, ReadPrec<T> q) {
  return ReadPrec<T>([p = std::move(p), q = std::move(q)](StringView in, std::size_t pos, int d, ReadResults<T>& out) {
    p.run(in, pos, d, out);
    q.run(in, pos, d, out);
  });
}
template <class T>
ReadPrec<T> operator|(ReadPrec<T> p, ReadPrec<T> q) {
  return alt(std::move(p), std::move(q));
}

template <class T>
ReadPrec<T> altLeft(ReadPrec<T> p, ReadPrec<T> q) {
  return ReadPrec<T>([p = std::move(p), q = std::move(q)](StringView in, std::size_t pos, int d, ReadResults<T>& out) {
    const std::size_t before = out.size();
    p.run(in, pos, d, out);
    if (out.size() == before) q.run(in, pos, d, out);
  });
}

template <class T>
ReadPrec<T> choice(std::vector<ReadPrec<T>> ps) {
  return ReadPrec<T>([ps = std::move(ps)](StringView in, std::size_t pos, int d, ReadResults<T>& out) {
    for (const auto& p : ps) p.run(in, pos, d, out);
  });
}

// The ReadP that p is at precedence d.
template <class T>
ReadP<T> readPrec_to_P(ReadPrec<T> p, int d) {
  return ReadP<T>(
      [p = std::move(p), d](StringView in, std::size_t pos, ReadResults<T>& out) { p.run(in, pos, d, out); });
}

// A ReadPrec from a ReadP for each precedence.
template <class F>
auto readP_to_Prec(F f) {
  using P = std::decay_t<std::invoke_result_t<const F&, int>>;
  using T = typename P::value_type;
  return ReadPrec<T>(
      [f = std::move(f)](StringView in, std::size_t pos, int d, ReadResults<T>& out) { f(d).run(in, pos, out); });
}

template <class T>
std::vector<std::pair<T, String>> readPrec_to_S(const ReadPrec<T>& p, int d, StringArg s) {
  const detail::UnpaidScope budget(s);
  ReadResults<T> rs;
  p.run(s, 0, d, rs);
  return detail::withRest(std::move(rs), s);
}
template <class T>
ReadS<T> readPrec_to_S(ReadPrec<T> p, int d) {
  return [p = std::move(p), d](const String& s) { return readPrec_to_S(p, d, StringView(s)); };
}

// A ReadPrec from a list-of-successes function of the precedence, such as
// readsPrec; each rest it returns must be a suffix of the text it was given.
template <class F>
auto readS_to_Prec(F f) {
  using R = std::decay_t<std::invoke_result_t<const F&, int, const String&>>;
  using T = typename R::value_type::first_type;
  return ReadPrec<T>([f = std::move(f)](StringView in, std::size_t pos, int d, ReadResults<T>& out) {
    const String rest(in.substr(pos));
    const detail::UnpaidCopyOf same(in, rest);
    for (auto& [x, r] : f(d, rest)) {
      if (r.size() > rest.size()) continue;
      out.emplace_back(std::move(x), in.size() - r.size());
    }
  });
}

}  // namespace Kern
