/*
 * Runs a tree of write steps over a growing output and collects the result as chunks. A builder is
 * walked left to right, and each leaf writes into the one BuildState it is handed. There the bytes
 * from start_ to p_ are the open chunk and those from p_ to e_ are free; closing a chunk shares
 * the buffer instead of copying it.
 */
#include <Data/ByteString/Builder.hpp>

#include <algorithm>
#include <cstdint>
#include <new>
#include <memory>

#include <Data/ByteString/Short.hpp>

namespace Data::ByteString::Builder {

void BuildState::closeChunk() {
  if (p_ != start_) chunks_.push_back(Strict::fromShared(buf_, start_, static_cast<std::size_t>(p_ - start_)));
  // The rest of the buffer stays in use, so several chunks may share one buffer; bytes already in
  // a chunk lie before start_ and are not written again.
  start_ = p_;
}

// The open chunk must be closed first, while buf_ still owns its bytes. With the default strategy
// the buffers hold 4032, 32704, 65408 bytes and so on up to 1048512; a larger min enlarges only
// this buffer and leaves the doubling as it was.
void BuildState::bufferFull(std::size_t min) {
  closeChunk();
  std::size_t size = strategy_.firstSize;
  if (buf_) {
    size = next_;
    if (next_ < strategy_.maxSize) next_ = std::min(strategy_.maxSize, 2 * next_);
  }
  size = std::max(min, size);
  // No object is larger than PTRDIFF_MAX, and the shared block's own header
  // would wrap the allocation's size round to a tiny block.
  if (size > static_cast<std::size_t>(PTRDIFF_MAX)) throw std::bad_alloc();
#if defined(__cpp_lib_smart_ptr_for_overwrite)
  // One allocation for the bytes and the count.
  buf_ = std::make_shared_for_overwrite<std::uint8_t[]>(size);
#else
  buf_ = std::shared_ptr<std::uint8_t[]>(new std::uint8_t[size]);
#endif
  start_ = p_ = buf_.get();
  e_ = p_ + size;
}

void BuildState::insertChunk(const Strict& s) {
  closeChunk();
  if (!s.empty()) chunks_.push_back(s);
}

void BuildState::copyBytes(const std::uint8_t* src, std::size_t n) {
  while (n > 0) {
    if (p_ == e_) bufferFull(1);
    const std::size_t k = std::min(n, free());
    std::memcpy(p_, src, k);
    p_ += k, src += k, n -= k;
  }
}

void BuildState::flush() { closeChunk(); }

LazyBytes BuildState::finish() {
  closeChunk();
  LazyBytes out(std::move(chunks_));
  chunks_.clear();
  buf_.reset();
  start_ = p_ = e_ = nullptr;
  return out;
}

Strict BuildState::finishStrict() {
  if (!chunks_.empty()) return finish().toStrict();
  // With no chunk closed, start_ is still the buffer's beginning, so the bytes leave without a
  // copy.
  Strict out = Strict::fromShared(std::move(buf_), start_, static_cast<std::size_t>(p_ - start_));
  buf_.reset();
  start_ = p_ = e_ = nullptr;
  return out;
}

namespace {
struct AppendNode final : Builder::Node {
  AppendNode(Kern::Ref<const Node> a, Kern::Ref<const Node> b) : l(std::move(a)), r(std::move(b)) {
    left = l.get();
    right = r.get();
  }
  // Never reached through run, which takes a node with left set as an append.
  void write(BuildState&) const override {}
  Kern::Ref<const Node> l, r;
};
}  // namespace

void Builder::run(BuildState& b) const {
  if (!n_) return;
  if (!n_->left) {
    n_->write(b);
    return;
  }
  std::vector<const Node*> stack{n_.get()};
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    if (n->left) {
      // Right is pushed first so that left is popped, and written, first.
      stack.push_back(n->right);
      stack.push_back(n->left);
    } else {
      n->write(b);
    }
  }
}

Builder append(const Builder& a, const Builder& b) {
  // Dropping empty sides means an append node never has a null child, which run relies on.
  if (!a.n_) return b;
  if (!b.n_) return a;
  return Builder(Kern::Ref<const Builder::Node>(new AppendNode(a.n_, b.n_), Kern::adoptRef));
}

Builder mconcat(std::span<const Builder> bs) {
  // Balanced, so that the walk's stack stays shallow.
  if (bs.empty()) return Builder();
  if (bs.size() == 1) return bs[0];
  const std::size_t h = bs.size() / 2;
  return append(mconcat(bs.first(h)), mconcat(bs.subspan(h)));
}

LazyBytes toLazyByteStringWith(AllocationStrategy s, const Builder& b) {
  BuildState st(s);
  b.run(st);
  return st.finish();
}

LazyBytes toLazyByteString(const Builder& b) { return toLazyByteStringWith(defaultStrategy, b); }

void writeByteString(BuildState& b, const Strict& s) {
  if (s.size() > maximalCopySize) {
    b.insertChunk(s);
  } else if (s.size() <= b.free()) {
    if (!s.empty()) std::memcpy(b.pos(), s.data(), s.size());
    b.advance(s.size());
  } else {
    // Fills what is left before moving on: with 100 bytes free, a string of 300 puts 100 here and
    // 200 in the next buffer.
    b.copyBytes(s.data(), s.size());
  }
}

void writeLazyByteString(BuildState& b, const LazyBytes& s) {
  for (const Strict& c : s.chunks()) writeByteString(b, c);
}

void writeShortByteString(BuildState& b, const ::Data::ByteString::Short::ShortByteString& s) {
  b.copyBytes(s.data(), s.size());
}

Builder byteString(const Strict& s) {
  return Builder::step([s](BuildState& b) { writeByteString(b, s); });
}
Builder lazyByteString(const LazyBytes& s) {
  return Builder::step([s](BuildState& b) { writeLazyByteString(b, s); });
}
Builder shortByteString(const ::Data::ByteString::Short::ShortByteString& s) {
  return Builder::step([s](BuildState& b) { writeShortByteString(b, s); });
}
Builder flush() {
  return Builder::step([](BuildState& b) { b.flush(); });
}

}  // namespace Data::ByteString::Builder
