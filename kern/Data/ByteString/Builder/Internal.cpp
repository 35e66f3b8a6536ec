/*
 * Runs builders as resumable steps over buffers supplied by a caller or a runner. Applying a
 * builder to a continuation yields a step, which writes into the free range and then either calls
 * its continuation with the room left or returns a signal holding the step to resume. The string
 * builders share copyThen for copying and chunkLoop for walking lazy chunks. The signals are
 * handed to the caller by writerOf, turned into deferred chunks by stepLazy, and acted on against
 * a BuildState by fromStepBuilder.
 */
#include <Data/ByteString/Builder/Internal.hpp>

#include <algorithm>

namespace Data::ByteString::Builder::Internal {

Builder mconcat(const std::vector<Builder>& bs) {
  Builder acc;
  // Folding from the back nests as a + (b + c). operator+ drops empty builders, so an empty vector
  // gives the builder that writes nothing.
  for (std::size_t i = bs.size(); i-- > 0;) acc = bs[i] + acc;
  return acc;
}

Builder flush() {
  // The empty chunk is the flush request: stepLazy ends the current chunk and drops the empty one,
  // while fromStepBuilder turns it into st.flush().
  return builder([](const BuildStep& k, BufferRange r) { return insertChunk(r.op, Strict(), k); });
}

BuildStep wrappedBytesCopyStep(const std::uint8_t* ip, const std::uint8_t* ipe, std::shared_ptr<const void> keep,
                               BuildStep k) {
  return [ip, ipe, keep = std::move(keep), k = std::move(k)](BufferRange r) -> BuildSignal {
    const std::size_t n = static_cast<std::size_t>(ipe - ip);
    if (n <= r.size()) {
      // An empty range may come with null pointers, which memcpy does not accept even for zero
      // bytes.
      if (n) std::memcpy(r.op, ip, n);
      return k(BufferRange{r.op + n, r.ope});
    }
    const std::size_t m = r.size();
    if (m) std::memcpy(r.op, ip, m);
    // One byte of room is enough to ask for, since the copy can split anywhere: 10 bytes with 4
    // free store 4 here and leave 6 for the next buffer. keep travels along because ip is a bare
    // pointer.
    return bufferFull(1, r.ope, wrappedBytesCopyStep(ip + m, ipe, keep, k));
  };
}

namespace {
std::shared_ptr<const void> keeper(const Strict& s) { return std::static_pointer_cast<const void>(s.buffer()); }

BuildSignal copyThen(const Strict& s, const BuildStep& k, BufferRange r) {
  const std::size_t n = s.size();
  if (n <= r.size()) {
    if (n) std::memcpy(r.op, s.data(), n);
    return k(BufferRange{r.op + n, r.ope});
  }
  return wrappedBytesCopyStep(s.data(), s.data() + n, keeper(s), k)(r);
}

// The chunks of a lazy string from `at` on, each by `one`.
template <class One>
BuildStep chunkLoop(LazyBytes at, BuildStep k, One one) {
  return [at = std::move(at), k = std::move(k), one](BufferRange r) -> BuildSignal {
    // c points into a cell that at keeps alive. The step for c->rest is built now but looks at the
    // rest only when it runs, so later chunks are not produced early.
    const auto* c = at.front();
    if (!c) return k(r);
    return one(c->bytes, chunkLoop(c->rest, k, one), r);
  };
}
}  // namespace

Builder byteStringCopyStep(const Strict& s) {
  return builder([s](const BuildStep& k, BufferRange r) { return copyThen(s, k, r); });
}

Builder byteStringThreshold(std::size_t maxCopy, const Strict& s) {
  return builder([maxCopy, s](const BuildStep& k, BufferRange r) {
    if (s.size() > maxCopy) return insertChunk(r.op, s, k);
    return copyThen(s, k, r);
  });
}

Builder lazyByteStringThreshold(std::size_t maxCopy, const LazyBytes& s) {
  return Builder([maxCopy, s](BuildStep k) {
    return chunkLoop(s, std::move(k), [maxCopy](const Strict& c, BuildStep next, BufferRange r) {
      if (c.size() > maxCopy) return insertChunk(r.op, c, std::move(next));
      return copyThen(c, next, r);
    });
  });
}

Builder lazyByteStringCopy(const LazyBytes& s) {
  return Builder([s](BuildStep k) {
    return chunkLoop(s, std::move(k), [](const Strict& c, BuildStep next, BufferRange r) { return copyThen(c, next, r); });
  });
}

Builder lazyByteStringInsert(const LazyBytes& s) {
  return Builder([s](BuildStep k) {
    return chunkLoop(s, std::move(k),
                     [](const Strict& c, BuildStep next, BufferRange r) { return insertChunk(r.op, c, std::move(next)); });
  });
}

namespace {
BufferWriter writerOf(BuildStep step) {
  return [step = std::move(step)](std::uint8_t* buf, std::size_t size) -> WriterResult {
    BuildSignal s = step(BufferRange{buf, buf + size});
    WriterResult w;
    // The next writer starts at the front of whatever buffer it is given, so the caller must use
    // these bytes before passing the same buffer again.
    w.written = static_cast<std::size_t>(s.pos - buf);
    switch (s.kind) {
      case BuildSignal::Kind::Done:
        break;
      case BuildSignal::Kind::BufferFull:
        w.next = WriterResult::Next::More;
        w.minSize = s.minSize;
        w.writer = writerOf(std::move(s.next));
        break;
      case BuildSignal::Kind::InsertChunk:
        w.next = WriterResult::Next::Chunk;
        w.chunk = std::move(s.chunk);
        w.writer = writerOf(std::move(s.next));
        break;
    }
    return w;
  };
}

struct Buffer {
  std::shared_ptr<std::uint8_t[]> mem;
  std::size_t size = 0;
  std::size_t start = 0;  // the first byte not yet emitted
};

Buffer newBuffer(std::size_t n) {
  // A size of 0 still allocates one byte but is recorded as 0, so the step sees no room and a step
  // that must write asks for a buffer.
  return Buffer{std::shared_ptr<std::uint8_t[]>(new std::uint8_t[n == 0 ? 1 : n]), n, 0};
}

// The bytes [start, end) of the buffer as a chunk: copied out when they use
// less than half of it, shared otherwise. True when shared.
bool emit(const Buffer& b, std::size_t end, Strict& out) {
  const std::size_t u = end - b.start;
  const std::uint8_t* p = b.mem.get() + b.start;
  // With a size of 100, 49 bytes are copied (98 < 100) and 50 are shared, so a small chunk does
  // not pin a large buffer.
  if (2 * u < b.size) {
    out = Strict(std::span<const std::uint8_t>(p, u));
    return false;
  }
  out = Strict::fromShared(std::shared_ptr<const std::uint8_t[]>(b.mem), p, u);
  return true;
}

// The step runs on the first look at the result and only once, as deferred values are kept. The
// rest is deferred in turn, so an endless builder advances one signal at a time.
LazyBytes stepLazy(BuildStep step, Buffer buf, std::size_t size, LazyBytes tail) {
  return LazyBytes::defer([step = std::move(step), buf = std::move(buf), size, tail = std::move(tail)]() -> LazyBytes {
    std::uint8_t* base = buf.mem.get();
    BuildSignal s = step(BufferRange{base + buf.start, base + buf.size});
    const std::size_t end = static_cast<std::size_t>(s.pos - base);
    Strict used;
    bool shared = false;
    const bool any = end > buf.start;
    if (any) shared = emit(buf, end, used);
    switch (s.kind) {
      case BuildSignal::Kind::Done:
        return LazyBytes::chunk(std::move(used), tail);
      case BuildSignal::Kind::BufferFull: {
        // The larger of the two sizes is taken so that the resumed step can make progress: a
        // request for 40000 with size 32704 gets 40000.
        LazyBytes rest = stepLazy(std::move(s.next), newBuffer(std::max(s.minSize, size)), size, tail);
        return LazyBytes::chunk(std::move(used), std::move(rest));
      }
      case BuildSignal::Kind::InsertChunk: {
        // A buffer whose bytes were copied out (or none written) is used again.
        Buffer again = shared ? newBuffer(size) : Buffer{buf.mem, buf.size, 0};
        LazyBytes rest = stepLazy(std::move(s.next), std::move(again), size, tail);
        // Bytes written before the insertion must precede the inserted chunk. chunk() leaves out
        // whichever of the two is empty.
        return LazyBytes::chunk(std::move(used), LazyBytes::chunk(std::move(s.chunk), std::move(rest)));
      }
    }
    return tail;
  });
}
}  // namespace

BufferWriter runBuilder(const Builder& b) { return writerOf(b(BuildStep(finalBuildStep))); }

LazyBytes runLazy(const Builder& b, std::size_t first, std::size_t size, LazyBytes tail) {
  // Deferring here also delays applying b and allocating the first buffer until a consumer looks.
  return LazyBytes::defer([b, first, size, tail = std::move(tail)]() -> LazyBytes {
    return stepLazy(b(BuildStep(finalBuildStep)), newBuffer(first), size, tail);
  });
}

::Data::ByteString::Builder::Builder fromStepBuilder(const Builder& b) {
  return ::Data::ByteString::Builder::Builder::step([b](BuildState& st) {
    BuildStep step = b(BuildStep(finalBuildStep));
    for (;;) {
      BuildSignal s = step(BufferRange{st.pos(), st.end()});
      // The state must know how far the step wrote before it flushes, inserts or changes buffers,
      // or those bytes would be lost or misplaced.
      st.setPos(s.pos);
      switch (s.kind) {
        case BuildSignal::Kind::Done:
          return;
        case BuildSignal::Kind::BufferFull:
          st.bufferFull(std::max<std::size_t>(s.minSize, 1));
          break;
        case BuildSignal::Kind::InsertChunk:
          if (s.chunk.empty())
            st.flush();
          else
            st.insertChunk(s.chunk);
          break;
      }
      step = std::move(s.next);
    }
  });
}

Builder fromBuildStateBuilder(const ::Data::ByteString::Builder::Builder& b) {
  return Builder([b](BuildStep k) -> BuildStep {
    return [b, k = std::move(k)](BufferRange r) {
      // The lazy string is made inside the step, so b does not run until the step does, and k
      // follows its last chunk.
      return lazyByteStringThreshold(maximalCopySize, ::Data::ByteString::Builder::toLazyByteString(b))(k)(r);
    };
  });
}

}  // namespace Data::ByteString::Builder::Internal
