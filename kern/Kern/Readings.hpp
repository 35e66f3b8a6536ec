// Nondeterministic parsers that hand every reading to a continuation.
//
// A `Readings::Reader<T>` reads a text by index and, for every way it can
// succeed, calls the continuation it was given with the value and the index
// where the rest of the text begins. Nothing is collected between steps, so
// a sequence of readers costs one call per reading and no allocation.
//
// Order of readings: depth first. A symmetric choice (`alt`) gives the
// readings of its left side before those of its right side; a sequence gives,
// for each reading of its first part in turn, the readings of the second part
// after it; an every-length run (`runs`) gives its shortest run first. Equal
// readings are kept apart: two ways to the same value are two readings.
//
// Bounded work. Every reading a primitive yields spends one step of the
// `Input`'s bound; once it is spent nothing more is yielded and the input
// says `exhausted()`, so a caller can tell "no reading" from "gave up". The
// nesting of sequences that a caller builds from outside text (one level per
// directive of a format, say) is counted with `Input::Nest`, which fails the
// reading beyond `maxDepth` rather than exhausting the stack.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Kern/Char.hpp"

namespace Kern::Readings {

// Steps a run may take by default: far above any honest text, far below
// what takes noticeable time.
inline constexpr std::size_t defaultBound = std::size_t(1) << 20;
// Nesting levels a run may enter through Input::Nest.
inline constexpr int maxDepth = 2000;

// The text of one run and the work it may still do.
class Input {
 public:
  explicit Input(StringView text, std::size_t bound = defaultBound) noexcept : text_(text), left_(bound) {}

  [[nodiscard]] StringView text() const noexcept { return text_; }
  [[nodiscard]] std::size_t size() const noexcept { return text_.size(); }
  [[nodiscard]] Char operator[](std::size_t i) const noexcept { return text_[i]; }

  // Takes one step; false (and exhausted from now on) when the bound is spent.
  [[nodiscard]] bool spend() noexcept {
    if (left_ == 0) {
      exhausted_ = true;
      return false;
    }
    --left_;
    return true;
  }
  // Takes n steps at once: what n calls of the one above would leave.
  [[nodiscard]] bool spend(std::size_t n) noexcept {
    if (left_ < n) {
      giveUp();
      return false;
    }
    left_ -= n;
    return true;
  }
  [[nodiscard]] bool exhausted() const noexcept { return exhausted_; }
  // The steps still to take.
  [[nodiscard]] std::size_t left() const noexcept { return left_; }
  // Spends the whole bound: nothing more is yielded.
  void giveUp() noexcept {
    left_ = 0;
    exhausted_ = true;
  }

  // One level deeper, for a caller that keeps its own stack of levels:
  // false (and the input exhausted) past maxDepth. Every enter, refused or
  // not, is matched by one leave.
  [[nodiscard]] bool enter() noexcept {
    if (++depth_ <= maxDepth) return true;
    exhausted_ = true;
    return false;
  }
  void leave() noexcept { --depth_; }

  // One level deeper while it lives; `ok` is false (and the input exhausted)
  // past maxDepth.
  class Nest {
   public:
    explicit Nest(Input& in) noexcept : in_(in), ok(in.enter()) {}
    ~Nest() { in_.leave(); }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    Input& in_;

   public:
    const bool ok;
  };

 private:
  StringView text_;
  std::size_t left_;
  int depth_ = 0;
  bool exhausted_ = false;
};

// A non-owning reference to a continuation taking (value, index of the rest).
template <class T>
class Emit {
 public:
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, Emit> && std::is_invocable_v<F&, T&&, std::size_t>)
  Emit(F&& f) noexcept  // NOLINT: implicit by design, like a function reference
      : obj_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* o, T&& x, std::size_t p) { (*static_cast<std::remove_reference_t<F>*>(o))(std::move(x), p); }) {}

  void operator()(T&& x, std::size_t p) const { call_(obj_, std::move(x), p); }
  void operator()(const T& x, std::size_t p) const
  requires(std::is_copy_constructible_v<T>)
  {
    T c(x);
    call_(obj_, std::move(c), p);
  }

 private:
  void* obj_;
  void (*call_)(void*, T&&, std::size_t);
};

template <class T>
class Reader;

namespace detail {
template <class T>
struct Body {
  virtual ~Body() = default;
  virtual void run(Input& in, std::size_t pos, Emit<T> k) const = 0;
};
template <class T, class F>
struct FnBody final : Body<T> {
  explicit FnBody(F f) : f(std::move(f)) {}
  void run(Input& in, std::size_t pos, Emit<T> k) const override { f(in, pos, k); }
  F f;
};
template <class X>
struct IsReader : std::false_type {};
template <class X>
struct IsReader<Reader<X>> : std::true_type {};
}  // namespace detail

// An immutable parser value; copies share their insides. The default reader
// has no reading.
template <class T>
class Reader {
 public:
  using value_type = T;

