// Limb arrays: 64-bit words, least significant first, in one shared buffer.
//
// A buffer is a single allocation: the reference count, the limb count, the
// capacity, then the limbs. `WordArray` is an immutable shared handle to one;
// `MutableWordArray` owns a buffer while it is being filled, may shrink it in
// place, and hands the very same buffer over when frozen. Nothing here keeps
// a normal form: zero top limbs are allowed until a caller trims them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include <Kern/Ordering.hpp>
#include <Kern/PtrEq.hpp>
#include <Kern/Ref.hpp>

namespace Kern::Num {

struct alignas(8) WordArrayBuffer : Kern::RefCounted {
  std::size_t count;     // limbs in use
  std::size_t capacity;  // limbs allocated

  [[nodiscard]] std::uint64_t* limbs() noexcept { return reinterpret_cast<std::uint64_t*>(this + 1); }
  [[nodiscard]] const std::uint64_t* limbs() const noexcept { return reinterpret_cast<const std::uint64_t*>(this + 1); }

  // A fresh buffer of k limbs with one reference and unspecified contents.
  // Raises the overflow exception when k limbs cannot be addressed, and
  // std::bad_alloc when memory runs out.
  [[nodiscard]] static WordArrayBuffer* allocate(std::size_t k);
  static void destroy(WordArrayBuffer* p) noexcept;
  // The buffer's reference let go: destroyed when it was the last.
  static void release(WordArrayBuffer* p) noexcept;
  // Limbs only: freeing one never frees another node.
  static constexpr bool holdsNoRefs = true;

 private:
  WordArrayBuffer() noexcept = default;
};
static_assert(sizeof(WordArrayBuffer) % 8 == 0);

// The largest limb count a buffer may have; larger requests raise overflow.
inline constexpr std::size_t maxWordArrayLimbs = (std::size_t(1) << 58) - sizeof(WordArrayBuffer) / 8;

namespace detail {
// Buffers of up to kCachedLimbs limbs that are freed stay with their thread
// for the next allocation of the same capacity: values just above one word
// come and go at every operation (s = a + b frees the old s as it stores the
// new one), and taking one from a list costs a few instructions where malloc
// and free cost dozens. A list holds at most kPerCapacity buffers; what the
// lists hold is freed when the thread ends. Under AddressSanitizer every
// buffer goes back to free, so that a use after release is still caught.
//
// The lists are a thread-local variable of the library that code compiled
// against this header reaches directly (initial-exec: one offset from the
// thread pointer, no call), so that letting a value go costs no call into
// the library. Every list entry is a malloc'ed block, so code built with the
// cache and code built without it may take and give buffers in any mix.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCacheBuffers = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kCacheBuffers = false;
#else
inline constexpr bool kCacheBuffers = true;
#endif
#else
inline constexpr bool kCacheBuffers = true;
#endif
inline constexpr std::size_t kCachedLimbs = 8;
inline constexpr unsigned kPerCapacity = 16;

struct FreeBuffers {
  // Linked through the first limb; index 0 unused.
  WordArrayBuffer* head[kCachedLimbs + 1];
  unsigned char count[kCachedLimbs + 1];
  bool draining;  // the thread is ending: free at once
  bool armed;     // the thread's drain is registered
};
// Constant-initialised and trivially destructible (constinit: no guard and
// no wrapper call on any access).
__attribute__((tls_model("initial-exec"))) extern constinit thread_local FreeBuffers freeBuffers;

[[nodiscard]] inline WordArrayBuffer*& nextFreeOf(WordArrayBuffer* b) noexcept {
  return *reinterpret_cast<WordArrayBuffer**>(b->limbs());
}
// The paths past the thread's lists: malloc, and keeping or freeing a
// buffer when the lists are full, not yet armed or the thread is ending.
[[nodiscard]] void* freshBufferMemory(std::size_t k);
void keepOrFreeBuffer(WordArrayBuffer* p, std::size_t k) noexcept;
// The last reference let go of a buffer whose count is not 1 any more by
// the time it is seen (another thread's handle let go meanwhile) or is
// shared: the atomic path, out of line.
void releaseSharedBuffer(WordArrayBuffer* p) noexcept;
}  // namespace detail

[[gnu::always_inline]] inline WordArrayBuffer* WordArrayBuffer::allocate(std::size_t k) {
  void* mem = nullptr;
  if constexpr (detail::kCacheBuffers) {
    if (k - 1 < detail::kCachedLimbs) {
      detail::FreeBuffers& f = detail::freeBuffers;
      if (WordArrayBuffer* b = f.head[k]) {
        f.head[k] = detail::nextFreeOf(b);
        --f.count[k];
        mem = b;
      }
    }
  }
  if (!mem) [[unlikely]]
    mem = detail::freshBufferMemory(k);
  auto* b = new (mem) WordArrayBuffer();
  b->count = k;
  b->capacity = k;
  return b;
}

[[gnu::always_inline]] inline void WordArrayBuffer::destroy(WordArrayBuffer* p) noexcept {
  const std::size_t k = p->capacity;
  p->~WordArrayBuffer();
  if constexpr (detail::kCacheBuffers) {
    detail::FreeBuffers& f = detail::freeBuffers;
    if (k - 1 < detail::kCachedLimbs && f.count[k] < detail::kPerCapacity && f.armed) [[likely]] {
      detail::nextFreeOf(p) = f.head[k];
      f.head[k] = p;
      ++f.count[k];
      return;
    }
  }
  detail::keepOrFreeBuffer(p, k);
}

// A sole owner needs no atomic step (nobody else holds a handle that could
// copy it meanwhile), so the common case stays inline; a shared buffer goes
// out of line.
[[gnu::always_inline]] inline void WordArrayBuffer::release(WordArrayBuffer* p) noexcept {
  if (p->refCount() == 1) [[likely]]
    destroy(p);
  else
    detail::releaseSharedBuffer(p);
}

// Raises the overflow exception unless k is a limb count a buffer can hold.
[[nodiscard]] std::size_t checkedLimbCount(std::int64_t k);

class MutableWordArray;

class WordArray {
 public:
  // The handle takes over the reference the caller holds on p.
  [[nodiscard]] static WordArray adopt(WordArrayBuffer* p) noexcept {
    return WordArray(Kern::Ref<WordArrayBuffer>(p, Kern::adoptRef));
  }
  // The handle adds a reference of its own.
  [[nodiscard]] static WordArray retain(WordArrayBuffer* p) noexcept {
    return WordArray(Kern::Ref<WordArrayBuffer>::retainRaw(p));
  }

