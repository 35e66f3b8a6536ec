// The public decoder: states with byte offsets, feeding chunks, running an
// action over a whole chunked byte string, and the readers of strings and of
// fixed-width numbers.
//
// A `Decoder<A>` is `Fail` (the input not consumed, the offset, the message),
// `Partial` (waiting for input) or `Done` (the leftover, the offset, the
// value). It is an immutable value: `pushChunk` of one `Partial` with
// different chunks gives independent decoders. Feeding an rvalue decoder
// that nobody else holds lets the decoding reuse what the waiting state kept
// (the elements of a list read so far) instead of copying it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <Data/Binary/Get/Internal.hpp>
#include <Kern/Either.hpp>
#include <Kern/Show.hpp>
#include <Kern/Once.hpp>

namespace Data::Binary {

template <class A>
class Decoder {
 public:
  enum class Kind : std::uint8_t { Fail, Partial, Done };

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] bool isFail() const noexcept { return kind_ == Kind::Fail; }
  [[nodiscard]] bool isPartial() const noexcept { return kind_ == Kind::Partial; }
  [[nodiscard]] bool isDone() const noexcept { return kind_ == Kind::Done; }
  // Fail: the input not consumed; Done: the leftover.
  [[nodiscard]] const Strict& input() const noexcept { return input_; }
  [[nodiscard]] std::int64_t offset() const noexcept { return offset_; }
  [[nodiscard]] const std::string& message() const noexcept { return message_; }
  [[nodiscard]] const A& value() const { return *value_; }
  // The value, moved out when this state is its only holder.
  [[nodiscard]] A takeValue() && {
    if (value_.use_count() == 1) return std::move(*value_);
    return *value_;
  }

  // Starts an action on empty input.
  [[nodiscard]] static Decoder start(const Get<A>& g) {
    detail::Cursor c;
    A v = detail::blank<A>();
    const bool ok = g.run(c, v);
    return settle(c, ok, std::move(v));
  }
  // The next state after a chunk (or, absent, the end of input).
  [[nodiscard]] Decoder feed(const std::optional<Strict>& chunk) const& { return resumeWith(frame_, chunk, false); }
  [[nodiscard]] Decoder feed(const std::optional<Strict>& chunk) && {
    Kern::Ref<const detail::Frame<A>> f = std::move(frame_);
    return resumeWith(f, chunk, true);
  }

  // Done and Fail take a chunk pushed to them onto their input.
  void appendInput(const Strict& s) { input_ = ::Data::ByteString::append(input_, s); }

 private:
  Decoder() = default;

  static Decoder settle(detail::Cursor& c, bool ok, A&& v) {
    Decoder d;
    if (ok) {
      d.kind_ = Kind::Done;
      d.input_ = c.rest();
      d.offset_ = c.consumed();
      d.value_ = std::make_shared<A>(std::move(v));
    } else if (c.suspended()) {
      d.kind_ = Kind::Partial;
      d.frame_ = c.takeFrame<A>();
      d.delivered_ = c.delivered;
      d.unpaid_ = c.unpaid;
    } else {
      d.kind_ = Kind::Fail;
      d.input_ = c.rest();
      d.offset_ = c.consumed();
      d.message_ = std::move(c.message);
    }
    return d;
  }

  Decoder resumeWith(const Kern::Ref<const detail::Frame<A>>& f, const std::optional<Strict>& chunk,
                     bool owned) const {
    detail::Cursor c;
    c.delivered = delivered_;
    c.unpaid = unpaid_;
    if (chunk) {
      c.setInput(*chunk);
      c.delivered += static_cast<std::int64_t>(chunk->size());
    } else {
      c.eof = true;
    }
    A v = detail::blank<A>();
    const bool ok = f->resume(c, v, owned);
    return settle(c, ok, std::move(v));
  }

  Kind kind_ = Kind::Fail;
  Strict input_;
  std::int64_t offset_ = 0;
  std::int64_t delivered_ = 0;
  std::int64_t unpaid_ = 0;
  std::string message_;
  std::shared_ptr<A> value_;
  Kern::Ref<const detail::Frame<A>> frame_;
};

template <class A>
[[nodiscard]] Decoder<A> runGetIncremental(const Get<A>& g) {
  return Decoder<A>::start(g);
}

template <class D>
[[nodiscard]] auto pushChunk(D&& d, const Strict& s) -> std::decay_t<D> {
  std::decay_t<D> r = std::forward<D>(d);
  if (r.isPartial()) return std::move(r).feed(s);
  if (!s.empty()) r.appendInput(s);
  return r;
}