  Reader() = default;
  // From a function f(Input&, index, Emit<T>) that emits its readings.
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, Reader> && std::is_invocable_v<const F&, Input&, std::size_t, Emit<T>>)
  explicit Reader(F f) : b_(std::make_shared<const detail::FnBody<T, F>>(std::move(f))) {}

  void run(Input& in, std::size_t pos, Emit<T> k) const {
    if (b_) b_->run(in, pos, k);
  }

 private:
  std::shared_ptr<const detail::Body<T>> b_;
};

// ---- running -------------------------------------------------------------------

// Every reading of a whole run, in the order above, and whether the bound
// stopped it.
template <class T>
struct Outcome {
  std::vector<std::pair<T, std::size_t>> readings;
  bool exhausted = false;
};

template <class T>
[[nodiscard]] Outcome<T> readAll(const Reader<T>& p, StringView text, std::size_t bound = defaultBound) {
  Input in(text, bound);
  Outcome<T> o;
  p.run(in, 0, [&](T&& x, std::size_t q) { o.readings.emplace_back(std::move(x), q); });
  o.exhausted = in.exhausted();
  return o;
}

// ---- building blocks ---------------------------------------------------------------

template <class T>
[[nodiscard]] Reader<std::decay_t<T>> pure(T&& x) {
  using V = std::decay_t<T>;
  return Reader<V>([x = V(std::forward<T>(x))](Input& in, std::size_t pos, Emit<V> k) {
    if (in.spend()) k(x, pos);
  });
}

template <class T>
[[nodiscard]] Reader<T> failure() {
  return Reader<T>();
}

// f applied to every reading.
template <class T, class F>
[[nodiscard]] auto map(Reader<T> p, F f) {
  using U = std::decay_t<std::invoke_result_t<const F&, T&&>>;
  return Reader<U>([p = std::move(p), f = std::move(f)](Input& in, std::size_t pos, Emit<U> k) {
    p.run(in, pos, [&](T&& x, std::size_t q) { k(f(std::move(x)), q); });
  });
}

// f applied to every reading; an absent result drops that reading.
template <class T, class F>
[[nodiscard]] auto mapMaybe(Reader<T> p, F f) {
  using O = std::decay_t<std::invoke_result_t<const F&, T&&>>;
  using U = typename O::value_type;
  return Reader<U>([p = std::move(p), f = std::move(f)](Input& in, std::size_t pos, Emit<U> k) {
    p.run(in, pos, [&](T&& x, std::size_t q) {
      O r = f(std::move(x));
      if (r) k(std::move(*r), q);
    });
  });
}

// For every reading x, the readings of f(x) on the rest.
template <class T, class F>
[[nodiscard]] auto bind(Reader<T> p, F f) {
  using P = std::decay_t<std::invoke_result_t<const F&, T&&>>;
  static_assert(detail::IsReader<P>::value, "bind: the function must return a Reader");
  using U = typename P::value_type;
  return Reader<U>([p = std::move(p), f = std::move(f)](Input& in, std::size_t pos, Emit<U> k) {
    p.run(in, pos, [&](T&& x, std::size_t q) { f(std::move(x)).run(in, q, k); });
  });
}

// a then b, both values.
template <class A, class B>
[[nodiscard]] Reader<std::pair<A, B>> seq(Reader<A> pa, Reader<B> pb) {
  using P = std::pair<A, B>;
  return Reader<P>([pa = std::move(pa), pb = std::move(pb)](Input& in, std::size_t pos, Emit<P> k) {
    pa.run(in, pos, [&](A&& a, std::size_t q) {
      pb.run(in, q, [&](B&& b, std::size_t r) { k(P(a, std::move(b)), r); });
    });
  });
}

// a then b, b's value.
template <class A, class B>
[[nodiscard]] Reader<B> thenR(Reader<A> pa, Reader<B> pb) {
  return Reader<B>([pa = std::move(pa), pb = std::move(pb)](Input& in, std::size_t pos, Emit<B> k) {
    pa.run(in, pos, [&](A&&, std::size_t q) { pb.run(in, q, k); });
  });
}

// a then b, a's value.
template <class A, class B>
[[nodiscard]] Reader<A> thenL(Reader<A> pa, Reader<B> pb) {
  return Reader<A>([pa = std::move(pa), pb = std::move(pb)](Input& in, std::size_t pos, Emit<A> k) {
    pa.run(in, pos, [&](A&& a, std::size_t q) { pb.run(in, q, [&](B&&, std::size_t r) { k(a, r); }); });
  });
}

// Symmetric choice: the readings of p, then those of q.
template <class T>
[[nodiscard]] Reader<T> alt(Reader<T> p, Reader<T> q) {
  return Reader<T>([p = std::move(p), q = std::move(q)](Input& in, std::size_t pos, Emit<T> k) {
    p.run(in, pos, k);
    q.run(in, pos, k);
  });
}

