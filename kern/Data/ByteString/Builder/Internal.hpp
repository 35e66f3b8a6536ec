// The step protocol of byte-string builders: builders that stop when a
// buffer is full and are resumed by the runner, so that a runner hands out
// buffers of its own sizes and an endless builder yields its first chunks.
//
// A step takes the free BufferRange (op, the first free byte; ope, the end)
// and answers one of three signals: done (the position reached), bufferFull
// (the least room the next step needs, the position reached, the step to
// resume with) or insertChunk (the position reached, a strict byte string
// to emit as a chunk of its own, the step to resume with; an empty one asks
// for a flush). A Builder is a function from its continuation step to its
// first step; finalBuildStep ends a run.
//
// FP and BP are the fixed-size and bounded primitives: a byte count and a
// store of a value at a position. primBounded and primMapListBounded run
// them with one room check per value.
//
// kern's BuildState builders (Data/ByteString/Builder.hpp) and these meet
// through fromStepBuilder and fromBuildStateBuilder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/ByteString.hpp>
#include <Data/ByteString/Builder.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Kern/Char.hpp>
#include <Kern/LazyList.hpp>

namespace Data::ByteString::Builder::Internal {

using Strict = ::Data::ByteString::ByteString;
using LazyBytes = ::Data::ByteString::Lazy::ByteString;

struct BufferRange {
  std::uint8_t* op;
  std::uint8_t* ope;
  [[nodiscard]] std::size_t size() const noexcept { return static_cast<std::size_t>(ope - op); }
};

struct BuildSignal;
// A shared handle on a step function: copying a step (as every signal that
// resumes does) costs a reference count, never a copy of the chain of
// continuations the step holds.
class BuildStep {
 public:
  using Fn = std::function<BuildSignal(BufferRange)>;
  BuildStep() = default;
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, BuildStep> && std::is_invocable_v<const F&, BufferRange>)
  BuildStep(F f) : f_(std::make_shared<const Fn>(std::move(f))) {}  // NOLINT: a step from any step function
  BuildSignal operator()(BufferRange r) const;
  explicit operator bool() const noexcept { return static_cast<bool>(f_); }

 private:
  std::shared_ptr<const Fn> f_;
};

struct BuildSignal {
  enum class Kind { Done, BufferFull, InsertChunk };
  Kind kind = Kind::Done;
  std::uint8_t* pos = nullptr;
  std::size_t minSize = 0;  // BufferFull
  Strict chunk;             // InsertChunk
  BuildStep next;           // BufferFull, InsertChunk
};

[[nodiscard]] inline BuildSignal done(std::uint8_t* pos) { return BuildSignal{BuildSignal::Kind::Done, pos, 0, {}, {}}; }
[[nodiscard]] inline BuildSignal bufferFull(std::size_t minSize, std::uint8_t* pos, BuildStep next) {
  return BuildSignal{BuildSignal::Kind::BufferFull, pos, minSize, {}, std::move(next)};
}
[[nodiscard]] inline BuildSignal insertChunk(std::uint8_t* pos, Strict chunk, BuildStep next) {
  return BuildSignal{BuildSignal::Kind::InsertChunk, pos, 0, std::move(chunk), std::move(next)};
}

inline BuildSignal BuildStep::operator()(BufferRange r) const { return (*f_)(r); }

// The continuation that ends a run.
[[nodiscard]] inline BuildSignal finalBuildStep(BufferRange r) { return done(r.op); }

class Builder {
 public:
  using Run = std::function<BuildStep(BuildStep)>;
  Builder() = default;  // writes nothing
  explicit Builder(Run f) : f_(std::make_shared<const Run>(std::move(f))) {}
  // The first step, given the continuation.
  [[nodiscard]] BuildStep operator()(BuildStep k) const { return f_ ? (*f_)(std::move(k)) : k; }
  [[nodiscard]] bool isEmpty() const noexcept { return !f_; }
  friend Builder operator+(const Builder& a, const Builder& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return Builder([a, b](BuildStep k) { return a(b(std::move(k))); });
  }

