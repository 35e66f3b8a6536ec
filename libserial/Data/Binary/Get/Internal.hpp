// The engine of the incremental decoder.
//
// A decoding step runs over a `Cursor`: the current input chunk (a shared
// strict byte string and a read position in it), whether the end of input
// has been signalled, and the outcome of the last step that did not succeed.
// A step reads what the chunk holds in place (no allocation, no copy) and
// returns true with its value; when the chunk runs short it either fails
// (the end of input has been given) or suspends: it leaves in the cursor a
// frame, an immutable ref-counted value that continues the step when it is
// resumed with the next chunk. Every step that calls another wraps the
// inner frame in a frame of its own as the suspension unwinds, so the chain
// of frames is the rest of the decoding. Frames are never changed by a
// resume: one frame may be resumed any number of times, from any thread,
// each resume giving an independent decoding. A resume told that it owns
// the frame alone (`owned`: its holder gave it up and nobody else has it)
// may move the frame's contents out instead of copying them.
//
// `Get<A>` is a type-erased, shared decoding action built from these steps;
// the readers of the Binary interface are plain static steps, so that a list
// of fixed-width values decodes in one inlined loop.
#pragma once

#include <array>
#include <bit>
#include <tuple>
#include <type_traits>
#include <utility>

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/ByteString.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Kern/Either.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Ref.hpp>

namespace Data::Binary {

using Strict = ::Data::ByteString::ByteString;
using LazyBytes = ::Data::ByteString::Lazy::ByteString;
using Unit = std::monostate;

// Deeper nesting of a recursive encoding (trees, kinds, type
// representations, generically derived recursive types) fails with
// `nestingTooDeep` instead of exhausting the stack.
inline constexpr int maxNesting = 1000;
inline constexpr const char* nestingTooDeep = "nesting too deep";
inline constexpr const char* notEnoughBytes = "not enough bytes";
// List elements that take no bytes and the slots an array's input leaves
// empty are memory no input paid for. One budget for the whole decoding,
// shared by every list and array in the value, so that nesting cannot
// multiply it: this many, and one more for each byte consumed.
inline constexpr std::int64_t unpaidAllowance = std::int64_t(1) << 20;

namespace detail {

// A value to decode into, which the reader overwrites or the decoder drops;
// types without a default constructor get one from their parts (specialise
// Blank<T>::make for others). A type of no values (Kern::Void) that is
// trivially copyable gets its bytes: it only ever stands where a read fails.
template <class T, class = void>
struct Blank {
  static T make() {
    if constexpr (std::is_default_constructible_v<T>) {
      return T{};
    } else {
      static_assert(std::is_trivially_copyable_v<T>, "no blank value of this type to decode into: specialise Blank");
      return std::bit_cast<T>(std::array<unsigned char, sizeof(T)>{});
    }
  }
};
template <class L, class R>
struct Blank<Kern::Either<L, R>> {
  static Kern::Either<L, R> make() { return Kern::Either<L, R>::left(Blank<L>::make()); }
};
template <class A, class B>
struct Blank<std::pair<A, B>> {
  static std::pair<A, B> make() { return {Blank<A>::make(), Blank<B>::make()}; }
};
template <class... Ts>
struct Blank<std::tuple<Ts...>> {
  static std::tuple<Ts...> make() { return std::tuple<Ts...>(Blank<Ts>::make()...); }
};
template <class T>
struct Blank<Kern::NonEmpty<T>> {
  static Kern::NonEmpty<T> make() { return Kern::NonEmpty<T>{Blank<T>::make(), {}}; }
};
template <class T>
[[nodiscard]] T blank() {
  return Blank<T>::make();
}

struct FrameBase : Kern::RefCounted {
  virtual ~FrameBase() = default;
};

struct Cursor;

template <class T>
struct Frame : FrameBase {
  // Continues with the cursor over the next chunk (or at the end of input).
  virtual bool resume(Cursor& c, T& out, bool owned) const = 0;
};

struct Cursor {
  enum class Stop : std::uint8_t { None, Fail, More };