// Left-biased choice: the readings of p; those of q only when p yields none.
// The bias is local to p: readings of p that a later part rejects still
// exclude q.
template <class T>
[[nodiscard]] Reader<T> altLeft(Reader<T> p, Reader<T> q) {
  return Reader<T>([p = std::move(p), q = std::move(q)](Input& in, std::size_t pos, Emit<T> k) {
    bool any = false;
    p.run(in, pos, [&](T&& x, std::size_t r) {
      any = true;
      k(std::move(x), r);
    });
    if (!any) q.run(in, pos, k);
  });
}

// Symmetric choice over a list, in list order; an empty list has no reading.
template <class T>
[[nodiscard]] Reader<T> choice(std::vector<Reader<T>> ps) {
  return Reader<T>([ps = std::move(ps)](Input& in, std::size_t pos, Emit<T> k) {
    for (const auto& p : ps) p.run(in, pos, k);
  });
}

// Left-biased choice over a list: the first alternative with a reading.
template <class T>
[[nodiscard]] Reader<T> firstOf(std::vector<Reader<T>> ps) {
  return Reader<T>([ps = std::move(ps)](Input& in, std::size_t pos, Emit<T> k) {
    for (const auto& p : ps) {
      bool any = false;
      p.run(in, pos, [&](T&& x, std::size_t r) {
        any = true;
        k(std::move(x), r);
      });
      if (any) return;
    }
  });
}

// ---- primitives ----------------------------------------------------------------------

// A character for which pred holds.
template <class Pred>
[[nodiscard]] Reader<Char> satisfy(Pred pred) {
  return Reader<Char>([pred = std::move(pred)](Input& in, std::size_t pos, Emit<Char> k) {
    if (pos < in.size() && pred(in[pos]) && in.spend()) k(Char(in[pos]), pos + 1);
  });
}

// Exactly the text s (character for character); yields nothing of interest.
[[nodiscard]] inline Reader<std::monostate> literal(String s) {
  if (s.size() == 1) {
    return Reader<std::monostate>([c = s[0]](Input& in, std::size_t pos, Emit<std::monostate> k) {
      if (pos < in.size() && in[pos] == c && in.spend()) k(std::monostate{}, pos + 1);
    });
  }
  return Reader<std::monostate>([s = std::move(s)](Input& in, std::size_t pos, Emit<std::monostate> k) {
    if (in.size() - pos >= s.size() && in.text().compare(pos, s.size(), s) == 0 && in.spend())
      k(std::monostate{}, pos + s.size());
  });
}

// The text s, each character matched by same(pattern char, input char);
// yields s itself (the pattern's spelling).
template <class Same>
[[nodiscard]] Reader<String> stringBy(String s, Same same) {
  return Reader<String>([s = std::move(s), same = std::move(same)](Input& in, std::size_t pos, Emit<String> k) {
    if (in.size() - pos < s.size()) return;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (!same(s[i], in[pos + i])) return;
    if (in.spend()) k(s, pos + s.size());
  });
}

// The longest run of characters for which pred holds, at least `least` of
// them: one reading, a view of the input (valid while the run lasts).
template <class Pred>
[[nodiscard]] Reader<StringView> munch(Pred pred, std::size_t least = 0) {
  return Reader<StringView>([pred = std::move(pred), least](Input& in, std::size_t pos, Emit<StringView> k) {
    std::size_t end = pos;
    while (end < in.size() && pred(in[end])) ++end;
    if (end - pos >= least && in.spend()) k(in.text().substr(pos, end - pos), end);
  });
}

// Every-length run: one reading for each length from `least` up to the
// longest run of characters for which pred holds, shortest first.
template <class Pred>
[[nodiscard]] Reader<StringView> runs(Pred pred, std::size_t least = 1) {
  return Reader<StringView>([pred = std::move(pred), least](Input& in, std::size_t pos, Emit<StringView> k) {
    std::size_t end = pos;
    while (end < in.size() && pred(in[end])) ++end;
    for (std::size_t n = least; pos + n <= end; ++n) {
      if (!in.spend()) return;
      k(in.text().substr(pos, n), pos + n);
    }
  });
}

// Exactly n characters for which pred holds (none when n is 0).
template <class Pred>
[[nodiscard]] Reader<StringView> exactly(std::size_t n, Pred pred) {
  return Reader<StringView>([pred = std::move(pred), n](Input& in, std::size_t pos, Emit<StringView> k) {
    if (in.size() - pos < n) return;
    for (std::size_t i = 0; i < n; ++i)
      if (!pred(in[pos + i])) return;
    if (in.spend()) k(in.text().substr(pos, n), pos + n);
  });
}

// Drops every leading character for which pred holds (none is fine).
template <class Pred>
[[nodiscard]] Reader<std::monostate> skipWhile(Pred pred) {
  return Reader<std::monostate>([pred = std::move(pred)](Input& in, std::size_t pos, Emit<std::monostate> k) {
    while (pos < in.size() && pred(in[pos])) ++pos;
    if (in.spend()) k(std::monostate{}, pos);
  });
}

// The ASCII digit test that digit runs use.
[[nodiscard]] constexpr bool isAsciiDigit(Char c) noexcept { return c >= U'0' && c <= U'9'; }

}  // namespace Kern::Readings
