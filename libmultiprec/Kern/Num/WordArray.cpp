/*
 * Keeps freed limb buffers on per-thread lists, and compares, adds and subtracts limb arrays in
 * place. A buffer kept here is taken back by the inline allocate, until its list is full or the
 * thread ends. The arithmetic passes carries and borrows upward limb by limb and relies on the
 * caller for the size of the array.
 */
#include <Kern/Num/WordArray.hpp>

#include <cstdlib>
#include <new>

#include <Kern/Exception.hpp>

namespace Kern::Num {

std::size_t checkedLimbCount(std::int64_t k) {
  if (k < 0 || std::uint64_t(k) > maxWordArrayLimbs) Kern::raiseOverflow();
  return std::size_t(k);
}

namespace detail {
constinit thread_local FreeBuffers freeBuffers{};
}  // namespace detail

namespace {

using detail::FreeBuffers;
using detail::freeBuffers;
using detail::kCachedLimbs;
using detail::kPerCapacity;
using detail::nextFreeOf;

struct Drain {
  ~Drain() {
    FreeBuffers& f = freeBuffers;
    // The flag stays set, so a buffer released later in the thread's end is freed rather than put
    // on a list that has already been emptied.
    f.draining = true;
    f.armed = false;  // every release now takes the slow path, which frees
    for (std::size_t k = 1; k <= kCachedLimbs; ++k)
      while (WordArrayBuffer* b = f.head[k]) {
        // The link lies inside the buffer, so it is read before the free.
        f.head[k] = nextFreeOf(b);
        std::free(b);
      }
  }
};
thread_local Drain drain;

[[gnu::noinline, maybe_unused]] void armDrain(FreeBuffers& f) noexcept {
  f.armed = true;
  (void)&drain;  // constructs the thread's Drain, whose destructor empties the lists
}

}  // namespace

void* detail::freshBufferMemory(std::size_t k) {
  if (k > maxWordArrayLimbs) Kern::raiseOverflow();
  void* mem = std::malloc(sizeof(WordArrayBuffer) + k * 8);
  if (!mem) throw std::bad_alloc();
  return mem;
}

void detail::keepOrFreeBuffer(WordArrayBuffer* p, std::size_t k) noexcept {
  if constexpr (kCacheBuffers) {
    FreeBuffers& f = freeBuffers;
    // For k = 0 the subtraction wraps to a huge value, so an empty buffer, which has no first limb
    // to hold the link, is not kept.
    if (k - 1 < kCachedLimbs && f.count[k] < kPerCapacity && !f.draining) {
      if (!f.armed) armDrain(f);
      nextFreeOf(p) = f.head[k];
      f.head[k] = p;
      ++f.count[k];
      return;
    }
  }
  std::free(p);
}

void detail::releaseSharedBuffer(WordArrayBuffer* p) noexcept {
  if (p->releaseRef()) WordArrayBuffer::destroy(p);
}

WordArray wordArrayFromWordRaw(std::uint64_t w) {
  MutableWordArray m(1);
  m[0] = w;
  return std::move(m).unsafeFreeze();
}

WordArray wordArrayFromWord2Raw(std::uint64_t h, std::uint64_t l) {
  MutableWordArray m(2);
  m[0] = l;
  m[1] = h;
  return std::move(m).unsafeFreeze();
}

// Arrays are lined up at their top limbs and only the common length counts: {5, 9} against {9}
// gives EQ.
Kern::Ordering wordArrayCompareMSWords(const WordArray& wa, const WordArray& wb) noexcept {
  std::size_t na = wa.size(), nb = wb.size();
  if (na == 0) return nb == 0 ? Kern::Ordering::EQ : Kern::Ordering::LT;
  if (nb == 0) return Kern::Ordering::GT;
  for (std::size_t j = 0; j < na && j < nb; ++j) {
    std::uint64_t x = wa[na - 1 - j], y = wb[nb - 1 - j];
    if (x != y) return x < y ? Kern::Ordering::LT : Kern::Ordering::GT;
  }
  return Kern::Ordering::EQ;
}

// Compares mwa without its k low limbs to wa. The early LT needs a wa whose top limb is nonzero.
// With k = 1, {7, 3, 0} against {3} skips the zero top limb and gives EQ.
Kern::Ordering mwaTrimCompare(std::int64_t k, const MutableWordArray& mwa, const WordArray& wa) noexcept {
  std::int64_t m = std::int64_t(mwa.size()), na = std::int64_t(wa.size());
  if (m - k < na) return Kern::Ordering::LT;
  for (std::int64_t j = m - k - 1; j >= 0; --j) {
    std::uint64_t x = mwa[std::size_t(k + j)];
    if (j >= na) {
      if (x != 0) return Kern::Ordering::GT;
      continue;
    }
    std::uint64_t y = wa[std::size_t(j)];
    if (x > y) return Kern::Ordering::GT;
    if (x < y) return Kern::Ordering::LT;
  }
  return Kern::Ordering::EQ;
}

void mwaAddInplaceArray(MutableWordArray& mwa, std::int64_t off, const WordArray& wa) noexcept {
  std::uint64_t* r = mwa.limbs() + off;
  const std::uint64_t* a = wa.limbs();
  std::size_t na = wa.size();
  unsigned char carry = 0;
  for (std::size_t k = 0; k < na; ++k) {
    unsigned long long s;
    // Two statements: the second reads the s the first writes.
    const bool o1 = __builtin_add_overflow(r[k], a[k], &s);
    const bool o2 = __builtin_add_overflow(s, (unsigned long long)carry, &s);
    // At most one of the two additions wraps, since a wrapped first sum is at most 2^64 - 2, so
    // the carry stays 0 or 1.
    carry = (unsigned char)(o1 | o2);
    r[k] = s;
  }
  mwaAddInplaceWordRaw(mwa, off + std::int64_t(na), carry);
}

bool mwaSubInplaceWordRaw(MutableWordArray& mwa, std::int64_t i, std::uint64_t w) noexcept {
  std::uint64_t* p = mwa.limbs();
  std::int64_t n = std::int64_t(mwa.size());
  while (w != 0) {
    // Tested only while something is left to subtract; taking 1 from {0, 5} gives {2^64 - 1, 4}.
    if (i >= n) return false;
    std::uint64_t x = p[i];
    p[i] = x - w;
    w = x < w ? 1 : 0;
    ++i;
  }
  return true;
}

namespace {
// Each subtrahend limb runs its own borrow chain, the top limb first.
bool subInplace(MutableWordArray& mwa, std::int64_t off, const std::uint64_t* b, std::size_t nb) noexcept {
  for (std::size_t j = nb; j-- > 0;)
    if (!mwaSubInplaceWordRaw(mwa, off + std::int64_t(j), b[j])) return false;
  return true;
}
}  // namespace

bool mwaSubInplaceArray(MutableWordArray& mwa, std::int64_t off, const WordArray& wa) noexcept {
  return subInplace(mwa, off, wa.limbs(), wa.size());
}

bool mwaSubInplaceMutableArray(MutableWordArray& mwa, std::int64_t off, const MutableWordArray& mwb) noexcept {
  return subInplace(mwa, off, mwb.limbs(), mwb.size());
}

void mwaSubInplaceArrayTrim(MutableWordArray& mwa, std::int64_t off, const WordArray& wa) noexcept {
  subInplace(mwa, off, wa.limbs(), wa.size());
  mwaTrimZeroesRaw(mwa);
}

// Once the carry is used up the remaining limbs are copied and the spare one dropped: {5} plus 1
// gives {6}, while {2^64 - 1} plus 1 gives {0, 1}.
void mwaInitArrayPlusWord(MutableWordArray& mwa, const WordArray& wa, std::uint64_t w) noexcept {
  std::size_t na = wa.size();
  std::uint64_t* r = mwa.limbs();
  const std::uint64_t* a = wa.limbs();
  std::uint64_t c = w;
  for (std::size_t k = 0;; ++k) {
    if (k == na) {
      if (c != 0)
        r[na] = c;
      else
        mwa.shrink(1);
      return;
    }
    if (c == 0) {
      std::memcpy(r + k, a + k, (na - k) * 8);
      mwa.shrink(1);
      return;
    }
    std::uint64_t s = a[k] + c;
    c = s < c ? 1 : 0;
    r[k] = s;
  }
}

}  // namespace Kern::Num