 private:
  std::shared_ptr<const Run> f_;
};
// A builder from a function of the continuation and the free range.
template <class F>
[[nodiscard]] Builder builder(F f) {
  return Builder([f = std::move(f)](BuildStep k) -> BuildStep {
    return [f, k = std::move(k)](BufferRange r) { return f(k, r); };
  });
}
[[nodiscard]] Builder mconcat(const std::vector<Builder>& bs);
// A builder that ends the current chunk where it stands.
[[nodiscard]] Builder flush();

// ---- primitives -----------------------------------------------------------

// Store is a function object: void(T, uint8_t*) writing exactly size bytes.
template <class T, class Store>
struct FP {
  std::size_t size;
  Store store;
};
// Store: uint8_t*(T, uint8_t*) writing at most bound bytes, returning the end.
template <class T, class Store>
struct BP {
  std::size_t bound;
  Store store;
};
template <class T, class Store>
[[nodiscard]] constexpr FP<T, Store> fixedPrim(std::size_t n, Store s) {
  return {n, s};
}
template <class T, class Store>
[[nodiscard]] constexpr BP<T, Store> boundedPrim(std::size_t n, Store s) {
  return {n, s};
}
// The bounded form of a fixed primitive.
template <class T, class Store>
[[nodiscard]] constexpr auto toB(FP<T, Store> p) {
  auto st = [s = p.store, n = p.size](T x, std::uint8_t* op) {
    s(x, op);
    return op + n;
  };
  return BP<T, decltype(st)>{p.size, st};
}

// One value: bound bytes free first, else bufferFull(bound).
template <class T, class Store>
[[nodiscard]] Builder primBounded(BP<T, Store> p, T x) {
  return builder([p, x](const BuildStep& k, BufferRange r) -> BuildSignal {
    struct Again {
      BP<T, Store> p;
      T x;
      BuildStep k;
      BuildSignal operator()(BufferRange r) const {
        if (r.size() < p.bound) return bufferFull(p.bound, r.op, *this);
        return k(BufferRange{p.store(x, r.op), r.ope});
      }
    };
    return Again{p, x, k}(r);
  });
}
template <class T, class Store>
[[nodiscard]] Builder primFixed(FP<T, Store> p, T x) {
  return primBounded(toB(p), x);
}

// Each element in order, bound bytes free before each.
template <class T, class Store>
[[nodiscard]] Builder primMapListBounded(BP<T, Store> p, std::vector<T> xs) {
  auto held = std::make_shared<const std::vector<T>>(std::move(xs));
  return builder([p, held](const BuildStep& k, BufferRange r) -> BuildSignal {
    struct Loop {
      BP<T, Store> p;
      std::shared_ptr<const std::vector<T>> xs;
      std::size_t i;
      BuildStep k;
      BuildSignal operator()(BufferRange r) const {
        std::uint8_t* op = r.op;
        const T* v = xs->data();
        const std::size_t n = xs->size();
        std::size_t j = i;
        // Whole elements that surely fit go without a check each.
        while (j < n) {
          const std::size_t room = static_cast<std::size_t>(r.ope - op) / p.bound;
          if (room == 0) return bufferFull(p.bound, op, Loop{p, xs, j, k});
          const std::size_t stop = j + std::min(room, n - j);
          for (; j < stop; ++j) op = p.store(v[j], op);
        }
        return k(BufferRange{op, r.ope});
      }
    };
    if (held->empty()) return k(r);
    return Loop{p, held, 0, k}(r);
  });
}
// The same over an on-demand list, one cell at a time.
template <class T, class Store>
[[nodiscard]] Builder primMapLazyListBounded(BP<T, Store> p, Kern::LazyList<T> xs) {
  return builder([p, xs](const BuildStep& k, BufferRange r) -> BuildSignal {
    struct Loop {
      BP<T, Store> p;
      Kern::LazyList<T> at;
      BuildStep k;
      BuildSignal operator()(BufferRange r) const {
        std::uint8_t* op = r.op;
        Kern::LazyList<T> c = at;
        while (!c.null()) {
          if (static_cast<std::size_t>(r.ope - op) < p.bound) return bufferFull(p.bound, op, Loop{p, c, k});
          op = p.store(c.head(), op);
          c = c.tail();
        }
        return k(BufferRange{op, r.ope});
      }
    };
    return Loop{p, xs, k}(r);
  });
}
template <class T, class Store>
[[nodiscard]] Builder primMapListFixed(FP<T, Store> p, std::vector<T> xs) {
  return primMapListBounded(toB(p), std::move(xs));
}