template <class D>
[[nodiscard]] auto pushEndOfInput(D&& d) -> std::decay_t<D> {
  std::decay_t<D> r = std::forward<D>(d);
  if (r.isPartial()) return std::move(r).feed(std::nullopt);
  return r;
}

template <class D>
[[nodiscard]] auto pushChunks(D&& d, const LazyBytes& s) -> std::decay_t<D> {
  std::decay_t<D> r = std::forward<D>(d);
  const auto cs = s.chunks();
  auto i = cs.begin();
  while (i != cs.end() && r.isPartial()) r = std::move(r).feed(*i++);
  if (i != cs.end()) {
    const std::vector<Strict> rest(i, cs.end());
    r.appendInput(::Data::ByteString::concat(rest));
  }
  return r;
}

// The first chunk, or absent for the empty string.
[[nodiscard]] std::optional<Strict> takeHeadChunk(const LazyBytes& s);

namespace detail {
// Feeds the whole string, then the end of input; `next` is the string after
// the chunks fed.
template <class A>
Decoder<A> feedAll(const Get<A>& g, const LazyBytes& s, LazyBytes& next) {
  Decoder<A> d = runGetIncremental(g);
  next = s;
  while (d.isPartial()) {
    if (const ::Data::ByteString::Lazy::Chunk* c = next.front()) {
      d = std::move(d).feed(c->bytes);
      LazyBytes rest = c->rest;
      next = std::move(rest);
    } else {
      d = std::move(d).feed(std::nullopt);
    }
  }
  return d;
}
LazyBytes leftover(const Strict& head, const LazyBytes& next);
[[noreturn]] void raiseAt(const char* who, std::int64_t offset, const std::string& message);
}  // namespace detail

// The value; a failure raises "Data.Binary.Get.runGet at position <offset>: <message>".
template <class A>
[[nodiscard]] A runGet(const Get<A>& g, const LazyBytes& s) {
  LazyBytes next;
  Decoder<A> d = detail::feedAll(g, s, next);
  if (d.isFail()) detail::raiseAt("Data.Binary.Get.runGet", d.offset(), d.message());
  return std::move(d).takeValue();
}

template <class A>
using GetFailure = std::tuple<LazyBytes, std::int64_t, std::string>;
template <class A>
using GetSuccess = std::tuple<LazyBytes, std::int64_t, A>;

// Left (input not consumed, offset, message) or Right (leftover, offset, value).
template <class A>
[[nodiscard]] Kern::Either<GetFailure<A>, GetSuccess<A>> runGetOrFail(const Get<A>& g, const LazyBytes& s) {
  LazyBytes next;
  Decoder<A> d = detail::feedAll(g, s, next);
  LazyBytes rest = detail::leftover(d.input(), next);
  if (d.isFail()) return Kern::Left(GetFailure<A>{std::move(rest), d.offset(), d.message()});
  const std::int64_t off = d.offset();
  return Kern::Right(GetSuccess<A>{std::move(rest), off, std::move(d).takeValue()});
}

// (value, leftover, offset + start); a failure raises
// "Data.Binary.Get.runGetState at position <offset>: <message>" (start not added).
template <class A>
[[nodiscard]] std::tuple<A, LazyBytes, std::int64_t> runGetState(const Get<A>& g, const LazyBytes& s,
                                                                std::int64_t start) {
  LazyBytes next;
  Decoder<A> d = detail::feedAll(g, s, next);
  if (d.isFail()) detail::raiseAt("Data.Binary.Get.runGetState", d.offset(), d.message());
  LazyBytes rest = detail::leftover(d.input(), next);
  const std::int64_t off = d.offset() + start;
  return {std::move(d).takeValue(), std::move(rest), off};
}

// ---- readers of strings ----

namespace detail {
bool lazyBytesStep(Cursor& c, std::int64_t n, LazyBytes& out);
}

[[nodiscard]] Get<Unit> skip(std::int64_t n);
[[nodiscard]] Get<LazyBytes> getLazyByteString(std::int64_t n);
// The bytes up to the next zero byte (which is consumed, not kept).
[[nodiscard]] Get<LazyBytes> getLazyByteStringNul();
// Everything up to the end of the input; never fails.
[[nodiscard]] Get<LazyBytes> getRemainingLazyByteString();

// ---- fixed-width readers ----