  [[nodiscard]] std::size_t size() const noexcept { return buf_->count; }
  [[nodiscard]] const std::uint64_t* limbs() const noexcept { return buf_->limbs(); }
  [[nodiscard]] std::uint64_t operator[](std::size_t i) const noexcept { return buf_->limbs()[i]; }
  [[nodiscard]] WordArrayBuffer* buffer() const noexcept { return buf_.get(); }
  // Gives up the handle's reference without releasing it.
  WordArrayBuffer* release() noexcept { return buf_.release(); }

 private:
  friend class MutableWordArray;
  explicit WordArray(Kern::Ref<WordArrayBuffer> b) noexcept : buf_(std::move(b)) {}
  Kern::Ref<WordArrayBuffer> buf_;
};

}  // namespace Kern::Num

// Identity: the very same buffer.
template <>
struct Kern::PtrEq<Kern::Num::WordArray> {
  static bool same(const Num::WordArray& a, const Num::WordArray& b) noexcept { return a.buffer() == b.buffer(); }
};

namespace Kern::Num {

// A limb array being filled, owned by the code that allocated it.
class MutableWordArray {
 public:
  explicit MutableWordArray(std::size_t k) : buf_(WordArrayBuffer::allocate(k)) {}
  MutableWordArray(MutableWordArray&& o) noexcept : buf_(std::exchange(o.buf_, nullptr)) {}
  MutableWordArray& operator=(MutableWordArray&& o) noexcept {
    MutableWordArray(std::move(o)).swap(*this);
    return *this;
  }
  MutableWordArray(const MutableWordArray&) = delete;
  MutableWordArray& operator=(const MutableWordArray&) = delete;
  ~MutableWordArray() {
    if (buf_) WordArrayBuffer::destroy(buf_);
  }
  void swap(MutableWordArray& o) noexcept { std::swap(buf_, o.buf_); }

  [[nodiscard]] std::size_t size() const noexcept { return buf_->count; }
  [[nodiscard]] std::uint64_t* limbs() noexcept { return buf_->limbs(); }
  [[nodiscard]] const std::uint64_t* limbs() const noexcept { return buf_->limbs(); }
  [[nodiscard]] std::uint64_t& operator[](std::size_t i) noexcept { return buf_->limbs()[i]; }
  [[nodiscard]] std::uint64_t operator[](std::size_t i) const noexcept { return buf_->limbs()[i]; }

  // Lowers the limb count in place; k must not exceed the current size.
  void setSize(std::size_t k) noexcept { buf_->count = k; }
  // Raises it within the capacity; the limbs added are unspecified.
  void growWithinCapacity(std::size_t k) noexcept { buf_->count = k; }
  [[nodiscard]] std::size_t capacity() const noexcept { return buf_->capacity; }