  Strict chunk;                   // owns the bytes of [p, e)
  const std::uint8_t* p = nullptr;
  const std::uint8_t* e = nullptr;
  bool eof = false;               // no more input will come (also a used-up isolated region)
  std::int64_t delivered = 0;     // bytes delivered in all, the current chunk included
  std::int64_t hidden = 0;        // bytes of the chunk past e (an isolated region's outside)
  std::int64_t base = 0;          // what bytesRead counts from (the start of an isolated region)
  int depth = 0;                  // nesting of recursive readers
  std::int64_t unpaid = 0;        // of the budget above, taken (kept by a waiting decoder)
  Stop stop = Stop::None;
  std::string message;
  Kern::Ref<const FrameBase> frame;

  [[nodiscard]] std::size_t avail() const noexcept { return static_cast<std::size_t>(e - p); }
  // The bytes consumed since the start of decoding.
  [[nodiscard]] std::int64_t consumed() const noexcept {
    return delivered - static_cast<std::int64_t>(e - p) - hidden;
  }
  // What is left of the budget of unpaid elements and slots.
  [[nodiscard]] std::int64_t unpaidLeft() const noexcept { return unpaidAllowance + consumed() - unpaid; }
  // The rest of the current chunk as a shared slice.
  [[nodiscard]] Strict rest() const noexcept {
    return Strict::fromShared(chunk.buffer(), p, avail());
  }
  // Makes s the current input (its bytes counted as delivered already).
  void setInput(Strict s) noexcept {
    chunk = std::move(s);
    p = chunk.data();
    e = p + chunk.size();
  }
  // A failure whose unconsumed input is the current chunk from p.
  bool fail(std::string m) {
    stop = Stop::Fail;
    message = std::move(m);
    return false;
  }
  template <class T>
  bool suspend(Kern::Ref<const Frame<T>> f) {
    stop = Stop::More;
    frame = std::move(f);
    return false;
  }
  template <class T>
  [[nodiscard]] Kern::Ref<const Frame<T>> takeFrame() noexcept {
    return Kern::Ref<const Frame<T>>(static_cast<const Frame<T>*>(frame.release()), Kern::adoptRef);
  }
  [[nodiscard]] bool suspended() const noexcept { return stop == Stop::More; }
};

template <class T, class F, class... Args>
Kern::Ref<const Frame<T>> makeFrame(Args&&... args) {
  return Kern::Ref<const Frame<T>>(new F(std::forward<Args>(args)...), Kern::adoptRef);
}

// A frame of its own type, for a step that waits again where it was.
template <class T>
Kern::Ref<const Frame<T>> self(const Frame<T>* f) noexcept {
  return Kern::Ref<const Frame<T>>::retainRaw(f);
}

// What a resumed frame kept, moved out when the resume owns the frame alone
// and copied otherwise. (Not a conditional expression: with a moved member
// and a const member as its operands, a compiler may bind both as const
// lvalues and copy either way.)
template <class T>
[[nodiscard]] T takeKept(const T& kept, bool owned) {
  if (owned) return std::move(const_cast<T&>(kept));
  return kept;
}

// ---- continuing after an inner step ----

// The frame of "run the inner frame, then k": k(c, value, out, owned)
// continues when the inner step has its value.
template <class A, class B, class K>
struct ThenFrame final : Frame<B> {
  ThenFrame(Kern::Ref<const Frame<A>> i, K kk) : inner(std::move(i)), k(std::move(kk)) {}
  bool resume(Cursor& c, B& out, bool owned) const override;
  Kern::Ref<const Frame<A>> inner;
  K k;
};

// After an inner step of value type A stopped: when it suspended, its frame
// is wrapped so that k runs once it has its value; failures pass through.
template <class A, class B, class K>
bool afterStop(Cursor& c, K k) {
  if (c.suspended()) c.frame = makeFrame<B, ThenFrame<A, B, K>>(c.takeFrame<A>(), std::move(k));
  return false;
}

template <class A, class B, class K>
bool ThenFrame<A, B, K>::resume(Cursor& c, B& out, bool owned) const {
  owned = owned && this->refCount() == 1;
  A a = blank<A>();
  if (!inner->resume(c, a, owned)) return afterStop<A, B>(c, k);
  return k(c, std::move(a), out, owned);
}

// ---- gathering bytes across chunks ----

// A read of n bytes that the current chunk does not hold: the pieces seen so
// far (slices of the chunks, not copies) and the bytes still missing; fin
// turns the n bytes, as pieces, into the value.
template <class T, class Fin>
struct GatherFrame final : Frame<T> {
  GatherFrame(std::vector<Strict> ps, std::size_t m, Fin f) : pieces(std::move(ps)), missing(m), fin(std::move(f)) {}
  bool resume(Cursor& c, T& out, bool owned) const override {
    // The end of input may come with bytes (the end of an isolated region).
    if (c.avail() == 0 && !c.eof) return c.suspend<T>(self<T>(this));
    std::vector<Strict> ps = takeKept(pieces, owned && this->refCount() == 1);
    if (c.avail() < missing) {
      if (c.avail() > 0) ps.push_back(c.rest());
      if (c.eof) {
        // The read fails where it began: all it gathered is unconsumed.
        c.setInput(::Data::ByteString::concat(ps));
        return c.fail(notEnoughBytes);
      }
      const std::size_t m = missing - c.avail();
      c.p = c.e;
      return c.suspend<T>(makeFrame<T, GatherFrame>(std::move(ps), m, fin));
    }
    ps.push_back(Strict::fromShared(c.chunk.buffer(), c.p, missing));
    c.p += missing;
    out = fin(std::move(ps));
    return true;
  }
  std::vector<Strict> pieces;
  std::size_t missing;
  Fin fin;
};

// The slow path of a read of n bytes (n more than the chunk holds).
template <class T, class Fin>
bool gather(Cursor& c, std::size_t n, T& out, Fin fin) {
  if (c.eof) return c.fail(notEnoughBytes);
  std::vector<Strict> ps;
  if (c.avail() > 0) ps.push_back(c.rest());
  const std::size_t m = n - c.avail();
  c.p = c.e;
  (void)out;
  return c.suspend<T>(makeFrame<T, GatherFrame<T, Fin>>(std::move(ps), m, std::move(fin)));
}

// Copies the n bytes of the pieces to dst.
inline void copyPieces(const std::vector<Strict>& ps, std::uint8_t* dst) noexcept {
  for (const Strict& s : ps) {
    std::memcpy(dst, s.data(), s.size());
    dst += s.size();
  }
}

// A fixed-width read of W bytes that straddles chunks: the bytes seen so far
// are held in the frame itself (no slices of the chunks, no vector), and an
// owned frame that must wait again takes the new bytes in place. f turns the
// W bytes into the value.
template <std::size_t W, class T, class F>
struct FixedGatherFrame final : Frame<T> {
  // b may be null when n is 0 (an empty cursor): memcpy must not see it then.
  FixedGatherFrame(const std::uint8_t* b, std::size_t n, F ff) : have(n), f(std::move(ff)) {
    if (n > 0) std::memcpy(bytes, b, n);
  }
  bool resume(Cursor& c, T& out, bool owned) const override {
    // The end of input may come with bytes (the end of an isolated region).
    if (c.avail() == 0 && !c.eof) return c.suspend<T>(self<T>(this));
    std::uint8_t buf[W];
    std::memcpy(buf, bytes, have);
    const std::size_t take = std::min(W - have, c.avail());
    if (take > 0) std::memcpy(buf + have, c.p, take);
    const std::size_t got = have + take;
    if (got < W) {
      if (c.eof) {
        // The read fails where it began: all it gathered is unconsumed.
        c.setInput(Strict(std::span<const std::uint8_t>(buf, got)));
        return c.fail(notEnoughBytes);
      }
      c.p = c.e;
      if (owned && this->refCount() == 1) {
        auto* self_ = const_cast<FixedGatherFrame*>(this);
        std::memcpy(self_->bytes, buf, got);
        self_->have = got;
        return c.suspend<T>(self<T>(this));
      }
      return c.suspend<T>(makeFrame<T, FixedGatherFrame>(buf, got, f));
    }
    c.p += take;
    out = f(static_cast<const std::uint8_t*>(buf));
    return true;
  }
  std::uint8_t bytes[W];
  std::size_t have;
  F f;
};

// A read of W bytes decoded by f(const std::uint8_t*): in place when the
// chunk holds them, else gathered.
template <std::size_t W, class T, class F>
[[gnu::always_inline]] inline bool readFixed(Cursor& c, T& out, F f) {
  if (c.avail() >= W) [[likely]] {
    out = f(c.p);
    c.p += W;
    return true;
  }
  if (c.eof) return c.fail(notEnoughBytes);
  const std::size_t n = c.avail();
  const std::uint8_t* const at = c.p;
  c.p = c.e;
  return c.suspend<T>(makeFrame<T, FixedGatherFrame<W, T, F>>(at, n, std::move(f)));
}

// ---- byte orders ----

template <class U>
[[nodiscard]] inline U loadBE(const std::uint8_t* p) noexcept {
  U v;
  std::memcpy(&v, p, sizeof(U));
  if constexpr (sizeof(U) == 2) return static_cast<U>(__builtin_bswap16(static_cast<std::uint16_t>(v)));
  else if constexpr (sizeof(U) == 4) return static_cast<U>(__builtin_bswap32(static_cast<std::uint32_t>(v)));
  else if constexpr (sizeof(U) == 8) return static_cast<U>(__builtin_bswap64(static_cast<std::uint64_t>(v)));
  else return v;
}
template <class U>
[[nodiscard]] inline U loadLE(const std::uint8_t* p) noexcept {
  U v;
  std::memcpy(&v, p, sizeof(U));
  return v;  // x86-64: host order is little-endian
}

}  // namespace detail

// ---- decoding actions ----

template <class A>
class Get;

namespace detail {
template <class A>
struct GetNode : Kern::RefCounted {
  virtual ~GetNode() = default;
  virtual bool run(Cursor& c, A& out) const = 0;
};
}  // namespace detail

// A decoding action whose value has type A: an immutable, shared value that
// may run any number of times.
template <class A>
class Get {
 public:
  using value_type = A;
  explicit Get(Kern::Ref<const detail::GetNode<A>> n) noexcept : n_(std::move(n)) {}