namespace detail {
template <class T>
struct FixedBE {
  T operator()(const std::uint8_t* p) const noexcept {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(loadBE<U>(p));
  }
};
template <class T>
struct FixedLE {
  T operator()(const std::uint8_t* p) const noexcept {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(loadLE<U>(p));
  }
};
template <class T>
[[gnu::always_inline]] inline bool readBE(Cursor& c, T& out) {
  return readFixed<sizeof(T)>(c, out, FixedBE<T>{});
}
template <class T>
[[gnu::always_inline]] inline bool readLE(Cursor& c, T& out) {
  return readFixed<sizeof(T)>(c, out, FixedLE<T>{});
}
struct FloatBits {
  template <class F, class W>
  static F cast(W w) noexcept {
    F f;
    std::memcpy(&f, &w, sizeof f);
    return f;
  }
};
template <class T, bool BigEndian>
Get<T> fixedGet() {
  return Get<T>::fromStep([](Cursor& c, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
      using W = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
      W w = 0;
      if (!(BigEndian ? readBE(c, w) : readLE(c, w))) return afterStop<W, T>(c, [](Cursor&, W&& x, T& o, bool) {
          o = FloatBits::cast<T>(x);
          return true;
        });
      out = FloatBits::cast<T>(w);
      return true;
    } else {
      return BigEndian ? readBE(c, out) : readLE(c, out);
    }
  });
}
template <class T, bool BigEndian>
const Get<T>& fixedGetShared() {
  // Kept for the whole run: shared nodes are not freed during exit.
  static constinit Kern::Once<const Get<T>> g;
  return g.get([] { return Get<T>(fixedGet<T, BigEndian>()); });
}
}  // namespace detail

#define DATA_BINARY_FIXED_GET(name, T, be) \
  [[nodiscard]] inline Get<T> name() { return detail::fixedGetShared<T, be>(); }
DATA_BINARY_FIXED_GET(getWord8, std::uint8_t, true)
DATA_BINARY_FIXED_GET(getInt8, std::int8_t, true)
DATA_BINARY_FIXED_GET(getWord16be, std::uint16_t, true)
DATA_BINARY_FIXED_GET(getWord16le, std::uint16_t, false)
DATA_BINARY_FIXED_GET(getWord16host, std::uint16_t, false)
DATA_BINARY_FIXED_GET(getInt16be, std::int16_t, true)
DATA_BINARY_FIXED_GET(getInt16le, std::int16_t, false)
DATA_BINARY_FIXED_GET(getInt16host, std::int16_t, false)
DATA_BINARY_FIXED_GET(getWord32be, std::uint32_t, true)
DATA_BINARY_FIXED_GET(getWord32le, std::uint32_t, false)
DATA_BINARY_FIXED_GET(getWord32host, std::uint32_t, false)
DATA_BINARY_FIXED_GET(getInt32be, std::int32_t, true)
DATA_BINARY_FIXED_GET(getInt32le, std::int32_t, false)
DATA_BINARY_FIXED_GET(getInt32host, std::int32_t, false)
DATA_BINARY_FIXED_GET(getWord64be, std::uint64_t, true)
DATA_BINARY_FIXED_GET(getWord64le, std::uint64_t, false)
DATA_BINARY_FIXED_GET(getWord64host, std::uint64_t, false)
DATA_BINARY_FIXED_GET(getInt64be, std::int64_t, true)
DATA_BINARY_FIXED_GET(getInt64le, std::int64_t, false)
DATA_BINARY_FIXED_GET(getInt64host, std::int64_t, false)
DATA_BINARY_FIXED_GET(getWordhost, std::uint64_t, false)
DATA_BINARY_FIXED_GET(getInthost, std::int64_t, false)
DATA_BINARY_FIXED_GET(getFloatbe, float, true)
DATA_BINARY_FIXED_GET(getFloatle, float, false)
DATA_BINARY_FIXED_GET(getFloathost, float, false)
DATA_BINARY_FIXED_GET(getDoublebe, double, true)
DATA_BINARY_FIXED_GET(getDoublele, double, false)
DATA_BINARY_FIXED_GET(getDoublehost, double, false)
#undef DATA_BINARY_FIXED_GET

}  // namespace Data::Binary

namespace Kern {

// "Fail: <message>", "Partial _", "Done: <value>"; never parenthesised.
template <class A>
struct Show<Data::Binary::Decoder<A>> : ShowDefaults<Data::Binary::Decoder<A>> {
  static void showsPrec(int, const Data::Binary::Decoder<A>& d, String& out) {
    using K = typename Data::Binary::Decoder<A>::Kind;
    switch (d.kind()) {
      case K::Fail:
        out += U"Fail: ";
        out += fromUtf8(d.message());
        break;
      case K::Partial:
        out += U"Partial _";
        break;
      case K::Done:
        out += U"Done: ";
        Show<A>::showsPrec(0, d.value(), out);
        break;
    }
  }
};

}  // namespace Kern

namespace Data::Binary {
template <class A>
std::ostream& operator<<(std::ostream& os, const Decoder<A>& d) {
  return Kern::showTo(os, d);
}
}  // namespace Data::Binary