// UTF-8 of c by length: one of the four writers gets the bytes' values.
template <class R, class F1, class F2, class F3, class F4>
R encodeCharUtf8(F1&& f1, F2&& f2, F3&& f3, F4&& f4, Kern::Char c) {
  const std::uint32_t x = c;
  if (x <= 0x7F) return f1(static_cast<std::uint8_t>(x));
  if (x <= 0x7FF) return f2(static_cast<std::uint8_t>(0xC0 + (x >> 6)), static_cast<std::uint8_t>(0x80 + (x & 0x3F)));
  if (x <= 0xFFFF)
    return f3(static_cast<std::uint8_t>(0xE0 + (x >> 12)), static_cast<std::uint8_t>(0x80 + ((x >> 6) & 0x3F)),
              static_cast<std::uint8_t>(0x80 + (x & 0x3F)));
  return f4(static_cast<std::uint8_t>(0xF0 + (x >> 18)), static_cast<std::uint8_t>(0x80 + ((x >> 12) & 0x3F)),
            static_cast<std::uint8_t>(0x80 + ((x >> 6) & 0x3F)), static_cast<std::uint8_t>(0x80 + (x & 0x3F)));
}

// ---- byte strings -----------------------------------------------------------

// Copies [ip, ipe) into the free range and on into the buffers that follow,
// then continues with k after the last byte; keep keeps the bytes alive.
[[nodiscard]] BuildStep wrappedBytesCopyStep(const std::uint8_t* ip, const std::uint8_t* ipe,
                                             std::shared_ptr<const void> keep, BuildStep k);
// Always copies s.
[[nodiscard]] Builder byteStringCopyStep(const Strict& s);
// Copies s when it has at most maxCopy bytes, inserts it otherwise.
[[nodiscard]] Builder byteStringThreshold(std::size_t maxCopy, const Strict& s);
// Each chunk in turn as byteStringThreshold does, read as it is reached.
[[nodiscard]] Builder lazyByteStringThreshold(std::size_t maxCopy, const LazyBytes& s);
// Each chunk inserted as it is (copyLimit 0) or copied (always).
[[nodiscard]] Builder lazyByteStringCopy(const LazyBytes& s);
[[nodiscard]] Builder lazyByteStringInsert(const LazyBytes& s);

// ---- runners ----------------------------------------------------------------

// The buffer-writer run: a writer fills the buffer it is given and says what
// comes next.
struct WriterResult;
using BufferWriter = std::function<WriterResult(std::uint8_t* buf, std::size_t size)>;
struct WriterResult {
  enum class Next { Done, More, Chunk };
  std::size_t written = 0;
  Next next = Next::Done;
  std::size_t minSize = 0;  // More
  Strict chunk;             // Chunk
  BufferWriter writer;      // More, Chunk
};
// The first writer of a builder (run on finalBuildStep).
[[nodiscard]] BufferWriter runBuilder(const Builder& b);

// The builder's bytes followed by tail, each chunk made when a consumer
// reaches it: the first buffer has first bytes, later ones size (or what a
// step asks for). A chunk of u bytes from a buffer of s is copied out when
// 2u < s, else it shares the buffer; no chunk is empty.
[[nodiscard]] LazyBytes runLazy(const Builder& b, std::size_t first, std::size_t size, LazyBytes tail);
// The platform default: 4 KiB first, 32 KiB after.
[[nodiscard]] inline LazyBytes toLazyByteString(const Builder& b) { return runLazy(b, 4096 - 64, 32768 - 64, {}); }

// ---- bridges to kern's BuildState builders -----------------------------------

// The step builder run inside a BuildState: its bufferFull asks the state
// for a fresh buffer, its insertChunk hands the chunk over.
[[nodiscard]] ::Data::ByteString::Builder::Builder fromStepBuilder(const Builder& b);
// A BuildState builder as steps: its chunks, made when the step first runs,
// copied or inserted by the usual threshold.
[[nodiscard]] Builder fromBuildStateBuilder(const ::Data::ByteString::Builder::Builder& b);

}  // namespace Data::ByteString::Builder::Internal