  // The same buffer made mutable again, without a copy. The caller vouches
  // that the handle was the buffer's only one.
  [[nodiscard]] static MutableWordArray unsafeThaw(WordArray&& wa) noexcept { return MutableWordArray(wa.release()); }
  // Drops the k top limbs.
  void shrink(std::size_t k) noexcept { buf_->count -= k; }

  // Hands the same buffer over as an immutable array, without a copy.
  WordArray unsafeFreeze() && noexcept {
    return WordArray(Kern::Ref<WordArrayBuffer>(std::exchange(buf_, nullptr), Kern::adoptRef));
  }

 private:
  explicit MutableWordArray(WordArrayBuffer* p) noexcept : buf_(p) {}
  WordArrayBuffer* buf_;
};

// ---- sizes, allocation and small arrays ----

[[nodiscard]] inline std::int64_t wordsToBytesRaw(std::int64_t k) noexcept { return k * 8; }
[[nodiscard]] inline std::int64_t bytesToWordsRaw(std::int64_t n) noexcept { return n / 8; }
// A negative or unaddressable count raises the overflow exception.
[[nodiscard]] inline MutableWordArray newWordArrayRaw(std::int64_t k) { return MutableWordArray(checkedLimbCount(k)); }
[[nodiscard]] inline std::int64_t wordArraySizeRaw(const WordArray& wa) noexcept { return std::int64_t(wa.size()); }
inline std::int64_t mwaSizeRaw(const MutableWordArray& mwa) noexcept { return std::int64_t(mwa.size()); }
inline void mwaSetSizeRaw(MutableWordArray& mwa, std::int64_t k) noexcept { mwa.setSize(std::size_t(k)); }
inline void mwaShrinkRaw(MutableWordArray& mwa, std::int64_t k) noexcept { mwa.shrink(std::size_t(k)); }
[[nodiscard]] WordArray wordArrayFromWordRaw(std::uint64_t w);
[[nodiscard]] WordArray wordArrayFromWord2Raw(std::uint64_t h, std::uint64_t l);
[[nodiscard]] inline std::uint64_t wordArrayLastRaw(const WordArray& wa) noexcept { return wa[wa.size() - 1]; }

// ---- counting zero top limbs and trimming ----

[[nodiscard]] inline std::int64_t clzLimbsAt(const std::uint64_t* p, std::int64_t i) noexcept {
  std::int64_t c = 0;
  while (i >= 0 && p[i] == 0) {
    ++c;
    --i;
  }
  return c;
}
inline std::int64_t mwaClzAt(const MutableWordArray& mwa, std::int64_t i) noexcept {
  return clzLimbsAt(mwa.limbs(), i);
}
inline std::int64_t mwaClz(const MutableWordArray& mwa) noexcept {
  return clzLimbsAt(mwa.limbs(), std::int64_t(mwa.size()) - 1);
}
[[nodiscard]] inline std::int64_t waClzAt(const WordArray& wa, std::int64_t i) noexcept {
  return clzLimbsAt(wa.limbs(), i);
}
inline void mwaTrimZeroesRaw(MutableWordArray& mwa) noexcept {
  std::size_t n = mwa.size();
  const std::uint64_t* p = mwa.limbs();
  while (n > 0 && p[n - 1] == 0) --n;
  mwa.setSize(n);
}

// ---- building an array by a filling function ----

template <class F>
[[nodiscard]] WordArray withNewWordArrayRaw(std::int64_t k, F&& f) {
  MutableWordArray m = newWordArrayRaw(k);
  f(m);
  return std::move(m).unsafeFreeze();
}
template <class F>
[[nodiscard]] std::pair<WordArray, WordArray> withNewWordArray2Raw(std::int64_t k1, std::int64_t k2, F&& f) {
  MutableWordArray m1 = newWordArrayRaw(k1);
  MutableWordArray m2 = newWordArrayRaw(k2);
  f(m1, m2);
  return {std::move(m1).unsafeFreeze(), std::move(m2).unsafeFreeze()};
}
template <class F>
[[nodiscard]] WordArray withNewWordArrayTrimmedRaw(std::int64_t k, F&& f) {
  MutableWordArray m = newWordArrayRaw(k);
  f(m);
  mwaTrimZeroesRaw(m);
  return std::move(m).unsafeFreeze();
}
template <class F>
[[nodiscard]] std::pair<WordArray, WordArray> withNewWordArray2TrimmedRaw(std::int64_t k1, std::int64_t k2, F&& f) {
  MutableWordArray m1 = newWordArrayRaw(k1);
  MutableWordArray m2 = newWordArrayRaw(k2);
  f(m1, m2);
  mwaTrimZeroesRaw(m1);
  mwaTrimZeroesRaw(m2);
  return {std::move(m1).unsafeFreeze(), std::move(m2).unsafeFreeze()};
}
// f returns whether the array holds a result; when it does not, the array is dropped.
template <class F>
[[nodiscard]] std::optional<WordArray> withNewWordArrayTrimmedMaybeRaw(std::int64_t k, F&& f) {
  MutableWordArray m = newWordArrayRaw(k);
  if (!f(m)) return std::nullopt;
  mwaTrimZeroesRaw(m);
  return std::move(m).unsafeFreeze();
}

// ---- element access, filling and copying ----

inline std::uint64_t mwaReadRaw(const MutableWordArray& mwa, std::int64_t i) noexcept { return mwa[std::size_t(i)]; }
inline void mwaWriteRaw(MutableWordArray& mwa, std::int64_t i, std::uint64_t w) noexcept { mwa[std::size_t(i)] = w; }
inline std::uint64_t mwaReadOrZero(const MutableWordArray& mwa, std::int64_t i) noexcept {
  return i >= 0 && std::size_t(i) < mwa.size() ? mwa[std::size_t(i)] : 0;
}
inline void mwaFillRaw(MutableWordArray& mwa, std::uint64_t w, std::int64_t start, std::int64_t count) noexcept {
  std::uint64_t* p = mwa.limbs() + start;
  for (std::int64_t j = 0; j < count; ++j) p[j] = w;
}
inline void mwaArrayCopyRaw(MutableWordArray& dst, std::int64_t di, const WordArray& src, std::int64_t si,
                            std::int64_t count) noexcept {
  if (count > 0) std::memcpy(dst.limbs() + di, src.limbs() + si, std::size_t(count) * 8);
}
inline void mwaInitCopyShrinkRaw(MutableWordArray& mwa, const WordArray& wa) noexcept {
  if (wa.size()) std::memcpy(mwa.limbs(), wa.limbs(), wa.size() * 8);
  mwa.setSize(wa.size());
}
inline void mwaWriteOrShrink(MutableWordArray& mwa, std::uint64_t w, std::int64_t i) noexcept {
  if (w != 0)
    mwa[std::size_t(i)] = w;
  else
    mwa.shrink(1);
}
inline void mwaWriteMostSignificant(MutableWordArray& mwa, std::uint64_t w) noexcept {
  if (w != 0)
    mwa[mwa.size() - 1] = w;
  else
    mwa.shrink(1);
}

// ---- comparison ----

[[nodiscard]] Kern::Ordering wordArrayCompareMSWords(const WordArray& wa, const WordArray& wb) noexcept;
Kern::Ordering mwaTrimCompare(std::int64_t k, const MutableWordArray& mwa, const WordArray& wa) noexcept;

// ---- in-place arithmetic ----

// The caller guarantees that the carry is absorbed inside the array.
inline void mwaAddInplaceWordRaw(MutableWordArray& mwa, std::int64_t i, std::uint64_t w) noexcept {
  std::uint64_t* p = mwa.limbs();
  while (w != 0) {
    std::uint64_t s = p[i] + w;
    w = s < w ? 1 : 0;
    p[i] = s;
    ++i;
  }
}
void mwaAddInplaceArray(MutableWordArray& mwa, std::int64_t off, const WordArray& wa) noexcept;
// False when the borrow ran past the top limb (the array is then partly updated).
bool mwaSubInplaceWordRaw(MutableWordArray& mwa, std::int64_t i, std::uint64_t w) noexcept;
bool mwaSubInplaceArray(MutableWordArray& mwa, std::int64_t off, const WordArray& wa) noexcept;
bool mwaSubInplaceMutableArray(MutableWordArray& mwa, std::int64_t off, const MutableWordArray& mwb) noexcept;
void mwaSubInplaceArrayTrim(MutableWordArray& mwa, std::int64_t off, const WordArray& wa) noexcept;
// mwa has na + 1 limbs; it keeps them when the sum needs them and drops one otherwise.
void mwaInitArrayPlusWord(MutableWordArray& mwa, const WordArray& wa, std::uint64_t w) noexcept;
template <class F>
void mwaInitArrayBinOp(MutableWordArray& mwa, const WordArray& wa, const WordArray& wb, F&& f) {
  std::size_t n = wa.size() < wb.size() ? wa.size() : wb.size();
  std::uint64_t* r = mwa.limbs();
  const std::uint64_t* a = wa.limbs();
  const std::uint64_t* b = wb.limbs();
  for (std::size_t k = 0; k < n; ++k) r[k] = f(a[k], b[k]);
}

}  // namespace Kern::Num