  // An action from a step f(Cursor&, A&) -> bool.
  template <class F>
  [[nodiscard]] static Get fromStep(F f) {
    struct Node final : detail::GetNode<A> {
      explicit Node(F g) : f(std::move(g)) {}
      bool run(detail::Cursor& c, A& out) const override { return f(c, out); }
      F f;
    };
    return Get(Kern::Ref<const detail::GetNode<A>>(new Node(std::move(f)), Kern::adoptRef));
  }

  bool run(detail::Cursor& c, A& out) const { return n_->run(c, out); }

 private:
  Kern::Ref<const detail::GetNode<A>> n_;
};

// ---- sequencing ----

template <class A>
[[nodiscard]] Get<A> pure(A x) {
  return Get<A>::fromStep([x](detail::Cursor&, A& out) {
    out = x;
    return true;
  });
}
[[nodiscard]] inline Get<Unit> returnUnit() { return pure(Unit{}); }

// m, then the action f gives for its value.
template <class A, class F, class B = typename std::invoke_result_t<F, A>::value_type>
[[nodiscard]] Get<B> bind(Get<A> m, F f) {
  return Get<B>::fromStep([m, f](detail::Cursor& c, B& out) {
    auto k = [f](detail::Cursor& c2, A&& a, B& o, bool) { return f(std::move(a)).run(c2, o); };
    A a = detail::blank<A>();
    if (!m.run(c, a)) return detail::afterStop<A, B>(c, k);
    return k(c, std::move(a), out, false);
  });
}

template <class F, class A, class B = std::invoke_result_t<F, A>>
[[nodiscard]] Get<B> fmap(F f, Get<A> m) {
  return Get<B>::fromStep([m, f](detail::Cursor& c, B& out) {
    auto k = [f](detail::Cursor&, A&& a, B& o, bool) {
      o = f(std::move(a));
      return true;
    };
    A a = detail::blank<A>();
    if (!m.run(c, a)) return detail::afterStop<A, B>(c, k);
    return k(c, std::move(a), out, false);
  });
}

// Both, keeping the second value (`*>`, `>>`) or the first (`<*`).
template <class A, class B>
[[nodiscard]] Get<B> then(Get<A> m, Get<B> n) {
  return bind(std::move(m), [n](A&&) { return n; });
}
template <class A, class B>
[[nodiscard]] Get<A> thenLeft(Get<A> m, Get<B> n) {
  return bind(std::move(m), [n](A&& a) { return fmap([a](B&&) { return a; }, n); });
}
// Both values combined by f (`liftA2`).
template <class F, class A, class B, class C = std::invoke_result_t<F, A, B>>
[[nodiscard]] Get<C> liftA2(F f, Get<A> m, Get<B> n) {
  return bind(std::move(m), [f, n](A&& a) { return fmap([f, a](B&& b) { return f(a, std::move(b)); }, n); });
}

// Fails with the message, the current chunk unconsumed.
template <class A = Unit>
[[nodiscard]] Get<A> fail(std::string msg) {
  return Get<A>::fromStep([msg](detail::Cursor& c, A&) { return c.fail(msg); });
}
// The failure of the Alternative interface.
template <class A = Unit>
[[nodiscard]] Get<A> empty() {
  return fail<A>("Data.Binary.Get(Alternative).empty");
}

// ---- primitives (defined in Internal.cpp where not templates) ----

// The next n bytes as a strict string: a slice of the chunk when it holds
// them, else of the gathered chunks joined; n <= 0 gives the empty string
// without asking for input.
bool getByteStringStep(detail::Cursor& c, std::int64_t n, Strict& out);
[[nodiscard]] Get<Strict> getByteString(std::int64_t n);
[[nodiscard]] inline Get<Strict> getBytes(std::int64_t n) { return getByteString(n); }
// At least n bytes current (gathered and joined when needed), nothing consumed.
[[nodiscard]] Get<Unit> ensureN(std::int64_t n);
// f applied to input that begins with the next n bytes (a chunk of at least
// n bytes); n bytes consumed.
template <class F, class A = std::invoke_result_t<F, const Strict&>>
[[nodiscard]] Get<A> readN(std::int64_t n, F f) {
  return Get<A>::fromStep([n, f](detail::Cursor& c, A& out) {
    if (n <= 0 || c.avail() >= static_cast<std::size_t>(n)) {
      const Strict s = c.rest();
      out = f(s);
      if (n > 0) c.p += n;
      return true;
    }
    return detail::gather(c, static_cast<std::size_t>(n), out,
                          [f](std::vector<Strict>&& ps) { return f(::Data::ByteString::concat(ps)); });
  });
}
// The same with the address of the n bytes.
template <class F, class A = std::invoke_result_t<F, const std::uint8_t*>>
[[nodiscard]] Get<A> readNWith(std::int64_t n, F f) {
  return readN(n, [f](const Strict& s) { return f(s.data()); });
}
// The current chunk (nothing consumed), and replacing it.
[[nodiscard]] Get<Strict> getChunk();
[[nodiscard]] Get<Unit> putChunk(Strict s);
// Whether the input is at its end (waits for a chunk when the current one is empty).
[[nodiscard]] Get<bool> isEmpty();
// Bytes consumed since decoding began (inside `isolate`: since the region began).
[[nodiscard]] Get<std::int64_t> bytesRead();

// ---- combinators ----

// The bytes left up to the end of the input; reads all of it, consumes nothing.
[[nodiscard]] Get<std::int64_t> remaining();
// The action confined to the next n bytes, which it must consume exactly.
template <class A>
[[nodiscard]] Get<A> isolate(std::int64_t n, Get<A> act);
// Failure messages of the action get "\n" and the text appended.
template <class A>
[[nodiscard]] Get<A> label(std::string text, Get<A> act);
// The first action, or when it fails the second on the restored input (`<|>`).
template <class A>
[[nodiscard]] Get<A> alt(Get<A> f, Get<A> g);
template <class A>
[[nodiscard]] Get<A> operator|(Get<A> f, Get<A> g) {
  return alt(std::move(f), std::move(g));
}
template <class A>
[[nodiscard]] Get<std::vector<A>> many(Get<A> p);
template <class A>
[[nodiscard]] Get<std::vector<A>> some(Get<A> p);
template <class A>
[[nodiscard]] Get<A> lookAhead(Get<A> g);
template <class A>
[[nodiscard]] Get<std::optional<A>> lookAheadM(Get<std::optional<A>> g);
template <class L, class R>
[[nodiscard]] Get<Kern::Either<L, R>> lookAheadE(Get<Kern::Either<L, R>> g);

}  // namespace Data::Binary

#include <Data/Binary/Get/Combinators.hpp>
